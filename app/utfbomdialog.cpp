/*
 * Builds the byte-order-mark question from the two codec names and sizes the dialog to it; the
 * buttons end it with 1 or 0, and alwaysConvert reports the check box.
 */
#include "utfbomdialog.h"
#include "ui_utfbomdialog.h"

#include "fittotext.h"

#include <QDebug>

UTFBOMDialog::UTFBOMDialog(const QByteArray &readCodecName, const QByteArray &bomCodecName, QWidget *parent)
    : QDialog(parent), ui(new Ui::UTFBOMDialog)
{
    ui->setupUi(this);
    // Each byte of a codec name becomes one character.
    const QString bom = QString::fromLatin1(bomCodecName.constData());
    const QString read = QString::fromLatin1(readCodecName.constData());
    ui->descrLabel->setText(
        QStringLiteral("<p style=\"font-size:12pt;\">This file has a byte order mark (BOM) "
                       "specifying that is encoded in a ")
        + bom + QStringLiteral(" format. Your current specified read format is ") + read
        + QStringLiteral(". Do you wish to change the read encoding to ") + bom + QStringLiteral("?"));
    // Sizing comes after the text is set, so it fits the final message.
    fitToText(this);
}

UTFBOMDialog::~UTFBOMDialog()
{
    delete ui;
}

// Replaces the built message whole, codec names included.
void UTFBOMDialog::setMessageText(const QString &text)
{
    ui->descrLabel->setText(text);
    fitToText(this);
}

bool UTFBOMDialog::alwaysConvert() const
{
    // A partly checked box also counts as ticked.
    const bool ticked = ui->checkBox->checkState() != Qt::Unchecked;
    qDebug() << "dialog show again" << ticked;
    return ticked;
}

void UTFBOMDialog::on_yesButton_clicked()
{
    done(1);
}

void UTFBOMDialog::on_noButton_clicked()
{
    done(0);
}
