#ifndef CLOSEMESSAGEDIALOG_H
#define CLOSEMESSAGEDIALOG_H

#include <QDialog>

class QMovie;

namespace Ui {
class CloseMessageDialog;
}

// The small "Closing Dialog" window, with a running spinner, that the main
// window shows while a character grid with its thousands of cell widgets is
// being torn down, so the user sees why the program pauses.
class CloseMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CloseMessageDialog(QWidget *parent = nullptr);
    ~CloseMessageDialog() override;

private:
    Ui::CloseMessageDialog *ui;
    QMovie *spinner;
};

#endif // CLOSEMESSAGEDIALOG_H
