#ifndef STARTUPSEQUENCE_H
#define STARTUPSEQUENCE_H

#include "realtimespelling.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The first moments of the main window, in their order. A file named on the
// command line opens once the window is first on the screen, so that the
// window shows without waiting for a big file and the text is laid out at
// the window's real size; the stored view (size, place, font) comes just
// before the text. The rest of the settings load after the file, or at once
// when there is none. Until they have, real-time spelling is held: the
// dictionaries are not known yet.
class StartupSequence : public QObject
{
    Q_OBJECT

public:
    struct Steps
    {
        // Applies the stored window size, place and editor font.
        std::function<void()> restoreView;
        // Opens a file; a failure is the step's to report.
        std::function<void(const QString &)> openFile;
        // Applies every other setting.
        std::function<void()> loadSettings;
    };

    StartupSequence(QWidget *window, RealTimeSpelling *spelling, Steps steps);

    void openFileOnceShown(const QString &path);
    // The settings' turn: they wait for a start file still to open.
    // Loaded again, they are applied again, the view included.
    void loadSettings();
    bool settingsLoaded() const { return !settingsHold.has_value(); }

protected:
    bool eventFilter(QObject *target, QEvent *event) override;

private:
    void watchWindow();
    void scheduleStartFile();
    void openStartFile();

    QWidget *window;
    RealTimeSpelling *spelling;
    Steps steps;
    std::optional<RealTimeSpelling::Hold> settingsHold;
    QString startFile;
    bool startFileScheduled = false;
    bool settingsWaitForStartFile = false;
    bool viewRestoredForStartFile = false;
};

#endif // STARTUPSEQUENCE_H
