/*
 * Gives the folders the program reads and writes, and the file named on the command line. Windows
 * gets fixed paths; elsewhere Qt's standard data locations are used.
 */
#include "platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    // None of the standard locations holds the folder, so the writable location is returned even
    // though that folder may not exist.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
           + relative;
#endif
}

QString commandLineFile(const QStringList &arguments)
{
    // Argument 0 is the program itself, and an empty first argument counts as no file.
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return QString();
    // fromNativeSeparators only touches backslashes where they are separators,
    // so a Linux file name containing one survives.
    const QString path = QDir::fromNativeSeparators(arguments.at(1));
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace Platform
