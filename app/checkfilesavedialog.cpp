#include "checkfilesavedialog.h"
#include "ui_checkfilesavedialog.h"

checkFileSaveDialog::checkFileSaveDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::checkFileSaveDialog)
{
    ui->setupUi(this);
}

checkFileSaveDialog::~checkFileSaveDialog()
{
    delete ui;
}

// The button names do not follow the code order; the codes are what callers rely on.
void checkFileSaveDialog::on_pushButton_clicked()
{
    done(Cancel);
}

void checkFileSaveDialog::on_pushButton_2_clicked()
{
    done(SaveAs);
}

void checkFileSaveDialog::on_pushButton_3_clicked()
{
    done(Save);
}

void checkFileSaveDialog::on_pushButton_4_clicked()
{
    done(Discard);
}
