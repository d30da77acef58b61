#ifndef WRITEFAILURECAUSE_H
#define WRITEFAILURECAUSE_H

#include <QString>

// One sentence naming why a write failed, from the system's error number: a
// full disk and the file size limit the process runs under (ulimit -f) call
// for different remedies, so they are not to be mistaken for each other.
// Empty for 0, when the cause is not known.
QString writeFailureCause(int error);

#endif // WRITEFAILURECAUSE_H
