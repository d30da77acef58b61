// What a page paints and where: every line's words and every border stay
// visible when boxes have backgrounds, compared with the same page painted
// without them; nested tables take no room beyond their content; a narrow
// box stands where its side margins put it; a caption stands centred over
// its own table.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextLayout>
#include <QTextTable>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

const qreal pageWidth = 500;

QImage painted(QTextDocument *document)
{
    return paintedPage(document, pageWidth);
}

// The dark pixels of the words: the pages below draw black text on light
// backgrounds and borders in bright colours.
bool ink(QRgb pixel)
{
    return qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel)) < 110;
}

// Each line of text on the page with the rectangle its words take.
QList<QPair<QString, QRectF>> lineRects(QTextDocument *document)
{
    document->setTextWidth(pageWidth);
    return laidOutLines(document);
}

// Each line of text on the page, as its words and the ink painted within
// its rectangle.
QList<QPair<QString, int>> inkPerLine(QTextDocument *document)
{
    const QImage page = painted(document);
    QList<QPair<QString, int>> lines;
    for (const auto &line : lineRects(document)) {
        const QRect rect = line.second.toAlignedRect() & page.rect();
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += ink(page.pixel(x, y));
        }
        lines.append({line.first, count});
    }
    return lines;
}

// The middle of the columns where ink shows inside `area` of the page; -1
// when none shows.
qreal inkMiddle(const QImage &page, const QRect &area)
{
    const QRect inside = area & page.rect();
    int left = page.width();
    int right = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (ink(page.pixel(x, y))) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    return right < 0 ? -1 : (left + right) / 2.0;
}

// How many pixels show in each of the colours.
QList<int> colourCounts(QTextDocument *document, const QList<QColor> &colours)
{
    const QImage page = painted(document);
    QList<int> counts;
    for (const QColor &colour : colours) {
        int count = 0;
        for (int y = 0; y < page.height(); ++y) {
            const QRgb *row = reinterpret_cast<const QRgb *>(page.constScanLine(y));
            for (int x = 0; x < page.width(); ++x)
                count += (row[x] & 0xffffff) == (colour.rgb() & 0xffffff);
        }
        counts.append(count);
    }
    return counts;
}

// The body without its backgrounds, and without the paddings of 0 that
// change nothing either.
QString withoutBackgrounds(QString body)
{
    return body.remove(QRegularExpression(QStringLiteral("(background-color:\\s*#[0-9a-f]{6}|padding:\\s*0px);?")));
}

// The share of the pixels of the line holding `words` painted in `colour`.
qreal paintedShare(QTextDocument *document, const QString &words, const QColor &colour)
{
    const QImage page = painted(document);
    for (const auto &line : lineRects(document)) {
        if (!line.first.contains(words))
            continue;
        const QRect rect = line.second.toAlignedRect() & page.rect();
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += (page.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
        }
        return qreal(count) / qMax(1, rect.width() * rect.height());
    }
    return -1;
}

QString nestedBorderedBoxes(int depth)
{
    static const char *const borders[] = {"#ff0000", "#00c000", "#0000ff", "#ff00ff", "#00c0c0", "#c0c000"};
    static const char *const grounds[] = {"#ffe0e0", "#e0ffe0", "#e0e0ff", "#ffffe0", "#ffe0ff", "#e0ffff"};
    QString body;
    for (int i = 0; i < depth; ++i) {
        body += QStringLiteral("<div style=\"border: 2px solid %1; padding: 3px;%2\">box%3 gjpqy")
                    .arg(QLatin1String(borders[i % 6]),
                         QStringLiteral(" background-color: %1;").arg(QLatin1String(grounds[i % 6])))
                    .arg(i + 1);
    }
    return body + QStringLiteral("</div>").repeated(depth) + QStringLiteral("<p>after</p>");
}

} // namespace

class TestHelpRenderPainting : public QObject
{
    Q_OBJECT

private slots:
    void linesAndBordersShow_data();
    void linesAndBordersShow();
    void nestedTablesAddNoSpace_data();
    void nestedTablesAddNoSpace();
    void paddingOnEachSide_data();
    void paddingOnEachSide();
    void narrowBoxCentred_data();
    void narrowBoxCentred();
    void captionCentredOverTable_data();
    void captionCentredOverTable();
    void backgroundChangesOnlyColour_data();
    void backgroundChangesOnlyColour();
};

// A page with backgrounds paints every line and every border it paints
// without them: no background of a box, nor of the empty line Qt keeps
// beside a frame, covers what stands above or below it.
void TestHelpRenderPainting::linesAndBordersShow_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QList<QColor>>("borders");
    QTest::newRow("nested backgrounds")
        << "<div style=\"background-color:#e0e0e0\"><div style=\"background-color:#c0f0f0\">"
           "<p>inner box gjpqy</p><p>second line gjpqy</p></div></div><p>after</p>"
        << QList<QColor>{};
    QTest::newRow("nested borders and backgrounds")
        << "<div style=\"border:2px solid #ff0000;background-color:#e0e0e0\">"
           "<div style=\"border:2px solid #0000ff;background-color:#c0f0f0\">"
           "<p>inner box gjpqy</p><p>second line gjpqy</p></div></div><p>after</p>"
        << QList<QColor>{QColor(0xff, 0, 0), QColor(0, 0, 0xff)};
    QTest::newRow("six nested bordered boxes") << nestedBorderedBoxes(6)
                                               << QList<QColor>{QColor(0xff, 0, 0), QColor(0, 0xc0, 0),
                                                                QColor(0, 0, 0xff), QColor(0xff, 0, 0xff),
                                                                QColor(0, 0xc0, 0xc0), QColor(0xc0, 0xc0, 0)};
    QTest::newRow("paragraph with a background before bordered boxes")
        << "<div style=\"border:3px solid #ff0000;padding:4px\"><p>inside gjpqy</p></div>"
           "<p style=\"background-color:#ffff80\">after gjpqy</p>"
           "<div style=\"border:3px solid #0000ff;padding:4px\"><div style=\"border:3px solid #00c000\">"
           "inner gjpqy</div></div><div style=\"background-color:#ffe0ff\">last box gjpqy</div>"
        << QList<QColor>{QColor(0xff, 0, 0), QColor(0, 0, 0xff), QColor(0, 0xc0, 0)};
}

void TestHelpRenderPainting::linesAndBordersShow()
{
    QFETCH(QString, body);
    QFETCH(QList<QColor>, borders);
    const QString plainBody = withoutBackgrounds(body);
    QVERIFY(plainBody != body);
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    TessoraHelpViewer plain;
    renderBody(plain, plainBody);

    const QList<QPair<QString, int>> lines = inkPerLine(viewer.document());
    const QList<QPair<QString, int>> plainLines = inkPerLine(plain.document());
    QCOMPARE(lines.size(), plainLines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).first, plainLines.at(i).first);
        QVERIFY(plainLines.at(i).second > 0);
        // Light backgrounds move the edges of the letters a little; a line
        // covered in part loses a third of its ink or more.
        QVERIFY2(lines.at(i).second * 10 >= plainLines.at(i).second * 9,
                 qPrintable(QStringLiteral("\"%1\": %2 of %3 dark pixels")
                                .arg(lines.at(i).first)
                                .arg(lines.at(i).second)
                                .arg(plainLines.at(i).second)));
    }
    QCOMPARE(colourCounts(viewer.document(), borders), colourCounts(plain.document(), borders));
}

// A table nested in a table's cell adds its borders to the outer one's
// height, not an empty line below its content.
void TestHelpRenderPainting::nestedTablesAddNoSpace_data()
{
    QTest::addColumn<QString>("css");
    QTest::newRow("no borders") << QString();
    QTest::newRow("borders and padding") << "table { border: 1px solid #ff0000; padding: 2px; }";
}

void TestHelpRenderPainting::nestedTablesAddNoSpace()
{
    QFETCH(QString, css);
    QList<qreal> heights;
    qreal line = 0;
    for (int depth = 1; depth <= 5; ++depth) {
        QString body = QStringLiteral("inner");
        for (int i = 0; i < depth; ++i)
            body = QStringLiteral("<table><tr><td>%1</td></tr></table>").arg(body);
        TessoraHelpViewer viewer;
        renderBody(viewer, body, css);
        QTextDocument *doc = viewer.document();
        doc->setTextWidth(pageWidth);
        QTextFrame *outer = doc->rootFrame()->childFrames().value(0);
        QVERIFY(outer);
        heights.append(doc->documentLayout()->frameBoundingRect(outer).height());
        line = doc->documentLayout()->blockBoundingRect(blockWith(doc, QStringLiteral("inner"))).height();
    }
    QVERIFY(line > 0);
    // Each level adds its borders, padding and spacing, less than a line.
    for (int i = 1; i < heights.size(); ++i)
        QVERIFY2(heights.at(i) - heights.at(i - 1) < line,
                 qPrintable(QStringLiteral("depth %1: %2 -> %3, a line %4")
                                .arg(i + 1)
                                .arg(heights.at(i - 1))
                                .arg(heights.at(i))
                                .arg(line)));
}

// Padding given for each side stays on that side: a box whose sides differ
// keeps them, built as a frame of one padding only when all four agree.
void TestHelpRenderPainting::paddingOnEachSide_data()
{
    QTest::addColumn<QString>("padding");
    QTest::addColumn<QList<qreal>>("sides"); // top, right, bottom, left
    QTest::newRow("all sides") << "padding: 6px" << QList<qreal>{6, 6, 6, 6};
    QTest::newRow("left") << "padding: 2px 2px 2px 30px" << QList<qreal>{2, 2, 2, 30};
    QTest::newRow("right") << "padding: 2px 30px 2px 2px" << QList<qreal>{2, 30, 2, 2};
    QTest::newRow("bottom") << "padding: 2px; padding-bottom: 30px" << QList<qreal>{2, 2, 30, 2};
    QTest::newRow("top") << "padding: 30px 2px 2px 2px" << QList<qreal>{30, 2, 2, 2};
}

void TestHelpRenderPainting::paddingOnEachSide()
{
    QFETCH(QString, padding);
    QFETCH(QList<qreal>, sides);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<div style=\"background-color: #e0e0e0; %1\">padded words</div>"
                                      "<p>after</p>")
                           .arg(padding));
    QTextDocument *doc = viewer.document();
    QTextFrame *box = frameWith(doc, QStringLiteral("padded"));
    QVERIFY(box && box != doc->rootFrame());
    QList<qreal> shown;
    if (auto *table = qobject_cast<QTextTable *>(box)) {
        const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
        shown = {cell.topPadding(), cell.rightPadding(), cell.bottomPadding(), cell.leftPadding()};
    } else {
        const qreal all = box->frameFormat().padding();
        shown = {all, all, all, all};
    }
    QCOMPARE(shown, sides);
}

// A box narrower than its line stands where its side margins put it.
void TestHelpRenderPainting::narrowBoxCentred_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<qreal>("share"); // of the room beside the box, left of it
    QTest::newRow("centred by auto margins") << "width: 200px; margin-left: auto; margin-right: auto"
                                             << 0.5;
    QTest::newRow("right by an auto left margin") << "width: 40%; margin-left: auto" << 1.0;
    QTest::newRow("left") << "width: 200px" << 0.0;
}

void TestHelpRenderPainting::narrowBoxCentred()
{
    QFETCH(QString, style);
    QFETCH(qreal, share);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<div style=\"border: 1px solid #ff0000; %1\">boxed words</div>"
                                      "<p>after</p>")
                           .arg(style));
    QTextDocument *doc = viewer.document();
    doc->setTextWidth(pageWidth);
    QTextFrame *box = frameWith(doc, QStringLiteral("boxed"));
    QVERIFY(box && box != doc->rootFrame());
    const QRectF outer = doc->documentLayout()->frameBoundingRect(box);
    QVERIFY(outer.width() < pageWidth * 0.5);
    const qreal left = (pageWidth - outer.width()) * share;
    QVERIFY2(qAbs(outer.left() - left) < 2,
             qPrintable(QStringLiteral("box at %1, expected %2").arg(outer.left()).arg(left)));
    // What the painter shows: the red border starts there too.
    const QRect red = paintedIn(doc, pageWidth, qRgb(0xff, 0, 0));
    QVERIFY2(qAbs(red.left() - left) < 2, qPrintable(QString::number(red.left())));
}

// A caption's words stand centred over the table they name, whatever the
// table's width and place on the page, and not over the width of the page
// or of the box around the table. The grid shows as its cells' blue.
void TestHelpRenderPainting::captionCentredOverTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("box"); // what stands around the table: %1 for it
    QTest::addColumn<QString>("css");
    const QString cells = QStringLiteral("<tr><td>one</td><td>two</td></tr><tr><td>three</td><td>four</td></tr>")
                              .replace(QStringLiteral("<td>"), QStringLiteral("<td style=\"background-color: #a0d0ff\">"));
    const QString caption = QStringLiteral("<caption>Named table</caption>");
    auto table = [&](const QString &attributes, const QString &named = QString()) {
        return QStringLiteral("<table%1>%2%3</table>").arg(attributes, named.isEmpty() ? caption : named, cells);
    };
    const QString page = QStringLiteral("%1<p>after</p>");
    QTest::newRow("auto width") << table(QString()) << page << QString();
    QTest::newRow("width attribute") << table(QStringLiteral(" width=\"200\"")) << page << QString();
    QTest::newRow("css width in pixels") << table(QStringLiteral(" style=\"width: 200px\"")) << page << QString();
    QTest::newRow("css width in percent") << table(QStringLiteral(" style=\"width: 50%\"")) << page << QString();
    QTest::newRow("border attribute") << table(QStringLiteral(" border=\"1\"")) << page << QString();
    QTest::newRow("sheet border") << table(QString()) << page
                                  << QStringLiteral("table { border: 1px solid #ff0000; }");
    QTest::newRow("centred by align") << table(QStringLiteral(" align=\"center\" width=\"200\"")) << page
                                      << QString();
    QTest::newRow("centred by auto margins")
        << table(QStringLiteral(" style=\"width: 200px; margin-left: auto; margin-right: auto\"")) << page
        << QString();
    QTest::newRow("right by align") << table(QStringLiteral(" align=\"right\" width=\"200\"")) << page
                                    << QString();
    QTest::newRow("caption below")
        << table(QStringLiteral(" width=\"200\""), QStringLiteral("<caption align=\"bottom\">Named table</caption>"))
        << page << QString();
    QTest::newRow("caption below by the sheet") << table(QStringLiteral(" width=\"200\"")) << page
                                                << QStringLiteral("caption { caption-side: bottom; }");
    QTest::newRow("caption wider than the table")
        << table(QStringLiteral(" width=\"120\""),
                 QStringLiteral("<caption>A caption of many words, longer than its table is wide</caption>"))
        << page << QString();
    QTest::newRow("text-align of the page") << table(QStringLiteral(" width=\"200\"")) << page
                                            << QStringLiteral("body { text-align: left; }");
    // A table in a box takes no width from it: it is as wide as alone.
    QTest::newRow("in a bordered box")
        << table(QString()) << "<div style=\"border: 2px solid #00c000; padding: 4px\">%1</div>" << QString();
    QTest::newRow("in a narrow box") << table(QString())
                                     << "<div style=\"width: 300px; border: 2px solid #00c000\">%1</div>"
                                     << QString();
    QTest::newRow("in a quotation") << table(QString()) << "<blockquote>%1</blockquote>" << QString();
    QTest::newRow("centred in a box") << table(QStringLiteral(" align=\"center\""))
                                      << "<div style=\"border: 2px solid #00c000\">%1</div>" << QString();
    QTest::newRow("in a wide table's cell")
        << table(QString()) << "<table width=\"100%\"><tr><td>%1</td></tr></table>" << QString();
    // Nor does one that names its width: it keeps it.
    QTest::newRow("width attribute in a box")
        << table(QStringLiteral(" width=\"200\"")) << "<div style=\"border: 2px solid #00c000\">%1</div>"
        << QString();
    QTest::newRow("css width in a quotation")
        << table(QStringLiteral(" style=\"width: 200px\"")) << "<blockquote>%1</blockquote>" << QString();
    QTest::newRow("width attribute in a table's cell")
        << table(QStringLiteral(" width=\"200\"")) << "<table width=\"100%\"><tr><td>%1</td></tr></table>"
        << QString();
    QTest::newRow("width in percent in a table's cell")
        << table(QStringLiteral(" width=\"50%\"")) << "<table width=\"100%\"><tr><td>%1</td></tr></table>"
        << QString();
    QTest::newRow("width attribute in a box in a box")
        << table(QStringLiteral(" width=\"200\""))
        << "<div style=\"border: 2px solid #00c000\"><div style=\"background-color: #ffe0e0\">%1</div></div>"
        << QString();
    QTest::newRow("centred with a width in a box")
        << table(QStringLiteral(" align=\"center\" width=\"200\""))
        << "<div style=\"border: 2px solid #00c000\">%1</div>" << QString();
}

void TestHelpRenderPainting::captionCentredOverTable()
{
    QFETCH(QString, table);
    QFETCH(QString, box);
    QFETCH(QString, css);
    TessoraHelpViewer viewer;
    renderBody(viewer, box.arg(table), css);
    QTextDocument *doc = viewer.document();
    const QImage page = painted(doc);
    const QTextBlock captionBlock = blockWith(doc, QStringLiteral("table"));
    QVERIFY(captionBlock.isValid());
    // Within the caption's lines: text may flow beside a floating table.
    const qreal words =
        inkMiddle(page, doc->documentLayout()->blockBoundingRect(captionBlock).toAlignedRect());
    const QRect grid = paintedIn(doc, pageWidth, qRgb(0xa0, 0xd0, 0xff));
    QVERIFY(words >= 0);
    QVERIFY(!grid.isEmpty());
    const qreal middle = (grid.left() + grid.right()) / 2.0;
    QVERIFY2(qAbs(words - middle) <= 4,
             qPrintable(QStringLiteral("caption's words centred at %1, the table at %2 (%3 to %4)")
                            .arg(words)
                            .arg(middle)
                            .arg(grid.left())
                            .arg(grid.right())));

    TessoraHelpViewer alone;
    renderBody(alone, table, css);
    const QRect aloneGrid = paintedIn(alone.document(), pageWidth, qRgb(0xa0, 0xd0, 0xff));
    QVERIFY2(aloneGrid.width() < pageWidth - 40, qPrintable(QString::number(aloneGrid.width())));
    QVERIFY2(qAbs(grid.width() - aloneGrid.width()) <= 2,
             qPrintable(QStringLiteral("the table is %1 wide, %2 alone on the page")
                            .arg(grid.width())
                            .arg(aloneGrid.width())));
}

// A background colours the box it is given, and changes nothing else: every
// line stands where it stands without it, and a table's background shows
// behind its cells, not behind its caption.
void TestHelpRenderPainting::backgroundChangesOnlyColour_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("painted");
    QTest::addColumn<QString>("unpainted");
    QTest::addColumn<bool>("manual"); // shown with the manual's sheet
    const QString longWords = QStringLiteral("many words ").repeated(60);
    QTest::newRow("box between paragraphs")
        << "<p>AAA1 one</p><div style=\"background-color:#ffff00\">BOX1 words</div><p>AFT1 after</p>"
        << "BOX1" << "AAA1" << true;
    QTest::newRow("box of no padding between paragraphs")
        << "<p>AAA1 one</p><div style=\"background-color:#ffff00; padding: 0px\">BOX1 words</div>"
           "<p>AFT1 after</p>"
        << "BOX1" << "AFT1" << true;
    QTest::newRow("box in a list item")
        << "<ul><li>first " + longWords + "<div style=\"background-color:#ffff00\">BOX1 words</div>"
           "last words</li><li>second item</li></ul><p>AFT1 after</p>"
        << "BOX1" << "first" << true;
    QTest::newRow("box in an item of a nested list")
        << "<ol><li>outer<ul><li>inner " + longWords + "<div style=\"background-color:#ffff00\">BOX1 words"
           "</div></li></ul></li></ol><p>AFT1 after</p>"
        << "BOX1" << "inner" << true;
    QTest::newRow("box in a bordered table's cell")
        << "<table border=\"1\" style=\"border:1px solid #000000\"><tr><td>cell one"
           "<div style=\"background-color:#ffff00\">div words</div></td><td>two</td></tr></table><p>after</p>"
        << "div words" << "cell one" << false;
    QTest::newRow("box in a bordered box")
        << "<div style=\"border:2px solid #ff0000\">outer words<div style=\"background-color:#ffff00\">"
           "inner words</div></div><p>after</p>"
        << "inner words" << "outer words" << false;
    QTest::newRow("box holding a table")
        << "<div style=\"border:1px solid #ff0000\">outer words<div style=\"background-color:#ffff00\">"
           "<table style=\"border:1px solid #000000\"><tr><td>cell words</td></tr></table></div></div>"
           "<p>after</p>"
        << "cell words" << "outer words" << false;
    QTest::newRow("box holding a table in a cell")
        << "<table><tr><td><div style=\"background-color:#ffff00\"><table style=\"border:1px solid #000000\">"
           "<tr><td>cell words</td></tr></table></div></td><td>beside</td></tr></table><p>after</p>"
        << "cell words" << "beside" << false;
    QTest::newRow("table with a caption")
        << "<table style=\"background-color:#ffff00;border:1px solid #000000\"><caption>caption words</caption>"
           "<tr><td>cell words</td><td>wider cell words</td></tr></table><p>after</p>"
        << "cell words" << "caption words" << false;
    QTest::newRow("table with a caption below")
        << "<table style=\"background-color:#ffff00\"><caption style=\"caption-side:bottom\">caption words"
           "</caption><tr><td>cell words</td></tr></table><p>after</p>"
        << "cell words" << "caption words" << false;
}

void TestHelpRenderPainting::backgroundChangesOnlyColour()
{
    QFETCH(QString, body);
    QFETCH(QString, painted);
    QFETCH(QString, unpainted);
    QFETCH(bool, manual);
    const QColor yellow(0xff, 0xff, 0);
    const QString css = manual ? manualSheet() : QString();
    QVERIFY(!manual || !css.isEmpty());
    TessoraHelpViewer viewer;
    renderBody(viewer, body, css);
    TessoraHelpViewer plain;
    renderBody(plain, withoutBackgrounds(body), css);

    const QList<QPair<QString, QRectF>> lines = lineRects(viewer.document());
    const QList<QPair<QString, QRectF>> plainLines = lineRects(plain.document());
    QCOMPARE(lines.size(), plainLines.size());
    for (int i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines.at(i).first, plainLines.at(i).first);
        const QPointF moved = lines.at(i).second.topLeft() - plainLines.at(i).second.topLeft();
        QVERIFY2(qAbs(moved.x()) < 0.5 && qAbs(moved.y()) < 0.5,
                 qPrintable(QStringLiteral("\"%1\" moved by %2, %3")
                                .arg(lines.at(i).first)
                                .arg(moved.x())
                                .arg(moved.y())));
    }
    // Qt rounds a frame's margins to whole pixels, not a block's.
    QCOMPARE(viewer.document()->size().width(), plain.document()->size().width());
    QVERIFY2(qAbs(viewer.document()->size().height() - plain.document()->size().height()) < 0.5,
             qPrintable(QStringLiteral("%1 high, %2 without the background")
                            .arg(viewer.document()->size().height())
                            .arg(plain.document()->size().height())));
    QVERIFY(paintedShare(viewer.document(), painted, yellow) > 0.5);
    QCOMPARE(paintedShare(viewer.document(), unpainted, yellow), 0.0);
}

TESSORA_TEST(TestHelpRenderPainting)
#include "tst_helprenderpainting.moc"
