/*
 * Validates a style sheet and converts its declarations into CssValue records keyed by longhand
 * property. parse strips comments and splits rules at '}', and parseRule splits each one at '{',
 * ';' and ':', converts each declaration, then checks each comma-separated selector. convertValue
 * dispatches on the property name through a static table of member-function pointers; each convert
 * routine validates the value and calls store, and shorthands fan out to several longhand keys.
 * The declarations hash is cleared per rule and copied into one CssRule per selector. The first
 * refusal stops parsing with errorMessage set and valid false, keeping what was gathered before
 * it.
 */
#include "tessorastylesheetparse.h"

#include "csstables.h"
#include "tessorartfeditdata.h"

#include <QColor>
#include <QRegularExpression>
#include <QUrl>
#include <QtGlobal>

#include <algorithm>

namespace {

// The index order top, right, bottom, left is the order partForSide answers in, and storeFourSides
// and convertBorderWidth index by it, so reordering it would move values to other sides.
const QStringList &sideNames()
{
    static const QStringList sides = {QStringLiteral("top"), QStringLiteral("right"),
                                      QStringLiteral("bottom"), QStringLiteral("left")};
    return sides;
}

// The side rule of four-side shorthands: which of `count` parts each side
// (top, right, bottom, left) takes.
int partForSide(int side, int count)
{
    // With three parts a, b, c: top a, right b, bottom c, left b. With two parts: top and bottom
    // a, right and left b. With one part, every side gets a. Callers refuse more than four parts
    // before this is reached.
    switch (side) {
    case 0: return 0;
    case 1: return count > 1 ? 1 : 0;
    case 2: return count > 2 ? 2 : 0;
    default: return count > 3 ? 3 : (count > 1 ? 1 : 0);
    }
}

// AnchoredMatchOption ties the match to position 0 without requiring it to reach the end, so
// ".note p" and "#main:x" both begin with a match.
bool beginsWith(const QRegularExpression &pattern, const QString &text)
{
    return pattern.match(text, 0, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchoredMatchOption).hasMatch();
}

// The name's first character must be a letter; the patterns in isClassSelector and isIdSelector
// also allow an underscore there.
const QRegularExpression &classPart()
{
    static const QRegularExpression re(QStringLiteral("\\.[a-zA-Z][a-zA-Z0-9_\\-]*"));
    return re;
}

const QRegularExpression &idPart()
{
    static const QRegularExpression re(QStringLiteral("#[a-zA-Z][a-zA-Z0-9_\\-]*"));
    return re;
}

// Names are looked up as written: "P" and "DIV" are not element names here.
ElementCategory elementCategory(const QString &name)
{
    // A name missing from elementIds reads as id 0 and is then looked up like any other id; Body
    // is returned only when elementCategories has no entry for the resulting id.
    const int id = TessoraRTFEditData::elementIds().value(name);
    return TessoraRTFEditData::elementCategories().value(id, ElementCategory::Body);
}

// Any white space separates words: a declaration may be wrapped or tabbed.
int firstBlank(const QString &text)
{
    const auto blank = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    return blank == text.cend() ? -1 : int(blank - text.cbegin());
}

QString firstWord(const QString &rest)
{
    const int blank = firstBlank(rest);
    // For "bold 12px arial", firstWord gives "bold" and afterFirstWord gives "12px arial". On a
    // single word, firstWord gives the word and afterFirstWord an empty string, so repeated calls
    // use rest up.
    return (blank < 0 ? rest : rest.left(blank)).trimmed();
}

QString afterFirstWord(const QString &rest)
{
    const int blank = firstBlank(rest);
    return blank < 0 ? QString() : rest.mid(blank).trimmed();
}

// The words of a value, any run of white space counting as one blank.
QStringList blankSeparated(const QString &value)
{
    // On an empty or blank value this yields one empty string, never an empty list. That is why
    // callers test first() for emptiness and can call first() without checking the size.
    return value.simplified().split(QLatin1Char(' '), Qt::KeepEmptyParts);
}

QString invalidValue(const QString &prop, const QString &value)
{
    return QStringLiteral("The property ") + prop + QStringLiteral(" has an invalid value of ") + value;
}

QString invalidValues(const QString &prop, const QString &value)
{
    return QStringLiteral("The property ") + prop + QStringLiteral(" has invalid values of ") + value;
}

QColor colorFromHex(const QString &sixDigits)
{
    bool ok = false;
    // Callers pass the six characters after '#'. Text that toInt cannot read in base 16, or any
    // value outside 0 to 0xFFFFFF, gives an invalid QColor; QColor(QRgb) makes the result opaque.
    const int rgb = sixDigits.toInt(&ok, 16);
    if (!ok || rgb < 0 || rgb > 0xFFFFFF)
        return QColor();
    return QColor(QRgb(rgb));
}

bool readChannel(const QString &text, int *channel)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    *channel = qBound(0, value, 255);
    return ok;
}

// Colour names are matched regardless of case, so "red", "Red" and "RED"
// all name the same colour.
const QHash<QString, QString> &lowerCaseColorNames()
{
    // Built once from namedColors; if two names there differ only in case, the one later in the
    // map's key order overwrites the earlier one.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> lowered;
        const QMap<QString, QString> &table = CssTables::namedColors();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            lowered.insert(it.key().toLower(), it.value());
        return lowered;
    }();
    return names;
}

} // namespace

TessoraStyleSheetParse::TessoraStyleSheetParse(const QString &styleSheet, QObject *parent)
    : QObject(parent)
{
    registerMetaTypes();
    selectorDeclarations = parse(styleSheet);
}

TessoraStyleSheetParse::TessoraStyleSheetParse(QObject *parent)
    : QObject(parent)
{
    registerMetaTypes();
}

void TessoraStyleSheetParse::registerMetaTypes()
{
    // The static initialiser runs the registrations once per process, whichever constructor is
    // used first; later calls only read the flag.
    static const bool registered = [] {
        qRegisterMetaType<CssDeclaration>("CssDeclaration");
        qRegisterMetaType<CssValue>("CssValue");
        qRegisterMetaType<CssRule>("CssRule");
        qRegisterMetaType<QList<CssDeclaration>>("QList<CssDeclaration>");
        qRegisterMetaType<QList<CssRule>>("QList<CssRule>");
        qRegisterMetaType<QHash<QString, CssValue>>("QHash<QString,CssValue>");
        return true;
    }();
    Q_UNUSED(registered)
}

// ---------------------------------------------------------------------------
// Rules and declarations

QHash<QString, QList<CssDeclaration>> TessoraStyleSheetParse::parse(QString styleSheet)
{
    // Each call resets the converted declarations, the valid flag and the message; earlier results
    // remain in rules, which this method does not clear.
    declarations.clear();
    valid = false;
    errorMessage.clear();
    QHash<QString, QList<CssDeclaration>> result;

    const QString text = removeComments(styleSheet).trimmed();
    if (!text.isEmpty()) {
        // For "p{color:red}" the split gives "p{color:red" and a trailing empty piece, which is
        // skipped below. Text after the last '}', as in "p{color:red} q", becomes a piece without
        // '{' and fails in parseRule.
        const QStringList ruleTexts = text.split(QLatin1Char('}'), Qt::KeepEmptyParts);
        for (const QString &ruleText : ruleTexts) {
            if (ruleText.trimmed().isEmpty())
                continue;
            // A failing rule ends the whole sheet: rules before it stay in the returned hash and
            // in selectorDeclarations, but valid stays false.
            if (!parseRule(ruleText, result)) {
                selectorDeclarations = result;
                return result;
            }
        }
    }
    valid = true;
    selectorDeclarations = result;
    return result;
}

// Comments do not nest, and text joined around a removed comment can form a
// new opener ("//**/*x*/" leaves a comment "/*x*/"). The scan copies the
// text once instead of cutting each comment out of it, which would turn
// quadratic on a sheet of many comments.
QString TessoraStyleSheetParse::removeComments(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    int at = 0;
    while (at < text.size()) {
        // An opener is recognised one character late, when its '*' arrives after a '/' already
        // copied into kept, so that '/' is chopped back out.
        if (text.at(at) == QLatin1Char('*') && kept.endsWith(QLatin1Char('/'))) {
            kept.chop(1);
            // The closer is searched after the opener, so "/*/" does not
            // close itself; an unclosed comment runs to the end.
            const int close = text.indexOf(QLatin1String("*/"), at + 1);
            if (close < 0)
                break;
            at = close + 2;
            continue;
        }
        kept.append(text.at(at));
        ++at;
    }
    return kept;
}

bool TessoraStyleSheetParse::parseRule(const QString &ruleText,
                                       QHash<QString, QList<CssDeclaration>> &result)
{
    // A rule must hold exactly one '{': "p color:red" gives one piece and "p{a{b" gives three, and
    // both fail.
    const QStringList pieces = ruleText.split(QLatin1Char('{'), Qt::KeepEmptyParts);
    if (pieces.size() != 2)
        return fail(QStringLiteral("Incomplete Rich Text Format style rule ") + ruleText);
    const QString &selectorList = pieces.at(0);
    const QString &declarationText = pieces.at(1);
    if (selectorList.isEmpty())
        return fail(QStringLiteral("No selector specified for rule:") + ruleText);
    // "p{}" is refused here, while "p{ }" passes and produces a rule with no declarations, since
    // its only declaration text is blank.
    if (declarationText.isEmpty())
        return fail(QStringLiteral("Empty Rich Text Format declaration for rule:") + ruleText);

    QList<CssDeclaration> raw;
    // Cleared per rule so that each CssRule built below holds only this rule's converted values;
    // checkProperty fills it through store.
    declarations.clear();
    const QStringList declarationTexts = declarationText.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    for (const QString &text : declarationTexts) {
        if (text.trimmed().isEmpty())
            continue;
        // A declaration must split into exactly two parts, so one without a colon, or one whose
        // value itself holds a ':', fails here.
        const QStringList pair = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        if (pair.size() != 2)
            return fail(QStringLiteral("Incomplete property-value pair for declaration ") + text);
        CssDeclaration declaration;
        declaration.property = pair.at(0).toLower();
        declaration.value = pair.at(1);
        // Declarations are converted before any selector is checked, so a rule with both a bad
        // declaration and a bad selector reports the declaration.
        if (!checkProperty(declaration))
            return false;
        raw.append(declaration);
    }

    // Selectors are checked one at a time, so when a later selector of a list fails, the earlier
    // ones are already in rules and in result.
    const QStringList selectors = selectorList.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &selector : selectors) {
        if (!checkSelector(selector))
            return false;
        CssRule rule;
        rule.selector = selector.trimmed();
        rule.declarations = declarations;
        rules.append(rule);
        // QHash::insert replaces, so when two rules share a selector the later rule's declarations
        // replace the earlier ones in result, while rules keeps a CssRule for each.
        result.insert(rule.selector, raw);
    }
    return true;
}

bool TessoraStyleSheetParse::fail(const QString &message)
{
    errorMessage = message;
    return false;
}

// Every convert routine refuses through this, so a refusal records the message and makes
// convertValue, checkProperty and parseRule return false in turn.
bool TessoraStyleSheetParse::refuse(const QString &message)
{
    return fail(message);
}

bool TessoraStyleSheetParse::checkProperty(const CssDeclaration &declaration)
{
    // parseRule lower-cased the property, and it is trimmed only for this lookup and in
    // convertValue; the raw declaration keeps its blanks.
    if (CssTables::supportedProperties().contains(declaration.property.trimmed()))
        return convertValue(declaration);
    return fail(QStringLiteral("The property ") + declaration.property
                + QStringLiteral(" is not supported by this Rich Text Format"));
}

// ---------------------------------------------------------------------------
// Selectors

QString TessoraStyleSheetParse::removePseudoClasses(QString selector)
{
    // Known ":name" suffixes are chopped until none is left, so "a:link:hover" reduces to "a" when
    // both names are in the table. A pseudo-class followed by more text, as in "a:hover span", is
    // left in place.
    const QStringList &pseudoClasses = CssTables::supportedPseudoClasses();
    bool removed = true;
    while (removed) {
        removed = false;
        for (const QString &name : pseudoClasses) {
            const QString suffix = QLatin1Char(':') + name;
            if (selector.endsWith(suffix)) {
                selector.chop(suffix.size());
                removed = true;
                break;
            }
        }
    }
    return selector;
}

// Everything from the first id part on is dropped: "p#main.note" becomes "p".
QString TessoraStyleSheetParse::removeIds(const QString &selector)
{
    const int at = selector.indexOf(idPart());
    return at < 0 ? selector : selector.left(at);
}

// Cuts at the first class part, then removes any id that came before it: "p#a.b" becomes "p#a" and
// then "p". Without a class part the text is returned unchanged, ids included.
QString TessoraStyleSheetParse::removeClasses(const QString &selector)
{
    const int at = selector.indexOf(classPart());
    return at < 0 ? selector : removeIds(selector.left(at));
}

QString TessoraStyleSheetParse::reduceSimpleSelector(const QString &selector)
{
    // "div.note#x:hover" loses ":hover", then "#x", then ".note", leaving "div".
    return removeClasses(removeIds(removePseudoClasses(selector.trimmed())));
}

bool TessoraStyleSheetParse::isClassSelector(const QString &selector)
{
    static const QRegularExpression re(QStringLiteral("\\.[a-zA-Z_][a-zA-Z0-9_\\-]*"));
    const QString text = selector.trimmed();
    // Any blank disqualifies the text even when it starts with a class part, so ".note p" is left
    // to the descendant check. Nothing after the anchored name is examined.
    return !text.contains(QLatin1Char(' ')) && beginsWith(re, text);
}

bool TessoraStyleSheetParse::isIdSelector(const QString &selector)
{
    static const QRegularExpression re(QStringLiteral("#[a-zA-Z_][a-zA-Z0-9_\\-]*"));
    const QString text = selector.trimmed();
    return !text.contains(QLatin1Char(' ')) && beginsWith(re, text);
}

bool TessoraStyleSheetParse::checkSimpleSelector(const QString &selector)
{
    const QString text = selector.trimmed();
    // Element names are lower-cased for this lookup, unlike in elementCategory, so "P" passes
    // here. A class or id part at the start is enough, whatever follows it. A false result still
    // sets errorMessage, and the text stays set when the caller then accepts the selector another
    // way.
    if (TessoraRTFEditData::elementIds().contains(text.toLower()) || text == QLatin1String("*")
        || beginsWith(classPart(), text) || beginsWith(idPart(), text)) {
        return true;
    }
    return fail(QStringLiteral("The selector ") + selector
                + QStringLiteral(" is not supported by this Rich Text Format"));
}

bool TessoraStyleSheetParse::checkSelector(const QString &selector)
{
    // Pseudo-classes are stripped only from the end of the whole selector before the class and id
    // tests.
    const QString bare = removePseudoClasses(selector.trimmed());
    if (isClassSelector(bare) || isIdSelector(bare))
        return true;

    // A one-word selector is checked without its class and id parts: "P.note#x" is checked as "P".
    QString whole = bare.simplified().toLower();
    if (!whole.contains(QLatin1Char(' ')))
        whole = removeClasses(removeIds(bare));
    // A selector with blanks is checked whole, lowered; when that fails, the two-part forms below
    // are tried.
    if (checkSimpleSelector(whole))
        return true;

    // Only OtherForm moves on to the child check: "div>p" is one word and "div > p" three, so both
    // reach it.
    Verdict verdict = checkDescendantSelector(selector);
    if (verdict == Verdict::OtherForm)
        verdict = checkChildSelector(selector);
    // Refused keeps the message its own check set. Unknown and OtherForm fall through, and the
    // message below replaces whatever the probes left.
    if (verdict == Verdict::Accepted || verdict == Verdict::Refused)
        return verdict == Verdict::Accepted;

    // A '+' anywhere in the selector chooses the sibling message over the generic one.
    if (selector.contains(QLatin1Char('+')))
        return fail(QStringLiteral("Sibling selectors not supported yet"));
    return fail(QStringLiteral("Invalid selector ") + selector);
}

// Two simple selectors separated by white space. A paragraph cannot hold a
// paragraph, so "p p" could never match.
TessoraStyleSheetParse::Verdict TessoraStyleSheetParse::checkDescendantSelector(const QString &selector)
{
    // Exactly two words are needed; "div p span" is OtherForm and, having no '>', ends as an
    // invalid selector.
    const QStringList parts = selector.simplified().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return Verdict::OtherForm;
    // Each word is reduced first, so "p.a p#b" is judged as "p" and "p" and refused below.
    const QString ancestor = reduceSimpleSelector(parts.at(0));
    const QString descendant = reduceSimpleSelector(parts.at(1));
    const bool ancestorKnown = checkSimpleSelector(ancestor);
    const bool descendantKnown = checkSimpleSelector(descendant);
    if (!ancestorKnown || !descendantKnown)
        return Verdict::Unknown;
    if (ancestor == QLatin1String("p") && descendant == QLatin1String("p")) {
        fail(QStringLiteral("A p selector cannot be a descendant of a p selector"));
        return Verdict::Refused;
    }
    return Verdict::Accepted;
}

// Two simple selectors joined by ">". The rich-text layout cannot put a
// block or a table inside an inline element or inside a paragraph.
TessoraStyleSheetParse::Verdict TessoraStyleSheetParse::checkChildSelector(const QString &selector)
{
    // The halves may carry blanks, as "div " and " p" from "div > p", which reduceSimpleSelector
    // trims; "a>b>c" gives three parts and is OtherForm.
    const QStringList parts = selector.simplified().split(QLatin1Char('>'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return Verdict::OtherForm;
    const QString parent = reduceSimpleSelector(parts.at(0));
    const QString child = reduceSimpleSelector(parts.at(1));
    const bool parentKnown = checkSimpleSelector(parent);
    const bool childKnown = checkSimpleSelector(child);

    // The category tests run before the known test, so a forbidden nesting is Refused even when a
    // name is unknown. elementCategory looks names up as written: reduced, but not lower-cased.
    const ElementCategory childCategory = elementCategory(child);
    const bool blockChild = childCategory == ElementCategory::Block
        || childCategory == ElementCategory::Table;
    if (blockChild && elementCategory(parent) == ElementCategory::Inline) {
        fail(child + QStringLiteral(" is not allowed to be a child of ") + parent);
        return Verdict::Refused;
    }
    // A p parent is refused by name as well as by category, whatever category the element tables
    // give it.
    if (blockChild && parent == QLatin1String("p")) {
        fail(child + QStringLiteral(" is not allowed to be a child of p"));
        return Verdict::Refused;
    }
    return parentKnown && childKnown ? Verdict::Accepted : Verdict::Unknown;
}

// ---------------------------------------------------------------------------
// Primitives

QColor TessoraStyleSheetParse::parseColor(const QString &text)
{
    // Only a seven-character text can take the hex branch, so short forms such as "#f80" fall
    // through to the name lookup.
    static const QRegularExpression hexDigits(QStringLiteral("#[0-9a-fA-F]+"));
    const QString colour = text.trimmed();

    if (colour.size() == 7 && colour.contains(hexDigits))
        return colorFromHex(colour.mid(1));

    // The prefixes match in any case. For "rgba(255,0,0,0.5)" the text between "rgba(" and ")"
    // splits into four parts: the channels read as 255, 0 and 0, and the alpha as 0.5.
    const bool rgb = colour.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive);
    const bool rgba = colour.startsWith(QLatin1String("rgba("), Qt::CaseInsensitive);
    if ((rgb || rgba) && colour.endsWith(QLatin1Char(')'))) {
        const int prefix = rgb ? 4 : 5;
        const QStringList parts = colour.mid(prefix, colour.size() - prefix - 1)
                                      .split(QLatin1Char(','), Qt::KeepEmptyParts);
        // rgb needs exactly three parts and rgba exactly four, so "rgb(1,2,3,4)" is invalid.
        if (parts.size() != (rgb ? 3 : 4))
            return QColor();
        int red = 0;
        int green = 0;
        int blue = 0;
        if (!readChannel(parts.at(0), &red) || !readChannel(parts.at(1), &green)
            || !readChannel(parts.at(2), &blue)) {
            return QColor();
        }
        if (rgb)
            return QColor(red, green, blue);
        bool ok = false;
        const double alpha = parts.at(3).toDouble(&ok);
        // "nan" and "inf" read as numbers; a NaN alpha would reach the
        // integer conversion below undefined.
        if (!ok || !qIsFinite(alpha))
            return QColor();
        // Alpha is clamped to 0..1 and truncated: 0.5 gives int(127.5) = 127, 1.5 gives 255 and
        // -0.2 gives 0.
        const int alphaChannel = alpha > 1 ? 255 : (alpha < 0 ? 0 : int(alpha * 255));
        return QColor(red, green, blue, alphaChannel);
    }

    // Anything else is tried as a colour name in any case. The table value must be seven
    // characters long, and its last six are read as hex; otherwise the result is invalid.
    const QString hex = lowerCaseColorNames().value(colour.toLower());
    if (hex.size() != 7)
        return QColor();
    return colorFromHex(hex.mid(1));
}

QUrl TessoraStyleSheetParse::parseUrl(const QString &text)
{
    QString address = text;
    // The url( wrapper is removed in any case, then one leading quote and the final character, so
    // "url('a.png')" yields "a.png".
    if (address.startsWith(QLatin1String("url("), Qt::CaseInsensitive)
        && address.endsWith(QLatin1Char(')'))) {
        address = address.mid(4, address.size() - 5).trimmed();
    }
    if (address.startsWith(QLatin1Char('"')) || address.startsWith(QLatin1Char('\''))) {
        address = address.mid(1);
        address.chop(1);
        address = address.trimmed();
    }
    // An empty address gives an invalid QUrl, so "url()" is refused wherever callers test isValid;
    // a relative path such as "img/a.png" is valid.
    return QUrl(address);
}

QStringList TessoraStyleSheetParse::fontFamilyList(const QString &text)
{
    QStringList families;
    if (text.isEmpty())
        return families;
    // Names are trimmed but keep their quotes and any empty entries: "'a b', ,serif" gives "'a
    // b'", "" and "serif". Only an empty text yields an empty list, and convertFont relies on that
    // to skip font-family.
    const QStringList names = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (const QString &name : names)
        families.append(name.trimmed());
    return families;
}

// A pattern row mixes keywords with placeholders such as "<length>px";
// only the keywords are values, and no keyword holds a "<".
bool TessoraStyleSheetParse::isKeyword(const QString &patternKey, const QString &value)
{
    // The row is looked up under patternKey, which need not be the declared property: background
    // reuses the background-repeat row, and border uses the bottom-side rows. A missing row gives
    // an empty list and false.
    if (value.contains(QLatin1Char('<')))
        return false;
    return CssTables::propertyValuePatterns().value(patternKey).contains(value);
}

// QString::toDouble reads "nan" and "inf" as numbers; such values, which
// also pass a plain "not below zero" test as infinity, would later hang the
// rich-text layout, so a number must be finite as well.
bool TessoraStyleSheetParse::isNonNegativeNumber(const QString &text)
{
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && qIsFinite(number) && number >= 0;
}

bool TessoraStyleSheetParse::isPxOrPt(const QString &text)
{
    // The suffix test is case-sensitive, which works because convertValue has lower-cased the
    // value. A bare "px" passes this test but not isPxOrPtLength, whose number part is then empty.
    return text.endsWith(QLatin1String("px")) || text.endsWith(QLatin1String("pt"));
}

bool TessoraStyleSheetParse::isPxOrPtLength(const QString &text)
{
    return isPxOrPt(text) && isNonNegativeNumber(text.chopped(2));
}

bool TessoraStyleSheetParse::isLength(const QString &text)
{
    // Only %, px and pt lengths count, each non-negative: "50%" and "2.5pt" pass, while "-1px" and
    // "3em" do not.
    if (text.endsWith(QLatin1Char('%')))
        return isNonNegativeNumber(text.chopped(1));
    return isPxOrPtLength(text);
}

void TessoraStyleSheetParse::store(const QString &key, const CssValue &record)
{
    // store overwrites, so within a rule the last declaration to reach a key wins:
    // "border:#ff0000; border-top-color:#0000ff" leaves only the top side blue.
    declarations[key] = record;
}

// ---------------------------------------------------------------------------
// Dispatch

const QHash<QString, TessoraStyleSheetParse::Branch> &TessoraStyleSheetParse::branches()
{
    // Built once. Keys are lower-case, trimmed property names, and a name in supportedProperties
    // but missing here is refused in convertValue. The side loop adds six keys per side, from
    // "border-top" to "margin-top", 24 in all.
    static const QHash<QString, Branch> table = [] {
        QHash<QString, Branch> b;
        b.insert(QStringLiteral("title"), &TessoraStyleSheetParse::convertTitle);
        b.insert(QStringLiteral("color"), &TessoraStyleSheetParse::convertColor);
        b.insert(QStringLiteral("opacity"), &TessoraStyleSheetParse::convertOpacity);
        b.insert(QStringLiteral("background"), &TessoraStyleSheetParse::convertBackground);
        b.insert(QStringLiteral("background-color"), &TessoraStyleSheetParse::convertBackgroundColor);
        b.insert(QStringLiteral("background-image"), &TessoraStyleSheetParse::convertBackgroundImage);
        b.insert(QStringLiteral("background-repeat"), &TessoraStyleSheetParse::convertBackgroundRepeat);

        b.insert(QStringLiteral("border"), &TessoraStyleSheetParse::convertBorder);
        b.insert(QStringLiteral("border-color"), &TessoraStyleSheetParse::convertBorderColor);
        b.insert(QStringLiteral("border-style"), &TessoraStyleSheetParse::convertBorderStyle);
        b.insert(QStringLiteral("border-width"), &TessoraStyleSheetParse::convertBorderWidth);
        for (const QString &side : sideNames()) {
            const QString prefix = QStringLiteral("border-") + side;
            b.insert(prefix, &TessoraStyleSheetParse::convertBorderSide);
            b.insert(prefix + QStringLiteral("-color"), &TessoraStyleSheetParse::convertBorderSideColor);
            b.insert(prefix + QStringLiteral("-style"), &TessoraStyleSheetParse::convertBorderSideStyle);
            b.insert(prefix + QStringLiteral("-width"), &TessoraStyleSheetParse::convertBorderSideWidth);
            b.insert(QStringLiteral("padding-") + side, &TessoraStyleSheetParse::convertPaddingSide);
            b.insert(QStringLiteral("margin-") + side, &TessoraStyleSheetParse::convertMarginSide);
        }

        b.insert(QStringLiteral("float"), &TessoraStyleSheetParse::convertFloat);
        for (const char *name : {"height", "width", "vertical-align"})
            b.insert(QLatin1String(name), &TessoraStyleSheetParse::convertSize);

        b.insert(QStringLiteral("padding"), &TessoraStyleSheetParse::convertPadding);
        b.insert(QStringLiteral("margin"), &TessoraStyleSheetParse::convertMargin);

        for (const char *name : {"letter-spacing", "line-height", "text-indent", "word-spacing", "font-size"})
            b.insert(QLatin1String(name), &TessoraStyleSheetParse::convertLengthOrKeyword);
        for (const char *name : {"text-align", "text-justify", "text-transform", "white-space",
                                 "text-decoration", "text-decoration-line", "text-decoration-style",
                                 "font-style", "font-variant", "font-weight", "direction",
                                 "border-collapse", "caption-side", "empty-cells", "list-style-image",
                                 "list-style-position", "list-style-type", "page-break-after",
                                 "page-break-before"}) {
            b.insert(QLatin1String(name), &TessoraStyleSheetParse::convertKeyword);
        }
        b.insert(QStringLiteral("text-decoration-color"), &TessoraStyleSheetParse::convertDecorationColor);
        b.insert(QStringLiteral("font-family"), &TessoraStyleSheetParse::convertFontFamily);
        b.insert(QStringLiteral("font"), &TessoraStyleSheetParse::convertFont);

        b.insert(QStringLiteral("border-spacing"), &TessoraStyleSheetParse::convertBorderSpacing);
        b.insert(QStringLiteral("counter-reset"), &TessoraStyleSheetParse::convertCounterReset);
        b.insert(QStringLiteral("list-style"), &TessoraStyleSheetParse::convertListStyle);
        return b;
    }();
    return table;
}

bool TessoraStyleSheetParse::convertValue(const CssDeclaration &declaration)
{
    Working w;
    // prop and val are trimmed and lower-cased, while declared keeps the writer's case for title.
    // The record starts as Text holding val, so a routine that only validates stores the lowered
    // text: "Font-Weight: BOLD" stores "bold" under "font-weight".
    w.prop = declaration.property.trimmed().toLower();
    w.declared = declaration.value.trimmed();
    w.val = w.declared.toLower();
    w.record.property = w.prop;
    w.record.kind = CssValue::Text;
    w.record.value = w.val;

    const Branch branch = branches().value(w.prop, nullptr);
    if (!branch)
        return refuse(QStringLiteral("The property ") + w.prop + QStringLiteral(" could not be found"));
    // The member pointer is called on this object with the shared working state, and its result
    // becomes the declaration's result.
    return (this->*branch)(w);
}

// ---------------------------------------------------------------------------
// Colour, opacity and background

bool TessoraStyleSheetParse::convertTitle(Working &w)
{
    // The title is the only value stored with its original case.
    w.record.value = w.declared;
    store(QStringLiteral("title"), w.record);
    return true;
}

bool TessoraStyleSheetParse::convertColor(Working &w)
{
    // A value that is not a colour may still be a keyword of the property's row; it is then stored
    // as Text holding the lowered word.
    const QColor colour = parseColor(w.val);
    if (colour.isValid()) {
        w.record.kind = CssValue::Color;
        w.record.value = colour;
    } else if (!isKeyword(w.prop, w.val)) {
        return refuse(QStringLiteral("The property ") + w.prop + QStringLiteral(" value ") + w.val
                      + QStringLiteral(" is not supported by this Rich Text Format"));
    }
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertOpacity(Working &w)
{
    bool ok = false;
    const double opacity = w.val.toDouble(&ok);
    // NaN fails both comparisons, so "nan" is refused along with the rest.
    if (!ok || !(opacity >= 0 && opacity <= 1))
        return refuse(QStringLiteral("The opacity property value must be between 0 and 1"));
    w.record.kind = CssValue::Number;
    w.record.value = opacity;
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertBackgroundColor(Working &w)
{
    // Same acceptance rule as color; only the refusal text differs.
    const QColor colour = parseColor(w.val);
    if (colour.isValid()) {
        w.record.kind = CssValue::Color;
        w.record.value = colour;
    } else if (!isKeyword(w.prop, w.val)) {
        return refuse(invalidValue(w.prop, w.val));
    }
    store(w.prop, w.record);
    return true;
}

// "none", "initial" and "inherit" are accepted as text: the renderer handles
// them, and refusing them would throw away the whole page sheet.
bool TessoraStyleSheetParse::convertBackgroundImage(Working &w)
{
    // Only a value wrapped in url(...) is parsed as an address. A valid address is stored as a Url
    // record, and an invalid one falls through to the refusal.
    if (w.val.startsWith(QLatin1String("url(")) && w.val.endsWith(QLatin1Char(')'))) {
        const QUrl url = parseUrl(w.val);
        if (url.isValid()) {
            w.record.kind = CssValue::Url;
            w.record.value = url;
            store(w.prop, w.record);
            return true;
        }
    } else if (w.val == QLatin1String("none") || w.val == QLatin1String("initial")
               || w.val == QLatin1String("inherit")) {
        store(w.prop, w.record);
        return true;
    }
    return refuse(invalidValue(w.prop, w.val));
}

bool TessoraStyleSheetParse::convertBackgroundRepeat(Working &w)
{
    if (!isKeyword(w.prop, w.val))
        return refuse(invalidValue(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertBackground(Working &w)
{
    // Each word is sorted by kind: colour or "transparent", then a repeat keyword, then an image.
    // Only the first colour and the first image are stored, and later ones are skipped. Once a
    // repeat is stored, though, a second repeat word is judged as an image and refused.
    const QStringList pieces = blankSeparated(w.val);
    if (pieces.first().trimmed().isEmpty())
        return refuse(QStringLiteral("The property ") + w.prop + QStringLiteral(" value is empty"));

    bool colourStored = false;
    bool repeatStored = false;
    bool imageStored = false;
    for (const QString &piece : pieces) {
        const QString part = piece.trimmed();
        const QColor colour = parseColor(part);
        if (colour.isValid() || part == QLatin1String("transparent")) {
            if (colourStored)
                continue;
            w.record.kind = colour.isValid() ? CssValue::Color : CssValue::Text;
            w.record.value = colour.isValid() ? QVariant(colour) : QVariant(part);
            store(QStringLiteral("background-color"), w.record);
            colourStored = true;
        } else if (!repeatStored && isKeyword(QStringLiteral("background-repeat"), part)) {
            w.record.kind = CssValue::Text;
            w.record.value = part;
            store(QStringLiteral("background-repeat"), w.record);
            repeatStored = true;
        } else {
            QUrl url;
            if (part.startsWith(QLatin1String("url("), Qt::CaseInsensitive)
                && part.endsWith(QLatin1Char(')'))) {
                url = parseUrl(part);
            }
            // A word that is neither a colour, a repeat keyword, url(...), none, initial nor
            // inherit refuses the whole shorthand, even after other parts were stored.
            if (!url.isValid() && part != QLatin1String("none") && part != QLatin1String("initial")
                && part != QLatin1String("inherit")) {
                return refuse(QStringLiteral("A background property has an erroneous value"));
            }
            if (imageStored)
                continue;
            w.record.kind = url.isValid() ? CssValue::Url : CssValue::Text;
            w.record.value = url.isValid() ? QVariant(url) : QVariant(part);
            store(QStringLiteral("background-image"), w.record);
            imageStored = true;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Borders: "border" and the single-side shorthands and longhands

bool TessoraStyleSheetParse::convertBorder(Working &w)
{
    // Keywords for every side are checked against the bottom-side rows.
    return convertBorderShorthand(w, sideNames(), QStringLiteral("bottom"));
}

bool TessoraStyleSheetParse::convertBorderSide(Working &w)
{
    // "border-left" gives "left", which is both the only side written and the row its keywords are
    // checked against.
    const QString side = w.prop.mid(int(qstrlen("border-")));
    return convertBorderShorthand(w, QStringList{side}, side);
}

bool TessoraStyleSheetParse::convertBorderShorthand(Working &w, const QStringList &sides,
                                                    const QString &listSide)
{
    const bool allSides = sides.size() > 1;
    const QStringList pieces = blankSeparated(w.val);
    if (pieces.first().trimmed().isEmpty()) {
        if (allSides)
            return refuse(QStringLiteral("The border property has no values"));
        if (w.prop == QLatin1String("border-bottom"))
            return refuse(QStringLiteral("The property border-bottom has no values"));
        return refuse(QStringLiteral("The ") + w.prop + QStringLiteral(" property has no values"));
    }

    const QString partMessage = allSides
        ? QStringLiteral("The border property value ") + w.val + QStringLiteral(" is invalid")
        : invalidValues(w.prop, w.val);
    // Each word picks one aspect and is written for every side in sides. A later word of the same
    // aspect overwrites, so "border: #ff0000 #0000ff" leaves all four colours blue.
    for (const QString &piece : pieces) {
        const QString part = piece.trimmed();
        const QColor colour = parseColor(part);
        QString aspect;
        if (colour.isValid()) {
            w.record.kind = CssValue::Color;
            w.record.value = colour;
            aspect = QStringLiteral("color");
        } else {
            // initial and inherit are filed as colours, so they replace only the colour keys. A px
            // or pt word with a bad number, such as "-1px", gets the width message on border but
            // the general invalid message on a single side.
            w.record.kind = CssValue::Text;
            w.record.value = part;
            if (part == QLatin1String("initial") || part == QLatin1String("inherit"))
                aspect = QStringLiteral("color");
            else if (isKeyword(QStringLiteral("border-") + listSide + QStringLiteral("-style"), part))
                aspect = QStringLiteral("style");
            else if (isKeyword(QStringLiteral("border-") + listSide + QStringLiteral("-width"), part))
                aspect = QStringLiteral("width");
            else if (isPxOrPtLength(part))
                aspect = QStringLiteral("width");
            else if (isPxOrPt(part) && allSides)
                return refuse(QStringLiteral("The property ") + w.prop
                              + QStringLiteral(" has an invalid width value of ") + part);
            else
                return refuse(partMessage);
        }
        // With border, this writes four keys per word, "border-top-color" through
        // "border-left-color" for a colour.
        for (const QString &side : sides)
            store(QStringLiteral("border-") + side + QLatin1Char('-') + aspect, w.record);
    }
    return true;
}

bool TessoraStyleSheetParse::convertBorderSideColor(Working &w)
{
    // Besides colours, only transparent, inherit and initial are accepted, as Text; the keyword
    // table is not consulted.
    const QColor colour = parseColor(w.val);
    if (colour.isValid()) {
        w.record.kind = CssValue::Color;
        w.record.value = colour;
    } else if (w.val != QLatin1String("transparent") && w.val != QLatin1String("inherit")
               && w.val != QLatin1String("initial")) {
        return refuse(invalidValues(w.prop, w.val));
    }
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertBorderSideStyle(Working &w)
{
    if (!isKeyword(w.prop, w.val))
        return refuse(invalidValues(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertBorderSideWidth(Working &w)
{
    // The suffix chooses the test: "2px" must have a non-negative number, and any other text must
    // be a keyword of this property's row, so "50%" is refused unless it is listed there.
    const bool accepted = isPxOrPt(w.val) ? isPxOrPtLength(w.val) : isKeyword(w.prop, w.val);
    if (!accepted)
        return refuse(invalidValues(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

// ---------------------------------------------------------------------------
// Four-side shorthands: "border-color", "border-style", "border-width"

void TessoraStyleSheetParse::storeFourSides(const QString &aspect, const QList<CssValue> &parts)
{
    // Each side takes the record that partForSide picks; callers pass one to four records.
    for (int side = 0; side < 4; ++side) {
        store(QStringLiteral("border-") + sideNames().at(side) + QLatin1Char('-') + aspect,
              parts.at(partForSide(side, parts.size())));
    }
}

bool TessoraStyleSheetParse::convertBorderColor(Working &w)
{
    const QString value = w.val.simplified();
    const QStringList parts = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.first().isEmpty())
        return refuse(QStringLiteral("The property border-color has  no values"));
    // One word gets the singular message, several get the plural.
    const QString message = parts.size() == 1 ? invalidValue(w.prop, value) : invalidValues(w.prop, value);
    if (parts.size() > 4)
        return refuse(message);

    QList<CssValue> records;
    // Each word must be a colour or "transparent", the latter kept as Text. No keyword row is
    // consulted, so "inherit" is refused here although border-top-color accepts it. "#ff0000
    // transparent" gives red top and bottom and transparent right and left.
    for (const QString &part : parts) {
        CssValue record = w.record;
        const QColor colour = parseColor(part);
        if (colour.isValid()) {
            record.kind = CssValue::Color;
            record.value = colour;
        } else if (part == QLatin1String("transparent")) {
            record.value = part;
        } else {
            return refuse(message);
        }
        records.append(record);
    }
    storeFourSides(QStringLiteral("color"), records);
    return true;
}

bool TessoraStyleSheetParse::convertBorderStyle(Working &w)
{
    const QString value = w.val.simplified();
    const QStringList parts = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.first().isEmpty())
        return refuse(QStringLiteral("The property border-style has no values"));
    if (parts.size() > 4)
        return refuse(invalidValues(w.prop, value));

    QList<CssValue> records;
    for (const QString &part : parts) {
        // Every word is checked against the bottom-side row, whichever side it lands on.
        if (!isKeyword(QStringLiteral("border-bottom-style"), part))
            return refuse(invalidValues(w.prop, value));
        CssValue record = w.record;
        record.value = part;
        records.append(record);
    }
    storeFourSides(QStringLiteral("style"), records);
    return true;
}

// Some refusals here set no message, so errorMessage keeps its earlier text;
// nothing shows the message, only the failure counts.
bool TessoraStyleSheetParse::convertBorderWidth(Working &w)
{
    static const QString widthRow = QStringLiteral("border-bottom-width");
    const QString value = w.val.simplified();
    const QStringList parts = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.first().isEmpty())
        return refuse(QStringLiteral("The border-width property has no values"));
    if (parts.size() > 4)
        return false;
    const QString message = invalidValues(w.prop, value);

    // A single word must be a keyword or a valid px/pt length. A px/pt word with a bad number,
    // like "-1px", fails without a message; anything else gets one.
    if (parts.size() == 1) {
        const QString &part = parts.first();
        if (isKeyword(widthRow, part) || isPxOrPtLength(part)) {
            CssValue record = w.record;
            record.value = part;
            storeFourSides(QStringLiteral("width"), {record});
            return true;
        }
        return isPxOrPt(part) ? false : refuse(message);
    }

    // This pass checks only the kind of each word; px/pt numbers are checked while storing. So for
    // "1px -2px" the top and bottom widths are already stored when "-2px" fails.
    for (const QString &part : parts) {
        if (!isKeyword(widthRow, part) && !isPxOrPt(part))
            return refuse(message);
    }
    // Each part goes to the sides that partForSide assigns it: with two parts, index 0 gets top
    // and bottom, and index 1 gets right and left.
    for (int index = 0; index < parts.size(); ++index) {
        QStringList keys;
        for (int side = 0; side < 4; ++side) {
            if (partForSide(side, parts.size()) == index)
                keys.append(QStringLiteral("border-") + sideNames().at(side) + QStringLiteral("-width"));
        }
        if (!storeBorderWidthPart(w, parts.at(index), keys, message))
            return false;
    }
    return true;
}

bool TessoraStyleSheetParse::storeBorderWidthPart(Working &w, const QString &part,
                                                  const QStringList &keys, const QString &message)
{
    CssValue record = w.record;
    record.value = part;
    // A keyword is stored, and a px/pt word is stored only if its number is valid. A word that is
    // neither stores nothing and still succeeds.
    if (isKeyword(QStringLiteral("border-bottom-width"), part)) {
        for (const QString &key : keys)
            store(key, record);
    }
    if (isPxOrPt(part)) {
        if (!isPxOrPtLength(part))
            return refuse(message);
        for (const QString &key : keys)
            store(key, record);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Padding and margin

bool TessoraStyleSheetParse::convertPadding(Working &w)
{
    return convertBoxShorthand(w, QStringLiteral("padding"),
                               QStringLiteral("The padding property has no values"));
}

bool TessoraStyleSheetParse::convertMargin(Working &w)
{
    return convertBoxShorthand(w, QStringLiteral("margin"),
                               QStringLiteral("The property margin has no values"));
}

bool TessoraStyleSheetParse::convertBoxShorthand(Working &w, const QString &family,
                                                 const QString &emptyMessage)
{
    const QString value = w.val.simplified();
    const QStringList parts = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.first().isEmpty())
        return refuse(emptyMessage);
    if (parts.size() > 4)
        return refuse(invalidValues(w.prop, value));
    const QString keywordRow = family + QStringLiteral("-top");
    // Every word must be a non-negative %, px or pt length or a keyword of the family's top-side
    // row, whatever side it lands on.
    for (const QString &part : parts) {
        if (!isLength(part) && !isKeyword(keywordRow, part))
            return refuse(invalidValues(w.prop, value));
    }

    // The single-value padding keeps the declaration's own record; the
    // other forms store records that name no property.
    const bool ownRecord = parts.size() == 1 && family == QLatin1String("padding");
    for (int side = 0; side < 4; ++side) {
        CssValue record;
        if (ownRecord)
            record = w.record;
        record.kind = CssValue::Text;
        // Sides follow partForSide: "10px 5%" gives top and bottom 10px, and right and left 5%.
        record.value = parts.at(partForSide(side, parts.size()));
        store(family + QLatin1Char('-') + sideNames().at(side), record);
    }
    return true;
}

bool TessoraStyleSheetParse::convertPaddingSide(Working &w)
{
    // The same tests as the shorthand's words, checked against this side's own row.
    if (!isLength(w.val) && !isKeyword(w.prop, w.val))
        return refuse(invalidValue(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertMarginSide(Working &w)
{
    // Negative lengths such as "-5px" are refused because isLength requires a non-negative number;
    // the two refusals below differ only in their text.
    if (isLength(w.val) || isKeyword(w.prop, w.val)) {
        store(w.prop, w.record);
        return true;
    }
    if (w.val.endsWith(QLatin1Char('%')) || isPxOrPt(w.val))
        return refuse(invalidValue(w.prop, w.val));
    return refuse(QStringLiteral("The property ") + w.prop + QStringLiteral(" has  an invalid value of ")
                  + w.val);
}

// ---------------------------------------------------------------------------
// Size, float and vertical alignment

bool TessoraStyleSheetParse::convertFloat(Working &w)
{
    if (!isKeyword(w.prop, w.val))
        return refuse(invalidValue(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertSize(Working &w)
{
    // The value's form picks the test: "50%" needs a non-negative number, "12pt" a valid px/pt
    // length, and anything else a keyword of this property's row. vertical-align takes the same
    // path as height and width.
    if (w.val.endsWith(QLatin1Char('%'))) {
        if (!isNonNegativeNumber(w.val.chopped(1)))
            return refuse(invalidValue(w.prop, w.val));
    } else if (isPxOrPt(w.val)) {
        if (!isPxOrPtLength(w.val)) {
            return refuse(QStringLiteral("The property ") + w.prop
                          + QStringLiteral(" has  an invalid value of ") + w.val);
        }
    } else if (!isKeyword(w.prop, w.val)) {
        return refuse(invalidValues(w.prop, w.val));
    }
    store(w.prop, w.record);
    return true;
}

// ---------------------------------------------------------------------------
// Text and font

bool TessoraStyleSheetParse::convertLengthOrKeyword(Working &w)
{
    const QString message = w.prop == QLatin1String("font-size") ? invalidValues(w.prop, w.val)
                                                                 : invalidValue(w.prop, w.val);
    bool accepted = false;
    // Per-property limits apply. word-spacing has no percent path, so "5%" is looked up as a
    // keyword. text-indent refuses any percent, letter-spacing refuses any px or pt, and font-size
    // gets the plural message.
    if (w.prop != QLatin1String("word-spacing") && w.val.endsWith(QLatin1Char('%')))
        accepted = w.prop != QLatin1String("text-indent") && isNonNegativeNumber(w.val.chopped(1));
    else if (isPxOrPt(w.val))
        accepted = w.prop != QLatin1String("letter-spacing") && isPxOrPtLength(w.val);
    else
        accepted = isKeyword(w.prop, w.val);
    if (!accepted)
        return refuse(message);
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertKeyword(Working &w)
{
    if (!isKeyword(w.prop, w.val))
        return refuse(invalidValue(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertDecorationColor(Working &w)
{
    // Only a colour is accepted; no keyword row is consulted.
    const QColor colour = parseColor(w.val);
    if (!colour.isValid())
        return refuse(invalidValue(w.prop, w.val));
    w.record.kind = CssValue::Color;
    w.record.value = colour;
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertFontFamily(Working &w)
{
    // No check is made: any text other than initial or inherit becomes a family list, and an empty
    // value becomes an empty list.
    if (w.val != QLatin1String("initial") && w.val != QLatin1String("inherit")) {
        w.record.kind = CssValue::FontFamilyList;
        w.record.value = fontFamilyList(w.val);
    }
    store(w.prop, w.record);
    return true;
}

// The parts come in the fixed order style, variant, weight, size, family,
// each optional; whatever no earlier part takes becomes the family list.
bool TessoraStyleSheetParse::convertFont(Working &w)
{
    if (w.val.isEmpty())
        return refuse(QStringLiteral("The  property font has no values"));

    QString rest = w.val;
    // take stores the word under key as Text and drops the first word of rest, so it is called
    // only with that first word.
    auto take = [&](const QString &key, const QString &word) {
        CssValue record = w.record;
        record.kind = CssValue::Text;
        record.value = word;
        store(key, record);
        rest = afterFirstWord(rest);
    };

    // Style, variant and weight are each tried once, in that order, on the current first word; a
    // word that no row lists stays for the next test.
    for (const char *key : {"font-style", "font-variant", "font-weight"}) {
        const QString word = firstWord(rest);
        if (isKeyword(QLatin1String(key), word))
            take(QLatin1String(key), word);
    }

    const QString size = firstWord(rest);
    // A '%' suffix is one character long, px or pt two. A size with a unit must have a
    // non-negative number, or the whole font is refused with the remaining text in the message, as
    // "-2px arial" is.
    const int unitLength = size.endsWith(QLatin1Char('%')) ? 1 : (isPxOrPt(size) ? 2 : 0);
    if (unitLength > 0) {
        if (!isNonNegativeNumber(size.chopped(unitLength)))
            return refuse(invalidValues(w.prop, rest));
        take(QStringLiteral("font-size"), size);
    } else if (isKeyword(QStringLiteral("font-size"), size)) {
        // A keyword size is taken like a unit one; a word that is neither stays in rest and joins
        // the family text.
        take(QStringLiteral("font-size"), size);
    }

    if (rest == QLatin1String("initial") || rest == QLatin1String("inherit")) {
        store(QStringLiteral("font-family"), w.record);
        return true;
    }
    // What is left is split at commas. When "12px" is no style, variant or weight keyword, "12px
    // arial, serif" stores font-size "12px" and the families "arial" and "serif". If nothing is
    // left, no font-family is stored.
    const QStringList families = fontFamilyList(rest);
    if (!families.isEmpty()) {
        w.record.kind = CssValue::FontFamilyList;
        w.record.value = families;
        store(QStringLiteral("font-family"), w.record);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Tables, lists and page breaks

bool TessoraStyleSheetParse::convertBorderSpacing(Working &w)
{
    // Split at single spaces without simplifying, so any inner blank, even a doubled one, counts
    // as a second value and is refused.
    const QStringList parts = w.val.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.first().trimmed().isEmpty())
        return refuse(QStringLiteral("The border-spacing property has no value"));
    if (parts.size() > 1)
        return refuse(QStringLiteral("RTF only allows a single border spacing value"));
    const QString part = parts.first().trimmed();
    // A px or pt word needs a valid non-negative number; any other word must be a keyword of this
    // property's row.
    const bool accepted = isPxOrPt(part) ? isPxOrPtLength(part) : isKeyword(w.prop, part);
    if (!accepted)
        return refuse(invalidValue(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertCounterReset(Working &w)
{
    bool isNumber = false;
    // A keyword or a non-negative integer is accepted: "3" passes, while "-1" and "2.5" are
    // refused unless listed as keywords.
    const int number = w.val.toInt(&isNumber, 10);
    if (!isKeyword(w.prop, w.val) && !(isNumber && number >= 0))
        return refuse(invalidValue(w.prop, w.val));
    store(w.prop, w.record);
    return true;
}

bool TessoraStyleSheetParse::convertListStyle(Working &w)
{
    if (w.val.isEmpty())
        return refuse(QStringLiteral("The list-style property has no value"));

    QString rest = w.val;
    // Type and position are each tried once, in that order, on the first word. Whatever then
    // remains is stored as the image only if it is entirely a keyword of that row; otherwise it is
    // dropped without a refusal.
    for (const char *key : {"list-style-type", "list-style-position"}) {
        const QString word = firstWord(rest);
        if (isKeyword(QLatin1String(key), word)) {
            CssValue record = w.record;
            record.value = word;
            store(QLatin1String(key), record);
            rest = afterFirstWord(rest);
        }
    }
    if (isKeyword(QStringLiteral("list-style-image"), rest)) {
        w.record.value = rest;
        store(QStringLiteral("list-style-image"), w.record);
    }
    return true;
}
