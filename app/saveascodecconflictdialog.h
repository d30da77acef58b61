#ifndef SAVEASCODECCONFLICTDIALOG_H
#define SAVEASCODECCONFLICTDIALOG_H

#include <QDialog>

namespace Ui {
class SaveasCodecConflictDialog;
}

// Save As variant of the encoding conflict question; it has no SAVE AS
// choice. Codes: 1 CONVERT, 2 EQUATE, 3 CHANGE, 0 CANCEL.
class SaveasCodecConflictDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SaveasCodecConflictDialog(const QString &readCodec, const QString &writeCodec, QWidget *parent = nullptr);
    ~SaveasCodecConflictDialog() override;

    enum Choice { Cancel = 0, Convert = 1, Equate = 2, Change = 3 };

private slots:
    void on_convertButton_clicked();
    void on_equateButton_clicked();
    void on_changeButton_clicked();
    void on_cancelButton_clicked();

private:
    Ui::SaveasCodecConflictDialog *ui;
};

#endif // SAVEASCODECCONFLICTDIALOG_H
