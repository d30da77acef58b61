#ifndef CODECNAMES_H
#define CODECNAMES_H

#include <QByteArray>
#include <QList>

// Every codec Qt offers when the program starts, once each under its
// canonical name, in byte-wise (qstrcmp) order. Qt lists hundreds of aliases
// for about a hundred codecs; offering the aliases would make menus unusable
// and raise needless read/write conflicts between two names of the same
// codec. The list is made once, as the application object is built: Qt adds
// a codec to its own list the first time anything asks for it by name (such
// as ISO-8859-16), and what the menus offer and what a refused file is
// pointed to must not depend on what was asked for before.
QList<QByteArray> availableCodecNames();

// The canonical name of the codec of that list that `name` (any of its
// aliases, in any letter case) stands for; empty for a codec the list does
// not hold. Asks Qt for no codec it has not made already.
QByteArray offeredCodecName(const QByteArray &name);

#endif // CODECNAMES_H
