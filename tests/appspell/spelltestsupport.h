#ifndef APPSPELLTESTSUPPORT_H
#define APPSPELLTESTSUPPORT_H

#include <QString>

// Links Debian's en_US pair into the dictionary folder the way the run
// command's script does, and rebuilds the program's dictionary catalogue
// from that folder (it was built empty before main()). False when the
// system has no en_US dictionary or the script fails.
bool linkEnglishDictionary();

// The catalogue name under which the script links en_US.
QString englishName();

#endif // APPSPELLTESTSUPPORT_H
