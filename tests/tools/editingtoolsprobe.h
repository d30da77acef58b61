#ifndef EDITINGTOOLSPROBE_H
#define EDITINGTOOLSPROBE_H

#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "findreplacedialog.h"
#include "modaldriver.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTextDocument>
#include <QLabel>
#include <QTextDocument>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <functional>

// The main window's find and replace state for the editing tool tests.
class EditingToolsProbe : public MainWindowProbe
{
public:
    using MainWindowProbe::MainWindowProbe;

    FindReplaceDialog *dialog() const { return findReplaceDialog(); }
};

// A main window shown for one test function; the caller deletes it.
inline MainWindow *showMainWindow()
{
    auto *window = new MainWindow;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the main window did not show");
    return window;
}

inline void selectText(QPlainTextEdit *editor, int anchor, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// A dialog field or button of `parent` by object name.
template <typename T>
T *child(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// The first label or button of `window` whose text does not show whole in
// the platform's font; empty when all do.
inline QString clippedText(QWidget *window)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QString text;
        int room = widget->width();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QTextDocument rich;
            rich.setDefaultFont(label->font());
            rich.setHtml(label->text());
            text = rich.toPlainText();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text().replace(QLatin1String("&&"), QLatin1String("&"));
            room -= 8;
        }
        if (!text.isEmpty() && widget->fontMetrics().horizontalAdvance(text) > room)
            return widget->objectName();
    }
    return QString();
}

// What the window of a long command looked like while the command ran, taken
// from inside the run, with what became of input tried meanwhile.
struct RunObservation
{
    bool seen = false;
    QString title;
    int maximum = -1;
    bool applicationModal = false;
    bool progressStaysOnClose = false;
    bool editorTakesText = true;
    bool dialogEnabled = true;
};

// Notes the progress window of a running command and the input state, then
// runs `during`; does nothing when no progress window is up.
inline void observeRun(RunObservation &seen, QWidget *editor, QWidget *dialog,
                       const std::function<void()> &during = {})
{
    auto *progress = qobject_cast<QProgressBar *>(QApplication::activeModalWidget());
    if (!progress)
        return;
    seen.seen = true;
    seen.title = progress->windowTitle();
    seen.maximum = progress->maximum();
    seen.applicationModal = progress->windowModality() == Qt::ApplicationModal;
    auto *plain = qobject_cast<QPlainTextEdit *>(editor);
    seen.editorTakesText = plain->textInteractionFlags() & Qt::TextEditable;
    seen.dialogEnabled = !dialog || dialog->isEnabled();
    if (during)
        during();
    progress->close();
    seen.progressStaysOnClose = progress->isVisible();
}

// The same, the next time the command lets events through.
inline void observeNextRun(RunObservation &seen, QWidget *editor, QWidget *dialog,
                           const std::function<void()> &during = {})
{
    QTimer::singleShot(0, [&seen, editor, dialog, during] {
        observeRun(seen, editor, dialog, during);
    });
}

// Rejects any dialog that comes up while a test runs commands that should
// show none (progress windows aside), so that a wrong turn fails instead of
// waiting for an answer.
class UnexpectedDialogGuard : public QObject
{
public:
    UnexpectedDialogGuard()
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen << ModalDriver::textsOf(dialog);
            dialog->reject();
        });
        timer.start();
    }

    QStringList seen;

private:
    QTimer timer;
};

#endif // EDITINGTOOLSPROBE_H
