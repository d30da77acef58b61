#!/usr/bin/env python3
"""Writes resources/Edit_Help_1.0.zip, the editor's help project, from the
manual's sources in resources/helpmanual/.

Sources:
    StyleSheet.txt             the project style sheet
    sections.txt               the sections in contents order, one path a line
                               ("" is Contents itself, "File Menu", "Encodings/Byte Order Marks")
    pages/<path>/source.txt    the XHTML page of a section
    pages/<path>/stylesheet.txt  a section's own style sheet (optional)
    images/<file>              the images the pages name by file name

Archive layout (what the help window's loader reads):
    Project Style Sheet/StyleSheet.txt
    Contents/source.txt, Contents/<folders>/source.txt, .../stylesheet.txt
    Project Index/<n>/{key,word,contentName,anchorName,basepath}.txt
    Project Images/<n>/{url.txt,imagePath.txt,<file>}

The index entries are taken from the pages' anchors (a elements with an id
and a wordindex attribute), so they always name anchors that exist.

The same sources always give the same bytes: entries in a fixed order, a
fixed time stamp and file mode, text deflated at level 9, images stored,
no zip64 records.

    python3 resources/helpmanual/build_help_archive.py             # rewrite the committed archive
    python3 resources/helpmanual/build_help_archive.py --output F  # write it elsewhere (the test does)
"""

import argparse
import os
import sys
import xml.etree.ElementTree as ET
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(os.path.dirname(HERE), "Edit_Help_1.0.zip")
TIMESTAMP = (1980, 1, 1, 0, 0, 0)
INDEX_FIELDS = ("key", "word", "contentName", "anchorName", "basepath")


def read_text(path):
    with open(path, "rb") as f:
        data = f.read()
    data.decode("utf-8")  # the loader reads every text entry as UTF-8
    return data


def sections():
    """Contents first, then the paths sections.txt lists, in its order."""
    result = [""]
    with open(os.path.join(HERE, "sections.txt"), encoding="ascii") as f:
        for line in f:
            path = line.strip()
            if path and not path.startswith("#"):
                result.append(path)
    return result


def page_path(section):
    return "root/Contents" + ("/" + section if section else "")


def page_name(section):
    return section.rsplit("/", 1)[-1] if section else "Contents"


def index_entries(section, source):
    """The (word, anchor) pairs of a page's anchors, in document order."""
    entries = []
    root = ET.fromstring(source)
    for element in root.iter():
        if element.tag.lower() != "a":
            continue
        attributes = {k.lower(): v for k, v in element.attrib.items()}
        if "id" in attributes and "href" not in attributes and "wordindex" in attributes:
            for word in attributes["wordindex"].strip().split(","):
                entries.append((word.strip(), attributes["id"]))
    return entries


def entry(name, data, compress):
    info = zipfile.ZipInfo(name, date_time=TIMESTAMP)
    info.compress_type = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
    info.create_system = 3
    info.external_attr = 0o100644 << 16
    return info, data


def entries():
    result = [entry("Project Style Sheet/StyleSheet.txt",
                    read_text(os.path.join(HERE, "StyleSheet.txt")), True)]
    index = []
    for section in sections():
        folder = os.path.join(HERE, "pages", *section.split("/")) if section else os.path.join(HERE, "pages")
        prefix = "Contents/" + (section + "/" if section else "")
        source = read_text(os.path.join(folder, "source.txt"))
        result.append(entry(prefix + "source.txt", source, True))
        sheet = os.path.join(folder, "stylesheet.txt")
        if os.path.exists(sheet):
            result.append(entry(prefix + "stylesheet.txt", read_text(sheet), True))
        for word, anchor in index_entries(section, source):
            index.append((word, page_name(section), anchor, page_path(section)))
    for number, (word, content, anchor, base) in enumerate(index):
        values = dict(key=str(number), word=word, contentName=content, anchorName=anchor, basepath=base)
        for field in INDEX_FIELDS:
            result.append(entry("Project Index/%d/%s.txt" % (number, field),
                                values[field].encode("utf-8"), True))
    images = sorted(os.listdir(os.path.join(HERE, "images")))
    for number, name in enumerate(images):
        with open(os.path.join(HERE, "images", name), "rb") as f:
            data = f.read()
        folder = "Project Images/%d/" % number
        result.append(entry(folder + "url.txt", name.encode("ascii"), True))
        result.append(entry(folder + "imagePath.txt", ("images/" + name).encode("ascii"), True))
        result.append(entry(folder + name, data, False))
    return result


def write(output):
    temporary = output + ".tmp"
    with zipfile.ZipFile(temporary, "w", allowZip64=False) as archive:
        for info, data in entries():
            archive.writestr(info, data, compresslevel=9)
    os.replace(temporary, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    write(parser.parse_args().output)


if __name__ == "__main__":
    main()
