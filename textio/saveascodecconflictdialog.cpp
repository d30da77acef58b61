/*
 * Asks what to do when a text is about to be written in an encoding other than the one it was last
 * read in. The choice comes back as the dialog's result code: 1 to convert, 2 to equate, 3 to
 * change, 0 to cancel.
 */
#include "saveascodecconflictdialog.h"
#include "ui_saveascodecconflictdialog.h"

#include "fittotext.h"

SaveasCodecConflictDialog::SaveasCodecConflictDialog(const QString &readCodec, const QString &writeCodec, QWidget *parent)
    : QDialog(parent), ui(new Ui::SaveasCodecConflictDialog)
{
    ui->setupUi(this);
    // Escaped once and used twice, so that a codec name holding < or & is shown as text rather
    // than read as markup.
    const QString write = writeCodec.toHtmlEscaped();
    ui->contentLabel->setText(
        QStringLiteral("<p style=\"font-size:12pt;\">The write text file encoding of <b>") + write
        + QStringLiteral("</b> differs from the ") + QStringLiteral("last read text file encoding of <b>")
        + readCodec.toHtmlEscaped()
        + QStringLiteral("</b>. Please choose one of the options below to continue.")
        + QStringLiteral(" Selecting the convert option will write the text file using the <b>") + write
        + QStringLiteral("</b> encoding.") + QStringLiteral("</p>"));
    // Runs after the label's text is set, so the sizing takes the full message into account.
    fitToText(this);
}

SaveasCodecConflictDialog::~SaveasCodecConflictDialog()
{
    delete ui;
}

void SaveasCodecConflictDialog::on_convertButton_clicked()
{
    done(1);
}

void SaveasCodecConflictDialog::on_equateButton_clicked()
{
    done(2);
}

void SaveasCodecConflictDialog::on_changeButton_clicked()
{
    done(3);
}

void SaveasCodecConflictDialog::on_cancelButton_clicked()
{
    // 0 equals QDialog::Rejected, so cancelling gives the same result as closing the dialog with
    // Escape.
    done(0);
}
