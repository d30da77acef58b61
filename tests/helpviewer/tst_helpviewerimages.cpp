// Page images: movies feed the document's image resources; they belong to
// the viewer and stop with it.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QBuffer>
#include <QFile>
#include <QMovie>
#include <QPointer>
#include <QScreen>
#include <QtTest>

class TestHelpViewerImages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stillImage();
    void animatedImageReplacesItsResource();
    void unknownUrlGetsAnEmptyEntry();
    void destroyedWhileAnimating();
    void clearMoviesStopsEarlierPages();
    void stopMovie();
    void imageDoesNotLayOutPageBeingBuilt();
    void newFrameIsShown();
    void imageOverPixelLimit_data();
    void imageOverPixelLimit();

private:
    static QByteArray fixture(const char *name);
    static const QUrl animatedUrl;
    static const QUrl stillUrl;
};

const QUrl TestHelpViewerImages::animatedUrl(QStringLiteral("images/animated.gif"));
const QUrl TestHelpViewerImages::stillUrl(QStringLiteral("images/still.gif"));

QByteArray TestHelpViewerImages::fixture(const char *name)
{
    QFile file(QStringLiteral(":/helpviewertest/data/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestHelpViewerImages::init()
{
    TessoraHelpData::projectImages().clear();
    TessoraHelpData::projectImages()[animatedUrl].imageData = fixture("animated.gif");
    TessoraHelpData::projectImages()[stillUrl].imageData = fixture("still.gif");
    QVERIFY(!TessoraHelpData::projectImages()[animatedUrl].imageData.isEmpty());
}

void TestHelpViewerImages::cleanup()
{
    TessoraHelpData::projectImages().clear();
}

void TestHelpViewerImages::stillImage()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.addImage(stillUrl);
    QCOMPARE(access.movies().size(), 1);
    QMovie *movie = access.movies().keys().constFirst();
    QCOMPARE(movie->parent(), &viewer);
    QTRY_VERIFY(!viewer.document()->resource(QTextDocument::ImageResource, stillUrl).isNull());
    const QPixmap pixmap =
        viewer.document()->resource(QTextDocument::ImageResource, stillUrl).value<QPixmap>();
    QCOMPARE(pixmap.size(), QSize(16, 16));
    QCOMPARE(pixmap.toImage().pixelColor(3, 3), QColor(0, 0, 255));
    QTRY_COMPARE(movie->state(), QMovie::NotRunning);
}

void TestHelpViewerImages::animatedImageReplacesItsResource()
{
    TessoraHelpViewer viewer;
    viewer.addImage(animatedUrl);
    QSet<QRgb> seen;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const QPixmap pixmap = viewer.document()
                                                            ->resource(QTextDocument::ImageResource,
                                                                       animatedUrl)
                                                            .value<QPixmap>();
                                 if (!pixmap.isNull())
                                     seen.insert(pixmap.toImage().pixel(3, 3));
                                 return seen.size() >= 3;
                             }()),
                             TestBudget::milliseconds());
}

void TestHelpViewerImages::unknownUrlGetsAnEmptyEntry()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    const QUrl unknown(QStringLiteral("images/none.png"));
    viewer.addImage(unknown);
    QVERIFY(TessoraHelpData::projectImages().contains(unknown));
    QVERIFY(TessoraHelpData::projectImages().value(unknown).imageData.isEmpty());
    // The movie finds no picture in the empty entry and stops: no frame
    // comes after.
    QCOMPARE(access.movies().size(), 1);
    const QMovie *movie = access.movies().keys().constFirst();
    QTRY_COMPARE(movie->state(), QMovie::NotRunning);
    QVERIFY(viewer.document()->resource(QTextDocument::ImageResource, unknown).isNull());
}

// The movie read a buffer that the viewer deleted; under ASan this was a
// use after free once the next frame was due.
void TestHelpViewerImages::destroyedWhileAnimating()
{
    auto *viewer = new TessoraHelpViewer;
    HelpViewerTestAccess access(*viewer);
    viewer->addImage(animatedUrl);
    viewer->addImage(animatedUrl);
    QPointer<QMovie> movie = access.movies().keys().constFirst();
    QTRY_VERIFY(!viewer->document()->resource(QTextDocument::ImageResource, animatedUrl).isNull());
    QCOMPARE(movie->state(), QMovie::Running);
    delete viewer;
    QVERIFY(movie.isNull());
    // Time for the next frame to fall due: the deleted movie's timer, had it
    // outlived its buffer, would read it then.
    QTest::qWait(100);
}

void TestHelpViewerImages::clearMoviesStopsEarlierPages()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.addImage(animatedUrl);
    QPointer<QMovie> movie = access.movies().keys().constFirst();
    QPointer<QIODevice> buffer = movie->device();
    viewer.clearMovies();
    QVERIFY(access.movies().isEmpty());
    QVERIFY(movie.isNull());
    QVERIFY(buffer.isNull());
    // Time for the next frame to fall due, as above.
    QTest::qWait(60);
}

void TestHelpViewerImages::stopMovie()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.addImage(animatedUrl);
    QMovie *movie = access.movies().keys().constFirst();
    viewer.stopMovie(animatedUrl);
    QCOMPARE(movie->state(), QMovie::NotRunning);
    viewer.startMovie(animatedUrl);
    QCOMPARE(movie->state(), QMovie::Running);
}

// The first frame of a picture arrives while its page is being built. A page
// under construction is laid out once at its end; taking the frame as a cue
// to lay out again gave the page its width back mid-way, and every later
// insertion then laid the page out anew (3 s to open the manual, not 0.15).
void TestHelpViewerImages::imageDoesNotLayOutPageBeingBuilt()
{
    // Pages name their pictures by file name.
    TessoraHelpData::projectImages()[QUrl(QStringLiteral("animated.gif"))].imageData = fixture("animated.gif");
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QVERIFY(!viewer.document()->pageSize().isNull());

    // Insertions made once the picture has its movie, that is after its
    // first frame arrived.
    int changes = 0;
    int laidOut = 0;
    QObject::connect(viewer.document(), &QTextDocument::contentsChange, &viewer, [&](int, int removed, int added) {
        if (added <= removed || access.movies().isEmpty())
            return;
        ++changes;
        laidOut += !viewer.document()->pageSize().isNull();
    });
    viewer.setHtmlPage(QStringLiteral("<html><body><p><img src=\"images/animated.gif\"/></p>")
                       + QStringLiteral("<p>After the picture.</p>").repeated(50)
                       + QStringLiteral("</body></html>"));
    QCOMPARE(access.movies().size(), 1);
    QVERIFY(changes >= 50);
    QCOMPARE(laidOut, 0);
    // Laid out once the page is finished.
    QVERIFY(!viewer.document()->pageSize().isNull());
    const QUrl shown = access.movies().values().constFirst();
    QVERIFY(!viewer.document()->resource(QTextDocument::ImageResource, shown).isNull());
}

// What the screen shows of a picture, not what the document holds: a frame
// that reaches the document without the view being laid out and painted
// again stays unseen.
void TestHelpViewerImages::newFrameIsShown()
{
    TessoraHelpViewer viewer;
    viewer.setHtml(QStringLiteral("<p><img src=\"%1\"/></p>").arg(animatedUrl.toString()));
    viewer.resize(200, 100);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.addImage(animatedUrl);
    QTRY_VERIFY(!viewer.document()->resource(QTextDocument::ImageResource, animatedUrl).isNull());
    QTextCursor image(viewer.document());
    image.setPosition(0);
    const QRect before = viewer.cursorRect(image);
    image.setPosition(1);
    const QRect after = viewer.cursorRect(image);
    const QPoint middle = viewer.viewport()->mapTo(
        viewer.window(), QPoint((before.left() + after.left()) / 2, after.center().y()));
    QSet<QRgb> shown;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 const QImage screen = viewer.screen()
                                                           ->grabWindow(viewer.winId(), middle.x(),
                                                                        middle.y(), 1, 1)
                                                           .toImage();
                                 shown.insert(screen.pixel(0, 0));
                                 return shown.size() >= 3;
                             }()),
                             TestBudget::milliseconds());
}

// A small file can ask for gigabytes: the size is read from the header and
// the picture is not decoded.
void TestHelpViewerImages::imageOverPixelLimit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("8000 x 8001") << QSize(8000, 8001);
    QTest::newRow("100,000 x 641") << QSize(100000, 641);
}

void TestHelpViewerImages::imageOverPixelLimit()
{
    QFETCH(QSize, size);
    QVERIFY(qint64(size.width()) * size.height() > TessoraHelpViewer::imagePixelLimit);
    QImage picture(size, QImage::Format_Mono);
    picture.fill(1);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));
    const QUrl url(QStringLiteral("images/huge.png"));
    TessoraHelpData::projectImages()[url].imageData = png;

    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.addImage(url);
    // No movie, so no frame can come later.
    QVERIFY(access.movies().isEmpty());
    QVERIFY(viewer.document()->resource(QTextDocument::ImageResource, url).isNull());
}

TESSORA_TEST(TestHelpViewerImages)
#include "tst_helpviewerimages.moc"
