#!/bin/sh
# Draws images/encoding-bytes.gif, the animation on the Encodings page: the
# word "Grüße" and its bytes in three encodings, one encoding per frame.
# Needs ImageMagick and the DejaVu fonts.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

frame() {
    convert -size 360x90 xc:'#f4f8fc' -fill '#1d4f7a' -font DejaVu-Sans-Bold -pointsize 15 \
        -annotate +12+24 "$1" -fill '#202020' -font DejaVu-Sans-Mono -pointsize 14 \
        -annotate +12+50 "$2" -fill '#7a1f1f' -annotate +12+74 "$3" \
        -strip "$work/$4.gif"
}
frame "UTF-8: 7 bytes"       "G   r   ü      ß      e"  "47  72  C3 BC  C3 9F  65" 1
frame "ISO-8859-1: 5 bytes"  "G   r   ü   ß   e"        "47  72  FC  DF  65" 2
frame "UTF-16LE: 10 bytes"   "G      r      ü      ß      e"  "47 00  72 00  FC 00  DF 00  65 00" 3
convert -delay 150 -loop 0 "$work/1.gif" "$work/2.gif" "$work/3.gif" +dither -colors 32 \
    "$here/images/encoding-bytes.gif"
