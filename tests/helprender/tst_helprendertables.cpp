// Tables: the grid of rows and cells, in a wrapper table where the table
// has a caption or an outer box the grid cannot carry.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

// Only the root frame's first child is looked at. The result is nullptr when there are no child
// frames or when that frame is not a table.
QTextTable *firstTable(const QTextDocument *document)
{
    const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
}

// The grid inside a wrapper.
QTextTable *gridOf(QTextTable *wrapper)
{
    const QList<QTextFrame *> frames = wrapper ? wrapper->childFrames() : QList<QTextFrame *>();
    return frames.isEmpty() ? nullptr : qobject_cast<QTextTable *>(frames.first());
}

// The selection runs from the cell's first to its last cursor position. selectedText gives a
// paragraph break inside the cell as U+2029, which rowsBuiltSizeTheGrid expects in its nested row
// group row.
QString cellText(QTextTable *grid, int row, int column)
{
    const QTextTableCell cell = grid->cellAt(row, column);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

} // namespace

class TestHelpRenderTables : public QObject
{
    Q_OBJECT

private slots:
    void wrapperAndGrid_data();
    void wrapperAndGrid();
    void gridAloneKeepsItsFormat();
    void gridAloneStandsWhereTheWrappedOneDoes_data();
    void gridAloneStandsWhereTheWrappedOneDoes();
    void borders_data();
    void borders();
    void borderSpacing();
    void placement_data();
    void placement();
    void width_data();
    void width();
    void caption_data();
    void caption();
    void footBuiltLast();
    void nestedTable();
    void cellPadding_data();
    void cellPadding();
    void outerSides_data();
    void outerSides();
    void nestedTableLeavesTheCellItsOwn_data();
    void nestedTableLeavesTheCellItsOwn();
    void fillerCells();
    void rowsBuiltSizeTheGrid_data();
    void rowsBuiltSizeTheGrid();
    void strayRowsKeepTheirText_data();
    void strayRowsKeepTheirText();
    void cellAlignment_data();
    void cellAlignment();
    void rowBackground();
    void headKeepsItsFormatsToItself();
    void rowGroupGivesWhatItsRowsInherit_data();
    void rowGroupGivesWhatItsRowsInherit();
};

// A table is built as its grid alone unless something needs a frame
// around the grid; either way the outer frame carries the table's record,
// and a block holding one zero-width space follows it.
void TestHelpRenderTables::wrapperAndGrid_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("wrapped");
    // The first three rows need no frame around the grid: a border the grid draws itself, or a
    // background equal to the page's.
    QTest::newRow("plain: one frame") << "" << "" << "" << false;
    QTest::newRow("grid border: one frame") << "" << "" << "table{border:1px solid #000000}" << false;
    QTest::newRow("same background as the page: one frame")
        << "" << "" << "body{background-color:#ffffff} table{background-color:#ffffff}" << false;
    // Each remaining row needs a wrapper: a caption, a width, centring or floating, a background
    // of its own, padding, border spacing, or border sides that differ.
    QTest::newRow("caption") << "" << "<caption>Cap</caption>" << "" << true;
    QTest::newRow("width") << "width=\"50%\"" << "" << "" << true;
    QTest::newRow("centred") << "align=\"center\"" << "" << "" << true;
    QTest::newRow("floated") << "align=\"right\"" << "" << "" << true;
    QTest::newRow("own background") << "bgcolor=\"#ff0000\"" << "" << "" << true;
    QTest::newRow("padding") << "" << "" << "table{padding:6px}" << true;
    QTest::newRow("border spacing") << "" << "" << "table{border:2px solid #000000;border-spacing:3px}"
                                    << true;
    QTest::newRow("sides of their own")
        << "" << "" << "table{border:1px solid #999999;border-top:2px solid #1d4f7a}" << true;
}

void TestHelpRenderTables::wrapperAndGrid()
{
    QFETCH(QString, attributes);
    QFETCH(QString, caption);
    QFETCH(QString, css);
    QFETCH(bool, wrapped);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    renderBody(viewer,
               QStringLiteral("<table %1>%2<tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>")
                   .arg(attributes, caption),
               css);
    QTextTable *outer = firstTable(viewer.document());
    QVERIFY(outer);
    QTextTable *grid = outer;
    if (wrapped) {
        // A wrapper is a 1×1 table whose one cell holds the grid, and the grid fills that cell at
        // 100% width.
        QCOMPARE(outer->rows(), 1);
        QCOMPARE(outer->columns(), 1);
        grid = gridOf(outer);
        QVERIFY(grid);
        QCOMPARE(grid->format().width(), QTextLength(QTextLength::PercentageLength, 100));
    } else {
        // Without a wrapper the grid holds no frames, and it is the only frame under the root.
        QVERIFY(outer->childFrames().isEmpty());
        QCOMPARE(viewer.document()->rootFrame()->childFrames().size(), 1);
    }
    QCOMPARE(grid->rows(), 2);
    QCOMPARE(grid->columns(), 2);
    QCOMPARE(cellText(grid, 0, 0), QStringLiteral("a"));
    QCOMPARE(cellText(grid, 1, 1), QStringLiteral("d"));
    // The wrapper and the grid both map through frameDataKey to the same "table" record, and cells
    // map through cellDataKey to theirs.
    QCOMPARE(access.frameElementData().value(viewer.frameDataKey(outer->format())).tagName,
             QStringLiteral("table"));
    QCOMPARE(access.frameElementData().value(viewer.frameDataKey(grid->format())).tagName,
             QStringLiteral("table"));
    QCOMPARE(access.cellElementData().value(viewer.cellDataKey(grid->cellAt(1, 1).format())).tagName,
             QStringLiteral("td"));
    // After the table, a block holding one zero-width space.
    QTextCursor after(viewer.document());
    // lastPosition lies inside the outer frame, so one step right leaves the table and lands in
    // the block that follows it.
    after.setPosition(outer->lastPosition());
    after.movePosition(QTextCursor::Right);
    QCOMPARE(after.block().text(), zwsp());
}

// A table without a wrapper keeps the grid's format of one in a wrapper's
// cell, apart from the width it took from that cell.
void TestHelpRenderTables::gridAloneKeepsItsFormat()
{
    // Border, padding and spacing are all 0, and no frame width is set, exactly as for a grid
    // inside a wrapper's cell.
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table><tr><td>a</td><td>b</td></tr></table>"));
    const QTextTableFormat format = firstTable(viewer.document())->format();
    QCOMPARE(format.border(), 0.0);
    QCOMPARE(format.cellPadding(), 0.0);
    QCOMPARE(format.cellSpacing(), 0.0);
    QVERIFY(!format.hasProperty(QTextFormat::FrameWidth));
}

// Leaving the wrapper out moves nothing on the page: where Qt lays out the
// empty line the wrapper's cell opens with above the grid (a line with a
// background), the grid keeps its room. Qt rounds the wrapper's height to
// a whole pixel, hence the tolerance.
void TestHelpRenderTables::gridAloneStandsWhereTheWrappedOneDoes_data()
{
    QTest::addColumn<QString>("css");
    QTest::newRow("no sheet") << "";
    QTest::newRow("page background") << "body{background-color:#ffffff}";
    QTest::newRow("page background, tall lines, big type")
        << "body{background-color:#ffffff;line-height:150%;font-size:20pt}";
    QTest::newRow("page background, paragraph margins")
        << "body{background-color:#ffffff} p{margin-top:5px;margin-bottom:9px}";
}

void TestHelpRenderTables::gridAloneStandsWhereTheWrappedOneDoes()
{
    QFETCH(QString, css);
    // The lambda returns the top of the cell's block as x and the top of the "after" block as y.
    auto tops = [&css](const QString &attributes) {
        TessoraHelpViewer viewer;
        renderBody(viewer,
                   QStringLiteral("<p>before</p><table %1><tr><td>cell</td></tr></table><p>after</p>").arg(attributes),
                   css);
        QTextDocument *doc = viewer.document();
        // A fixed text width gives both renderings the same line length, so their positions can be
        // compared.
        doc->setTextWidth(800);
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        // documentSize lays out the whole document before the block rectangles are read.
        layout->documentSize(); // the whole page laid out, as the view shows it
        return QPointF(layout->blockBoundingRect(blockWith(doc, QStringLiteral("cell"))).top(),
                       layout->blockBoundingRect(blockWith(doc, QStringLiteral("after"))).top());
    };
    // A width of "100%" forces a wrapper (see the width row of wrapperAndGrid_data) while leaving
    // the table as wide as the grid alone.
    const QPointF wrapped = tops(QStringLiteral("width=\"100%\""));
    const QPointF alone = tops(QString());
    QVERIFY2(qAbs(wrapped.x() - alone.x()) < 1,
             qPrintable(QStringLiteral("cell at %1, alone at %2").arg(wrapped.x()).arg(alone.x())));
    QVERIFY2(qAbs(wrapped.y() - alone.y()) < 1,
             qPrintable(QStringLiteral("after at %1, alone at %2").arg(wrapped.y()).arg(alone.y())));
}

void TestHelpRenderTables::borders_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("css");
    QTest::addColumn<qreal>("border");
    QTest::addColumn<qreal>("spacing");
    // border is the grid's expected border width and spacing its expected cell spacing, for each
    // mix of attribute and sheet.
    QTest::newRow("css border") << "" << "table{border:1px solid #000000}" << 1.0 << -1.0;
    QTest::newRow("separate") << "" << "table{border:1px solid #000000;border-collapse:separate}" << 1.0
                              << 0.0;
    // A border attribute of 0 or empty clears the sheet's border, while border="2" leaves the
    // sheet's 1px in place.
    QTest::newRow("border 0") << "border=\"0\"" << "table{border:1px solid #000000}" << 0.0 << 0.0;
    QTest::newRow("border empty") << "border=\"\"" << "table{border:1px solid #000000}" << 0.0 << 0.0;
    QTest::newRow("border 2 keeps css") << "border=\"2\"" << "table{border:1px solid #000000}" << 1.0
                                        << -1.0;
    QTest::newRow("cellspacing") << "cellspacing=\"3\" cellpadding=\"4\"" << "" << 0.0 << 3.0;
}

void TestHelpRenderTables::borders()
{
    QFETCH(QString, attributes);
    QFETCH(QString, css);
    QFETCH(qreal, border);
    QFETCH(qreal, spacing);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table %1><tr><td>a</td></tr></table>").arg(attributes), css);
    QTextTable *grid = firstTable(viewer.document());
    QVERIFY(grid);
    QCOMPARE(grid->format().border(), border);
    QCOMPARE(grid->format().cellSpacing(), spacing);
    // Padding is checked only on the row that gives cellpadding.
    if (attributes.contains(QLatin1String("cellpadding")))
        QCOMPARE(grid->format().cellPadding(), 4.0);
}

void TestHelpRenderTables::borderSpacing()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table><tr><td>a</td></tr></table>"),
               QStringLiteral("table{border:2px solid #000000;border-spacing:3pt}"));
    QTextTable *wrapper = firstTable(viewer.document());
    // 3pt is 4px at 96 pixels per inch (3 × 96 / 72 = 4).
    QCOMPARE(gridOf(wrapper)->format().cellSpacing(), 4.0);
    // The table's own border goes on the wrapper.
    QCOMPARE(wrapper->format().border(), 2.0);
}

void TestHelpRenderTables::placement_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("position");
    // Auto margins on both sides centre the table; an auto left margin alone aligns it right.
    QTest::newRow("auto margins") << "style=\"margin-left:auto;margin-right:auto\"" << int(Qt::AlignHCenter)
                                  << int(QTextFrameFormat::InFlow);
    QTest::newRow("auto left") << "style=\"margin-left:auto\"" << int(Qt::AlignRight)
                               << int(QTextFrameFormat::InFlow);
    // align="left" floats the table left while the alignment from the auto margin stays
    // AlignRight. The capitalised "Left" is expected to give neither: alignment 0 and in flow.
    QTest::newRow("align left") << "style=\"margin-left:auto\" align=\"left\"" << int(Qt::AlignRight)
                                << int(QTextFrameFormat::FloatLeft);
    QTest::newRow("align Left") << "align=\"Left\"" << 0 << int(QTextFrameFormat::InFlow);
    QTest::newRow("align center") << "style=\"margin-left:auto\" align=\"center\"" << int(Qt::AlignHCenter)
                                  << int(QTextFrameFormat::InFlow);
}

void TestHelpRenderTables::placement()
{
    QFETCH(QString, attributes);
    QFETCH(int, alignment);
    QFETCH(int, position);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table %1><tr><td>a</td></tr></table>").arg(attributes));
    const QTextTableFormat format = firstTable(viewer.document())->format();
    QCOMPARE(int(format.alignment()), alignment);
    QCOMPARE(int(format.position()), position);
}

void TestHelpRenderTables::width_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QTextLength>("width");
    QTest::newRow("50%") << "50%" << QTextLength(QTextLength::PercentageLength, 50);
    // A bare number is taken as pixels; a word that is not a number gives a fixed width of 0.
    QTest::newRow("300") << "300" << QTextLength(QTextLength::FixedLength, 300);
    QTest::newRow("word") << "wide" << QTextLength(QTextLength::FixedLength, 0);
}

void TestHelpRenderTables::width()
{
    QFETCH(QString, value);
    QFETCH(QTextLength, width);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table width=\"%1\"><tr><td>a</td></tr></table>").arg(value));
    QTextTable *wrapper = firstTable(viewer.document());
    // The width always goes on the wrapper, and the grid fills the wrapper at 100%.
    QCOMPARE(wrapper->format().width(), width);
    QCOMPARE(gridOf(wrapper)->format().width(), QTextLength(QTextLength::PercentageLength, 100));
}

void TestHelpRenderTables::caption_data()
{
    QTest::addColumn<QString>("captions");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QStringList>("order");
    // above and below list block texts in document order: caption before cell, or cell before
    // caption.
    const QStringList above = {"Cap", "cell"};
    const QStringList below = {"cell", "Cap"};
    QTest::newRow("top") << "<caption>Cap</caption>" << QString() << above;
    QTest::newRow("style bottom") << "<caption style=\"caption-side: bottom\">Cap</caption>" << QString()
                                  << below;
    // The align attribute is matched without regard to case here: "BOTTOM" still puts the caption
    // below.
    QTest::newRow("align BOTTOM") << "<caption align=\"BOTTOM\">Cap</caption>" << QString() << below;
    // The sheet wins over the attribute of presentation, the style
    // attribute over the sheet.
    QTest::newRow("sheet bottom") << "<caption>Cap</caption>" << "caption { caption-side: bottom; }"
                                  << below;
    QTest::newRow("sheet over align") << "<caption align=\"bottom\">Cap</caption>"
                                      << "caption { caption-side: top; }" << above;
    QTest::newRow("sheet bottom over align top") << "<caption align=\"top\">Cap</caption>"
                                                 << "caption { caption-side: bottom; }" << below;
    QTest::newRow("style over sheet") << "<caption style=\"caption-side: top\">Cap</caption>"
                                      << "caption { caption-side: bottom; }" << above;
    // Each caption stands on its own side.
    QTest::newRow("one on each side")
        << "<caption>capA</caption><caption style=\"caption-side: bottom\">capB</caption>" << QString()
        << QStringList{"capA", "cell", "capB"};
    // Each caption goes to the side it asks for, in source order within that side, whatever order
    // the sides are written in.
    QTest::newRow("bottom one written first")
        << "<caption align=\"bottom\">capB</caption><caption>capA</caption>" << QString()
        << QStringList{"capA", "cell", "capB"};
    QTest::newRow("two above") << "<caption>capA</caption><caption>capB</caption>" << QString()
                               << QStringList{"capA", "capB", "cell"};
    QTest::newRow("two below") << "<caption>capA</caption><caption>capB</caption>"
                               << "caption { caption-side: bottom; }" << QStringList{"cell", "capA", "capB"};
}

void TestHelpRenderTables::caption()
{
    QFETCH(QString, captions);
    QFETCH(QString, css);
    QFETCH(QStringList, order);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table>") + captions
                           + QStringLiteral("<tr><td>cell</td></tr></table><p>after</p>"),
               css);
    QTextTable *wrapper = firstTable(viewer.document());
    QTextTable *grid = gridOf(wrapper);
    // Every listed text must stand in a block after the one before it, so the order is checked
    // pairwise.
    int previous = -1;
    for (const QString &text : order) {
        const QTextBlock block = blockWith(viewer.document(), text);
        QVERIFY2(block.isValid(), qPrintable(text));
        QVERIFY2(block.position() > previous, qPrintable(text + QStringLiteral(" out of order")));
        previous = block.position();
        if (text != QLatin1String("cell")) {
            // currentTable gives the innermost table at the cursor: a caption lies in the
            // wrapper's cell, outside the grid, and is centred, while the cell lies in the grid.
            QCOMPARE(QTextCursor(block).currentTable(), wrapper);
            QVERIFY(block.blockFormat().alignment() & Qt::AlignHCenter);
        } else {
            QCOMPARE(QTextCursor(block).currentTable(), grid);
        }
    }
    // The paragraph after the table must not fall inside either table.
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

void TestHelpRenderTables::footBuiltLast()
{
    TessoraHelpViewer viewer;
    // The foot is written first and the head last, yet the grid's rows come out head, body, foot.
    renderBody(viewer, QStringLiteral("<table><tfoot><tr><td>foot</td></tr></tfoot>"
                                      "<tbody><tr><td>body</td></tr></tbody>"
                                      "<thead><tr><th>head</th></tr></thead></table>"));
    QTextTable *grid = firstTable(viewer.document());
    QCOMPARE(grid->rows(), 3);
    QCOMPARE(cellText(grid, 0, 0), QStringLiteral("head"));
    QCOMPARE(cellText(grid, 1, 0), QStringLiteral("body"));
    QCOMPARE(cellText(grid, 2, 0), QStringLiteral("foot"));
}

void TestHelpRenderTables::nestedTable()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table><tr><td><table><tr><td>inner</td></tr></table></td>"
                                      "<td>next</td></tr></table><p>after</p>"),
               QStringLiteral("table{border:1px solid #000000}"));
    QTextTable *outer = firstTable(viewer.document());
    QVERIFY(outer);
    QCOMPARE(cellText(outer, 0, 1), QStringLiteral("next"));
    QTextTable *innerGrid = tableWith(viewer.document(), QStringLiteral("inner"));
    QVERIFY(innerGrid && innerGrid != outer);
    // Neither table needs a wrapper: the inner grid stands in the outer's cell.
    QCOMPARE(innerGrid->parentFrame(), static_cast<QTextFrame *>(outer));
    // The outer cell holds the zero-width space block that follows every table, here the inner
    // one.
    QVERIFY(cellText(outer, 0, 0).contains(zwsp()));
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

// Padding the sheet or a cell's style gives goes to that cell.
void TestHelpRenderTables::cellPadding_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("table");
    // The four values are top, right, bottom and left. A side that the cell format leaves unset
    // falls back to the table's cell padding in side().
    QTest::addColumn<QList<qreal>>("padding"); // top, right, bottom, left
    QTest::newRow("sheet") << "td { padding: 4px; }" << "<table><tr><td>cell</td></tr></table>"
                           << QList<qreal>{4, 4, 4, 4};
    // cellpadding="3" gives every side 3, and the sheet's padding-left overrides only the left:
    // {3, 3, 3, 7}.
    QTest::newRow("one side") << "td { padding-left: 7px; }"
                              << "<table cellpadding=\"3\"><tr><td>cell</td></tr></table>"
                              << QList<qreal>{3, 3, 3, 7};
    // "padding: 2px 5px" gives top and bottom 2 and right and left 5.
    QTest::newRow("head cell, style") << ""
                                      << "<table><tr><th style=\"padding: 2px 5px\">cell</th></tr></table>"
                                      << QList<qreal>{2, 5, 2, 5};
}

void TestHelpRenderTables::cellPadding()
{
    QFETCH(QString, css);
    QFETCH(QString, table);
    QFETCH(QList<qreal>, padding);
    TessoraHelpViewer viewer;
    renderBody(viewer, table, css);
    QTextTable *grid = tableWith(viewer.document(), QStringLiteral("cell"));
    QVERIFY(grid);
    const QTextTableCellFormat cell = grid->cellAt(0, 0).format().toTableCellFormat();
    const qreal fallback = grid->format().cellPadding();
    auto side = [&cell, fallback](QTextFormat::Property property) {
        return cell.hasProperty(property) ? cell.doubleProperty(property) : fallback;
    };
    QCOMPARE((QList<qreal>{side(QTextFormat::TableCellTopPadding), side(QTextFormat::TableCellRightPadding),
                           side(QTextFormat::TableCellBottomPadding), side(QTextFormat::TableCellLeftPadding)}),
             padding);
}

// Sides of a table's border that differ from the rest are drawn around
// its grid, on the wrapper's cell; the grid keeps the border all round.
void TestHelpRenderTables::outerSides_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QList<qreal>>("widths"); // top, right, bottom, left
    QTest::addColumn<qreal>("grid");
    // Only the top and bottom differ from the grey grid border, so only those two sides, 2px each,
    // go on the wrapper's cell; a side it leaves unset reads as 0.
    QTest::newRow("keys: blue top and bottom over grey")
        << "table { border: 1px solid #999999; } table.keys { border-top: 2px solid #1d4f7a; "
           "border-bottom-width: 2px; border-bottom-style: solid; border-bottom-color: #1d4f7a; }"
        << QList<qreal>{2, 0, 2, 0} << 1.0;
    // When every side matches, the wrapper's cell draws no border of its own.
    QTest::newRow("all alike") << "table { border: 1px solid #999999; }" << QList<qreal>{0, 0, 0, 0} << 1.0;
}

void TestHelpRenderTables::outerSides()
{
    QFETCH(QString, css);
    QFETCH(QList<qreal>, widths);
    QFETCH(qreal, grid);
    TessoraHelpViewer viewer;
    // The caption forces a wrapper, which is where differing sides are put.
    renderBody(viewer, QStringLiteral("<table class=\"keys\"><caption>Keys</caption><tr><td>cell</td></tr>"
                                      "</table>"),
               css);
    QTextTable *wrapper = firstTable(viewer.document());
    QVERIFY(wrapper);
    QCOMPARE(gridOf(wrapper)->format().border(), grid);
    const QTextTableCellFormat cell = wrapper->cellAt(0, 0).format().toTableCellFormat();
    auto side = [&cell](QTextFormat::Property property) {
        return cell.hasProperty(property) ? cell.doubleProperty(property) : 0.0;
    };
    QCOMPARE((QList<qreal>{side(QTextFormat::TableCellTopBorder), side(QTextFormat::TableCellRightBorder),
                           side(QTextFormat::TableCellBottomBorder), side(QTextFormat::TableCellLeftBorder)}),
             widths);
    // Colour is checked only when a top side is expected, that side being the blue one.
    if (widths.first() > 0)
        QCOMPARE(cell.topBorderBrush().color(), QColor(0x1d, 0x4f, 0x7a));
}

// Content after a table nested in a cell keeps the cell's own formats, and
// each cell keeps its own record.
void TestHelpRenderTables::nestedTableLeavesTheCellItsOwn_data()
{
    QTest::addColumn<QString>("inner");
    // Each inner table puts right alignment or green text on a cell; these must not leak into the
    // outer cell's paragraphs before or after it.
    QTest::newRow("styled inner cell")
        << "<table><tr><td align=\"right\" style=\"color:#00ff00\">inner</td></tr></table>";
    QTest::newRow("two levels down")
        << "<table><tr><td><table><tr><td align=\"right\" style=\"color:#00ff00\">inner</td></tr>"
           "</table></td></tr></table>";
    QTest::newRow("inner head cell") << "<table><tr><th style=\"color:#00ff00\">inner</th></tr></table>";
}

void TestHelpRenderTables::nestedTableLeavesTheCellItsOwn()
{
    QFETCH(QString, inner);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    renderBody(viewer, QStringLiteral("<table><tr><td class=\"outer\"><p>outer before</p>") + inner
                           + QStringLiteral("<p>outer after</p></td><td>next</td></tr></table>"));
    const QTextDocument *doc = viewer.document();
    for (const QString &text : {QStringLiteral("outer before"), QStringLiteral("outer after")}) {
        const QTextBlock block = blockWith(doc, text);
        QVERIFY(block.isValid());
        QVERIFY2(!(block.blockFormat().alignment() & Qt::AlignRight), qPrintable(text));
        QVERIFY2(formatOf(doc, text).foreground().color() != QColor(0, 255, 0), qPrintable(text));
    }
    QTextTable *outer = firstTable(doc);
    QVERIFY(outer);
    // The outer cell's key must lead to a "td" record that still carries its class after the inner
    // table has been built.
    const int outerKey = viewer.elementDataIndex(outer->cellAt(0, 0).format()).cellKey;
    const TessoraRTFTagData record = access.cellElementData().value(outerKey);
    QCOMPARE(record.tagName, QStringLiteral("td"));
    QCOMPARE(record.attributes.value(QStringLiteral("class")), QStringLiteral("outer"));
    QTextTable *innerGrid = tableWith(doc, QStringLiteral("inner"));
    QVERIFY(innerGrid && innerGrid != outer);
    // The inner cell has a record and key of its own, holding its colour declaration.
    const int innerKey = viewer.elementDataIndex(innerGrid->cellAt(0, 0).format()).cellKey;
    QVERIFY(innerKey != outerKey);
    QVERIFY(access.cellElementData().value(innerKey).declarations.contains(QStringLiteral("color")));
}

void TestHelpRenderTables::fillerCells()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // The first row has 3 cells and the second 5, so the grid has 5 columns and row 0 gets two
    // filler cells.
    renderBody(viewer, QStringLiteral("<table><tr bgcolor=\"#00ff00\"><td>1</td><td>2</td><td>3</td></tr>"
                                      "<tr><td>a</td><td>b</td><td>c</td><td>d</td><td>e</td></tr></table>"));
    QTextTable *grid = firstTable(viewer.document());
    QCOMPARE(grid->columns(), 5);
    QCOMPARE(cellText(grid, 1, 0), QStringLiteral("a"));
    // Columns 3 and 4 of row 0 are the fillers. Each has its own "td" record, shares row 0's row
    // key, takes the row's green background, and holds no text.
    for (int column = 3; column < 5; ++column) {
        const QTextCharFormat format = grid->cellAt(0, column).format();
        const TessoraRTFElementDataIndex index = viewer.elementDataIndex(format);
        QVERIFY(access.cellElementData().contains(index.cellKey));
        QCOMPARE(access.cellElementData().value(index.cellKey).tagName, QStringLiteral("td"));
        QCOMPARE(index.tableRowKey, viewer.tableRowDataKey(grid->cellAt(0, 0).format()));
        QCOMPARE(format.background().color(), QColor(0, 255, 0));
        QCOMPARE(cellText(grid, 0, column), QString());
    }
}

void TestHelpRenderTables::rowsBuiltSizeTheGrid_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("texts");
    // An upper-case TR still counts as a row.
    QTest::newRow("upper-case TR") << "<table><tbody><TR><td>a</td></TR><tr><td>b</td></tr></tbody></table>"
                                   << 2 << QStringList{"a", "b"};
    // The inner tbody's row is not made a row of its own: its text goes into the first cell, after
    // "a", as a second paragraph.
    QTest::newRow("row group in a row group")
        << "<table><tbody><tr><td>a</td></tr><tbody><tr><td>kept</td></tr></tbody></tbody></table>" << 1
        << QStringList{QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QStringLiteral("kept")};
    QTest::newRow("two heads") << "<table><thead><tr><td>h1</td></tr></thead><thead><tr><td>h2</td></tr>"
                                  "</thead><tr><td>b</td></tr></table>"
                               << 3 << QStringList{"h1", "h2", "b"};
    // Several feet keep source order among themselves and all follow the body.
    QTest::newRow("two feet, before the body")
        << "<table><tfoot><tr><td>f1</td></tr></tfoot><tbody><tr><td>b</td></tr></tbody>"
           "<tfoot><tr><td>f2</td></tr><tr><td>f3</td></tr></tfoot></table>"
        << 4 << QStringList{"b", "f1", "f2", "f3"};
    // Rows standing in a div or span inside the table are built as rows in order; the span's "x"
    // is not checked.
    QTest::newRow("rows in a div") << "<table><tr><td>a</td></tr><div><tr><td>b</td></tr><tr><td>c</td></tr>"
                                      "</div><tr><td>d</td></tr></table>"
                                   << 4 << QStringList{"a", "b", "c", "d"};
    QTest::newRow("row in a span in a div")
        << "<table><div>x<span><tr><td>a</td></tr></span></div><tbody><tr><td>b</td></tr></tbody></table>"
        << 2 << QStringList{"a", "b"};
    QTest::newRow("heads and feet around rows in a div")
        << "<table><tfoot><tr><td>f</td></tr></tfoot><div><tr><td>b</td></tr></div>"
           "<thead><tr><th>h</th></tr></thead></table>"
        << 3 << QStringList{"h", "b", "f"};
}

// Every row of the table is built, heads first and feet last, and only
// rows that are built count, so nothing after the table lands in an empty
// row of its grid.
void TestHelpRenderTables::rowsBuiltSizeTheGrid()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(QStringList, texts);
    TessoraHelpViewer viewer;
    renderBody(viewer, table + QStringLiteral("<p>after</p>"));
    QTextTable *grid = firstTable(viewer.document());
    QVERIFY(grid);
    // The grid must have exactly as many rows as were built, so no empty row is left for "after"
    // to fall into.
    QCOMPARE(grid->rows(), rows);
    for (int row = 0; row < rows; ++row)
        QCOMPARE(cellText(grid, row, 0), texts.at(row));
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

// Rows, row groups and cells outside any grid keep their text in plain
// blocks, each cell in a block of its own; nothing after them lands in a
// table.
void TestHelpRenderTables::strayRowsKeepTheirText_data()
{
    QTest::addColumn<QString>("markup");
    // wrapper tells whether the first frame under the root is a table.
    QTest::addColumn<bool>("wrapper"); // a table or box is built
    QTest::addColumn<QStringList>("lines"); // shown in blocks of their own, in this order
    QTest::newRow("no rows") << "<table><caption>Cap</caption></table>" << true
                             << QStringList{"Cap", "after"};
    // A table with no usable rows still builds a table frame, yet its rows add no lines.
    QTest::newRow("rows without cells") << "<table><tr></tr><tr>x</tr></table>" << true
                                        << QStringList{"after"};
    // Rows and cells outside any table become plain blocks, one block per cell.
    QTest::newRow("tr in body") << "<tr><td>stray</td><td>cell</td></tr>" << false
                                << QStringList{"stray", "cell", "after"};
    QTest::newRow("tr in a div") << "<div><tr><td>stray</td></tr></div>" << false
                                 << QStringList{"stray", "after"};
    QTest::newRow("tr in a list item") << "<ul><li>item<tr><td>stray</td><td>cell</td></tr></li></ul>"
                                       << true << QStringList{"item", "stray", "cell", "after"};
    QTest::newRow("td in body") << "<td>stray</td>" << false << QStringList{"stray", "after"};
    QTest::newRow("th in body") << "<p>before</p><th>stray</th>" << false
                                << QStringList{"before", "stray", "after"};
    QTest::newRow("cells without a row") << "<div>x <td>stray</td><th>cell</th> y</div>" << false
                                         << QStringList{"x", "stray", "cell", "y", "after"};
    QTest::newRow("tbody in p") << "<p><tbody><tr><td>stray</td></tr></tbody></p>" << false
                                << QStringList{"stray", "after"};
    QTest::newRow("row groups in a div")
        << "<div><thead><tr><th>stray</th></tr></thead><tbody><tr><td>b1</td><td>b2</td></tr></tbody>"
           "<tfoot><tr><td>f</td></tr></tfoot></div>"
        << false << QStringList{"stray", "b1", "b2", "f", "after"};
    // A row inside a cell or a caption comes out as plain text there, ahead of the table's own
    // later rows.
    QTest::newRow("tr in a cell") << "<table><tr><td>a<tr><td>stray</td></tr></td></tr></table>" << true
                                  << QStringList{"a", "stray", "after"};
    QTest::newRow("tr in a caption") << "<table><caption><tr><td>stray</td></tr></caption><tr><td>a</td>"
                                        "</tr></table>"
                                     << true << QStringList{"stray", "a", "after"};
}

void TestHelpRenderTables::strayRowsKeepTheirText()
{
    QFETCH(QString, markup);
    QFETCH(bool, wrapper);
    QFETCH(QStringList, lines);
    TessoraHelpViewer viewer;
    renderBody(viewer, markup + QStringLiteral("<p>after</p>"));
    QCOMPARE(firstTable(viewer.document()) != nullptr, wrapper);
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
    QStringList shown;
    for (QTextBlock block = viewer.document()->firstBlock(); block.isValid(); block = block.next()) {
        // Zero-width spaces and word joiners are removed and the text trimmed, so the empty blocks
        // after tables drop out of the list.
        const QString text = block.text().remove(QChar(0x200B)).remove(QChar(0x2060)).trimmed();
        if (!text.isEmpty())
            shown << text;
    }
    // Each expected line, in order; other blocks (a list's marker) may lie
    // between them.
    int at = 0;
    for (const QString &line : qAsConst(lines)) {
        // indexOf needs an exact whole-block match, searching on from just after the previous
        // match, so each line must be a block of its own and come after the one before it.
        at = shown.indexOf(line, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" not in a block of its own in order: ").arg(line)
                                     + shown.join(QLatin1Char('|'))));
        ++at;
    }
}

void TestHelpRenderTables::cellAlignment_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("vertical");
    // alignment is the first block's BlockAlignment bits and vertical is the cell's vertical
    // alignment.
    QTest::newRow("td valign middle") << "<tr><td valign=\"middle\">X</td></tr>" << int(Qt::AlignVCenter)
                                      << int(QTextCharFormat::AlignMiddle);
    // valign="baseline" is expected to set no block alignment and to leave the cell aligned to the
    // top.
    QTest::newRow("td valign baseline") << "<tr><td valign=\"baseline\">X</td></tr>" << 0
                                        << int(QTextCharFormat::AlignTop);
    // A th cell is centred horizontally, and its valign is added to that.
    QTest::newRow("th valign bottom") << "<tr><th valign=\"bottom\">X</th></tr>"
                                      << int(Qt::AlignHCenter | Qt::AlignBottom)
                                      << int(QTextCharFormat::AlignBottom);
    // Cells in a thead are centred both ways; a tbody's valign passes down to its cells with left
    // alignment.
    QTest::newRow("thead") << "<thead><tr><td>X</td></tr></thead>" << int(Qt::AlignHCenter | Qt::AlignVCenter)
                           << int(QTextCharFormat::AlignMiddle);
    QTest::newRow("tbody valign top") << "<tbody valign=\"top\"><tr><td>X</td></tr></tbody>"
                                      << int(Qt::AlignLeft | Qt::AlignTop) << int(QTextCharFormat::AlignTop);
}

void TestHelpRenderTables::cellAlignment()
{
    QFETCH(QString, table);
    QFETCH(int, alignment);
    QFETCH(int, vertical);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table>") + table + QStringLiteral("</table>"));
    QTextTable *grid = firstTable(viewer.document());
    const QTextTableCell cell = grid->cellAt(0, 0);
    QCOMPARE(cell.firstCursorPosition().blockFormat().intProperty(QTextFormat::BlockAlignment), alignment);
    QCOMPARE(int(cell.format().verticalAlignment()), vertical);
}

void TestHelpRenderTables::rowBackground()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table><tr bgcolor=\"#FF0000\"><td>X</td></tr></table>"));
    QTextTable *grid = firstTable(viewer.document());
    // The row's bgcolor reaches both the cell's format and the cell's first block.
    QCOMPARE(grid->cellAt(0, 0).format().background().color(), QColor(255, 0, 0));
    QCOMPARE(grid->cellAt(0, 0).firstCursorPosition().blockFormat().background().color(), QColor(255, 0, 0));
}

// The head's centring and its cell records stay with the head: body cells
// carry keys of their own.
void TestHelpRenderTables::headKeepsItsFormatsToItself()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // The caption forces a wrapper, so the grid is read from inside it.
    renderBody(viewer, QStringLiteral("<table><caption>Cap</caption><thead><tr><th>H</th></tr></thead>"
                                      "<tbody><tr><td>X</td></tr></tbody></table>"));
    QTextTable *grid = gridOf(firstTable(viewer.document()));
    const TessoraRTFElementDataIndex head = viewer.elementDataIndex(grid->cellAt(0, 0).format());
    const TessoraRTFElementDataIndex body = viewer.elementDataIndex(grid->cellAt(1, 0).format());
    // Head and body cells, and their rows, must have distinct record keys.
    QVERIFY(head.cellKey != body.cellKey);
    QVERIFY(head.tableRowKey != body.tableRowKey);
    QCOMPARE(access.cellElementData().value(head.cellKey).tagName, QStringLiteral("th"));
    QCOMPARE(access.cellElementData().value(body.cellKey).tagName, QStringLiteral("td"));
    const int alignment =
        grid->cellAt(1, 0).firstCursorPosition().blockFormat().intProperty(QTextFormat::BlockAlignment);
    // The head's centring must not reach the body cell.
    QVERIFY(!(alignment & Qt::AlignHCenter));
}

// A row or cell whose colour is "inherit" takes its row group's, the
// rows of a nested table included.
void TestHelpRenderTables::rowGroupGivesWhatItsRowsInherit_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QColor>("colour");
    // A cell or row whose colour is "inherit" must take the colour of its thead or tbody.
    QTest::newRow("head cell") << "<thead style=\"color: #ff0000\"><tr><th style=\"color: inherit\">X</th></tr></thead>"
                               << QColor(255, 0, 0);
    QTest::newRow("body row") << "<tbody style=\"color: #00ff00\"><tr style=\"color: inherit\"><td>X</td></tr></tbody>"
                              << QColor(0, 255, 0);
    QTest::newRow("second row, second cell")
        << "<tbody style=\"color: #0000ff\"><tr><td>A</td><td>B</td></tr>"
           "<tr><td>C</td><td style=\"color: inherit\">X</td></tr></tbody>"
        << QColor(0, 0, 255);
    // Inside a nested table, the inner tbody's magenta wins over the outer cell's olive.
    QTest::newRow("nested table")
        << "<tr><td style=\"color: #808000\"><table><tbody style=\"color: #ff00ff\">"
           "<tr><td style=\"color: inherit\">X</td></tr></tbody></table></td></tr>"
        << QColor(255, 0, 255);
}

void TestHelpRenderTables::rowGroupGivesWhatItsRowsInherit()
{
    QFETCH(QString, table);
    QFETCH(QColor, colour);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table>") + table + QStringLiteral("</table>"));
    // find is case-insensitive by default and returns the first match, so every row keeps "X" as
    // the only x in its text; in the second row case, that X is cell (1, 1).
    const QTextCursor found = viewer.document()->find(QStringLiteral("X"));
    QVERIFY(!found.isNull());
    // The cursor's char format is that of the character just before its position, which is the
    // selected X.
    QCOMPARE(found.charFormat().foreground().color(), colour);
}

TESSORA_TEST(TestHelpRenderTables)
#include "tst_helprendertables.moc"
