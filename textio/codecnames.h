#ifndef CODECNAMES_H
#define CODECNAMES_H

#include <QByteArray>
#include <QList>

// Every codec Qt knows, once each under its canonical name, in byte-wise
// (qstrcmp) order. Qt lists hundreds of aliases for about a hundred codecs;
// offering the aliases would make menus unusable and raise needless
// read/write conflicts between two names of the same codec.
QList<QByteArray> availableCodecNames();

#endif // CODECNAMES_H
