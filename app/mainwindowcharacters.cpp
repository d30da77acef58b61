// Character insertion: the character grids, insertion by code point and the
// HTML entity menu.
//
// Only the Insert menu's entries work yet; the grids and the HTML entity menu
// come with character insertion.

#include "mainwindow.h"
#include "ui_mainwindow.h"

// The Insert menu offers the character insertion of the Edit menu and the
// header and footer of the print options as well.
void MainWindow::createEntityMenu()
{
    ui->menuInsert->addMenu(ui->menuInsert_Character);
    ui->menuInsert->addAction(ui->actionHeader_Footer);
}

void MainWindow::addEntityLetterMenus(QMenu *, const QString &) {}
void MainWindow::insertEntityCharacters(QAction *) {}
void MainWindow::insertCodePoint(int) {}
void MainWindow::closingMessage() {}
void MainWindow::on_actionInsert_Unicode_triggered() {}
void MainWindow::on_actionCurrent_Font_triggered() {}
void MainWindow::on_actionGeneral_Punctuation_2_triggered() {}
void MainWindow::on_actionSuperscripts_and_Subscripts_2_triggered() {}
void MainWindow::on_actionCurrency_Symbols_2_triggered() {}
void MainWindow::on_actionLetterlike_Symbols_2_triggered() {}
void MainWindow::on_actionNumber_Forms_2_triggered() {}
void MainWindow::on_actionArrows_2_triggered() {}
void MainWindow::on_actionMathematical_Operators_2_triggered() {}
void MainWindow::on_actionMiscellaneous_Technical_2_triggered() {}
void MainWindow::on_actionControl_Pictures_2_triggered() {}
void MainWindow::on_actionEnclosed_Alphanumerics_2_triggered() {}
void MainWindow::on_actionBox_Drawing_2_triggered() {}
void MainWindow::on_actionBlock_Elements_2_triggered() {}
void MainWindow::on_actionGeometric_Shapes_2_triggered() {}
void MainWindow::on_actionMisc_Symbols_triggered() {}
void MainWindow::on_actionMath_Symbols_A_triggered() {}
void MainWindow::on_actionDingbats_triggered() {}
void MainWindow::on_actionArrows_A_triggered() {}
void MainWindow::on_actionBraille_Patterns_triggered() {}
void MainWindow::on_actionArrows_B_triggered() {}
void MainWindow::on_actionMath_Symbols_B_triggered() {}
void MainWindow::on_actionMath_Operators_Sup_triggered() {}
void MainWindow::on_actionMisc_Symbols_2_triggered() {}
void MainWindow::on_actionIdeographic_Characters_triggered() {}
