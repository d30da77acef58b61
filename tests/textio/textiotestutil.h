#ifndef TEXTIOTESTUTIL_H
#define TEXTIOTESTUTIL_H

#include <QByteArray>
#include <QFile>
#include <QString>

// Small file helpers shared by the text I/O tests.
namespace TextioTest {

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace TextioTest

#endif // TEXTIOTESTUTIL_H
