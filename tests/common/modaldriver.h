#ifndef MODALDRIVER_H
#define MODALDRIVER_H

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;
class QWidget;

// Answers modal dialogs, message boxes and pop-up menus that a test opens.
//
// Queue one answer per window the code under test is expected to show, then
// run the code. A timer polls for the active modal widget (or active pop-up)
// and, once a new one shows up, clicks the named button or hands the window to
// a callback. An answer that never finds its window fails the test through
// unanswered(); a window nobody queued an answer for is rejected so that no
// test can hang in a nested event loop. Windows that close by themselves
// (see selfClosingProperty) are neither answered nor seen.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget *window)>;

    explicit ModalDriver(QObject *parent = nullptr);
    ~ModalDriver() override;

    // Clicks the button whose object name or text (ampersands ignored) is
    // `button` on the next modal window.
    void clickButton(const QString &button);
    // Hands the next modal window (or pop-up menu) to `handler`.
    void handle(const Handler &handler);
    // Closes the next modal window with Escape.
    void pressEscape();

    // Answers still queued (expected windows that never appeared).
    QStringList unanswered() const;
    // Windows that appeared without a queued answer and were rejected.
    QStringList unexpected() const { return m_unexpected; }
    // Window titles / class names seen, in order.
    QStringList seen() const { return m_seen; }
    // Text of every QMessageBox / QLabel in each window seen, in order.
    QStringList seenTexts() const { return m_seenTexts; }

    // Drivers alive right now. Outside them, any modal window or pop-up is
    // a test waiting on a loop nobody will end; the test runner's guard
    // closes it and fails the test.
    static int liveDrivers();

    // Busy and progress windows that go once their work is done carry this
    // dynamic property set to true. The driver leaves them alone (they take
    // no answer) and the test runner's guard waits for them.
    static constexpr const char *selfClosingProperty = "tessoraSelfClosing";
    static bool closesByItself(const QWidget *window);

    // Finds a button in `window` by object name or by text without '&'.
    static bool clickButtonIn(QWidget *window, const QString &button);
    // Every label and message-box text in `window`, joined with newlines.
    static QString textsOf(QWidget *window);

private:
    struct Answer
    {
        QString description;
        Handler handler;
    };

    void poll();
    QWidget *currentWindow() const;

    QTimer *m_timer;
    QList<Answer> m_answers;
    QPointer<QWidget> m_lastHandled;
    QStringList m_unexpected;
    QStringList m_seen;
    QStringList m_seenTexts;
};

#endif // MODALDRIVER_H
