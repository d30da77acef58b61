#!/bin/sh
# Makes the system's Hunspell dictionaries visible to the editor: links each
# /usr/share/hunspell pair into the user's dictionary folder under the base
# name the editor's catalogue knows (en_US.dic as en_US_utf8.dic, ...), so
# that the Select Dictionary menu shows it under its catalogue name.
# A pair that is only another name for files already linked (fr_BE and
# fr_FR for fr, de_AT for de_DE) is skipped, so each dictionary shows once.
# Files already in the folder are left alone.
set -eu

system_folder=${HUNSPELL_FOLDER:-/usr/share/hunspell}
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
target="$data_home/Tessora/TextEditor/DICT"
[ -d "$system_folder" ] || exit 0
mkdir -p "$target"

# Every start of run.sh comes here, and linking takes seconds. What was
# linked follows from the two folders alone: while neither has changed
# since the last run, nothing is left to do.
stamp="$target/.linked-from-system"
listing() {
    echo "$system_folder"
    ls -l --time-style=full-iso "$system_folder" "$target"
}
if [ -f "$stamp" ] && [ "$(listing)" = "$(cat "$stamp")" ]; then
    exit 0
fi

# The French packages name their variant in the affix file's title line.
french_name() {
    title=$(grep -m 1 'DICTIONNAIRE' "$1" 2>/dev/null | tr '[:lower:]' '[:upper:]' || true)
    case "$title" in
        *CLASSIQUE*) echo fr-classique_utf8 ;;
        *MODERNE*) echo fr-moderne_utf8 ;;
        *1990*) echo fr-reforme1990_utf8 ;;
        *) echo fr-toutesvariantes_utf8 ;;
    esac
}

# System base name -> the catalogue's base name. Names the catalogue does not
# know keep their own, which the editor lists as they are.
catalogue_name() {
    case "$1" in
        de_DE|de_DE_frami) echo de_DE_frami_utf8 ;;
        ru_RU) echo russian_aot_utf8 ;;
        tr_TR) echo tr-TR_utf8 ;;
        fr|fr_FR) french_name "$2" ;;
        es) echo es_ANY_utf8 ;;
        ko) echo ko_KR_utf8 ;;
        ar|ar_*) echo ar_utf8 ;;
        la|la_*) echo la_utf8 ;;
        bg_BG|cs_CZ|da_DK|el_GR|en_AU|en_CA|en_GB|en_US|en_ZA|es_AR|es_BO|es_CL|es_CO|es_CR|es_CU \
        |es_DO|es_EC|es_ES|es_GT|es_HN|es_MX|es_NI|es_PA|es_PE|es_PR|es_PY|es_SV|es_UY|es_VE \
        |he_IL|hi_IN|hu_HU|it_IT|nb_NO|nn_NO|pt_BR|pt_PT|sq_AL|sv_FI|sv_SE)
            echo "${1}_utf8" ;;
        *) echo "$1" ;;
    esac
}

# Which system names go first when several name the same files: the one the
# catalogue spells exactly, then the others it knows, then the rest.
rank() {
    name=$(catalogue_name "$1" "$2")
    if [ "$name" = "${1}_utf8" ]; then
        echo 1
    elif [ "$name" != "$1" ]; then
        echo 2
    else
        echo 3
    fi
}

# The real .dic files the folder already links to.
linked=$(for existing in "$target"/*.dic; do
    [ -e "$existing" ] && readlink -f "$existing"
done || true)

for pass in 1 2 3; do
    for dic in "$system_folder"/*.dic; do
        [ -e "$dic" ] || continue
        base=$(basename "$dic" .dic)
        aff="$system_folder/$base.aff"
        [ -e "$aff" ] || continue
        [ "$(rank "$base" "$aff")" = "$pass" ] || continue
        real_dic=$(readlink -f "$dic")
        if printf '%s\n' "$linked" | grep -qxF "$real_dic"; then
            continue
        fi
        name=$(catalogue_name "$base" "$aff")
        if [ ! -e "$target/$name.dic" ] && [ ! -e "$target/$name.aff" ]; then
            ln -s "$real_dic" "$target/$name.dic"
            ln -s "$(readlink -f "$aff")" "$target/$name.aff"
            linked=$(printf '%s\n%s' "$linked" "$real_dic")
        fi
    done
done
listing >"$stamp"
