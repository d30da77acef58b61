/*
 * Saves text through writeText with a FileQuestionsStub standing in for the user, then checks the
 * return value, the bytes left on disk and what the stub was asked or told. Each slot primes the
 * stub's answers (the UTF-8 mark, save anyway) before the write and reads asked(), told() and
 * pending() after it, so the answers must be set first. Every file lives in the one temporary
 * directory the test object holds, and rows that must show a refused or failed save keeps the file
 * seed it with oldContent first. The cases cover cancelled questions, unencodable characters,
 * links and permissions, open and write errors, and the global lastReadCodec.
 */
#include "filequestionsstub.h"
#include "readstate.h"
#include "testregistry.h"
#include "unprivileged.h"
#include "textiotestutil.h"
#include "writetextfile.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using TextioTest::readBytes;
using TextioTest::writeBytes;
using TextioTest::writeText;
using Question = FileQuestionsStub::Question;
using Utf8Mark = FileQuestions::Utf8Mark;

class TestWriteTextFile : public QObject
{
    Q_OBJECT

private slots:
    // Declared first on purpose: QtTest runs slots in declaration order, and this one checks that
    // the shared directory is still empty.
    void emptyNameWritesNothing();
    void utf8Question_data();
    void utf8Question();
    void marksWithoutQuestion_data();
    void marksWithoutQuestion();
    void unencodableCancelKeepsFile_data();
    void unencodableCancelKeepsFile();
    void unencodableSaveAnyway_data();
    void unencodableSaveAnyway();
    void keepsPermissionsAndFollowsLinks();
    void openFailureReported();
    void readOnlyFileReported();
    void writeFailureKeepsOriginal();
    void leavesLastReadCodecAlone();

private:
    QString path(const QString &name) const { return dir.filePath(name); }

    // Made once with the object and kept through every slot and data row, so files written by
    // earlier slots remain, and rows reusing a name such as marks.txt write over an existing file.
    QTemporaryDir dir;
};

// Seeded before writes that must fail or be cancelled; a file still holding exactly these bytes
// shows the original was left in place.
static const QByteArray oldContent = QByteArrayLiteral("old content\n");

void TestWriteTextFile::emptyNameWritesNothing()
{
    FileQuestionsStub questions;
    // An empty name makes writeText return false without asking or telling anything, and no file
    // may appear in the directory.
    QVERIFY(!writeText(QString(), QStringLiteral("x"), "UTF-8", questions));
    QVERIFY(questions.asked().isEmpty());
    QVERIFY(questions.told().isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestWriteTextFile::utf8Question_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<Utf8Mark>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray body("caf\xC3\xA9\n");
    // "café\n" in UTF-8 is 63 61 66 C3 A9 0A; Write puts EF BB BF ahead of it, Omit leaves the six
    // bytes alone, and Cancel returns false so the seeded oldContent stays.
    QTest::newRow("Yes") << QByteArray("UTF-8") << Utf8Mark::Write << true << QByteArray("\xEF\xBB\xBF" + body);
    QTest::newRow("No") << QByteArray("UTF-8") << Utf8Mark::Omit << true << body;
    QTest::newRow("Cancel") << QByteArray("UTF-8") << Utf8Mark::Cancel << false << oldContent;
    QTest::newRow("alias utf8") << QByteArray("utf8") << Utf8Mark::Omit << true << body;
    // An empty or unknown codec name still brings the UTF-8 mark question and UTF-8 bytes rather
    // than a refusal.
    QTest::newRow("empty name is the locale's UTF-8") << QByteArray() << Utf8Mark::Write << true
                                                     << QByteArray("\xEF\xBB\xBF" + body);
    QTest::newRow("unknown name is the locale's UTF-8") << QByteArray("no-such-codec") << Utf8Mark::Omit << true
                                                       << body;
}

void TestWriteTextFile::utf8Question()
{
    QFETCH(QByteArray, codec);
    QFETCH(Utf8Mark, answer);
    QFETCH(bool, result);
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("utf8.txt"));
    QVERIFY(writeBytes(file, oldContent));

    FileQuestionsStub questions;
    questions.answerUtf8Mark(answer);
    QCOMPARE(writeText(file, QStringLiteral("caf\u00E9\n"), codec, questions), result);
    // Exactly one question is asked for each answer, Cancel included, so the check on its text
    // below holds for all rows.
    QCOMPARE(questions.asked().size(), 1);
    QCOMPARE(readBytes(file), bytes);
    // Cancelled by the user: nothing failed that needs telling.
    QVERIFY(questions.told().isEmpty());
    const QString question = questions.asked().first().text;
    QVERIFY(question.startsWith(QStringLiteral("You are writing this text file with UTF-8 encoding")));
    QVERIFY(question.contains(QStringLiteral("UTF-8 text files can be written")));
    QVERIFY(question.contains(QStringLiteral("Do you want a BOM written on this file?")));
}

void TestWriteTextFile::marksWithoutQuestion_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    const QString text = QStringLiteral("a\n");
    // Unicode encodings other than UTF-8 get their byte order mark with no question: FF FE or FE
    // FF for UTF-16, FF FE 00 00 or 00 00 FE FF for UTF-32, and then 'a' is 61 00 in UTF-16LE.
    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE") << text << QByteArray("\xFF\xFE" "a\0\n\0", 6);
    QTest::newRow("UTF-16BE") << QByteArray("UTF-16BE") << text << QByteArray("\xFE\xFF\0a\0\n", 6);
    QTest::newRow("UTF-32LE") << QByteArray("UTF-32LE") << text
                              << QByteArray("\xFF\xFE\0\0" "a\0\0\0\n\0\0\0", 12);
    QTest::newRow("UTF-32BE") << QByteArray("UTF-32BE") << text
                              << QByteArray("\0\0\xFE\xFF\0\0\0a\0\0\0\n", 12);
    // Qt's own UTF-32 encoder appends four zero bytes for every such character.
    QTest::newRow("UTF-32LE beyond the BMP") << QByteArray("UTF-32LE") << QString::fromUcs4(U"\U0001F600")
                                             << QByteArray("\xFF\xFE\0\0\x00\xF6\x01\0", 8);
    // U+20BB7 comes out after the mark as the single unit 00 02 0B B7, not as its two UTF-16
    // surrogate halves.
    QTest::newRow("UTF-32BE beyond the BMP") << QByteArray("UTF-32BE") << QString::fromUcs4(U"\U00020BB7")
                                             << QByteArray("\0\0\xFE\xFF\0\x02\x0B\xB7", 8);
    // Single-byte codecs get neither a mark nor a question; the stub holds no answers, so a
    // question asked here would show in asked().
    QTest::newRow("ISO-8859-1") << QByteArray("ISO-8859-1") << text << QByteArray("a\n");
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << text << QByteArray("a\n");
}

void TestWriteTextFile::marksWithoutQuestion()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    FileQuestionsStub questions;
    const QString file = path(QStringLiteral("marks.txt"));
    QVERIFY(writeText(file, text, codec, questions));
    QVERIFY(questions.asked().isEmpty());
    QCOMPARE(readBytes(file), bytes);
}

void TestWriteTextFile::unencodableCancelKeepsFile_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");

    QTest::newRow("Latin-1 cannot write l-stroke") << QByteArray("ISO-8859-1")
                                                  << QStringLiteral("ok\nZa\u017C\u00F3\u0142\u0107\n")
                                                  << QStringLiteral("\"\u017C\" (U+017C) on line 2");
    QTest::newRow("Shift_JIS cannot write an emoji") << QByteArray("Shift_JIS")
                                                    << QString::fromUcs4(U"a\nb\n\u3042\U0001F600")
                                                    << QString::fromUcs4(U"\"\U0001F600\" (U+1F600) on line 3");
    QTest::newRow("UTF-8 cannot write a lone surrogate") << QByteArray("UTF-8")
                                                        << QStringLiteral("abc\n") + QChar(0xD800)
                                                        << QStringLiteral("(U+D800) on line 2");
    QTest::newRow("UTF-32BE cannot write a lone surrogate") << QByteArray("UTF-32BE")
                                                           << QStringLiteral("ab") + QChar(0xDC00)
                                                           << QStringLiteral("(U+DC00) on line 1");
    QTest::newRow("UTF-16LE cannot write a lone surrogate") << QByteArray("UTF-16LE")
                                                           << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
                                                           << QStringLiteral("(U+D800) on line 1");
    QTest::newRow("UTF-16BE cannot write a lone low surrogate") << QByteArray("UTF-16BE")
                                                               << QStringLiteral("x\n") + QChar(0xDC00)
                                                               << QStringLiteral("(U+DC00) on line 2");
    // A low half before a high one pairs with nothing, so the first unit, U+DE00, is the one
    // named; lone halves are named by code point only.
    QTest::newRow("UTF-16 cannot write a reversed pair") << QByteArray("UTF-16")
                                                         << QString(QChar(0xDE00)) + QChar(0xD83D)
                                                         << QStringLiteral("(U+DE00) on line 1");
    // The euro sign has a windows-1252 byte, so U+0416 is the first character named.
    QTest::newRow("windows-1252 escape") << QByteArray("windows-1252") << QStringLiteral("\u20AC \u0416")
                                         << QStringLiteral("(U+0416) on line 1");
    // Written without a word from the encoder, as the bytes of another
    // character: lost all the same.
    QTest::newRow("Big5-HKSCS private use read back as another character")
        << QByteArray("Big5-HKSCS") << QStringLiteral("a\uE000b\n")
        << QString::fromUcs4(U"(U+E000) on line 1; it would be written as FA 40, which reads back as "
                             U"\u201C\U00020547\u201D (U+20547).");
    // Where the encoder gives bytes that decode to another character, the warning adds those bytes
    // in hex and the character they read back as, in curly quotes with its code point.
    QTest::newRow("Shift_JIS U+F86F read back as U+2116")
        << QByteArray("Shift_JIS") << QStringLiteral("x\na\uF86Fb\n")
        << QStringLiteral("(U+F86F) on line 2; it would be written as 87 82, which reads back as \u201C\u2116\u201D "
                          "(U+2116).");
    QTest::newRow("x-mac-greek U+F8A0 read back as the euro sign")
        << QByteArray("x-mac-greek") << QStringLiteral("a\uF8A0b\n")
        << QStringLiteral("(U+F8A0) on line 1; it would be written as 9C, which reads back as \u201C\u20AC\u201D "
                          "(U+20AC).");
    // What the message says is written is what is written.
    QTest::newRow("windows-1252 leaves out a zero width joiner")
        << QByteArray("windows-1252") << QStringLiteral("a\u200Db")
        << QStringLiteral("(U+200D) on line 1; it would be left out.");
    // U+1F600 is two UTF-16 units and Latin-1 writes 3F for each, hence 3F 3F and two U+003F read
    // back.
    QTest::newRow("ISO-8859-1 writes two question marks beyond U+FFFF")
        << QByteArray("ISO-8859-1") << QString::fromUcs4(U"a\U0001F600b")
        << QStringLiteral("(U+1F600) on line 1; it would be written as 3F 3F, which reads back as \u201C??\u201D "
                          "(U+003F U+003F).");
    // When the byte read back is a control character, only its code point is given, with no quoted
    // glyph.
    QTest::newRow("EBCDIC writes SUB")
        << QByteArray("IBM037") << QStringLiteral("a\u4E00b")
        << QStringLiteral("(U+4E00) on line 1; it would be written as 3F, which reads back as U+001A.");
    // The encoding's single bytes are ASCII, whose 5C is a backslash: it has
    // no byte for the won sign.
    QTest::newRow("ISO-2022-KR won sign")
        << QByteArray("ISO-2022-KR") << QStringLiteral("\uD55C 5\u20A9\n")
        << QStringLiteral("\"\u20A9\" (U+20A9) on line 1; it would be written as 3F, which reads back as"
                          " \u201C?\u201D (U+003F).");
    // The header ISO-2022-KR opens a file with is not the character's.
    QTest::newRow("ISO-2022-KR writes a question mark")
        << QByteArray("ISO-2022-KR") << QStringLiteral("a\n\u00E9")
        << QStringLiteral("(U+00E9) on line 2; it would be written as 3F, which reads back as \u201C?\u201D (U+003F).");
}

// Qt would write a substitute for each such character and report success.
void TestWriteTextFile::unencodableCancelKeepsFile()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(QString, named);
    const QString file = path(QStringLiteral("lossy.txt"));
    QVERIFY(writeBytes(file, oldContent));
    FileQuestionsStub questions;
    // Qt's UTF-8 encoder silently drops an unpaired surrogate at the end.
    if (codec == "UTF-8")
        questions.answerUtf8Mark(Utf8Mark::Omit);
    questions.answerSaveAnyway(false);
    QVERIFY(!writeText(file, text, codec, questions));
    // Declining must return false, leave oldContent on disk and tell nothing; pending() of 0 shows
    // every primed answer was used, so the UTF-8 rows ask both the mark question and the
    // save-anyway question.
    QCOMPARE(questions.pending(), 0);
    QCOMPARE(readBytes(file), oldContent);
    QVERIFY(questions.told().isEmpty());
    // The save-anyway question comes last, after the UTF-8 mark question where there is one.
    QCOMPARE(questions.asked().last().question, Question::SaveAnyway);
    const QString warning = questions.asked().last().text;
    // The codec is named in bold by the QTextCodec name, which for an alias can differ from the
    // name passed in.
    QVERIFY2(warning.contains(QStringLiteral("<b>") + QString::fromLatin1(QTextCodec::codecForName(codec)->name())
                              + QStringLiteral("</b> encoding cannot represent")),
             qPrintable(warning));
    QVERIFY2(warning.contains(named), qPrintable(warning));
    QVERIFY2(!warning.contains(QStringLiteral("replaces each such character")), qPrintable(warning));
}

void TestWriteTextFile::unencodableSaveAnyway_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << QStringLiteral("a\u0142b") << QByteArray("a?b");
    // The file stays one the editor can read again: U+FFFD for the lone half.
    QTest::newRow("UTF-16LE lone surrogate")
        << QByteArray("UTF-16LE") << QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
        << QByteArray("\xff\xfe" "a\0" "\xfd\xff" "b\0", 8);
}

void TestWriteTextFile::unencodableSaveAnyway()
{
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString file = path(QStringLiteral("anyway.txt"));
    FileQuestionsStub questions;
    questions.answerSaveAnyway(true);
    // Saving anyway returns true and uses the one primed answer, leaving pending() at 0.
    QVERIFY(writeText(file, text, codec, questions));
    QCOMPARE(questions.pending(), 0);
    QCOMPARE(readBytes(file), bytes);
}

void TestWriteTextFile::keepsPermissionsAndFollowsLinks()
{
    const QString target = path(QStringLiteral("target.txt"));
    const QString link = path(QStringLiteral("link.txt"));
    QVERIFY(writeBytes(target, oldContent));
    // Owner read and write plus group read; the write must not widen or narrow these.
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target, permissions));
    QVERIFY(QFile::link(target, link));

    FileQuestionsStub questions;
    // Writing through a symlink must keep the link a link and put the new bytes in its target.
    QVERIFY(writeText(link, QStringLiteral("new"), "ISO-8859-1", questions));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("new"));
    // The owner, group and other bits; the "user" bits mirror the owner's.
    const QFile::Permissions ownerGroupOther(0x7077);
    QCOMPARE(QFile::permissions(target) & ownerGroupOther, permissions);
}

void TestWriteTextFile::openFailureReported()
{
    const QString folder = path(QStringLiteral("a-folder"));
    QVERIFY(QDir().mkpath(folder));
    FileQuestionsStub questions;
    // A directory cannot be opened as a file: the save fails with exactly one Message told, ending
    // "Document not saved.", and the directory stays as it was.
    QVERIFY(!writeText(folder, QStringLiteral("x"), "ISO-8859-1", questions));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::Message);
    const QString message = questions.told().first().message();
    QVERIFY2(message.endsWith(QStringLiteral("Document not saved.")), qPrintable(message));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestWriteTextFile::readOnlyFileReported()
{
    // Owner-read-only mode does not stop a privileged user from writing, so this check needs an
    // unprivileged run.
    TESSORA_RUN_UNPRIVILEGED();
    const QString file = path(QStringLiteral("readonly.txt"));
    QVERIFY(writeBytes(file, oldContent));
    // Read permission only, so opening for writing fails while the old bytes can still be read
    // back.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    FileQuestionsStub questions;
    QVERIFY(!writeText(file, QStringLiteral("x"), "ISO-8859-1", questions));
    QCOMPARE(questions.told().size(), 1);
    const QString message = questions.told().first().message();
    QVERIFY2(message.contains(QStringLiteral("Permission to write file not")), qPrintable(message));
    QCOMPARE(readBytes(file), oldContent);
}

// The size limit makes the write fail half-way, as a full disk would.
void TestWriteTextFile::writeFailureKeepsOriginal()
{
    const QString folder = path(QStringLiteral("limited"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/limited.txt");
    QVERIFY(writeBytes(file, oldContent));
    QProcess helper;
    // The save runs in a helper process given the file and two numbers; its output must report a
    // false result with WriteFailed told.
    helper.start(QStringLiteral(TEXTIO_WRITE_LIMIT), {file, QStringLiteral("4096"), QStringLiteral("100000")});
    QVERIFY(helper.waitForFinished(TestBudget::milliseconds()));
    const QString output = QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed();
    QCOMPARE(helper.exitCode(), 0);
    QCOMPARE(output, QStringLiteral("result=0 told=WriteFailed"));
    QCOMPARE(readBytes(file), oldContent);
    // Only the original name remains in the folder: the failed write leaves no other file beside
    // it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList() << QStringLiteral("limited.txt"));
}

void TestWriteTextFile::leavesLastReadCodecAlone()
{
    // lastReadCodec is global; a write must not change it, and "NONE" is put back afterwards so
    // later slots do not see "KOI8-R".
    lastReadCodec = "KOI8-R";
    FileQuestionsStub questions;
    QVERIFY(writeText(path(QStringLiteral("state.txt")), QStringLiteral("x"), "ISO-8859-1", questions));
    QCOMPARE(lastReadCodec, QByteArray("KOI8-R"));
    lastReadCodec = "NONE";
}

TESSORA_TEST(TestWriteTextFile)
#include "tst_writetextfile.moc"
