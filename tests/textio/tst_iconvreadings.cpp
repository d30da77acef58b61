// The bytes that Qt's own tables read otherwise than glibc's iconv (three
// controls in the IBM PC tables, the backslash of ISO-2022-KR, 24 codes of
// GB18030): files holding them open as iconv reads them, texts holding what
// iconv reads them as are written as iconv writes them, and what the
// encoding has no bytes for is asked about before it is written.
#include "codecnames.h"
#include "filequestionsstub.h"
#include "readstate.h"
#include "readtextfile.h"
#include "testregistry.h"
#include "textconversion.h"
#include "textiotestutil.h"
#include "writetextfile.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <iconv.h>

using TextioTest::readBytes;
using TextioTest::writeBytes;
using TextioTest::writeText;

class TestIconvReadings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void readAsIconvReadsThem_data();
    void readAsIconvReadsThem();
    void writtenAsIconvWritesThem_data();
    void writtenAsIconvWritesThem();
    void convertedAsIconvConvertsThem_data();
    void convertedAsIconvConvertsThem();
    void unwritableAskedAbout_data();
    void unwritableAskedAbout();
    void otherReadingsAllListed_data();
    void otherReadingsAllListed();

private:
    static void bytesTable();
    static QString read(const QString &file, const QByteArray &codec, bool *ok);
    bool readFrom(const QString &name, const QByteArray &bytes, const QByteArray &codec, QString *text) const;
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

namespace {

QByteArray iconvConverted(const QByteArray &from, const QByteArray &to, const QByteArray &input)
{
    bool ok = false;
    const QByteArray converted = TextioTest::iconvOutput(from, to, input, &ok);
    if (!ok)
        qFatal("iconv %s -> %s failed", from.constData(), to.constData());
    return converted;
}

// The codecs whose controls Qt reads rotated, by their names here and in
// glibc.
const QList<QPair<QByteArray, QByteArray>> &rotatingCodecs()
{
    static const QList<QPair<QByteArray, QByteArray>> codecs{
        {"IBM437", "IBM437"}, {"IBM775", "IBM775"}, {"IBM850", "IBM850"},   {"IBM852", "IBM852"},
        {"IBM855", "IBM855"}, {"IBM857", "IBM857"}, {"IBM860", "IBM860"},   {"IBM861", "IBM861"},
        {"IBM862", "IBM862"}, {"IBM863", "IBM863"}, {"IBM864", "IBM864"},   {"IBM865", "IBM865"},
        {"IBM866", "IBM866"}, {"IBM868", "IBM868"}, {"IBM869", "IBM869"},   {"IBM00858", "IBM858"},
        {"cp851", "CP851"},   {"Shift_JIS", "SHIFT_JIS"}, {"ISO-2022-KR", "ISO-2022-KR"},
    };
    return codecs;
}

// The two-byte codes of GB18030 that its first edition gave private use
// characters.
const QList<QByteArray> &gb18030Codes()
{
    static const QList<QByteArray> codes{
        "\xA6\xD9", "\xA6\xDA", "\xA6\xDB", "\xA6\xDC", "\xA6\xDD", "\xA6\xDE", "\xA6\xDF", "\xA6\xEC",
        "\xA6\xED", "\xA6\xF3", "\xFE\x51", "\xFE\x52", "\xFE\x53", "\xFE\x59", "\xFE\x61", "\xFE\x66",
        "\xFE\x67", "\xFE\x6C", "\xFE\x6D", "\xFE\x76", "\xFE\x7E", "\xFE\x90", "\xFE\x91", "\xFE\xA0"};
    return codes;
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

void TestIconvReadings::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("glibc's iconv program is not installed");
    QVERIFY(dir.isValid());
}

void TestIconvReadings::cleanup()
{
    lastReadCodec = "NONE";
}

// Each byte or pair between letters, in a file as iconv writes it: the
// ISO-2022-KR file opens with its designation, as every one does.
void TestIconvReadings::bytesTable()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<QByteArray>("bytes");
    for (const auto &codec : rotatingCodecs()) {
        const QByteArray header = codec.first == "ISO-2022-KR" ? QByteArray("\x1B$)C") : QByteArray();
        for (const char control : {'\x1A', '\x1C', '\x7F'}) {
            QTest::addRow("%s %02X", codec.first.constData(), uchar(control))
                << codec.first << codec.second << QByteArray(header + "a" + control + "b\n");
        }
    }
    // A DOS file ends in Ctrl-Z.
    QTest::newRow("IBM437 ending in Ctrl-Z")
        << QByteArray("IBM437") << QByteArray("IBM437") << QByteArray("DOS text\nend\n\x1A");
    QTest::newRow("ISO-2022-KR backslash") << QByteArray("ISO-2022-KR") << QByteArray("ISO-2022-KR")
                                           << QByteArray("\x1B$)Cpath C:\\dir\\file\n");
    QTest::newRow("ISO-2022-KR backslash beside Korean")
        << QByteArray("ISO-2022-KR") << QByteArray("ISO-2022-KR")
        << QByteArray("\x1B$)C\x0E\x47\x51\x0F\\\x0E\x31\x5B\x0F\n");
    for (const QByteArray &code : gb18030Codes()) {
        QTest::addRow("GB18030 %s", qPrintable(hexOf(code)))
            << QByteArray("GB18030") << QByteArray("GB18030") << QByteArray("a" + code + "b\n");
    }
}

QString TestIconvReadings::read(const QString &file, const QByteArray &codec, bool *ok)
{
    FileQuestionsStub questions;
    ReadTextFile reader(file, codec);
    *ok = reader.read(questions) && questions.asked().isEmpty() && reader.saveDifference().isEmpty();
    return reader.text();
}

// Writes `bytes` to the file `name` of the test's folder and reads it in
// `codec` into `text`, as read() does; false where either failed.
bool TestIconvReadings::readFrom(const QString &name, const QByteArray &bytes, const QByteArray &codec,
                                 QString *text) const
{
    const QString file = path(name);
    bool ok = writeBytes(file, bytes);
    if (ok)
        *text = read(file, codec, &ok);
    return ok;
}

void TestIconvReadings::readAsIconvReadsThem_data()
{
    bytesTable();
}

// The file opens as iconv reads it, with nothing to say about a save.
void TestIconvReadings::readAsIconvReadsThem()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QByteArray, bytes);
    QString text;
    QVERIFY(readFrom(QStringLiteral("read.txt"), bytes, codec, &text));
    QCOMPARE(text, QString::fromUtf8(iconvConverted(iconvName, "UTF-8", bytes)));
}

void TestIconvReadings::writtenAsIconvWritesThem_data()
{
    bytesTable();
}

// What iconv reads the bytes as is written as iconv writes it, without a
// question.
void TestIconvReadings::writtenAsIconvWritesThem()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QByteArray, bytes);
    const QByteArray text = iconvConverted(iconvName, "UTF-8", bytes);
    const QString written = path(QStringLiteral("written.txt"));
    FileQuestionsStub questions;
    QVERIFY(writeText(written, QString::fromUtf8(text), codec, questions));
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(hexOf(readBytes(written)), hexOf(iconvConverted("UTF-8", iconvName, text)));
}

void TestIconvReadings::convertedAsIconvConvertsThem_data()
{
    bytesTable();
}

// Opened in the codec and saved as UTF-8 (no mark), the file holds what
// iconv converts it to; opened as UTF-8 and saved in the codec, iconv's
// UTF-8 gives back the bytes iconv writes.
void TestIconvReadings::convertedAsIconvConvertsThem()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QByteArray, bytes);
    QString text;
    QVERIFY(readFrom(QStringLiteral("original.txt"), bytes, codec, &text));
    {
        FileQuestionsStub questions;
        questions.answerUtf8Mark(FileQuestions::Utf8Mark::Omit);
        QVERIFY(writeText(path(QStringLiteral("utf8.txt")), text, "UTF-8", questions));
        QCOMPARE(questions.pending(), 0);
        QCOMPARE(questions.asked().size(), 1);
    }
    const QByteArray utf8 = readBytes(path(QStringLiteral("utf8.txt")));
    QCOMPARE(hexOf(utf8), hexOf(iconvConverted(iconvName, "UTF-8", bytes)));

    bool ok = false;
    const QString back = read(path(QStringLiteral("utf8.txt")), "UTF-8", &ok);
    QVERIFY(ok);
    const QString written = path(QStringLiteral("back.txt"));
    FileQuestionsStub questions;
    QVERIFY(writeText(written, back, codec, questions));
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(hexOf(readBytes(written)), hexOf(iconvConverted("UTF-8", iconvName, utf8)));
}

void TestIconvReadings::unwritableAskedAbout_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("iconvName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("ISO-2022-KR won sign")
        << QByteArray("ISO-2022-KR") << QByteArray("ISO-2022-KR") << QStringLiteral("price \u20A9100")
        << QStringLiteral("\"\u20A9\" (U+20A9) on line 1; it would be written as 3F, which reads back as \u201C?\u201D");
    QTest::newRow("GB18030 U+E78D") << QByteArray("GB18030") << QByteArray("GB18030") << QStringLiteral("\u4E2D\n\uE78D")
                                    << QStringLiteral("(U+E78D) on line 2; it would be written as 3F");
    QTest::newRow("GB18030 U+E864") << QByteArray("GB18030") << QByteArray("GB18030") << QStringLiteral("\uE864")
                                    << QStringLiteral("(U+E864) on line 1; it would be written as 3F");
    // Characters Qt's table gives bytes the encoding leaves undefined.
    QTest::newRow("windows-1252 U+0081") << QByteArray("windows-1252") << QByteArray("WINDOWS-1252")
                                         << QStringLiteral("a\u0081b") << QStringLiteral("(U+0081) on line 1");
    QTest::newRow("GBK U+F8F5") << QByteArray("GBK") << QByteArray("GBK") << QStringLiteral("\u4E2D\uF8F5")
                                << QStringLiteral("(U+F8F5) on line 1; it would be written as 3F");
    QTest::newRow("Big5 U+F8F8") << QByteArray("Big5") << QByteArray("BIG5") << QStringLiteral("a\uF8F8")
                                 << QStringLiteral("(U+F8F8) on line 1; it would be written as 3F");
    QTest::newRow("windows-949 U+0080") << QByteArray("windows-949") << QByteArray("CP949") << QStringLiteral("a\u0080")
                                        << QStringLiteral("(U+0080) on line 1; it would be written as 3F");
}

// A character that iconv cannot write in the encoding, though Qt's table
// gives it bytes (those of another character for iconv), is asked about as
// one the encoding lacks; Save Anyway writes a question mark for it.
void TestIconvReadings::unwritableAskedAbout()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvName);
    QFETCH(QString, text);
    QFETCH(QString, named);
    bool ok = true;
    TextioTest::iconvOutput("UTF-8", iconvName, text.toUtf8(), &ok);
    QVERIFY(!ok);
    const QString written = path(QStringLiteral("asked.txt"));
    FileQuestionsStub questions;
    questions.answerSaveAnyway(true);
    QVERIFY(writeText(written, text, codec, questions));
    QCOMPARE(questions.pending(), 0);
    QCOMPARE(questions.asked().size(), 1);
    const QString warning = questions.asked().first().text;
    QVERIFY2(warning.contains(QStringLiteral("encoding cannot represent every character of this text")),
             qPrintable(warning));
    QVERIFY2(warning.contains(named), qPrintable(warning));
    // The substitute is what iconv writes for a question mark there.
    QString substituted = text;
    substituted.replace(QChar(0x20A9), QLatin1Char('?')).replace(QChar(0xE78D), QLatin1Char('?'));
    substituted.replace(QChar(0xE864), QLatin1Char('?')).replace(QChar(0x81), QLatin1Char('?'));
    for (const ushort placeholder : {0xF8F5, 0xF8F8, 0x80})
        substituted.replace(QChar(placeholder), QLatin1Char('?'));
    QCOMPARE(hexOf(readBytes(written)), hexOf(iconvConverted("UTF-8", iconvName, substituted.toUtf8())));
}

namespace {

// The names glibc knows, upper case.
QSet<QByteArray> glibcNames()
{
    QProcess process;
    process.start(QStringLiteral("iconv"), {QStringLiteral("-l")});
    if (!process.waitForFinished(TestBudget::milliseconds()))
        qFatal("iconv -l did not finish");
    QSet<QByteArray> names;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        for (QByteArray name : line.split(',')) {
            name = name.trimmed();
            while (name.endsWith('/'))
                name.chop(1);
            if (!name.isEmpty())
                names.insert(name.toUpper());
        }
    }
    return names;
}

// glibc's name for the codec, through its aliases; empty where it has none.
QByteArray glibcNameOf(const QTextCodec *codec, const QSet<QByteArray> &known)
{
    static const QHash<QByteArray, QByteArray> ownNames{{"windows-949", "CP949"},
                                                        {"x-mac-centraleurroman", "MAC-CENTRALEUROPE"}};
    QList<QByteArray> candidates{codec->name(), ownNames.value(codec->name())};
    candidates += codec->aliases();
    for (const QByteArray &candidate : qAsConst(candidates)) {
        if (!candidate.isEmpty() && known.contains(candidate.toUpper()))
            return candidate;
    }
    return QByteArray();
}

enum class GlibcRead { Read, Refused, Incomplete };

GlibcRead glibcReading(iconv_t converter, QByteArray bytes, QString *text)
{
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char *in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    QByteArray out(4 * bytes.size() + 16, '\0');
    char *outStart = out.data();
    size_t outLeft = size_t(out.size());
    if (iconv(converter, &in, &inLeft, &outStart, &outLeft) == size_t(-1))
        return errno == EINVAL ? GlibcRead::Incomplete : GlibcRead::Refused;
    if (iconv(converter, nullptr, nullptr, &outStart, &outLeft) == size_t(-1))
        return GlibcRead::Refused;
    *text = QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()),
                              int(outStart - out.data()) / 4);
    return GlibcRead::Read;
}

// A C1 control or a private use character: what Qt's tables give bytes
// their encoding leaves undefined.
bool isPlaceholder(QChar c)
{
    return (c.unicode() >= 0x80 && c.unicode() < 0xA0) || c.category() == QChar::Other_PrivateUse;
}

QString codePoints(const QString &text)
{
    QStringList shown;
    for (const uint codePoint : text.toUcs4())
        shown << QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper();
    return shown.join(QLatin1Char(' '));
}

// The differences listed in the fixture, one a line: codec, bytes, the
// editor's reading and glibc's.
QSet<QString> listedDifferences()
{
    QSet<QString> listed;
    QFile file(qEnvironmentVariable("TESSORA_SOURCE_DIR", QStringLiteral("."))
               + QStringLiteral("/tests/textio/iconvdifferences.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the list of other readings is missing");
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            listed.insert(line);
    }
    return listed;
}

} // namespace

void TestIconvReadings::otherReadingsAllListed_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("glibcName");
    const QSet<QByteArray> known = glibcNames();
    for (const QByteArray &name : availableCodecNames()) {
        const QTextCodec *codec = QTextCodec::codecForName(name);
        // The Unicode forms read alike; glibc's generic UTF-16 and UTF-32
        // read big-endian where no mark says otherwise.
        if (utfForm(codec) != UtfForm::None || name == "UTF-7")
            continue;
        const QByteArray glibcName = glibcNameOf(codec, known);
        if (!glibcName.isEmpty())
            QTest::newRow(name.constData()) << name << glibcName;
    }
}

// Every byte, and every pair led by a byte after which glibc wants a second
// one, that both the editor and glibc read is read alike by both, except
// where the fixture lists the difference (tables that map a character
// otherwise, and letters with a combining mark after them, which the README
// lists). ISO-2022-KR is read after its designation, its pairs after SO;
// ISO-2022-JP's pairs after ESC $ B. A single byte that glibc refuses and
// Qt's table reads as a C1 control or a private use character is refused,
// as undefined (pairs so read are user rows, which the save asks about);
// one that glibc reads is not.
void TestIconvReadings::otherReadingsAllListed()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, glibcName);
    static const QSet<QString> listed = listedDifferences();
    const QTextCodec *textCodec = QTextCodec::codecForName(codec);
    const iconv_t converter = iconv_open("UTF-32LE", glibcName.constData());
    QVERIFY(converter != iconv_t(-1));
    QByteArray before;
    QByteArray pairBefore;
    QByteArray pairAfter;
    if (codec == "ISO-2022-KR") {
        before = "\x1B$)C";
        pairBefore = "\x0E";
        pairAfter = "\x0F";
    } else if (codec.startsWith("ISO-2022-JP")) {
        pairBefore = "\x1B$B";
        pairAfter = "\x1B(B";
    }
    QStringList unlisted;
    QStringList placeholders;
    QSet<QString> found;
    const auto compare = [&](const QByteArray &bytes) {
        QString glibc;
        const GlibcRead read = glibcReading(converter, before + bytes, &glibc);
        QString ours;
        const bool decoded = decodeText(textCodec, before + bytes, &ours);
        // What Qt's table makes of bytes the encoding leaves undefined is no
        // character: such bytes are refused. Bytes iconv reads are not.
        const QString qt = textCodec->toUnicode(before + bytes);
        const bool placeholder = qt.size() == 1 && (isPlaceholder(qt.at(0)));
        if ((read == GlibcRead::Refused && decoded && placeholder && bytes.size() == 1)
            || (read == GlibcRead::Read && !decoded && placeholder))
            placeholders << QString::fromLatin1(codec + ' ' + bytes.toHex(' ').toUpper()) + QLatin1Char(' ')
                    + codePoints(qt) + (decoded ? QStringLiteral(" read") : QStringLiteral(" refused"));
        if (read == GlibcRead::Read && decoded && ours != glibc) {
            const QString line = QString::fromLatin1(codec) + QLatin1Char(' ')
                + QString::fromLatin1(bytes.toHex(' ').toUpper()) + QLatin1Char(' ') + codePoints(ours)
                + QStringLiteral(" / ") + codePoints(glibc);
            found.insert(line);
            if (!listed.contains(line))
                unlisted << line;
        }
        return read;
    };
    for (int lead = 0; lead < 256; ++lead) {
        if (compare(QByteArray(1, char(lead))) != GlibcRead::Incomplete)
            continue;
        for (int trail = 0; trail < 256; ++trail)
            compare(QByteArray(1, char(lead)) + char(trail));
    }
    for (int lead = 0x21; !pairBefore.isEmpty() && lead < 0x7F; ++lead) {
        for (int trail = 0x21; trail < 0x7F; ++trail)
            compare(pairBefore + char(lead) + char(trail) + pairAfter);
    }
    // A letter and a combining mark after it, which glibc's windows-1255
    // and windows-1258 compose where a precomposed character exists.
    if (!convertsWithState(textCodec)) {
        for (int mark = 0x80; mark < 0x100; ++mark) {
            const QString read = textCodec->toUnicode(QByteArray(1, char(mark)));
            if (read.size() != 1 || !read.at(0).isMark())
                continue;
            for (int letter = 0x41; letter < 0x100; ++letter)
                compare(QByteArray(1, char(letter)) + char(mark));
        }
    }
    iconv_close(converter);
    QStringList stale;
    for (const QString &line : listed) {
        if (line.startsWith(QString::fromLatin1(codec) + QLatin1Char(' ')) && !found.contains(line))
            stale << line;
    }
    // One a line, as the fixture has them.
    for (const QString &line : qAsConst(unlisted))
        qInfo("unlisted: %s", qPrintable(line));
    for (const QString &line : qAsConst(stale))
        qInfo("stale: %s", qPrintable(line));
    for (const QString &line : qAsConst(placeholders))
        qInfo("placeholder: %s", qPrintable(line));
    QVERIFY2(unlisted.isEmpty(), qPrintable(QString::number(unlisted.size()) + QStringLiteral(" read otherwise than by glibc")));
    QVERIFY2(placeholders.isEmpty(), qPrintable(QString::number(placeholders.size())
                                                 + QStringLiteral(" undefined bytes read, or defined ones refused")));
    QVERIFY2(stale.isEmpty(), qPrintable(QString::number(stale.size()) + QStringLiteral(" listed but read alike")));
}

TESSORA_TEST(TestIconvReadings)
#include "tst_iconvreadings.moc"
