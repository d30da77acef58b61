#include "nestedlistwidths.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <climits>
#include <cmath>

namespace {

// The widths are worked out in the steps of Qt's layout: it keeps lengths
// in 64ths of a pixel, dropping what is finer; it rounds margins, borders,
// padding and column widths to whole pixels; and it scales every length a
// format gives in pixels by the resolution of the device it lays out for
// against the default resolution. A width found any other way could miss
// its cell by a fraction and wrap a line differently.
class LayoutUnits
{
public:
    explicit LayoutUnits(const QTextDocument *document);

    static qreal kept(qreal pixels) { return std::trunc(pixels * 64) / 64; }
    static qreal whole(qreal pixels) { return ((qint64(kept(pixels) * 64) + 32) & ~qint64(63)) / 64.0; }
    static qreal up(qreal pixels) { return ((qint64(kept(pixels) * 64) + 63) & ~qint64(63)) / 64.0; }

    // A length a format gives, on the device.
    qreal device(qreal pixels) const { return pixels * dpi / defaultDpi; }
    // What a fixed width or column width the format gives becomes, and the
    // one to give for a width on the device.
    qreal fixedLength(qreal given) const;
    qreal givenFor(qreal width) const;
    // What a frame's margins, border and padding take from its width.
    qreal insets(const QTextFrameFormat &format) const;
    // A table cell's padding on both sides: its own, else the table's.
    qreal sidePaddings(const QTextTable *table, const QTextTableCell &cell) const;
    // How wide a block's text is on one line, with its margins, as the
    // layout measures a cell's widest content.
    qreal blockWidth(const QTextBlock &block) const;

private:
    const QTextDocument *document;
    QPaintDevice *paintDevice;
    int dpi = 96;
    int defaultDpi = 96;
};

// Qt's own default resolution, as its fonts take it.
int qtDefaultDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

LayoutUnits::LayoutUnits(const QTextDocument *document)
    : document(document)
    , paintDevice(document->documentLayout()->paintDevice())
{
    if (paintDevice) {
        dpi = paintDevice->logicalDpiY();
        defaultDpi = qtDefaultDpi();
    }
}

qreal LayoutUnits::fixedLength(qreal given) const
{
    const qint64 sixtyFourths = qint64(given * 64);
    return (sixtyFourths * dpi * 64 + defaultDpi * 32) / (defaultDpi * 64) / 64.0;
}

qreal LayoutUnits::givenFor(qreal width) const
{
    qreal given = std::round(kept(width) * defaultDpi / dpi * 64) / 64;
    // The nearest the scaling reaches, not below the width.
    while (fixedLength(given) < kept(width))
        given += 1.0 / 64;
    return given;
}

qreal LayoutUnits::insets(const QTextFrameFormat &format) const
{
    return 2 * (whole(device(format.border())) + whole(device(format.padding())))
           + whole(device(format.leftMargin())) + whole(device(format.rightMargin()));
}

qreal LayoutUnits::sidePaddings(const QTextTable *table, const QTextTableCell &cell) const
{
    const QTextFormat format = cell.format();
    qreal paddings = 0;
    for (const QTextFormat::Property side : {QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding})
        paddings += kept(device(format.hasProperty(side) ? format.doubleProperty(side) : table->format().cellPadding()));
    return paddings;
}

// The width Qt lays a cell out at to measure its widest content.
constexpr qreal unbounded = (INT_MAX / 256) / 64.0;

qreal LayoutUnits::blockWidth(const QTextBlock &block) const
{
    const QTextBlockFormat format = block.blockFormat();
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(block.textDirection());
    option.setTabs(format.tabPositions());
    if (format.hasProperty(QTextFormat::BlockAlignment))
        option.setAlignment(format.alignment());
    if (format.nonBreakableLines() || document->pageSize().width() < 0)
        option.setWrapMode(QTextOption::ManualWrap);

    // The document's fonts, for the device it is laid out for.
    QVector<QTextLayout::FormatRange> ranges = block.textFormats();
    if (paintDevice) {
        for (QTextLayout::FormatRange &range : ranges)
            range.format.setFont(QFont(range.format.font(), paintDevice));
    }
    QTextLayout layout(block.text(), document->defaultFont(), paintDevice);
    layout.setFormats(ranges);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(unbounded);
    }
    layout.endLayout();

    qreal margins = kept(format.leftMargin()) + kept(format.rightMargin())
                    + kept(device(format.indent() * document->indentWidth()));
    if (document->defaultTextOption().flags() & QTextOption::AddSpaceForLineAndParagraphSeparators)
        margins += kept(QFontMetricsF(block.charFormat().font()).horizontalAdvance(QChar(0x21B5)));
    const qreal text = kept(layout.maximumWidth());
    return text > 0 ? text + margins : 0;
}

// The marker column's width on the device: that of its widest marker with
// the cell's padding, in whole pixels.
qreal markerColumnWidth(const LayoutUnits &units, const QTextTable *list)
{
    qreal widest = 0;
    for (int row = 0; row < list->rows(); ++row) {
        const QTextTableCell cell = list->cellAt(row, 0);
        qreal content = 0;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
            if (!it.currentFrame())
                content = qMax(content, units.blockWidth(it.currentBlock()));
        }
        if (content > 0)
            widest = qMax(widest, LayoutUnits::up(content + units.sidePaddings(list, cell)));
    }
    return qMax<qreal>(widest, 1);
}

class Fitting
{
public:
    explicit Fitting(const QTextDocument *document) : units(document) {}

    void frame(QTextFrame *frame, qreal contents, bool inCell);
    void list(QTextTable *list, qreal room, bool inCell);

    const LayoutUnits units;
    QVector<QPair<QTextTable *, QTextTableFormat>> changes;
};

// The frames inside a plain frame (or the root) whose content is `contents`
// wide: plain frames, and the lists whose widths are given. In a table's
// cell, Qt lays such a list out once, at the width it asks for.
void Fitting::frame(QTextFrame *frame, qreal contents, bool inCell)
{
    const qreal room = qMax<qreal>(0, contents);
    for (QTextFrame *child : frame->childFrames()) {
        const QTextFrameFormat format = child->frameFormat();
        if (format.position() != QTextFrameFormat::InFlow)
            continue;
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            if (NestedListWidths::isFitted(table))
                list(table, room, inCell);
        } else {
            const QTextLength width = format.width();
            const qreal frameWidth = width.type() == QTextLength::FixedLength ? units.fixedLength(width.rawValue())
                                                                              : LayoutUnits::kept(width.value(room));
            this->frame(child, frameWidth - units.insets(format), inCell);
        }
    }
}

// A list in a frame whose content is `room` wide: its columns, and the
// width of each list in its items.
void Fitting::list(QTextTable *list, qreal room, bool inCell)
{
    QTextTableFormat format = list->format();
    const qreal marker = units.givenFor(markerColumnWidth(units, list));
    const QVector<QTextLength> columns = {QTextLength(QTextLength::FixedLength, marker),
                                          QTextLength(QTextLength::PercentageLength, 100)};
    bool changed = format.columnWidthConstraints() != columns;
    format.setColumnWidthConstraints(columns);
    const QTextLength asked = inCell ? NestedListWidths::requestedWidth(format) : format.width();
    qreal width = asked.type() == QTextLength::FixedLength ? units.fixedLength(asked.rawValue())
                                                           : LayoutUnits::kept(asked.value(room));
    if (inCell) {
        const QTextLength fixed(QTextLength::FixedLength, units.givenFor(width));
        width = units.fixedLength(fixed.rawValue());
        changed = changed || format.width() != fixed;
        format.setWidth(fixed);
    }
    if (changed)
        changes.append({list, format});

    const bool collapse = format.borderCollapse();
    const qreal cellBorder = collapse ? 0 : LayoutUnits::whole(units.device(format.border()));
    const qreal spacing = collapse ? 0 : LayoutUnits::whole(units.device(format.cellSpacing()));
    const qreal columnsRoom = width - units.insets(format) - 2 * 2 * cellBorder - 3 * spacing;
    const qreal contentColumn = LayoutUnits::whole(columnsRoom - LayoutUnits::whole(units.fixedLength(marker)));

    // Qt lays a frame in a cell out as wide as the cell, whatever its own
    // width.
    for (QTextFrame *child : list->childFrames()) {
        const QTextTableCell cell = list->cellAt(child->firstPosition());
        const QTextFrameFormat childFormat = child->frameFormat();
        if (cell.column() == 1 && !qobject_cast<QTextTable *>(child)
            && childFormat.position() == QTextFrameFormat::InFlow)
            frame(child, contentColumn - units.sidePaddings(list, cell) - units.insets(childFormat), true);
    }
}

} // namespace

NestedListWidths::NestedListWidths(QTextDocument *document)
    : QObject(document)
    , document(document)
{
    // Direct: the widths must change before the view paints the page.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
            &NestedListWidths::pageLaidOut);
    connect(document, &QTextDocument::documentLayoutChanged, this, [this] {
        connect(this->document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                &NestedListWidths::pageLaidOut, Qt::UniqueConnection);
    });
}

NestedListWidths *NestedListWidths::of(QTextDocument *document)
{
    auto *widths = document->findChild<NestedListWidths *>(QString(), Qt::FindDirectChildrenOnly);
    return widths ? widths : new NestedListWidths(document);
}

// The page was laid out, at the start of a layout at another width, in
// another font or for another device among others: Qt lays a page out a
// piece at a time, and the lists laid out at their old widths so far are
// laid out again once.
//
// The lists change inside Qt's own layout of the page, and that layout may
// then stop short of the page's end, believing it done: the end of a page
// was left blank in the help window once it was resized. Once the layout
// has returned, the page from the first list changed on is laid out anew.
void NestedListWidths::pageLaidOut()
{
    if (fitting)
        return;
    const QPaintDevice *device = document->documentLayout()->paintDevice();
    const qreal width = document->pageSize().width();
    if (width == fittedWidth && document->defaultFont() == fittedFont && device == fittedDevice
        && (!device || device->logicalDpiY() == fittedDpi))
        return;
    const int from = fit(width);
    if (from >= 0)
        QMetaObject::invokeMethod(this, [this, from] { layOutFrom(from); }, Qt::QueuedConnection);
}

void NestedListWidths::layOutFrom(int position)
{
    const int length = document->characterCount();
    if (position < length)
        document->markContentsDirty(position, length - position);
}

int NestedListWidths::fit(qreal pageWidth)
{
    fittedWidth = pageWidth;
    fittedFont = document->defaultFont();
    fittedDevice = document->documentLayout()->paintDevice();
    fittedDpi = fittedDevice ? fittedDevice->logicalDpiY() : 0;
    Fitting fitting(document);
    QTextFrame *root = document->rootFrame();
    const QTextFrameFormat format = root->frameFormat();
    fitting.frame(root, LayoutUnits::kept(format.width().value(qMax<qreal>(0, pageWidth))) - fitting.units.insets(format),
                  false);
    if (fitting.changes.isEmpty())
        return -1;

    // The page keeps no undo step for a width: it would only be dropped.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    this->fitting = true;
    QTextCursor edit(document);
    edit.beginEditBlock();
    int first = document->characterCount();
    for (const auto &change : qAsConst(fitting.changes)) {
        first = qMin(first, change.first->firstPosition() - 1);
        change.first->setFormat(change.second);
    }
    edit.endEditBlock();
    this->fitting = false;
    document->setUndoRedoEnabled(undo);
    return qMax(0, first);
}

QTextFrameFormat NestedListWidths::holderFormat()
{
    QTextFrameFormat format;
    format.setMargin(0);
    format.setPadding(0);
    format.setBorder(0);
    format.setProperty(holderProperty, true);
    return format;
}

bool NestedListWidths::isHolder(const QTextFrame *frame)
{
    return frame && frame->frameFormat().boolProperty(holderProperty);
}

bool NestedListWidths::givesNestedWidths(const QTextTable *list)
{
    if (isHolder(list->parentFrame()))
        return true;
    for (const QTextFrame *frame = list->parentFrame(); frame; frame = frame->parentFrame()) {
        if (qobject_cast<const QTextTable *>(frame) || frame->frameFormat().position() != QTextFrameFormat::InFlow)
            return false;
    }
    return true;
}

void NestedListWidths::markFitted(QTextTableFormat &list, const QTextLength &requested)
{
    list.setProperty(fittedProperty, true);
    if (!list.hasProperty(requestedWidthProperty))
        list.setProperty(requestedWidthProperty, QVariant::fromValue(requested));
}

QTextLength NestedListWidths::requestedWidth(const QTextTableFormat &list)
{
    return list.lengthProperty(requestedWidthProperty);
}

bool NestedListWidths::isFitted(const QTextTable *list)
{
    return list->format().boolProperty(fittedProperty);
}
