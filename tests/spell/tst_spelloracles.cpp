/*
 * Checks the ZORSpeller wrapper against outside tools in two ways. sameAsHunspellCommand takes a
 * sample of the system American English word list, runs the hunspell command on it, and compares
 * which words are rejected and what the first suggestion is with ZORSpeller on the same en_US
 * dictionary. reencodedDictionary converts a UTF-8 dictionary into an 8-bit encoding with iconv,
 * then checks that a speller on the copy agrees with one on the original. Both tests draw their
 * input from sample(), which mixes every step-th word with fixed typos. run() returns an empty
 * array whenever a helper process fails, and callers treat that as a failure.
 */
#include "spelltestsupport.h"
#include "systempaths.h"
#include "testregistry.h"
#include "zorspeller.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// The wrapper against tools outside the program: Debian's hunspell command
// on a Debian word list, and dictionaries re-encoded by iconv.
class TestSpellOracles : public QObject
{
    Q_OBJECT

private slots:
    void sameAsHunspellCommand();
    void reencodedDictionary_data();
    void reencodedDictionary();
};

namespace {

// Deterministic typing slips: a letter dropped, two swapped, one doubled.
QString misspell(const QString &word, int variant)
{
    QString typo = word;
    // at is the middle index. For "house", at is 2: variant 0 gives "hose", 1 swaps indices 1 and
    // 2 into "huose", and 2 doubles the "u" into "houuse". Callers pass words of three or more
    // letters, so at - 1 is a valid index.
    const int at = word.size() / 2;
    switch (variant % 3) {
    case 0:
        typo.remove(at, 1);
        break;
    case 1:
        typo[at - 1] = word.at(at);
        typo[at] = word.at(at - 1);
        break;
    default:
        typo.insert(at, word.at(at));
        break;
    }
    return typo;
}

// Every `step`-th word of `words`, followed by a slip of every fourth of them.
QStringList sample(const QStringList &words, int step)
{
    QStringList picked;
    // step must be at least one. With 10 words and step 3 this picks indices 0, 3, 6 and 9, then
    // adds one slip of index 0, giving 5 entries.
    for (int i = 0; i < words.size(); i += step)
        picked.append(words.at(i));
    // The count is fixed before slips are appended, so the second loop never makes slips of slips.
    const int correct = picked.size();
    for (int i = 0; i < correct; i += 4)
        picked.append(misspell(picked.at(i), i / 4));
    return picked;
}

// Returns an empty array if the program cannot start, crashes or exits nonzero. The input is
// written in full and stdin closed first, so tools that read to end of input can finish.
QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return QByteArray();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(TestBudget::milliseconds());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

struct CommandVerdict
{
    bool correct = false;
    QString firstSuggestion;
};

// Reads the answers of "hunspell -a" to one word per line.
QVector<CommandVerdict> parsePipeOutput(const QByteArray &output)
{
    QVector<CommandVerdict> verdicts;
    const QList<QByteArray> lines = output.split('\n');
    // Hunspell's pipe protocol marks accepted words with '*', '+' or '-'. '&' carries suggestions
    // and '#' means none.
    for (int i = 1; i < lines.size(); ++i) { // line 0 is the banner
        const QString line = QString::fromUtf8(lines.at(i));
        // Blank lines separate the answers to successive input lines, so they produce no verdict.
        if (line.isEmpty())
            continue;
        CommandVerdict verdict;
        const QChar kind = line.at(0);
        verdict.correct = kind == u'*' || kind == u'+' || kind == u'-';
        if (kind == u'&') {
            const int colon = line.indexOf(QStringLiteral(": "));
            // An '&' line reads "& word count offset: s1, s2"; the text after ": " up to the first
            // ", " is the first suggestion.
            verdict.firstSuggestion = line.mid(colon + 2).section(QStringLiteral(", "), 0, 0);
        }
        verdicts.append(verdict);
    }
    return verdicts;
}

} // namespace

void TestSpellOracles::sameAsHunspellCommand()
{
    QFile list(SystemPaths::wordList(QStringLiteral("american-english")));
    QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), "wamerican is not installed");
    QVERIFY(hasSystemDictionary(QStringLiteral("en_US")));
    QStringList words;
    // Only plain ASCII words of three or more letters, so possessives and accented entries are
    // left out.
    const QRegularExpression plainWord(QStringLiteral("^[A-Za-z]{3,}$"));
    QTextStream stream(&list);
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        const QString word = stream.readLine();
        if (plainWord.match(word).hasMatch())
            words.append(word);
    }
    // The step gives about 2000 correct words plus a quarter as many slips.
    const QStringList checked = sample(words, words.size() / 2000);
    QVERIFY(checked.size() > 2000);

    const QString dictionary = systemDictionaryFolder() + QStringLiteral("en_US");
    const QStringList common{QStringLiteral("-i"), QStringLiteral("UTF-8"), QStringLiteral("-d"), dictionary};
    auto lines = [](const QStringList &words) {
        QByteArray input;
        for (const QString &word : words)
            input += "^" + word.toUtf8() + "\n"; // "^": never read as a command
        return input;
    };

    // Verdicts on every word: "-l" lists the rejected ones.
    const QByteArray listed = run(QStringLiteral("hunspell"), QStringList{QStringLiteral("-l")} + common,
                                  lines(checked));
    QVERIFY2(!listed.isEmpty(), "hunspell -l failed (package hunspell)");
    // "-l" prints rejected words in input order, so the QCOMPARE below also checks order.
    const QStringList rejectedByCommand = QString::fromUtf8(listed).split(u'\n', Qt::SkipEmptyParts);
    ZORSpeller speller(dictionary + QStringLiteral(".aff"), dictionary + QStringLiteral(".dic"));
    QStringList rejected;
    for (const QString &word : checked) {
        if (!speller.isCorrect(word))
            rejected.append(word);
    }
    QCOMPARE(rejected, rejectedByCommand);
    // The roughly 500 slips should make up most of the rejections.
    QVERIFY(rejected.size() > 400);

    // Suggestions, which cost far more, on a spread of the rejected words.
    QStringList suggested;
    // The step aims at about 120 words: 500 rejected gives step 4 and 125 words.
    for (int i = 0; i < rejected.size(); i += rejected.size() / 120)
        suggested.append(rejected.at(i));
    const QByteArray output = run(QStringLiteral("hunspell"), QStringList{QStringLiteral("-a")} + common,
                                  lines(suggested));
    const QVector<CommandVerdict> verdicts = parsePipeOutput(output);
    QCOMPARE(verdicts.size(), suggested.size());
    int sameFirst = 0;
    for (int i = 0; i < suggested.size(); ++i) {
        // Every word here was rejected under "-l", so "-a" must not accept it either.
        QVERIFY(!verdicts.at(i).correct);
        // value(0) is empty when there are no suggestions, which matches the empty firstSuggestion
        // of a '#' line.
        if (speller.suggest(suggested.at(i)).value(0) == verdicts.at(i).firstSuggestion)
            ++sameFirst;
    }
    qInfo("first suggestion the same on %d of %d words", sameFirst, int(suggested.size()));
    // Integer form of a 95% threshold: 125 words need 119 matches, since 11900 >= 11875.
    QVERIFY2(sameFirst * 100 >= suggested.size() * 95,
             qPrintable(QStringLiteral("%1 of %2").arg(sameFirst).arg(suggested.size())));
}

void TestSpellOracles::reencodedDictionary_data()
{
    // iconvName is the encoding name given to iconv. hunspellName is written into the SET line and
    // is expected back from encoding().
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("iconvName");
    QTest::addColumn<QByteArray>("hunspellName");

    QTest::newRow("German in ISO-8859-1") << QStringLiteral("de_DE") << QStringLiteral("ISO-8859-1")
                                          << QByteArray("ISO8859-1");
    QTest::newRow("Russian in windows-1251") << QStringLiteral("ru_RU") << QStringLiteral("WINDOWS-1251")
                                             << QByteArray("microsoft-cp1251");
}

void TestSpellOracles::reencodedDictionary()
{
    QFETCH(QString, original);
    QFETCH(QString, iconvName);
    QFETCH(QByteArray, hunspellName);
    QVERIFY2(hasSystemDictionary(original), qPrintable(original + QStringLiteral(" is not installed")));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = systemDictionaryFolder() + original;
    QFile aff(source + QStringLiteral(".aff"));
    QVERIFY(aff.open(QIODevice::ReadOnly));
    QByteArray affText = aff.readAll();
    // The source .aff must declare UTF-8, either on its first line or on a line of its own.
    QVERIFY(affText.contains("\nSET UTF-8\n") || affText.startsWith("SET UTF-8\n"));
    // The SET line is rewritten while the text is still UTF-8, so the converted .aff declares its
    // own new encoding.
    affText.replace("SET UTF-8\n", "SET " + hunspellName + "\n");
    const QString utf8Aff = dir.filePath(QStringLiteral("utf8.aff"));
    QVERIFY(writeFile(utf8Aff, affText));

    const QString target = dir.filePath(QStringLiteral("converted"));
    const QStringList from{QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"), iconvName};
    QVERIFY(writeFile(target + QStringLiteral(".aff"), run(QStringLiteral("iconv"), from + QStringList{utf8Aff})));
    QVERIFY(writeFile(target + QStringLiteral(".dic"),
                      run(QStringLiteral("iconv"), from + QStringList{source + QStringLiteral(".dic")})));

    ZORSpeller reference(source + QStringLiteral(".aff"), source + QStringLiteral(".dic"));
    ZORSpeller converted(target + QStringLiteral(".aff"), target + QStringLiteral(".dic"));
    // The converted speller must report the rewritten SET name exactly as given.
    QCOMPARE(converted.encoding(), QString::fromLatin1(hunspellName));

    // Stems of the dictionary's own entries, longer ones only, and slips of them.
    QFile dic(source + QStringLiteral(".dic"));
    QVERIFY(dic.open(QIODevice::ReadOnly));
    QStringList stems;
    for (const QByteArray &line : dic.readAll().split('\n')) {
        // Entries read "stem/flags"; only the stem is kept, and stems with escapes are skipped.
        const QString stem = QString::fromUtf8(line).section(QLatin1Char('/'), 0, 0).trimmed();
        if (stem.size() >= 5 && !stem.contains(QLatin1Char('\\')))
            stems.append(stem);
    }
    // The step gives about 100 stems plus about 25 slips.
    const QStringList checked = sample(stems, stems.size() / 100);
    int nonAscii = 0;
    int rejected = 0;
    int sameFirst = 0;
    int sameList = 0;
    for (const QString &word : checked) {
        const bool correct = reference.isCorrect(word);
        QVERIFY2(converted.isCorrect(word) == correct, qPrintable(word));
        // Latin-1 and UTF-8 bytes differ only when the word has a non-ASCII character.
        if (word.toLatin1() != word.toUtf8())
            ++nonAscii;
        if (correct)
            continue;
        ++rejected;
        // Hunspell's 8-bit and UTF-8 code paths may order their last
        // suggestions apart; what the wrapper owes is the same first choice
        // and suggestions that decode into words of the dictionary.
        const QStringList suggestions = converted.suggest(word);
        const QStringList expected = reference.suggest(word);
        // Each bool comparison adds 0 or 1 to the counter.
        sameFirst += suggestions.value(0) == expected.value(0);
        sameList += suggestions == expected;
        for (const QString &suggestion : suggestions) {
            // A suggestion may be two words joined by a space, so each part is checked on its own.
            for (const QString &part : suggestion.split(u' '))
                QVERIFY2(reference.isCorrect(part), qPrintable(word + QStringLiteral(" -> ") + suggestion));
        }
    }
    qInfo("%d rejected words: same first suggestion on %d, same list on %d", rejected, sameFirst, sameList);
    // These floors make sure the sample has enough rejected words, accepted words and non-ASCII
    // words to test the encoding.
    QVERIFY(rejected > 20);
    QVERIFY(checked.size() - rejected > 50);
    QVERIFY(nonAscii > 10);
    QVERIFY(sameFirst * 100 >= rejected * 95);
}

TESSORA_TEST(TestSpellOracles)
#include "tst_spelloracles.moc"
