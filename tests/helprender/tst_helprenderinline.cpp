// Inline elements, anchors, links and line breaks.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QFont>
#include <QScrollBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

// Qt Test calls each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name, and cleanup runs after every test function and after each of its rows.
class TestHelpRenderInline : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void boldInsideItalic();
    void ownFormattingWinsOverStyle();
    void sizes_data();
    void sizes();
    void fontFaceAndColor();
    void codeLikeElements_data();
    void codeLikeElements();
    void subInsideSup();
    void wordIndex_data();
    void wordIndex();
    void anchors_data();
    void anchors();
    void manyAnchorsReachable_data();
    void manyAnchorsReachable();
    void link();
    void lineBreak();
    void whiteSpace_data();
    void whiteSpace();
};

void TestHelpRenderInline::cleanup()
{
    // The anchor index is reached through a static accessor, so it outlives each viewer; emptying
    // it after every row keeps entries from wordIndex and anchors out of the counts compared by
    // later rows.
    TessoraHelpData::anchorIndex().clear();
}

void TestHelpRenderInline::boldInsideItalic()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>A<i>B<b>C</b>D</i>E</p>"));
    const QTextDocument *doc = viewer.document();
    const QTextCharFormat c = formatOf(doc, QStringLiteral("C"));
    QVERIFY(c.fontItalic());
    // C sits in both i and b, so it must be italic and at weight 75, which is QFont::Bold on Qt
    // 5's weight scale.
    QCOMPARE(c.fontWeight(), 75);
    const QTextCharFormat d = formatOf(doc, QStringLiteral("D"));
    QVERIFY(d.fontItalic());
    // D follows the closing b but is still inside i, so closing b must bring back the enclosing
    // italic format without keeping bold.
    QVERIFY(d.fontWeight() < 75);
    const QTextCharFormat e = formatOf(doc, QStringLiteral("E"));
    QVERIFY(!e.fontItalic());
    QVERIFY(e.fontWeight() < 75);
}

void TestHelpRenderInline::ownFormattingWinsOverStyle()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p><b style=\"font-weight:normal\">X</b>"
                                      "<span style=\"font-weight:normal\">Y</span></p>"));
    // The b element's own bold holds against its style's normal weight; the span has no weight of
    // its own, so it takes the style's normal weight.
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("X")).fontWeight(), 75);
    QVERIFY(formatOf(viewer.document(), QStringLiteral("Y")).fontWeight() < 75);
}

void TestHelpRenderInline::sizes_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<qreal>("factor");
    // Each factor is multiplied by the 12 point base; nested big compounds, 1.25 × 1.25 = 1.5625,
    // so X is 18.75 points.
    QTest::newRow("big") << "<big>X</big>" << 1.25;
    QTest::newRow("big in big") << "<big><big>X</big></big>" << 1.5625;
    QTest::newRow("small") << "<small>X</small>" << 0.8;
    QTest::newRow("font 1") << "<font size=\"1\">X</font>" << 0.6;
    QTest::newRow("font 2") << "<font size=\"2\">X</font>" << 0.8;
    QTest::newRow("font 3") << "<font size=\"3\">X</font>" << 1.0;
    QTest::newRow("font 4") << "<font size=\"4\">X</font>" << 1.2;
    QTest::newRow("font 5") << "<font size=\"5\">X</font>" << 1.6;
    QTest::newRow("font 6") << "<font size=\"6\">X</font>" << 2.0;
    QTest::newRow("font 7") << "<font size=\"7\">X</font>" << 2.4;
    // A size outside 1 to 7 and a word both leave the base size (factor 1.0), and "+2" is read as
    // the plain size 2 (0.8), not as a step up.
    QTest::newRow("font 9") << "<font size=\"9\">X</font>" << 1.0;
    QTest::newRow("font word") << "<font size=\"large\">X</font>" << 1.0;
    QTest::newRow("font +2 reads 2") << "<font size=\"+2\">X</font>" << 0.8;
    // The inner size 5 is taken from the base, not from the outer size 1: 12 × 1.6 = 19.2 points,
    // not 12 × 0.6 × 1.6.
    QTest::newRow("font sizes do not compound") << "<font size=\"1\"><font size=\"5\">X</font></font>" << 1.6;
}

// On the 12 point base size of a new viewer.
void TestHelpRenderInline::sizes()
{
    QFETCH(QString, markup);
    QFETCH(qreal, factor);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>") + markup + QStringLiteral("</p>"));
    // QCOMPARE on qreal values compares fuzzily, so products such as 12 × 0.6 need not be
    // bit-exact.
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("X")).fontPointSize(), 12.0 * factor);
}

void TestHelpRenderInline::fontFaceAndColor()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p><font face=\"'Tessora Face', Arial\" color=\"#00ff00\">X</font>"
                                      "<font color=\"no colour\">Y</font></p>"));
    const QTextCharFormat x = formatOf(viewer.document(), QStringLiteral("X"));
    // The family is the first name of the face list with its quotes stripped; the names after it
    // are given as the family's substitutes.
    QCOMPARE(x.fontFamily(), QStringLiteral("Tessora Face"));
    QCOMPARE(x.foreground().color(), QColor(0, 255, 0));
    // The substitutes registered for the family start with Arial from the face list, and then must
    // hold every name of the viewer's fallback list, compared without case.
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Tessora Face"));
    QVERIFY(!substitutes.isEmpty());
    QCOMPARE(substitutes.first().toLower(), QStringLiteral("arial"));
    for (const QString &fallback : TessoraHelpViewer::fontFallbackList())
        QVERIFY(substitutes.contains(fallback, Qt::CaseInsensitive));
    // An unreadable colour on Y must not take the green of the neighbouring font; the test asks no
    // more than that.
    QVERIFY(formatOf(viewer.document(), QStringLiteral("Y")).foreground().color() != QColor(0, 255, 0));
}

void TestHelpRenderInline::codeLikeElements_data()
{
    QTest::addColumn<QString>("tag");
    // Each row is named after its tag.
    for (const char *tag : {"var", "code", "tt", "kbd", "samp"})
        QTest::newRow(tag) << QString::fromLatin1(tag);
}

void TestHelpRenderInline::codeLikeElements()
{
    QFETCH(QString, tag);
    TessoraHelpViewer viewer;
    // The tag is nested in b and i, so the asserts show that a code-like element cancels both and
    // sets its own monospace face.
    renderBody(viewer, QStringLiteral("<p><b><i><%1>X</%1></i></b> Y</p>").arg(tag));
    const QTextCharFormat x = formatOf(viewer.document(), QStringLiteral("X"));
    QCOMPARE(x.fontFamily(), QStringLiteral("courier"));
    QVERIFY(!x.fontItalic());
    QCOMPARE(x.fontWeight(), int(QFont::Normal));
    QCOMPARE(x.fontStyleHint(), QFont::Monospace);
    // The user property holds a TessoraRTFTagData that records which element gave the text its
    // format.
    const QVariant record = x.property(QTextFormat::UserProperty);
    QCOMPARE(record.value<TessoraRTFTagData>().tagName, tag);

    // The caret reports code only inside a code element.
    QSignalSpy code(&viewer, &TessoraHelpViewer::codeStatus);
    QTextCursor caret = viewer.document()->find(QStringLiteral("X"));
    viewer.setTextCursor(caret);
    // Only code reports true; var, tt, kbd and samp look the same but do not set the status.
    QCOMPARE(code.last().at(0).toBool(), tag == QLatin1String("code"));
    viewer.setTextCursor(viewer.document()->find(QStringLiteral("Y")));
    QCOMPARE(code.last().at(0).toBool(), false);
}

void TestHelpRenderInline::subInsideSup()
{
    TessoraHelpViewer viewer;
    // B's subscript replaces the enclosing superscript rather than combining with it.
    renderBody(viewer, QStringLiteral("<p><sup>A<sub>B</sub></sup></p>"));
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("A")).verticalAlignment(),
             QTextCharFormat::AlignSuperScript);
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("B")).verticalAlignment(),
             QTextCharFormat::AlignSubScript);
}

void TestHelpRenderInline::wordIndex_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("entries");
    // The wordindex value is split at commas, each part is trimmed and empty parts are kept, so
    // "a,,b" gives three entries in order.
    QTest::newRow("one") << "Contents button" << QStringList{"Contents button"};
    QTest::newRow("two in order") << "TOC,Table of Contents" << QStringList{"TOC", "Table of Contents"};
    QTest::newRow("empty part kept") << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow("trimmed") << "  x , y " << QStringList{"x", "y"};
}

void TestHelpRenderInline::wordIndex()
{
    QFETCH(QString, words);
    QFETCH(QStringList, entries);
    TessoraHelpViewer viewer;
    // The page path is set before rendering because each entry takes its basepath from it, and
    // takes its contentName from the last segment, "Guide".
    viewer.setPagePath(QStringLiteral("root/Contents/Guide"));
    // An entry under another page is placed first; the last compare shows that rendering adds only
    // under its own key and leaves that entry alone.
    TessoraHelpData::anchorIndex()[QStringLiteral("root/Contents/Other")].append(TessoraHelpData::IndexedAnchors());
    renderBody(viewer, QStringLiteral("<p><a id=\"here\" wordindex=\"%1\">X</a></p>").arg(words));
    const QList<TessoraHelpData::IndexedAnchors> list =
        TessoraHelpData::anchorIndex().value(QStringLiteral("root/Contents/Guide"));
    // There is one entry per comma-separated part, and each names the same anchor id.
    QCOMPARE(list.size(), entries.size());
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list.at(i).word, entries.at(i));
        QCOMPARE(list.at(i).anchorName, QStringLiteral("here"));
        QCOMPARE(list.at(i).contentName, QStringLiteral("Guide"));
        QCOMPARE(list.at(i).basepath, QStringLiteral("root/Contents/Guide"));
    }
    QCOMPARE(TessoraHelpData::anchorIndex().value(QStringLiteral("root/Contents/Other")).size(), 1);
}

void TestHelpRenderInline::anchors_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("joiners");
    QTest::addColumn<bool>("textIsAnchor");
    QTest::addColumn<int>("entries");
    // The columns give how many U+2060 word joiners the text holds, whether the text itself
    // carries a name-only anchor, and how many index entries are filed under root/Contents.
    QTest::newRow("id") << "<a id=\"fig\" wordindex=\"w\">Figure</a>" << 1 << false << 1;
    // Content that already opens with a joiner gets no second one (the count stays 1); with no
    // wordindex the row expects no entries.
    QTest::newRow("content starts with a joiner") << "<a id=\"fig\">&#x2060;Figure</a>" << 1 << true << 0;
    // With an href the element is a link only: no joiner is added and no entry is filed, even with
    // wordindex.
    QTest::newRow("id and href is a link only") << "<a id=\"fig\" href=\"x\" wordindex=\"w\">Figure</a>"
                                                << 0 << false << 0;
    // A name attribute alone makes no anchor, no joiner and no entry.
    QTest::newRow("name is no anchor") << "<a name=\"fig\">Figure</a>" << 0 << false << 0;
}

void TestHelpRenderInline::anchors()
{
    QFETCH(QString, markup);
    QFETCH(int, joiners);
    QFETCH(bool, textIsAnchor);
    QFETCH(int, entries);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>") + markup + QStringLiteral("</p>"));
    const QString text = viewer.document()->toPlainText();
    QCOMPARE(text.count(QChar(0x2060)), joiners);
    if (joiners) {
        QTextCursor at(viewer.document());
        // A cursor's charFormat is the format of the character before its position, so index + 1
        // reads the joiner's own format, which must carry the anchor name.
        at.setPosition(text.indexOf(QChar(0x2060)) + 1);
        QVERIFY(at.charFormat().isAnchor());
        QCOMPARE(at.charFormat().anchorNames(), QStringList{QStringLiteral("fig")});
    }
    const QTextCharFormat figure = formatOf(viewer.document(), QStringLiteral("igure"));
    QCOMPARE(figure.isAnchor() && figure.anchorHref().isEmpty(), textIsAnchor);
    // A viewer whose page path was never set files its entries under root/Contents.
    QCOMPARE(TessoraHelpData::anchorIndex().value(QStringLiteral("root/Contents")).size(), entries);
}

// A page of many anchors, as tidy writes them (name and id) or with id
// alone: each is found by its name, the caret placed on the line above it,
// and the scroll that finds it reaches the anchor's line.
void TestHelpRenderInline::manyAnchorsReachable_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::newRow("id") << "id=\"i%1\"";
    QTest::newRow("name and id") << "name=\"i%1\" id=\"i%1\"";
}

void TestHelpRenderInline::manyAnchorsReachable()
{
    QFETCH(QString, attributes);
    // 200 paragraphs make the page much taller than the 300 pixel high view, so reaching the later
    // anchors needs a real scroll.
    const int count = 200;
    QString body;
    // The row's template is filled first, then %2: for i = 5 and the id row this gives <p><a
    // id="i5">a5</a> text</p>.
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<p><a %1>a%2</a> text</p>").arg(attributes.arg(i)).arg(i);
    TessoraHelpViewer viewer;
    viewer.resize(400, 300);
    renderBody(viewer, body);
    // This checks the first, second, middle and last anchors; the first has no line above it, so
    // its caret check is skipped.
    for (int i : {0, 1, count / 2, count - 1}) {
        const QString name = QStringLiteral("i%1").arg(i);
        const QTextBlock target = blockWith(viewer.document(), QStringLiteral("a%1 text").arg(i));
        QVERIFY2(target.isValid(), qPrintable(name));
        QTextCursor at(target);
        // The anchor sits on the joiner at the start of the block, and index + 1 reads that
        // joiner's format.
        at.setPosition(target.position() + target.text().indexOf(QChar(0x2060)) + 1);
        QVERIFY2(at.charFormat().isAnchor(), qPrintable(name));
        QCOMPARE(at.charFormat().anchorNames(), QStringList{name});
        viewer.positionBookmark(name);
        // positionBookmark must leave the caret on the block just before the target.
        if (i > 0)
            QCOMPARE(viewer.textCursor().block().next(), target);
        // Scrolling back to the top before each anchor makes scrollToAnchor move the view every
        // time.
        viewer.verticalScrollBar()->setValue(0);
        viewer.scrollToAnchor(name);
        const QRectF line = viewer.document()->documentLayout()->blockBoundingRect(target);
        // The scroll value is the document's top offset in the view, so the target line must lie
        // wholly between it and that value plus the viewport height.
        QVERIFY2(line.top() >= viewer.verticalScrollBar()->value()
                     && line.bottom() <= viewer.verticalScrollBar()->value() + viewer.viewport()->height(),
                 qPrintable(name));
    }
}

void TestHelpRenderInline::link()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p><a href=\"root/Contents/Page#Part\">Link</a> after</p>"));
    const QTextCharFormat link = formatOf(viewer.document(), QStringLiteral("Link"));
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), QStringLiteral("root/Contents/Page#Part"));
    // A link is underlined and drawn in the palette's Link colour, and the anchor ends with its
    // element, so "after" stays plain.
    QCOMPARE(link.underlineStyle(), QTextCharFormat::SingleUnderline);
    QCOMPARE(link.foreground().color(), viewer.palette().color(QPalette::Link));
    QVERIFY(!formatOf(viewer.document(), QStringLiteral("after")).isAnchor());
}

void TestHelpRenderInline::lineBreak()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>a<br/>b<b>c<br style=\"font-weight:normal\"/>d</b></p>"));
    const QTextBlock block = blockWith(viewer.document(), QStringLiteral("a"));
    // The block opens with a zero-width space, and each br becomes U+2028 inside the same block,
    // not a new block.
    QCOMPARE(block.text(), zwsp() + QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("bc")
                               + QChar(QChar::LineSeparator) + QStringLiteral("d"));
    QTextCursor at(block);
    // Index + 1 reads the second separator's own format: a br inside b stays bold despite its
    // style's normal weight.
    at.setPosition(block.position() + block.text().lastIndexOf(QChar(QChar::LineSeparator)) + 1);
    QCOMPARE(at.charFormat().fontWeight(), 75);
}

// White space between inline neighbours is one space wherever the page
// breaks its lines; none shows at a block's or line's edges; inside pre, at
// any depth, the text keeps its spaces and line breaks. Each row is also
// read by the independent reading of visible_text.py.
void TestHelpRenderInline::whiteSpace_data()
{
    // U+FFFC stands in the visible text for the image.
    const QString picture(QChar(QChar::ObjectReplacementCharacter));
    const QString lineBreak(QChar(QChar::LineSeparator));
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("links") << "<p><a href=\"a.html\">A</a> <a href=\"b.html\">B</a></p>" << "A B";
    QTest::newRow("bold, line feed between") << "<p><b>A</b>\n<b>B</b></p>" << "A B";
    QTest::newRow("spans, indented") << "<p><span>A</span>\n    <span>B</span></p>" << "A B";
    QTest::newRow("code after a word") << "<p>See<code> f()</code>\t<code>g()</code>.</p>"
                                       << "See f() g().";
    QTest::newRow("picture between words")
        << "<p>A <img src=\"none.png\"/> <b>B</b></p>" << "A " + picture + " B";
    QTest::newRow("spaces inside and between collapse")
        << "<p><a href=\"a.html\">A </a> <b> B</b>  C</p>" << "A B C";
    QTest::newRow("block edges show none") << "<p> <b> A </b> </p>" << "A";
    QTest::newRow("div edges show none") << "<div>\n  <span>A</span>\n  <p>B</p>\n</div>"
                                         << "A\nB";
    QTest::newRow("line break edges show none") << "<p>A <br/> B</p>" << "A" + lineBreak + "B";
    QTest::newRow("anchor mark between") << "<p>A <a id=\"x\">B</a></p>" << "A B";
    // Text in neighbouring cells joins with no space, and the spaces at the cell edges are
    // dropped.
    QTest::newRow("table cells") << "<table><tr><td> <b>A</b> <i>B</i> </td>\n<td> C </td></tr></table>"
                                 << "A BC";
    // Inside pre the indent, the double space and the line feeds stay, while the space between the
    // two code elements shows once.
    QTest::newRow("pre holding code")
        << "<pre><code>int a;\n    int  b;</code>\n<code>x</code> <code>y</code></pre>"
        << "int a;\n    int  b;\nx y";
}

void TestHelpRenderInline::whiteSpace()
{
    QFETCH(QString, body);
    QFETCH(QString, shown);
    const QString page = QStringLiteral("<html><head><title>T</title></head><body>") + body
                         + QStringLiteral("</body></html>");
    TessoraHelpViewer viewer;
    // Unlike renderBody, render is given the whole page, head and title included, which is what
    // the script reads too.
    render(viewer, page);
    QCOMPARE(visibleText(viewer.document()).trimmed(), shown);

    QString error;
    // The script reads the same page; any error text fails the row and is shown as its message.
    const QString python = pythonReading(QStringLiteral("visible_text.py"), page, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QString joined = shown;
    // The script's reading holds no line feeds, line separators or picture marks, so they are
    // removed from the expected text first: "A\nB" is compared as "AB".
    for (const QChar c : {QChar('\n'), QChar(QChar::LineSeparator), QChar(QChar::ObjectReplacementCharacter)})
        joined.remove(c);
    QCOMPARE(python, joined);
}

TESSORA_TEST(TestHelpRenderInline)
#include "tst_helprenderinline.moc"
