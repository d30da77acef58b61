#ifndef FILEKIND_H
#define FILEKIND_H

#include <QString>

#include <sys/types.h>

// What a path names, for the messages of the reader and the writer: the
// editor opens and saves only regular files (and links to them). Reading a
// named pipe would block for ever, reading a device may never end, and
// saving over either would replace it with a regular file.
namespace FileKind {

// "a folder", "a named pipe (FIFO)", "a character device", "a block
// device", "a socket"; empty for a regular file.
QString describe(mode_t mode);

// The message paragraph for a path that is not a regular file: its name,
// what it is and `outcome` ("File not read." or "Document not saved.").
QString notRegularText(const QString &path, mode_t mode, const QString &outcome);

} // namespace FileKind

#endif // FILEKIND_H
