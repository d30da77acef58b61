#ifndef TESTBUDGET_H
#define TESTBUDGET_H

#include <QtTest/qtestcase.h>

// A wall-clock limit in a test only catches a hang; on a busy machine the
// work of one function may take many times what it takes alone. So every
// limit a test sets is the test's own ctest limit, which tests/CMakeLists.txt
// works out from the measured work in tests/test-times.txt and hands to the
// program as QTEST_FUNCTION_TIMEOUT (in milliseconds). QTest itself ends a
// test function that runs past it.
namespace TestBudget {

// That limit; QTest's own default of five minutes for a program run
// outside ctest.
int milliseconds();

} // namespace TestBudget

// QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE wait five seconds by default, a
// limit a loaded machine can miss. Without a timeout of their own they wait
// for the test's limit instead: they still go on as soon as the condition
// holds, and a condition that never holds ends the test at its limit.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), TestBudget::milliseconds())
#define QTRY_VERIFY2(expr, messageExpression)                                                      \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), TestBudget::milliseconds())
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, TestBudget::milliseconds())

#endif // TESTBUDGET_H
