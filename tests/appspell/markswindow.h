#ifndef MARKSWINDOW_H
#define MARKSWINDOW_H

#include <QString>
#include <QStringList>

class MainWindow;
class QarnBasicTextEdit;
class QPoint;

// A main window for the tests of the editor's marks, with the commands
// they give it as a user would.
class MarksWindow
{
protected:
    // A fresh window, shown, its settings and dictionaries loaded.
    void openWindow();
    void closeWindow();

    QarnBasicTextEdit *editor() const;
    void trigger(const char *action);
    void select(int anchor, int position);
    void highlight(const QString &text);
    void checkSpelling();
    // Drops `text` from outside the window at `position`, or at the point
    // `at` of the view.
    void drop(int position, const QString &text);
    void dropAt(const QPoint &at, const QString &text);
    // The marks as "anchor>position" in list order.
    QStringList marks() const;
    // The marks misspelled words would have after a fresh Check Spelling.
    QStringList freshCheck();
    // Waits until the real-time check has no text left to check, whether
    // it has none already or some is still queued.
    void waitForChecks();

    MainWindow *window = nullptr;
};

#endif // MARKSWINDOW_H
