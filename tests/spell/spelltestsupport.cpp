#include "spelltestsupport.h"

#include <QFile>
#include <QFileInfo>

QString systemDictionaryFolder()
{
    return QStringLiteral("/usr/share/hunspell/");
}

bool hasSystemDictionary(const QString &baseName)
{
    const QString base = systemDictionaryFolder() + baseName;
    return QFileInfo(base + QStringLiteral(".dic")).isFile()
           && QFileInfo(base + QStringLiteral(".aff")).isFile();
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}
