#ifndef SPELLTESTSUPPORT_H
#define SPELLTESTSUPPORT_H

#include <QByteArray>
#include <QString>

// Debian's system dictionaries, used as fixtures and as the reference.
QString systemDictionaryFolder();
// Whether the system folder holds the named pair.
bool hasSystemDictionary(const QString &baseName);

// Writes `data` to `path`, creating it; false on failure.
bool writeFile(const QString &path, const QByteArray &data);

#endif // SPELLTESTSUPPORT_H
