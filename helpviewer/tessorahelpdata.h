#ifndef TESSORAHELPDATA_H
#define TESSORAHELPDATA_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// The two program-wide tables that the help window and the help page viewer
// share: the project's images by URL and the word-index anchors by page path.
// The class only scopes them and their records; nothing creates an instance.
class TessoraHelpData : public QObject
{
    Q_OBJECT

public:
    struct ProjectImage
    {
        QByteArray imageData; // the encoded image file
        QString imagePath;    // where the image came from
    };

    struct IndexedAnchors
    {
        QString word;
        QString contentName;
        QString anchorName;
        QString basepath;
    };

    explicit TessoraHelpData(QObject *parent = nullptr);
    ~TessoraHelpData() override;

    static QHash<QUrl, ProjectImage> projectImages;
    static QHash<QString, QList<IndexedAnchors>> anchorIndex;
};

#endif // TESSORAHELPDATA_H
