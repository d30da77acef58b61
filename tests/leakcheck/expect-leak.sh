#!/bin/sh
# Runs the seeded-leak program (through the test runner given first) and
# passes only when it fails with a leak report that names each seeded leak.
#   expect-leak.sh <runner> <program>
set -u
output=$("$@" 2>&1)
status=$?
missing=""
[ "$status" -ne 0 ] || missing="$missing a-failing-exit-status"
for needle in "LeakSanitizer: detected memory leaks" seededLeakInTestSlot \
    seededLeakInTimerCallback seededLeakOfAString seededLeakOfAnObject "3333 byte" "4444 byte"; do
    printf '%s\n' "$output" | grep -q "$needle" || missing="$missing '$needle'"
done
if [ -n "$missing" ]; then
    printf '%s\n' "$output"
    echo "expect-leak.sh: the seeded leaks went unreported; missing:$missing"
    exit 1
fi
echo "expect-leak.sh: the seeded leaks were reported (exit status $status)"
