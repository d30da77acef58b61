/*
 * Hands the whole command line to TestRegistry::runAll and exits with its result.
 */
#include "testregistry.h"

int main(int argc, char *argv[])
{
    return TestRegistry::runAll(argc, argv);
}
