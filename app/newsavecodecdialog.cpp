#include "newsavecodecdialog.h"
#include "ui_newsavecodecdialog.h"

#include "fittotext.h"
#include "messagebox.h"

#include <QMessageBox>

NewSaveCodecDialog::NewSaveCodecDialog(const QString &currentCodec, QWidget *parent)
    : QDialog(parent), ui(new Ui::NewSaveCodecDialog)
{
    ui->setupUi(this);
    ui->currentRadioButton->setText(QStringLiteral("Use the current encoding of ") + currentCodec);
    fitToText(this);
}

NewSaveCodecDialog::~NewSaveCodecDialog()
{
    delete ui;
}

void NewSaveCodecDialog::on_okButton_clicked()
{
    const bool current = ui->currentRadioButton->isChecked();
    const bool choose = ui->chooseRadioButton->isChecked();
    if (current && !choose) {
        done(UseCurrent);
        return;
    }
    if (choose && !current) {
        done(ChooseOther);
        return;
    }
    QMessageBox box;
    box.setWindowIcon(QIcon(QStringLiteral(":/MainMenu/custom.png")));
    setUpMessageBox(box, MessageIcon::Information,
                    QStringLiteral("<p style=\"font-size:14pt;\">Please select an encoding option.</p>"));
    box.exec();
}

void NewSaveCodecDialog::on_cancelButton_clicked()
{
    done(Cancel);
}
