/*
 * Asks whether to read a file in the encoding its byte order mark names instead of the current
 * read encoding. The yes and no buttons end the dialog with codes 1 and 0, and alwaysConvert
 * reports the check box once it has closed.
 */
#include "byteordermarkdialog.h"
#include "ui_byteordermarkdialog.h"

#include "fittotext.h"

#include <QDebug>

ByteOrderMarkDialog::ByteOrderMarkDialog(const QByteArray &readCodecName, const QByteArray &bomCodecName, QWidget *parent)
    : QDialog(parent), ui(new Ui::ByteOrderMarkDialog)
{
    ui->setupUi(this);
    // The codec names are taken as Latin-1 bytes.
    const QString bom = QString::fromLatin1(bomCodecName.constData());
    const QString read = QString::fromLatin1(readCodecName.constData());
    ui->descrLabel->setText(
        QStringLiteral("<p style=\"font-size:12pt;\">This file has a byte order mark (BOM) "
                       "specifying that is encoded in a ")
        + bom + QStringLiteral(" format. Your current specified read format is ") + read
        + QStringLiteral(". Do you wish to change the read encoding to ") + bom + QStringLiteral("?"));
    fitToText(this);
}

ByteOrderMarkDialog::~ByteOrderMarkDialog()
{
    delete ui;
}

void ByteOrderMarkDialog::setMessageText(const QString &text)
{
    ui->descrLabel->setText(text);
    // Runs again because the new text replaces the one the constructor fitted.
    fitToText(this);
}

bool ByteOrderMarkDialog::alwaysConvert() const
{
    // A partly checked box counts as ticked.
    const bool ticked = ui->checkBox->checkState() != Qt::Unchecked;
    qDebug() << "dialog show again" << ticked;
    return ticked;
}

void ByteOrderMarkDialog::on_yesButton_clicked()
{
    done(1);
}

void ByteOrderMarkDialog::on_noButton_clicked()
{
    done(0);
}
