// Lists: two-column tables of markers and content.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QtTest>

#include <memory>

using namespace HelpRenderTest;

namespace {

// The marker texts of a list table, row by row, without the hidden spaces.
QStringList markers(QTextTable *table)
{
    // Each row's marker is the first block of its left cell, trimmed of the padding spaces around
    // it, so "   ● " reads as "●".
    QStringList result;
    for (int row = 0; row < table->rows(); ++row) {
        QTextCursor c = table->cellAt(row, 0).firstCursorPosition();
        result << c.block().text().trimmed();
    }
    return result;
}

QString items(int count)
{
    // Items are numbered from 1: items(2) gives <li>item1</li><li>item2</li>.
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("<li>item%1</li>").arg(i);
    return text;
}

QString wrappingWords(const QString &first)
{
    return first + QStringLiteral(" words that wrap round the line more than once where the page is narrow");
}

// Lists of the tag nested `depth` deep: each item's words, a second item,
// and words after the nested list.
QString nestedLists(const QString &tag, int depth)
{
    QString page;
    // Every level is opened before any is closed, so each level's first item holds the next list.
    for (int level = 0; level < depth; ++level)
        page += QStringLiteral("<%1><li>%2").arg(tag, wrappingWords(QStringLiteral("level%1").arg(level)));
    for (int level = depth - 1; level >= 0; --level) {
        // Closing from the innermost level, each list gets a second item; for depth 2 with ul the
        // page ends "...second1 ...</li></ul>after0</li><li>second0 ...</li></ul>".
        page += QStringLiteral("</li><li>%1</li></%2>").arg(wrappingWords(QStringLiteral("second%1").arg(level)), tag);
        // The words after a closed list fall in the first item of the list one level out, hence
        // level - 1, and the outermost list has none.
        if (level > 0)
            page += QStringLiteral("after%1").arg(level - 1);
    }
    return page + QStringLiteral("<p>after the lists</p>");
}

// The page built by the walk, as the help window keeps it: away from the
// view that built it, laid out at the width it is given.
std::unique_ptr<QTextDocument> builtPage(const QString &body, const QString &css, bool holdNestedLists)
{
    TessoraHelpViewer viewer;
    // The flag is set before rendering because the walk that builds the page reads it.
    HelpViewerTestAccess(viewer).holdNestedLists() = holdNestedLists;
    renderBody(viewer, body, css);
    // The document is detached from the viewer's object tree and unhooked from the viewer, so the
    // unique_ptr alone owns it and it outlives the viewer destroyed on return.
    std::unique_ptr<QTextDocument> page(viewer.document());
    page->setParent(nullptr);
    viewer.setDocument(nullptr);
    return page;
}

// Every line of text and every marker of the page, with where its words
// stand: "text @ x, y, width".
QStringList linePlaces(QTextDocument *page)
{
    QStringList places;
    for (const auto &line : laidOutLines(page)) {
        // Each line's text comes with its rectangle; x, y and width are printed unrounded, so any
        // difference in placement fails the compare.
        const QRectF &rect = line.second;
        places << QStringLiteral("%1 @ %2, %3, %4").arg(line.first).arg(rect.x()).arg(rect.y()).arg(rect.width());
    }
    return places;
}

// Compares line by line, so that a failure names the first line out of place.
#define COMPARE_PLACES(actual, expected)                                                                         \
    do {                                                                                                       \
        const QStringList actualPlaces = (actual);                                                             \
        const QStringList expectedPlaces = (expected);                                                         \
        for (int i = 0; i < qMax(actualPlaces.size(), expectedPlaces.size()); ++i)                             \
            QCOMPARE(actualPlaces.value(i), expectedPlaces.value(i));                                          \
    } while (false)

int framesIn(const QTextFrame *frame)
{
    // Every frame below the given one is counted, at any depth, but not the frame itself: a root
    // holding one table that holds one frame gives 2.
    int count = 0;
    for (const QTextFrame *child : frame->childFrames())
        count += 1 + framesIn(child);
    return count;
}

} // namespace

class TestHelpRenderLists : public QObject
{
    Q_OBJECT

private slots:
    void unorderedList();
    void nesting_data();
    void nesting();
    void numbering_data();
    void numbering();
    void textBetweenItemsKept_data();
    void textBetweenItemsKept();
    void unknownTypeLeavesTheList_data();
    void unknownTypeLeavesTheList();
    void blankMarkers();
    void itemsKeepTheirText_data();
    void itemsKeepTheirText();
    void markerBesideItsText_data();
    void markerBesideItsText();
    void nestedListsLaidOutAsQtAlone_data();
    void nestedListsLaidOutAsQtAlone();
    void nestedListsFollowTheView();
    void listBesideAnotherInAnItem();
    void listInABoxInAnItem();
    void listInABorderedBoxDrawsNoBorders();
};

void TestHelpRenderLists::unorderedList()
{
    TessoraHelpViewer viewer;
    // The access object exposes the list and item records that the viewer keeps while it builds
    // the page.
    HelpViewerTestAccess access(viewer);
    renderBody(viewer, QStringLiteral("<ul>") + items(3) + QStringLiteral("</ul><p>after</p>"));
    QTextTable *list = tableWith(viewer.document(), QStringLiteral("item1"));
    QVERIFY(list);
    QCOMPARE(list->rows(), 3);
    QCOMPARE(list->columns(), 2);
    const QTextBlock marker = list->cellAt(0, 0).firstCursorPosition().block();
    // A marker cell holds three spaces, the bullet and a space, aligned right and top so that the
    // bullet meets the content column.
    QCOMPARE(marker.text(), QStringLiteral("   ") + QChar(0x25CF) + QLatin1Char(' '));
    QCOMPARE(int(marker.blockFormat().alignment()), int(Qt::AlignRight | Qt::AlignTop));
    QTextCursor hidden(marker);
    // Position + 1 reads the first character's format, a padding space whose foreground is fully
    // transparent.
    hidden.setPosition(marker.position() + 1);
    QCOMPARE(hidden.charFormat().foreground().color().alpha(), 0);
    QCOMPARE(list->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("item3"));
    // The list's record is found by a key taken from its table's format, and holds the tag and the
    // style type it resolved.
    const TessoraRTFListData record = access.listData().value(viewer.listDataKey(list->format()));
    QCOMPARE(record.listTag, QStringLiteral("ul"));
    QCOMPARE(record.listStyleType, QStringLiteral("disc"));
    // One item record is kept for each li.
    QCOMPARE(access.listItemData().size(), 3);
    // The paragraph after the list must stand outside the list's table.
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

void TestHelpRenderLists::nesting_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("expected");
    // Unordered markers cycle by depth as disc, square and circle, and the fourth level starts
    // again at disc.
    QTest::newRow("ul") << "ul"
                        << QStringList{QString(QChar(0x25CF)), QString(QChar(0x25A0)),
                                       QString(QChar(0x25CB)), QString(QChar(0x25CF))};
    // Ordered markers run 1, A, a, I, i by depth, and the sixth level starts again at 1.
    QTest::newRow("ol") << "ol" << QStringList{"1", "A", "a", "I", "i", "1"};
}

void TestHelpRenderLists::nesting()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, expected);
    QString page;
    // All levels open before any closes, so each list lies inside the first item of the one above
    // it.
    for (int level = 0; level < expected.size(); ++level)
        page += QStringLiteral("<%1><li>level%2").arg(tag).arg(level);
    for (int level = 0; level < expected.size(); ++level)
        page += QStringLiteral("</li></%1>").arg(tag);
    TessoraHelpViewer viewer;
    renderBody(viewer, page + QStringLiteral("<p>after</p>"));
    for (int level = 0; level < expected.size(); ++level) {
        QTextTable *list = tableWith(viewer.document(), QStringLiteral("level%1").arg(level));
        QVERIFY(list);
        // Each nested list has a single item, so a single marker is expected.
        QCOMPARE(markers(list), QStringList{expected.at(level)});
    }
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

void TestHelpRenderLists::numbering_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QStringList>("expected");
    const QString three = items(3);
    // A start of 5 numbers from 5; a start of 0 or a word is ignored, and numbering begins at 1.
    QTest::newRow("start 5") << "<ol start=\"5\">" + three + "</ol>" << "" << QStringList{"5", "6", "7"};
    QTest::newRow("start 0") << "<ol start=\"0\">" + three + "</ol>" << "" << QStringList{"1", "2", "3"};
    QTest::newRow("start word") << "<ol start=\"x\">" + three + "</ol>" << "" << QStringList{"1", "2", "3"};
    // counter-reset gives the first number (3, 4, 5); none leaves the default, and a start
    // attribute wins over the sheet.
    QTest::newRow("counter-reset 3") << "<ol>" + three + "</ol>" << "ol{counter-reset:3}"
                                     << QStringList{"3", "4", "5"};
    QTest::newRow("counter-reset none") << "<ol>" + three + "</ol>" << "ol{counter-reset:none}"
                                        << QStringList{"1", "2", "3"};
    QTest::newRow("start wins over css") << "<ol start=\"7\">" + three + "</ol>" << "ol{counter-reset:3}"
                                         << QStringList{"7", "8", "9"};
    // A value renumbers its item, and the items after it count on from it: 1, 10, 11.
    QTest::newRow("value") << "<ol><li>a</li><li value=\"10\">b</li><li>c</li></ol>" << ""
                           << QStringList{"1", "10", "11"};
    // A style name in an item's type changes that item and the items after it (ii, iii); the
    // single letter "a" is ignored there.
    QTest::newRow("item type") << "<ol><li>a</li><li type=\"lower-roman\">b</li><li>c</li></ol>" << ""
                               << QStringList{"1", "ii", "iii"};
    QTest::newRow("item type letter ignored") << "<ol><li>a</li><li type=\"a\">b</li></ol>" << ""
                                              << QStringList{"1", "2"};
    QTest::newRow("type a") << "<ol type=\"a\">" + three + "</ol>" << "" << QStringList{"a", "b", "c"};
    QTest::newRow("type I") << "<ol type=\"I\">" + three + "</ol>" << "" << QStringList{"I", "II", "III"};
    QStringList decimal;
    for (int i = 1; i <= 27; ++i)
        decimal << QString::number(i);
    QTest::newRow("27 decimal") << "<ol>" + items(27) + "</ol>" << "" << decimal;
    QStringList alpha;
    // Past z the letters go on as aa, ab, so 28 items end on "ab".
    for (char c = 'a'; c <= 'z'; ++c)
        alpha << QString(QLatin1Char(c));
    alpha << "aa" << "ab";
    QTest::newRow("28 lower-alpha") << "<ol style=\"list-style-type:lower-alpha\">" + items(28) + "</ol>"
                                    << "" << alpha;
}

void TestHelpRenderLists::numbering()
{
    QFETCH(QString, list);
    QFETCH(QString, css);
    QFETCH(QStringList, expected);
    TessoraHelpViewer viewer;
    renderBody(viewer, list, css);
    // The list's table is the root frame's first child frame; when there is none, the pointer
    // stays null and QVERIFY fails the row.
    QTextTable *table = viewer.document()->rootFrame()->childFrames().isEmpty()
                            ? nullptr
                            : qobject_cast<QTextTable *>(viewer.document()->rootFrame()->childFrames().first());
    QVERIFY(table);
    // The bare number, letters or numeral, with nothing after it.
    QCOMPARE(markers(table), expected);
}

// Content written between a list's items keeps its place in a row without
// a marker; the items number on as if it were not there.
void TestHelpRenderLists::textBetweenItemsKept_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<QStringList>("contents");
    // Content outside items gets a row of its own with an empty marker, the bold and italic run
    // forms one row, and the items still number 1 and 2.
    QTest::newRow("ordered") << "<ol>lead<li>a</li><b>bold</b> <i>italic</i><li>b</li>tail</ol>"
                             << QStringList{"", "1", "", "2", ""}
                             << QStringList{"lead", "a", "bold italic", "b", "tail"};
    QTest::newRow("unordered") << "<ul><li>a</li>between<li>b</li></ul>"
                               << QStringList{QString(QChar(0x25CF)), "", QString(QChar(0x25CF))}
                               << QStringList{"a", "between", "b"};
    // White space and comments between items make no rows.
    QTest::newRow("white space and comments only") << "<ol> <!-- c --> <li>a</li> \n <li>b</li> </ol>"
                                                   << QStringList{"1", "2"} << QStringList{"a", "b"};
}

void TestHelpRenderLists::textBetweenItemsKept()
{
    QFETCH(QString, list);
    QFETCH(QStringList, markers);
    QFETCH(QStringList, contents);
    TessoraHelpViewer viewer;
    renderBody(viewer, list);
    QTextTable *table = tableWith(viewer.document(), contents.first());
    QVERIFY(table);
    // The global qualifier reaches the free function, which the local list named markers hides.
    QCOMPARE(::markers(table), markers);
    QStringList shown;
    for (int row = 0; row < table->rows(); ++row)
        shown << table->cellAt(row, 1).firstCursorPosition().block().text().remove(QChar(0x200B)).trimmed();
    QCOMPARE(shown, contents);
}

void TestHelpRenderLists::unknownTypeLeavesTheList_data()
{
    QTest::addColumn<QString>("list");
    QTest::newRow("ul decimal") << "<ul style=\"list-style-type:decimal\"><li>a</li><li>b</li></ul>";
    QTest::newRow("ol none") << "<ol style=\"list-style-type:none\"><li>a</li></ol>";
    QTest::newRow("ul type word") << "<ul type=\"star\"><li>a</li></ul>";
    // An li inside a div inside an item does not keep the list's table open past its end.
    QTest::newRow("li outside its list") << "<ul><li>a<div><li>b</li></div></li></ul>";
}

// What follows a list of any type is never caught in its table.
void TestHelpRenderLists::unknownTypeLeavesTheList()
{
    QFETCH(QString, list);
    TessoraHelpViewer viewer;
    renderBody(viewer, list + QStringLiteral("<p>after</p>"));
    QVERIFY(blockWith(viewer.document(), QStringLiteral("after")).isValid());
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

void TestHelpRenderLists::blankMarkers()
{
    TessoraHelpViewer viewer;
    // type none blanks only the outer list's markers: the nested ul still draws its own level's
    // square.
    renderBody(viewer, QStringLiteral("<ul type=\"none\"><li>outer<ul><li>inner</li></ul></li></ul>"));
    QCOMPARE(markers(tableWith(viewer.document(), QStringLiteral("outer"))), QStringList{QString()});
    QCOMPARE(markers(tableWith(viewer.document(), QStringLiteral("inner"))),
             QStringList{QString(QChar(0x25A0))});
}

// Items of a list without markers keep their text, and a type the list
// cannot draw falls back to the element's own marker; an item outside its
// list's table keeps its text too.
void TestHelpRenderLists::itemsKeepTheirText_data()
{
    const QString disc(QChar(0x25CF));
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("markers");
    QTest::addColumn<QStringList>("contents");
    // A list drawn without markers still shows each item's text in its own row.
    QTest::newRow("ol none") << "<ol style=\"list-style-type:none\"><li>one</li><li>two</li></ol>"
                             << QStringList{"", ""} << QStringList{"one", "two"};
    QTest::newRow("ul none") << "<ul style=\"list-style-type:none\"><li>one</li></ul>" << QStringList{""}
                             << QStringList{"one"};
    // A ul given a numbered or unknown type falls back to the disc, and an ol given circle or an
    // unknown word falls back to numbers.
    QTest::newRow("ul type decimal") << "<ul type=\"decimal\"><li>one</li><li>two</li></ul>"
                                     << QStringList{disc, disc} << QStringList{"one", "two"};
    QTest::newRow("ul style decimal") << "<ul style=\"list-style-type:decimal\"><li>one</li></ul>"
                                      << QStringList{disc} << QStringList{"one"};
    QTest::newRow("ul type word") << "<ul type=\"star\"><li>one</li></ul>" << QStringList{disc}
                                  << QStringList{"one"};
    QTest::newRow("ol style circle") << "<ol style=\"list-style-type:circle\"><li>one</li><li>two</li></ol>"
                                     << QStringList{"1", "2"} << QStringList{"one", "two"};
    QTest::newRow("ol style word") << "<ol style=\"list-style-type:star\"><li>one</li><li>two</li></ol>"
                                   << QStringList{"1", "2"} << QStringList{"one", "two"};
    // The inner li's text joins the outer item's cell as a second block, so the table has one row
    // whose text reads "a\nb".
    QTest::newRow("li in a div in an item") << "<ul><li>a<div><li>b</li></div></li></ul>"
                                            << QStringList{disc} << QStringList{"a\nb"};
}

void TestHelpRenderLists::itemsKeepTheirText()
{
    QFETCH(QString, list);
    QFETCH(QStringList, markers);
    QFETCH(QStringList, contents);
    TessoraHelpViewer viewer;
    renderBody(viewer, list + QStringLiteral("<p>after</p>"));
    QTextTable *table = tableWith(viewer.document(), QStringLiteral("one"));
    // The last row has no "one", so its table is found by "a".
    if (!table)
        table = tableWith(viewer.document(), QStringLiteral("a"));
    QVERIFY(table);
    QCOMPARE(::markers(table), markers);
    QStringList shown;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, 1);
        QStringList blocks;
        // The walk runs from the cell's first block up to the cell's last cursor position, keeps
        // only blocks with text left after zero-width spaces are stripped, and joins them with
        // line feeds.
        for (QTextBlock b = cell.firstCursorPosition().block();
             b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
            const QString text = b.text().remove(zwsp()).trimmed();
            if (!text.isEmpty())
                blocks << text;
        }
        shown << blocks.join(QLatin1Char('\n'));
    }
    QCOMPARE(shown, contents);
}

void TestHelpRenderLists::markerBesideItsText_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<qreal>("width");
    const QString item = QStringLiteral("<li>Install: <pre>sudo apt-get install hunspell-en-us</pre></li>"
                                        "<li>Restart</li>");
    // The 100 pixel width is narrower than the unbroken pre line or the long word, so the content
    // outgrows the page.
    QTest::newRow("ordered") << "<ol>" + item + "</ol>" << "2" << 100.0;
    QTest::newRow("lower roman") << "<ol type=\"i\">" + item + "</ol>" << "ii" << 100.0;
    QTest::newRow("unordered") << "<ul>" + item + "</ul>" << QString(QChar(0x25CF)) << 100.0;
    QTest::newRow("long word") << "<ol><li>an_unbreakable_word_longer_than_the_page</li><li>Restart</li></ol>"
                               << "2" << 100.0;
    const QString shortItems = QStringLiteral("<ol><li>Open</li><li>Restart</li></ol>");
    // The 600 pixel rows place short items in a box, a bordered box or a table cell that is far
    // wider than they are.
    QTest::newRow("in a box") << "<div style=\"background-color:#ffffe0\">" + shortItems + "</div>" << "2"
                              << 600.0;
    QTest::newRow("in a bordered box") << "<div style=\"border-left:4px solid #2b6496; padding:6px\">" + shortItems
                                              + "</div>"
                                       << "2" << 600.0;
    QTest::newRow("in a table's cell") << "<table width=\"100%\"><tr><td>" + shortItems + "</td></tr></table>" << "2"
                                       << 600.0;
    // The ol nested one level deep numbers in capitals, so its second item's marker is B.
    QTest::newRow("in an item") << "<ul><li>item" + shortItems + "</li></ul>" << "B" << 600.0;
}

// A list draws each marker whole, left of its item's text and beside it
// (a space apart), not under it nor far from it: when its content is wider
// than the page, or narrower than the box it stands in.
void TestHelpRenderLists::markerBesideItsText()
{
    QFETCH(QString, list);
    QFETCH(QString, marker);
    QFETCH(qreal, width);
    TessoraHelpViewer viewer;
    // The sheet keeps the pre on one unbroken line inside a bordered, padded box.
    renderBody(viewer, list, QStringLiteral("pre { white-space: pre; border: 1px solid #000000; padding: 6px; }"));
    QTextDocument *doc = viewer.document();
    doc->setTextWidth(width);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QTextBlock markerBlock = blockWith(doc, QStringLiteral("   ") + marker);
    const QTextBlock text = blockWith(doc, QStringLiteral("Restart"));
    QVERIFY(markerBlock.isValid() && text.isValid());
    // Asking for the document's size makes the layout lay out every block, so the marker block has
    // lines to read.
    layout->documentSize();
    // The marker must fit on a single line, not be wrapped or split.
    QCOMPARE(markerBlock.layout()->lineCount(), 1);
    const QTextLine line = markerBlock.layout()->lineAt(0);
    // The marker's right edge is its block's left plus the line's offset inside the right-aligned
    // block plus the width of its text.
    const qreal markerEnd = layout->blockBoundingRect(markerBlock).left() + line.x() + line.naturalTextWidth();
    const qreal textStart = layout->blockBoundingRect(text).left();
    const qreal space = QFontMetricsF(QTextCursor(markerBlock).charFormat().font()).horizontalAdvance(QLatin1Char(' '));
    // The text must start at or after the marker's end, and no further from it than one space's
    // advance plus a pixel of rounding.
    QVERIFY2(markerEnd <= textStart && textStart - markerEnd <= space + 1,
             qPrintable(QStringLiteral("the marker ends at %1, the text starts at %2").arg(markerEnd).arg(textStart)));
}

// Lists nested in items stand in frames of their own and are given their
// widths, so that each level costs the same; they must show as Qt lays out
// the same lists alone, nested directly in their items' cells: every line
// and marker in its place, the page as high, at any width the page is laid
// out at, and after the page's width changed.
void TestHelpRenderLists::nestedListsLaidOutAsQtAlone_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("manual"); // with the manual's sheet
    QTest::addColumn<int>("held");    // lists that stand in frames of their own
    for (const bool manual : {false, true}) {
        const char *sheet = manual ? "manual sheet" : "no sheet";
        // A list depth deep nests depth - 1 lists inside items; only those get frames of their
        // own, while the outermost does not.
        for (int depth = 1; depth <= 6; ++depth)
            QTest::addRow("ul %d deep, %s", depth, sheet)
                << nestedLists(QStringLiteral("ul"), depth) << manual << depth - 1;
        QTest::addRow("ol 3 deep, %s", sheet) << nestedLists(QStringLiteral("ol"), 3) << manual << 2;
        // Nine items have one-digit markers; the tenth has two, and it holds the nested list.
        QTest::addRow("markers of two widths, %s", sheet)
            << "<ol>" + items(9) + "<li>" + wrappingWords("ten") + "<ol><li>" + wrappingWords("inner")
                   + "</li></ol></li><li>" + wrappingWords("eleven") + "</li></ol>"
            << manual << 1;
        QTest::addRow("item opening with a list, %s", sheet)
            << "<ul><li><ul><li>" + wrappingWords("inner") + "</li></ul></li><li>next</li></ul><p>after</p>"
            << manual << 1;
        QTest::addRow("paragraphs around a list, %s", sheet)
            << "<ul><li><p>" + wrappingWords("before") + "</p><ul><li>" + wrappingWords("inner")
                   + "</li></ul><p>" + wrappingWords("after") + "</p></li></ul><p>page end</p>"
            << manual << 1;
        QTest::addRow("list between items, %s", sheet)
            << "<ul><li>x</li><ul><li>" + wrappingWords("between") + "</li></ul><li>z</li></ul>" << manual << 1;
        QTest::addRow("list in a plain div, %s", sheet)
            << "<ul><li><div>in div<ul><li>" + wrappingWords("inner") + "</li></ul></div></li></ul>" << manual
            << 1;
        QTest::addRow("in a box, %s", sheet)
            << "<div style=\"background-color:#ffffe0; padding:3px\"><ol><li>" + wrappingWords("outer")
                   + "<ul><li>" + wrappingWords("inner") + "</li></ul></li></ol></div>"
            << manual << 1;
    }
}

void TestHelpRenderLists::nestedListsLaidOutAsQtAlone()
{
    QFETCH(QString, body);
    QFETCH(bool, manual);
    QFETCH(int, held);
    const QString css = manual ? manualSheet() : QString();
    // A manual row with an empty sheet would test nothing more than the no-sheet row, so it fails
    // instead.
    QVERIFY(!manual || !css.isEmpty());
    const std::unique_ptr<QTextDocument> page = builtPage(body, css, true);
    const std::unique_ptr<QTextDocument> qtAlone = builtPage(body, css, false);
    // The page built while holding lists must have exactly one extra frame for each held list.
    QCOMPARE(framesIn(page->rootFrame()) - framesIn(qtAlone->rootFrame()), held);
    // The widths narrow from 800 to 300 and then widen to 450, so the layout is checked again
    // after each change of width.
    for (const qreal width : {800, 300, 450}) {
        page->setTextWidth(width);
        qtAlone->setTextWidth(width);
        COMPARE_PLACES(linePlaces(page.get()), linePlaces(qtAlone.get()));
        QCOMPARE(page->size().height(), qtAlone->size().height());
    }
}

// In a view, the lists follow the width the view lays the page out at.
void TestHelpRenderLists::nestedListsFollowTheView()
{
    const QString body = nestedLists(QStringLiteral("ol"), 4);
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    // The reference is built away from any view, without held lists, as the layout to match.
    const std::unique_ptr<QTextDocument> qtAlone = builtPage(body, QString(), false);
    viewer.resize(700, 300);
    viewer.show();
    // Only once the window is exposed does the view lay the page out at its viewport's width.
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    for (const int width : {420, 900}) {
        viewer.resize(width, 300);
        // QTRY_COMPARE polls until the resized view has given the page its viewport's new width.
        QTRY_COMPARE(viewer.document()->textWidth(), qreal(viewer.viewport()->width()));
        // The view gave the page its own font when it showed.
        qtAlone->setDefaultFont(viewer.document()->defaultFont());
        qtAlone->setTextWidth(viewer.document()->textWidth());
        COMPARE_PLACES(linePlaces(viewer.document()), linePlaces(qtAlone.get()));
    }
}

// Qt squeezes the second of two tables in one cell to its narrowest; a
// list beside another in an item wraps its words as it does alone.
void TestHelpRenderLists::listBesideAnotherInAnItem()
{
    const QString second = "<ul><li>" + wrappingWords("second") + "</li></ul>";
    const std::unique_ptr<QTextDocument> page =
        builtPage("<ol><li>item<ul><li>first</li></ul>" + second + "</li></ol>", QString(), true);
    const std::unique_ptr<QTextDocument> alone = builtPage("<ol><li>item" + second + "</li></ol>", QString(), true);
    page->setTextWidth(300);
    alone->setTextWidth(300);
    // Lines are kept from the first one that starts with "second" onward; y is left out because
    // the first list in the page pushes the second one down.
    const auto fromSecond = [](QTextDocument *document) {
        QStringList lines;
        for (const auto &line : laidOutLines(document)) {
            if (!lines.isEmpty() || line.first.startsWith(QLatin1String("second")))
                lines << QStringLiteral("%1 @ %2, %3").arg(line.first).arg(line.second.x()).arg(line.second.width());
        }
        return lines;
    };
    // The second list must wrap at 300 pixels, or matching it alone would prove nothing.
    QVERIFY(fromSecond(alone.get()).size() > 1);
    QCOMPARE(fromSecond(page.get()), fromSecond(alone.get()));
}

// A list in a box with a background in an item: Qt lays a table in a plain
// frame in a cell out once, at the width the cell had when it measured its
// content, and the list stood millions of pixels wide. It shows as it does
// in a box without the background.
void TestHelpRenderLists::listInABoxInAnItem()
{
    const QString list = "<ul style=\"list-style-type:disc\"><li>" + wrappingWords("inner") + "</li></ul>";
    const std::unique_ptr<QTextDocument> page =
        builtPage("<ul><li>item<div style=\"background-color:#ffffe0\">" + list + "</div></li></ul>", QString(), true);
    const std::unique_ptr<QTextDocument> plain =
        builtPage("<ul><li>item<div>" + list + "</div></li></ul>", QString(), false);
    // At both widths, the list in the coloured box must place every line as it does in a plain
    // div.
    for (const qreal width : {300, 600}) {
        page->setTextWidth(width);
        plain->setTextWidth(width);
        COMPARE_PLACES(linePlaces(page.get()), linePlaces(plain.get()));
    }
}

// The list's table takes no border from the box it stands in: only the
// box's own outline is drawn in its colour, nothing inside it.
void TestHelpRenderLists::listInABorderedBoxDrawsNoBorders()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<div style=\"border:2px solid #ff0000; padding:4px\"><ul><li>one</li>"
                                      "<li>two</li></ul></div>"));
    QTextDocument *doc = viewer.document();
    const QRgb red = qRgb(0xff, 0, 0);
    // This is the rectangle covered by the red pixels painted at 400 pixels wide, which is the
    // outline of the box.
    const QRect outline = paintedIn(doc, 400, red);
    // A height over 20 pixels shows that the outline around both items was found.
    QVERIFY(outline.height() > 20);
    const QImage page = paintedPage(doc, 400);
    int inside = 0;
    // Shrinking by 3 pixels on each side leaves out the 2 pixel border and its edge pixels.
    const QRect interior = outline.adjusted(3, 3, -3, -3);
    for (int y = interior.top(); y <= interior.bottom(); ++y) {
        // Any red pixel inside the outline would be a border drawn by the list's table.
        for (int x = interior.left(); x <= interior.right(); ++x)
            inside += page.pixel(x, y) == red;
    }
    QCOMPARE(inside, 0);
}

TESSORA_TEST(TestHelpRenderLists)
#include "tst_helprenderlists.moc"
