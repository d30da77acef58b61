#include "progresswindow.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

#include <memory>

// What reaches the program while a long run holds the user off: the progress
// window's application-wide filter drops input meant for any window but its
// own, whichever way it arrives, and lets its own Cancel button work.
class TestProgressWindowInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shortcutDoesNothing();
    void doubleClickDoesNothing();
    void cancelClickedThroughItsPlatformWindow();

private:
    void startRun();

    std::unique_ptr<QWidget> mainWindow;
    QPlainTextEdit *editor = nullptr;
    QWidget *target = nullptr;
    std::unique_ptr<ProgressWindow> progress;
};

namespace {
// Counts the events of one type that reach it.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type)
        : type(type)
    {
        watched->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            ++count;
        return false;
    }

private:
    QEvent::Type type;
};
} // namespace

void TestProgressWindowInput::init()
{
    mainWindow = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(mainWindow.get());
    editor = new QPlainTextEdit(QStringLiteral("some text"));
    target = new QWidget;
    target->setMinimumSize(100, 40);
    layout->addWidget(editor);
    layout->addWidget(target);
    mainWindow->resize(400, 300);
    mainWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
}

void TestProgressWindowInput::cleanup()
{
    progress.reset();
    mainWindow.reset();
}

// The window of a run, up over the main window with its Cancel button.
void TestProgressWindowInput::startRun()
{
    progress = std::make_unique<ProgressWindow>(QStringLiteral("Printing"), 1000, editor);
    progress->addCancelButton(QStringLiteral("Cancel"));
    progress->showCentredOver(mainWindow.get());
    QVERIFY(QTest::qWaitForWindowExposed(progress.get()));
    progress->advance(1);
}

// A shortcut goes to its action, not to a window: the shortcut map sends
// the action a shortcut event of its own.
void TestProgressWindowInput::shortcutDoesNothing()
{
    auto *action = new QAction(QStringLiteral("Command"), mainWindow.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mainWindow->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    QApplication::setActiveWindow(mainWindow.get());
    // Without the run the key reaches the action.
    QTest::keyClick(mainWindow.get(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);

    // The main window made active again, as a click on it would: its key
    // press is dropped. A shortcut the map matches all the same reaches the
    // action as a shortcut event, without a key press, and is dropped too.
    startRun();
    QApplication::setActiveWindow(mainWindow.get());
    QTest::keyClick(mainWindow.get(), Qt::Key_N, Qt::ControlModifier);
    QShortcutEvent matched(action->shortcut(), 0);
    QCoreApplication::sendEvent(action, &matched);
    QCoreApplication::processEvents();
    QCOMPARE(triggered.count(), 1);
}

void TestProgressWindowInput::doubleClickDoesNothing()
{
    EventCounter doubleClicks(target, QEvent::MouseButtonDblClick);
    QTest::mouseDClick(target, Qt::LeftButton);
    QCOMPARE(doubleClicks.count, 1);

    startRun();
    QTest::mouseDClick(target, Qt::LeftButton);
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(doubleClicks.count, 1);
    QVERIFY(!editor->textCursor().hasSelection());
}

// A click reaches the progress window's platform window before the button
// under the pointer: it must come through to Cancel.
void TestProgressWindowInput::cancelClickedThroughItsPlatformWindow()
{
    startRun();
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QWindow *handle = progress->windowHandle();
    QVERIFY(handle);
    const QPoint centre = cancel->mapTo(progress.get(), cancel->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(progress->cancelled());
}

TESSORA_TEST(TestProgressWindowInput)
#include "tst_progresswindowinput.moc"
