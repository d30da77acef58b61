#ifndef TESTBUDGET_H
#define TESTBUDGET_H

#include <QtTest/qtestcase.h>

#include <functional>

// A limit on a test's time only catches a hang; on a busy machine the work
// of a test may take many times what it takes alone. So the limit is on the
// test's own time (OwnTime: the wall clock less the time other programs
// kept it from running), a budget that tests/CMakeLists.txt works out from
// the measured work in tests/test-times.txt and hands to the program as
// TESSORA_TEST_BUDGET, in seconds, for each test class. HangWatch ends a
// program that runs past it.
namespace TestBudget {

// That budget; half an hour for a program run by hand.
qint64 budgetMilliseconds();
// The own time the running test class has spent, as the watch last looked;
// the time on the wall clock since the program started where none watches.
qint64 spentMilliseconds();
// Whether the running test class has spent its budget.
bool spent();

// The limit of a wait on the wall clock (QProcess::waitForFinished(),
// QTest::qWaitFor()), which ends only a test that the watch could not:
// QTEST_FUNCTION_TIMEOUT, set far above the budget; a day for a program
// run by hand.
int milliseconds();

// Handles events until `done` holds or the test's budget is spent; whether
// `done` held.
bool waitFor(const std::function<bool()> &done);

} // namespace TestBudget

// QTRY_VERIFY and the others wait five seconds by default, or the time they
// are given, limits a busy machine can miss. They wait for the test's budget
// instead: they go on as soon as the condition holds, and one that never
// holds fails the test with what it waited for once the budget is spent.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_VERIFY(expr)                                                                          \
    do {                                                                                           \
        TestBudget::waitFor([&]() -> bool { return static_cast<bool>(expr); });                                     \
        QVERIFY(expr);                                                                             \
    } while (false)
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    do {                                                                                           \
        TestBudget::waitFor([&]() -> bool { return static_cast<bool>(expr); });                                     \
        QVERIFY2(expr, messageExpression);                                                         \
    } while (false)
#define QTRY_COMPARE(expr, expected)                                                               \
    do {                                                                                           \
        TestBudget::waitFor([&]() -> bool { return (expr) == (expected); });                       \
        QCOMPARE(expr, expected);                                                                  \
    } while (false)
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) QTRY_VERIFY(expr)
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, timeout) QTRY_VERIFY2(expr, messageExpression)
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout) QTRY_COMPARE(expr, expected)

#endif // TESTBUDGET_H
