#include "insertunicodedialog.h"
#include "ui_insertunicodedialog.h"

#include <QFontDatabase>

namespace {

// The largest value the dialog inserts: it offers the Basic Multilingual
// Plane less U+FFFF, which is no character.
const int lastCodePoint = 0xFFFE;

QString paragraph(const char *style, const QString &text)
{
    return QStringLiteral("<p style=\"") + QLatin1String(style) + QStringLiteral("\">") + text
        + QStringLiteral("</p>");
}

QString noInsertionTip()
{
    return paragraph("font-size:12pt;",
                     QObject::tr("No unicode character will be inserted."));
}

} // namespace

InsertUnicodeDialog::InsertUnicodeDialog(const QFont &font, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::InsertUnicodeDialog)
    , entryFont(font)
{
    ui->setupUi(this);
    valid = false;
    entryFont.setPointSize(14);
    rawFont = QRawFont::fromFont(entryFont, QFontDatabase::Any);
    ui->lineEdit->setFocus();
}

InsertUnicodeDialog::~InsertUnicodeDialog()
{
    delete ui;
}

// Decimal, or hexadecimal after "0x" or "0X"; the conversion itself skips
// the prefix. Surrogate values are refused: one alone is no character, and a
// document holding it cannot be saved faithfully in any encoding.
void InsertUnicodeDialog::on_lineEdit_textChanged(const QString &text)
{
    codePoint = 0;
    if (text.isEmpty()) {
        ui->resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        showMessage(paragraph("font-size:14pt;", tr("No unicode value entered")), false);
        ui->resultLabel->setToolTip(QString());
        return;
    }

    const int base = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? 16 : 10;
    bool converted = false;
    codePoint = text.toInt(&converted, base);
    if (!converted || codePoint < 0 || QChar::isSurrogate(static_cast<uint>(codePoint))) {
        showMessage(paragraph("font-size:14pt;", tr("Invalid unicode value entered")), false);
        return;
    }
    if (codePoint > lastCodePoint) {
        showMessage(paragraph("font-size:14pt;",
                              tr("A Unicode point NOT in the BOM was entered. Only points in the "
                                 "BOM are supported.")),
                    false);
        return;
    }
    if (rawFont.supportsCharacter(QChar(codePoint))) {
        ui->resultLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        showMessage(paragraph("font-size:64pt;", QString(QChar(codePoint)).toHtmlEscaped()), true);
        ui->resultLabel->setToolTip(QString());
        ui->OKButton->setToolTip(tr("Click to insert the unicode character"));
        return;
    }
    const QString tip = paragraph(
        "font-size:12pt;",
        tr("Pressing insert will insert the character code which may be displayed "
           "in the editor since the editor uses a heirarchy of character sets to find a "
           "suitable representation of the unicode character."));
    ui->resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    showMessage(paragraph("text-align:left;font-size:14pt;",
                          tr("The unicode value %1 is not supported by the current character set.")
                              .arg(text.toHtmlEscaped())),
                true);
    ui->resultLabel->setToolTip(tip);
    ui->OKButton->setToolTip(tip);
}

// Shows a message about an entry and whether INSERT will insert it; an entry
// that will not be inserted says so in both tool tips.
void InsertUnicodeDialog::showMessage(const QString &message, bool insertable)
{
    if (!insertable) {
        ui->resultLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui->resultLabel->setToolTip(noInsertionTip());
        ui->OKButton->setToolTip(noInsertionTip());
    }
    resultText = message;
    ui->resultLabel->setText(resultText);
    valid = insertable;
}

void InsertUnicodeDialog::on_OKButton_clicked()
{
    done(valid ? 1 : 0);
}

void InsertUnicodeDialog::on_lineEdit_returnPressed()
{
    on_OKButton_clicked();
}

void InsertUnicodeDialog::on_cancelButton_clicked()
{
    done(0);
}
