// Lists: two-column tables of markers and content.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QtTest>

using namespace HelpRenderTest;

namespace {

// The marker texts of a list table, row by row, without the hidden spaces.
QStringList markers(QTextTable *table)
{
    QStringList result;
    for (int row = 0; row < table->rows(); ++row) {
        QTextCursor c = table->cellAt(row, 0).firstCursorPosition();
        result << c.block().text().trimmed();
    }
    return result;
}

QString items(int count)
{
    QString text;
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("<li>item%1</li>").arg(i);
    return text;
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
};

void TestHelpRenderLists::unorderedList()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    renderBody(viewer, QStringLiteral("<ul>") + items(3) + QStringLiteral("</ul><p>after</p>"));
    QTextTable *list = tableWith(viewer.document(), QStringLiteral("item1"));
    QVERIFY(list);
    QCOMPARE(list->rows(), 3);
    QCOMPARE(list->columns(), 2);
    const QTextBlock marker = list->cellAt(0, 0).firstCursorPosition().block();
    QCOMPARE(marker.text(), QStringLiteral("   ") + QChar(0x25CF) + QLatin1Char(' '));
    QCOMPARE(int(marker.blockFormat().alignment()), int(Qt::AlignRight | Qt::AlignTop));
    QTextCursor hidden(marker);
    hidden.setPosition(marker.position() + 1);
    QCOMPARE(hidden.charFormat().foreground().color().alpha(), 0);
    QCOMPARE(list->cellAt(2, 1).firstCursorPosition().block().text(), QStringLiteral("item3"));
    const TessoraRTFListData record = access.listData().value(viewer.listDataKey(list->format()));
    QCOMPARE(record.listTag, QStringLiteral("ul"));
    QCOMPARE(record.listStyleType, QStringLiteral("disc"));
    QCOMPARE(access.listItemData().size(), 3);
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
}

void TestHelpRenderLists::nesting_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("ul") << "ul"
                        << QStringList{QString(QChar(0x25CF)), QString(QChar(0x25A0)),
                                       QString(QChar(0x25CB)), QString(QChar(0x25CF))};
    QTest::newRow("ol") << "ol" << QStringList{"1", "A", "a", "I", "i", "1"};
}

void TestHelpRenderLists::nesting()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, expected);
    QString page;
    for (int level = 0; level < expected.size(); ++level)
        page += QStringLiteral("<%1><li>level%2").arg(tag).arg(level);
    for (int level = 0; level < expected.size(); ++level)
        page += QStringLiteral("</li></%1>").arg(tag);
    TessoraHelpViewer viewer;
    renderBody(viewer, page + QStringLiteral("<p>after</p>"));
    for (int level = 0; level < expected.size(); ++level) {
        QTextTable *list = tableWith(viewer.document(), QStringLiteral("level%1").arg(level));
        QVERIFY(list);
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
    QTest::newRow("start 5") << "<ol start=\"5\">" + three + "</ol>" << "" << QStringList{"5", "6", "7"};
    QTest::newRow("start 0") << "<ol start=\"0\">" + three + "</ol>" << "" << QStringList{"1", "2", "3"};
    QTest::newRow("start word") << "<ol start=\"x\">" + three + "</ol>" << "" << QStringList{"1", "2", "3"};
    QTest::newRow("counter-reset 3") << "<ol>" + three + "</ol>" << "ol{counter-reset:3}"
                                     << QStringList{"3", "4", "5"};
    QTest::newRow("counter-reset none") << "<ol>" + three + "</ol>" << "ol{counter-reset:none}"
                                        << QStringList{"1", "2", "3"};
    QTest::newRow("start wins over css") << "<ol start=\"7\">" + three + "</ol>" << "ol{counter-reset:3}"
                                         << QStringList{"7", "8", "9"};
    QTest::newRow("value") << "<ol><li>a</li><li value=\"10\">b</li><li>c</li></ol>" << ""
                           << QStringList{"1", "10", "11"};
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
    QTest::newRow("ordered") << "<ol>lead<li>a</li><b>bold</b> <i>italic</i><li>b</li>tail</ol>"
                             << QStringList{"", "1", "", "2", ""}
                             << QStringList{"lead", "a", "bold italic", "b", "tail"};
    QTest::newRow("unordered") << "<ul><li>a</li>between<li>b</li></ul>"
                               << QStringList{QString(QChar(0x25CF)), "", QString(QChar(0x25CF))}
                               << QStringList{"a", "between", "b"};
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
    QTest::newRow("ol none") << "<ol style=\"list-style-type:none\"><li>one</li><li>two</li></ol>"
                             << QStringList{"", ""} << QStringList{"one", "two"};
    QTest::newRow("ul none") << "<ul style=\"list-style-type:none\"><li>one</li></ul>" << QStringList{""}
                             << QStringList{"one"};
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
    if (!table)
        table = tableWith(viewer.document(), QStringLiteral("a"));
    QVERIFY(table);
    QCOMPARE(::markers(table), markers);
    QStringList shown;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, 1);
        QStringList blocks;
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
    const QString item = QStringLiteral("<li>Install: <pre>sudo apt-get install hunspell-en-us</pre></li>"
                                        "<li>Restart</li>");
    QTest::newRow("ordered") << "<ol>" + item + "</ol>" << "2";
    QTest::newRow("lower roman") << "<ol type=\"i\">" + item + "</ol>" << "ii";
    QTest::newRow("unordered") << "<ul>" + item + "</ul>" << QString(QChar(0x25CF));
    QTest::newRow("long word") << "<ol><li>an_unbreakable_word_longer_than_the_page</li><li>Restart</li></ol>"
                               << "2";
}

// A list whose content is wider than the page draws each marker whole,
// left of its item's text, not under it.
void TestHelpRenderLists::markerBesideItsText()
{
    QFETCH(QString, list);
    QFETCH(QString, marker);
    TessoraHelpViewer viewer;
    renderBody(viewer, list, QStringLiteral("pre { white-space: pre; border: 1px solid #000000; padding: 6px; }"));
    QTextDocument *doc = viewer.document();
    doc->setTextWidth(100);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const QTextBlock markerBlock = blockWith(doc, marker);
    const QTextBlock text = blockWith(doc, QStringLiteral("Restart"));
    QVERIFY(markerBlock.isValid() && text.isValid());
    layout->documentSize();
    QCOMPARE(markerBlock.layout()->lineCount(), 1);
    const QTextLine line = markerBlock.layout()->lineAt(0);
    const qreal markerEnd = layout->blockBoundingRect(markerBlock).left() + line.x() + line.naturalTextWidth();
    const qreal textStart = layout->blockBoundingRect(text).left();
    QVERIFY2(markerEnd <= textStart, qPrintable(QStringLiteral("the marker ends at %1, the text starts at %2")
                                                    .arg(markerEnd).arg(textStart)));
}

TESSORA_TEST(TestHelpRenderLists)
#include "tst_helprenderlists.moc"
