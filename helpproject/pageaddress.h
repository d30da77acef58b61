#ifndef PAGEADDRESS_H
#define PAGEADDRESS_H

#include <QString>

// A place in a help page: a section path, optionally followed by "#" and
// the id of an anchor in that page, as in root/Contents/Usage#intro.
struct PageAddress
{
    QString path;
    // Null when the address has no "#".
    QString anchor;

    // Splits at "#"; text after a second "#" is ignored.
    static PageAddress fromText(const QString &address);
};

#endif // PAGEADDRESS_H
