// Editing tools and character insertion: find and replace, highlight, go to
// line, case, date and time, the character grids and the HTML entity menu.
//
// Only Go To Line and the Insert menu's entries work yet; the other commands
// and the HTML entity menu come with the editing tools.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include <QInputDialog>
#include <QTextBlock>

void MainWindow::on_actionGo_To_Line_triggered()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    bool ok = false;
    const int line = QInputDialog::getInt(this, tr("Go To Line"), tr("Enter Line Number:"), 1, 1,
                                          editor->blockCount(), 1, &ok);
    if (!ok)
        return;
    QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
    editor->setTextCursor(cursor);
    editor->centerCursor();
}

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
void MainWindow::receiveFindNext(const QString &, bool, bool, bool) {}
void MainWindow::receiveReplaceText(const QString &, const QString &, bool, bool, bool) {}
void MainWindow::receiveReplaceAllText(const QString &, const QString &, bool, bool) {}
void MainWindow::receiveReplaceFindText(const QString &, const QString &, bool, bool, bool) {}
void MainWindow::on_actionReplace_triggered() {}
void MainWindow::on_actionFind_Next_triggered() {}
void MainWindow::on_actionHighlight_triggered() {}
void MainWindow::on_actionDate_Time_triggered() {}
void MainWindow::on_actionInsert_Date_Time_triggered() {}
void MainWindow::on_actionInsert_Unicode_triggered() {}
void MainWindow::on_actionTo_Lower_Case_triggered() {}
void MainWindow::on_actionTo_Upper_Case_triggered() {}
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
