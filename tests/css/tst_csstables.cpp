/*
 * Checks the CSS data tables that CssTables exposes: the supported property names, the
 * pseudo-classes, the per-property value patterns, the named colours and the per-element attribute
 * lists. Shape tests pin counts, spelling rules and uniqueness, and data-driven rows pin
 * particular entries. Colour values are also checked against QColor's own name parser, and the
 * attribute table's keys against TessoraRTFEditData::elementIds. Every lookup here is exact and
 * case-sensitive, through QStringList::contains and QHash/QMap::value, so "Color" or " color"
 * counts as a miss.
 */
#include "csstables.h"
#include "tessorartfeditdata.h"
#include "testregistry.h"

#include <QColor>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The expected rows below are written out from the renderer's and parser's
// own account of the tables they read, not copied from the generated source,
// so a slip in either shows up here.
class TestCssTables : public QObject
{
    Q_OBJECT

private slots:
    void propertyListShape();
    void propertySupported_data();
    void propertySupported();
    void pseudoClasses();

    void patternKeys();
    void patternRowShape();
    void patternRow_data();
    void patternRow();
    void patternMatch_data();
    void patternMatch();

    void colorTableShape();
    void colorLookup_data();
    void colorLookup();
    void colorMatchesQt_data();
    void colorMatchesQt();

    void elementAttributeKeys();
    void elementAttributeRow_data();
    void elementAttributeRow();
};

void TestCssTables::propertyListShape()
{
    const QStringList &properties = CssTables::supportedProperties();
    // The count of 71 is tied to patternKeys, which expects 69 pattern rows, namely these
    // properties minus word-spacing and title; adding a property means updating both numbers.
    QCOMPARE(properties.size(), 71);
    QCOMPARE(properties.first(), QStringLiteral("color"));
    QCOMPARE(properties.last(), QStringLiteral("title"));
    // Building a set drops duplicates, so the sizes match only when every name appears once.
    QCOMPARE(QSet<QString>(properties.begin(), properties.end()).size(), properties.size());
    // Allows lower-case ASCII words joined by single hyphens. A leading hyphen (vendor prefix), a
    // digit, an upper-case letter or a doubled or trailing hyphen all fail.
    const QRegularExpression lowerAscii(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    for (const QString &name : properties)
        QVERIFY2(lowerAscii.match(name).hasMatch(), qPrintable(name));
}

void TestCssTables::propertySupported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("supported");

    // Each of the four sides contributes the border-<side> shorthand and its color, style and
    // width longhands, which makes 16 rows.
    const char *sides[] = {"top", "right", "bottom", "left"};
    for (const char *side : sides) {
        const QString shorthand = QStringLiteral("border-") + QLatin1String(side);
        QTest::addRow("%s", qPrintable(shorthand)) << shorthand << true;
        for (const char *part : {"color", "style", "width"}) {
            const QString longhand = shorthand + QLatin1Char('-') + QLatin1String(part);
            QTest::addRow("%s", qPrintable(longhand)) << longhand << true;
        }
    }
    QTest::newRow("word-spacing") << "word-spacing" << true;
    QTest::newRow("title") << "title" << true;
    QTest::newRow("counter-reset") << "counter-reset" << true;
    // These rows show that the table is not normalised: case, leading blanks and a trailing colon
    // all make the name unknown.
    QTest::newRow("capitalised") << "Color" << false;
    QTest::newRow("untrimmed") << " color" << false;
    QTest::newRow("with colon") << "color:" << false;
    QTest::newRow("outline") << "outline" << false;
    QTest::newRow("vendor prefix") << "-webkit-border-radius" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCssTables::propertySupported()
{
    QFETCH(QString, name);
    QFETCH(bool, supported);
    QCOMPARE(CssTables::supportedProperties().contains(name), supported);
}

void TestCssTables::pseudoClasses()
{
    const QStringList expected = {QStringLiteral("first-child"), QStringLiteral("link"),
                                  QStringLiteral("visited"), QStringLiteral("active"),
                                  QStringLiteral("hover"), QStringLiteral("focus")};
    // QStringList equality is element by element, so the order of the pseudo-classes is pinned as
    // well as their set.
    QCOMPARE(CssTables::supportedPseudoClasses(), expected);
}

void TestCssTables::patternKeys()
{
    const QHash<QString, QStringList> &patterns = CssTables::propertyValuePatterns();
    // 69 is the 71 supported properties minus the two that have no row, which the next check
    // names.
    QCOMPARE(patterns.size(), 69);

    QStringList withoutRow;
    for (const QString &name : CssTables::supportedProperties()) {
        if (!patterns.contains(name))
            withoutRow << name;
    }
    // withoutRow is filled in supportedProperties order, so word-spacing is expected before title.
    QCOMPARE(withoutRow, QStringList({QStringLiteral("word-spacing"), QStringLiteral("title")}));

    // Every key must also be a supported property, so together with the list above the two key
    // sets differ by exactly those two names.
    for (auto it = patterns.cbegin(); it != patterns.cend(); ++it)
        QVERIFY2(CssTables::supportedProperties().contains(it.key()), qPrintable(it.key()));
}

void TestCssTables::patternRowShape()
{
    const QRegularExpression keyword(QStringLiteral("^[a-z0-9-]+$"));
    // A placeholder token is a name in angle brackets with an optional px, pt or % suffix, for
    // example "<length>px". The literal forms "<%>" and "<number>%>" are also accepted.
    const QRegularExpression token(QStringLiteral("^(<[a-zA-Z-]+>(px|pt|%)?|<%>|<number>%>)$"));
    const QHash<QString, QStringList> &patterns = CssTables::propertyValuePatterns();
    for (auto it = patterns.cbegin(); it != patterns.cend(); ++it) {
        const QStringList &row = it.value();
        // Every row has 1 to 15 entries; an empty row is never allowed, which is what lets
        // patternRow treat an empty list as "no key". font-weight's 15 entries reach the upper
        // bound.
        QVERIFY2(row.size() >= 1 && row.size() <= 15, qPrintable(it.key()));
        QCOMPARE(QSet<QString>(row.begin(), row.end()).size(), row.size());
        for (const QString &entry : row) {
            if (entry.startsWith(QLatin1Char('<'))) {
                // A placeholder entry may combine several space-separated tokens, for example
                // "<length>px <length>pt" in border-spacing, and each token is matched on its own.
                const QStringList tokens = entry.split(QLatin1Char(' '));
                for (const QString &part : tokens)
                    QVERIFY2(token.match(part).hasMatch(), qPrintable(it.key() + ": " + entry));
            } else {
                // Keywords may contain digits, so font-weight's "100" to "900" pass this pattern.
                QVERIFY2(keyword.match(entry).hasMatch(), qPrintable(it.key() + ": " + entry));
            }
        }
    }
}

void TestCssTables::patternRow_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QStringList>("row");

    // These shared lists are reused for every side below, so each side's style, width, padding and
    // margin rows must be identical.
    const QStringList borderStyles = {"none", "hidden", "dotted", "dashed", "solid", "double",
                                      "groove", "ridge", "inset", "outset", "initial", "inherit"};
    const QStringList borderWidths = {"medium", "thin", "thick", "<length>px", "<length>pt",
                                      "initial", "inherit"};
    const QStringList paddings = {"<length>px", "<length>pt", "<length>%", "initial", "inherit"};
    const QStringList margins = {"auto", "<length>%", "<length>px", "<length>pt", "initial",
                                 "inherit"};
    const QStringList pageBreaks = {"auto", "always", "avoid", "left", "right", "initial",
                                    "inherit"};
    const QStringList decorations = {"none", "underline", "overline", "line-through", "initial",
                                     "inherit"};

    QTest::newRow("color") << "color"
                           << QStringList{"<hexColor>", "<rgbColor>", "<rgbaColor>", "<hslColor>",
                                          "<hslaColor>", "<namedColor>", "initial", "inherit"};
    QTest::newRow("background-color") << "background-color"
                                      << QStringList{"<color>", "transparent"};
    QTest::newRow("background-repeat")
        << "background-repeat"
        << QStringList{"repeat", "repeat-x", "repeat-y", "no-repeat", "initial", "inherit"};
    // Each side adds four rows: its border style, border width, padding and margin.
    for (const char *side : {"top", "right", "bottom", "left"}) {
        const QString style = QStringLiteral("border-%1-style").arg(QLatin1String(side));
        const QString width = QStringLiteral("border-%1-width").arg(QLatin1String(side));
        const QString padding = QStringLiteral("padding-%1").arg(QLatin1String(side));
        const QString margin = QStringLiteral("margin-%1").arg(QLatin1String(side));
        QTest::addRow("%s", qPrintable(style)) << style << borderStyles;
        QTest::addRow("%s", qPrintable(width)) << width << borderWidths;
        QTest::addRow("%s", qPrintable(padding)) << padding << paddings;
        QTest::addRow("%s", qPrintable(margin)) << margin << margins;
    }
    QTest::newRow("float") << "float"
                           << QStringList{"none", "left", "right", "initial", "inherit"};
    // height and width are expected to carry exactly the margin row, including auto and
    // percentages.
    QTest::newRow("height") << "height" << margins;
    QTest::newRow("width") << "width" << margins;
    QTest::newRow("vertical-align")
        << "vertical-align"
        << QStringList{"baseline", "<length>%", "<length>px", "<length>pt", "sub", "super", "top",
                       "text-top", "middle", "bottom", "text-bottom", "initial", "inherit"};
    QTest::newRow("letter-spacing") << "letter-spacing" << QStringList{"normal", "<length>%"};
    QTest::newRow("line-height")
        << "line-height"
        << QStringList{"normal", "<number>", "<length>px", "<length>pt", "<%>", "initial",
                       "inherit"};
    QTest::newRow("text-indent") << "text-indent"
                                 << QStringList{"<length>pt", "<length>px", "initial", "inherit"};
    QTest::newRow("text-align")
        << "text-align"
        << QStringList{"left", "right", "center", "justify", "initial", "inherit"};
    QTest::newRow("text-justify") << "text-justify"
                                  << QStringList{"auto", "none", "initial", "inherit"};
    QTest::newRow("text-transform")
        << "text-transform"
        << QStringList{"none", "capitalize", "uppercase", "lowercase", "initial", "inherit"};
    QTest::newRow("white-space")
        << "white-space"
        << QStringList{"normal", "nowrap", "pre", "pre-line", "pre-wrap", "initial", "inherit"};
    QTest::newRow("text-decoration") << "text-decoration" << decorations;
    QTest::newRow("text-decoration-line") << "text-decoration-line" << decorations;
    QTest::newRow("text-decoration-style")
        << "text-decoration-style"
        << QStringList{"solid", "double", "dotted", "dashed", "wavy", "initial", "inherit"};
    QTest::newRow("text-decoration-color") << "text-decoration-color" << QStringList{"<color>"};
    QTest::newRow("font-size")
        << "font-size"
        << QStringList{"medium", "xx-small", "x-small", "small", "large", "x-large", "xx-large",
                       "smaller", "larger", "<number>%>", "<length>px", "<length>pt", "initial",
                       "inherit"};
    QTest::newRow("font-style") << "font-style"
                                << QStringList{"normal", "italic", "initial", "inherit"};
    QTest::newRow("font-variant") << "font-variant"
                                  << QStringList{"normal", "small-caps", "initial", "inherit"};
    QTest::newRow("font-weight")
        << "font-weight"
        << QStringList{"normal", "bold", "bolder", "lighter", "100", "200", "300", "400", "500",
                       "600", "700", "800", "900", "initial", "inherit"};
    QTest::newRow("direction") << "direction" << QStringList{"ltr", "rtl", "initial", "inherit"};
    QTest::newRow("border-collapse")
        << "border-collapse" << QStringList{"separate", "collapse", "initial", "inherit"};
    QTest::newRow("border-spacing")
        << "border-spacing"
        << QStringList{"<length>px", "<length>pt", "<length>px <length>px",
                       "<length>px <length>pt", "<length>pt <length>px",
                       "<length>pt <length>pt", "initial", "inherit"};
    QTest::newRow("caption-side") << "caption-side"
                                  << QStringList{"top", "bottom", "initial", "inherit"};
    QTest::newRow("empty-cells") << "empty-cells"
                                 << QStringList{"show", "hide", "initial", "inherit"};
    QTest::newRow("counter-reset") << "counter-reset"
                                   << QStringList{"none", "<number>", "initial", "inherit"};
    QTest::newRow("list-style-image") << "list-style-image"
                                      << QStringList{"none", "<url>", "initial", "inherit"};
    QTest::newRow("list-style-position")
        << "list-style-position" << QStringList{"inside", "outside", "initial", "inherit"};
    QTest::newRow("list-style-type")
        << "list-style-type"
        << QStringList{"none", "disc", "circle", "decimal", "lower-alpha", "lower-latin",
                       "lower-roman", "square", "upper-alpha", "upper-latin", "upper-roman",
                       "initial", "inherit"};
    QTest::newRow("page-break-after") << "page-break-after" << pageBreaks;
    QTest::newRow("page-break-before") << "page-break-before" << pageBreaks;
    // value() returns an empty list for a missing key, and patternRowShape forbids empty rows, so
    // an empty expectation here means the property has no row at all.
    QTest::newRow("no row: word-spacing") << "word-spacing" << QStringList();
    QTest::newRow("no row: title") << "title" << QStringList();
    QTest::newRow("no row: capitalised") << "Color" << QStringList();
}

void TestCssTables::patternRow()
{
    QFETCH(QString, property);
    QFETCH(QStringList, row);
    QCOMPARE(CssTables::propertyValuePatterns().value(property), row);
}

void TestCssTables::patternMatch_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");

    QTest::newRow("float left") << "float" << "left" << true;
    QTest::newRow("float LEFT") << "float" << "LEFT" << false;
    QTest::newRow("float untrimmed") << "float" << " left" << false;
    // contains() is plain string membership: the placeholder text itself matches, while a real
    // value such as "3" does not.
    QTest::newRow("counter-reset placeholder") << "counter-reset" << "<number>" << true;
    QTest::newRow("counter-reset number") << "counter-reset" << "3" << false;
    // letter-spacing's row is only "normal" and "<length>%", so inherit is not in it.
    QTest::newRow("letter-spacing inherit") << "letter-spacing" << "inherit" << false;
    QTest::newRow("text-decoration-color inherit") << "text-decoration-color" << "inherit" << false;
    // Properties without a row, and the mis-cased "Color", look up an empty list, so no candidate
    // can match.
    QTest::newRow("word-spacing normal") << "word-spacing" << "normal" << false;
    QTest::newRow("title inherit") << "title" << "inherit" << false;
    QTest::newRow("Color inherit") << "Color" << "inherit" << false;
    // "12px" is not literally in width's row, which lists only "<length>px"; membership never
    // expands placeholders.
    QTest::newRow("width length") << "width" << "12px" << false;
    QTest::newRow("font-weight 700") << "font-weight" << "700" << true;
}

void TestCssTables::patternMatch()
{
    QFETCH(QString, property);
    QFETCH(QString, candidate);
    QFETCH(bool, matches);
    QCOMPARE(CssTables::propertyValuePatterns().value(property).contains(candidate), matches);
}

void TestCssTables::colorTableShape()
{
    const QMap<QString, QString> &colors = CssTables::namedColors();
    // 278 keys, of which 139 start upper-case and must each have a lower-case twin with the same
    // value, as the loop checks.
    QCOMPARE(colors.size(), 278);

    const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    // Values are always '#' followed by six upper-case hex digits, with no alpha and no short
    // form.
    const QRegularExpression hex(QStringLiteral("^#[0-9A-F]{6}$"));
    int camelCase = 0;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        QVERIFY2(letters.match(it.key()).hasMatch(), qPrintable(it.key()));
        QVERIFY2(hex.match(it.value()).hasMatch(), qPrintable(it.key() + ' ' + it.value()));
        // A key starting with an upper-case letter counts as the camel-case spelling. Its
        // all-lower-case form must map to the same colour, for example "AliceBlue" and "aliceblue"
        // to "#F0F8FF".
        if (it.key().at(0).isUpper()) {
            ++camelCase;
            QCOMPARE(colors.value(it.key().toLower()), it.value());
        }
    }
    QCOMPARE(camelCase, 139);
}

void TestCssTables::colorLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value"); // empty: not a key

    QTest::newRow("AliceBlue") << "AliceBlue" << "#F0F8FF";
    QTest::newRow("aliceblue") << "aliceblue" << "#F0F8FF";
    // Lookup is case-sensitive: only the exact camel spelling and the all-lower form exist, so
    // "ALICEBLUE" and "Aliceblue" miss.
    QTest::newRow("ALICEBLUE") << "ALICEBLUE" << "";
    QTest::newRow("Aliceblue") << "Aliceblue" << "";
    QTest::newRow("HoneyDew") << "HoneyDew" << "#F0FFF0";
    QTest::newRow("Honeydew") << "Honeydew" << "";
    QTest::newRow("LightGoldenRodYellow") << "LightGoldenRodYellow" << "#FAFAD2";
    QTest::newRow("lightgoldenrodyellow") << "lightgoldenrodyellow" << "#FAFAD2";
    QTest::newRow("trailing blank") << "LightGoldenRodYellow " << "";
    QTest::newRow("Gray") << "Gray" << "#808080";
    // Both Gray and Grey are keys, but the grey spelling is not carried over to compound names
    // such as DarkSlateGrey, DimGrey and LightGrey.
    QTest::newRow("Grey") << "Grey" << "#808080";
    QTest::newRow("gray") << "gray" << "#808080";
    QTest::newRow("grey") << "grey" << "#808080";
    QTest::newRow("DarkSlateGray") << "DarkSlateGray" << "#2F4F4F";
    QTest::newRow("DarkSlateGrey") << "DarkSlateGrey" << "";
    QTest::newRow("DimGrey") << "DimGrey" << "";
    QTest::newRow("LightGrey") << "LightGrey" << "";
    QTest::newRow("darkgray") << "darkgray" << "";
    QTest::newRow("darkgreen") << "darkgreen" << "";
    QTest::newRow("rebeccapurple") << "rebeccapurple" << "";
    QTest::newRow("transparent") << "transparent" << "";
    QTest::newRow("Aqua") << "Aqua" << "#00FFFF";
    QTest::newRow("Cyan") << "Cyan" << "#00FFFF";
    QTest::newRow("Fuchsia") << "Fuchsia" << "#FF00FF";
    QTest::newRow("Magenta") << "Magenta" << "#FF00FF";
    QTest::newRow("Red") << "Red" << "#FF0000";
}

void TestCssTables::colorLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const QMap<QString, QString> &colors = CssTables::namedColors();
    // The row's empty value means "absent". Checking contains() as well keeps an absent key apart
    // from a key that happened to store an empty string.
    QCOMPARE(colors.contains(name), !value.isEmpty());
    QCOMPARE(colors.value(name), value);
}

// Qt's own SVG colour keyword table is the second source for every value.
void TestCssTables::colorMatchesQt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    const QMap<QString, QString> &colors = CssTables::namedColors();
    // One row per map entry, 278 in all, named after the key so a failure names the colour.
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        QTest::addRow("%s", qPrintable(it.key())) << it.key() << it.value();
}

void TestCssTables::colorMatchesQt()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    // QColor's string constructor resolves SVG colour keywords without regard to case, so both
    // spellings of each colour reach the same reference.
    const QColor reference(name);
    QVERIFY2(reference.isValid(), qPrintable(name));
    // QColor::name() gives lower-case "#rrggbb"; it is upper-cased to match the table's form.
    QCOMPARE(value, reference.name().toUpper());
}

void TestCssTables::elementAttributeKeys()
{
    // The attribute table describes exactly the elements the renderer knows.
    QStringList keys = CssTables::elementAttributes().keys();
    QStringList expected = TessoraRTFEditData::elementIds().keys();
    // Fixes the number of elements the attribute table covers at 50.
    QCOMPARE(keys.size(), 50);
    // QHash key order is unspecified, so both key lists are sorted before the comparison.
    keys.sort();
    expected.sort();
    QCOMPARE(keys, expected);

    const QStringList common = {"id", "class", "style", "title"};
    const QHash<QString, QStringList> &attributes = CssTables::elementAttributes();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        // Every element's list must start with id, class, style and title in that order; mid(0, 4)
        // on a shorter list would be shorter and fail.
        QCOMPARE(it.value().mid(0, 4), common);
        QCOMPARE(QSet<QString>(it.value().begin(), it.value().end()).size(), it.value().size());
    }
}

void TestCssTables::elementAttributeRow_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QStringList>("attributes");

    const QStringList common = {"id", "class", "style", "title"};
    QTest::newRow("td") << "td"
                        << common + QStringList{"align", "bgcolor", "colspan", "height", "valign",
                                                "width"};
    QTest::newRow("span") << "span" << common;
    QTest::newRow("a") << "a" << common + QStringList{"href", "wordindex"};
    QTest::newRow("body") << "body"
                          << common + QStringList{"alink", "background", "bgcolor", "link", "text",
                                                  "vlink"};
    QTest::newRow("img") << "img"
                         << common + QStringList{"align", "alt", "border", "height", "src",
                                                 "width"};
    QTest::newRow("ol") << "ol" << common + QStringList{"type", "start"};
    // These elements have no key in the attribute table, so value() returns an empty list; an
    // empty stored list would instead fail the common-prefix check in elementAttributeKeys.
    QTest::newRow("area") << "area" << QStringList();
    QTest::newRow("col") << "col" << QStringList();
    QTest::newRow("input") << "input" << QStringList();
}

void TestCssTables::elementAttributeRow()
{
    QFETCH(QString, element);
    QFETCH(QStringList, attributes);
    QCOMPARE(CssTables::elementAttributes().value(element), attributes);
}

TESSORA_TEST(TestCssTables)
#include "tst_csstables.moc"
