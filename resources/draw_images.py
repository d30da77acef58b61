#!/usr/bin/python3
"""Draws every image compiled into the program (see resources.qrc).

Run from anywhere:

    /usr/bin/python3 resources/draw_images.py [--contact-sheet FILE]

The images are written next to this script, under the folders that mirror
their resource paths. Drawing is deterministic: running the script again
rewrites byte-identical files. Needs Python 3 with PIL and the DejaVu fonts.

Every picture is drawn in logical units on a 4x supersampled canvas and then
reduced, which gives smooth edges. Toolbar and menu icons use a 48 x 48 unit
grid; shapes are flat colours with a darker outline of the same hue, so they
stay legible at 16 px and on light and dark backgrounds alike.
"""

import argparse
import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SS = 4          # supersampling factor
GRID = 48.0     # logical units across a square icon
OW = 2.0        # outline width in logical units

PROGRAM_NAME = "Tessora Text Editor"
HELP_NAME = "Tessora Text Editor Help"
VERSION = "1.01"

# Palette: (fill, outline)
PAPER = ((255, 255, 255), (96, 110, 122))
BLUE = ((52, 132, 228), (22, 74, 150))
LIGHT_BLUE = ((170, 208, 250), (22, 74, 150))
GREEN = ((67, 170, 80), (28, 98, 40))
TEAL = ((0, 150, 136), (0, 88, 80))
RED = ((229, 57, 53), (140, 22, 22))
YELLOW = ((255, 210, 40), (160, 112, 0))
ORANGE = ((245, 140, 30), (150, 76, 0))
METAL = ((196, 205, 212), (80, 95, 105))
DARK = ((84, 100, 112), (40, 50, 58))
WOOD = ((205, 140, 80), (122, 72, 28))
WHITE = (255, 255, 255)
TEXT_LINE = (130, 150, 162)
LETTERS = ((40, 52, 60), (255, 255, 255))   # dark letters with a light halo


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), int(round(size)))


# ---------------------------------------------------------------------------
# Geometry helpers: every shape is a list of primitives that can be drawn
# grown by a margin, so an outlined shape is the grown shape in the outline
# colour with the shape itself on top.

def arc_points(cx, cy, rx, ry, a0, a1, steps=None):
    """Points on an elliptic arc; angles in degrees, 0 = right, 90 = down."""
    if steps is None:
        steps = max(8, int(abs(a1 - a0) / 3))
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def circle_points(cx, cy, r):
    return arc_points(cx, cy, r, r, 0, 360, 120)[:-1]


def rounded_rect_points(x0, y0, x1, y1, r):
    if r <= 0:
        return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    pts = []
    pts += arc_points(x1 - r, y0 + r, r, r, -90, 0, 12)
    pts += arc_points(x1 - r, y1 - r, r, r, 0, 90, 12)
    pts += arc_points(x0 + r, y1 - r, r, r, 90, 180, 12)
    pts += arc_points(x0 + r, y0 + r, r, r, 180, 270, 12)
    return pts


def rotate(points, cx, cy, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)
            for x, y in points]


class Poly:
    """A filled polygon."""

    def __init__(self, points):
        self.points = list(points)

    def draw(self, cv, d, color, grow):
        pts = [cv.xy(p) for p in self.points]
        d.polygon(pts, fill=color)
        if grow > 0:
            _stroke(cv, d, self.points + [self.points[0]], 2 * grow, color)


class Stroke:
    """A polyline with round caps and joins."""

    def __init__(self, points, width, closed=False):
        self.points = list(points) + ([points[0]] if closed else [])
        self.width = width

    def draw(self, cv, d, color, grow):
        _stroke(cv, d, self.points, self.width + 2 * grow, color)


class Text:
    """One line of text centred on (x, y)."""

    def __init__(self, x, y, text, face, size):
        self.x, self.y, self.text = x, y, text
        self.face, self.size = face, size

    def draw(self, cv, d, color, grow):
        f = font(self.face, self.size * cv.k)
        d.text(cv.xy((self.x, self.y)), self.text, font=f, fill=color, anchor="mm",
               stroke_width=int(round(grow * cv.k)), stroke_fill=color)


def _stroke(cv, d, points, width, color):
    w = width * cv.k
    pts = [cv.xy(p) for p in points]
    if len(pts) > 1:
        d.line(pts, fill=color, width=max(1, int(round(w))), joint="curve")
    r = w / 2
    for x, y in (pts[0], pts[-1]) if len(pts) > 1 else pts:
        d.ellipse((x - r, y - r, x + r, y + r), fill=color)


def rect(x0, y0, x1, y1, r=0.0):
    return Poly(rounded_rect_points(x0, y0, x1, y1, r))


def disc(cx, cy, r):
    return Poly(circle_points(cx, cy, r))


def ring(cx, cy, r, width):
    return Stroke(circle_points(cx, cy, r), width, closed=True)


def line(p0, p1, width):
    return Stroke([p0, p1], width)


class Canvas:
    """A supersampled RGBA picture addressed in logical units."""

    def __init__(self, width, height, unit_scale):
        self.width, self.height = width, height
        self.k = unit_scale * SS
        self.img = Image.new("RGBA", (width * SS, height * SS), (0, 0, 0, 0))

    def xy(self, p):
        return (p[0] * self.k, p[1] * self.k)

    def paint(self, shapes, colors, outline=True, holes=(), ow=OW):
        """Draws the union of the shapes; holes are cut and outlined too."""
        if not isinstance(shapes, (list, tuple)):
            shapes = [shapes]
        fill, edge = colors if isinstance(colors[0], tuple) else (colors, None)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        if outline and edge is not None:
            for s in shapes:
                s.draw(self, d, edge + (255,), ow)
        for s in shapes:
            s.draw(self, d, fill + (255,), 0)
        for h in holes:
            if outline and edge is not None:
                h.draw(self, d, edge + (255,), ow)
        for h in holes:
            h.draw(self, d, (0, 0, 0, 0), 0)
        self.img.alpha_composite(layer)

    def blend(self, shapes, color, opacity):
        """Draws the shapes without outline at the given opacity."""
        if not isinstance(shapes, (list, tuple)):
            shapes = [shapes]
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for s in shapes:
            s.draw(self, d, color + (255,), 0)
        alpha = layer.getchannel("A").point(lambda v: int(v * opacity))
        layer.putalpha(alpha)
        self.img.alpha_composite(layer)

    def result(self):
        return self.img.resize((self.width, self.height), Image.LANCZOS)


def icon_canvas(size, grid=GRID):
    return Canvas(size, size, size / grid)


# ---------------------------------------------------------------------------
# Reusable parts

def page(cv, x0, y0, x1, y1, lines=4, line_color=TEXT_LINE, fold=0.0):
    """A sheet of paper with text lines."""
    if fold > 0:
        pts = [(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]
        cv.paint(Poly(pts), PAPER)
        cv.paint(Poly([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]),
                 ((214, 222, 228), PAPER[1]), ow=1.2)
    else:
        cv.paint(rect(x0, y0, x1, y1, 1.5), PAPER)
    if lines:
        top = y0 + (fold if fold else 0) + 5
        step = (y1 - 4 - top) / max(1, lines)
        for i in range(lines):
            y = top + i * step + step / 2
            right = x1 - 5 if i != lines - 1 else x0 + (x1 - x0) * 0.55
            cv.paint(line((x0 + 5, y), (right, y), 2.2), line_color, outline=False)


def magnifier(cv, cx, cy, r, handle_len=None):
    """A magnifying glass: tinted lens, dark rim, handle to the lower right."""
    if handle_len is None:
        handle_len = r * 1.25
    a = math.radians(45)
    start = (cx + (r + 1.5) * math.cos(a), cy + (r + 1.5) * math.sin(a))
    end = (start[0] + handle_len * math.cos(a), start[1] + handle_len * math.sin(a))
    cv.paint(line(start, end, max(4.5, r * 0.5)), DARK)
    cv.blend(disc(cx, cy, r), LIGHT_BLUE[0], 0.55)
    cv.paint(ring(cx, cy, r, max(3.0, r * 0.3)), DARK)
    # glint on the lens
    cv.paint(Stroke(arc_points(cx, cy, r * 0.6, r * 0.6, 200, 250, 10), max(1.6, r * 0.16)),
             WHITE, outline=False)


def printer(cv, x0, y0, x1, y1, with_output=True):
    """A desk printer filling the box (x0, y0)-(x1, y1)."""
    w, h = x1 - x0, y1 - y0
    # sheet waiting at the top
    cv.paint(rect(x0 + w * 0.22, y0, x1 - w * 0.22, y0 + h * 0.45, 1), PAPER)
    # body
    cv.paint(rect(x0, y0 + h * 0.33, x1, y0 + h * 0.78, 3), DARK)
    cv.paint(rect(x0 + 3, y0 + h * 0.33 + 3, x1 - 3, y0 + h * 0.46, 1.2), ((120, 138, 150), None),
             outline=False)
    # status light
    cv.paint(disc(x1 - w * 0.14, y0 + h * 0.56, max(1.6, w * 0.045)), ((110, 230, 90), None),
             outline=False)
    if with_output:
        x_a, x_b = x0 + w * 0.2, x1 - w * 0.2
        cv.paint(rect(x_a, y0 + h * 0.62, x_b, y1, 1), PAPER)
        for i, f in enumerate((0.76, 0.88)):
            y = y0 + h * f
            right = x_b - 4 if i == 0 else x_a + (x_b - x_a) * 0.6
            cv.paint(line((x_a + 4, y), (right, y), 2), TEXT_LINE, outline=False)


def gear(cv, cx, cy, r, teeth=8, colors=METAL):
    pts = []
    n = teeth * 4
    for i in range(n):
        a = 360.0 * i / n - 360.0 / n / 2
        rr = r if (i % 4) in (0, 1) else r * 0.74
        pts.append((cx + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a))))
    cv.paint(Poly(pts), colors, holes=[disc(cx, cy, r * 0.32)])


def check_mark(cv, pts, width, colors=GREEN):
    cv.paint(Stroke(pts, width), colors)


def arrow(cx, cy, length, shaft, head_w, head_len, direction=1):
    """A straight horizontal arrow polygon centred on (cx, cy)."""
    half = length / 2
    tip = cx + direction * half
    base = tip - direction * head_len
    tail = cx - direction * half
    s = shaft / 2
    hw = head_w / 2
    return Poly([(tail, cy - s), (base, cy - s), (base, cy - hw), (tip, cy),
                 (base, cy + hw), (base, cy + s), (tail, cy + s)])


# ---------------------------------------------------------------------------
# Toolbar and menu icons (48 x 48)

ICON = 48


def draw_undo():
    cv = icon_canvas(ICON)
    cx, cy, r = 27, 27, 12
    body = Stroke([(cx + r, 38)] + arc_points(cx, cy, r, r, 0, -180, 60), 6.5)
    head = Poly([(cx - r - 9, cy - 1), (cx - r + 9, cy - 1), (cx - r, cy + 12)])
    cv.paint([body, head], BLUE)
    return cv.result()


def draw_redo():
    return draw_undo().transpose(Image.FLIP_LEFT_RIGHT)


def draw_cut():
    cv = icon_canvas(ICON)
    pivot = (24, 19)

    def blade(base, tip):
        dx, dy = tip[0] - base[0], tip[1] - base[1]
        n = math.hypot(dx, dy)
        px, py = -dy / n, dx / n
        return Poly([(base[0] + px * 2.8, base[1] + py * 2.8), (tip[0] + px * 0.6, tip[1] + py * 0.6),
                     (tip[0] - px * 0.6, tip[1] - py * 0.6), (base[0] - px * 2.8, base[1] - py * 2.8)])

    # handles
    cv.paint([ring(13.5, 37, 6.5, 3.6), line((16.5, 31.5), (21, 24), 3.6)], RED)
    cv.paint([ring(34.5, 37, 6.5, 3.6), line((31.5, 31.5), (27, 24), 3.6)], RED)
    cv.paint(blade((18.5, 28), (33, 3.5)), METAL)
    cv.paint(blade((29.5, 28), (15, 3.5)), METAL)
    cv.paint(disc(pivot[0], pivot[1] + 0.5, 2.2), DARK, ow=1.0)
    return cv.result()


def draw_copy():
    cv = icon_canvas(ICON)
    page(cv, 6, 3, 30, 33, lines=3)
    page(cv, 17, 14, 42, 45, lines=4)
    return cv.result()


def draw_paste():
    cv = icon_canvas(ICON)
    cv.paint(rect(8, 7, 38, 45, 3.5), WOOD)
    page(cv, 13, 13, 33, 41, lines=4)
    cv.paint([rect(16, 3, 30, 11, 2.5)], METAL, holes=[rect(20.5, 5, 25.5, 7.2, 1)])
    # the pasted sheet sliding in from the right
    page(cv, 25, 22, 44, 46, lines=3)
    return cv.result()


def draw_select_all():
    cv = icon_canvas(ICON)
    cv.paint(rect(7, 4, 41, 44, 1.5), PAPER)
    for i in range(5):
        y = 10 + i * 7
        right = 36 if i != 4 else 26
        cv.paint(rect(10, y - 2.8, right, y + 2.8, 0.8), (BLUE[0], None), outline=False)
        cv.paint(line((13, y), (right - 3, y), 1.8), WHITE, outline=False)
    # dashed selection frame
    x0, y0, x1, y1 = 2.5, 1.5, 45.5, 46.5
    path = [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]
    dash, gap = 4.0, 3.0
    for (ax, ay), (bx, by) in zip(path, path[1:]):
        length = math.hypot(bx - ax, by - ay)
        t = 0.0
        while t < length:
            t1 = min(length, t + dash)
            p = (ax + (bx - ax) * t / length, ay + (by - ay) * t / length)
            q = (ax + (bx - ax) * t1 / length, ay + (by - ay) * t1 / length)
            cv.paint(line(p, q, 1.7), (BLUE[1], None), outline=False)
            t += dash + gap
    return cv.result()


def draw_find_replace():
    cv = icon_canvas(ICON)
    page(cv, 4, 3, 30, 40, lines=5)
    # swap arrows: replace one text by another
    cv.paint(arrow(37, 9, 16, 3.2, 8.5, 6, 1), ORANGE)
    cv.paint(arrow(37, 20, 16, 3.2, 8.5, 6, -1), ORANGE)
    magnifier(cv, 21, 27, 9.5, 13)
    return cv.result()


def draw_print():
    cv = icon_canvas(ICON)
    printer(cv, 3, 3, 45, 45)
    return cv.result()


def draw_print_preview():
    cv = icon_canvas(ICON)
    page(cv, 5, 2, 33, 42, lines=5)
    magnifier(cv, 28, 27, 10, 11)
    return cv.result()


def draw_print_options():
    cv = icon_canvas(ICON)
    printer(cv, 2, 3, 40, 41)
    gear(cv, 35, 35, 11.5)
    return cv.result()


def draw_format_font():
    cv = icon_canvas(ICON)
    cv.paint(Text(24, 21, "A", "DejaVuSerif-Bold.ttf", 38), LETTERS, ow=1.2)
    cv.paint(rect(5, 39, 43, 45, 1.5), RED)
    return cv.result()


def draw_spelling_letters(cv):
    cv.paint(Text(24, 15, "abc", "DejaVuSans-Bold.ttf", 21), LETTERS, ow=1.2)


def draw_spelling_check():
    cv = icon_canvas(ICON)
    draw_spelling_letters(cv)
    check_mark(cv, [(13, 33), (21, 41), (38, 25)], 6)
    return cv.result()


def draw_spelling_enable():
    cv = icon_canvas(ICON)
    draw_spelling_letters(cv)
    # the wavy underline of a misspelt word, checked as you type
    pts = []
    for i in range(81):
        x = 5 + 38 * i / 80
        pts.append((x, 34 + 4 * math.sin((x - 5) / 38 * 2 * math.pi * 3.5)))
    cv.paint(Stroke(pts, 4.2), RED, ow=1.4)
    return cv.result()


def draw_current_selection():
    cv = icon_canvas(ICON)
    check_mark(cv, [(8, 25), (19, 36), (40, 12)], 8)
    return cv.result()


def draw_character():
    cv = icon_canvas(ICON)
    cv.paint(rect(4, 4, 44, 44, 6), PAPER)
    cv.paint(Text(24, 25, "\u03a9", "DejaVuSans-Bold.ttf", 32), BLUE, ow=0.9)
    return cv.result()


def draw_application_exit():
    cv = icon_canvas(ICON)
    # doorway
    cv.paint(rect(6, 3, 30, 45, 1.5), ((60, 70, 78), (36, 44, 50)))
    # the open door, swung towards the viewer
    cv.paint(Poly([(6, 3), (20, 8), (20, 44), (6, 45)]), WOOD)
    cv.paint(disc(17, 26, 1.6), ((250, 220, 120), None), outline=False)
    # way out
    cv.paint(arrow(33, 25, 24, 6, 15, 10, 1), RED)
    return cv.result()


def draw_app_icon(size=256):
    cv = icon_canvas(size)
    page(cv, 8, 3, 38, 45, lines=0, fold=9)
    for i, y in enumerate((17, 23, 29, 35)):
        right = 32 if i < 3 else 24
        cv.paint(line((13, y), (right, y), 2.2), BLUE, outline=False)
    # pencil lying across the lower right corner
    cx, cy, ang = 33, 30, -50
    body = [(cx - 3.2, cy - 13), (cx + 3.2, cy - 13), (cx + 3.2, cy + 8), (cx - 3.2, cy + 8)]
    tip = [(cx - 3.2, cy + 8), (cx + 3.2, cy + 8), (cx, cy + 16)]
    lead = [(cx - 1.2, cy + 13), (cx + 1.2, cy + 13), (cx, cy + 16)]
    cap = [(cx - 3.2, cy - 17), (cx + 3.2, cy - 17), (cx + 3.2, cy - 13), (cx - 3.2, cy - 13)]
    cv.paint([Poly(rotate(body, cx, cy, ang)), Poly(rotate(tip, cx, cy, ang)),
              Poly(rotate(cap, cx, cy, ang))], ORANGE)
    cv.paint(Poly(rotate(tip, cx, cy, ang)), ((245, 214, 170), None), outline=False)
    cv.paint(Poly(rotate(lead, cx, cy, ang)), ((50, 50, 50), None), outline=False)
    cv.paint(Poly(rotate(cap, cx, cy, ang)), ((240, 128, 150), None), outline=False)
    cv.paint(Stroke(rotate([(cx - 3.2, cy + 8), (cx + 3.2, cy + 8)], cx, cy, ang), 0.8),
             (ORANGE[1], None), outline=False)
    cv.paint(Stroke(rotate([(cx, cy - 13), (cx, cy + 8)], cx, cy, ang), 0.8),
             ((220, 115, 10), None), outline=False)
    return cv.result()


def draw_marker():
    """A yellow highlighter; 43:71, the shape of the label that shows it."""
    w, h = 86, 142
    cv = Canvas(w, h, w / 43.0)
    # stroke of highlighter ink
    cv.blend(rect(2, 62, 41, 69.5, 2), (255, 225, 0), 0.75)
    # cap end, body, grip, tip
    cv.paint(rect(12, 2, 31, 8, 2.5), YELLOW)
    cv.paint(rect(11, 6, 32, 42, 3), YELLOW)
    cv.paint(rect(12, 12, 31, 14.5, 0.5), (YELLOW[1], None), outline=False)
    cv.paint(rect(11, 40, 32, 49, 1.5), DARK)
    cv.paint(Poly([(13, 49), (30, 49), (26, 57), (17, 57)]), METAL)
    cv.paint(Poly([(17.5, 57), (25.5, 57), (25.5, 60), (17.5, 64)]), YELLOW)
    return cv.result()


def draw_blank(size=128):
    return Image.new("RGBA", (size, size), (0, 0, 0, 0))


# ---------------------------------------------------------------------------
# Message icons (64 x 64, drawn on the same 48 unit grid)

MESSAGE = 64


def draw_information():
    cv = icon_canvas(MESSAGE)
    cv.paint(disc(24, 24, 21.5), BLUE)
    cv.paint(disc(24, 13.5, 3.4), WHITE, outline=False)
    cv.paint([rect(20.5, 19.5, 27.5, 36, 1.2), rect(18, 33, 30, 37, 1.2),
              rect(18, 19.5, 27.5, 23, 1.2)], WHITE, outline=False)
    return cv.result()


def draw_question():
    cv = icon_canvas(MESSAGE)
    cv.paint(disc(24, 24, 21.5), TEAL)
    hook = arc_points(24, 17.5, 7, 6.5, 190, 360 + 90, 40)
    hook.append((24, 29))
    cv.paint(Stroke(hook, 5.2), WHITE, outline=False)
    cv.paint(disc(24, 35.5, 3.3), WHITE, outline=False)
    return cv.result()


def draw_warning():
    cv = icon_canvas(MESSAGE)
    tri = [(24, 6), (42.5, 40.5), (5.5, 40.5)]
    cv.paint([Stroke(tri, 6, closed=True), Poly(tri)], YELLOW)
    cv.paint(Poly([(21.5, 16.5), (26.5, 16.5), (25.4, 29.5), (22.6, 29.5)]), ((40, 40, 40), None),
             outline=False)
    cv.paint(Stroke([(21.5, 16.5), (26.5, 16.5)], 2), ((40, 40, 40), None), outline=False)
    cv.paint(disc(24, 34.5, 2.7), ((40, 40, 40), None), outline=False)
    return cv.result()


def draw_critical():
    cv = icon_canvas(MESSAGE)
    pts = [(24 + 20 * math.cos(math.radians(22.5 + 45 * i)),
            24 + 20 * math.sin(math.radians(22.5 + 45 * i))) for i in range(8)]
    cv.paint([Stroke(pts, 3, closed=True), Poly(pts)], RED)
    cv.paint([line((15, 15), (33, 33), 6), line((33, 15), (15, 33), 6)], WHITE, outline=False)
    return cv.result()


# ---------------------------------------------------------------------------
# Help window

def draw_content_nav(direction):
    """Previous / next contents page: a page with an arrow."""
    cv = icon_canvas(ICON)
    page(cv, 5 if direction > 0 else 15, 3, 33 if direction > 0 else 43, 45, lines=5)
    cv.paint(arrow(24, 30, 30, 7, 17, 11, direction), BLUE)
    return cv.result()


def draw_history_nav(direction):
    """Back / forward in the history: a round button with an arrow."""
    cv = icon_canvas(ICON)
    cv.paint(disc(24, 24, 20.5), GREEN)
    cv.paint(arrow(24 + direction * 0.5, 24, 25, 6.5, 17, 10.5, direction), WHITE, outline=False)
    return cv.result()


def help_emblem(cv, cx, cy, s):
    """An open book with a question mark, s units wide (on a 48 unit grid)."""
    f = s / 40.0

    def P(x, y):
        return (cx + x * f, cy + y * f)

    cv.paint(disc(cx, cy, 21 * f), BLUE, ow=OW * max(1.0, f))
    left = [P(-15, -9), P(-1.2, -6), P(-1.2, 12), P(-15, 9)]
    right = [P(1.2, -6), P(15, -9), P(15, 9), P(1.2, 12)]
    cv.paint([Poly(left), Poly(right)], PAPER, ow=OW * 0.8 * max(1.0, f))
    for i in range(3):
        y = -3 + i * 4.5
        cv.paint(line(P(-12, y - 2), P(-4, y - 0.5), 1.4 * f), TEXT_LINE, outline=False)
        cv.paint(line(P(4, y - 0.5), P(12, y - 2), 1.4 * f), TEXT_LINE, outline=False)
    q = Text(cx + 9.5 * f, cy - 10 * f, "?", "DejaVuSans-Bold.ttf", 15 * f)
    cv.paint(disc(cx + 9.5 * f, cy - 10.5 * f, 7.5 * f), ORANGE, ow=OW * 0.8 * max(1.0, f))
    cv.paint(q, WHITE, outline=False)


def draw_help_logo(size=256):
    cv = icon_canvas(size)
    help_emblem(cv, 24, 17.5, 31)
    # name plate
    cv.paint(rect(2, 35, 46, 46.5, 3), PAPER, ow=1.2)
    ink = ((22, 74, 150), None)
    cv.paint(Text(24, 38.6, "Tessora Text Editor", "DejaVuSansCondensed-Bold.ttf", 4.1), ink,
             outline=False)
    cv.paint(Text(24, 43.2, "Help " + VERSION, "DejaVuSansCondensed-Bold.ttf", 4.1), ink,
             outline=False)
    return cv.result()


def draw_spacer():
    return Image.new("RGBA", (ICON, ICON), (0, 0, 0, 0))


# ---------------------------------------------------------------------------
# Splash screens

def splash(width, height, title, emblem):
    cv = Canvas(width, height, 1.0)
    top, bottom = (22, 74, 150), (70, 150, 235)
    grad = Image.new("RGBA", (1, height * SS))
    for y in range(height * SS):
        t = y / (height * SS - 1)
        grad.putpixel((0, y), tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,))
    cv.img = grad.resize((width * SS, height * SS))
    # a light band behind the emblem
    cv.blend(disc(width / 2, 100, 82), WHITE, 0.18)
    emblem(cv)
    cv.paint(Text(width / 2, 214, title, "DejaVuSans-Bold.ttf", 30), WHITE, outline=False)
    cv.paint(Text(width / 2, 256, "Version " + VERSION, "DejaVuSans.ttf", 18), ((220, 235, 255), None),
             outline=False)
    return cv.result().convert("RGB")


def draw_editor_splash():
    def emblem(cv):
        icon = draw_app_icon(150)
        cv.img.alpha_composite(icon.resize((150 * SS, 150 * SS), Image.LANCZOS),
                               (int((cv.width / 2 - 75) * SS), int(25 * SS)))
    return splash(480, 300, PROGRAM_NAME, emblem)


def draw_help_splash():
    def emblem(cv):
        help_emblem(cv, cv.width / 2, 100, 120)
    return splash(520, 300, HELP_NAME, emblem)


# ---------------------------------------------------------------------------
# Animated spinners (GIF)

# GIF knows only fully transparent or opaque pixels: soft edges are blended
# with the usual light window colour, faint ones are dropped.
MATTE = (239, 239, 239)
FRAMES = 12


def spinner_frames(size, dot_color, tail_color):
    frames = []
    c = size / 2.0
    radius = size * 0.36
    dot = size * 0.085
    for f in range(FRAMES):
        cv = Canvas(size, size, 1.0)
        for i in range(FRAMES):
            age = (f - i) % FRAMES            # 0: the leading dot
            t = age / (FRAMES - 1)
            col = tuple(int(dot_color[j] + (tail_color[j] - dot_color[j]) * t) for j in range(3))
            a = math.radians(-90 + 360.0 * i / FRAMES)
            r = dot * (1.0 - 0.35 * t)
            cv.paint(disc(c + radius * math.cos(a), c + radius * math.sin(a), r), (col, None),
                     outline=False)
        frames.append(cv.result())
    return frames


def save_gif(frames, path, duration=80):
    key = (255, 0, 255)
    converted = []
    for im in frames:
        rgb = Image.new("RGB", im.size, MATTE)
        rgb.paste(im, (0, 0), im)
        mask = im.getchannel("A").point(lambda v: 255 if v < 80 else 0)
        rgb.paste(key, (0, 0) + im.size, mask)
        converted.append(rgb)
    # one shared palette: the key colour first, then the drawn colours
    sheet = Image.new("RGB", (frames[0].width * len(frames), frames[0].height), MATTE)
    for i, (im, rgb) in enumerate(zip(frames, converted)):
        sheet.paste(rgb, (i * im.width, 0), im.getchannel("A").point(lambda v: 0 if v < 80 else 255))
    reduced = sheet.quantize(255, method=Image.MEDIANCUT, dither=Image.NONE)
    used = reduced.getcolors(256)
    pal = reduced.getpalette()
    palette = list(key)
    for _, index in sorted(used, key=lambda e: e[1]):
        palette += pal[index * 3:index * 3 + 3]
    palette += [0] * (768 - len(palette))
    pal_img = Image.new("P", (1, 1))
    pal_img.putpalette(palette)
    out = [rgb.quantize(palette=pal_img, dither=Image.NONE) for rgb in converted]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out[0].save(path, save_all=True, append_images=out[1:], duration=duration, loop=0,
                transparency=0, disposal=2, optimize=False)


# ---------------------------------------------------------------------------

IMAGES = {
    "MainMenu/qarn-undo.png": draw_undo,
    "MainMenu/qarn-redo.png": draw_redo,
    "MainMenu/qarn-cut.png": draw_cut,
    "MainMenu/qarn-copy.png": draw_copy,
    "MainMenu/qarn-paste.png": draw_paste,
    "MainMenu/qarn-select-all.png": draw_select_all,
    "MainMenu/edit-find-and-replace.png": draw_find_replace,
    "MainMenu/qarn-print.png": draw_print,
    "MainMenu/qarn-print-preview.png": draw_print_preview,
    "MainMenu/qarn-print-options.png": draw_print_options,
    "MainMenu/qarn-format-font.png": draw_format_font,
    "MainMenu/spelling_check.png": draw_spelling_check,
    "MainMenu/spelling_enable.png": draw_spelling_enable,
    "MainMenu/current_selection.png": draw_current_selection,
    "MainMenu/character.png": draw_character,
    "MainMenu/application-exit.png": draw_application_exit,
    "MainMenu/marker-Y.png": draw_marker,
    "MainMenu/custom.png": draw_app_icon,
    "MainMenu/Blank-128x128.png": draw_blank,
    "MainMenu/TextEditSplash.png": draw_editor_splash,
    "Messages/Messages/qarn-information.png": draw_information,
    "Messages/Messages/qarn-question.png": draw_question,
    "Messages/Messages/qarn-warning.png": draw_warning,
    "Messages/Messages/CRITICAL-ERROR.png": draw_critical,
    "Tessora-information.png": draw_information,
    "Tessora-warning.png": draw_warning,
    "HelpImages/previousContent.png": lambda: draw_content_nav(-1),
    "HelpImages/nextContent.png": lambda: draw_content_nav(1),
    "HelpImages/previousPage.png": lambda: draw_history_nav(-1),
    "HelpImages/nextPage.png": lambda: draw_history_nav(1),
    "HelpImages/spacer.png": draw_spacer,
    "HelpImages/TessoraHelpLogo.png": draw_help_logo,
    "IMAGES/HelpSplash.png": draw_help_splash,
}

ANIMATIONS = {
    "HelpImages/loading.gif": lambda: spinner_frames(96, (22, 74, 150), (190, 215, 245)),
    "IMAGES/IMAGES/blueSpinner.gif": lambda: spinner_frames(44, (30, 100, 220), (185, 210, 245)),
}


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def contact_sheet(pictures, path):
    """All pictures on white and on grey, for a look at them side by side."""
    cell, pad = 150, 10
    cols = 6
    rows = (len(pictures) + cols - 1) // cols
    label_font = font("DejaVuSans.ttf", 10)
    sheet = Image.new("RGB", (cols * cell * 2 + pad, rows * (cell + 16) + pad), (255, 255, 255))
    d = ImageDraw.Draw(sheet)
    for n, (name, img) in enumerate(pictures):
        r, c = divmod(n, cols)
        for half, bg in enumerate(((255, 255, 255), (128, 128, 128))):
            x = c * cell * 2 + half * cell + pad
            y = r * (cell + 16) + pad
            d.rectangle((x, y, x + cell - 4, y + cell - 4), fill=bg)
            im = img.convert("RGBA")
            if im.width > cell - 50 or im.height > cell - 50:
                im.thumbnail((cell - 50, cell - 50), Image.LANCZOS)
            sheet.paste(im, (x + 4, y + 4), im)
            # the same picture at toolbar size (24) and menu size (16)
            for size, off in ((24, 0), (16, 28)):
                small = img.convert("RGBA").copy()
                small.thumbnail((size, size), Image.LANCZOS)
                sheet.paste(small, (x + cell - 34, y + 8 + off), small)
        d.text((c * cell * 2 + pad, r * (cell + 16) + pad + cell - 2), name, font=label_font,
               fill=(0, 0, 0))
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--contact-sheet", metavar="FILE",
                        help="also write an overview of all pictures to FILE")
    args = parser.parse_args()
    pictures = []
    for name, draw in IMAGES.items():
        img = draw()
        save_png(img, os.path.join(HERE, name))
        pictures.append((name, img))
    for name, draw in ANIMATIONS.items():
        frames = draw()
        save_gif(frames, os.path.join(HERE, name))
        pictures.append((name + " [0]", frames[0]))
        pictures.append((name + " [3]", frames[3]))
    if args.contact_sheet:
        contact_sheet(pictures, args.contact_sheet)


if __name__ == "__main__":
    main()
