#ifndef TESTREGISTRY_H
#define TESTREGISTRY_H

#include <QObject>
#include <functional>

// One test executable per area runs several QTest classes. Each class
// registers itself with TESSORA_TEST(ClassName) in its own source file; the
// shared main() (testmain.cpp) runs every registered class in name order.
//
// Run a single class with:  tst_area -class TestName [QTest options...]
namespace TestRegistry {

using Factory = std::function<QObject *()>;

bool add(const char *name, const Factory &factory);
int runAll(int argc, char **argv);

} // namespace TestRegistry

#define TESSORA_TEST(Class)                                                                        \
    namespace {                                                                                    \
    const bool Class##Registered = TestRegistry::add(#Class, [] { return new Class; });           \
    }

#endif // TESTREGISTRY_H
