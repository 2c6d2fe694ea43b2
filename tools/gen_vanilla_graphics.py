#!/usr/bin/python3
"""Generates the base game's creature and item graphics: the tile pictures of
every shipped creature and of the main item kinds, drawn here from simple
shapes, and the graphics definition files that give them to the game.

Rerunnable: `tools/gen_vanilla_graphics.py` writes into data/vanilla/ beside
this folder, or `tools/gen_vanilla_graphics.py DATA_VANILLA_DIR`. The output is
the same byte for byte on every run. Needs nothing but Python 3: the PNG
files are written with zlib and struct.

What it writes:
- vanilla_creatures_graphics/graphics/images/creatures.png, a page of 32 x 32
  tiles, one side view per creature (two for the peoples, whose female caste
  has a picture of its own), each with a dark outline so that it reads on any
  floor;
- vanilla_creatures_graphics/graphics/tile_page_creatures.txt and
  graphics_creatures.txt: the page, and a CREATURE_GRAPHICS record per
  creature with its DEFAULT tile (and VERMIN for the small creatures);
- vanilla_items_graphics/graphics/images/items.png with its tile page file,
  and graphics_items.txt: the named item tiles (TILE_GRAPHICS) and the tiles
  of each shipped weapon, armour, legwear, glove, shoe, helm, shield, toy,
  tool, trap component, ammunition, siege ammunition and food definition;
  the parts of an item drawn in its material are in the key greys, so the
  game tints them with the material's colour;
- vanilla_descriptors_graphics/graphics/images/palette_default.png and
  palette_default.txt: the DEFAULT palette, the key greys in row 0 and the
  18 shades of every shipped colour descriptor in the rows below;
- vanilla_plants_graphics/graphics/images/plants.png with its tile page file,
  and graphics_plants.txt: the standard shrub and sapling and the standard
  tree's wooden pieces, bare twigs and mushroom caps seen from above, the
  wood in the key greys so that each tree shows its own wood's colour; the
  leaves with their autumn shades and fruit and flower prints, and each
  shipped tree's growth styles, and each crop and wild plant's shrub, crop,
  sprout, seed and picked pictures (tools/vanilla_foliage_art.py);
- vanilla_plants_graphics/graphics/images/water.png with tile_page_water.txt
  and graphics_water.txt: brook and river beds, banks and running water.

Every shipped creature and item definition must have its picture in the tables
below: the generator stops with the names of those that lack one.
"""

import os
import re
import struct
import sys
import zlib

TILE = 32
SS = 4  # samples per pixel along each axis
HI = TILE * SS
OUTLINE = (30, 24, 22)

# Material colour: the parts of an item picture drawn in the item's material
# are painted in a `Mat`, a colour that also remembers how much lighter or
# darker than the material's own colour it is. Such parts come out in the 18
# neutral key greys of the default palette, which the game swaps for the
# matching shades of the material's colour descriptor.
KEY_COUNT = 18
KEY_MIDDLE = 9        # the key of the material's own colour (factor 1)
KEY_STEP = 0.075      # the shade factor between two neighbouring keys


class Mat(tuple):
    """An RGB colour painted in the material's shade `factor`."""

    def __new__(cls, rgb, factor=1.0):
        out = tuple.__new__(cls, rgb)
        out.factor = factor
        return out


def key_factor(k):
    return 1.0 + (k - KEY_MIDDLE) * KEY_STEP


def key_index(factor):
    return max(0, min(KEY_COUNT - 1, int(round((factor - 1.0) / KEY_STEP)) + KEY_MIDDLE))


HERE = os.path.dirname(os.path.abspath(__file__))
VANILLA = os.path.join(os.path.dirname(HERE), "data", "vanilla")


# ---------------------------------------------------------------------------
# Drawing: shapes are painted at SS x SS samples per pixel in tile coordinates
# (0 to 32, y down), then outlined and averaged down to one tile.

class Tile:
    def __init__(self):
        self.px = [None] * (HI * HI)

    def _paint(self, x0, y0, x1, y1, inside, colour, clip):
        lo_x = max(0, int(x0 * SS) - 1)
        hi_x = min(HI, int(x1 * SS) + 2)
        lo_y = max(0, int(y0 * SS) - 1)
        hi_y = min(HI, int(y1 * SS) + 2)
        px = self.px
        for sy in range(lo_y, hi_y):
            v = (sy + 0.5) / SS
            row = sy * HI
            for sx in range(lo_x, hi_x):
                if clip and px[row + sx] is None:
                    continue
                if inside((sx + 0.5) / SS, v):
                    px[row + sx] = colour

    def ellipse(self, cx, cy, rx, ry, colour, clip=False):
        def inside(u, v):
            a = (u - cx) / rx
            b = (v - cy) / ry
            return a * a + b * b <= 1.0
        self._paint(cx - rx, cy - ry, cx + rx, cy + ry, inside, colour, clip)

    def circle(self, cx, cy, r, colour, clip=False):
        self.ellipse(cx, cy, r, r, colour, clip)

    def rect(self, x0, y0, x1, y1, colour, clip=False):
        self._paint(x0, y0, x1, y1, lambda u, v: x0 <= u <= x1 and y0 <= v <= y1, colour, clip)

    def poly(self, points, colour, clip=False):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        n = len(points)

        def inside(u, v):
            hit = False
            j = n - 1
            for i in range(n):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self._paint(min(xs), min(ys), max(xs), max(ys), inside, colour, clip)

    def line(self, x0, y0, x1, y1, width, colour, clip=False):
        r = width / 2.0
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9

        def inside(u, v):
            t = ((u - x0) * dx + (v - y0) * dy) / length2
            t = 0.0 if t < 0 else 1.0 if t > 1 else t
            ex, ey = u - (x0 + t * dx), v - (y0 + t * dy)
            return ex * ex + ey * ey <= r * r
        self._paint(min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r, inside, colour, clip)

    def path(self, points, width, colour, clip=False):
        for a, b in zip(points, points[1:]):
            self.line(a[0], a[1], b[0], b[1], width, colour, clip)

    def mirrored(self):
        out = Tile()
        for y in range(HI):
            out.px[y * HI:(y + 1) * HI] = self.px[y * HI:(y + 1) * HI][::-1]
        return out

    def finish(self, outline=True):
        """The tile as 32 rows of RGBA bytes."""
        px = list(self.px)
        if outline:
            filled = [p is not None for p in px]
            grow = [False] * (HI * HI)
            reach = SS
            for y in range(HI):
                row = y * HI
                run = -10 ** 6
                for x in range(HI):
                    if filled[row + x]:
                        run = x
                    if x - run <= reach:
                        grow[row + x] = True
                run = 10 ** 6
                for x in range(HI - 1, -1, -1):
                    if filled[row + x]:
                        run = x
                    if run - x <= reach:
                        grow[row + x] = True
            both = [False] * (HI * HI)
            for x in range(HI):
                run = -10 ** 6
                for y in range(HI):
                    if grow[y * HI + x]:
                        run = y
                    if y - run <= reach:
                        both[y * HI + x] = True
                run = 10 ** 6
                for y in range(HI - 1, -1, -1):
                    if grow[y * HI + x]:
                        run = y
                    if run - y <= reach:
                        both[y * HI + x] = True
            for k in range(HI * HI):
                if both[k] and px[k] is None:
                    px[k] = OUTLINE
        rows = []
        for y in range(TILE):
            row = bytearray()
            for x in range(TILE):
                r = g = b = a = 0
                keyed, factors = 0, 0.0
                for sy in range(SS):
                    base = (y * SS + sy) * HI + x * SS
                    for sx in range(SS):
                        p = px[base + sx]
                        if p is not None:
                            r += p[0]
                            g += p[1]
                            b += p[2]
                            a += 1
                            if isinstance(p, Mat):
                                keyed += 1
                                factors += p.factor
                if a == 0:
                    row += bytes(4)
                    continue
                alpha = (a * 255 + SS * SS // 2) // (SS * SS)
                if keyed * 2 >= a:
                    # Mostly material: exactly one key grey, so that the
                    # game's palette swap finds it.
                    row += bytes(KEY_GREYS[key_index(factors / keyed)] + (alpha,))
                else:
                    row += bytes((r // a, g // a, b // a, alpha))
            rows.append(bytes(row))
        return rows


def shade(colour, f):
    """Lighter (f > 1) or darker (f < 1); a material colour stays one."""
    out = tuple(max(0, min(255, int(c * f + (255 - c) * max(0.0, f - 1.0) * 0.5))) for c in colour)
    return Mat(out, colour.factor * f) if isinstance(colour, Mat) else out


# The key greys: the shades of a neutral grey (128, 128, 128) by each key's
# factor, so that key 9 is that grey itself.
KEY_GREYS = [shade((128, 128, 128), key_factor(k)) for k in range(KEY_COUNT)]
assert len(set(KEY_GREYS)) == KEY_COUNT


def png_bytes(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def page_png(tiles, columns):
    rows_of_tiles = (len(tiles) + columns - 1) // columns
    blank = bytes(TILE * 4)
    out = []
    for tr in range(rows_of_tiles):
        for y in range(TILE):
            line = b""
            for tc in range(columns):
                k = tr * columns + tc
                line += tiles[k][y] if k < len(tiles) else blank
            out.append(line)
    return png_bytes(columns * TILE, rows_of_tiles * TILE, out), rows_of_tiles


# ---------------------------------------------------------------------------
# Colours.

C = dict(
    brown=(122, 82, 48), dark_brown=(78, 52, 32), tan=(196, 156, 104), cream=(236, 222, 190),
    white=(240, 240, 236), grey=(142, 142, 146), dark_grey=(84, 84, 90), black=(44, 40, 44),
    pink=(228, 160, 156), chestnut=(150, 78, 40), ochre=(196, 140, 60), gold=(222, 178, 70),
    olive=(110, 116, 58), moss=(86, 120, 64), green=(70, 140, 70), dark_green=(46, 84, 46),
    slate=(102, 112, 124), silver=(200, 206, 214), lavender=(184, 164, 214), charcoal=(64, 62, 66),
    rust=(170, 82, 44), dark_red=(128, 36, 30), red=(196, 48, 40), ivory=(236, 230, 208), aqua=(90, 210, 220),
    peat=(92, 70, 50), straw=(222, 200, 130), umber=(112, 74, 44), orange=(220, 130, 50), yellow=(236, 204, 64),
    blue=(70, 110, 190), steel=(176, 184, 194), iron=(120, 124, 132), wood=(150, 104, 60), wood_dark=(102, 68, 38),
    skin_fair=(236, 196, 164), skin_ruddy=(214, 150, 120), skin_tan=(188, 136, 96), stone=(150, 146, 138),
    leather=(140, 92, 56), cloth=(150, 60, 60), cloth_blue=(70, 90, 150), cloth_green=(70, 120, 70),
    eye=(20, 16, 16), horn=(226, 214, 180), beak=(232, 170, 60), water=(70, 120, 200), glow=(150, 240, 250),
    magma=(240, 110, 30),
)
GROUND = 29.0  # feet line


def eye(t, x, y, r=0.9, colour=None):
    t.circle(x, y, r, colour or C["eye"])


# ---------------------------------------------------------------------------
# Creatures, all drawn facing right.

def quadruped(body, dark=None, belly=None, length=18.0, height=9.0, leg=7.0, leg_w=2.4, head=4.2,
              neck=2.5, snout=2.2, ears="round", tail="thin", horns=None, antlers=False, mane=None,
              tusks=False, stripes=None, spots=None, spines=False, eyes=True, tail_colour=None,
              hooves=None, glow_eyes=False):
    t = Tile()
    dark = dark or shade(body, 0.7)
    belly = belly or shade(body, 1.15)
    cx = 15.0
    ground = GROUND
    body_cy = ground - leg - height / 2 + 1.0
    rx, ry = length / 2, height / 2
    front_x, back_x = cx + rx - 3.0, cx - rx + 3.0
    # far legs, darker
    for x in (front_x + 1.5, back_x + 1.5):
        t.line(x, body_cy, x, ground - 0.3, leg_w, dark)
    # tail
    tc = tail_colour or dark
    if tail == "thin":
        t.path([(cx - rx + 1, body_cy - ry + 2), (cx - rx - 2.5, body_cy), (cx - rx - 3, body_cy + 3.5)], 1.4, tc)
    elif tail == "bushy":
        t.ellipse(cx - rx - 2.0, body_cy + 0.5, 3.0, 2.0, tc)
    elif tail == "long":
        t.path([(cx - rx + 1, body_cy - 1), (cx - rx - 4, body_cy - 3), (cx - rx - 7, body_cy - 1.5)], 1.8, tc)
    elif tail == "tuft":
        t.path([(cx - rx + 1, body_cy - ry + 2), (cx - rx - 2.5, body_cy + 2)], 1.2, tc)
        t.ellipse(cx - rx - 2.6, body_cy + 3.2, 1.3, 1.6, tc)
    elif tail == "short":
        t.ellipse(cx - rx - 0.5, body_cy - ry + 2.5, 1.6, 1.2, tc)
    elif tail == "curl":
        t.path([(cx - rx + 1, body_cy - ry + 2), (cx - rx - 1.5, body_cy - ry + 0.5),
                (cx - rx - 2, body_cy - ry + 2.5)], 1.2, tc)
    # body
    t.ellipse(cx, body_cy, rx, ry, body)
    t.ellipse(cx + 0.5, body_cy + ry * 0.45, rx * 0.8, ry * 0.45, belly, clip=True)
    if stripes:
        for k in range(-2, 3):
            x = cx + k * length / 6.0
            t.line(x, body_cy - ry, x - 1.0, body_cy + ry * 0.3, 1.3, stripes, clip=True)
    if spots:
        for (dx, dy) in ((-4, -1.5), (0, -2.5), (3.5, -0.5), (-1.5, 1.0), (5, -2.5)):
            t.circle(cx + dx * length / 18.0, body_cy + dy * height / 9.0, 1.1, spots, clip=True)
    if spines:
        for k in range(7):
            a = cx - rx + 2 + k * (length - 4) / 6.0
            t.poly([(a - 1.3, body_cy - ry * 0.6), (a + 1.3, body_cy - ry * 0.6), (a - 0.3, body_cy - ry - 2.4)],
                   shade(dark, 0.8))
    # near legs
    for x in (front_x, back_x):
        t.line(x, body_cy + 1, x, ground, leg_w, body)
        if hooves:
            t.rect(x - leg_w / 2, ground - 1.2, x + leg_w / 2, ground, hooves)
    # neck and head
    hx = cx + rx + head * 0.35
    hy = body_cy - ry - neck + head * 0.5
    t.line(cx + rx - 2.5, body_cy - ry * 0.3, hx - 0.5, hy + 0.5, head * 1.3, body)
    if mane:
        t.ellipse(cx + rx - 1.2, body_cy - ry * 0.4 - neck * 0.4, head * 0.9, head * 1.1 + neck * 0.3, mane)
    if ears == "round":
        t.circle(hx - head * 0.45, hy - head * 0.75, head * 0.35, dark)
    elif ears == "pointed":
        t.poly([(hx - head * 0.8, hy - head * 0.4), (hx - head * 0.1, hy - head * 0.5),
                (hx - head * 0.55, hy - head * 1.5)], dark)
    elif ears == "long":
        t.ellipse(hx - head * 0.5, hy - head * 1.3, head * 0.3, head * 0.9, dark)
    elif ears == "big":
        t.poly([(hx - head * 1.0, hy - head * 0.3), (hx, hy - head * 0.5), (hx - head * 0.7, hy - head * 2.0)], dark)
    elif ears == "tuft":
        t.poly([(hx - head * 0.8, hy - head * 0.4), (hx - head * 0.1, hy - head * 0.5),
                (hx - head * 0.55, hy - head * 1.5)], dark)
        t.line(hx - head * 0.55, hy - head * 1.5, hx - head * 0.5, hy - head * 2.1, 0.8, C["black"])
    if horns == "curved":
        t.path([(hx - head * 0.3, hy - head * 0.6), (hx - head * 0.9, hy - head * 1.5),
                (hx - head * 0.2, hy - head * 1.9)], 1.4, C["horn"])
    elif horns == "straight":
        t.path([(hx - head * 0.2, hy - head * 0.7), (hx - head * 0.9, hy - head * 2.2)], 1.2, C["horn"])
    elif horns == "back":
        t.path([(hx - head * 0.2, hy - head * 0.7), (hx - head * 1.2, hy - head * 1.2),
                (hx - head * 1.6, hy - head * 0.4)], 1.8, C["horn"])
    if antlers:
        base = (hx - head * 0.3, hy - head * 0.7)
        top = (hx - head * 0.9, hy - head * 2.6)
        t.path([base, (hx - head * 0.5, hy - head * 1.6), top], 1.1, antlers)
        t.line(hx - head * 0.5, hy - head * 1.6, hx + head * 0.3, hy - head * 2.3, 1.0, antlers)
        t.line(hx - head * 0.75, hy - head * 2.2, hx - head * 1.6, hy - head * 2.7, 1.0, antlers)
    t.circle(hx, hy, head * 0.75, body)
    t.ellipse(hx + head * 0.75, hy + head * 0.25, snout, snout * 0.65, shade(body, 0.92))
    t.circle(hx + head * 0.75 + snout * 0.8, hy + head * 0.15, 0.6, C["black"])
    if tusks:
        t.path([(hx + head * 0.7, hy + head * 0.6), (hx + head * 1.1, hy - head * 0.1)], 1.0, C["horn"])
    if eyes:
        eye(t, hx + head * 0.15, hy - head * 0.2, 0.8, C["glow"] if glow_eyes else None)
    return t


def bird(body, wing=None, head_colour=None, beak=None, legs=(210, 150, 60), size=1.0, neck=0.0, long_legs=False,
         crest=None, tail="fan", bald=False, flat_beak=False, hooked=False, face=None):
    t = Tile()
    wing = wing or shade(body, 0.75)
    head_colour = head_colour or body
    beak = beak or C["beak"]
    s = size
    leg = 9.0 if long_legs else 4.0 * s
    cx, cy = 14.5, GROUND - leg - 5.0 * s
    for dx in (-1.0, 1.2):
        t.line(cx + dx, cy + 3 * s, cx + dx, GROUND - 0.5, 0.9, legs)
        t.line(cx + dx, GROUND - 0.5, cx + dx + 1.8, GROUND - 0.5, 0.8, legs)
    if tail == "fan":
        t.poly([(cx - 5 * s, cy - 1 * s), (cx - 10 * s, cy - 4 * s), (cx - 10.5 * s, cy + 1 * s)], wing)
    elif tail == "long":
        t.poly([(cx - 5 * s, cy - 1 * s), (cx - 13 * s, cy + 2 * s), (cx - 12 * s, cy + 4 * s)], wing)
    elif tail == "up":
        t.poly([(cx - 4 * s, cy), (cx - 8 * s, cy - 6 * s), (cx - 9 * s, cy - 3 * s)], wing)
    t.ellipse(cx, cy, 6.5 * s, 4.6 * s, body)
    t.ellipse(cx - 1.2 * s, cy - 0.6 * s, 4.4 * s, 2.7 * s, wing)
    hx, hy = cx + 5.0 * s + neck * 0.5, cy - 4.2 * s - neck
    if neck:
        t.line(cx + 4 * s, cy - 1.5 * s, hx, hy, 2.6 * s, body)
    if crest:
        t.poly([(hx - 1.5 * s, hy - 1.8 * s), (hx - 4 * s, hy - 3.8 * s), (hx + 0.5 * s, hy - 2.6 * s)], crest)
    t.circle(hx, hy, 2.7 * s, C["pink"] if bald else head_colour)
    if face:
        t.circle(hx + 0.3 * s, hy, 2.0 * s, face)
    if flat_beak:
        t.ellipse(hx + 3.2 * s, hy + 0.8 * s, 2.4 * s, 1.0 * s, beak)
    elif hooked:
        t.poly([(hx + 1.8 * s, hy - 1.0 * s), (hx + 5 * s, hy + 0.2 * s), (hx + 3.8 * s, hy + 1.8 * s),
                (hx + 1.8 * s, hy + 0.9 * s)], beak)
    else:
        t.poly([(hx + 1.8 * s, hy - 0.8 * s), (hx + 5.2 * s + neck * 0.2, hy + 0.3 * s), (hx + 1.8 * s, hy + 1.1 * s)],
               beak)
    eye(t, hx + 0.7 * s, hy - 0.5 * s, 0.75)
    return t


def flying_bird(body, wing=None, head_colour=None, beak=None, bald=False, span=1.0, tail="fan"):
    t = Tile()
    wing = wing or shade(body, 0.8)
    head_colour = head_colour or body
    beak = beak or C["beak"]
    cx, cy = 16.0, 17.0
    t.poly([(cx - 2, cy - 1), (cx - 14 * span, cy - 9), (cx - 10 * span, cy - 1), (cx - 13 * span, cy + 1),
            (cx - 3, cy + 2)], wing)
    t.poly([(cx + 2, cy - 1), (cx + 14 * span, cy - 9), (cx + 10 * span, cy - 1), (cx + 13 * span, cy + 1),
            (cx + 3, cy + 2)], wing)
    if tail == "long":
        t.poly([(cx - 1.5, cy + 3), (cx - 3, cy + 12), (cx + 3, cy + 12), (cx + 1.5, cy + 3)], wing)
    else:
        t.poly([(cx - 1.5, cy + 3), (cx - 3.5, cy + 9), (cx + 3.5, cy + 9), (cx + 1.5, cy + 3)], wing)
    t.ellipse(cx, cy + 1, 3.0, 5.5, body)
    t.circle(cx, cy - 5, 2.6, C["pink"] if bald else head_colour)
    t.poly([(cx - 1, cy - 7), (cx + 1, cy - 7), (cx, cy - 10)], beak)
    eye(t, cx - 1.1, cy - 5.3, 0.6)
    eye(t, cx + 1.1, cy - 5.3, 0.6)
    return t


def bat(body, wing=None):
    t = Tile()
    wing = wing or shade(body, 1.25)
    cx, cy = 16.0, 15.0
    pts = [(cx, cy - 2), (cx + 6, cy - 6), (cx + 14, cy - 4), (cx + 12, cy + 1), (cx + 9, cy - 0.5),
           (cx + 7, cy + 3), (cx + 4, cy + 1), (cx, cy + 5), (cx - 4, cy + 1), (cx - 7, cy + 3), (cx - 9, cy - 0.5),
           (cx - 12, cy + 1), (cx - 14, cy - 4), (cx - 6, cy - 6)]
    t.poly(pts, wing)
    for sx in (1, -1):
        t.line(cx, cy - 2, cx + sx * 14, cy - 4, 0.8, body)
        t.line(cx + sx * 6, cy - 6, cx + sx * 9, cy - 0.5, 0.7, body)
    t.ellipse(cx, cy + 1, 3, 5, body)
    t.circle(cx, cy - 3.5, 2.6, body)
    t.poly([(cx - 2.5, cy - 4.5), (cx - 1, cy - 5), (cx - 2.2, cy - 8)], body)
    t.poly([(cx + 2.5, cy - 4.5), (cx + 1, cy - 5), (cx + 2.2, cy - 8)], body)
    eye(t, cx - 1, cy - 3.6, 0.55, C["red"])
    eye(t, cx + 1, cy - 3.6, 0.55, C["red"])
    return t


def fish(body, fin=None, belly=None, length=20.0, height=8.0, eel=False, barbels=False, blind=False):
    t = Tile()
    fin = fin or shade(body, 0.7)
    belly = belly or shade(body, 1.3)
    cx, cy = 15.0, 17.0
    if eel:
        pts = [(3 + k * 2.2, cy + 3.5 * ((-1) ** k) * (0.6 if k % 2 else 0.0) + (2.5 if k % 4 == 1 else -2.5 if k % 4 == 3 else 0))
               for k in range(12)]
        t.path(pts, 4.0, body)
        t.path(pts[-4:], 4.0, body)
        t.circle(pts[-1][0] + 1.0, pts[-1][1], 2.6, body)
        if not blind:
            eye(t, pts[-1][0] + 1.6, pts[-1][1] - 0.8, 0.7)
        return t
    rx, ry = length / 2, height / 2
    t.poly([(cx - rx + 2, cy), (cx - rx - 4, cy - ry - 1), (cx - rx - 3, cy), (cx - rx - 4, cy + ry + 1)], fin)
    t.poly([(cx - 3, cy - ry + 0.5), (cx + 1, cy - ry - 3), (cx + 3, cy - ry + 0.5)], fin)
    t.ellipse(cx, cy, rx, ry, body)
    t.ellipse(cx + 1, cy + ry * 0.5, rx * 0.8, ry * 0.45, belly, clip=True)
    t.line(cx + rx * 0.45, cy - ry * 0.8, cx + rx * 0.35, cy + ry * 0.8, 0.7, shade(body, 0.75), clip=True)
    if barbels:
        t.path([(cx + rx - 0.5, cy + 1), (cx + rx + 1.5, cy + 3.5)], 0.7, fin)
    eye(t, cx + rx * 0.65, cy - ry * 0.25, 0.9)
    return t


def beetle(shell, leg=None, size=1.0, spots=None, horn=False, shine=True):
    t = Tile()
    leg = leg or C["black"]
    s = size
    cx, cy = 15.5, 20.0
    for k, dx in enumerate((-4, 0, 4)):
        t.path([(cx + dx * s, cy), (cx + (dx - 2) * s, cy + 5 * s), (cx + (dx - 3) * s, GROUND - 1)], 0.9, leg)
    t.ellipse(cx - 0.5, cy - 1 * s, 8 * s, 5.5 * s, shell)
    t.line(cx - 0.5, cy - 6.5 * s, cx - 0.5, cy + 4 * s, 0.6, shade(shell, 0.6), clip=True)
    if shine:
        t.ellipse(cx - 3 * s, cy - 3.5 * s, 2.5 * s, 1.2 * s, shade(shell, 1.5), clip=True)
    if spots:
        for dx, dy in ((-4, -1), (3, -2), (-2, 2), (4, 1.5)):
            t.circle(cx + dx * s, cy + dy * s, 1.0 * s, spots, clip=True)
    t.circle(cx + 8 * s, cy, 2.8 * s, shade(shell, 0.7))
    if horn:
        t.path([(cx + 9 * s, cy - 1), (cx + 12 * s, cy - 5 * s)], 1.2, shade(shell, 0.7))
    eye(t, cx + 9 * s, cy - 0.8 * s, 0.6)
    return t


def ant(body):
    t = Tile()
    cy = 21.0
    for dx in (-1.5, 1.0, 3.5):
        t.path([(14 + dx, cy), (12 + dx, cy + 4), (10.5 + dx, GROUND - 0.5)], 0.8, body)
        t.path([(14 + dx, cy), (16 + dx, cy - 3.5), (18 + dx, cy - 4)], 0.8, body)
    t.ellipse(7.5, cy + 0.5, 5.0, 3.8, body)
    t.ellipse(15.0, cy, 3.0, 2.2, body)
    t.circle(21.0, cy - 1.5, 2.8, body)
    t.path([(22, cy - 4), (24, cy - 8), (26.5, cy - 8.5)], 0.7, body)
    t.circle(8.5, cy - 1.0, 1.2, shade(body, 1.8), clip=True)
    eye(t, 22.0, cy - 2.0, 0.6, (200, 200, 200))
    return t


def bee(body, stripe):
    t = Tile()
    cx, cy = 15.0, 16.5
    t.ellipse(cx - 1.0, cy - 6.0, 5.5, 3.2, (220, 232, 240))
    t.ellipse(cx + 3.5, cy - 5.5, 4.5, 2.6, (200, 216, 230))
    for dx in (-2, 1, 4):
        t.path([(cx + dx, cy + 3), (cx + dx - 1, cy + 7)], 0.8, stripe)
    t.ellipse(cx - 1.0, cy + 0.5, 7.0, 4.8, body)
    for dx in (-4.5, -1.5, 1.5):
        t.line(cx + dx, cy - 4.5, cx + dx - 0.5, cy + 5, 1.5, stripe, clip=True)
    t.poly([(cx - 7.5, cy + 0.5), (cx - 10.5, cy + 1.5), (cx - 7.5, cy + 2.0)], stripe)
    t.circle(cx + 7.0, cy - 0.5, 3.0, stripe)
    t.path([(cx + 8, cy - 3), (cx + 9.5, cy - 7)], 0.6, stripe)
    eye(t, cx + 8.2, cy - 1.0, 0.7, (60, 60, 80))
    return t


def moth(body, wing, mark):
    t = Tile()
    cx, cy = 16.0, 16.0
    for sx in (1, -1):
        t.poly([(cx, cy - 2), (cx + sx * 13, cy - 10), (cx + sx * 14, cy - 1), (cx + sx * 3, cy + 1)], wing)
        t.poly([(cx, cy), (cx + sx * 10, cy + 3), (cx + sx * 8, cy + 10), (cx + sx * 2, cy + 5)], shade(wing, 0.85))
        t.circle(cx + sx * 8.5, cy - 4.5, 2.2, mark, clip=True)
    t.ellipse(cx, cy + 1, 1.8, 7.0, body)
    t.path([(cx - 0.5, cy - 5), (cx - 3, cy - 11)], 0.6, body)
    t.path([(cx + 0.5, cy - 5), (cx + 3, cy - 11)], 0.6, body)
    return t


def gnat(body, wing):
    t = Tile()
    for (ox, oy) in ((10, 12), (21, 17), (13, 23)):
        t.ellipse(ox - 1.2, oy - 2.5, 2.6, 1.3, wing)
        t.ellipse(ox + 1.8, oy - 2.3, 2.4, 1.2, wing)
        t.ellipse(ox, oy, 2.8, 1.4, body)
        t.circle(ox + 2.8, oy - 0.3, 1.1, body)
        t.line(ox - 1, oy + 1, ox - 2, oy + 3.5, 0.5, body)
        t.line(ox + 1, oy + 1, ox + 1.5, oy + 3.5, 0.5, body)
    return t


def spider(body, mark):
    t = Tile()
    cx, cy = 16.0, 18.0
    for k in range(4):
        spread = 3.5 + k * 2.5
        up = 5 - k * 1.5
        for sx in (1, -1):
            t.path([(cx + sx * 1.5, cy), (cx + sx * spread, cy - up), (cx + sx * (spread + 2.5), GROUND - 0.5 - k * 0.3)],
                   0.6, body)
    t.ellipse(cx - 0.5, cy + 0.5, 5.5, 4.5, body)
    t.circle(cx + 4.5, cy - 1.0, 3.0, body)
    t.poly([(cx - 2, cy - 1), (cx + 0.5, cy + 1), (cx - 2, cy + 3), (cx - 4.5, cy + 1)], mark, clip=True)
    for dx in (3.8, 5.3):
        eye(t, cx + dx, cy - 2.0, 0.55, C["red"])
    return t


def worm(body, band):
    t = Tile()
    pts = []
    for k in range(11):
        x = 5.0 + k * 2.2
        y = 22.0 + (2.5 if k % 4 == 1 else -2.5 if k % 4 == 3 else 0.0)
        pts.append((x, y))
    t.path(pts, 3.6, body)
    for k in (3, 4):
        t.circle(pts[k][0], pts[k][1], 2.2, band)
    for k in range(1, 10, 2):
        t.line(pts[k][0] - 0.3, pts[k][1] - 2, pts[k][0] + 0.3, pts[k][1] + 2, 0.5, shade(body, 0.8), clip=True)
    return t


def lizard(body, belly=None, length=1.0, spots=None, bipedal=False, frill=False, glow_spots=None, eyes=True):
    t = Tile()
    belly = belly or shade(body, 1.2)
    dark = shade(body, 0.75)
    s = length
    cy = GROUND - (8.0 if bipedal else 3.8)
    cx = 14.0
    t.path([(cx - 5 * s, cy), (cx - 10 * s, cy + 1.5), (cx - 13.5 * s, cy + (4 if bipedal else 0.5))], 2.2, body)
    t.line(cx - 13.5 * s, cy + (4 if bipedal else 0.5), cx - 15 * s, cy + (6 if bipedal else 1.5), 1.2, body)
    if bipedal:
        t.path([(cx - 1, cy + 2), (cx - 2, cy + 5), (cx - 0.5, GROUND - 0.4)], 1.6, dark)
        t.path([(cx + 1, cy + 2), (cx + 1.5, cy + 5), (cx + 3, GROUND - 0.4)], 1.6, body)
        t.ellipse(cx, cy, 5.0, 3.2, body)
        t.line(cx + 3, cy - 1, cx + 6, cy - 6, 2.6, body)
        hx, hy = cx + 7.5, cy - 7.0
        t.path([(cx + 4, cy + 0.5), (cx + 6, cy + 2.5)], 0.9, dark)
    else:
        for dx in (-3.5, 4.0):
            t.path([(cx + dx, cy), (cx + dx - 1.5, cy + 2.5), (cx + dx + 0.5, GROUND - 0.2)], 1.4, dark)
        t.ellipse(cx, cy, 7.0 * s if s < 1.2 else 8.0, 2.8, body)
        t.ellipse(cx, cy + 1.4, 6.0, 1.2, belly, clip=True)
        for dx in (-4.0, 3.5):
            t.path([(cx + dx, cy + 0.5), (cx + dx + 1.5, cy + 2.8), (cx + dx + 0.5, GROUND)], 1.5, body)
        hx, hy = cx + 8.5, cy - 0.8
    if frill:
        t.ellipse(hx - 1.5, hy, 2.0, 3.2, shade(body, 0.85))
    t.ellipse(hx, hy, 3.2, 2.0, body)
    t.ellipse(hx + 1.8, hy + 0.4, 2.0, 1.2, body)
    if spots:
        for dx in (-5, -2, 1, 4):
            t.circle(cx + dx, cy - 0.8, 0.8, spots, clip=True)
    if glow_spots:
        for dx, dy in ((-5, -0.5), (-1.5, -1), (2, 0), (5, -0.8)):
            t.circle(cx + dx, cy + dy, 0.9, glow_spots, clip=True)
    if eyes:
        eye(t, hx + 0.5, hy - 0.7, 0.7)
    return t


def toad(body, warts, belly=None):
    t = Tile()
    belly = belly or shade(body, 1.3)
    cx, cy = 15.5, 22.0
    t.ellipse(cx - 6, GROUND - 2.5, 4.0, 2.5, shade(body, 0.8))
    t.ellipse(cx, cy, 9.0, 6.0, body)
    t.ellipse(cx + 1.5, cy + 3.0, 6.5, 2.8, belly, clip=True)
    for dx, dy in ((-5, -3), (-2, -4.5), (1.5, -3.5), (-4, 0), (0, -1)):
        t.circle(cx + dx, cy + dy, 0.9, warts, clip=True)
    t.line(cx + 5, cy + 3, cx + 7, GROUND - 0.3, 1.8, body)
    t.circle(cx + 5.5, cy - 5.0, 2.0, body)
    eye(t, cx + 6.0, cy - 5.3, 1.0, (200, 170, 40))
    t.circle(cx + 6.2, cy - 5.3, 0.45, C["eye"])
    t.line(cx + 5, cy - 1.0, cx + 9, cy - 1.5, 0.6, shade(body, 0.6))
    return t


def seal(body, belly=None, spots=None):
    t = Tile()
    belly = belly or shade(body, 1.2)
    t.poly([(5.5, 25), (2.5, 22), (3, 28.5)], shade(body, 0.8))
    t.ellipse(14.0, 24.0, 10.0, 4.8, body)
    t.ellipse(14.5, 26.5, 8.0, 2.0, belly, clip=True)
    t.line(19, 22, 23, 16, 6.0, body)
    t.circle(23.5, 15.0, 3.6, body)
    t.ellipse(26.3, 16.2, 1.8, 1.3, shade(body, 1.1))
    t.poly([(16, 26), (19, 29), (13, 28.5)], shade(body, 0.8))
    if spots:
        for dx, dy in ((-5, -1), (-1, -2.5), (2, 0)):
            t.circle(14 + dx, 24 + dy, 0.9, spots, clip=True)
    for k in (-1, 1):
        t.line(27, 16.5, 29.5, 16.5 + k, 0.4, (230, 230, 230))
    eye(t, 24.5, 14.0, 0.8)
    return t


def humanoid(skin, hair, tunic, trousers, boots=None, height=1.0, width=1.0, beard=False, ears="round",
             hair_style="short", belt=None, cape=None, hunch=False, teeth=False, eye_colour=None):
    t = Tile()
    boots = boots or C["dark_brown"]
    h = height
    w = width
    top = GROUND - 26.0 * h
    head_r = 3.6 * (1.0 if h >= 0.8 else 1.1)
    cx = 16.0 + (1.0 if hunch else 0.0)
    hy = top + head_r
    shoulder = hy + head_r + 0.8
    hip = shoulder + 9.5 * h
    leg_w = 2.6 * w
    if cape:
        t.poly([(cx - 4.5 * w, shoulder), (cx + 4.5 * w, shoulder), (cx + 5.5 * w, hip + 3), (cx - 5.5 * w, hip + 3)], cape)
    for dx, col in ((-1.6 * w, shade(trousers, 0.85)), (1.6 * w, trousers)):
        t.line(cx + dx, hip, cx + dx, GROUND - 1.5, leg_w, col)
        t.rect(cx + dx - leg_w / 2 - 0.2, GROUND - 2.4, cx + dx + leg_w / 2 + 0.8, GROUND, boots)
    t.poly([(cx - 4.2 * w, shoulder), (cx + 4.2 * w, shoulder), (cx + 4.8 * w, hip + 1.5), (cx - 4.8 * w, hip + 1.5)],
           tunic)
    if belt:
        t.rect(cx - 4.7 * w, hip - 1.0, cx + 4.7 * w, hip + 0.3, belt, clip=True)
    for sx in (-1, 1):
        t.path([(cx + sx * 4.0 * w, shoulder + 0.8), (cx + sx * 5.0 * w, shoulder + 5.5 * h),
                (cx + sx * 5.2 * w, hip + 0.5)], 2.0 * w, shade(tunic, 0.9))
        t.circle(cx + sx * 5.2 * w, hip + 1.0, 1.1 * w, skin)
    hx = cx + (1.5 if hunch else 0.0)
    if ears == "pointed":
        for sx in (-1, 1):
            t.poly([(hx + sx * 2.5, hy - 0.5), (hx + sx * 2.5, hy + 1.2), (hx + sx * 5.5, hy - 2.5)], skin)
    elif ears == "big":
        for sx in (-1, 1):
            t.poly([(hx + sx * 2.5, hy - 1.0), (hx + sx * 2.5, hy + 1.5), (hx + sx * 6.5, hy - 1.5)], skin)
    if hair_style == "long":
        t.ellipse(hx, hy + 1.8, head_r + 0.8, head_r + 2.5, hair)
    t.circle(hx, hy, head_r, skin)
    if hair_style in ("short", "long"):
        t.ellipse(hx, hy - head_r * 0.55, head_r + 0.3, head_r * 0.6, hair)
    elif hair_style == "tuft":
        t.poly([(hx - 1.5, hy - head_r + 0.5), (hx + 1.5, hy - head_r + 0.5), (hx + 0.5, hy - head_r - 2.5)], hair)
    if beard:
        t.poly([(hx - head_r * 0.9, hy + 0.6), (hx + head_r * 0.9, hy + 0.6), (hx + 1.0, hy + head_r + 4.5),
                (hx - 1.0, hy + head_r + 4.5)], hair)
        t.ellipse(hx, hy + 1.8, 1.4, 0.6, shade(skin, 0.8))
    ec = eye_colour or C["eye"]
    eye(t, hx - 1.3, hy - 0.3, 0.55, ec)
    eye(t, hx + 1.3, hy - 0.3, 0.55, ec)
    if teeth:
        t.rect(hx - 1.6, hy + 1.4, hx + 1.6, hy + 2.3, C["white"])
        for dx in (-0.8, 0.0, 0.8):
            t.line(hx + dx, hy + 1.4, hx + dx, hy + 2.3, 0.25, C["black"])
    return t


def colossus():
    t = Tile()
    st, dk, lt = C["stone"], shade(C["stone"], 0.7), shade(C["stone"], 1.2)
    for dx in (-4.5, 4.5):
        t.rect(16 + dx - 2.6, 19, 16 + dx + 2.6, GROUND, dk)
    t.poly([(7, 8), (25, 8), (23, 20), (9, 20)], st)
    for sx in (-1, 1):
        t.path([(16 + sx * 8.5, 9.5), (16 + sx * 11.5, 16), (16 + sx * 11, 23)], 4.2, dk)
        t.circle(16 + sx * 11, 24, 2.6, st)
    t.rect(12.5, 2.5, 19.5, 8.5, st)
    t.rect(13.5, 4.5, 15.3, 5.8, C["glow"])
    t.rect(16.7, 4.5, 18.5, 5.8, C["glow"])
    t.line(9, 12, 14, 16, 0.7, lt, clip=True)
    t.line(20, 10, 22, 17, 0.7, lt, clip=True)
    t.circle(16, 14, 2.0, shade(C["stone"], 0.55), clip=True)
    return t


def leviathan():
    t = Tile()
    body, belly = C["moss"], C["olive"]
    t.rect(0, 24, 32, 32, C["water"])
    for k in range(3):
        t.line(2 + k * 11, 24, 8 + k * 11, 24, 1.0, shade(C["water"], 1.3))
    t.ellipse(6.0, 24.5, 4.0, 4.5, body)
    t.ellipse(15.0, 24.5, 4.0, 6.0, body)
    t.path([(22, 26), (24, 16), (26, 9)], 5.0, body)
    t.ellipse(27.0, 7.5, 4.5, 3.2, body)
    t.poly([(24, 5), (23, 0.5), (26, 4)], C["horn"])
    t.rect(0, 26, 32, 32, C["water"])
    for x in (4, 13, 22):
        t.poly([(x, 20 if x != 22 else 14), (x + 2, 16 if x != 22 else 10), (x + 3, 21 if x != 22 else 15)], belly)
    t.line(26, 9.5, 31, 9.0, 0.6, C["black"])
    eye(t, 27.5, 6.5, 0.9, C["yellow"])
    return t


def wyrm():
    t = Tile()
    body, wing, belly = C["charcoal"], C["dark_red"], C["rust"]
    t.poly([(12, 14), (6, 2), (14, 6), (18, 3), (18, 14)], wing)
    t.line(12, 14, 6, 2, 0.8, body)
    t.line(14, 14, 14, 6, 0.8, body)
    pts = [(2, 27), (6, 26), (10, 22), (15, 21), (20, 22), (24, 19), (26, 14)]
    t.path(pts, 5.0, body)
    t.path(pts[2:5], 3.0, belly, clip=True)
    for x in (8, 14, 20):
        t.line(x, 23, x - 1, GROUND, 2.0, body)
    t.ellipse(27.0, 12.0, 4.2, 2.8, body)
    t.poly([(25, 10), (22, 6), (26, 9)], C["horn"])
    t.ellipse(30.0, 13.0, 1.6, 1.0, C["magma"])
    eye(t, 27.8, 11.0, 0.8, C["magma"])
    return t


def stone_gnawer():
    t = quadruped(C["slate"], dark=shade(C["slate"], 0.7), belly=C["grey"], length=17, height=9, leg=5, head=5.2,
                  neck=0.8, snout=3.0, ears=None, tail="thin", eyes=False)
    t.rect(24.5, 18.5, 28.5, 19.6, C["horn"])
    for x in (25.2, 26.4, 27.6):
        t.line(x, 19.6, x, 20.7, 0.6, C["horn"])
    return t


def thornback(body, spines):
    t = Tile()
    for k in range(9):
        a = 7.0 + k * 2.1
        top = 24.5 - 6.0 * (1 - ((a - 15.5) / 10.5) ** 2) ** 0.5
        t.poly([(a - 1.6, top + 2.2), (a + 1.6, top + 2.2), (a - 0.5, top - 2.6)], spines)
    t.ellipse(15.5, 24.5, 9.0, 5.2, body)
    t.rect(4, 24.5, 27, 32, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    t.ellipse(15.5, 25.0, 9.5, 2.0, shade(body, 1.3))
    for x in (9, 20):
        t.line(x, 26, x, GROUND, 1.6, shade(body, 0.7))
    t.ellipse(25.5, 24.5, 3.0, 2.2, shade(body, 1.3))
    t.circle(28.3, 25.0, 0.6, C["black"])
    eye(t, 25.8, 23.8, 0.6)
    return t


def otter(body, belly):
    t = lizard(body, belly=belly, length=1.0, eyes=False)
    t.circle(21.5, 23.4, 1.0, shade(body, 0.8))
    eye(t, 22.8, 24.3, 0.65)
    for k in (-1, 1):
        t.line(25.5, 25.5, 27.5, 25.5 + k * 0.7, 0.3, (220, 220, 220))
    return t


def vole(body):
    t = Tile()
    t.line(6, 26, 2, 27.5, 0.8, shade(body, 0.8))
    t.ellipse(14.0, 24.0, 8.0, 5.2, body)
    t.ellipse(14.5, 27.0, 6.5, 2.0, shade(body, 1.25), clip=True)
    t.circle(21.0, 23.5, 3.6, body)
    t.circle(19.5, 19.8, 1.2, shade(body, 0.75))
    t.circle(24.5, 24.0, 0.7, C["black"])
    for x in (11, 17):
        t.line(x, 27, x, GROUND, 1.2, shade(body, 0.7))
    eye(t, 22.0, 22.6, 0.7)
    return t


CREATURES = {
    "PLOD_OX": lambda: quadruped(C["brown"], length=19, height=10, leg=7, head=4.4, neck=1.5, horns="curved",
                                 tail="tuft", hooves=C["black"]),
    "WOOLBACK": lambda: quadruped(C["cream"], dark=C["dark_grey"], length=17, height=10, leg=5.5, head=3.6,
                                  neck=1.5, snout=1.8, ears="round", tail="short"),
    "BRISTLE_HOG": lambda: quadruped(C["pink"], length=17, height=9, leg=4.5, head=4.0, neck=0.5, snout=2.6,
                                     ears="pointed", tail="curl"),
    "DUN_PONY": lambda: quadruped(C["tan"], length=17, height=8.5, leg=8, head=3.8, neck=5, snout=2.6,
                                  ears="pointed", tail="long", mane=C["dark_brown"], tail_colour=C["dark_brown"],
                                  hooves=C["black"]),
    "HEARTH_CAT": lambda: quadruped(C["orange"], stripes=shade(C["orange"], 0.7), length=14, height=6.5, leg=6,
                                    head=3.6, neck=1.5, snout=1.0, ears="pointed", tail="long"),
    "YARD_HEN": lambda: bird(C["brown"], crest=C["red"], tail="up", size=1.1),
    "MARSH_DUCK": lambda: bird(C["brown"], head_colour=C["green"], beak=C["yellow"], flat_beak=True, tail="up"),
    "FROST_BEAR": lambda: quadruped(C["white"], dark=(196, 200, 206), length=21, height=11, leg=6.5, head=4.6,
                                    neck=1.0, snout=2.2, ears="round", tail="short"),
    "RIMEHORN": lambda: quadruped(C["grey"], length=18, height=8.5, leg=8.5, head=3.8, neck=4, snout=2.2,
                                  ears="pointed", tail="short", antlers=(220, 236, 246), hooves=C["black"]),
    "SNOW_GROUSE": lambda: bird(C["white"], wing=(200, 204, 210), beak=C["dark_grey"], size=1.05),
    "BRUSH_BOAR": lambda: quadruped(C["dark_brown"], length=17, height=9.5, leg=5, head=4.2, neck=0.5, snout=2.6,
                                    ears="pointed", tail="thin", tusks=True, mane=C["black"]),
    "TREE_LYNX": lambda: quadruped(C["tan"], spots=C["dark_brown"], length=15, height=7, leg=7, head=3.8, neck=1.5,
                                   snout=1.0, ears="tuft", tail="short"),
    "PLAINS_STRIDER": lambda: quadruped(C["chestnut"], length=17, height=8, leg=10, head=3.8, neck=5.5, snout=2.6,
                                        ears="pointed", tail="long", mane=C["black"], tail_colour=C["black"],
                                        hooves=C["black"]),
    "BANDED_GRAZER": lambda: quadruped(C["cream"], stripes=C["umber"], length=16, height=7.5, leg=9, head=3.4,
                                       neck=4, snout=2.0, ears="pointed", tail="tuft", horns="straight"),
    "TAWNY_STALKER": lambda: quadruped(C["gold"], length=19, height=8.5, leg=7, head=4.4, neck=1.5, snout=1.6,
                                       ears="round", tail="tuft", mane=C["chestnut"]),
    "MIRE_LIZARD": lambda: lizard(C["olive"], length=1.3, spots=C["dark_green"]),
    "REED_STALKER": lambda: bird(C["grey"], wing=C["slate"], beak=C["yellow"], long_legs=True, neck=4.5, size=0.85,
                                 crest=C["black"]),
    "SAND_RUNNER": lambda: lizard(C["straw"], bipedal=True, spots=C["ochre"]),
    "CARRION_KITE": lambda: flying_bird(C["dark_brown"], wing=C["black"], bald=True, beak=C["horn"]),
    "BROOK_OTTER": lambda: otter(C["dark_brown"], C["tan"]),
    "SHORE_SEAL": lambda: seal(C["grey"], spots=C["slate"]),
    "SALT_GULL": lambda: flying_bird(C["white"], wing=C["grey"], beak=C["yellow"]),
    "GLIMMER_STAG": lambda: quadruped(C["silver"], dark=shade(C["silver"], 0.8), length=17, height=8, leg=9,
                                      head=3.6, neck=4, snout=2.0, ears="pointed", tail="short",
                                      antlers=(250, 250, 190), hooves=C["grey"]),
    "MOONWING": lambda: flying_bird(C["lavender"], wing=C["white"], beak=C["silver"], tail="long"),
    "GRAVE_JACKAL": lambda: quadruped(C["charcoal"], belly=C["grey"], length=15, height=6.5, leg=7.5, head=3.4,
                                      neck=2.5, snout=2.6, ears="big", tail="bushy", glow_eyes=True),
    "BLIGHT_CROW": lambda: bird(C["black"], wing=C["charcoal"], beak=C["dark_grey"], size=0.95, tail="fan"),
    "LAKE_GOOSE": lambda: bird(C["grey"], head_colour=C["black"], beak=C["orange"], neck=4.0, flat_beak=True,
                               size=0.95, face=None),
    "THORNBACK": lambda: thornback(C["tan"], C["brown"]),
    "DUNE_FOX": lambda: quadruped(C["straw"], belly=C["cream"], length=13, height=6, leg=5.5, head=3.4, neck=1.5,
                                  snout=2.2, ears="big", tail="bushy"),
    "CLIFF_EAGLE": lambda: flying_bird(C["dark_brown"], wing=C["brown"], head_colour=C["white"], beak=C["gold"],
                                       span=1.05),
    "WATER_VOLE": lambda: vole(C["brown"]),
    "GLOW_NEWT": lambda: lizard(C["ivory"], belly=C["cream"], glow_spots=C["aqua"], length=0.9),
    "DEEP_TOAD": lambda: toad(C["olive"], C["peat"]),
    "SHRIEK_BAT": lambda: bat(C["black"], C["charcoal"]),
    "STONE_GNAWER": stone_gnawer,
    "CINDER_SALAMANDER": lambda: lizard(C["rust"], belly=C["magma"], spots=C["dark_red"], frill=True),
    "SLAG_BEETLE": lambda: beetle(C["charcoal"], leg=C["black"], spots=C["rust"], size=1.15, horn=True),
    "LOAM_WORM": lambda: worm(C["pink"], shade(C["pink"], 0.8)),
    "TUNNEL_ANT": lambda: ant(C["rust"]),
    "HUM_BEE": lambda: bee(C["yellow"], C["black"]),
    "DUSK_MOTH": lambda: moth(C["brown"], C["tan"], C["dark_brown"]),
    "BITING_GNAT": lambda: gnat(C["black"], (200, 214, 226)),
    "CAVE_SPIDER": lambda: spider(C["black"], C["red"]),
    "RIVER_DART": lambda: fish(C["silver"], fin=C["slate"], length=20, height=6),
    "MUD_BARBEL": lambda: fish(C["peat"], fin=C["dark_brown"], length=21, height=7.5, barbels=True),
    "SALT_HERRING": lambda: fish(C["blue"], fin=C["slate"], belly=C["silver"], length=19, height=6.5),
    "REEF_BREAM": lambda: fish(C["orange"], fin=C["red"], belly=C["yellow"], length=17, height=11),
    "BLIND_EEL": lambda: fish(C["ivory"], eel=True, blind=True),
    "ASH_WYRM": wyrm,
    "HOLLOW_COLOSSUS": colossus,
    "MIRE_LEVIATHAN": leviathan,
    "HEARTHKIN": lambda: humanoid(C["skin_ruddy"], C["chestnut"], C["cloth_blue"], C["brown"], belt=C["leather"],
                                  height=0.95, width=1.0),
    "SYLVREN": lambda: humanoid(C["skin_fair"], C["gold"], C["cloth_green"], C["dark_green"], height=1.05,
                                width=0.8, ears="pointed", hair_style="long", cape=C["moss"]),
    "GNASHER": lambda: humanoid((132, 150, 100), C["black"], C["leather"], C["peat"], height=0.72, width=0.95,
                                ears="big", hair_style="tuft", hunch=True, teeth=True, eye_colour=C["yellow"]),
    "STOUTLING": lambda: humanoid(C["skin_tan"], C["rust"], C["cloth"], C["brown"], belt=C["gold"], height=0.8,
                                  width=1.25, beard=True),
    "BRACKEN_HARE": lambda: quadruped(C["brown"], belly=C["tan"], length=11, height=7, leg=4, head=3.2, neck=1.0,
                                      snout=1.2, ears="long", tail="short", tail_colour=C["white"]),
    "CRAG_GOAT": lambda: quadruped(C["grey"], belly=C["white"], length=15, height=8, leg=7, head=3.4, neck=3,
                                   snout=2.0, ears="pointed", tail="short", horns="back", hooves=C["black"]),
    "PINE_OWL": lambda: bird(C["tan"], wing=C["brown"], face=C["cream"], beak=C["dark_grey"], hooked=True,
                             size=1.05, tail="fan"),
    "DELVE_HOUND": lambda: quadruped(C["grey"], length=16, height=7, leg=8.5, head=3.6, neck=3, snout=3.0,
                                     ears="round", tail="thin"),
    "CELLAR_BEETLE": lambda: beetle(C["black"], leg=C["dark_grey"], size=0.8),
}

# A picture of its own for the female caste of the peoples: no beard, longer hair.
FEMALE_CASTES = {
    "HEARTHKIN": lambda: humanoid(C["skin_ruddy"], C["chestnut"], C["cloth"], C["brown"], belt=C["leather"],
                                  height=0.92, width=0.95, hair_style="long"),
    "STOUTLING": lambda: humanoid(C["skin_tan"], C["rust"], C["cloth_green"], C["brown"], belt=C["gold"],
                                  height=0.78, width=1.2, hair_style="long"),
}


# ---------------------------------------------------------------------------
# Items.

def sword(blade=None, hilt=None, guard=None, broad=False):
    blade = C["steel"] if blade is None else blade
    hilt = C["wood_dark"] if hilt is None else hilt
    guard = C["gold"] if guard is None else guard
    t = Tile()
    w = 3.2 if broad else 2.4
    t.poly([(7, 25), (8.5, 23.5), (25, 7 - (1 if broad else 0)), (27, 5), (26, 7.5), (9.5 + w * 0.3, 26)], blade)
    t.line(9, 24, 24, 9, 0.5, shade(blade, 1.2), clip=True)
    t.line(4.5, 22, 10, 27.5, 2.0, guard)
    t.line(4, 28, 7.5, 24.5, 2.2, hilt)
    t.circle(3.5, 28.5, 1.4, guard)
    return t


def knife():
    t = Tile()
    t.poly([(12, 20), (24, 8), (25.5, 7.5), (24.5, 10), (14, 22)], C["steel"])
    t.line(9, 19, 15, 25, 1.6, C["iron"])
    t.line(6, 26, 12, 20, 2.6, C["wood_dark"])
    return t


def axe(head=None, handle=None):
    head = C["steel"] if head is None else head
    handle = C["wood"] if handle is None else handle
    t = Tile()
    t.line(7, 28, 22, 6, 2.2, handle)
    t.poly([(18, 8), (24, 3), (28, 9), (25, 14), (21, 12)], head)
    t.line(24.5, 4, 27.5, 9.5, 0.8, shade(head, 1.25), clip=True)
    return t


def club(head=None, handle=None):
    head = C["iron"] if head is None else head
    handle = C["wood"] if handle is None else handle
    t = Tile()
    t.line(6, 27, 19, 12, 2.2, handle)
    t.ellipse(22, 9, 5.0, 3.8, head)
    for (x, y) in ((19, 5), (25.5, 6), (26, 12), (19, 13)):
        t.poly([(22, 9), (x, y), (x + 1.5, y + 1.5)], head)
    return t


def maul():
    t = Tile()
    t.line(6, 28, 18, 11, 2.2, C["wood"])
    t.poly([(13, 8), (19, 2), (28, 11), (22, 17)], C["iron"])
    t.line(19.5, 3.5, 26.5, 10.5, 0.8, shade(C["iron"], 1.3), clip=True)
    return t


def spear(head=None, shaft=None, wings=False):
    head = C["steel"] if head is None else head
    shaft = C["wood"] if shaft is None else shaft
    t = Tile()
    t.line(3, 29, 23, 9, 1.6, shaft)
    t.poly([(21, 9), (29, 2), (24, 11)], head)
    if wings:
        t.line(19.5, 9, 23, 12.5, 1.3, head)
    return t


def bow(crossbow=False):
    t = Tile()
    if crossbow:
        t.line(6, 26, 22, 10, 2.8, C["wood"])
        t.path([(10, 9), (18, 7), (23, 12), (25, 20), (23, 25)], 1.6, C["iron"])
        t.line(10, 9, 23, 25, 0.5, C["cream"])
        t.rect(5, 24, 9, 29, C["wood_dark"])
        return t
    t.path([(9, 4), (17, 7), (22, 13), (24, 20), (22, 28)], 1.8, C["wood"])
    t.line(9, 4, 22, 28, 0.5, C["cream"])
    t.circle(21.5, 16, 1.2, C["leather"])
    return t


def armour_shirt(colour, rings=False, plates=False, sleeves=True):
    t = Tile()
    t.poly([(9, 7), (23, 7), (25, 26), (7, 26)], colour)
    if sleeves:
        t.poly([(9, 7), (3, 14), (5, 17), (9.5, 13)], shade(colour, 0.9))
        t.poly([(23, 7), (29, 14), (27, 17), (22.5, 13)], shade(colour, 0.9))
    t.poly([(13, 7), (19, 7), (16, 11)], (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    if rings:
        for y in range(9, 26, 2):
            for x in range(8 + (y % 4) // 2, 26, 2):
                t.circle(x, y, 0.45, shade(colour, 0.65), clip=True)
    if plates:
        for y in (11, 16, 21):
            t.line(7, y, 25, y, 0.8, shade(colour, 0.6), clip=True)
    return t


def trousers(colour, rings=False):
    t = Tile()
    t.poly([(9, 5), (23, 5), (24, 28), (18, 28), (16, 12), (14, 28), (8, 28)], colour)
    t.rect(9, 5, 23, 7, shade(colour, 0.7), clip=True)
    if rings:
        for y in range(8, 28, 2):
            for x in range(9 + (y % 4) // 2, 24, 2):
                t.circle(x, y, 0.45, shade(colour, 0.65), clip=True)
    return t


def glove(colour, plates=False):
    t = Tile()
    t.ellipse(15, 17, 6.5, 7.0, colour)
    if plates:
        for k in range(4):
            t.line(10.5 + k * 3, 13, 10.5 + k * 3, 4, 2.6, colour)
            t.line(9 + k * 3, 8, 12 + k * 3, 8, 0.5, shade(colour, 0.6), clip=True)
    else:
        t.ellipse(16.5, 7.5, 5.5, 4.0, colour)
    t.line(9, 18, 5, 12, 3.0, colour)
    t.rect(9, 23, 21, 28, shade(colour, 0.8))
    return t


def boot(colour, sole=None, iron=False):
    sole = C["dark_brown"] if sole is None else sole
    t = Tile()
    t.poly([(10, 4), (18, 4), (18, 20), (27, 22), (27, 27), (10, 27)], colour)
    t.rect(10, 26, 27.5, 28.5, C["iron"] if iron else sole)
    t.rect(10, 4, 18, 6.5, shade(colour, 0.75), clip=True)
    if iron:
        t.rect(20, 22, 27, 27, C["iron"], clip=True)
    return t


def helm(colour, hood=False):
    t = Tile()
    if hood:
        t.poly([(16, 3), (26, 12), (26, 27), (6, 27), (6, 12)], colour)
        t.ellipse(16, 18, 5.5, 6.5, (0, 0, 0))
        t.px = [None if p == (0, 0, 0) else p for p in t.px]
        return t
    t.ellipse(16, 18, 13.5, 3.0, colour)
    t.ellipse(16, 15, 8.0, 8.0, colour)
    t.rect(3, 18, 29, 28, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    t.ellipse(16, 17.5, 13.5, 2.8, shade(colour, 0.85))
    t.ellipse(13, 11, 2.5, 1.5, shade(colour, 1.3), clip=True)
    return t


def shield(face, rim, tower=False):
    t = Tile()
    if tower:
        t.rect(8, 3, 24, 29, rim)
        t.rect(9.5, 4.5, 22.5, 27.5, face)
        for x in (12.5, 16, 19.5):
            t.line(x, 4.5, x, 27.5, 0.5, shade(face, 0.7), clip=True)
        t.rect(9.5, 14, 22.5, 16, C["iron"], clip=True)
        return t
    t.circle(16, 16, 12.5, rim)
    t.circle(16, 16, 11, face)
    t.circle(16, 16, 3.0, C["iron"])
    t.circle(15, 15, 1.2, shade(C["iron"], 1.4))
    return t


def ammo_bundle(shaft=None, tip=None, fletch=None, count=3):
    shaft = C["wood"] if shaft is None else shaft
    tip = C["steel"] if tip is None else tip
    fletch = C["white"] if fletch is None else fletch
    t = Tile()
    for k in range(count):
        o = (k - 1) * 3.5
        t.line(5 + o, 26 - o * 0.2, 25 + o * 0.2, 6 + o, 1.1, shaft)
        t.poly([(24 + o * 0.2, 5 + o), (28 + o * 0.2, 2.5 + o), (26 + o * 0.2, 7 + o)], tip)
        t.poly([(5 + o, 26 - o * 0.2), (3 + o, 25.5 - o * 0.2), (6.5 + o, 23 - o * 0.2)], fletch)
    return t


def sling_shot():
    t = Tile()
    for (x, y) in ((11, 21), (19, 21), (15, 14), (22, 14.5), (8, 14.5)):
        t.circle(x, y, 3.3, C["grey"])
        t.circle(x - 1.0, y - 1.0, 1.0, shade(C["grey"], 1.3), clip=True)
    return t


def great_bolt():
    t = Tile()
    t.line(3, 27, 24, 6, 3.2, C["wood"])
    t.poly([(22, 5), (29, 1.5), (26, 9)], C["iron"])
    t.poly([(3, 27), (1, 23), (7, 24)], C["cloth"])
    t.poly([(3, 27), (7, 30), (6, 24)], C["cloth"])
    return t


def stone_ball():
    t = Tile()
    t.circle(16, 17, 11, C["stone"])
    t.circle(12, 13, 3.5, shade(C["stone"], 1.25), clip=True)
    t.line(10, 22, 19, 25, 0.7, shade(C["stone"], 0.7), clip=True)
    return t


def bowl_meal(colour, bowl=None, pie=False, platter=False):
    bowl = C["wood"] if bowl is None else bowl
    t = Tile()
    if pie:
        t.ellipse(16, 20, 12, 6, C["ochre"])
        t.ellipse(16, 18.5, 11, 5, shade(C["ochre"], 1.25))
        for x in (10, 14, 18, 22):
            t.line(x, 16, x + 1.5, 21, 0.7, shade(C["ochre"], 0.7), clip=True)
        return t
    if platter:
        t.ellipse(16, 22, 14, 5.5, C["silver"])
        t.ellipse(11, 18, 5, 3.5, C["chestnut"])
        t.circle(20, 18, 3.0, C["red"])
        t.circle(23.5, 20, 2.2, C["green"])
        t.ellipse(16, 20, 3, 1.5, C["yellow"])
        return t
    t.ellipse(16, 18, 10, 3.0, colour)
    t.poly([(6, 18), (26, 18), (22, 26), (10, 26)], bowl)
    t.ellipse(16, 18, 10, 2.6, colour)
    t.circle(13, 17.5, 1.0, shade(colour, 0.7))
    t.circle(19, 18.2, 1.0, C["green"])
    return t


def pot(colour, lid=False, wide=True):
    t = Tile()
    w = 10.0 if wide else 7.0
    t.ellipse(16, 19, w, 8.0, colour)
    t.rect(16 - w * 0.7, 7, 16 + w * 0.7, 12, colour)
    t.ellipse(16, 7.5, w * 0.75, 1.8, shade(colour, 0.7))
    if lid:
        t.ellipse(16, 7.0, w * 0.8, 2.0, shade(colour, 1.1))
        t.circle(16, 5.0, 1.2, shade(colour, 0.8))
    t.ellipse(12, 17, 2.0, 4.0, shade(colour, 1.3), clip=True)
    return t


def ladle():
    t = Tile()
    t.line(8, 5, 18, 20, 1.6, C["wood"])
    t.ellipse(21, 23, 5.5, 4.0, C["wood"])
    t.ellipse(21, 22, 4.0, 2.0, C["wood_dark"], clip=True)
    return t


def mortar():
    t = Tile()
    t.poly([(6, 13), (26, 13), (22, 27), (10, 27)], C["stone"])
    t.ellipse(16, 13, 10, 2.5, shade(C["stone"], 0.7))
    t.rect(9, 26, 23, 29, shade(C["stone"], 0.85))
    return t


def pestle():
    t = Tile()
    t.line(8, 7, 21, 22, 3.0, C["stone"])
    t.circle(22, 23, 3.6, C["stone"])
    return t


def skep():
    t = Tile()
    t.ellipse(16, 20, 11, 11, C["straw"])
    t.rect(3, 24, 29, 32, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    for y in (12, 15.5, 19, 22.5):
        t.line(3, y, 29, y, 0.7, shade(C["straw"], 0.7), clip=True)
    t.rect(4, 24, 28, 27, C["wood"])
    t.ellipse(16, 21, 2.0, 1.6, C["black"])
    return t


def roost_box():
    t = Tile()
    t.poly([(5, 11), (16, 4), (27, 11)], C["wood_dark"])
    t.rect(7, 11, 25, 27, C["wood"])
    t.circle(16, 18, 3.4, C["black"])
    t.line(12, 23.5, 20, 23.5, 1.0, C["wood_dark"])
    return t


def handcart():
    t = Tile()
    t.poly([(4, 11), (22, 11), (20, 20), (6, 20)], C["wood"])
    t.line(22, 12, 30, 8, 1.4, C["wood_dark"])
    t.circle(13, 22, 5.5, C["wood_dark"])
    t.circle(13, 22, 4.0, C["wood"])
    t.circle(13, 22, 1.2, C["iron"])
    return t


def scroll_case():
    t = Tile()
    t.line(7, 25, 25, 7, 6.0, C["leather"])
    t.line(6, 26, 9, 23, 6.6, C["gold"])
    t.line(23, 9, 26, 6, 6.6, C["gold"])
    return t


def codex(cover=None):
    cover = C["leather"] if cover is None else cover
    t = Tile()
    t.rect(7, 6, 25, 27, cover)
    t.rect(23, 7.5, 26, 25.5, C["cream"])
    t.rect(10, 10, 21, 15, C["gold"], clip=True)
    t.line(8, 6, 8, 27, 1.0, shade(cover, 0.6), clip=True)
    return t


def rack():
    t = Tile()
    for x in (6, 26):
        t.line(x, 4, x, 29, 1.8, C["wood_dark"])
    for y in (9, 17, 25):
        t.rect(5, y, 27, y + 1.6, C["wood"])
    t.rect(9, 13, 13, 17, C["red"])
    t.ellipse(20, 23, 3.5, 2.0, C["straw"])
    return t


def knucklebones():
    t = Tile()
    for (x, y, a) in ((10, 20, 1), (19, 14, -1), (21, 23, 1), (13, 12, -1)):
        t.line(x - 2.5, y - a, x + 2.5, y + a, 2.2, C["ivory"])
        t.circle(x - 2.5, y - a, 1.6, C["ivory"])
        t.circle(x + 2.5, y + a, 1.6, C["ivory"])
    return t


def offering_bowl():
    t = Tile()
    t.ellipse(16, 16, 11, 3.0, C["gold"])
    t.poly([(5, 16), (27, 16), (22, 23), (10, 23)], C["gold"])
    t.rect(13, 23, 19, 27, shade(C["gold"], 0.8))
    t.ellipse(16, 16, 9, 2.0, C["red"])
    return t


def drum(frame_only=False, skin_only=False):
    t = Tile()
    if skin_only:
        t.circle(16, 16, 11, C["cream"])
        t.circle(16, 16, 11, C["cream"])
        t.circle(13, 13, 3, shade(C["cream"], 1.1), clip=True)
        for k in range(8):
            x = 16 + [11, 8, 0, -8, -11, -8, 0, 8][k]
            y = 16 + [0, 8, 11, 8, 0, -8, -11, -8][k]
            t.circle(x, y, 0.9, C["leather"])
        return t
    t.ellipse(16, 10, 10, 3.5, C["cream"] if not frame_only else C["wood_dark"])
    t.rect(6, 10, 26, 24, C["wood"])
    t.ellipse(16, 24, 10, 3.5, C["wood"])
    if frame_only:
        t.ellipse(16, 10, 8, 2.2, (0, 0, 0))
        t.px = [None if p == (0, 0, 0) else p for p in t.px]
    for x in (9, 14, 19, 24):
        t.line(x, 11, x - 2, 24, 0.6, C["cream"], clip=True)
    return t


def gut_string():
    t = Tile()
    t.circle(16, 16, 9, C["cream"])
    t.circle(16, 16, 6.5, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    t.line(22, 20, 28, 28, 1.0, C["cream"])
    return t


def soundbox():
    t = Tile()
    t.rect(5, 9, 27, 25, C["wood"])
    t.circle(16, 17, 3.8, C["wood_dark"])
    t.line(5, 9, 27, 9, 1.0, shade(C["wood"], 0.7), clip=True)
    return t


def reed_tube(holes=True):
    t = Tile()
    t.line(5, 26, 27, 6, 3.4, C["straw"])
    if holes:
        for k in range(4):
            t.circle(12 + k * 3.5, 19.6 - k * 3.2, 0.7, C["dark_brown"])
    t.line(5, 26, 8, 23.3, 3.6, C["dark_brown"])
    return t


def box_lyre():
    t = Tile()
    t.rect(6, 20, 26, 28, C["wood"])
    t.line(8, 21, 8, 5, 2.0, C["wood"])
    t.line(24, 21, 24, 5, 2.0, C["wood"])
    t.line(6, 5, 26, 5, 2.0, C["wood_dark"])
    for x in (11, 14, 17, 20):
        t.line(x, 5, x, 24, 0.5, C["cream"])
    return t


def spinning_top():
    t = Tile()
    t.poly([(6, 14), (26, 14), (16, 28)], C["red"])
    t.ellipse(16, 14, 10, 3.0, C["yellow"])
    t.line(16, 4, 16, 12, 2.0, C["wood_dark"])
    t.line(9, 18, 23, 18, 1.0, C["white"], clip=True)
    return t


def rag_doll():
    t = Tile()
    t.poly([(11, 12), (21, 12), (23, 25), (9, 25)], C["cloth_blue"])
    t.line(10, 13, 5, 19, 2.4, C["cream"])
    t.line(22, 13, 27, 19, 2.4, C["cream"])
    t.line(13, 24, 12, 29, 2.4, C["cream"])
    t.line(19, 24, 20, 29, 2.4, C["cream"])
    t.circle(16, 8, 4.5, C["cream"])
    t.ellipse(16, 4.5, 4.5, 2.0, C["orange"])
    eye(t, 14.5, 8, 0.6)
    eye(t, 17.5, 8, 0.6)
    return t


def peg_puzzle():
    t = Tile()
    t.rect(5, 10, 27, 26, C["wood"])
    for (x, y, c) in ((10, 15, C["red"]), (16, 15, C["blue"]), (22, 15, C["yellow"]), (13, 21, C["green"]),
                      (19, 21, C["wood_dark"])):
        t.circle(x, y, 2.0, c)
    return t


def toy_sled():
    t = Tile()
    t.rect(5, 14, 25, 18, C["wood"])
    t.path([(4, 24), (25, 24), (29, 20)], 1.4, C["iron"])
    for x in (8, 20):
        t.line(x, 18, x, 24, 1.4, C["wood_dark"])
    return t


def toothed_wheel():
    t = Tile()
    pts = []
    for k in range(24):
        r = 12.0 if k % 2 == 0 else 9.0
        a = [0.0, 0.259, 0.5, 0.707, 0.866, 0.966, 1.0, 0.966, 0.866, 0.707, 0.5, 0.259,
             0.0, -0.259, -0.5, -0.707, -0.866, -0.966, -1.0, -0.966, -0.866, -0.707, -0.5, -0.259][k]
        b = [1.0, 0.966, 0.866, 0.707, 0.5, 0.259, 0.0, -0.259, -0.5, -0.707, -0.866, -0.966,
             -1.0, -0.966, -0.866, -0.707, -0.5, -0.259, 0.0, 0.259, 0.5, 0.707, 0.866, 0.966][k]
        pts.append((16 + r * a, 16 + r * b))
    t.poly(pts, C["steel"])
    t.circle(16, 16, 3.0, C["iron"])
    t.circle(16, 16, 1.2, C["black"])
    return t


def spiked_log():
    t = Tile()
    t.rect(4, 12, 28, 21, C["wood"])
    t.ellipse(4, 16.5, 2.0, 4.5, C["wood_dark"])
    for x in (8, 13, 18, 23):
        t.poly([(x - 1.2, 12), (x + 1.2, 12), (x, 6)], C["steel"])
        t.poly([(x + 1.3, 21), (x + 3.7, 21), (x + 2.5, 27)], C["steel"])
    return t


def corkscrew():
    t = Tile()
    pts = [(16 + (5 if k % 2 else -5), 5 + k * 3) for k in range(8)]
    t.path(pts, 2.2, C["steel"])
    t.line(8, 4, 24, 4, 3.0, C["wood"])
    return t


def logs():
    t = Tile()
    for (y, x0) in ((22, 4), (15, 6), (22, 16)):
        t.rect(x0, y - 3.5, x0 + 12, y + 3.5, C["wood"])
        t.ellipse(x0 + 12, y, 2.0, 3.5, C["tan"])
        t.circle(x0 + 12, y, 1.0, C["wood_dark"])
        t.line(x0 + 1, y - 1, x0 + 10, y - 1, 0.5, C["wood_dark"], clip=True)
    return t


def boulder(colour=None, small=False):
    colour = C["stone"] if colour is None else colour
    t = Tile()
    if small:
        t.ellipse(16, 22, 7, 5, colour)
        t.ellipse(14, 20, 2.5, 1.5, shade(colour, 1.3), clip=True)
        return t
    t.poly([(4, 26), (6, 15), (12, 8), (21, 8), (27, 14), (29, 26)], colour)
    t.poly([(6, 15), (12, 8), (16, 14), (9, 19)], shade(colour, 1.25), clip=True)
    t.line(16, 14, 22, 26, 0.7, shade(colour, 0.7), clip=True)
    return t


def rough_gem(colour=(90, 200, 140)):
    t = boulder(C["grey"], small=False)
    t.poly([(13, 12), (17, 10), (19, 15), (15, 18)], colour, clip=True)
    t.poly([(19, 18), (23, 17), (22, 22)], colour, clip=True)
    return t


def cut_gems(colour=(220, 60, 90), large=False):
    t = Tile()
    spots = ((16, 17, 9),) if large else ((10, 20, 4.5), (21, 20, 4.5), (16, 11, 4.5))
    for (x, y, r) in spots:
        t.poly([(x - r, y - r * 0.3), (x - r * 0.5, y - r * 0.9), (x + r * 0.5, y - r * 0.9), (x + r, y - r * 0.3),
                (x, y + r)], colour)
        t.poly([(x - r * 0.5, y - r * 0.9), (x, y - r * 0.3), (x + r * 0.5, y - r * 0.9)], shade(colour, 1.4))
        t.line(x - r, y - r * 0.3, x + r, y - r * 0.3, 0.5, shade(colour, 0.7), clip=True)
    return t


def bars(colour=None, soap=False):
    colour = C["iron"] if colour is None else colour
    t = Tile()
    for (x, y) in ((4, 20), (16, 20), (10, 13)):
        t.poly([(x, y + 6), (x + 12, y + 6), (x + 10, y), (x + 2, y)], colour)
        t.line(x + 2, y + 0.5, x + 10, y + 0.5, 0.8, shade(colour, 1.3), clip=True)
    if soap:
        t.circle(24, 9, 2.0, (220, 236, 250))
        t.circle(27, 5, 1.3, (220, 236, 250))
    return t


def blocks(colour=None):
    colour = C["stone"] if colour is None else colour
    t = Tile()
    for (x, y) in ((4, 18), (16, 18), (10, 8)):
        t.rect(x, y, x + 11, y + 9, colour)
        t.rect(x, y, x + 11, y + 2, shade(colour, 1.2), clip=True)
    return t


def branch():
    t = Tile()
    t.path([(4, 27), (14, 18), (26, 6)], 2.2, C["wood"])
    t.line(14, 18, 15, 8, 1.4, C["wood"])
    for (x, y) in ((15, 7), (26, 5), (20, 12), (9, 20)):
        t.ellipse(x, y, 2.6, 1.4, C["green"])
    return t


def meat(colour=None):
    colour = C["red"] if colour is None else colour
    t = Tile()
    t.ellipse(15, 18, 10, 7.5, colour)
    t.ellipse(15, 18, 7, 5, shade(colour, 1.2), clip=True)
    t.circle(11, 15, 2.0, C["cream"])
    t.line(24, 18, 29, 14, 2.4, C["ivory"])
    t.circle(29.5, 13, 1.6, C["ivory"])
    return t


def cheese(alt=False):
    t = Tile()
    colour = (236, 196, 80) if not alt else (240, 224, 170)
    t.poly([(4, 22), (26, 12), (28, 21), (6, 28)], colour)
    t.poly([(4, 22), (26, 12), (28, 15), (6, 24)], shade(colour, 1.15), clip=True)
    for (x, y) in ((12, 22), (20, 19), (16, 25)):
        t.circle(x, y, 1.3, shade(colour, 0.8), clip=True)
    return t


def seeds():
    t = Tile()
    for (x, y) in ((10, 20), (14, 23), (18, 20), (22, 24), (13, 17), (19, 16), (16, 26), (25, 19)):
        t.ellipse(x, y, 1.6, 1.1, C["ochre"])
    return t


def plant(rotten=False):
    t = Tile()
    c = C["green"] if not rotten else C["olive"]
    t.line(16, 28, 16, 10, 1.2, shade(c, 0.7))
    for (x, y, s) in ((11, 14, -1), (21, 12, 1), (11, 21, -1), (21, 19, 1)):
        t.ellipse(x, y, 5, 2.2, c)
    t.ellipse(16, 28, 4, 1.5, C["peat"])
    if rotten:
        for (x, y) in ((11, 14), (21, 19)):
            t.circle(x, y, 1.3, C["peat"], clip=True)
    return t


def fruit():
    t = Tile()
    for (x, y) in ((11, 20), (20, 20), (15.5, 13)):
        t.circle(x, y, 5, C["red"])
        t.ellipse(x - 1.8, y - 1.8, 1.5, 1.0, shade(C["red"], 1.5), clip=True)
        t.line(x, y - 5, x + 1, y - 7, 0.8, C["wood_dark"])
    return t


def thread():
    t = Tile()
    t.rect(10, 6, 22, 26, C["wood"])
    t.ellipse(16, 16, 7.5, 8, C["cream"])
    for y in range(10, 24, 2):
        t.line(9, y, 23, y + 1, 0.5, shade(C["cream"], 0.8), clip=True)
    return t


def cloth(colour=None):
    colour = C["cloth"] if colour is None else colour
    t = Tile()
    t.poly([(4, 12), (24, 6), (28, 18), (8, 25)], colour)
    t.poly([(8, 25), (28, 18), (28, 22), (9, 28)], shade(colour, 0.75))
    t.line(6, 15, 25, 9, 0.5, shade(colour, 1.3), clip=True)
    return t


def sheet():
    t = Tile()
    t.rect(7, 5, 25, 27, C["cream"])
    for y in (10, 14, 18, 22):
        t.line(10, y, 22, y, 0.5, C["grey"], clip=True)
    return t


def tanned_skin():
    t = Tile()
    t.poly([(6, 8), (12, 10), (16, 6), (20, 10), (26, 8), (24, 16), (27, 25), (20, 24), (16, 28), (12, 24),
            (5, 25), (8, 16)], C["leather"])
    t.ellipse(16, 16, 5, 6, shade(C["leather"], 1.15), clip=True)
    return t


def bag(colour=None):
    colour = C["cream"] if colour is None else colour
    t = Tile()
    t.ellipse(16, 20, 10, 8.5, colour)
    t.poly([(12, 12), (20, 12), (22, 7), (10, 7)], colour)
    t.line(11, 12, 21, 12, 1.2, C["leather"])
    t.ellipse(12, 18, 2.5, 4, shade(colour, 1.1), clip=True)
    return t


def bin_():
    t = Tile()
    t.rect(4, 10, 28, 28, C["wood"])
    t.rect(3, 8, 29, 11, C["wood_dark"])
    for x in (10, 16, 22):
        t.line(x, 11, x, 28, 0.6, C["wood_dark"], clip=True)
    return t


def barrel(metal=False):
    t = Tile()
    body = C["iron"] if metal else C["wood"]
    t.ellipse(16, 17, 10, 12, body)
    t.rect(6, 4, 26, 30, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    t.ellipse(16, 17, 10, 12.5, body)
    t.rect(4, 2, 28, 5.0, (0, 0, 0))
    t.rect(4, 29.0, 28, 32, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    t.ellipse(16, 5.5, 8.3, 1.8, shade(body, 0.7))
    for y in (9, 24):
        t.line(4, y, 28, y, 1.3, C["dark_grey"], clip=True)
    return t


def bucket():
    t = Tile()
    t.poly([(7, 12), (25, 12), (23, 28), (9, 28)], C["wood"])
    t.ellipse(16, 12, 9, 2.2, C["wood_dark"])
    t.path([(7, 12), (9, 4), (16, 2.5), (23, 4), (25, 12)], 0.9, C["iron"])
    for y in (16, 24):
        t.line(7, y, 25, y, 1.0, C["iron"], clip=True)
    return t


def coins(count):
    t = Tile()
    gold = C["gold"]
    stacks = {1: [(16, 20, 1)], 2: [(13, 22, 2), (20, 23, 1)], 3: [(12, 23, 3), (20, 23, 2), (16, 19, 2)],
              4: [(10, 24, 4), (17, 24, 3), (23, 24, 2), (14, 20, 3)], 5: [(9, 25, 5), (16, 25, 5), (23, 25, 4),
                                                                          (12, 21, 4), (20, 21, 4), (16, 17, 3)]}
    for (x, y, n) in stacks[count]:
        for k in range(n):
            t.ellipse(x, y - k * 1.6, 4.0, 1.8, gold)
            t.ellipse(x, y - k * 1.6 - 0.3, 3.2, 1.1, shade(gold, 1.2), clip=True)
    return t


def corpse():
    t = Tile()
    t.ellipse(16, 24, 12, 4.0, C["grey"])
    t.circle(26, 22, 3.0, C["grey"])
    for x in (9, 14, 19):
        t.line(x, 23, x - 1, 17, 1.6, C["grey"])
    t.line(23, 21, 28, 24, 0.6, C["black"], clip=True)
    t.line(23, 24, 28, 20, 0.6, C["black"], clip=True)
    return t


def chunk():
    t = meat(shade(C["red"], 0.8))
    return t


def remains():
    t = Tile()
    t.line(7, 24, 23, 20, 1.6, C["ivory"])
    t.circle(7, 24, 1.4, C["ivory"])
    t.circle(23, 20, 1.4, C["ivory"])
    t.circle(21, 26, 3.5, C["ivory"])
    eye(t, 20, 25.5, 0.8, C["black"])
    eye(t, 22.3, 25.5, 0.8, C["black"])
    return t


def vermin():
    t = Tile()
    t.ellipse(15, 22, 6, 3.5, C["grey"])
    t.circle(21, 21, 2.4, C["grey"])
    t.path([(9, 23), (5, 26), (3, 24)], 0.8, C["pink"])
    eye(t, 22, 20.5, 0.5)
    return t


def liquid(colour=None):
    colour = C["water"] if colour is None else colour
    t = Tile()
    t.ellipse(16, 23, 12, 4.5, colour)
    t.ellipse(13, 22, 4, 1.5, shade(colour, 1.4), clip=True)
    t.circle(24, 15, 1.5, colour)
    return t


def powder():
    t = Tile()
    t.poly([(5, 27), (12, 16), (16, 13), (20, 16), (27, 27)], C["white"])
    t.poly([(12, 16), (16, 13), (17, 20)], shade(C["white"], 0.85), clip=True)
    return t


def mechanisms():
    t = toothed_wheel()
    return t


def statue():
    t = Tile()
    t.rect(8, 24, 24, 29, C["stone"])
    t.poly([(12, 24), (20, 24), (19, 12), (13, 12)], shade(C["stone"], 1.1))
    t.circle(16, 8.5, 3.5, shade(C["stone"], 1.1))
    t.line(12.5, 13, 9, 19, 1.8, shade(C["stone"], 1.1))
    t.line(19.5, 13, 23, 9, 1.8, shade(C["stone"], 1.1))
    return t


def cage(colour):
    t = Tile()
    t.rect(6, 6, 26, 8, colour)
    t.rect(5, 26, 27, 28.5, colour)
    for x in (7, 11, 15, 19, 23, 26):
        t.line(x, 7, x, 27, 0.9, colour)
    t.path([(14, 6), (16, 3), (18, 6)], 0.8, colour)
    return t


def chain(colour, rope=False):
    t = Tile()
    if rope:
        t.path([(5, 24), (12, 12), (20, 20), (27, 8)], 2.2, C["straw"])
        for k in range(9):
            x = 6 + k * 2.5
            t.line(x, 4, x + 1.5, 30, 0.4, shade(C["straw"], 0.7), clip=True)
        return t
    for k in range(6):
        x, y = 6 + k * 4, 24 - k * 3.5
        if k % 2:
            t.ellipse(x, y, 1.2, 2.6, colour)
        else:
            t.ellipse(x, y, 2.8, 1.8, colour)
            t.ellipse(x, y, 1.4, 0.6, (0, 0, 0))
            t.px = [None if p == (0, 0, 0) else p for p in t.px]
    return t


def flask(colour, glass=False):
    t = Tile()
    t.ellipse(16, 20, 8, 8, colour)
    t.rect(13.5, 5, 18.5, 13, colour)
    t.rect(13, 3.5, 19, 6, C["wood_dark"])
    if glass:
        t.ellipse(16, 22, 7, 5, (90, 160, 210), clip=True)
    t.ellipse(13, 18, 1.8, 3.2, shade(colour, 1.3), clip=True)
    return t


def egg(size):
    t = Tile()
    r = 3.0 + size * 1.6
    t.ellipse(16, GROUND - r * 1.25, r, r * 1.25, C["cream"])
    t.ellipse(16 - r * 0.35, GROUND - r * 1.6, r * 0.3, r * 0.4, C["white"], clip=True)
    return t


def anvil():
    t = Tile()
    t.poly([(3, 10), (26, 10), (26, 14), (20, 15), (19, 21), (24, 24), (24, 27), (8, 27), (8, 24), (13, 21),
            (12, 15), (7, 14)], C["iron"])
    t.line(7, 10.7, 26, 10.7, 0.8, shade(C["iron"], 1.35), clip=True)
    return t


def millstone(quern=False):
    t = Tile()
    if quern:
        t.ellipse(16, 22, 11, 5, C["stone"])
        t.ellipse(16, 17, 11, 5, shade(C["stone"], 1.15))
        t.line(22, 16, 22, 8, 1.6, C["wood"])
        return t
    t.circle(16, 16, 12, C["stone"])
    t.circle(16, 16, 3, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    for k in range(4):
        x = 16 + [9, 0, -9, 0][k]
        y = 16 + [0, 9, 0, -9][k]
        t.line(16, 16, x, y, 0.6, shade(C["stone"], 0.7), clip=True)
    return t


def slab():
    t = Tile()
    t.poly([(6, 28), (8, 6), (24, 6), (26, 28)], C["stone"])
    t.rect(11, 10, 21, 12, shade(C["stone"], 0.75))
    return t


def crutch():
    t = Tile()
    t.line(10, 28, 20, 6, 1.6, C["wood"])
    t.line(15, 6, 25, 6, 2.4, C["leather"])
    t.line(13, 19, 18, 21, 1.4, C["wood_dark"])
    return t


def splint():
    t = Tile()
    for x in (11, 21):
        t.rect(x - 2, 5, x + 2, 27, C["wood"])
    for y in (9, 16, 23):
        t.rect(7, y, 25, y + 2, C["cream"])
    return t


def backpack():
    t = Tile()
    t.rect(8, 8, 24, 27, C["leather"])
    t.rect(8, 8, 24, 13, shade(C["leather"], 0.8))
    t.rect(14, 12, 18, 15, C["gold"])
    return t


def quiver():
    t = Tile()
    t.line(9, 27, 21, 9, 5.0, C["leather"])
    for k in range(3):
        t.line(20 + k * 1.5, 9 - k, 24 + k * 1.5, 3 - k, 0.8, C["wood"])
        t.poly([(24 + k * 1.5, 3 - k), (26 + k * 1.5, 2 - k), (25 + k * 1.5, 5 - k)], C["white"])
    return t


def pipe_section():
    t = Tile()
    t.rect(3, 11, 29, 21, C["iron"])
    t.ellipse(29, 16, 2, 5, shade(C["iron"], 0.6))
    t.line(3, 12.5, 29, 12.5, 1.0, shade(C["iron"], 1.35), clip=True)
    return t


def window():
    t = Tile()
    t.rect(6, 4, 26, 28, C["wood"])
    t.rect(8, 6, 24, 26, (150, 200, 230))
    t.line(16, 6, 16, 26, 1.2, C["wood"])
    t.line(8, 16, 24, 16, 1.2, C["wood"])
    t.line(10, 9, 14, 13, 0.7, C["white"], clip=True)
    return t


def goblet(colour=None):
    colour = C["gold"] if colour is None else colour
    t = Tile()
    t.poly([(9, 6), (23, 6), (19, 15), (13, 15)], colour)
    t.rect(15, 15, 17, 24, colour)
    t.ellipse(16, 25, 6, 2, colour)
    t.ellipse(16, 6.2, 7, 1.4, shade(colour, 0.7))
    return t


def ring():
    t = Tile()
    t.circle(16, 18, 8, C["gold"])
    t.circle(16, 18, 5.5, (0, 0, 0))
    t.px = [None if p == (0, 0, 0) else p for p in t.px]
    t.poly([(13, 10), (19, 10), (16, 5)], (220, 60, 90))
    return t


def crown():
    t = Tile()
    t.poly([(5, 24), (5, 10), (10, 17), (16, 8), (22, 17), (27, 10), (27, 24)], C["gold"])
    for x in (10, 16, 22):
        t.circle(x, 20.5, 1.4, C["red"])
    return t


def amulet():
    t = Tile()
    t.path([(7, 5), (10, 15), (16, 19), (22, 15), (25, 5)], 0.8, C["gold"])
    t.circle(16, 22, 4.5, C["gold"])
    t.circle(16, 22, 2.5, (60, 140, 220))
    return t


def figurine():
    t = Tile()
    t.rect(10, 24, 22, 28, C["stone"])
    t.ellipse(16, 18, 4, 6, C["ivory"])
    t.circle(16, 10, 3, C["ivory"])
    return t


def instrument_drum():
    return drum()


def furniture_chair():
    t = Tile()
    t.rect(9, 3, 12, 28, C["wood"])
    t.rect(9, 16, 24, 19, C["wood"])
    t.rect(21, 19, 24, 28, C["wood_dark"])
    t.rect(12, 19, 14, 28, C["wood_dark"])
    t.rect(12, 6, 12.1, 6.1, C["wood"])
    return t


def furniture_table():
    t = Tile()
    t.rect(3, 11, 29, 15, C["wood"])
    t.rect(5, 15, 8, 28, C["wood_dark"])
    t.rect(24, 15, 27, 28, C["wood_dark"])
    t.line(3, 11.6, 29, 11.6, 0.6, shade(C["wood"], 1.3), clip=True)
    return t


def furniture_bed():
    t = Tile()
    t.rect(3, 16, 29, 24, C["wood"])
    t.rect(3, 9, 7, 28, C["wood_dark"])
    t.rect(26, 13, 29, 28, C["wood_dark"])
    t.rect(7, 13, 26, 18, C["cloth_blue"])
    t.ellipse(10.5, 12.5, 3.5, 2.2, C["white"])
    return t


def furniture_box():
    t = Tile()
    t.rect(4, 12, 28, 27, C["wood"])
    t.rect(3, 9, 29, 13, C["wood_dark"])
    t.rect(14, 12, 18, 16, C["gold"])
    return t


def furniture_cabinet():
    t = Tile()
    t.rect(6, 3, 26, 29, C["wood"])
    t.line(16, 4, 16, 28, 0.8, C["wood_dark"])
    t.circle(14, 16, 0.9, C["gold"])
    t.circle(18, 16, 0.9, C["gold"])
    return t


def furniture_door():
    t = Tile()
    t.rect(6, 2, 26, 30, C["wood"])
    for x in (11, 16, 21):
        t.line(x, 2, x, 30, 0.5, C["wood_dark"], clip=True)
    t.rect(6, 8, 26, 10, C["iron"], clip=True)
    t.rect(6, 22, 26, 24, C["iron"], clip=True)
    t.circle(22, 16, 1.2, C["iron"])
    return t


def missing():
    t = Tile()
    t.rect(4, 4, 28, 28, (200, 40, 160))
    t.path([(11, 11), (13, 7.5), (19, 7.5), (21, 11), (16, 15), (16, 19)], 2.6, C["white"], clip=True)
    t.circle(16, 24, 1.6, C["white"], clip=True)
    return t


def keyed(draw, base, *others):
    """The drawing with the named colours of C painted as the material: `base`
    in the material's own colour, each of `others` in the material's shade as
    light or dark as it is beside `base`."""
    def run():
        saved = dict(C)
        level = float(sum(saved[base]))
        C[base] = Mat(saved[base])
        for name in others:
            C[name] = Mat(saved[name], sum(saved[name]) / level)
        try:
            return draw()
        finally:
            C.clear()
            C.update(saved)
    return run


WOOD = ("wood", "wood_dark", "tan")

# The colours that are the item's material in each picture whose item kind the
# game tints by material; the other pictures (and every other colour) are
# drawn as they are.
MATERIAL_PARTS = {
    "ITEM_WEAPON": ("steel",), "ITEM_ARMOR": ("iron",), "ITEM_PANTS": ("brown",), "ITEM_HELM": ("iron",),
    "ITEM_GLOVES": ("leather",), "ITEM_SHOES": ("leather",), "ITEM_SHIELD": WOOD, "ITEM_TRAP_COMPONENT": ("iron",),
    "ITEM_TOY": WOOD, "ITEM_TOOL": WOOD, "ITEM_GENERATED_TOOL": ("stone",), "ITEM_WOOD": WOOD,
    "ITEM_ROCK": ("stone",), "ITEM_BARS": ("iron",), "ITEM_BLOCKS": ("stone",), "ITEM_THREAD": ("cream",),
    "ITEM_CLOTH": ("cloth",), "ITEM_SHEET": ("cream",), "ITEM_TANNED_SKIN": ("leather",), "ITEM_BAG": ("cream",),
    "ITEM_BIN": WOOD, "ITEM_BARREL_WOOD": WOOD, "ITEM_BARREL_METAL": ("iron",), "ITEM_BUCKET": WOOD,
    "ITEM_COINS_SINGLE": ("gold",), "ITEM_COINS_PILE_1": ("gold",), "ITEM_COINS_PILE_2": ("gold",),
    "ITEM_COINS_PILE_4": ("gold",), "ITEM_COINS_PILE_3": ("gold",), "ITEM_LIQUID": ("water",),
    "ITEM_POWDER": ("white",), "ITEM_MECHANISMS": ("iron",), "ITEM_STATUE": ("stone",),
    "ITEM_STATUE_ITEM": ("stone",), "ITEM_CAGE_WOOD": ("wood",), "ITEM_CAGE_METAL": ("iron",),
    "ITEM_CHAIN_METAL": ("iron",), "ITEM_CHAIN_ROPE": ("straw",), "ITEM_FLASK_METAL": ("iron",),
    "ITEM_FLASK_LEATHER": ("leather",), "ITEM_BOOK_WOOD": ("wood",), "ITEM_BOOK_METAL": ("iron",),
    "ITEM_BOOK_STONE": ("stone",), "ITEM_ANVIL": ("iron",), "ITEM_SLAB_BLANK": ("stone",),
    "ITEM_CRUTCH": WOOD, "ITEM_SPLINT": WOOD, "ITEM_BACKPACK": ("leather",), "ITEM_QUIVER": ("leather",),
    "ITEM_PIPE_SECTION": ("iron",), "ITEM_GOBLET_METAL": ("gold",), "ITEM_GOBLET_WOOD": ("wood",),
    "ITEM_GOBLET_STONE": ("stone",), "ITEM_RING_METAL": ("gold",), "ITEM_CROWN_METAL": ("gold",),
    "ITEM_AMULET_METAL": ("gold",), "ITEM_FIGURINE_METAL": ("ivory",), "ITEM_CHAIR": WOOD, "ITEM_TABLE": WOOD,
    "ITEM_BOX": WOOD, "ITEM_CABINET": WOOD, "ITEM_DOOR_WOOD": WOOD,
}


# The named item tiles (TILE_GRAPHICS), in page order; a tuple adds the
# token's fields.
NAMED_ITEMS = [
    ("MISSING_ITEM", missing), ("MISSING_CREATURE", missing),
    ("ITEM_WEAPON", sword), ("ITEM_ARMOR", lambda: armour_shirt(C["iron"], rings=True)),
    ("ITEM_PANTS", lambda: trousers(C["brown"])), ("ITEM_HELM", lambda: helm(C["iron"])),
    ("ITEM_GLOVES", lambda: glove(C["leather"])), ("ITEM_SHOES", lambda: boot(C["leather"])),
    ("ITEM_SHIELD", lambda: shield(C["wood"], C["iron"])), ("ITEM_AMMO", ammo_bundle),
    ("ITEM_BALLISTA_ARROW", great_bolt), ("ITEM_BALLISTA_ARROWHEAD", lambda: cut_gems(C["iron"], large=True)),
    ("ITEM_TRAP_COMPONENT", toothed_wheel), ("ITEM_TOY", spinning_top), ("ITEM_TOOL", lambda: pot(C["wood"], lid=True)),
    ("ITEM_GENERATED_TOOL", lambda: pot(C["stone"], lid=True, wide=False)),
    ("ITEM_WOOD", logs), ("ITEM_BOULDER", boulder), ("ITEM_ROCK", lambda: boulder(small=True)),
    ("ITEM_ROUGH_GEM", rough_gem), ("ITEM_GEMS", lambda: cut_gems(Mat((220, 60, 90)))),
    ("ITEM_LARGE_GEM", lambda: cut_gems(Mat((220, 60, 90)), large=True)),
    ("ITEM_BARS", bars), ("ITEM_BARS_SOAP", lambda: bars((230, 226, 200), soap=True)), ("ITEM_BLOCKS", blocks),
    ("ITEM_BRANCH", branch), ("ITEM_MEAT", meat), ("ITEM_FISH", lambda: fish(C["silver"], fin=C["slate"])),
    ("ITEM_PREPARED_MEAL", lambda: bowl_meal(C["chestnut"])), ("ITEM_CHEESE", cheese), ("ITEM_SEEDS", seeds),
    ("ITEM_PLANT", plant), ("ITEM_ROTTEN_PLANT", lambda: plant(rotten=True)), ("ITEM_PLANT_GROWTH", fruit),
    ("ITEM_THREAD", thread), ("ITEM_CLOTH", cloth), ("ITEM_SHEET", sheet), ("ITEM_TANNED_SKIN", tanned_skin),
    ("ITEM_BAG", bag), ("ITEM_BIN", bin_), ("ITEM_BARREL_WOOD", barrel), ("ITEM_BARREL_METAL", lambda: barrel(True)),
    ("ITEM_BUCKET", bucket), ("ITEM_COINS_SINGLE", lambda: coins(1)), ("ITEM_COINS_PILE_1", lambda: coins(2)),
    ("ITEM_COINS_PILE_2", lambda: coins(3)), ("ITEM_COINS_PILE_4", lambda: coins(4)),
    ("ITEM_COINS_PILE_3", lambda: coins(5)), ("ITEM_CORPSE", corpse), ("ITEM_CORPSE_CHUNK", chunk),
    ("ITEM_REMAINS", remains), ("SKELETON", remains), ("ITEM_VERMIN", vermin), ("ITEM_LIQUID", liquid),
    ("ITEM_POWDER", powder), ("ITEM_MECHANISMS", mechanisms), ("ITEM_STATUE", statue), ("ITEM_STATUE_ITEM", statue),
    ("ITEM_CAGE_WOOD", lambda: cage(C["wood"])), ("ITEM_CAGE_METAL", lambda: cage(C["iron"])),
    ("ITEM_CAGE_GLASS", lambda: cage((150, 200, 220))), ("ITEM_CHAIN_METAL", lambda: chain(C["iron"])),
    ("ITEM_CHAIN_ROPE", lambda: chain(None, rope=True)), ("ITEM_FLASK_METAL", lambda: flask(C["iron"])),
    ("ITEM_FLASK_LEATHER", lambda: flask(C["leather"])), ("ITEM_FLASK_GLASS", lambda: flask((190, 220, 230), True)),
    ("ITEM_BOOK_WOOD", lambda: codex(C["wood"])), ("ITEM_BOOK_METAL", lambda: codex(C["iron"])),
    ("ITEM_BOOK_STONE", lambda: codex(C["stone"])), ("ITEM_BOOK_GLASS", lambda: codex((150, 200, 220))),
    ("ITEM_EGG_SIZE1", lambda: egg(1)), ("ITEM_EGG_SIZE2", lambda: egg(2)), ("ITEM_EGG_SIZE3", lambda: egg(3)),
    ("ITEM_EGG_SIZE4", lambda: egg(4)), ("ITEM_ANVIL", anvil), ("ITEM_QUERN", lambda: millstone(quern=True)),
    ("ITEM_MILLSTONE", millstone), ("ITEM_SLAB_BLANK", slab), ("ITEM_CRUTCH", crutch), ("ITEM_SPLINT", splint),
    ("ITEM_BACKPACK", backpack), ("ITEM_QUIVER", quiver), ("ITEM_PIPE_SECTION", pipe_section),
    ("ITEM_WINDOW_GLASS", window), ("ITEM_GOBLET_METAL", goblet), ("ITEM_GOBLET_WOOD", lambda: goblet(C["wood"])),
    ("ITEM_GOBLET_STONE", lambda: goblet(C["stone"])), ("ITEM_RING_METAL", ring), ("ITEM_CROWN_METAL", crown),
    ("ITEM_AMULET_METAL", amulet), ("ITEM_FIGURINE_METAL", figurine),
    ("ITEM_INSTRUMENT_PERCUSSION_HANDHELD", drum), ("ITEM_INSTRUMENT_STRINGED_HANDHELD", box_lyre),
    ("ITEM_INSTRUMENT_WIND_HANDHELD", reed_tube), ("ITEM_CHAIR", furniture_chair), ("ITEM_TABLE", furniture_table),
    ("ITEM_BED", furniture_bed), ("ITEM_BOX", furniture_box), ("ITEM_CABINET", furniture_cabinet),
    ("ITEM_DOOR_WOOD", furniture_door),
]

# The pictures of the shipped item definitions: (graphics tag, definition) ->
# drawing. Weapons take WEAPON_GRAPHICS_MATERIAL and _DEFAULT; tools
# TOOL_GRAPHICS; ammunition its straight picture.
SUBTYPE_ITEMS = {
    "ITEM_WEAPON_HATCHET": axe,
    "ITEM_WEAPON_BROADBLADE": lambda: sword(broad=True),
    "ITEM_WEAPON_FLANGED_CLUB": club,
    "ITEM_WEAPON_STABBING_KNIFE": knife,
    "ITEM_WEAPON_BOAR_SPEAR": lambda: spear(wings=True),
    "ITEM_WEAPON_RAM_MAUL": maul,
    "ITEM_WEAPON_STOCKBOW": lambda: bow(crossbow=True),
    "ITEM_WEAPON_HUNTING_BOW": bow,
    "ITEM_WEAPON_WOODEN_PRACTICE_BLADE": lambda: sword(blade=C["wood"], guard=C["wood_dark"]),
    "ITEM_ARMOR_PADDED_JACK": lambda: armour_shirt(C["cream"], plates=True),
    "ITEM_ARMOR_RING_SHIRT": lambda: armour_shirt(C["iron"], rings=True),
    "ITEM_ARMOR_PLATED_COAT": lambda: armour_shirt(C["steel"], plates=True),
    "ITEM_ARMOR_SMOCK": lambda: armour_shirt(C["cloth_green"]),
    "ITEM_PANTS_BREECHES": lambda: trousers(C["brown"]),
    "ITEM_PANTS_RING_CHAUSSES": lambda: trousers(C["iron"], rings=True),
    "ITEM_GLOVES_WORK_MITTENS": lambda: glove(C["leather"]),
    "ITEM_GLOVES_SPLINT_GAUNTLETS": lambda: glove(C["steel"], plates=True),
    "ITEM_SHOES_WALKING_BOOTS": lambda: boot(C["leather"]),
    "ITEM_SHOES_IRONSHOD_BOOTS": lambda: boot(C["leather"], iron=True),
    "ITEM_HELM_HOOD": lambda: helm(C["cloth_green"], hood=True),
    "ITEM_HELM_KETTLE_HAT": lambda: helm(C["iron"]),
    "ITEM_SHIELD_TARGE": lambda: shield(C["leather"], C["iron"]),
    "ITEM_SHIELD_TOWER_BOARD": lambda: shield(C["wood"], C["iron"], tower=True),
    "ITEM_FOOD_POTTAGE": lambda: bowl_meal(C["ochre"]),
    "ITEM_FOOD_PIE": lambda: bowl_meal(None, pie=True),
    "ITEM_FOOD_FEAST_PLATTER": lambda: bowl_meal(None, platter=True),
    "ITEM_TOOL_STOCKPOT": lambda: pot(C["iron"], lid=True),
    "ITEM_TOOL_LADLE": ladle,
    "ITEM_TOOL_CARVING_BLADE": knife,
    "ITEM_TOOL_MORTAR": mortar,
    "ITEM_TOOL_PESTLE": pestle,
    "ITEM_TOOL_STORAGE_CROCK": lambda: pot((170, 110, 80), lid=True, wide=False),
    "ITEM_TOOL_SKEP": skep,
    "ITEM_TOOL_ROOST_BOX": roost_box,
    "ITEM_TOOL_HANDCART": handcart,
    "ITEM_TOOL_SCROLL_CASE": scroll_case,
    "ITEM_TOOL_CODEX": codex,
    "ITEM_TOOL_RACK_SHELF": rack,
    "ITEM_TOOL_KNUCKLEBONES": knucklebones,
    "ITEM_TOOL_OFFERING_BOWL": offering_bowl,
    "ITEM_TOOL_DRUM_FRAME": lambda: drum(frame_only=True),
    "ITEM_TOOL_DRUM_SKIN": lambda: drum(skin_only=True),
    "ITEM_TOOL_GUT_STRING": gut_string,
    "ITEM_TOOL_SOUNDBOX": soundbox,
    "ITEM_TOOL_REED_TUBE": lambda: reed_tube(holes=False),
    "ITEM_TOY_SPINNING_TOP": spinning_top,
    "ITEM_TOY_RAG_DOLL": rag_doll,
    "ITEM_TOY_PEG_PUZZLE": peg_puzzle,
    "ITEM_TOY_TOY_SLED": toy_sled,
    "ITEM_TRAPCOMP_TOOTHED_WHEEL": toothed_wheel,
    "ITEM_TRAPCOMP_SPIKED_LOG": spiked_log,
    "ITEM_TRAPCOMP_CORKSCREW": corkscrew,
    "ITEM_AMMO_QUARRELS": lambda: ammo_bundle(fletch=C["leather"]),
    "ITEM_AMMO_SHAFTS": ammo_bundle,
    "ITEM_AMMO_SLING_SHOT": sling_shot,
    "ITEM_SIEGEAMMO_GREAT_BOLT": great_bolt,
    "ITEM_SIEGEAMMO_STONE_BALL": stone_ball,
}

# The material colours of the definitions' pictures: by definition where the
# picture says, else by kind; food is drawn as it is.
SUBTYPE_MATERIAL_PARTS = {
    "ITEM_WEAPON_WOODEN_PRACTICE_BLADE": WOOD, "ITEM_WEAPON_STOCKBOW": WOOD, "ITEM_WEAPON_HUNTING_BOW": WOOD,
    "ITEM_ARMOR_PADDED_JACK": ("cream",), "ITEM_ARMOR_RING_SHIRT": ("iron",), "ITEM_ARMOR_PLATED_COAT": ("steel",),
    "ITEM_ARMOR_SMOCK": ("cloth_green",), "ITEM_PANTS_BREECHES": ("brown",), "ITEM_PANTS_RING_CHAUSSES": ("iron",),
    "ITEM_GLOVES_SPLINT_GAUNTLETS": ("steel",), "ITEM_HELM_HOOD": ("cloth_green",), "ITEM_HELM_KETTLE_HAT": ("iron",),
    "ITEM_SHIELD_TARGE": ("leather",), "ITEM_TOOL_STOCKPOT": ("iron",), "ITEM_TOOL_CARVING_BLADE": ("steel",),
    "ITEM_TOOL_MORTAR": ("stone",), "ITEM_TOOL_PESTLE": ("stone",), "ITEM_TOOL_SKEP": ("straw",),
    "ITEM_TOOL_SCROLL_CASE": ("leather",), "ITEM_TOOL_CODEX": ("leather",), "ITEM_TOOL_KNUCKLEBONES": ("ivory",),
    "ITEM_TOOL_OFFERING_BOWL": ("gold",), "ITEM_TOOL_GUT_STRING": ("cream",), "ITEM_TOY_RAG_DOLL": ("cloth",),
    "ITEM_TRAPCOMP_TOOTHED_WHEEL": ("steel", "iron"), "ITEM_TRAPCOMP_SPIKED_LOG": ("steel",),
    "ITEM_TRAPCOMP_CORKSCREW": ("steel",),
}
KIND_MATERIAL_PARTS = {
    "WEAPON": ("steel", "iron"), "ARMOR": ("iron",), "PANTS": ("brown",), "GLOVES": ("leather",),
    "SHOES": ("leather",), "HELM": ("iron",), "SHIELD": WOOD, "TOOL": WOOD, "TOY": WOOD, "TRAPCOMP": ("steel",),
}


# The graphics tag of the kinds whose definitions take one tile line each
# (instruments have no tag of their own: the named ITEM_INSTRUMENT_* tiles
# show them).
KIND_TAGS = {
    "ARMOR": "ARMOR_GRAPHICS", "PANTS": "PANTS_GRAPHICS", "GLOVES": "GLOVES_GRAPHICS", "SHOES": "SHOES_GRAPHICS",
    "HELM": "HELM_GRAPHICS", "SHIELD": "SHIELD_GRAPHICS", "FOOD": "FOOD_GRAPHICS",
}


# ---------------------------------------------------------------------------
# The shipped definitions.

def shipped_creatures(vanilla):
    """(token, caste tokens, small) of every creature, in file order."""
    out = []
    folder = os.path.join(vanilla, "vanilla_creatures", "objects")
    for name in sorted(os.listdir(folder)):
        if not name.startswith("creature_") or not name.endswith(".txt"):
            continue
        current = None
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                for tag in re.findall(r"\[([^\]]*)\]", line):
                    words = tag.split(":")
                    if words[0] == "CREATURE" and len(words) > 1:
                        current = [words[1], [], False]
                        out.append(current)
                    elif current and words[0] == "CASTE" and len(words) > 1:
                        current[1].append(words[1])
                    elif current and words[0] in ("SMALL_RACE", "VERMIN_GROUNDER", "VERMIN_SOIL", "VERMIN_FISH",
                                                  "VERMIN_EATER", "VERMIN_ROTTER", "VERMIN_SOIL_COLONY",
                                                  "VERMIN_HATEABLE"):
                        current[2] = True
    return [tuple(c) for c in out]


def shipped_items(vanilla):
    """(kind, token) of every item definition, in file order."""
    out = []
    folder = os.path.join(vanilla, "vanilla_items", "objects")
    for name in sorted(os.listdir(folder)):
        if not name.startswith("item_") or not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for tag in re.findall(r"\[ITEM_([A-Z]+):([A-Z0-9_]+)\]", f.read()):
                out.append(tag)
    return out


# A missile's picture serves it lying (north-west) and in flight (north),
# plain and wooden alike.
MISSILE_NAMES = ["STRAIGHT_DEFAULT", "DIAGONAL_DEFAULT", "STRAIGHT_WOOD", "DIAGONAL_WOOD"]


# ---------------------------------------------------------------------------
# Writing.

COLUMNS = 8


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)


def tile_page_text(file_stem, token, image, rows):
    return "\n".join([
        file_stem, "", "[OBJECT:TILE_PAGE]", "",
        "[TILE_PAGE:%s]" % token,
        "\t[FILE:%s]" % image,
        "\t[TILE_DIM:%d:%d]" % (TILE, TILE),
        "\t[PAGE_DIM_PIXELS:%d:%d]" % (COLUMNS * TILE, rows * TILE),
        "",
    ])


HEADER = "Generated by tools/gen_vanilla_graphics.py; edit the generator, not this file."


def shipped_colours(vanilla):
    """(token, (r, g, b)) of every colour descriptor, in file order."""
    out = []
    folder = os.path.join(vanilla, "vanilla_descriptors", "objects")
    for name in sorted(os.listdir(folder)):
        if not name.startswith("descriptor_color") or not name.endswith(".txt"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for token, r, g, b in re.findall(r"\[COLOR:([A-Z0-9_]+)\][^\n]*?\[RGB:(\d+):(\d+):(\d+)\]", f.read()):
                out.append((token, (int(r), int(g), int(b))))
    return out


def write_default_palette(vanilla):
    """The DEFAULT palette: row 0 the key greys, then one row per colour
    descriptor with the colour's shade for each key."""
    colours = shipped_colours(vanilla)
    rows = [b"".join(bytes(g + (255,)) for g in KEY_GREYS)]
    lines = ["palette_default", "", HEADER, "", "[OBJECT:PALETTE]", "",
             "[PALETTE:DEFAULT]", "\t[FILE:images/palette_default.png]", "\t[PALETTE_DEFAULT:0]"]
    for k, (token, rgb) in enumerate(colours):
        rows.append(b"".join(bytes(shade(rgb, key_factor(j)) + (255,)) for j in range(KEY_COUNT)))
        lines.append("\t[PALETTE_COLOR:%s:%d]" % (token, k + 1))
    lines.append("")
    base = os.path.join(vanilla, "vanilla_descriptors_graphics", "graphics")
    write(os.path.join(base, "images", "palette_default.png"), png_bytes(KEY_COUNT, len(rows), rows))
    write(os.path.join(base, "palette_default.txt"), "\n".join(lines))


# ---------------------------------------------------------------------------
# Plants: the standard shrub and sapling, and the standard tree pieces seen
# from above. The wooden pieces are painted in the key greys, so the game
# tints them with each tree's wood; the mushroom caps keep their own colours.
# A piece's name tells its shape: upper-case sides are where the trunk or
# branch itself runs on, lower-case ones where a thinner part joins it.

SIDE_ENDS = {"N": (16.0, 0.0), "S": (16.0, 32.0), "W": (0.0, 16.0), "E": (32.0, 16.0)}
BARK = Mat((128, 128, 128))
BARK_DARK = shade(BARK, 0.78)
BARK_LIGHT = shade(BARK, 1.2)
CAP = (150, 92, 120)
CAP_DARK = (104, 60, 86)
CAP_SPOT = (226, 212, 196)


def shrub():
    t = Tile()
    for cx, cy, r, c in ((16, 20, 9, (52, 110, 44)), (10, 17, 6, (60, 124, 50)), (22, 16, 6.5, (66, 132, 52)),
                         (16, 12, 6, (74, 142, 58))):
        t.circle(cx, cy, r, c)
    for cx, cy in ((12, 20), (19, 22), (20, 13), (13, 13)):
        t.circle(cx, cy, 1.2, (40, 86, 34))
    return t


def sapling():
    t = Tile()
    t.line(16, 28, 16, 12, 2.0, (110, 80, 50))
    t.line(16, 20, 10, 15, 1.2, (110, 80, 50))
    t.line(16, 17, 22, 12, 1.2, (110, 80, 50))
    for cx, cy in ((10, 14), (22, 11), (16, 10)):
        t.ellipse(cx, cy, 3.2, 2.2, (82, 150, 60))
    return t


def letters_after(name, stem):
    rest = name[len(stem):].lstrip("_")
    upper = rest.split("_")[0] if rest and rest[0].isupper() else ""
    lower = rest.split("_")[-1] if rest and rest[-1].islower() else ""
    return upper, lower


def wood_arms(t, sides, width, colour):
    for side in sides:
        x, y = SIDE_ENDS[side.upper()]
        t.line(16, 16, x, y, width, colour)


def trunk_piece(name):
    """TREE_TRUNK_<sides>[_<joins>]: a trunk running on to the named sides."""
    t = Tile()
    upper, lower = letters_after(name, "TREE_TRUNK")
    wood_arms(t, upper, 12, BARK)
    wood_arms(t, lower, 5, BARK_DARK)
    t.circle(16, 16, 7.5, BARK)
    t.circle(16, 16, 4.5, BARK_LIGHT)
    t.circle(16, 16, 1.6, BARK_DARK)
    return t


def thick_side(side):
    t = Tile()
    box = {"N": (0, 7, 32, 32), "S": (0, 0, 32, 25), "W": (7, 0, 32, 32), "E": (0, 0, 25, 32)}[side]
    t.rect(*box, BARK)
    for k in range(3):
        t.line(4 + 10 * k, 2, 8 + 10 * k, 30, 0.8, BARK_DARK, clip=True)
    return t


def thick_corner(side):
    t = Tile()
    cx = 32.0 if "W" in side else 0.0
    cy = 32.0 if "N" in side else 0.0
    t.circle(cx, cy, 26, BARK)
    t.circle(cx, cy, 14, BARK_LIGHT, clip=True)
    return t


def thick_interior():
    t = Tile()
    t.rect(0, 0, 32, 32, BARK)
    for r in (6, 11):
        t.ellipse(16, 16, r, r * 0.8, BARK_LIGHT if r == 6 else BARK_DARK, clip=True)
    t.circle(16, 16, 2, BARK_DARK, clip=True)
    return t


def heavy_branch(name):
    t = Tile()
    upper, lower = letters_after(name, "TREE_HEAVY_BRANCH")
    wood_arms(t, upper, 7, BARK)
    wood_arms(t, lower, 4, BARK_DARK)
    t.circle(16, 16, 4.5, BARK)
    t.circle(16, 16, 2, BARK_LIGHT)
    return t


def light_branch(name):
    t = Tile()
    sides = name[len("TREE_BRANCH"):].lstrip("_")
    wood_arms(t, sides, 3, BARK)
    t.circle(16, 16, 2.2, BARK_DARK)
    return t


def trunk_slope(name):
    t = Tile()
    rest = name[len("TREE_TRUNK_SLOPE"):].lstrip("_")
    if rest.startswith("TO_"):
        x, y = SIDE_ENDS[rest[3:]]
        t.poly([(16 + (16 - y) * 0.45, 16 + (x - 16) * 0.45), (x, y), (16 - (16 - y) * 0.45, 16 - (x - 16) * 0.45)],
               BARK_DARK)
    elif rest != "TOP":
        for side in rest:
            x, y = SIDE_ENDS[side]
            t.line(16, 16, x, y, 9, BARK_DARK)
            t.line(16, 16, (16 + x) / 2, (16 + y) / 2, 11, BARK)
    t.circle(16, 16, 7, BARK)
    t.circle(16, 16, 3.5, BARK_LIGHT)
    return t


TWIG_SIDES = {"FULL_N": "NWE", "FULL_S": "SWE", "FULL_W": "NSW", "FULL_E": "NSE", "FULL_NW": "NW", "FULL_NE": "NE",
              "FULL_SW": "SW", "FULL_SE": "SE"}


def leafless_twigs(name):
    t = Tile()
    rest = name[len("TREE_LEAFLESS_TWIGS"):].lstrip("_")
    sides = TWIG_SIDES.get(rest, rest)
    for side in sides:
        x, y = SIDE_ENDS[side]
        mx, my = (16 + x) / 2, (16 + y) / 2
        t.line(16, 16, x, y, 1.3, BARK)
        # A fork on each twig, across its way.
        dx, dy = (y - 16) * 0.25, (16 - x) * 0.25
        t.line(mx, my, mx + dx + (x - 16) * 0.3, my + dy + (y - 16) * 0.3, 1.0, BARK_LIGHT)
        t.line(mx, my, mx - dx + (x - 16) * 0.3, my - dy + (y - 16) * 0.3, 1.0, BARK_LIGHT)
    if rest.startswith("FULL"):
        for cx, cy in ((9, 9), (23, 9), (9, 23), (23, 23)):
            t.line(16, 16, cx, cy, 1.0, BARK_LIGHT)
    t.circle(16, 16, 1.6, BARK)
    return t


def cap_piece(name):
    t = Tile()
    rest = name[len("TREE_CAP_"):]
    if rest == "PILLAR":
        t.circle(16, 16, 8, CAP_DARK)
        t.circle(16, 16, 5, CAP)
        return t
    t.rect(0, 0, 32, 32, CAP)
    if rest.startswith("WALL_THICK_"):
        sides = rest[len("WALL_THICK_"):]
    elif rest.startswith("WALL_") or rest.startswith("RAMP_"):
        sides = rest[5:].replace("_", "")
    else:
        sides = ""
    for side in sides:
        box = {"N": (0, 0, 32, 4), "S": (0, 28, 32, 32), "W": (0, 0, 4, 32), "E": (28, 0, 32, 32)}[side]
        t.rect(*box, CAP_DARK)
    if rest.startswith("RAMP"):
        t.poly([(16, 8), (24, 20), (8, 20)], CAP_DARK)
    if rest.startswith("FLOOR_") or rest == "THICK_INTERIOR":
        seed = int(rest[-1]) if rest[-1].isdigit() else 0
        for k in range(4):
            t.circle(6 + (k * 7 + seed * 5) % 20, 6 + (k * 11 + seed * 3) % 20, 1.8, CAP_SPOT)
    return t


def tree_piece(name):
    if name == "TREE_TRUNK_PILLAR":
        return trunk_piece("TREE_TRUNK")
    if name == "TREE_TRUNK_THICK_INTERIOR":
        return thick_interior()
    if name.startswith("TREE_TRUNK_THICK_"):
        side = name[len("TREE_TRUNK_THICK_"):]
        return thick_side(side) if len(side) == 1 else thick_corner(side)
    if name.startswith("TREE_TRUNK_SLOPE"):
        return trunk_slope(name)
    if name.startswith("TREE_TRUNK"):
        return trunk_piece(name)
    if name.startswith("TREE_HEAVY_BRANCH"):
        return heavy_branch(name)
    if name.startswith("TREE_BRANCH"):
        return light_branch(name)
    if name.startswith("TREE_LEAFLESS_TWIGS"):
        return leafless_twigs(name)
    if name.startswith("TREE_CAP_"):
        return cap_piece(name)
    return None


def tree_piece_names():
    """The standard tree's pieces that the map draws without leaves, in the
    order of the tree set: the wooden parts and bare twigs, then the caps."""
    sys.path.insert(0, HERE)
    import texture_tokens_data as data
    return [n for n in data.TREE_COMMON[:216]] + list(data.TREE_CAPS)


def write_plants(vanilla):
    tiles, lines = [], ["graphics_plants", "", HEADER, "", "[OBJECT:GRAPHICS]", ""]

    def place(tile):
        k = len(tiles)
        tiles.append(tile.finish())
        return "VANILLA_PLANTS:%d:%d" % (k % COLUMNS, k // COLUMNS)

    lines.append("[TILE_GRAPHICS:%s:SHRUB]" % place(shrub()))
    lines.append("[TILE_GRAPHICS:%s:SAPLING]" % place(sapling()))
    for name in tree_piece_names():
        lines.append("[TILE_GRAPHICS:%s:%s]" % (place(tree_piece(name)), name))
    lines.append("")
    sys.path.insert(0, HERE)
    import texture_tokens_data as data
    import vanilla_foliage_art as foliage
    kit = sys.modules[__name__]
    foliage.write_leaves(kit, place, lines, data.TREE_VARIANT_BASES)
    foliage.write_tree_growths(vanilla, lines)
    foliage.write_small_plants(kit, place, lines, vanilla)
    png, rows = page_png(tiles, COLUMNS)
    base = os.path.join(vanilla, "vanilla_plants_graphics", "graphics")
    write(os.path.join(base, "images", "plants.png"), png)
    write(os.path.join(base, "tile_page_plants.txt"),
          tile_page_text("tile_page_plants", "VANILLA_PLANTS", "images/plants.png", rows))
    write(os.path.join(base, "graphics_plants.txt"), "\n".join(lines))

    # Brooks and rivers, on a page of their own.
    tiles, lines = [], ["graphics_water", "", HEADER, "", "[OBJECT:GRAPHICS]", ""]

    def place_water(tile):
        k = len(tiles)
        tiles.append(tile.finish())
        return "VANILLA_WATER:%d:%d" % (k % COLUMNS, k // COLUMNS)

    foliage.write_water(place_water, lines)
    png, rows = page_png(tiles, COLUMNS)
    write(os.path.join(base, "images", "water.png"), png)
    write(os.path.join(base, "tile_page_water.txt"),
          tile_page_text("tile_page_water", "VANILLA_WATER", "images/water.png", rows))
    write(os.path.join(base, "graphics_water.txt"), "\n".join(lines))


def main():
    vanilla = sys.argv[1] if len(sys.argv) > 1 else VANILLA
    creatures = shipped_creatures(vanilla)
    items = shipped_items(vanilla)
    missing = [c[0] for c in creatures if c[0] not in CREATURES]
    missing += [t for kind, t in items if kind != "INSTRUMENT" and t not in SUBTYPE_ITEMS]
    if missing:
        sys.exit("gen_vanilla_graphics: no picture for " + ", ".join(missing))

    # Creatures.
    tiles, lines = [], ["graphics_creatures", "", HEADER, "", "[OBJECT:GRAPHICS]", ""]
    for token, castes, small in creatures:
        k = len(tiles)
        tiles.append(CREATURES[token]().finish())
        where = "VANILLA_CREATURES:%d:%d" % (k % COLUMNS, k // COLUMNS)
        lines.append("[CREATURE_GRAPHICS:%s]" % token)
        lines.append("\t[DEFAULT:%s:AS_IS]" % where)
        if small:
            lines.append("\t[VERMIN:%s]" % where)
        lines.append("")
        if token in FEMALE_CASTES and "FEMALE" in castes:
            k = len(tiles)
            tiles.append(FEMALE_CASTES[token]().finish())
            lines.append("[CREATURE_CASTE_GRAPHICS:%s:FEMALE]" % token)
            lines.append("\t[DEFAULT:VANILLA_CREATURES:%d:%d:AS_IS]" % (k % COLUMNS, k // COLUMNS))
            lines.append("")
    png, rows = page_png(tiles, COLUMNS)
    base = os.path.join(vanilla, "vanilla_creatures_graphics", "graphics")
    write(os.path.join(base, "images", "creatures.png"), png)
    write(os.path.join(base, "tile_page_creatures.txt"),
          tile_page_text("tile_page_creatures", "VANILLA_CREATURES", "images/creatures.png", rows))
    write(os.path.join(base, "graphics_creatures.txt"), "\n".join(lines))

    # Items: the named tiles, then the definitions' own.
    tiles, lines = [], ["graphics_items", "", HEADER, "", "[OBJECT:GRAPHICS]", ""]

    def place(draw):
        k = len(tiles)
        tiles.append(draw().finish())
        return "VANILLA_ITEMS:%d:%d" % (k % COLUMNS, k // COLUMNS)

    for entry in NAMED_ITEMS:
        name, draw = entry[0], entry[1]
        if name in MATERIAL_PARTS:
            draw = keyed(draw, *MATERIAL_PARTS[name])
        lines.append("[TILE_GRAPHICS:%s:%s]" % (place(draw), name))
    lines.append("")
    for kind, token in items:
        if kind == "INSTRUMENT":
            continue
        draw = SUBTYPE_ITEMS[token]
        parts = SUBTYPE_MATERIAL_PARTS.get(token, KIND_MATERIAL_PARTS.get(kind))
        where = place(keyed(draw, *parts) if parts else draw)
        if kind == "WEAPON":
            lines += ["[WEAPON_GRAPHICS:%s]" % token, "\t[WEAPON_GRAPHICS_DEFAULT:%s]" % where,
                      "\t[WEAPON_GRAPHICS_MATERIAL:%s]" % where]
        elif kind == "TOOL":
            lines.append("[TOOL_GRAPHICS:%s:%s]" % (where, token))
        elif kind == "TOY":
            lines.append("[TOY_GRAPHICS:%s:%s:WOOD]" % (where, token))
        elif kind == "TRAPCOMP":
            lines.append("[TRAPCOMP_GRAPHICS:%s:%s]" % (where, token))
        elif kind == "AMMO":
            lines.append("[AMMO_GRAPHICS:%s]" % token)
            lines += ["\t[AMMO_GRAPHICS_%s:%s]" % (n, where) for n in MISSILE_NAMES]
        elif kind == "SIEGEAMMO":
            lines.append("[SIEGEAMMO_GRAPHICS:%s]" % token)
            lines += ["\t[SIEGEAMMO_GRAPHICS_%s:%s]" % (n, where) for n in MISSILE_NAMES]
        else:
            lines.append("[%s:%s:%s]" % (KIND_TAGS[kind], where, token))
    lines.append("")
    png, rows = page_png(tiles, COLUMNS)
    base = os.path.join(vanilla, "vanilla_items_graphics", "graphics")
    write(os.path.join(base, "images", "items.png"), png)
    write(os.path.join(base, "tile_page_items.txt"),
          tile_page_text("tile_page_items", "VANILLA_ITEMS", "images/items.png", rows))
    write(os.path.join(base, "graphics_items.txt"), "\n".join(lines))

    write_default_palette(vanilla)
    write_plants(vanilla)


if __name__ == "__main__":
    main()
