/*
 * Shows the Save encoding conflict question, with Save As as a fifth choice, and ends exec() with
 * the Choice of the button clicked.
 */
#include "savecodecconflictdialog.h"
#include "ui_savecodecconflictdialog.h"

#include "fittotext.h"

SaveCodecConflictDialog::SaveCodecConflictDialog(const QString &readCodec, const QString &writeCodec, QWidget *parent)
    : QDialog(parent), ui(new Ui::SaveCodecConflictDialog)
{
    ui->setupUi(this);
    // The write encoding goes into %1 and the read encoding into %2, escaped for the rich-text
    // label.
    ui->contentLabel->setText(
        QStringLiteral("<p style=\"font-size:12pt;\">The write text file encoding of <b>%1</b> differs from the "
                       "read text file encoding of <b>%2</b>. Please choose one of the actions below to continue.")
            .arg(writeCodec.toHtmlEscaped(), readCodec.toHtmlEscaped()));
    fitToText(this);
}

SaveCodecConflictDialog::~SaveCodecConflictDialog()
{
    delete ui;
}

void SaveCodecConflictDialog::on_convertButton_clicked()
{
    // Convert shares the value 1 with QDialog::Accepted, so callers should test against Choice
    // rather than Accepted.
    done(Convert);
}

void SaveCodecConflictDialog::on_equateButton_clicked()
{
    done(Equate);
}

void SaveCodecConflictDialog::on_changeButton_clicked()
{
    done(Change);
}

void SaveCodecConflictDialog::on_saveasButton_clicked()
{
    done(SaveAs);
}

void SaveCodecConflictDialog::on_cancelButton_clicked()
{
    // Cancel is 0, equal to QDialog::Rejected, so Escape ends the dialog the same way.
    done(Cancel);
}
