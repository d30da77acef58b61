#!/bin/sh
# Runs one test program with its own throw-away home and XDG folders.
# With TESSORA_TIME_LOG set, appends "<TESSORA_TEST_NAME> <cpu s> <wall s>"
# to that file (scripts/measure-test-times.sh); the CPU time counts the
# program's child processes too.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessora-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config"
export XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
here=$(dirname "$0")
if [ -f "$here/lsan.supp" ] && [ -z "${LSAN_OPTIONS:-}" ]; then
    export LSAN_OPTIONS="suppressions=$(cd "$here" && pwd)/lsan.supp:print_suppressions=0"
fi
started=$(date +%s.%N)
"$@"
status=$?
if [ -n "${TESSORA_TIME_LOG:-}" ]; then
    ended=$(date +%s.%N)
    # The second line of `times` is the children's user and system time,
    # as "1m2.5s 0m0.25s" (the digits after the point vary by shell).
    times >"$scratch/times"
    sed -n 2p "$scratch/times" | awk -v name="${TESSORA_TEST_NAME:-$1}" -v wall="$(echo "$started $ended" | awk '{print $2 - $1}')" '
        function seconds(t) { sub(/s$/, "", t); split(t, p, "m"); return p[1] * 60 + p[2] }
        { printf "%s %.1f %.1f\n", name, seconds($1) + seconds($2), wall }' >>"$TESSORA_TIME_LOG"
fi
exit $status
