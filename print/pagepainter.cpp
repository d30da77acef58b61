#include "pagepainter.h"

#include "pdfstandin.h"
#include "writefailurecause.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextOption>

#include <cerrno>
#include <cmath>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
constexpr int devicePixelUnit = 6;
// The tallest piece, in device pixels: an eighth of what Qt's fixed-point
// layout positions hold, so that an estimate several times too low still fits.
constexpr qreal tallestPiece = 4.0e6;
// The share of the run's progress that laying the text out takes; painting
// the pages takes the rest.
constexpr int layoutShare = 400;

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

// Why a file could not be opened for writing, as the system tells it.
QString openFailureCause(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.absoluteDir().exists())
        return QCoreApplication::translate("PrintFailure", "Its folder does not exist.");
    const QByteArray name = QFile::encodeName(info.exists() ? path : info.absolutePath());
    return ::access(name.constData(), W_OK) == 0 ? QString() : writeFailureCause(errno);
}

// The PDF writer does not say why it stopped. A file that reached the size
// limit the process runs under, or a disk with no block left, tells why.
QString cutShortCause(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    rlimit limit = {};
    // The system compares file offsets with the limit as signed numbers.
    if (::stat(name.constData(), &status) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit) == 0
        && limit.rlim_cur != RLIM_INFINITY && qint64(status.st_size) >= qint64(limit.rlim_cur))
        return writeFailureCause(EFBIG);
    struct statvfs disk = {};
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::statvfs(folder.constData(), &disk) == 0
        && (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0)
        return writeFailureCause(ENOSPC);
    return QString();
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
void PagePainter::setProgress(const Progress &report) { progress = report; }
void PagePainter::setPagesPerPiece(int pages) { pagesPerPiece = qMax(1, pages); }

// QPageLayout knows every printer unit except the device pixel, which is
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

bool PagePainter::marginsLeaveRoom(const QPrinter &printer, const QMarginsF &margins, int unit)
{
    const QPageLayout layout = printer.pageLayout();
    QSizeF page;
    if (unit == devicePixelUnit)
        page = layout.fullRectPixels(printer.resolution()).size();
    else if (unit >= QPageLayout::Millimeter && unit <= QPageLayout::Cicero)
        page = layout.fullRect(QPageLayout::Unit(unit)).size();
    else
        page = layout.fullRect(QPageLayout::Inch).size();
    // Written so that a NaN leaves no room either.
    return margins.left() + margins.right() < page.width()
           && margins.top() + margins.bottom() < page.height();
}

bool PagePainter::paint(const QTextDocument *text)
{
    wasCancelled = false;
    hadNoRoom = false;
    failure.clear();
    prepare(text);

    PdfStandIn standIn(printer);
    QPainter painter;
    if (!painter.begin(printer)) {
        failure = openFailureCause(printer->outputFileName());
        return false;
    }
    const QSize body = bodySize(text);
    if (body.isEmpty()) {
        hadNoRoom = true;
        painter.end();
        return finishFile(false, standIn);
    }
    const bool painted = layOut(text, body) && paintPages(painter, body);
    pieces.clear();
    currentParagraph = QTextBlock();
    header.page.reset();
    footer.page.reset();
    const bool ended = painter.end();
    return finishFile(painted && ended, standIn);
}

bool PagePainter::leavesRoom(const QTextDocument *text)
{
    prepare(text);
    return !bodySize(text).isEmpty();
}

// The margins go to the printer before it starts: it takes no new ones for
// a page under way.
void PagePainter::prepare(const QTextDocument *text)
{
    // Paper has no horizontal scroll bar: a text shown unwrapped still wraps
    // at the margin instead of being cut off. The pieces take the option.
    textOption = text->defaultTextOption();
    if (textOption.wrapMode() == QTextOption::NoWrap)
        textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lineNumberFont = QFont(QStringLiteral("arial"), text->defaultFont().pointSize(), QFont::Normal,
                           false);
    applyMargins();
}

// Header, body and footer are stacked on the page. A body with no room for a
// line would print blank pages, or lines cut off by the clip, that the user
// would take for the text printed: an empty size says nothing is to be
// printed.
QSize PagePainter::bodySize(const QTextDocument *text)
{
    const QRect pageRect = printer->pageLayout().paintRectPixels(printer->resolution());
    pageWidth = pageRect.width();
    pageHeight = pageRect.height();
    if (pageWidth <= 0 || pageHeight <= 0)
        return QSize();
    measure(header);
    measure(footer);
    gutter = lineNumbers ? gutterWidth(text) : 0;
    const QSize body(pageWidth - gutter, pageHeight - header.height - footer.height);
    if (body.isEmpty() || !holdsALine(text, body))
        return QSize();
    return body;
}

// Pieces of about pagesPerPiece pages by an estimate from the characters;
// the estimate only has to stay well below the fixed-point limit. Each piece
// but the last ends before the last of its pages that starts with the first
// line of a paragraph; the next piece starts with that paragraph. When a
// piece has no such page (one paragraph runs through all of it), it takes
// more paragraphs.
bool PagePainter::layOut(const QTextDocument *text, const QSize &body)
{
    pieces.clear();
    pageCount = 0;
    blockCount = text->blockCount();
    const QFontMetricsF metrics(text->defaultFont(), printer);
    const qreal charWidth = qMax<qreal>(metrics.averageCharWidth(), 1);
    const qreal height = qMin(qreal(pagesPerPiece) * body.height(), tallestPiece);
    const qreal lines = height / qMax<qreal>(metrics.lineSpacing(), 1);
    for (QTextBlock start = text->firstBlock(); start.isValid();) {
        Piece piece;
        piece.firstBlock = start.blockNumber();
        QTextBlock next;
        for (qreal budget = lines;; budget *= 2) {
            const QTextBlock end = pieceEnd(start, budget, charWidth, body.width());
            const int blocks = (end.isValid() ? end.blockNumber() : blockCount) - piece.firstBlock;
            piece.text = copyPiece(text, start, blocks, body);
            const int height = qRound(piece.text->size().height());
            piece.contentBottom = height;
            if (!end.isValid()) {
                piece.pages = height > 0 ? (height + body.height() - 1) / body.height() : 0;
                break;
            }
            QTextBlock cut;
            piece.pages = cutPage(piece.text.get(), body.height(), &cut);
            if (piece.pages > 0) {
                next = text->findBlockByNumber(piece.firstBlock + cut.blockNumber());
                break;
            }
        }
        pageCount += piece.pages;
        pieces.push_back(std::move(piece));
        start = next;
        const int laidOut = start.isValid() ? start.blockNumber() : blockCount;
        if (!report(int(qint64(layoutShare) * laidOut / qMax(1, blockCount))))
            return false;
    }
    return true;
}

// The first paragraph of the next piece: the piece holds about `budget`
// lines. A tab is taken as wide as the eight characters it may stand for.
QTextBlock PagePainter::pieceEnd(const QTextBlock &from, qreal budget, qreal charWidth,
                                 qreal bodyWidth) const
{
    qreal lines = 0;
    QTextBlock block = from;
    do {
        const QString text = block.text();
        const qreal width = (text.size() + 7 * text.count(QLatin1Char('\t'))) * charWidth;
        lines += 1 + std::floor(width / qMax<qreal>(bodyWidth, 1));
        block = block.next();
    } while (block.isValid() && lines < budget);
    return block;
}

std::unique_ptr<QTextDocument> PagePainter::copyPiece(const QTextDocument *text,
                                                      const QTextBlock &from, int blocks,
                                                      const QSize &body) const
{
    auto piece = std::make_unique<QTextDocument>();
    piece->setUndoRedoEnabled(false);
    piece->rootFrame()->setFrameFormat(text->rootFrame()->frameFormat());
    piece->setDefaultFont(text->defaultFont());
    piece->setDefaultTextOption(textOption);
    piece->setIndentWidth(text->indentWidth());
    piece->setUseDesignMetrics(text->useDesignMetrics());
    // The paragraphs go in with their formats, before the piece has a
    // layout: it is laid out once, at the end.
    QTextCursor cursor(piece.get());
    cursor.beginEditBlock();
    QTextBlock block = from;
    for (int i = 0; i < blocks; ++i, block = block.next()) {
        if (i > 0) {
            cursor.insertBlock(block.blockFormat(), block.charFormat());
        } else {
            cursor.setBlockFormat(block.blockFormat());
            cursor.setBlockCharFormat(block.charFormat());
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            cursor.insertText(it.fragment().text(), it.fragment().charFormat());
    }
    cursor.endEditBlock();
    piece->documentLayout()->setPaintDevice(printer);
    piece->setPageSize(body);
    return piece;
}

namespace {
int pageOf(qreal y, int pageHeight)
{
    return int(y / pageHeight);
}

qreal lineTop(const QTextBlock &block, bool last)
{
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.document()->documentLayout()->blockBoundingRect(block).top();
    return layout->position().y() + layout->lineAt(last ? layout->lineCount() - 1 : 0).y();
}
} // namespace

// The last page, other than the first, that starts with a paragraph's
// first line, and that paragraph in `cut`; 0 when there is none.
int PagePainter::cutPage(const QTextDocument *piece, int height, QTextBlock *cut) const
{
    const QTextBlock first = piece->firstBlock();
    for (QTextBlock block = piece->lastBlock(); block.isValid() && block != first;
         block = block.previous()) {
        const int page = pageOf(lineTop(block, false), height);
        if (page > pageOf(lineTop(block.previous(), true), height)) {
            *cut = block;
            return page;
        }
    }
    return 0;
}

// Copies the printer does not make itself are painted here, collated (the
// whole text, then again) or each page as often as the copies in a row.
bool PagePainter::paintPages(QPainter &painter, const QSize &body)
{
    const int copies = printer->supportsMultipleCopies() ? 1 : qMax(1, printer->copyCount());
    const bool collate = printer->collateCopies();
    const int passes = collate ? copies : 1;
    const int repeats = collate ? 1 : copies;
    const qint64 sheets = qint64(pageCount) * copies;
    qint64 painted = 0;
    for (int pass = 0; pass < passes; ++pass) {
        nextNumbered = 0;
        int pageNumber = 0;
        for (const Piece &piece : pieces) {
            for (int page = 0; page < piece.pages; ++page) {
                ++pageNumber;
                preparePage(header, pageNumber, pageCount);
                preparePage(footer, pageNumber, pageCount);
                const int numbered = nextNumbered;
                for (int repeat = 0; repeat < repeats; ++repeat) {
                    nextNumbered = numbered;
                    if (painted > 0)
                        printer->newPage();
                    paintPage(painter, piece,
                              QRect(0, page * body.height(), body.width(), body.height()));
                    ++painted;
                    if (!report(layoutShare + int((1000 - layoutShare) * painted / sheets)))
                        return false;
                }
            }
        }
    }
    return true;
}

bool PagePainter::report(int permille)
{
    if (progress && !progress(permille))
        wasCancelled = true;
    return !wasCancelled;
}

namespace {
// Qt's PDF writer does not report a failed write: a full disk
// leaves a file cut short with nothing said. A whole file ends with the
// offset of its cross-reference table, and that offset, counted by the
// writer as it wrote, finds the table only when no byte went missing.
bool isWholePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const qint64 tailSize = qMin<qint64>(size, 1024);
    if (!file.seek(size - tailSize))
        return false;
    const QByteArray tail = file.read(tailSize);
    // The writer ends the file with a line end; a file without it was cut.
    if (!tail.endsWith("%%EOF\n") && !tail.endsWith("%%EOF\r\n"))
        return false;
    const int start = tail.lastIndexOf("startxref");
    const int end = tail.lastIndexOf("%%EOF");
    if (start < 0)
        return false;
    bool number = false;
    const qint64 offset = tail.mid(start + 9, end - start - 9).trimmed().toLongLong(&number);
    if (!number || offset <= 0 || offset >= size || !file.seek(offset))
        return false;
    return file.read(4) == "xref";
}

} // namespace

// A run that did not end well leaves no new file behind: neither a
// cancelled one nor one cut short; a file that was there before stays as it
// was. The preview's printer writes no file.
bool PagePainter::finishFile(bool painted, PdfStandIn &standIn)
{
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat
                        && !printer->outputFileName().isEmpty()
                        && printer->paintEngine()->type() == QPaintEngine::Pdf;
    if (!toFile)
        return painted && printer->printerState() != QPrinter::Error;
    const bool whole = painted && isWholePdf(printer->outputFileName());
    if (!whole && !wasCancelled)
        failure = cutShortCause(printer->outputFileName());
    if (standIn.active()) {
        if (!whole)
            return false;
        if (standIn.replaceTarget())
            return true;
        failure = standIn.failureCause();
        return false;
    }
    if (whole)
        return true;
    QFile::remove(printer->outputFileName());
    return false;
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

// The first line of the text laid out as the pages are: it must lie whole on
// the first page. The layout puts a line that fits no page on one all the
// same, lower or wider than the page's body.
bool PagePainter::holdsALine(const QTextDocument *text, const QSize &body) const
{
    const QTextBlock first = text->firstBlock();
    QTextDocument probe;
    probe.setUndoRedoEnabled(false);
    probe.rootFrame()->setFrameFormat(text->rootFrame()->frameFormat());
    probe.setDefaultFont(text->defaultFont());
    probe.setDefaultTextOption(textOption);
    probe.setIndentWidth(text->indentWidth());
    probe.setUseDesignMetrics(text->useDesignMetrics());
    QTextCursor cursor(&probe);
    cursor.setBlockFormat(first.blockFormat());
    cursor.setBlockCharFormat(first.charFormat());
    // One character of it is enough: a line holds at least one.
    const QTextBlock::iterator fragment = first.begin();
    if (fragment.atEnd()) {
        cursor.insertText(QStringLiteral("X"), first.charFormat());
    } else {
        const QString start = fragment.fragment().text();
        const int length = start.size() > 1 && start.at(0).isHighSurrogate() ? 2 : 1;
        cursor.insertText(start.left(length), fragment.fragment().charFormat());
    }
    probe.documentLayout()->setPaintDevice(printer);
    probe.setPageSize(body);
    const QTextLayout *layout = probe.firstBlock().layout();
    if (!layout || layout->lineCount() == 0)
        return false;
    const QRectF line = layout->lineAt(0).naturalTextRect().translated(layout->position());
    return line.bottom() <= body.height() && line.right() <= body.width();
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

// One page: the header at the top, the body's slice of the text shifted right
// by the gutter, the footer below the body, the paragraph numbers beside it.
void PagePainter::paintPage(QPainter &painter, const Piece &piece, const QRect &body)
{
    if (header.page) {
        painter.save();
        header.page->drawContents(&painter, QRect(0, 0, header.width, header.height));
        painter.restore();
    }
    painter.save();
    painter.translate(gutter, header.height - body.top());
    piece.text->drawContents(&painter, body);
    painter.restore();
    if (footer.page) {
        painter.save();
        painter.translate(0, header.height + body.height());
        footer.page->drawContents(&painter, QRect(0, 0, footer.width, footer.height));
        painter.restore();
    }
    if (lineNumbers) {
        painter.save();
        currentParagraph = piece.text->findBlockByNumber(qMax(0, nextNumbered - piece.firstBlock));
        paintLineNumbers(painter, body, piece);
        nextNumbered = piece.firstBlock
                       + (currentParagraph.isValid() ? currentParagraph.blockNumber()
                                                     : piece.text->blockCount());
        painter.restore();
    }
}

// Numbers count paragraphs, not wrapped lines: a paragraph is numbered beside
// its first line, on the page where that line is.
void PagePainter::paintLineNumbers(QPainter &painter, const QRect &body, const Piece &piece)
{
    const int top = header.height;
    const int bodyBottom = body.top() + body.height();

    // Grey beside what continues from the page before, down to the first
    // paragraph that starts here; never past the body into the footer.
    const int leadEnd = currentParagraph.isValid() ? int(paragraphRect(currentParagraph).top())
                                                   : piece.contentBottom;
    painter.fillRect(QRect(0, top, gutter, qBound(0, leadEnd - body.top(), body.height())),
                     Qt::lightGray);

    painter.setFont(lineNumberFont);
    // Each number is drawn at a point, right-aligned by the advances of its
    // characters: drawn into a rectangle, or measured as a string, it would
    // be laid out as a paragraph first, which for one short number costs
    // more than drawing it.
    const QFontMetricsF metrics(lineNumberFont, painter.device());
    qreal advances[11];
    for (int digit = 0; digit < 10; ++digit)
        advances[digit] = metrics.horizontalAdvance(QLatin1Char(char('0' + digit)));
    advances[10] = metrics.horizontalAdvance(QLatin1Char(':'));
    for (; currentParagraph.isValid() && currentParagraph.isVisible();
         currentParagraph = currentParagraph.next()) {
        // A page break never cuts a line: one that does not fit moves whole
        // to the next page. So the paragraph has a line on this page exactly
        // when its first line starts here. No least height is asked of it:
        // the lines of one text differ in height (a glyph from a fallback
        // font makes its line taller).
        const QRectF rect = paragraphRect(currentParagraph);
        if (rect.top() < body.top() || rect.top() >= bodyBottom)
            return;
        const int height = int(qMin(rect.bottom(), qreal(bodyBottom)) - rect.top());
        const QRect cell(0, top + int(rect.top() - body.top()), gutter, height);
        painter.fillRect(cell, Qt::lightGray);
        const int number = piece.firstBlock + currentParagraph.blockNumber() + 1;
        const QString label = QString::number(number) + QLatin1Char(':');
        qreal width = advances[10];
        for (int i = 0; i + 1 < label.size(); ++i)
            width += advances[label.at(i).unicode() - '0'];
        painter.drawText(QPointF(cell.x() + cell.width() - width, cell.y() + metrics.ascent()),
                         label);
    }
}
