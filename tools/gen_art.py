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
import sys

from PIL import Image, ImageDraw, ImageFont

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


def draw_frame_cell(draw, col, row, part, colour, fill=FILL):
    """One cell of a 3 x 3 frame; part is (px, py) in 0..2, (1, 1) the centre.

    The frame line runs through the middle of the cell, two pixels wide, like the
    junction pieces of the border sheet, so frames, dividers and tees meet."""
    x0, y0, x1, y1 = cell_box(col, row)
    draw.rectangle((x0, y0, x1, y1), fill=fill)
    px, py = part
    mx, my = x0 + CELL_W // 2 - 1, y0 + CELL_H // 2 - 1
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
    STONE, (80, 170, 80, 255), (200, 70, 60, 255), (70, 170, 190, 255), (60, 120, 130, 255),
    STONE_LIGHT, STONE_LIGHT, STONE_LIGHT, (200, 70, 60, 255),
    STONE_LIGHT, STONE_LIGHT, STONE_LIGHT, STONE_LIGHT,
]
# Centre symbols of frames 6 to 13: a tick, plus, minus, cross and four arrows.
BUTTON_SYMBOLS = [None, None, None, None, None, "v", "+", "-", "x", "<", ">", "^", "_"]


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
    elif sym == "v":
        d.line((cx - 2, cy, cx - 1, cy + 2), fill=colour)
        d.line((cx - 1, cy + 2, cx + 3, cy - 2), fill=colour)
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
        for r in range(3):
            for c in range(3):
                draw_frame_cell(d, 3 * f + c, r, (c, r), colour)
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
# Title pictures: neutral placeholders (gradients and simple shapes).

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


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGBA", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        colour = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        d.line((0, y, w, y), fill=colour)
    return img


def make_title_image(name, size):
    w, h = size
    if name == "mouse.png":
        img = Image.new("RGBA", size, MAGENTA)
        d = ImageDraw.Draw(img)
        d.polygon([(0, 0), (0, 13), (4, 10), (7, 15), (9, 14), (6, 9), (11, 9)],
                  fill=(240, 236, 224, 255), outline=(20, 20, 20, 255))
        return img
    if name.startswith("title_"):
        tint = {"title_background.png": ((18, 22, 40), (70, 60, 52)),
                "title_adv.png": ((20, 36, 30), (72, 80, 52)),
                "title_siege.png": ((40, 18, 18), (70, 56, 44))}[name]
        img = gradient(size, *tint)
        d = ImageDraw.Draw(img)
        # A low range of hills as a horizon.
        pts = [(0, h)]
        for i in range(0, 41):
            x = i * w / 40
            y = h * 0.72 - (h * 0.08) * abs(((i * 7) % 11) - 5) / 5
            pts.append((x, y))
        pts.append((w, h))
        d.polygon(pts, fill=(24, 22, 20, 255))
        return img
    img = Image.new("RGBA", size, MAGENTA)
    d = ImageDraw.Draw(img)
    label = {"dv_logo.png": "DELVENHALL", "fmod.png": "SOUND"}.get(name)
    if label is None:
        label = "WENDMOOR" if "wendmoor" in name else "QUORREL"
    size_px = max(8, int(h * 0.55))
    font = ImageFont.truetype(SANS_BOLD, size_px)
    while font.getlength(label) > w * 0.92 and size_px > 6:
        size_px -= 1
        font = ImageFont.truetype(SANS_BOLD, size_px)
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=max(2, h // 8), fill=(32, 28, 26, 255),
                        outline=GOLD, width=max(1, h // 30))
    d.text((w / 2, h / 2), label, font=font, fill=GOLD, anchor="mm")
    return img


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
