// The whole-file passes and the UTF-16 conversions that replace Qt's own for
// speed, checked against plain loops and against Qt's UTF-16 codecs, with
// the block and vector boundaries where their faults would hide.
#include "testregistry.h"
#include "textconversion.h"
#include "textscan.h"

#include <QRandomGenerator>
#include <QTextCodec>
#include <QtTest>

namespace {

// Units the way Qt's byte-by-byte decoder reads them, and whether the
// reader must accept them: nothing left over and every surrogate paired.
QString qtDecoded(const QByteArray &codec, const QByteArray &bytes, bool *acceptable)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName(codec)->toUnicode(bytes.constData(), bytes.size(), &state);
    bool paired = true;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            paired = false;
    }
    *acceptable = paired && state.remainingChars == 0 && state.invalidChars == 0;
    return text;
}

QByteArray units(std::initializer_list<ushort> list, bool bigEndian)
{
    QByteArray bytes;
    for (const ushort unit : list) {
        const char high = char(unit >> 8);
        const char low = char(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A long run of letters with `inserted` put in at unit `at`: the conversions
// work in blocks of 16384 units, and the vector code in 8 or 16.
QByteArray longUtf16(int at, const QByteArray &inserted)
{
    QByteArray bytes = units({0x41}, false).repeated(40000);
    bytes.insert(2 * at, inserted);
    return bytes;
}

} // namespace

class TestTextScan : public QObject
{
    Q_OBJECT

private slots:
    void lineBytes_data();
    void lineBytes();
    void containsUnit_data();
    void containsUnit();
    void countUnit_data();
    void countUnit();
    void utf16ReadAsQtReads_data();
    void utf16ReadAsQtReads();
    void utf16RandomInput();
    void utf16WrittenAsQtWrites_data();
    void utf16WrittenAsQtWrites();
    void largeUtf8ReadAsQtReads_data();
    void largeUtf8ReadAsQtReads();
    void utf32TooLargeRefused();
    void brokenUtf8_data();
    void brokenUtf8();
    void brokenUtf8OnlyWhereQtRefuses();
};

void TestTextScan::lineBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("tail only") << QByteArray("a\nb\r\n");
    QTest::newRow("one vector") << QByteArray("0123456789\n\n\n\n\n\n");
    QTest::newRow("carriage return in the tail") << QByteArray(4096, '\n') + "abc\r";
    QTest::newRow("carriage return in a vector") << QByteArray("\r") + QByteArray(4096, 'x');
    // More line feeds than a byte counter holds before it is summed.
    QTest::newRow("all line feeds") << QByteArray(255 * 16 * 3 + 7, '\n');
    QByteArray random(100003, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : random)
        byte = "\nab\r"[generator.bounded(generator.bounded(2) ? 3 : 4)];
    QTest::newRow("random") << random;
}

void TestTextScan::lineBytes()
{
    QFETCH(QByteArray, bytes);
    // Every start, so that each alignment of the vector loads is met.
    for (int start = 0; start < qMin(bytes.size(), 17); ++start) {
        LineBytes found;
        scanLineBytes(bytes.constData() + start, bytes.size() - start, &found);
        const QByteArray rest = bytes.mid(start);
        QCOMPARE(found.lineFeeds, qint64(rest.count('\n')));
        QCOMPARE(found.carriageReturn, rest.contains('\r'));
    }
}

void TestTextScan::containsUnit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("at");
    QTest::newRow("empty") << 0 << -1;
    QTest::newRow("absent") << 10000 << -1;
    QTest::newRow("first") << 10000 << 0;
    QTest::newRow("last of the vectors") << 10000 << 9999 - 10000 % 8;
    QTest::newRow("in the tail") << 10003 << 10002;
    QTest::newRow("second block") << 10000 << 4096 + 5;
}

void TestTextScan::containsUnit()
{
    QFETCH(int, size);
    QFETCH(int, at);
    QVector<ushort> text(size, 0xFFFC);
    if (at >= 0)
        text[at] = 0xFFFD;
    QCOMPARE(::containsUnit(text.constData(), size, 0xFFFD), at >= 0);
}

void TestTextScan::countUnit_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("none") << QString(10000, QLatin1Char('x'));
    QTest::newRow("only in the tail") << QString(10000, QLatin1Char('x')) + QStringLiteral("\n\n\n");
    // More than a 16-bit counter holds before it is summed.
    QTest::newRow("all line feeds") << QString(32767 * 8 * 2 + 5, QLatin1Char('\n'));
    QString random(100003, Qt::Uninitialized);
    QRandomGenerator generator(11);
    // Units whose bytes hold 0A count only as themselves.
    const ushort units[] = {'\n', 'a', 0x0A0A, 0x0D0A, 0x000D};
    for (QChar &unit : random)
        unit = QChar(units[generator.bounded(5)]);
    QTest::newRow("random") << random;
}

void TestTextScan::countUnit()
{
    QFETCH(QString, text);
    // Every start, so that each alignment of the vector loads is met.
    for (int start = 0; start < qMax(1, qMin(text.size(), 17)); ++start) {
        const int size = qMax(0, text.size() - start);
        QCOMPARE(::countUnit(text.utf16() + qMin(start, text.size()), size, '\n'),
                 qint64(text.mid(start).count(QLatin1Char('\n'))));
    }
}

void TestTextScan::utf16ReadAsQtReads_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    for (const QByteArray codec : {"UTF-16LE", "UTF-16BE", "UTF-16"}) {
        const bool big = codec == "UTF-16BE";
        const auto row = [&](const char *name, const QByteArray &bytes) {
            QTest::addRow("%s %s", codec.constData(), name) << codec << bytes;
        };
        row("empty", QByteArray());
        row("one byte", QByteArray("\xFF", 1));
        row("little-endian mark", units({0xFEFF, 0x41}, false));
        row("big-endian mark", units({0xFEFF, 0x41}, true));
        row("two marks", units({0xFEFF, 0xFEFF, 0x41}, big));
        row("mark and a byte", QByteArray("\xFF\xFE\x41", 3));
        row("no mark", units({0x41, 0x42}, big));
        row("pair", units({0xD83D, 0xDE00}, big));
        row("lone high at the end", units({0x41, 0xD83D}, big));
        row("lone low at the start", units({0xDE00, 0x41}, big));
        row("swapped pair", units({0xDE00, 0xD83D}, big));
        row("odd length", units({0x41, 0x42}, big) + 'C');
        // 16384 units a block: pairs and lone halves across the boundary.
        const QByteArray pair = units({0xD83D, 0xDE00}, false);
        const QByteArray high = units({0xD83D}, false);
        const QByteArray low = units({0xDE00}, false);
        if (!big) {
            row("pair across a block", longUtf16(16383, pair));
            row("lone high ending a block", longUtf16(16383, high));
            row("lone low starting a block", longUtf16(16384, low));
            row("lone high in a vector tail", longUtf16(39999, high));
        }
    }
}

void TestTextScan::utf16ReadAsQtReads()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    bool acceptable = false;
    const QString expected = qtDecoded(codec, bytes, &acceptable);
    QString text;
    QCOMPARE(decodeText(QTextCodec::codecForName(codec), bytes, &text), acceptable);
    if (acceptable)
        QCOMPARE(text, expected);
}

void TestTextScan::utf16RandomInput()
{
    QRandomGenerator generator(11);
    const ushort alphabet[] = {0x0041, 0x00E9, 0xFEFF, 0xFFFE, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x4E2D, 0x0A00};
    for (const QByteArray codec : {"UTF-16LE", "UTF-16BE", "UTF-16"}) {
        for (int round = 0; round < 3000; ++round) {
            QByteArray bytes;
            const int length = generator.bounded(12);
            for (int i = 0; i < length; ++i) {
                const ushort unit = alphabet[generator.bounded(int(std::size(alphabet)))];
                bytes += char(unit >> 8);
                bytes += char(unit & 0xFF);
            }
            if (generator.bounded(5) == 0)
                bytes += 'x';
            bool acceptable = false;
            const QString expected = qtDecoded(codec, bytes, &acceptable);
            QString text;
            const bool accepted = decodeText(QTextCodec::codecForName(codec), bytes, &text);
            QVERIFY2(accepted == acceptable && (!accepted || text == expected),
                     QByteArray(codec + ' ' + bytes.toHex(' ')).constData());
        }
    }
}

void TestTextScan::utf16WrittenAsQtWrites_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unencodable");
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const QString letters(40000, QLatin1Char('a'));
    for (const QByteArray codec : {"UTF-16LE", "UTF-16BE", "UTF-16"}) {
        const auto row = [&](const char *name, const QString &text, int unencodable) {
            QTest::addRow("%s %s", codec.constData(), name) << codec << text << unencodable;
        };
        row("empty", QString(), 0);
        row("letters and a pair", QStringLiteral("Gr\u00FC\u00DFe ") + pair, 0);
        row("pair across a block", QString(letters).insert(16383, pair), 0);
        row("lone high", QStringLiteral("a") + QChar(0xD83D), 1);
        row("lone low first", QString(QChar(0xDE00)) + QStringLiteral("a"), 1);
        row("lone high ending a block", QString(letters).insert(16383, QChar(0xD83D)), 1);
        row("two lone halves", QString(letters).insert(30000, QChar(0xDE00)).insert(5, QChar(0xD800)), 2);
    }
}

void TestTextScan::utf16WrittenAsQtWrites()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(int, unencodable);
    const QTextCodec *textCodec = QTextCodec::codecForName(codec);
    // Qt's encoder with each lone surrogate written as U+FFFD, as the
    // writer promises when the user saves anyway.
    QString mended = text;
    for (int i = 0; i < mended.size(); ++i) {
        if (mended.at(i).isHighSurrogate() && i + 1 < mended.size() && mended.at(i + 1).isLowSurrogate())
            ++i;
        else if (mended.at(i).isSurrogate())
            mended[i] = QChar(QChar::ReplacementCharacter);
    }
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray expected = textCodec->fromUnicode(mended.constData(), mended.size(), &state);
    int counted = -1;
    QCOMPARE(encodeText(textCodec, text.constData(), text.size(), &counted), expected);
    QCOMPARE(counted, unencodable);
}

// Big enough to be decoded in pieces on several threads (where the machine
// has more than one processor); each must come out as Qt's one-pass decoder
// reads it, or be refused as Qt refuses it.
void TestTextScan::largeUtf8ReadAsQtReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray mixed = QStringLiteral("K\u00F6ln \u0421\u044A\u0435\u0448\u044C \u65E5\u672C\u8A9E ")
                                 .toUtf8()
        + QString::fromUcs4(U"\U0001F600\n").toUtf8();
    const int copies = 12 * 1024 * 1024 / mixed.size();
    QTest::newRow("mixed scripts") << mixed.repeated(copies);
    // Every piece, and every step within one, starts with U+FEFF: only the
    // one at the very start is a byte order mark to drop.
    QTest::newRow("no-break spaces only") << QByteArray("\xEF\xBB\xBF").repeated(4 * 1024 * 1024);
    QTest::newRow("characters beyond U+FFFF") << QString::fromUcs4(U"\U0001F600").toUtf8().repeated(3 * 1024 * 1024);
    QByteArray invalid = mixed.repeated(copies);
    invalid[invalid.size() / 2 + 1] = '\xFF';
    QTest::newRow("invalid byte mid-way") << invalid;
    QTest::newRow("cut-off last character") << mixed.repeated(copies) + QByteArray("\xE6\x97");
    // Stray continuation bytes everywhere, so that no piece can find a
    // character to start at, or its decoder fails.
    QTest::newRow("stray continuation bytes") << QByteArray(mixed + QByteArray(6, '\x80')).repeated(copies);
}

void TestTextScan::largeUtf8ReadAsQtReads()
{
    QFETCH(QByteArray, bytes);
    bool acceptable = false;
    const QString expected = qtDecoded("UTF-8", bytes, &acceptable);
    QString text;
    QCOMPARE(decodeText(QTextCodec::codecForName("UTF-8"), bytes, &text), acceptable);
    if (acceptable)
        QVERIFY(text == expected);
}

// Past about 536 million characters UTF-32 needs more than a byte array can
// hold; the size must not wrap. Refused before a character is read, so the
// length alone is enough here.
void TestTextScan::utf32TooLargeRefused()
{
    const QChar letter(QLatin1Char('a'));
    int unencodable = 0;
    for (const char *codec : {"UTF-32", "UTF-32LE", "UTF-32BE"}) {
        QVERIFY_EXCEPTION_THROWN(encodeText(QTextCodec::codecForName(codec), &letter, 536870912, &unencodable),
                                 std::bad_alloc);
    }
    QCOMPARE(encodeText(QTextCodec::codecForName("UTF-32LE"), &letter, 1, &unencodable),
             QByteArray("a\0\0\0", 4));
}

void TestTextScan::brokenUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("broken");
    QTest::newRow("ASCII") << QByteArray("plain line\n") << true << false;
    QTest::newRow("two, three and four bytes") << QByteArray("\xC3\xA4 \xE6\x97\xA5 \xF0\x9F\x98\x80") << true << false;
    QTest::newRow("C0 80") << QByteArray("a\xC0\x80") << true << true;
    QTest::newRow("F5") << QByteArray("\xF5\x80\x80\x80") << true << true;
    QTest::newRow("continuation without a lead") << QByteArray("ab\x80") << true << true;
    QTest::newRow("lead without its continuation") << QByteArray("\xE6\x97 a") << true << true;
    QTest::newRow("KOI8-R") << QByteArray("\xF3\xDF\xC5\xDB\xD8 \xD6\xC5") << true << true;
    QTest::newRow("cut at the end of the whole") << QByteArray("a\xE6\x97") << true << true;
    QTest::newRow("cut at the end of a part") << QByteArray("a\xE6\x97") << false << false;
}

void TestTextScan::brokenUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    QFETCH(bool, broken);
    QCOMPARE(breaksUtf8Structure(bytes.constData(), bytes.size(), whole), broken);
}

// The quick look may refuse a file only where Qt's UTF-8 decoder would:
// random bytes, mostly at the edges of the forms, judged by both.
void TestTextScan::brokenUtf8OnlyWhereQtRefuses()
{
    static const uchar edges[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                  0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    const QTextCodec *utf8 = QTextCodec::codecForName("UTF-8");
    QRandomGenerator random(85);
    int broken = 0;
    for (int n = 0; n < 20000; ++n) {
        QByteArray bytes;
        const int size = 1 + int(random.bounded(8));
        for (int i = 0; i < size; ++i)
            bytes += char(random.bounded(2) ? edges[random.bounded(int(sizeof edges))] : random.bounded(256));
        if (!breaksUtf8Structure(bytes.constData(), bytes.size(), true))
            continue;
        ++broken;
        QTextCodec::ConverterState state;
        utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        QVERIFY2(state.invalidChars > 0 || state.remainingChars > 0, bytes.toHex().constData());
    }
    QVERIFY(broken > 1000);
}

TESSORA_TEST(TestTextScan)
#include "tst_textscan.moc"
