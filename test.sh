#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes the style sheet parser and the help
# archive reader for a short while each and runs every test.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_SANITIZE=ON >/dev/null
cmake --build "$build"

# A short bounded fuzzing run; a crash fails the test command.
TESSORA_FUZZ_BUILD_DIR=build/fuzz tests/fuzz/run-fuzz.sh 30 >build/fuzz.log 2>&1 || {
    tail -n 60 build/fuzz.log
    exit 1
}
grep -E '^(== fuzz_|stat::number_of_executed_units)' build/fuzz.log || true

ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
