/*
 * Dialog that edits the print header and footer texts, the page margins and whether line numbers
 * print. The caller fills it through the setters, such as loadHeaderDocument and setHeaderChecked,
 * shows it, and after an accepted close reads the same values back through the getters. Each part,
 * header or footer, is a check box, a text edit and a row of controls gathered in a Part.
 * switchPart shows, enables or clears them together, whether a check box or the caller changes the
 * state. Margins live in two sets of spin boxes, whole and fractional, and the unit combo decides
 * which set is shown and which set marginsInUse reads. OK closes the dialog only when
 * PagePainter::marginsLeaveRoom accepts those margins on the printer's default page.
 */
#include "header_footerdialogbox.h"
#include "ui_header_footerdialogbox.h"

#include "messagebox.h"
#include "pagepainter.h"

#include <QDate>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTime>

namespace {
// Indices into the margin unit combo; millimetres and inches are the only units given the
// fractional spin boxes.
constexpr int millimetreUnit = 0;
// Also the fallback for any unit index out of range.
constexpr int inchUnit = 2;
// Highest valid unit index: indices 0 to 6 are accepted as they stand.
constexpr int lastUnit = 6;
} // namespace

// The widgets of one of the two parts, header or footer.
struct Header_FooterDialogBox::Part
{
    // Its state drives switchPart; the part's widgets follow it.
    QCheckBox *checkBox;
    QTextEdit *textEdit;
    // Also listed in controls; the constructor leaves it enabled while the rest of the part is
    // disabled.
    QComboBox *alignComboBox;
    // Label, insert row and alignment: shown and enabled with the part.
    QList<QWidget *> controls;
};

Header_FooterDialogBox::Header_FooterDialogBox(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::Header_FooterDialogBox)
    , pageNumberText(QStringLiteral("__n__ of __N__"))
{
    // Widgets exist only after this, so every later step needs it first.
    ui->setupUi(this);
    // Until the caller switches a part on or off, only its alignment combo is
    // live: the main window always does one or the other before showing it.
    for (const Part &part : {headerPart(), footerPart()}) {
        part.checkBox->setChecked(false);
        part.textEdit->setEnabled(false);
        for (QWidget *control : part.controls) {
            if (control != part.alignComboBox)
                control->setEnabled(false);
        }
    }
    // Run by hand so the visible margin boxes match the starting unit; the signal fires only on a
    // change.
    on_comboBox_currentIndexChanged(ui->comboBox->currentIndex());
}

Header_FooterDialogBox::~Header_FooterDialogBox()
{
    delete ui;
}

Header_FooterDialogBox::Part Header_FooterDialogBox::headerPart() const
{
    // Built afresh from the ui pointers on each call; a Part owns none of its widgets.
    return {ui->headerCheckBox, ui->headerTextEdit, ui->headAlignComboBox,
            {ui->headerLabel, ui->headInsertLabel, ui->headPageNumberPushButton,
             ui->headDatePushButton, ui->headTimePushButton, ui->headAlignLabel,
             ui->headAlignComboBox}};
}

Header_FooterDialogBox::Part Header_FooterDialogBox::footerPart() const
{
    return {ui->footerCheckBox, ui->footerTextEdit, ui->footAlignComboBox,
            {ui->footerLabel, ui->footInsertLabel, ui->footPageNumberPushButton,
             ui->footDatePushButton, ui->footTimePushButton, ui->footAlignLabel,
             ui->footAlignComboBox}};
}

// The font is kept for later and applied only to an enabled edit. A disabled part takes it in
// switchPart when it is switched on.
void Header_FooterDialogBox::setHeaderFooterFont(const QFont &font)
{
    headerFooterFont = font;
    if (ui->headerTextEdit->isEnabled())
        ui->headerTextEdit->setFont(font);
    if (ui->footerTextEdit->isEnabled())
        ui->footerTextEdit->setFont(font);
}

void Header_FooterDialogBox::setPrintLineNumbers(bool print)
{
    ui->printLineNumberCheckbox->setChecked(print);
}

bool Header_FooterDialogBox::printLineNumbers() const
{
    // Any state but Unchecked counts, so a partially checked box also prints line numbers.
    return ui->printLineNumberCheckbox->checkState() != Qt::Unchecked;
}

void Header_FooterDialogBox::setMarginUnit(int unit)
{
    // An index outside 0 to 6, such as -1 or 9, selects inches instead.
    ui->comboBox->setCurrentIndex(unit >= 0 && unit <= lastUnit ? unit : inchUnit);
}

int Header_FooterDialogBox::marginUnit() const
{
    const int index = ui->comboBox->currentIndex();
    // currentIndex is -1 on an empty combo; that and any index past lastUnit report inches.
    return index >= 0 && index <= lastUnit ? index : inchUnit;
}

bool Header_FooterDialogBox::usesFractionalMargins(int unit)
{
    // Unit 0 or 2 gives true; every other index uses the whole-number boxes.
    return unit == millimetreUnit || unit == inchUnit;
}

// The whole-number boxes keep their values while hidden, so both sets can be filled whatever the
// current unit.
void Header_FooterDialogBox::setLeftMargin(int margin) { ui->leftMarginSpinBox->setValue(margin); }
void Header_FooterDialogBox::setRightMargin(int margin) { ui->rightMarginSpinBox->setValue(margin); }
void Header_FooterDialogBox::setTopMargin(int margin) { ui->topMarginSpinBox->setValue(margin); }
void Header_FooterDialogBox::setBottomMargin(int margin) { ui->bottomMarginSpinBox->setValue(margin); }
int Header_FooterDialogBox::leftMargin() const { return ui->leftMarginSpinBox->value(); }
int Header_FooterDialogBox::rightMargin() const { return ui->rightMarginSpinBox->value(); }
int Header_FooterDialogBox::topMargin() const { return ui->topMarginSpinBox->value(); }
int Header_FooterDialogBox::bottomMargin() const { return ui->bottomMarginSpinBox->value(); }

// The float widens to the spin box's double, which then clamps it to the box's range.
void Header_FooterDialogBox::setLeftMarginF(float margin)
{
    ui->leftMarginDoubleSpinBox->setValue(margin);
}

void Header_FooterDialogBox::setRightMarginF(float margin)
{
    ui->rightMarginDoubleSpinBox->setValue(margin);
}

void Header_FooterDialogBox::setTopMarginF(float margin)
{
    ui->topMarginDoubleSpinBox->setValue(margin);
}

void Header_FooterDialogBox::setBottomMarginF(float margin)
{
    ui->bottomMarginDoubleSpinBox->setValue(margin);
}

// Read back narrowed to float, so a value can differ slightly from the double shown.
float Header_FooterDialogBox::leftMarginF() const { return float(ui->leftMarginDoubleSpinBox->value()); }
float Header_FooterDialogBox::rightMarginF() const { return float(ui->rightMarginDoubleSpinBox->value()); }
float Header_FooterDialogBox::topMarginF() const { return float(ui->topMarginDoubleSpinBox->value()); }
float Header_FooterDialogBox::bottomMarginF() const { return float(ui->bottomMarginDoubleSpinBox->value()); }

void Header_FooterDialogBox::setHeaderChecked(bool checked)
{
    // Calls switchPart directly rather than setChecked: with the box already in that state,
    // setChecked would emit nothing and the widgets would not be shown or hidden.
    on_headerCheckBox_stateChanged(checked ? Qt::Checked : Qt::Unchecked);
}

void Header_FooterDialogBox::setFooterChecked(bool checked)
{
    on_footerCheckBox_stateChanged(checked ? Qt::Checked : Qt::Unchecked);
}

bool Header_FooterDialogBox::isHeaderChecked() const { return ui->headerCheckBox->isChecked(); }
bool Header_FooterDialogBox::isFooterChecked() const { return ui->footerCheckBox->isChecked(); }

void Header_FooterDialogBox::loadHeaderDocument(QTextDocument *document)
{
    // The header is copied in, and later edits never touch the caller's document.
    loadDocument(ui->headerTextEdit, document);
}

void Header_FooterDialogBox::loadFooterDocument(QTextDocument *document)
{
    loadDocument(ui->footerTextEdit, document);
}

// The edit's own document, whose lifetime is the edit's and so the dialog's.
QTextDocument *Header_FooterDialogBox::headerDocument() const { return ui->headerTextEdit->document(); }
QTextDocument *Header_FooterDialogBox::footerDocument() const { return ui->footerTextEdit->document(); }

// The loaded text keeps its own alignment but takes the dialog's font family
// and size all through, so that a header written in one editor font prints
// in the next. Each run keeps the rest of its character format: bold,
// italic, underline and colour survive every load. (Setting the font as a
// whole would reset them.)
void Header_FooterDialogBox::loadDocument(QTextEdit *edit, QTextDocument *source)
{
    // Copying through HTML gives the edit a separate document and brings across the alignment and
    // character formats.
    edit->setHtml(source->toHtml());
    // Runs whose formats differ only in family or size become one as they
    // are restyled: the runs are taken first, then restyled.
    struct Run
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    // Positions are collected before any restyling, because setCharFormat can merge neighbouring
    // fragments and so change the fragment list being walked.
    QList<Run> runs;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Positions are absolute in the document. For example, "ab" bold followed by "cd"
            // plain in the first block gives runs 0 to 2 and 2 to 4.
            runs.append({fragment.position(), fragment.position() + fragment.length(),
                         fragment.charFormat()});
        }
    }
    QTextCursor cursor(edit->document());
    for (const Run &run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        // Replaces each run's format with a restyled copy of its own, so only family and size
        // change.
        cursor.setCharFormat(restyled(run.format));
    }
    // The caret ends at the start of the text with no selection.
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
}

QTextCharFormat Header_FooterDialogBox::restyled(QTextCharFormat format) const
{
    // A size in pixels or a list of families would win over the ones set.
    format.clearProperty(QTextFormat::FontPixelSize);
    // A list of families would take priority over the single family set next.
    format.clearProperty(QTextFormat::FontFamilies);
    format.setFontFamily(headerFooterFont.family());
    // pointSizeF is -1 for a font sized in pixels, so that font's pixel size, for example 16, is
    // carried instead.
    if (headerFooterFont.pointSizeF() > 0)
        format.setFontPointSize(headerFooterFont.pointSizeF());
    else
        format.setProperty(QTextFormat::FontPixelSize, headerFooterFont.pixelSize());
    return format;
}

void Header_FooterDialogBox::switchPart(const Part &part, int state)
{
    // state is a Qt::CheckState value; any other number changes nothing.
    if (state == Qt::Unchecked) {
        // The box's own signal would bring us here a second time.
        const QSignalBlocker blocker(part.checkBox);
        part.checkBox->setChecked(false);
        part.textEdit->setEnabled(false);
        part.textEdit->hide();
        // Switching a part off throws its text away, so a part switched on again starts empty.
        part.textEdit->clear();
        for (QWidget *control : part.controls) {
            control->setEnabled(false);
            control->hide();
        }
    } else if (state == Qt::PartiallyChecked || state == Qt::Checked) {
        {
            const QSignalBlocker blocker(part.checkBox);
            part.checkBox->setChecked(true);
        }
        part.textEdit->show();
        part.textEdit->setEnabled(true);
        part.textEdit->setFocus();
        // Text typed without a format of its own takes this font; the loaded runs keep their
        // restyled formats.
        part.textEdit->setFont(headerFooterFont);
        for (QWidget *control : part.controls) {
            control->setEnabled(true);
            control->show();
        }
        // A fresh part starts left-aligned; when the combo already shows
        // "Left" its handler is not run, and the text is left as it is.
        part.alignComboBox->setCurrentIndex(0);
    }
}

void Header_FooterDialogBox::on_headerCheckBox_stateChanged(int state)
{
    switchPart(headerPart(), state);
}

void Header_FooterDialogBox::on_footerCheckBox_stateChanged(int state)
{
    switchPart(footerPart(), state);
}

void Header_FooterDialogBox::insertField(QTextEdit *edit, const QString &text)
{
    // Goes in at the caret as plain text and takes the character format there.
    edit->insertPlainText(text);
    edit->setFocus();
}

void Header_FooterDialogBox::on_headPageNumberPushButton_clicked()
{
    // The placeholder text is inserted as it stands.
    insertField(ui->headerTextEdit, pageNumberText);
}

void Header_FooterDialogBox::on_footPageNumberPushButton_clicked()
{
    insertField(ui->footerTextEdit, pageNumberText);
}

void Header_FooterDialogBox::on_headDatePushButton_clicked()
{
    // The date is written into the text when the button is pressed, in Qt::TextDate form, and
    // stays as that text.
    insertField(ui->headerTextEdit, QDate::currentDate().toString(Qt::TextDate));
}

void Header_FooterDialogBox::on_footDatePushButton_clicked()
{
    insertField(ui->footerTextEdit, QDate::currentDate().toString(Qt::TextDate));
}

void Header_FooterDialogBox::on_headTimePushButton_clicked()
{
    // The time is written into the text once, like the date.
    insertField(ui->headerTextEdit, QTime::currentTime().toString(Qt::TextDate));
}

void Header_FooterDialogBox::on_footTimePushButton_clicked()
{
    insertField(ui->footerTextEdit, QTime::currentTime().toString(Qt::TextDate));
}

// The alignment is the whole text's, never one paragraph's.
void Header_FooterDialogBox::alignAll(QTextEdit *edit, int index)
{
    // For any index outside 0 to 2 the format has no alignment set, and merging it changes
    // nothing.
    QTextBlockFormat format;
    switch (index) {
    case 0:
        format.setAlignment(Qt::AlignLeft);
        break;
    case 1:
        format.setAlignment(Qt::AlignCenter);
        break;
    case 2:
        format.setAlignment(Qt::AlignRight);
        break;
    default:
        break;
    }
    QTextCursor cursor = edit->textCursor();
    // The selection covers every block, so mergeBlockFormat reaches them all and keeps each
    // block's other properties.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    // Clearing the selection leaves the caret at the end of the text, where selecting the document
    // put it.
    cursor.clearSelection();
    edit->setTextCursor(cursor);
    edit->setFocus();
}

void Header_FooterDialogBox::on_headAlignComboBox_currentIndexChanged(int index)
{
    alignAll(ui->headerTextEdit, index);
}

void Header_FooterDialogBox::on_footAlignComboBox_currentIndexChanged(int index)
{
    alignAll(ui->footerTextEdit, index);
}

// The hidden boxes keep their values.
void Header_FooterDialogBox::on_comboBox_currentIndexChanged(int index)
{
    // For example, index 2 shows and enables only the double spin boxes, while index 1 shows only
    // the whole-number ones.
    const bool fractional = usesFractionalMargins(index);
    const QList<QWidget *> wholeBoxes = {ui->leftMarginSpinBox, ui->rightMarginSpinBox,
                                         ui->topMarginSpinBox, ui->bottomMarginSpinBox};
    const QList<QWidget *> fractionalBoxes = {ui->leftMarginDoubleSpinBox,
                                              ui->rightMarginDoubleSpinBox,
                                              ui->topMarginDoubleSpinBox,
                                              ui->bottomMarginDoubleSpinBox};
    for (QWidget *box : wholeBoxes) {
        box->setVisible(!fractional);
        box->setEnabled(!fractional);
    }
    for (QWidget *box : fractionalBoxes) {
        box->setVisible(fractional);
        box->setEnabled(fractional);
    }
}

// Margins that leave no page between them would print blank pages: the
// dialog stays open until they are made smaller. They are judged on the page
// a print starts with, the printer's own default.
void Header_FooterDialogBox::on_OkPushButton_clicked()
{
    // Built only to learn the default page; nothing is printed with it.
    const QPrinter printer(QPrinter::HighResolution);
    if (!PagePainter::marginsLeaveRoom(printer, marginsInUse(), marginUnit())) {
        // The page size name is escaped because the message is shown as rich text.
        tellUser(MessageIcon::Warning,
                 messageParagraph(tr("The margins leave no room for the text on a page of %1.\nMake them smaller.")
                                      .arg(printer.pageLayout().pageSize().name().toHtmlEscaped())),
                 this);
        return;
    }
    // 1 is QDialog::Accepted.
    done(1);
}

QMarginsF Header_FooterDialogBox::marginsInUse() const
{
    // Only the boxes for the current unit count. QMarginsF takes left, top, right, bottom, in that
    // order.
    return usesFractionalMargins(marginUnit())
               ? QMarginsF(leftMarginF(), topMarginF(), rightMarginF(), bottomMarginF())
               : QMarginsF(leftMargin(), topMargin(), rightMargin(), bottomMargin());
}

void Header_FooterDialogBox::on_cancelPushButton_clicked()
{
    // 0 is QDialog::Rejected; the widgets keep whatever was edited.
    done(0);
}
