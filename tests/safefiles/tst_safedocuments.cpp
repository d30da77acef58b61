/*
 * Tests the main window for long-line files, pastes, word walks, recent files and stored geometry.
 * Each test opens a new window that reports file failures to a FileQuestionsStub and shows no
 * encoding reminder, with both read and write codecs set to ISO-8859-1. Long-line files must open
 * in editable pieces and save back byte for byte, and pastes must reach a document shown in
 * pieces. A large paste must finish when no dictionary is active, and WordWalk::lastWordStart is
 * checked on a small text. Recent entries are checked after failed opens, and a stored window
 * geometry must be checked before it is used.
 */
#include "../app/windowfixture.h"
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "filequestionsstub.h"
#include "modaldriver.h"
#include "programstate.h"
#include "spellchecker.h"
#include "testregistry.h"
#include "wordwalk.h"
#include "queuedevents.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The main window's side: long lines opened read-only and saved whole, the
// paste walk, recent documents kept on decoding failures, and a stored window
// geometry that is checked before use.
class TestSafeDocuments : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void longLineFileOpensEditableAndSavesWhole();
    void pasteIntoLongLinesGoesIn();
    void largePasteWithoutDictionary();
    void walkEndsAtLastWordStart_data();
    void walkEndsAtLastWordStart();
    void recentEntryKeptUnlessUnopenable_data();
    void recentEntryKeptUnlessUnopenable();
    void unusableStoredGeometryIgnored_data();
    void unusableStoredGeometryIgnored();

private:
    // Created before each window and deleted only after it closes, so the window never reports to
    // a deleted stub.
    FileQuestionsStub *questions = nullptr;
};

namespace {

// Latin-1 maps each byte to one character, so the 0xE9 bytes in the fixtures decode and are
// written back unchanged.
const QByteArray latin1 = QByteArrayLiteral("ISO-8859-1");

} // namespace

void TestSafeDocuments::initTestCase()
{
    useProgramSettings();
}

void TestSafeDocuments::init()
{
    // The stub must exist before the window that is given it.
    questions = new FileQuestionsStub;
    QVERIFY(openWindow(WindowOptions().fileQuestionsTo(questions).noEncodingReminder()));
    probe().codecMenus()->setReadCodec(latin1);
    probe().codecMenus()->setWriteCodec(latin1);
}

void TestSafeDocuments::cleanup()
{
    // The window is closed before the stub is deleted, never the other way round.
    closeWindow();
    delete questions;
    questions = nullptr;
}

// A file with a line longer than a piece opens in pieces without a word,
// editable, and saves with the line whole.
void TestSafeDocuments::longLineFileOpensEditableAndSavesWhole()
{
    // "caf\xE9 au lait " is 13 bytes, so repeating it pieceLength * 3 / 13 times gives a line of
    // about three pieces.
    const QByteArray line = QByteArray("caf\xE9 au lait ").repeated(QarnBasicTextEdit::pieceLength * 3 / 13);
    const QByteArray bytes = "first\n" + line + "\nlast\n";
    const QString file = writeFile(QStringLiteral("long.txt"), bytes);
    ModalDriver driver;
    window->openFile(file);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(!editor()->isLoading());
    handleQueuedEvents();
    expectAnswered(driver);
    QVERIFY(editor()->showsPieces());
    QVERIFY(!editor()->isReadOnly());
    // The blocks are "first", the pieces, "last" and the empty block after the final line feed, so
    // more than 4 means at least two pieces.
    QVERIFY(editor()->blockCount() > 4);

    // The file is removed first, so the bytes compared can only come from this save.
    QVERIFY(QFile::remove(file));
    QVERIFY(probe().documentSaver().writeDocument(file));
    QCOMPARE(fileBytes(file), bytes);
}

void TestSafeDocuments::pasteIntoLongLinesGoesIn()
{
    // 3 * pieceLength + 1 bytes is over the limit, so the document opens in pieces; the paste goes
    // in at the cursor's start, before the x's.
    const QByteArray line(QarnBasicTextEdit::pieceLength * 3 + 1, 'x');
    window->openFile(writeFile(QStringLiteral("long.txt"), line));
    window->show();
    QVERIFY(editor()->showsPieces());
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    MainWindowProbe(*window).action("actionPaste")->trigger();
    QCOMPARE(editor()->joinedText(), QStringLiteral("pasted") + QString::fromLatin1(line));
    QVERIFY(editor()->showsPieces());
    QVERIFY(editor()->textInteractionFlags() & Qt::TextEditable);
}

// 1.5 MB of words: with no dictionary the walk has nothing to check and the
// paste ends at once (before, it froze the window for over a minute).
void TestSafeDocuments::largePasteWithoutDictionary()
{
    probe().spelling()->setActiveDictionaries({});
    // 23 characters times 65000 lines is about 1.5 million characters.
    const QString text = QStringLiteral("alpha beta gamma delta\n").repeated(65000);
    QApplication::clipboard()->setText(text);
    MainWindowProbe(*window).action("actionPaste")->trigger();
    QCOMPARE(editor()->toPlainText(), text);
    // After the paste, the cursor must be at 0 and the editor's full interaction flags must be
    // back.
    QCOMPARE(editor()->textCursor().position(), 0);
    QCOMPARE(editor()->textInteractionFlags(), Qt::TextEditorInteraction);
}

void TestSafeDocuments::walkEndsAtLastWordStart_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("last");
    // "hello, world\nfoo bar": words start at 0, 7, 13 and 17.
    QTest::newRow("whole text") << 0 << 20 << 17;
    QTest::newRow("into the second paragraph") << 0 << 16 << 13;
    // A word start equal to "to" still counts, so the range includes its end.
    QTest::newRow("up to a word start") << 0 << 13 << 13;
    QTest::newRow("from inside a word") << 2 << 12 << 7;
    // With no word start after "from", the result is "from" itself; an empty range does the same.
    QTest::newRow("no word start after from") << 18 << 20 << 18;
    QTest::newRow("empty range") << 5 << 5 << 5;
}

// Undo and Redo leave the cursor where the walk ended.
void TestSafeDocuments::walkEndsAtLastWordStart()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, last);
    editor()->setDocumentText(QStringLiteral("hello, world\nfoo bar"));
    QCOMPARE(WordWalk::lastWordStart(editor()->document(), from, to), last);
}

void TestSafeDocuments::recentEntryKeptUnlessUnopenable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("not valid in the read encoding") << QStringLiteral("undecodable") << true;
    QTest::newRow("deleted") << QStringLiteral("deleted") << false;
    QTest::newRow("now a named pipe") << QStringLiteral("pipe") << false;
}

void TestSafeDocuments::recentEntryKeptUnlessUnopenable()
{
    QFETCH(QString, kind);
    QFETCH(bool, kept);
    const QString file = writeFile(QStringLiteral("recent.txt"), "recent\n");
    probe().recentFiles().add(file);
    // An undecodable file gets bytes that are not valid UTF-8 and is read as UTF-8. The other
    // kinds delete the file, and the pipe kind puts a FIFO in its place.
    if (kind == QLatin1String("undecodable")) {
        writeFixture(file, "caf\xC3(\n");
        probe().codecMenus()->setReadCodec("UTF-8");
    } else {
        QVERIFY(QFile::remove(file));
        if (kind == QLatin1String("pipe"))
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    }
    // The single recent entry is the first action; triggering it opens the file.
    probe().recentFiles().menu()->actions().first()->trigger();
    QCOMPARE(questions->told().size(), 1);
    // A decoding failure is told as CorruptInput and keeps the entry. A file that cannot be opened
    // is told as a plain Message and loses its entry, both in settings and in the menu.
    QCOMPARE(questions->told().first().kind(), kept ? FileFailure::CorruptInput : FileFailure::Message);
    QCOMPARE(QSettings().value(recentFilesKey).toStringList().contains(file), kept);
    QCOMPARE(probe().recentFiles().menu()->actions().size(), kept ? 1 : 0);
}

void TestSafeDocuments::unusableStoredGeometryIgnored_data()
{
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<bool>("garbage");
    QTest::newRow("93 x 177") << QRect(20, 20, 93, 177) << false;
    QTest::newRow("off every screen") << QRect(30000, 30000, 700, 400) << false;
    QTest::newRow("not a geometry") << QRect() << true;
    QTest::newRow("usable") << QRect(10, 40, 640, 420) << false;
}

void TestSafeDocuments::unusableStoredGeometryIgnored()
{
    QFETCH(QRect, stored);
    QFETCH(bool, garbage);
    // Bytes that are not a saved geometry at all; every other row stores a real saveGeometry of a
    // widget placed at the stored rectangle.
    QByteArray geometry = QByteArrayLiteral("\x01\xD9\xD0\xCB garbage");
    if (!garbage) {
        QWidget other;
        other.setGeometry(stored);
        geometry = other.saveGeometry();
    }
    // The key is the main window's settings group followed by "/geometry".
    QSettings().setValue(settingsGroups.value(QStringLiteral("mainwindow")) + QStringLiteral("/geometry"), geometry);
    const QSize defaultSize = window->size();
    MainWindowProbe(*window).loadSettings();

    const QSize minimum(400, 300);
    // Whatever was stored, the window must end at least 400 x 300 and overlap the primary screen's
    // available area.
    QVERIFY2(window->width() >= minimum.width() && window->height() >= minimum.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(window->frameGeometry()));
    // The usable 640 x 420 geometry must be restored exactly. A stored width below the minimum,
    // such as 93, must leave the size the window opened with; the off-screen row is only held to
    // the checks above.
    if (stored.width() == 640)
        QCOMPARE(window->size(), stored.size());
    else if (!garbage && stored.width() < minimum.width())
        QCOMPARE(window->size(), defaultSize);
}

TESSORA_TEST(TestSafeDocuments)
#include "tst_safedocuments.moc"
