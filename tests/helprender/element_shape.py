#!/usr/bin/env python3
"""Prints, as JSON, how deep the elements of a well-formed XHTML page nest
and the attributes of the first element that has the most of them, names
in lower case: {"depth": N, "attributes": {name: value}}.

An oracle for the page walk's limits that shares nothing with it: python's
xml.dom.minidom reads the page, expanding the entities its document type
declaration defines. The document element is at depth 1.
"""
import json
import sys
import xml.dom.minidom


def main():
    document = xml.dom.minidom.parse(sys.argv[1])
    deepest = 0
    most = None
    # An explicit stack keeps deep pages from exhausting Python's recursion.
    stack = [(document.documentElement, 1)]
    while stack:
        node, depth = stack.pop()
        deepest = max(deepest, depth)
        if most is None or node.attributes.length > most.attributes.length:
            most = node
        stack.extend((child, depth + 1) for child in reversed(node.childNodes)
                     if child.nodeType == child.ELEMENT_NODE)
    attributes = {name.lower(): value for name, value in most.attributes.items()}
    json.dump({'depth': deepest, 'attributes': attributes}, sys.stdout)


if __name__ == '__main__':
    main()
