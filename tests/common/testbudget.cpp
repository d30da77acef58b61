#include "testbudget.h"

#include <QtGlobal>

namespace TestBudget {

int milliseconds()
{
    bool set = false;
    const int limit = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT", &set);
    return set && limit > 0 ? limit : 5 * 60 * 1000;
}

} // namespace TestBudget
