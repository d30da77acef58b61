// Boxes: which elements get a frame of their own, and how wide it is.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextFrame>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>

using namespace HelpRenderTest;

namespace {

int countFrames(const QTextFrame *frame)
{
    int frames = 0;
    for (const QTextFrame *child : frame->childFrames())
        frames += 1 + countFrames(child);
    return frames;
}

// A page that real documentation nests: a section of boxes, the first
// holding a heading-like paragraph, an empty one after it.
const char nestedBoxes[] = "<div><div><p>Public Types and more words here</p></div><div></div></div>";

// Where a rule shows on a page: the rectangle painted in its colour, and
// the line it stands in (the width its container gives it).
struct RuleOnPage
{
    QRect painted;
    QRectF line;
};

QTextFrame *ruleFrame(const TessoraHelpViewer &viewer, QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (viewer.frameTagName(child->format()) == QLatin1String("hr"))
            return child;
        if (QTextFrame *rule = ruleFrame(viewer, child))
            return rule;
    }
    return nullptr;
}

RuleOnPage ruleOnPage(TessoraHelpViewer &viewer, const QString &body)
{
    renderBody(viewer, body);
    QTextDocument *doc = viewer.document();
    RuleOnPage rule;
    rule.painted = paintedRule(doc, 600);
    QTextFrame *frame = ruleFrame(viewer, doc->rootFrame());
    if (frame) {
        const QTextBlock before = doc->findBlock(frame->firstPosition() - 1);
        rule.line = doc->documentLayout()->blockBoundingRect(before);
    }
    return rule;
}

} // namespace

class TestHelpRenderBoxes : public QObject
{
    Q_OBJECT

private slots:
    void frameOnlyWhenDrawn_data();
    void frameOnlyWhenDrawn();
    void boxFillsWidth_data();
    void boxFillsWidth();
    void borderSides_data();
    void borderSides();
    void pictureLineKeepsItsHeight();
    void framedPreKeepsTheViewWrapping_data();
    void framedPreKeepsTheViewWrapping();
    void ruleKeepsItsSizeInABox_data();
    void ruleKeepsItsSizeInABox();
    void nestedBoxesAddNoEmptyLines_data();
    void nestedBoxesAddNoEmptyLines();
    void boxStaysInItsCell_data();
    void boxStaysInItsCell();
};

// Declarations that blocks can carry build no frame; borders,
// backgrounds, padding and sizes do.
void TestHelpRenderBoxes::frameOnlyWhenDrawn_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("frames");
    const QString nested = QString::fromLatin1(nestedBoxes);
    QTest::newRow("unstyled") << QString() << nested << 0;
    QTest::newRow("colour") << "div { color: #000000; }" << nested << 0;
    QTest::newRow("direction for every element") << "* { direction: ltr; }" << nested << 0;
    QTest::newRow("font and alignment")
        << "div { font-weight: bold; text-align: center; font-family: serif; }" << nested << 0;
    QTest::newRow("spacing between blocks") << "div { margin-top: 4px; margin-bottom: 6px; }" << nested << 0;
    QTest::newRow("side margins of nothing") << "div { margin-left: 0px; margin-right: 0px; }" << nested << 0;
    QTest::newRow("background of none") << "div { background-image: none; background-repeat: no-repeat; }"
                                        << nested << 0;
    QTest::newRow("headings and pre") << "h2 { color: #1d4f7a; } pre { font-size: 10pt; }"
                                      << "<h2>T</h2><pre>code</pre>" << 0;
    QTest::newRow("border") << "div { border-bottom: 1px solid #cccccc; }" << nested << 3;
    QTest::newRow("background") << "div.a { background-color: #eeeeee; }"
                                << "<div class=\"a\"><div>x</div></div>" << 1;
    QTest::newRow("padding") << "div { padding: 6px; }" << "<div>x</div>" << 1;
    QTest::newRow("width") << "div { width: 50%; }" << "<div>x</div>" << 1;
    QTest::newRow("side margin") << "div { margin-left: 20px; }" << "<div>x</div>" << 1;
    QTest::newRow("full width definitions")
        << "dl { width: 100%; } dt { font-weight: bold; } dd { width: 100%; margin-bottom: 4px; }"
        << "<dl><dt>A</dt><dd>a</dd><dt>B</dt><dd>b</dd></dl>" << 0;
    QTest::newRow("direction outside a border")
        << "* { direction: ltr; } div.b { border: 1px solid #000000; }"
        << "<div><div class=\"b\"><div>x</div></div></div>" << 1;
}

void TestHelpRenderBoxes::frameOnlyWhenDrawn()
{
    QFETCH(QString, css);
    QFETCH(QString, body);
    QFETCH(int, frames);
    TessoraHelpViewer viewer;
    renderBody(viewer, body, css);
    QCOMPARE(countFrames(viewer.document()->rootFrame()), frames);
}

// A box fills the width its container gives it unless its style names a
// width: the words of the first box stay on one line when another box
// follows it.
void TestHelpRenderBoxes::boxFillsWidth_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("body");
    const QString nested = QString::fromLatin1(nestedBoxes);
    QTest::newRow("colour") << "div { color: #000000; }" << nested;
    QTest::newRow("bottom border") << "div { border-bottom: 1px solid #000000; }" << nested;
    QTest::newRow("padding") << "div { padding: 2px; }" << nested;
    QTest::newRow("background") << "div { background-color: #eeeeee; }" << nested;
    QTest::newRow("border, sibling after text")
        << "div { border: 1px solid #000000; }"
        << "<div><div>Public Types and more words here</div><div>x</div></div>";
}

void TestHelpRenderBoxes::boxFillsWidth()
{
    QFETCH(QString, css);
    QFETCH(QString, body);
    TessoraHelpViewer viewer;
    renderBody(viewer, body, css);
    QTextDocument *doc = viewer.document();
    doc->setTextWidth(600);
    doc->documentLayout()->documentSize();
    const QTextBlock block = blockWith(doc, QStringLiteral("Public Types"));
    QVERIFY(block.isValid());
    QCOMPARE(block.layout()->lineCount(), 1);
    const QRectF box = doc->documentLayout()->blockBoundingRect(block);
    QVERIFY2(box.width() > 500, qPrintable(QString::number(box.width())));
}

// A border on some sides only is drawn on those sides: Qt draws a frame's
// border all round, so such a box draws it on its cell's sides.
void TestHelpRenderBoxes::borderSides_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QList<qreal>>("widths"); // top, right, bottom, left
    QTest::addColumn<QColor>("colour");       // of the widest side
    QTest::newRow("rule under a figure") << "div { border-bottom: #cccccc solid 1px; }"
                                         << QList<qreal>{0, 0, 1, 0} << QColor(0xcc, 0xcc, 0xcc);
    QTest::newRow("bar beside a note") << "div { border-left: 4px solid #2b6496; padding: 6px; }"
                                       << QList<qreal>{0, 0, 0, 4} << QColor(0x2b, 0x64, 0x96);
    QTest::newRow("sides apart")
        << "div { border-left-width: 4px; border-left-style: solid; border-left-color: #d35400; }"
        << QList<qreal>{0, 0, 0, 4} << QColor(0xd3, 0x54, 0x00);
    QTest::newRow("top and bottom over a frame")
        << "div { border: 1px solid #999999; } div.k { border-top: 2px solid #1d4f7a; "
           "border-bottom: 2px solid #1d4f7a; }"
        << QList<qreal>{2, 1, 2, 1} << QColor(0x1d, 0x4f, 0x7a);
}

void TestHelpRenderBoxes::borderSides()
{
    QFETCH(QString, css);
    QFETCH(QList<qreal>, widths);
    QFETCH(QColor, colour);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<div class=\"k\">boxed</div>"), css);
    QTextTable *box = tableWith(viewer.document(), QStringLiteral("boxed"));
    QVERIFY(box);
    QCOMPARE(box->format().border(), 0.0);
    const QTextTableCellFormat cell = box->cellAt(0, 0).format().toTableCellFormat();
    QCOMPARE((QList<qreal>{cell.topBorder(), cell.rightBorder(), cell.bottomBorder(), cell.leftBorder()}),
             widths);
    const int widest = int(std::max_element(widths.cbegin(), widths.cend()) - widths.cbegin());
    const QBrush brushes[] = {cell.topBorderBrush(), cell.rightBorderBrush(), cell.bottomBorderBrush(),
                              cell.leftBorderBrush()};
    QCOMPARE(brushes[widest].color(), colour);
}

// A proportional line height is a share of the font, not of a picture's
// line: a figure shows no blank band under its picture.
void TestHelpRenderBoxes::pictureLineKeepsItsHeight()
{
    TessoraHelpViewer viewer;
    renderBody(viewer,
               QStringLiteral("<h2>Title</h2><div class=\"figure\"><img src=\"none.png\" width=\"100\" "
                              "height=\"200\"/></div><p>text</p>"),
               QStringLiteral("body { line-height: 120%; } h2 { color: #1d4f7a; } "
                              "div.figure { border-bottom: #cccccc solid 1px; text-align: center; }"));
    QTextDocument *doc = viewer.document();
    doc->setTextWidth(600);
    const QTextBlock picture = blockWith(doc, QString(QChar(QChar::ObjectReplacementCharacter)));
    QVERIFY(picture.isValid());
    doc->documentLayout()->documentSize();
    QVERIFY(picture.layout()->lineCount() > 0);
    // What follows the figure starts right under the picture's line and
    // the figure's border.
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const qreal pictureBottom =
        layout->blockBoundingRect(picture).top() + picture.layout()->lineAt(0).height();
    const qreal band = layout->blockBoundingRect(blockWith(doc, QStringLiteral("text"))).top() - pictureBottom;
    QVERIFY2(band < 20, qPrintable(QString::number(band)));
    QVERIFY(blockWith(doc, QStringLiteral("text")).blockFormat().lineHeightType()
            == QTextBlockFormat::ProportionalHeight);
}

// A pre or div keeps its white-space to itself, framed or not: its own
// lines do not wrap, the rest of the page still does.
void TestHelpRenderBoxes::framedPreKeepsTheViewWrapping_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("kept");
    QTest::newRow("framed pre") << "pre { white-space: pre; border: 1px solid #cccccc; padding: 6px; }"
                                << "code";
    QTest::newRow("framed div, nowrap") << "div { white-space: nowrap; background-color: #eeeeee; }"
                                        << "more";
    QTest::newRow("plain pre") << "pre { white-space: pre; }" << "code";
}

void TestHelpRenderBoxes::framedPreKeepsTheViewWrapping()
{
    QFETCH(QString, css);
    QFETCH(QString, kept);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>words</p><pre>code</pre><div>more</div>"), css);
    QCOMPARE(viewer.wordWrapMode(), QTextOption::WordWrap);
    for (const char *text : {"words", "code", "more"}) {
        const QTextBlock block = blockWith(viewer.document(), QLatin1String(text));
        QVERIFY(block.isValid());
        QCOMPARE(block.blockFormat().nonBreakableLines(), kept == QLatin1String(text));
    }
}

// A rule inside a box that has a frame of its own is drawn as the same rule
// outside: its width a share of the line it stands in (or its own number of
// pixels), at the same place in that line, and as thick.
void TestHelpRenderBoxes::ruleKeepsItsSizeInABox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("proportional");
    const QString padded = QStringLiteral("<div style=\"margin-top:8px; margin-bottom:8px; padding: 1px\">%1</div>");
    const QString centre = QStringLiteral("<center style=\"margin-top: 8px\">%1</center>");
    const QString quote = QStringLiteral("<blockquote>%1</blockquote>");
    const QString cell = QStringLiteral("<table width=\"100%\"><tr><td>%1</td></tr></table>");
    const QString coloured = QStringLiteral("<div style=\"background-color: #eeeeee; padding: 1px\">%1</div>");
    const QString bare = QStringLiteral("<hr/>");
    QTest::newRow("padded div") << padded << bare << true;
    QTest::newRow("center with a margin") << centre << bare << true;
    QTest::newRow("blockquote") << quote << bare << true;
    QTest::newRow("table cell") << cell << bare << true;
    QTest::newRow("div with a background") << coloured << bare << true;
    QTest::newRow("half width in a padded div") << padded << "<hr width=\"50%\"/>" << true;
    QTest::newRow("left third in a center") << centre << "<hr align=\"left\" width=\"30%\"/>" << true;
    QTest::newRow("pixel width in a blockquote") << quote << "<hr width=\"200\"/>" << false;
    QTest::newRow("styled width in a cell") << cell << "<hr style=\"width: 300px\"/>" << false;
    QTest::newRow("size 6 in a padded div") << padded << "<hr size=\"6\"/>" << true;
    QTest::newRow("styled height in a div with a background")
        << coloured << "<hr style=\"height: 4px\"/>" << true;
}

void TestHelpRenderBoxes::ruleKeepsItsSizeInABox()
{
    QFETCH(QString, box);
    QFETCH(QString, rule);
    QFETCH(bool, proportional);
    TessoraHelpViewer outsideViewer;
    const RuleOnPage outside = ruleOnPage(outsideViewer, rule);
    TessoraHelpViewer insideViewer;
    const RuleOnPage inside = ruleOnPage(insideViewer, box.arg(rule));
    QVERIFY(!outside.painted.isEmpty() && !outside.line.isEmpty());
    QVERIFY(!inside.painted.isEmpty() && !inside.line.isEmpty());
    const QString seen = QStringLiteral("outside %1 px wide, %2 px high, in a line of %3; inside %4 wide, "
                                        "%5 high, in a line of %6")
                             .arg(outside.painted.width()).arg(outside.painted.height())
                             .arg(outside.line.width()).arg(inside.painted.width())
                             .arg(inside.painted.height()).arg(inside.line.width());

    const qreal scale = proportional ? inside.line.width() / outside.line.width() : 1.0;
    QVERIFY2(qAbs(inside.painted.width() - outside.painted.width() * scale) <= 2, qPrintable(seen));
    QCOMPARE(inside.painted.height(), outside.painted.height());
    // The same place in the line: centred, or at its start.
    const qreal outsideOffset = (outside.painted.left() - outside.line.left())
                                - (outside.line.width() - outside.painted.width()) / 2;
    const qreal insideOffset = (inside.painted.left() - inside.line.left())
                               - (inside.line.width() - inside.painted.width()) / 2;
    QVERIFY2(qAbs(insideOffset - outsideOffset * scale) <= 2, qPrintable(seen));
}

void TestHelpRenderBoxes::nestedBoxesAddNoEmptyLines_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::newRow("bordered divs") << "<div style=\"border: 1px solid #808080; padding: 2px\">" << "</div>";
    QTest::newRow("divs with a background") << "<div style=\"background-color: #eeeeee\">" << "</div>";
    QTest::newRow("blockquotes") << "<blockquote>" << "</blockquote>";
    QTest::newRow("box and table")
        << "<div style=\"border: 1px solid #808080\"><table border=\"1\"><tr><td>"
        << "</td></tr></table></div>";
}

// Boxes in boxes take the room of their borders, padding and margins
// around the text: no line of their own above or below what they hold.
void TestHelpRenderBoxes::nestedBoxesAddNoEmptyLines()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    const auto height = [&open, &close](int levels) {
        TessoraHelpViewer viewer;
        renderBody(viewer, open.repeated(levels) + QStringLiteral("<p>text</p>") + close.repeated(levels)
                               + QStringLiteral("<p>after</p>"));
        viewer.document()->setTextWidth(600);
        return viewer.document()->documentLayout()->documentSize().height();
    };
    const qreal line = QFontMetricsF(TessoraHelpViewer().font()).height();
    const qreal one = height(1);
    const qreal four = height(4);
    QVERIFY2(four - one < 3 * line, qPrintable(QStringLiteral("one box %1 px high, four %2, a line %3")
                                                   .arg(one).arg(four).arg(line)));
}

void TestHelpRenderBoxes::boxStaysInItsCell_data()
{
    QTest::addColumn<QString>("cell");
    const QString line = QStringLiteral("<pre>an_unbreakable_line</pre>");
    QTest::newRow("pre in a cell") << line;
    QTest::newRow("div in a cell") << "<div>an_unbreakable_word</div>";
    QTest::newRow("pre in a box in a cell") << "<div>" + line + "</div>";
    QTest::newRow("pre in a list item") << "<ul><li>" + line + "</li></ul>";
    QTest::newRow("pre in a box in a list item") << "<ul><li><div>" + line + "</div></li></ul>";
}

// A box with a border and padding in a table's cell, at any depth, leaves
// the cell room for its border and padding: its border stays left of the
// next column.
void TestHelpRenderBoxes::boxStaysInItsCell()
{
    QFETCH(QString, cell);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<table><tr><td>%1</td><td>next</td></tr></table>").arg(cell),
               QStringLiteral("pre, div { border: 1px solid #ff0000; padding: 6px; }"));
    QTextDocument *doc = viewer.document();
    const QRect border = paintedIn(doc, 600, qRgb(0xff, 0, 0));
    const qreal next = doc->documentLayout()->blockBoundingRect(blockWith(doc, QStringLiteral("next"))).left();
    QVERIFY(!border.isEmpty());
    QVERIFY2(border.right() < next, qPrintable(QStringLiteral("the border reaches %1, the next column starts at %2")
                                                   .arg(border.right()).arg(next)));
}

TESSORA_TEST(TestHelpRenderBoxes)
#include "tst_helprenderboxes.moc"
