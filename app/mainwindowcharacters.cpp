// Character insertion: the character grids, insertion by code point and the
// HTML entity menu. Every tool ends in insertCodePoint().

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "characterdialogs.h"
#include "htmlentitymenu.h"

// The character dialogs show characters in a copy of the editor's font, with
// the window's substitute families registered for it as the editor has them.
void MainWindow::createCharacterDialogs()
{
    characterDialogs = new CharacterDialogs(this, [this] {
        const QFont font = ui->qarnPlainTextEdit->font();
        QFont::insertSubstitutions(font.family(), fontSubstitutes);
        return font;
    });
    connect(characterDialogs, &CharacterDialogs::codePointChosen, this, &MainWindow::insertCodePoint);
}

// The Insert menu offers the character insertion of the Edit menu and the
// header and footer of the print options as well; the HTML entity menu goes
// into Insert Character, between Insert Unicode and Current Font Support.
void MainWindow::createEntityMenu()
{
    ui->menuInsert->addMenu(ui->menuInsert_Character);
    ui->menuInsert->addAction(ui->actionHeader_Footer);

    entityMenu = new HtmlEntityMenu(this);
    ui->menuInsert_Character->insertMenu(ui->actionCurrent_Font, entityMenu->menu());
    connect(entityMenu, &HtmlEntityMenu::entryChosen, this, &MainWindow::insertEntityCharacters);
    connect(entityMenu, &HtmlEntityMenu::codePointChosen, this, &MainWindow::insertCodePoint);
}

void MainWindow::insertEntityCharacters(QAction *action)
{
    loadWholeText();
    entityMenu->insertCharacters(action);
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

void MainWindow::on_actionInsert_Unicode_triggered()
{
    characterDialogs->runInsertUnicode();
}

void MainWindow::on_actionCurrent_Font_triggered()
{
    characterDialogs->runGrid(ui->actionCurrent_Font);
}

void MainWindow::on_actionGeneral_Punctuation_2_triggered()
{
    characterDialogs->runGrid(ui->actionGeneral_Punctuation_2);
}

void MainWindow::on_actionSuperscripts_and_Subscripts_2_triggered()
{
    characterDialogs->runGrid(ui->actionSuperscripts_and_Subscripts_2);
}

void MainWindow::on_actionCurrency_Symbols_2_triggered()
{
    characterDialogs->runGrid(ui->actionCurrency_Symbols_2);
}

void MainWindow::on_actionLetterlike_Symbols_2_triggered()
{
    characterDialogs->runGrid(ui->actionLetterlike_Symbols_2);
}

void MainWindow::on_actionNumber_Forms_2_triggered()
{
    characterDialogs->runGrid(ui->actionNumber_Forms_2);
}

void MainWindow::on_actionArrows_2_triggered()
{
    characterDialogs->runGrid(ui->actionArrows_2);
}

void MainWindow::on_actionMathematical_Operators_2_triggered()
{
    characterDialogs->runGrid(ui->actionMathematical_Operators_2);
}

void MainWindow::on_actionMiscellaneous_Technical_2_triggered()
{
    characterDialogs->runGrid(ui->actionMiscellaneous_Technical_2);
}

void MainWindow::on_actionControl_Pictures_2_triggered()
{
    characterDialogs->runGrid(ui->actionControl_Pictures_2);
}

void MainWindow::on_actionEnclosed_Alphanumerics_2_triggered()
{
    characterDialogs->runGrid(ui->actionEnclosed_Alphanumerics_2);
}

void MainWindow::on_actionBox_Drawing_2_triggered()
{
    characterDialogs->runGrid(ui->actionBox_Drawing_2);
}

void MainWindow::on_actionBlock_Elements_2_triggered()
{
    characterDialogs->runGrid(ui->actionBlock_Elements_2);
}

void MainWindow::on_actionGeometric_Shapes_2_triggered()
{
    characterDialogs->runGrid(ui->actionGeometric_Shapes_2);
}

void MainWindow::on_actionMisc_Symbols_triggered()
{
    characterDialogs->runGrid(ui->actionMisc_Symbols);
}

void MainWindow::on_actionMath_Symbols_A_triggered()
{
    characterDialogs->runGrid(ui->actionMath_Symbols_A);
}

void MainWindow::on_actionDingbats_triggered()
{
    characterDialogs->runGrid(ui->actionDingbats);
}

void MainWindow::on_actionArrows_A_triggered()
{
    characterDialogs->runGrid(ui->actionArrows_A);
}

void MainWindow::on_actionBraille_Patterns_triggered()
{
    characterDialogs->runGrid(ui->actionBraille_Patterns);
}

void MainWindow::on_actionArrows_B_triggered()
{
    characterDialogs->runGrid(ui->actionArrows_B);
}

void MainWindow::on_actionMath_Symbols_B_triggered()
{
    characterDialogs->runGrid(ui->actionMath_Symbols_B);
}

void MainWindow::on_actionMath_Operators_Sup_triggered()
{
    characterDialogs->runGrid(ui->actionMath_Operators_Sup);
}

void MainWindow::on_actionMisc_Symbols_2_triggered()
{
    characterDialogs->runGrid(ui->actionMisc_Symbols_2);
}

void MainWindow::on_actionIdeographic_Characters_triggered()
{
    characterDialogs->runGrid(ui->actionIdeographic_Characters);
}
