#ifndef CHECKFILESAVEDIALOG_H
#define CHECKFILESAVEDIALOG_H

#include <QDialog>

namespace Ui {
class checkFileSaveDialog;
}

// Asks whether to save unsaved edits before they would be thrown away.
// exec() returns 0 Cancel, 1 Save, 2 Save as, 3 Discard.
class checkFileSaveDialog : public QDialog
{
    Q_OBJECT

public:
    enum Code { Cancel = 0, Save = 1, SaveAs = 2, Discard = 3 };

    explicit checkFileSaveDialog(QWidget *parent = nullptr);
    ~checkFileSaveDialog() override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();

private:
    Ui::checkFileSaveDialog *ui;
};

#endif // CHECKFILESAVEDIALOG_H
