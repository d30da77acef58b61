#!/usr/bin/env python3
"""Prints the text that a help page shows, as an oracle for the page walk.

Reads a well-formed XHTML page with xml.dom.minidom and prints the text of
its text nodes in document order, without the nodes the walk leaves out:
the head, comments and CDATA sections, text nodes of white space only
(the XML DOM drops them), children of lists other than items, and children
of tables, row groups and rows other than what builds a grid (the last
caption, the last head and foot, bodies, rows and cells). Runs of white
space become one space except directly in pre, and line feeds of pre text
are left out, as the document holds them as block breaks. No-break spaces
are not white space here.
"""
import html
import re
import sys
import xml.dom.minidom

WHITE = re.compile('[\t\n\x0b\x0c\r \x85\u1680\u2000-\u2006\u2008-\u200a\u2028\u2029\u205f\u3000]+')
REFERENCE = re.compile(r'&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z0-9]+);')


def name(node):
    return node.nodeName.lower() if node.nodeType == node.ELEMENT_NODE else ''


def shown_children(node):
    tag = name(node)
    children = list(node.childNodes)
    if tag in ('ul', 'ol'):
        return [c for c in children if name(c) == 'li']
    if tag == 'table':
        last = {}
        for c in children:
            if name(c) in ('caption', 'thead', 'tfoot'):
                last[name(c)] = c
        return [c for c in children
                if name(c) in ('tbody', 'tr') or (name(c) in last and last[name(c)] is c)]
    if tag in ('thead', 'tbody', 'tfoot'):
        return [c for c in children if name(c) == 'tr']
    if tag == 'tr':
        return [c for c in children if name(c) in ('td', 'th')]
    return children


def walk(node, out):
    # An explicit stack keeps deep pages from exhausting Python's recursion.
    stack = [node]
    while stack:
        n = stack.pop()
        if n.nodeType == n.TEXT_NODE:
            text = n.data
            if not text.strip(' \t\n\r'):
                continue
            text = REFERENCE.sub(lambda m: html.unescape(m.group(0)), text)
            if name(n.parentNode) == 'pre':
                out.append(text.replace('\n', ''))
            else:
                out.append(WHITE.sub(' ', text))
        elif n.nodeType in (n.ELEMENT_NODE, n.DOCUMENT_NODE):
            if name(n) == 'head':
                continue
            stack.extend(reversed(shown_children(n)))


def main():
    document = xml.dom.minidom.parse(sys.argv[1])
    out = []
    walk(document, out)
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main()
