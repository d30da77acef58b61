/*
 * Builds the program's four read-only HTML tables and hands out each one through an accessor that
 * owns it as a function-local static. Two maps come from the same htmlEntityRows array: one maps
 * every reference name to its first code point, and the other maps only two-code-point names to
 * their second one. The element names and the special characters are literal lists. A
 * namespace-scope flag calls every accessor during static initialisation, so later calls only
 * return what is already built.
 */
#include "htmltables.h"

#include "htmlentityrows.h"

namespace {

QMap<QString, int> buildEntityCodePoints()
{
    QMap<QString, int> map;
    // QMap::insert replaces an existing key, so if a name appeared twice in htmlEntityRows, the
    // later row's code point would be the one kept.
    for (const HtmlEntityRow &row : htmlEntityRows)
        map.insert(QString::fromLatin1(row.name), row.first);
    return map;
}

QMap<QString, int> buildEntitySecondCodePoints()
{
    QMap<QString, int> map;
    for (const HtmlEntityRow &row : htmlEntityRows) {
        // A second field of 0 means the row has no second code point, and such a row gets no entry
        // here. Callers can therefore use contains() on this map to tell a two-code-point
        // reference from a one-code-point one.
        if (row.second != 0)
            map.insert(QString::fromLatin1(row.name), row.second);
    }
    return map;
}

QStringList buildElementNames()
{
    // The literals are in ascending order, three per row over 36 rows, giving 108 names.
    // QStringList keeps this order, so a name added out of place changes the order every reader
    // sees.
    return QStringList{
        QStringLiteral("a"),        QStringLiteral("abbr"),     QStringLiteral("address"),
        QStringLiteral("area"),     QStringLiteral("article"),  QStringLiteral("aside"),
        QStringLiteral("audio"),    QStringLiteral("b"),        QStringLiteral("base"),
        QStringLiteral("bdi"),      QStringLiteral("bdo"),      QStringLiteral("blockquote"),
        QStringLiteral("body"),     QStringLiteral("br"),       QStringLiteral("button"),
        QStringLiteral("canvas"),   QStringLiteral("caption"),  QStringLiteral("cite"),
        QStringLiteral("code"),     QStringLiteral("col"),      QStringLiteral("colgroup"),
        QStringLiteral("command"),  QStringLiteral("datalist"), QStringLiteral("dd"),
        QStringLiteral("del"),      QStringLiteral("details"),  QStringLiteral("dfn"),
        QStringLiteral("dialog"),   QStringLiteral("div"),      QStringLiteral("dl"),
        QStringLiteral("dt"),       QStringLiteral("em"),       QStringLiteral("embed"),
        QStringLiteral("fieldset"), QStringLiteral("figcaption"), QStringLiteral("figure"),
        QStringLiteral("footer"),   QStringLiteral("form"),     QStringLiteral("h1"),
        QStringLiteral("h2"),       QStringLiteral("h3"),       QStringLiteral("h4"),
        QStringLiteral("h5"),       QStringLiteral("h6"),       QStringLiteral("head"),
        QStringLiteral("header"),   QStringLiteral("hr"),       QStringLiteral("html"),
        QStringLiteral("i"),        QStringLiteral("iframe"),   QStringLiteral("img"),
        QStringLiteral("input"),    QStringLiteral("ins"),      QStringLiteral("kbd"),
        QStringLiteral("keygen"),   QStringLiteral("label"),    QStringLiteral("legend"),
        QStringLiteral("li"),       QStringLiteral("link"),     QStringLiteral("map"),
        QStringLiteral("mark"),     QStringLiteral("menu"),     QStringLiteral("meta"),
        QStringLiteral("meter"),    QStringLiteral("nav"),      QStringLiteral("noscript"),
        QStringLiteral("object"),   QStringLiteral("ol"),       QStringLiteral("optgroup"),
        QStringLiteral("option"),   QStringLiteral("output"),   QStringLiteral("p"),
        QStringLiteral("param"),    QStringLiteral("pre"),      QStringLiteral("progress"),
        QStringLiteral("q"),        QStringLiteral("rp"),       QStringLiteral("rt"),
        QStringLiteral("ruby"),     QStringLiteral("s"),        QStringLiteral("samp"),
        QStringLiteral("script"),   QStringLiteral("section"),  QStringLiteral("select"),
        QStringLiteral("small"),    QStringLiteral("source"),   QStringLiteral("span"),
        QStringLiteral("strong"),   QStringLiteral("style"),    QStringLiteral("sub"),
        QStringLiteral("summary"),  QStringLiteral("sup"),      QStringLiteral("table"),
        QStringLiteral("tbody"),    QStringLiteral("td"),       QStringLiteral("textarea"),
        QStringLiteral("tfoot"),    QStringLiteral("th"),       QStringLiteral("thead"),
        QStringLiteral("time"),     QStringLiteral("title"),    QStringLiteral("tr"),
        QStringLiteral("track"),    QStringLiteral("u"),        QStringLiteral("ul"),
        QStringLiteral("var"),      QStringLiteral("video"),    QStringLiteral("wbr"),
    };
}

QStringList buildSpecialChars()
{
    return QStringList{QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("&")};
}

} // namespace

// Function-local statics: built on first use, so no other file's static
// initialiser can read them unbuilt; destroyed at exit in reverse order of
// construction.
const QMap<QString, int> &htmlEntityCodePoints()
{
    // C++ runs a function-local static's initialiser exactly once, even if two threads make the
    // first call at the same moment. The copy built here is the only one, and every caller shares
    // it through the returned reference.
    static const QMap<QString, int> table = buildEntityCodePoints();
    return table;
}

const QMap<QString, int> &htmlEntitySecondCodePoints()
{
    // This map is built from the rows directly, not from the first map, so neither table depends
    // on the other having been built.
    static const QMap<QString, int> table = buildEntitySecondCodePoints();
    return table;
}

const QStringList &htmlElementNames()
{
    static const QStringList table = buildElementNames();
    return table;
}

const QStringList &htmlSpecialChars()
{
    static const QStringList table = buildSpecialChars();
    return table;
}

namespace {

// Builds all four before main(), in this order, so none is built lazily
// while the program runs.
[[maybe_unused]] const bool htmlTablesBuilt = [] {
    // The lambda runs during this file's static initialisation. If another file's initialiser
    // calls an accessor earlier, that call builds the table and the call here only returns it.
    htmlEntityCodePoints();
    htmlEntitySecondCodePoints();
    htmlElementNames();
    htmlSpecialChars();
    // The flag's value is never read. It exists only to give the lambda's calls a place to run,
    // and [[maybe_unused]] keeps the compiler from warning about it.
    return true;
}();

} // namespace
