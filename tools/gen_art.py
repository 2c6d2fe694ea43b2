#!/usr/bin/python3
"""Generates every image under data/art/: the code-page-437 font sheets, the
interface art sheets, the black background tile and neutral title pictures.

Rerunnable: `tools/gen_art.py` (writes into data/art/ beside this folder) or
`tools/gen_art.py OUTDIR`. Needs python3-pil and the DejaVu fonts
(fonts-dejavu-core); the game itself reads only the PNG/BMP files it writes.

Conventions the game relies on:
- Font sheets are 16 x 16 cells, cell r * 16 + c holding character r * 16 + c,
  white glyphs on magenta (255, 0, 255), which the game keys to transparency.
  Glyph edges keep their anti-aliasing in the alpha channel (white, partly
  transparent), so they stay smooth when tinted.
- Box-drawing and shade glyphs 0xB0-0xDF are drawn as geometry on the cell grid
  so that lines join seamlessly across neighbouring cells.
- Interface sheets are cut by the game into the cell counts given in SHEETS.
"""

import os
import random
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

MAGENTA = (255, 0, 255, 255)
WHITE = (255, 255, 255, 255)
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
MONO = os.path.join(FONT_DIR, "DejaVuSansMono.ttf")
SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")
SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")

# Code page 437 control-range pictures and 0x7F; 0x80-0xFF come from Python's codec.
LOW_GLYPHS = ("\u0000\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9"
              "\u2642\u2640\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7"
              "\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def cp437_char(code):
    if code < 32:
        return LOW_GLYPHS[code]
    if code == 0x7F:
        return "\u2302"
    if code == 0xFF or code == 0x20:
        return " "
    return bytes([code]).decode("cp437")


# Box-drawing arms (up, down, left, right), each 0 none, 1 single, 2 double.
BOX_ARMS = {
    0xB3: (1, 1, 0, 0), 0xB4: (1, 1, 1, 0), 0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0),
    0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0), 0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0),
    0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0), 0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0),
    0xBF: (0, 1, 1, 0), 0xC0: (1, 0, 0, 1), 0xC1: (1, 0, 1, 1), 0xC2: (0, 1, 1, 1),
    0xC3: (1, 1, 0, 1), 0xC4: (0, 0, 1, 1), 0xC5: (1, 1, 1, 1), 0xC6: (1, 1, 0, 2),
    0xC7: (2, 2, 0, 1), 0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2),
    0xCB: (0, 2, 2, 2), 0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2),
    0xCF: (1, 0, 2, 2), 0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1),
    0xD3: (2, 0, 0, 1), 0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1),
    0xD7: (2, 2, 1, 1), 0xD8: (1, 1, 2, 2), 0xD9: (1, 0, 1, 0), 0xDA: (0, 1, 0, 1),
}

UP, DOWN, LEFT, RIGHT = 0, 1, 2, 3
OPPOSITE = {UP: DOWN, DOWN: UP, LEFT: RIGHT, RIGHT: LEFT}


class BoxGeometry:
    """Line bands of one cell size: a band is an inclusive pixel range."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.t = max(1, min(w, h) // 8)
        cx, cy = (w - 1) // 2, (h - 1) // 2
        self.single = {
            "x": (cx - self.t // 2, cx - self.t // 2 + self.t - 1),
            "y": (cy - self.t // 2, cy - self.t // 2 + self.t - 1),
        }

    def band(self, axis, side):
        """side 0 is the single line, -1 / +1 the double line before / after it."""
        lo, hi = self.single[axis]
        return (lo + side * self.t, hi + side * self.t)


def draw_box_glyph(img, ox, oy, w, h, arms):
    geo = BoxGeometry(w, h)
    px = img.load()

    def fill(x0, x1, y0, y1):
        for y in range(max(0, y0), min(h - 1, y1) + 1):
            for x in range(max(0, x0), min(w - 1, x1) + 1):
                px[ox + x, oy + y] = WHITE

    def perpendicular(arm):
        return (LEFT, RIGHT) if arm in (UP, DOWN) else (UP, DOWN)

    def stop_band(arm, line_side):
        """The band (on the arm's own axis) where a line of `arm` ends.

        line_side: 0 single line, -1 / +1 the double line on the lower / higher
        coordinate side across the arm."""
        cross_axis = "y" if arm in (UP, DOWN) else "x"
        low_perp, high_perp = perpendicular(arm)
        toward_low_edge = arm in (UP, LEFT)

        def near(perp_style):
            if perp_style == 1:
                return geo.band(cross_axis, 0)
            return geo.band(cross_axis, -1 if toward_low_edge else 1)

        def far(perp_style):
            if perp_style == 1:
                return geo.band(cross_axis, 0)
            return geo.band(cross_axis, 1 if toward_low_edge else -1)

        centre = geo.band(cross_axis, 0)
        if line_side == 0:
            if arms[OPPOSITE[arm]]:
                return centre
            lo_s, hi_s = arms[low_perp], arms[high_perp]
            if lo_s == 2 and hi_s == 2:
                return near(2)
            if (lo_s == 2) != (hi_s == 2):
                other = hi_s if lo_s == 2 else lo_s
                return far(2) if other == 0 else centre
            return centre
        same = arms[low_perp] if line_side < 0 else arms[high_perp]
        other = arms[high_perp] if line_side < 0 else arms[low_perp]
        if same == 2:
            return near(2)
        if same == 1:
            return centre
        if arms[OPPOSITE[arm]]:
            return centre
        if other == 2:
            return far(2)
        return centre

    for arm in (UP, DOWN, LEFT, RIGHT):
        style = arms[arm]
        if not style:
            continue
        sides = (0,) if style == 1 else (-1, 1)
        for side in sides:
            if arm in (UP, DOWN):
                x0, x1 = geo.band("x", side)
                s0, s1 = stop_band(arm, side)
                if arm == UP:
                    fill(x0, x1, 0, s1)
                else:
                    fill(x0, x1, s0, h - 1)
            else:
                y0, y1 = geo.band("y", side)
                s0, s1 = stop_band(arm, side)
                if arm == LEFT:
                    fill(0, s1, y0, y1)
                else:
                    fill(s0, w - 1, y0, y1)


def draw_block_glyph(img, ox, oy, w, h, code):
    px = img.load()
    for y in range(h):
        for x in range(w):
            if code == 0xB0:
                on = (x + 2 * (y % 2)) % 4 == 0
            elif code == 0xB1:
                on = (x + y) % 2 == 0
            elif code == 0xB2:
                on = (x + 2 * (y % 2)) % 4 != 0
            elif code == 0xDB:
                on = True
            elif code == 0xDC:
                on = y >= h // 2
            elif code == 0xDD:
                on = x < w // 2
            elif code == 0xDE:
                on = x >= w // 2
            elif code == 0xDF:
                on = y < h // 2
            else:
                on = False
            if on:
                px[ox + x, oy + y] = WHITE


def pick_font_size(w, h, path):
    """Largest size whose advance fits the cell width and whose line fits its height."""
    best = 6
    for size in range(6, 4 * h):
        font = ImageFont.truetype(path, size)
        ascent, descent = font.getmetrics()
        advance = font.getlength("M")
        if advance <= w + 0.25 and ascent + descent <= h + 2:
            best = size
    return best


def glyph_missing(font, ch):
    """True when the typeface draws its missing-glyph box for the character."""
    notdef = font.getmask("\U000F0000")
    mask = font.getmask(ch)
    return mask.size == notdef.size and bytes(mask) == bytes(notdef)


def render_text_glyph(ch, w, h, font, fallback, baseline):
    """Coverage image (mode L) of one character, supersampled for smooth edges.

    A glyph wider than the cell (some symbols of the fallback face) is drawn
    narrower so that it never spills into the neighbouring cell."""
    scale = 4
    face = fallback if glyph_missing(font, ch) else font
    big_font = ImageFont.truetype(face.path, face.size * scale)
    cell_w, cell_h = w * scale, h * scale
    advance = big_font.getlength(ch)
    glyph = Image.new("L", (max(cell_w, int(advance) + 2 * scale), cell_h), 0)
    ImageDraw.Draw(glyph).text((0, baseline * scale), ch, font=big_font, fill=255, anchor="ls")
    box = glyph.getbbox()
    big = Image.new("L", (cell_w, cell_h), 0)
    if box:
        ink_w = box[2] - box[0]
        if ink_w > cell_w:
            squeezed = glyph.crop((box[0], 0, box[2], cell_h)).resize((cell_w, cell_h), Image.LANCZOS)
            big.paste(squeezed, (0, 0))
        else:
            # Centre the advance box; shift back inside when the ink overhangs.
            x = int(round((cell_w - advance) / 2))
            x = max(-box[0], min(cell_w - box[2], x))
            big.paste(glyph, (x, 0))
    return big.resize((w, h), Image.BOX)


def make_font_sheet(w, h, path_regular):
    sheet = Image.new("RGBA", (16 * w, 16 * h), MAGENTA)
    size = pick_font_size(w, h, path_regular)
    font = ImageFont.truetype(path_regular, size)
    fallback = ImageFont.truetype(SANS, size)
    ascent, descent = font.getmetrics()
    # Centre the font's line box in the cell, biased down so descenders fit.
    baseline = (h - (ascent + descent)) // 2 + ascent
    baseline = min(baseline, h - max(1, descent - 1))
    px = sheet.load()
    for code in range(256):
        ox, oy = (code % 16) * w, (code // 16) * h
        if code in BOX_ARMS:
            draw_box_glyph(sheet, ox, oy, w, h, BOX_ARMS[code])
            continue
        if 0xB0 <= code <= 0xB2 or 0xDB <= code <= 0xDF:
            draw_block_glyph(sheet, ox, oy, w, h, code)
            continue
        ch = cp437_char(code)
        if not ch.strip() or ch == "\u0000":
            continue
        cov = render_text_glyph(ch, w, h, font, fallback, baseline)
        cpx = cov.load()
        for y in range(h):
            for x in range(w):
                a = cpx[x, y]
                # Sharpen the thin strokes of small sizes a little.
                a = min(255, int(a * 1.35))
                if a >= 24:
                    px[ox + x, oy + y] = (255, 255, 255, a)
    return sheet


# ----------------------------------------------------------------------------
# Interface art. Cells are 8 x 12 pixels, drawn in plain colours on magenta.

CELL_W, CELL_H = 8, 12

SHEETS = {
    "load_bar.png": (6, 1),
    "intro_button.png": (39, 3),
    "border.png": (7, 3),
    "scrollbar.png": (12, 4),
    "filter.png": (10, 3),
    "tabs.png": (10, 2),
    "sort.png": (11, 2),
}

STONE = (116, 104, 92, 255)
STONE_LIGHT = (170, 156, 138, 255)
STONE_DARK = (60, 52, 46, 255)
GOLD = (208, 170, 80, 255)
FILL = (28, 24, 22, 255)


def new_sheet(name):
    cols, rows = SHEETS[name]
    return Image.new("RGBA", (cols * CELL_W, rows * CELL_H), MAGENTA)


def cell_box(col, row):
    return (col * CELL_W, row * CELL_H, col * CELL_W + CELL_W - 1, row * CELL_H + CELL_H - 1)


def draw_frame_cell(draw, col, row, part, colour, fill=FILL, inner=None):
    """One cell of a 3 x 3 frame; part is (px, py) in 0..2, (1, 1) the centre.

    The frame line runs through the middle of the cell, two pixels wide, like the
    junction pieces of the border sheet, so frames, dividers and tees meet. An
    inner colour fills the part of the cell inside the line."""
    x0, y0, x1, y1 = cell_box(col, row)
    draw.rectangle((x0, y0, x1, y1), fill=fill)
    px, py = part
    mx, my = x0 + CELL_W // 2 - 1, y0 + CELL_H // 2 - 1
    if inner:
        draw.rectangle((mx if px == 0 else x0, my if py == 0 else y0,
                        mx + 1 if px == 2 else x1, my + 1 if py == 2 else y1), fill=inner)
    if py in (0, 2):
        left = mx if px == 0 else x0
        right = mx + 1 if px == 2 else x1
        draw.rectangle((left, my, right, my + 1), fill=colour)
    if px in (0, 2):
        top = my if py == 0 else y0
        bottom = my + 1 if py == 2 else y1
        draw.rectangle((mx, top, mx + 1, bottom), fill=colour)


def make_load_bar():
    img = new_sheet("load_bar.png")
    d = ImageDraw.Draw(img)
    # filled: left cap, middle, right cap; empty: the same.
    for i in range(6):
        filled = i < 3
        x0, y0, x1, y1 = cell_box(i, 0)
        d.rectangle((x0, y0 + 3, x1, y1 - 3), fill=STONE_DARK)
        if filled:
            d.rectangle((x0, y0 + 4, x1, y1 - 4), fill=GOLD)
        if i % 3 == 0:
            d.rectangle((x0, y0 + 2, x0 + 1, y1 - 2), fill=STONE_LIGHT)
        if i % 3 == 2:
            d.rectangle((x1 - 1, y0 + 2, x1, y1 - 2), fill=STONE_LIGHT)
    return img


BUTTON_COLOURS = [
    STONE, (80, 170, 80, 255), (200, 70, 60, 255), (90, 200, 220, 255), (70, 96, 100, 255),
    STONE_LIGHT, STONE_LIGHT, STONE_LIGHT, (200, 70, 60, 255),
    STONE_LIGHT, STONE_LIGHT, STONE_LIGHT, STONE_LIGHT,
]
# Centre symbols of frames 6 to 13: a turning arrow (reset), plus, minus, cross
# and four arrows.
BUTTON_SYMBOLS = [None, None, None, None, None, "reset", "+", "-", "x", "<", ">", "^", "_"]
# The chosen one of a set of buttons is filled.
BUTTON_FILLS = {3: (22, 60, 68, 255)}


def draw_symbol(d, x0, y0, sym, colour):
    cx, cy = x0 + 3, y0 + 5
    if sym == "+":
        d.line((cx - 2, cy, cx + 2, cy), fill=colour)
        d.line((cx, cy - 2, cx, cy + 2), fill=colour)
    elif sym == "-":
        d.line((cx - 2, cy, cx + 2, cy), fill=colour)
    elif sym == "x":
        d.line((cx - 2, cy - 2, cx + 2, cy + 2), fill=colour)
        d.line((cx - 2, cy + 2, cx + 2, cy - 2), fill=colour)
    elif sym == "reset":
        d.arc((cx - 3, cy - 3, cx + 3, cy + 3), 40, 330, fill=colour)
        d.polygon([(cx + 3, cy - 4), (cx + 3, cy), (cx, cy - 2)], fill=colour)
    elif sym in "<>^_":
        pts = {
            "<": [(cx - 2, cy), (cx + 2, cy - 3), (cx + 2, cy + 3)],
            ">": [(cx + 2, cy), (cx - 2, cy - 3), (cx - 2, cy + 3)],
            "^": [(cx, cy - 3), (cx - 3, cy + 2), (cx + 3, cy + 2)],
            "_": [(cx, cy + 3), (cx - 3, cy - 2), (cx + 3, cy - 2)],
        }[sym]
        d.polygon(pts, fill=colour)


def make_intro_button():
    img = new_sheet("intro_button.png")
    d = ImageDraw.Draw(img)
    for f in range(13):
        colour = BUTTON_COLOURS[f]
        inner = BUTTON_FILLS.get(f)
        for r in range(3):
            for c in range(3):
                draw_frame_cell(d, 3 * f + c, r, (c, r), colour, FILL, inner)
        sym = BUTTON_SYMBOLS[f]
        if sym:
            x0, y0, _, _ = cell_box(3 * f + 1, 1)
            draw_symbol(d, x0, y0, sym, (240, 232, 210, 255))
    return img


def make_border():
    img = new_sheet("border.png")
    d = ImageDraw.Draw(img)
    for r in range(3):
        for c in range(3):
            draw_frame_cell(d, c, r, (c, r), GOLD)
    # Junction pieces: tees and crossings of the frame band, and straight edges.
    def band(col, row, up, down, left, right):
        x0, y0, x1, y1 = cell_box(col, row)
        d.rectangle((x0, y0, x1, y1), fill=FILL)
        mx, my = x0 + CELL_W // 2 - 1, y0 + CELL_H // 2 - 1
        if up:
            d.rectangle((mx, y0, mx + 1, my + 1), fill=GOLD)
        if down:
            d.rectangle((mx, my, mx + 1, y1), fill=GOLD)
        if left:
            d.rectangle((x0, my, mx + 1, my + 1), fill=GOLD)
        if right:
            d.rectangle((mx, my, x1, my + 1), fill=GOLD)
    # Row 1 of columns 3-6: tee down, tee up, tee right, tee left.
    band(3, 1, False, True, True, True)
    band(4, 1, True, False, True, True)
    band(5, 1, True, True, False, True)
    band(6, 1, True, True, True, False)
    band(3, 0, True, True, True, True)
    band(3, 2, True, True, True, False)
    band(4, 2, True, True, False, True)
    band(5, 2, True, False, True, True)
    band(6, 2, False, True, True, True)
    band(4, 0, True, True, False, False)
    band(5, 0, False, False, True, True)
    band(6, 0, False, False, False, False)
    return img


def make_scrollbar():
    img = new_sheet("scrollbar.png")
    d = ImageDraw.Draw(img)
    for c in range(12):
        for r in range(4):
            x0, y0, x1, y1 = cell_box(c, r)
            d.rectangle((x0 + 1, y0, x1 - 1, y1), fill=STONE_DARK)
    # Columns 0-1: arrows and track; columns 2-11: thumb pieces in two shades.
    for r in range(3):
        x0, y0, _, _ = cell_box(0, r)
        draw_symbol(d, x0, y0, "^" if r == 0 else ("_" if r == 2 else "-"), STONE_LIGHT)
        x0, y0, _, _ = cell_box(1, r)
        draw_symbol(d, x0, y0, "^" if r == 0 else ("_" if r == 2 else "-"), GOLD)
    for c in range(2, 12):
        for r in range(4):
            x0, y0, x1, y1 = cell_box(c, r)
            colour = STONE_LIGHT if (c + r) % 2 == 0 else GOLD
            top = y0 + (3 if r == 0 else 0)
            bottom = y1 - (3 if r == 3 else 0)
            d.rectangle((x0 + 2, top, x1 - 2, bottom), fill=colour)
    return img


def make_filter():
    """Two framed fields: columns 0-5 (a divider tee at column 2, a minus at 3 and
    a magnifier at 4) and columns 6-9 (a text cursor at 7 and an enter mark at 8)."""
    img = new_sheet("filter.png")
    d = ImageDraw.Draw(img)
    for c in range(10):
        part_x = 0 if c in (0, 6) else (2 if c in (5, 9) else 1)
        for r in range(3):
            draw_frame_cell(d, c, r, (part_x, r), STONE_LIGHT)
    # Column 2: the frame's top and bottom edges joined by a divider.
    x0, y0, x1, y1 = cell_box(2, 1)
    mx = x0 + CELL_W // 2 - 1
    for r in range(3):
        bx0, by0, bx1, by1 = cell_box(2, r)
        top = by0 + CELL_H // 2 - 1 if r == 0 else by0
        bottom = by0 + CELL_H // 2 if r == 2 else by1
        d.rectangle((mx, top, mx + 1, bottom), fill=STONE_LIGHT)
    x0, y0, _, _ = cell_box(3, 1)
    draw_symbol(d, x0, y0, "-", GOLD)
    x0, y0, _, _ = cell_box(4, 1)
    d.ellipse((x0 + 1, y0 + 2, x0 + 5, y0 + 6), outline=GOLD)
    d.line((x0 + 5, y0 + 6, x0 + 7, y0 + 8), fill=GOLD)
    x0, y0, _, _ = cell_box(7, 1)
    d.line((x0 + 1, y0 + 9, x0 + 6, y0 + 9), fill=STONE_LIGHT)
    x0, y0, _, _ = cell_box(8, 1)
    d.line((x0 + 6, y0 + 3, x0 + 6, y0 + 7), fill=GOLD)
    d.line((x0 + 1, y0 + 7, x0 + 6, y0 + 7), fill=GOLD)
    d.polygon([(x0 + 1, y0 + 7), (x0 + 3, y0 + 5), (x0 + 3, y0 + 9)], fill=GOLD)
    return img


def make_tabs():
    """Two tab sets of 5 x 2 cells, the normal one in columns 0-4 and the
    current one in columns 5-9. Each is a trapezoid two cells high: a slope
    over columns 0-1, a top edge over column 2 (repeated under the label) and a
    slope over columns 3-4. The normal tab stands on a base line; the current
    one opens into the page below it."""
    img = new_sheet("tabs.png")
    w, h = 5 * CELL_W, 2 * CELL_H
    for first_col, current in ((0, False), (5, True)):
        tab = Image.new("RGBA", (w, h), MAGENTA)
        d = ImageDraw.Draw(tab)
        fill = (204, 164, 76, 255) if current else STONE_DARK
        edge = (244, 214, 140, 255) if current else STONE_LIGHT
        left, right = 2 * CELL_W, 3 * CELL_W
        outline = [(0, h - 1), (left, 1), (right - 1, 1), (w - 1, h - 1)]
        d.polygon(outline, fill=fill)
        d.line(outline[:2], fill=edge, width=2)
        d.line(outline[1:3], fill=edge, width=2)
        d.line(outline[2:], fill=edge, width=2)
        if not current:
            d.rectangle((0, h - 2, w - 1, h - 1), fill=edge)
        img.paste(tab, (first_col * CELL_W, 0))
    return img


def make_sort():
    img = new_sheet("sort.png")
    d = ImageDraw.Draw(img)
    for c in range(11):
        for r in range(2):
            x0, y0, x1, y1 = cell_box(c, r)
            if c == 10:
                d.rectangle((x0, y0, x1, y1), fill=(0, 0, 0, 255))
                continue
            d.rectangle((x0, y0, x1, y1), fill=STONE_LIGHT if r == 0 else STONE)
            if c in (1, 2, 5, 6):
                draw_symbol(d, x0, y0, "_", FILL)
            elif c in (8, 9):
                draw_symbol(d, x0, y0, "^", FILL)
    return img


# ----------------------------------------------------------------------------
# Title pictures: the title scenes behind the main menu (a night over the
# carved halls of a mountain range, with the game's name above it), the
# product logo, and the makers' badges shown in the title's corners.

TITLE_IMAGES = {
    "mouse.png": (16, 16),
    "pixel_wendmoor.png": (320, 120),
    "pixel_wendmoor_small.png": (160, 60),
    "pixel_wendmoor_tiny.png": (80, 30),
    "dv_logo.png": (906, 200),
    "title_background.png": (1920, 1080),
    "title_adv.png": (1920, 1080),
    "quorrel.png": (320, 120),
    "quorrel_small.png": (160, 60),
    "quorrel_tiny.png": (80, 30),
    "fmod.png": (160, 60),
    "title_siege.png": (1920, 1080),
}

SERIF_BOLD = os.path.join(FONT_DIR, "DejaVuSerif-Bold.ttf")

# Sky from the zenith to the horizon, the three mountain ranges from far to
# near, and the warm light of the halls, for each scene.
SCENES = {
    "title_siege.png": {
        "sky": [(8, 10, 24), (30, 24, 52), (86, 46, 58), (176, 98, 60)],
        "ranges": [(60, 42, 66), (38, 27, 42), (17, 13, 18)],
        "light": (255, 170, 80),
        "seed": 11,
    },
    "title_background.png": {
        "sky": [(6, 12, 30), (20, 34, 66), (56, 72, 104), (120, 120, 130)],
        "ranges": [(44, 54, 78), (26, 32, 48), (12, 14, 20)],
        "light": (255, 190, 110),
        "seed": 5,
    },
    "title_adv.png": {
        "sky": [(10, 20, 22), (24, 52, 52), (70, 96, 74), (168, 150, 96)],
        "ranges": [(46, 66, 56), (28, 40, 34), (12, 18, 15)],
        "light": (255, 200, 120),
        "seed": 7,
    },
}


def lerp(a, b, t):
    return a + (b - a) * t


def lerp_colour(a, b, t):
    return tuple(int(round(lerp(a[i], b[i], t))) for i in range(len(a)))


def vertical_gradient(size, stops):
    """stops: colours spread evenly from the top row to the bottom row."""
    w, h = size
    column = Image.new("RGB", (1, h))
    px = column.load()
    for y in range(h):
        t = y / max(1, h - 1) * (len(stops) - 1)
        i = min(int(t), len(stops) - 2)
        px[0, y] = lerp_colour(stops[i], stops[i + 1], t - i)
    return column.resize((w, h))


def ridge_line(rng, width, points, base, amplitude, roughness):
    """Heights of a mountain ridge by midpoint displacement, one per column."""
    n = 1
    while n < points:
        n *= 2
    heights = [0.0] * (n + 1)
    heights[0] = rng.uniform(-1, 1)
    heights[n] = rng.uniform(-1, 1)
    step, scale = n, 1.0
    while step > 1:
        half = step // 2
        for i in range(half, n, step):
            heights[i] = (heights[i - half] + heights[i + half]) / 2 + rng.uniform(-scale, scale)
        step = half
        scale *= roughness
    out = []
    for x in range(width):
        f = x / (width - 1) * n
        i = min(int(f), n - 1)
        out.append(base - amplitude * lerp(heights[i], heights[i + 1], f - i))
    return out


def glow(size, centre, radius, colour, strength):
    """A soft round light, as an RGBA layer."""
    layer = Image.new("RGBA", size, colour + (0,))
    d = ImageDraw.Draw(layer)
    cx, cy = centre
    d.ellipse((cx - radius, cy - radius, cx + radius, cy + radius), fill=colour + (strength,))
    return layer.filter(ImageFilter.GaussianBlur(radius / 2))


def make_scene(name, size):
    scene = SCENES[name]
    w, h = size
    rng = random.Random(scene["seed"])
    img = vertical_gradient(size, scene["sky"]).convert("RGBA")

    # Stars, fewer and fainter toward the horizon.
    d = ImageDraw.Draw(img)
    for _ in range(900):
        x = rng.uniform(0, w)
        y = (rng.random() ** 1.6) * h * 0.6
        fade = 1 - y / (h * 0.6)
        level = int(110 + 145 * rng.random() * fade)
        r = 1 if rng.random() < 0.9 else 2
        d.ellipse((x - r / 2, y - r / 2, x + r / 2, y + r / 2), fill=(level, level, min(255, level + 20), 255))
    # A low moon behind thin cloud.
    img.alpha_composite(glow(size, (int(w * 0.87), int(h * 0.11)), int(h * 0.09), (255, 236, 200), 150))
    d = ImageDraw.Draw(img)
    mx, my, mr = int(w * 0.87), int(h * 0.11), int(h * 0.035)
    d.ellipse((mx - mr, my - mr, mx + mr, my + mr), fill=(250, 240, 222, 255))

    # Light over the halls below the horizon.
    img.alpha_composite(glow(size, (w // 2, int(h * 0.74)), int(h * 0.36), scene["light"], 70))

    # Three ranges from far to near; the near one is the cliff the halls are cut in.
    bases = [(0.60, 0.16, 0.56), (0.70, 0.12, 0.60), (0.80, 0.08, 0.52)]
    mist = Image.new("RGBA", size, (0, 0, 0, 0))
    for layer, ((base, amp, rough), colour) in enumerate(zip(bases, scene["ranges"])):
        ridge = ridge_line(rng, w, 512, h * base, h * amp, rough)
        if layer == 2:
            # The near cliff dips in the middle, where the menu stands.
            ridge = [y + h * 0.07 * max(0.0, 1 - abs(x / w - 0.5) / 0.22) for x, y in enumerate(ridge)]
        d = ImageDraw.Draw(img)
        d.polygon([(0, h)] + [(x, ridge[x]) for x in range(w)] + [(w, h)], fill=colour + (255,))
        md = ImageDraw.Draw(mist)
        top = int(min(ridge))
        md.rectangle((0, top + int(h * 0.04), w, top + int(h * 0.09)),
                     fill=lerp_colour(colour, scene["sky"][-1], 0.5) + (60,))
        if layer < 2:
            img.alpha_composite(mist.filter(ImageFilter.GaussianBlur(h * 0.02)))
            mist = Image.new("RGBA", size, (0, 0, 0, 0))

        # Windows of the halls, lit from within, on the two nearer ranges
        # (none in the middle, behind the menu).
        if layer >= 1:
            lights = Image.new("RGBA", size, (0, 0, 0, 0))
            ld = ImageDraw.Draw(lights)
            count = 70 if layer == 2 else 45
            for _ in range(count):
                x = rng.uniform(0.03, 0.97) * w
                if abs(x / w - 0.5) < 0.2:
                    continue
                top_y = ridge[int(x)]
                y = rng.uniform(top_y + h * 0.03, h * 0.98)
                ww = (3 if layer == 1 else 5) * rng.choice([1, 1, 1, 2])
                hh = ww * rng.choice([1.4, 2.0, 2.4])
                warm = lerp_colour(scene["light"], (255, 240, 200), rng.random() * 0.5)
                ld.rectangle((x, y, x + ww, y + hh), fill=warm + (int(160 + 90 * rng.random()),))
            halo = lights.filter(ImageFilter.GaussianBlur(6))
            img.alpha_composite(halo)
            img.alpha_composite(halo)
            img.alpha_composite(lights)

    # Darker corners keep the eye on the middle.
    vignette = Image.new("L", size, 0)
    vd = ImageDraw.Draw(vignette)
    vd.ellipse((-w * 0.25, -h * 0.35, w * 1.25, h * 1.2), fill=255)
    vignette = vignette.filter(ImageFilter.GaussianBlur(h * 0.12))
    dark = Image.new("RGBA", size, (0, 0, 0, 255))
    img = Image.composite(img, dark, vignette)

    logo = make_logo(int(w * 0.62))
    img.alpha_composite(logo, ((w - logo.width) // 2, int(h * 0.14)))
    return img


def make_logo(width):
    """The game's name in gilded capitals with a dark edge, a soft shadow and
    a rule with a gem under it; transparent around it."""
    text = "DELVENHALL"
    size_px = 200
    font = ImageFont.truetype(SERIF_BOLD, size_px)
    spacing = 0.06

    def text_width(f, px):
        return sum(f.getlength(c) for c in text) + px * spacing * (len(text) - 1)

    while text_width(font, size_px) > width * 0.94:
        size_px -= 2
        font = ImageFont.truetype(SERIF_BOLD, size_px)
    ascent, descent = font.getmetrics()
    pad = int(size_px * 0.25)
    tw = int(text_width(font, size_px))
    lw, lh = tw + 2 * pad, ascent + descent + int(size_px * 0.55) + 2 * pad
    mask = Image.new("L", (lw, lh), 0)
    md = ImageDraw.Draw(mask)
    x = pad
    for c in text:
        md.text((x, pad), c, font=font, fill=255)
        x += font.getlength(c) + size_px * spacing
    edge = mask.filter(ImageFilter.MaxFilter(2 * max(1, size_px // 40) + 1))

    logo = Image.new("RGBA", (lw, lh), (0, 0, 0, 0))
    shadow = Image.new("RGBA", (lw, lh), (0, 0, 0, 255))
    shadow.putalpha(edge.filter(ImageFilter.GaussianBlur(size_px * 0.08)).point(lambda v: int(v * 0.85)))
    logo.alpha_composite(shadow, (0, int(size_px * 0.04)))
    outline = Image.new("RGBA", (lw, lh), (34, 18, 8, 255))
    outline.putalpha(edge)
    logo.alpha_composite(outline)
    gold = vertical_gradient((lw, lh), [(255, 244, 196), (244, 204, 110), (196, 132, 42), (120, 70, 24)])
    gold = gold.convert("RGBA")
    gold.putalpha(mask)
    logo.alpha_composite(gold)
    # A bright line along the upper edge of the letters.
    shine = ImageChops.subtract(mask, ImageChops.offset(mask, 0, max(1, size_px // 50)))
    light = Image.new("RGBA", (lw, lh), (255, 252, 230, 255))
    light.putalpha(shine.point(lambda v: int(v * 0.7)))
    logo.alpha_composite(light)

    # The rule and gem under the name.
    d = ImageDraw.Draw(logo)
    ry = pad + ascent + descent + int(size_px * 0.18)
    cx = lw // 2
    gem = max(6, size_px // 12)
    for side in (-1, 1):
        x0, x1 = cx + side * gem * 2, cx + side * int(tw * 0.42)
        d.line((x0, ry, x1, ry), fill=(40, 22, 10, 255), width=max(3, size_px // 28))
        d.line((x0, ry, x1, ry), fill=(226, 180, 92, 255), width=max(1, size_px // 60))
    d.polygon([(cx, ry - gem), (cx + gem, ry), (cx, ry + gem), (cx - gem, ry)], fill=(196, 52, 40, 255),
              outline=(244, 204, 110, 255))
    return logo


def make_badge(size, word, emblem):
    """A maker's badge: an emblem on the left and the name beside it, on a
    transparent ground."""
    w, h = size
    scale = 4
    big = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    bw, bh = w * scale, h * scale
    m = bh // 8
    d.rounded_rectangle((m, m, bw - m, bh - m), radius=bh // 5, fill=(20, 16, 14, 200),
                        outline=(196, 156, 72, 255), width=max(2, bh // 40))
    cx, cy, r = bh // 2 + m // 2, bh // 2, bh // 2 - 2 * m
    if emblem == "quill":
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(70, 40, 30, 255), outline=(226, 188, 100, 255),
                  width=max(2, r // 8))
        d.polygon([(cx + r * 0.55, cy - r * 0.65), (cx - r * 0.15, cy + r * 0.1), (cx - r * 0.45, cy + r * 0.6),
                   (cx + r * 0.05, cy + r * 0.2)], fill=(236, 222, 190, 255))
    elif emblem == "tower":
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(34, 48, 62, 255), outline=(226, 188, 100, 255),
                  width=max(2, r // 8))
        tw = r * 0.5
        d.rectangle((cx - tw / 2, cy - r * 0.35, cx + tw / 2, cy + r * 0.6), fill=(200, 190, 170, 255))
        for i in range(3):
            bx = cx - tw / 2 + i * tw / 2.5
            d.rectangle((bx, cy - r * 0.55, bx + tw / 5, cy - r * 0.35), fill=(200, 190, 170, 255))
        d.rectangle((cx - tw / 6, cy + r * 0.2, cx + tw / 6, cy + r * 0.6), fill=(255, 190, 90, 255))
    else:  # "wave": sound
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(26, 44, 40, 255), outline=(226, 188, 100, 255),
                  width=max(2, r // 8))
        for i, k in enumerate((0.25, 0.5, 0.75)):
            rr = r * k
            d.arc((cx - rr, cy - rr, cx + rr, cy + rr), -50, 50, fill=(150, 220, 200, 255), width=max(2, r // 10))
        d.ellipse((cx - r * 0.12, cy - r * 0.12, cx + r * 0.12, cy + r * 0.12), fill=(150, 220, 200, 255))
    left = cx + r + m
    room = bw - m * 2 - left
    px = int(bh * 0.36)
    font = ImageFont.truetype(SERIF_BOLD, px)
    while font.getlength(word) > room and px > 8:
        px -= 2
        font = ImageFont.truetype(SERIF_BOLD, px)
    d.text((left + room / 2, bh / 2), word, font=font, fill=(238, 206, 128, 255), anchor="mm")
    return big.resize((w, h), Image.LANCZOS)


def make_title_image(name, size):
    w, h = size
    if name == "mouse.png":
        img = Image.new("RGBA", size, MAGENTA)
        d = ImageDraw.Draw(img)
        d.polygon([(0, 0), (0, 13), (4, 10), (7, 15), (9, 14), (6, 9), (11, 9)],
                  fill=(240, 236, 224, 255), outline=(20, 20, 20, 255))
        return img
    if name in SCENES:
        return make_scene(name, size)
    if name == "dv_logo.png":
        logo = make_logo(w)
        img = Image.new("RGBA", size, (0, 0, 0, 0))
        logo.thumbnail(size, Image.LANCZOS)
        img.alpha_composite(logo, ((w - logo.width) // 2, (h - logo.height) // 2))
        return img
    if name == "fmod.png":
        return make_badge(size, "SOUND", "wave")
    if "wendmoor" in name:
        return make_badge(size, "WENDMOOR", "tower")
    return make_badge(size, "QUORREL", "quill")


# ----------------------------------------------------------------------------

FONTS = {
    # name: (glyph width, glyph height, typeface)
    "curses_640x300.png": (8, 12, MONO),
    "curses_800x600.png": (10, 16, MONO),
    "curses_square_16x16.png": (16, 16, MONO),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "data", "art")
    os.makedirs(out, exist_ok=True)

    def save(img, name):
        # Fully opaque images are stored as RGB to keep the files small.
        if img.mode == "RGBA" and img.getextrema()[3][0] == 255:
            img = img.convert("RGB")
        img.save(os.path.join(out, name), optimize=True)

    for name, (w, h, face) in FONTS.items():
        save(make_font_sheet(w, h, face), name)
    save(make_load_bar(), "load_bar.png")
    save(make_intro_button(), "intro_button.png")
    save(make_border(), "border.png")
    save(make_scrollbar(), "scrollbar.png")
    save(make_filter(), "filter.png")
    save(make_tabs(), "tabs.png")
    save(make_sort(), "sort.png")
    for name, size in TITLE_IMAGES.items():
        save(make_title_image(name, size), name)
    Image.new("RGB", (32, 32), (0, 0, 0)).save(os.path.join(out, "black_background.bmp"))


if __name__ == "__main__":
    main()
