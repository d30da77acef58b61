/*
 * Lets the user keep the current encoding or choose another. OK ends the dialog with the code of
 * whichever single radio button is checked, and Cancel ends it with 0. When OK finds neither
 * button checked, it shows a note and leaves the dialog open.
 */
#include "newsavecodecdialog.h"
#include "ui_newsavecodecdialog.h"

#include "fittotext.h"
#include "messagebox.h"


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
    // Each test also requires the other button to be off, so only a clear single choice closes the
    // dialog.
    if (current && !choose) {
        done(UseCurrent);
        return;
    }
    if (choose && !current) {
        done(ChooseOther);
        return;
    }
    // Over this dialog, the box shows its window icon.
    tellUser(MessageIcon::Information,
             QStringLiteral("<p style=\"font-size:14pt;\">Please select an encoding option.</p>"), this);
}

void NewSaveCodecDialog::on_cancelButton_clicked()
{
    done(Cancel);
}
