#include "../textio/textiotestutil.h"
#include "apptestsupport.h"
#include "windowfixture.h"
#include "modaldriver.h"
#include "testregistry.h"
#include "queuedevents.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <qpa/qwindowsysteminterface.h>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

// A large file shows its start at once and goes in a slice at a time while
// the window answers: what the window does meanwhile, the text once it is
// all in, and a file that cannot fit the memory, refused before it is read.
class TestDocumentLoad : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textAsTheFileHoldsIt_data();
    void textAsTheFileHoldsIt();
    void commandsActOnTheWholeText_data();
    void commandsActOnTheWholeText();
    void keysTypedMeanwhileFollow();
    void saveWritesTheWholeText_data();
    void saveWritesTheWholeText();
    void anotherDocumentStopsTheLoad_data();
    void anotherDocumentStopsTheLoad();
    void placesStillToCome_data();
    void placesStillToCome();
    void fileTooBigRefused_data();
    void fileTooBigRefused();

private:
    void useCodec(const QByteArray &codec);
    void showWindow();
    void runCommand(const QString &command);

    int previews = 0;
    // The characters the document held when the print dialog or preview
    // was run.
    int printedCharacters = -1;
};

namespace {

const QByteArray latin1 = QByteArrayLiteral("ISO-8859-1");

// Lines of one to a dozen words in ISO-8859-1, `bytes` of them or a little
// more; `seed` makes another text of the same kind.
QByteArray latinLines(int bytes, int seed = 1, const QByteArray &lineEnd = "\n")
{
    static const char *const words[] = {"caf\xE9", "na\xEFve", "lorem", "ipsum", "dolor", "sit", "amet",
                                        "\xFC" "ber", "r\xE9sum\xE9", "fa\xE7" "ade", "quick", "brown"};
    QRandomGenerator random(seed);
    QByteArray text;
    text.reserve(bytes + 200);
    while (text.size() < bytes) {
        const int count = 1 + int(random.bounded(12));
        for (int w = 0; w < count; ++w) {
            if (w)
                text += ' ';
            text += words[random.bounded(int(sizeof words / sizeof *words))];
        }
        text += lineEnd;
    }
    return text;
}

// Lines longer than the editor shows whole, between short ones: each shown
// in pieces, the slices the text goes in by ending between them.
QByteArray longLatinLines()
{
    QByteArray text;
    for (int i = 0; i < 12; ++i) {
        text += "short line " + QByteArray::number(i) + '\n';
        text += QByteArray("caf\xE9 au lait ").repeated(250000 / 13 + i * 997);
        text += '\n';
    }
    return text;
}

// The same in UTF-16LE with a mark: long lines of letters and characters
// above U+FFFF with no space to break at, so that no piece may end inside
// a surrogate pair.
QByteArray longUtf16Lines()
{
    QString text;
    for (int i = 0; i < 10; ++i) {
        text += QStringLiteral("line %1\n").arg(i);
        text += QString::fromUtf8("ab\xF0\x9F\x98\x80").repeated(60000 + i * 331);
        text += QLatin1Char('\n');
    }
    return QByteArray("\xFF\xFE") + TextioTest::iconvOutput("UTF-8", "UTF-16LE", text.toUtf8());
}

QByteArray cyrillicLines()
{
    const QString line = QString::fromUtf8("\xD1\x81\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB6\xD0\xB5 \xD0\xB5\xD1\x89\xD1\x91 "
                                           "\xD1\x8D\xD1\x82\xD0\xB8\xD1\x85 \xD0\xBC\xD1\x8F\xD0\xB3\xD0\xBA\xD0\xB8\xD1\x85\n");
    QString text;
    text.reserve(3000000 + line.size() + 12);
    for (int i = 0; text.size() < 3000000; ++i) {
        text += QString::number(i);
        text += QLatin1Char(' ');
        text += line;
    }
    return TextioTest::iconvOutput("UTF-8", "WINDOWS-1251", text.toUtf8());
}

// The file's text as iconv reads it, its line ends made LF and without a
// byte order mark: what the editor is to hold.
QString textOfFile(const QByteArray &bytes, const QByteArray &codec)
{
    bool converted = false;
    QString text = QString::fromUtf8(TextioTest::iconvOutput(codec, "UTF-8", bytes, &converted));
    if (!converted)
        return QStringLiteral("<iconv failed>");
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

void selectFirst(QPlainTextEdit *editor, int length)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(length, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

} // namespace

void TestDocumentLoad::initTestCase()
{
    useProgramSettings();
}

void TestDocumentLoad::init()
{
    QVERIFY(openWindow(WindowOptions().fileDialogStandIns()));
    useCodec(latin1);
    probe().showEncodingReminder() = false;
    previews = 0;
    printedCharacters = -1;
    probe().printSetup().dialogRunner() = [this](QDialog &) {
        ++previews;
        printedCharacters = editor()->document()->characterCount() - 1;
        return 0;
    };
}

void TestDocumentLoad::cleanup()
{
    qunsetenv("TESSORA_AVAILABLE_MEMORY");
    closeWindow();
}

void TestDocumentLoad::useCodec(const QByteArray &codec)
{
    probe().codecMenus()->setReadCodec(codec);
    probe().codecMenus()->setWriteCodec(codec);
}

void TestDocumentLoad::showWindow()
{
    window->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
}

void TestDocumentLoad::textAsTheFileHoldsIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("pieces");
    QTest::newRow("ordinary lines") << latinLines(3000000) << latin1 << false;
    QTest::newRow("CR LF line ends") << latinLines(3000000, 2, "\r\n") << latin1 << false;
    QTest::newRow("windows-1251") << cyrillicLines() << QByteArray("windows-1251") << false;
    QTest::newRow("long lines in pieces") << longLatinLines() << latin1 << true;
    QTest::newRow("long lines of surrogate pairs in pieces") << longUtf16Lines() << QByteArray("UTF-16LE") << true;
}

// Once it is all in, the text is the file's as iconv decodes it, one
// unmodified state without an undo step, numbered by its lines however its
// long lines were cut into pieces and the pieces into slices; saved, it
// gives back every byte of the file.
void TestDocumentLoad::textAsTheFileHoldsIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codec);
    QFETCH(bool, pieces);
    TestRegistry::expectNoModalWindows();
    const QString expected = textOfFile(bytes, codec);
    useCodec(codec);
    const QString path = writeFile(QStringLiteral("loaded.txt"), bytes);
    window->openFile(path);
    QCOMPARE(editor()->showsPieces(), pieces);
    QVERIFY(editor()->isLoading());
    QTRY_VERIFY(!editor()->isLoading());

    QVERIFY(editor()->joinedText() == expected);
    QTextDocument *document = editor()->document();
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(!document->isModified());
    QVERIFY(!probe().documentModified());
    const int lines = expected.count(QLatin1Char('\n')) + 1;
    QCOMPARE(editor()->lineNumber(document->lastBlock()), lines);
    QCOMPARE(editor()->pieceBreaks().size(), document->blockCount() - lines);
    QCOMPARE(editor()->pieceBreaks().isEmpty(), !pieces);

    QVERIFY(QFile::remove(path));
    QVERIFY(probe().documentSaver().writeDocument(path));
    QVERIFY(fileBytes(path) == bytes);
}

void TestDocumentLoad::commandsActOnTheWholeText_data()
{
    // The command, and whether it leaves the rest of the text to go in as
    // before (it moves the cursor or the view only).
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("leavesLoadGoing");
    for (const char *command : {"typing", "Backspace", "Delete key", "Cut", "Paste", "Edit Delete", "To Upper Case",
                                "Date and time", "code point", "Replace All", "Select All and Copy",
                                "Copy up to the end", "Find past the end", "Print Preview"})
        QTest::newRow(command) << QString::fromLatin1(command) << false;
    for (const char *command : {"Page Down", "Ctrl+End", "Shift+Ctrl+End", "the scroll bar"})
        QTest::newRow(command) << QString::fromLatin1(command) << true;
}

void TestDocumentLoad::runCommand(const QString &command)
{
    MainWindowProbe probe(*window);
    if (command == QLatin1String("typing"))
        QTest::keyClicks(editor(), QStringLiteral("xyz"));
    else if (command == QLatin1String("Backspace"))
        QTest::keyClick(editor(), Qt::Key_Backspace);
    else if (command == QLatin1String("Delete key"))
        QTest::keyClick(editor(), Qt::Key_Delete);
    else if (command == QLatin1String("Cut"))
        probe.call("on_actionCut_triggered");
    else if (command == QLatin1String("Paste"))
        probe.call("on_actionPaste_triggered");
    else if (command == QLatin1String("Edit Delete"))
        probe.call("on_actionDelete_triggered");
    else if (command == QLatin1String("To Upper Case"))
        probe.call("on_actionTo_Upper_Case_triggered");
    else if (command == QLatin1String("Date and time"))
        probe.call("on_actionDate_Time_triggered");
    else if (command == QLatin1String("code point"))
        QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, 0x263A)));
    else if (command == QLatin1String("Replace All"))
        probe.replaceAll(QStringLiteral("lorem"), QStringLiteral("LOREM"), true, false);
    else if (command == QLatin1String("Select All and Copy")) {
        QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
        probe.call("on_actionCopy_triggered");
    } else if (command == QLatin1String("Copy up to the end")) {
        QTextCursor from = editor()->textCursor();
        from.setPosition(40);
        editor()->setTextCursor(from);
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        probe.call("on_actionCopy_triggered");
    } else if (command == QLatin1String("Find past the end"))
        probe.findNext(QStringLiteral("zebra"), true, false, true);
    else if (command == QLatin1String("Print Preview"))
        probe.call("on_actionPrint_Preview_triggered");
    else if (command == QLatin1String("Page Down"))
        QTest::keyClick(editor(), Qt::Key_PageDown);
    else if (command == QLatin1String("Ctrl+End"))
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    else if (command == QLatin1String("Shift+Ctrl+End"))
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    else if (command == QLatin1String("the scroll bar"))
        editor()->verticalScrollBar()->setValue(editor()->verticalScrollBar()->maximum());
    else
        QFAIL(qPrintable(QStringLiteral("no such command: ") + command));
}

// While the text goes in, a command that needs more of it than is in (an
// edit, typing included, Select All, a copy up to the end, a search past
// what is in, printing) has the rest put in first, without a word, and acts
// as on a document opened whole: its edit is one undo step, whose undo
// gives back the file's text. Moving about the text leaves the rest to go
// in as before.
void TestDocumentLoad::commandsActOnTheWholeText()
{
    QFETCH(QString, command);
    QFETCH(bool, leavesLoadGoing);
    TestRegistry::expectNoModalWindows();
    showWindow();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    // More than goes in at once, by half as much again.
    const QByteArray bytes = latinLines(1500000) + "the zebra at the end\n";
    const QString whole = textOfFile(bytes, latin1);
    window->openFile(writeFile(QStringLiteral("loading.txt"), bytes));
    QVERIFY(editor()->isLoading());
    selectFirst(editor(), 40);
    runCommand(command);
    if (QTest::currentTestFailed())
        return;
    if (leavesLoadGoing) {
        QVERIFY(editor()->isLoading());
        QTRY_VERIFY(!editor()->isLoading());
        QVERIFY(editor()->joinedText() == whole);
        QVERIFY(!editor()->document()->isUndoAvailable());
        return;
    }
    QVERIFY(!editor()->isLoading());
    const QString rest = whole.mid(40);
    QString expected = whole;
    if (command == QLatin1String("typing"))
        expected = QStringLiteral("xyz") + rest;
    else if (command == QLatin1String("Backspace") || command.contains(QLatin1String("Delete")))
        expected = rest;
    else if (command == QLatin1String("Cut"))
        expected = rest;
    else if (command == QLatin1String("Paste"))
        expected = QStringLiteral("pasted") + rest;
    else if (command == QLatin1String("To Upper Case"))
        expected = whole.left(40).toUpper() + rest;
    else if (command == QLatin1String("code point"))
        expected = QString(QChar(0x263A)) + rest;
    else if (command == QLatin1String("Replace All"))
        expected = QString(whole).replace(QLatin1String("lorem"), QLatin1String("LOREM"));
    const QString text = editor()->joinedText();
    if (command == QLatin1String("Date and time"))
        QVERIFY(text.size() > rest.size() && text.endsWith(rest));
    else
        QVERIFY2(text == expected, qPrintable(QStringLiteral("%1 characters, %2 expected").arg(text.size()).arg(expected.size())));

    const QString copied = QGuiApplication::clipboard()->text();
    if (command == QLatin1String("Cut"))
        QCOMPARE(copied, whole.left(40));
    else if (command == QLatin1String("Select All and Copy"))
        QVERIFY2(copied == whole, qPrintable(QStringLiteral("%1 characters copied").arg(copied.size())));
    else if (command == QLatin1String("Copy up to the end"))
        QVERIFY2(copied == whole.mid(40), qPrintable(QStringLiteral("%1 characters copied").arg(copied.size())));
    if (command == QLatin1String("Find past the end")) {
        QCOMPARE(editor()->textCursor().selectionStart(), int(whole.indexOf(QLatin1String("zebra"))));
        QCOMPARE(editor()->textCursor().selectedText(), QStringLiteral("zebra"));
    }
    if (command == QLatin1String("Print Preview")) {
        QCOMPARE(previews, 1);
        QCOMPARE(printedCharacters, int(whole.size()));
    }
    // An edit is one step; its undo gives back the file's text, and the
    // load left no step of its own.
    if (text != whole || command == QLatin1String("Date and time")) {
        QVERIFY(probe().documentModified());
        probe().action("actionUndo")->trigger();
        QVERIFY(editor()->joinedText() == whole);
        QVERIFY(!editor()->document()->isUndoAvailable());
    } else {
        QVERIFY(!editor()->document()->isUndoAvailable());
        QVERIFY(!probe().documentModified());
    }
}

// The key that asks for the rest goes in once the rest is in, and the keys
// typed while the rest goes in wait for it and follow, in order: none is
// lost.
void TestDocumentLoad::keysTypedMeanwhileFollow()
{
    TestRegistry::expectNoModalWindows();
    showWindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    editor()->setFocus();
    const QByteArray bytes = latinLines(3000000, 2);
    const QString whole = textOfFile(bytes, latin1);
    window->openFile(writeFile(QStringLiteral("typed.txt"), bytes));
    QVERIFY(editor()->isLoading());
    // Keys the platform delivers while the rest goes in, as a user's would
    // come in: to the window that has the keyboard then.
    bool typed = false;
    const QMetaObject::Connection meanwhile
        = connect(editor(), &QarnBasicTextEdit::loadAppended, this, [this, &typed] {
              if (std::exchange(typed, true))
                  return;
              for (const QChar key : {QLatin1Char('b'), QLatin1Char('c')}) {
                  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                          QGuiApplication::focusWindow(), type, Qt::Key_A + (key.unicode() - 'a'), Qt::NoModifier, key);
              }
          });
    QTest::keyClick(editor(), Qt::Key_A);
    disconnect(meanwhile);
    QVERIFY(typed);
    QVERIFY(!editor()->isLoading());
    QTRY_COMPARE(editor()->joinedText().left(3), QStringLiteral("abc"));
    QVERIFY(editor()->joinedText() == QStringLiteral("abc") + whole);
}

void TestDocumentLoad::saveWritesTheWholeText_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Save") << false;
    QTest::newRow("Save As") << true;
}

// A save asked for while the text goes in puts the rest in and writes the
// whole text at once, without a word. Nothing of it is left waiting: another
// file opened next is neither written nor asked about.
void TestDocumentLoad::saveWritesTheWholeText()
{
    QFETCH(bool, saveAs);
    TestRegistry::expectNoModalWindows();
    const QByteArray bytes = latinLines(3000000, 3);
    const QString path = writeFile(QStringLiteral("whole.txt"), bytes);
    window->openFile(path);
    QVERIFY(editor()->isLoading());
    QVERIFY(QFile::remove(path));
    const QString target = saveAs ? this->path(QStringLiteral("copy.txt")) : path;
    offeredSaveNames << target;
    if (saveAs)
        probe().saveAs();
    else
        probe().save();
    QVERIFY(!editor()->isLoading());
    QVERIFY(fileBytes(target) == bytes);
    QCOMPARE(probe().currentFileName(), target);
    QVERIFY(!probe().documentModified());
    QCOMPARE(saveDialogs, saveAs ? 1 : 0);

    const QByteArray nextBytes = latinLines(2500000, 9);
    const QString next = writeFile(QStringLiteral("next.txt"), nextBytes);
    QVERIFY(QFile::remove(target));
    offeredOpenNames << next;
    probe().open();
    QVERIFY(editor()->isLoading());
    QTRY_VERIFY(!editor()->isLoading());
    handleQueuedEvents();
    QVERIFY(!QFile::exists(target));
    QVERIFY(fileBytes(next) == nextBytes);
    QCOMPARE(saveDialogs, saveAs ? 1 : 0);
    QCOMPARE(probe().currentFileName(), next);
}

void TestDocumentLoad::anotherDocumentStopsTheLoad_data()
{
    QTest::addColumn<QString>("next");
    QTest::newRow("New") << QStringLiteral("new");
    QTest::newRow("a short file opened") << QStringLiteral("short");
    QTest::newRow("another long file opened") << QStringLiteral("long");
    QTest::newRow("the window closed") << QStringLiteral("close");
}

// New, an Open or closing the window while a text goes in stops it: nothing
// of it comes after, and the next document is as any other, one state that
// takes edits and records them.
void TestDocumentLoad::anotherDocumentStopsTheLoad()
{
    QFETCH(QString, next);
    TestRegistry::expectNoModalWindows();
    showWindow();
    window->openFile(writeFile(QStringLiteral("first.txt"), latinLines(3000000, 4)));
    QVERIFY(editor()->isLoading());
    QByteArray nextBytes;
    if (next == QLatin1String("new")) {
        probe().newDocument();
    } else if (next == QLatin1String("close")) {
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        delete window;
        window = nullptr;
        QCoreApplication::processEvents();
        return;
    } else {
        nextBytes = next == QLatin1String("short") ? latinLines(2000, 5) : latinLines(2500000, 6);
        offeredOpenNames << writeFile(QStringLiteral("next.txt"), nextBytes);
        probe().open();
    }
    QTRY_VERIFY(!editor()->isLoading());
    QTRY_VERIFY(editor()->pendingLayoutsFrom() < 0);
    QCoreApplication::processEvents();
    QVERIFY(editor()->joinedText() == textOfFile(nextBytes, latin1));
    QTextDocument *document = editor()->document();
    QVERIFY(!document->isUndoAvailable());
    QVERIFY(!document->isModified());
    QVERIFY(!probe().documentModified());
    QTest::keyClicks(editor(), QStringLiteral("x"));
    QVERIFY(document->isUndoAvailable());
    QVERIFY(probe().documentModified());
}

void TestDocumentLoad::placesStillToCome_data()
{
    // The line to go to, from 1 (0 for Ctrl+End, -1 for the last line of
    // text, -2 for none but the scroll bar's end once the text is in), and
    // whether the cursor is moved away before the text is in.
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("movedAway");
    QTest::newRow("Ctrl+End") << 0 << false;
    QTest::newRow("Go To Line, a line still to come") << -1 << false;
    QTest::newRow("Go To Line, a line already in") << 10 << false;
    QTest::newRow("Go To Line, then the cursor moved away") << -1 << true;
    QTest::newRow("the scroll bar, once the text is in") << -2 << false;
}

// Ctrl+End goes where the end of the text will be and stays at the end as
// the text comes in; Go To Line offers every line of the file and goes to
// one still to come once it is in, unless the cursor has been moved away
// meanwhile. The place is shown. The text that went in out of view reaches
// the scroll bar: its end shows the last line.
void TestDocumentLoad::placesStillToCome()
{
    QFETCH(int, line);
    QFETCH(bool, movedAway);
    showWindow();
    const QByteArray bytes = latinLines(3000000, 7);
    const int lines = bytes.count('\n') + 1;
    window->openFile(writeFile(QStringLiteral("places.txt"), bytes));
    QVERIFY(editor()->isLoading());
    int expectedBlock = lines - 1;
    if (line == -2) {
        QScrollBar *bar = editor()->verticalScrollBar();
        const int before = bar->maximum();
        QTRY_VERIFY(!editor()->isLoading());
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > before);
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        const QPoint bottom(1, editor()->viewport()->height() - 2);
        QCOMPARE(editor()->cursorForPosition(bottom).blockNumber(), expectedBlock);
        return;
    }
    if (line == 0) {
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(editor()->textCursor().atEnd());
        QVERIFY(editor()->textCursor().blockNumber() > 0);
    } else {
        const int target = line < 0 ? lines - 1 : line;
        expectedBlock = movedAway ? 0 : target - 1;
        int offered = 0;
        ModalDriver driver;
        driver.handle([&offered, target](QWidget *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            if (!input) {
                dialog->close();
                return;
            }
            offered = input->intMaximum();
            input->setIntValue(target);
            input->accept();
        });
        probe().action("actionGo_To_Line")->trigger();
        expectAnswered(driver);
        QCOMPARE(offered, lines);
        if (movedAway)
            QTest::keyClick(editor(), Qt::Key_Home, Qt::ControlModifier);
    }
    QTRY_VERIFY(!editor()->isLoading());
    QCoreApplication::processEvents();
    QCOMPARE(editor()->textCursor().blockNumber(), expectedBlock);
    if (line == 0)
        QVERIFY(editor()->textCursor().atEnd());
    QVERIFY(editor()->viewport()->rect().contains(editor()->cursorRect().center()));
}

void TestDocumentLoad::fileTooBigRefused_data()
{
    // The file, its codec, its lines as counted here, and the memory free.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<bool>("refused");
    const qint64 mega = 1000 * 1000;
    const QByteArray shortLine = "abcd";
    QTest::newRow("lines ending in LF") << QByteArray(shortLine + '\n').repeated(200000) << latin1 << 200000 << 50 * mega
                                        << true;
    QTest::newRow("lines ending in CR") << QByteArray(shortLine + '\r').repeated(200000) << latin1 << 200000 << 50 * mega
                                        << true;
    QTest::newRow("lines ending in CR LF") << QByteArray(shortLine + "\r\n").repeated(200000) << latin1 << 200000
                                           << 50 * mega << true;
    // With a byte order mark, as UTF-16 files are saved.
    const QByteArray mark = "\xFF\xFE";
    QTest::newRow("UTF-16 lines") << mark + TextioTest::iconvOutput("UTF-8", "UTF-16LE", "abcd\n").repeated(200000)
                                  << QByteArray("UTF-16LE") << 200000 << 50 * mega << true;
    // Every character holds a byte 0A: counted as bytes, the lines would be
    // four times as many, and far too many for the memory.
    QTest::newRow("UTF-16 lines of Gurmukhi, fitting")
        << mark
               + TextioTest::iconvOutput("UTF-8", "UTF-16LE", QString::fromUtf8("\xE0\xA8\x85\xE0\xA8\x86\xE0\xA8\x87\n").toUtf8())
                     .repeated(50000)
        << QByteArray("UTF-16LE") << 50000 << 50 * mega << false;
    QTest::newRow("lines ending in LF, fitting") << QByteArray(shortLine + '\n').repeated(200000) << latin1 << 200000
                                                 << 400 * mega << false;
}

// Each line takes the document some hundred bytes besides its characters:
// a file whose lines cannot fit the memory free is refused before the
// document is made, however its lines end, with a message naming its lines
// and the memory free, and the document open stays; one that fits opens.
void TestDocumentLoad::fileTooBigRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, codec);
    QFETCH(int, lines);
    QFETCH(qint64, available);
    QFETCH(bool, refused);
    useCodec(codec);
    editor()->setDocumentText(QStringLiteral("the text open before"));
    qputenv("TESSORA_AVAILABLE_MEMORY", QByteArray::number(available));
    const QString path = writeFile(QStringLiteral("many lines.txt"), bytes);
    QString message;
    QString paragraph;
    {
        ModalDriver driver;
        if (refused) {
            driver.handle([&message, &paragraph](QWidget *box) {
                message = ModalDriver::textsOf(box).simplified();
                if (auto *messageBox = qobject_cast<QMessageBox *>(box))
                    paragraph = messageBox->text();
                ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
            });
        }
        window->openFile(path);
        expectAnswered(driver);
    }
    if (!refused) {
        QCOMPARE(probe().currentFileName(), path);
        QTRY_VERIFY(!editor()->isLoading());
        QVERIFY(editor()->joinedText() == textOfFile(bytes, codec));
        return;
    }
    QVERIFY2(paragraph.startsWith(QStringLiteral("<p style=\"font-size:12pt;\">")), qPrintable(paragraph));
    const QLocale locale;
    for (const QString &part : {QStringLiteral("The file is too large to open:"),
                                QStringLiteral(" in %1 lines ").arg(locale.toString(lines)),
                                QStringLiteral("needs about "),
                                QStringLiteral("but only %1 is free.").arg(locale.formattedDataSize(available))})
        QVERIFY2(message.contains(part), qPrintable(message + QStringLiteral(" lacks ") + part));
    QVERIFY(probe().currentFileName().isEmpty());
    QCOMPARE(editor()->joinedText(), QStringLiteral("the text open before"));
}

TESSORA_TEST(TestDocumentLoad)
#include "tst_documentload.moc"
