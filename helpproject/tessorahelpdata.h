#ifndef TESSORAHELPDATA_H
#define TESSORAHELPDATA_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// The two program-wide tables that the help window and the help viewer
// share, and their records. The class only scopes them: nothing needs an
// instance. The help project loader empties and refills both tables each
// time it opens an archive; a page build replaces its own page's anchor
// list. Both live as long as the program and are touched on the GUI thread
// only.
class TessoraHelpData : public QObject
{
    Q_OBJECT

public:
    struct ProjectImage
    {
        // The encoded image file, in any format Qt's image readers know.
        QByteArray imageData;
        // Where the image came from; nothing reads it back.
        QString imagePath;
    };

    struct IndexedAnchors
    {
        QString word;
        // The last part of basepath.
        QString contentName;
        QString anchorName;
        // The page path, also the key of the list holding the entry.
        QString basepath;
    };

    // Empties both tables.
    explicit TessoraHelpData(QObject *parent = nullptr);
    ~TessoraHelpData() override;

    // Image URL -> image; subscripting a missing URL inserts an empty image.
    static QHash<QUrl, ProjectImage> &projectImages();
    // Page path (root/Contents/...) -> the index entries pointing into the
    // page, in the order they were added.
    static QHash<QString, QList<IndexedAnchors>> &anchorIndex();
};

#endif // TESSORAHELPDATA_H
