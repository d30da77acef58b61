// What the open and save commands do about the characters the editor cannot
// hold and about a file's line ends.
#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "programstate.h"
#include "testregistry.h"

#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

class TestDocumentEncoding : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void blockBreakCharacterAsked_data();
    void blockBreakCharacterAsked();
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

private:
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    QarnBasicTextEdit *editor() const { return MainWindowProbe(*window).editor(); }
    void useCodec(const QByteArray &codec);

    QTemporaryDir *folder = nullptr;
    MainWindow *window = nullptr;
    QStringList offeredNames;
};

void TestDocumentEncoding::initTestCase()
{
    useProgramSettings();
}

void TestDocumentEncoding::init()
{
    QSettings().clear();
    folder = new QTemporaryDir;
    QVERIFY(folder->isValid());
    window = new MainWindow;
    QCoreApplication::processEvents();
    window->showEncodingReminder = false;
    offeredNames.clear();
    const auto chooser = [this](QWidget *, const QString &, const QString &, const QString &) {
        return offeredNames.isEmpty() ? QString() : offeredNames.takeFirst();
    };
    window->openFileNameChooser = chooser;
    window->saveFileNameChooser = chooser;
}

void TestDocumentEncoding::cleanup()
{
    delete window;
    window = nullptr;
    delete folder;
    folder = nullptr;
    lastReadCodec = QByteArrayLiteral("NONE");
}

QString TestDocumentEncoding::writeFile(const QString &name, const QByteArray &bytes) const
{
    return writeFixture(QDir(folder->path()).filePath(name), bytes);
}

// Read and written in one codec, so saving asks no encoding question.
void TestDocumentEncoding::useCodec(const QByteArray &codec)
{
    MainWindowProbe probe(*window);
    probe.setReadCodec(codec);
    probe.setWriteCodec(codec);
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
    window->on_actionOpen_triggered();
    expectAnswered(driver);
    QVERIFY2(message.contains(QStringLiteral("the character ") + named + QStringLiteral(" on line 2")),
             qPrintable(message));

    if (open) {
        QCOMPARE(window->documentText(), firstLine + QStringLiteral("\ntwo \n three\n"));
        QCOMPARE(window->currentFileName, path);
        QVERIFY(window->documentModified);
        QCOMPARE(lastReadCodec, QByteArray("UTF-8"));
    } else {
        QCOMPARE(window->documentText(), QStringLiteral("old text"));
        QCOMPARE(window->currentFileName, old);
        QVERIFY(!window->documentModified);
        QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
    }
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

// A long line is shown in pieces; the characters the toolkit breaks blocks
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
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);
    const QByteArray expected = fileBytes(expectedPath);

    useCodec("UTF-8");
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QString question;
    QString notice;
    {
        ModalDriver opening;
        opening.handle([&question](QWidget *box) {
            question = ModalDriver::textsOf(box);
            ModalDriver::clickButtonIn(box, QStringLiteral("Open"));
        });
        opening.handle([&notice](QWidget *box) {
            notice = ModalDriver::textsOf(box);
            ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
        });
        offeredNames << path;
        window->on_actionOpen_triggered();
        expectAnswered(opening);
    }
    QVERIFY2(question.contains(QStringLiteral("turns every such character into a line break")), qPrintable(question));
    QVERIFY2(notice.contains(QStringLiteral("too long to be edited")), qPrintable(notice));
    QVERIFY(editor()->showsPieces());

    ModalDriver saving;
    saving.clickButton(QStringLiteral("No"));
    window->on_actionSave_triggered();
    expectAnswered(saving);
    const QByteArray saved = fileBytes(path);
    QCOMPARE(saved.size(), expected.size());
    QVERIFY(saved == expected);
    QVERIFY(window->documentText() == QString::fromUtf8(expected));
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
    QCOMPARE(window->documentText(), QStringLiteral("old"));
    QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
}

// Declining is not a failure to read: the entry stays in the recent list.
void TestDocumentEncoding::declinedRecentEntryKept()
{
    useCodec("UTF-8");
    const QString path = writeFile(QStringLiteral("odd.txt"), "a\xEF\xB7\x90" "b");
    window->updateRecentFiles(path);
    window->openFile(writeFile(QStringLiteral("other.txt"), "other"));
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Cancel"));
    window->recentDocumentsMenu->actions().first()->trigger();
    expectAnswered(driver);
    QCOMPARE(window->documentText(), QStringLiteral("other"));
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
    window->on_actionOpen_triggered();
    expectAnswered(driver);
    QVERIFY2(message.contains(QStringLiteral("Saving this file again in <b>") + QString::fromLatin1(codec)
                              + QStringLiteral("</b> would not give back every byte of it")),
             qPrintable(message));
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Do you want to open the file?")), qPrintable(message));

    if (open) {
        QCOMPARE(window->currentFileName, path);
        QCOMPARE(window->documentText(), QTextCodec::codecForName(codec)->toUnicode(bytes));
        QVERIFY(!window->documentModified);
        QCOMPARE(lastReadCodec, codec);
    } else {
        QCOMPARE(window->documentText(), QStringLiteral("old text"));
        QCOMPARE(window->currentFileName, old);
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
    {
        ModalDriver opening;
        opening.clickButton(QStringLiteral("noButton"));
        window->openFile(path);
        expectAnswered(opening);
    }
    QCOMPARE(window->currentFileName, path);
    QCOMPARE(lastReadCodec, codec);

    ModalDriver driver;
    window->on_actionSave_triggered();
    expectAnswered(driver);
    QCOMPARE(fileBytes(path), bytes);

    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("z"));
    window->on_actionSave_triggered();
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
        window->on_actionOpen_triggered();
        expectAnswered(opening);
    }
    QCOMPARE(window->currentFileName, path);
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("added\nline"));

    ModalDriver driver;
    window->on_actionSave_triggered();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(fileBytes(path), saved);

    const QString copy = QDir(folder->path()).filePath(QStringLiteral("copy.txt"));
    offeredNames << copy;
    window->on_actionSave_as_triggered();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(fileBytes(copy), saved);
}

// After New nothing is known of a file: LF, whatever the document before had.
void TestDocumentEncoding::newDocumentUsesLf()
{
    useCodec("ISO-8859-1");
    window->openFile(writeFile(QStringLiteral("crlf.txt"), "a\r\nb\r\n"));
    ModalDriver driver;
    window->on_actionNew_triggered();
    editor()->insertPlainText(QStringLiteral("x\ny"));
    driver.handle([](QWidget *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("currentRadioButton"))->setChecked(true);
        ModalDriver::clickButtonIn(dialog, QStringLiteral("okButton"));
    });
    const QString path = QDir(folder->path()).filePath(QStringLiteral("new.txt"));
    offeredNames << path;
    window->on_actionSave_as_triggered();
    expectAnswered(driver);
    QCOMPARE(fileBytes(path), QByteArray("x\ny"));
}

TESSORA_TEST(TestDocumentEncoding)
#include "tst_documentencoding.moc"
