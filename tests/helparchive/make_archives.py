#!/usr/bin/env python3
"""Makes the ZIP archives that the help archive reader is checked against,
with Info-ZIP zip and with python's zipfile, in the folder given:

    make_archives.py FOLDER

The reader's tests compare what it returns with `unzip -p`; the fuzz run
(tests/fuzz/run-fuzz.sh) takes the same archives as its seeds.
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

RANDOM = random.Random(23)
WORDS = [b'encoding', b'Unicode', b'byte', b'order', b'mark', b'line', b'end',
         b'\xc3\xa9t\xc3\xa9', b'\n']
TREE = {
    'readme.txt': b'Tessora help project\r\nsecond line\n' * 20,
    'empty.txt': b'',
    'data/binary.bin': RANDOM.randbytes(5000),
    'data/deep/words.txt': b' '.join(RANDOM.choice(WORDS) for _ in range(20000)),
}
FILES = ['readme.txt', 'empty.txt', 'data/binary.bin', 'data/deep/words.txt']


def run(args, cwd, stdin=b''):
    return subprocess.run(args, cwd=cwd, input=stdin, stdout=subprocess.PIPE,
                          check=True).stdout


def info_zip(out, tree):
    zip_args = ['zip', '-q', '-X']
    run(zip_args + ['-0', os.path.join(out, 'info_stored.zip')] + FILES, tree)
    run(zip_args + ['-9', os.path.join(out, 'info_best.zip')] + FILES, tree)
    run(zip_args + ['-r', os.path.join(out, 'info_recursive.zip'), 'data', 'readme.txt'], tree)
    for size in (1, 2, 3):
        run(zip_args + ['-z', os.path.join(out, 'info_comment%d.zip' % size), 'readme.txt'],
            tree, b'xyz'[:size])
    run(zip_args + ['-P', 'secret', os.path.join(out, 'info_encrypted.zip'),
                    'readme.txt', 'data/deep/words.txt'], tree)
    # Every file encrypted, or packed with bzip2, beside folder entries that
    # zip stores plainly either way.
    run(zip_args + ['-r', '-P', 'secret', os.path.join(out, 'info_encrypted_folders.zip'),
                    'data/deep', 'readme.txt'], tree)
    run(zip_args + ['-r', '-Z', 'bzip2', os.path.join(out, 'info_bzip2_folders.zip'),
                    'data/deep', 'readme.txt'], tree)
    # One file encrypted, one not.
    partly = os.path.join(out, 'info_partly_encrypted.zip')
    run(zip_args + ['-P', 'secret', partly, 'data/deep/words.txt'], tree)
    run(zip_args + [partly, 'readme.txt'], tree)
    # Bytes after the end record, as a careless transfer leaves them; unzip
    # and zipfile read past them.
    with open(os.path.join(out, 'info_best.zip'), 'rb') as archive:
        best = archive.read()
    with open(os.path.join(out, 'info_trailing.zip'), 'wb') as archive:
        archive.write(best + b'\r\n' + b'\0' * 500)
    # A self-extracting archive: a program stub in front, the offsets not
    # adjusted (unzip -t reads it, warning of the extra bytes), and the same
    # adjusted by zip -A.
    stub = b'#!/bin/sh\necho stub\nexit 0\n' + bytes(RANDOM.randrange(256) for _ in range(3000))
    for name in ('info_prefix.zip', 'info_prefix_adjusted.zip'):
        with open(os.path.join(out, name), 'wb') as archive:
            archive.write(stub + best)
    run(['zip', '-q', '-A', os.path.join(out, 'info_prefix_adjusted.zip')], tree)
    words = TREE['data/deep/words.txt']
    # Read from standard input: a zip64 local header, as the size is unknown.
    run(zip_args + [os.path.join(out, 'info_stdin.zip'), '-'], tree, words)
    # Written to a pipe as well: sizes and CRC in data descriptors.
    with open(os.path.join(out, 'info_streamed.zip'), 'wb') as archive:
        archive.write(run(['sh', '-c', 'zip -q -X -fz- - - | cat'], tree, words))


def python_zip(out):
    def make(name, method, names=FILES, **options):
        with zipfile.ZipFile(os.path.join(out, name), 'w', method, **options) as archive:
            for entry in names:
                archive.writestr(entry, TREE[entry])

    make('py_stored.zip', zipfile.ZIP_STORED)
    make('py_deflated.zip', zipfile.ZIP_DEFLATED, compresslevel=9)
    make('py_bzip2.zip', zipfile.ZIP_BZIP2)
    make('py_lzma.zip', zipfile.ZIP_LZMA)
    with zipfile.ZipFile(os.path.join(out, 'py_zip64.zip'), 'w', zipfile.ZIP_DEFLATED) as archive:
        for entry in FILES:
            with archive.open(entry, 'w', force_zip64=True) as member:
                member.write(TREE[entry])
    with zipfile.ZipFile(os.path.join(out, 'py_mixed.zip'), 'w') as archive:
        for entry, method in zip(FILES, [zipfile.ZIP_STORED, zipfile.ZIP_BZIP2,
                                         zipfile.ZIP_DEFLATED, zipfile.ZIP_LZMA]):
            archive.writestr(entry, TREE[entry], method)
    with zipfile.ZipFile(os.path.join(out, 'py_utf8.zip'), 'w', zipfile.ZIP_DEFLATED) as archive:
        for entry in ['Contents/Über/source.txt', 'Contents/Straße/stylesheet.txt',
                      '日本語.txt', 'café.txt']:
            archive.writestr(entry, entry.encode('utf-8') * 50)


def help_form_zip(path):
    """Deflated entries as the help archive holds them: a zlib stream without
    its two-byte header, the Adler-32 counted in the compressed size."""
    local = bytearray()
    directory = bytearray()
    for name in FILES:
        data = TREE[name]
        packed = zlib.compress(data, 9)[2:]
        crc = zlib.crc32(data)
        encoded = name.encode('ascii')
        fields = struct.pack('<HHHHHIIIHH', 20, 0, 8, 0, 0x21, crc, len(packed), len(data),
                             len(encoded), 0)
        offset = len(local)
        local += b'PK\x03\x04' + fields + encoded + packed
        directory += (b'PK\x01\x02' + struct.pack('<H', 20) + fields
                      + struct.pack('<HHHII', 0, 0, 0, 0, offset) + encoded)
    end = b'PK\x05\x06' + struct.pack('<HHHHIIH', 0, 0, len(FILES), len(FILES),
                                      len(directory), len(local), 0)
    with open(path, 'wb') as archive:
        archive.write(local + directory + end)


def main():
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tree:
        for name, data in TREE.items():
            os.makedirs(os.path.join(tree, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(tree, name), 'wb') as file:
                file.write(data)
        info_zip(out, tree)
    python_zip(out)
    help_form_zip(os.path.join(out, 'help_form.zip'))


if __name__ == '__main__':
    main()
