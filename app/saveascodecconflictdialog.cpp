/*
 * Shows the Save As version of the encoding conflict question, naming both encodings in its label,
 * and ends exec() with the Choice of the button clicked: Convert, Equate, Change or Cancel.
 */
#include "saveascodecconflictdialog.h"
#include "ui_saveascodecconflictdialog.h"

#include "fittotext.h"

SaveasCodecConflictDialog::SaveasCodecConflictDialog(const QString &readCodec, const QString &writeCodec, QWidget *parent)
    : QDialog(parent), ui(new Ui::SaveasCodecConflictDialog)
{
    ui->setupUi(this);
    // The write encoding fills %1 and the read encoding %2; both are HTML-escaped because the
    // label shows rich text.
    ui->contentLabel->setText(
        QStringLiteral("<p style=\"font-size:12pt;\">The write text file encoding of <b>%1</b> differs from the "
                       "last read text file encoding of <b>%2</b>. Please choose one of the options below to "
                       "continue. Selecting the convert option will write the text file using the <b>%1</b> "
                       "encoding.</p>")
            .arg(writeCodec.toHtmlEscaped(), readCodec.toHtmlEscaped()));
    fitToText(this);
}

SaveasCodecConflictDialog::~SaveasCodecConflictDialog()
{
    delete ui;
}

void SaveasCodecConflictDialog::on_convertButton_clicked()
{
    // Convert is 1, the same value as QDialog::Accepted, so a caller has to compare exec() with
    // the Choice values.
    done(Convert);
}

void SaveasCodecConflictDialog::on_equateButton_clicked()
{
    done(Equate);
}

void SaveasCodecConflictDialog::on_changeButton_clicked()
{
    done(Change);
}

void SaveasCodecConflictDialog::on_cancelButton_clicked()
{
    // Cancel is 0, as QDialog::Rejected is, so closing the dialog with Escape also gives Cancel.
    done(Cancel);
}
