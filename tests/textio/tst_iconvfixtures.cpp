/*
 * Checks the text reader and writer against glibc's iconv, used both as a program and through its
 * C interface, and against an installed Polish hunspell dictionary. Samples for each encoding
 * become fixture bytes through the iconv program. They are then read with ReadTextFile or written
 * with writeText, and the test compares the text, the bytes, the save difference and the questions
 * a FileQuestionsStub records. encodingTable feeds the same rows to the reader, writer and
 * line-end tests, while standardAsGlibcReadsIt bisects the first plane for characters where
 * withinStandard and glibc disagree. All tests share one temporary directory and the global
 * lastReadCodec, which cleanup resets after each row.
 */
#include "codecstandard.h"
#include "filequestionsstub.h"
#include "readstate.h"
#include "readtextfile.h"
#include "savedifference.h"
#include "systempaths.h"
#include "testregistry.h"
#include "textconversion.h"
#include "textiotestutil.h"
#include "writetextfile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <iconv.h>

using TextioTest::readBytes;
using TextioTest::writeBytes;
using TextioTest::writeText;

// Checks the reader and the writer against glibc's iconv and against a real
// dictionary in a legacy encoding: data that does not come from Qt.
class TestIconvFixtures : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole test case when no iconv program is on the path, since every fixture is
    // produced by it.
    void initTestCase();
    void cleanup();
    void readerMatchesIconv_data();
    void readerMatchesIconv();
    void writerMatchesIconv_data();
    void writerMatchesIconv();
    void mixedLineEndsNamed_data();
    void mixedLineEndsNamed();
    void savedFormRefusedElsewhere_data();
    void savedFormRefusedElsewhere();
    void outsideStandardNamed_data();
    void outsideStandardNamed();
    void standardAsGlibcReadsIt_data();
    void standardAsGlibcReadsIt();
    void dictionaryRoundTrip_data();
    void dictionaryRoundTrip();
    void dictionaryIsNotUtf8_data();
    void dictionaryIsNotUtf8();

private:
    // Adds the columns and rows shared by the reader, writer and mixed line-end tests.
    void encodingTable();
    // Converts with the iconv program and stops the whole run on failure, so a row never compares
    // against an empty or partial fixture.
    static QByteArray iconv(const QByteArray &from, const QByteArray &to, const QByteArray &input);
    // Runs a program with input on its standard input; true only for a normal exit with code zero.
    static bool decodes(const QString &program, const QStringList &arguments, const QByteArray &input,
                        QByteArray *output = nullptr);
    // Searches a code point range recursively for characters where the codec's standard check and
    // glibc disagree.
    static void compareWithGlibc(const QTextCodec *codec, const QByteArray &iconvName, uint first, uint last,
                                 QStringList *disagreeing, int *outside);

    // Rows reuse fixed file names in this directory and cleanup does not empty it, so each row
    // overwrites the previous row's file.
    QTemporaryDir dir;
};

namespace {

// Each sample must hold only characters its encodings can represent: the iconv helper stops the
// run if conversion fails.
const QString latin1 = QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln\tfa\u00E7ade, na\u00EFve.\n"
                                      "\u00BFQu\u00E9? \u00BD \u00A3 \u00A9 \u00A5 \u00FF \u00C6\u00D8\u00C5\n");
const QString latin2 = QStringLiteral("Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144.\n"
                                      "P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 "
                                      "\u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy.\n");
const QString latin9 = QStringLiteral("Prix 15 \u20AC, \u0153uvre, \u0160\u0161 \u017D\u017E \u0178.\n");
const QString cyrillic = QStringLiteral("\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 "
                                        "\u044D\u0442\u0438\u0445 \u043C\u044F\u0433\u043A\u0438\u0445 "
                                        "\u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 "
                                        "\u0431\u0443\u043B\u043E\u043A.\n\u0401\u0436\u0438\u043A\n");
const QString greek = QStringLiteral("\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD "
                                     "\u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 "
                                     "\u03B2\u03B4\u03B5\u03BB\u03C5\u03B3\u03BC\u03AF\u03B1.\n");
// Adds the characters windows-1252 places beyond Latin-1, such as the euro sign, curly quotes and
// dashes.
const QString windows1252 = latin1 + QStringLiteral("\u20AC \u201Ccurly\u201D \u2018quotes\u2019 \u2014 \u2026 "
                                                    "\u0153 \u0160 \u2122 \u2022\n");
const QString japanese = QStringLiteral("\u3044\u308D\u306F\u306B\u307B\u3078\u3068 \u3061\u308A\u306C\u308B\u3092\n"
                                        "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3001"
                                        "\u30AB\u30BF\u30AB\u30CA\u3002\n");
const QString traditional = QStringLiteral("\u6211\u80FD\u541E\u4E0B\u73BB\u7483\u800C\u4E0D\u50B7"
                                           "\u8EAB\u9AD4\u3002\u7E41\u9AD4\u4E2D\u6587\n");
const QString simplified = QStringLiteral("\u6211\u80FD\u541E\u4E0B\u73BB\u7483\u800C\u4E0D\u4F24"
                                          "\u8EAB\u4F53\u3002\n");
// JIS X 0201-Roman (the overline and the yen sign) before line ends, after
// JIS X 0208 and at the end: the text must end in ASCII, and iconv returns to
// it before each line end too.
const QString jisRoman = QStringLiteral("a\u203E\nb\n\u65E5\u672C\u203E\n\u00A5100\n\u203E\u65E5\nx\u203E");
// Used only with GB18030 and the UTF encodings, which cover all of Unicode; the last line adds
// characters beyond U+FFFF, which become surrogate pairs in UTF-16.
const QString everything = QStringLiteral("Plain ASCII line\n") + latin2 + latin9 + cyrillic + greek + japanese
    + traditional + simplified
    + QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD "
                     "\u0928\u092E\u0938\u094D\u0924\u0947\n")
    + QString::fromUcs4(U"\U0001F600 \U0001D11E \U00020BB7\n");

// A text of some 140,000 UTF-16 units: `line` repeated, with `across` made
// to stand on units 65,535 and 65,536. The writer corrects a large text a
// piece of 65,536 units at a time: what `across` holds (a character beyond
// U+FFFF, or a shifted run of ISO-2022-KR) must be written as if in one go.
QString acrossPieces(const QString &line, const QString &across)
{
    // Pieces are 65,536 UTF-16 units, so index 65,535 is the last unit of the first piece.
    constexpr int boundary = 65536;
    QString text;
    // Adds a whole line only while it stays short of the room kept for across, so the text stays
    // below 65,536 - across.size() and the padding is at least one unit for a non-empty across.
    while (text.size() + line.size() < boundary - across.size())
        text += line;
    // Pads so that across starts at index 65,535: with a two-unit across, its first unit ends the
    // first piece and its second begins the next; the surrogate pair of U+20087 is split the same
    // way.
    text += QString(boundary - 1 - text.size(), QLatin1Char('x'));
    text += across + QLatin1Char('\n');
    // Fills to at least 2 * 65,536 + 8,000 = 139,072 units, so the text reaches a third piece and
    // encodingTable names its row "across pieces".
    while (text.size() < 2 * boundary + 8000)
        text += line;
    return text;
}

// Control characters in a single-byte code page, with two of them straddling the piece boundary.
const QString ibm850Controls = acrossPieces(QStringLiteral("Gr\u00FC\u00DFe \u001A, \u001C und \u007F.\n"),
                                            QStringLiteral("\u001A\u001C"));
// A control character ends the first piece and a double-byte character begins the second.
const QString shiftJisControls = acrossPieces(QStringLiteral("\u65E5\u672C\u8A9E\u001A\u30C6\u30AD\u001C\n"),
                                              QStringLiteral("\u001A\u65E5"));
// The across is one character beyond U+FFFF, so its two UTF-16 units fall on either side of the
// boundary.
const QString gb18030Corrected = acrossPieces(QStringLiteral("\u4E2D\uFE10\u6587\u9FB4 A\n"),
                                              QString::fromUcs4(U"\U00020087"));
// Across is three units: the first Hangul syllable ends the first piece, the second begins the
// next and the backslash follows, so the shifted run of ISO-2022-KR crosses the boundary and
// closes before the backslash.
const QString koreanBackslashes = acrossPieces(QStringLiteral("\uD55C\uAD6D\uC5B4 C:\\dir\\file\n"),
                                               QStringLiteral("\uD55C\uAD6D\\"));

// Returns the byte order mark for the five Unicode encodings in the table; any other codec gets an
// empty array, which encodingTable reads as no "with mark" row.
QByteArray markFor(const QByteArray &codec)
{
    if (codec == "UTF-8")
        return QByteArray("\xEF\xBB\xBF");
    if (codec == "UTF-16LE")
        return QByteArray("\xFF\xFE");
    if (codec == "UTF-16BE")
        return QByteArray("\xFE\xFF");
    // The UTF-32 marks contain zero bytes, so their length is passed: without it, the LE mark
    // would stop after FF FE and the BE mark would be empty.
    if (codec == "UTF-32LE")
        return QByteArray("\xFF\xFE\0\0", 4);
    if (codec == "UTF-32BE")
        return QByteArray("\0\0\xFE\xFF", 4);
    return QByteArray();
}

// The Polish .aff and .dic files; both dictionary tests skip a row whose file is missing.
const QStringList dictionaryFiles = {SystemPaths::hunspellDictionary(QStringLiteral("pl_PL")) + QStringLiteral(".aff"),
                                     SystemPaths::hunspellDictionary(QStringLiteral("pl_PL")) + QStringLiteral(".dic")};

} // namespace

void TestIconvFixtures::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("glibc's iconv program is not installed");
}

void TestIconvFixtures::cleanup()
{
    // Resets the global after every row: dictionaryIsNotUtf8 relies on it to show a failed read
    // sets nothing, and a Shift_JIS or GB18030 row could otherwise pass on the value the earlier
    // row of the same codec left.
    lastReadCodec = "NONE";
}

QByteArray TestIconvFixtures::iconv(const QByteArray &from, const QByteArray &to, const QByteArray &input)
{
    bool ok = false;
    // ok reports whether the conversion succeeded; the converted bytes are used only when it did.
    const QByteArray converted = TextioTest::iconvOutput(from, to, input, &ok);
    if (!ok)
        qFatal("iconv %s -> %s failed", from.constData(), to.constData());
    return converted;
}

void TestIconvFixtures::encodingTable()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<bool>("mark");

    // sample is a reference to the namespace-level strings, so the table holds no copies of the
    // 140,000-unit texts.
    const struct
    {
        const char *codec;
        const char *iconvName;
        const QString &sample;
    } table[] = {
        {"ISO-8859-1", "ISO-8859-1", latin1},     {"ISO-8859-2", "ISO-8859-2", latin2},
        {"ISO-8859-5", "ISO-8859-5", cyrillic},   {"ISO-8859-7", "ISO-8859-7", greek},
        {"ISO-8859-15", "ISO-8859-15", latin9},   {"KOI8-R", "KOI8-R", cyrillic},
        {"windows-1251", "CP1251", cyrillic},     {"windows-1252", "CP1252", windows1252},
        {"Shift_JIS", "SHIFT_JIS", japanese},     {"EUC-JP", "EUC-JP", japanese},
        {"GB18030", "GB18030", everything},       {"Big5", "BIG5", traditional},
        {"UTF-8", "UTF-8", everything},           {"UTF-16LE", "UTF-16LE", everything},
        {"UTF-16BE", "UTF-16BE", everything},     {"UTF-32LE", "UTF-32LE", everything},
        {"UTF-32BE", "UTF-32BE", everything},     {"ISO-2022-JP", "ISO-2022-JP", jisRoman},
        {"IBM850", "IBM850", ibm850Controls},    {"Shift_JIS", "SHIFT_JIS", shiftJisControls},
        {"GB18030", "GB18030", gb18030Corrected}, {"ISO-2022-KR", "ISO-2022-KR", koreanBackslashes},
    };
    for (const auto &row : table) {
        const QByteArray codec(row.codec);
        // Gives the second Shift_JIS and GB18030 rows distinct names from the first ones with the
        // same codec.
        const QByteArray name = row.sample.size() > 65536 ? codec + " across pieces" : codec;
        QTest::newRow(name.constData()) << codec << QByteArray(row.iconvName) << row.sample << false;
        // Adds a "with mark" row for UTF-8 and both byte orders of UTF-16 and UTF-32: five extra
        // rows, 27 in all.
        if (!markFor(codec).isEmpty())
            QTest::newRow(QByteArray(codec + " with mark").constData())
                << codec << QByteArray(row.iconvName) << row.sample << true;
    }
}

void TestIconvFixtures::readerMatchesIconv_data()
{
    encodingTable();
}

void TestIconvFixtures::readerMatchesIconv()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QString, sample);
    QFETCH(bool, mark);
    const QString file = dir.filePath(QStringLiteral("fixture.txt"));
    // The mark is prepended by hand, so the row without it tests a file that lacks one.
    QVERIFY(writeBytes(file, (mark ? markFor(codec) : QByteArray()) + iconv("UTF-8", iconvName, sample.toUtf8())));

    FileQuestionsStub questions;
    ReadTextFile reader(file, codec);
    QVERIFY(reader.read(questions));
    // The reader must return exactly the sample, with any mark removed, record the codec it was
    // given and ask no questions.
    QCOMPARE(reader.text(), sample);
    QCOMPARE(lastReadCodec, codec);
    QVERIFY(questions.asked().isEmpty());
}

void TestIconvFixtures::writerMatchesIconv_data()
{
    encodingTable();
}

void TestIconvFixtures::writerMatchesIconv()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QString, sample);
    QFETCH(bool, mark);
    // UTF-16 and UTF-32 files always get their mark; UTF-8 as the user says.
    const bool expectMark = codec.startsWith("UTF-16") || codec.startsWith("UTF-32") || mark;
    const QByteArray expected = (expectMark ? markFor(codec) : QByteArray())
        + iconv("UTF-8", iconvName, sample.toUtf8());

    FileQuestionsStub questions;
    // Only UTF-8 asks about a mark, so only that row prepares an answer, and it follows the row's
    // mark column.
    if (codec == "UTF-8")
        questions.answerUtf8Mark(mark ? FileQuestions::Utf8Mark::Write : FileQuestions::Utf8Mark::Omit);
    const QString written = dir.filePath(QStringLiteral("written.txt"));
    QVERIFY(writeText(written, sample, codec, questions));
    QCOMPARE(questions.pending(), 0);
    QCOMPARE(questions.asked().size(), codec == "UTF-8" ? 1 : 0);
    // Byte equality with iconv also covers the long rows, where the writer works piece by piece.
    QCOMPARE(readBytes(written), expected);
}

bool TestIconvFixtures::decodes(const QString &program, const QStringList &arguments, const QByteArray &input,
                                QByteArray *output)
{
    // Writes all input and closes the write channel before waiting, so a filter such as iconv sees
    // end of input and can exit.
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    // A program that hangs stops the whole run instead of failing one row.
    if (!process.waitForFinished(TestBudget::milliseconds()))
        qFatal("%s did not finish", qPrintable(program));
    if (output)
        *output = process.readAllStandardOutput();
    // A crash fails as well as a non-zero exit code.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestIconvFixtures::mixedLineEndsNamed_data()
{
    encodingTable();
}

// A file iconv wrote with CR LF, LF and CR line ends would be saved with LF
// alone: the reader names the first line end that changes.
void TestIconvFixtures::mixedLineEndsNamed()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QString, sample);
    QFETCH(bool, mark);
    const QString text = QStringLiteral("first\nsecond\r\nthird\r") + sample;
    const QString file = dir.filePath(QStringLiteral("mixed.txt"));
    QVERIFY(writeBytes(file, (mark ? markFor(codec) : QByteArray()) + iconv("UTF-8", iconvName, text.toUtf8())));

    FileQuestionsStub questions;
    ReadTextFile reader(file, codec);
    QVERIFY(reader.read(questions));
    QVERIFY(questions.asked().isEmpty());
    // UTF-16 and UTF-32 are saved with a mark: a file without one differs
    // at its start already, and the line ends are named after that.
    const QString difference = reader.saveDifference();
    if (!mark && (codec.startsWith("UTF-16") || codec.startsWith("UTF-32"))) {
        QVERIFY2(difference.contains(
                     QStringLiteral("The first difference is at its start: saving writes the byte order mark %1,"
                                    " which the file does not begin with. The save would also differ ")
                         .arg(QString::fromLatin1(markFor(codec).toHex(' ').toUpper()))),
                 qPrintable(difference));
    }
    // ISO-2022-KR opens every text with its designation; a line end inside
    // the text has none.
    const auto inText = [&iconvName](const QByteArray &lineEnd) {
        QByteArray bytes = iconv("UTF-8", iconvName, lineEnd);
        if (bytes.startsWith("\x1B$)C"))
            bytes.remove(0, 4);
        // Bytes become spaced upper-case hex: CR LF in UTF-16BE, for example, gives "00 0D 00 0A".
        return QString::fromLatin1(bytes.toHex(' ').toUpper());
    };
    const QString crLf = inText("\r\n");
    const QString lf = inText("\n");
    QVERIFY2(difference.endsWith(QStringLiteral("on line 2: its line end CR LF (%1) would be written as"
                                                " LF (%2), as the file ends its lines in more than one way.")
                                     .arg(crLf, lf)),
             qPrintable(difference));
}

void TestIconvFixtures::savedFormRefusedElsewhere_data()
{
    // Each row has raw bytes the reader accepts in the codec, along with the codec's iconv name
    // and Python's name for it; the second row puts the same sequence after other text and a
    // space.
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<QByteArray>("pythonName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("EUC-JP JIS X 0212 numero sign") << QByteArray("EUC-JP") << QByteArray("EUC-JP")
                                                   << QByteArray("euc_jp") << QByteArray("\x8F\xA2\xF1");
    QTest::newRow("EUC-JP JIS X 0212 after text") << QByteArray("EUC-JP") << QByteArray("EUC-JP")
                                                  << QByteArray("euc_jp") << QByteArray("\xC6\xFC\xCB\xDC \x8F\xA2\xF1");
}

// glibc and python read the file as the editor does, and refuse the bytes
// the reader says a save would write in its place: the save would break the
// file for them, so the question is warranted.
void TestIconvFixtures::savedFormRefusedElsewhere()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QByteArray, pythonName);
    QFETCH(QByteArray, bytes);
    const QString file = dir.filePath(QStringLiteral("oneway.txt"));
    QVERIFY(writeBytes(file, bytes));
    FileQuestionsStub questions;
    ReadTextFile reader(file, codec);
    QVERIFY(reader.read(questions));
    // The reader's text must match iconv's own reading of the same bytes.
    QCOMPARE(reader.text(), QString::fromUtf8(iconv(iconvName, "UTF-8", bytes)));

    // Captures the hex that ends the save difference: "would be written as A1 B2." gives the bytes
    // A1 and B2.
    const QRegularExpression written(QStringLiteral("would be written as ([0-9A-F ]+)\\.$"));
    const QRegularExpressionMatch match = written.match(reader.saveDifference());
    QVERIFY2(match.hasMatch(), qPrintable(reader.saveDifference()));
    const QByteArray saved = QByteArray::fromHex(match.captured(1).toLatin1());
    // The pattern also matches spaces alone, which would give no bytes; this check rules that out.
    QVERIFY(!saved.isEmpty());
    // The iconv program must refuse the bytes the save would write.
    QVERIFY(!decodes(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(iconvName),
                                               QStringLiteral("-t"), QStringLiteral("UTF-8")}, saved));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Python is optional: without it, the row ends after the iconv checks.
    if (python.isEmpty())
        return;
    QByteArray decoded;
    // Python's codec must read the original bytes to the reader's text, then refuse the saved
    // bytes.
    QVERIFY(decodes(python, {QStringLiteral("-c"), QStringLiteral("import sys; sys.stdout.buffer.write("
                                                                  "sys.stdin.buffer.read().decode('%1').encode())")
                                                       .arg(QString::fromLatin1(pythonName))}, bytes, &decoded));
    QCOMPARE(QString::fromUtf8(decoded), reader.text());
    QVERIFY(!decodes(python, {QStringLiteral("-c"), QStringLiteral("import sys; sys.stdin.buffer.read().decode('%1')")
                                                      .arg(QString::fromLatin1(pythonName))}, saved));
}

void TestIconvFixtures::outsideStandardNamed_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    // lossy: whether the warning also says some characters cannot be written at all; only the last
    // row sets it, because its Thai letter has no Shift_JIS form.
    QTest::addColumn<bool>("lossy");
    QTest::newRow("Shift_JIS user area") << QByteArray("Shift_JIS") << QByteArray("SHIFT_JIS")
                                         << QStringLiteral("a\n\uE000b") << QStringLiteral("It is (U+E000) on line 2, written as F0 40.")
                                         << false;
    QTest::newRow("Shift_JIS last of the user area") << QByteArray("Shift_JIS") << QByteArray("SHIFT_JIS")
                                                     << QStringLiteral("\uE757")
                                                     << QStringLiteral("It is (U+E757) on line 1, written as F9 FC.") << false;
    QTest::newRow("Shift_JIS NEC circled digit")
        << QByteArray("Shift_JIS") << QByteArray("SHIFT_JIS") << QStringLiteral("\u65E5\u2460")
        << QStringLiteral("It is \"\u2460\" (U+2460) on line 1, written as 87 40.") << false;
    QTest::newRow("Shift_JIS IBM extension") << QByteArray("Shift_JIS") << QByteArray("SHIFT_JIS")
                                             << QStringLiteral("\u2170")
                                             << QStringLiteral("It is \"\u2170\" (U+2170) on line 1, written as FA 40.")
                                             << false;
    QTest::newRow("ISO-2022-JP NEC circled digit")
        << QByteArray("ISO-2022-JP") << QByteArray("ISO-2022-JP") << QStringLiteral("x\n\u2460")
        << QStringLiteral("It is \"\u2460\" (U+2460) on line 2, written as 1B 24 42 2D 21 1B 28 42.") << false;
    QTest::newRow("ISO-2022-KR user row") << QByteArray("ISO-2022-KR") << QByteArray("ISO-2022-KR")
                                          << QStringLiteral("\uD55C\uE000")
                                          << QStringLiteral("It is (U+E000) on line 1, written as 0E 49 21 0F.") << false;
    QTest::newRow("TIS-620 euro sign") << QByteArray("TIS-620") << QByteArray("TIS-620")
                                       << QStringLiteral("\u0E3F5 = 5\u20AC")
                                       << QStringLiteral("It is \"\u20AC\" (U+20AC) on line 1, written as 80.") << false;
    QTest::newRow("TIS-620 no-break space") << QByteArray("TIS-620") << QByteArray("TIS-620")
                                            << QStringLiteral("\u0E01\u00A0\u0E02")
                                            << QStringLiteral("(U+00A0) on line 1, written as A0.") << false;
    // Three such characters in a row are counted, and only the first is named.
    QTest::newRow("EUC-JP NEC row 13, three of them")
        << QByteArray("EUC-JP") << QByteArray("EUC-JP") << QStringLiteral("\u65E5\n\u2460\u2461\u2462")
        << QStringLiteral("The first of 3 is \"\u2460\" (U+2460) on line 2, written as AD A1.") << false;
    QTest::newRow("EUC-JP IBM extension") << QByteArray("EUC-JP") << QByteArray("EUC-JP") << QStringLiteral("\u2170")
                                          << QStringLiteral("It is \"\u2170\" (U+2170) on line 1, written as FC F1.")
                                          << false;
    QTest::newRow("Big5 user area") << QByteArray("Big5") << QByteArray("BIG5") << QStringLiteral("\u4E2D\uE000\uE000")
                                    << QStringLiteral("The first of 2 is (U+E000) on line 1, written as FA 40.") << false;
    QTest::newRow("windows-949 user row") << QByteArray("windows-949") << QByteArray("CP949")
                                          << QStringLiteral("\uD55C\uE000")
                                          << QStringLiteral("It is (U+E000) on line 1, written as C9 A1.") << false;
    // Both are named, each with its first character.
    QTest::newRow("Shift_JIS Thai and user area")
        << QByteArray("Shift_JIS") << QByteArray("SHIFT_JIS") << QStringLiteral("\uE001\n\u0E01")
        << QStringLiteral("It is (U+E001) on line 1, written as F0 41.") << true;
}

// Qt writes these characters, and reads them back, as bytes that
// the standard the encoding is named after leaves empty, and that iconv
// refuses: the save asks first, as it does for a character it cannot write.
void TestIconvFixtures::outsideStandardNamed()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(bool, lossy);
    // iconv refuses what the codec writes (GB18030's characters it would
    // write itself, in their two-byte codes).
    int unencodable = 0;
    // Encodes with the codec directly and requires the iconv program to refuse the result; the
    // count of unencodable characters is not checked here.
    QVERIFY(!decodes(QStringLiteral("iconv"), {QStringLiteral("-f"), QString::fromLatin1(iconvName), QStringLiteral("-t"),
                                               QStringLiteral("UTF-8")},
                     encodeText(QTextCodec::codecForName(codec), text.constData(), text.size(), &unencodable)));
    const QString file = dir.filePath(QStringLiteral("outside.txt"));
    const QByteArray oldContent("old content\n");
    QVERIFY(writeBytes(file, oldContent));
    FileQuestionsStub questions;
    // Declining the question must make writeText fail and leave the file's old bytes in place,
    // after exactly one question.
    questions.answerSaveAnyway(false);
    QVERIFY(!writeText(file, text, codec, questions));
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(readBytes(file), oldContent);
    const QString warning = questions.asked().first().text;
    QVERIFY2(warning.contains(QStringLiteral("Some characters of this text would be written as bytes outside the <b>")
                              + QString::fromLatin1(codec)
                              + QStringLiteral("</b> standard, which other programs may refuse or read as other"
                                               " characters. ")),
             qPrintable(warning));
    QVERIFY2(warning.contains(named), qPrintable(warning));
    // The sentence about characters the encoding cannot represent appears exactly when the row is
    // lossy, so characters outside the standard alone never produce it.
    QCOMPARE(warning.contains(QStringLiteral("encoding cannot represent every character")), lossy);
}

void TestIconvFixtures::standardAsGlibcReadsIt_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("iconvName");
    // someOutside: whether glibc refuses at least one first-plane character that the codec writes
    // and reads back.
    QTest::addColumn<bool>("someOutside");
    QTest::newRow("Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("SHIFT_JIS") << true;
    QTest::newRow("ISO-2022-JP") << QByteArray("ISO-2022-JP") << QByteArray("ISO-2022-JP") << true;
    QTest::newRow("ISO-2022-KR") << QByteArray("ISO-2022-KR") << QByteArray("ISO-2022-KR") << true;
    QTest::newRow("TIS-620") << QByteArray("TIS-620") << QByteArray("TIS-620") << true;
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QByteArray("EUC-JP") << true;
    QTest::newRow("Big5") << QByteArray("Big5") << QByteArray("BIG5") << true;
    QTest::newRow("windows-949") << QByteArray("windows-949") << QByteArray("CP949") << true;
    // Written as the present edition has it, every character is within it.
    QTest::newRow("GB18030") << QByteArray("GB18030") << QByteArray("GB18030") << false;
}

namespace {

// Whether glibc's iconv reads the bytes in the codec without an error.
bool glibcReads(const QByteArray &iconvName, QByteArray bytes)
{
    // Uses the C interface in-process, converting to UTF-8 only to see whether glibc accepts the
    // bytes.
    const iconv_t converter = iconv_open("UTF-8", iconvName.constData());
    if (converter == iconv_t(-1))
        qFatal("glibc's iconv does not know %s", iconvName.constData());
    char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    // Sized so that four UTF-8 bytes for each input byte still fit, with room left for the final
    // reset call.
    QByteArray out(4 * bytes.size() + 16, '\0');
    char *outStart = out.data();
    size_t outLeft = size_t(out.size());
    // Counts as read only if the main call succeeds, the reset call with null input succeeds and
    // no input is left over.
    const bool read = iconv(converter, &in, &inLeft, &outStart, &outLeft) != size_t(-1)
        && iconv(converter, nullptr, nullptr, &outStart, &outLeft) != size_t(-1) && inLeft == 0;
    iconv_close(converter);
    return read;
}

QString codePointName(uint codePoint)
{
    // Pads to four hex digits and upper-cases: 0x20AC gives "U+20AC" and 0x41 gives "U+0041".
    return QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// A run that both find within the standard holds no character they disagree
// on; the others are split down to single characters, each of which the
// codec must write without a substitute and read back to count.
void TestIconvFixtures::compareWithGlibc(const QTextCodec *codec, const QByteArray &iconvName, uint first, uint last,
                                         QStringList *disagreeing, int *outside)
{
    int count = 0;
    const QString run = TextioTest::codePointRun(first, last, &count);
    // An empty run ends the branch.
    if (count == 0)
        return;
    int unencodable = 0;
    const QByteArray bytes = encodeText(codec, run.constData(), run.size(), &unencodable);
    // ours is withinStandard's verdict on the codec's bytes for the whole run; glibc is
    // glibcReads' verdict on the same bytes.
    const bool ours = withinStandard(codec, bytes);
    const bool glibc = glibcReads(iconvName, bytes);
    if (ours && glibc)
        return;
    // Splits a disputed run at its midpoint and searches both halves: the first call over 0 to
    // 0x10000 splits at 0x8000, and a half both sides accept ends at once.
    if (count > 1) {
        const uint middle = first + (last - first) / 2;
        compareWithGlibc(codec, iconvName, first, middle, disagreeing, outside);
        compareWithGlibc(codec, iconvName, middle, last, disagreeing, outside);
        return;
    }
    QString back;
    // A single character that the codec cannot write, or that does not read back to itself, is
    // left out of both counts.
    if (unencodable > 0 || !decodeText(codec, bytes, &back) || back != run)
        return;
    *outside += !glibc;
    // Records the code point, the codec's bytes and whether glibc reads or refuses them.
    if (ours != glibc)
        *disagreeing << codePointName(first) + QStringLiteral(" as ") + hexBytes(bytes)
                + (glibc ? QStringLiteral(", which glibc reads") : QStringLiteral(", which glibc refuses"));
}

// Every character of the first plane that the codec writes and reads back:
// the save names it as outside the standard exactly where glibc refuses its
// bytes. Characters glibc maps otherwise (U+FF5E and U+301C) are no concern
// here.
void TestIconvFixtures::standardAsGlibcReadsIt()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(bool, someOutside);
    QStringList disagreeing;
    int outside = 0;
    // Starts with the whole first plane; both results accumulate through the recursion.
    compareWithGlibc(QTextCodec::codecForName(codec), iconvName, 0, 0x10000, &disagreeing, &outside);
    // On failure, prints the number of disagreements and the first five.
    QVERIFY2(disagreeing.isEmpty(), qPrintable(QString::number(disagreeing.size()) + QStringLiteral(", first ")
                                               + QStringList(disagreeing.mid(0, 5)).join(QStringLiteral("; "))));
    // GB18030 must have no characters glibc refuses, and every other row must have at least one.
    QCOMPARE(outside > 0, someOutside);
}

void TestIconvFixtures::dictionaryRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file : dictionaryFiles)
        QTest::newRow(qPrintable(file)) << file;
}

// A real file in a legacy encoding survives reading and writing unchanged.
void TestIconvFixtures::dictionaryRoundTrip()
{
    QFETCH(QString, file);
    if (!QFile::exists(file))
        QSKIP("the Polish hunspell dictionary is not installed");
    const QByteArray original = readBytes(file);

    FileQuestionsStub questions;
    ReadTextFile reader(file, "ISO-8859-2");
    QVERIFY(reader.read(questions));
    // The reader's text must equal iconv's ISO-8859-2 reading of the same bytes.
    QVERIFY(reader.text() == QString::fromUtf8(iconv("ISO-8859-2", "UTF-8", original)));

    const QString written = dir.filePath(QStringLiteral("roundtrip.txt"));
    // The same stub is reused, so the check below covers the read and the write together.
    QVERIFY(writeText(written, reader.text(), "ISO-8859-2", questions));
    QVERIFY(questions.asked().isEmpty());
    // Byte equality means nothing was lost or changed, line ends included.
    QVERIFY(readBytes(written) == original);
}

void TestIconvFixtures::dictionaryIsNotUtf8_data()
{
    // Uses the same dictionary rows as the round trip.
    dictionaryRoundTrip_data();
}

void TestIconvFixtures::dictionaryIsNotUtf8()
{
    QFETCH(QString, file);
    if (!QFile::exists(file))
        QSKIP("the Polish hunspell dictionary is not installed");
    FileQuestionsStub questions;
    ReadTextFile reader(file, "UTF-8");
    // Read as UTF-8, the file must fail with one message of kind CorruptInput, and lastReadCodec
    // must keep the value cleanup set.
    QVERIFY(!reader.read(questions));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::CorruptInput);
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
}

TESSORA_TEST(TestIconvFixtures)
#include "tst_iconvfixtures.moc"
