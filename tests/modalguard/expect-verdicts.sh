#!/bin/sh
# Runs the stray-modal guard's check program (through the test runner given
# first) and passes only when every test got its verdict:
#   expect-verdicts.sh <runner> <program>
set -u
output=$("$@" 2>&1)
missing=""
for line in \
    "PASS   : TestModalGuard::busyWindowIsWaitedFor(busy dialog)" \
    "PASS   : TestModalGuard::busyWindowIsWaitedFor(progress bar)" \
    "PASS   : TestModalGuard::busyWindowIsNoAnswerForTheDriver()" \
    "FAIL!  : TestModalGuard::unansweredWhenNoneExpected() a modal window in a test that expects none: Stray" \
    "FAIL!  : TestModalGuard::unansweredQuestion() a modal window nobody answers: Forgotten"; do
    printf '%s\n' "$output" | grep -qF "$line" || missing="$missing
  $line"
done
if [ -n "$missing" ]; then
    printf '%s\n' "$output"
    echo "expect-verdicts.sh: verdicts missing:$missing"
    exit 1
fi
echo "expect-verdicts.sh: every busy window was waited for and every stray question failed its test"
