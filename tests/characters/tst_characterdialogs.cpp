// The character dialogs on a bare window: each grid action opens its block,
// a chosen character comes out once, and the closing window a closed grid
// leaves goes with the grid, whatever happens to the window meanwhile.
#include "../app/apptestsupport.h"
#include "characterdialogs.h"
#include "charactertestsupport.h"
#include "closemessagedialog.h"
#include "fontcharacterdialog.h"
#include "insertunicodedialog.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <memory>

class TestCharacterDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gridOfAction_data();
    void gridOfAction();
    void otherActionOpensNothing();
    void closingWindowGoesWithGrid();
    void nextGridReplacesClosingWindow();
    void windowDeletedWhileGridOpen();
    void deleteGridsLeavesNothing();
    void insertUnicode_data();
    void insertUnicode();

private:
    // Runs the grid of the action named `actionName`; `handler` answers it.
    void runGrid(const QString &actionName, const ModalDriver::Handler &handler);
    QList<CloseMessageDialog *> closingWindows() const;

    QWidget *window = nullptr;
    CharacterDialogs *dialogs = nullptr;
    std::unique_ptr<QSignalSpy> chosen;
};

namespace {

QTableWidget *tableOf(QWidget *grid)
{
    return grid->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

void clickCell(QWidget *grid, int row, int column)
{
    QTest::mouseClick(tableOf(grid)->cellWidget(row, column), Qt::LeftButton);
}

void clickClose(QWidget *grid)
{
    QTest::mouseClick(grid->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
}

} // namespace

void TestCharacterDialogs::initTestCase()
{
    gridTestFamily();
}

void TestCharacterDialogs::init()
{
    window = new QWidget;
    dialogs = new CharacterDialogs(window, [] { return gridTestFont(20); });
    chosen = std::make_unique<QSignalSpy>(dialogs, &CharacterDialogs::codePointChosen);
}

void TestCharacterDialogs::cleanup()
{
    chosen.reset();
    if (dialogs)
        dialogs->deleteGrids();
    delete window;
    window = nullptr;
    dialogs = nullptr;
}

void TestCharacterDialogs::runGrid(const QString &actionName, const ModalDriver::Handler &handler)
{
    QAction action;
    action.setObjectName(actionName);
    ModalDriver driver;
    driver.handle(handler);
    dialogs->runGrid(&action);
    expectAnswered(driver);
}

QList<CloseMessageDialog *> TestCharacterDialogs::closingWindows() const
{
    return window->findChildren<CloseMessageDialog *>(QString(), Qt::FindDirectChildrenOnly);
}

// Blocks whose names are spelt alike but for a word or a letter: a slip in
// the table opens the block next to the one asked for.
void TestCharacterDialogs::gridOfAction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("Misc Symbols, Symbols menu") << "actionMisc_Symbols" << "2B00" << 0x2B00;
    QTest::newRow("Misc Symbols, Miscellaneous menu") << "actionMisc_Symbols_2" << "2600" << 0x2600;
    QTest::newRow("Arrows") << "actionArrows_2" << "2190" << 0x2190;
    QTest::newRow("Arrows-A") << "actionArrows_A" << "27F0" << 0x27F0;
    QTest::newRow("Math Symbols-B") << "actionMath_Symbols_B" << "2980" << 0x2980;
    QTest::newRow("editor font") << "actionCurrent_Font" << "003C" << 0x3C;
}

void TestCharacterDialogs::gridOfAction()
{
    QFETCH(QString, action);
    QFETCH(QString, firstCell);
    QFETCH(int, codePoint);
    QString tip;
    runGrid(action, [&](QWidget *grid) {
        QVERIFY(qobject_cast<FontCharacterDialog *>(grid));
        QCOMPARE(grid->parentWidget(), window);
        tip = tableOf(grid)->cellWidget(0, 0)->toolTip();
        clickCell(grid, 0, 0);
        clickClose(grid);
    });
    QCOMPARE(tip, cellToolTip(firstCell));
    QCOMPARE(chosen->size(), 1);
    QCOMPARE(chosen->first().first().toInt(), codePoint);
}

void TestCharacterDialogs::otherActionOpensNothing()
{
    QAction action;
    action.setObjectName(QStringLiteral("actionInsert_Unicode"));
    ModalDriver driver;
    dialogs->runGrid(&action);
    QCoreApplication::processEvents();
    expectAnswered(driver);
    QVERIFY(driver.seen().isEmpty());
    QVERIFY(closingWindows().isEmpty());
}

// The closing window shows until the grid is gone, and goes with it.
void TestCharacterDialogs::closingWindowGoesWithGrid()
{
    QPointer<QWidget> grid;
    runGrid(QStringLiteral("actionArrows_2"), [&](QWidget *dialog) {
        grid = dialog;
        clickClose(dialog);
    });
    QVERIFY(grid);
    QCOMPARE(closingWindows().size(), 1);
    const QPointer<CloseMessageDialog> closing = closingWindows().first();
    QVERIFY(closing->isVisible());
    QTRY_VERIFY(!grid);
    QVERIFY(!closing);
}

// A grid closed while the last one's closing window is still up replaces
// that window: one at a time, and none once both grids are gone.
void TestCharacterDialogs::nextGridReplacesClosingWindow()
{
    runGrid(QStringLiteral("actionArrows_A"), [](QWidget *grid) { clickClose(grid); });
    QCOMPARE(closingWindows().size(), 1);
    const QPointer<CloseMessageDialog> first = closingWindows().first();
    runGrid(QStringLiteral("actionArrows_B"), [](QWidget *grid) { clickClose(grid); });
    QVERIFY(!first);
    QCOMPARE(closingWindows().size(), 1);
    QTRY_VERIFY(window->findChildren<FontCharacterDialog *>().isEmpty());
    QTRY_VERIFY(closingWindows().isEmpty());
}

// The window, and the dialogs with it, go while a grid is open: the run
// comes back without touching either.
void TestCharacterDialogs::windowDeletedWhileGridOpen()
{
    const QPointer<CharacterDialogs> owned(dialogs);
    QPointer<QWidget> grid;
    runGrid(QStringLiteral("actionArrows_2"), [&](QWidget *dialog) {
        grid = dialog;
        delete window;
        window = nullptr;
        dialogs = nullptr;
    });
    QVERIFY(!grid);
    QVERIFY(!owned);
}

// As at the end of the program: the window goes before a closed grid's
// deferred deletion has run; the grid and its closing window go first.
void TestCharacterDialogs::deleteGridsLeavesNothing()
{
    QPointer<QWidget> grid;
    runGrid(QStringLiteral("actionArrows_2"), [&](QWidget *dialog) {
        grid = dialog;
        clickClose(dialog);
    });
    QVERIFY(grid);
    const QPointer<CloseMessageDialog> closing = closingWindows().value(0);
    QVERIFY(closing);
    dialogs->deleteGrids();
    QVERIFY(!grid);
    QVERIFY(!closing);
}

void TestCharacterDialogs::insertUnicode_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("codePoints");
    QTest::newRow("OK") << "OKButton" << QList<int>{0x20AC};
    QTest::newRow("cancelled") << "cancelButton" << QList<int>{};
}

void TestCharacterDialogs::insertUnicode()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, codePoints);
    ModalDriver driver;
    driver.handle([&](QWidget *dialog) {
        QVERIFY(qobject_cast<InsertUnicodeDialog *>(dialog));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("0x20AC"));
        QVERIFY(ModalDriver::clickButtonIn(dialog, button));
    });
    dialogs->runInsertUnicode();
    expectAnswered(driver);
    QList<int> given;
    for (const QList<QVariant> &signal : *chosen)
        given << signal.first().toInt();
    QCOMPARE(given, codePoints);
    QTRY_VERIFY(!window->findChild<InsertUnicodeDialog *>());
}

TESSORA_TEST(TestCharacterDialogs)

#include "tst_characterdialogs.moc"
