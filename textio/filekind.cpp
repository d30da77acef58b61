/*
 * Opens a path for reading only once the descriptor already opened is known to name a regular
 * file, and words a paragraph for paths that are not. openRegularFile checks with fstat on that
 * same descriptor, so the path cannot be swapped between the check and the read. describe() turns
 * the stat mode into the phrase that notRegularText places in the paragraph, with the caller's
 * outcome sentence at the end.
 */
#include "filekind.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileKind {

QString describe(mode_t mode)
{
    // A regular file gets no description, and the empty result marks it as one.
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

QString notRegularText(const QString &path, mode_t mode, const QString &outcome)
{
    // The name is escaped because the paragraph is rich text. For example, a folder "notes" with
    // "File not read." gives “notes” is a folder,\nnot a regular file.\nFile not read.
    return QStringLiteral("\u201C") + QFileInfo(path).fileName().toHtmlEscaped()
        + QStringLiteral("\u201D is ") + describe(mode)
        + QStringLiteral(",\nnot a regular file.\n") + outcome;
}

RegularFile openRegularFile(const QString &path, QFile &file)
{
    RegularFile opened;
    // O_NONBLOCK lets the open return at once on a FIFO with no writer. O_NOCTTY keeps a terminal
    // from becoming the controlling terminal, and O_CLOEXEC keeps the descriptor out of child
    // processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Only EACCES and EPERM become PermissionsError; any other errno leaves the default
        // OpenError.
        if (errno == EACCES || errno == EPERM)
            opened.error = QFileDevice::PermissionsError;
        return opened;
    }
    struct stat status = {};
    // If fstat fails, status stays zeroed, so mode 0 is reported, which describe() calls "a
    // special file".
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        opened.outcome = RegularFile::NotRegular;
        opened.mode = status.st_mode;
        return opened;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle, QFile owns the descriptor only once the open succeeds, so a failed
    // open closes it here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        opened.error = file.error();
        return opened;
    }
    opened.outcome = RegularFile::Opened;
    opened.size = status.st_size;
    return opened;
}

} // namespace FileKind
