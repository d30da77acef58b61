// What the open and save commands do about the characters the editor cannot
// hold and about a file's line ends.
#include "../app/windowfixture.h"
#include "apptestsupport.h"
#include "filequestionsstub.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "programstate.h"
#include "testbudget.h"
#include "testregistry.h"
#include "textiotestutil.h"

#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

class TestDocumentEncoding : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void blockBreakCharacterAsked_data();
    void blockBreakCharacterAsked();
    void everyBlockBreakKindNamed();
    void blockBreakInLongLineSaved_data();
    void blockBreakInLongLineSaved();
    void commandLineOpenAsksToo();
    void declinedRecentEntryKept();
    void saveDifferenceAsked_data();
    void saveDifferenceAsked();
    void genericByteOrderKept_data();
    void genericByteOrderKept();
    void lineEndsWrittenBack_data();
    void lineEndsWrittenBack();
    void newDocumentUsesLf();
    void outsideStandardAskedAtSave();
    void refusalPointsToReadableCodec_data();
    void refusalPointsToReadableCodec();

private:
    void useCodec(const QByteArray &codec);

    FileQuestionsStub *questions = nullptr;
    QStringList offeredNames;
};

void TestDocumentEncoding::initTestCase()
{
    useProgramSettings();
}

void TestDocumentEncoding::init()
{
    questions = new FileQuestionsStub;
    QVERIFY(openWindow(WindowOptions().fileQuestionsTo(questions).noEncodingReminder()));
    // One queue of names for the Open and the Save As dialogs alike.
    offeredNames.clear();
    const auto chooser = [this](QWidget *, const QString &, const QString &, const QString &) {
        return offeredNames.isEmpty() ? QString() : offeredNames.takeFirst();
    };
    probe().openFileNameChooser() = chooser;
    probe().documentSaver().fileNameChooser() = chooser;
}

void TestDocumentEncoding::cleanup()
{
    closeWindow();
    delete questions;
    questions = nullptr;
}

// Read and written in one codec, so saving asks no encoding question.
void TestDocumentEncoding::useCodec(const QByteArray &codec)
{
    probe().codecMenus()->setReadCodec(codec);
    probe().codecMenus()->setWriteCodec(codec);
}

void TestDocumentEncoding::blockBreakCharacterAsked_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("firstLine");

    const QString one = QStringLiteral("one");
    // The search goes by chunks of a few hundred characters: a long first
    // line puts the character well past the first of them.
    const QString longLine(1000, QLatin1Char('x'));
    QTest::newRow("U+2029 opened") << QStringLiteral("\u2029") << QStringLiteral("U+2029 (paragraph separator)")
                                   << true << one;
    QTest::newRow("U+FDD0 opened") << QStringLiteral("\uFDD0") << QStringLiteral("U+FDD0 (a noncharacter)") << true
                                   << one;
    QTest::newRow("U+FDD1 declined") << QStringLiteral("\uFDD1") << QStringLiteral("U+FDD1 (a noncharacter)")
                                     << false << one;
    QTest::newRow("U+2029 after a long line") << QStringLiteral("\u2029")
                                              << QStringLiteral("U+2029 (paragraph separator)") << true << longLine;
    QTest::newRow("U+FDD1 after a long line") << QStringLiteral("\uFDD1")
                                              << QStringLiteral("U+FDD1 (a noncharacter)") << true << longLine;
}

// The editor would turn the character into a line break and a save would
// write a line feed: the user decides before the document is shown.
void TestDocumentEncoding::blockBreakCharacterAsked()
{
    QFETCH(QString, character);
    QFETCH(QString, named);
    QFETCH(bool, open);
    QFETCH(QString, firstLine);
    useCodec("ISO-8859-1");
    const QString old = writeFile(QStringLiteral("old.txt"), "old text");
    window->openFile(old);
    useCodec("UTF-8");
    const QString path = writeFile(QStringLiteral("odd.txt"),
                                   QStringLiteral("%1\r\ntwo %2 three\r\n").arg(firstLine, character).toUtf8());

    ModalDriver driver;
    QString message;
    driver.handle([&message, open](QWidget *window) {
        message = ModalDriver::textsOf(window);
        ModalDriver::clickButtonIn(window, open ? QStringLiteral("Open") : QStringLiteral("Cancel"));
    });
    offeredNames << path;
    probe().open();
    expectAnswered(driver);
    QVERIFY2(message.contains(QStringLiteral("the character ") + named + QStringLiteral(" on line 2")),
             qPrintable(message));

    if (open) {
        QCOMPARE(probe().documentText(), firstLine + QStringLiteral("\ntwo \n three\n"));
        QCOMPARE(probe().currentFileName(), path);
        QVERIFY(probe().documentModified());
        QCOMPARE(lastReadCodec, QByteArray("UTF-8"));
    } else {
        QCOMPARE(probe().documentText(), QStringLiteral("old text"));
        QCOMPARE(probe().currentFileName(), old);
        QVERIFY(!probe().documentModified());
        QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
    }
}

// Each kind the file holds is named with its first line before the file is
// opened, not only the first kind found.
void TestDocumentEncoding::everyBlockBreakKindNamed()
{
    useCodec("UTF-8");
    const QString path = writeFile(QStringLiteral("kinds.txt"),
                                   QStringLiteral("line one\np\u2029q\nfd\uFDD0x MARK\nend \uFDD1 z\nagain \u2029\uFDD1\n")
                                       .toUtf8());
    ModalDriver driver;
    QString question;
    driver.handle([&question](QWidget *box) {
        question = ModalDriver::textsOf(box);
        ModalDriver::clickButtonIn(box, QStringLiteral("Open"));
    });
    offeredNames << path;
    probe().open();
    expectAnswered(driver);
    QVERIFY2(question.contains(QStringLiteral("This file holds the character U+2029 (paragraph separator) on line 2,"
                                              " the character U+FDD0 (a noncharacter) on line 3 and the character"
                                              " U+FDD1 (a noncharacter) on line 4, which the editor can only show as"
                                              " line breaks.")),
             qPrintable(question));
    QCOMPARE(probe().documentText(), QStringLiteral("line one\np\nq\nfd\nx MARK\nend \n z\nagain \n\n\n"));
}

void TestDocumentEncoding::blockBreakInLongLineSaved_data()
{
    // A python expression for the text, written to the file in UTF-8.
    QTest::addColumn<QString>("text");

    QTest::newRow("U+FDD0 ends a long line") << QStringLiteral("'a'*100001+'\\ufdd0\\nb\\n'");
    QTest::newRow("U+FDD1 ends a long line") << QStringLiteral("'a'*100001+'\\ufdd1\\nb\\n'");
    QTest::newRow("U+FDD0 in a short line before a long one")
        << QStringLiteral("'x\\ufdd0y\\n'+'a'*100001+'\\nb\\nc\\n'");
    QTest::newRow("U+FDD1 inside a long line")
        << QStringLiteral("'a'*150000+'\\ufdd1'+'b'*150000+'\\nlast\\n'");
    QTest::newRow("U+2029 and U+FDD0 between long lines")
        << QStringLiteral("'a'*100001+'\\u2029'+'b'*100001+'\\ufdd0\\nc\\n'");
}

// A long line is shown in pieces; the characters Qt breaks blocks
// at must break them there too, or the save loses them and the line breaks
// after them. Python writes the file and says what the save must give.
void TestDocumentEncoding::blockBreakInLongLineSaved()
{
    QFETCH(QString, text);
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        QSKIP("python3 is not installed");
    const QString path = QDir(folder->path()).filePath(QStringLiteral("long.txt"));
    const QString expectedPath = QDir(folder->path()).filePath(QStringLiteral("expected.txt"));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "t = eval(sys.argv[1])\n"
                                 "open(sys.argv[2], 'wb').write(t.encode())\n"
                                 "for c in '\\u2029\\ufdd0\\ufdd1':\n"
                                 "    t = t.replace(c, '\\n')\n"
                                 "open(sys.argv[3], 'wb').write(t.encode())\n"),
                  text, path, expectedPath});
    QVERIFY(python.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(python.exitCode(), 0);
    const QByteArray expected = fileBytes(expectedPath);

    useCodec("UTF-8");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QString question;
    {
        ModalDriver opening;
        opening.handle([&question](QWidget *box) {
            question = ModalDriver::textsOf(box);
            ModalDriver::clickButtonIn(box, QStringLiteral("Open"));
        });
        offeredNames << path;
        probe().open();
        expectAnswered(opening);
    }
    QVERIFY2(question.contains(QStringLiteral("turns every such character into a line break")), qPrintable(question));
    QVERIFY(editor()->showsPieces());

    questions->answerUtf8Mark(FileQuestions::Utf8Mark::Omit);
    probe().save();
    QCOMPARE(questions->pending(), 0);
    const QByteArray saved = fileBytes(path);
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    QVERIFY(probe().documentText() == QString::fromUtf8(expected));
}

void TestDocumentEncoding::commandLineOpenAsksToo()
{
    useCodec("ISO-8859-1");
    window->openFile(writeFile(QStringLiteral("old.txt"), "old"));
    useCodec("UTF-16LE");
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Cancel"));
    window->openFile(writeFile(QStringLiteral("odd.txt"), QByteArray("a\0\x29\x20", 4)));
    expectAnswered(driver);
    QCOMPARE(probe().documentText(), QStringLiteral("old"));
    QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
}

// Declining is not a failure to read: the entry stays in the recent list.
void TestDocumentEncoding::declinedRecentEntryKept()
{
    useCodec("UTF-8");
    const QString path = writeFile(QStringLiteral("odd.txt"), "a\xEF\xB7\x90" "b");
    probe().recentFiles().add(path);
    window->openFile(writeFile(QStringLiteral("other.txt"), "other"));
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Cancel"));
    probe().recentFiles().menu()->actions().first()->trigger();
    expectAnswered(driver);
    QCOMPARE(probe().documentText(), QStringLiteral("other"));
    QCOMPARE(QSettings().value(recentFilesKey).toStringList(), QStringList{path});
}

void TestDocumentEncoding::saveDifferenceAsked_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("open");

    QTest::newRow("EUC-JP three-byte code opened")
        << QByteArray("EUC-JP") << QByteArray("\xC6\xFC\xCB\xDC\n\x8F\xA2\xF1\n")
        << QStringLiteral("on line 2: the bytes 8F A2 F1 (U+2116 \u201C\u2116\u201D) would be written as AD E2.")
        << true;
    QTest::newRow("EUC-JP three-byte code declined")
        << QByteArray("EUC-JP") << QByteArray("\x8F\xA2\xF1")
        << QStringLiteral("on line 1: the bytes 8F A2 F1 (U+2116 \u201C\u2116\u201D) would be written as AD E2.")
        << false;
    // Only the bytes that change are quoted: the return to ASCII that a
    // line end needs.
    QTest::newRow("ISO-2022-JP return to ASCII before a line end")
        << QByteArray("ISO-2022-JP") << QByteArray("a\x1B(J~\nb\n")
        << QStringLiteral("on line 1: saving would add the bytes 1B 28 42.") << true;
    // The writer gives every UTF-16 and UTF-32 file a mark.
    const QString markAdded = QStringLiteral("The first difference is at its start: saving writes the byte order mark ");
    QTest::newRow("UTF-16LE without a mark")
        << QByteArray("UTF-16LE") << QByteArray("A\0", 2)
        << markAdded + QStringLiteral("FF FE, which the file does not begin with.") << true;
    QTest::newRow("UTF-16BE without a mark")
        << QByteArray("UTF-16BE") << QByteArray("\0A", 2)
        << markAdded + QStringLiteral("FE FF, which the file does not begin with.") << true;
    QTest::newRow("UTF-32LE without a mark")
        << QByteArray("UTF-32LE") << QByteArray("A\0\0\0", 4)
        << markAdded + QStringLiteral("FF FE 00 00, which the file does not begin with.") << false;
    QTest::newRow("empty UTF-16LE file")
        << QByteArray("UTF-16LE") << QByteArray()
        << markAdded + QStringLiteral("FF FE, which the file does not begin with.") << true;
    QTest::newRow("mixed line ends declined")
        << QByteArray("windows-1252") << QByteArray("a\nb\r\nc\rd")
        << QStringLiteral("on line 2: its line end CR LF (0D 0A) would be written as LF (0A)") << false;
}

// A file that a save would not give back byte for byte: the user hears where
// before the document is shown, and declining keeps the old one.
void TestDocumentEncoding::saveDifferenceAsked()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    QFETCH(bool, open);
    useCodec("ISO-8859-1");
    const QString old = writeFile(QStringLiteral("old.txt"), "old text");
    window->openFile(old);
    useCodec(codec);
    const QString path = writeFile(QStringLiteral("oneway.txt"), bytes);

    ModalDriver driver;
    QString message;
    driver.handle([&message, open](QWidget *window) {
        message = ModalDriver::textsOf(window);
        ModalDriver::clickButtonIn(window, open ? QStringLiteral("Open") : QStringLiteral("Cancel"));
    });
    offeredNames << path;
    probe().open();
    expectAnswered(driver);
    QVERIFY2(message.contains(QStringLiteral("Saving this file again in <b>") + QString::fromLatin1(codec)
                              + QStringLiteral("</b> would not give back every byte of it")),
             qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Do you want to open the file?")), qPrintable(message));

    if (open) {
        QCOMPARE(probe().currentFileName(), path);
        QCOMPARE(probe().documentText(), QTextCodec::codecForName(codec)->toUnicode(bytes));
        QVERIFY(!probe().documentModified());
        QCOMPARE(lastReadCodec, codec);
    } else {
        QCOMPARE(probe().documentText(), QStringLiteral("old text"));
        QCOMPARE(probe().currentFileName(), old);
        QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
    }
}

void TestDocumentEncoding::genericByteOrderKept_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("added");

    QTest::newRow("UTF-16, big-endian mark") << QByteArray("UTF-16") << QByteArray("\xFE\xFF\0A\0\n\0b", 8)
                                             << QByteArray("\0z", 2);
    QTest::newRow("UTF-16, lone big-endian mark") << QByteArray("UTF-16") << QByteArray("\xFE\xFF")
                                                  << QByteArray("\0z", 2);
    QTest::newRow("UTF-32, big-endian mark") << QByteArray("UTF-32") << QByteArray("\0\0\xFE\xFF\0\0\0A", 8)
                                             << QByteArray("\0\0\0z", 4);
    QTest::newRow("UTF-16, little-endian mark") << QByteArray("UTF-16") << QByteArray("\xFF\xFE" "A\0", 4)
                                                << QByteArray("z\0", 2);
    QTest::newRow("UTF-32, little-endian mark") << QByteArray("UTF-32") << QByteArray("\xFF\xFE\0\0" "A\0\0\0", 8)
                                                << QByteArray("z\0\0\0", 4);
}

// The generic codecs follow the file's mark when reading (the user keeps
// them by answering NO at the mark question); saving writes back the order
// they read, for the text as it was and for what is typed into it.
void TestDocumentEncoding::genericByteOrderKept()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, added);
    useCodec(codec);
    const QString path = writeFile(QStringLiteral("generic.txt"), bytes);
    questions->answerMark(false);
    window->openFile(path);
    QCOMPARE(questions->pending(), 0);
    QCOMPARE(probe().currentFileName(), path);
    QCOMPARE(lastReadCodec, codec);

    ModalDriver driver;
    probe().save();
    expectAnswered(driver);
    QCOMPARE(fileBytes(path), bytes);

    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("z"));
    probe().save();
    expectAnswered(driver);
    QCOMPARE(fileBytes(path), bytes + added);
}

void TestDocumentEncoding::lineEndsWrittenBack_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("asked");

    QTest::newRow("CR LF") << QByteArray("windows-1252") << QByteArray("a\r\nb\r\n")
                           << QByteArray("a\r\nb\r\nadded\r\nline") << false;
    QTest::newRow("CR") << QByteArray("macintosh") << QByteArray("a\rb\r") << QByteArray("a\rb\radded\rline") << false;
    QTest::newRow("mixed") << QByteArray("ISO-8859-1") << QByteArray("a\r\nb\n")
                           << QByteArray("a\nb\nadded\nline") << true;
    QTest::newRow("UTF-16BE CR LF") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF\0a\0\r\0\n", 8)
                                    << QByteArray("\xFE\xFF\0a\0\r\0\n\0a\0d\0d\0e\0d\0\r\0\n\0l\0i\0n\0e", 30)
                                    << false;
    // As iconv writes "a\u203E\r\nb\r\n": in ASCII again before each line end.
    QTest::newRow("ISO-2022-JP CR LF") << QByteArray("ISO-2022-JP") << QByteArray("a\x1B(J~\x1B(B\r\nb\r\n")
                                       << QByteArray("a\x1B(J~\x1B(B\r\nb\r\nadded\r\nline") << false;
}

// A file whose lines all end alike keeps that form through Save and Save As;
// lines the user adds get it too.
void TestDocumentEncoding::lineEndsWrittenBack()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QFETCH(bool, asked);
    useCodec(codec);
    const QString path = writeFile(QStringLiteral("doc.txt"), bytes);
    offeredNames << path;
    {
        // Mixed forms come back as LF alone, which the user is told first.
        ModalDriver opening;
        if (asked)
            opening.clickButton(QStringLiteral("Open"));
        probe().open();
        expectAnswered(opening);
    }
    QCOMPARE(probe().currentFileName(), path);
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("added\nline"));

    ModalDriver driver;
    probe().save();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(fileBytes(path), saved);

    const QString copy = QDir(folder->path()).filePath(QStringLiteral("copy.txt"));
    offeredNames << copy;
    probe().saveAs();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(fileBytes(copy), saved);
}

// After New nothing is known of a file: LF, whatever the document before had.
void TestDocumentEncoding::newDocumentUsesLf()
{
    useCodec("ISO-8859-1");
    window->openFile(writeFile(QStringLiteral("crlf.txt"), "a\r\nb\r\n"));
    ModalDriver driver;
    probe().newDocument();
    editor()->insertText(QStringLiteral("x\ny"));
    driver.handle([](QWidget *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->setChecked(true);
        ModalDriver::clickButtonIn(dialog, QStringLiteral("okButton"));
    });
    const QString path = QDir(folder->path()).filePath(QStringLiteral("new.txt"));
    offeredNames << path;
    probe().saveAs();
    expectAnswered(driver);
    QCOMPARE(fileBytes(path), QByteArray("x\ny"));
}

// Qt reads and writes Shift_JIS's user area, which the standard
// leaves to each maker and iconv refuses: the file opens as it is, and the
// save asks before it writes such bytes again.
void TestDocumentEncoding::outsideStandardAskedAtSave()
{
    useCodec("Shift_JIS");
    const QByteArray bytes("\x93\xFA\n\xF0\x40x\n");
    const QString path = writeFile(QStringLiteral("userarea.txt"), bytes);
    window->openFile(path);
    QCOMPARE(probe().currentFileName(), path);
    editor()->moveCursor(QTextCursor::End);
    editor()->insertText(QStringLiteral("y"));

    questions->answerSaveAnyway(false);
    probe().save();
    QCOMPARE(questions->asked().size(), 1);
    const QString warning = questions->asked().first().text;
    QVERIFY2(warning.contains(QStringLiteral("bytes outside the <b>Shift_JIS</b> standard")), qPrintable(warning));
    QVERIFY2(warning.contains(QStringLiteral("(U+E000) on line 2, written as F0 40.")), qPrintable(warning));
    QCOMPARE(fileBytes(path), bytes);
    QVERIFY(probe().documentModified());

    questions->answerSaveAnyway(true);
    probe().save();
    QCOMPARE(questions->pending(), 0);
    QCOMPARE(fileBytes(path), bytes + "y");
    QVERIFY(!probe().documentModified());
}

void TestDocumentEncoding::refusalPointsToReadableCodec_data()
{
    // A text and the encoding iconv writes it in, or bytes made by hand.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("requested");
    // False where no codec of the menus reads the bytes as text.
    QTest::addColumn<bool>("suggested");

    const QString french = QStringLiteral("Voix ambigu\u00EB d'un coeur qui, au z\u00E9phyr, pr\u00E9f\u00E8re les"
                                          " jattes de kiwis. O\u00F9 \u00EAtes-vous ? Tr\u00E8s bien, merci !\n");
    const QString german = QStringLiteral("Gr\u00FC\u00DFe aus M\u00FCnchen! \u00C4rger \u00FCber \u00D6l, na\u00EFve"
                                          " Fa\u00E7ade, 20\u00B0C und \u00BD Liter.\n");
    const QString quotes = QStringLiteral("\u201CDon\u2019t worry,\u201D she said \u2013 it\u2019s only \u20AC5\u2026"
                                          " \u00C7a co\u00FBte cher!\n");
    const QString russian = QStringLiteral("\u0428\u0438\u0440\u043E\u043A\u0430\u044F \u044D\u043B\u0435\u043A\u0442"
                                           "\u0440\u0438\u0444\u0438\u043A\u0430\u0446\u0438\u044F \u044E\u0436\u043D"
                                           "\u044B\u0445 \u0433\u0443\u0431\u0435\u0440\u043D\u0438\u0439.\n");
    const QString japanese = QStringLiteral("\u543E\u8F29\u306F\u732B\u3067\u3042\u308B\u3002\u540D\u524D\u306F\u307E"
                                            "\u3060\u7121\u3044\u3002\n\u3069\u3053\u3067\u751F\u308C\u305F\u304B"
                                            "\u3068\u3093\u3068\u898B\u5F53\u304C\u3064\u304B\u306C\u3002\n");
    const QByteArray none;
    // Two words are too few to tell a language, or random bytes, by.
    QTest::newRow("ISO-8859-1, 12 bytes") << QStringLiteral("caf\u00E9 na\u00EFve!\n") << QByteArray("ISO-8859-1")
                                          << none << QByteArray("UTF-8") << false;
    QTest::newRow("ISO-8859-1, 360 bytes") << french.repeated(3) << QByteArray("ISO-8859-1") << none
                                           << QByteArray("UTF-8") << true;
    QTest::newRow("ISO-8859-1, German") << german.repeated(4) << QByteArray("ISO-8859-1") << none
                                        << QByteArray("UTF-8") << true;
    QTest::newRow("windows-1252 quotes") << quotes.repeated(6) << QByteArray("WINDOWS-1252") << none
                                         << QByteArray("UTF-8") << true;
    QTest::newRow("KOI8-R") << russian.repeated(5) << QByteArray("KOI8-R") << none << QByteArray("UTF-8") << true;
    QTest::newRow("windows-1251") << russian.repeated(5) << QByteArray("WINDOWS-1251") << none << QByteArray("UTF-8")
                                  << true;
    QTest::newRow("Shift_JIS") << japanese.repeated(8) << QByteArray("SHIFT_JIS") << none << QByteArray("UTF-8")
                               << true;
    QTest::newRow("EUC-JP") << japanese.repeated(8) << QByteArray("EUC-JP") << none << QByteArray("UTF-8") << true;
    QTest::newRow("ISO-8859-1, 4 MiB")
        << QString(french.left(64).repeated(4 * 1024 * 1024 / 64 - 1) + QString(63, QLatin1Char('x')) + QLatin1Char('\n'))
        << QByteArray("ISO-8859-1") << none << QByteArray("UTF-8") << true;
    // UTF-16 and UTF-32 without a mark keep their suggestion.
    QTest::newRow("UTF-16LE without a mark") << french << QByteArray("UTF-16LE") << none << QByteArray("UTF-8") << true;
    QTest::newRow("UTF-16BE without a mark, Japanese") << japanese << QByteArray("UTF-16BE") << none
                                                       << QByteArray("UTF-8") << true;
    QTest::newRow("UTF-32LE without a mark") << french << QByteArray("UTF-32LE") << none << QByteArray("UTF-8")
                                             << true;
    // Saved in UTF-16LE, the file would gain a mark and lose its CR LF: no
    // codec writes it back.
    QTest::newRow("UTF-16LE without a mark, mixed line ends")
        << french + QStringLiteral("Fin.\r\n") << QByteArray("UTF-16LE") << none << QByteArray("UTF-8") << false;
    // Bytes of no known text: a table reads each as a character of its own,
    // but a symbol inside a word ("a\u20ACb") reads as no language, and
    // "a\u00ED\u00A0\u20ACb" is no word of one.
    QTest::newRow("a 80 b") << QString() << none << QByteArray("a\x80" "b\n") << QByteArray("UTF-8") << false;
    QTest::newRow("UTF-8 of a surrogate") << QString() << none << QByteArray("\x61\xED\xA0\x80\x62\x0A")
                                          << QByteArray("UTF-8") << false;
    // A stray byte after UTF-16: every reading holds NULs or is cut.
    QTest::newRow("UTF-16LE with a mark and a stray byte")
        << QString() << none << QByteArray("\xFF\xFE" "H\0i\0 \0t\0h\0e\0r\0e\0\xE9\0\n\0" "x", 21)
        << QByteArray("UTF-16LE") << false;
}

// A file the chosen codec refuses is pointed to the codec whose reading a
// user would recognise: iconv, reading the file in it, gives the text the
// file was made of; opened in it and saved, the file keeps its bytes.
void TestDocumentEncoding::refusalPointsToReadableCodec()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, requested);
    QFETCH(bool, suggested);
    if (QStandardPaths::findExecutable(QStringLiteral("iconv")).isEmpty())
        QSKIP("glibc's iconv program is not installed");
    if (!encoding.isEmpty())
        bytes = TextioTest::iconvOutput("UTF-8", encoding, text.toUtf8());
    const QString path = writeFile(QStringLiteral("refused.txt"), bytes);
    useCodec(requested);
    offeredNames << path;
    probe().open();
    QCOMPARE(questions->told().size(), 1);
    const FileFailure refusal = questions->told().first();
    QCOMPARE(refusal.kind(), FileFailure::CorruptInput);
    QCOMPARE(refusal.codecName(), requested);
    const QByteArray codec = refusal.suggestedCodec();
    QCOMPARE(!codec.isEmpty(), suggested);
    if (!suggested)
        return;
    const bool markAdded = refusal.markAdded();
    QTextCodec *reading = QTextCodec::codecForName(codec);
    if (encoding.isEmpty()) {
        // One character for each byte.
        QCOMPARE(reading->toUnicode(bytes).size(), bytes.size());
    } else {
        // The generic UTF-16 and UTF-32 read a file without a mark in this
        // machine's order, where iconv takes big-endian.
        QByteArray iconvName = codec;
        if (codec == "UTF-16" || codec == "UTF-32")
            iconvName += QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "LE" : "BE";
        QVERIFY2(TextioTest::iconvOutput(iconvName, "UTF-8", bytes) == text.toUtf8(), codec.constData());
    }

    useCodec(codec);
    {
        ModalDriver driver;
        if (markAdded)
            driver.clickButton(QStringLiteral("Open"));
        offeredNames << path;
        probe().open();
        expectAnswered(driver);
    }
    QCOMPARE(probe().currentFileName(), path);
    // A large file goes in a slice at a time, and its save waits for it.
    QTRY_VERIFY(!editor()->isLoading());
    if (codec == "UTF-8")
        questions->answerUtf8Mark(FileQuestions::Utf8Mark::Omit);
    probe().save();
    QCOMPARE(questions->pending(), 0);
    const QByteArray saved = fileBytes(path);
    QVERIFY(saved.endsWith(bytes));
    QCOMPARE(saved.size() > bytes.size(), markAdded);
}

TESSORA_TEST(TestDocumentEncoding)
#include "tst_documentencoding.moc"
