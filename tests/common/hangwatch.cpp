#include "hangwatch.h"

#include "owntime.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<qint64> spent{-1};

} // namespace

HangWatch::HangWatch(qint64 budgetMilliseconds)
    : budget(budgetMilliseconds)
{
    spent = 0;
    thread = std::thread(&HangWatch::watch, this);
}

HangWatch::~HangWatch()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stop.notify_all();
    thread.join();
    spent = -1;
}

qint64 HangWatch::spentMilliseconds()
{
    return spent;
}

void HangWatch::watch()
{
    OwnTime time;
    // A wait that is under way when the budget runs out sees it spent at
    // the next look, and fails its test: the watch ends the program only
    // when that did not end it.
    const qint64 limit = budget + qMax(budget / 10, qint64(1000));
    qint64 before = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (!stop.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping; })) {
        time.sample();
        spent = time.milliseconds();
        const bool pastLimit = time.milliseconds() > limit && before >= budget;
        before = time.milliseconds();
        if (pastLimit) {
            qFatal("The test class has run %lld s of its own time (%lld s on the wall clock), past its budget of "
                   "%lld s: it hangs",
                   time.milliseconds() / 1000, time.wallMilliseconds() / 1000, budget / 1000);
        }
    }
}
