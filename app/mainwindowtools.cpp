// Editing tools: find and replace, highlight, go to line, case, date and time.
//
// Only Go To Line works yet; the other commands come with the editing tools.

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

void MainWindow::receiveFindNext(const QString &, bool, bool, bool) {}
void MainWindow::receiveReplaceText(const QString &, const QString &, bool, bool, bool) {}
void MainWindow::receiveReplaceAllText(const QString &, const QString &, bool, bool) {}
void MainWindow::receiveReplaceFindText(const QString &, const QString &, bool, bool, bool) {}
void MainWindow::on_actionReplace_triggered() {}
void MainWindow::on_actionFind_Next_triggered() {}
void MainWindow::on_actionHighlight_triggered() {}
void MainWindow::on_actionDate_Time_triggered() {}
void MainWindow::on_actionInsert_Date_Time_triggered() {}
void MainWindow::on_actionTo_Lower_Case_triggered() {}
void MainWindow::on_actionTo_Upper_Case_triggered() {}
