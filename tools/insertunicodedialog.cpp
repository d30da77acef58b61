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

QString beyondPlaneMessage()
{
    return paragraph("font-size:14pt;",
                     QObject::tr("A Unicode point NOT in the BOM was entered. Only points in the "
                                 "BOM are supported."));
}

QString notSupportedMessage(const QString &entry)
{
    return paragraph("text-align:left;font-size:14pt;",
                     QObject::tr("The unicode value %1 is not supported by the current character set.")
                         .arg(entry.toHtmlEscaped()));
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
    fitResultLabel();
    ui->lineEdit->setFocus();
}

// The result area has a fixed size so that the dialog does not jump while
// the user types; it is made as tall as the longest message needs in this
// platform's font, so that none is cut off.
void InsertUnicodeDialog::fitResultLabel()
{
    QLabel measure;
    measure.setFont(ui->resultLabel->font());
    measure.setWordWrap(true);
    int height = ui->resultLabel->minimumHeight();
    for (const QString &message : {beyondPlaneMessage(), notSupportedMessage(QStringLiteral("0xFFFE"))}) {
        measure.setText(message);
        height = qMax(height, measure.heightForWidth(ui->resultLabel->minimumWidth()));
    }
    ui->resultLabel->setFixedHeight(height);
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
        showMessage(beyondPlaneMessage(), false);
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
    showMessage(notSupportedMessage(text), true);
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
