#ifndef LONGLINEWINDOW_H
#define LONGLINEWINDOW_H

#include "editingtoolsprobe.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A main window shown for each test function of the long-line tests, over
// the program's settings store emptied for the test, with a folder of its
// own for the files it opens and saves.
class LongLineWindow
{
protected:
    // From init(), which then waits for the window as its test needs.
    void showWindow()
    {
        useProgramSettings();
        window = new MainWindow;
        window->show();
        folder = std::make_unique<QTemporaryDir>();
    }

    // From cleanup().
    void closeWindow()
    {
        delete window;
        window = nullptr;
        folder.reset();
    }

    QarnBasicTextEdit *editor() const { return EditingToolsProbe(*window).editor(); }

    // Gives the keys to the editor again: a message box took them.
    void focusEditor()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        editor()->setFocus();
    }

    MainWindow *window = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
};

#endif // LONGLINEWINDOW_H
