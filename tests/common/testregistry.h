#ifndef TESTREGISTRY_H
#define TESTREGISTRY_H

#include "testbudget.h"

#include <QObject>
#include <functional>

// One test executable per area runs several QTest classes. Each class
// registers itself with TESSORA_TEST(ClassName) in its own source file; the
// shared main() (testmain.cpp) runs every registered class in name order.
// ctest runs each class as a test of its own (tests/CMakeLists.txt finds the
// TESSORA_TEST lines at configure time), so the classes of one area spread
// over the cores.
//
// Run a single class with:  tst_area -class TestName [QTest options...]
// Check the registered classes against a list:  tst_area -check-classes A,B,C
namespace TestRegistry {

using Factory = std::function<QObject *()>;

bool add(const char *name, const Factory &factory);
int runAll(int argc, char **argv);

// Says that the running test function (and data row) opens no modal window
// nor pop-up menu without a ModalDriver: one that shows fails the test at
// once, instead of after the guard's patience.
void expectNoModalWindows();

} // namespace TestRegistry

#define TESSORA_TEST(Class)                                                                        \
    namespace {                                                                                    \
    const bool Class##Registered = TestRegistry::add(#Class, [] { return new Class; });           \
    }

#endif // TESTREGISTRY_H
