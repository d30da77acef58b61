#ifndef ABOUTTEXTEDITDIALOG_H
#define ABOUTTEXTEDITDIALOG_H

#include <QDialog>

namespace Ui {
class AboutTextEditDialog;
}

// The about box: the program's icon, a warranty notice, the version and a
// close button.
class AboutTextEditDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutTextEditDialog(QWidget *parent = nullptr);
    ~AboutTextEditDialog() override;

private slots:
    void on_closeButton_clicked();

private:
    Ui::AboutTextEditDialog *ui;
};

#endif // ABOUTTEXTEDITDIALOG_H
