#ifndef HELPVIEWERWALK_H
#define HELPVIEWERWALK_H

#include "tessorahelpviewer.h"

#include <QDomElement>
#include <QTextCursor>
#include <QTextTable>
#include <QTextTableCellFormat>
#include <QVector>

// What the page walk prepares for every element before it hands the element
// to the handler of its layout category.
struct TessoraHelpViewer::ElementContext
{
    QDomElement element;
    QString name;                                  // lower case
    QHash<QString, QString> attributes;            // names lower case
    QHash<QString, CssValue> sheetDeclarations;    // matching sheet rules
    QHash<QString, CssValue> declarations;         // with the style attribute over them
    TessoraRTFTagData record;
    int id = 0;
    ElementCategory category = ElementCategory::Body;
    // The children to walk instead of the element's own, in their order,
    // where that differs from the page's (a table drawn without a frame).
    bool reordered = false;
    QList<QDomNode> readingOrder;
};

namespace HelpViewerWalk {

// Marks an otherwise empty block; paragraphs and boxes ignore it.
constexpr QChar zeroWidthSpace(0x200B);
// Carries an in-page anchor.
constexpr QChar wordJoiner(0x2060);

// Beyond this many open elements the walk inserts the rest of a subtree as
// plain text, so that no page can exhaust the stack.
constexpr int maxWalkDepth = 256;
// Boxes (block elements in frames of their own, lists and tables) nested
// in one another at most; deeper ones are built as plain blocks that keep
// their words, indents and list markers. Rich-text layout lays every table
// cell out twice, once to measure it, so content inside N nested tables
// (a list is one, a table one or two) is laid out 2^N times; six levels
// still hold a list in a list in a table in a box.
constexpr int maxBoxDepth = 6;

// Elements whose content is not for reading: head, title, script, style,
// template and noscript.
bool isUnread(const QString &name);
// The sections of newer pages (section, article, nav and the like):
// blocks the element table does not know.
bool isSection(const QString &name);
// The elements the walk builds as a div when it meets them inside the
// page's body: the sections, and a body or html element.
bool walkedAsDiv(const QString &name);
// Whether an element (its name in lower case) stands on lines of its own.
bool isBlockLike(const QString &name);

// The table the cursor stands in directly: none in a box's frame, even
// where that frame stands in a table's cell.
inline QTextTable *innermostTable(const QTextCursor &cursor)
{
    return qobject_cast<QTextTable *>(cursor.currentFrame());
}

// The text of a block without the zero-width spaces that mark it empty.
QString visibleText(const QTextBlock &block);

// Merges a character format into a cell format without its element-data
// index or code record: a cell's keys are its own, and a row or cell that
// took the keys of the format it started from would read another
// element's records.
inline void mergeCharProperties(const TessoraHelpViewer &viewer, QTextFormat &cell,
                                const QTextFormat &chars)
{
    QTextFormat properties = chars;
    properties.clearProperty(QTextFormat::UserProperty);
    properties.clearProperty(TessoraHelpViewer::elementDataIndexHashProperty);
    viewer.mergeFormat(cell, properties);
}

// A cell format without the font of the characters merged into it (see
// its definition).
QTextCharFormat cellOnly(const QTextCharFormat &format);

// The one-cell table of a box: no border, padding or spacing of its own,
// the element's frame format over that, its border drawn by a spacing of
// minus its width and its padding moved into the cell.
QTextTableFormat boxTableFormat(const TessoraHelpViewer &viewer, const QTextFrameFormat &frameFormat);

// Whether the declarations give a border width of their own. A frame
// format starts as a copy of the box it stands in, border included: a box
// or table that gives none draws none.
bool borderWidthGiven(const QHash<QString, CssValue> &declarations);

// Centres, right- or left-aligns a table whose side margins are "auto".
void applyAutoMargins(QTextTableFormat &table, const QHash<QString, CssValue> &declarations);

// One side of a box's border as its declarations give it.
struct BorderSide
{
    qreal width = 0;
    QTextFrameFormat::BorderStyle style = QTextFrameFormat::BorderStyle_None;
    QBrush brush;
    bool operator==(const BorderSide &other) const
    {
        return width == other.width && style == other.style && brush == other.brush;
    }
};

// The four sides (top, right, bottom, left) of a box's border; a side
// without a width or style of its own takes the frame's, as the frame
// format keeps only one.
QVector<BorderSide> borderSides(const QHash<QString, CssValue> &declarations,
                                const QTextTableFormat &frame);

// Qt draws a frame's border on all four sides alike; a box whose sides
// differ (a rule under a figure, a bar beside a note) draws each side as a
// border of a cell instead.
bool sidesDiffer(const QVector<BorderSide> &sides);
void setCellBorders(QTextTableCellFormat &cell, const QVector<BorderSide> &sides);

// An element's attributes, by name in lower case: names that differ only in
// case give one entry.
QHash<QString, QString> attributeTable(const QDomElement &element);

// An integer attribute or declaration text; 0 when it is no number.
int toInt(const QString &text);
qreal toReal(const QString &text);

} // namespace HelpViewerWalk

#endif // HELPVIEWERWALK_H
