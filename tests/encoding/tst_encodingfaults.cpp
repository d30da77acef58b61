// Faults of the reader and writer in the codecs outside the common ones, each
// with its own small fixture.
#include "lineends.h"
#include "filequestionsstub.h"
#include "programstate.h"
#include "readtextfile.h"
#include "testregistry.h"
#include "textiotestutil.h"
#include "writetextfile.h"

#include <QProcess>
#include <QTextCodec>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TextioTest::readBytes;
using TextioTest::writeBytes;

// Python's own codecs decode the file: an oracle independent of Qt and ICU.
QString decodedByPython(const QString &path, const char *codec)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys; sys.stdout.buffer.write("
                                 "open(sys.argv[1], 'rb').read().decode(sys.argv[2]).encode('utf-8'))"),
                  path, QString::fromLatin1(codec)});
    if (!python.waitForFinished(TestBudget::milliseconds()) || python.exitCode() != 0)
        return QStringLiteral("<python failed: %1>").arg(QString::fromLocal8Bit(python.readAllStandardError()));
    return QString::fromUtf8(python.readAllStandardOutput());
}

} // namespace

class TestEncodingFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void corruptInputRefused_data();
    void corruptInputRefused();
    void lineEndInPairsRefused_data();
    void lineEndInPairsRefused();
    void otherUtf7SpellingsRead_data();
    void otherUtf7SpellingsRead();
    void encoderStateClosed_data();
    void encoderStateClosed();
    void unfaithfulWriteRefused();
    void lineEndsKept_data();
    void lineEndsKept();

private:
    QString fixture(const QByteArray &bytes);
    void readRefused(const QByteArray &bytes, const QByteArray &codec);

    QTemporaryDir dir;
    int fixtures = 0;
};

void TestEncodingFaults::init()
{
    lastReadCodec = QByteArrayLiteral("PREVIOUS");
}

void TestEncodingFaults::cleanup()
{
    lastReadCodec = QByteArrayLiteral("NONE");
}

QString TestEncodingFaults::fixture(const QByteArray &bytes)
{
    const QString name = dir.filePath(QStringLiteral("fixture%1.txt").arg(++fixtures));
    if (!writeBytes(name, bytes))
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

// Reading the bytes fails, the user is told of a corrupt input, and the
// codec of the last good read is kept.
void TestEncodingFaults::readRefused(const QByteArray &bytes, const QByteArray &codec)
{
    FileQuestionsStub questions;
    ReadTextFile reader(fixture(bytes), codec);
    QVERIFY(!reader.read(questions));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::CorruptInput);
    QCOMPARE(lastReadCodec, QByteArray("PREVIOUS"));
}

void TestEncodingFaults::corruptInputRefused_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");

    // Decoders that substitute U+FFFD for invalid input and can encode it.
    QTest::newRow("GB18030 stray 0x80") << QByteArray("GB18030") << QByteArray("A\x80" "B");
    QTest::newRow("CESU-8 FF FE mid-file") << QByteArray("CESU-8") << QByteArray("A\xFF\xFE");
    QTest::newRow("UTF-7 control byte") << QByteArray("UTF-7") << QByteArray("A\x01" "B");
    QTest::newRow("UTF-7 spare bits set") << QByteArray("UTF-7") << QByteArray("+AGF-");
    QTest::newRow("BOCU-1 bad trail byte") << QByteArray("BOCU-1") << QByteArray("\x91\x27\x92");
    // Decoders that skip bytes.
    QTest::newRow("TSCII unmapped 0x82") << QByteArray("TSCII") << QByteArray("A\x82" "B");
    QTest::newRow("SCSU unused window") << QByteArray("SCSU") << QByteArray("A\x0B" "BCD");
    // Qt keeps the low 21 bits of a UTF-32 unit.
    QTest::newRow("UTF-32LE unit beyond U+10FFFF") << QByteArray("UTF-32LE") << QByteArray("\x91\x0C\x0A\x08", 4);
    QTest::newRow("UTF-32 without mark beyond U+10FFFF") << QByteArray("UTF-32") << QByteArray("\0\0\0A", 4);
    QTest::newRow("UTF-32BE surrogate unit") << QByteArray("UTF-32BE") << QByteArray("\0\0\xD8\x3D\0\0\xDE\0", 8);
}

// The read fails before anything reaches the editor, so no save can destroy
// the original bytes.
void TestEncodingFaults::corruptInputRefused()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    readRefused(bytes, codec);
}

void TestEncodingFaults::lineEndInPairsRefused_data()
{
    QTest::addColumn<QByteArray>("codec");
    // glibc's iconv knows no ISO-2022-JP-1; ISO-2022-JP-2 holds all of it.
    QTest::addColumn<QByteArray>("iconvCodec");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray lineFeed("\x41\x1B\x24\x42\x46\x7C\x0A\x4B\x5C\x1B\x28\x42\x0A");
    const QByteArray carriageReturn("\x1B\x24\x42\x46\x7C\x0D\x4B\x5C\x1B\x28\x42");
    const QByteArray jisX0212("\x1B\x24\x28\x44\x30\x21\x0A\x30\x22\x1B\x28\x42");
    for (const QByteArray &codec : {QByteArray("ISO-2022-JP"), QByteArray("ISO-2022-JP-1"), QByteArray("ISO-2022-JP-2")}) {
        const QByteArray iconvCodec = codec == "ISO-2022-JP-1" ? QByteArray("ISO-2022-JP-2") : codec;
        QTest::addRow("%s, LF after ESC $ B", codec.constData()) << codec << iconvCodec << lineFeed;
        QTest::addRow("%s, CR after ESC $ B", codec.constData()) << codec << iconvCodec << carriageReturn;
        if (codec != "ISO-2022-JP")
            QTest::addRow("%s, LF after ESC $ ( D", codec.constData()) << codec << iconvCodec << jisX0212;
    }
}

// A line end inside a set of pairs: iconv reads the next line's bytes as
// pairs, Qt's decoder as ASCII. Read as either, the text would be
// saved as that reading for good; the file is refused instead. The same
// characters as iconv writes them, each line ending in ASCII, are read as
// iconv reads them.
void TestEncodingFaults::lineEndInPairsRefused()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, iconvCodec);
    QFETCH(QByteArray, bytes);
    bool ok = false;
    const QByteArray iconvText = TextioTest::iconvOutput(iconvCodec, "UTF-8", bytes, &ok);
    QVERIFY(ok);
    QVERIFY(QString::fromUtf8(iconvText) != QTextCodec::codecForName(codec)->toUnicode(bytes));
    readRefused(bytes, codec);
    if (QTest::currentTestFailed())
        return;
    const QByteArray written = TextioTest::iconvOutput("UTF-8", iconvCodec, iconvText, &ok);
    QVERIFY(ok);
    FileQuestionsStub questions;
    ReadTextFile reader(fixture(written), codec);
    QVERIFY2(reader.read(questions), written.toHex(' ').constData());
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(reader.text().toUtf8(), QByteArray(iconvText).replace('\r', '\n'));
}

void TestEncodingFaults::otherUtf7SpellingsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("punctuation after a run") << QStringLiteral("Hi \u263A!");
    QTest::newRow("trailing euro") << QStringLiteral("Preis 5\u20AC");
    QTest::newRow("kanji and ASCII") << QStringLiteral("\u65E5\u672C\u8A9E text");
}

// glibc's iconv writes UTF-7 otherwise than ICU (punctuation in base64, a "-"
// after every run); such files are valid and must not count as corrupt.
void TestEncodingFaults::otherUtf7SpellingsRead()
{
    QFETCH(QString, text);
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                          QStringLiteral("UTF-7")});
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    QVERIFY(iconv.waitForFinished(TestBudget::milliseconds()) && iconv.exitCode() == 0);
    FileQuestionsStub questions;
    ReadTextFile reader(fixture(iconv.readAllStandardOutput()), "UTF-7");
    QVERIFY(reader.read(questions));
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(reader.text(), text);
}

void TestEncodingFaults::encoderStateClosed_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QByteArray>("pythonCodec");

    QTest::newRow("UTF-7 trailing euro") << QByteArray("UTF-7") << QStringLiteral("Preis 5\u20AC")
                                         << QByteArray("Preis 5+IKw-") << QByteArray("utf-7");
    QTest::newRow("ISO-2022-JP trailing kanji") << QByteArray("ISO-2022-JP") << QStringLiteral("\u65E5\u672C")
                                                << QByteArray("\x1B(B") << QByteArray("iso2022_jp");
    QTest::newRow("ISO-2022-KR trailing hangul") << QByteArray("ISO-2022-KR") << QStringLiteral("a\uD55C")
                                                 << QByteArray("\x0F") << QByteArray("iso2022_kr");
    QTest::newRow("HZ trailing hanzi") << QByteArray("HZ-GB-2312") << QStringLiteral("x\u4E2D")
                                       << QByteArray("~}") << QByteArray("hz");
}

// Qt never flushes ICU's encoder: the last base64 digits of UTF-7 and the
// return to ASCII of the shift encodings were missing.
void TestEncodingFaults::encoderStateClosed()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(QByteArray, ending);
    QFETCH(QByteArray, pythonCodec);
    FileQuestionsStub questions;
    const QString file = dir.filePath(QStringLiteral("closed.txt"));
    WriteTextFile writer;
    writer.fileName = file;
    writer.text = text;
    writer.codec = codec;
    QVERIFY(writer.write(questions));
    QVERIFY(questions.asked().isEmpty());
    const QByteArray bytes = readBytes(file);
    QVERIFY2(bytes.endsWith(ending), bytes.toHex(' ').constData());
    QCOMPARE(decodedByPython(file, pythonCodec.constData()), text);
}

// TSCII's encoder swallows a NUL after some vowel signs. The writer reads
// back what it is about to write and keeps the old file.
void TestEncodingFaults::unfaithfulWriteRefused()
{
    const QString file = fixture("old content");
    FileQuestionsStub questions;
    WriteTextFile writer;
    writer.fileName = file;
    writer.text = QStringLiteral("ok\n\u0BAF\u0BC1") + QChar(0) + QStringLiteral("B");
    writer.codec = "TSCII";
    QVERIFY(!writer.write(questions));
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::Message);
    const QString message = questions.told().first().message();
    QCOMPARE(readBytes(file), QByteArray("old content"));
    QVERIFY2(message.contains(QStringLiteral("<b>TSCII</b> encoding would not write this text faithfully")),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("(U+0000) on line 2")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("file on disk is unchanged")));
}

void TestEncodingFaults::lineEndsKept_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("ends");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("CR LF") << QByteArray("windows-1252") << QByteArray("a\r\nb\r\n") << int(LineEnds::CrLf)
                           << QByteArray("a\r\nb\r\n");
    QTest::newRow("CR") << QByteArray("ISO-8859-1") << QByteArray("a\rb") << int(LineEnds::Cr) << QByteArray("a\rb");
    QTest::newRow("LF") << QByteArray("ISO-8859-1") << QByteArray("a\nb\n") << int(LineEnds::Lf)
                        << QByteArray("a\nb\n");
    QTest::newRow("no line end") << QByteArray("ISO-8859-1") << QByteArray("ab") << int(LineEnds::Lf)
                                 << QByteArray("ab");
    QTest::newRow("CR LF then LF") << QByteArray("ISO-8859-1") << QByteArray("a\r\nb\nc") << int(LineEnds::Lf)
                                   << QByteArray("a\nb\nc");
    QTest::newRow("LF then CR") << QByteArray("ISO-8859-1") << QByteArray("a\nb\rc") << int(LineEnds::Lf)
                                << QByteArray("a\nb\nc");
    QTest::newRow("CR then CR LF") << QByteArray("ISO-8859-1") << QByteArray("a\rb\r\n") << int(LineEnds::Lf)
                                   << QByteArray("a\nb\n");
    QTest::newRow("UTF-16LE CR LF") << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8)
                                    << int(LineEnds::CrLf) << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8);
    QTest::newRow("EBCDIC CR LF") << QByteArray("IBM037") << QByteArray("\x81\x0D\x25\x82\x0D\x25")
                                  << int(LineEnds::CrLf) << QByteArray("\x81\x0D\x25\x82\x0D\x25");
}

// A file whose lines all end alike is written back in that form; mixed forms
// become LF.
void TestEncodingFaults::lineEndsKept()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(int, ends);
    QFETCH(QByteArray, written);
    FileQuestionsStub questions;
    const QString file = fixture(bytes);
    ReadTextFile reader(file, codec);
    QVERIFY(reader.read(questions));
    QVERIFY(!reader.text().contains(QLatin1Char('\r')));
    QCOMPARE(int(reader.lineEnds()), ends);

    WriteTextFile writer;
    writer.fileName = file;
    writer.text = reader.text();
    writer.codec = codec;
    writer.lineEnds = reader.lineEnds();
    QVERIFY(writer.write(questions));
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(readBytes(file), written);
}

TESSORA_TEST(TestEncodingFaults)
#include "tst_encodingfaults.moc"
