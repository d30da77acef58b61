// Images: project images, floating images and sources fetched once from a
// server on this machine or from the program's resources.
#include "helprendertestsupport.h"
#include "testregistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextImageFormat>
#include <QtTest>

using namespace HelpRenderTest;

namespace {

// Reads the one-frame GIF from the test resources, or gives an empty array if it cannot be opened.
// The server's answers and the project picture that init sets up both come from here, so tests
// compare fetched data against this result.
QByteArray stillGif()
{
    QFile file(QStringLiteral(":/helprendertest/data/still.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers GET requests on 127.0.0.1: /ok.gif with an image, /missing.gif
// with a 404 page, /moved.gif with a redirect whose body is an image,
// /huge.gif with a body over the size limit, and /silent.gif (or any other
// path) never.
class ImageServer : public QObject
{
public:
    // Listens on a port the system picks on the loopback address. Each accepted socket is answered
    // whenever it has data, so a request that arrives in pieces is answered only if its first
    // piece starts with "GET ".
    ImageServer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting sockets, so the loop takes
            // them all.
            while (QTcpSocket *socket = server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
    }

    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server.serverPort()).arg(QLatin1String(path));
    }

    // Counts every GET received, silent paths included, so tests can tell whether the viewer asked
    // again or gave up before asking.
    int requests = 0;

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray request = socket->readAll();
        // Data that is not a GET is neither answered nor counted.
        if (!request.startsWith("GET "))
            return;
        ++requests;
        // A request line "GET /ok.gif HTTP/1.1" splits on spaces into three pieces, and the path
        // is the second. value(1) gives an empty array when there is no second piece, and that
        // falls through to the silent branch.
        const QByteArray path = request.split(' ').value(1);
        QByteArray status = "200 OK";
        QByteArray headers;
        QByteArray body;
        if (path == "/ok.gif") {
            body = stillGif();
        } else if (path == "/missing.gif") {
            status = "404 Not Found";
            body = "<html>not here</html>";
        } else if (path == "/moved.gif") {
            // The status says redirect but the body is a real image, so a viewer that took the
            // body without checking the status would keep it. fetched expects it not kept.
            status = "302 Found";
            headers = "Location: /missing.gif\r\n";
            body = stillGif();
        } else if (path == "/huge.gif") {
            // One byte past the viewer's limit, so an image body must be refused for its size
            // alone.
            body = QByteArray(TessoraHelpViewer::remoteImageLimit + 1, 'x');
        } else {
            // Neither a reply nor a disconnect is sent: the socket stays open until the viewer's
            // time-out ends its wait.
            return; // silent
        }
        // Every reply, the 404 page included, claims image/gif, so only the status line tells a
        // failure apart.
        socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Type: image/gif\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server;
};

// Finds the first replacement character of the plain text. A cursor reports the format of the
// character to its left, so it is placed one past that character to read the image's own format.
// When the text holds no image, a default, invalid format comes back.
QTextImageFormat imageFormat(const QTextDocument *document)
{
    const QString text = document->toPlainText();
    const int at = text.indexOf(QChar::ObjectReplacementCharacter);
    if (at < 0)
        return {};
    QTextCursor c(const_cast<QTextDocument *>(document));
    c.setPosition(at + 1);
    return c.charFormat().toImageFormat();
}

// The colour each picture of the page shows, in document order; an
// invalid colour for a picture without pixels.
QList<QColor> shownColours(QTextDocument *document)
{
    // Walks every fragment of every block and looks up each image's name among the document's
    // resources. The test pictures are filled with a single colour, so the pixel at (1, 1) stands
    // for the whole picture.
    QList<QColor> colours;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QPixmap pixels =
                document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                    .value<QPixmap>();
            colours.append(pixels.isNull() ? QColor() : QColor(pixels.toImage().pixel(1, 1)));
        }
    }
    return colours;
}

} // namespace

class TestHelpRenderImages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void projectImage_data();
    void projectImage();
    void withoutSource();
    void floating_data();
    void floating();
    void fetched_data();
    void fetched();
    void fetchedOnce();
    void keptByWholeAddress_data();
    void keptByWholeAddress();
    void silentServersShareOneWait();
};

// The project image table is shared by all viewers. It is emptied and given "pic.gif" before each
// test, and the time-out that some tests shorten is put back.
void TestHelpRenderImages::init()
{
    TessoraHelpData::projectImages().clear();
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("pic.gif"))].imageData = stillGif();
    TessoraHelpViewer::setRemoteImageTimeout(10000);
}

// Empties the shared table again so images fetched by one test are not found by the next.
void TestHelpRenderImages::cleanup()
{
    TessoraHelpData::projectImages().clear();
    TessoraHelpViewer::setRemoteImageTimeout(10000);
}

// The rows reduce each src to a project name. Spaces and folders are dropped (" images/pic.gif "
// gives "pic.gif"), as is a trailing slash. A width of "x" or a negative size gives 0. "Top" in
// another case leaves the normal alignment, and a path with backslashes becomes a file URL that
// matches no project picture.
void TestHelpRenderImages::projectImage_data()
{
    QTest::addColumn<QString>("img");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("vertical");
    QTest::newRow("bare name") << "<img src=\"pic.gif\" width=\"20\" height=\"10\"/>" << "pic.gif" << 20.0
                               << int(QTextCharFormat::AlignNormal);
    QTest::newRow("path") << "<img src=\" images/pic.gif \" align=\"top\"/>" << "pic.gif" << 0.0
                          << int(QTextCharFormat::AlignTop);
    QTest::newRow("trailing slash") << "<img src=\"elsewhere/pic.gif/\" width=\"x\"/>" << "pic.gif" << 0.0
                                    << int(QTextCharFormat::AlignNormal);
    QTest::newRow("negative size") << "<img src=\"pic.gif\" width=\"-20\" height=\"-5\"/>" << "pic.gif"
                                   << 0.0 << int(QTextCharFormat::AlignNormal);
    QTest::newRow("backslashes") << "<img src=\"C:\\dir\\pic.gif\" align=\"Top\"/>"
                                 << "file:///C:\\dir\\pic.gif" << 0.0 << int(QTextCharFormat::AlignNormal);
}

void TestHelpRenderImages::projectImage()
{
    QFETCH(QString, img);
    QFETCH(QString, name);
    QFETCH(qreal, width);
    QFETCH(int, vertical);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>a") + img + QStringLiteral("b</p>"));
    const QTextImageFormat image = imageFormat(viewer.document());
    QVERIFY(image.isValid());
    QCOMPARE(image.name(), name);
    QCOMPARE(image.width(), width);
    QVERIFY(image.height() >= 0);
    QCOMPARE(int(image.verticalAlignment()), vertical);
    // The image sits in the block as a single replacement character between "a" and "b", after
    // what zwsp() returns.
    QCOMPARE(blockWith(viewer.document(), QStringLiteral("a")).text(),
             zwsp() + QStringLiteral("a") + QChar::ObjectReplacementCharacter + QStringLiteral("b"));
    // Only the project name has pixels among the document's resources; the file URL of the
    // backslash row has none.
    if (name == QLatin1String("pic.gif")) {
        const QVariant pixels = viewer.document()->resource(QTextDocument::ImageResource, QUrl(name));
        QVERIFY(!pixels.value<QPixmap>().isNull());
    }
}

// Without src no image is placed, even with a width, alt text and a float.
void TestHelpRenderImages::withoutSource()
{
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p>a<img width=\"20\" alt=\"x\" style=\"float:left\"/>b</p>"));
    QVERIFY(!viewer.toPlainText().contains(QChar::ObjectReplacementCharacter));
}

void TestHelpRenderImages::floating_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("position");
    QTest::newRow("left") << "left" << int(QTextFrameFormat::FloatLeft);
    QTest::newRow("right") << "right" << int(QTextFrameFormat::FloatRight);
    QTest::newRow("none") << "none" << int(QTextFrameFormat::InFlow);
}

// A floated picture is wrapped in a table without a border whose frame data names a div, and
// "none" leaves that table in the flow. The text after the picture stays outside the table and
// does not take the bold of the "x" before it.
void TestHelpRenderImages::floating()
{
    QFETCH(QString, side);
    QFETCH(int, position);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    renderBody(viewer, QStringLiteral("<p><b>x</b><img src=\"pic.gif\" style=\"float:%1\"/>after</p>").arg(side));
    QTextCursor image = viewer.document()->find(QString(QChar::ObjectReplacementCharacter));
    QTextTable *box = image.currentTable();
    QVERIFY(box);
    QCOMPARE(int(box->format().position()), position);
    QCOMPARE(box->format().border(), 0.0);
    QCOMPARE(access.frameElementData().value(viewer.frameDataKey(box->format())).tagName,
             QStringLiteral("div"));
    QVERIFY(!tableWith(viewer.document(), QStringLiteral("after")));
    QVERIFY(formatOf(viewer.document(), QStringLiteral("after")).fontWeight() < 75);
}

// Only a 200 answer and resources that exist are kept. Rows whose path holds a colon are used as
// written; the others go to the local server.
void TestHelpRenderImages::fetched_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("kept");
    QTest::newRow("200") << "ok.gif" << true;
    QTest::newRow("404 page") << "missing.gif" << false;
    QTest::newRow("redirect with an image body") << "moved.gif" << false;
    QTest::newRow("over the size limit") << "huge.gif" << false;
    QTest::newRow("no answer") << "silent.gif" << false;
    QTest::newRow("resource") << ":/helprendertest/data/still.gif" << true;
    QTest::newRow("qrc") << "qrc:/helprendertest/data/still.gif" << true;
    QTest::newRow("missing resource") << ":/helprendertest/data/none.gif" << false;
    QTest::newRow("missing file") << "file:///nonexistent/dir/none.gif" << false;
}

void TestHelpRenderImages::fetched()
{
    QFETCH(QString, path);
    QFETCH(bool, kept);
    ImageServer server;
    const QString source = path.contains(QLatin1Char(':')) ? path : server.url(qPrintable(path));
    const QUrl name(source);
    // The 500 ms bound keeps the row with no answer short; cleanup sets the longer time-out back.
    TessoraHelpViewer::setRemoteImageTimeout(500);
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p><img src=\"%1\"/>after</p>").arg(source));
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("after")));
    // Fetched pictures are stored in the shared table under their whole address. An address never
    // stored gives a default entry with empty data, and that counts as not kept.
    const TessoraHelpData::ProjectImage image = TessoraHelpData::projectImages().value(name);
    QCOMPARE(image.imageData.isEmpty(), !kept);
    if (kept) {
        QCOMPARE(image.imageData, stillGif());
        QCOMPARE(image.imagePath, source);
    }
}

// An image fetched once is used again by its address, on any page.
void TestHelpRenderImages::fetchedOnce()
{
    // Three img tags on two pages, yet one request. The second page replaces the first, so one
    // picture is shown.
    ImageServer server;
    TessoraHelpViewer viewer;
    renderBody(viewer, QStringLiteral("<p><img src=\"%1\"/><img src=\"%1\"/></p>").arg(server.url("ok.gif")));
    renderBody(viewer, QStringLiteral("<p><img src=\"%1\"/></p>").arg(server.url("ok.gif")));
    QCOMPARE(server.requests, 1);
    QCOMPARE(shownColours(viewer.document()).size(), 1);
    QVERIFY(shownColours(viewer.document()).constFirst().isValid());
}

// Pictures outside the project are kept by their whole address: two
// folders may each hold a "small.png"; a path from the top of the file
// system is a file; a picture that could not be read leaves no trace for a
// later one of the same file name.
void TestHelpRenderImages::keptByWholeAddress_data()
{
    // "{a}" and "{b}" are replaced by the two folders made in the test.
    QTest::addColumn<QStringList>("sources"); // "{a}" and "{b}": the two folders
    QTest::addColumn<QList<QColor>>("colours");
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    QTest::newRow("two folders") << QStringList{"file://{a}/small.png", "file://{b}/small.png"}
                                 << QList<QColor>{red, blue};
    QTest::newRow("plain paths") << QStringList{"{b}/small.png", "{a}/small.png"}
                                 << QList<QColor>{blue, red};
    QTest::newRow("after a path that holds nothing")
        << QStringList{"/nonexistent/dir/small.png", "file://{a}/small.png"}
        << QList<QColor>{QColor(), red};
    QTest::newRow("after a file that holds nothing")
        << QStringList{"file:///nonexistent/dir/small.png", "{b}/small.png"}
        << QList<QColor>{QColor(), blue};
    // The project's "pic.gif" is green, while the file of that name in {a} is red, so a plain file
    // name must not pick up the project picture.
    QTest::newRow("project picture of the same name") << QStringList{"pic.gif", "{a}/pic.gif"}
                                                      << QList<QColor>{QColor(Qt::green), red};
}

void TestHelpRenderImages::keptByWholeAddress()
{
    QFETCH(QStringList, sources);
    QFETCH(QList<QColor>, colours);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath(QStringLiteral("a"));
    const QString b = dir.filePath(QStringLiteral("b"));
    QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    // Each folder gets a red or blue picture under both names. Both files are written as PNG,
    // whatever their extension.
    for (const auto &picture : {std::make_pair(a, QColor(Qt::red)), std::make_pair(b, QColor(Qt::blue))}) {
        QImage pixels(6, 6, QImage::Format_RGB32);
        pixels.fill(picture.second);
        QVERIFY(pixels.save(picture.first + QStringLiteral("/small.png"), "PNG"));
        QVERIFY(pixels.save(picture.first + QStringLiteral("/pic.gif"), "PNG"));
    }
    // The project's own picture of that name is green.
    QImage green(6, 6, QImage::Format_RGB32);
    green.fill(Qt::green);
    // The buffer writes straight into the table entry for "pic.gif", replacing the GIF set by init
    // with a green PNG.
    QBuffer project(&TessoraHelpData::projectImages()[QUrl(QStringLiteral("pic.gif"))].imageData);
    QVERIFY(project.open(QIODevice::WriteOnly) && green.save(&project, "PNG"));
    project.close();
    QString body;
    for (int i = 0; i < sources.size(); ++i) {
        QString source = sources.at(i);
        source.replace(QStringLiteral("{a}"), a).replace(QStringLiteral("{b}"), b);
        // The number in each alt text ties a fallback text back to the position of its source.
        body += QStringLiteral("<p><img src=\"%1\" alt=\"alt%2\"/></p>").arg(source).arg(i);
    }
    TessoraHelpViewer viewer;
    renderBody(viewer, body);
    QList<QColor> shown = shownColours(viewer.document());
    // A picture without pixels shows its alternative text instead.
    const QString text = viewer.toPlainText();
    for (int i = 0; i < colours.size(); ++i) {
        // A picture without pixels leaves no image fragment, so it is missing from shown. Putting
        // an invalid colour in its place, with i rising, brings the two lists back into line.
        if (!colours.at(i).isValid()) {
            QVERIFY2(text.contains(QStringLiteral("alt%1").arg(i)), qPrintable(text));
            shown.insert(i, QColor());
        } else {
            QVERIFY2(!text.contains(QStringLiteral("alt%1").arg(i)), qPrintable(text));
        }
    }
    QCOMPARE(shown, colours);
}

// The time-out is the page's: once a server that never answers has used it
// up, the page's other remote pictures are not asked for, and five silent
// servers cost one wait instead of five. A new page has the whole time-out
// again.
void TestHelpRenderImages::silentServersShareOneWait()
{
    // Five silent addresses share one page time-out of 1000 ms. Only the first is asked for; the
    // rest are skipped once the wait is used up.
    ImageServer server;
    TessoraHelpViewer::setRemoteImageTimeout(1000);
    TessoraHelpViewer viewer;
    QString body;
    for (int i = 0; i < 5; ++i)
        body += QStringLiteral("<p><img src=\"%1\"/></p>").arg(server.url(qPrintable(QStringLiteral("silent%1.gif").arg(i))));
    renderBody(viewer, body + QStringLiteral("<p>after</p>"));
    QVERIFY(viewer.toPlainText().contains(QStringLiteral("after")));
    QCOMPARE(server.requests, 1);

    // A new page gets the whole time-out again, so ok.gif is fetched and counted as the second
    // request.
    renderBody(viewer, QStringLiteral("<p><img src=\"%1\"/></p>").arg(server.url("ok.gif")));
    QCOMPARE(server.requests, 2);
    QCOMPARE(TessoraHelpData::projectImages().value(QUrl(server.url("ok.gif"))).imageData, stillGif());
}

TESSORA_TEST(TestHelpRenderImages)
#include "tst_helprenderimages.moc"
