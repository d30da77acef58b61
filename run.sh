#!/bin/sh
# Installs what is missing, builds the editor and starts it.
# Usage: ./run.sh [file]
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh run

build=build/release
log=$build/build.log
mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_BUILD_TESTS=OFF \
        && cmake --build "$build" --target tessora-text-editor; } >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi

scripts/link-dictionaries.sh
exec "$build/app/tessora-text-editor" "$@"
