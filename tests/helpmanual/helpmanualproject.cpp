/*
 * Loads a help manual from a ZIP archive's bytes into sections, index entries, images and a
 * project style sheet, choosing for each entry by the parts of its slash-separated name. load()
 * reads the bytes through an in-memory buffer and walks fileNames() once. Contents entries go
 * through addContents(), which creates sections with sectionAt() in the order their folders first
 * appear. section() and sectionStyleSheet() then read that state, the sheet being the project
 * sheet followed by each ancestor's own sheet from the top down.
 */
#include "helpmanualproject.h"

#include "tessoraunzip.h"

#include <QBuffer>
#include <QFile>

namespace {

// Text entries are UTF-8 up to their first zero byte.
QString entryText(const QByteArray &data)
{
    // For "abc\0xyz" the text is "abc"; data with no zero byte is used whole.
    const int zero = data.indexOf('\0');
    return QString::fromUtf8(zero < 0 ? data : data.left(zero));
}

} // namespace

QByteArray HelpManualProject::shippedArchive()
{
    QFile file(QStringLiteral(":/TextData/Edit_Help_1.0.zip"));
    // An unreadable resource gives an empty array.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QString HelpManualProject::sourceDir()
{
    const QString dir = qEnvironmentVariable("TESSORA_SOURCE_DIR");
    // An unset or empty variable falls back to the build-time default.
    return dir.isEmpty() ? QStringLiteral(TESSORA_SOURCE_DIR_DEFAULT) : dir;
}

bool HelpManualProject::load(const QByteArray &archive)
{
    // QBuffer needs a non-const QByteArray, hence the copy.
    QByteArray bytes = archive;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TessoraUnZip zip;
    const int code = zip.open(&buffer);
    // On failure only error is set, and nothing from the archive is stored.
    if (code != 0) {
        error = TessoraUnZip::errorString(code);
        return false;
    }
    QHash<QString, HelpManualIndexEntry> index;
    QStringList indexFolders;
    QHash<QString, QString> imageUrls;
    QHash<QString, HelpManualImage> imageFolders;
    entryNames = zip.fileNames();
    for (const QString &name : qAsConst(entryNames)) {
        const QStringList parts = name.split(QLatin1Char('/'));
        const QByteArray data = zip.fileData(name);
        const QString first = parts.first();
        // Only the two-part name "Project Style Sheet/StyleSheet.txt" is taken; deeper names under
        // that folder are ignored.
        if (first == QLatin1String("Project Style Sheet") && parts.size() == 2
            && parts.at(1) == QLatin1String("StyleSheet.txt")) {
            projectSheet = entryText(data);
        } else if (first == QLatin1String("Contents")) {
            addContents(parts, entryText(data));
        } else if (first == QLatin1String("Project Index") && parts.size() == 3) {
            // QHash keeps no order, so indexFolders records each folder as first seen and the loop
            // below appends entries in that order.
            if (!indexFolders.contains(parts.at(1)))
                indexFolders.append(parts.at(1));
            // operator[] creates the entry, so a folder with only unknown field files still gives
            // one, with empty fields.
            HelpManualIndexEntry &entry = index[parts.at(1)];
            const QString field = parts.at(2);
            if (field == QLatin1String("word.txt"))
                entry.word = entryText(data);
            else if (field == QLatin1String("contentName.txt"))
                entry.contentName = entryText(data);
            else if (field == QLatin1String("anchorName.txt"))
                entry.anchorName = entryText(data);
            else if (field == QLatin1String("basepath.txt"))
                entry.basepath = entryText(data);
        } else if (first == QLatin1String("Project Images") && parts.size() == 3) {
            // url.txt supplies the key the folder's image is stored under; any file other than
            // url.txt or imagePath.txt is taken as the image data, a later one replacing an
            // earlier one.
            if (parts.at(2) == QLatin1String("url.txt"))
                imageUrls.insert(parts.at(1), entryText(data));
            else if (parts.at(2) == QLatin1String("imagePath.txt"))
                imageFolders[parts.at(1)].imagePath = entryText(data);
            else
                imageFolders[parts.at(1)].data = data;
        }
    }
    for (const QString &folder : qAsConst(indexFolders))
        indexEntries.append(index.value(folder));
    // Each image is keyed by the text of the url.txt in its own folder.
    for (auto it = imageFolders.cbegin(); it != imageFolders.cend(); ++it)
        images.insert(imageUrls.value(it.key()), it.value());
    return true;
}

void HelpManualProject::addContents(const QStringList &parts, const QString &text)
{
    const QString last = parts.last();
    // For "Contents/Intro/Setup/source.txt", folders is Intro, Setup and path is
    // root/Contents/Intro/Setup.
    const QStringList folders = parts.mid(1, parts.size() - 2);
    const QString contents = QStringLiteral("Contents");
    const QString path = QStringLiteral("root/") + (QStringList{contents} + folders).join(QLatin1Char('/'));
    // Every folder on the way is a section, in the order first named.
    for (int depth = 0; depth <= folders.size(); ++depth)
        sectionAt(QStringLiteral("root/") + (QStringList{contents} + folders.mid(0, depth)).join(QLatin1Char('/')));
    // Other file names create their sections but set nothing.
    if (last == QLatin1String("source.txt"))
        sectionAt(path).source = text;
    else if (last == QLatin1String("stylesheet.txt"))
        sectionAt(path).ownSheet = text;
}

HelpManualSection &HelpManualProject::sectionAt(const QString &path)
{
    // A linear search over a list, which keeps sections in creation order.
    for (HelpManualSection &section : sections) {
        if (section.path == path)
            return section;
    }
    HelpManualSection section;
    section.path = path;
    // The name is the last path part, such as "Setup".
    section.name = path.section(QLatin1Char('/'), -1);
    // A section without its own source.txt keeps this empty body.
    section.source = QStringLiteral("<body>\n\n</body>");
    sections.append(section);
    return sections.last();
}

const HelpManualSection *HelpManualProject::section(const QString &path) const
{
    // Returns nullptr when no section has this path.
    for (const HelpManualSection &section : sections) {
        if (section.path == path)
            return &section;
    }
    return nullptr;
}

QString HelpManualProject::sectionStyleSheet(const HelpManualSection &target) const
{
    QString sheet = projectSheet;
    const QStringList parts = target.path.split(QLatin1Char('/'));
    // Depth 2 starts at root/Contents, skipping root alone; for root/Contents/Intro/Setup it adds
    // the sheets of root/Contents, then Intro, then Setup, the target's own last, and skips paths
    // with no section.
    for (int depth = 2; depth <= parts.size(); ++depth) {
        if (const HelpManualSection *ancestor = section(parts.mid(0, depth).join(QLatin1Char('/'))))
            sheet += ancestor->ownSheet;
    }
    return sheet;
}
