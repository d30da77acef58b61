#!/usr/bin/env python3
"""Writes textio/languagemodeldata.cpp: for each language the refusal advice
knows, how often each character follows another in its text, learnt from the
translated messages (msgstr) of the gettext catalogues under
/usr/share/locale/<language>/LC_MESSAGES/*.mo of a Debian 12 system with
the editor's dependencies installed (GNU packages, GTK, GLib, Git, apt,
dpkg and others; GPL or LGPL for most).

One message in ten, chosen by the SHA-1 of its text, is left out of the
tables, so that it can judge them as text they have not seen.

    python3 scripts/make-language-models.py [output.cpp]

Each table holds costs in sixteenths of a bit (-16 log2 p), with
Witten-Bell smoothing of the character pairs over single characters:
  line 1:  the cost of a character the language's text never held
  line 2:  each character the text held, followed by its cost
  then one line for each character that something followed: the character,
  the cost of backing off from it to single characters, and each
  character that followed it often enough, with the cost of that pair.
"_" stands for a word boundary (white space, ASCII punctuation); the
text is read in normalization form C, letters in lower case, every ASCII
digit as "0"; "^" and four hex digits stand for a space, formatting
character or mark beyond ASCII.
"""
import collections
import glob
import hashlib
import math
import os
import re
import struct
import sys
import unicodedata

LANGUAGES = [
    ('en', 'Latin'), ('de', 'Latin'), ('fr', 'Latin'), ('es', 'Latin'), ('pt', 'Latin'), ('it', 'Latin'),
    ('nl', 'Latin'), ('ca', 'Latin'), ('da', 'Latin'), ('sv', 'Latin'), ('nb', 'Latin'), ('fi', 'Latin'),
    ('is', 'Latin'), ('gl', 'Latin'), ('ga', 'Latin'), ('et', 'Latin'), ('pl', 'Latin'), ('cs', 'Latin'),
    ('sk', 'Latin'), ('hu', 'Latin'), ('ro', 'Latin'), ('hr', 'Latin'), ('sl', 'Latin'), ('lt', 'Latin'),
    ('lv', 'Latin'), ('tr', 'Latin'), ('eo', 'Latin'), ('cy', 'Latin'), ('vi', 'Latin'), ('ru', 'Cyrillic'),
    ('uk', 'Cyrillic'), ('be', 'Cyrillic'), ('bg', 'Cyrillic'), ('sr', 'Cyrillic'), ('mk', 'Cyrillic'),
    ('el', 'Greek'), ('he', 'Hebrew'), ('ar', 'Arabic'), ('fa', 'Arabic'), ('th', 'Thai'), ('ja', 'CJK'),
    ('zh_CN', 'CJK'), ('zh_TW', 'CJK'), ('ko', 'CJK'),
]
CATALOGUE_FOLDER = {'en': 'en_GB'}

PLACEHOLDER = re.compile(r'%[-+ #0-9.*$]*[a-zA-Z]|\{[^}]*\}|<[^>]*>|\$\{?\w+\}?|https?://\S+')


def catalogue_strings(path):
    data = open(path, 'rb').read()
    order = '<' if struct.unpack('<I', data[:4])[0] == 0x950412de else '>'
    count, originals, translations = struct.unpack(order + 'III', data[8:20])
    for i in range(count):
        length, _ = struct.unpack(order + 'II', data[originals + 8 * i:originals + 8 * i + 8])
        if length == 0:  # the catalogue's header
            continue
        length, offset = struct.unpack(order + 'II', data[translations + 8 * i:translations + 8 * i + 8])
        yield data[offset:offset + length]


def messages(language):
    folder = CATALOGUE_FOLDER.get(language, language)
    found = set()
    for path in sorted(glob.glob(f'/usr/share/locale/{folder}/LC_MESSAGES/*.mo')):
        try:
            strings = list(catalogue_strings(path))
        except (struct.error, IndexError):
            continue
        for raw in strings:
            try:
                text = raw.decode('utf-8')
            except UnicodeDecodeError:
                continue
            for form in text.split('\0'):
                for line in form.split('\n'):
                    line = PLACEHOLDER.sub(' ', line).replace('_', '').replace('&', '').strip()
                    if len(line) >= 2 and any(c.isalpha() for c in line):
                        found.add(line)
    return sorted(s for s in found if int(hashlib.sha1(s.encode()).hexdigest(), 16) % 10 != 0)


def lower(c):
    small = c.lower()
    return small[0] if small else c


def symbols(line):
    out = [' ']
    for c in unicodedata.normalize('NFC', line):
        code = ord(c)
        if code > 0xFFFF:
            continue
        if code < 0x80:
            s = lower(c) if c.isalpha() else '0' if c.isdigit() else ' '
        elif unicodedata.category(c)[0] in 'LM':
            s = lower(c)
        else:
            s = c
        if s == ' ' and out[-1] == ' ':
            continue
        out.append(s)
    if out[-1] != ' ':
        out.append(' ')
    return out


def cost(p):
    return max(1, min(65535, round(-math.log2(p) * 16)))


def table(lines, east_asian):
    single = collections.Counter()
    pairs = collections.Counter()
    for line in lines:
        s = symbols(line)
        single.update(s[1:])
        pairs.update(zip(s, s[1:]))
    total = sum(single.values())
    # Characters never seen share what half a sighting each of the BMP's
    # would take.
    unseen = 0.5 * 65536
    p1 = {c: (n + 0.5) / (total + unseen) for c, n in single.items()}
    kinds = collections.Counter()
    after = collections.Counter()
    for (x, _), n in pairs.items():
        kinds[x] += 1
        after[x] += n
    fewest = 6 if east_asian else 3
    singles = {c: cost(p) for c, p in p1.items() if single[c] >= (2 if east_asian else 1)}
    backoff = {x: cost(kinds[x] / (after[x] + kinds[x])) for x in after}
    kept = collections.defaultdict(list)
    for (x, y), n in pairs.items():
        if n < fewest:
            continue
        c = cost((n + kinds[x] * p1[y]) / (after[x] + kinds[x]))
        if abs(backoff[x] + singles.get(y, cost(0.5 / (total + unseen))) - c) >= 8:
            kept[x].append((y, c))
    # Spaces, formatting characters (direction marks, joiners) and marks
    # are written as "^" and four hex digits, which no reader of the
    # source mistakes for something else.
    shown = lambda c: '_' if c == ' ' else (f'^{ord(c):04X}' if unicodedata.category(c)[0] in 'ZCM' else c)
    rows = [str(cost(0.5 / (total + unseen))), ' '.join(f'{shown(c)}{n}' for c, n in sorted(singles.items()))]
    for x in sorted(backoff):
        rows.append(f'{shown(x)}{backoff[x]}' + ''.join(f' {shown(y)}{c}' for y, c in sorted(kept[x])))
    return '\n'.join(rows)


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'textio',
                                                                 'languagemodeldata.cpp')
    parts = ['// Written by scripts/make-language-models.py from the gettext catalogues of a\n'
             '// Debian 12 system; see there. Do not edit.\n'
             '#include "languagemodeldata.h"\n\n'
             'const LanguageModelData languageModelData[] = {\n']
    for language, family in LANGUAGES:
        lines = messages(language)
        print(language, len(lines), file=sys.stderr)
        parts.append(f'    {{"{language}", "{family}", R"model(\n{table(lines, family == "CJK")}\n)model"}},\n')
    parts.append('};\n\nconst int languageModelDataCount = int(sizeof languageModelData / sizeof languageModelData[0]);\n')
    with open(output, 'w', encoding='utf-8') as f:
        f.write(''.join(parts))


if __name__ == '__main__':
    main()
