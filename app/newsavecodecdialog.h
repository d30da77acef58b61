#ifndef NEWSAVECODECDIALOG_H
#define NEWSAVECODECDIALOG_H

#include <QDialog>

namespace Ui {
class NewSaveCodecDialog;
}

// Asks Save As of a document that was never read from a file whether to
// keep the current write encoding. Codes: 1 keep it, 2 choose another,
// 0 CANCEL.
class NewSaveCodecDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewSaveCodecDialog(const QString &currentCodec, QWidget *parent = nullptr);
    ~NewSaveCodecDialog() override;

    enum Choice { Cancel = 0, UseCurrent = 1, ChooseOther = 2 };

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    Ui::NewSaveCodecDialog *ui;
};

#endif // NEWSAVECODECDIALOG_H
