#ifndef READSTATE_H
#define READSTATE_H

#include <QByteArray>

// What the reader keeps from one read to the next, for the whole process;
// none of it is written to the settings.

// Codec of the open document's last successful read; "NONE" when the document
// was not read from a file.
extern QByteArray lastReadCodec;

// Cleared for the rest of the process once the user asks to always follow a
// byte order mark.
extern bool showBomDialog;

#endif // READSTATE_H
