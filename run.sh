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

# A configured build configures itself again when a CMakeLists.txt changes:
# ninja runs cmake for it. Only a build folder without a build file needs it.
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
    say "configuring the build in $build (full log: $log)"
    if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_BUILD_TESTS=OFF \
        >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        say "configuring failed; the full log is $log" >&2
        exit 1
    fi
fi

# Ninja numbers its steps "[done/total]". On a terminal one line counts up;
# elsewhere (a log, CI) a line is printed every tenth of the way. Each line
# is read as ninja writes it: the shell's read takes a pipe a byte at a
# time, where awk (mawk) would wait for a block of output first.
progress() {
    tty=0
    [ -t 1 ] && tty=1
    shown=-1
    counted=0
    while IFS= read -r line; do
        case $line in
            \[*/*\]*) ;;
            *) continue ;;
        esac
        step=${line%%]*}
        step=${step#\[}
        done_steps=${step%/*}
        total=${step#*/}
        case $done_steps/$total in
            /* | */ | *[!0-9/]*) continue ;;
        esac
        [ "$total" -gt 0 ] || continue
        counted=1
        if [ "$tty" = 1 ]; then
            printf '\rrun.sh: building the editor: step %d of %d' "$done_steps" "$total"
        elif [ "$done_steps" = "$total" ] || [ $((done_steps * 10 / total)) -gt "$shown" ]; then
            shown=$((done_steps * 10 / total))
            printf 'run.sh: building the editor: step %d of %d\n' "$done_steps" "$total"
        fi
    done
    if [ "$tty" = 1 ] && [ "$counted" = 1 ]; then
        printf '\n'
    fi
}

if [ -x "$build/app/tessora-text-editor" ]; then
    say "bringing the build up to date"
else
    say "building the editor (the first build takes several minutes)"
fi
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
