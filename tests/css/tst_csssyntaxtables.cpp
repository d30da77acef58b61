/*
 * Checks the CSS syntax tables, where each accessor returns a map from property name to a row
 * whose first entry starts with "syntax::". The tests pin each table's size, that no property sits
 * in two tables, the shape of every row, a sample of whole rows, and which rows do not end in
 * "inherit". They also check the unit list and the reference colour map, whose values must agree
 * with CssTables' named colours. allTables is the one list of accessors that the table-wide checks
 * walk.
 */
#include "csssyntaxtables.h"
#include "csstables.h"
#include "testregistry.h"

#include <QRegularExpression>
#include <QtTest>

using SyntaxTable = QMap<QString, QStringList>;
using SyntaxAccessor = const SyntaxTable &(*)();
// Lets the accessor function pointer serve as a QtTest column type, fetched with QFETCH in
// tableSize and row.
Q_DECLARE_METATYPE(SyntaxAccessor)

class TestCssSyntaxTables : public QObject
{
    Q_OBJECT

private slots:
    void tableSize_data();
    void tableSize();
    void keysAreDisjoint();
    void rowShape();
    void row_data();
    void row();
    void rowsWithoutInherit();
    void units();
    void referenceColors();
    void referenceColorValues();

private:
    // Each accessor with its name, in a fixed order that tableSize_data pairs with its size list
    // by index.
    static QList<QPair<const char *, SyntaxAccessor>> allTables();
};

QList<QPair<const char *, SyntaxAccessor>> TestCssSyntaxTables::allTables()
{
    return {{"backgroundSyntax", &CssSyntaxTables::backgroundSyntax},
            {"borderSyntax", &CssSyntaxTables::borderSyntax},
            {"sizeSyntax", &CssSyntaxTables::sizeSyntax},
            {"fontSyntax", &CssSyntaxTables::fontSyntax},
            {"listStyleSyntax", &CssSyntaxTables::listStyleSyntax},
            {"marginSyntax", &CssSyntaxTables::marginSyntax},
            {"opacitySyntax", &CssSyntaxTables::opacitySyntax},
            {"paddingSyntax", &CssSyntaxTables::paddingSyntax},
            {"floatSyntax", &CssSyntaxTables::floatSyntax},
            {"pageBreakSyntax", &CssSyntaxTables::pageBreakSyntax},
            {"tableSyntax", &CssSyntaxTables::tableSyntax},
            {"textSyntax", &CssSyntaxTables::textSyntax}};
}

void TestCssSyntaxTables::tableSize_data()
{
    QTest::addColumn<SyntaxAccessor>("table");
    QTest::addColumn<int>("size");

    // Sizes in allTables order, so backgroundSyntax has 6, borderSyntax 31 and textSyntax 15.
    // Together they sum to 84, the total that keysAreDisjoint expects.
    const int sizes[] = {6, 31, 6, 6, 4, 5, 1, 5, 1, 2, 2, 15};
    const auto tables = allTables();
    // Fails when allTables and this list differ in length, for example when a table is added
    // without a size.
    QCOMPARE(tables.size(), int(sizeof sizes / sizeof *sizes));
    for (int i = 0; i < tables.size(); ++i)
        QTest::newRow(tables.at(i).first) << tables.at(i).second << sizes[i];
}

void TestCssSyntaxTables::tableSize()
{
    QFETCH(SyntaxAccessor, table);
    QFETCH(int, size);
    QCOMPARE(table().size(), size);
}

void TestCssSyntaxTables::keysAreDisjoint()
{
    // Each key must be new when its table is reached. A property found in two tables fails with
    // its name as the message.
    QSet<QString> seen;
    int total = 0;
    for (const auto &table : allTables()) {
        const QStringList keys = table.second().keys();
        total += keys.size();
        for (const QString &key : keys)
            QVERIFY2(!seen.contains(key), qPrintable(key));
        seen.unite(QSet<QString>(keys.begin(), keys.end()));
    }
    // The total is 84, the sum of the sizes in tableSize_data. Since no key was seen twice, that
    // means 84 distinct properties.
    QCOMPARE(total, 84);
}

void TestCssSyntaxTables::rowShape()
{
    // Lowercase words joined by single hyphens: "border-top-color" matches, while "Border" and
    // "border--top" do not.
    const QRegularExpression propertyName(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    for (const auto &table : allTables()) {
        const SyntaxTable &rows = table.second();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            QVERIFY2(propertyName.match(it.key()).hasMatch(), qPrintable(it.key()));
            // At least the syntax line and one more entry.
            QVERIFY2(it.value().size() >= 2, qPrintable(it.key()));
            QVERIFY2(it.value().first().startsWith(QLatin1String("syntax::")), qPrintable(it.key()));
        }
    }
}

void TestCssSyntaxTables::row_data()
{
    QTest::addColumn<SyntaxAccessor>("table");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("row");

    // Tails shared by several border rows. For example, border-top-color's row is its syntax line
    // plus these three colour entries, four entries in all.
    const QStringList colourTail = {"set color", "transparent", "inherit"};
    const QStringList styleTail = {"none", "hidden", "dotted", "dashed", "solid", "double",
                                   "groove", "ridge", "inset", "outset", "inherit"};
    const QStringList widthTail = {"set width", "thin", "medium", "thick", "inherit"};

    QTest::newRow("background") << &CssSyntaxTables::backgroundSyntax << "background"
                                << QStringList{"syntax::background: color position size repeat "
                                               "origin clip attachment image;",
                                               "set background"};
    // The tables' own spellings ("bordor", "botton", a doubled prefix) are
    // data, kept as the program has always stored them.
    QTest::newRow("border-top-color")
        << &CssSyntaxTables::borderSyntax << "border-top-color"
        << QStringList{"syntax::bordor-top-color:value;"} + colourTail;
    QTest::newRow("border-top-style")
        << &CssSyntaxTables::borderSyntax << "border-top-style"
        << QStringList{"syntax::bordor-top-style:value;"} + styleTail;
    QTest::newRow("border-bottom-width")
        << &CssSyntaxTables::borderSyntax << "border-bottom-width"
        << QStringList{"syntax::border-bottom-width: value"} + widthTail;
    QTest::newRow("border-style")
        << &CssSyntaxTables::borderSyntax << "border-style"
        << QStringList{"syntax::border-style:(top-value right-value bottom-value left-value)|"
                       "(top-value right-left-value botton-value)|"
                       "(top-bottom-value right-left-value)|(top-right-bottom-left-value)",
                       "set styles"};
    QTest::newRow("border-top-right-radius")
        << &CssSyntaxTables::borderSyntax << "border-top-right-radius"
        << QStringList{"syntax::syntax::border-top-right-radius:(length|%) (length|%)",
                       "set top right radius"};
    QTest::newRow("outline-color")
        << &CssSyntaxTables::borderSyntax << "outline-color"
        << QStringList{"syntax::outline-color:value", "set color", "invert", "inherit"};
    QTest::newRow("font-size")
        << &CssSyntaxTables::fontSyntax << "font-size"
        << QStringList{"syntax::value", "set font-size", "xx-small", "x-small", "small", "medium",
                       "x-large", "xx-large", "smaller", "larger", "inherit"};
    QTest::newRow("list-style-type")
        << &CssSyntaxTables::listStyleSyntax << "list-style-type"
        << QStringList{"syntax::value;", "circle", "disc", "square", "armenian",
                       "cjk-ideographic", "decimal", "decimal-leading-zero", "georgian",
                       "hebrew", "hiragana", "hiragana-iroha", "katakana", "katakana-iroha",
                       "lower-alpha", "lower-greek", "lower-latin", "lower-roman",
                       "upper-alpha", "upper-latin", "upper-roman", "none", "inherit"};
    // One row per side, named after its key. For example, "margin-top" expects {"syntax::value;",
    // "auto", "set margin-top", "inherit"}.
    for (const char *side : {"top", "right", "bottom", "left"}) {
        const QString key = QStringLiteral("margin-") + QLatin1String(side);
        QTest::addRow("%s", qPrintable(key))
            << &CssSyntaxTables::marginSyntax << key
            << QStringList{"syntax::value;", "auto", "set " + key, "inherit"};
    }
    QTest::newRow("margin")
        << &CssSyntaxTables::marginSyntax << "margin"
        << QStringList{"syntax::(top right bottom left)|(top right-left bottom)|"
                       "(top-bottom right-left)|(top=left-bottom-right)|inherit;",
                       "auto", "set margin", "inherit"};
    QTest::newRow("opacity") << &CssSyntaxTables::opacitySyntax << "opacity"
                             << QStringList{"syntax::opacity: value;", "set opacity", "inherit"};
    QTest::newRow("float") << &CssSyntaxTables::floatSyntax << "float"
                           << QStringList{"syntax::float: value;", "left", "right", "none",
                                          "inherit"};
    QTest::newRow("page-break-before")
        << &CssSyntaxTables::pageBreakSyntax << "page-break-before"
        << QStringList{"syntax::page-break-before: value;", "auto", "always", "avoid", "left",
                       "right", "inherit"};
    QTest::newRow("caption-side")
        << &CssSyntaxTables::tableSyntax << "caption-side"
        << QStringList{"syntax::caption-side: value;", "top", "bottom", "inherit"};
    QTest::newRow("min-width") << &CssSyntaxTables::sizeSyntax << "min-width"
                               << QStringList{"syntax::min-width:value;", "set min-width",
                                              "inherit"};
    QTest::newRow("word-wrap") << &CssSyntaxTables::textSyntax << "word-wrap"
                               << QStringList{"syntax::word-wrap:value;", "normal", "break-word"};
    // A property that belongs to another table. QMap::value gives an empty list for a missing key,
    // and this row expects exactly that.
    QTest::newRow("not in that table") << &CssSyntaxTables::textSyntax << "float" << QStringList();
}

void TestCssSyntaxTables::row()
{
    QFETCH(SyntaxAccessor, table);
    QFETCH(QString, property);
    QFETCH(QStringList, row);
    // QStringList comparison checks the order of entries as well as their content.
    QCOMPARE(table().value(property), row);
}

void TestCssSyntaxTables::rowsWithoutInherit()
{
    QStringList found;
    for (const auto &table : allTables()) {
        const SyntaxTable &rows = table.second();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            // Only the final entry counts, so an "inherit" earlier in a row does not keep that
            // property off the list.
            if (it.value().last() != QLatin1String("inherit"))
                found << it.key();
        }
    }
    // Sorted to match the order the expected list is written in, whatever order allTables walks.
    found.sort();
    const QStringList expected = {
        "background", "background-attachment", "border-bottom-left-radius",
        "border-bottom-right-radius", "border-color", "border-image", "border-radius",
        "border-style", "border-top-left-radius", "border-top-right-radius", "border-width",
        "box-shadow", "text-shadow", "word-break", "word-wrap"};
    QCOMPARE(found, expected);
}

void TestCssSyntaxTables::units()
{
    const QStringList expected = {"%", "in", "cm", "mm", "em", "ex", "pt", "pc", "px"};
    // The order matters: the units must come exactly in this sequence.
    QCOMPARE(CssSyntaxTables::cssUnits(), expected);
}

void TestCssSyntaxTables::referenceColors()
{
    const QMap<QString, QString> &colors = CssSyntaxTables::referenceColors();
    QCOMPARE(colors.size(), 138);
    // Only the "Gray" spelling is stored, and keys are camel case, so lowercase "aliceblue" is
    // absent.
    QVERIFY(!colors.contains(QStringLiteral("Grey")));
    QCOMPARE(colors.value(QStringLiteral("Gray")), QStringLiteral("#808080"));
    QVERIFY(!colors.contains(QStringLiteral("aliceblue")));
    QCOMPARE(colors.firstKey(), QStringLiteral("AliceBlue"));
    QCOMPARE(colors.lastKey(), QStringLiteral("YellowGreen"));
    // QString keys sort by code unit, so "Grey" would fall between "GreenYellow" and "HoneyDew".
    // Finding HoneyDew one step after GreenYellow shows that no key sits between them.
    auto afterGreenYellow = colors.find(QStringLiteral("GreenYellow"));
    QVERIFY(afterGreenYellow != colors.end());
    QCOMPARE((++afterGreenYellow).key(), QStringLiteral("HoneyDew"));
    // Every key starts with a capital letter.
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        QVERIFY2(it.key().at(0).isUpper(), qPrintable(it.key()));
}

void TestCssSyntaxTables::referenceColorValues()
{
    // Both tables are written from the same colour list; they must not drift.
    const QMap<QString, QString> &reference = CssSyntaxTables::referenceColors();
    const QMap<QString, QString> &named = CssTables::namedColors();
    // Each reference colour must have the same value under the same key in the named colours.
    for (auto it = reference.cbegin(); it != reference.cend(); ++it)
        QCOMPARE(it.value(), named.value(it.key()));
    // Counts the named keys that start with a capital, leaving out "Grey", and each of them must
    // be in the reference. Map keys are unique and the count must equal the reference's size, so
    // the two key sets are the same.
    int camelCaseNamed = 0;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (it.key().at(0).isUpper() && it.key() != QLatin1String("Grey")) {
            ++camelCaseNamed;
            QVERIFY2(reference.contains(it.key()), qPrintable(it.key()));
        }
    }
    QCOMPARE(camelCaseNamed, reference.size());
}

TESSORA_TEST(TestCssSyntaxTables)
#include "tst_csssyntaxtables.moc"
