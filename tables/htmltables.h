#ifndef HTMLTABLES_H
#define HTMLTABLES_H

#include <QMap>
#include <QString>
#include <QStringList>

// The editor's program-wide HTML5 tables, read by the entity menu and the
// "HTML5" pseudo-dictionary. Each accessor returns the one read-only table
// of the program; all four are built before main() in this order, and
// destroyed at exit in the reverse order. Any earlier reader (a static
// initialiser in another file) finds its table built on first use.

// Reference name without "&" and ";" (case-sensitive) -> first code point,
// a whole Unicode scalar value. 2,111 names.
const QMap<QString, int> &htmlEntityCodePoints();

// Name of each reference that stands for two code points -> second code
// point. 93 names, each also a name of htmlEntityCodePoints().
const QMap<QString, int> &htmlEntitySecondCodePoints();

// The 108 lower-case element names of the "HTML5" pseudo-dictionary.
const QStringList &htmlElementNames();

// "<", ">", "&": the characters that mark a following element name as markup.
const QStringList &htmlSpecialChars();

#endif // HTMLTABLES_H
