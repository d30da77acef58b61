// Character reference decoding of help page text.
#include "tessorartfutils.h"
#include "testregistry.h"

#include <QtTest>

namespace {

// Builds an expected string from Unicode scalar values, so a case above U+FFFF can be written as
// one number: a value that needs surrogates, such as 0x1D504, goes in as its high and low
// surrogate pair, and any other value goes in as one UTF-16 unit.
QString codePoints(std::initializer_list<uint> points)
{
    QString text;
    for (uint point : points) {
        if (QChar::requiresSurrogates(point)) {
            text += QChar(QChar::highSurrogate(point));
            text += QChar(QChar::lowSurrogate(point));
        } else {
            // requiresSurrogates is false only below 0x10000, so the cast keeps the value whole.
            text += QChar(ushort(point));
        }
    }
    return text;
}

// Renders text as upper-case hex code points joined by single blanks, so "A" followed by U+1F600
// gives "41 1F600". The Python script prints the same form with '%X' and ' '.join, so its output
// compares with this as plain text.
QString hexCodePoints(const QString &text)
{
    QStringList hex;
    // toUcs4 merges surrogate pairs, so a character outside the BMP counts as one value, not two.
    for (uint point : text.toUcs4())
        hex << QString::number(point, 16).toUpper();
    return hex.join(QLatin1Char(' '));
}

// Numbers that Python's html.unescape maps differently from the plain
// scalar value: the C1 range (read as windows-1252) and controls and
// noncharacters, which it drops.
bool pythonSpecialCase(quint64 value)
{
    // The last clause takes U+FFFE and U+FFFF at the end of every plane: 0x1FFFF & 0xFFFE is
    // 0xFFFE. Its bound leaves values past 0x10FFFF, such as 0xFFFFFFFF, in the numeric rows.
    return (value >= 0x01 && value <= 0x08) || value == 0x0B || (value >= 0x0E && value <= 0x1F)
        || (value >= 0x7F && value <= 0x9F) || (value >= 0xFDD0 && value <= 0xFDEF)
        || (value <= 0x10FFFF && (value & 0xFFFE) == 0xFFFE);
}

} // namespace

// Checks TessoraRTFUtils::decodeEntities against a fixed table of cases. When python3 is on the
// path, it also checks the function against html.unescape over every named reference, many numeric
// ones and random running text.
class TestDecodeEntities : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void callerStringUnchanged();
    void matchesPythonUnescape_data();
    void matchesPythonUnescape();
};

// A reference is replaced only when it ends in ';' and holds a known, case-sensitive name or
// well-formed digits. Anything else stays exactly as written.
void TestDecodeEntities::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no reference") << "plain text; a & b" << "plain text; a & b";
    QTest::newRow("touching") << "&lt;&gt;" << "<>";
    QTest::newRow("amp") << "&amp;" << "&";
    // Replacement text is not scanned again, so the "&" produced from "&amp;" cannot start a new
    // reference.
    QTest::newRow("not rescanned") << "&amp;lt;" << "&lt;";
    QTest::newRow("numeric not rescanned") << "&#38;lt;" << "&lt;";
    QTest::newRow("in text") << "a&amp;b&lt;c" << "a&b<c";
    QTest::newRow("after stray ampersand") << "&&amp;" << "&&";
    QTest::newRow("before stray ampersand") << "&amp;&" << "&&";
    // "&amp" lacks its ';' and is kept, but the scan goes on from the next '&', so "&lt;" is still
    // decoded.
    QTest::newRow("no semicolon then reference") << "&amp&lt;" << "&amp<";
    QTest::newRow("nbsp") << "&nbsp;" << codePoints({0xA0});
    QTest::newRow("fjlig") << "&fjlig;" << "fj";
    QTest::newRow("Afr") << "&Afr;" << codePoints({0x1D504});
    QTest::newRow("fflig") << "&fflig;" << codePoints({0xFB00});
    QTest::newRow("varsubsetneq") << "&varsubsetneq;" << codePoints({0x228A, 0xFE00});
    QTest::newRow("nGt") << "&nGt;" << codePoints({0x226B, 0x20D2});
    QTest::newRow("AMP") << "&AMP;" << "&";
    QTest::newRow("Amp") << "&Amp;" << "&Amp;";
    QTest::newRow("unknown name") << "&nosuchname;" << "&nosuchname;";
    // Only names in the decoder's own table are replaced, and this one is expected to stay as
    // text.
    QTest::newRow("left-out name") << "&ocirc;" << "&ocirc;";
    QTest::newRow("AT&T;") << "AT&T;" << "AT&T;";
    QTest::newRow("no semicolon") << "&amp" << "&amp";
    QTest::newRow("blank") << "& x;" << "& x;";
    QTest::newRow("hyphen") << "&a-b;" << "&a-b;";
    QTest::newRow("empty name") << "&;" << "&;";

    QTest::newRow("decimal") << "&#65;" << "A";
    QTest::newRow("leading zeros") << "&#00065;" << "A";
    QTest::newRow("hex x") << "&#x41;" << "A";
    QTest::newRow("hex X") << "&#X41;" << "A";
    // Besides 'x' and 'X', a "0x" or "0X" prefix also marks hex digits. "&#0xx41;" below shows
    // that only one prefix is accepted.
    QTest::newRow("hex 0x") << "&#0x41;" << "A";
    QTest::newRow("hex 0X") << "&#0X41;" << "A";
    QTest::newRow("hex lower digits") << "&#0x4a;" << "J";
    QTest::newRow("hex upper digits") << "&#0x4A;" << "J";
    QTest::newRow("above 16 bits") << "&#0x10041;" << codePoints({0x10041});
    QTest::newRow("emoji decimal") << "&#128512;" << codePoints({0x1F600});
    QTest::newRow("emoji hex") << "&#x1F600;" << codePoints({0x1F600});
    QTest::newRow("largest") << "&#1114111;" << codePoints({0x10FFFF});
    QTest::newRow("last before surrogates") << "&#xD7FF;" << codePoints({0xD7FF});
    // Zero, surrogate numbers and numbers past U+10FFFF each become one U+FFFD rather than being
    // dropped or left as text.
    QTest::newRow("zero") << "&#0;" << codePoints({0xFFFD});
    QTest::newRow("high surrogate") << "&#55357;" << codePoints({0xFFFD});
    QTest::newRow("low surrogate") << "&#xDFFF;" << codePoints({0xFFFD});
    QTest::newRow("past U+10FFFF") << "&#1114112;" << codePoints({0xFFFD});
    // Twenty digits overflow a 64-bit integer, yet the result must still be a single U+FFFD, so
    // the accumulated value must not wrap round into a valid code point.
    QTest::newRow("past int") << "&#99999999999999999999;" << codePoints({0xFFFD});
    QTest::newRow("past int hex") << "&#xFFFFFFFFFFFFFFFFFFFF;" << codePoints({0xFFFD});
    QTest::newRow("no digits") << "&#;" << "&#;";
    QTest::newRow("x no digits") << "&#x;" << "&#x;";
    QTest::newRow("0x no digits") << "&#0x;" << "&#0x;";
    // Any non-digit before the ';' leaves the whole reference untouched.
    QTest::newRow("trailing junk") << "&#12ab;" << "&#12ab;";
    QTest::newRow("not hex") << "&#xG1;" << "&#xG1;";
    QTest::newRow("hash in digits") << "&#65#;" << "&#65#;";
    QTest::newRow("two hashes") << "&##65;" << "&##65;";
    QTest::newRow("x after 0x") << "&#0xx41;" << "&#0xx41;";
}

void TestDecodeEntities::decode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString decoded = TessoraRTFUtils::decodeEntities(text);
    // Comparing the hex forms first makes a failure print code points rather than characters that
    // may be invisible or combining.
    QCOMPARE(hexCodePoints(decoded), hexCodePoints(expected));
    QCOMPARE(decoded, expected);
}

void TestDecodeEntities::callerStringUnchanged()
{
    const QString text = QStringLiteral("&amp;&lt;");
    const QString copy = text;
    QCOMPARE(TessoraRTFUtils::decodeEntities(text), QStringLiteral("&<"));
    QCOMPARE(text, copy);
}

// Each row is a list of texts that matchesPythonUnescape sends to python3 in a single run, one
// text per line.
void TestDecodeEntities::matchesPythonUnescape_data()
{
    QTest::addColumn<QStringList>("texts");

    QStringList named;
    // Takes names from the decoder's own table, so each of its entries is checked against Python's
    // mapping.
    for (const QString &name : TessoraRTFEditData::entityCodePoints().keys())
        named << QLatin1Char('&') + name + QLatin1Char(';');
    QTest::newRow("every named reference") << named;

    // Edge values: the allowed whitespace controls, both ends of the surrogate block, the last BMP
    // and plane values, and numbers past U+10FFFF up to and beyond 32 bits.
    QVector<quint64> values{0, 0x09, 0x0A, 0x0C, 0x0D, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000,
                            0xFFFD, 0x10000, 0x1F600, 0x10FFFD, 0x110000, 0x7FFFFFFF, 0x80000000,
                            0xFFFFFFFF, 0x100000000, Q_UINT64_C(0xFFFFFFFFFFFF)};
    for (quint64 v = 0x20; v < 0x300; ++v)
        values << v;
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    QRandomGenerator random(6007);
    for (int i = 0; i < 3000; ++i)
        values << random.bounded(0x110000);
    QStringList numeric;
    for (quint64 value : values) {
        // Skipped because html.unescape does not give the plain scalar value for these.
        if (pythonSpecialCase(value))
            continue;
        // Each value is written three ways. For 65 these are "&#65;", "&#x41;" and "&#X41;".
        numeric << QStringLiteral("&#%1;").arg(value) << QStringLiteral("&#x%1;").arg(value, 0, 16)
                << QStringLiteral("&#X%1;").arg(QString::number(value, 16).toUpper());
    }
    QTest::newRow("numeric references") << numeric;

    // Running text mixing references with words, blanks and stray "#" and ";".
    const QStringList names = TessoraRTFEditData::entityCodePoints().keys();
    const QStringList words{QStringLiteral("text"), QStringLiteral(" "), QStringLiteral("a;b"),
                            QStringLiteral("#1"), QStringLiteral("x"), QStringLiteral("\t")};
    QStringList mixed;
    // None of the pieces holds a newline, so each text stays on one line of the script's input.
    for (int i = 0; i < 2000; ++i) {
        QString text;
        const int pieces = 1 + int(random.bounded(12));
        for (int p = 0; p < pieces; ++p) {
            switch (random.bounded(3)) {
            case 0: text += QLatin1Char('&') + names.at(int(random.bounded(names.size()))) + QLatin1Char(';'); break;
            // Gives numbers 0x20 to 0x7E, none of which pythonSpecialCase marks.
            case 1: text += QStringLiteral("&#%1;").arg(0x20 + random.bounded(0x5F)); break;
            default: text += words.at(int(random.bounded(words.size()))); break;
            }
        }
        mixed << text;
    }
    QTest::newRow("mixed text") << mixed;
}

void TestDecodeEntities::matchesPythonUnescape()
{
    QFETCH(QStringList, texts);
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed");

    // Reads all texts as UTF-8, splits them on '\n' and prints each unescaped line in the
    // hexCodePoints form, one per line.
    const QString script = QStringLiteral(
        "import sys, html\n"
        "lines = sys.stdin.buffer.read().decode('utf-8').split('\\n')\n"
        "out = [' '.join('%X' % ord(c) for c in html.unescape(line)) for line in lines]\n"
        "sys.stdout.write('\\n'.join(out))\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script});
    QVERIFY(process.waitForStarted());
    process.write(texts.join(QLatin1Char('\n')).toUtf8());
    // Closing the write channel gives the script end of input. Without it, read() would wait for
    // more.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(TestBudget::milliseconds()));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    const QStringList expected = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Equal counts show that the line split kept every text paired with its own result.
    QCOMPARE(expected.size(), texts.size());

    for (int i = 0; i < texts.size(); ++i) {
        const QString actual = hexCodePoints(TessoraRTFUtils::decodeEntities(texts.at(i)));
        // Stops at the first mismatch and reports the input text together with both hex forms.
        if (actual != expected.at(i)) {
            const QString message = QStringLiteral("%1: decoded %2, python3 gives %3")
                                        .arg(texts.at(i), actual, expected.at(i));
            QFAIL(qPrintable(message));
        }
    }
}

TESSORA_TEST(TestDecodeEntities)
#include "tst_decodeentities.moc"
