#include "header_footerdialogbox.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {
enum Side { Left, Right, Top, Bottom };
constexpr int inchUnit = 2;
constexpr int lastUnit = 6;
}

Header_FooterDialogBox::Header_FooterDialogBox(QWidget *parent)
    : QDialog(parent)
    , header(new QTextDocument(this))
    , footer(new QTextDocument(this))
{
}

Header_FooterDialogBox::~Header_FooterDialogBox() = default;

void Header_FooterDialogBox::setHeaderFooterFont(const QFont &font)
{
    headerFooterFont = font;
}

void Header_FooterDialogBox::setPrintLineNumbers(bool print) { lineNumbers = print; }
bool Header_FooterDialogBox::printLineNumbers() const { return lineNumbers; }

void Header_FooterDialogBox::setMarginUnit(int newUnit)
{
    unit = (newUnit >= 0 && newUnit <= lastUnit) ? newUnit : inchUnit;
}

int Header_FooterDialogBox::marginUnit() const { return unit; }

void Header_FooterDialogBox::setLeftMargin(int margin) { margins[Left] = margin; }
void Header_FooterDialogBox::setRightMargin(int margin) { margins[Right] = margin; }
void Header_FooterDialogBox::setTopMargin(int margin) { margins[Top] = margin; }
void Header_FooterDialogBox::setBottomMargin(int margin) { margins[Bottom] = margin; }
int Header_FooterDialogBox::leftMargin() const { return margins[Left]; }
int Header_FooterDialogBox::rightMargin() const { return margins[Right]; }
int Header_FooterDialogBox::topMargin() const { return margins[Top]; }
int Header_FooterDialogBox::bottomMargin() const { return margins[Bottom]; }

void Header_FooterDialogBox::setLeftMarginF(float margin) { marginsF[Left] = margin; }
void Header_FooterDialogBox::setRightMarginF(float margin) { marginsF[Right] = margin; }
void Header_FooterDialogBox::setTopMarginF(float margin) { marginsF[Top] = margin; }
void Header_FooterDialogBox::setBottomMarginF(float margin) { marginsF[Bottom] = margin; }
float Header_FooterDialogBox::leftMarginF() const { return marginsF[Left]; }
float Header_FooterDialogBox::rightMarginF() const { return marginsF[Right]; }
float Header_FooterDialogBox::topMarginF() const { return marginsF[Top]; }
float Header_FooterDialogBox::bottomMarginF() const { return marginsF[Bottom]; }

void Header_FooterDialogBox::setHeaderChecked(bool checked)
{
    headerChecked = checked;
    if (!checked)
        header->clear();
}

void Header_FooterDialogBox::setFooterChecked(bool checked)
{
    footerChecked = checked;
    if (!checked)
        footer->clear();
}

bool Header_FooterDialogBox::isHeaderChecked() const { return headerChecked; }
bool Header_FooterDialogBox::isFooterChecked() const { return footerChecked; }

void Header_FooterDialogBox::loadHeaderDocument(QTextDocument *document)
{
    loadDocument(header, document);
}

void Header_FooterDialogBox::loadFooterDocument(QTextDocument *document)
{
    loadDocument(footer, document);
}

QTextDocument *Header_FooterDialogBox::headerDocument() const { return header; }
QTextDocument *Header_FooterDialogBox::footerDocument() const { return footer; }

void Header_FooterDialogBox::loadDocument(QTextDocument *target, QTextDocument *source)
{
    target->setHtml(source->toHtml());
    QTextCursor cursor(target);
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(headerFooterFont);
    cursor.mergeCharFormat(format);
}
