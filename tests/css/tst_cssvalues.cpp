/*
 * Feeds TessoraStyleSheetParse one declaration at a time, wrapped in a "p" rule, and checks three
 * things together: the valid flag, the exact error message text and the set of declarations
 * stored. The message is compared character for character, spacing included. The static helpers
 * parseColor, parseUrl and fontFamilyList are tested directly, and a last check shows that the
 * parser's record types are registered with Qt's meta-type system and travel through QVariant.
 * Several rows show that a declaration can be refused while some of its parts are already stored.
 */
#include "tessorastylesheetparse.h"
#include "testregistry.h"

#include <QColor>
#include <QUrl>
#include <QtTest>

// Value conversion of every property family, and the colour, URL and font
// family primitives. Expected blocks are written as sorted "key=kind:value"
// lines so that one table covers what each declaration stores.
class TestCssValues : public QObject
{
    Q_OBJECT

private slots:
    void declarations_data();
    void declarations();
    void refusedWithoutMessage_data();
    void refusedWithoutMessage();
    void shorthandsKeepTheirName_data();
    void shorthandsKeepTheirName();
    void parseColor_data();
    void parseColor();
    void parseUrl_data();
    void parseUrl();
    void fontFamilyList_data();
    void fontFamilyList();
    void recordsAreMetaTypes();

private:
    // Turns one stored value into "kind:value" text; the block overload prefixes each key and
    // sorts the lines.
    static QString describe(const CssValue &value);
    static QStringList describe(const QHash<QString, CssValue> &block);
};

QString TestCssValues::describe(const CssValue &value)
{
    // QColor::name() is lower-case, so "#FF0000" in a declaration is expected as "#ff0000". Alpha
    // appears (#aarrggbb) only when the colour is not fully opaque.
    switch (value.kind) {
    case CssValue::Color: {
        const QColor colour = value.value.value<QColor>();
        return QStringLiteral("color:")
            + colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
    }
    case CssValue::Number:
        // QString::number's default format prints 0.5 as "0.5" and 1.0 as "1", which is the form
        // the rows expect.
        return QStringLiteral("number:") + QString::number(value.value.toDouble());
    case CssValue::Url:
        return QStringLiteral("url:") + value.value.toUrl().toString();
    case CssValue::FontFamilyList:
        // Families are joined with '|' rather than a comma, so a list like arial, 'times new
        // roman' reads as "arial|'times new roman'" and stays unambiguous.
        return QStringLiteral("families:") + value.value.toStringList().join(QLatin1Char('|'));
    default:
        // Text and any other kind fall through to reading the variant as a string.
        return QStringLiteral("text:") + value.value.toString();
    }
}

QStringList TestCssValues::describe(const QHash<QString, CssValue> &block)
{
    QStringList lines;
    for (auto it = block.cbegin(); it != block.cend(); ++it)
        lines.append(it.key() + QLatin1Char('=') + describe(it.value()));
    // QHash iteration order is unspecified; sorting the whole "key=..." lines orders them by key,
    // so the expected lists are written alphabetically.
    lines.sort();
    return lines;
}

void TestCssValues::declarations_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("message"); // empty when the declaration is accepted
    QTest::addColumn<QStringList>("stored");

    // A null QString: isEmpty() is true, so rows using it expect the declaration to be accepted.
    const QString ok;
    const QStringList nothing;
    // Adds one row: the declaration text, the expected message (empty when accepted) and the
    // sorted stored lines.
    auto row = [](const char *name, const char *declaration, const QString &message,
                  const QStringList &stored) {
        QTest::newRow(name) << QString::fromUtf8(declaration) << message << stored;
    };

    // colour, opacity, background
    row("color name any case", "color: RED", ok, {"color=color:#ff0000"});
    // Names and hex digits of any case end as the same lower-case colour.
    row("color hex", "color: #FF0000", ok, {"color=color:#ff0000"});
    // CSS-wide keywords are stored as text, not converted to a colour.
    row("color inherit", "color: inherit", ok, {"color=text:inherit"});
    row("color transparent", "color: transparent",
        "The property color value transparent is not supported by this Rich Text Format", nothing);
    // Opacity is accepted on the closed range 0 to 1; both ends pass, and nan and inf get the same
    // range message.
    row("opacity", "opacity: 0.5", ok, {"opacity=number:0.5"});
    row("opacity zero", "opacity: 0", ok, {"opacity=number:0"});
    row("opacity one", "opacity: 1", ok, {"opacity=number:1"});
    row("opacity above one", "opacity: 1.5", "The opacity property value must be between 0 and 1", nothing);
    row("opacity nan", "opacity: nan", "The opacity property value must be between 0 and 1", nothing);
    row("opacity inf", "opacity: inf", "The opacity property value must be between 0 and 1", nothing);
    // title keeps its case, while other rows show stored values lower-cased, for example the URL
    // below and "Inherit".
    row("title keeps case", "title: My Page", ok, {"title=text:My Page"});
    // The URL path itself is lower-cased: "Images/Logo.png" is stored as "images/logo.png".
    row("background-image url", "background-image: url(Images/Logo.png)", ok,
        {"background-image=url:images/logo.png"});
    row("background-image none", "background-image: none", ok, {"background-image=text:none"});
    row("background-image initial", "background-image: initial", ok, {"background-image=text:initial"});
    row("background-image inherit", "background-image: Inherit", ok, {"background-image=text:inherit"});
    row("background-image other", "background-image: foo",
        "The property background-image has an invalid value of foo", nothing);
    row("background-color transparent", "background-color: transparent", ok,
        {"background-color=text:transparent"});
    row("background shorthand", "background: #ffffff url(a.png) no-repeat", ok,
        {"background-color=color:#ffffff", "background-image=url:a.png", "background-repeat=text:no-repeat"});
    // A second colour in the shorthand is ignored without an error; the first one is kept.
    row("background first colour wins", "background: red blue", ok, {"background-color=color:#ff0000"});
    // A second repeat keyword sets an error, yet the first repeat is already stored, so valid is
    // false while declarations is not empty.
    row("background second repeat", "background: repeat repeat-x",
        "A background property has an erroneous value", {"background-repeat=text:repeat"});
    // In the background shorthand, inherit is stored under background-repeat only.
    row("background inherit", "background: inherit", ok, {"background-repeat=text:inherit"});
    row("background empty", "background:", "The property background value is empty", nothing);

    // borders
    row("border", "border: 1px solid red", ok,
        {"border-bottom-color=color:#ff0000", "border-bottom-style=text:solid", "border-bottom-width=text:1px",
         "border-left-color=color:#ff0000", "border-left-style=text:solid", "border-left-width=text:1px",
         "border-right-color=color:#ff0000", "border-right-style=text:solid", "border-right-width=text:1px",
         "border-top-color=color:#ff0000", "border-top-style=text:solid", "border-top-width=text:1px"});
    // A unitless 0 is refused for borders, so every length needs px or pt.
    row("border no unit", "border: 0", "The border property value 0 is invalid", nothing);
    row("border negative width", "border: -1px solid", "The property border has an invalid width value of -1px",
        nothing);
    row("border infinite width", "border: infpx solid",
        "The property border has an invalid width value of infpx", nothing);
    row("border-left", "border-left: 3px double #FF0000", ok,
        {"border-left-color=color:#ff0000", "border-left-style=text:double", "border-left-width=text:3px"});
    // border-bottom and border-top use differently worded empty messages, and both are pinned
    // exactly.
    row("border-bottom empty", "border-bottom:", "The property border-bottom has no values", nothing);
    row("border-top empty", "border-top:", "The border-top property has no values", nothing);
    row("border-top-color initial", "border-top-color: initial", ok, {"border-top-color=text:initial"});
    row("border-top-width negative", "border-top-width: -2px",
        "The property border-top-width has invalid values of -2px", nothing);
    row("border-top-width nan", "border-top-width: nanpt",
        "The property border-top-width has invalid values of nanpt", nothing);
    // Parts left out of the shorthand are not filled with defaults: with no style given, only the
    // 8 colour and width keys are stored.
    row("border colour and width", "border: red 2pt", ok,
        {"border-bottom-color=color:#ff0000", "border-bottom-width=text:2pt", "border-left-color=color:#ff0000",
         "border-left-width=text:2pt", "border-right-color=color:#ff0000", "border-right-width=text:2pt",
         "border-top-color=color:#ff0000", "border-top-width=text:2pt"});
    // Runs of blanks between parts are treated as one separator.
    row("border two blanks", "border: 1px  solid", ok,
        {"border-bottom-style=text:solid", "border-bottom-width=text:1px", "border-left-style=text:solid",
         "border-left-width=text:1px", "border-right-style=text:solid", "border-right-width=text:1px",
         "border-top-style=text:solid", "border-top-width=text:1px"});
    row("border-right no unit", "border-right: 2", "The property border-right has invalid values of 2", nothing);
    row("border-top-color none", "border-top-color: none",
        "The property border-top-color has invalid values of none", nothing);
    // Two values map as top/bottom then left/right: thin goes to top and bottom, and 2px to left
    // and right.
    row("border-width sides", "border-width: thin 2px", ok,
        {"border-bottom-width=text:thin", "border-left-width=text:2px", "border-right-width=text:2px",
         "border-top-width=text:thin"});
    // Four values map top, right, bottom, left. The bad fourth value sets the error after the
    // first three sides are stored, so border-left-width is the only side missing.
    row("border-width fourth negative", "border-width: 1px 2px 3px -4px",
        "The property border-width has invalid values of 1px 2px 3px -4px",
        {"border-bottom-width=text:3px", "border-right-width=text:2px", "border-top-width=text:1px"});
    // transparent is stored as text for border colours, although color: transparent is refused
    // above.
    row("border-color transparent", "border-color: transparent #ff0000", ok,
        {"border-bottom-color=text:transparent", "border-left-color=color:#ff0000",
         "border-right-color=color:#ff0000", "border-top-color=text:transparent"});
    row("border-color empty", "border-color:", "The property border-color has  no values", nothing);
    row("border-style empty", "border-style:", "The property border-style has no values", nothing);
    row("border-style wavy", "border-style: solid dotted dashed wavy",
        "The property border-style has invalid values of solid dotted dashed wavy", nothing);
    // Three values map top, left/right, bottom: red to top, blue to left and right, green to
    // bottom.
    row("border-color three", "border-color: #ff0000 #0000ff #008000", ok,
        {"border-bottom-color=color:#008000", "border-left-color=color:#0000ff",
         "border-right-color=color:#0000ff", "border-top-color=color:#ff0000"});
    // border-color refuses inherit, while border-style two rows below accepts it.
    row("border-color inherit", "border-color: inherit",
        "The property border-color has an invalid value of inherit", nothing);
    // The value is split on blanks, so an rgb() with spaces inside breaks into pieces that are not
    // colours. The message shows the value with its runs of blanks collapsed.
    row("border-color split rgb", "border-color: rgb(0, 0,  255)",
        "The property border-color has invalid values of rgb(0, 0, 255)", nothing);
    row("border-style two", "border-style: solid inherit", ok,
        {"border-bottom-style=text:solid", "border-left-style=text:inherit",
         "border-right-style=text:inherit", "border-top-style=text:solid"});
    // With three values, the bad third one (bottom) is caught after top, right and left have been
    // stored from the first two.
    row("border-width partial", "border-width: 1px 2px -3px",
        "The property border-width has invalid values of 1px 2px -3px",
        {"border-left-width=text:2px", "border-right-width=text:2px", "border-top-width=text:1px"});
    // A value in an unsupported unit refuses the whole declaration and stores nothing, unlike the
    // negative value in the same position in the row above.
    row("border-width form", "border-width: 1px 2em 3px",
        "The property border-width has invalid values of 1px 2em 3px", nothing);
    row("border-width empty", "border-width:", "The border-width property has no values", nothing);

    // padding and margin
    row("margin two", "margin: 0px auto", ok,
        {"margin-bottom=text:0px", "margin-left=text:auto", "margin-right=text:auto", "margin-top=text:0px"});
    // Blanks and tabs collapse, and "2PX" is stored lower-cased as "2px".
    row("margin collapses blanks", "margin: 1px \t  2PX", ok,
        {"margin-bottom=text:1px", "margin-left=text:2px", "margin-right=text:2px", "margin-top=text:1px"});
    // More than four values is refused outright, with nothing stored.
    row("padding five", "padding: 1px 2px 3px 4px 5px",
        "The property padding has invalid values of 1px 2px 3px 4px 5px", nothing);
    // A bad unit in any part of padding stores no side at all.
    row("padding bad part stores nothing", "padding: 1px 2em",
        "The property padding has invalid values of 1px 2em", nothing);
    row("padding inf", "padding: infpx", "The property padding has invalid values of infpx", nothing);
    row("padding minus inf", "padding: -infpx", "The property padding has invalid values of -infpx", nothing);
    row("margin nan", "margin: nanpx", "The property margin has invalid values of nanpx", nothing);
    row("padding-top inf percent", "padding-top: inf%",
        "The property padding-top has an invalid value of inf%", nothing);
    row("padding-top no unit", "padding-top: 0", "The property padding-top has an invalid value of 0", nothing);
    // The margin messages differ from padding's in wording and spacing; each text is pinned as the
    // parser produces it.
    row("margin-top no unit", "margin-top: 0", "The property margin-top has  an invalid value of 0", nothing);
    row("margin-left negative", "margin-left: -5px", "The property margin-left has an invalid value of -5px",
        nothing);
    row("padding unit twice", "padding: 5px%", "The property padding has invalid values of 5px%", nothing);
    row("padding auto", "padding: auto", "The property padding has invalid values of auto", nothing);
    // Keywords and lengths may be mixed in the margin shorthand and follow the same side mapping.
    row("margin keyword and length", "margin: inherit 3px", ok,
        {"margin-bottom=text:inherit", "margin-left=text:3px", "margin-right=text:3px", "margin-top=text:inherit"});
    row("padding empty", "padding:", "The padding property has no values", nothing);

    // size, float, vertical alignment
    row("height point", "height: 12.5PT", ok, {"height=text:12.5pt"});
    // Keywords are stored lower-case.
    row("width auto", "width: AUTO", ok, {"width=text:auto"});
    // A unitless 0 for width gets the "invalid values" wording, while the negative, nan and inf
    // rows that follow get "an invalid value".
    row("width no unit", "width: 0", "The property width has invalid values of 0", nothing);
    row("width negative", "width: -1pt", "The property width has  an invalid value of -1pt", nothing);
    row("width nan", "width: nanpx", "The property width has  an invalid value of nanpx", nothing);
    row("width inf", "width: infpx", "The property width has  an invalid value of infpx", nothing);
    row("height inf percent", "height: inf%", "The property height has an invalid value of inf%", nothing);
    row("vertical-align em", "vertical-align: 1em", "The property vertical-align has invalid values of 1em",
        nothing);
    row("height unit twice", "height: 5px%", "The property height has an invalid value of 5px%", nothing);
    // The pattern table's placeholder text is never accepted as a literal value.
    row("width placeholder", "width: <length>px", "The property width has  an invalid value of <length>px",
        nothing);
    row("float", "float: None", ok, {"float=text:none"});
    row("float center", "float: center", "The property float has an invalid value of center", nothing);

    // text and font
    row("letter-spacing px", "letter-spacing: 2px", "The property letter-spacing has an invalid value of 2px",
        nothing);
    // A bare number is refused for line-height, even though "<number>" is in its pattern row.
    row("line-height bare number", "line-height: 1.5", "The property line-height has an invalid value of 1.5",
        nothing);
    row("line-height inf", "line-height: infpx", "The property line-height has an invalid value of infpx",
        nothing);
    // text-indent accepts only px and pt, so a percentage is refused.
    row("text-indent percent", "text-indent: 5%", "The property text-indent has an invalid value of 5%",
        nothing);
    // word-spacing has no pattern row, yet 3px is accepted and normal is refused.
    row("word-spacing", "word-spacing: 3px", ok, {"word-spacing=text:3px"});
    row("word-spacing normal", "word-spacing: normal",
        "The property word-spacing has an invalid value of normal", nothing);
    row("font-size em", "font-size: 1.2em", "The property font-size has invalid values of 1.2em", nothing);
    row("font-size nan", "font-size: nan%", "The property font-size has invalid values of nan%", nothing);
    row("text-align", "text-align: CENTER", ok, {"text-align=text:center"});
    // text-decoration takes a single keyword; two are refused together.
    row("text-decoration two words", "text-decoration: underline overline",
        "The property text-decoration has an invalid value of underline overline", nothing);
    row("text-decoration-color inherit", "text-decoration-color: inherit",
        "The property text-decoration-color has an invalid value of inherit", nothing);
    // Family names are lower-cased and split at commas, and the quotes around a name are kept.
    row("font-family", "font-family: Arial, 'Times New Roman'", ok,
        {"font-family=families:arial|'times new roman'"});
    row("font-family inherit", "font-family: inherit", ok, {"font-family=text:inherit"});
    row("font", "font: bold 12px Arial, sans-serif", ok,
        {"font-family=families:arial|sans-serif", "font-size=text:12px", "font-weight=text:bold"});
    // The shorthand reads style, variant, weight, size and family in that order.
    row("font all parts", "font: italic small-caps bold 10pt serif", ok,
        {"font-family=families:serif", "font-size=text:10pt", "font-style=text:italic",
         "font-variant=text:small-caps", "font-weight=text:bold"});
    // A lone "normal" is stored as font-style only.
    row("font normal", "font: normal", ok, {"font-style=text:normal"});
    // Order matters: after small-caps, the next word is no longer read as a style, so "italic"
    // becomes the family.
    row("font order matters", "font: small-caps italic", ok,
        {"font-family=families:italic", "font-variant=text:small-caps"});
    // A size with "/line-height" is not split off; the whole remainder "12px/1.5 arial" becomes
    // the family list.
    row("font line height", "font: 12px/1.5 arial", ok, {"font-family=families:12px/1.5 arial"});
    // After the size, the remainder "12px inherit" is stored as text rather than as a family list,
    // next to the separate size.
    row("font size inherit", "font: 12px inherit", ok,
        {"font-family=text:12px inherit", "font-size=text:12px"});
    // The style read before the bad size stays stored, although the declaration is refused.
    row("font bad size", "font: italic 12xpx arial", "The property font has invalid values of 12xpx arial",
        {"font-style=text:italic"});
    row("font infinite size", "font: infpx arial", "The property font has invalid values of infpx arial",
        nothing);
    row("font empty", "font:", "The  property font has no values", nothing);
    row("direction", "direction: auto", "The property direction has an invalid value of auto", nothing);

    // tables, lists, page breaks
    row("border-spacing", "border-spacing: 2px", ok, {"border-spacing=text:2px"});
    // RTF takes only one border spacing, so two values are refused.
    row("border-spacing two", "border-spacing: 2px 4px", "RTF only allows a single border spacing value",
        nothing);
    row("border-spacing inf", "border-spacing: infpx",
        "The property border-spacing has an invalid value of infpx", nothing);
    row("border-spacing empty", "border-spacing:", "The border-spacing property has no value", nothing);
    row("counter-reset", "counter-reset: 3", ok, {"counter-reset=text:3"});
    // counter-reset accepts zero and refuses negative numbers.
    row("counter-reset zero", "counter-reset: 0", ok, {"counter-reset=text:0"});
    row("counter-reset negative", "counter-reset: -1",
        "The property counter-reset has an invalid value of -1", nothing);
    row("list-style", "list-style: square inside", ok,
        {"list-style-position=text:inside", "list-style-type=text:square"});
    row("list-style three", "list-style: circle outside none", ok,
        {"list-style-image=text:none", "list-style-position=text:outside", "list-style-type=text:circle"});
    // Words list-style does not recognise, such as the url() here, are skipped without an error.
    row("list-style unknown words", "list-style: decimal url(a.png)", ok, {"list-style-type=text:decimal"});
    row("list-style empty", "list-style:", "The list-style property has no value", nothing);
    // A url() is refused for list-style-image, even though its pattern row lists "<url>".
    row("list-style-image url", "list-style-image: url(img.png)",
        "The property list-style-image has an invalid value of url(img.png)", nothing);

    // The pattern rows' placeholders are never values.
    row("padding placeholder", "padding: <length>pt",
        "The property padding has invalid values of <length>pt", nothing);
    row("padding-top placeholder", "padding-top: <length>px",
        "The property padding-top has an invalid value of <length>px", nothing);
    row("margin-left placeholder", "margin-left: <length>%",
        "The property margin-left has an invalid value of <length>%", nothing);
    row("margin placeholder", "margin: 1px <length>px",
        "The property margin has invalid values of 1px <length>px", nothing);
    row("text-indent placeholder", "text-indent: <length>pt",
        "The property text-indent has an invalid value of <length>pt", nothing);
    // A single margin side accepts auto.
    row("margin auto", "margin-top: auto", ok, {"margin-top=text:auto"});

    // A wrapped or tabbed shorthand reads as if written on one line.
    row("border wrapped", "border: 1px\n solid red", ok,
        {"border-bottom-color=color:#ff0000", "border-bottom-style=text:solid", "border-bottom-width=text:1px",
         "border-left-color=color:#ff0000", "border-left-style=text:solid", "border-left-width=text:1px",
         "border-right-color=color:#ff0000", "border-right-style=text:solid", "border-right-width=text:1px",
         "border-top-color=color:#ff0000", "border-top-style=text:solid", "border-top-width=text:1px"});
    // Tabs and doubled blanks separate parts just like single spaces.
    row("border-left tabbed", "border-left: 3px\tdouble  #FF0000", ok,
        {"border-left-color=color:#ff0000", "border-left-style=text:double", "border-left-width=text:3px"});
    // CR/LF, leading blanks and tabs inside a shorthand all act as separators.
    row("background wrapped", "background: #ffffff\r\n  url(a.png)\tno-repeat", ok,
        {"background-color=color:#ffffff", "background-image=url:a.png", "background-repeat=text:no-repeat"});
    row("font tabbed", "font: bold\t12px arial", ok,
        {"font-family=families:arial", "font-size=text:12px", "font-weight=text:bold"});
    row("font wrapped", "font: italic\n  bold 10pt\n serif", ok,
        {"font-family=families:serif", "font-size=text:10pt", "font-style=text:italic",
         "font-weight=text:bold"});
    row("list-style wrapped", "list-style: square\n inside", ok,
        {"list-style-position=text:inside", "list-style-type=text:square"});
    // Only the keywords in the page-break row are accepted.
    row("page-break-after", "page-break-after: page",
        "The property page-break-after has an invalid value of page", nothing);
}

void TestCssValues::declarations()
{
    QFETCH(QString, declaration);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);

    // Wrapping in "p{...}" makes each row a complete one-rule sheet, so the rows do not affect one
    // another.
    const TessoraStyleSheetParse parser(QStringLiteral("p{") + declaration + QStringLiteral("}"));
    // valid is false exactly when a message is expected; the stored set is still checked, since
    // refused declarations can leave parts stored.
    QCOMPARE(parser.valid, message.isEmpty());
    QCOMPARE(parser.errorMessage, message);
    QCOMPARE(describe(parser.declarations), stored);
}

// A few border-width refusals set no message; the sheet must still be
// invalid and nothing stored.
void TestCssValues::refusedWithoutMessage_data()
{
    QTest::addColumn<QString>("declaration");

    // Each of these is refused with errorMessage left empty, which declarations() could not
    // express, because an empty message there means accepted.
    QTest::newRow("negative width") << "border-width: -1px";
    QTest::newRow("infinite width") << "border-width: infpx";
    QTest::newRow("five widths") << "border-width: 1px 1px 1px 1px 1px";
}

void TestCssValues::refusedWithoutMessage()
{
    QFETCH(QString, declaration);

    const TessoraStyleSheetParse parser(QStringLiteral("p{") + declaration + QStringLiteral("}"));
    QVERIFY(!parser.valid);
    QVERIFY(parser.errorMessage.isEmpty());
    QVERIFY(parser.declarations.isEmpty());
}

void TestCssValues::shorthandsKeepTheirName_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("property");

    // property records which declaration name produced the stored key: the shorthand name for
    // border, background, font and list-style.
    QTest::newRow("border") << "border: 1px solid red" << "border-top-color" << "border";
    QTest::newRow("border-left") << "border-left: 3px" << "border-left-width" << "border-left";
    QTest::newRow("border-color") << "border-color: red" << "border-top-color" << "border-color";
    QTest::newRow("background") << "background: red" << "background-color" << "background";
    QTest::newRow("font") << "font: bold serif" << "font-family" << "font";
    QTest::newRow("list-style") << "list-style: disc" << "list-style-type" << "list-style";
    // padding keeps its name only when given one value; with two values, and for margin even with
    // one, property is empty.
    QTest::newRow("padding one value") << "padding: 1px" << "padding-left" << "padding";
    QTest::newRow("padding two values") << "padding: 1px 2px" << "padding-left" << "";
    QTest::newRow("margin") << "margin: 1px" << "margin-left" << "";
    // The longhand name is trimmed and lower-cased, so " Width " is stored under "width" with
    // property "width".
    QTest::newRow("longhand") << " Width : 1px" << "width" << "width";
}

void TestCssValues::shorthandsKeepTheirName()
{
    QFETCH(QString, declaration);
    QFETCH(QString, key);
    QFETCH(QString, property);

    const TessoraStyleSheetParse parser(QStringLiteral("p{") + declaration + QStringLiteral("}"));
    QVERIFY(parser.valid);
    QVERIFY(parser.declarations.contains(key));
    QCOMPARE(parser.declarations.value(key).property, property);
}

void TestCssValues::parseColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid when the text is no colour

    QTest::newRow("hex") << "#1e90ff" << QColor(30, 144, 255);
    QTest::newRow("hex upper case") << "#FFFFFF" << QColor(255, 255, 255);
    // Blanks around a hex colour are trimmed, but the '#' must be the first character left, and
    // exactly six hex digits must follow.
    QTest::newRow("hex blanks") << "  #000000 " << QColor(0, 0, 0);
    QTest::newRow("short hex") << "#FFF" << QColor();
    QTest::newRow("hex bad digit") << "#12345g" << QColor();
    QTest::newRow("hex not first") << "a#12345" << QColor();
    QTest::newRow("rgb") << "rgb(255,0,0)" << QColor(255, 0, 0);
    QTest::newRow("rgb upper case") << "RGB(255,0,0)" << QColor(255, 0, 0);
    // rgb() components are clamped to 0 to 255, so 300 becomes 255 and -5 becomes 0.
    QTest::newRow("rgb clamped") << "rgb(300,-5,0)" << QColor(255, 0, 0);
    QTest::newRow("rgb two parts") << "rgb(255,0)" << QColor();
    QTest::newRow("rgb not a number") << "rgb(a,0,0)" << QColor();
    // rgb() takes plain numbers only; a percentage makes the colour invalid.
    QTest::newRow("rgb percent") << "rgb(100%,0,0)" << QColor();
    // An alpha of 0.5 is half of 255, or 127.5, and comes out as 127.
    QTest::newRow("rgba half") << "rgba(0,0,255,0.5)" << QColor(0, 0, 255, 127);
    // Finite alpha values are clamped to 0 to 1, while nan, inf and -inf make the colour invalid
    // instead.
    QTest::newRow("rgba above one") << "rgba(0,0,255,2)" << QColor(0, 0, 255, 255);
    QTest::newRow("rgba below zero") << "rgba(0,0,255,-1)" << QColor(0, 0, 255, 0);
    QTest::newRow("rgba nan") << "rgba(0,0,255,nan)" << QColor();
    QTest::newRow("rgba inf") << "rgba(0,0,255,inf)" << QColor();
    QTest::newRow("rgba minus inf") << "rgba(0,0,255,-inf)" << QColor();
    // Names are matched without regard to case here, unlike the raw CssTables map, which has only
    // the camel and lower-case spellings.
    QTest::newRow("name lower case") << "darkblue" << QColor(0, 0, 139);
    QTest::newRow("name mixed case") << "DarkBlue" << QColor(0, 0, 139);
    QTest::newRow("name upper case") << "DARKBLUE" << QColor(0, 0, 139);
    QTest::newRow("grey") << "Grey" << QColor(128, 128, 128);
    // Names outside the table, transparent and hsl() all give an invalid colour.
    QTest::newRow("unknown name") << "rebeccapurple" << QColor();
    QTest::newRow("transparent") << "transparent" << QColor();
    QTest::newRow("hsl") << "hsl(0,0%,0%)" << QColor();
    QTest::newRow("empty") << "" << QColor();
}

void TestCssValues::parseColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);

    const QColor parsed = TessoraStyleSheetParse::parseColor(text);
    // Only validity is compared for the invalid rows, since an invalid QColor's rgba() says
    // nothing useful.
    QCOMPARE(parsed.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(parsed.rgba(), colour.rgba());
}

void TestCssValues::parseUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");

    // url( is recognised in any case, and surrounding quotes and inner blanks are stripped. A bare
    // quoted name is unquoted, a lone quote gives an empty address, and an unclosed url( is
    // returned as written.
    QTest::newRow("upper-case url") << "URL(a.png)" << "a.png";
    QTest::newRow("single quotes") << "url('a.png')" << "a.png";
    QTest::newRow("double quotes") << "url(\"a.png\")" << "a.png";
    QTest::newRow("blanks inside") << "url( a.png )" << "a.png";
    QTest::newRow("quotes alone") << "'a.png'" << "a.png";
    QTest::newRow("lone quote") << "\"" << "";
    QTest::newRow("unclosed") << "url(a.png" << "url(a.png";
}

void TestCssValues::parseUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, address);

    QCOMPARE(TessoraStyleSheetParse::parseUrl(text).toString(), address);
}

void TestCssValues::fontFamilyList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("families");

    QTest::newRow("empty") << "" << QStringList();
    // Names are trimmed but keep their case and quotes; an empty entry between commas is kept as
    // an empty string.
    QTest::newRow("mixed") << "Arial, 'Times New Roman',,serif"
                           << QStringList{QStringLiteral("Arial"), QStringLiteral("'Times New Roman'"),
                                          QString(), QStringLiteral("serif")};
    // Empty input gives no entries, but a lone comma gives two empty entries.
    QTest::newRow("comma") << "," << QStringList{QString(), QString()};
}

void TestCssValues::fontFamilyList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, families);

    QCOMPARE(TessoraStyleSheetParse::fontFamilyList(text), families);
}

// The renderer keeps rules and blocks in variants and looks the types up by
// name.
void TestCssValues::recordsAreMetaTypes()
{
    // Parsing a real sheet provides a rule list to push through QVariant.
    const TessoraStyleSheetParse parser(QStringLiteral("p{color:red}"));
    for (const char *name : {"CssValue", "CssRule", "CssDeclaration", "QList<CssRule>",
                             "QHash<QString,CssValue>"}) {
        // Each name must already be known to QMetaType, which lookups by name like the renderer's
        // depend on.
        QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
    }
    const QVariant held = QVariant::fromValue(parser.rules);
    // value(0) would return a default CssRule with an empty selector if the list were empty, so
    // this also shows that exactly the expected "p" rule survived the round trip.
    QCOMPARE(held.value<QList<CssRule>>().value(0).selector, QStringLiteral("p"));

    const CssValue empty;
    // A default CssValue is Text with an invalid variant and a null property name.
    QCOMPARE(empty.kind, int(CssValue::Text));
    QVERIFY(!empty.value.isValid());
    QVERIFY(empty.property.isNull());
}

TESSORA_TEST(TestCssValues)
#include "tst_cssvalues.moc"
