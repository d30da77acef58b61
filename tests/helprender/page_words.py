#!/usr/bin/env python3
"""Prints the words of an HTML page in reading order, one a line.

An oracle for the help page walk that shares nothing with it: python's own
html.parser reads the page, character references and all. Text in the head,
the title, scripts, style elements, templates and noscript elements is no
reading matter. Block elements, line breaks and pictures end a word; inline
elements do not, so "<b>wo</b>rd" is one word. A picture reads as its
alternative text, which is what a page shows when the picture cannot be
loaded. CDATA sections are text.
"""
import html.parser
import sys

# Elements whose edges end a word, as a browser lays them out.
BREAKS = {
    'address', 'blockquote', 'body', 'br', 'caption', 'center', 'dd', 'div', 'dl', 'dt',
    'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'hr', 'html', 'img', 'li', 'ol', 'p', 'pre',
    'table', 'tbody', 'td', 'tfoot', 'th', 'thead', 'tr', 'ul',
    'article', 'aside', 'details', 'figcaption', 'figure', 'footer', 'header', 'main',
    'nav', 'section', 'summary',
}
HIDDEN = {'head', 'noscript', 'script', 'style', 'template', 'title'}


class Words(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.pieces = []
        self.hidden = 0

    def handle_starttag(self, tag, attrs):
        if tag in HIDDEN:
            self.hidden += 1
        if tag in BREAKS:
            self.pieces.append(' ')
        if tag == 'img' and not self.hidden:
            self.pieces.append(dict(attrs).get('alt') or '')
            self.pieces.append(' ')

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag in HIDDEN:
            self.hidden -= 1

    def handle_endtag(self, tag):
        if tag in HIDDEN and self.hidden:
            self.hidden -= 1
        if tag in BREAKS:
            self.pieces.append(' ')

    def handle_data(self, data):
        if not self.hidden:
            self.pieces.append(data)

    def unknown_decl(self, data):
        if data.startswith('CDATA[') and not self.hidden:
            self.pieces.append(data[len('CDATA['):])


def main():
    with open(sys.argv[1], encoding='utf-8') as page:
        reader = Words()
        reader.feed(page.read())
        reader.close()
    for word in ''.join(reader.pieces).split():
        print(word)


if __name__ == '__main__':
    main()
