#ifndef SHOWNWINDOWFIXTURE_H
#define SHOWNWINDOWFIXTURE_H

#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "readstate.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A main window shown for each test function, over an empty settings store,
// with a folder of its own for the files it opens; the codec it read last is
// forgotten after it. Unlike MainWindowFixture it leaves the file dialogs
// as they are, for the tests of where windows and dialogs show.
class ShownWindowFixture
{
protected:
    // From init(): false when the folder could not be made.
    bool showWindow()
    {
        QSettings().clear();
        folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid())
            return false;
        window = new MainWindow;
        window->show();
        return true;
    }

    // Readies the window for a command: a little text in the editor, and the
    // encoding reminder shown only for the setup "". "modified" types into
    // the text; "byte order mark" and "folder" make the Open dialog offer a
    // UTF-16 file with its mark, or the test's folder (which is refused).
    // Other setups are the test's own.
    void prepareCommand(const QString &setup)
    {
        MainWindowProbe probe(*window);
        probe.editor()->setPlainText(QStringLiteral("some text\nmore"));
        probe.showEncodingReminder() = setup.isEmpty();
        QString file;
        if (setup == QLatin1String("modified"))
            QTest::keyClicks(probe.editor(), QStringLiteral("typed"));
        else if (setup == QLatin1String("byte order mark"))
            file = writeFixture(folder->filePath(QStringLiteral("bom.txt")), QByteArray("\xff\xfet\0e\0x\0t\0", 10));
        else if (setup == QLatin1String("folder"))
            file = folder->path();
        if (!file.isEmpty())
            probe.openFileNameChooser() = [file](QWidget *, const QString &, const QString &, const QString &) {
                return file;
            };
    }

    // From cleanup().
    void closeWindow()
    {
        delete window;
        window = nullptr;
        folder.reset();
        lastReadCodec = QByteArray();
    }

    std::unique_ptr<QTemporaryDir> folder;
    MainWindow *window = nullptr;
};

#endif // SHOWNWINDOWFIXTURE_H
