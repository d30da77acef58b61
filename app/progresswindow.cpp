#include "progresswindow.h"

#include "inputguard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <QStyleOption>
#include <QStylePainter>

namespace {
constexpr int buttonSpacing = 6;
} // namespace

ProgressWindow::ProgressWindow(const QString &title, int maximum, QPlainTextEdit *editor,
                               QWidget *findDialog)
    : editor(editor)
    , findDialog(findDialog)
    , activeWindow(QApplication::activeWindow())
    , mainWindow(editor->window())
{
    // The test harness waits for such a window to go by itself instead of
    // answering it as a dialog.
    setProperty("tessoraSelfClosing", true);
    setWindowTitle(title);
    setRange(0, maximum);
    setValue(0);
    setTextVisible(true);
    setMinimumWidth(300);
    setMinimumHeight(23);
    setWindowModality(Qt::ApplicationModal);

    interaction = editor->textInteractionFlags();
    editor->setTextInteractionFlags(Qt::NoTextInteraction);
    if (findDialog) {
        dialogFocus = findDialog->focusWidget();
        findDialog->setEnabled(false);
    }
    qApp->installEventFilter(this);
}

ProgressWindow::~ProgressWindow()
{
    qApp->removeEventFilter(this);
    hide();
    editor->setTextInteractionFlags(interaction);
    if (findDialog) {
        findDialog->setEnabled(true);
        if (dialogFocus)
            dialogFocus->setFocus(Qt::OtherFocusReason);
    }
    // The window that had the keyboard gets it back, or the main window when
    // that was a dialog that has closed meanwhile: some platforms leave the
    // activation with the hidden progress window, and the main window's
    // shortcuts would then be dead.
    QWidget *back = activeWindow && activeWindow->isVisible() ? activeWindow : mainWindow;
    if (back)
        back->activateWindow();
}

// The window shows without taking the keyboard: the platform keeps sending
// the keys to the window the user types in, where they wait, rather than to
// this one, which would drop them. Nor is it modal, which would take the
// other windows' activation, and their shortcuts with it: no input reaches
// them while it stands.
void ProgressWindow::keepUserInput()
{
    pump.keepUserInputQueued();
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
}

void ProgressWindow::showAt(const QPoint &topLeft)
{
    move(topLeft);
    show();
}

void ProgressWindow::showCentredOver(const QWidget *window)
{
    show();
    move(window->x() + (window->width() - width()) / 2,
         window->y() + (window->height() - height()) / 2);
}

void ProgressWindow::advance(int count)
{
    if (!pump.due())
        return;
    setValue(count);
    pump.pump();
}

void ProgressWindow::finish(int count)
{
    setValue(count);
    repaint();
}

void ProgressWindow::addCancelButton(const QString &text)
{
    cancelButton = new QPushButton(text, this);
    connect(cancelButton, &QPushButton::clicked, this, &ProgressWindow::cancel);
    const QSize button = cancelButton->sizeHint();
    // The bar keeps the window's left part; the button stands to its right.
    setContentsMargins(0, 0, button.width() + 2 * buttonSpacing, 0);
    setMinimumWidth(minimumWidth() + button.width() + 2 * buttonSpacing);
    setMinimumHeight(qMax(minimumHeight(), button.height() + 2 * buttonSpacing));
    cancelButton->show();
}

void ProgressWindow::cancel()
{
    cancelRequested = true;
    if (cancelButton)
        cancelButton->setEnabled(false);
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (cancelButton)
        cancel();
}

void ProgressWindow::keyPressEvent(QKeyEvent *event)
{
    if (cancelButton && event->key() == Qt::Key_Escape)
        cancel();
    else
        QProgressBar::keyPressEvent(event);
}

// With a cancel button the bar is painted in the contents only; Qt's own
// bar would take the whole window.
void ProgressWindow::paintEvent(QPaintEvent *event)
{
    if (!cancelButton) {
        QProgressBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionProgressBar option;
    initStyleOption(&option);
    option.rect = contentsRect().adjusted(buttonSpacing, buttonSpacing, 0, -buttonSpacing);
    painter.drawControl(QStyle::CE_ProgressBar, option);
}

void ProgressWindow::resizeEvent(QResizeEvent *event)
{
    QProgressBar::resizeEvent(event);
    if (!cancelButton)
        return;
    const QSize button = cancelButton->sizeHint();
    cancelButton->setGeometry(width() - buttonSpacing - button.width(),
                              (height() - button.height()) / 2, button.width(), button.height());
}

// Drops user input meant for any other object, and the main window's close. The
// platform's modality already keeps a user's clicks and keys away from the
// other windows; this also holds for events that reach a window without the
// platform (synthesised input, a close() from a queued call) and for
// shortcuts, which are delivered to the action and not to a window.
bool ProgressWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (InputGuard::isUserInput(event->type())) {
        if (!isOwnObject(watched))
            return true;
    } else if (event->type() == QEvent::Close && watched == mainWindow.data()) {
        // Only the main window's close would end the program under the run;
        // a tooltip or popup closing itself stays free to.
        event->ignore();
        return true;
    }
    return QProgressBar::eventFilter(watched, event);
}

// The window's own platform window counts too: a click reaches it before
// the button under the pointer.
bool ProgressWindow::isOwnObject(QObject *object) const
{
    return InputGuard::belongsTo(object, this, windowHandle());
}
