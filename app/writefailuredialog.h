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

    // What the writer knows in place of the form's guess that the file may
    // be corrupted: why the write failed (may be empty) and, in a paragraph
    // of its own, what became of the file on disk (rich text).
    void setOutcome(const QString &cause, const QString &fileState);

private:
    Ui::WriteFailureDialog *ui;
};

#endif // WRITEFAILUREDIALOG_H
