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

// The text of a page no XML parser reads, as a lenient reading finds it:
// one paragraph for each block the page opens, white space collapsed,
// character references replaced, what is not for reading left out.
QStringList readableParagraphs(const QString &page);

} // namespace HelpViewerPageSource

#endif // HELPVIEWERPAGESOURCE_H
