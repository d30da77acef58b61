#ifndef NESTEDLISTWIDTHS_H
#define NESTEDLISTWIDTHS_H

#include <QFont>
#include <QObject>
#include <QTextFormat>

class QPaintDevice;
class QTextDocument;
class QTextFrame;
class QTextTable;

// Lists nested in list items, laid out in time that does not grow with
// their depth.
//
// Qt lays every table out twice or more: once with each cell as wide as it
// likes, to find its columns' widths, then at those widths. A table in a
// cell is laid out anew in each of those passes of the table around it, so
// a list nested d deep took 2^d layouts of its items. A list nested in an
// item stands instead in a plain frame of its own in the item's cell: Qt
// lays out a table in a plain frame only once per change of the page, at
// the width the table asks for. That width must then be the width of the
// cell, known before the layout: this class gives every such list the
// width of its item's content cell, with the marker column as wide as its
// widest marker and the content column the rest, for the page's width, and
// gives it again whenever the page is laid out at another width, in
// another default font or for another device.
//
// It lives as a child of the document, so that it goes wherever the page
// goes. The widths are found along the frames from the page's root: the
// outermost list of a nesting must stand in the root or in plain frames
// only, not in a table, whose columns only Qt's layout can tell.
class NestedListWidths : public QObject
{
    Q_OBJECT

public:
    // The widths' keeper of the document, made when it has none.
    static NestedListWidths *of(QTextDocument *document);

    // Gives the nested lists their widths for a page `pageWidth` wide;
    // where the first list changed starts, or -1 when none changed.
    int fit(qreal pageWidth);

    // The plain frame a list nested in an item stands in.
    static QTextFrameFormat holderFormat();
    static bool isHolder(const QTextFrame *frame);
    // Whether lists in this list's items can be given their widths: the
    // list stands in a holder, or in the root and plain frames only.
    static bool givesNestedWidths(const QTextTable *list);
    // Marks a list whose columns are given: one that holds such lists, or
    // one in a table's cell, which is `requested` wide of the frame it
    // stands in.
    static void markFitted(QTextTableFormat &list, const QTextLength &requested = QTextLength());
    static bool isFitted(const QTextTable *list);
    static QTextLength requestedWidth(const QTextTableFormat &list);

private:
    explicit NestedListWidths(QTextDocument *document);
    void pageLaidOut();
    void layOutFrom(int position);

    static constexpr int holderProperty = QTextFormat::UserProperty + 2;
    static constexpr int fittedProperty = QTextFormat::UserProperty + 3;
    static constexpr int requestedWidthProperty = QTextFormat::UserProperty + 4;

    QTextDocument *document;
    qreal fittedWidth = -1;
    QFont fittedFont;
    const QPaintDevice *fittedDevice = nullptr;
    int fittedDpi = 0;
    bool fitting = false;
};

#endif // NESTEDLISTWIDTHS_H
