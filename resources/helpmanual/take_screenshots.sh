#!/bin/sh
# Takes the help manual's screenshots of the real editor: builds it from this
# tree, starts it on a private X server, drives it with xdotool and writes
# small PNGs into resources/helpmanual/images/. Run
# build_help_archive.py afterwards to put them into the archive.
#
# Usage: resources/helpmanual/take_screenshots.sh [display]   (default :99)
# Needs: Xvfb, xdotool, ImageMagick (import, convert), python3.
# With DEBUG=1 a picture of the whole screen is kept after every step.
# BUILD=folder uses the editor already built there instead of building one.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
display=${1:-:99}
images=$here/images
if [ -n "${BUILD:-}" ]; then
    build=$(cd "$BUILD" && pwd)
else
    build=$root/build/release
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSORA_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --target tessora-text-editor >/dev/null
fi

work=$(mktemp -d)
xvfb=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A private, empty user: no settings, no recent documents, the system's
# dictionaries linked in as the run command links them.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 DISPLAY="$display" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME/docs"
"$root/scripts/link-dictionaries.sh"

# The sample document: a price list in UTF-16LE with a byte order mark, so
# that opening it asks about the mark and saving it asks about the encoding.
python3 - "$HOME/docs/prices.txt" <<'EOF'
import sys
text = ("Price list, winter 2026\n"
        "Caf\u00e9 cr\u00e8me         3,50\n"
        "Th\u00e9 vert           2,80\n"
        "Chocolat chaud     3,20\n"
        "Croissant au beurre 1,90\n\n"
        "All prices include VAT. Orders received before noon\n"
        "are delivered the same day.\n")
open(sys.argv[1], "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
EOF

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1

step=0
debug() {
    step=$((step + 1))
    if [ "${DEBUG:-0}" = 1 ]; then
        mkdir -p "$root/build/screenshots-debug"
        import -window root "$root/build/screenshots-debug/$step-$1.png"
    fi
}

# The id of the window whose title is exactly $1, once it is shown.
window() {
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
    [ -n "$id" ] || { echo "no window \"$1\"" >&2; exit 1; }
    echo "$id"
}

click() {
    xdotool mousemove "$1" "$2" click 1
    sleep 0.6
}

# Clicks at ($2, $3) inside window $1.
click_in() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    click $((X + $2)) $((Y + $3))
}

hover() {
    xdotool mousemove "$1" "$2"
    sleep 0.8
}

# Writes a picture with few colours and no metadata, at most 420 pixels wide
# (the width of the help viewer beside its contents pane).
keep() {
    convert "$1" -strip -resize "420x>" +dither -colors 128 \
        -define png:compression-level=9 -define png:exclude-chunks=date,time "$images/$2"
}

shoot_window() {
    import -window "$1" "$work/shot.png"
    keep "$work/shot.png" "$2"
}

shoot_screen() {
    import -window root -crop "$1" +repage "$work/shot.png"
    keep "$work/shot.png" "$2"
}

close_menus() {
    xdotool key Escape Escape Escape Escape
    sleep 0.5
}

# The File menu before anything was opened, from an editor of its own.
"$build/app/tessora-text-editor" >"$work/app.log" 2>&1 &
app=$!
window "Tessora Text Editor.*" >/dev/null
sleep 1
click 22 30
debug file-menu
# The whole menu bar, Help included, down to the menu's bottom edge: no
# strip of the window below the menu.
shoot_screen 414x309+0+20 file-menu.png
close_menus
kill "$app"
wait "$app" 2>/dev/null || true

# Open the sample from the command line: the byte order mark question.
"$build/app/tessora-text-editor" "$HOME/docs/prices.txt" >"$work/app.log" 2>&1 &
app=$!
bom=$(window "BOM Detected")
debug bom
shoot_window "$bom" bom-dialog.png
click_in "$bom" 167 273
main=$(window "Tessora Text Editor: .*prices.txt")
sleep 1
debug opened
shoot_window "$main" main-window.png

# Check Spelling (the tool bar's abc button) underlines the French words; the
# context menu on one of them offers suggestions in its submenu.
click 395 63
sleep 2
debug check-spelling
shoot_screen 420x180+0+40 spell-check.png
xdotool mousemove 108 129 click 3
sleep 1
xdotool mousemove 190 320
sleep 0.3
xdotool mousemove 210 323 click 1
sleep 1.2
debug suggestions
shoot_screen 540x290+60+98 spell-suggestions.png
close_menus

# Saving in UTF-8 what was read as UTF-16LE: the save conflict question.
click 20 250
xdotool key ctrl+s
conflict=$(window "Save edit data")
debug conflict
shoot_window "$conflict" save-conflict.png
xdotool key Escape
sleep 0.5

# The Find and Replace window with a search typed in.
click 20 250
xdotool key ctrl+f
find=$(window "Find and Replace")
click_in "$find" 150 20
xdotool type --delay 50 "VAT"
sleep 0.5
debug find
shoot_window "$find" find-replace.png
xdotool key Escape
sleep 0.5

# The Edit and Options menus, the dictionaries, the Insert Character menus.
click 62 30
debug edit-menu
shoot_screen 440x360+0+19 edit-menu.png
close_menus
click 166 30
debug options-menu
shoot_screen 414x178+0+20 options-menu.png
click 226 185
debug dictionaries-menu
shoot_screen 700x360+0+19 dictionaries-menu.png
close_menus
click 110 30
click 168 79
debug insert-menu
shoot_screen 480x225+87+19 insert-menu.png
# The grid of the Currency Symbols block.
click 421 179
click 650 179
grid=$(window "Unicode Character Insertion")
sleep 1
debug grid
shoot_window "$grid" character-grid.png
click_in "$grid" 322 283
sleep 2

# Insert Unicode with a euro sign typed in.
click 110 30
click 168 79
click 440 79
unicode=$(window "Specify Unicode")
click_in "$unicode" 100 191
xdotool type --delay 80 "0x20AC"
sleep 0.8
debug insert-unicode
shoot_window "$unicode" insert-unicode.png
click_in "$unicode" 183 224

# The Printer Options dialog with a footer that numbers the pages.
click 20 250
xdotool key alt+p
options=$(window "Printer Options")
click_in "$options" 18 209
click_in "$options" 281 270
xdotool type --delay 40 "Price list, page "
click_in "$options" 127 233
sleep 0.5
debug printer-options
shoot_window "$options" printer-options.png
click_in "$options" 505 387

# The help window on its first page.
click 351 30
click 380 52
help=$(window "Tessora Text Editor Help")
sleep 2
debug help-window
shoot_window "$help" help-window.png
debug done
