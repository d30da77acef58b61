/*
 * Builds the help side's markup tables from constant rows: each element row gives a tag its fixed
 * id and category, and each entity row gives a reference name its first and, when nonzero, second
 * code point. Each builder fills one container from those rows. Each public accessor keeps its
 * result in a function-local static and returns a reference, so every caller shares one table. A
 * namespace-scope initialiser calls all five accessors, and a caller that comes earlier gets the
 * table built on its own first call.
 */
#include "tessorartfeditdata.h"

#include "htmlentityrows.h"

#include <iterator>

namespace {

// One row ties a tag name to its id and its category; both id-keyed tables are read from these
// same rows, so a tag's id always finds its category.
struct ElementRow
{
    const char *tag;
    int id;
    ElementCategory category;
};

// The supported tags, in alphabetical order. The ids are fixed numbers, not
// positions: the renderer dispatches on them, so the gaps (36, 44) stay.
constexpr ElementRow elementRows[] = {
    {"a", 2, ElementCategory::Inline},
    {"address", 10, ElementCategory::Paragraph},
    {"b", 8, ElementCategory::Inline},
    {"big", 5, ElementCategory::Inline},
    {"blockquote", 35, ElementCategory::Block},
    {"body", 1, ElementCategory::Body},
    {"br", 30, ElementCategory::Inline},
    {"caption", 52, ElementCategory::Table},
    {"center", 20, ElementCategory::Block},
    {"cite", 9, ElementCategory::Inline},
    {"code", 25, ElementCategory::Inline},
    {"dd", 41, ElementCategory::Block},
    {"dfn", 12, ElementCategory::Inline},
    {"div", 37, ElementCategory::Block},
    {"dl", 39, ElementCategory::Block},
    {"dt", 40, ElementCategory::Block},
    {"em", 3, ElementCategory::Inline},
    {"font", 21, ElementCategory::Inline},
    {"h1", 13, ElementCategory::Block},
    {"h2", 14, ElementCategory::Block},
    {"h3", 15, ElementCategory::Block},
    {"h4", 16, ElementCategory::Block},
    {"h5", 17, ElementCategory::Block},
    {"h6", 18, ElementCategory::Block},
    {"hr", 31, ElementCategory::Block},
    {"i", 4, ElementCategory::Inline},
    {"img", 29, ElementCategory::Inline},
    {"kbd", 27, ElementCategory::Inline},
    {"li", 24, ElementCategory::List},
    {"ol", 23, ElementCategory::List},
    {"p", 19, ElementCategory::Paragraph},
    {"pre", 34, ElementCategory::Block},
    {"s", 43, ElementCategory::Inline},
    {"samp", 28, ElementCategory::Inline},
    {"small", 6, ElementCategory::Inline},
    {"span", 38, ElementCategory::Inline},
    {"strong", 7, ElementCategory::Inline},
    {"sub", 32, ElementCategory::Inline},
    {"sup", 33, ElementCategory::Inline},
    {"table", 45, ElementCategory::Table},
    {"tbody", 50, ElementCategory::Table},
    {"td", 47, ElementCategory::Table},
    {"tfoot", 51, ElementCategory::Table},
    {"th", 48, ElementCategory::Table},
    {"thead", 49, ElementCategory::Table},
    {"tr", 46, ElementCategory::Table},
    {"tt", 26, ElementCategory::Inline},
    {"u", 42, ElementCategory::Inline},
    {"ul", 22, ElementCategory::List},
    {"var", 11, ElementCategory::Inline},
};

// Keys are the row literals as written, all lower case, so a lookup must lower-case the name
// first. QHash::insert replaces, so a repeated tag would keep its last row's id.
QHash<QString, int> buildElementIds()
{
    QHash<QString, int> hash;
    hash.reserve(int(std::size(elementRows)));
    for (const ElementRow &row : elementRows)
        hash.insert(QString::fromLatin1(row.tag), row.id);
    return hash;
}

// Keyed by id: two rows sharing an id would leave only the later row's category.
QHash<int, ElementCategory> buildElementCategories()
{
    QHash<int, ElementCategory> hash;
    hash.reserve(int(std::size(elementRows)));
    for (const ElementRow &row : elementRows)
        hash.insert(row.id, row.category);
    return hash;
}

// A plain list apart from the element rows: area, col, input and isindex have no id here, yet they
// still count as void.
QStringList buildVoidElements()
{
    return QStringList{QStringLiteral("area"), QStringLiteral("br"),    QStringLiteral("col"),
                       QStringLiteral("hr"),   QStringLiteral("img"),   QStringLiteral("input"),
                       QStringLiteral("isindex")};
}

// Every entity row goes in, name to first code point; reserving the row count avoids rehashing
// while filling.
QHash<QString, int> buildEntityCodePoints()
{
    QHash<QString, int> hash;
    hash.reserve(int(htmlEntityRowCount));
    for (const HtmlEntityRow &row : htmlEntityRows)
        hash.insert(QString::fromLatin1(row.name), row.first);
    return hash;
}

// A second code point of 0 marks a one-character reference, so only two-character references get
// an entry here. decodeEntities checks this table only after a name was found in the
// first-code-point table.
QHash<QString, int> buildEntitySecondCodePoints()
{
    QHash<QString, int> hash;
    hash.reserve(int(htmlEntityRowCountWithSecond));
    for (const HtmlEntityRow &row : htmlEntityRows) {
        if (row.second != 0)
            hash.insert(QString::fromLatin1(row.name), row.second);
    }
    return hash;
}

} // namespace

// Function-local statics: built on first use and destroyed at exit in the
// reverse order of construction.
const QHash<QString, int> &TessoraRTFEditData::elementIds()
{
    static const QHash<QString, int> table = buildElementIds();
    return table;
}

const QHash<int, ElementCategory> &TessoraRTFEditData::elementCategories()
{
    static const QHash<int, ElementCategory> table = buildElementCategories();
    return table;
}

const QStringList &TessoraRTFEditData::voidElements()
{
    static const QStringList table = buildVoidElements();
    return table;
}

const QHash<QString, int> &TessoraRTFEditData::entityCodePoints()
{
    static const QHash<QString, int> table = buildEntityCodePoints();
    return table;
}

const QHash<QString, int> &TessoraRTFEditData::entitySecondCodePoints()
{
    static const QHash<QString, int> table = buildEntitySecondCodePoints();
    return table;
}

namespace {

// Builds all five before main(), in this order, so none is built lazily
// while help pages render.
[[maybe_unused]] const bool markupTablesBuilt = [] {
    TessoraRTFEditData::elementIds();
    TessoraRTFEditData::elementCategories();
    TessoraRTFEditData::voidElements();
    TessoraRTFEditData::entityCodePoints();
    TessoraRTFEditData::entitySecondCodePoints();
    // The bool's value is never read; declaring it only runs the lambda during static
    // initialisation of this file.
    return true;
}();

} // namespace
