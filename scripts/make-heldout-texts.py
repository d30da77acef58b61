#!/usr/bin/env python3
"""Writes tests/textio/heldouttexts.txt: real translated text that the
refusal advice's tables were not learnt from, to judge them by. The strings
are those of the Firefox ESR language packs of Debian 12
(firefox-esr-l10n-<language>, Mozilla Public License 2.0), a translation
project apart from the gettext catalogues the tables are learnt from.

    mkdir packs && cd packs && apt-get download firefox-esr-l10n-de ...
    for f in *.deb; do dpkg-deb -x "$f" tree; done
    python3 scripts/make-heldout-texts.py packs/tree [per language] > tests/textio/heldouttexts.txt

Kept: message values of two words or more and 12 to 120 characters (8 to
80 for Chinese, Japanese and Thai, written without spaces), without
placeholders, markup, paths, product names or the names of protocol
messages; per language the first in an order fixed by each string's SHA-1.
"""
import glob
import hashlib
import re
import sys
import zipfile

LANGUAGES = {
    'de': 'de', 'fr': 'fr', 'es-ES': 'es', 'pt-PT': 'pt', 'it': 'it', 'nl': 'nl', 'ca': 'ca', 'da': 'da',
    'sv-SE': 'sv', 'nb-NO': 'nb', 'fi': 'fi', 'is': 'is', 'gl': 'gl', 'ga-IE': 'ga', 'et': 'et', 'pl': 'pl',
    'cs': 'cs', 'sk': 'sk', 'hu': 'hu', 'ro': 'ro', 'hr': 'hr', 'sl': 'sl', 'lt': 'lt', 'lv': 'lv', 'tr': 'tr',
    'eo': 'eo', 'cy': 'cy', 'vi': 'vi', 'ru': 'ru', 'uk': 'uk', 'be': 'be', 'bg': 'bg', 'sr': 'sr', 'mk': 'mk',
    'el': 'el', 'he': 'he', 'ar': 'ar', 'fa': 'fa', 'th': 'th', 'ja': 'ja', 'zh-CN': 'zh_CN', 'zh-TW': 'zh_TW',
    'ko': 'ko',
}
UNSPACED = ('ja', 'zh_CN', 'zh_TW', 'th')
REFUSED = re.compile(r'[{}<>&%\\@#$=|_\[\]/]|https?:|\.\.\.|\bMozilla|\bFirefox|\bChange Cipher\b')
VALUE = re.compile(r'^\s*\.?[A-Za-z0-9_.-]+\s*=\s*(.+?)\s*$')


def strings(pack):
    found = set()
    archive = zipfile.ZipFile(pack)
    for name in archive.namelist():
        if not name.endswith(('.ftl', '.properties')):
            continue
        for line in archive.read(name).decode('utf-8', 'replace').split('\n'):
            match = VALUE.match(line)
            if line.lstrip().startswith('#') or not match:
                continue
            value = match.group(1).replace('\u00a0', ' ')
            if not REFUSED.search(value) and '\ufffd' not in value and any(c.isalpha() for c in value):
                found.add(value)
    return found


def main():
    root = sys.argv[1]
    per_language = int(sys.argv[2]) if len(sys.argv) > 2 else 150
    print('# Real translated text apart from what the refusal advice learnt from: the')
    print('# strings of the Firefox ESR language packs of Debian 12 (firefox-esr-l10n-*,')
    print('# Mozilla Public License 2.0), as scripts/make-heldout-texts.py picks them.')
    print('# One a line: language|string.')
    for pack_language, language in LANGUAGES.items():
        packs = glob.glob(f'{root}/**/langpack-{pack_language}@*.xpi', recursive=True)
        if not packs:
            sys.exit(f'no language pack for {pack_language}')
        kept = []
        for value in strings(packs[0]):
            if language in UNSPACED:
                if 8 <= len(value) <= 80:
                    kept.append(value)
            elif len(value.split()) >= 2 and 12 <= len(value) <= 120:
                kept.append(value)
        kept.sort(key=lambda s: hashlib.sha1(s.encode()).hexdigest())
        for value in kept[:per_language]:
            print(f'{language}|{value}')


if __name__ == '__main__':
    main()
