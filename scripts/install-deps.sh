#!/bin/sh
# Installs the Debian packages the editor needs: "run" for building and
# starting it, "test" for building and running every test as well.
# Says nothing when everything is already there.
set -eu

run_packages="cmake ninja-build g++ pkg-config qtbase5-dev qtbase5-dev-tools
 libhunspell-dev libuchardet-dev zlib1g-dev hunspell-en-us fonts-dejavu-core"
test_packages="$run_packages python3 poppler-utils clang libclang-rt-14-dev
 hunspell-pl docutils-common node-normalize.css qtbase5-doc-html qt5-doc-html zip
 unzip tidy
 hunspell wamerican hunspell-de-de hunspell-fr hunspell-ru
 unicode-data fonts-dejavu-extra fonts-droid-fallback"

case "${1:-run}" in
    run) wanted=$run_packages ;;
    test) wanted=$test_packages ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=""
for package in $wanted; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case "$status" in
        *"ok installed") ;;
        *) missing="$missing $package" ;;
    esac
done
[ -z "$missing" ] && exit 0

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
