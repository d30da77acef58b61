/*
 * Answers modal windows and popup menus in tests from a 20 ms timer. Each poll takes the active
 * popup, or else the active modal widget, and hands each new window once to the next queued
 * answer. An answer clicks a button or menu entry by object name or text, sends Escape, or runs
 * the caller's handler. Every window met is recorded by its title, or its class name when
 * untitled, along with its label texts. A window met with nothing queued is listed as unexpected
 * and rejected or closed. Windows marked with selfClosingProperty are passed over.
 */
#include "modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

int driversAlive = 0;

// With the mnemonic marks removed, "&Save" and "Save" compare equal.
QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

} // namespace

ModalDriver::ModalDriver(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(20);
    connect(m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer->start();
    ++driversAlive;
}

ModalDriver::~ModalDriver()
{
    --driversAlive;
}

int ModalDriver::liveDrivers()
{
    return driversAlive;
}

void ModalDriver::clickButton(const QString &button)
{
    m_answers.append({QStringLiteral("click ") + button, [button](QWidget *window) {
                          // When the button is missing, the window is still ended, so the test
                          // does not stay blocked in its event loop.
                          if (!clickButtonIn(window, button)) {
                              qWarning("ModalDriver: no button '%s' in %s", qPrintable(button),
                                       window->metaObject()->className());
                              if (auto *dialog = qobject_cast<QDialog *>(window))
                                  dialog->reject();
                              else
                                  window->close();
                          }
                      }});
}

void ModalDriver::handle(const Handler &handler)
{
    m_answers.append({QStringLiteral("handler"), handler});
}

void ModalDriver::pressEscape()
{
    m_answers.append({QStringLiteral("escape"), [](QWidget *window) {
                          // Escape is sent to the window itself, not to whichever child holds
                          // focus.
                          QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                          QApplication::sendEvent(window, &press);
                      }});
}

QStringList ModalDriver::unanswered() const
{
    QStringList open;
    for (const Answer &answer : m_answers)
        open << answer.description;
    return open;
}

QWidget *ModalDriver::currentWindow() const
{
    // A popup opened from a modal dialog is checked first, because the dialog stays the active
    // modal widget beneath it.
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

void ModalDriver::poll()
{
    // A window is answered when it becomes the active one: a dialog that
    // comes back to the front after a message box of its own is answered
    // again by the next queued entry.
    QWidget *window = currentWindow();
    // A busy window over a dialog is no new question, nor is that dialog
    // when it comes back once the busy window has gone.
    if (window && closesByItself(window))
        return;
    // A hidden window counts as none. That resets m_lastHandled, so the same window shown again is
    // answered as a new one.
    if (window && !window->isVisible())
        window = nullptr;
    // While the same window stays current, it is answered only once.
    if (window == m_lastHandled)
        return;
    m_lastHandled = window;
    if (!window)
        return;

    m_seen << (window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                               : window->windowTitle());
    m_seenTexts << textsOf(window);

    if (m_answers.isEmpty()) {
        m_unexpected << m_seen.last();
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        return;
    }
    // Answers are used strictly in the order they were queued, whatever window comes up.
    const Answer answer = m_answers.takeFirst();
    answer.handler(window);
}

bool ModalDriver::closesByItself(const QWidget *window)
{
    return window->property(selfClosingProperty).toBool();
}

bool ModalDriver::clickButtonIn(QWidget *window, const QString &button)
{
    if (auto *menu = qobject_cast<QMenu *>(window)) {
        for (QAction *action : menu->actions()) {
            if (action->objectName() == button || withoutMnemonic(action->text()) == withoutMnemonic(button)) {
                // The action is made active before it is triggered, matching a real choice from
                // the menu.
                menu->setActiveAction(action);
                action->trigger();
                menu->close();
                return true;
            }
        }
        return false;
    }
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *candidate : buttons) {
        if (candidate->objectName() == button
            || withoutMnemonic(candidate->text()) == withoutMnemonic(button)) {
            candidate->click();
            return true;
        }
    }
    return false;
}

QString ModalDriver::textsOf(QWidget *window)
{
    QStringList texts;
    if (auto *box = qobject_cast<QMessageBox *>(window))
        texts << box->text();
    const auto labels = window->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // A label's text is skipped if already collected, such as a message box text already added
        // above.
        if (!label->text().isEmpty() && !texts.contains(label->text()))
            texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}
