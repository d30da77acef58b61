// The page walk: loading, styles, text nodes, unknown elements and pages
// that must neither crash nor hang it.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace HelpRenderTest;

class TestHelpRenderWalk : public QObject
{
    Q_OBJECT

private slots:
    void styledParagraph_data();
    void styledParagraph();
    void styleAttributeOverSheet();
    void whiteSpace_data();
    void whiteSpace();
    void malformedPageSaysWhy();
    void headIsSkipped_data();
    void headIsSkipped();
    void wordsAsPythonReadsThem_data();
    void wordsAsPythonReadsThem();
    void unknownElementsWalkedLikeSpan_data();
    void unknownElementsWalkedLikeSpan();
    void bodyRecordAndBackground();
    void loadResetsUndoAnchorsAndKeys();
    void deepNesting_data();
    void deepNesting();
    void deepBoxesShowTheirWords_data();
    void deepBoxesShowTheirWords();
    void deepBoxesKeepIndentAndMarkers();
    void sixLevelsOfBoxes_data();
    void sixLevelsOfBoxes();
    void tablePartsInReadingOrder_data();
    void tablePartsInReadingOrder();
    void deepRuleStaysVisible_data();
    void deepRuleStaysVisible();
    void tooDeepPageSaysWhy();
    void nestingLimit_data();
    void nestingLimit();
    void manyAttributes_data();
    void manyAttributes();
    void deepItemStartingWithAParagraph_data();
    void deepItemStartingWithAParagraph();
    void visibleViewerLaysOutOnce();
    void metaObjectMethods();
};

void TestHelpRenderWalk::styledParagraph_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<bool>("styled");
    QTest::newRow("valid sheet") << "p{color:#ff0000;text-align:center}" << true;
    QTest::newRow("unsupported property drops the sheet") << "p{foo:1}" << false;
    QTest::newRow("one bad rule drops every rule")
        << "p{color:#ff0000;text-align:center} b{foo:1}" << false;
}

void TestHelpRenderWalk::styledParagraph()
{
    QFETCH(QString, css);
    QFETCH(bool, styled);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>Hello <b>bold</b></p>"), css);
    const QTextBlock first = viewer.document()->firstBlock();
    QCOMPARE(first.text(), zwsp() + QStringLiteral("Hello bold"));
    QCOMPARE(bool(first.blockFormat().alignment() & Qt::AlignHCenter), styled);
    const QTextCharFormat hello = formatOf(viewer.document(), QStringLiteral("Hello"));
    QCOMPARE(hello.foreground().color() == QColor(255, 0, 0), styled);
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("bold")).fontWeight(), 75);
}

void TestHelpRenderWalk::styleAttributeOverSheet()
{
    TessoraHelpViewer viewer;
    renderBody(viewer,
               QStringLiteral("<p>sheet</p><p style=\"color:#0000ff\">attribute</p>"
                              "<p class=\"k\">later</p>"),
               QStringLiteral("p{color:#ff0000} .k{color:#00ff00}"));
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("sheet")).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("attribute")).foreground().color(),
             QColor(0, 0, 255));
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("later")).foreground().color(), QColor(0, 255, 0));
}

void TestHelpRenderWalk::whiteSpace_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("collapsed in p") << "<p>a  b\n c</p>" << "a b c";
    QTest::newRow("tabs and returns") << "<p>a\t\r\n\tb</p>" << "a b";
    QTest::newRow("kept in pre") << "<pre>a  b\n c</pre>" << "a  b\n c";
    QTest::newRow("kept in b inside pre") << "<pre><b>a  b</b></pre>" << "a  b";
    QTest::newRow("no-break space kept") << "<p>a&#160;&#160;b &#xA0; c</p>"
                                         << QString::fromUtf8("a\u00a0\u00a0b \u00a0 c");
    QTest::newRow("reference read once") << "<p>a &amp;amp; b</p>" << "a &amp; b";
    QTest::newRow("pending space ends with its paragraph") << "<p>a </p>b" << "a\nb";
    QTest::newRow("one space between elements") << "<p><b>x</b> <i>y</i></p>" << "x y";
}

void TestHelpRenderWalk::whiteSpace()
{
    QFETCH(QString, body);
    QFETCH(QString, text);
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    QCOMPARE(visibleText(viewer.document()).trimmed(), text);
}

// A page the parser refuses replaces the page before it with a message
// saying why, never with nothing and never with the old page.
void TestHelpRenderWalk::malformedPageSaysWhy()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>first page</p>"));
    for (const char *bad : {"<html><body><p>unclosed</body></html>", "<html><body>a < b</body></html>",
                            "", "<html>"}) {
        viewer.setHtmlPage(QLatin1String(bad));
        QVERIFY(!viewer.toPlainText().contains(QStringLiteral("first page")));
        QVERIFY2(viewer.toPlainText().contains(QStringLiteral("This page could not be read: ")), bad);
    }
}

// The body empties the page, which hides the text of a head walked before
// it; a head after the body or a page without one shows it.
void TestHelpRenderWalk::headIsSkipped_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("before the body") << "<html><head><title>Title text</title><meta name=\"x\"/></head>"
                                        "<body><p>Body text</p></body></html>";
    QTest::newRow("after the body") << "<html><body><p>Body text</p></body>"
                                       "<head><title>Title text</title></head></html>";
    QTest::newRow("no body element") << "<html><head><title>Title text</title></head>"
                                        "<p>Body text</p></html>";
}

void TestHelpRenderWalk::headIsSkipped()
{
    QFETCH(QString, page);
    TessoraHelpViewer viewer;
    render(viewer, page);
    QVERIFY(!viewer.toPlainText().contains(QStringLiteral("Title text")));
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("Body text")));
}

void TestHelpRenderWalk::unknownElementsWalkedLikeSpan_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("in body") << "<p>before</p><section>inside</section><p>after</p>"
                             << QStringList{"before", "inside", "after"};
    QTest::newRow("in p") << "<p>x<mark>y</mark>z</p>" << QStringList{"xyz"};
    QTest::newRow("keeps the bold around it") << "<p><b>x<mark>y</mark></b></p>" << QStringList{"xy"};
    QTest::newRow("in a list item") << "<p>before</p><ul><li>a<abbr>b</abbr></li><li>c</li></ul><p>after</p>"
                                    << QStringList{"before", "ab", "c", "after"};
    QTest::newRow("in a cell") << "<table><tr><td>a<mark>b</mark></td></tr></table><p>after</p>"
                               << QStringList{"ab", "after"};
    QTest::newRow("a section in a list item")
        << "<p>before</p><ul><li>a<nav>b</nav></li><li>c</li></ul><p>after</p>"
        << QStringList{"before", "a", "b", "c", "after"};
    QTest::newRow("a section in a cell")
        << "<table><tr><td>a<section>b</section></td></tr></table><p>after</p>"
        << QStringList{"a", "b", "after"};
    // A body or html element there is a block, as a section is: its words
    // do not run into those before and after it.
    QTest::newRow("body in a cell") << "<table><tr><td>a<body>b</body></td></tr></table><p>after</p>"
                                    << QStringList{"a", "b", "after"};
    QTest::newRow("body in a list") << "<ul><li>a<body><p>b</p></body></li></ul><p>after</p>"
                                    << QStringList{"a", "b", "after"};
    QTest::newRow("html in a div") << "<div>a<html><body>b</body></html></div><p>after</p>"
                                   << QStringList{"a", "b", "after"};
}

void TestHelpRenderWalk::unknownElementsWalkedLikeSpan()
{
    QFETCH(QString, body);
    QFETCH(QStringList, texts);
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    QStringList shown;
    for (QString block : readerBlocks(viewer)) {
        block.remove(QChar(0x200B));
        if (!block.trimmed().isEmpty())
            shown << block.trimmed();
    }
    QCOMPARE(shown, texts);
    if (body.contains(QLatin1String("<b>")))
        QCOMPARE(formatOf(viewer.document(), QStringLiteral("y")).fontWeight(), 75);
}

void TestHelpRenderWalk::bodyRecordAndBackground()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    renderBody(viewer, QStringLiteral("<p>x</p>"));
    render(viewer, QStringLiteral("<html><body bgcolor=\"#123456\"><p>x</p></body></html>"));
    const QTextFrameFormat root = viewer.document()->rootFrame()->frameFormat();
    QCOMPARE(root.background().color(), QColor(0x12, 0x34, 0x56));
    const int key = viewer.frameDataKey(root);
    QVERIFY(access.frameElementData().contains(key));
    QCOMPARE(access.frameElementData().value(key).tagName, QStringLiteral("body"));
    QCOMPARE(access.frameElementData().value(key).frameFormat.background().color(),
             QColor(0x12, 0x34, 0x56));
    // The page starts with a zero-width space in the body's format.
    QCOMPARE(viewer.document()->characterAt(0), QChar(0x200B));
}

void TestHelpRenderWalk::loadResetsUndoAnchorsAndKeys()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.setPagePath(QStringLiteral("root/Contents/Page"));
    const QString page = QStringLiteral("<p><a id=\"n\" wordindex=\"one,two\">x</a></p><p>y</p>");
    renderBody(viewer, page);
    renderBody(viewer, page);
    QVERIFY(!viewer.document()->isUndoAvailable());
    QVERIFY(!viewer.document()->isRedoAvailable());
    QCOMPARE(TessoraHelpData::anchorIndex().value(QStringLiteral("root/Contents/Page")).size(), 2);
    QCOMPARE(access.blockElementData().keys().size(), 2);
    QVERIFY(access.blockElementData().contains(0));
    QVERIFY(access.blockElementData().contains(1));
    QVERIFY(access.frameStack().isEmpty());
    TessoraHelpData::anchorIndex().clear();
}

void TestHelpRenderWalk::deepNesting_data()
{
    QTest::addColumn<QString>("element");
    QTest::newRow("inline") << "b";
    QTest::newRow("unknown") << "section";
    QTest::newRow("block") << "div";
    QTest::newRow("list") << "ul><li";
    QTest::newRow("table") << "table><tr><td";
}

// As deep as a page may nest (the limit less html and body), elements must
// neither overflow the stack nor hang the walk or the layout; the innermost
// text is still shown.
void TestHelpRenderWalk::deepNesting()
{
    QFETCH(QString, element);
    const int levels = 998;
    const QStringList parts = element.split(QStringLiteral("><"));
    QString open;
    QString close;
    for (const QString &part : parts) {
        open += QLatin1Char('<') + part + QLatin1Char('>');
        close.prepend(QStringLiteral("</") + part + QLatin1Char('>'));
    }
    const QString page = open.repeated(levels / parts.size()) + QStringLiteral("deep text")
                         + close.repeated(levels / parts.size());
    TessoraHelpViewer viewer;
    renderBody(viewer, page);
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("deep text")));
    QVERIFY(!viewer.toPlainText().contains(QStringLiteral("could not be read")));
    viewer.resize(600, 400);
    viewer.document()->setTextWidth(600);
    QVERIFY(viewer.document()->size().height() > 0);
}

namespace {

// Each level opens with `open` (a word %1 in it) and closes with `close`.
QString nestedBody(const QString &open, const QString &close, int levels)
{
    QString body;
    for (int level = 0; level < levels; ++level)
        body += open.arg(level);
    return body + close.repeated(levels);
}

// The non-space characters of words, in order, list markers (a bullet, or
// a bare number, letters or Roman numeral) left out.
QString wordCharacters(const QStringList &words)
{
    static const QRegularExpression marker(
        QStringLiteral("^([\\x{25CF}\\x{25A0}\\x{25CB}]|[0-9]+|[A-Za-z]{1,2}|[IVXLCDM]+|[ivxlcdm]+)$"));
    QString text;
    for (const QString &word : words) {
        if (!marker.match(word).hasMatch())
            text += word;
    }
    return text;
}

QStringList wordsOf(const QString &text)
{
    QString plain = text;
    plain.remove(QChar(0x200B));
    plain.remove(QChar(0x2060));
    // Lines broken inside a block (beyond the depth of frames) end with a
    // line separator, which is white space as much as a space is.
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return plain.split(space, Qt::SkipEmptyParts);
}

} // namespace

// What a browser leaves out (a style, title, template or noscript element
// anywhere in the body) shows nothing here either, and a script written as
// an empty element hides nothing after it; a character past U+FFFF written
// as a reference shows once for each reference; a caption's words show.
// Each page is a body, read word for word by page_words.py; "unreadable"
// ones are not well-formed and show the words under the line that says so.
void TestHelpRenderWalk::wordsAsPythonReadsThem_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("style in the body") << "<p>a</p><style>p { color: red }</style><p>b</p>" << false;
    QTest::newRow("style in a paragraph") << "<p>a<style>p { color: red }</style>b</p>" << false;
    QTest::newRow("title in the body") << "<p>a</p><title>Other title</title><p>b</p>" << false;
    QTest::newRow("template") << "<p>one<template><p>kept for scripts</p></template> two</p>" << false;
    QTest::newRow("noscript") << "<p>a</p><noscript><p>Turn scripts on</p></noscript><p>b</p>" << false;
    QTest::newRow("empty script element") << "<p>a</p><script src=\"a.js\"/><p>b</p>" << false;
    QTest::newRow("empty script element, page unreadable")
        << "<p>raw & ampersand</p><script src=\"a.js\"/><p>after the script</p>" << true;
    QTest::newRow("two references to one emoji") << "<p>&#x1F600;&#128512;</p>" << false;
    QTest::newRow("two references to one emoji, page unreadable")
        << "<p>&#x1F600;&#128512; & more</p>" << true;
    // A caption shows its words wherever it stands, and every caption of a
    // table does.
    QTest::newRow("caption between paragraphs") << "<p>a</p><caption>c1 words</caption><p>b</p>" << false;
    QTest::newRow("caption in a div") << "<div>a<caption>c1 words</caption>b</div>" << false;
    QTest::newRow("caption in a list") << "<ul><li>a</li><caption>c1 words</caption><li>b</li></ul>" << false;
    QTest::newRow("caption in an item") << "<ul><li>a<caption>c1 words</caption>b</li></ul>" << false;
    // A table without a grid still shows what its row groups and the table
    // itself hold.
    QTest::newRow("empty foot, then text") << "<p>a</p><table><tfoot/>w129</table><p>b</p>" << false;
    QTest::newRow("row groups without rows")
        << "<table><thead>in head</thead>w1<tbody>in body</tbody>w2<tfoot/>w3</table>" << false;
    // A body or html element inside the page's body is a block of its own.
    QTest::newRow("body in a div") << "<div><body>inner body</body>after</div>" << false;
    QTest::newRow("html in a paragraph") << "<p>a<html>inner</html>b</p>" << false;
    QTest::newRow("two captions of a table")
        << "<p>a</p><table><caption>c1 words</caption><caption>c2 more</caption>"
           "<tr><td>cell</td></tr></table><p>b</p>"
        << false;
}

void TestHelpRenderWalk::wordsAsPythonReadsThem()
{
    QFETCH(QString, body);
    QFETCH(bool, unreadable);
    const QString page = QStringLiteral("<html><head><title>T</title></head><body>") + body
                         + QStringLiteral("</body></html>");
    QString error;
    const QStringList expected = pythonReading(QStringLiteral("page_words.py"), page, &error)
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    TessoraHelpViewer viewer;
    render(viewer, page);
    QStringList blocks = readerBlocks(viewer);
    const int said = blocks.indexOf(QRegularExpression(QStringLiteral(".*This page could not be read: .*")));
    QCOMPARE(said >= 0, unreadable);
    if (said >= 0)
        blocks.removeAt(said);
    QCOMPARE(wordsOf(blocks.join(QLatin1Char(' '))), expected);
}

void TestHelpRenderWalk::deepBoxesShowTheirWords_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("levels");
    // Far past the six levels of frames: a cost that doubled with each
    // level, or a word lost past them, shows long before this depth.
    QTest::newRow("500 blockquotes")
        << "<blockquote><p>quote%1 words</p>" << "</blockquote>" << 500;
    QTest::newRow("60 lists") << "<ul><li>item%1 words" << "</li></ul>" << 60;
    QTest::newRow("60 ordered lists")
        << "<ol start=\"3\"><li>first%1</li><li>item%1 words" << "</li></ol>" << 60;
    QTest::newRow("60 tables")
        << "<table border=\"1\"><tr><td>cell%1</td><td>next%1 words" << "</td></tr></table>" << 60;
    QTest::newRow("60 mixed boxes")
        << "<div style=\"border:1px solid #000000\">div%1<blockquote>quote%1<ul><li>item%1"
           "<table><tr><td>cell%1 words"
        << "</td></tr></table></li></ul></blockquote></div>" << 60;
    QTest::newRow("table in an item")
        << "<ul><li>item%1<table><tr><td>cell%1 words"
        << "</td></tr></table></li></ul>" << 1;
}

// Boxes nested deeper than frames can hold show every word of the page in
// python's order, and the page is laid out.
void TestHelpRenderWalk::deepBoxesShowTheirWords()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(int, levels);
    const QString page = QStringLiteral("<html><head><title>T</title></head><body><p>first words</p>")
                         + nestedBody(open, close, levels)
                         + QStringLiteral("<p>last words</p></body></html>");
    QString error;
    const QStringList expected = pythonReading(QStringLiteral("page_words.py"), page, &error)
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(expected.size() > levels);

    TessoraHelpViewer viewer;
    render(viewer, page);
    QCOMPARE(wordCharacters(wordsOf(readerBlocks(viewer).join(QLatin1Char(' ')))),
             wordCharacters(expected));
    viewer.document()->setTextWidth(600);
    QVERIFY(viewer.document()->size().height() > 0);
}

// Beyond the frames, a quote or a list still indents its blocks, deeper
// ones more, and an item starts with its marker.
void TestHelpRenderWalk::deepBoxesKeepIndentAndMarkers()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, nestedBody(QStringLiteral("<blockquote><p>quote%1</p>"),
                                  QStringLiteral("</blockquote>"), 12)
                           + nestedBody(QStringLiteral("<ol><li>item%1"), QStringLiteral("</li></ol>"), 12));
    const QTextDocument *document = viewer.document();
    QCOMPARE(tableWith(document, QStringLiteral("quote11")), tableWith(document, QStringLiteral("quote5")));
    QVERIFY(blockWith(document, QStringLiteral("quote11")).blockFormat().leftMargin()
            > blockWith(document, QStringLiteral("quote10")).blockFormat().leftMargin());
    QVERIFY(blockWith(document, QStringLiteral("quote10")).blockFormat().leftMargin()
            > blockWith(document, QStringLiteral("quote9")).blockFormat().leftMargin());
    const QTextBlock item = blockWith(document, QStringLiteral("item11"));
    QCOMPARE(tableWith(document, QStringLiteral("item11")), tableWith(document, QStringLiteral("item5")));
    QCOMPARE(item.text(), QStringLiteral("A item11"));
    QVERIFY(item.blockFormat().leftMargin()
            > blockWith(document, QStringLiteral("item10")).blockFormat().leftMargin());
}

// Beyond the frames, an item that starts with a paragraph or a box keeps
// its marker beside its first line, as the items of lists in frames do.
void TestHelpRenderWalk::deepItemStartingWithAParagraph_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    QTest::newRow("paragraph") << "<li><p>first words</p><p>more words</p></li>"
                               << "I first words" << "more words";
    QTest::newRow("address") << "<li><address>first words</address>more words</li>"
                             << "I first words" << "more words";
    QTest::newRow("box") << "<li><div>first words</div>more words</li>" << "I first words"
                         << "more words";
    QTest::newRow("words before the paragraph") << "<li>lead<p>first words</p></li>"
                                                << "I lead" << "first words";
}

void TestHelpRenderWalk::deepItemStartingWithAParagraph()
{
    QFETCH(QString, item);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    TessoraHelpViewer viewer;
    renderBody(viewer, nestedBody(QStringLiteral("<ol><li>item%1"), QStringLiteral("</li></ol>"), 8)
                           .replace(QStringLiteral("item7"), QStringLiteral("item7<ol>") + item
                                                                + QStringLiteral("</ol>")));
    const QTextDocument *document = viewer.document();
    const QTextBlock first = blockWith(document, firstLine.section(QLatin1Char(' '), 1));
    QVERIFY(first.isValid());
    QCOMPARE(first.text(), firstLine);
    QCOMPARE(first.next().text(), secondLine);
    QVERIFY(first.blockFormat().leftMargin()
            > blockWith(document, QStringLiteral("item7")).blockFormat().leftMargin());
}

void TestHelpRenderWalk::sixLevelsOfBoxes_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QStringList>("words"); // one a box, %1 its repetition
    QTest::addColumn<int>("repetitions");
    const QString table = QStringLiteral("<table><tr><td>cell%1</td><td>next%1 words");
    const QString tableEnd = QStringLiteral("</td></tr></table>");
    QTest::newRow("tables") << table << tableEnd << QStringList{"next%1"} << 8;
    QTest::newRow("tables with captions")
        << "<table><caption>title%1</caption><tr><td>cell%1</td><td>next%1 words" << tableEnd
        << QStringList{"next%1"} << 8;
    QTest::newRow("tables with borders")
        << "<table border=\"1\" style=\"border-spacing: 2px\"><tr><td>cell%1</td><td>next%1 words"
        << tableEnd << QStringList{"next%1"} << 8;
    QTest::newRow("bordered divs") << "<div style=\"border:1px solid #000000\">div%1 words"
                                   << "</div>" << QStringList{"div%1"} << 8;
    QTest::newRow("lists") << "<ul><li>item%1 words" << "</li></ul>" << QStringList{"item%1"} << 8;
    QTest::newRow("box, list and table")
        << "<div style=\"border:1px solid #000000\">div%1<ol><li>item%1" + table
        << tableEnd + "</li></ol></div>" << QStringList{"div%1", "item%1", "next%1"} << 3;
}

// Boxes, lists and tables keep frames of their own six levels deep, a
// table counting as one level whether or not it has a frame around its
// grid; deeper ones are plain blocks in the sixth's frame.
void TestHelpRenderWalk::sixLevelsOfBoxes()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(QStringList, words);
    QFETCH(int, repetitions);
    TessoraHelpViewer viewer;
    renderBody(viewer, nestedBody(open, close, repetitions));
    const QTextDocument *document = viewer.document();
    QStringList levels;
    for (int repetition = 0; repetition < repetitions; ++repetition) {
        for (const QString &word : qAsConst(words))
            levels.append(word.arg(repetition));
    }
    QVERIFY(levels.size() > 6);
    QTextFrame *outer = document->rootFrame();
    for (int level = 0; level < levels.size(); ++level) {
        const QString &word = levels.at(level);
        QTextFrame *frame = frameWith(document, word);
        QVERIFY2(frame, qPrintable(word));
        if (level < 6) {
            QVERIFY2(frame != outer, qPrintable(word + QStringLiteral(" shares a frame")));
            if (word.startsWith(QLatin1String("next"))) {
                QVERIFY(tableWith(document, word));
                QCOMPARE(tableWith(document, word)->columns(), 2);
            }
            outer = frame;
        } else {
            QVERIFY2(frame == outer, qPrintable(word + QStringLiteral(" has a frame")));
        }
    }
}

void TestHelpRenderWalk::deepRuleStaysVisible_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::addColumn<int>("levels");
    const QString div = QStringLiteral("<div style=\"border:1px solid #000000\">words%1");
    const QString quote = QStringLiteral("<blockquote><p>words%1</p>");
    const QString item = QStringLiteral("<ul><li>words%1");
    for (int levels : {5, 6, 7, 8}) {
        QTest::addRow("%d bordered divs", levels) << div << "</div>" << levels;
        QTest::addRow("%d blockquotes", levels) << quote << "</blockquote>" << levels;
        QTest::addRow("%d lists", levels) << item << "</li></ul>" << levels;
    }
}

// A table's head comes first, its feet and a caption placed below after its
// body, as visible_text.py reads them, however deep in boxes the table
// stands: in frames of its own (up to five boxes around it) and among plain
// blocks (from six on).
void TestHelpRenderWalk::tablePartsInReadingOrder_data()
{
    QTest::addColumn<QString>("table");
    const QString body = QStringLiteral("<tr><td>BODY1</td><td>cell</td></tr>");
    QTest::newRow("foot written first")
        << "<table><tfoot><tr><td>FOOT</td></tr></tfoot>" + body + "</table>";
    QTest::newRow("foot, body group and row")
        << "<table><tfoot><tr><td>FOOT</td></tr></tfoot><tbody><tr><td>GROUP</td></tr></tbody>" + body
               + "</table>";
    QTest::newRow("head written last")
        << "<table><tbody>" + body + "</tbody><thead><tr><th>HEAD</th></tr></thead></table>";
    QTest::newRow("caption above") << "<table><caption>CAPTION</caption>" + body + "</table>";
    QTest::newRow("caption below by its style")
        << "<table><caption style=\"caption-side: bottom\">CAPTION</caption>" + body + "</table>";
    QTest::newRow("caption below by align")
        << "<table><caption align=\"BOTTOM\">CAPTION</caption><tfoot><tr><td>FOOT</td></tr></tfoot>" + body
               + "</table>";
}

void TestHelpRenderWalk::tablePartsInReadingOrder()
{
    QFETCH(QString, table);
    for (const int boxes : {0, 5, 6, 8}) {
        const QString open = QStringLiteral("<div style=\"border:1px solid #ff0000\">").repeated(boxes);
        const QString page = QStringLiteral("<html><head><title>T</title></head><body><p>before</p>") + open
                             + table + QStringLiteral("</div>").repeated(boxes)
                             + QStringLiteral("<p>after</p></body></html>");
        QString error;
        const QString python = pythonReading(QStringLiteral("visible_text.py"), page, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        TessoraHelpViewer viewer;
        render(viewer, page);
        QString shown = visibleText(viewer.document());
        for (const QChar c : {QChar('\n'), QChar(QChar::LineSeparator)})
            shown.remove(c);
        QVERIFY2(shown.contains(QStringLiteral("BODY1")), qPrintable(shown));
        QCOMPARE(shown, python);
    }
}

// A rule is drawn at any depth of boxes, also among the plain blocks of
// boxes too deep for frames of their own.
void TestHelpRenderWalk::deepRuleStaysVisible()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    QFETCH(int, levels);
    QString body;
    for (int level = 0; level < levels; ++level)
        body += open.arg(level);
    body += QStringLiteral("<hr/>after") + close.repeated(levels);
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    const QRect rule = paintedRule(viewer.document(), 600);
    QVERIFY2(rule.width() > 100, qPrintable(QStringLiteral("rule %1 px wide").arg(rule.width())));
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("after")));
}

namespace {

// How python reads a page: its depth and the attributes of the element with
// the most (element_shape.py).
QJsonObject pythonShape(const QString &page, QString *error)
{
    return QJsonDocument::fromJson(pythonReading(QStringLiteral("element_shape.py"), page, error).toUtf8())
        .object();
}

const QString refusedLine = QStringLiteral("This page could not be read: ");

} // namespace

// A page is refused when its elements nest more than 1,000 deep, counted in
// one pass over its text; what a comment, a CDATA section, a processing
// instruction, an attribute's value or a declaration holds is no element.
// Each row's page is built at python's depths of 1,000 and 1,001 (the body's
// chain of b elements made as long as that takes). Elements an entity's
// text brings in count where the entity is named, as deep as they nest
// there; a refused page still shows what its entities hold.
void TestHelpRenderWalk::nestingLimit_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("inner");
    QTest::newRow("plain") << "" << "" << "deep";
    QTest::newRow("comment holding tags") << "" << "<!-- <b><b><b> </b> -->" << "<!--<i><i>-->deep";
    QTest::newRow("CDATA holding tags") << "" << "" << "<![CDATA[<b><b><b>]]>deep";
    QTest::newRow("processing instruction") << "" << "<?note <b><b> ?>" << "deep<?x <i>?>";
    QTest::newRow("attribute values holding markup")
        << "" << "<span title=\"/>\" class='a>b'>s</span><img src=\"x.png\" alt=\"&gt;\"/>"
        << "<span title=\"x/\">deep</span>";
    QTest::newRow("end tags with spaces") << "" << "<i>a</i ><br />" << "deep";
    QTest::newRow("internal subset holding > and ]")
        << "<!DOCTYPE html [<!ENTITY close \"]>\"><!-- ] > --><!ATTLIST p x CDATA \"a>b\"><?pi ]>?>]>"
        << "<p>&close;</p>" << "deep";
    QTest::newRow("entity holding elements")
        << "<!DOCTYPE html [<!ENTITY deep \"<i><i><i>deep</i></i></i>\">]>" << "" << "&deep;";
    QTest::newRow("entity holding a referenced element")
        << "<!DOCTYPE html [<!ENTITY deep \"&#60;i>deep&#60;/i>\">]>" << "" << "&deep;";
    QTest::newRow("entity holding a reference written as text")
        << "<!DOCTYPE html [<!ENTITY deep \"&#38;#60;i>deep\">]>" << "" << "&deep;";
    QTest::newRow("entity named twice side by side")
        << "<!DOCTYPE html [<!ENTITY deep \"<i><i>deep</i></i>\">]>" << "" << "&deep;&deep;";
    // Each entity's element holds the next entity, 400 deep.
    QString chain = QStringLiteral("<!DOCTYPE html [");
    for (int i = 0; i < 400; ++i)
        chain += QStringLiteral("<!ENTITY e%1 \"<b>&e%2;</b>\">").arg(i).arg(i + 1);
    chain += QStringLiteral("<!ENTITY e400 \"deep\">]>");
    QTest::newRow("chain of entities") << chain << "" << "x &e0; y";
}

void TestHelpRenderWalk::nestingLimit()
{
    QFETCH(QString, doctype);
    QFETCH(QString, before);
    QFETCH(QString, inner);
    const auto page = [&](int levels) -> QString {
        return doctype + QStringLiteral("<html><head><title>T</title></head><body>") + before
               + QStringLiteral("<b>").repeated(levels) + inner + QStringLiteral("</b>").repeated(levels)
               + QStringLiteral("</body></html>");
    };
    QString error;
    const auto depthOf = [&](int levels) {
        return pythonShape(page(levels), &error).value(QLatin1String("depth")).toInt();
    };
    for (const int depth : {1000, 1001}) {
        // The chain's length for that depth: the page's own elements may
        // reach deeper than the chain's start.
        int levels = depth - depthOf(0);
        for (int tries = 0; tries < 3 && depthOf(levels) != depth; ++tries)
            levels += depth - depthOf(levels);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(depthOf(levels), depth);
        TessoraHelpViewer viewer;
        render(viewer, page(levels));
        const QString shown = viewer.toPlainText().remove(zwsp());
        if (depth > 1000) {
            QVERIFY2(shown.startsWith(refusedLine + QStringLiteral("its elements are nested more than 1000 deep")),
                     qPrintable(shown.left(200)));
        } else {
            QVERIFY2(!shown.contains(refusedLine), qPrintable(shown.left(200)));
        }
        // The entities' text shows, not the references to them.
        QVERIFY2(shown.contains(QStringLiteral("deep")), qPrintable(shown.left(200)));
        QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("&\\w+;"))), qPrintable(shown.left(200)));
    }
}

// Up to 1,000 attributes (the row's count, id and style among them), an
// element keeps every one of them, read as python reads them (references,
// quotes and all); an element with more is refused at once, before the
// parser reads it.
void TestHelpRenderWalk::manyAttributes_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("40") << 40;
    QTest::newRow("500") << 500;
    QTest::newRow("1000") << 1000;
    QTest::newRow("1001") << 1001;
    QTest::newRow("50000") << 50000;
}

void TestHelpRenderWalk::manyAttributes()
{
    QFETCH(int, count);
    QString attributes;
    // Besides the id and the style.
    for (int i = 0; i < count - 2; ++i) {
        attributes += i % 2 ? QStringLiteral(" A%1='single \"%1\" &amp; &lt;b&gt; ]]&gt; &#x1F600;'").arg(i)
                            : QStringLiteral(" a%1=\"v%1 &#10;&#9;&#13; &apos; &quot;q&quot; \u00e9 &#38;amp;\"").arg(i);
    }
    const QString page = QStringLiteral("<html><head><title>T</title></head><body><p id=\"many\"")
                         + attributes + QStringLiteral(" style=\"color:#ff0000\">red words</p></body></html>");
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    render(viewer, page);
    if (count > 1000) {
        const QString shown = viewer.toPlainText().remove(zwsp());
        QVERIFY2(shown.startsWith(refusedLine + QStringLiteral("an element has more than 1000 attributes")),
                 qPrintable(shown.left(200)));
        QVERIFY(viewer.toPlainText().contains(QStringLiteral("red words")));
        return;
    }
    QString error;
    const QJsonObject expected = pythonShape(page, &error).value(QLatin1String("attributes")).toObject();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(expected.size(), count);
    const QTextBlock block = blockWith(viewer.document(), QStringLiteral("red words"));
    QVERIFY(block.isValid());
    const QHash<QString, QString> read =
        access.blockElementData().value(viewer.blockDataKey(block.blockFormat())).attributes;
    QCOMPARE(read.size(), expected.size());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QCOMPARE(read.value(it.key()), it.value().toString());
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("red words")).foreground().color(), QColor(255, 0, 0));
}

void TestHelpRenderWalk::tooDeepPageSaysWhy()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>first page</p>"));
    const int levels = 200000;
    renderBody(viewer, QStringLiteral("<b>").repeated(levels) + QStringLiteral("x")
                           + QStringLiteral("</b>").repeated(levels));
    QVERIFY(!viewer.toPlainText().contains(QStringLiteral("first page")));
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("This page could not be read: ")));
    QVERIFY(viewer.toPlainText().endsWith(QStringLiteral("x")));
}

// A shown viewer builds the page without laying it out at every insertion
// and lays the finished page out at its own width.
void TestHelpRenderWalk::visibleViewerLaysOutOnce()
{
    TessoraHelpViewer viewer;
    viewer.resize(500, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    const QSizeF pageSize = viewer.document()->pageSize();
    QVERIFY(!pageSize.isNull());
    renderBody(viewer, QStringLiteral("<p>shown</p><ul><li>item</li></ul><table><tr><td>cell</td></tr></table>"));
    QCOMPARE(viewer.document()->pageSize(), pageSize);
    QVERIFY(viewer.document()->size().height() > 0);
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("cell")));
}

void TestHelpRenderWalk::metaObjectMethods()
{
    const QMetaObject &meta = TessoraHelpViewer::staticMetaObject;
    QCOMPARE(QString::fromLatin1(meta.className()), QStringLiteral("TessoraHelpViewer"));
    QCOMPARE(meta.superClass(), &QTextEdit::staticMetaObject);
    const QStringList expected = {
        "focusLost()", "focusSet()", "boldStatus(bool)", "italicStatus(bool)",
        "underlineStatus(bool)", "strikeoutStatus(bool)", "subscriptStatus(bool)",
        "superscriptStatus(bool)", "codeStatus(bool)", "alignStatus(Qt::Alignment)",
        "addProjectImage(QUrl,QString)", "addHyperlinkAnchor(TessoraHelpData::IndexedAnchors)",
        "findAndReplaceProjectImage(QUrl,QString)", "addEditImage(QUrl)", "gotoBookmark(QString)",
        "externalSignal(QString)", "positionBookmark(QString)", "addImage(QUrl)", "animateImage()",
        "changeAlignment(Qt::Alignment)", "refreshView()", "textCursorChanged()"};
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(QString::fromLatin1(method.methodSignature()), expected.at(i));
        QCOMPARE(method.methodType(), i < 16 ? QMetaMethod::Signal : QMetaMethod::Slot);
        // Qt 5 makes signals public.
        const QMetaMethod::Access access = i < 20 ? QMetaMethod::Public : QMetaMethod::Private;
        QCOMPARE(method.access(), access);
    }
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), 0);
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
    QCOMPARE(meta.classInfoCount() - meta.classInfoOffset(), 0);
    QCOMPARE(meta.constructorCount(), 0);
}

TESSORA_TEST(TestHelpRenderWalk)
#include "tst_helprenderwalk.moc"
