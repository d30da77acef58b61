/*
 * Builds the closing dialog and starts the spinner at once. The dialog owns the movie, which has
 * no parent, and deletes it itself.
 */
#include "closemessagedialog.h"
#include "ui_closemessagedialog.h"

#include <QMovie>

CloseMessageDialog::CloseMessageDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CloseMessageDialog)
    , spinner(new QMovie(QStringLiteral(":IMAGES/IMAGES/blueSpinner.gif")))
{
    ui->setupUi(this);
    ui->busyLabel->setMovie(spinner);
    spinner->start();
}

CloseMessageDialog::~CloseMessageDialog()
{
    delete ui;
    delete spinner;
}
