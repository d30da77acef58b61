#ifndef HELPMANUALPROJECT_H
#define HELPMANUALPROJECT_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The help project as the shipped archive holds it, read entry by entry the
// way the help window's loader reads it: the project sheet, the sections in
// contents order with their pages and own sheets, the archive's index
// entries and the images by URL.
struct HelpManualSection
{
    QString path;     // the page path: "root/Contents", "root/Contents/File Menu", ...
    QString name;     // the last part of the path
    QString source;   // the XHTML page
    QString ownSheet; // the section's own style sheet
};

struct HelpManualIndexEntry
{
    QString word;
    QString contentName;
    QString anchorName;
    QString basepath;
};

struct HelpManualImage
{
    QByteArray data;
    QString imagePath;
};

class HelpManualProject
{
public:
    // The archive embedded as ":/TextData/Edit_Help_1.0.zip".
    static QByteArray shippedArchive();
    static QString sourceDir();

    // False with errorString() set when the archive cannot be read.
    bool load(const QByteArray &archive);
    QString errorString() const { return error; }

    QString projectSheet;
    QList<HelpManualSection> sections;
    QList<HelpManualIndexEntry> indexEntries;
    QHash<QString, HelpManualImage> images;
    QStringList entryNames;

    const HelpManualSection *section(const QString &path) const;
    // The project sheet, then the own sheets from Contents down to the
    // section, joined without anything between them, as a page gets it.
    QString sectionStyleSheet(const HelpManualSection &section) const;

private:
    void addContents(const QStringList &parts, const QString &text);
    HelpManualSection &sectionAt(const QString &path);
    QString error;
};

#endif // HELPMANUALPROJECT_H
