/*
 * Reads the budget and the wall limit from the environment and waits on conditions against both.
 * waitFor() handles events in 50 ms waits until its condition holds, spent() reports the budget
 * used up, or the wall limit passes.
 */
#include "testbudget.h"

#include "hangwatch.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtGlobal>
#include <QtTest/qtestsystem.h>

namespace TestBudget {

qint64 budgetMilliseconds()
{
    bool set = false;
    const int seconds = qEnvironmentVariableIntValue("TESSORA_TEST_BUDGET", &set);
    // Unset, zero or negative gives the default of 30 * 60 s, that is 1,800,000 ms.
    return (set && seconds > 0 ? seconds : 30 * 60) * qint64(1000);
}

qint64 spentMilliseconds()
{
    // Measures from the first call, since the timer starts only then.
    static QElapsedTimer sinceStart;
    if (!sinceStart.isValid())
        sinceStart.start();
    const qint64 watched = HangWatch::spentMilliseconds();
    // HangWatch's count is used whenever it is not negative.
    return watched >= 0 ? watched : sinceStart.elapsed();
}

bool spent()
{
    return HangWatch::spentMilliseconds() >= budgetMilliseconds();
}

int milliseconds()
{
    bool set = false;
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
    return set && limit > 0 ? limit : 24 * 60 * 60 * 1000;
}

bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer wall(milliseconds());
    while (!done()) {
        if (spent() || wall.hasExpired()) {
            qWarning("gave up waiting after %lld s of the test's own time (its budget: %lld s)",
                     spentMilliseconds() / 1000, budgetMilliseconds() / 1000);
            return false;
        }
        QTest::qWait(50);
    }
    return true;
}

} // namespace TestBudget
