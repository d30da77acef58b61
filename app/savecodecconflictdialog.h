#ifndef SAVECODECCONFLICTDIALOG_H
#define SAVECODECCONFLICTDIALOG_H

#include <QDialog>

namespace Ui {
class SaveCodecConflictDialog;
}

// Asks Save what to do when the document's read encoding differs from the
// write encoding. Codes: 1 CONVERT, 2 EQUATE, 3 CHANGE, 4 SAVE AS, 0 CANCEL.
class SaveCodecConflictDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SaveCodecConflictDialog(const QString &readCodec, const QString &writeCodec, QWidget *parent = nullptr);
    ~SaveCodecConflictDialog() override;

    enum Choice { Cancel = 0, Convert = 1, Equate = 2, Change = 3, SaveAs = 4 };

private slots:
    void on_convertButton_clicked();
    void on_equateButton_clicked();
    void on_changeButton_clicked();
    void on_saveasButton_clicked();
    void on_cancelButton_clicked();

private:
    Ui::SaveCodecConflictDialog *ui;
};

#endif // SAVECODECCONFLICTDIALOG_H
