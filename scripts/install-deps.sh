#!/bin/sh
# Installs the Debian packages the editor needs: "run" for building and
# starting it, "test" for building and running every test as well.
# Says nothing when everything is already there.
set -eu

run_packages="cmake ninja-build g++ pkg-config qtbase5-dev qtbase5-dev-tools
 libhunspell-dev libuchardet-dev zlib1g-dev hunspell-en-us fonts-dejavu-core"
test_packages="$run_packages python3 poppler-utils clang libclang-rt-14-dev
 hunspell-pl docutils-common node-normalize.css qtbase5-doc-html qt5-doc-html zip
 unzip tidy xvfb openbox
 hunspell wamerican hunspell-de-de hunspell-fr hunspell-ru
 unicode-data fonts-dejavu-extra fonts-droid-fallback"

set -- "${1:-run}"
case "$1" in
    run) wanted=$run_packages ;;
    test) wanted=$test_packages ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# Every start of run.sh comes here. When the package database has not
# changed since every package was found installed, they still are: the
# stamp of that check spares asking again.
stamp="$(cd "$(dirname "$0")/.." && pwd)/build/.packages-$1-installed"
if [ -f "$stamp" ] && [ "$stamp" -nt /var/lib/dpkg/status ] &&
    [ "$(cat "$stamp")" = "$(echo $wanted)" ]; then
    exit 0
fi

# One query for all of them: dpkg-query reads the whole database each time.
# shellcheck disable=SC2086
installed=" $(dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' $wanted 2>/dev/null |
    sed -n 's/^ii *//p' | tr '\n' ' ')"
missing=""
for package in $wanted; do
    case "$installed" in
        *" $package "*) ;;
        *) missing="$missing $package" ;;
    esac
done
if [ -z "$missing" ]; then
    mkdir -p "$(dirname "$stamp")"
    echo $wanted >"$stamp"
    exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -qq
# shellcheck disable=SC2086
$as_root apt-get install -y -qq --no-install-recommends $missing >/dev/null
