#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "placementsupport.h"
#include "windowfixture.h"
#include "testregistry.h"
#include "windowmanager.h"

#include <QWindow>
#include <QtTest>

// Where a dialog opens under a window manager, which frames it only once it
// is shown: its frame, title bar and all, stands centred over the main
// window's frame, as where the frame is known before (TestDialogPlacement).
class TestFramedDialogPlacement : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void dialogOpensOverTheWindow_data();
    void dialogOpensOverTheWindow();
};

namespace {

// The window manager has put its frame around the window.
bool framed(const QWidget *window)
{
    return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
}

} // namespace

void TestFramedDialogPlacement::initTestCase()
{
    useProgramSettings();
}

void TestFramedDialogPlacement::cleanup()
{
    closeWindow();
}

void TestFramedDialogPlacement::dialogOpensOverTheWindow_data()
{
    QTest::addColumn<bool>("messageBox");
    QTest::newRow("dialog") << false;
    QTest::newRow("message box") << true;
}

void TestFramedDialogPlacement::dialogOpensOverTheWindow()
{
    TESSORA_RUN_UNDER_WINDOW_MANAGER();
    QFETCH(bool, messageBox);
    QVERIFY(openWindow(WindowOptions().shown()));
    // Framed, its settings loaded, and away from the screen's centre.
    QTRY_VERIFY(!MainWindowProbe(*window).firstSettingsLoad() && framed(window));
    const QPoint at(150, 100);
    window->move(at);
    QTRY_COMPARE(window->frameGeometry().topLeft(), at);

    QRect over;
    QRect shownAt;
    QMargins frame;
    ModalDriver driver;
    driver.handle([&](QWidget *shown) {
        // On a busy machine the frame can be known while the window still
        // stands at 0,0, one pixel wide, until the window manager has placed
        // and mapped it.
        QTRY_VERIFY(framed(shown) && shown->windowHandle()->isExposed() && shown->frameGeometry().width() > 1);
        // The place is checked once more after it is shown.
        QCoreApplication::processEvents();
        over = window->frameGeometry();
        shownAt = shown->frameGeometry();
        frame = shown->windowHandle()->frameMargins();
        shown->close();
    });
    execPlainDialog(window, messageBox);
    expectAnswered(driver);
    const QPoint centred = over.topLeft()
                           + QPoint((over.width() - shownAt.width()) / 2, (over.height() - shownAt.height()) / 2);
    // It is placed before it has a frame, by the frame of the window it opens
    // over: a frame of another size puts it off by half the difference
    // (openbox leaves the handle off the foot of a window that cannot be
    // resized, such as a message box).
    const QMargins windowFrame = window->windowHandle()->frameMargins();
    const int slackX = qAbs(frame.left() + frame.right() - windowFrame.left() - windowFrame.right()) / 2 + 1;
    const int slackY = qAbs(frame.top() + frame.bottom() - windowFrame.top() - windowFrame.bottom()) / 2 + 1;
    const QPoint off = shownAt.topLeft() - centred;
    QVERIFY2(qAbs(off.x()) <= slackX && qAbs(off.y()) <= slackY,
             qPrintable(placementText(QString::fromLatin1(messageBox ? "message box" : "dialog"), shownAt, centred, over)));
}

TESSORA_TEST(TestFramedDialogPlacement)
#include "tst_framedplacement.moc"
