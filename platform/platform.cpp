#include "platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace Platform {

QString userDataFolder()
{
#ifdef Q_OS_WIN
    return QDir::homePath() + QStringLiteral("/AppData/Local/Tessora/TextEdit");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/Tessora/TextEdit");
#endif
}

QString dictionaryFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/ProgramData/Tessora/TextEditor/DICT/");
#else
    const QString relative = QStringLiteral("Tessora/TextEditor/DICT/");
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &location : locations) {
        const QString candidate = location + QLatin1Char('/') + relative;
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + relative;
#endif
}

QString commandLineFile(const QStringList &arguments)
{
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return QString();
    // fromNativeSeparators only touches backslashes where they are separators,
    // so a Linux file name containing one survives.
    QString path = QDir::fromNativeSeparators(arguments.at(1));
    if (QDir::isRelativePath(path))
        path = QDir::currentPath() + QLatin1Char('/') + path;
    // ".." after a link leads out of the link's target, as the shell and the
    // kernel see it; removing it from the text would name another file. So
    // the folder is resolved through the file system, and the name is kept
    // as given (it may itself be a link the user chose).
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    if (folder.isEmpty())
        return path;
    return (folder == QLatin1String("/") ? QString() : folder) + QLatin1Char('/') + info.fileName();
}

qint64 availableMemory()
{
    bool standIn = false;
    const qint64 given = qEnvironmentVariable("TESSORA_AVAILABLE_MEMORY").toLongLong(&standIn);
    if (standIn)
        return given;
#ifdef Q_OS_LINUX
    qint64 available = -1;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly)) {
        // "MemAvailable:   12345678 kB"
        for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
            if (line.startsWith("MemAvailable:")) {
                available = line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
                break;
            }
        }
    }
    rlimit limit;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        qint64 used = 0;
        QFile status(QStringLiteral("/proc/self/statm"));
        if (status.open(QIODevice::ReadOnly))
            used = status.readAll().split(' ').value(0).toLongLong() * ::sysconf(_SC_PAGESIZE);
        const qint64 left = qMax<qint64>(0, qint64(limit.rlim_cur) - used);
        available = available < 0 ? left : qMin(available, left);
    }
    return available;
#else
    return -1;
#endif
}

void failWritesPastFileSizeLimit()
{
#ifdef Q_OS_UNIX
    // Without this the kernel sends SIGXFSZ, which ends the process in the
    // middle of the write; ignored, the write returns EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace Platform
