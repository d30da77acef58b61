// TessoraRTFUtils::htmlToXml.
//
// The normaliser reads the text once, front to back. Its decisions only ever
// drop the tag in hand or insert whole tags at it or right after it (an end
// tag that closes an open element first, a start tag that reopens one, an
// implied <li> or <td>), and never touch the text before it. So:
//   - `out` holds the finished text;
//   - `pending` holds inserted tags still to be examined (the next one last);
//   - the source from `pos` on is the rest of the input.
// Inserted tags are examined like any other tag; each is one whole tag, so no
// pattern runs from one into the next. Appending to `out` keeps long pages
// linear where editing one working text in place would be quadratic.

#include "tessorartfutils.h"

#include <QVector>

namespace {

bool isSpace(QChar c)
{
    return c.isSpace(); // QRegExp's "\s"
}

bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return isAsciiLetter(c) || (u >= '0' && u <= '9');
}

QChar asciiLower(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(ushort(u + ('a' - 'A'))) : c;
}

// The first match of "<[bB][oO][dD][yY]\s[^>]*>" or "<[bB][oO][dD][yY]\s*>":
// its position, or -1.
int findBodyStartTag(const QString &text)
{
    static const char body[] = "body";
    const int length = text.size();
    for (int at = text.indexOf(QLatin1Char('<')); at >= 0; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        int next = at + 1;
        bool isBody = length - next >= 4;
        for (int i = 0; isBody && i < 4; ++i)
            isBody = asciiLower(text.at(next + i)) == QLatin1Char(body[i]);
        if (!isBody)
            continue;
        next += 4;
        if (next == length)
            return -1;
        if (text.at(next) == QLatin1Char('>'))
            return at;
        if (isSpace(text.at(next))) {
            // "\s[^>]*>" (which covers "\s+>" too) needs a ">" anywhere after;
            // without one no later "<body" can match either.
            return text.indexOf(QLatin1Char('>'), next + 1) >= 0 ? at : -1;
        }
    }
    return -1;
}

enum class TagForm { None, Start, End };

struct Tag
{
    TagForm form = TagForm::None;
    QString text; // from "<" to ">" inclusive, its name in lower case
    QString name; // lower case
};

// Reads the tag that begins with the "<" at `at` in `text`, by the patterns
//   start tag  "<[a-zA-Z][a-zA-Z0-9]*\s[^>]*>" or "<[a-zA-Z][a-zA-Z0-9]*\s*>"
//   end tag    "</[a-zA-Z][a-zA-Z0-9]*\s*>"
// On a match, *end is the index right after its ">".
Tag readTag(const QString &text, int at, int *end)
{
    Tag tag;
    const int length = text.size();
    int nameBegin = at + 1;
    TagForm form = TagForm::Start;
    if (nameBegin < length && text.at(nameBegin) == QLatin1Char('/')) {
        form = TagForm::End;
        ++nameBegin;
    }
    if (nameBegin >= length || !isAsciiLetter(text.at(nameBegin)))
        return tag;
    int nameEnd = nameBegin + 1;
    while (nameEnd < length && isAsciiLetterOrDigit(text.at(nameEnd)))
        ++nameEnd;
    if (nameEnd == length)
        return tag;

    int close = -1;
    if (text.at(nameEnd) == QLatin1Char('>')) {
        close = nameEnd;
    } else if (isSpace(text.at(nameEnd))) {
        if (form == TagForm::Start) {
            close = text.indexOf(QLatin1Char('>'), nameEnd + 1);
        } else {
            int p = nameEnd + 1;
            while (p < length && isSpace(text.at(p)))
                ++p;
            if (p < length && text.at(p) == QLatin1Char('>'))
                close = p;
        }
    }
    if (close < 0)
        return tag;

    tag.form = form;
    tag.name.reserve(nameEnd - nameBegin);
    for (int i = nameBegin; i < nameEnd; ++i)
        tag.name += asciiLower(text.at(i));
    tag.text = text.mid(at, nameBegin - at) + tag.name + text.midRef(nameEnd, close + 1 - nameEnd);
    *end = close + 1;
    return tag;
}

// A copy of a start tag without its id attributes: every match of
// "[iI][dD]=\"[^\"]*\"", then every match of "[iI][dD]='[^']*'", removed.
QString withoutIds(QString tag)
{
    for (const QChar quote : {QLatin1Char('"'), QLatin1Char('\'')}) {
        QString kept;
        int copied = 0;
        int at = 0;
        while (at + 4 <= tag.size()) {
            const bool head = (tag.at(at) == QLatin1Char('i') || tag.at(at) == QLatin1Char('I'))
                && (tag.at(at + 1) == QLatin1Char('d') || tag.at(at + 1) == QLatin1Char('D'))
                && tag.at(at + 2) == QLatin1Char('=') && tag.at(at + 3) == quote;
            const int closing = head ? tag.indexOf(quote, at + 4) : -1;
            if (closing < 0) {
                ++at;
                continue;
            }
            kept += tag.midRef(copied, at - copied);
            at = copied = closing + 1;
        }
        if (copied > 0) {
            kept += tag.midRef(copied);
            tag = kept;
        }
    }
    return tag;
}

struct OpenTag
{
    QString name;
    QString startTag;
    ElementCategory kind; // Table, Paragraph or Inline
};

class Normaliser
{
public:
    Normaliser(const QString &html, int from)
        : source(html), pos(from)
    {
        out.reserve(html.size() - from + html.size() / 8 + 16);
    }

    QString run();

private:
    bool nextTag(Tag *tag);
    void endScan();
    void startTag(const Tag &tag);
    void endTag(const Tag &tag);
    bool nextContentStartsWith(const QString &prefix) const;

    static QString endTagOf(const QString &name) { return QLatin1String("</") + name + QLatin1Char('>'); }

    const QString &source;
    int pos;
    QString out;
    QVector<QString> pending;
    QVector<OpenTag> open;
};

QString Normaliser::run()
{
    Tag tag;
    while (nextTag(&tag)) {
        if (tag.form == TagForm::Start)
            startTag(tag);
        else
            endTag(tag);
    }
    // The whole text goes inside one root element.
    out.prepend(QLatin1String("\n<root>\n"));
    if (!out.contains(QLatin1String("</root>")))
        out += QLatin1String("\n</root>");
    return out;
}

// The next tag to handle, or false when the scan is over (the rest of the
// working text then stands in `out`).
bool Normaliser::nextTag(Tag *tag)
{
    while (true) {
        if (!pending.isEmpty()) {
            const QString text = pending.takeLast();
            int end = 0;
            *tag = readTag(text, 0, &end);
            if (tag->form != TagForm::None && end == text.size())
                return true;
            pending.append(text); // cannot happen: every inserted piece is one tag
            endScan();
            return false;
        }
        const int at = source.indexOf(QLatin1Char('<'), pos);
        if (at < 0) {
            // At the end of the text, the open element is closed.
            out += source.midRef(pos);
            pos = source.size();
            if (open.isEmpty())
                return false;
            pending.append(endTagOf(open.last().name));
            continue;
        }
        out += source.midRef(pos, at - pos);
        pos = at;
        int end = 0;
        *tag = readTag(source, at, &end);
        if (tag->form == TagForm::None) {
            endScan(); // a "<" that starts no tag
            return false;
        }
        pos = end;
        return true;
    }
}

// Ends the scan: the rest of the working text stays as it is.
void Normaliser::endScan()
{
    while (!pending.isEmpty())
        out += pending.takeLast();
    out += source.midRef(pos);
    pos = source.size();
}

// Whether the first character that is not white space after the tag in hand
// begins `prefix` (false when there is none).
bool Normaliser::nextContentStartsWith(const QString &prefix) const
{
    enum class Outcome { Undecided, Yes, No };
    int matched = -1; // -1 while still skipping white space
    auto feed = [&](const QChar *p, const QChar *end) {
        for (; p != end; ++p) {
            if (matched < 0) {
                if (isSpace(*p))
                    continue;
                matched = 0;
            }
            if (*p != prefix.at(matched))
                return Outcome::No;
            if (++matched == prefix.size())
                return Outcome::Yes;
        }
        return Outcome::Undecided;
    };
    for (int i = pending.size() - 1; i >= 0; --i) {
        const QString &piece = pending.at(i);
        const Outcome outcome = feed(piece.constData(), piece.constData() + piece.size());
        if (outcome != Outcome::Undecided)
            return outcome == Outcome::Yes;
    }
    return feed(source.constData() + pos, source.constData() + source.size()) == Outcome::Yes;
}

void Normaliser::startTag(const Tag &tag)
{
    const QString &name = tag.name;
    const ElementCategory category = TessoraRTFEditData::elementCategories().value(
        TessoraRTFEditData::elementIds().value(name));
    const bool paragraphOrTable = category == ElementCategory::Paragraph || category == ElementCategory::Table;

    if (!open.isEmpty()) {
        const OpenTag &top = open.last();
        auto insertAround = [&](const QString *after, const QString &before) {
            // The working text becomes: before, the tag in hand, after.
            if (after)
                pending.append(*after);
            pending.append(tag.text);
            pending.append(before);
        };
        const bool topIsList = top.name == QLatin1String("ol") || top.name == QLatin1String("ul");
        const bool isList = name == QLatin1String("ol") || name == QLatin1String("ul");
        // A paragraph or a table closes the inline element around it, which
        // opens again (without its ids) after the tag.
        if (paragraphOrTable && top.kind == ElementCategory::Inline) {
            const QString copy = withoutIds(top.startTag);
            insertAround(&copy, endTagOf(top.name));
            return;
        }
        if (name == QLatin1String("p") && top.name == QLatin1String("p")) { // closed first
            insertAround(nullptr, endTagOf(top.name));
            return;
        }
        if (top.name == QLatin1String("p") && paragraphOrTable) { // closed and opened again, as above
            const QString copy = withoutIds(top.startTag);
            insertAround(&copy, endTagOf(top.name));
            return;
        }
        // An item, a list, a cell or a row right inside one of its own kind
        // (any list for a list) closes that one first.
        if ((top.name == QLatin1String("li") && name == QLatin1String("li"))
            || (topIsList && isList)
            || (top.name == QLatin1String("td") && name == QLatin1String("td"))
            || (top.name == QLatin1String("tr") && name == QLatin1String("tr"))) {
            insertAround(nullptr, endTagOf(top.name));
            return;
        }
    }

    // Otherwise the tag is taken as it is.
    if (TessoraRTFEditData::voidElements().contains(name)) {
        // Self-closing form: " />" stays, "/>" gets a blank, ">" becomes " />".
        QString text = tag.text;
        if (!text.endsWith(QLatin1String(" />"))) {
            if (text.endsWith(QLatin1String("/>")))
                text.insert(text.size() - 2, QLatin1Char(' '));
            else
                text.insert(text.size() - 1, QLatin1String(" /"));
        }
        out += text;
        return;
    }
    out += tag.text;
    const ElementCategory kind = paragraphOrTable ? category : ElementCategory::Inline;
    open.append(OpenTag{name, tag.text, kind});
    if (name == QLatin1String("ol") || name == QLatin1String("ul")) {
        static const QString li = QStringLiteral("<li");
        if (!nextContentStartsWith(li))
            pending.append(QStringLiteral("<li>"));
    } else if (name == QLatin1String("tr")) {
        static const QString td = QStringLiteral("<td");
        if (!nextContentStartsWith(td))
            pending.append(QStringLiteral("<td>"));
    }
}

// An end tag closes the open element; it is dropped when none is open.
void Normaliser::endTag(const Tag &tag)
{
    if (open.isEmpty())
        return;
    if (open.last().name == tag.name) {
        out += tag.text;
        open.removeLast();
        return;
    }
    pending.append(tag.text); // another one is open: it is closed first
    pending.append(endTagOf(open.last().name));
}

} // namespace

QString TessoraRTFUtils::htmlToXml(QString html)
{
    const int body = findBodyStartTag(html);
    if (body < 0)
        return html;
    return Normaliser(html, body).run();
}
