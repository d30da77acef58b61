#ifndef HANGWATCH_H
#define HANGWATCH_H

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Ends a test program whose test class has run past its budget of its own
// time (OwnTime): that is a hang, however busy the machine, where a limit
// on the wall clock would end a test that only ran slowly. The waits of the
// tests give up at the budget (TestBudget::waitFor()) and say what they
// waited for; the watch ends what hangs elsewhere a little later (a tenth of
// the budget, a second at least), naming the test function through QTest's
// report of the fatal message.
class HangWatch
{
public:
    // Watches from now on, for the class about to run.
    explicit HangWatch(qint64 budgetMilliseconds);
    ~HangWatch();

    // The own time spent since the running watch started, as last looked
    // at; -1 when none runs.
    static qint64 spentMilliseconds();

private:
    void watch();

    const qint64 budget;
    std::mutex mutex;
    std::condition_variable stop;
    bool stopping = false;
    std::thread thread;
};

#endif // HANGWATCH_H
