#include "writefailuredialog.h"
#include "ui_writefailuredialog.h"

WriteFailureDialog::WriteFailureDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::WriteFailureDialog)
{
    ui->setupUi(this);
}

WriteFailureDialog::~WriteFailureDialog()
{
    delete ui;
}
