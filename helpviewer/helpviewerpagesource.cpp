#include "helpviewerpagesource.h"

#include "helpviewerwalk.h"
#include "tessorartfutils.h"

#include <QHash>

namespace {

constexpr uint replacementCharacter = 0xFFFD;

// The characters XML allows in a document.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

int digitValue(QChar c, int base)
{
    const ushort u = c.unicode();
    int digit = -1;
    if (u >= '0' && u <= '9')
        digit = u - '0';
    else if (u >= 'a' && u <= 'f')
        digit = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        digit = u - 'A' + 10;
    return digit < base ? digit : -1;
}

// The code point of the numeric reference "&#...;" at `at`, and in `end` the
// offset after its ";"; -1 when no well-written one stands there, which the
// parser then reports itself. Numbers past U+10FFFF read as U+110000.
qint64 numericReference(const QString &page, int at, int *end)
{
    int p = at + 2;
    int base = 10;
    if (p < page.size() && page.at(p) == QLatin1Char('x')) {
        base = 16;
        ++p;
    }
    const int digits = p;
    qint64 value = 0;
    while (p < page.size() && digitValue(page.at(p), base) >= 0) {
        value = qMin<qint64>(value * base + digitValue(page.at(p), base), 0x110000);
        ++p;
    }
    if (p == digits || p >= page.size() || page.at(p) != QLatin1Char(';'))
        return -1;
    *end = p + 1;
    return value;
}

// The offset just after the first `end` at or after `from`, or the page's
// end when none comes.
int after(const QString &page, int from, QLatin1String end)
{
    const int found = page.indexOf(end, from);
    return found < 0 ? page.size() : found + end.size();
}

// The replacement text of an entity's quoted value: its character
// references read, its entity references left for where it is named.
QString replacementText(QStringView value)
{
    QString text;
    text.reserve(value.size());
    const QString written = value.toString();
    for (int p = 0; p < written.size();) {
        int end = 0;
        const qint64 codePoint = written.at(p) == QLatin1Char('&') && p + 1 < written.size()
                                         && written.at(p + 1) == QLatin1Char('#')
                                     ? numericReference(written, p, &end)
                                     : -1;
        if (codePoint < 0 || codePoint > 0x10FFFF) {
            text += written.at(p++);
            continue;
        }
        const char32_t character = char32_t(codePoint);
        text += QString::fromUcs4(&character, 1);
        p = end;
    }
    return text;
}

// The internal general entity "<!ENTITY name 'value'>" declared at `at`,
// into `entities`; a parameter or external entity is none.
void readEntity(const QString &page, int at, QHash<QString, QString> *entities)
{
    int p = at + 8; // after "<!ENTITY"
    const auto skipSpace = [&] {
        while (p < page.size() && page.at(p).isSpace())
            ++p;
    };
    skipSpace();
    if (p >= page.size() || page.at(p) == QLatin1Char('%'))
        return;
    const int nameStart = p;
    while (p < page.size() && !page.at(p).isSpace() && page.at(p) != QLatin1Char('>')
           && page.at(p) != QLatin1Char('"') && page.at(p) != QLatin1Char('\''))
        ++p;
    const QString name = page.mid(nameStart, p - nameStart);
    skipSpace();
    if (name.isEmpty() || p >= page.size()
        || (page.at(p) != QLatin1Char('"') && page.at(p) != QLatin1Char('\'')))
        return;
    const int close = page.indexOf(page.at(p), p + 1);
    if (close < 0)
        return;
    // The first declaration of a name is the one the parser keeps.
    if (!entities->contains(name))
        entities->insert(name, replacementText(QStringView(page).mid(p + 1, close - p - 1)));
}

// Where a declaration that starts at `at` ("<!DOCTYPE ...", "<!ENTITY ...")
// ends. A document type declaration may hold an internal subset in
// brackets, whose declarations hold ">" and whose quoted values, comments
// and processing instructions may hold "]" too. The internal general
// entities it declares go into `entities`, when given.
int declarationEnd(const QString &page, int at, QHash<QString, QString> *entities)
{
    bool subset = false;
    int p = at + 2;
    while (p < page.size()) {
        const QChar c = page.at(p);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int close = page.indexOf(c, p + 1);
            p = close < 0 ? page.size() : close + 1;
        } else if (subset && QStringView(page).mid(p).startsWith(QLatin1String("<!--"))) {
            p = after(page, p + 4, QLatin1String("-->"));
        } else if (subset && QStringView(page).mid(p).startsWith(QLatin1String("<?"))) {
            p = after(page, p + 2, QLatin1String("?>"));
        } else if (subset && entities && QStringView(page).mid(p).startsWith(QLatin1String("<!ENTITY"))) {
            readEntity(page, p, entities);
            p += 8;
        } else if (c == QLatin1Char('[') && !subset) {
            subset = true;
            ++p;
        } else if (c == QLatin1Char(']') && subset) {
            subset = false;
            ++p;
        } else if (c == QLatin1Char('>') && !subset) {
            return p + 1;
        } else {
            ++p;
        }
    }
    return page.size();
}

// Where a piece of markup that holds no references ends: a comment, a
// CDATA section, a processing instruction or a declaration that starts at
// `at`; -1 when none starts there.
int markupWithoutReferencesEnd(const QString &page, int at)
{
    struct Piece
    {
        const char *start;
        const char *end;
    };
    static const Piece pieces[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (const Piece &piece : pieces) {
        const QLatin1String start(piece.start);
        if (QStringView(page).mid(at).startsWith(start)) {
            const QLatin1String end(piece.end);
            const int found = page.indexOf(end, at + start.size());
            return found < 0 ? page.size() : found + end.size();
        }
    }
    if (QStringView(page).mid(at).startsWith(QLatin1String("<!")))
        return declarationEnd(page, at, nullptr);
    return -1;
}

void placeOf(const QString &page, int at, HelpViewerPageSource::BadReference *bad)
{
    const int lineStart = page.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    bad->line = int(QStringView(page).left(at).count(QLatin1Char('\n'))) + 1;
    bad->column = at - lineStart + 1;
}

// Characters a shown page may not hold become U+FFFD, so that the page
// that shows them is well-formed.
QString xmlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
        } else {
            out += isXmlChar(c.unicode()) && !c.isSurrogate() ? c : QChar(replacementCharacter);
        }
    }
    return out;
}

QString collapsed(const QString &text)
{
    QString out;
    bool space = false;
    for (const QChar c : text) {
        if (c.isSpace() && c != QChar(0x00A0)) {
            space = true;
            continue;
        }
        if (space && !out.isEmpty())
            out += QLatin1Char(' ');
        space = false;
        out += c;
    }
    return out;
}

// The first offset from `from` on, before `end`, outside quoted values
// ("..." or '...') where `stops` holds; `end` when there is none.
template <typename Stop>
int firstOutsideQuotes(const QString &page, int from, int end, Stop stops)
{
    QChar quote;
    for (int p = from; p < end; ++p) {
        const QChar c = page.at(p);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (stops(p)) {
            return p;
        }
    }
    return end;
}

// The offset of the ">" that closes the markup whose inside starts at
// `from`, or the page's size when none does: a ">" inside a quoted value
// does not close it. `equals`, when given, counts the "=" outside quoted
// values.
int closingBracket(const QString &page, int from, int *equals = nullptr)
{
    return firstOutsideQuotes(page, from, page.size(), [&](int p) {
        if (equals && page.at(p) == QLatin1Char('='))
            ++*equals;
        return page.at(p) == QLatin1Char('>');
    });
}

// The name of the tag at `at` (lower case) and where the tag ends; an
// empty name when no tag starts there.
struct Tag
{
    QString name;
    bool end = false;
    bool empty = false; // written "<name/>"
    int after = 0;
};

Tag tagAt(const QString &page, int at)
{
    Tag tag;
    int p = at + 1;
    if (p < page.size() && page.at(p) == QLatin1Char('/')) {
        tag.end = true;
        ++p;
    }
    if (p >= page.size() || !isAsciiLetter(page.at(p)))
        return tag;
    const int nameStart = p;
    while (p < page.size() && (page.at(p).isLetterOrNumber() || page.at(p) == QLatin1Char(':')
                               || page.at(p) == QLatin1Char('-') || page.at(p) == QLatin1Char('_')))
        ++p;
    const QString name = page.mid(nameStart, p - nameStart).toLower();
    p = closingBracket(page, p);
    if (p >= page.size())
        return tag; // never closed: the rest reads as text
    tag.name = name;
    tag.empty = page.at(p - 1) == QLatin1Char('/');
    tag.after = p + 1;
    return tag;
}

} // namespace

bool HelpViewerPageSource::writeSupplementaryReferences(QString &page, BadReference *bad)
{
    QString out;
    int copied = 0;
    int at = 0;
    while (at < page.size()) {
        const QChar c = page.at(at);
        if (c == QLatin1Char('<')) {
            const int end = markupWithoutReferencesEnd(page, at);
            at = end < 0 ? at + 1 : end;
            continue;
        }
        if (c != QLatin1Char('&') || at + 1 >= page.size() || page.at(at + 1) != QLatin1Char('#')) {
            ++at;
            continue;
        }
        int end = 0;
        const qint64 codePoint = numericReference(page, at, &end);
        if (codePoint < 0) {
            ++at;
            continue;
        }
        if (!isXmlChar(uint(codePoint))) {
            bad->reference = page.mid(at, end - at);
            placeOf(page, at, bad);
            return false;
        }
        if (codePoint > 0xFFFF) {
            if (out.isNull())
                out.reserve(page.size());
            out.append(QStringView(page).mid(copied, at - copied));
            const char32_t supplementary = char32_t(codePoint);
            out += QString::fromUcs4(&supplementary, 1);
            copied = end;
        }
        at = end;
    }
    if (!out.isNull()) {
        out.append(QStringView(page).mid(copied));
        page = out;
    }
    return true;
}

namespace {

// The declaration "<!ENTITY name SYSTEM ...>" or "<!ENTITY name PUBLIC ...>"
// at `at`, up to `end`, as one whose text is `text`; the name in `name`.
// False for any other declaration: an internal, a parameter or an unparsed
// (NDATA) entity.
bool externalEntity(const QString &page, int at, int end, QString *name)
{
    int p = at + 8; // after "<!ENTITY"
    const auto skipSpace = [&] {
        while (p < end && page.at(p).isSpace())
            ++p;
    };
    skipSpace();
    if (p >= end || page.at(p) == QLatin1Char('%'))
        return false;
    const int nameStart = p;
    while (p < end && !page.at(p).isSpace() && page.at(p) != QLatin1Char('>'))
        ++p;
    *name = page.mid(nameStart, p - nameStart);
    skipSpace();
    const QStringView rest = QStringView(page).mid(p, end - p);
    if (!rest.startsWith(QLatin1String("SYSTEM")) && !rest.startsWith(QLatin1String("PUBLIC")))
        return false;
    // NDATA outside the quoted identifiers makes it unparsed.
    const int ndata = firstOutsideQuotes(page, p, end, [&](int q) {
        return QStringView(page).mid(q, end - q).startsWith(QLatin1String("NDATA"));
    });
    return ndata == end && !name->isEmpty();
}

// Where the declaration at `at` ends, after its ">", its quoted values
// skipped.
int markupDeclarationEnd(const QString &page, int at)
{
    return qMin(closingBracket(page, at + 2) + 1, int(page.size()));
}

// An entity value whose text is `text`: each character as a reference
// whose own "&" is written as a reference, since the parser reads the
// references of an entity's value once where it is declared and once more
// where the entity is named.
QString entityValueFor(const QString &text)
{
    QString value;
    for (const uint c : text.toUcs4())
        value += QStringLiteral("&#38;#%1;").arg(c);
    return value;
}

} // namespace

namespace {

// Where the page's document type declaration starts, before its first
// element; -1 when it has none.
int doctypeStart(const QString &page)
{
    int at = 0;
    while (true) {
        at = page.indexOf(QLatin1Char('<'), at);
        if (at < 0)
            return -1;
        const QStringView rest = QStringView(page).mid(at);
        if (rest.startsWith(QLatin1String("<!DOCTYPE")))
            return at;
        if (rest.startsWith(QLatin1String("<!--")))
            at = after(page, at + 4, QLatin1String("-->"));
        else if (rest.startsWith(QLatin1String("<?")))
            at = after(page, at + 2, QLatin1String("?>"));
        else
            return -1;
    }
}

// No more text than this is put in for the entities a page names, however
// often they name one another.
constexpr int expansionBudget = 1 << 20;

// Appends `text` to `out` with the references to `entities` in its
// content replaced by their text, nested at most `nesting` deep.
void appendExpanded(const QString &text, const QHash<QString, QString> &entities, int nesting, QString &out)
{
    int copied = 0;
    int at = 0;
    while (at < text.size() && out.size() < expansionBudget) {
        const QChar c = text.at(at);
        if (c == QLatin1Char('<')) {
            int end = markupWithoutReferencesEnd(text, at);
            if (end < 0) {
                const int tagEnd = tagAt(text, at).after;
                end = tagEnd > at ? tagEnd : at + 1;
            }
            at = end;
            continue;
        }
        const int semicolon = c == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), at + 1) : -1;
        const auto entity = semicolon > at + 1 && nesting > 0
                                ? entities.constFind(text.mid(at + 1, semicolon - at - 1))
                                : entities.cend();
        if (entity == entities.cend()) {
            ++at;
            continue;
        }
        out.append(QStringView(text).mid(copied, at - copied));
        appendExpanded(*entity, entities, nesting - 1, out);
        at = copied = semicolon + 1;
    }
    out.append(QStringView(text).mid(copied, qMin(at, int(text.size())) - copied));
}

// The page with the references to the internal entities its document type
// declaration gives replaced by their text, as the parser would read it.
QString withEntitiesExpanded(const QString &page)
{
    const int doctype = doctypeStart(page);
    if (doctype < 0)
        return page;
    QHash<QString, QString> entities;
    const int end = declarationEnd(page, doctype, &entities);
    if (entities.isEmpty())
        return page;
    QString expanded = page.left(end);
    appendExpanded(page.mid(end), entities, 2000, expanded);
    return expanded;
}

} // namespace

void HelpViewerPageSource::writeExternalEntitiesAsText(QString &page)
{
    // The document type declaration comes before the first element.
    const int declaration = doctypeStart(page);
    if (declaration < 0)
        return;
    const int end = declarationEnd(page, declaration, nullptr);
    // Up to the internal subset, past the quoted identifiers of an
    // external one.
    int p = firstOutsideQuotes(page, declaration + 9, end, [&](int q) { return page.at(q) == QLatin1Char('['); });
    QString out;
    int copied = 0;
    while (++p < end) {
        const QChar c = page.at(p);
        const QStringView rest = QStringView(page).mid(p, end - p);
        if (c == QLatin1Char(']'))
            break;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int close = page.indexOf(c, p + 1);
            p = close < 0 ? end : close;
        } else if (rest.startsWith(QLatin1String("<!--"))) {
            p = after(page, p + 4, QLatin1String("-->")) - 1;
        } else if (rest.startsWith(QLatin1String("<?"))) {
            p = after(page, p + 2, QLatin1String("?>")) - 1;
        } else if (rest.startsWith(QLatin1String("<!"))) {
            const int declarationEnd = markupDeclarationEnd(page, p);
            QString name;
            if (rest.startsWith(QLatin1String("<!ENTITY"))
                && externalEntity(page, p, declarationEnd, &name)) {
                out.append(QStringView(page).mid(copied, p - copied));
                out += QStringLiteral("<!ENTITY ") + name + QStringLiteral(" \"")
                       + entityValueFor(TessoraRTFUtils::decodeEntities(QLatin1Char('&') + name + QLatin1Char(';')))
                       + QStringLiteral("\">");
                copied = declarationEnd;
            }
            p = declarationEnd - 1;
        }
    }
    if (copied > 0) {
        out.append(QStringView(page).mid(copied));
        page = out;
    }
}

namespace {

// Counts how deep a page's elements nest, and the most attributes one of
// them has, as the parser will build them: the elements of an entity's
// text nest where the entity is named.
class TagCounter
{
public:
    TagCounter(int depthLimit, int attributeLimit)
        : depthLimit(depthLimit)
        , attributeLimit(attributeLimit)
    {
    }

    // The depth `text` reaches below the element it stands in. The page's
    // own text (`page` true) may declare entities, and its attributes count.
    int deepest(const QString &text, bool page);

    HelpViewerPageSource::TagCounts counts;

private:
    int entityDepth(const QString &name);
    int referencedDepth(const QString &text, int from, int to);
    bool overLimits() const { return counts.depth > depthLimit || counts.attributes > attributeLimit; }

    const int depthLimit;
    const int attributeLimit;
    QHash<QString, QString> entities; // replacement texts by name
    QHash<QString, int> entityDepths; // -1 while being counted
    int entityNesting = 0;
};

int TagCounter::deepest(const QString &text, bool page)
{
    int depth = 0;
    int deepest = 0;
    int at = 0;
    while (at < text.size() && !overLimits()) {
        const int open = text.indexOf(QLatin1Char('<'), at);
        const int textEnd = open < 0 ? text.size() : open;
        if (!entities.isEmpty())
            deepest = qMax(deepest, depth + referencedDepth(text, at, textEnd));
        if (page)
            counts.depth = qMax(counts.depth, deepest);
        if (open < 0)
            break;
        at = open;
        const QStringView rest = QStringView(text).mid(at);
        if (rest.startsWith(QLatin1String("<!--"))) {
            at = after(text, at + 4, QLatin1String("-->"));
        } else if (rest.startsWith(QLatin1String("<![CDATA["))) {
            at = after(text, at + 9, QLatin1String("]]>"));
        } else if (rest.startsWith(QLatin1String("<?"))) {
            at = after(text, at + 2, QLatin1String("?>"));
        } else if (rest.startsWith(QLatin1String("<!"))) {
            at = declarationEnd(text, at, page ? &entities : nullptr);
        } else if (rest.startsWith(QLatin1String("</"))) {
            --depth;
            at = after(text, at + 2, QLatin1String(">"));
        } else {
            // A start tag, or a "<" the parser refuses. Its quoted values
            // may hold ">", "/" and "="; outside them each attribute has
            // one "=". An empty element is one level deeper, too.
            int attributes = 0;
            const int p = closingBracket(text, at + 1, &attributes);
            const bool empty = p < text.size() && text.at(p - 1) == QLatin1Char('/');
            deepest = qMax(deepest, depth + 1);
            if (!empty)
                ++depth;
            if (page)
                counts.attributes = qMax(counts.attributes, attributes);
            at = p + 1;
        }
        if (page)
            counts.depth = qMax(counts.depth, deepest);
    }
    return deepest;
}

// The deepest an entity named between `from` and `to` of `text` reaches.
int TagCounter::referencedDepth(const QString &text, int from, int to)
{
    int deepest = 0;
    for (int at = text.indexOf(QLatin1Char('&'), from); at >= 0 && at < to;
         at = text.indexOf(QLatin1Char('&'), at + 1)) {
        const int semicolon = text.indexOf(QLatin1Char(';'), at + 1);
        if (semicolon < 0 || semicolon > to)
            break;
        if (at + 1 < text.size() && text.at(at + 1) != QLatin1Char('#'))
            deepest = qMax(deepest, entityDepth(text.mid(at + 1, semicolon - at - 1)));
    }
    return deepest;
}

int TagCounter::entityDepth(const QString &name)
{
    const auto known = entityDepths.constFind(name);
    if (known != entityDepths.cend())
        return qMax(0, *known); // a loop, which the parser refuses itself
    const auto text = entities.constFind(name);
    if (text == entities.cend())
        return 0;
    // Entities named in entities deeper than any page may nest count as
    // too deep, rather than take the stack.
    if (entityNesting > depthLimit)
        return depthLimit + 1;
    entityDepths.insert(name, -1);
    ++entityNesting;
    const int depth = deepest(*text, false);
    --entityNesting;
    entityDepths.insert(name, depth);
    return depth;
}

} // namespace

HelpViewerPageSource::TagCounts HelpViewerPageSource::tagCounts(const QString &page, int depthLimit,
                                                                 int attributeLimit)
{
    TagCounter counter(depthLimit, attributeLimit);
    counter.deepest(page, true);
    return counter.counts;
}

QStringList HelpViewerPageSource::readableParagraphs(const QString &written)
{
    // What the entities the page declares hold shows where they are named.
    const QString page = withEntitiesExpanded(written);
    QStringList paragraphs;
    QString paragraph;
    auto endParagraph = [&]() {
        const QString text = xmlCharacters(collapsed(TessoraRTFUtils::decodeEntities(paragraph)));
        if (!text.isEmpty())
            paragraphs.append(text);
        paragraph.clear();
    };
    int hiddenDepth = 0;
    int at = 0;
    while (at < page.size()) {
        const int next = page.indexOf(QLatin1Char('<'), at);
        if (hiddenDepth == 0)
            paragraph += QStringView(page).mid(at, (next < 0 ? page.size() : next) - at);
        if (next < 0)
            break;
        at = next;
        if (QStringView(page).mid(at).startsWith(QLatin1String("<![CDATA["))) {
            const int end = page.indexOf(QLatin1String("]]>"), at);
            // Its text is shown as written: "&" in it stays "&".
            const QString text = page.mid(at + 9, (end < 0 ? page.size() : end) - at - 9);
            if (hiddenDepth == 0)
                paragraph += QString(text).replace(QLatin1Char('&'), QLatin1String("&amp;"));
            at = end < 0 ? page.size() : end + 3;
            continue;
        }
        const int skipped = markupWithoutReferencesEnd(page, at);
        if (skipped >= 0) {
            at = skipped;
            continue;
        }
        const Tag tag = tagAt(page, at);
        if (tag.name.isEmpty()) {
            if (hiddenDepth == 0)
                paragraph += QLatin1Char('<');
            ++at;
            continue;
        }
        if (HelpViewerWalk::isUnread(tag.name)) {
            if (!tag.end && !tag.empty)
                ++hiddenDepth;
            else if (tag.end)
                hiddenDepth = qMax(0, hiddenDepth - 1);
        } else if (HelpViewerWalk::isBlockLike(tag.name) || tag.name == QLatin1String("br")
                   || tag.name == QLatin1String("img")) {
            endParagraph();
        }
        at = tag.after;
    }
    endParagraph();
    return paragraphs;
}
