#!/bin/sh
# Builds the libFuzzer targets with clang in their own build directory and
# runs each for the given number of seconds (default 30):
#
#   run-fuzz.sh [seconds] [target...]     targets: stylesheet helparchive helppage
#
# The style sheet parser is seeded with real style sheets from Debian
# packages (docutils-common, node-normalize.css, qtbase5-doc-html) and the
# regression inputs in tests/css/corpus; the help archive reader with the
# archives its tests make with Info-ZIP zip and python's zipfile
# (tests/helparchive/make_archives.py); the help page walk with the smaller
# qtbase5-doc-html pages made well-formed by tidy and the pages of its
# tests (tests/helprender/corpus). A crash leaves its input in the
# target's artifacts folder under the build directory and makes the script
# fail.
#
# Only findings fail the script: a crash, a sanitizer report, a leak, or one
# input that runs longer than TESSORA_FUZZ_INPUT_TIMEOUT seconds (default
# 180: the slowest help page seed took 43 s in the sanitizer build on a
# two-core machine busy with other work). Each target's step is bounded all the same: the
# seeds are replayed before the timed fuzzing starts, and a replay that has
# not ended when the step's time (the seconds asked for plus a limit for
# the replay) is up is stopped without failing.
set -eu

seconds=${1:-30}
input_timeout=${TESSORA_FUZZ_INPUT_TIMEOUT:-180}
# The replay of the seeds may take this long on top of the fuzzing time.
replay_limit=${TESSORA_FUZZ_REPLAY_LIMIT:-240}
[ $# -gt 0 ] && shift
targets=${*:-stylesheet helparchive helppage}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${TESSORA_FUZZ_BUILD_DIR:-$(dirname "$root")/build-fuzz}
cxx=${TESSORA_FUZZ_CXX:-clang++-14}

mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log"
    exit 1
}
for target in $targets; do
    ninja -C "$build" "fuzz_$target"
done

seed_stylesheet() {
    n=0
    for file in "$root"/tests/css/corpus/* \
        /usr/share/docutils/writers/html4css1/*.css \
        /usr/share/docutils/writers/html5_polyglot/*.css \
        /usr/share/javascript/normalize.css/*.css \
        /usr/share/qt5/doc/qtcore/style/*.css; do
        [ -f "$file" ] || continue
        n=$((n + 1))
        cp "$file" "$1/$n-$(basename "$file")"
    done
}

seed_helparchive() {
    python3 "$root/tests/helparchive/make_archives.py" "$1"
}

seed_helppage() {
    n=0
    for file in "$root"/tests/helprender/corpus/*; do
        [ -f "$file" ] || continue
        n=$((n + 1))
        cp "$file" "$1/$n-$(basename "$file")"
    done
    # Under the sanitizers a page of 14 KB took up to 43 s on a busy
    # two-core machine; a dozen pages under 12 KB replay in about a minute
    # there.
    for file in $(find /usr/share/qt5/doc/qtcore -name '*.html' -size -12k 2>/dev/null | sort | head -n 12); do
        n=$((n + 1))
        tidy -q -asxhtml -numeric -utf8 "$file" >"$1/$n-$(basename "$file")" 2>/dev/null || true
    done
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
# Leaks inside system libraries (fontconfig under Qt's fonts) are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
for target in $targets; do
    case $target in
        stylesheet) dict=css.dict ;;
        helparchive) dict=zip.dict ;;
        helppage) dict=html.dict ;;
        *) echo "run-fuzz.sh: no fuzz target $target" >&2; exit 2 ;;
    esac
    work="$build/$target"
    rm -rf "$work/seeds"
    mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
    "seed_$target" "$work/seeds"
    echo "== fuzz_$target"
    # libFuzzer ends a run on SIGINT with exit status 72 ("run interrupted");
    # timeout(1) then answers 124.
    status=0
    timeout -s INT -k 60 $((seconds + replay_limit + input_timeout)) \
        "$build/fuzz_$target" -max_total_time="$seconds" -timeout="$input_timeout" -rss_limit_mb=4096 \
        -dict="$here/$dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
        "$work/corpus" "$work/seeds" || status=$?
    case $status in
        0) ;;
        124) echo "run-fuzz: fuzz_$target stopped when its time was up (no finding)" ;;
        *) echo "run-fuzz: fuzz_$target failed (exit status $status); see above" >&2; exit 1 ;;
    esac
done
