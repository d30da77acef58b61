#include "apptestsupport.h"
#include "windowfixture.h"
#include "modaldriver.h"
#include "programstate.h"
#include "testregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// Save and Save As as the window runs them: its title and recent documents,
// a new document's encoding, the To Encoding pop-up over the window, and a
// conversion from end to end. The encoding questions one by one are tested
// on the saver alone.
class TestSaveCommands : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void equalCodecsAskNothing();
    void newDocumentAsksForEncoding();
    void toEncodingPopsUpOnWindow();
    void cancelledSaveAsChangesNothing();
    void endToEndConversion();
    void dialogsOpenOverTheWindow_data();
    void dialogsOpenOverTheWindow();

private:
    void loadLatin1Document(const QByteArray &writeCodec);
    void typeText(const QString &text) const;
    void chooseInMenu(const char *menuName, const QString &entry) const;
};

namespace {

const QByteArray latin1 = QByteArrayLiteral("ISO-8859-1");
// "café" as read from disk, and the "ü" every test types behind it.
const QByteArray latin1Bytes = QByteArrayLiteral("caf\xe9");
const QByteArray editedLatin1 = QByteArrayLiteral("caf\xe9\xfc");

} // namespace

void TestSaveCommands::initTestCase()
{
    useProgramSettings();
}

void TestSaveCommands::init()
{
    QVERIFY(openWindow(WindowOptions().fileDialogStandIns()));
}

void TestSaveCommands::cleanup()
{
    closeWindow();
}

// "café" read as Latin-1, with "ü" typed behind it.
void TestSaveCommands::loadLatin1Document(const QByteArray &writeCodec)
{
    probe().codecMenus()->setReadCodec(latin1);
    probe().codecMenus()->setWriteCodec(writeCodec);
    window->openFile(writeFile(QStringLiteral("doc.txt"), latin1Bytes));
    QCOMPARE(lastReadCodec, latin1);
    typeText(QStringLiteral("\u00fc"));
    QVERIFY(probe().documentModified());
}

// Key events carrying the text, as a keyboard would send them; QTest's own
// key clicks only know Latin-1.
void TestSaveCommands::typeText(const QString &text) const
{
    QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(editor(), &press);
        QApplication::sendEvent(editor(), &release);
    }
}

void TestSaveCommands::chooseInMenu(const char *menuName, const QString &entry) const
{
    QMenu *menu = MainWindowProbe(*window).menu(menuName);
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
}

void TestSaveCommands::equalCodecsAskNothing()
{
    loadLatin1Document(latin1);
    const QString title = window->windowTitle();
    ModalDriver driver;
    probe().save();
    expectAnswered(driver);
    QCOMPARE(fileBytes(probe().currentFileName()), editedLatin1);
    QVERIFY(!probe().documentModified());
    QVERIFY(!editor()->document()->isModified());
    QVERIFY(!probe().documentSaver().saveCancelled());
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(QSettings().value(recentFilesKey).toStringList(), QStringList{probe().currentFileName()});

    // A further edit makes closing ask again.
    typeText(QStringLiteral("!"));
    driver.clickButton(QStringLiteral("Cancel"));
    QVERIFY(!window->close());
    expectAnswered(driver);
}

// A new document has no read encoding: Save As asks for one with its own
// dialog, and every later Save pops up To Encoding, also after the document
// got a name.
void TestSaveCommands::newDocumentAsksForEncoding()
{
    probe().codecMenus()->setWriteCodec(latin1);
    probe().newDocument();
    typeText(QStringLiteral("caf\u00e9"));
    const QString target = path(QStringLiteral("new.txt"));
    offeredSaveNames << target;

    // One driver per step: a driver does not answer the window it answered
    // last again, and every step pops up the same menu.
    {
        ModalDriver driver;
        QString offered;
        driver.handle([&offered](QWidget *dialog) {
            auto *current = dialog->findChild<QRadioButton *>(QStringLiteral("currentRadioButton"));
            offered = current->text();
            current->setChecked(true);
            ModalDriver::clickButtonIn(dialog, QStringLiteral("OK"));
        });
        probe().save();
        expectAnswered(driver);
        QCOMPARE(driver.seen(), QStringList{"New Write Encoding Selection"});
        QCOMPARE(offered, QStringLiteral("Use the current encoding of ISO-8859-1"));
    }
    QCOMPARE(fileBytes(target), latin1Bytes);
    QCOMPARE(probe().currentFileName(), target);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessora Text Editor: ") + target);
    QCOMPARE(lastReadCodec, QByteArray("NONE"));

    {
        ModalDriver driver;
        QMenu *popUp = nullptr;
        driver.handle([&popUp](QWidget *menu) {
            popUp = qobject_cast<QMenu *>(menu);
            ModalDriver::clickButtonIn(menu, QStringLiteral("UTF-16LE"));
        });
        probe().save();
        expectAnswered(driver);
        QCOMPARE(popUp, probe().codecMenus()->convertToMenu());
    }
    QCOMPARE(fileBytes(target), QByteArray("\xff\xfe" "c\x00" "a\x00" "f\x00\xe9\x00", 10));

    // Dismissing the pop-up still writes, in the codec as it was.
    typeText(QStringLiteral("!"));
    {
        ModalDriver driver;
        driver.pressEscape();
        probe().save();
        expectAnswered(driver);
    }
    QCOMPARE(probe().encoding().writeCodec(), QByteArray("UTF-16LE"));
    QCOMPARE(fileBytes(target), QByteArray("\xff\xfe" "c\x00" "a\x00" "f\x00\xe9\x00!\x00", 12));

    {
        ModalDriver driver;
        driver.handle([](QWidget *dialog) {
            dialog->findChild<QRadioButton *>(QStringLiteral("chooseRadioButton"))->setChecked(true);
            ModalDriver::clickButtonIn(dialog, QStringLiteral("OK"));
        });
        driver.clickButton(QStringLiteral("UTF-16BE"));
        offeredSaveNames << target;
        probe().saveAs();
        expectAnswered(driver);
    }
    QCOMPARE(fileBytes(target), QByteArray("\xfe\xff\x00" "c\x00" "a\x00" "f\x00\xe9\x00!", 12));

    {
        ModalDriver driver;
        driver.clickButton(QStringLiteral("CANCEL"));
        probe().saveAs();
        expectAnswered(driver);
    }
    QVERIFY(probe().documentSaver().saveCancelled());
    QCOMPARE(saveDialogs, 2);
}

// QMenu::exec() without a position would open the menu at the screen's
// corner, away from the window. The full menu fills this test screen, so a
// few entries stand for it.
void TestSaveCommands::toEncodingPopsUpOnWindow()
{
    emit probe().codecMenus()->convertToMenu()->aboutToShow();
    const QList<QAction *> entries = probe().codecMenus()->convertToMenu()->actions();
    for (int i = 3; i < entries.size(); ++i)
        probe().codecMenus()->convertToMenu()->removeAction(entries.at(i));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window->setGeometry(QRect(screen.center(), screen.size() / 3));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QRect shown;
    ModalDriver driver;
    driver.handle([&shown](QWidget *menu) {
        shown = menu->geometry();
        menu->close();
    });
    probe().codecMenus()->popUpConvertToMenu(window);
    expectAnswered(driver);
    const QPoint offset = shown.center() - window->geometry().center();
    QVERIFY2(offset.manhattanLength() < 4, qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
}

void TestSaveCommands::cancelledSaveAsChangesNothing()
{
    loadLatin1Document(latin1);
    const QString name = probe().currentFileName();
    const QString title = window->windowTitle();
    const QStringList before = QSettings().value(recentFilesKey).toStringList();
    ModalDriver driver;
    probe().saveAs();
    expectAnswered(driver);
    QCOMPARE(saveDialogs, 1);
    QCOMPARE(probe().currentFileName(), name);
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(probe().documentModified());
    QVERIFY(editor()->document()->isModified());
    QCOMPARE(QSettings().value(recentFilesKey).toStringList(), before);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"doc.txt"});
    QCOMPARE(fileBytes(name), latin1Bytes);
}

// As a user would: a windows-1252 file opened through Read File Encoding,
// edited, saved as UTF-16LE through CONVERT, and read back.
void TestSaveCommands::endToEndConversion()
{
    const QString source = writeFile(QStringLiteral("cp1252.txt"), "Price: 10\x80 \x93quoted\x94\n");
    const QString target = path(QStringLiteral("utf16.txt"));
    const QString expected = QStringLiteral("Price: 10\u20ac \u201cquoted\u201d\n\u20ac and \u00fc");

    chooseInMenu("menuRead_File_Encoding", QStringLiteral("windows-1252"));
    offeredOpenNames << source;
    ModalDriver driver;
    driver.clickButton(QStringLiteral("OK"));
    probe().open();
    expectAnswered(driver);
    typeText(QStringLiteral("\u20ac and \u00fc"));
    QCOMPARE(editor()->toPlainText(), expected);

    chooseInMenu("menuWrite_File_Encoding", QStringLiteral("UTF-16LE"));
    offeredSaveNames << target;
    driver.clickButton(QStringLiteral("CONVERT"));
    probe().saveAs();
    expectAnswered(driver);
    QCOMPARE(driver.seen().last(), QStringLiteral("Save As options"));

    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {"-f", "UTF-8", "-t", "UTF-16LE"});
    QVERIFY2(iconv.waitForStarted(), "iconv is needed for this test");
    iconv.write(expected.toUtf8());
    iconv.closeWriteChannel();
    QVERIFY(iconv.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(iconv.exitCode(), 0);
    QCOMPARE(fileBytes(target), QByteArray("\xff\xfe") + iconv.readAllStandardOutput());
    QCOMPARE(fileBytes(source), QByteArray("Price: 10\x80 \x93quoted\x94\n"));

    probe().newDocument();
    chooseInMenu("menuRead_File_Encoding", QStringLiteral("UTF-16LE"));
    offeredOpenNames << target;
    driver.clickButton(QStringLiteral("OK"));
    probe().open();
    expectAnswered(driver);
    QCOMPARE(editor()->toPlainText(), expected);
    QCOMPARE(lastReadCodec, QByteArray("UTF-16LE"));
}

TESSORA_TEST(TestSaveCommands)
void TestSaveCommands::dialogsOpenOverTheWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::newRow("save encoding options") << "actionSave" << "Save edit data";
    QTest::newRow("save as encoding options") << "actionSave_as" << "Save As options";
    QTest::newRow("save request") << "actionNew" << "Save Request Dialog";
}

// The questions a save asks open over the window whose document they are
// about, not in the middle of the screen or at its corner. The window is
// put where the screen's middle is far from its own.
void TestSaveCommands::dialogsOpenOverTheWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    loadLatin1Document("UTF-8");
    window->setGeometry(QRect(230, 170, 560, 420));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);
    const QPoint windowCentre = window->frameGeometry().center();
    QVERIFY((windowCentre - window->screen()->availableGeometry().center()).manhattanLength() > 100);

    QString shownTitle;
    QRect shownFrame;
    ModalDriver driver;
    driver.handle([&](QWidget *shown) {
        shownTitle = shown->windowTitle();
        shownFrame = shown->frameGeometry();
        shown->close();
    });
    MainWindowProbe(*window).action(qPrintable(action))->trigger();
    expectAnswered(driver);
    QCOMPARE(shownTitle, title);
    QVERIFY2(window->screen()->availableGeometry().contains(shownFrame), "the test's window is placed for room");
    const QPoint off = shownFrame.center() - windowCentre;
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2 off the window's centre").arg(off.x()).arg(off.y())));
}

#include "tst_savecommands.moc"
