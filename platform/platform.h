#ifndef PLATFORM_H
#define PLATFORM_H

#include <QString>
#include <QtGlobal>
#include <QStringList>

// The program's folders and the facts it asks of the system (memory, the
// command line, signals), where they differ between Windows and the other
// desktops. Not every system call goes through here: the file reader and
// writer in textio call POSIX directly (a non-blocking open, fstat, fsync,
// rename, mkostemp), as their safety rests on calls that Qt does not offer,
// so they build on POSIX systems only.
namespace Platform {

// Folder of the user's own files (the user dictionary), without a trailing slash.
QString userDataFolder();

// Folder holding the Hunspell .aff/.dic pairs, always ending in "/".
QString dictionaryFolder();

// The file named on the command line, as the program should open it: the
// first argument after the program name, with native separators turned into
// "/" and made absolute, its folder resolved through the file system (so
// "link/../x" names what the shell would open). Empty when there is none. `arguments` is
// QCoreApplication::arguments(), from which Qt has already removed
// its own options.
QString commandLineFile(const QStringList &arguments);

// Bytes of memory the process may still take without swapping or hitting
// its address-space limit; -1 when the system does not say. The
// environment variable TESSORA_AVAILABLE_MEMORY, a number of bytes, stands
// in for what the system says: for tests of what does not fit, which cannot
// fill the machine's memory first.
qint64 availableMemory();

// Makes a write past the process's file size limit fail with an error
// instead of ending the process, so that a save under the limit can put the
// original back. Called once at start, before any file is written.
void failWritesPastFileSizeLimit();

} // namespace Platform

#endif // PLATFORM_H
