#include "codecnames.h"
#include "filequestionsstub.h"
#include "readstate.h"
#include "readtextfile.h"
#include "testregistry.h"
#include "unprivileged.h"
#include "textiotestutil.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <unistd.h>

using TextioTest::writeBytes;
using Question = FileQuestionsStub::Question;

namespace {

// The text in UTF-16 or UTF-32 of either order, without a mark.
QByteArray withoutMark(const char *codec, const QString &text)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return QTextCodec::codecForName(codec)->fromUnicode(text.constData(), text.size(), &state);
}

QByteArray utf16(const QString &text, bool bigEndian)
{
    return withoutMark(bigEndian ? "UTF-16BE" : "UTF-16LE", text);
}

// Qt's own encoder leaves four zero bytes too many for each character
// beyond U+FFFF.
QByteArray utf32BigEndian(const QString &text)
{
    QByteArray bytes;
    for (const uint codePoint : text.toUcs4()) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((codePoint >> shift) & 0xFF);
    }
    return bytes;
}

} // namespace

class TestReadTextFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyPathReadsNothing();
    void emptyFile();
    void utf8MarkReadAsUtf8();
    void conflictingMarkYes();
    void conflictingMarkAlwaysConvert();
    void conflictingMarkNoKeepsRequestedCodec();
    void noWithTickedBoxAsksAgain();
    void unknownCodecUsesLocale();
    void missingFileReportedOnce();
    void unreadableFileReported();
    void corruptInputRefused_data();
    void corruptInputRefused();
    void likelyCodecSuggested_data();
    void likelyCodecSuggested();
    void validInputAccepted_data();
    void validInputAccepted();
    void lineEnds_data();
    void lineEnds();
    void saveDifferenceNamed_data();
    void saveDifferenceNamed();
    void fileGrowingWhileOpenRefused_data();
    void fileGrowingWhileOpenRefused();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    QString fixture(const QByteArray &bytes);

    QTemporaryDir dir;
    int fixtures = 0;
};

static const QByteArray previousCodec = QByteArrayLiteral("PREVIOUS");

void TestReadTextFile::init()
{
    lastReadCodec = previousCodec;
    showBomDialog = true;
}

void TestReadTextFile::cleanup()
{
    lastReadCodec = QByteArrayLiteral("NONE");
    showBomDialog = true;
}

QString TestReadTextFile::fixture(const QByteArray &bytes)
{
    const QString name = path(QStringLiteral("fixture%1.txt").arg(++fixtures));
    if (!writeBytes(name, bytes))
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

void TestReadTextFile::emptyPathReadsNothing()
{
    FileQuestionsStub questions;
    ReadTextFile reader(QString(), "UTF-8");
    QVERIFY(!reader.read(questions));
    QVERIFY(questions.asked().isEmpty());
    QVERIFY(questions.told().isEmpty());
    QCOMPARE(lastReadCodec, previousCodec);
}

void TestReadTextFile::emptyFile()
{
    FileQuestionsStub questions;
    ReadTextFile reader(fixture(QByteArray()), "ISO-8859-2");
    QVERIFY(reader.read(questions));
    QVERIFY(reader.text().isEmpty());
    QCOMPARE(lastReadCodec, QByteArray("ISO-8859-2"));
    QVERIFY(questions.asked().isEmpty());
}

void TestReadTextFile::utf8MarkReadAsUtf8()
{
    FileQuestionsStub questions;
    ReadTextFile reader(fixture("\xEF\xBB\xBF" "caf\xC3\xA9"), "UTF-8");
    QVERIFY(reader.read(questions));
    QCOMPARE(reader.text(), QStringLiteral("caf\u00E9"));
    QCOMPARE(lastReadCodec, QByteArray("UTF-8"));
    QVERIFY(questions.asked().isEmpty());
}

static const QByteArray utf16leFile("\xFF\xFE" "a\0\xE9\0" "\n\0", 8);

void TestReadTextFile::conflictingMarkYes()
{
    FileQuestionsStub questions;
    questions.answerMark(true);
    ReadTextFile reader(fixture(utf16leFile), "UTF-8");
    QVERIFY(reader.read(questions));
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(reader.text(), QStringLiteral("a\u00E9\n"));
    QCOMPARE(lastReadCodec, QByteArray("UTF-16LE"));
    QVERIFY(showBomDialog);
    const FileQuestionsStub::Asked asked = questions.asked().first();
    QCOMPARE(asked.question, Question::ByteOrderMark);
    QCOMPARE(asked.requestedCodec, QByteArray("UTF-8"));
    QCOMPARE(asked.markCodec, QByteArray("UTF-16LE"));
    QVERIFY(asked.text.contains(QStringLiteral("encoded using a UTF-16LE format")));
    QVERIFY(asked.text.contains(QStringLiteral("current specified read format is UTF-8.")));
}

void TestReadTextFile::conflictingMarkAlwaysConvert()
{
    FileQuestionsStub questions;
    questions.answerMark(true, true);
    ReadTextFile first(fixture(utf16leFile), "UTF-8");
    QVERIFY(first.read(questions));
    QCOMPARE(questions.pending(), 0);
    QVERIFY(!showBomDialog);

    const QByteArray utf32be("\0\0\xFE\xFF\0\0\0z", 8);
    ReadTextFile second(fixture(utf32be), "UTF-8");
    QVERIFY(second.read(questions));
    QCOMPARE(second.text(), QStringLiteral("z"));
    QCOMPARE(lastReadCodec, QByteArray("UTF-32BE"));
    QCOMPARE(questions.asked().size(), 1);
}

void TestReadTextFile::conflictingMarkNoKeepsRequestedCodec()
{
    FileQuestionsStub questions;
    questions.answerMark(false);
    ReadTextFile reader(fixture("\xEF\xBB\xBF" "x"), "ISO-8859-1");
    QVERIFY(reader.read(questions));
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(reader.text(), QStringLiteral("\u00EF\u00BB\u00BFx"));
    QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
}

// The box ticked with NO counts for nothing: the next such file asks again.
void TestReadTextFile::noWithTickedBoxAsksAgain()
{
    FileQuestionsStub questions;
    questions.answerMark(false, true);
    questions.answerMark(false);
    const QString file = fixture("\xEF\xBB\xBF" "x");
    ReadTextFile first(file, "ISO-8859-1");
    QVERIFY(first.read(questions));
    QVERIFY(showBomDialog);
    ReadTextFile second(file, "ISO-8859-1");
    QVERIFY(second.read(questions));
    QCOMPARE(questions.asked().size(), 2);
    QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
}

void TestReadTextFile::unknownCodecUsesLocale()
{
    FileQuestionsStub questions;
    ReadTextFile reader(fixture("caf\xC3\xA9"), "no-such-codec");
    QVERIFY(reader.read(questions));
    QCOMPARE(reader.text(), QStringLiteral("caf\u00E9"));
    QCOMPARE(lastReadCodec, QByteArray("no-such-codec"));
}

void TestReadTextFile::missingFileReportedOnce()
{
    FileQuestionsStub questions;
    ReadTextFile reader(path(QStringLiteral("missing.txt")), "UTF-8");
    QVERIFY(!reader.read(questions));
    QCOMPARE(reader.failure().kind(), FileFailure::Message);
    QCOMPARE(reader.failure().message(),
             QStringLiteral("A fatal/unspecified error occurred\nwhile trying to open the file.\nFile not read."));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::Message);
    QCOMPARE(questions.told().first().message(), reader.failure().message());
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(lastReadCodec, previousCodec);
}

void TestReadTextFile::unreadableFileReported()
{
    TESSORA_RUN_UNPRIVILEGED();
    const QString file = fixture("secret");
    QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
    FileQuestionsStub questions;
    ReadTextFile reader(file, "UTF-8");
    QVERIFY(!reader.read(questions));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().message(),
             QStringLiteral("Permission to read\nthe file denied.\nFile not read."));
}

void TestReadTextFile::corruptInputRefused_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("UTF-8 invalid byte") << QByteArray("UTF-8") << QByteArray("ab\xFF" "cd");
    QTest::newRow("UTF-8 cut sequence at end") << QByteArray("UTF-8") << QByteArray("ab\xE3\x81");
    QTest::newRow("UTF-8 overlong") << QByteArray("UTF-8") << QByteArray("\xC0\xAF");
    QTest::newRow("UTF-16LE odd length") << QByteArray("UTF-16LE") << QByteArray("a\0b", 3);
    QTest::newRow("UTF-16LE lone surrogate") << QByteArray("UTF-16LE") << QByteArray("\x00\xD8" "a\0", 4);
    QTest::newRow("UTF-16BE lone low surrogate") << QByteArray("UTF-16BE") << QByteArray("\xDC\x00\0a", 4);
    QTest::newRow("UTF-32LE beyond U+10FFFF") << QByteArray("UTF-32LE") << QByteArray("\0\0\x11\0", 4);
    QTest::newRow("Shift_JIS cut at end") << QByteArray("Shift_JIS") << QByteArray("a\x82");
    QTest::newRow("Shift_JIS bad trail byte") << QByteArray("Shift_JIS") << QByteArray("a\x82\x01" "b");
    QTest::newRow("EUC-JP cut at end") << QByteArray("EUC-JP") << QByteArray("a\xA4");
    QTest::newRow("GB18030 cut at end") << QByteArray("GB18030") << QByteArray("a\x81\x30");
    QTest::newRow("ISO-8859-7 unassigned") << QByteArray("ISO-8859-7") << QByteArray("a\xAE");
    QTest::newRow("US-ASCII high byte") << QByteArray("US-ASCII") << QByteArray("a\xE9");
    // Valid in their encoding, but not to Qt's codec.
    QTest::newRow("IBM852 AA") << QByteArray("IBM852") << QByteArray("\xAA\n");
    QTest::newRow("hp-roman8 A0") << QByteArray("hp-roman8") << QByteArray("\xA0");
    QTest::newRow("ISO-2022-KR euro sign") << QByteArray("ISO-2022-KR") << QByteArray("\x1B$)C\x0E\x22\x66\x0F\n");
    // A line end before the return to ASCII: iconv reads the next line as
    // pairs, Qt as ASCII.
    QTest::newRow("ISO-2022-JP CR inside pairs")
        << QByteArray("ISO-2022-JP") << QByteArray("\x1B$B\x46\x7C\r\x4B\x5C\x1B(B\r");
    QTest::newRow("ISO-2022-JP CR LF inside pairs")
        << QByteArray("ISO-2022-JP") << QByteArray("\x1B$B\x46\x7C\r\n\x4B\x5C\x1B(B\r\n");
    // Undefined in their encoding: Qt's tables read them as C1 controls or
    // private use characters, iconv refuses them.
    QTest::newRow("windows-1252 81") << QByteArray("windows-1252") << QByteArray("a\x81" "b\n");
    QTest::newRow("windows-1250 98") << QByteArray("windows-1250") << QByteArray("a\x98" "b\n");
    QTest::newRow("windows-1258 8A") << QByteArray("windows-1258") << QByteArray("a\x8A" "b\n");
    QTest::newRow("GBK FF") << QByteArray("GBK") << QByteArray("a\xFF" "b\n");
    QTest::newRow("Big5 FF") << QByteArray("Big5") << QByteArray("a\xFF" "b\n");
    QTest::newRow("TIS-620 FF") << QByteArray("TIS-620") << QByteArray("a\xFF" "b\n");
    // A sentence, long enough to tell its language by.
    QTest::newRow("UTF-8 refusing windows-1252")
        << QByteArray("UTF-8") << QByteArray("Le caf\xE9 de la gare est ferm\xE9 le dimanche.\n");
}

// Qt's decoders substitute U+FFFD and carry on; saving such a text would
// overwrite the original bytes, so the read must fail instead.
void TestReadTextFile::corruptInputRefused()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    FileQuestionsStub questions;
    const QString file = fixture(bytes);
    ReadTextFile reader(file, codec);
    QVERIFY(!reader.read(questions));
    QCOMPARE(lastReadCodec, previousCodec);
    QCOMPARE(questions.told().size(), 1);
    const FileFailure refusal = questions.told().first();
    QCOMPARE(refusal.kind(), FileFailure::CorruptInput);
    // The refusal names the file and the codec, and where another codec of
    // the menus reads the bytes and would write them back, names that one.
    QCOMPARE(refusal.fileName(), file);
    QCOMPARE(refusal.codecName(), QTextCodec::codecForName(codec)->name());
    const QByteArray other = refusal.suggestedCodec();
    // Nothing is suggested where every reading holds a NUL or another
    // control (bytes cut from UTF-16 or UTF-32, or escape sequences), or
    // where a few bytes are too few to tell a language by.
    if (other.isEmpty()) {
        QVERIFY2(codec.startsWith("UTF-16") || codec.startsWith("UTF-32") || bytes.contains('\x1B')
                     || bytes.size() <= 8,
                 codec.constData());
        QVERIFY(!refusal.markAdded());
        return;
    }
    QVERIFY(availableCodecNames().contains(other));
    FileQuestionsStub quiet;
    ReadTextFile again(file, other);
    QVERIFY2(again.read(quiet), other.constData());
    QVERIFY(quiet.asked().isEmpty());
    // A UTF-16 or UTF-32 codec is suggested with the mark a save adds named.
    if (refusal.markAdded()) {
        QVERIFY2(again.saveDifference().endsWith(QStringLiteral("which the file does not begin with.")),
                 qPrintable(again.saveDifference()));
        QVERIFY2(!again.saveDifference().contains(QStringLiteral("also differ")), qPrintable(again.saveDifference()));
    } else {
        QCOMPARE(again.saveDifference(), QString());
    }
    QCOMPARE(lastReadCodec, other);
}

void TestReadTextFile::likelyCodecSuggested_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suggested");
    // Saved in the codec suggested, the file gains a byte order mark.
    QTest::addColumn<bool>("markAdded");

    const QString french = QStringLiteral("Le caf\u00E9 de la gare est ferm\u00E9 le dimanche.\n");
    const QString danish = QStringLiteral("\u00D8en er stor, og det er den ikke.\n");
    QTest::newRow("windows-1252 text read as UTF-8")
        << QByteArray("UTF-8") << QByteArray("Le caf\xE9 de la gare est ferm\xE9 le dimanche.\n")
        << QStringLiteral("windows-1252") << false;
    // IBM850, IBM437 and IBM857 read the German letters alike: the refused
    // codec's family goes first.
    QTest::newRow("IBM852 text, its own family")
        << QByteArray("IBM852") << QByteArray("Die Gr\x94\xE1" "e der Datei ist zu gro\xE1 \xAA\n")
        << QStringLiteral("IBM850") << false;
    // Read in the wrong order or unit size, UTF-16 and UTF-32 hold unpaired
    // surrogates; the tables that read them show NULs between the letters.
    QTest::newRow("UTF-16BE without a mark read as UTF-16LE")
        << QByteArray("UTF-16LE") << utf16(danish, true) << QStringLiteral("UTF-16BE") << true;
    QTest::newRow("UTF-16BE without a mark read as UTF-8")
        << QByteArray("UTF-8") << utf16(french, true) << QStringLiteral("UTF-16BE") << true;
    QTest::newRow("UTF-16LE with a mark read as UTF-32LE")
        << QByteArray("UTF-32LE") << QByteArray("\xFF\xFE" + utf16(danish, false)) << QStringLiteral("UTF-16")
        << false;
    QTest::newRow("UTF-8 read as US-ASCII")
        << QByteArray("US-ASCII")
        << QStringLiteral("\u0424\u0430\u0439\u043B \u043D\u0435 \u043D\u0430\u0439\u0434\u0435\u043D \u0438 "
                          "\u043D\u0435 \u043C\u043E\u0436\u0435\u0442 \u0431\u044B\u0442\u044C "
                          "\u043E\u0442\u043A\u0440\u044B\u0442.\n").toUtf8()
        << QStringLiteral("UTF-8") << false;
    // UTF-16 in this machine's order and UTF-16LE both read it and only add
    // a mark: the first of them in the menus is named.
    QTest::newRow("UTF-16LE without a mark, two readings that add a mark")
        << QByteArray("UTF-8") << utf16(french, false)
        << (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QStringLiteral("UTF-16") : QStringLiteral("UTF-16LE"))
        << true;
    // U+2DC00 is written 0002 DC00, a lone low surrogate to UTF-16BE.
    QTest::newRow("UTF-32BE without a mark read as UTF-16BE")
        << QByteArray("UTF-16BE") << utf32BigEndian(QStringLiteral("Die Gr\u00F6\u00DF" "e der Datei ist zu ")
                                                     + QString::fromUcs4(U"\U0002DC00") + QStringLiteral(".\n"))
        << QStringLiteral("UTF-32BE") << true;
}

// Nearly any bytes are valid in some table of the menus: the refusal names
// one a user would likely mean, not the first in the menus' order.
void TestReadTextFile::likelyCodecSuggested()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suggested);
    QFETCH(bool, markAdded);
    FileQuestionsStub questions;
    // A mark of another codec is put to the user: NO keeps the one chosen.
    const QTextCodec *markCodec = QTextCodec::codecForUtfText(bytes, nullptr);
    if (markCodec && markCodec->name() != codec)
        questions.answerMark(false);
    ReadTextFile reader(fixture(bytes), codec);
    QVERIFY(!reader.read(questions));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::CorruptInput);
    QCOMPARE(QString::fromLatin1(questions.told().first().suggestedCodec()), suggested);
    QCOMPARE(questions.told().first().markAdded(), markAdded);
}

void TestReadTextFile::validInputAccepted_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8 with a real U+FFFD") << QByteArray("UTF-8") << QByteArray("a\xEF\xBF\xBD")
                                              << QStringLiteral("a\uFFFD");
    QTest::newRow("GB18030 with a real U+FFFD") << QByteArray("GB18030") << QByteArray("\x84\x31\xA4\x37")
                                                << QStringLiteral("\uFFFD");
    QTest::newRow("UTF-16LE surrogate pair") << QByteArray("UTF-16LE") << QByteArray("\x3D\xD8\x00\xDE", 4)
                                             << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("Shift_JIS ends in a full pair") << QByteArray("Shift_JIS") << QByteArray("a\x82\xA0")
                                                   << QStringLiteral("a\u3042");
    QTest::newRow("NUL bytes") << QByteArray("ISO-8859-1") << QByteArray("a\0b", 3)
                               << QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b");
}

void TestReadTextFile::validInputAccepted()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    FileQuestionsStub questions;
    ReadTextFile reader(fixture(bytes), codec);
    QVERIFY(reader.read(questions));
    QCOMPARE(reader.text(), text);
    QCOMPARE(lastReadCodec, codec);
    QVERIFY(questions.asked().isEmpty());
}

void TestReadTextFile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("LF") << QByteArray("UTF-8") << QByteArray("a\nb\n") << QStringLiteral("a\nb\n");
    QTest::newRow("CR LF") << QByteArray("UTF-8") << QByteArray("a\r\nb\r\n") << QStringLiteral("a\nb\n");
    QTest::newRow("CR only") << QByteArray("UTF-8") << QByteArray("a\rb\rc") << QStringLiteral("a\nb\nc");
    QTest::newRow("mixed") << QByteArray("UTF-8") << QByteArray("a\r\r\nb\n\rc\r")
                           << QStringLiteral("a\n\nb\n\nc\n");
    QTest::newRow("UTF-16LE CR only") << QByteArray("UTF-16LE") << QByteArray("a\0\r\0b\0", 6)
                                      << QStringLiteral("a\nb");
}

void TestReadTextFile::lineEnds()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    FileQuestionsStub questions;
    ReadTextFile reader(fixture(bytes), codec);
    QVERIFY(reader.read(questions));
    QCOMPARE(reader.text(), text);
}

void TestReadTextFile::saveDifferenceNamed_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");

    const QString lineEnd = QStringLiteral("The first difference is on line %1: its line end %2 would be written as %3,"
                                           " as the file ends its lines in more than one way.");
    const QString character = QStringLiteral("The first difference is on line %1: the bytes %2 would be written as %3.");
    // Every other kind of difference the save would make follows the first.
    const QString alsoLineEnd = QStringLiteral(" The save would also differ on line %1: its line end %2 would be written"
                                               " as %3, as the file ends its lines in more than one way.");
    const QString alsoCharacter = QStringLiteral(" The save would also differ on line %1: the bytes %2 would be written"
                                                 " as %3.");
    QTest::newRow("LF") << QByteArray("UTF-8") << QByteArray("a\nb\n") << QString();
    QTest::newRow("CR LF") << QByteArray("windows-1252") << QByteArray("a\r\nb\r\n") << QString();
    QTest::newRow("CR") << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE" "a\0\r\0b\0\r\0", 10) << QString();
    QTest::newRow("LF then CR LF") << QByteArray("UTF-8") << QByteArray("a\nb\r\nc\n")
                                   << lineEnd.arg(2).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"));
    QTest::newRow("CR LF then CR") << QByteArray("ISO-8859-1") << QByteArray("a\r\nb\rc")
                                   << lineEnd.arg(1).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"));
    QTest::newRow("CR then LF, UTF-16BE") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF\0a\0\r\0b\0\n", 10)
                                          << lineEnd.arg(1).arg(QStringLiteral("CR (00 0D)"), QStringLiteral("LF (00 0A)"));
    QTest::newRow("CR LF then LF, Shift_JIS") << QByteArray("Shift_JIS") << QByteArray("\x93\xFA\r\n\n")
                                              << lineEnd.arg(1).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"));
    // JIS X 0212 characters that the table writes in their NEC/IBM form,
    // which other readers refuse.
    QTest::newRow("EUC-JP three-byte code") << QByteArray("EUC-JP")
                                            << QByteArray("\xC6\xFC\xCB\xDC\n\n\x8F\xA2\xF1 x\n")
                                            << character.arg(3).arg(QStringLiteral("8F A2 F1 (U+2116 \u201C\u2116\u201D)"),
                                                                    QStringLiteral("AD E2"));
    QTest::newRow("EUC-JP after a long text") << QByteArray("EUC-JP")
                                              << QByteArray("\xC6\xFC\xCB\xDC\n").repeated(40000) + "\x8F\xA2\xF1"
                                              << character.arg(40001).arg(QStringLiteral("8F A2 F1 (U+2116 \u201C\u2116\u201D)"),
                                                                          QStringLiteral("AD E2"));
    QTest::newRow("EUC-JP that comes back") << QByteArray("EUC-JP") << QByteArray("\xC6\xFC\xCB\xDC\r\n\xA1\xE2\r\n")
                                            << QString();
    // Texts of more than four million characters: the codec's characters of
    // two byte forms are learnt, not the whole text encoded again.
    QTest::newRow("EUC-JP, a text large enough to learn the codec") << QByteArray("EUC-JP")
        << QByteArray("\xC6\xFC\xCB\xDC\n").repeated(1400000) + "\x8F\xA2\xF1"
        << character.arg(1400001).arg(QStringLiteral("8F A2 F1 (U+2116 \u201C\u2116\u201D)"), QStringLiteral("AD E2"));
    QTest::newRow("EUC-JP, a text large enough to learn the codec, that comes back") << QByteArray("EUC-JP")
        << QByteArray("\xC6\xFC\xCB\xDC\n").repeated(1400000) + "\xA1\xE2\n" << QString();
    QTest::newRow("character before mixed line ends")
        << QByteArray("EUC-JP") << QByteArray("\x8F\xA2\xF1\r\nb\n")
        << character.arg(1).arg(QStringLiteral("8F A2 F1 (U+2116 \u201C\u2116\u201D)"), QStringLiteral("AD E2"))
            + alsoLineEnd.arg(1).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"));
    QTest::newRow("mixed line ends before a character")
        << QByteArray("EUC-JP") << QByteArray("a\r\nb\n\x8F\xA2\xF1")
        << lineEnd.arg(1).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"))
            + alsoCharacter.arg(3).arg(QStringLiteral("8F A2 F1 (U+2116 \u201C\u2116\u201D)"), QStringLiteral("AD E2"));
    // Named in the order of the file: the header the save puts at its
    // start comes before the first line end.
    QTest::newRow("ISO-2022-KR without its header, mixed line ends")
        << QByteArray("ISO-2022-KR") << QByteArray("\r\nh \x0E\x30\x21\x0F\n")
        << QStringLiteral("The first difference is on line 1: saving would add the bytes 1B 24 29 43.")
            + alsoLineEnd.arg(1).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"));
    QTest::newRow("CR LF file, character on line 3") << QByteArray("EUC-JP") << QByteArray("a\r\nb\r\n\x8F\xA2\xF1\r\n")
        << character.arg(3).arg(QStringLiteral("8F A2 F1 (U+2116 \u201C\u2116\u201D)"), QStringLiteral("AD E2"));
    // The writer gives UTF-16 and UTF-32 a mark in the order they write.
    const QString markAdded = QStringLiteral("The first difference is at its start: saving writes the byte order mark"
                                             " %1, which the file does not begin with.");
    QTest::newRow("UTF-16LE without a mark") << QByteArray("UTF-16LE") << QByteArray("a\0", 2)
                                             << markAdded.arg(QStringLiteral("FF FE"));
    QTest::newRow("UTF-16LE with a big-endian mark") << QByteArray("UTF-16LE") << QByteArray("\xFE\xFF" "a\0", 4)
                                                     << markAdded.arg(QStringLiteral("FF FE"));
    QTest::newRow("UTF-32BE without a mark") << QByteArray("UTF-32BE") << QByteArray("\0\0\0a", 4)
                                             << markAdded.arg(QStringLiteral("00 00 FE FF"));
    QTest::newRow("generic UTF-16 big-endian") << QByteArray("UTF-16") << QByteArray("\xFE\xFF\0a", 4) << QString();
    QTest::newRow("generic UTF-32 big-endian") << QByteArray("UTF-32") << QByteArray("\0\0\xFE\xFF\0\0\0a", 8)
                                               << QString();
    QTest::newRow("generic UTF-16 without a mark") << QByteArray("UTF-16") << QByteArray("a\0", 2)
                                                   << markAdded.arg(QStringLiteral("FF FE"));
    QTest::newRow("UTF-16LE without a mark, mixed line ends")
        << QByteArray("UTF-16LE") << QByteArray("a\0\n\0b\0\r\0\n\0", 10)
        << markAdded.arg(QStringLiteral("FF FE"))
            + alsoLineEnd.arg(2).arg(QStringLiteral("CR LF (0D 00 0A 00)"), QStringLiteral("LF (0A 00)"));
    QTest::newRow("UTF-32BE without a mark, mixed line ends")
        << QByteArray("UTF-32BE") << QByteArray("\0\0\0\r\0\0\0a\0\0\0\n", 12)
        << markAdded.arg(QStringLiteral("00 00 FE FF"))
            + alsoLineEnd.arg(1).arg(QStringLiteral("CR (00 00 00 0D)"), QStringLiteral("LF (00 00 00 0A)"));
    // A table whose byte reads as a character it writes otherwise.
    QTest::newRow("hp-roman8 one-way byte") << QByteArray("hp-roman8") << QByteArray("ab\n\xA9")
                                            << character.arg(2).arg(QStringLiteral("A9 (U+0060 \u201C`\u201D)"),
                                                                    QStringLiteral("60"));
    QTest::newRow("IBM-Thai one-way byte") << QByteArray("IBM-Thai") << QByteArray("\x81\x51")
                                           << character.arg(1).arg(QStringLiteral("51 (U+0E48 \u201C\u0E48\u201D)"), QStringLiteral("ED"));
    // A character beyond U+FFFF astride the boundary of the pieces the text
    // is compared in: its halves are encoded together.
    QTest::newRow("GB18030 pair at unit 65535")
        << QByteArray("GB18030") << QByteArray(65535, 'a') + QByteArray("\x95\x32\x82\x36") + QByteArray("b\n")
        << QString();
    // The file ends in a shifted state; saving closes it.
    QTest::newRow("ISO-2022-JP without the shift back at its end")
        << QByteArray("ISO-2022-JP") << QByteArray("a\x1B$B0!")
        << QStringLiteral("The first difference is on line 1: saving would add the bytes 1B 28 42 at its end.");
    // Bytes after the last character that the save leaves out, all of them.
    QTest::newRow("ISO-2022-JP redundant shift back at its end")
        << QByteArray("ISO-2022-JP") << QByteArray("abc\x1B(B")
        << QStringLiteral("The first difference is on line 1: the bytes 1B 28 42 at its end would be left out.");
    QTest::newRow("ISO-2022-JP-2 empty shift at its end")
        << QByteArray("ISO-2022-JP-2") << QByteArray("abc\x1B$B\x1B(B")
        << QStringLiteral("The first difference is on line 1: the bytes 1B 24 42 1B 28 42 at its end would be left"
                          " out.");
    // ISO-2022-KR writes its header once, at the start of the file.
    QTest::newRow("ISO-2022-KR mixed line ends")
        << QByteArray("ISO-2022-KR") << QByteArray("\x1B$)Ca\nb\r\nc")
        << lineEnd.arg(2).arg(QStringLiteral("CR LF (0D 0A)"), QStringLiteral("LF (0A)"));
    // Only the bytes that change are quoted, not the ones after them.
    QTest::newRow("ISO-2022-JP escape the editor leaves out") << QByteArray("ISO-2022-JP") << QByteArray("\x1B(Babc")
        << QStringLiteral("The first difference is on line 1: the bytes 1B 28 42 would be left out.");
    // A file that stays in JIS X 0201-Roman across a line end and at its end
    // is written back in ASCII there.
    QTest::newRow("ISO-2022-JP return to ASCII before a line end")
        << QByteArray("ISO-2022-JP") << QByteArray("a\x1B(J~\nb\n")
        << QStringLiteral("The first difference is on line 1: saving would add the bytes 1B 28 42.");
    QTest::newRow("ISO-2022-JP return to ASCII at the end")
        << QByteArray("ISO-2022-JP") << QByteArray("a\x1B(J~")
        << QStringLiteral("The first difference is on line 1: saving would add the bytes 1B 28 42 at its end.");
    QTest::newRow("UTF-7 character in base64") << QByteArray("UTF-7") << QByteArray("+ACM-\n")
        << QStringLiteral("The first difference is on line 1: the bytes 2B 41 43 4D 2D would be written as 23.");
}

// Saving again in the codec the file was read with must give back its bytes;
// where it would not, the reader names the first place, so that the user
// hears of it before the document opens.
void TestReadTextFile::saveDifferenceNamed()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    FileQuestionsStub questions;
    // A mark of another codec is put to the user: NO keeps the one chosen.
    const QTextCodec *markCodec = QTextCodec::codecForUtfText(bytes, nullptr);
    if (markCodec && markCodec->name() != codec)
        questions.answerMark(false);
    ReadTextFile reader(fixture(bytes), codec);
    QVERIFY(reader.read(questions));
    QCOMPARE(questions.pending(), 0);
    if (named.isEmpty()) {
        QCOMPARE(reader.saveDifference(), QString());
        return;
    }
    QVERIFY2(reader.saveDifference().startsWith(QStringLiteral("Saving this file again in <b>") + codec
                                                + QStringLiteral("</b> would not give back every byte of it")),
             qPrintable(reader.saveDifference()));
    QVERIFY2(reader.saveDifference().endsWith(named), qPrintable(reader.saveDifference()));
}

void TestReadTextFile::fileGrowingWhileOpenRefused_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("within the first buffer") << 100;
    QTest::newRow("several pieces") << 700 * 1024;
}

// Another program appends to the file after it was opened, while the byte
// order mark question is up: the text would be taken cut short, or with a
// part of the new bytes, so the read is refused and says why.
void TestReadTextFile::fileGrowingWhileOpenRefused()
{
    QFETCH(int, length);
    const QString file = fixture("\xEF\xBB\xBF" + QByteArray(length, 'x'));
    FileQuestionsStub questions;
    questions.answerMark(false, false, [&file] {
        QFile writer(file);
        if (writer.open(QIODevice::Append))
            writer.write("appended meanwhile\n");
    });
    ReadTextFile reader(file, "ISO-8859-1");
    const bool read = reader.read(questions);
    QCOMPARE(questions.pending(), 0);
    QVERIFY2(!read, qPrintable(QStringLiteral("read %1 characters").arg(reader.text().size())));
    QCOMPARE(lastReadCodec, previousCodec);
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().message(),
             QStringLiteral("The file changed while it was being read.\nFile not read."));
}

TESSORA_TEST(TestReadTextFile)
#include "tst_readtextfile.moc"
