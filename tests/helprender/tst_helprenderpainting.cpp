// What a page paints and where: every line's words and every border stay
// visible when boxes have backgrounds, compared with the same page painted
// without them; nested tables take no room beyond their content; a narrow
// box stands where its side margins put it.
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
    document->setTextWidth(pageWidth);
    const QSize size = document->documentLayout()->documentSize().toSize() + QSize(0, 20);
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    document->drawContents(&painter);
    return page;
}

// The dark pixels of the words: the pages below draw black text on light
// backgrounds and borders in bright colours.
bool ink(QRgb pixel)
{
    return qMax(qMax(qRed(pixel), qGreen(pixel)), qBlue(pixel)) < 110;
}

// Each line of text on the page, as its words and the ink painted within
// its rectangle.
QList<QPair<QString, int>> inkPerLine(QTextDocument *document)
{
    const QImage page = painted(document);
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    QList<QPair<QString, int>> lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().remove(QChar(0x200B));
        if (text.trimmed().isEmpty())
            continue;
        const QPointF origin = layout->blockBoundingRect(block).topLeft();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const QRect rect = line.naturalTextRect().translated(origin).toAlignedRect() & page.rect();
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x)
                    count += ink(page.pixel(x, y));
            }
            lines.append({text.mid(line.textStart(), line.textLength()), count});
        }
    }
    return lines;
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

QString withoutBackgrounds(QString body)
{
    return body.remove(QRegularExpression(QStringLiteral("background-color:\\s*#[0-9a-f]{6};?")));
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

TESSORA_TEST(TestHelpRenderPainting)
#include "tst_helprenderpainting.moc"
