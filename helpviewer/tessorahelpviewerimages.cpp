#include "tessorahelpviewer.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Whether the image the bytes hold unpacks to no more pixels than the limit,
// read from its header before anything is decoded. An image whose reader
// cannot tell its size beforehand is left to the reader.
bool withinPixelLimit(const QByteArray &data)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (!size.isValid())
        return true;
    return qint64(size.width()) * size.height() <= TessoraHelpViewer::imagePixelLimit;
}

} // namespace

// Every page image runs through a movie whose frames replace the image
// resource of its URL; a still image gets one frame, an animated one keeps
// changing in place. Movie and buffer are children of the viewer, and the
// movie is stopped before its buffer can go away. An image over the pixel
// limit gets no movie and shows no pixels.
void TessoraHelpViewer::addImage(const QUrl &urlName)
{
    const QByteArray data = TessoraHelpData::projectImages()[urlName].imageData;
    if (!withinPixelLimit(data))
        return;
    auto *buffer = new QBuffer(this);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);

    auto *movie = new QMovie(buffer, QByteArray(), this);
    movies.insert(movie, urlName);
    startMovie(urlName);
}

void TessoraHelpViewer::animatePictures()
{
    clearMovies();
    QSet<QString> names;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                names.insert(format.toImageFormat().name());
        }
    }
    for (const QString &name : qAsConst(names)) {
        const QUrl url(name);
        const auto image = TessoraHelpData::projectImages().constFind(url);
        if (image == TessoraHelpData::projectImages().cend())
            continue;
        // Still pictures stay as the copy holds them.
        QByteArray data = image->imageData;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        if (reader.supportsAnimation() && reader.imageCount() != 1)
            addImage(url);
    }
}

void TessoraHelpViewer::startMovie(const QUrl &url)
{
    QMovie *movie = movies.key(url, nullptr);
    if (!movie)
        return;
    connect(movie, &QMovie::frameChanged, this, &TessoraHelpViewer::animateImage,
            Qt::UniqueConnection);
    movie->jumpToFrame(0);
    movie->start();
}

void TessoraHelpViewer::stopMovie(const QUrl &url)
{
    QMovie *movie = movies.key(url, nullptr);
    if (!movie)
        return;
    disconnect(movie, &QMovie::frameChanged, this, &TessoraHelpViewer::animateImage);
    movie->stop();
}

void TessoraHelpViewer::clearMovies()
{
    const QList<QMovie *> running = movies.keys();
    movies.clear();
    for (QMovie *movie : running) {
        movie->disconnect(this);
        movie->stop();
        QIODevice *buffer = movie->device();
        delete movie;
        if (buffer && buffer->parent() == this)
            delete buffer;
    }
}

void TessoraHelpViewer::animateImage()
{
    auto *movie = qobject_cast<QMovie *>(sender());
    if (!movie)
        return;
    const QPixmap frame = movie->currentPixmap();
    const QUrl url = movies.value(movie);
    document()->addResource(QTextDocument::ImageResource, QUrl(url.toString()), frame);
    // The new frame shows once the page is laid out again. A page being
    // built is laid out once at its end: laying it out now would give it
    // its width back, and every insertion after this image would lay the
    // page out anew.
    if (!pageBuilding)
        setLineWrapColumnOrWidth(lineWrapColumnOrWidth());
}
