/*
 * Tells the user why a file could not be read. The file's name and the refused codec make the
 * reason, and when another codec reads the bytes, that codec's name is added, along with whether
 * saving in it would add a byte order mark. Each name is HTML-escaped before it goes into the
 * label's rich text.
 */
#include "readfailuredialog.h"
#include "ui_readfailuredialog.h"

#include <QFileInfo>

ReadFailureDialog::ReadFailureDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::ReadFailureDialog)
{
    ui->setupUi(this);
}

ReadFailureDialog::~ReadFailureDialog()
{
    delete ui;
}

void ReadFailureDialog::setReason(const QString &fileName, const QByteArray &codecName,
                                  const QByteArray &validCodecName, bool markAdded)
{
    // Escaped because the label shows rich text: a name holding "<" or "&" would otherwise be
    // taken as markup.
    const QString codec = QString::fromLatin1(codecName.constData()).toHtmlEscaped();
    QString reason = tr("The file \u201C%1\u201D cannot be read as <b>%2</b>: its bytes are not valid in that "
                        "encoding as this program knows it.")
                         .arg(QFileInfo(fileName).fileName().toHtmlEscaped(), codec);
    if (!validCodecName.isEmpty()) {
        reason += QLatin1Char(' ')
            + tr("They are valid in <b>%1</b>, which the Read File Encoding menu offers.")
                  .arg(QString::fromLatin1(validCodecName.constData()).toHtmlEscaped());
        if (markAdded)
            reason += QLatin1Char(' ') + tr("Saved in it, the file would gain a byte order mark at its start.");
    }
    // Appended after the heading the form already holds, so the heading stays above the reason.
    ui->label_2->setText(ui->label_2->text() + QStringLiteral("<p style=\"margin:0px; font-size:12pt;\">")
                         + reason + QStringLiteral("</p>"));
    // A wrapped label does not make its window taller by itself: the window
    // is sized again for the longer text, at a width it reads well in.
    ui->label_2->setMinimumWidth(ui->label_2->fontMetrics().averageCharWidth() * 45);
    adjustSize();
}
