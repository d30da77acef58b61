#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "placementsupport.h"
#include "windowfixture.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

// Where the program's dialogs and message boxes open: centred over the main
// window, whoever their parent is and however often they are shown; moved
// the least way onto the screen where centring would leave them partly off
// it. The main window stands away from the screen's centre and its corner,
// where Qt on its own would put them.
class TestDialogPlacement : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void commandsOpenDialogsOverTheWindow_data();
    void commandsOpenDialogsOverTheWindow();
    void anyDialogOpensOverTheWindow_data();
    void anyDialogOpensOverTheWindow();
    void dialogFoundOffTheScreenGoesBackWhereItOpened();
    void dialogOverAWindowPastTheScreensEdge_data();
    void dialogOverAWindowPastTheScreensEdge();

private:
    void placeWindow(const QPoint &topLeft);
};

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Empty when `shown` stands centred over `over` (to a pixel: an odd
// difference of sizes has no middle), or, where that is partly off the
// screen, the least way onto it: against the screen's edge, to the pixel.
QString misplacement(const QWidget *shown, const QRect &over)
{
    const QRect outer = shown->frameGeometry();
    const QRect area = availableArea();
    const QPoint centred = over.topLeft()
                           + QPoint((over.width() - outer.width()) / 2, (over.height() - outer.height()) / 2);
    QPoint wanted = centred;
    wanted.setX(qMax(area.left(), qMin(wanted.x(), area.right() + 1 - outer.width())));
    wanted.setY(qMax(area.top(), qMin(wanted.y(), area.bottom() + 1 - outer.height())));
    const QPoint off = outer.topLeft() - wanted;
    if (qAbs(off.x()) <= (wanted.x() == centred.x() ? 1 : 0) && qAbs(off.y()) <= (wanted.y() == centred.y() ? 1 : 0))
        return QString();
    return placementText(shown->windowTitle(), outer, wanted, over);
}

} // namespace

void TestDialogPlacement::initTestCase()
{
    useProgramSettings();
}

void TestDialogPlacement::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    // The settings place the window as they load; it is moved after that.
    QTRY_VERIFY(!MainWindowProbe(*window).firstSettingsLoad());
    window->resize(420, 260);
    placeWindow(QPoint(availableArea().width() / 2, availableArea().height() / 3));
}

void TestDialogPlacement::cleanup()
{
    closeWindow();
}

// Away from the screen's centre, so that a dialog centred on the screen is
// not taken for one centred over the window.
void TestDialogPlacement::placeWindow(const QPoint &topLeft)
{
    window->move(topLeft);
    QCoreApplication::processEvents();
    const QPoint windowCentre = window->frameGeometry().center();
    QVERIFY2((windowCentre - availableArea().center()).manhattanLength() > 40,
             "the window is too near the screen's centre");
}

void TestDialogPlacement::commandsOpenDialogsOverTheWindow_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("times"); // the window is moved before each after the first
    QTest::addColumn<QStringList>("titles"); // of the windows measured, in order
    QTest::newRow("new write encoding (no parent)")
        << "actionSave_as" << "" << 1 << QStringList{"New Write Encoding Selection"};
    QTest::newRow("save request") << "actionNew" << "modified" << 1 << QStringList{"Save Request Dialog"};
    QTest::newRow("encoding reminder") << "actionOpen" << "" << 1 << QStringList{"Encoding Reminder"};
    QTest::newRow("byte order mark, twice")
        << "actionOpen" << "byte order mark" << 2 << QStringList{"BOM Detected", "BOM Detected"};
    QTest::newRow("refused folder (message box)") << "actionOpen" << "folder" << 1 << QStringList{""};
    QTest::newRow("find and replace (parent: the window)")
        << "actionReplace" << "" << 1 << QStringList{"Find and Replace"};
    QTest::newRow("find and replace, hidden by Escape, shown again")
        << "actionReplace" << "" << 2 << QStringList{"Find and Replace", "Find and Replace"};
    QTest::newRow("search questions (message boxes)")
        << "actionReplace" << "search" << 1 << QStringList{"Find and Replace", "", ""};
    QTest::newRow("go to line") << "actionGo_To_Line" << "" << 1 << QStringList{"Go To Line"};
    QTest::newRow("print options") << "actionPrint_Options" << "" << 1 << QStringList{"Printer Options"};
    QTest::newRow("about") << "actionAbout" << "" << 1
                           << QStringList{"About Tessora Text Editor/Conversion"};
}

void TestDialogPlacement::commandsOpenDialogsOverTheWindow()
{
    QFETCH(QString, action);
    QFETCH(QString, setup);
    QFETCH(int, times);
    QFETCH(QStringList, titles);
    MainWindowProbe probe(*window);
    prepareCommand(*window, *folder, setup);

    QStringList seen;
    QStringList problems;
    auto measure = [&](QWidget *shown) {
        seen << shown->windowTitle();
        const QString problem = misplacement(shown, window->frameGeometry());
        if (!problem.isEmpty())
            problems << problem;
    };
    ModalDriver driver;
    for (int run = 0; run < times; ++run) {
        if (run > 0)
            placeWindow(QPoint(availableArea().width() / 8, availableArea().height() / 5));
        if (setup == QLatin1String("search")) {
            for (const char *button : {"Yes", "OK"}) {
                driver.handle([&, button](QWidget *shown) {
                    measure(shown);
                    ModalDriver::clickButtonIn(shown, QLatin1String(button));
                });
            }
        } else if (action != QLatin1String("actionReplace")) {
            driver.handle([&](QWidget *shown) {
                measure(shown);
                // The byte order mark is followed, and the text read.
                if (!ModalDriver::clickButtonIn(shown, QStringLiteral("YES")))
                    shown->close();
            });
        }
        probe.action(qPrintable(action))->trigger();
        QCoreApplication::processEvents();
        // A dialog that is not modal stays open on its own.
        auto *modeless = window->findChild<QDialog *>(QStringLiteral("FindReplaceDialog"));
        if (action == QLatin1String("actionReplace")) {
            QVERIFY(modeless && modeless->isVisible());
            measure(modeless);
            if (setup == QLatin1String("search")) {
                modeless->findChild<QLineEdit *>(QStringLiteral("findLineEdit"))->setText(QStringLiteral("absent"));
                modeless->findChild<QPushButton *>(QStringLiteral("findNextPushButton"))->click();
            }
            // Escape hides it without a place to come back to.
            QTest::keyClick(modeless, Qt::Key_Escape);
            QVERIFY(!modeless->isVisible());
        }
        QCoreApplication::processEvents();
    }
    expectAnswered(driver);
    QCOMPARE(seen, titles);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestDialogPlacement::anyDialogOpensOverTheWindow_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<bool>("messageBox");
    for (bool messageBox : {false, true}) {
        const char *kind = messageBox ? "message box" : "dialog";
        for (const char *parent : {"none", "window", "editor", "another dialog"})
            QTest::addRow("%s, parent: %s", kind, parent) << QString::fromLatin1(parent) << messageBox;
    }
}

// Any dialog of the program, the ones still to come included, whoever its
// parent: one opened from another dialog opens over the main window all the
// same, wherever the other one is.
void TestDialogPlacement::anyDialogOpensOverTheWindow()
{
    QFETCH(QString, parent);
    QFETCH(bool, messageBox);
    QDialog other(window);
    other.setWindowTitle(QStringLiteral("other"));
    other.resize(120, 80);
    QWidget *owner = nullptr;
    if (parent == QLatin1String("window"))
        owner = window;
    else if (parent == QLatin1String("editor"))
        owner = MainWindowProbe(*window).editor();
    if (parent == QLatin1String("another dialog")) {
        other.show();
        // In the screen's corner, far from the main window.
        other.move(availableArea().topLeft());
        QCoreApplication::processEvents();
        owner = &other;
    }

    QString problem = QStringLiteral("not shown");
    ModalDriver driver;
    driver.handle([&](QWidget *shown) {
        problem = misplacement(shown, window->frameGeometry());
        shown->close();
    });
    execPlainDialog(owner, messageBox);
    expectAnswered(driver);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// While the window system frames a window it may report it for a moment in
// the screen's corner, its title bar above the screen: a dialog found off
// the screen once shown goes back where it opened, not into the corner.
void TestDialogPlacement::dialogFoundOffTheScreenGoesBackWhereItOpened()
{
    QDialog dialog(window);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(QStringLiteral("A few words."));
    layout->addWidget(label);
    QString opened = QStringLiteral("not shown");
    QPoint openedAt;
    QPoint cameBackTo;
    ModalDriver driver;
    driver.handle([&](QWidget *shown) {
        opened = misplacement(shown, window->frameGeometry());
        openedAt = shown->frameGeometry().topLeft();
        shown->move(availableArea().topLeft() - QPoint(1, 20));
        // Its contents change, and it is fitted to the screen again.
        label->setText(QStringLiteral("A few more words."));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        cameBackTo = shown->frameGeometry().topLeft();
        shown->close();
    });
    dialog.exec();
    expectAnswered(driver);
    QVERIFY2(opened.isEmpty(), qPrintable(opened));
    QCOMPARE(cameBackTo, openedAt);
}

void TestDialogPlacement::dialogOverAWindowPastTheScreensEdge_data()
{
    QTest::addColumn<QString>("edge");
    QTest::addColumn<bool>("messageBox");
    for (const char *edge : {"left", "top", "right", "bottom"}) {
        for (const bool messageBox : {false, true})
            QTest::addRow("%s, %s", edge, messageBox ? "message box" : "dialog") << QString::fromLatin1(edge) << messageBox;
    }
}

// Centred over a window mostly past an edge of the screen, a dialog would
// stand partly past it: it stands against that edge instead, not a pixel
// short of it nor over it.
void TestDialogPlacement::dialogOverAWindowPastTheScreensEdge()
{
    QFETCH(QString, edge);
    QFETCH(bool, messageBox);
    const QRect area = availableArea();
    QPoint at(area.left() + 100, area.top() + 100);
    if (edge == QLatin1String("left"))
        at.setX(area.left() - 350);
    else if (edge == QLatin1String("top"))
        at.setY(area.top() - 220);
    else if (edge == QLatin1String("right"))
        at.setX(area.right() - 70);
    else
        at.setY(area.bottom() - 40);
    window->move(at);
    QCoreApplication::processEvents();

    QRect shownAt;
    QString problem = QStringLiteral("not shown");
    ModalDriver driver;
    driver.handle([&](QWidget *shown) {
        shownAt = shown->frameGeometry();
        problem = misplacement(shown, window->frameGeometry());
        shown->close();
    });
    execPlainDialog(window, messageBox);
    expectAnswered(driver);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const int edgeAt = edge == QLatin1String("left")  ? shownAt.left() - area.left()
                       : edge == QLatin1String("top") ? shownAt.top() - area.top()
                       : edge == QLatin1String("right") ? area.right() - shownAt.right()
                                                         : area.bottom() - shownAt.bottom();
    QCOMPARE(edgeAt, 0);
}

TESSORA_TEST(TestDialogPlacement)
#include "tst_dialogplacement.moc"
