#ifndef HELPWINDOWHOLDER_H
#define HELPWINDOWHOLDER_H

#include <QObject>
#include <QString>

class QAction;
class TessoraHelpMainWindow;

// The help window of the Content/Search command: at most one, a top-level
// window of its own on the help project, built behind a splash screen. The
// command's checkable action shows whether it is open. The help window's
// own closing comes out as windowClosed(), whose receiver answers with
// releaseClosedWindow(); the commands its pages send come out as command().
class HelpWindowHolder : public QObject
{
    Q_OBJECT

public:
    HelpWindowHolder(const QString &projectPath, QAction *contentSearch, QObject *parent);
    ~HelpWindowHolder() override;

    QString projectPath() const { return path; }
    void setProjectPath(const QString &projectPath) { path = projectPath; }
    // The open help window, or null.
    TessoraHelpMainWindow *window() const { return help; }

    // The command: closes the open help window and opens a new one when
    // `checked`.
    void contentSearchTriggered(bool checked);
    // Deletes the help window at once and unchecks the command.
    void deleteWindow();
    // Lets the help window that sent windowClosed() go; it is deleted once
    // its close event is over.
    void releaseClosedWindow();

signals:
    void windowClosed();
    void command(const QString &command);

private:
    void openWindow();

    QString path;
    QAction *contentSearch;
    TessoraHelpMainWindow *help = nullptr;
    // Set while the help window is being built: building processes events,
    // and a trigger then must not start a second one.
    bool building = false;
};

#endif // HELPWINDOWHOLDER_H
