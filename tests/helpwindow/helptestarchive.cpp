/*
 * Writes help project archives for the tests. add and page queue named entries in the order they
 * are called, and page wraps a body in a minimal XHTML page placed under the Contents folder path
 * it is given. write turns the queue into a zip file in the object's temporary folder, under a new
 * numbered name on each call.
 */
#include "helpwindowtestaccess.h"
#include "ziptestarchive.h"

#include <QFile>

HelpTestArchive &HelpTestArchive::add(const QString &name, const QByteArray &data)
{
    entries.append({name, data});
    return *this;
}

// folders: "A/B" for Contents/A/B/source.txt, "" for Contents/source.txt.
HelpTestArchive &HelpTestArchive::page(const QString &folders, const QString &body)
{
    // An empty folder string puts the page straight under Contents, for example "" gives
    // "Contents/source.txt" and "A/B" gives "Contents/A/B/source.txt".
    const QString name = folders.isEmpty() ? QStringLiteral("Contents/source.txt")
                                           : QStringLiteral("Contents/%1/source.txt").arg(folders);
    return add(name, xhtml(body).toUtf8());
}

QString HelpTestArchive::xhtml(const QString &body)
{
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

QString HelpTestArchive::write()
{
    ZipTestArchive archive;
    for (const auto &entry : qAsConst(entries)) {
        // Every other entry deflated, the help archive's own form.
        archive.entries << (archive.entries.size() % 2
                                ? ZipTestEntry::deflated(entry.first.toUtf8(), entry.second, true)
                                : ZipTestEntry::stored(entry.first.toUtf8(), entry.second));
    }
    // ++written gives help1.zip, then help2.zip and so on, so each call writes a new file and
    // earlier archives from the same object stay on disk.
    const QString path = dir.filePath(QStringLiteral("help%1.zip").arg(++written));
    QFile file(path);
    // If the file cannot be opened, the path is still returned, with no file behind it.
    if (file.open(QIODevice::WriteOnly))
        file.write(archive.bytes());
    return path;
}
