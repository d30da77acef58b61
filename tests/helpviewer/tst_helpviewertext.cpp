// The viewer's text helpers: style attribute editing, lengths, the table
// scan, attribute text and character formats written as CSS.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QDomDocument>
#include <QTextTable>
#include <QtTest>

// Each row calls one static viewer helper, except tableFrameParity, which needs a live viewer and
// document.
class TestHelpViewerText : public QObject
{
    Q_OBJECT

private slots:
    void insertStyleText_data();
    void insertStyleText();
    void removeStyleProperty_data();
    void removeStyleProperty();
    void styleValue_data();
    void styleValue();
    void lengthToPixels_data();
    void lengthToPixels();
    void tableScan_data();
    void tableScan();
    void attributesToText_data();
    void attributesToText();
    void charFormatToCss_data();
    void charFormatToCss();
    void tableFrameParity();
};

void TestHelpViewerText::insertStyleText_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");
    // The new text is placed just before the tag's closing ">" or "/>", or at the end when there
    // is none; an existing style attribute, of any letter case, gets it in front of its old value
    // instead.
    QTest::newRow("start tag") << "<p>" << "<p style=\"color:red;\">";
    QTest::newRow("attributes") << "<p class=\"a\">" << "<p class=\"a\" style=\"color:red;\">";
    QTest::newRow("empty element") << "<img src=\"a.png\"/>"
                                   << "<img src=\"a.png\" style=\"color:red;\"/>";
    QTest::newRow("no close") << "<p" << "<p style=\"color:red;\"";
    QTest::newRow("existing style") << "<p STYLE=\"font-size:9pt;\">"
                                    << "<p STYLE=\"color:red;font-size:9pt;\">";
    // With "style=" at the end and no quote, the text is appended unquoted.
    QTest::newRow("style at the end") << "<p style=" << "<p style=color:red;";
}

void TestHelpViewerText::insertStyleText()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(TessoraHelpViewer::insertStyleText(tag, QStringLiteral("color:red;")), expected);
}

void TestHelpViewerText::removeStyleProperty_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no style") << "<p class=\"a\">" << "color" << "<p class=\"a\">";
    // The property name is matched regardless of letter case, and only that property with its
    // semicolon is removed.
    QTest::newRow("one of two") << "<p style=\"color:red;font-size:9pt;\">" << "COLOR"
                                << "<p style=\"font-size:9pt;\">";
    // Removing the only property drops the whole style attribute and leaves the blank before it.
    QTest::newRow("only one") << "<p style=\"color:red;\">" << "color" << "<p >";
    // Without a semicolon the value runs to the closing quote; the attribute is removed and both
    // neighbouring blanks remain.
    QTest::newRow("without semicolon") << "<p style=\"color:red\" id=\"x\">" << "color"
                                       << "<p  id=\"x\">";
    QTest::newRow("absent property") << "<p style=\"color:red;\">" << "width"
                                     << "<p style=\"color:red;\">";
    // Truncated tags and an empty property name come back unchanged.
    QTest::newRow("style= at the end") << "<p style=" << "color" << "<p style=";
    QTest::newRow("quote at the end") << "<p style=\"" << "color" << "<p style=\"";
    QTest::newRow("empty property") << "<p style=\"color:red;\">" << "" << "<p style=\"color:red;\">";
}

void TestHelpViewerText::removeStyleProperty()
{
    QFETCH(QString, tag);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QCOMPARE(TessoraHelpViewer::removeStyleProperty(tag, property), expected);
}

void TestHelpViewerText::styleValue_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    // The property name is matched regardless of case, and the value is trimmed; a value without a
    // closing semicolon gives an empty string.
    QTest::newRow("found") << "color: red ; width:3px;" << "Color" << "red";
    QTest::newRow("no semicolon") << "color: red" << "color" << "";
    QTest::newRow("absent") << "width:3px;" << "color" << "";
}

void TestHelpViewerText::styleValue()
{
    QFETCH(QString, style);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QCOMPARE(TessoraHelpViewer::styleValue(style, property), expected);
}

void TestHelpViewerText::lengthToPixels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    // Blanks are trimmed, the unit's case is ignored and the fraction is dropped: 12.9 gives 12.
    QTest::newRow("px") << " 12.9PX " << 12;
    // 9 points give 12 pixels, four thirds of the point value.
    QTest::newRow("pt") << "9pt" << 12;
    // Percentages and numbers without a unit give 0; a huge value is capped at 100000, and an
    // infinite one gives 0.
    QTest::newRow("percent") << "50%" << 0;
    QTest::newRow("bare") << "12" << 0;
    QTest::newRow("huge") << "1e300px" << 100000;
    QTest::newRow("not finite") << "infpx" << 0;
}

void TestHelpViewerText::lengthToPixels()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QCOMPARE(TessoraHelpViewer::lengthToPixels(text), pixels);
}

void TestHelpViewerText::tableScan_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // Rows hold 2, 3 and 1 cells, so there are 3 rows and the widest row gives 3 columns; th
    // counts as a cell.
    QTest::newRow("2 3 1") << "<table><tr><td/><td/></tr><tr><td/><th/><td/></tr><tr><td/></tr></table>"
                           << 3 << 3;
    // colspan is ignored: cells are counted, not the columns they span.
    QTest::newRow("span counts once") << "<table><tr><td colspan='2'/><td/></tr></table>" << 1 << 2;
    // caption is skipped; rows in tfoot, thead and tbody all count, and the widest is thead with
    // 2.
    QTest::newRow("row groups") << "<table><caption/><tfoot><tr><td/></tr></tfoot>"
                                   "<thead><tr><td/><td/></tr></thead><tbody><tr><td/></tr></tbody></table>"
                                << 3 << 2;
    QTest::newRow("nested group") << "<table><tbody><tbody><tr><td/></tr></tbody></tbody></table>"
                                  << 1 << 1;
    // Tag names are matched regardless of letter case.
    QTest::newRow("letter case") << "<table><TR><Td/><TD/></TR></table>" << 1 << 2;
    // Rows inside a div are not reached, so the table counts as empty.
    QTest::newRow("div in table") << "<table><div><tr><td/></tr></div></table>" << 0 << 0;
    // The inner table's three cells do not widen the outer table.
    QTest::newRow("nested table") << "<table><tr><td><table><tr><td/><td/><td/></tr></table></td></tr></table>"
                                  << 1 << 1;
    QTest::newRow("empty") << "<table/>" << 0 << 0;
}

void TestHelpViewerText::tableScan()
{
    QFETCH(QString, table);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QDomDocument document;
    QVERIFY(document.setContent(table));
    // Both counts are taken from the table element itself.
    QCOMPARE(TessoraHelpViewer::countTableRows(document.documentElement()), rows);
    QCOMPARE(TessoraHelpViewer::countTableColumns(document.documentElement()), columns);
}

void TestHelpViewerText::attributesToText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Each attribute starts with a blank; the value goes in double quotes unless it holds one, in
    // which case single quotes are used.
    QTest::newRow("plain") << "tip" << " title=\"tip\"";
    QTest::newRow("double quote") << "say \"hi\"" << " title='say \"hi\"'";
    QTest::newRow("both quotes") << "it's \"x\"" << " title='it's \"x\"'";
}

void TestHelpViewerText::attributesToText()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(TessoraHelpViewer::attributesToText({{QStringLiteral("title"), value}}), expected);
    // No attributes give an empty string.
    QCOMPARE(TessoraHelpViewer::attributesToText({}), QString());
}

void TestHelpViewerText::charFormatToCss_data()
{
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QStringList>("expected");
    // Italic off writes "font-style:normal;", but underline off writes nothing.
    QTest::newRow("italic off") << int(QTextFormat::FontItalic) << QVariant(false)
                                << QStringList{"font-style:normal;"};
    QTest::newRow("underline off") << int(QTextFormat::FontUnderline) << QVariant(false)
                                   << QStringList{};
    // Weight 50 becomes normal and 75 bold; 100 writes nothing.
    QTest::newRow("weight 50") << int(QTextFormat::FontWeight) << QVariant(50)
                               << QStringList{"font-weight:normal;"};
    QTest::newRow("weight 75") << int(QTextFormat::FontWeight) << QVariant(75)
                               << QStringList{"font-weight:bold;"};
    QTest::newRow("weight 100") << int(QTextFormat::FontWeight) << QVariant(100) << QStringList{};
    // Grey 128, 128, 128 is written by name, while other opaque colors use #rrggbb.
    QTest::newRow("grey") << int(QTextFormat::ForegroundBrush)
                          << QVariant(QBrush(QColor(128, 128, 128)))
                          << QStringList{"color:Gray;"};
    QTest::newRow("black") << int(QTextFormat::ForegroundBrush) << QVariant(QBrush(Qt::black))
                           << QStringList{"color:#000000;"};
    QTest::newRow("magenta") << int(QTextFormat::ForegroundBrush)
                             << QVariant(QBrush(QColor(255, 0, 255)))
                             << QStringList{"color:#ff00ff;"};
    // Alpha 128 adds an opacity of 128 / 255, which is 0.501961.
    QTest::newRow("half transparent") << int(QTextFormat::ForegroundBrush)
                                      << QVariant(QBrush(QColor(0, 0, 0, 128)))
                                      << QStringList{"color:#000000;", "opacity:0.501961;"};
    // Letter spacing is written as a percentage.
    QTest::newRow("letter spacing") << int(QTextFormat::FontLetterSpacing) << QVariant(110.0)
                                    << QStringList{"letter-spacing:110%;"};
    // Word spacing drops the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2, and 1e300 is
    // capped at 1000000000000000 pixels.
    QTest::newRow("word spacing") << int(QTextFormat::FontWordSpacing) << QVariant(2.7)
                                  << QStringList{"word-spacing:2px;"};
    QTest::newRow("negative word spacing") << int(QTextFormat::FontWordSpacing) << QVariant(-2.7)
                                           << QStringList{"word-spacing:-2px;"};
    QTest::newRow("huge word spacing") << int(QTextFormat::FontWordSpacing) << QVariant(1e300)
                                       << QStringList{"word-spacing:1000000000000000px;"};
    // Point sizes keep their fraction.
    QTest::newRow("point size") << int(QTextFormat::FontPointSize) << QVariant(10.5)
                                << QStringList{"font-size:10.5pt;"};
    QTest::newRow("capitalize") << int(QTextFormat::FontCapitalization)
                                << QVariant(int(QFont::Capitalize))
                                << QStringList{"text-transform:capitalize;"};
    QTest::newRow("sub") << int(QTextFormat::TextVerticalAlignment)
                         << QVariant(int(QTextCharFormat::AlignSubScript))
                         << QStringList{"vertical-align:sub;"};
    QTest::newRow("wavy") << int(QTextFormat::TextUnderlineStyle)
                          << QVariant(int(QTextCharFormat::WaveUnderline))
                          << QStringList{"text-decoration-style:wavy;"};
    // A property id without a rule writes nothing.
    QTest::newRow("unknown id") << int(QTextFormat::BlockIndent) << QVariant(2) << QStringList{};
}

void TestHelpViewerText::charFormatToCss()
{
    QFETCH(int, property);
    QFETCH(QVariant, value);
    QFETCH(QStringList, expected);
    // The first argument lists the property ids to write, the second maps each id to its value.
    QCOMPARE(TessoraHelpViewer::charFormatToCss({property}, {{property, value}}), expected);
    // A repeated id is written again, so the list is not de-duplicated.
    QCOMPARE(TessoraHelpViewer::charFormatToCss({property, property}, {{property, value}}),
             expected + expected);
}

// Tables inside tables alternate: an odd run of table frames gives 0.
void TestHelpViewerText::tableFrameParity()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    TessoraRTFTagData table;
    table.tagName = QStringLiteral("table");
    QTextTableFormat format;
    // The key goes into format before both tables are inserted, so each table frame maps to the
    // "table" data.
    access.frameElementData().insert(viewer.newFrameDataKey(format), table);
    QTextCursor cursor(viewer.document());
    // Outside any table the result is 2; inside one table it is 0, and inside two nested tables it
    // is 1.
    QCOMPARE(viewer.tableFrameParity(cursor), 2);
    QTextTable *outer = cursor.insertTable(1, 1, format);
    cursor = outer->cellAt(0, 0).firstCursorPosition();
    QCOMPARE(viewer.tableFrameParity(cursor), 0);
    QTextTable *inner = cursor.insertTable(1, 1, format);
    QCOMPARE(viewer.tableFrameParity(inner->cellAt(0, 0).firstCursorPosition()), 1);
    // The root frame now contains a table frame, so frameHasTable reports it.
    QVERIFY(viewer.frameHasTable(viewer.document()->rootFrame()));
}

TESSORA_TEST(TestHelpViewerText)
#include "tst_helpviewertext.moc"
