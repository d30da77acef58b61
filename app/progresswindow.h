#ifndef PROGRESSWINDOW_H
#define PROGRESSWINDOW_H

#include "eventpump.h"

#include <QPointer>
#include <QProgressBar>

class QPlainTextEdit;
class QPushButton;

// The progress window of every long run on the GUI thread (Check Spelling,
// the paste word walk, Replace All, Highlight, printing and the preview).
// Such a run lets Qt process events to keep its windows painted;
// any click, key press or close handled then would change or replace the
// document under it. So while the window exists it is application-modal
// and cannot be closed, the editor takes no text interaction, the find
// dialog is disabled, and input meant for any other window of the program is
// dropped, whichever way it arrives.
class ProgressWindow : public QProgressBar
{
public:
    ProgressWindow(const QString &title, int maximum, QPlainTextEdit *editor,
                   QWidget *findDialog = nullptr);
    ~ProgressWindow() override;

    // Shows the window with its top left corner at `topLeft`.
    void showAt(const QPoint &topLeft);
    // Shows the window centred over `window`.
    void showCentredOver(const QWidget *window);

    // Shows the count and lets pending events through, at once and then no
    // more often than the event pump's interval: a repaint takes a
    // millisecond or more, and one per step would outweigh the run.
    void advance(int count);

    // Shows the final count before the window goes.
    void finish(int count);

    // For a run that the user's typing may have started, and that the
    // next keys are meant to follow: the keys, clicks and other input of
    // the user wait in the queue while the window stands, and reach their
    // windows in order once it has gone, instead of being dropped. Called
    // before the window shows.
    void keepUserInput();

    // For a run that can stop part-way: a button beside the bar, Escape and
    // the window's close ask it to. The window stays until the run has
    // stopped; the run asks cancelled() as it goes.
    void addCancelButton(const QString &text);
    bool cancelled() const { return cancelRequested; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isOwnObject(QObject *object) const;
    void cancel();

    QPlainTextEdit *editor;
    QPointer<QWidget> findDialog;
    QPointer<QWidget> activeWindow;
    QPointer<QWidget> mainWindow;
    QPointer<QWidget> dialogFocus;
    Qt::TextInteractionFlags interaction;
    EventPump pump;
    QPushButton *cancelButton = nullptr;
    bool cancelRequested = false;
};

#endif // PROGRESSWINDOW_H
