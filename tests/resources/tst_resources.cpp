/*
 * Checks the images built into the program's Qt resources. Each still image must exist, decode,
 * and be at least the size it is shown at; unless it is a spacer, more than a twentieth of its
 * pixels must be visible. The blank image must be fully transparent. Each animation must decode
 * into several looping frames that fit their label, are not blank, have a positive delay and
 * differ from the frame before. The helpers count pixels that are not fully transparent and
 * compare sizes in both dimensions.
 */
#include "testregistry.h"

#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QtTest>

namespace {

// Number of pixels that are not fully transparent.
int visiblePixels(const QImage &image)
{
    // Converting to ARGB32 lets every scanline be read as QRgb with alpha, whatever the source
    // format; an image without alpha becomes fully opaque, so every one of its pixels counts.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        // constScanLine reads without detaching; each ARGB32 line holds width QRgb values.
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) != 0 ? 1 : 0;
    }
    return count;
}

bool fits(const QSize &size, const QSize &max)
{
    // Both dimensions must be at most the maximum; a 45 x 46 frame fails a 45 x 45 label.
    return size.width() <= max.width() && size.height() <= max.height();
}

bool covers(const QSize &size, const QSize &min)
{
    // Both dimensions must reach the minimum: for the 43 x 71 marker, a 64 x 64 image fails on
    // height.
    return size.width() >= min.width() && size.height() >= min.height();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void stillImage_data();
    void stillImage();
    void blankIsTransparent();
    void animation_data();
    void animation();
};

void TestResources::stillImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("drawn"); // false: a spacer that may be all transparent

    // Toolbar and menu icons are drawn large enough never to be enlarged.
    const QSize icon(32, 32);
    const QSize message(48, 48);
    const QSize splash(400, 250);
    // Some paths appear twice, once after ":/" and once after ":" alone, so that both spellings
    // are checked to resolve.
    const char *const icons[] = {
        ":/MainMenu/qarn-undo.png",
        ":/MainMenu/qarn-redo.png",
        ":/MainMenu/qarn-cut.png",
        ":/MainMenu/qarn-copy.png",
        ":/MainMenu/qarn-paste.png",
        ":/MainMenu/qarn-select-all.png",
        ":/MainMenu/edit-find-and-replace.png",
        ":/MainMenu/qarn-print.png",
        ":/MainMenu/qarn-print-preview.png",
        ":/MainMenu/qarn-print-options.png",
        ":/MainMenu/qarn-format-font.png",
        ":/MainMenu/spelling_check.png",
        ":/MainMenu/spelling_enable.png",
        ":/MainMenu/current_selection.png",
        ":MainMenu/current_selection.png",
        ":/MainMenu/character.png",
        ":MainMenu/application-exit.png",
        ":/HelpImages/previousContent.png",
        ":/HelpImages/nextContent.png",
        ":/HelpImages/previousPage.png",
        ":/HelpImages/nextPage.png",
    };
    for (const char *path : icons)
        QTest::newRow(path) << QString::fromLatin1(path) << icon << true;

    // Message icons must cover 48 x 48 rather than the 32 x 32 of the icons above.
    const char *const messages[] = {
        ":/Messages/Messages/qarn-information.png",
        ":Messages/Messages/qarn-information.png",
        ":/Messages/Messages/qarn-question.png",
        ":/Messages/Messages/qarn-warning.png",
        ":/Messages/Messages/CRITICAL-ERROR.png",
        ":/Tessora-information.png",
        ":/Tessora-warning.png",
    };
    for (const char *path : messages)
        QTest::newRow(path) << QString::fromLatin1(path) << message << true;

    // The about box shows the program icon scaled to 200 x 200.
    QTest::newRow(":/MainMenu/custom.png") << QStringLiteral(":/MainMenu/custom.png") << QSize(200, 200) << true;
    QTest::newRow(":MainMenu/custom.png") << QStringLiteral(":MainMenu/custom.png") << QSize(200, 200) << true;
    // The highlight dialog stretches the marker over a 43 x 71 label.
    QTest::newRow(":/MainMenu/marker-Y.png") << QStringLiteral(":/MainMenu/marker-Y.png") << QSize(43, 71) << true;
    QTest::newRow(":/HelpImages/TessoraHelpLogo.png")
        << QStringLiteral(":/HelpImages/TessoraHelpLogo.png") << QSize(64, 64) << true;
    QTest::newRow(":/MainMenu/TextEditSplash.png") << QStringLiteral(":/MainMenu/TextEditSplash.png") << splash << true;
    QTest::newRow(":/IMAGES/HelpSplash.png") << QStringLiteral(":/IMAGES/HelpSplash.png") << splash << true;
    QTest::newRow(":/MainMenu/Blank-128x128.png")
        << QStringLiteral(":/MainMenu/Blank-128x128.png") << QSize(128, 128) << false;
    QTest::newRow(":/HelpImages/spacer.png") << QStringLiteral(":/HelpImages/spacer.png") << QSize(1, 1) << false;
}

void TestResources::stillImage()
{
    QFETCH(QString, path);
    QFETCH(QSize, minimum);
    QFETCH(bool, drawn);

    // Existence is checked first, so a missing resource reports its path rather than a decoding
    // error.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY2(covers(image.size(), minimum),
             qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
    // For drawn images, the threshold uses integer division: a 32 x 32 icon has 1024 pixels, 1024
    // / 20 = 51, so at least 52 must be visible.
    if (drawn)
        QVERIFY(visiblePixels(image) > image.width() * image.height() / 20);
}

void TestResources::blankIsTransparent()
{
    // The exact size and alpha channel are checked as well, since only an image with alpha can
    // count zero visible pixels.
    const QImage image(QStringLiteral(":/MainMenu/Blank-128x128.png"));
    QCOMPARE(image.size(), QSize(128, 128));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(visiblePixels(image), 0);
}

void TestResources::animation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("maximum");

    // The closing dialog shows its spinner in a fixed 45 x 45 label, the help
    // loader its own in a label of at least 100 x 100.
    QTest::newRow(":IMAGES/IMAGES/blueSpinner.gif")
        << QStringLiteral(":IMAGES/IMAGES/blueSpinner.gif") << QSize(45, 45);
    QTest::newRow("/IMAGES/IMAGES/blueSpinner.gif")
        << QStringLiteral(":/IMAGES/IMAGES/blueSpinner.gif") << QSize(45, 45);
    QTest::newRow(":/HelpImages/loading.gif") << QStringLiteral(":/HelpImages/loading.gif") << QSize(100, 100);
}

void TestResources::animation()
{
    QFETCH(QString, path);
    QFETCH(QSize, maximum);

    // The still picture a label shows before the movie starts.
    const QImage still(path);
    // A QImage of an animation decodes its first frame only.
    QVERIFY(!still.isNull());
    QVERIFY(visiblePixels(still) > 0);

    QMovie movie(path);
    QVERIFY2(movie.isValid(), qPrintable(path));
    QVERIFY(movie.frameCount() > 1);
    // In QMovie, -1 means the animation loops without end.
    QCOMPARE(movie.loopCount(), -1); // a busy indicator keeps turning

    QImage previous;
    // Frames are reached one by one by index. Only neighbouring frames are compared, so a frame
    // that repeats one further back still passes.
    for (int frame = 0; frame < movie.frameCount(); ++frame) {
        QVERIFY(movie.jumpToFrame(frame));
        const QImage image = movie.currentImage();
        QVERIFY(!image.isNull());
        QVERIFY(fits(image.size(), maximum));
        QVERIFY(visiblePixels(image) > 0);
        QVERIFY(movie.nextFrameDelay() > 0);
        if (frame > 0)
            QVERIFY2(image != previous, "two frames in a row are the same picture");
        previous = image;
    }
}

TESSORA_TEST(TestResources)
#include "tst_resources.moc"
