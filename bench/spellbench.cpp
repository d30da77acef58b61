// Measures ZORSpeller::isCorrect against a loop that calls Hunspell's C++ API
// directly on the same words, already in the dictionary's encoding (UTF-8):
// the least work any wrapper can do. The words are running English text, the
// licence texts every Debian system ships, repeated to the wanted length.
// The two run in turns; the figures are the median and the minimum, as
// ratios wrapper / baseline, with the target (1.2) judged on the ratio of the
// medians.
//
//   tessora-spell-bench [--words N] [--runs N] [--dictionary PATH-WITHOUT-EXTENSION]
#include "benchoptions.h"
#include "benchprocess.h"
#include "systempaths.h"
#include "zorspeller.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <hunspell/hunspell.hxx>

#include <functional>
#include <string>
#include <vector>

namespace {

QStringList runningText(int wanted)
{
    const QDir licences(SystemPaths::share(QStringLiteral("common-licenses")));
    QStringList pieces;
    const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z']*"));
    for (const QString &name : licences.entryList(QDir::Files, QDir::Name)) {
        QFile file(licences.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = word.globalMatch(text); it.hasNext();)
            pieces.append(it.next().captured());
    }
    QStringList words;
    if (pieces.isEmpty())
        return words;
    words.reserve(wanted);
    while (words.size() < wanted)
        words.append(pieces.at(words.size() % pieces.size()));
    return words;
}

// A pass's time in ms, and how many words it accepted.
std::function<double()> timed(const std::function<int()> &pass, int *accepted)
{
    return [pass, accepted] {
        QElapsedTimer timer;
        timer.start();
        *accepted = pass();
        return double(timer.nsecsElapsed()) / 1e6;
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const BenchOptions options;
    const int wordCount = options.number("--words", 200000);
    const int runs = options.number("--runs", 7);
    const QString dictionary = options.text("--dictionary", SystemPaths::hunspellDictionary(QStringLiteral("en_US")));
    QTextStream out(stdout);
    const QString aff = dictionary + QStringLiteral(".aff");
    const QString dic = dictionary + QStringLiteral(".dic");
    if (!QFile::exists(aff) || !QFile::exists(dic) || wordCount <= 0 || runs <= 0) {
        out << "usage: tessora-spell-bench [--words N] [--runs N] [--dictionary PATH-WITHOUT-EXTENSION]\n";
        return 2;
    }

    const QStringList words = runningText(wordCount);
    if (words.isEmpty()) {
        out << "no running text found under " << SystemPaths::share(QStringLiteral("common-licenses")) << "\n";
        return 2;
    }
    std::vector<std::string> encoded;
    encoded.reserve(size_t(words.size()));
    for (const QString &word : words)
        encoded.push_back(word.toStdString());

    Hunspell hunspell(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    ZORSpeller speller(aff, dic);

    int baselineAccepted = 0;
    int wrapperAccepted = 0;
    int convertedAccepted = 0;
    const QVector<QVector<double>> times = BenchProcess::inTurns(
        runs, {timed([&] {
                   int accepted = 0;
                   for (const std::string &word : encoded)
                       accepted += hunspell.spell(word) ? 1 : 0;
                   return accepted;
               }, &baselineAccepted),
               timed([&] {
                   int accepted = 0;
                   for (const QString &word : words)
                       accepted += speller.isCorrect(word) ? 1 : 0;
                   return accepted;
               }, &wrapperAccepted),
               // What part of the difference the conversion from UTF-16 is,
               // which every caller holding QString words has to make.
               timed([&] {
                   int accepted = 0;
                   for (const QString &word : words)
                       accepted += hunspell.spell(word.toStdString()) ? 1 : 0;
                   return accepted;
               }, &convertedAccepted)});

    out << "Spell check of " << words.size() << " words of running English text (" << dictionary
        << "), " << runs << " runs\n";
    out << QStringLiteral("  Hunspell::spell on UTF-8 std::string accepted %1, ZORSpeller::isCorrect on "
                          "QString %2\n")
               .arg(baselineAccepted)
               .arg(wrapperAccepted);
    out << BenchProcess::targetLine(QStringLiteral("  ZORSpeller against Hunspell"), times.at(1), times.at(0),
                                    1.2)
        << "\n";
    out << BenchProcess::targetLine(QStringLiteral("  ZORSpeller against Hunspell with each QString word turned "
                                                   "into UTF-8 (toStdString)"),
                                    times.at(1), times.at(2), 1.2)
        << "\n";
    if (baselineAccepted != wrapperAccepted) {
        out << "  verdicts differ\n";
        return 1;
    }
    return 0;
}
