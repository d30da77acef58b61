#!/bin/sh
# Installs what is missing, builds the editor and starts it, saying at each
# step what it is doing. The build's full output goes to build/release/build.log.
# Usage: ./run.sh [file]
set -eu
cd "$(dirname "$0")"

say() {
    printf 'run.sh: %s\n' "$*"
}

say "checking the packages the editor needs"
scripts/install-deps.sh run

build=build/release
log=$build/build.log
mkdir -p "$build"
: >"$log"

say "configuring the build in $build (full log: $log)"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_BUILD_TESTS=OFF \
    >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    say "configuring failed; the full log is $log" >&2
    exit 1
fi

# Ninja numbers its steps "[done/total]". On a terminal one line counts up;
# elsewhere (a log, CI) a line is printed every tenth of the way.
progress() {
    if [ -t 1 ]; then tty=1; else tty=0; fi
    awk -v tty="$tty" '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            split(substr($0, 2, RLENGTH - 2), n, "/")
            if (tty) {
                printf "\rrun.sh: building the editor: step %d of %d", n[1], n[2]
            } else if (n[1] == n[2] || int(n[1] * 10 / n[2]) > shown) {
                shown = int(n[1] * 10 / n[2])
                printf "run.sh: building the editor: step %d of %d\n", n[1], n[2]
            }
            fflush()
            counted = 1
        }
        END {
            if (tty && counted)
                printf "\n"
        }'
}

say "building the editor (the first build takes several minutes)"
status=$build/build.status
echo 1 >"$status"
{
    cmake --build "$build" --target tessora-text-editor 2>&1
    echo $? >"$status"
} | tee -a "$log" | progress
if [ "$(cat "$status")" != 0 ]; then
    # Ninja starts each failed step's output with "FAILED:".
    if grep -q '^FAILED:' "$log"; then
        sed -n '/^FAILED:/,/^ninja: build stopped/p' "$log" | head -n 80 >&2
    else
        tail -n 40 "$log" >&2
    fi
    say "the build failed; the full log is $log" >&2
    exit 1
fi
rm -f "$status"
say "the editor is built: $build/app/tessora-text-editor"

say "linking the system's Hunspell dictionaries into the editor's dictionary folder"
scripts/link-dictionaries.sh
say "starting the editor"
exec "$build/app/tessora-text-editor" "$@"
