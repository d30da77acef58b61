#ifndef EVENTPUMP_H
#define EVENTPUMP_H

#include <QElapsedTimer>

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

private:
    QElapsedTimer clock;
    qint64 interval;
};

#endif // EVENTPUMP_H
