/*
 * Builds the dialog's widgets from its form; the destructor frees them.
 */
#include "readfailuredialog.h"
#include "ui_readfailuredialog.h"

ReadFailureDialog::ReadFailureDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::ReadFailureDialog)
{
    ui->setupUi(this);
}

ReadFailureDialog::~ReadFailureDialog()
{
    delete ui;
}
