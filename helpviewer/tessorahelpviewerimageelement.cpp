#include "tessorahelpviewer.h"

#include "helpviewerwalk.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTimer>

// The img element: an image fragment whose pixels come from the project's
// image table, fetched once when the source names a place outside the
// project. A floating image stands in a one-cell table that floats.

using namespace HelpViewerWalk;

namespace {

int remoteTimeout = 10000;

// The image name: the last part of the source, without one trailing "/".
QString imageName(QString source)
{
    if (source.endsWith(QLatin1Char('/')))
        source.chop(1);
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        source = source.mid(slash + 1).trimmed();
    return source;
}

bool startsWithDriveLetter(const QString &source)
{
    static const QRegularExpression drive(QStringLiteral("\\A[A-Za-z]:"));
    return drive.match(source).hasMatch();
}

// A path from the top of the file system names a file as "file:" does.
bool isPlainPath(const QString &source)
{
    return source.startsWith(QLatin1Char('/')) && !source.startsWith(QLatin1String("//"));
}

bool isResource(const QString &source)
{
    return source.startsWith(QLatin1Char(':')) || source.startsWith(QLatin1String("qrc:"));
}

bool isFetchable(const QString &source)
{
    for (const char *scheme : {"http:", "https:", "ftp:", "file:"}) {
        if (source.startsWith(QLatin1String(scheme)))
            return true;
    }
    return isResource(source) || startsWithDriveLetter(source) || isPlainPath(source);
}

// Where a fetchable source is read from.
QString fetchAddress(const QString &source)
{
    if (startsWithDriveLetter(source))
        return QLatin1String("file:///") + source;
    if (isPlainPath(source))
        return QUrl::fromLocalFile(source).toString();
    return source;
}

// The name the image table keeps a picture under, which the image fragment
// carries. A source that names a place outside the project is kept by its
// whole address: two folders may each hold a "small.png". A project image
// is named by its whole source when the project lists it so, otherwise by
// the last part of the source, as the project's image folders name them.
QString imageKey(const QString &source)
{
    if (isFetchable(source))
        return fetchAddress(source);
    if (TessoraHelpData::projectImages().contains(QUrl(source)))
        return source;
    return imageName(source);
}

// A resource image, read whole when it is within the size limit.
bool readResource(const QString &source, QByteArray &data)
{
    QString path = source;
    if (path.startsWith(QLatin1String("qrc:")))
        path = QLatin1Char(':') + path.mid(4);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > TessoraHelpViewer::remoteImageLimit)
        return false;
    data = file.readAll();
    return true;
}

// Whether the project holds bytes for the image that a reader can decode,
// within the pixel limit the page's pictures are shown under.
bool imageLoadable(const QUrl &url)
{
    if (url.isEmpty())
        return false;
    const auto image = TessoraHelpData::projectImages().constFind(url);
    if (image == TessoraHelpData::projectImages().cend() || image->imageData.isEmpty())
        return false;
    QByteArray bytes = image->imageData;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > TessoraHelpViewer::imagePixelLimit)
        return false;
    return reader.canRead();
}

} // namespace

int TessoraHelpViewer::remoteImageTimeout()
{
    return remoteTimeout;
}

void TessoraHelpViewer::setRemoteImageTimeout(int milliseconds)
{
    remoteTimeout = milliseconds;
}

void TessoraHelpViewer::buildImage(ElementContext &context, const QTextCharFormat &elementFormat)
{
    Q_UNUSED(elementFormat)
    const auto &attributes = context.attributes;
    QTextImageFormat image;
    mergeFormat(image, buildCursor.charFormat());
    const QTextBlockFormat savedBlock = buildCursor.blockFormat();
    const QTextCharFormat savedBlockChar = buildCursor.blockCharFormat();
    const QTextCharFormat savedChar = buildCursor.charFormat();

    const bool floating =
        context.declarations.contains(QStringLiteral("float")) && boxDepthLeft();
    QTextTable *floatTable = nullptr;
    if (floating) {
        buildFloatTable(context);
        floatTable = buildCursor.currentTable();
    }

    const QString align = attributes.value(QStringLiteral("align"));
    if (align == QLatin1String("top"))
        image.setVerticalAlignment(QTextCharFormat::AlignTop);
    else if (align == QLatin1String("bottom"))
        image.setVerticalAlignment(QTextCharFormat::AlignBottom);
    else if (align == QLatin1String("middle"))
        image.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    if (attributes.contains(QStringLiteral("height")))
        image.setHeight(boundedLength(toReal(attributes.value(QStringLiteral("height")))));
    if (attributes.contains(QStringLiteral("width")))
        image.setWidth(boundedLength(toReal(attributes.value(QStringLiteral("width")))));

    const auto src = attributes.constFind(QStringLiteral("src"));
    if (src != attributes.cend()) {
        const QString source = src->trimmed();
        const QString name = imageKey(source);
        const QUrl url(name);
        if (!TessoraHelpData::projectImages().contains(url) && isFetchable(source))
            fetchRemoteImage(url, fetchAddress(source));
        addImage(url);
        image.setName(name);
    }
    // A picture that cannot be shown shows its alternative text, as a
    // browser does, in the picture's place and so apart from the words
    // beside it; one without such text keeps its place as an object.
    const QString alt = attributes.value(QStringLiteral("alt")).simplified();
    if (!alt.isEmpty() && !imageLoadable(QUrl(image.name()))) {
        insertWordsApart(alt);
    } else if (src != attributes.cend()) {
        buildCursor.insertImage(image);
        buildCursor.movePosition(QTextCursor::EndOfBlock);
    }

    if (floatTable) {
        buildCursor = floatTable->cellAt(0, 0).lastCursorPosition();
        buildCursor.movePosition(QTextCursor::Right);
        buildCursor.setBlockFormat(savedBlock);
        buildCursor.setBlockCharFormat(savedBlockChar);
        buildCursor.setCharFormat(savedChar);
    }
}

void TessoraHelpViewer::buildFloatTable(ElementContext &context)
{
    TessoraRTFTagData record;
    record.tagName = QStringLiteral("div");
    record.attributes = context.attributes;
    record.declarations = context.declarations;
    for (const char *key : {"width", "height", "src", "id", "alt"}) {
        record.attributes.remove(QLatin1String(key));
        record.declarations.remove(QLatin1String(key));
    }
    QTextFrame *frame = buildCursor.currentFrame();
    record.frameFormat =
        applyFrameStyle(frame, record.declarations, record.attributes, record.tagName);
    record.blockFormat =
        applyBlockStyle(frame, record.declarations, record.attributes, record.tagName);
    record.charFormat =
        applyCharStyle(frame, record.declarations, record.attributes, record.tagName);

    QTextTableFormat table = boxTableFormat(*this, record.frameFormat);
    const QString side = context.declarations.value(QStringLiteral("float")).value.toString().toLower();
    if (side == QLatin1String("left"))
        table.setPosition(QTextFrameFormat::FloatLeft);
    else if (side == QLatin1String("right"))
        table.setPosition(QTextFrameFormat::FloatRight);
    record.blockFormat.setAlignment(Qt::AlignCenter);

    const int key = newFrameDataKey(table);
    record.frameFormat = table;
    frameElementData.insert(key, record);

    QTextTable *inserted = insertBuildTable(1, 1, table);
    buildCursor.setBlockFormat(record.blockFormat);
    buildCursor.setBlockCharFormat(record.charFormat);
    buildCursor.setCharFormat(record.charFormat);

    const QTextTableCellFormat padding =
        applyCellPadding(inserted, record.declarations, record.attributes, record.tagName);
    QTextTableCell cell = inserted->cellAt(0, 0);
    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
    mergeFormat(cellFormat, padding);
    cell.setFormat(cellFormat);
}

// One GET, waited for with the events running, for at most what is left of
// the page's time-out: a page naming several servers that never answer waits
// once, not once for each. When nothing is left, no request is made. Only a
// complete, error-free reply (status 200 over HTTP) within the size limit is
// kept; anything else leaves the image without pixels.
void TessoraHelpViewer::fetchRemoteImage(const QUrl &name, const QString &source)
{
    QByteArray data;
    bool fetched = false;
    if (isResource(source)) {
        fetched = readResource(source, data);
    } else if (remoteImageWait < remoteTimeout) {
        QElapsedTimer waited;
        waited.start();
        QNetworkAccessManager manager;
        QNetworkRequest request{QUrl(source)};
        QNetworkReply *reply = manager.get(request);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
            if (received > remoteImageLimit)
                reply->abort();
        });
        timer.start(int(remoteTimeout - remoteImageWait));
        if (!reply->isFinished()) {
            pauseBuildEdit();
            loop.exec();
            resumeBuildEdit();
        }
        // A wait that ran out used up the page's time, whatever the clock
        // says: a coarse timer may end it a little early.
        if (!reply->isFinished()) {
            reply->abort();
            remoteImageWait = remoteTimeout;
        } else if (reply->error() == QNetworkReply::NoError) {
            const QString scheme = reply->url().scheme();
            const bool http = scheme == QLatin1String("http") || scheme == QLatin1String("https");
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if ((!http || status == 200) && reply->bytesAvailable() <= remoteImageLimit) {
                data = reply->readAll();
                fetched = true;
            }
        }
        delete reply;
        remoteImageWait = qMin<qint64>(remoteTimeout, remoteImageWait + waited.elapsed());
    }
    if (!fetched)
        return;
    TessoraHelpData::ProjectImage &entry = TessoraHelpData::projectImages()[name];
    entry.imageData = data;
    entry.imagePath = source;
    emit addProjectImage(name, source);
}
