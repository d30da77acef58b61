#!/usr/bin/env python3
"""Prints the text that a help page shows, as an oracle for the page walk.

Reads a well-formed XHTML page with xml.dom.minidom and prints the text of
its text nodes and CDATA sections in document order, without the nodes the
walk leaves out: the head, the title, scripts, style elements, templates,
noscript elements, comments, children of lists other than
items, and children of tables, row groups and rows other than what builds a
grid. A table shows its last caption, then the rows of its first head, of
its bodies, later heads and those standing in it outside a row group
(inside a div, say) in the order written, then those of all its feet; a
caption whose style attribute, or else align attribute, puts it at the
bottom comes after the rows.

White space is read as a browser lays out a line: outside pre every run of
it, across element edges too, is one space, and none is shown at the start
or end of a block or line (block elements and br end a line; other
elements, pictures among them, flow in it). A picture the page cannot load
(none can here) shows its alternative text. Inside pre, at any depth, text
stays as written, its line feeds left out, as the document holds them as
block breaks. No-break spaces are not white space here.
"""
import re
import sys
import xml.dom.minidom

BLOCKS = {'html', 'body', 'p', 'div', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'pre',
          'ul', 'ol', 'li', 'dl', 'dt', 'dd', 'table', 'caption', 'thead', 'tbody',
          'tfoot', 'tr', 'td', 'th', 'blockquote', 'center', 'address', 'hr', 'br'}
HIDDEN = {'head', 'noscript', 'script', 'style', 'template', 'title'}
WHITE = re.compile('[\t\n\x0b\x0c\r \x85\u1680\u2000-\u2006\u2008-\u200a\u2028\u2029\u205f\u3000]+')


def name(node):
    return node.nodeName.lower() if node.nodeType == node.ELEMENT_NODE else ''


PARTS = {'caption', 'thead', 'tbody', 'tfoot', 'tr', 'td', 'th', 'table'}
SIDE = re.compile(r'caption-side\s*:\s*([a-z]+)')


def at_bottom(caption):
    """Whether a caption stands below its table: CSS over the attribute."""
    side = SIDE.search(caption.getAttribute('style').lower())
    if side:
        return side.group(1) == 'bottom'
    return caption.getAttribute('align').strip().lower() == 'bottom'


def stray_rows(node):
    """Rows inside an element that stands in a table outside its row groups."""
    rows = []
    stack = list(reversed(node.childNodes))
    while stack:
        n = stack.pop()
        if name(n) == 'tr':
            rows.append(n)
        elif n.nodeType == n.ELEMENT_NODE and name(n) not in PARTS:
            stack.extend(reversed(n.childNodes))
    return rows


def shown_children(node):
    tag = name(node)
    children = list(node.childNodes)
    if tag in ('ul', 'ol'):
        return [c for c in children if name(c) == 'li']
    if tag == 'table':
        captions = [c for c in children if name(c) == 'caption']
        heads = [c for c in children if name(c) == 'thead'][:1]
        feet = [c for c in children if name(c) == 'tfoot']
        middle = []
        for c in children:
            if name(c) in ('tbody', 'tr') or (name(c) == 'thead' and c not in heads):
                middle.append(c)
            elif c.nodeType == c.ELEMENT_NODE and name(c) not in PARTS:
                middle.extend(stray_rows(c))
        if captions and at_bottom(captions[-1]):
            return heads + middle + feet + captions[-1:]
        return captions[-1:] + heads + middle + feet
    if tag in ('thead', 'tbody', 'tfoot'):
        return [c for c in children if name(c) == 'tr']
    if tag == 'tr':
        return [c for c in children if name(c) in ('td', 'th')]
    return children


class Line:
    """Gathers shown text, holding a space back until content follows it."""

    def __init__(self):
        self.out = []
        self.content = False
        self.space = False

    def end(self):
        self.content = False
        self.space = False

    def pre(self, text):
        self.out.append(text.replace('\n', ''))
        self.space = False
        self.content = bool(text) and not text.endswith('\n')

    def text(self, text):
        text = WHITE.sub(' ', text)
        if text.startswith(' '):
            self.space = True
        core = text.strip(' ')
        if not core:
            return
        self.item(core)
        self.space = text.endswith(' ')

    def item(self, shown=''):
        if self.space and self.content:
            self.out.append(' ')
        self.out.append(shown)
        self.content = True
        self.space = False


def walk(node, out):
    line = Line()
    # An explicit stack keeps deep pages from exhausting Python's recursion;
    # a None entry closes a block, a pair (pre, delta) leaves or enters one.
    stack = [node]
    pre = 0
    while stack:
        n = stack.pop()
        if n is None:
            line.end()
            continue
        if isinstance(n, int):
            pre += n
            continue
        if n.nodeType in (n.TEXT_NODE, n.CDATA_SECTION_NODE):
            text = n.data
            if pre:
                line.pre(text)
            else:
                line.text(text)
        elif n.nodeType in (n.ELEMENT_NODE, n.DOCUMENT_NODE):
            tag = name(n)
            if tag in HIDDEN:
                continue
            if tag == 'img':
                line.item(WHITE.sub(' ', n.getAttribute('alt')).strip(' '))
            block = tag in BLOCKS
            if block:
                line.end()
                stack.append(None)
            if tag == 'pre':
                stack.append(-1)
                pre += 1
            stack.extend(reversed(shown_children(n)))
    out.extend(line.out)


def main():
    document = xml.dom.minidom.parse(sys.argv[1])
    out = []
    walk(document, out)
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main()
