#ifndef READFAILUREDIALOG_H
#define READFAILUREDIALOG_H

#include <QDialog>

namespace Ui {
class ReadFailureDialog;
}

// Tells the user that a file's bytes are not valid in the chosen encoding.
class ReadFailureDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReadFailureDialog(QWidget *parent = nullptr);
    ~ReadFailureDialog() override;

private:
    Ui::ReadFailureDialog *ui;
};

#endif // READFAILUREDIALOG_H
