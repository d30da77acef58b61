#ifndef CLOSEMESSAGEDIALOG_H
#define CLOSEMESSAGEDIALOG_H

#include <QDialog>

// A small window shown while a character grid is being torn down, so the
// user sees why the program pauses.
//
// For now it has no form; its text comes with the character grid commands.
class CloseMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CloseMessageDialog(QWidget *parent = nullptr);
    ~CloseMessageDialog() override;
};

#endif // CLOSEMESSAGEDIALOG_H
