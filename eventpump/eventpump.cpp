/*
 * Throttles event processing with an elapsed timer; an invalid timer, fresh or after reset(),
 * makes the pump due at once.
 */
#include "eventpump.h"

#include <QCoreApplication>

EventPump::EventPump(qint64 intervalMs)
    : interval(intervalMs)
{
}

bool EventPump::pump()
{
    if (!due())
        return false;
    QCoreApplication::processEvents(flags);
    // Restarted after processing, so the time spent handling events does not count toward the next
    // interval.
    clock.start();
    return true;
}

bool EventPump::due() const
{
    return !clock.isValid() || clock.elapsed() >= interval;
}

void EventPump::reset()
{
    clock.invalidate();
}
