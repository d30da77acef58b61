#ifndef FILEKIND_H
#define FILEKIND_H

#include <QFileDevice>
#include <QString>

#include <sys/types.h>

class QFile;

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

// What opening a file for reading found.
struct RegularFile
{
    enum Outcome { Opened, OpenFailed, NotRegular };
    Outcome outcome = OpenFailed;
    // Why the open failed: PermissionsError where access was refused.
    QFileDevice::FileError error = QFileDevice::OpenError;
    // What the path names when it is not a regular file.
    mode_t mode = 0;
    // The size of the file opened, as it was then.
    qint64 size = 0;
};

// Opens `path` for reading into `file` without blocking, then looks at what
// was opened, so that nothing can be swapped in between: a named pipe would
// block the open for ever, a device might never end. Only a regular file is
// left open, in blocking mode again.
RegularFile openRegularFile(const QString &path, QFile &file);

} // namespace FileKind

#endif // FILEKIND_H
