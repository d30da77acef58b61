/*
 * Builds the failure report as rich text in one label: a bold heading, a sentence with the cause
 * added, then a paragraph on the file's state.
 */
#include "writefailuredialog.h"
#include "ui_writefailuredialog.h"

WriteFailureDialog::WriteFailureDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::WriteFailureDialog)
{
    ui->setupUi(this);
}

WriteFailureDialog::~WriteFailureDialog()
{
    delete ui;
}

void WriteFailureDialog::setOutcome(const QString &cause, const QString &fileState)
{
    const QString paragraph = QStringLiteral("<p style=\"margin:0px; font-size:12pt;\">");
    QString what = tr("occurred while writing the text data.");
    // An empty cause leaves the sentence bare; a given cause is escaped as plain text, while
    // fileState goes in unescaped as rich text.
    if (!cause.isEmpty())
        what += QLatin1Char(' ') + cause.toHtmlEscaped();
    ui->label_2->setText(QStringLiteral("<p style=\"margin:0px; font-size:14pt; font-weight:600;\">")
                         + tr("FILE WRITE ERROR") + QStringLiteral("</p>") + paragraph + what
                         + QStringLiteral("</p><p style=\"margin:0px; margin-top:6px; font-size:12pt;\">")
                         + fileState + QStringLiteral("</p>"));
    // The dialog was sized for the form's label: the last line of the longer
    // text would be cut off.
    adjustSize();
}
