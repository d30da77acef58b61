#ifndef PLATFORM_H
#define PLATFORM_H

#include <QString>
#include <QtGlobal>
#include <QStringList>

// Every fact that differs between Windows and the other desktops lives here;
// nothing else in the program names a platform path.
namespace Platform {

// Folder of the user's own files (the user dictionary), without a trailing slash.
QString userDataFolder();

// Folder holding the Hunspell .aff/.dic pairs, always ending in "/".
QString dictionaryFolder();

// The file named on the command line, as the program should open it: the
// first argument after the program name, with native separators turned into
// "/" and made absolute, its folder resolved through the file system (so
// "link/../x" names what the shell would open). Empty when there is none. `arguments` is
// QCoreApplication::arguments(), from which the toolkit has already removed
// its own options.
QString commandLineFile(const QStringList &arguments);

// Bytes of memory the process may still take without swapping or hitting
// its address-space limit; -1 when the system does not say.
qint64 availableMemory();

} // namespace Platform

#endif // PLATFORM_H
