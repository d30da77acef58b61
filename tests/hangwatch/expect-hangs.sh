#!/bin/sh
# Runs each test of the hang watch's check program (through the test runner
# given first) alone, with a budget of two seconds of its own time, and
# passes only when each hang ended as the watch owes it:
#   expect-hangs.sh <runner> <program>
set -u
export TESSORA_TEST_BUDGET=2
runner=$1
program=$2
missing=""
output=""
# check <function> <line>...: every line must be in what the run printed.
check() {
    function=$1
    shift
    run=$("$runner" "$program" -class TestHangWatch "$function" 2>&1)
    output="$output
== $function
$run"
    for line in "$@"; do
        printf '%s\n' "$run" | grep -qF "$line" || missing="$missing
  $function: $line"
    done
}
ended="past its budget of 2 s: it hangs"
check waitsForWhatNeverComes "FAIL!  : TestHangWatch::waitsForWhatNeverComes() 'never' returned FALSE."
check sleeps "QFATAL : TestHangWatch::sleeps() The test class has run" "$ended"
check spins "QFATAL : TestHangWatch::spins() The test class has run" "$ended"
if [ -n "$missing" ]; then
    printf '%s\n' "$output"
    echo "expect-hangs.sh: verdicts missing:$missing"
    exit 1
fi
echo "expect-hangs.sh: every hang was ended at its budget"
