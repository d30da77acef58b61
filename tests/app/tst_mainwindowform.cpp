/*
 * Checks the main window form as its constructor leaves it, before settings load. It covers which
 * actions and menus exist, the order of menu bar titles, menu and tool bar entries, texts and
 * tooltips, enabled and checked states, and keyboard shortcuts. init opens a fresh window for
 * every test and cleanup closes it, so a shown window or loaded settings never carry over into the
 * next test. Entries are compared as lists built by entriesOf, so order and separators are part of
 * each expectation. Shortcuts are compared with the platform bindings of QKeySequence, except the
 * fixed keys of Go To Line and Exit.
 */
#include "apptestsupport.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The form as the user meets it: actions, menus, their order, the tool bar
// and the states right after construction.
class TestMainWindowForm : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void objectCounts();
    void menuBarOrder();
    void menuContents_data();
    void menuContents();
    void toolBarContents();
    void mnemonicDisplay();
    void actionStatesAfterConstruction_data();
    void actionStatesAfterConstruction();
    void recentDocumentsHidden();
    void standardKeys_data();
    void standardKeys();
    void findNextLeavesGoToLineKey();
    void exitIsTwoStrokes();
};

namespace {

// Entries of a menu or tool bar: object names, "sep" for a separator, and
// the menu's object name for a submenu.
QStringList entriesOf(const QList<QAction *> &actions)
{
    // Entries without an object name come out as "", as the File row expects right after
    // actionOpen.
    QStringList entries;
    // Separators are tested first, then submenus, so a submenu is listed under its menu's object
    // name and not under the name of its menu action.
    for (const QAction *action : actions) {
        if (action->isSeparator())
            entries << QStringLiteral("sep");
        else if (action->menu())
            entries << action->menu()->objectName();
        else
            entries << action->objectName();
    }
    return entries;
}

} // namespace

void TestMainWindowForm::initTestCase()
{
    useProgramSettings();
}

// The window as its constructor leaves it: the settings are not loaded.
void TestMainWindowForm::init()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
}

void TestMainWindowForm::cleanup()
{
    closeWindow();
}

void TestMainWindowForm::objectCounts()
{
    // Only actions found by object name count, so an action renamed in the form fails here even if
    // its menu entry still shows.
    const QStringList names = {"actionNew", "actionOpen", "actionSave", "actionSave_as",
        "actionPrint", "actionExit", "actionUndo", "actionRedo", "actionCut", "actionCopy",
        "actionPaste", "actionSelect_All", "actionReplace", "actionGo_To_Line", "actionDate_Time",
        "actionFont", "actionWord_Wrap", "actionAbout", "action_blank_2", "actionHeader_Footer",
        "actionDelete", "actionHighlight", "actionPrint_Options", "actionFind_Next",
        "actionPrint_Preview", "actionCurrent_Font", "actionGeneral_Punctuation_2",
        "actionSuperscripts_and_Subscripts_2", "actionCurrency_Symbols_2",
        "actionLetterlike_Symbols_2", "actionNumber_Forms_2", "actionArrows_2",
        "actionMathematical_Operators_2", "actionMiscellaneous_Technical_2",
        "actionControl_Pictures_2", "actionEnclosed_Alphanumerics_2", "actionBox_Drawing_2",
        "actionBlock_Elements_2", "actionGeometric_Shapes_2", "actionMisc_Symbols",
        "actionMath_Symbols_A", "actionDingbats", "actionArrows_A", "actionBraille_Patterns",
        "actionArrows_B", "actionMath_Symbols_B", "actionMath_Operators_Sup",
        "actionMisc_Symbols_2", "actionIdeographic_Characters", "actionInsert_Date_Time",
        "actionShop", "actionInsert_Unicode", "actionCheck_Spelling", "actionEnable_RT_Spelling",
        "actionUser_Dictionary", "actionTo_Lower_Case", "actionTo_Upper_Case",
        "actionUpdate_Ignore_Words", "actionUpdate_User_Dictionary", "actionContent_Search",
        "actionVideo_Tutorial", "actionFeedback", "actionUpdate"};
    // The list is checked against itself: a dropped name changes the count, and a doubled name
    // changes the set size while the count stays 63.
    QCOMPARE(names.size(), 63);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 63);
    // QVERIFY2 prints the missing name as the failure message.
    for (const QString &name : names)
        QVERIFY2(window->findChild<QAction *>(name), qPrintable(name));

    const QStringList menus = {"menuFile", "menuRead_File_Encoding", "menuWrite_File_Encoding",
        "menuConvert", "menuEdit", "menuInsert_Character", "menuGeneral", "menuSymbols",
        "menuMath", "menuMiscellaneous", "menuFormat", "menuHelp", "menuInsert", "menuSupport",
        "menuOptions", "menuSelect_Dictionary"};
    // menuInsert_HTML_Entity is not listed, because the form does not hold it.
    QCOMPARE(menus.size(), 16);
    for (const QString &name : menus)
        QVERIFY2(window->findChild<QMenu *>(name), qPrintable(name));
}

void TestMainWindowForm::menuBarOrder()
{
    QStringList titles;
    // Titles are compared as text, so none of them may carry an ampersand mnemonic.
    for (const QAction *action : window->menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles, QStringList({"File", "Edit", "Insert", "Options", "Format", "Support",
                                  "Help"}));
}

void TestMainWindowForm::menuContents_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");

    // Recent Documents and its separator come from the constructor.
    QTest::newRow("File") << "menuFile"
        << QStringList{"actionNew", "menuConvert", "sep", "actionOpen", "", "sep", "actionSave",
                       "actionSave_as", "sep", "actionPrint_Preview", "actionPrint_Options",
                       "actionPrint", "sep", "sep", "menuRead_File_Encoding", "sep", "sep",
                       "menuWrite_File_Encoding", "sep", "sep", "actionExit"};
    // Every separator counts, so two separators in a row appear as two "sep" entries, as in the
    // File row above.
    QTest::newRow("Edit") << "menuEdit"
        << QStringList{"actionUndo", "actionRedo", "sep", "actionCut", "actionCopy",
                       "actionPaste", "actionDelete", "sep", "actionReplace", "actionFind_Next",
                       "actionHighlight", "sep", "actionGo_To_Line", "sep", "actionSelect_All",
                       "actionDate_Time", "menuInsert_Character"};
    // The HTML entity menu comes from the constructor.
    QTest::newRow("Insert Character") << "menuInsert_Character"
        << QStringList{"actionInsert_Unicode", "menuInsert_HTML_Entity", "actionCurrent_Font",
                       "menuGeneral", "menuSymbols", "menuMath", "menuMiscellaneous"};
    QTest::newRow("General") << "menuGeneral"
        << QStringList{"actionGeneral_Punctuation_2", "actionSuperscripts_and_Subscripts_2",
                       "actionNumber_Forms_2", "actionEnclosed_Alphanumerics_2",
                       "actionGeometric_Shapes_2"};
    QTest::newRow("Symbols") << "menuSymbols"
        << QStringList{"actionCurrency_Symbols_2", "actionLetterlike_Symbols_2",
                       "actionArrows_2", "actionArrows_A", "actionArrows_B",
                       "actionBox_Drawing_2", "actionBlock_Elements_2", "actionMisc_Symbols"};
    QTest::newRow("Math") << "menuMath"
        << QStringList{"actionMathematical_Operators_2", "actionMath_Operators_Sup",
                       "actionMath_Symbols_A", "actionMath_Symbols_B"};
    QTest::newRow("Miscellaneous") << "menuMiscellaneous"
        << QStringList{"actionMiscellaneous_Technical_2", "actionMisc_Symbols_2",
                       "actionControl_Pictures_2", "actionBraille_Patterns",
                       "actionIdeographic_Characters", "actionDingbats"};
    // Options and Format share Word Wrap and the two spelling actions. The same QAction sits in
    // both menus, so checking it in one menu shows it checked in the other.
    QTest::newRow("Options") << "menuOptions"
        << QStringList{"actionWord_Wrap", "sep", "actionEnable_RT_Spelling",
                       "actionCheck_Spelling", "sep", "actionUpdate_Ignore_Words",
                       "actionUpdate_User_Dictionary", "sep", "menuSelect_Dictionary"};
    QTest::newRow("Format") << "menuFormat"
        << QStringList{"actionFont", "sep", "actionTo_Lower_Case", "actionTo_Upper_Case", "sep",
                       "actionWord_Wrap", "sep", "actionEnable_RT_Spelling",
                       "actionCheck_Spelling", "sep", "actionHeader_Footer"};
    QTest::newRow("Support") << "menuSupport" << QStringList{"actionShop"};
    QTest::newRow("Help") << "menuHelp"
        << QStringList{"actionContent_Search", "actionVideo_Tutorial", "sep", "actionFeedback",
                       "sep", "actionUpdate", "sep", "actionAbout"};
    // menuInsert_Character also appears in Edit and on the tool bar. entriesOf reports it by the
    // menu's name each time.
    QTest::newRow("Insert") << "menuInsert"
        << QStringList{"actionInsert_Date_Time", "menuInsert_Character", "actionHeader_Footer"};
}

void TestMainWindowForm::menuContents()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    // findChild searches the whole tree below the window, so submenus are found as easily as
    // top-level menus.
    QMenu *found = window->findChild<QMenu *>(menu);
    QVERIFY(found);
    QCOMPARE(entriesOf(found->actions()), entries);
}

void TestMainWindowForm::toolBarContents()
{
    QToolBar *toolBar = window->findChild<QToolBar *>(QStringLiteral("mainToolBar"));
    QVERIFY(toolBar);
    // The tool bar must stay fixed at the top.
    QVERIFY(!toolBar->isMovable());
    QCOMPARE(window->toolBarArea(toolBar), Qt::TopToolBarArea);
    // The Insert Character menu is put in front of Font by the constructor.
    QCOMPARE(entriesOf(toolBar->actions()),
             QStringList({"actionPrint", "sep", "actionPrint_Options", "actionPrint_Preview",
                          "sep", "actionUndo", "actionRedo", "sep", "action_blank_2", "sep",
                          "actionCut", "actionCopy", "actionPaste", "actionSelect_All", "sep",
                          "actionCheck_Spelling", "sep", "menuInsert_Character", "actionFont",
                          "sep", "sep", "actionReplace", "actionHighlight"}));
    // The blank action must stay disabled and without text, so its place on the tool bar shows
    // nothing and does nothing.
    QVERIFY(!probe().action("action_blank_2")->isEnabled());
    QVERIFY(probe().action("action_blank_2")->text().isEmpty());

    // Insert Character has no command of its own: a click opens its menu.
    auto *insertCharacter = qobject_cast<QToolButton *>(
        toolBar->widgetForAction(probe().menu("menuInsert_Character")->menuAction()));
    QVERIFY(insertCharacter);
    QCOMPARE(insertCharacter->popupMode(), QToolButton::InstantPopup);
}

void TestMainWindowForm::mnemonicDisplay()
{
    // In text() the doubled ampersand stands for one literal ampersand, not a mnemonic.
    QCOMPARE(probe().action("actionReplace")->text(), QStringLiteral("Find && Replace"));
    // Menus show the text with mnemonics resolved, as iconText() does.
    QCOMPARE(probe().action("actionReplace")->iconText(), QStringLiteral("Find & Replace"));
    QCOMPARE(probe().action("actionFont")->toolTip(),
             QStringLiteral("Change the document's font properties."));
    // The newline and the space before it are part of the expected tooltip.
    QCOMPARE(probe().action("actionCut")->toolTip(),
             QStringLiteral("Cut (remove) the selected text \nand copy the text to the clipboard."));
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessora Text Editor"));
}

void TestMainWindowForm::actionStatesAfterConstruction_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");

    // Rows are grouped by expected state, and each row is named after its action.
    for (const char *name : {"actionUndo", "actionRedo", "actionCut", "actionCopy",
                             "actionFind_Next", "actionSelect_All", "actionReplace",
                             "actionHighlight", "actionDelete"})
        QTest::newRow(name) << name << false << false;
    for (const char *name : {"actionNew", "actionOpen", "actionSave", "actionPaste",
                             "actionPrint"})
        QTest::newRow(name) << name << true << false;
    for (const char *name : {"actionWord_Wrap", "actionEnable_RT_Spelling",
                             "actionUser_Dictionary"})
        QTest::newRow(name) << name << true << true;
    // Checkability is verified only for this row, in the test method below.
    QTest::newRow("actionContent_Search") << "actionContent_Search" << true << false;
}

void TestMainWindowForm::actionStatesAfterConstruction()
{
    QFETCH(QString, action);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QAction *found = window->findChild<QAction *>(action);
    QVERIFY(found);
    QCOMPARE(found->isEnabled(), enabled);
    QCOMPARE(found->isChecked(), checked);
    if (action == QLatin1String("actionContent_Search"))
        QVERIFY(found->isCheckable());
}

void TestMainWindowForm::recentDocumentsHidden()
{
    QMenu *recent = probe().recentFiles().menu();
    QVERIFY(recent);
    QCOMPARE(recent->title(), QStringLiteral("Recent Documents"));
    // Hidden both before and after the settings are loaded.
    QVERIFY(!recent->menuAction()->isVisible());
    probe().loadSettings();
    QVERIFY(!recent->menuAction()->isVisible());
}

void TestMainWindowForm::standardKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    // Keys are stored as int and cast back to QKeySequence::StandardKey in standardKeys.
    QTest::newRow("New") << "actionNew" << int(QKeySequence::New);
    QTest::newRow("Open") << "actionOpen" << int(QKeySequence::Open);
    QTest::newRow("Save") << "actionSave" << int(QKeySequence::Save);
    QTest::newRow("Print") << "actionPrint" << int(QKeySequence::Print);
    QTest::newRow("Undo") << "actionUndo" << int(QKeySequence::Undo);
    QTest::newRow("Redo") << "actionRedo" << int(QKeySequence::Redo);
    QTest::newRow("Cut") << "actionCut" << int(QKeySequence::Cut);
    QTest::newRow("Copy") << "actionCopy" << int(QKeySequence::Copy);
    QTest::newRow("Paste") << "actionPaste" << int(QKeySequence::Paste);
    QTest::newRow("Delete") << "actionDelete" << int(QKeySequence::Delete);
    // The standard Find key opens Replace, not a separate find command.
    QTest::newRow("Find opens Replace") << "actionReplace" << int(QKeySequence::Find);
    QTest::newRow("Select All") << "actionSelect_All" << int(QKeySequence::SelectAll);
}

void TestMainWindowForm::standardKeys()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    // keyBindings returns the platform's whole list, possibly several sequences. The action must
    // hold all of them, in the same order.
    QCOMPARE(window->findChild<QAction *>(action)->shortcuts(),
             QKeySequence::keyBindings(QKeySequence::StandardKey(key)));
}

// Find Next gets the platform FindNext bindings minus any sequence another action already holds.
// Where those bindings include Ctrl+G, it is left out, because Go To Line owns Ctrl+G.
void TestMainWindowForm::findNextLeavesGoToLineKey()
{
    QList<QKeySequence> taken;
    // findChildren searches recursively, so actions reached only through menus count too. Find
    // Next's own keys are skipped so it does not exclude itself.
    for (const QAction *action : window->findChildren<QAction *>()) {
        if (action != probe().action("actionFind_Next"))
            taken += action->shortcuts();
    }
    QList<QKeySequence> expected;
    for (const QKeySequence &sequence : QKeySequence::keyBindings(QKeySequence::FindNext)) {
        if (!taken.contains(sequence))
            expected << sequence;
    }
    QCOMPARE(probe().action("actionFind_Next")->shortcuts(), expected);
    QCOMPARE(probe().action("actionGo_To_Line")->shortcut(), QKeySequence(QStringLiteral("Ctrl+G")));
    // Checked apart from the list comparison, so Ctrl+G on Find Next fails by name even if the
    // expected list were built wrongly.
    for (const QKeySequence &sequence : probe().action("actionFind_Next")->shortcuts())
        QVERIFY(sequence != QKeySequence(QStringLiteral("Ctrl+G")));
}

void TestMainWindowForm::exitIsTwoStrokes()
{
    // Exit has one sequence of two strokes. count() is the number of keys in that sequence, and
    // the single entry in shortcuts() shows there is no extra one-stroke key.
    const QKeySequence exit = probe().action("actionExit")->shortcut();
    QCOMPARE(exit, QKeySequence(QStringLiteral("Ctrl+Q, Alt+X")));
    QCOMPARE(exit.count(), 2);
    QCOMPARE(probe().action("actionExit")->shortcuts().size(), 1);

    // Shortcuts fire only in the active window, hence showing it and waiting until it is active.
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    editor()->setFocus();
    QSignalSpy exits(probe().action("actionExit"), &QAction::triggered);
    QTest::keyClick(editor(), Qt::Key_Q, Qt::ControlModifier);
    // A wrong second stroke abandons the sequence: nothing triggers and the window stays open.
    QTest::keyClick(editor(), Qt::Key_A);
    QCOMPARE(exits.count(), 0);
    QVERIFY(window->isVisible());

    QTest::keyClick(editor(), Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q followed by Alt+X triggers Exit once, and the window is no longer visible afterwards.
    QTest::keyClick(editor(), Qt::Key_X, Qt::AltModifier);
    QCOMPARE(exits.count(), 1);
    QVERIFY(!window->isVisible());
}

TESSORA_TEST(TestMainWindowForm)
#include "tst_mainwindowform.moc"
