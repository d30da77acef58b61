// Pasting 1.5 MB of English words (about 240,000) into the main window,
// against a bare QPlainTextEdit paste of the same text, in the same run:
//   - with no dictionary active, where the paste walk has nothing to check
//     (target 2);
//   - with the real-time check on (the User Dictionary and en_US, linked
//     into the dictionary folder as the run command does), against the bare
//     paste plus Hunspell's own test through its API, asked once for each
//     distinct pasted word (target 1.5).
// Each time is the process's CPU time from the paste until the event loop
// is idle, the repaint included. The jobs run in turns; each figure is
// printed as the median and the minimum, as ratios against its baseline's,
// with its target judged on the ratio of the medians. The program runs
// itself again in a throw-away home.
//
//   tessora-paste-bench [--runs N]
#include "bareedits.h"
#include "benchoptions.h"
#include "benchprocess.h"
#include "mainwindow.h"
#include "systempaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTextStream>

#include <hunspell/hunspell.hxx>

namespace {

using namespace BenchProcess;

const char *const homeVariable = "TESSORA_PASTE_BENCH_HOME";

QString englishText(int bytes)
{
    QFile list(SystemPaths::wordList());
    QStringList words;
    if (list.open(QIODevice::ReadOnly)) {
        for (QByteArray line = list.readLine(); !line.isEmpty(); line = list.readLine()) {
            const QString word = QString::fromUtf8(line).trimmed();
            // Short words, as in running English text.
            if (word.size() <= 6 && !word.contains(QLatin1Char('\'')))
                words << word;
        }
    }
    if (words.isEmpty())
        words = QStringList{QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    QString text;
    text.reserve(bytes + 64);
    // A fixed stride through the list: the same text in every run.
    for (int i = 0; text.size() < bytes; ++i) {
        text += words.at(int((qint64(i) * 7919) % words.size()));
        text += (i % 12 == 11) ? QLatin1Char('\n') : QLatin1Char(' ');
    }
    return text;
}

double barePasteMs(const QString &text)
{
    QPlainTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    settle(200);
    QApplication::clipboard()->setText(text);
    const double ms = cpuMsUntilIdle([&editor] { editor.paste(); });
    if (editor.toPlainText().size() != text.size())
        qFatal("bare paste incomplete");
    return ms;
}

double windowPasteMs(const QString &text, const QStringList &dictionaries)
{
    QSettings().setValue(QStringLiteral("dictionaries"), dictionaries);
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    settle(200); // loads the settings
    QPlainTextEdit *editor = window.findChild<QPlainTextEdit *>();
    QAction *paste = window.findChild<QAction *>(QStringLiteral("actionPaste"));
    QApplication::clipboard()->setText(text);
    const double ms = cpuMsUntilIdle([paste] { paste->trigger(); });
    if (editor->toPlainText().size() != text.size())
        qFatal("window paste incomplete");
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(homeVariable)) {
        QCoreApplication application(argc, argv);
        return runInFreshHome(homeVariable, true);
    }
    QApplication app(argc, argv);
    QApplication::setCursorFlashTime(0);
    QCoreApplication::setOrganizationName(QStringLiteral("Tessora"));
    QCoreApplication::setApplicationName(QStringLiteral("TessoraTextEditor"));
    const int runs = BenchOptions().number("--runs", 3);

    const QString text = englishText(1500 * 1000);
    const QStringList words = text.split(QRegExp(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    Hunspell hunspell(QFile::encodeName(systemEnglish + QStringLiteral(".aff")).constData(),
                      QFile::encodeName(systemEnglish + QStringLiteral(".dic")).constData());
    QVector<double> bare;
    QVector<double> bareChecked;
    const QVector<QVector<double>> times = inTurns(
        runs,
        {[&] {
             bare << barePasteMs(text);
             bareChecked << bare.last() + BareEdits::hunspellMs(hunspell, words);
             return bare.last();
         },
         // A name the dictionary menu does not offer is dropped at load: none active.
         [&] { return windowPasteMs(text, {QStringLiteral("no such dictionary")}); },
         [&] {
             return windowPasteMs(text, {QStringLiteral("User Dictionary"),
                                         QStringLiteral("en_US English/United States")});
         }});
    QTextStream out(stdout);
    out << text.size() << " characters, " << words.size() << " words, " << runs
        << " runs, CPU time until idle\n";
    out << targetLine(QStringLiteral("no dictionary active, against a bare QPlainTextEdit paste"), times.at(1),
                      bare, 2)
        << "\n";
    out << targetLine(QStringLiteral("real-time check on, against the bare paste + Hunspell once for each distinct word"),
                      times.at(2), bareChecked, 1.5)
        << "\n";
    return 0;
}
