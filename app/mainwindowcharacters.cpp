// Character insertion: the character grids, insertion by code point and the
// HTML entity menu. Every tool ends in insertCodePoint().

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "closemessagedialog.h"
#include "fontcharacterdialog.h"
#include "htmltables.h"
#include "insertunicodedialog.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The character tools show characters in a copy of the editor's font, with
// the window's substitute families registered for it as the editor has them.
QFont characterFont(const QWidget *editor, const QStringList &substitutes)
{
    const QFont font = editor->font();
    QFont::insertSubstitutions(font.family(), substitutes);
    return font;
}

// Ends the life of a dialog of one modal run: the events pending now (its
// hiding, a window shown in its place) are handled first. Either the window
// or the dialog may have gone in a nested event loop.
void deleteAfterPendingEvents(const QPointer<MainWindow> &window, const QPointer<QDialog> &dialog)
{
    QCoreApplication::processEvents();
    if (!window || !dialog)
        return;
    dialog->deleteLater();
    QCoreApplication::processEvents();
}

} // namespace

// The Insert menu offers the character insertion of the Edit menu and the
// header and footer of the print options as well; the HTML entity menu goes
// into Insert Character, between Insert Unicode and Current Font Support.
void MainWindow::createEntityMenu()
{
    ui->menuInsert->addMenu(ui->menuInsert_Character);
    ui->menuInsert->addAction(ui->actionHeader_Footer);

    auto *entityMenu = new QMenu(tr("Insert HTML Entity"), this);
    entityMenu->setObjectName(QStringLiteral("menuInsert_HTML_Entity"));
    for (char letter = 'a'; letter <= 'z'; ++letter)
        addEntityLetterMenus(entityMenu, QString(QLatin1Char(letter)));
    ui->menuInsert_Character->insertMenu(ui->actionCurrent_Font, entityMenu);
}

// One letter menu ("A/a") with an upper-case and a lower-case submenu of the
// reference names that start with that letter. The submenus get their
// entries when they first open: the two thousand actions would otherwise be
// made at every start.
void MainWindow::addEntityLetterMenus(QMenu *parent, const QString &letter)
{
    const QString upper = letter.toUpper();
    const QString lower = letter.toLower();
    QMenu *letterMenu = parent->addMenu(upper + QLatin1Char('/') + lower);
    for (const QString &initial : {upper, lower}) {
        QMenu *menu = letterMenu->addMenu(initial);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillEntityMenu(menu); });
        connect(menu, &QMenu::triggered, this, &MainWindow::insertEntityCharacters);
    }
}

// The reference names that start with the menu's letter, in the table's
// order (by UTF-16 code units, so "AElig" and "AMP" come before "Aacute").
void MainWindow::fillEntityMenu(QMenu *menu)
{
    if (!menu->isEmpty())
        return;
    const QString initial = menu->title();
    const QMap<QString, int> &entities = htmlEntityCodePoints();
    for (auto entity = entities.lowerBound(initial); entity != entities.end() && entity.key().startsWith(initial);
         ++entity) {
        auto *action = new QAction(entity.key(), menu);
        action->setData(entity.key());
        menu->addAction(action);
    }
}

// A reference of two code points is inserted as two insertions, first code
// point first.
void MainWindow::insertEntityCharacters(QAction *action)
{
    loadWholeText();
    const QString name = action->data().toString();
    const auto first = htmlEntityCodePoints().constFind(name);
    if (first != htmlEntityCodePoints().constEnd())
        insertCodePoint(first.value());
    const auto second = htmlEntitySecondCodePoints().constFind(name);
    if (second != htmlEntitySecondCodePoints().constEnd())
        insertCodePoint(second.value());
}

// Inserts the character as typed text would be, in UTF-16: a surrogate pair
// above U+FFFF. Values that name no character (outside 0..U+10FFFF, or a
// lone surrogate, which no encoding can save) insert nothing.
void MainWindow::insertCodePoint(int codePoint)
{
    const uint value = static_cast<uint>(codePoint);
    if (codePoint < 0 || value > QChar::LastValidCodePoint || QChar::isSurrogate(value))
        return;
    loadWholeText();
    const QString character = QString::fromUcs4(&value, 1);
    if (confirmBreakCharacters(character))
        ui->qarnPlainTextEdit->insertAtCursor(character);
}

// The grid dialog's destroyed() ends the "Closing Dialog" window.
void MainWindow::closingMessage()
{
    if (closeMessageDialog) {
        closeMessageDialog->close();
        delete closeMessageDialog;
    }
    closeMessageDialog = nullptr;
}

// Runs the grid of one block (or of the editor font, for a name that is no
// block) and inserts every character clicked in it. Tearing down a grid of
// thousands of cell widgets takes a moment, so the "Closing Dialog" window
// shows until the grid's deferred deletion is done.
void MainWindow::runCharacterGrid(const QString &blockName)
{
    const QFont font = characterFont(ui->qarnPlainTextEdit, fontSubstitutes);
    // Both the window and the grid may be gone when a nested event loop
    // returns: the grid is the window's child.
    const QPointer<MainWindow> window(this);
    const QPointer<FontCharacterDialog> grid = new FontCharacterDialog(blockName, font, this);
    connect(grid, &FontCharacterDialog::selectedCodePoint, this, &MainWindow::insertCodePoint);
    grid->exec();
    if (!window || !grid)
        return;
    // A closed grid inserts nothing more, even if clicks queued for its
    // cells still arrive before it is gone.
    disconnect(grid, &FontCharacterDialog::selectedCodePoint, this, &MainWindow::insertCodePoint);

    delete closeMessageDialog;
    closeMessageDialog = new CloseMessageDialog(this);
    connect(grid, &QObject::destroyed, this, &MainWindow::closingMessage);
    closeMessageDialog->show();
    deleteAfterPendingEvents(window, grid.data());
}

// Grids whose deferred deletion is still pending would otherwise be deleted
// as children of a window that is half destroyed, and their destroyed()
// would reach closingMessage() there.
void MainWindow::deleteCharacterGrids()
{
    const QList<FontCharacterDialog *> grids =
        findChildren<FontCharacterDialog *>(QString(), Qt::FindDirectChildrenOnly);
    for (FontCharacterDialog *grid : grids)
        delete grid;
}

void MainWindow::on_actionInsert_Unicode_triggered()
{
    const QFont font = characterFont(ui->qarnPlainTextEdit, fontSubstitutes);
    const QPointer<MainWindow> window(this);
    const QPointer<InsertUnicodeDialog> dialog = new InsertUnicodeDialog(font, this);
    const int result = dialog->exec();
    if (!window || !dialog)
        return;
    if (result != 0)
        insertCodePoint(dialog->codePoint);
    deleteAfterPendingEvents(window, dialog.data());
}

void MainWindow::on_actionCurrent_Font_triggered()
{
    runCharacterGrid(QStringLiteral("family"));
}

void MainWindow::on_actionGeneral_Punctuation_2_triggered()
{
    runCharacterGrid(QStringLiteral("General Punctuation"));
}

void MainWindow::on_actionSuperscripts_and_Subscripts_2_triggered()
{
    runCharacterGrid(QStringLiteral("Superscripts and Subscripts"));
}

void MainWindow::on_actionCurrency_Symbols_2_triggered()
{
    runCharacterGrid(QStringLiteral("Currency Symbols"));
}

void MainWindow::on_actionLetterlike_Symbols_2_triggered()
{
    runCharacterGrid(QStringLiteral("Letterlike Symbols"));
}

void MainWindow::on_actionNumber_Forms_2_triggered()
{
    runCharacterGrid(QStringLiteral("Number Forms"));
}

void MainWindow::on_actionArrows_2_triggered()
{
    runCharacterGrid(QStringLiteral("Arrows"));
}

void MainWindow::on_actionMathematical_Operators_2_triggered()
{
    runCharacterGrid(QStringLiteral("Mathematical Operators"));
}

void MainWindow::on_actionMiscellaneous_Technical_2_triggered()
{
    runCharacterGrid(QStringLiteral("Miscellaneous Technical"));
}

void MainWindow::on_actionControl_Pictures_2_triggered()
{
    runCharacterGrid(QStringLiteral("Control Pictures"));
}

void MainWindow::on_actionEnclosed_Alphanumerics_2_triggered()
{
    runCharacterGrid(QStringLiteral("Enclosed Alphanumerics"));
}

void MainWindow::on_actionBox_Drawing_2_triggered()
{
    runCharacterGrid(QStringLiteral("Box Drawing"));
}

void MainWindow::on_actionBlock_Elements_2_triggered()
{
    runCharacterGrid(QStringLiteral("Block Elements"));
}

void MainWindow::on_actionGeometric_Shapes_2_triggered()
{
    runCharacterGrid(QStringLiteral("Geometric Shapes"));
}

// "Misc Symbols" in the Symbols menu: the block of miscellaneous symbols and
// arrows; the one in the Miscellaneous menu is the block of that name.
void MainWindow::on_actionMisc_Symbols_triggered()
{
    runCharacterGrid(QStringLiteral("Misc Arrow Symbols"));
}

void MainWindow::on_actionMath_Symbols_A_triggered()
{
    runCharacterGrid(QStringLiteral("Math Symbols-A"));
}

void MainWindow::on_actionDingbats_triggered()
{
    runCharacterGrid(QStringLiteral("Dingbats"));
}

void MainWindow::on_actionArrows_A_triggered()
{
    runCharacterGrid(QStringLiteral("Arrows-A"));
}

void MainWindow::on_actionBraille_Patterns_triggered()
{
    runCharacterGrid(QStringLiteral("Braille Patterns"));
}

void MainWindow::on_actionArrows_B_triggered()
{
    runCharacterGrid(QStringLiteral("Arrows-B"));
}

void MainWindow::on_actionMath_Symbols_B_triggered()
{
    runCharacterGrid(QStringLiteral("Math Symbols-B"));
}

void MainWindow::on_actionMath_Operators_Sup_triggered()
{
    runCharacterGrid(QStringLiteral("Math Operators - Sup"));
}

void MainWindow::on_actionMisc_Symbols_2_triggered()
{
    runCharacterGrid(QStringLiteral("Misc Symbols"));
}

void MainWindow::on_actionIdeographic_Characters_triggered()
{
    runCharacterGrid(QStringLiteral("Ideographic Characters"));
}
