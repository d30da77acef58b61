#ifndef SPELLTESTSUPPORT_H
#define SPELLTESTSUPPORT_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The system's Hunspell dictionaries as fixtures and as the reference, for
// the tests of the spell library and of the window's spelling alike.

// The folder of the system's dictionary pairs, ending in "/".
QString systemDictionaryFolder();
// Whether the system folder holds the named pair.
bool hasSystemDictionary(const QString &baseName);

// Links the system's en_US pair into the dictionary folder the way the run
// command's script does, and rebuilds the program's dictionary catalogue
// from that folder (it was built empty before main()). False when the
// system has no en_US dictionary or the script fails.
bool linkEnglishDictionary();
// The same for the system's pairs of these base names ("de_DE", ...).
bool linkSystemDictionaries(const QStringList &baseNames);
// The catalogue name under which the script links en_US.
QString englishName();

// The words the hunspell command lists as misspelled in `text` with the
// system's dictionary of that base name, in text order.
QStringList hunspellMisspelled(const QString &text, const QString &baseName);

// Writes `data` to `path`, creating it; false on failure.
bool writeFile(const QString &path, const QByteArray &data);

#endif // SPELLTESTSUPPORT_H
