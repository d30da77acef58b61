#ifndef HELPVIEWERPAGESOURCE_H
#define HELPVIEWERPAGESOURCE_H

#include <QString>
#include <QStringList>

// Reading a help page's source text before, or instead of, the XML parser.
namespace HelpViewerPageSource {

// A numeric character reference that names no character a page may hold,
// and where it stands (lines and columns count from 1).
struct BadReference
{
    QString reference;
    int line = 0;
    int column = 0;
};

// The DOM's parser keeps only the low 16 bits of a numeric character
// reference, and one that comes to U+0000 or U+FFFF ends its input without
// an error, so the rest of the page would be lost. References past U+FFFF
// in the page's text and attribute values are written as the characters
// themselves instead. False, with the first bad one, when a reference names
// nothing XML allows in a page (U+0000, a surrogate, past U+10FFFF).
bool writeSupplementaryReferences(QString &page, BadReference *bad);

// How deep the page's elements are nested and the most attributes one of
// them has, as its text writes them: start tags less end tags, and the "="
// outside the quoted values of a start tag, all outside comments, CDATA
// sections, processing instructions and declarations. The elements of an
// internal entity's text count where the entity is named, as deep as they
// nest there, as the parser builds them. Read in one pass over the page and
// one over each entity's text; the count stops as soon as one of the two
// passes its limit. A page the parser refuses may count more or less than
// it holds; a well-formed page counts what it holds.
struct TagCounts
{
    int depth = 0;
    int attributes = 0;
};
TagCounts tagCounts(const QString &page, int depthLimit, int attributeLimit);

// Qt's XML reader reads no external entity, and puts a reference to one
// before the text that precedes it in its element. The page's own
// declarations of external general entities are written as internal ones
// whose text is the reference as an undeclared one shows ("&name;", or the
// character an HTML name stands for), so that each shows where it is
// written; nothing is read from where they point.
void writeExternalEntitiesAsText(QString &page);

// The text of a page no XML parser reads, as a lenient reading finds it:
// one paragraph for each block the page opens, white space collapsed,
// character references replaced and the text of the entities the page
// declares put in where they are named, what is not for reading left out.
QStringList readableParagraphs(const QString &page);

} // namespace HelpViewerPageSource

#endif // HELPVIEWERPAGESOURCE_H
