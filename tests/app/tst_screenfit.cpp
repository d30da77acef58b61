#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "placementsupport.h"
#include "readstate.h"
#include "windowfixture.h"
#include "testregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

// Every dialog the main window's menus open, on a small screen at a large
// scale factor: the offscreen screen of 800 by 600 pixels at a scale of two
// leaves 400 by 300 to lay the forms out in, less than most of them were
// drawn for. Each must lie within the screen's free area, and each of its
// buttons must come into view there, scrolled to as the keyboard focus
// would scroll to it. The test program runs with QT_SCALE_FACTOR=2.
class TestScreenFit : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dialogsFitTheScreen_data();
    void dialogsFitTheScreen();
    void anyDialogFitsTheScreen_data();
    void anyDialogFitsTheScreen();
    void restoredWindowMovedOntoTheScreen_data();
    void restoredWindowMovedOntoTheScreen();
};

namespace {

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// What keeps a window or one of its buttons from being seen and reached on
// the screen; empty when nothing does.
QStringList misfits(QWidget *window)
{
    QStringList found;
    const QRect screen = availableArea();
    const QRect outer = window->frameGeometry();
    if (!screen.contains(outer)) {
        found << QStringLiteral("window at %1,%2 %3x%4")
                     .arg(outer.x())
                     .arg(outer.y())
                     .arg(outer.width())
                     .arg(outer.height());
    }
    const QList<QAbstractButton *> buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (!button->isVisibleTo(window) || button->window() != window)
            continue;
        // Brought into view as the keyboard focus would bring it.
        for (QWidget *above = button->parentWidget(); above != window; above = above->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(above))
                area->ensureWidgetVisible(button, 0, 0);
        }
        // The part of the screen that every widget above it shows.
        QRect shown = screen;
        for (QWidget *above = button->parentWidget();; above = above->parentWidget()) {
            shown &= QRect(above->mapToGlobal(QPoint(0, 0)), above->size());
            if (above == window)
                break;
        }
        const QRect whole(button->mapToGlobal(QPoint(0, 0)), button->size());
        const QRect seen = whole & shown;
        // A check box whose text is wider than the screen can only be seen
        // across a window as wide as the screen.
        const bool widerThanScreen = whole.width() > outer.width() && outer.width() == screen.width();
        if (seen.height() != whole.height()
            || seen.width() != (widerThanScreen ? shown.width() : whole.width())) {
            const QString name = button->text().isEmpty() ? button->objectName() : button->text();
            found << QStringLiteral("button \"%1\" shows %2x%3 of %4x%5")
                         .arg(name)
                         .arg(seen.width())
                         .arg(seen.height())
                         .arg(whole.width())
                         .arg(whole.height());
        }
    }
    // A dialog put in a scroll area to fit makes room for a scroll bar on the
    // other side: narrower than the screen, it never scrolls sideways, and
    // lower than the screen, never up and down.
    const QList<QScrollArea *> areas = window->findChildren<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    for (QScrollArea *area : areas) {
        if (outer.width() < screen.width() && area->horizontalScrollBar()->maximum() > 0)
            found << QStringLiteral("scrolls sideways at %1 wide").arg(outer.width());
        if (outer.height() < screen.height() && area->verticalScrollBar()->maximum() > 0)
            found << QStringLiteral("scrolls up and down at %1 high").arg(outer.height());
    }
    // Text that wraps is shown whole: a dialog squeezed below the height its
    // text needs would cut lines off.
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisibleTo(window) || !label->wordWrap() || label->window() != window)
            continue;
        const int needed = label->heightForWidth(label->width());
        if (label->height() < needed)
            found << QStringLiteral("label \"%1\" %2 high of %3")
                         .arg(label->text().left(40))
                         .arg(label->height())
                         .arg(needed);
    }
    return found;
}

} // namespace

void TestScreenFit::initTestCase()
{
    QVERIFY2(qFuzzyCompare(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0),
             "run with QT_SCALE_FACTOR=2");
    useProgramSettings();
}

void TestScreenFit::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    QCoreApplication::processEvents();
}

void TestScreenFit::cleanup()
{
    closeWindow();
}

void TestScreenFit::dialogsFitTheScreen_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("title"); // of the dialog measured
    QTest::newRow("save request") << "actionNew" << "modified" << "Save Request Dialog";
    QTest::newRow("new write encoding") << "actionSave_as" << "" << "New Write Encoding Selection";
    QTest::newRow("Save As options") << "actionSave_as" << "read codec differs" << "Save As options";
    QTest::newRow("save edit data") << "actionSave" << "read codec differs" << "Save edit data";
    QTest::newRow("encoding reminder") << "actionOpen" << "" << "Encoding Reminder";
    QTest::newRow("open file") << "actionOpen" << "no reminder" << "Open File ...";
    QTest::newRow("byte order mark") << "actionOpen" << "byte order mark" << "BOM Detected";
    QTest::newRow("read failure") << "actionOpen" << "folder" << "";
    QTest::newRow("print") << "actionPrint" << "" << "Print";
    QTest::newRow("print preview") << "actionPrint_Preview" << "" << "Print Preview";
    QTest::newRow("printer options") << "actionPrint_Options" << "" << "Printer Options";
    QTest::newRow("printer options, header and footer")
        << "actionPrint_Options" << "header and footer" << "Printer Options";
    QTest::newRow("printer options, header and footer ticked once shown")
        << "actionPrint_Options" << "tick header and footer" << "Printer Options";
    QTest::newRow("characters of a block") << "actionGeneral_Punctuation_2" << "" << "Unicode Character Insertion";
    QTest::newRow("characters of the font") << "actionCurrent_Font" << "" << "Unicode Character Insertion";
    QTest::newRow("unicode") << "actionInsert_Unicode" << "" << "Specify Unicode";
    QTest::newRow("find and replace") << "actionReplace" << "" << "Find and Replace";
    QTest::newRow("find and replace over a window larger than the screen")
        << "actionReplace" << "window larger than the screen" << "Find and Replace";
    QTest::newRow("print preview over a window larger than the screen")
        << "actionPrint_Preview" << "window larger than the screen" << "Print Preview";
    QTest::newRow("highlight") << "actionHighlight" << "" << "Select text to highlight";
    QTest::newRow("go to line") << "actionGo_To_Line" << "" << "Go To Line";
    QTest::newRow("font") << "actionFont" << "" << "Select Font";
    QTest::newRow("ignore words") << "actionUpdate_Ignore_Words" << "" << "Edit Ignore Words";
    QTest::newRow("user dictionary") << "actionUpdate_User_Dictionary" << "" << "Edit User Dictionary";
    QTest::newRow("about") << "actionAbout" << "" << "About Tessora Text Editor/Conversion";
}

void TestScreenFit::dialogsFitTheScreen()
{
    QFETCH(QString, action);
    QFETCH(QString, setup);
    QFETCH(QString, title);
    MainWindowProbe probe(*window);
    prepareCommand(*window, *folder, setup);
    if (setup == QLatin1String("read codec differs")) {
        probe.codecMenus()->setReadCodec("ISO-8859-1");
        probe.codecMenus()->setWriteCodec("UTF-8");
        window->openFile(writeFixture(folder->filePath(QStringLiteral("latin1.txt")), "caf\xe9\n"));
        QCOMPARE(lastReadCodec, QByteArray("ISO-8859-1"));
    } else if (setup == QLatin1String("window larger than the screen")) {
        // As the user may have made it once it was shown.
        QTRY_VERIFY(!probe.firstSettingsLoad());
        window->setGeometry(QRect(QPoint(0, 20), QSize(730, 429)));
    } else if (setup == QLatin1String("header and footer")) {
        probe.printSetup().setHeaderEnabled(true);
        probe.printSetup().setHeaderDocument(new QTextDocument);
        probe.printSetup().setFooterEnabled(true);
        probe.printSetup().setFooterDocument(new QTextDocument);
    }

    QStringList problems;
    QStringList seen;
    auto measure = [&](QWidget *shown) {
        if (setup == QLatin1String("tick header and footer")) {
            for (const char *box : {"headerCheckBox", "footerCheckBox"})
                shown->findChild<QCheckBox *>(QLatin1String(box))->click();
            // The layout grows the dialog; what it queued for that is done.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        seen << shown->windowTitle() + QStringLiteral(" (") + QLatin1String(shown->metaObject()->className())
                    + QLatin1Char(')');
        problems << misfits(shown);
        shown->close();
    };
    probe.printSetup().dialogRunner() = [&](QDialog &dialog) {
        // Shown as its modal run would show it, which goes on to the events
        // that showing it queued.
        dialog.show();
        QCoreApplication::processEvents();
        measure(&dialog);
        return 0;
    };
    ModalDriver driver;
    driver.handle(measure);
    probe.action(qPrintable(action))->trigger();
    // A dialog that is not modal stays open on its own, once the events its
    // showing queued have been handled.
    QCoreApplication::processEvents();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QDialog *>(top))
            measure(top);
    }
    // The first window is the row's; a dialog that says goodbye in one more
    // has that one measured too.
    QVERIFY(!seen.isEmpty());
    QVERIFY2(seen.first().startsWith(title + QStringLiteral(" (")), qPrintable(seen.join(", ")));
    QVERIFY2(problems.isEmpty(),
             qPrintable(seen.join(", ") + QStringLiteral(": ") + problems.join(QStringLiteral("; "))));
}

void TestScreenFit::anyDialogFitsTheScreen_data()
{
    QTest::addColumn<int>("wordsAtFirst"); // of the label, shown word-wrapped
    QTest::addColumn<int>("wordsOnceShown"); // 0 leaves the text as it is
    QTest::addColumn<QSize>("sizeOnceShown"); // what its own code resizes it to; empty for none
    QTest::addColumn<QPoint>("windowAt"); // where the main window is moved first; (0, 0) leaves it
    QTest::addColumn<QSize>("form"); // the least size of a part above the text that cannot shrink; empty for none
    QTest::newRow("a few words") << 5 << 0 << QSize() << QPoint() << QSize();
    QTest::newRow("text taller than the screen") << 400 << 0 << QSize() << QPoint() << QSize();
    QTest::newRow("text grown once shown") << 5 << 400 << QSize() << QPoint() << QSize();
    QTest::newRow("text grown a little once shown") << 5 << 60 << QSize() << QPoint() << QSize();
    QTest::newRow("made larger than the screen once shown") << 5 << 0 << QSize(900, 700) << QPoint() << QSize();
    QTest::newRow("over a window partly off the screen") << 5 << 0 << QSize() << QPoint(300, 250) << QSize();
    QTest::newRow("over a window off the top left") << 5 << 0 << QSize() << QPoint(-350, -250) << QSize();
    QTest::newRow("a form taller than the screen that cannot be narrower")
        << 5 << 0 << QSize() << QPoint() << QSize(300, 500);
    QTest::newRow("a form wider than the screen that cannot be lower")
        << 5 << 0 << QSize() << QPoint() << QSize(500, 150);
}

// Any dialog of the program, the ones still to come included: a plain one
// with a text that wraps and a button below it.
void TestScreenFit::anyDialogFitsTheScreen()
{
    QFETCH(int, wordsAtFirst);
    QFETCH(int, wordsOnceShown);
    QFETCH(QSize, sizeOnceShown);
    QFETCH(QPoint, windowAt);
    QFETCH(QSize, form);
    if (!windowAt.isNull()) {
        QTRY_VERIFY(!MainWindowProbe(*window).firstSettingsLoad());
        window->move(windowAt);
    }
    QDialog dialog(window);
    auto *layout = new QVBoxLayout(&dialog);
    if (form.isValid()) {
        auto *part = new QWidget;
        part->setMinimumSize(form);
        layout->addWidget(part);
    }
    auto *label = new QLabel(QStringLiteral("word ").repeated(wordsAtFirst));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addWidget(new QPushButton(QStringLiteral("Close")));

    QStringList problems;
    ModalDriver driver;
    driver.handle([&](QWidget *shown) {
        if (wordsOnceShown > 0) {
            label->setText(QStringLiteral("word ").repeated(wordsOnceShown));
            // The layout grows the dialog; what it queued for that is done.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
        }
        if (sizeOnceShown.isValid()) {
            shown->resize(sizeOnceShown);
            QCoreApplication::processEvents();
        }
        problems << misfits(shown);
        shown->close();
    });
    dialog.exec();
    expectAnswered(driver);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
}

void TestScreenFit::restoredWindowMovedOntoTheScreen_data()
{
    QTest::addColumn<QRect>("stored"); // the window's place and size as a larger screen saved them
    QTest::newRow("past the right and bottom edges") << QRect(120, 90, 400, 300);
    QTest::newRow("past the left and top edges") << QRect(-150, -100, 420, 320);
    QTest::newRow("larger than the screen") << QRect(0, 0, 730, 429);
    QTest::newRow("where no screen is") << QRect(3000, 2000, 500, 400);
}

// A window saved on a larger screen, or placed partly off this one, comes
// back whole on this screen.
void TestScreenFit::restoredWindowMovedOntoTheScreen()
{
    QFETCH(QRect, stored);
    closeWindow();
    QByteArray geometry;
    {
        QWidget scratch;
        scratch.setGeometry(stored);
        geometry = scratch.saveGeometry();
    }
    QSettings().setValue(QStringLiteral("mainwindow/geometry"), geometry);

    // As at start-up: the window is shown before the event loop loads.
    QVERIFY(openWindow(WindowOptions().storedSettings().shown().settingsPending()));
    QTRY_VERIFY(!probe().firstSettingsLoad());
    const QRect outer = window->frameGeometry();
    QVERIFY2(availableArea().contains(outer),
             qPrintable(QStringLiteral("window at %1,%2 %3x%4")
                            .arg(outer.x())
                            .arg(outer.y())
                            .arg(outer.width())
                            .arg(outer.height())));
}

TESSORA_TEST(TestScreenFit)
#include "tst_screenfit.moc"
