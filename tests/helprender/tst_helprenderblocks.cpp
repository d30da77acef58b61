// Paragraphs and block elements.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QFontMetricsF>
#include <QtTest>

using namespace HelpRenderTest;

// Qt Test runs each private slot as a test; a slot ending in _data fills a table of rows, and the
// slot of the same name without that suffix runs once per row, reading each column with QFETCH.
class TestHelpRenderBlocks : public QObject
{
    Q_OBJECT

private slots:
    void paragraphs();
    void paragraphGap();
    void paragraphAlignment_data();
    void paragraphAlignment();
    void headings_data();
    void headings();
    void rule_data();
    void rule();
    void blockquote();
    void autoMargins_data();
    void autoMargins();
    void textAfterBlockLeavesIt();
    void preKeepsNoTrailingEmptyLine();
    void textAfterInlineElement_data();
    void textAfterInlineElement();
    void wrapModeFromWhiteSpace_data();
    void wrapModeFromWhiteSpace();
};

void TestHelpRenderBlocks::paragraphs()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // The two paragraphs are the whole body, so the first two blocks of the document are theirs.
    renderBody(viewer, QStringLiteral("<p>one</p><p>two</p>"));
    const QTextBlock first = viewer.document()->firstBlock();
    // Only the first block starts with a zero-width space ahead of its text; the second block is
    // just "two".
    QCOMPARE(first.text(), zwsp() + QStringLiteral("one"));
    QCOMPARE(first.next().text(), QStringLiteral("two"));
    // The block format carries a key. The record that key finds in blockElementData keeps the tag
    // that made the block. A key with no record gives a default record, whose empty tag fails the
    // comparison.
    const int key = viewer.blockDataKey(first.blockFormat());
    QCOMPARE(access.blockElementData().value(key).tagName, QStringLiteral("p"));
}

void TestHelpRenderBlocks::paragraphGap()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>gap</p><p style=\"margin-bottom:7px\">kept</p><p></p>"));
    const QTextBlock gap = blockWith(viewer.document(), QStringLiteral("gap"));
    // A plain paragraph's gap below equals the height of its own text. So with a 15-pixel line the
    // bottom margin is 15.
    QCOMPARE(gap.blockFormat().bottomMargin(), qreal(viewer.blockTextHeight(gap)));
    QVERIFY(gap.blockFormat().bottomMargin() > 0);
    // An explicit margin-bottom replaces that gap: 7px stays 7.
    QCOMPARE(blockWith(viewer.document(), QStringLiteral("kept")).blockFormat().bottomMargin(), 7.0);
    // The trailing empty <p></p> is the last block, and it gets no gap at all.
    QCOMPARE(viewer.document()->lastBlock().blockFormat().bottomMargin(), 0.0);
}

void TestHelpRenderBlocks::paragraphAlignment_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("italic");
    // The align value matches without regard to case, so CENTER centres.
    QTest::newRow("p CENTER") << "<p align=\"CENTER\">X</p>" << int(Qt::AlignCenter) << false;
    QTest::newRow("p justify") << "<p align=\"justify\">X</p>" << int(Qt::AlignJustify) << false;
    // A value that is not an alignment word leaves the paragraph left-aligned.
    QTest::newRow("p word") << "<p align=\"middle\">X</p>" << int(Qt::AlignLeft) << false;
    // An address block keeps left alignment whatever its align says, and it is italic unless its
    // style sets font-style:normal, as the next row does.
    QTest::newRow("address ignores align") << "<address align=\"right\">X</address>"
                                           << int(Qt::AlignLeft) << true;
    QTest::newRow("address normal style") << "<address style=\"font-style:normal\">X</address>"
                                          << int(Qt::AlignLeft) << false;
}

void TestHelpRenderBlocks::paragraphAlignment()
{
    QFETCH(QString, markup);
    QFETCH(int, alignment);
    QFETCH(bool, italic);
    TessoraHelpViewer viewer;
    renderBody(viewer, markup);
    const QTextBlock block = blockWith(viewer.document(), QStringLiteral("X"));
    // The block's alignment is compared as an int, because the rows store Qt flags as int.
    QCOMPARE(int(block.blockFormat().alignment()), alignment);
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("X")).fontItalic(), italic);
}

void TestHelpRenderBlocks::headings_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<qreal>("points");
    // Each size is h4's 12 points times 2, 1.6, 1.25, 1, 0.8 or 0.6; for example, h2 is 12 × 1.6 =
    // 19.2.
    QTest::newRow("h1") << "h1" << 24.0;
    QTest::newRow("h2") << "h2" << 19.2;
    QTest::newRow("h3") << "h3" << 15.0;
    QTest::newRow("h4") << "h4" << 12.0;
    QTest::newRow("h5") << "h5" << 9.6;
    QTest::newRow("h6") << "h6" << 7.2;
}

void TestHelpRenderBlocks::headings()
{
    QFETCH(QString, tag);
    QFETCH(qreal, points);
    // Only a heading that draws a box needs one; a colour is the blocks'.
    const QList<QPair<QString, bool>> styles = {
        {QString(), false},
        {QStringLiteral(" style=\"color:#000080\""), false},
        {QStringLiteral(" style=\"color:#000080; border-bottom:1px solid #000080\""), true}};
    // Each style gets a fresh viewer. The bool says whether the heading must be drawn as a table
    // box, which happens only when a border is asked for.
    for (const auto &styled : styles) {
        const QString &style = styled.first;
        TessoraHelpViewer viewer;
        HelpViewerTestAccess access(viewer);
        renderBody(viewer, QStringLiteral("<%1%2>Title</%1>after").arg(tag, style));
        const QTextCharFormat title = formatOf(viewer.document(), QStringLiteral("Title"));
        // 75 is the weight taken as bold here. Sizes are compared within 0.001 because values such
        // as 19.2 are not exact in binary.
        QCOMPARE(title.fontWeight(), 75);
        QVERIFY(qAbs(title.fontPointSize() - points) < 0.001);
        // Text after the closing tag must leave the heading: it is in no table, it is not bold,
        // and it is in a block of its own.
        QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
        QVERIFY(formatOf(viewer.document(), QStringLiteral("after")).fontWeight() < 75);
        QVERIFY(blockWith(viewer.document(), QStringLiteral("Title"))
                != blockWith(viewer.document(), QStringLiteral("after")));
        QTextTable *box = tableWith(viewer.document(), QStringLiteral("Title"));
        QCOMPARE(box != nullptr, styled.second);
        const QTextBlock block = blockWith(viewer.document(), QStringLiteral("Title"));
        // A boxed heading records its tag under the table's frame key, and an unboxed one under
        // its block key. Either way the tag must be the heading's.
        const QString recorded =
            box ? access.frameElementData().value(viewer.frameDataKey(box->format())).tagName
                : access.blockElementData().value(viewer.blockDataKey(block.blockFormat())).tagName;
        QCOMPARE(recorded, tag);
    }
}

void TestHelpRenderBlocks::rule_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QTextLength>("width");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<int>("alignment");
    // 80% is the width a rule gets when it has no usable width attribute.
    const QTextLength eighty(QTextLength::PercentageLength, 80);
    // The point size is the size attribute times 4/3. A bare rule counts as size 1 (4/3 points),
    // and size 6 gives 8 points.
    QTest::newRow("bare") << "<hr/>" << eighty << 4.0 / 3 << int(Qt::AlignHCenter);
    QTest::newRow("size 6") << "<hr size=\"6\"/>" << eighty << 8.0 << int(Qt::AlignHCenter);
    // A width over 100% is held at 100%, and a width of 0 becomes a fixed 1 pixel.
    QTest::newRow("150%") << "<hr width=\"150%\"/>" << QTextLength(QTextLength::PercentageLength, 100)
                          << 4.0 / 3 << int(Qt::AlignHCenter);
    QTest::newRow("width 0") << "<hr width=\"0\"/>" << QTextLength(QTextLength::FixedLength, 1) << 4.0 / 3
                             << int(Qt::AlignHCenter);
    // A width that is not a number is ignored, and the rule keeps 80%.
    QTest::newRow("width word") << "<hr width=\"wide\"/>" << eighty << 4.0 / 3 << int(Qt::AlignHCenter);
    QTest::newRow("text-align") << "<hr style=\"text-align:left\"/>" << eighty << 4.0 / 3
                                << int(Qt::AlignLeft);
    // The align attribute wins over a text-align in the style, so this row centres while the row
    // above it aligns left.
    QTest::newRow("text-align and center") << "<hr style=\"text-align:left\" align=\"center\"/>" << eighty
                                           << 4.0 / 3 << int(Qt::AlignHCenter);
}

void TestHelpRenderBlocks::rule()
{
    QFETCH(QString, markup);
    QFETCH(QTextLength, width);
    QFETCH(qreal, points);
    QFETCH(int, alignment);
    TessoraHelpViewer viewer;
    // The paragraphs before and after are not boxed, so the rule is the root frame's only child
    // frame.
    renderBody(viewer, QStringLiteral("<p>before</p>") + markup + QStringLiteral("<p>after</p>"));
    const QList<QTextFrame *> frames = viewer.document()->rootFrame()->childFrames();
    QCOMPARE(frames.size(), 1);
    auto *rule = qobject_cast<QTextTable *>(frames.first());
    QVERIFY(rule);
    const QTextTableFormat format = rule->format();
    QCOMPARE(format.width(), width);
    QCOMPARE(int(format.alignment()), alignment);
    // The rule is a table painted in the grey #cccccc, the colour paintedRule looks for.
    QCOMPARE(format.background().color(), QColor(0xcc, 0xcc, 0xcc));
    const QTextCursor inside = rule->cellAt(0, 0).firstCursorPosition();
    // The rule's single cell holds one empty block, and that block's point size comes from the
    // size attribute.
    QVERIFY(qAbs(inside.blockCharFormat().fontPointSize() - points) < 0.001);
    QCOMPARE(inside.block().text(), QString());
}

void TestHelpRenderBlocks::blockquote()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // font-style:normal and margin-left:50px in the style are both overridden: the quote stays
    // italic, and its indent is derived from the font.
    renderBody(viewer, QStringLiteral("<blockquote style=\"font-style:normal;margin-left:50px\">Quote"
                                      "</blockquote>"));
    const QTextCharFormat quote = formatOf(viewer.document(), QStringLiteral("Quote"));
    QVERIFY(quote.fontItalic());
    QTextFrame *box = frameWith(viewer.document(), QStringLiteral("Quote"));
    QVERIFY(box && box != viewer.document()->rootFrame());
    const QFont recordFont =
        access.frameElementData().value(viewer.frameDataKey(box->frameFormat())).charFormat.font();
    QVERIFY(recordFont.italic());
    // The left margin is six average character widths of the font recorded for the box. With a
    // 7-pixel average width, that is 42 pixels.
    QCOMPARE(box->frameFormat().leftMargin(), 6.0 * QFontMetricsF(recordFont).averageCharWidth());
    QCOMPARE(box->frameFormat().toTableFormat().alignment(), Qt::AlignLeft);
}

void TestHelpRenderBlocks::autoMargins_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("alignment");
    // Auto on both sides centres the box, and auto on the left alone pushes it to the right.
    QTest::newRow("both") << "<div style=\"margin-left:auto;margin-right:auto\">X</div>" << int(Qt::AlignHCenter);
    QTest::newRow("left") << "<div style=\"margin-left:auto\">X</div>" << int(Qt::AlignRight);
    QTest::newRow("center") << "<center>X</center>" << int(Qt::AlignHCenter);
    // Inside a definition list, auto margins on a dd do not move it; it stays left.
    QTest::newRow("dd both") << "<dl><dd style=\"margin-left:auto;margin-right:auto\">X</dd></dl>"
                             << int(Qt::AlignLeft);
}

void TestHelpRenderBlocks::autoMargins()
{
    QFETCH(QString, markup);
    QFETCH(int, alignment);
    TessoraHelpViewer viewer;
    renderBody(viewer, markup);
    QTextFrame *box = frameWith(viewer.document(), QStringLiteral("X"));
    QVERIFY(box && box != viewer.document()->rootFrame());
    QCOMPARE(int(box->frameFormat().toTableFormat().alignment()), alignment);
}

void TestHelpRenderBlocks::textAfterBlockLeavesIt()
{
    TessoraHelpViewer viewer;
    // The bold paragraph comes first so that "after" follows both an inline element and a boxed,
    // red block.
    renderBody(viewer, QStringLiteral("<p><b>bold</b></p><div style=\"color:#ff0000; border:1px solid #000000\">box</div>after"));
    QVERIFY(frameWith(viewer.document(), QStringLiteral("box")) != viewer.document()->rootFrame());
    // Text after a closed div goes back to the root frame and does not keep the div's red colour.
    QCOMPARE(frameWith(viewer.document(), QStringLiteral("after")), viewer.document()->rootFrame());
    QVERIFY(formatOf(viewer.document(), QStringLiteral("after")).foreground().color() != QColor(255, 0, 0));
}

void TestHelpRenderBlocks::preKeepsNoTrailingEmptyLine()
{
    TessoraHelpViewer viewer;
    // The newline just before </pre> must not leave an empty block at the end of the box.
    renderBody(viewer, QStringLiteral("<pre style=\"color:#000080; border:1px solid #000080\">line one\nline two\n</pre>"));
    QTextFrame *box = frameWith(viewer.document(), QStringLiteral("line two"));
    QVERIFY(box && box != viewer.document()->rootFrame());
    // The box's last block is the second line of the pre, not an empty line after it.
    QCOMPARE(box->lastCursorPosition().block().text(), QStringLiteral("line two"));
}

// Text after an inline element takes the format in force before it. Inside
// a paragraph or another inline element each child starts from the parent's
// format anyway; in boxes, list items and cells only the inline element
// itself puts the format back.
void TestHelpRenderBlocks::textAfterInlineElement_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("in a div") << "<div><b>inside</b>after</div>";
    QTest::newRow("in a framed div") << "<div style=\"border:1px solid #000000\"><b>inside</b>after</div>";
    QTest::newRow("in a list item") << "<ul><li><b>inside</b>after</li></ul>";
    QTest::newRow("in a cell") << "<table><tr><td><b>inside</b>after</td></tr></table>";
    // The paragraph row checks the case where the child already starts from the parent's format.
    QTest::newRow("in a paragraph") << "<p><b>inside</b>after</p>";
}

void TestHelpRenderBlocks::textAfterInlineElement()
{
    QFETCH(QString, body);
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    // The bold element's own text is bold, and the text after it must drop back below 75.
    QCOMPARE(formatOf(viewer.document(), QStringLiteral("inside")).fontWeight(), 75);
    QVERIFY(formatOf(viewer.document(), QStringLiteral("after")).fontWeight() < 75);
}

// white-space "nowrap" or "pre" keeps the lines of the element that asks,
// wherever it stands; the view, and a long paragraph after it, still wrap.
void TestHelpRenderBlocks::wrapModeFromWhiteSpace_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("kept");
    // 11 + 20 × 15 = 311 characters, enough to run past the 300-pixel width set in the test.
    const QString words = QStringLiteral("kept words ") + QStringLiteral("and more words ").repeated(20);
    QTest::newRow("root paragraph") << "<p style=\"white-space:nowrap\">" + words + "</p>" << true;
    QTest::newRow("root paragraph, pre") << "<p style=\"white-space:pre\">" + words + "</p>" << true;
    QTest::newRow("root paragraph, normal") << "<p style=\"white-space:normal\">" + words + "</p>"
                                            << false;
    QTest::newRow("in a cell") << "<table><tr><td><p style=\"white-space:nowrap\">" + words
                                      + "</p></td></tr></table>"
                               << true;
    QTest::newRow("in a list item") << "<ul><li><p style=\"white-space:nowrap\">" + words + "</p></li></ul>"
                                    << true;
    QTest::newRow("in a framed div")
        << "<div style=\"border:1px solid #000000\"><p style=\"white-space:nowrap\">" + words + "</p></div>"
        << true;
    QTest::newRow("a framed div itself")
        << "<div style=\"border:1px solid #000000; white-space:nowrap\">" + words + "</div>" << true;
}

void TestHelpRenderBlocks::wrapModeFromWhiteSpace()
{
    QFETCH(QString, body);
    QFETCH(bool, kept);
    TessoraHelpViewer viewer;
    // A normal paragraph of the same length follows every row. It must wrap even when the element
    // before it does not.
    renderBody(viewer, body + QStringLiteral("<p>wrapped words ")
                           + QStringLiteral("and more words ").repeated(20) + QStringLiteral("</p>"));
    // The viewer's own wrap mode stays WordWrap; only the asking blocks stop wrapping.
    QCOMPARE(viewer.wordWrapMode(), QTextOption::WordWrap);
    viewer.document()->setTextWidth(300);
    // Asking for the size lays the document out at 300 pixels, so the line counts below are filled
    // in.
    QVERIFY(viewer.document()->size().width() > 0);
    const QTextBlock keeping = blockWith(viewer.document(), QStringLiteral("kept words"));
    const QTextBlock wrapping = blockWith(viewer.document(), QStringLiteral("wrapped words"));
    QVERIFY(keeping.isValid() && wrapping.isValid());
    // A block that keeps its lines is marked non-breakable and is laid out as one line. With
    // white-space:normal it is neither.
    QCOMPARE(keeping.blockFormat().nonBreakableLines(), kept);
    QCOMPARE(keeping.layout()->lineCount() == 1, kept);
    QVERIFY(wrapping.layout()->lineCount() > 1);
}

// The moc output included after this line holds the meta-object code for the Q_OBJECT class
// declared in this .cpp, so it must come after the class.
TESSORA_TEST(TestHelpRenderBlocks)
#include "tst_helprenderblocks.moc"
