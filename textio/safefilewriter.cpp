#include "safefilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr qint64 chunkSize = 1024 * 1024;

// The link's final target; a dangling link names the file it will create.
QString resolveLinks(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isSymLink())
        return fileName;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// Cut to at most `bytes` without splitting a UTF-8 sequence.
QByteArray truncateUtf8(const QByteArray &name, int bytes)
{
    if (name.size() <= bytes)
        return name;
    int end = qMax(bytes, 0);
    while (end > 0 && (uchar(name.at(end)) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

// pread or pwrite until every byte is through.
template <typename Transfer, typename Data>
bool transferAllAt(Transfer transfer, int fd, Data *data, qint64 size, qint64 offset)
{
    while (size > 0) {
        const ssize_t done = transfer(fd, data, size_t(qMin(size, chunkSize)), off_t(offset));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = EIO;
            return false;
        }
        data += done;
        size -= done;
        offset += done;
    }
    return true;
}

bool writeAllAt(int fd, const char *data, qint64 size, qint64 offset)
{
    return transferAllAt(::pwrite, fd, data, size, offset);
}

bool readAllAt(int fd, char *data, qint64 size, qint64 offset)
{
    return transferAllAt(::pread, fd, data, size, offset);
}

// Every sync of new bytes goes through here and is counted, so that a test
// can tell that the bytes were on disk before they took the original's place.
bool syncNewBytes(int fd, int *syncs)
{
    if (::fsync(fd) != 0)
        return false;
    ++*syncs;
    return true;
}

bool writeContent(int fd, const QByteArray &head, const QByteArray &body, int *syncs)
{
    const qint64 size = qint64(head.size()) + body.size();
    return writeAllAt(fd, head.constData(), head.size(), 0)
        && writeAllAt(fd, body.constData(), body.size(), head.size())
        && ::ftruncate(fd, off_t(size)) == 0 && syncNewBytes(fd, syncs);
}

// Copies `size` bytes between two open files, from offset 0 of each.
bool copyBytes(int from, int to, qint64 size)
{
    QByteArray buffer(int(qMin(size, chunkSize)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size; offset += buffer.size()) {
        const qint64 length = qMin<qint64>(buffer.size(), size - offset);
        if (!readAllAt(from, buffer.data(), length, offset) || !writeAllAt(to, buffer.constData(), length, offset))
            return false;
    }
    return true;
}

// Counted like the new bytes' sync. A folder that cannot be synced is no
// reason to report a save that has taken place as failed.
void syncFolder(const QByteArray &folder, int *syncs)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        if (::fsync(fd) == 0)
            ++*syncs;
        ::close(fd);
    }
}

SafeFileWriter::Result resultOfErrno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return SafeFileWriter::NotPermitted;
    case ENAMETOOLONG:
        return SafeFileWriter::NameTooLong;
    case ENOENT:
    case ENOTDIR:
        return SafeFileWriter::FolderMissing;
    case ENOSPC:
    case EDQUOT:
        return SafeFileWriter::NoSpace;
    case EFBIG:
        return SafeFileWriter::TooLarge;
    default:
        return SafeFileWriter::OpenFailed;
    }
}

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The original bytes of a file written in place, kept in a file of the
// cache folder and synced there before the first new byte is written, so
// that even a process killed in the middle leaves the original on disk. The
// copy goes once the new bytes are written and synced, or the original is
// back.
class KeptOriginal
{
public:
    ~KeptOriginal()
    {
        if (fd >= 0) {
            ::close(fd);
            if (!keep)
                ::unlink(path.constData());
        }
    }

    bool take(int source, qint64 size, const QByteArray &baseName, int *syncs)
    {
        this->size = size;
        if (!copyToCache(baseName) || !copyBytes(source, fd, size) || ::fsync(fd) != 0)
            return false;
        ++*syncs;
        return true;
    }

    bool restore(int target) const
    {
        return copyBytes(fd, target, size) && ::ftruncate(target, off_t(size)) == 0 && ::fsync(target) == 0;
    }

    // After a failed restore the copy stays for the user.
    QString keepForUser()
    {
        keep = true;
        return QFile::decodeName(path);
    }

private:
    bool copyToCache(const QByteArray &baseName)
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            + QStringLiteral("/kept-originals");
        if (!QDir().mkpath(folder))
            return false;
        const QByteArray prefix = QFile::encodeName(folder) + '/';
        const QByteArray suffix = QByteArrayLiteral(".XXXXXX");
        path = prefix + truncateUtf8(baseName, NAME_MAX - suffix.size()) + suffix;
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        return fd >= 0;
    }

    QByteArray path;
    qint64 size = 0;
    int fd = -1;
    bool keep = false;
};

} // namespace

SafeFileWriter::SafeFileWriter(const QString &fileName)
    : targetName(resolveLinks(fileName))
    , path(QFile::encodeName(targetName))
    , folder(folderOf(path))
{
}

SafeFileWriter::Result SafeFileWriter::write(const QByteArray &head, const QByteArray &body)
{
    inPlace = false;
    keptCopy.clear();
    failure = 0;
    syncs = folderSynced = keptSynced = 0;
    if (path.isEmpty())
        return OpenFailed;
    struct stat status;
    bool exists = false;
    const Result checked = checkTarget(&status, &exists);
    if (checked != Written)
        return checked;
    // Every name of a hard-linked file must see the new text.
    if (!exists || status.st_nlink <= 1) {
        bool useInPlace = false;
        const Result replaced = replace(exists ? &status : nullptr, &useInPlace, head, body);
        if (!useInPlace)
            return replaced;
    }
    return writeInPlace(status, head, body);
}

SafeFileWriter::Result SafeFileWriter::checkTarget(struct stat *status, bool *exists)
{
    if (::stat(path.constData(), status) == 0) {
        *exists = true;
        mode = status->st_mode;
        if (!S_ISREG(status->st_mode))
            return NotRegular;
        // A rename would replace a file its owner made read-only.
        if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
            return resultOfErrno(errno);
        return Written;
    }
    if (errno != ENOENT)
        return resultOfErrno(errno);
    struct stat folderStatus;
    if (::stat(folder.constData(), &folderStatus) != 0)
        return errno == ENOENT ? FolderMissing : resultOfErrno(errno);
    return S_ISDIR(folderStatus.st_mode) ? Written : FolderMissing;
}

SafeFileWriter::Result SafeFileWriter::replace(const struct stat *status, bool *useInPlace,
                                               const QByteArray &head, const QByteArray &body)
{
    // The temporary name must fit the file system's name limit, or a file
    // with a long name could never be saved.
    long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (nameMax <= 0)
        nameMax = NAME_MAX;
    const QByteArray suffix = QByteArrayLiteral(".tessora-XXXXXX");
    const QByteArray base = truncateUtf8(baseNameOf(path), int(nameMax) - 1 - suffix.size());
    QByteArray temporary = folder + '/' + '.' + base + suffix;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        *useInPlace = status != nullptr;
        return resultOfErrno(errno);
    }
    // A file of another owner keeps its owner and group, or is written in
    // place when the process may not give them.
    if (status && (status->st_uid != ::geteuid() || status->st_gid != ::getegid())
        && ::fchown(fd, status->st_uid, status->st_gid) != 0) {
        ::close(fd);
        ::unlink(temporary.constData());
        *useInPlace = true;
        return OpenFailed;
    }
    const mode_t permissions = status ? (status->st_mode & 07777) : (0666 & ~currentUmask());
    const bool written = ::fchmod(fd, permissions) == 0 && writeContent(fd, head, body, &syncs);
    const int writeError = errno;
    if (::close(fd) != 0 || !written || ::rename(temporary.constData(), path.constData()) != 0) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.constData());
        // A rename refused (a sticky folder, say) still allows the in-place way.
        *useInPlace = written && status && (error == EACCES || error == EPERM || error == EBUSY);
        failure = error;
        return WriteFailed;
    }
    syncFolder(folder, &folderSynced);
    return Written;
}

SafeFileWriter::Result SafeFileWriter::writeInPlace(const struct stat &status, const QByteArray &head,
                                                    const QByteArray &body)
{
    inPlace = true;
    // Read access is needed to keep the original.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return resultOfErrno(errno);
    struct stat now = {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != status.st_ino
        || now.st_dev != status.st_dev) {
        ::close(fd);
        mode = now.st_mode;
        return S_ISREG(now.st_mode) ? OpenFailed : NotRegular;
    }
    const qint64 oldSize = now.st_size;
    const qint64 newSize = qint64(head.size()) + body.size();

    // Refuse before touching anything when the disk cannot hold the new
    // text; one more block for rounding.
    struct statvfs volume;
    if (::fstatvfs(fd, &volume) == 0) {
        const qint64 block = qMax<qint64>(qint64(volume.f_frsize), 1);
        const qint64 available = qint64(volume.f_bavail) * block;
        if (newSize > oldSize && newSize - oldSize + block > available) {
            ::close(fd);
            return NoSpace;
        }
    }

    KeptOriginal original;
    if (!original.take(fd, oldSize, baseNameOf(path), &keptSynced)) {
        const Result byError = resultOfErrno(errno);
        ::close(fd);
        return byError == NoSpace || byError == TooLarge ? byError : OpenFailed;
    }
    if (writeContent(fd, head, body, &syncs)) {
        if (::close(fd) == 0)
            return Written;
        failure = errno;
        return WriteFailed;
    }
    failure = errno;
    Result result = WriteFailed;
    if (!original.restore(fd)) {
        result = RestoreFailed;
        keptCopy = original.keepForUser();
    }
    ::close(fd);
    return result;
}
