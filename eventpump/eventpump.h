#ifndef EVENTPUMP_H
#define EVENTPUMP_H

#include <QElapsedTimer>
#include <QEventLoop>

// Lets pending events through during a long run on the GUI thread, so its
// windows stay painted, but no more often than every few milliseconds:
// asking the event loop at every step of a run costs more than the step.
class EventPump
{
public:
    static constexpr qint64 defaultIntervalMs = 20;

    explicit EventPump(qint64 intervalMs = defaultIntervalMs);

    // Processes pending events when the interval has passed since the last
    // time, or at once after construction or reset(). Says whether it did.
    bool pump();

    // True when the next pump() would process events.
    bool due() const;

    // The next pump() processes events at once.
    void reset();

    // The user's input waits in the queue, in order, until events are next
    // processed without this: for a run that the user's own key started.
    void keepUserInputQueued() { flags = QEventLoop::ExcludeUserInputEvents; }

private:
    QElapsedTimer clock;
    qint64 interval;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
};

#endif // EVENTPUMP_H
