#ifndef EDITINGTOOLSPROBE_H
#define EDITINGTOOLSPROBE_H

#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "findreplacedialog.h"
#include "modaldriver.h"
#include "mainwindow.h"
#include "qarnbasictextedit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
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
// the platform's font, with what cuts it off; empty when all show whole. A
// text must fit the room its widget gives it (beside a check box's or radio
// button's indicator, within a push button's bevel) and the widget's height,
// and a widget in a group box must stand below the box's title and within
// its frame.
inline QString clippedText(QWidget *window)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(window))
            continue;
        QString text;
        QRect room = widget->rect();
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QTextDocument rich;
            rich.setDefaultFont(label->font());
            rich.setHtml(label->text());
            text = rich.toPlainText();
            room = label->contentsRect();
            if (label->wordWrap()) {
                if (!text.isEmpty() && label->height() < label->heightForWidth(label->width()))
                    return label->objectName() + QStringLiteral(": lines cut off");
                text.clear();
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            const QStyle::SubElement contents = qobject_cast<QRadioButton *>(button)
                                                    ? QStyle::SE_RadioButtonContents
                                                    : qobject_cast<QCheckBox *>(button)
                                                          ? QStyle::SE_CheckBoxContents
                                                          : QStyle::SE_PushButtonContents;
            // The text is centred in the height of the widget, not of its
            // contents, and only the widget's edge cuts it.
            room = button->style()->subElementRect(contents, &option, button);
            room.setTop(0);
            room.setHeight(button->height());
        }
        if (text.isEmpty())
            continue;
        const QSize needed = widget->fontMetrics().size(Qt::TextShowMnemonic, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            return QStringLiteral("%1: %2x%3 of text in %4x%5")
                .arg(widget->objectName())
                .arg(needed.width())
                .arg(needed.height())
                .arg(room.width())
                .arg(room.height());
        if (auto *box = qobject_cast<QGroupBox *>(widget->parentWidget())) {
            if (!box->contentsRect().contains(widget->geometry()))
                return widget->objectName() + QStringLiteral(": outside the box below its title");
        }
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
