#include "startupsequence.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

StartupSequence::StartupSequence(QWidget *window, RealTimeSpelling *spelling, Steps steps)
    : window(window)
    , spelling(spelling)
    , steps(std::move(steps))
{
    settingsHold.emplace(spelling);
}

void StartupSequence::openFileOnceShown(const QString &path)
{
    if (path.isEmpty())
        return;
    startFile = path;
    startFileScheduled = false;
    watchWindow();
}

// The window's native window exists from the moment it is shown, before the
// window system exposes it.
void StartupSequence::watchWindow()
{
    QWindow *handle = window->windowHandle();
    if (!handle) {
        window->installEventFilter(this);
        return;
    }
    handle->installEventFilter(this);
    if (handle->isExposed())
        scheduleStartFile();
}

bool StartupSequence::eventFilter(QObject *target, QEvent *event)
{
    if (target == window && event->type() == QEvent::Show && window->windowHandle()) {
        window->removeEventFilter(this);
        watchWindow();
    } else if (target == window->windowHandle() && event->type() == QEvent::Expose
               && window->windowHandle()->isExposed()) {
        scheduleStartFile();
    }
    return false;
}

// After the expose has been painted, not inside it.
void StartupSequence::scheduleStartFile()
{
    if (startFile.isEmpty() || std::exchange(startFileScheduled, true))
        return;
    if (QWindow *handle = window->windowHandle())
        handle->removeEventFilter(this);
    QTimer::singleShot(0, this, &StartupSequence::openStartFile);
}

void StartupSequence::openStartFile()
{
    const QString path = std::exchange(startFile, QString());
    if (path.isEmpty())
        return;
    steps.restoreView();
    viewRestoredForStartFile = true;
    steps.openFile(path);
    if (std::exchange(settingsWaitForStartFile, false))
        loadSettings();
}

void StartupSequence::loadSettings()
{
    if (!startFile.isEmpty()) {
        settingsWaitForStartFile = true;
        return;
    }
    if (!std::exchange(viewRestoredForStartFile, false))
        steps.restoreView();
    steps.loadSettings();
    // What was loaded or typed before the dictionaries were known is
    // checked now, the word at the cursor and the screen first.
    settingsHold.reset();
    spelling->checkAfterCommand();
}
