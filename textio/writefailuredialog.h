#ifndef WRITEFAILUREDIALOG_H
#define WRITEFAILUREDIALOG_H

#include <QDialog>

namespace Ui {
class WriteFailureDialog;
}

// Tells the user that writing a file failed, and what became of the file.
class WriteFailureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WriteFailureDialog(QWidget *parent = nullptr);
    ~WriteFailureDialog() override;

    // One more paragraph (rich text) under the message: what became of the
    // file on disk.
    void setOutcome(const QString &text);

private:
    Ui::WriteFailureDialog *ui;
};

#endif // WRITEFAILUREDIALOG_H
