#include "tessoramessagebox.h"
#include "ui_tessoramessagebox.h"

#include "fittotext.h"

#include <QPixmap>

namespace {
const int iconSide = 100;
}

TessoraMessageBox::TessoraMessageBox(QWidget *parent)
    : QDialog(parent), ui(new Ui::TessoraMessageBox)
{
    ui->setupUi(this);
}

TessoraMessageBox::~TessoraMessageBox()
{
    delete ui;
}

// The longer side always becomes exactly the label's side, so any image fits
// the fixed icon label, enlarged or reduced.
void TessoraMessageBox::setIconPixmap(const QPixmap &pixmap)
{
    if (pixmap.height() > pixmap.width())
        ui->iconLabel->setPixmap(pixmap.scaledToHeight(iconSide, Qt::SmoothTransformation));
    else
        ui->iconLabel->setPixmap(pixmap.scaledToWidth(iconSide, Qt::SmoothTransformation));
}

void TessoraMessageBox::setMessageText(const QString &text)
{
    ui->messageLabel->setText(text);
    fitToText(this);
}

bool TessoraMessageBox::showAgain() const
{
    return !ui->checkBox->isChecked();
}

void TessoraMessageBox::on_okButton_clicked()
{
    done(1);
}

void TessoraMessageBox::on_cancelButton_clicked()
{
    done(0);
}
