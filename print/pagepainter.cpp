#include "pagepainter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

namespace {
constexpr int devicePixelUnit = 6;

// Replaces every case-sensitive match of `placeholder`, each search going on
// after the last replacement.
void replaceAll(QTextDocument *document, const QString &placeholder, const QString &value)
{
    QTextCursor cursor(document);
    for (;;) {
        cursor = document->find(placeholder, cursor, QTextDocument::FindCaseSensitively);
        if (cursor.isNull())
            return;
        cursor.insertText(value);
    }
}

// Where a paragraph's lines really are. The layout's block rectangle keeps
// the place the paragraph had before a page break pushed its first line to
// the next page; the lines themselves have moved.
QRectF paragraphRect(const QTextBlock &block)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.document()->documentLayout()->blockBoundingRect(block);
    return layout->boundingRect().translated(layout->position());
}

qreal bounded(qreal low, qreal value, qreal high)
{
    // A NaN from a damaged settings store ends up at the low bound.
    return qMax(low, qMin(high, value));
}
} // namespace

PagePainter::PagePainter(QPrinter *printer)
    : printer(printer)
{
}

PagePainter::~PagePainter() = default;

void PagePainter::setMargins(const QMarginsF &newMargins, int unit)
{
    margins = newMargins;
    marginUnit = unit;
}

void PagePainter::setHeader(const QTextDocument *document) { header.source = document; }
void PagePainter::setFooter(const QTextDocument *document) { footer.source = document; }
void PagePainter::setLineNumbers(bool on) { lineNumbers = on; }

// QPageLayout knows the printer units but the device pixel; that one is
// taken as points at the printer's resolution. Any other unit is inch, as
// the options dialog shows it.
void PagePainter::applyMargins()
{
    QMarginsF wanted = margins;
    QPageLayout::Unit unit = QPageLayout::Inch;
    if (marginUnit == devicePixelUnit) {
        wanted *= 72.0 / printer->resolution();
        unit = QPageLayout::Point;
    } else if (marginUnit >= QPageLayout::Millimeter && marginUnit <= QPageLayout::Cicero) {
        unit = QPageLayout::Unit(marginUnit);
    }
    QPageLayout layout = printer->pageLayout();
    layout.setUnits(unit);
    const QMarginsF low = layout.minimumMargins();
    const QMarginsF high = layout.maximumMargins();
    const QMarginsF allowed(bounded(low.left(), wanted.left(), high.left()),
                            bounded(low.top(), wanted.top(), high.top()),
                            bounded(low.right(), wanted.right(), high.right()),
                            bounded(low.bottom(), wanted.bottom(), high.bottom()));
    // Within the printer's limits this cannot fail; should it all the same,
    // the least margins the printer takes are better than stale ones.
    if (!printer->setPageMargins(allowed, unit))
        printer->setPageMargins(low, unit);
}

bool PagePainter::paint(QTextDocument *text)
{
    text->documentLayout()->setPaintDevice(printer);
    // Paper has no horizontal scroll bar: a text shown unwrapped still wraps
    // at the margin instead of being cut off.
    QTextOption option = text->defaultTextOption();
    if (option.wrapMode() == QTextOption::NoWrap) {
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        text->setDefaultTextOption(option);
    }
    lineNumberFont = QFont(QStringLiteral("arial"), text->defaultFont().pointSize(), QFont::Normal,
                           false);
    applyMargins();

    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const QRect pageRect = printer->pageLayout().paintRectPixels(printer->resolution());
    pageWidth = pageRect.width();
    pageHeight = pageRect.height();
    if (pageWidth <= 0 || pageHeight <= 0)
        return painter.end();
    measure(header);
    measure(footer);
    gutter = lineNumbers ? gutterWidth(text) : 0;

    // Header, body and footer are stacked on the page; when the body has no
    // room left, nothing is laid out or painted.
    QRect body(0, 0, pageWidth - gutter, pageHeight - header.height - footer.height);
    if (body.isEmpty())
        return painter.end();
    text->setPageSize(body.size());
    const QSizeF size = text->size();
    const QRect content(0, 0, qRound(size.width()), qRound(size.height()));
    contentBottom = content.bottom() + 1;
    minimumLineHeight = lineHeight(text);
    const int pageCount = text->pageCount();
    currentParagraph = text->firstBlock();

    int pageNumber = 0;
    while (body.intersects(content)) {
        ++pageNumber;
        preparePage(header, pageNumber, pageCount);
        preparePage(footer, pageNumber, pageCount);
        paintPage(painter, text, body);
        body.translate(0, body.height());
        if (body.intersects(content))
            printer->newPage();
    }
    header.page.reset();
    footer.page.reset();
    return painter.end();
}

// A part is measured once, with its placeholders, at the full page width.
void PagePainter::measure(Part &part) const
{
    part.page.reset();
    part.width = part.height = 0;
    if (!part.source)
        return;
    std::unique_ptr<QTextDocument> copy(part.source->clone());
    copy->documentLayout()->setPaintDevice(printer);
    copy->setPageSize(QSizeF(pageWidth, pageHeight));
    part.width = qRound(copy->size().width());
    part.height = qRound(copy->size().height());
}

void PagePainter::preparePage(Part &part, int pageNumber, int pageCount) const
{
    if (!part.source)
        return;
    part.page.reset(part.source->clone());
    replaceAll(part.page.get(), QStringLiteral("__n__"), QString::number(pageNumber));
    replaceAll(part.page.get(), QStringLiteral("__N__"), QString::number(pageCount));
    part.page->documentLayout()->setPaintDevice(printer);
    part.page->setPageSize(QSizeF(pageWidth, pageHeight));
}

// Room for the largest paragraph number and its colon, with a second colon's
// width as a gap before the text.
int PagePainter::gutterWidth(const QTextDocument *text) const
{
    const int digits = QString::number(text->blockCount()).size();
    const QFontMetrics metrics(lineNumberFont, printer);
    return digits * metrics.horizontalAdvance(QLatin1Char('9'))
           + 2 * metrics.horizontalAdvance(QLatin1Char(':'));
}

// The least height a paragraph needs on a page to get its number there: one
// line of the text.
int PagePainter::lineHeight(const QTextDocument *text) const
{
    const QTextBlock first = text->firstBlock();
    const QTextLayout *layout = first.layout();
    if (layout && layout->lineCount() > 0)
        return int(layout->lineAt(0).height());
    return int(text->documentLayout()->blockBoundingRect(first).height());
}

// One page: the header at the top, the body's slice of the text shifted right
// by the gutter, the footer below the body, the paragraph numbers beside it.
void PagePainter::paintPage(QPainter &painter, QTextDocument *text, const QRect &body)
{
    if (header.page) {
        painter.save();
        header.page->drawContents(&painter, QRect(0, 0, header.width, header.height));
        painter.restore();
    }
    painter.save();
    painter.translate(gutter, header.height - body.top());
    text->drawContents(&painter, body);
    painter.restore();
    if (footer.page) {
        painter.save();
        painter.translate(0, header.height + body.height());
        footer.page->drawContents(&painter, QRect(0, 0, footer.width, footer.height));
        painter.restore();
    }
    if (lineNumbers) {
        painter.save();
        paintLineNumbers(painter, body);
        painter.restore();
    }
}

// Numbers count paragraphs, not wrapped lines: a paragraph is numbered beside
// its first line, on the page where at least one line of it fits.
void PagePainter::paintLineNumbers(QPainter &painter, const QRect &body)
{
    const int top = header.height;
    const int bodyBottom = body.top() + body.height();

    // Grey beside what continues from the page before, down to the first
    // paragraph that starts here; never past the body into the footer.
    const int leadEnd = currentParagraph.isValid() ? int(paragraphRect(currentParagraph).top())
                                                   : contentBottom;
    painter.fillRect(QRect(0, top, gutter, qBound(0, leadEnd - body.top(), body.height())),
                     Qt::lightGray);

    painter.setFont(lineNumberFont);
    const QRectF window(body);
    for (; currentParagraph.isValid() && currentParagraph.isVisible();
         currentParagraph = currentParagraph.next()) {
        const QRectF rect = paragraphRect(currentParagraph);
        if (!rect.intersects(window))
            return;
        const qreal from = qMax(rect.top(), qreal(body.top()));
        const int height = int(qMin(rect.bottom(), qreal(bodyBottom)) - from);
        if (height < minimumLineHeight)
            return;
        const QRect cell(0, top + int(from - body.top()), gutter, height);
        painter.fillRect(cell, Qt::lightGray);
        painter.drawText(cell, Qt::AlignRight | Qt::AlignTop,
                         QString::number(currentParagraph.blockNumber() + 1) + QLatin1Char(':'));
    }
}
