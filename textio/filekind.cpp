#include "filekind.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace FileKind {

QString describe(mode_t mode)
{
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
    return QStringLiteral("\u201C") + QFileInfo(path).fileName().toHtmlEscaped()
        + QStringLiteral("\u201D is ") + describe(mode)
        + QStringLiteral(",\nnot a regular file.\n") + outcome;
}

} // namespace FileKind
