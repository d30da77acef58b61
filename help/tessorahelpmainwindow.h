#ifndef TESSORAHELPMAINWINDOW_H
#define TESSORAHELPMAINWINDOW_H

#include <QMainWindow>

// The help window: a top-level window of its own that shows the help project
// stored at `helpProjectPath`. It tells its owner when the user closes it, so
// the owner can release it, and relays commands sent by help-page links.
//
// For now it only keeps the project path; loading the project, the contents,
// index and search views come with the help window itself.
class TessoraHelpMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    TessoraHelpMainWindow(const QString &helpProjectPath, QWidget *parent = nullptr);
    ~TessoraHelpMainWindow() override;

    QString projectPath() const { return helpProjectPath; }

signals:
    // Emitted last in closeEvent, so a receiver may delete the window.
    void tessoraWindowClosed();
    void externalSignal(const QString &command);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString helpProjectPath;
};

#endif // TESSORAHELPMAINWINDOW_H
