#ifndef WRITEFAILUREDIALOG_H
#define WRITEFAILUREDIALOG_H

#include <QDialog>

namespace Ui {
class WriteFailureDialog;
}

// Tells the user that writing a file failed; the old file is left as it was.
class WriteFailureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WriteFailureDialog(QWidget *parent = nullptr);
    ~WriteFailureDialog() override;

private:
    Ui::WriteFailureDialog *ui;
};

#endif // WRITEFAILUREDIALOG_H
