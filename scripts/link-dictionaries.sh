#!/bin/sh
# Makes the system's Hunspell dictionaries visible to the editor: links each
# /usr/share/hunspell pair into the user's dictionary folder under the base
# name the editor's catalogue knows (en_US.dic as en_US_utf8.dic, ...).
# Files already in the folder are left alone.
set -eu

system_folder=${HUNSPELL_FOLDER:-/usr/share/hunspell}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
target="$data_home/Tessora/TextEditor/DICT"
[ -d "$system_folder" ] || exit 0
mkdir -p "$target"

# System base name -> the catalogue's base name, where the two differ
# beyond the "_utf8" suffix.
catalogue_name() {
    case "$1" in
        de_DE|de_DE_frami) echo de_DE_frami_utf8 ;;
        ru_RU) echo russian_aot_utf8 ;;
        tr_TR) echo tr-TR_utf8 ;;
        fr_FR) echo fr-toutesvariantes_utf8 ;;
        ar|ar_*) echo ar_utf8 ;;
        la|la_*) echo la_utf8 ;;
        es_*|en_*|bg_BG|cs_CZ|da_DK|el_GR|he_IL|hi_IN|hu_HU|it_IT|ko_KR|nb_NO|nn_NO|pt_BR|pt_PT|sq_AL|sv_FI|sv_SE)
            echo "${1}_utf8" ;;
        *) echo "$1" ;;
    esac
}

for dic in "$system_folder"/*.dic; do
    [ -e "$dic" ] || continue
    base=$(basename "$dic" .dic)
    aff="$system_folder/$base.aff"
    [ -e "$aff" ] || continue
    name=$(catalogue_name "$base")
    if [ ! -e "$target/$name.dic" ] && [ ! -e "$target/$name.aff" ]; then
        ln -s "$(readlink -f "$dic")" "$target/$name.dic"
        ln -s "$(readlink -f "$aff")" "$target/$name.aff"
    fi
done
