// The declaration appliers: character, block, frame and cell formats from
// the declarations the style sheet parser converts.
#include "helpviewertestaccess.h"
#include "tessorastylesheetparse.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextTable>
#include <QtTest>

#include <cmath>

// Registers QTextCharFormat with the meta-type system so charStyle_data can use it as a data
// column.
Q_DECLARE_METATYPE(QTextCharFormat)

namespace {

// Wraps the declarations in a single "p{...}" rule so the style sheet parser sees one complete
// rule, then returns the declarations it converted.
QHash<QString, CssValue> declarationsOf(const QString &css)
{
    TessoraStyleSheetParse parser(QStringLiteral("p{") + css + QLatin1Char('}'));
    return parser.declarations;
}

// Builds a text-kind value by hand, bypassing the parser, so hugeLengths can pass raw strings such
// as "infpx" straight to the appliers.
CssValue text(const QString &value)
{
    CssValue record;
    record.kind = CssValue::Text;
    record.value = value;
    return record;
}

} // namespace

class TestHelpViewerAppliers : public QObject
{
    Q_OBJECT

private slots:
    void charStyle_data();
    void charStyle();
    void fontWeightDrawn_data();
    void fontWeightDrawn();
    void fontFamilySubstitutes();
    void charInheritsFromCell();
    void blockStyle_data();
    void blockStyle();
    void blockInheritsFromListItem();
    void frameStyle_data();
    void frameStyle();
    void frameOfInlineElement();
    void cellPadding_data();
    void cellPadding();
    void hugeLengths_data();
    void hugeLengths();
};

// Each row puts start on the build cursor, applies one declaration list, then checks one property
// of the result; an invalid expected value means the property must be absent.
void TestHelpViewerAppliers::charStyle_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QTextCharFormat>("start");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected"); // invalid: the property is not set

    QTextCharFormat twelve;
    twelve.setFontPointSize(12);
    QTextCharFormat heavy;
    heavy.setFontWeight(63);
    QTextCharFormat ninety;
    ninety.setFontWeight(90);
    QTextCharFormat ten;
    ten.setFontWeight(10);
    QTextCharFormat pixels;
    pixels.setFontPointSize(12);
    pixels.setProperty(QTextFormat::FontPixelSize, 20.5);
    const QTextCharFormat none;

    // Relative sizes scale the cursor's 12pt: larger is expected as 15, which is 12 times 1.25,
    // 50% as 6, and medium as 12.
    QTest::newRow("larger") << "font-size:larger" << twelve << int(QTextFormat::FontPointSize)
                            << QVariant(15.0);
    QTest::newRow("50%") << "font-size:50%" << twelve << int(QTextFormat::FontPointSize)
                         << QVariant(6.0);
    QTest::newRow("medium") << "font-size:medium" << twelve << int(QTextFormat::FontPointSize)
                            << QVariant(12.0);
    // An absolute point size replaces the point size but leaves the start's pixel size of 20.5 in
    // place, as the next row checks.
    QTest::newRow("10pt") << "font-size:10pt" << pixels << int(QTextFormat::FontPointSize)
                          << QVariant(10.0);
    QTest::newRow("10pt keeps pixels") << "font-size:10pt" << pixels
                                       << int(QTextFormat::FontPixelSize) << QVariant(20.5);
    // A real pixel size reads as its rounded integer before it is scaled.
    QTest::newRow("real pixel size scales") << "font-size:200%" << pixels
                                            << int(QTextFormat::FontPixelSize) << QVariant(42.0);
    // Relative weights step on the Qt 5 scale: bolder on an unset weight gives 63, bolder on 90
    // gives 99, lighter on 63 gives 50 and lighter on 10 gives 1.
    QTest::newRow("bolder unset") << "font-weight:bolder" << none << int(QTextFormat::FontWeight)
                                  << QVariant(63);
    QTest::newRow("bolder 90") << "font-weight:bolder" << ninety << int(QTextFormat::FontWeight)
                               << QVariant(99);
    QTest::newRow("lighter 63") << "font-weight:lighter" << heavy << int(QTextFormat::FontWeight)
                                << QVariant(50);
    QTest::newRow("lighter 10") << "font-weight:lighter" << ten << int(QTextFormat::FontWeight)
                                << QVariant(1);
    // The keyword normal and the number 400 both map to 50, and 600 maps to 63, whatever weight
    // the cursor started with.
    QTest::newRow("normal") << "font-weight:normal" << heavy << int(QTextFormat::FontWeight)
                            << QVariant(50);
    QTest::newRow("400") << "font-weight:400" << heavy << int(QTextFormat::FontWeight)
                         << QVariant(50);
    QTest::newRow("600") << "font-weight:600" << none << int(QTextFormat::FontWeight)
                         << QVariant(63);
    // Word spacing of 3pt is expected as 4.0, three points at 96/72 pixels per point; letter
    // spacing is stored as a percentage, with normal as 100.
    QTest::newRow("word-spacing 3pt") << "word-spacing:3pt" << none
                                      << int(QTextFormat::FontWordSpacing) << QVariant(4.0);
    QTest::newRow("letter-spacing 120%") << "letter-spacing:120%" << none
                                         << int(QTextFormat::FontLetterSpacing) << QVariant(120.0);
    QTest::newRow("letter-spacing normal") << "letter-spacing:normal" << none
                                           << int(QTextFormat::FontLetterSpacing) << QVariant(100.0);
    // The longhand decides in both decoration rows: text-decoration-line:none leaves no underline
    // beside text-decoration:underline, and text-decoration-style:solid gives a single underline
    // even beside text-decoration:none.
    QTest::newRow("decoration line wins")
        << "text-decoration-line:none;text-decoration:underline" << none
        << int(QTextFormat::TextUnderlineStyle) << QVariant(int(QTextCharFormat::NoUnderline));
    QTest::newRow("decoration style after none")
        << "text-decoration:none;text-decoration-style:solid" << none
        << int(QTextFormat::TextUnderlineStyle) << QVariant(int(QTextCharFormat::SingleUnderline));
    // text-transform:uppercase sets the capitalization to AllUppercase although
    // font-variant:small-caps is given too.
    QTest::newRow("transform over variant")
        << "font-variant:small-caps;text-transform:uppercase" << none
        << int(QTextFormat::FontCapitalization) << QVariant(int(QFont::AllUppercase));
    // vertical-align:sub sets no vertical alignment property at all, while top maps to AlignTop in
    // the next row.
    QTest::newRow("vertical-align sub") << "vertical-align:sub" << none
                                        << int(QTextFormat::TextVerticalAlignment) << QVariant();
    QTest::newRow("vertical-align top") << "vertical-align:top" << none
                                        << int(QTextFormat::TextVerticalAlignment)
                                        << QVariant(int(QTextCharFormat::AlignTop));
    QTest::newRow("italic") << "font-style:italic" << none << int(QTextFormat::FontItalic)
                            << QVariant(true);
    // The title declaration becomes the character format's tool tip text.
    QTest::newRow("title") << "title:Some Tip" << none << int(QTextFormat::TextToolTip)
                           << QVariant(QStringLiteral("Some Tip"));
}

void TestHelpViewerAppliers::charStyle()
{
    QFETCH(QString, css);
    QFETCH(QTextCharFormat, start);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    // A fresh viewer per row keeps element data and cursor formats from carrying over between
    // rows.
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // The start format goes on the build cursor because the rows expect the applier to build on
    // the cursor's char format, as larger turning 12 into 15 shows.
    access.buildCursor().setCharFormat(start);
    const QTextCharFormat result =
        viewer.applyCharStyle(access.rootFrame(), declarationsOf(css), {}, QStringLiteral("P"));
    if (!expected.isValid()) {
        QVERIFY(!result.hasProperty(property));
        return;
    }
    QVERIFY(result.hasProperty(property));
    // Doubles go through doubleProperty so QCOMPARE uses its fuzzy double comparison; other types
    // compare as whole QVariants, so int and bool rows must match in type as well as value.
    if (expected.type() == QVariant::Double)
        QCOMPARE(result.doubleProperty(property), expected.toDouble());
    else
        QCOMPARE(result.property(property), expected);
}

// Qt 5 draws a stored weight of 0 as Thin; the normal weight must read 50.
void TestHelpViewerAppliers::fontWeightDrawn_data()
{
    // Checks the weight QFont reports once the format becomes a font, not only the stored
    // property.
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("weight");
    QTest::newRow("normal") << "font-weight:normal" << 50;
    QTest::newRow("400") << "font-weight:400" << 50;
    // Both declarations in this row name the same key, and the expected 63 is the weight given for
    // 600 elsewhere.
    QTest::newRow("lighter on 63") << "font-weight:bold;font-weight:600" << 63;
    // A numeric 100 is expected to draw as weight 13, not as 0.
    QTest::newRow("100") << "font-weight:100" << 13;
}

void TestHelpViewerAppliers::fontWeightDrawn()
{
    QFETCH(QString, css);
    QFETCH(int, weight);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    const QTextCharFormat result =
        viewer.applyCharStyle(access.rootFrame(), declarationsOf(css), {}, QStringLiteral("p"));
    QCOMPARE(result.font().weight(), weight);

    // With the cursor already at 63, lighter must draw as QFont::Normal, which is 50 in Qt 5.
    QTextCharFormat heavy;
    heavy.setFontWeight(63);
    access.buildCursor().setCharFormat(heavy);
    const QTextCharFormat lighter = viewer.applyCharStyle(
        access.rootFrame(), declarationsOf(QStringLiteral("font-weight:lighter")), {},
        QStringLiteral("span"));
    QCOMPARE(lighter.font().weight(), int(QFont::Normal));
}

void TestHelpViewerAppliers::fontFamilySubstitutes()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // Only the first name of the family list becomes the family, lower-cased; the remaining name
    // is expected among the Qt font substitutes for it, ahead of a fixed fallback list.
    const QTextCharFormat result = viewer.applyCharStyle(
        access.rootFrame(), declarationsOf(QStringLiteral("font-family:'Tessora Test Face', Arial")),
        {}, QStringLiteral("p"));
    // The substitute check joins and lower-cases both sides, so it compares names in order but
    // ignores their case.
    QCOMPARE(result.fontFamily(), QStringLiteral("tessora test face"));
    // Qt keeps substitution names in lower case.
    QCOMPARE(QFont::substitutes(QStringLiteral("tessora test face")).join(QLatin1Char(',')).toLower(),
             (QStringList{QStringLiteral("arial"), QStringLiteral("DejaVu Sans"),
                          QStringLiteral("Cambria"), QStringLiteral("Segoe UI"),
                          QStringLiteral("Segoe UI Symbol"), QStringLiteral("Webdings"),
                          QStringLiteral("Wingdings")}).join(QLatin1Char(',')).toLower());
}

// A block element in a cell with a cell record inherits from that record;
// an inline element there starts from the text before it.
void TestHelpViewerAppliers::charInheritsFromCell()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // A one-cell table gives the build cursor a cell to sit in.
    QTextTable *table = access.buildCursor().insertTable(1, 1);
    QTextTableCellFormat cellFormat = table->cellAt(0, 0).format().toTableCellFormat();
    // newCellDataKey writes a key into the local cell format, which reaches the document only when
    // setFormat runs on the next line; the record stored under that key is what the applier finds
    // from the cell.
    const int key = viewer.newCellDataKey(cellFormat);
    table->cellAt(0, 0).setFormat(cellFormat);
    TessoraRTFTagData cell;
    cell.tagName = QStringLiteral("td");
    cell.charFormat.setForeground(QBrush(Qt::blue));
    access.cellElementData().insert(key, cell);
    // The build cursor moves into the cell, so the parent lookup starts from the cell around it.
    access.buildCursor() = table->cellAt(0, 0).firstCursorPosition();

    const auto inherit = declarationsOf(QStringLiteral("color:inherit"));
    // color:inherit on the block tag p takes the cell record's blue; on the inline tag span it
    // must not.
    QCOMPARE(viewer.applyCharStyle(table, inherit, {}, QStringLiteral("p")).foreground().color(),
             QColor(Qt::blue));
    QVERIFY(viewer.applyCharStyle(table, inherit, {}, QStringLiteral("span")).foreground().color()
            != QColor(Qt::blue));
}

void TestHelpViewerAppliers::blockStyle_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected"); // invalid: not set

    // A line-height percentage gives a proportional height of that percent; 12pt is expected as
    // 16, at 96/72 pixels per point; a pixel value gives a fixed height; normal gives single
    // height.
    QTest::newRow("line-height 150%") << "line-height:150%" << "p" << int(QTextFormat::LineHeight)
                                      << QVariant(150.0);
    QTest::newRow("150% proportional") << "line-height:150%" << "p"
                                       << int(QTextFormat::LineHeightType)
                                       << QVariant(int(QTextBlockFormat::ProportionalHeight));
    QTest::newRow("line-height 12pt") << "line-height:12pt" << "p" << int(QTextFormat::LineHeight)
                                      << QVariant(16.0);
    QTest::newRow("line-height 20px fixed") << "line-height:20px" << "p"
                                            << int(QTextFormat::LineHeightType)
                                            << QVariant(int(QTextBlockFormat::FixedHeight));
    QTest::newRow("line-height normal") << "line-height:normal" << "p"
                                        << int(QTextFormat::LineHeightType)
                                        << QVariant(int(QTextBlockFormat::SingleHeight));
    // text-indent 9pt becomes 12 by the same ratio, yet margin-top 12pt is expected as 12 on p and
    // is not set at all on div.
    QTest::newRow("text-indent 9pt") << "text-indent:9pt" << "p" << int(QTextFormat::TextIndent)
                                     << QVariant(12.0);
    QTest::newRow("margin-top 12pt p") << "margin-top:12pt" << "p"
                                       << int(QTextFormat::BlockTopMargin) << QVariant(12.0);
    QTest::newRow("margin-top on div") << "margin-top:12pt" << "div"
                                       << int(QTextFormat::BlockTopMargin) << QVariant();
    // The tag given in upper case as "LI" still receives the 7px left margin.
    QTest::newRow("margin-left li") << "margin-left:7px" << "LI"
                                    << int(QTextFormat::BlockLeftMargin) << QVariant(7.0);
    QTest::newRow("center") << "text-align:center" << "p" << int(QTextFormat::BlockAlignment)
                            << QVariant(int(Qt::AlignHCenter));
    // text-justify changes the result only beside justify: auto keeps AlignJustify, none turns it
    // into AlignLeft, and none alone sets no alignment.
    QTest::newRow("justify, text-justify auto") << "text-align:justify;text-justify:auto" << "p"
                                                << int(QTextFormat::BlockAlignment)
                                                << QVariant(int(Qt::AlignJustify));
    QTest::newRow("justify, text-justify none") << "text-align:justify;text-justify:none" << "p"
                                                << int(QTextFormat::BlockAlignment)
                                                << QVariant(int(Qt::AlignLeft));
    QTest::newRow("text-justify none alone") << "text-justify:none" << "p"
                                             << int(QTextFormat::BlockAlignment) << QVariant();
    // initial resets the alignment to AlignLeft, and vertical-align middle on a block adds
    // AlignVCenter to AlignLeft.
    QTest::newRow("text-align initial") << "text-align:initial" << "p"
                                        << int(QTextFormat::BlockAlignment)
                                        << QVariant(int(Qt::AlignLeft));
    QTest::newRow("vertical-align middle") << "vertical-align:middle" << "p"
                                           << int(QTextFormat::BlockAlignment)
                                           << QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
}

void TestHelpViewerAppliers::blockStyle()
{
    QFETCH(QString, css);
    QFETCH(QString, tag);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    const QTextBlockFormat result =
        viewer.applyBlockStyle(access.rootFrame(), declarationsOf(css), {}, tag);
    // A block format from the applier carries no block data key, so every row checks that
    // blockDataKey reads -1.
    QCOMPARE(viewer.blockDataKey(result), -1);
    if (!expected.isValid()) {
        QVERIFY(!result.hasProperty(property));
        return;
    }
    if (expected.type() == QVariant::Double)
        QCOMPARE(result.doubleProperty(property), expected.toDouble());
    else
        QCOMPARE(result.intProperty(property), expected.toInt());
}

// The parent chain ends at the list item around the cursor; its block key
// does not travel into the new block.
void TestHelpViewerAppliers::blockInheritsFromListItem()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // The list item record is keyed on the second cell of a two-column table, and the cursor is
    // placed in that cell.
    QTextTable *table = access.buildCursor().insertTable(1, 2);
    QTextTableCellFormat cellFormat = table->cellAt(0, 1).format().toTableCellFormat();
    // Same key stamping as in charInheritsFromCell: the key is written into cellFormat and stored
    // in the document with setFormat.
    const int key = viewer.newListItemDataKey(cellFormat);
    table->cellAt(0, 1).setFormat(cellFormat);
    TessoraRTFListItemData item;
    item.tagData.tagName = QStringLiteral("li");
    item.tagData.blockFormat.setTextIndent(21);
    // The item's own block format gets a block key, so the final check shows that key is not
    // copied into the inheriting block.
    viewer.newBlockDataKey(item.tagData.blockFormat);
    access.listItemData().insert(key, item);
    access.buildCursor() = table->cellAt(0, 1).firstCursorPosition();

    const QTextBlockFormat result = viewer.applyBlockStyle(
        table, declarationsOf(QStringLiteral("text-indent:inherit")), {}, QStringLiteral("p"));
    // text-indent:inherit reaches the list item's indent of 21.
    QCOMPARE(result.textIndent(), 21.0);
    QCOMPARE(viewer.blockDataKey(result), -1);
}

void TestHelpViewerAppliers::frameStyle_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("property");
    QTest::addColumn<QVariant>("expected");

    // A frame has one padding value: 12pt is expected as 16, padding-top and padding-left together
    // give the left value 2, and a percentage gives 0.
    QTest::newRow("padding 12pt") << "padding:12pt" << int(QTextFormat::FramePadding)
                                  << QVariant(16.0);
    QTest::newRow("last padding side") << "padding-top:10px;padding-left:2px"
                                       << int(QTextFormat::FramePadding) << QVariant(2.0);
    QTest::newRow("padding 5%") << "padding:5%" << int(QTextFormat::FramePadding) << QVariant(0.0);
    // Border width follows the same pattern with the left value 1 expected; thin is expected as 2
    // and 3pt as 4.
    QTest::newRow("last border side") << "border-top-width:5px;border-left-width:1px"
                                      << int(QTextFormat::FrameBorder) << QVariant(1.0);
    QTest::newRow("border thin") << "border-top-width:thin" << int(QTextFormat::FrameBorder)
                                 << QVariant(2.0);
    QTest::newRow("border 3pt") << "border-top-width:3pt" << int(QTextFormat::FrameBorder)
                                << QVariant(4.0);
    // The expected border style is dashed from border-bottom-style, not solid from
    // border-top-style.
    QTest::newRow("border dashed") << "border-bottom-style:dashed;border-top-style:solid"
                                   << int(QTextFormat::FrameBorderStyle)
                                   << QVariant(int(QTextFrameFormat::BorderStyle_Dashed));
    // margin-left 12pt stays 12 on a frame, and float:right maps to FloatRight.
    QTest::newRow("margin-left 12pt") << "margin-left:12pt" << int(QTextFormat::FrameLeftMargin)
                                      << QVariant(12.0);
    QTest::newRow("float right") << "float:right" << int(QTextFormat::CssFloat)
                                 << QVariant(int(QTextFrameFormat::FloatRight));
    // With both page-break properties set to always, the policy is expected to be exactly
    // PageBreak_AlwaysAfter.
    QTest::newRow("page breaks") << "page-break-before:always;page-break-after:always"
                                 << int(QTextFormat::PageBreakPolicy)
                                 << QVariant(int(QTextFormat::PageBreak_AlwaysAfter));
    // direction and text-align on a div land on the frame format's layout direction and alignment.
    QTest::newRow("rtl") << "direction:rtl" << int(QTextFormat::LayoutDirection)
                         << QVariant(int(Qt::RightToLeft));
    QTest::newRow("center") << "text-align:center" << int(QTextFormat::BlockAlignment)
                            << QVariant(int(Qt::AlignHCenter));
}

void TestHelpViewerAppliers::frameStyle()
{
    QFETCH(QString, css);
    QFETCH(int, property);
    QFETCH(QVariant, expected);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    const QTextTableFormat result =
        viewer.applyFrameStyle(access.rootFrame(), declarationsOf(css), {}, QStringLiteral("div"));
    // A div gets a fresh table format with no frame data key.
    QCOMPARE(viewer.frameDataKey(result), -1);
    if (expected.type() == QVariant::Double)
        QCOMPARE(result.doubleProperty(property), expected.toDouble());
    else
        QCOMPARE(result.intProperty(property), expected.toInt());
}

// Inline and paragraph elements take the frame's own format, key and all.
void TestHelpViewerAppliers::frameOfInlineElement()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // Padding 3, margin 5 and a frame data key are set on the root frame and written back with
    // setFrameFormat before the loop reads them.
    QTextFrameFormat format = access.rootFrame()->frameFormat();
    format.setPadding(3);
    format.setMargin(5);
    const int key = viewer.newFrameDataKey(format);
    access.rootFrame()->setFrameFormat(format);
    // For these tags padding:9px is ignored and the frame's own format comes back, so padding
    // stays 3 and the key matches.
    for (const QString &tag : {QStringLiteral("span"), QStringLiteral("p"), QStringLiteral("li"),
                               QStringLiteral("caption")}) {
        const QTextTableFormat result = viewer.applyFrameStyle(
            access.rootFrame(), declarationsOf(QStringLiteral("padding:9px")), {}, tag);
        QCOMPARE(result.padding(), 3.0);
        QCOMPARE(viewer.frameDataKey(result), key);
    }
    // A div with no declarations starts from a blank format instead: padding and margin 0 and no
    // key.
    const QTextTableFormat div =
        viewer.applyFrameStyle(access.rootFrame(), {}, {}, QStringLiteral("div"));
    QCOMPARE(div.padding(), 0.0);
    QCOMPARE(div.leftMargin(), 0.0);
    QCOMPARE(viewer.frameDataKey(div), -1);
}

void TestHelpViewerAppliers::cellPadding_data()
{
    QTest::addColumn<QString>("css");
    // Expected values are ordered top, bottom, left, right to match the properties array, with -1
    // meaning the side is absent.
    QTest::addColumn<QList<qreal>>("expected"); // top, bottom, left, right; -1 not set
    // A declaration that names no padding leaves every side unset; 3pt on top is expected as 4.
    QTest::newRow("none") << "color:red" << QList<qreal>{-1, -1, -1, -1};
    QTest::newRow("top 6px") << "padding-top:6px" << QList<qreal>{6, -1, -1, -1};
    QTest::newRow("top 3pt") << "padding-top:3pt" << QList<qreal>{4, -1, -1, -1};
    // inherit copies the root's padding of 7 to all four sides: here it comes after the explicit
    // sides and all read 7, while in the next row padding-top:2px follows it and top keeps 2.
    QTest::newRow("left inherit last")
        << "padding-bottom:1px;padding-top:2px;padding-right:3px;padding-left:inherit"
        << QList<qreal>{7, 7, 7, 7};
    QTest::newRow("bottom inherit, top 2px") << "padding-bottom:inherit;padding-top:2px"
                                             << QList<qreal>{2, 7, 7, 7};
    // A percentage padding sets no side.
    QTest::newRow("right 10%") << "padding-right:10%" << QList<qreal>{-1, -1, -1, -1};
}

void TestHelpViewerAppliers::cellPadding()
{
    QFETCH(QString, css);
    QFETCH(QList<qreal>, expected);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    QTextFrameFormat root = access.rootFrame()->frameFormat();
    // The root frame's padding of 7 is the value the inherit rows expect in every cell side.
    root.setPadding(7);
    access.rootFrame()->setFrameFormat(root);
    // The table is inserted in the root frame and is passed to applyCellPadding as the frame.
    QTextTable *table = access.buildCursor().insertTable(1, 1);
    const QTextTableCellFormat result =
        viewer.applyCellPadding(table, declarationsOf(css), {}, QStringLiteral("div"));
    const int properties[] = {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                              QTextFormat::TableCellLeftPadding,
                              QTextFormat::TableCellRightPadding};
    for (int i = 0; i < 4; ++i) {
        if (expected.at(i) < 0)
            QVERIFY(!result.hasProperty(properties[i]));
        else
            QCOMPARE(result.doubleProperty(properties[i]), expected.at(i));
    }
}

// Lengths beyond what a page can use made Qt's layout run forever.
void TestHelpViewerAppliers::hugeLengths_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    // Eight properties times six values give 48 rows, mixing huge magnitudes, infinity and NaN
    // with pixel, point and percent units.
    for (const char *property : {"padding-top", "margin-left", "width", "font-size", "line-height",
                                 "text-indent", "border-top-width", "word-spacing"}) {
        for (const char *value : {"1e300px", "3e7px", "1e300pt", "infpx", "nanpx", "1e300%"}) {
            QTest::addRow("%s %s", property, value)
                << QString::fromLatin1(property) << QString::fromLatin1(value);
        }
    }
}

void TestHelpViewerAppliers::hugeLengths()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    access.beginPage();
    // One declaration goes to all three appliers, so each property is tried as a frame, block and
    // character style.
    const QHash<QString, CssValue> declarations{{property, text(value)}};
    const QTextTableFormat frame =
        viewer.applyFrameStyle(access.rootFrame(), declarations, {}, QStringLiteral("div"));
    const QTextBlockFormat block =
        viewer.applyBlockStyle(access.rootFrame(), declarations, {}, QStringLiteral("p"));
    const QTextCharFormat character =
        viewer.applyCharStyle(access.rootFrame(), declarations, {}, QStringLiteral("p"));

    // Every double or QTextLength property on the three formats must be finite and at most 100000;
    // properties of other types are skipped.
    for (const QTextFormat &format : {QTextFormat(frame), QTextFormat(block), QTextFormat(character)}) {
        const QMap<int, QVariant> properties = format.properties();
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            double number = 0;
            if (it.value().type() == QVariant::Double)
                number = it.value().toDouble();
            else if (it.value().userType() == qMetaTypeId<QTextLength>())
                number = it.value().value<QTextLength>().rawValue();
            else
                continue;
            // The failure message names the property id and its value.
            QVERIFY2(std::isfinite(number) && number <= 100000,
                     qPrintable(QStringLiteral("property %1 is %2").arg(it.key()).arg(number)));
        }
    }

    // A separate 600-wide document lays out the three formats together; the test passes once
    // documentSize returns a valid size.
    QTextDocument document;
    document.setTextWidth(600);
    QTextCursor cursor(&document);
    cursor.insertFrame(frame);
    cursor.setBlockFormat(block);
    cursor.insertText(QStringLiteral("Some text that wraps over a few words of a line."), character);
    const QSizeF size = document.documentLayout()->documentSize();
    QVERIFY(size.isValid());
}

TESSORA_TEST(TestHelpViewerAppliers)
#include "tst_helpviewerappliers.moc"
