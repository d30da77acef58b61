#!/bin/sh
# Measures the work of every ctest test and writes it to tests/test-times.txt,
# from which each test's time limit is set at the next configure.
#
#   scripts/measure-test-times.sh [build dir] [ctest options, e.g. -R tst_spell]
#
# The build dir (default build/sanitize) is a sanitizer build, as the test
# command makes. CPU time (user + system, child processes included) depends
# far less than the wall time on how busy the machine is, but not nothing:
# programs busy beside the tests share the processors' caches and memory,
# and make the same work take several times the CPU time. Take the figures
# on a quiet machine. The wall time is written alongside for reference only.
# Tests not run keep their earlier figures.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build/sanitize}
[ $# -gt 0 ] && shift
table=tests/test-times.txt
log=$(mktemp)
trap 'rm -f "$log"' EXIT INT TERM

TESSORA_TIME_LOG=$log ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" ||
    echo "measure-test-times: some tests failed; their times are written all the same" >&2

{
    echo "# Work of each ctest test in the sanitizer build: name, CPU seconds, wall seconds."
    echo "# Written by scripts/measure-test-times.sh; tests/CMakeLists.txt sets each"
    echo "# test's budget from the CPU seconds."
    {
        # The new figures first, so that they win over the old ones.
        cat "$log"
        [ -f "$table" ] && grep -v '^#' "$table"
    } | awk '!seen[$1]++' | sort
} >"$table.new"
mv "$table.new" "$table"
echo "measure-test-times: $(grep -vc '^#' "$table") tests in $table"
