/*
 * Tests the main window's character insertion commands through its menus, actions and invoked
 * methods, checking the editor's text and cursor afterwards. Each test gets a new window whose
 * editor uses the fixture font at 20 points. The font's known character map decides what "Current
 * Font Support" offers and whether the Insert Unicode preview appears. Dialogs are answered by
 * ModalDriver handlers: runGrid installs the handler, triggers the action and passes the driver to
 * expectAnswered. The grid tests follow a grid as it closes, using QPointer guards to see when the
 * grid, a cell and the "Closing Dialog" window are gone, including when the main window is deleted
 * or closed while a grid is open.
 */
#include "../app/windowfixture.h"
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "../app/windowquestionsstub.h"
#include "charactertestsupport.h"
#include "closemessagedialog.h"
#include "fontcharacterdialog.h"
#include "insertunicodedialog.h"
#include "modaldriver.h"
#include "testregistry.h"
#include "queuedevents.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

// The character insertion commands of the main window: the Insert menus,
// the HTML entity menu, insertion by code point, Insert Unicode and the
// character grids with their closing window.
class TestCharacterCommands : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void insertMenus();
    void entityInsertion_data();
    void entityInsertion();
    void insertCodePoint_data();
    void insertCodePoint();
    void savedCodePointsMatchIconv();
    void insertUnicodeCommand_data();
    void insertUnicodeCommand();
    void gridCommands_data();
    void gridCommands();
    void clicksInsertInOrder();
    void closeGridWithMouseOverCell();
    void deleteWindowWhileGridOpen();
    void closeWindowWhileGridOpen();

private:
    QString editorText() const { return probe().editor()->toPlainText(); }
    QMenu *entityMenu() const;
    QAction *entityAction(const QString &name) const;
    void runGrid(const char *action, const ModalDriver::Handler &handler);
    CloseMessageDialog *closingWindow() const;

};

namespace {

QTableWidget *tableOf(QWidget *grid)
{
    // A grid's table is its child named "tableWidget". Its cells are cell widgets.
    return grid->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
}

QLabel *cell(QWidget *grid, int row, int column)
{
    // qobject_cast gives null if a cell widget is not a QLabel.
    return qobject_cast<QLabel *>(tableOf(grid)->cellWidget(row, column));
}

void clickCell(QWidget *grid, int row, int column)
{
    QTest::mouseClick(cell(grid, row, column), Qt::LeftButton);
}

void clickClose(QWidget *grid)
{
    QTest::mouseClick(grid->findChild<QPushButton *>(QStringLiteral("closeButton")), Qt::LeftButton);
}

QString units(std::initializer_list<ushort> codeUnits)
{
    // Builds a string from raw UTF-16 units, so surrogate pairs and lone units can be written
    // exactly. For example, {0xD835, 0xDD04} is one character above the BMP.
    QString text;
    for (ushort unit : codeUnits)
        text += QChar(unit);
    return text;
}

} // namespace

void TestCharacterCommands::initTestCase()
{
    useProgramSettings();
    // Loads the fixture font once, before any test. If it cannot be loaded, qFatal stops the run.
    gridTestFamily();
}

void TestCharacterCommands::init()
{
    // The settings, restored once the event loop runs, set the editor font.
    QVERIFY(openWindow());
    // As the Font command does: the family goes into the editor's style
    // sheet too, which would otherwise override it.
    probe().editor()->setFont(gridTestFont(20));
    probe().editor()->setStyleSheet(QStringLiteral("font-family: \"%1\";").arg(gridTestFamily()));
}

void TestCharacterCommands::cleanup()
{
    // Each test's window is closed, unless the test has already deleted it.
    closeWindow();
}

QMenu *TestCharacterCommands::entityMenu() const
{
    return probe().menu("menuInsert_HTML_Entity");
}

// The action of a reference name, found as a user finds it: letter menu,
// then the submenu of the name's first letter.
QAction *TestCharacterCommands::entityAction(const QString &name) const
{
    // The entity is found by its first letter. Letter menus whose text contains that letter are
    // searched, then the submenu named exactly that letter. The submenu gets an aboutToShow signal
    // so its entries exist, and an entry is matched on the exact name.
    const QString initial = name.left(1);
    for (QAction *letter : entityMenu()->actions()) {
        if (!letter->text().contains(initial))
            continue;
        for (QAction *submenu : letter->menu()->actions()) {
            if (submenu->text() != initial)
                continue;
            for (QAction *entry : openedMenu(submenu->menu())->actions()) {
                if (entry->text() == name)
                    return entry;
            }
        }
    }
    // nullptr means no entry matched. entityInsertion's QVERIFY then fails the row.
    return nullptr;
}

void TestCharacterCommands::runGrid(const char *action, const ModalDriver::Handler &handler)
{
    ModalDriver driver;
    // The handler is installed before the action is triggered, so it is ready when the grid dialog
    // opens.
    driver.handle(handler);
    probe().action(action)->trigger();
    expectAnswered(driver);
}

// The "Closing Dialog" window a closed grid leaves while it is torn down.
CloseMessageDialog *TestCharacterCommands::closingWindow() const
{
    // Only the window's direct children are searched.
    return window->findChild<CloseMessageDialog *>(QString(), Qt::FindDirectChildrenOnly);
}

void TestCharacterCommands::insertMenus()
{
    QCOMPARE(menuTexts(probe().menu("menuInsert")),
             QStringList({"Insert Date/Time", "Insert Character", "Header/Footer/Line Number"}));
    QCOMPARE(menuTexts(probe().menu("menuInsert_Character")),
             QStringList({"Insert Unicode", "Insert HTML Entity", "Current Font Support", "General",
                          "Symbols", "Math", "Miscellaneous"}));
    // One and the same submenu in the Edit and the Insert menu.
    QMenu *characters = probe().menu("menuInsert_Character");
    QVERIFY(probe().menu("menuEdit")->actions().contains(characters->menuAction()));
    QVERIFY(probe().menu("menuInsert")->actions().contains(characters->menuAction()));
    // "Header/Footer/Line Number" must be the last entry of the Insert menu.
    QCOMPARE(probe().menu("menuInsert")->actions().last(), probe().action("actionHeader_Footer"));
    const QList<QMenu *> menus = window->findChildren<QMenu *>();
    // Among every menu under the window, exactly one is titled "Insert HTML Entity", so sharing
    // the submenu does not create a second copy.
    QCOMPARE(std::count_if(menus.begin(), menus.end(),
                           [](QMenu *menu) { return menu->title() == QLatin1String("Insert HTML Entity"); }),
             1);
}

void TestCharacterCommands::entityInsertion_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("after");
    // cursor is the expected position in UTF-16 units after insertion. For example, "euro" over
    // "a-b" with 1..2 selected replaces the "-", giving "a€b" with the cursor at 2.
    QTest::addColumn<int>("cursor");

    QTest::newRow("amp") << "amp" << "" << 0 << 0 << "&" << 1;
    QTest::newRow("AMP") << "AMP" << "" << 0 << 0 << "&" << 1;
    QTest::newRow("Afr, above the BMP") << "Afr" << "" << 0 << 0 << units({0xD835, 0xDD04}) << 2;
    // "fjlig" inserts two code points at 1, so "ab" becomes "afjb" and the cursor lands at 3.
    QTest::newRow("fjlig, two code points") << "fjlig" << "ab" << 1 << 1 << "afjb" << 3;
    QTest::newRow("NewLine") << "NewLine" << "ab" << 1 << 1 << "a\nb" << 2;
    QTest::newRow("Tab") << "Tab" << "" << 0 << 0 << "\t" << 1;
    QTest::newRow("replaces the selection") << "euro" << "a-b" << 1 << 2 << "a\u20acb" << 2;
    // "nvlt" replaces all of "xyz" with '<' plus a combining mark, which is two units, so the
    // cursor lands at 2.
    QTest::newRow("two code points over a selection")
        << "nvlt" << "xyz" << 0 << 3 << units({'<', 0x20D2}) << 2;
}

void TestCharacterCommands::entityInsertion()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, after);
    QFETCH(int, cursor);

    QarnBasicTextEdit *editor = probe().editor();
    editor->setPlainText(before);
    QTextCursor selection = editor->textCursor();
    selection.setPosition(selectionStart);
    selection.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    // The selection is set on the editor before the action runs, so the insertion replaces it.
    editor->setTextCursor(selection);

    QAction *action = entityAction(name);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(editorText(), after);
    QCOMPARE(editor->textCursor().position(), cursor);
}

void TestCharacterCommands::insertCodePoint_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("U+0041") << 0x41 << "A";
    QTest::newRow("U+20AC") << 0x20AC << units({0x20AC});
    // The noncharacter U+FFFE is still inserted. Only lone surrogates, negative values and values
    // above U+10FFFF insert nothing.
    QTest::newRow("U+FFFE") << 0xFFFE << units({0xFFFE});
    QTest::newRow("U+10000") << 0x10000 << units({0xD800, 0xDC00});
    QTest::newRow("U+1D504") << 0x1D504 << units({0xD835, 0xDD04});
    QTest::newRow("U+10FFFF") << 0x10FFFF << units({0xDBFF, 0xDFFF});
    // No character: nothing is inserted.
    QTest::newRow("lone high surrogate") << 0xD800 << "";
    QTest::newRow("lone low surrogate") << 0xDFFF << "";
    QTest::newRow("negative") << -1 << "";
    QTest::newRow("beyond U+10FFFF") << 0x110000 << "";
}

void TestCharacterCommands::insertCodePoint()
{
    QFETCH(int, codePoint);
    QFETCH(QString, inserted);
    probe().editor()->setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = probe().editor()->textCursor();
    cursor.setPosition(1);
    probe().editor()->setTextCursor(cursor);
    // insertCodePoint is called by name through the meta-object, so it must be invokable,
    // otherwise invokeMethod returns false.
    QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, codePoint)));
    QCOMPARE(editorText(), QStringLiteral("a") + inserted + QStringLiteral("b"));
    // The cursor advances by the number of UTF-16 units inserted, for example 2 for U+10000.
    QCOMPARE(probe().editor()->textCursor().position(), 1 + inserted.size());
}

// What the document holds after the insertions is what iconv makes of the
// same code points.
void TestCharacterCommands::savedCodePointsMatchIconv()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = writeFixture(folder.filePath(QStringLiteral("doc.txt")), "x");
    MainWindowProbe probe(*window);
    probe.codecMenus()->setReadCodec("UTF-8");
    probe.codecMenus()->setWriteCodec("UTF-8");
    // The file holds "x" and is read and written as UTF-8. The cursor is then moved to the end, so
    // the inserted characters follow the "x".
    window->openFile(path);
    QTextCursor end = probe.editor()->textCursor();
    end.movePosition(QTextCursor::End);
    probe.editor()->setTextCursor(end);

    const QList<uint> codePoints = {0x20AC, 0x10000, 0x10FFFF};
    // The length 4 is given because the literal starts with zero bytes. These four bytes are "x"
    // in UTF-32BE.
    QByteArray utf32be("\0\0\0x", 4);
    for (uint codePoint : codePoints) {
        QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, int(codePoint))));
        // Each code point is appended as four bytes, most significant byte first, so it matches
        // the UTF-32BE input iconv expects.
        for (int shift : {24, 16, 8, 0})
            utf32be += char((codePoint >> shift) & 0xFF);
    }
    {
        // The stub answers the save's UTF-8 mark question with Omit, so no mark comes before the
        // bytes.
        WindowQuestionsStub questions(*window);
        questions.answerUtf8Mark(FileQuestions::Utf8Mark::Omit);
        probe.save();
    }

    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {"-f", "UTF-32BE", "-t", "UTF-8"});
    QVERIFY(iconv.waitForStarted());
    iconv.write(utf32be);
    iconv.closeWriteChannel();
    QVERIFY(iconv.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(iconv.exitCode(), 0);
    const QByteArray expected = iconv.readAllStandardOutput();
    // 1 byte for "x", 3 for U+20AC, and 4 each for the two code points above the BMP, 12 bytes in
    // all.
    QCOMPARE(expected.size(), 1 + 3 + 4 + 4);
    QCOMPARE(fileBytes(path), expected);
}

void TestCharacterCommands::insertUnicodeCommand_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("inserted");
    // preview is true when the result label shows the character at 64pt. That happens for "A" and
    // U+E000, which the fixture font has, and not for the euro sign.
    QTest::addColumn<bool>("preview");

    QTest::newRow("letter, in the editor font") << "0x41" << "OKButton" << "A" << true;
    QTest::newRow("euro, not in the editor font") << "8364" << "OKButton" << "\u20ac" << false;
    QTest::newRow("private use") << "0xE000" << "OKButton" << "\ue000" << true;
    QTest::newRow("cancelled") << "0x41" << "cancelButton" << "" << true;
    // A lone surrogate or a value above the BMP inserts nothing and shows no preview. Cancel shows
    // the preview but inserts nothing.
    QTest::newRow("lone surrogate") << "0xD800" << "OKButton" << "" << false;
    QTest::newRow("beyond the BMP") << "0x10000" << "OKButton" << "" << false;
}

// The dialog checks the entry against the editor's font (the fixture font
// here) and INSERT puts the character at the cursor.
void TestCharacterCommands::insertUnicodeCommand()
{
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(QString, inserted);
    QFETCH(bool, preview);

    ModalDriver driver;
    bool previewShown = false;
    driver.handle([&](QWidget *dialog) {
        QVERIFY(qobject_cast<InsertUnicodeDialog *>(dialog));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(entry);
        // The label is read right after the entry is set, so it reflects this entry.
        previewShown = dialog->findChild<QLabel *>(QStringLiteral("resultLabel"))
                           ->text()
                           .contains(QLatin1String("64pt"));
        QVERIFY(ModalDriver::clickButtonIn(dialog, button));
    });
    probe().call("on_actionInsert_Unicode_triggered");
    expectAnswered(driver);
    QCOMPARE(previewShown, preview);
    QCOMPARE(editorText(), inserted);
    // QTRY_VERIFY waits for the dialog object to disappear, which covers deletion that is
    // deferred.
    QTRY_VERIFY(!window->findChild<InsertUnicodeDialog *>());
}

// Each command opens its block: the first cell, the number of characters,
// and the character a click on the first cell inserts.
void TestCharacterCommands::gridCommands_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QString>("firstCell");
    QTest::addColumn<int>("characters");

    const struct
    {
        const char *action;
        const char *first;
        int characters;
    } commands[] = {
        {"actionCurrent_Font", "003C", 4},
        {"actionGeneral_Punctuation_2", "2000", 112},
        {"actionSuperscripts_and_Subscripts_2", "2070", 48},
        {"actionNumber_Forms_2", "2150", 64},
        {"actionEnclosed_Alphanumerics_2", "2460", 160},
        {"actionGeometric_Shapes_2", "25A0", 96},
        {"actionCurrency_Symbols_2", "20A0", 48},
        {"actionLetterlike_Symbols_2", "2100", 80},
        {"actionArrows_2", "2190", 112},
        {"actionArrows_A", "27F0", 16},
        {"actionArrows_B", "2900", 128},
        {"actionBox_Drawing_2", "2500", 128},
        {"actionBlock_Elements_2", "2580", 32},
        {"actionMisc_Symbols", "2B00", 256},
        {"actionMathematical_Operators_2", "2200", 256},
        {"actionMath_Operators_Sup", "2A00", 256},
        {"actionMath_Symbols_A", "27C0", 48},
        {"actionMath_Symbols_B", "2980", 128},
        {"actionMiscellaneous_Technical_2", "2300", 256},
        {"actionMisc_Symbols_2", "2600", 256},
        {"actionControl_Pictures_2", "2400", 64},
        {"actionBraille_Patterns", "2800", 256},
        {"actionIdeographic_Characters", "2FF0", 16},
        {"actionDingbats", "2700", 192},
    };
    // The action name serves as both the row tag and the column value.
    for (const auto &command : commands)
        QTest::newRow(command.action) << QByteArray(command.action) << command.first << command.characters;
}

void TestCharacterCommands::gridCommands()
{
    QFETCH(QByteArray, action);
    QFETCH(QString, firstCell);
    QFETCH(int, characters);

    QString title;
    int rows = 0;
    QString tip;
    QPointer<QWidget> grid;
    // The title, row count and first tool tip are read inside the handler, while the grid is open.
    // Then the first cell is clicked and the grid is closed.
    runGrid(action.constData(), [&](QWidget *dialog) {
        grid = dialog;
        title = dialog->windowTitle();
        rows = tableOf(dialog)->rowCount();
        tip = cell(dialog, 0, 0)->toolTip();
        clickCell(dialog, 0, 0);
        clickClose(dialog);
    });
    QCOMPARE(title, QStringLiteral("Unicode Character Insertion"));
    // The table has characters / 16 + 1 rows. For example, 112 gives 8, 256 gives 17 and 4 gives
    // 1.
    QCOMPARE(rows, characters / 16 + 1);
    QCOMPARE(tip, cellToolTip(firstCell));
    // firstCell is parsed as hexadecimal, so "2190" inserts U+2190 and "003C" inserts '<'.
    QCOMPARE(editorText(), QString(QChar(firstCell.toInt(nullptr, 16))));

    // The closing window shows until the grid is gone, and goes with it.
    QPointer<CloseMessageDialog> closing = closingWindow();
    QVERIFY(closing);
    QVERIFY(closing->isVisible());
    QCOMPARE(closing->windowTitle(), QStringLiteral("Closing Dialog"));
    QVERIFY(ModalDriver::textsOf(closing).contains(QStringLiteral("Close in Progress")));
    QMovie *spinner = closing->findChild<QLabel *>(QStringLiteral("busyLabel"))->movie();
    QVERIFY(spinner && spinner->isValid());
    QCOMPARE(spinner->state(), QMovie::Running);
    // The closing window must be gone by the time the grid is destroyed, and no other closing
    // window may be left behind.
    QTRY_VERIFY(!grid);
    QVERIFY(!closing);
    QCOMPARE(closingWindow(), nullptr);
}

void TestCharacterCommands::clicksInsertInOrder()
{
    bool openBetweenClicks = true;
    runGrid("actionArrows_2", [&](QWidget *grid) {
        // The points are (column, row), so the clicks hit U+2190, U+2190 + 16 = U+21A0 and U+2190
        // + 5 = U+2195.
        for (const QPoint &at : {QPoint(0, 0), QPoint(0, 1), QPoint(5, 0)}) {
            clickCell(grid, at.y(), at.x());
            // The grid must stay visible after every click, so one grid accepts several
            // insertions.
            openBetweenClicks = openBetweenClicks && grid->isVisible();
        }
        clickClose(grid);
    });
    QVERIFY(openBetweenClicks);
    QCOMPARE(editorText(), QStringLiteral("\u2190\u21a0\u2195"));
}

// The grid closes while the mouse rests on a cell with its tool tip up, and
// a click queued for that cell arrives after CLOSE: nothing is inserted and
// nothing touches the cells once they are gone.
void TestCharacterCommands::closeGridWithMouseOverCell()
{
    // The window is shown and exposed, so the tool tip and mouse moves have real screen
    // coordinates.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<QLabel> hovered;
    runGrid("actionArrows_2", [&](QWidget *grid) {
        hovered = cell(grid, 0, 2);
        QTest::mouseMove(hovered, QPoint(5, 5));
        const QPoint inside(5, 5);
        // The help event is sent directly, so the tool tip appears at once instead of waiting for
        // a hover delay.
        QHelpEvent help(QEvent::ToolTip, inside, hovered->mapToGlobal(inside));
        QApplication::sendEvent(hovered, &help);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), cellToolTip(QStringLiteral("2192")));
        // Press and release are posted rather than sent, so they are delivered only after Close
        // has been clicked.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(hovered, new QMouseEvent(type, inside, hovered->mapToGlobal(inside),
                                                                 Qt::LeftButton, Qt::LeftButton,
                                                                 Qt::NoModifier));
        }
        clickClose(grid);
    });
    QVERIFY(hovered);
    QTest::mouseMove(window, QPoint(20, 20));
    // The hovered cell must be destroyed. Only then are the posted clicks delivered.
    QTRY_VERIFY(!hovered);
    // If a posted click reached a cell that was still alive, the editor would gain a character.
    handleQueuedEvents();
    QCOMPARE(editorText(), QString());
    QCOMPARE(closingWindow(), nullptr);
}

// The window is destroyed while the grid is still open: the grid goes with
// it, and the command comes back without touching either.
void TestCharacterCommands::deleteWindowWhileGridOpen()
{
    QPointer<QWidget> grid;
    runGrid("actionArrows_2", [&](QWidget *dialog) {
        grid = dialog;
        // The window is deleted inside the handler while the grid is still showing. The fixture's
        // pointer is cleared so it no longer refers to the deleted window.
        delete window;
        window = nullptr;
    });
    QVERIFY(!grid);
    QVERIFY(!window);
}

// As at the end of the program: the main window closes while a grid is open,
// the grid is closed, and the window is destroyed before the grid's deferred
// deletion has run.
void TestCharacterCommands::closeWindowWhileGridOpen()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPointer<QWidget> grid;
    runGrid("actionArrows_2", [&](QWidget *dialog) {
        grid = dialog;
        // The window must agree to close while the grid is open. Then the grid's Close button is
        // clicked.
        QVERIFY(window->close());
        clickClose(dialog);
    });
    // The grid is still alive after the command returns, because its deletion is deferred, and the
    // closing window exists alongside it.
    QVERIFY(grid);
    QPointer<CloseMessageDialog> closing = closingWindow();
    QVERIFY(closing);
    // Deleting the window before the deferred deletion runs must take the grid and the closing
    // window with it.
    delete window;
    window = nullptr;
    QVERIFY(!grid);
    QVERIFY(!closing);
}

TESSORA_TEST(TestCharacterCommands)
#include "tst_charactercommands.moc"
