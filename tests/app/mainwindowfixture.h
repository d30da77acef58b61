#ifndef MAINWINDOWFIXTURE_H
#define MAINWINDOWFIXTURE_H

#include "apptestsupport.h"
#include "mainwindowprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A main window for each test function, over an empty settings store, with a
// folder of its own for the files it opens and saves. Its Open and Save As
// file dialogs are stood in for: they offer the names queued in
// offeredOpenNames and offeredSaveNames, or none (a cancelled dialog), and
// count how often they were shown.
class MainWindowFixture
{
protected:
    // From init(): false when the folder could not be made.
    bool setUpWindow()
    {
        QSettings().clear();
        folder = std::make_unique<QTemporaryDir>();
        window = new MainWindow;
        QCoreApplication::processEvents();
        offeredOpenNames.clear();
        offeredSaveNames.clear();
        openDialogs = 0;
        saveDialogs = 0;
        probe().openFileNameChooser() = [this](QWidget *, const QString &, const QString &, const QString &) {
            ++openDialogs;
            return offeredOpenNames.isEmpty() ? QString() : offeredOpenNames.takeFirst();
        };
        probe().saveFileNameChooser() = [this](QWidget *parent, const QString &caption, const QString &home,
                                               const QString &filter) {
            ++saveDialogs;
            if (parent != window || caption != QLatin1String("Save As ...") || home != QDir::homePath()
                || filter != QLatin1String("All (*);;Text Files (*.txt)"))
                qWarning("unexpected Save As file dialog");
            return offeredSaveNames.isEmpty() ? QString() : offeredSaveNames.takeFirst();
        };
        return folder->isValid();
    }

    // From cleanup().
    void tearDownWindow()
    {
        delete window;
        window = nullptr;
        folder.reset();
    }

    MainWindowProbe probe() const { return MainWindowProbe(*window); }
    QarnBasicTextEdit *editor() const { return probe().editor(); }
    QString path(const QString &name) const { return QDir(folder->path()).filePath(name); }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        return writeFixture(path(name), bytes);
    }

    std::unique_ptr<QTemporaryDir> folder;
    MainWindow *window = nullptr;
    QStringList offeredOpenNames;
    QStringList offeredSaveNames;
    int openDialogs = 0;
    int saveDialogs = 0;
};

#endif // MAINWINDOWFIXTURE_H
