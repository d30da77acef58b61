// Boxes: which elements get a frame of their own, and how wide it is.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextLayout>
#include <QtTest>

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

} // namespace

class TestHelpRenderBoxes : public QObject
{
    Q_OBJECT

private slots:
    void frameOnlyWhenDrawn_data();
    void frameOnlyWhenDrawn();
    void boxFillsWidth_data();
    void boxFillsWidth();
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

TESSORA_TEST(TestHelpRenderBoxes)
#include "tst_helprenderboxes.moc"
