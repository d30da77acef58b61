// Where a page's boxes stand once laid out: centred content, the space the
// sheet asks for around tables, no empty line between a heading and the
// list or table under it, no band between a table's top border and its
// first row.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextFrame>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

// Lays the page out at the width a help window gives it.
QAbstractTextDocumentLayout *laidOut(TessoraHelpViewer &viewer)
{
    QTextDocument *doc = viewer.document();
    doc->setTextWidth(800);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    layout->documentSize();
    return layout;
}

QRectF blockRect(TessoraHelpViewer &viewer, const QString &text)
{
    return viewer.document()->documentLayout()->blockBoundingRect(blockWith(viewer.document(), text));
}

QTextFrame *firstFrame(const QTextDocument *document)
{
    const QList<QTextFrame *> frames = document->rootFrame()->childFrames();
    return frames.isEmpty() ? nullptr : frames.first();
}

QByteArray stillGif()
{
    QFile file(QStringLiteral(":/helprendertest/data/still.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestHelpRenderPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void centreCentresItsContent_data();
    void centreCentresItsContent();
    void tableMargins_data();
    void tableMargins();
    void firstRowUnderTheTopBorder();
    void boxFollowsHeadingDirectly_data();
    void boxFollowsHeadingDirectly();
};

void TestHelpRenderPageLayout::cleanup()
{
    TessoraHelpData::projectImages().clear();
}

void TestHelpRenderPageLayout::centreCentresItsContent_data()
{
    QTest::addColumn<QString>("content");
    QTest::newRow("picture") << "<img src=\"pic.gif\" width=\"64\" height=\"64\"/>";
    QTest::newRow("word") << "word";
}

void TestHelpRenderPageLayout::centreCentresItsContent()
{
    QFETCH(QString, content);
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("pic.gif"))].imageData = stillGif();
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<center>") + content + QStringLiteral("</center><p>after</p>"));
    laidOut(viewer);
    QTextBlock block = viewer.document()->firstBlock();
    while (block.isValid() && block.text().remove(QChar(0x200B)).isEmpty())
        block = block.next();
    QVERIFY(block.isValid());
    QVERIFY(block.blockFormat().alignment() & Qt::AlignHCenter);
    const QRectF line = block.layout()->lineAt(0).naturalTextRect();
    // Centred in a line of about 800 pixels, the content starts far from
    // the left edge and ends as far from the right one.
    QVERIFY2(line.left() > 300, qPrintable(QString::number(line.left())));
    QVERIFY2(line.right() < 500, qPrintable(QString::number(line.right())));
}

void TestHelpRenderPageLayout::tableMargins_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("grid alone") << "<table><tr><td>cell</td></tr></table>";
    QTest::newRow("with caption") << "<table><caption>Cap</caption><tr><td>cell</td></tr></table>";
    QTest::newRow("sides of their own")
        << "<table style=\"border-top:2px solid #000000\"><tr><td>cell</td></tr></table>";
}

// The sheet's margin-top and margin-bottom of a table keep the paragraphs
// around it away.
void TestHelpRenderPageLayout::tableMargins()
{
    QFETCH(QString, table);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>before</p>") + table + QStringLiteral("<p>after</p>"),
               QStringLiteral("p { margin-top: 0px; margin-bottom: 0px } "
                              "table { border: 1px solid #999999; margin-top: 15px; margin-bottom: 20px }"));
    laidOut(viewer);
    // The frame's own rectangle holds its margins; the cell's text stands
    // inside them, its padding and border.
    const QRectF cell = blockRect(viewer, QStringLiteral("cell"));
    const qreal above = cell.top() - blockRect(viewer, QStringLiteral("before")).bottom();
    const qreal below = blockRect(viewer, QStringLiteral("after")).top() - cell.bottom();
    QVERIFY2(above >= 14.5, qPrintable(QStringLiteral("%1 above").arg(above)));
    QVERIFY2(below >= 19.5, qPrintable(QStringLiteral("%1 below").arg(below)));
}

// A table drawn with sides of its own on a page with a background: its
// first row starts right under its top border.
void TestHelpRenderPageLayout::firstRowUnderTheTopBorder()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<h2>Head</h2><table><tr><th>Key</th></tr></table>"),
               QStringLiteral("body { background-color: #ffffff } "
                              "table { border-top: 2px solid #000000; border-bottom: 2px solid #000000 }"));
    laidOut(viewer);
    QTextFrame *frame = firstFrame(viewer.document());
    QVERIFY(frame);
    const qreal top = viewer.document()->documentLayout()->frameBoundingRect(frame).top();
    const qreal band = blockRect(viewer, QStringLiteral("Key")).top() - top;
    QVERIFY2(band < 8, qPrintable(QStringLiteral("first row %1 pixels under the table's top").arg(band)));
}

void TestHelpRenderPageLayout::boxFollowsHeadingDirectly_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("list") << "<ul><li>item</li></ul>";
    QTest::newRow("ordered list") << "<ol><li>item</li></ol>";
    QTest::newRow("table") << "<table><tr><td>item</td></tr></table>";
    QTest::newRow("framed div") << "<div style=\"border:1px solid #000000\">item</div>";
}

// No empty line stands between a heading and a box under it.
void TestHelpRenderPageLayout::boxFollowsHeadingDirectly()
{
    QFETCH(QString, box);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<h2>Heading</h2>") + box);
    QTextFrame *frame = firstFrame(viewer.document());
    QVERIFY(frame);
    const QTextBlock before = viewer.document()->findBlock(frame->firstPosition() - 1);
    QCOMPARE(before.text().remove(QChar(0x200B)).remove(QChar(0x2060)), QStringLiteral("Heading"));
}

TESSORA_TEST(TestHelpRenderPageLayout)
#include "tst_helprenderpagelayout.moc"
