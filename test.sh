#!/bin/sh
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzes the style sheet parser, the help archive
# reader and the help page walk for a short while each and runs every test,
# as many at once as there are cores this command may use.
#
# TESSORA_BUILD_DIR picks another build folder (default build/sanitize); the
# fuzz targets are built next to it (build/fuzz, or <build folder>-fuzz).
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh test

build=${TESSORA_BUILD_DIR:-build/sanitize}
if [ -n "${TESSORA_BUILD_DIR:-}" ]; then
    fuzz_build=${TESSORA_FUZZ_BUILD_DIR:-$build-fuzz}
else
    fuzz_build=${TESSORA_FUZZ_BUILD_DIR:-build/fuzz}
fi
jobs=$(nproc)

echo "== Configuring $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_SANITIZE=ON >/dev/null
echo "== Building $build"
cmake --build "$build"

# A short bounded fuzzing run; only a finding (crash, leak, hang of one
# input) fails the test command.
echo "== Fuzzing (30 s per target; log in $fuzz_build.log)"
mkdir -p "$(dirname "$fuzz_build")"
TESSORA_FUZZ_BUILD_DIR=$fuzz_build tests/fuzz/run-fuzz.sh 30 >"$fuzz_build.log" 2>&1 || {
    tail -n 60 "$fuzz_build.log"
    exit 1
}
grep -E '^(== fuzz_|run-fuzz:|stat::number_of_executed_units)' "$fuzz_build.log" || true

echo "== Testing ($jobs at once)"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
