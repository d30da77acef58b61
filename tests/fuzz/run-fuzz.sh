#!/bin/sh
# Builds the style sheet parser's libFuzzer target with clang in its own
# build directory and runs it for the given number of seconds (default 30),
# seeded with real style sheets from Debian packages (docutils-common,
# node-normalize.css, qtbase5-doc-html) and the regression inputs in
# tests/css/corpus. A crash leaves its input in the build directory's
# artifacts folder and makes the script fail.
set -eu

seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TESSORA_FUZZ_BUILD_DIR:-$(dirname "$root")/build-fuzz}
cxx=${TESSORA_FUZZ_CXX:-clang++-14}

mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log"
    exit 1
}
ninja -C "$build" fuzz_stylesheet

seeds="$build/seeds"
corpus="$build/corpus"
artifacts="$build/artifacts"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
n=0
for file in "$root"/tests/css/corpus/* \
    /usr/share/docutils/writers/html4css1/*.css \
    /usr/share/docutils/writers/html5_polyglot/*.css \
    /usr/share/javascript/normalize.css/*.css \
    /usr/share/qt5/doc/qtcore/style/*.css; do
    [ -f "$file" ] || continue
    n=$((n + 1))
    cp "$file" "$seeds/$n-$(basename "$file")"
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
exec "$build/fuzz_stylesheet" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -dict="$here/css.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
    "$corpus" "$seeds"
