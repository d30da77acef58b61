#ifndef WINDOWFIXTURE_H
#define WINDOWFIXTURE_H

#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "readstate.h"
#include "testbudget.h"

#include <QCoreApplication>
#include <QDir>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// How a test wants its main window; the tests differ by these. Each call
// changes one from the default and gives the options back, so that a test
// names what it needs: WindowOptions().shown().fileDialogStandIns().
struct WindowOptions
{
    // Shown, and waited for until the platform has exposed it; `active`
    // also until it is the active window, for tests that give it keys.
    WindowOptions &shown(bool active = false)
    {
        show = true;
        activate = active;
        return *this;
    }
    // The window's size; none: the size the window gives itself.
    WindowOptions &sized(const QSize &windowSize)
    {
        size = windowSize;
        return *this;
    }
    // The settings store kept as the test left it, for a test that stores
    // settings for the window to start with; otherwise it is emptied.
    WindowOptions &storedSettings()
    {
        emptySettings = false;
        return *this;
    }
    // The settings (and with them the dictionaries) that the window loads
    // once the event loop runs left to come when the test lets events
    // through; otherwise they are waited for.
    WindowOptions &settingsPending()
    {
        waitForSettings = false;
        return *this;
    }
    // The Open and Save As file dialogs stood in for: they offer the names
    // queued in offeredOpenNames and offeredSaveNames, or none (a cancelled
    // dialog), and count how often they were shown.
    WindowOptions &fileDialogStandIns()
    {
        fileDialogs = true;
        return *this;
    }
    // What answers the file reader's and writer's questions in place of
    // their dialogs (a FileQuestionsStub the test keeps).
    WindowOptions &fileQuestionsTo(FileQuestions *answers)
    {
        questions = answers;
        return *this;
    }
    // The encoding reminder before Open and New left out.
    WindowOptions &noEncodingReminder()
    {
        encodingReminder = false;
        return *this;
    }

    bool show = false;
    bool activate = false;
    QSize size;
    bool emptySettings = true;
    bool waitForSettings = true;
    bool fileDialogs = false;
    FileQuestions *questions = nullptr;
    bool encodingReminder = true;
};

// A main window for each test function (or each test class), over the
// program's settings store, with a folder of its own for the files it
// opens and saves. Made from init() with openWindow(), gone with
// closeWindow() from cleanup(), which also forgets the codec the window
// read last, a program-wide value.
class WindowFixture
{
protected:
    // False when the folder could not be made or the window did not show.
    bool openWindow(const WindowOptions &options = WindowOptions())
    {
        if (options.emptySettings)
            useProgramSettings();
        folder = std::make_unique<QTemporaryDir>();
        window = new MainWindow;
        if (options.size.isValid())
            window->resize(options.size);
        offeredOpenNames.clear();
        offeredSaveNames.clear();
        openDialogs = 0;
        saveDialogs = 0;
        if (options.fileDialogs)
            standInForFileDialogs();
        if (options.questions)
            probe().fileQuestions() = options.questions;
        if (!options.encodingReminder)
            probe().showEncodingReminder() = false;
        bool shown = true;
        if (options.show) {
            window->show();
            shown = options.activate ? QTest::qWaitForWindowActive(window) : QTest::qWaitForWindowExposed(window);
        }
        if (options.waitForSettings && !TestBudget::waitFor([this] { return !probe().firstSettingsLoad(); }))
            return false;
        return folder->isValid() && shown;
    }

    void closeWindow()
    {
        delete window;
        window = nullptr;
        folder.reset();
        lastReadCodec = QByteArrayLiteral("NONE");
    }

    // Closes the window, which writes its settings as a user's closing
    // does, and opens the next one over the same settings store and
    // folder, as the program's next start would; `options` says how, its
    // settings always kept.
    bool reopenWindow(WindowOptions options = WindowOptions())
    {
        std::unique_ptr<QTemporaryDir> kept = std::move(folder);
        closeWindow();
        const bool opened = openWindow(options.storedSettings());
        folder = std::move(kept);
        return opened;
    }

    MainWindowProbe probe() const { return MainWindowProbe(*window); }
    QarnBasicTextEdit *editor() const { return probe().editor(); }
    QString path(const QString &name) const { return QDir(folder->path()).filePath(name); }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        return writeFixture(path(name), bytes);
    }

    // Gives the keys to the editor again, as a click on the window would
    // after a message box took them.
    void focusEditor()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        editor()->setFocus();
    }

    std::unique_ptr<QTemporaryDir> folder;
    MainWindow *window = nullptr;
    QStringList offeredOpenNames;
    QStringList offeredSaveNames;
    int openDialogs = 0;
    int saveDialogs = 0;

private:
    void standInForFileDialogs()
    {
        probe().openFileNameChooser() = [this](QWidget *, const QString &, const QString &, const QString &) {
            ++openDialogs;
            return offeredOpenNames.isEmpty() ? QString() : offeredOpenNames.takeFirst();
        };
        probe().documentSaver().fileNameChooser() = [this](QWidget *parent, const QString &caption, const QString &home,
                                               const QString &filter) {
            ++saveDialogs;
            if (parent != window || caption != QLatin1String("Save As ...") || home != QDir::homePath()
                || filter != QLatin1String("All (*);;Text Files (*.txt)"))
                qWarning("unexpected Save As file dialog");
            return offeredSaveNames.isEmpty() ? QString() : offeredSaveNames.takeFirst();
        };
    }
};

#endif // WINDOWFIXTURE_H
