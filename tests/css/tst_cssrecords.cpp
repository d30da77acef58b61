// What the help renderer reads from the parser: for each accepted value the
// key it is stored under, its kind, the QVariant's type and the property
// name it carries; for a refusal, what stays stored. A change of stored type
// fails here instead of deep in the renderer.
#include "cssvalue.h"
#include "tessorastylesheetparse.h"
#include "testregistry.h"

#include <QColor>
#include <QUrl>
#include <QtTest>

// Parses single declarations and checks the CssValue records they leave in `declarations`, for
// accepted declarations and for refused ones.
class TestCssRecords : public QObject
{
    Q_OBJECT

private slots:
    // One row per stored key: the declaration, the key to look under, and the expected kind,
    // QVariant type and property name.
    void accepted_data();
    void accepted();
    // Refused declarations, each paired with the sorted list of keys that are stored anyway.
    void refusalLeavesStored_data();
    void refusalLeavesStored();
};

namespace {

// QMetaType ids, compared with the userType() of each record's value. The short names keep each
// row on one line.
const int text = QMetaType::QString;
const int colour = QMetaType::QColor;
const int number = QMetaType::Double;
const int url = QMetaType::QUrl;
const int list = QMetaType::QStringList;

// Wraps a bare declaration in a rule, so "color: red" is parsed as "p{color: red}".
TessoraStyleSheetParse parse(const QString &declaration)
{
    return TessoraStyleSheetParse(QStringLiteral("p{") + declaration + QStringLiteral("}"));
}

} // namespace

void TestCssRecords::accepted_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("property");

    // The tag joins declaration and key. This keeps rows that read one shorthand through several
    // keys apart in the output, such as the three rows for "background: red url(a.png) no-repeat".
    auto row = [](const char *declaration, const char *key, int kind, int type, const char *property) {
        QTest::newRow(qPrintable(QString::fromLatin1(declaration) + QStringLiteral(" -> ") + QLatin1String(key)))
            << QString::fromLatin1(declaration) << QString::fromLatin1(key) << kind << type
            << QString::fromLatin1(property);
    };

    // Colour, opacity, background.
    row("title: My Page", "title", CssValue::Text, text, "title");
    row("color: red", "color", CssValue::Color, colour, "color");
    // A keyword is kept as text even where the property takes a colour. Here "inherit", and
    // "transparent" below, give kind Text and a QString.
    row("color: inherit", "color", CssValue::Text, text, "color");
    row("opacity: 0.5", "opacity", CssValue::Number, number, "opacity");
    row("background-color: #00ff00", "background-color", CssValue::Color, colour, "background-color");
    row("background-color: transparent", "background-color", CssValue::Text, text, "background-color");
    row("background-image: url(a.png)", "background-image", CssValue::Url, url, "background-image");
    row("background-repeat: repeat-x", "background-repeat", CssValue::Text, text, "background-repeat");
    // A shorthand spreads over longhand keys, and each record keeps the shorthand's name as its
    // property. This one fills background-color, background-image and background-repeat.
    row("background: red url(a.png) no-repeat", "background-color", CssValue::Color, colour, "background");
    row("background: red url(a.png) no-repeat", "background-image", CssValue::Url, url, "background");
    row("background: red url(a.png) no-repeat", "background-repeat", CssValue::Text, text, "background");
    // Even with the image given first, the colour keyword still lands under background-color,
    // stored as text.
    row("background: url(a.png) transparent", "background-color", CssValue::Text, text, "background");
    row("background: url(a.png) transparent", "background-image", CssValue::Url, url, "background");
    row("background: transparent none", "background-color", CssValue::Text, text, "background");
    row("background: transparent none", "background-image", CssValue::Text, text, "background");

    // Four-side border shorthands.
    row("border-color: red", "border-left-color", CssValue::Color, colour, "border-color");
    row("border-color: transparent", "border-top-color", CssValue::Text, text, "border-color");
    row("border-style: solid dashed", "border-right-style", CssValue::Text, text, "border-style");
    row("border-width: 2px thin", "border-bottom-width", CssValue::Text, text, "border-width");

    // Border and single-side borders.
    row("border: 1px solid red", "border-top-width", CssValue::Text, text, "border");
    row("border: 1px solid red", "border-left-style", CssValue::Text, text, "border");
    row("border: 1px solid red", "border-bottom-color", CssValue::Color, colour, "border");
    row("border-left: 3px double #ff0000", "border-left-color", CssValue::Color, colour, "border-left");
    row("border-bottom: thick", "border-bottom-width", CssValue::Text, text, "border-bottom");
    row("border-top-color: #0000ff", "border-top-color", CssValue::Color, colour, "border-top-color");
    row("border-top-color: inherit", "border-top-color", CssValue::Text, text, "border-top-color");
    row("border-right-style: groove", "border-right-style", CssValue::Text, text, "border-right-style");
    row("border-left-width: 1pt", "border-left-width", CssValue::Text, text, "border-left-width");

    // Padding and margin.
    row("padding: 4px", "padding-top", CssValue::Text, text, "padding");
    // With two or three values, the padding and margin records carry an empty property name. With
    // one value, as in "padding: 4px", the record carries "padding".
    row("padding: 4px 2px", "padding-left", CssValue::Text, text, "");
    row("padding-right: 10%", "padding-right", CssValue::Text, text, "padding-right");
    row("margin: 1px 2px 3px", "margin-bottom", CssValue::Text, text, "");
    row("margin-left: auto", "margin-left", CssValue::Text, text, "margin-left");

    // Size, float and vertical alignment.
    row("width: 50%", "width", CssValue::Text, text, "width");
    row("height: 12pt", "height", CssValue::Text, text, "height");
    row("float: right", "float", CssValue::Text, text, "float");
    row("vertical-align: middle", "vertical-align", CssValue::Text, text, "vertical-align");

    // Text and font.
    row("letter-spacing: 10%", "letter-spacing", CssValue::Text, text, "letter-spacing");
    row("line-height: 150%", "line-height", CssValue::Text, text, "line-height");
    row("text-indent: 9pt", "text-indent", CssValue::Text, text, "text-indent");
    row("word-spacing: 3pt", "word-spacing", CssValue::Text, text, "word-spacing");
    row("font-size: larger", "font-size", CssValue::Text, text, "font-size");
    row("text-align: justify", "text-align", CssValue::Text, text, "text-align");
    row("text-justify: none", "text-justify", CssValue::Text, text, "text-justify");
    row("text-decoration-color: red", "text-decoration-color", CssValue::Color, colour,
        "text-decoration-color");
    row("font-weight: 700", "font-weight", CssValue::Text, text, "font-weight");
    // A family list becomes a QStringList of kind FontFamilyList. "inherit" alone stays text, and
    // so does the family of "font: 12px inherit".
    row("font-family: arial, serif", "font-family", CssValue::FontFamilyList, list, "font-family");
    row("font-family: inherit", "font-family", CssValue::Text, text, "font-family");
    row("font: italic bold 12px arial", "font-style", CssValue::Text, text, "font");
    row("font: italic bold 12px arial", "font-size", CssValue::Text, text, "font");
    row("font: italic bold 12px arial", "font-family", CssValue::FontFamilyList, list, "font");
    row("font: italic inherit", "font-style", CssValue::Text, text, "font");
    // The record under font-variant is expected even though the declaration names no variant.
    row("font: italic inherit", "font-variant", CssValue::Text, text, "font");
    row("font: 12px inherit", "font-family", CssValue::Text, text, "font");
    row("direction: rtl", "direction", CssValue::Text, text, "direction");

    // Tables, lists and page breaks.
    row("border-collapse: collapse", "border-collapse", CssValue::Text, text, "border-collapse");
    row("border-spacing: 2px", "border-spacing", CssValue::Text, text, "border-spacing");
    row("caption-side: bottom", "caption-side", CssValue::Text, text, "caption-side");
    row("counter-reset: 0", "counter-reset", CssValue::Text, text, "counter-reset");
    row("list-style: square inside", "list-style-type", CssValue::Text, text, "list-style");
    row("list-style: square inside", "list-style-position", CssValue::Text, text, "list-style");
    row("list-style-type: upper-roman", "list-style-type", CssValue::Text, text, "list-style-type");
    row("page-break-before: always", "page-break-before", CssValue::Text, text, "page-break-before");
}

void TestCssRecords::accepted()
{
    QFETCH(QString, declaration);
    QFETCH(QString, key);
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(QString, property);

    // A refused declaration fails here with the parser's own message rather than at the lookups
    // below.
    const TessoraStyleSheetParse parser = parse(declaration);
    QVERIFY2(parser.valid, qPrintable(parser.errorMessage));
    // Checked first, so that a missing key fails as missing rather than as a wrong kind on
    // whatever value() returns in its place.
    QVERIFY(parser.declarations.contains(key));
    const CssValue record = parser.declarations.value(key);
    QCOMPARE(record.kind, kind);
    // userType() gives the QMetaType id. For example, "opacity: 0.5" must hold a Double.
    QCOMPARE(record.value.userType(), type);
    QCOMPARE(record.property, property);
}

void TestCssRecords::refusalLeavesStored_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QStringList>("stored");

    // The refusal comes at the colour. Width and style stay stored for all four sides, eight keys,
    // and no colour key does.
    QTest::newRow("border: 1px solid transparent")
        << "border: 1px solid transparent"
        << QStringList{"border-bottom-style", "border-bottom-width", "border-left-style",
                       "border-left-width", "border-right-style", "border-right-width",
                       "border-top-style", "border-top-width"};
    // The colour given before the refused word stays stored. No key for anything after it does.
    QTest::newRow("background: red foo") << "background: red foo" << QStringList{"background-color"};
    // A negative size is refused after the weight, and only the weight stays.
    QTest::newRow("font: bold -1px arial") << "font: bold -1px arial" << QStringList{"font-weight"};
    // Nothing stays here, not even the red given before the refused value.
    QTest::newRow("border-color: red bogus") << "border-color: red bogus" << QStringList();
}

void TestCssRecords::refusalLeavesStored()
{
    QFETCH(QString, declaration);
    QFETCH(QStringList, stored);

    const TessoraStyleSheetParse parser = parse(declaration);
    QVERIFY(!parser.valid);
    // Sorted so that the comparison does not depend on the container's order. The expected lists
    // are written in sorted order.
    QStringList keys = parser.declarations.keys();
    keys.sort();
    QCOMPARE(keys, stored);
}

TESSORA_TEST(TestCssRecords)
#include "tst_cssrecords.moc"
