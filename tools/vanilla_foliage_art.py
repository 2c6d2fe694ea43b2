"""The standard tree's leaves and the brooks and rivers seen from above, for
tools/gen_vanilla_graphics.py, which hands in its drawing kit (`kit`: the
Tile class, the material colour `Mat` and `shade`).

Leaves: every leafy twig and over-leaf piece in summer green, its three
autumn shades (yellow, red, dark red), and its fruit (berries, round fruit,
cones) and flower (blossoms, catkins) prints. The prints are painted in the
key greys, so the game tints them with the growth's own colour, and they
sit only where the piece has leaves.

Water: the brook and river beds with their banks and inner corners, and the
ripples of running water, whose sixteen frames move on along the flow.

PLANT_GRAPHICS entries give each shipped tree's leaves the standard leaves
and its fruit or flowers the standard print that suits their name.
"""

import math
import os
import re
import zlib

SIDE_ENDS = {"N": (16.0, 0.0), "S": (16.0, 32.0), "W": (0.0, 16.0), "E": (32.0, 16.0)}
TWIG_SIDES = {"FULL_N": "NWE", "FULL_S": "SWE", "FULL_W": "NSW", "FULL_E": "NSE", "FULL_NW": "NW", "FULL_NE": "NE",
              "FULL_SW": "SW", "FULL_SE": "SE"}

SUMMER = ((58, 122, 46), (44, 96, 36), (84, 150, 62))
AUTUMN = (((206, 176, 46), (160, 132, 30), (232, 206, 90)),   # 1: yellow
          ((200, 74, 38), (150, 50, 28), (226, 112, 64)),     # 2: red
          ((128, 56, 32), (94, 40, 24), (158, 80, 48)))       # 3: dark red


def _seed(name):
    return zlib.crc32(name.encode())


def leaf_clumps(name):
    """(x, y, r) of the leaf clumps of a leafy piece, the same on every run."""
    s = _seed(name)

    def jitter(k, spread):
        return ((s >> (k % 24)) % 7 - 3) * spread / 3.0

    if name.startswith("TREE_OVERLEAVES_"):
        rest = name.rsplit("_", 1)[-1]
        out = []
        for i, side in enumerate(rest):
            x, y = SIDE_ENDS[side]
            for j, t in enumerate((0.62, 0.9)):
                px, py = 16 + (x - 16) * t, 16 + (y - 16) * t
                ox, oy = (y - 16) * 0.32, (16 - x) * 0.32
                out += [(px + ox + jitter(i * 3 + j, 1), py + oy, 4.6), (px - ox, py - oy + jitter(i + j, 1), 4.6)]
        return out
    rest = name[len("TREE_TWIGS"):].lstrip("_")
    if rest.startswith("FULL") and rest[4:].isdigit():
        return [(5 + 11 * c + jitter(c * 3 + r, 2), 5 + 11 * r + jitter(c + r * 5, 2), 6.2)
                for c in range(3) for r in range(3)]
    sides = TWIG_SIDES.get(rest, rest)
    out = [(16, 16, 6.0)]
    for i, side in enumerate(sides):
        x, y = SIDE_ENDS[side]
        for j, t in enumerate((0.45, 0.8)):
            out.append((16 + (x - 16) * t + jitter(i * 4 + j, 1.5), 16 + (y - 16) * t + jitter(i + j * 7, 1.5),
                        5.2 if j == 0 else 4.4))
    if rest.startswith("FULL"):
        for cx, cy in ((8, 8), (24, 8), (8, 24), (24, 24)):
            if any(abs(cx - 16 - (SIDE_ENDS[sd][0] - 16) * 0.5) < 9 and abs(cy - 16 - (SIDE_ENDS[sd][1] - 16) * 0.5) < 9
                   for sd in sides):
                out.append((cx, cy, 5.0))
    return out


def leaves(kit, name, colours):
    t = kit.Tile()
    main, dark, light = colours
    clumps = leaf_clumps(name)
    for x, y, r in clumps:
        t.circle(x, y, r, dark)
    for x, y, r in clumps:
        t.circle(x - 0.8, y - 0.8, r * 0.78, main)
    for k, (x, y, r) in enumerate(clumps):
        t.circle(x - r * 0.35, y - r * 0.4, r * 0.22, light)
        if k % 2:
            t.line(x - r * 0.3, y + r * 0.3, x + r * 0.3, y - r * 0.2, 0.8, dark, clip=True)
    return t


def print_spots(name, count_per_clump):
    out = []
    for k, (x, y, r) in enumerate(leaf_clumps(name)):
        for j in range(count_per_clump):
            a = (k * 2.3 + j * 2.1) % 6.283
            d = r * 0.45
            out.append((x + d * _cos(a), y + d * _sin(a)))
    return out


def _cos(a):
    return math.cos(a)


def _sin(a):
    return math.sin(a)


def fruit(kit, name, variant):
    t = kit.Tile()
    grey = kit.Mat((128, 128, 128))
    for x, y in print_spots(name, 1 if variant != 1 else 2):
        if variant == 1:    # berries
            t.circle(x, y, 1.5, grey)
            t.circle(x - 0.4, y - 0.4, 0.5, kit.shade(grey, 1.3))
        elif variant == 2:  # round fruit
            t.circle(x, y, 2.4, grey)
            t.circle(x - 0.8, y - 0.8, 0.8, kit.shade(grey, 1.3))
            t.line(x, y - 2.4, x + 0.8, y - 3.4, 0.6, (70, 52, 30))
        else:               # cones
            t.ellipse(x, y, 1.5, 2.6, kit.shade(grey, 0.85))
            for dy in (-1.2, 0.0, 1.2):
                t.line(x - 1.3, y + dy, x + 1.3, y + dy + 0.5, 0.5, kit.shade(grey, 0.65), clip=True)
    return t


def flowers(kit, name, variant):
    t = kit.Tile()
    grey = kit.Mat((128, 128, 128))
    for x, y in print_spots(name, 1):
        if variant == 1:    # blossoms
            for k in range(5):
                a = k * 1.2566
                t.circle(x + 1.4 * _cos(a), y + 1.4 * _sin(a), 1.0, kit.shade(grey, 1.15))
            t.circle(x, y, 0.7, (224, 196, 70))
        else:               # catkins
            t.ellipse(x, y, 0.9, 2.6, grey)
            t.line(x, y - 2.6, x, y - 3.5, 0.5, (80, 62, 36))
    return t


# ---------------------------------------------------------------------------
# Water, painted pixel by pixel: a function of (x, y) gives a colour with
# alpha, or None.

def pixel_tile(colour_at):
    rows = []
    for y in range(32):
        row = bytearray()
        for x in range(32):
            c = colour_at(x, y)
            row += bytes(c) if c else bytes(4)
        rows.append(bytes(row))
    return rows


class Finished:
    """A tile already in rows, for the generator's placing."""

    def __init__(self, rows):
        self.rows = rows

    def finish(self, outline=True):
        return self.rows


BANK = (112, 88, 58, 255)
BANK_EDGE = (84, 66, 44, 255)
PEBBLE = (150, 140, 120, 255)
BROOK_WATER = ((54, 104, 170), (70, 124, 188))
RIVER_WATER = ((34, 72, 140), (46, 88, 158))


def water_colour(water, x, y):
    deep, light = water
    w = ((x * 7 + y * 13) % 17) / 16.0
    return tuple(int(deep[i] + (light[i] - deep[i]) * w * 0.5) for i in range(3)) + (255,)


def bank_depth(x, y):
    return (x * 5 + y * 3) % 3


def bed(water, banks):
    """A bed with banks on the named sides (N, S, W, E)."""
    def at(x, y):
        dist = {"N": y, "S": 31 - y, "W": x, "E": 31 - x}
        for side in banks:
            if dist[side] < 6 + bank_depth(x, y):
                return BANK_EDGE if dist[side] >= 5 else (PEBBLE if (x * 11 + y * 7) % 23 == 0 else BANK)
        return water_colour(water, x, y)
    return at


def corner_overlay(corners):
    """Only the bank of inner corners, over a bed drawn before."""
    def at(x, y):
        for c in corners:
            cx = 0 if "W" in c else 31
            cy = 0 if "N" in c else 31
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d < 42:
                return BANK
            if d < 56:
                return BANK_EDGE
        return None
    return at


FLOWS = {"TO_N": (0, -1), "TO_S": (0, 1), "TO_W": (-1, 0), "TO_E": (1, 0),
         "TO_NW": (-1, -1), "TO_NE": (1, -1), "TO_SW": (-1, 1), "TO_SE": (1, 1)}


def ripples(direction, frame, strength):
    """Light streaks across the flow that move on by two pixels a frame."""
    dx, dy = direction
    def at(x, y):
        along = x * dx + y * dy
        across = x * dy - y * dx
        phase = (along - frame * 2 + (across // 8) * 5) % 16
        if phase < 2 and (across + 64) % 8 < 5:
            a = 150 if strength else 110
            return (200, 224, 250, a)
        return None
    return at


# The arrays of a brook or river, in token order after the prefix.
BED_NAMES = [("BED", ""), ("BED_N", "N"), ("BED_S", "S"), ("BED_W", "W"), ("BED_E", "E"), ("BED_N_W", "NW"),
             ("BED_N_E", "NE"), ("BED_S_W", "SW"), ("BED_S_E", "SE"), ("BED_SOURCE", "NS")]
CORNER_NAMES = [("BED_NW", ["NW"]), ("BED_NE", ["NE"]), ("BED_SW", ["SW"]), ("BED_SE", ["SE"])]
RIVER_CORNER_NAMES = CORNER_NAMES + [("BED_NW_SE", ["NW", "SE"]), ("BED_NE_SW", ["NE", "SW"])]


def write_water(place, lines):
    """Beds and corners are still; each flow has 16 frames of its own, shared
    by brooks and rivers."""
    flow_tiles = {}
    for name, d in FLOWS.items():
        flow_tiles[name] = [place(Finished(pixel_tile(ripples(d, f, True)))) for f in range(16)]
    for prefix, water, rows, corners in (("BROOK", BROOK_WATER, 4, CORNER_NAMES),
                                         ("RIVER", RIVER_WATER, 1, RIVER_CORNER_NAMES)):
        for name in FLOWS:
            for row in range(1, rows + 1):
                for f in range(16):
                    lines.append("[TILE_GRAPHICS:%s:%s_%s:%d:%d]" % (flow_tiles[name][f], prefix, name, row, f + 1))
        for name, banks in BED_NAMES:
            where = place(Finished(pixel_tile(bed(water, banks))))
            for row in range(1, rows + 1):
                for f in range(16):
                    lines.append("[TILE_GRAPHICS:%s:%s_%s:%d:%d]" % (where, prefix, name, row, f + 1))
        for name, cs in corners:
            where = place(Finished(pixel_tile(corner_overlay(cs))))
            for row in range(1, rows + 1):
                for f in range(16):
                    lines.append("[TILE_GRAPHICS:%s:%s_%s:%d:%d]" % (where, prefix, name, row, f + 1))
    lines.append("")


# ---------------------------------------------------------------------------

def write_leaves(kit, place, lines, bases):
    for base in bases:
        lines.append("[TILE_GRAPHICS:%s:%s]" % (place(leaves(kit, base, SUMMER)), base))
        for k, colours in enumerate(AUTUMN):
            lines.append("[TILE_GRAPHICS:%s:%s_AUTUMN:%d]" % (place(leaves(kit, base, colours)), base, k + 1))
        for k in range(3):
            lines.append("[TILE_GRAPHICS:%s:%s_FRUIT:%d]" % (place(fruit(kit, base, k + 1)), base, k + 1))
        for k in range(2):
            lines.append("[TILE_GRAPHICS:%s:%s_FLOWER:%d]" % (place(flowers(kit, base, k + 1)), base, k + 1))
    lines.append("")


def fruit_style(growth_name):
    if "cone" in growth_name:
        return "STANDARD_FRUIT_3"
    if "berr" in growth_name or "seed" in growth_name:
        return "STANDARD_FRUIT_1"
    return "STANDARD_FRUIT_2"


def flower_style(growth_name):
    return "STANDARD_FLOWERS_2" if "catkin" in growth_name else "STANDARD_FLOWERS_1"


def tree_growths(vanilla):
    """(plant, [(growth, growth name)]) of every shipped tree, in file order."""
    path = os.path.join(vanilla, "vanilla_plants", "objects", "plant_trees.txt")
    out = []
    with open(path, encoding="cp437") as f:
        for line in f:
            for tag in re.findall(r"\[([^\]]*)\]", line):
                parts = tag.split(":")
                if parts[0] == "PLANT" and len(parts) > 1:
                    out.append((parts[1], []))
                elif parts[0] == "GROWTH" and len(parts) > 1 and out:
                    out[-1][1].append([parts[1], ""])
                elif parts[0] == "GROWTH_NAME" and len(parts) > 1 and out and out[-1][1]:
                    out[-1][1][-1][1] = parts[1]
    return out


def write_tree_growths(vanilla, lines):
    for plant, growths in tree_growths(vanilla):
        styles = []
        for growth, growth_name in growths:
            if growth == "LEAVES":
                styles.append((growth, "STANDARD_LEAVES"))
            elif growth == "FRUIT":
                styles.append((growth, fruit_style(growth_name)))
            elif growth == "FLOWERS":
                styles.append((growth, flower_style(growth_name)))
        if not styles:
            continue
        lines.append("[PLANT_GRAPHICS:%s]" % plant)
        for growth, style in styles:
            lines.append("\t[GROWTH:%s][%s]" % (growth, style))
        lines.append("")


# ---------------------------------------------------------------------------
# Crops and wild shrubs: each plant's shrub, crop, sprout, seed and picked
# pictures, in the colour its definition gives what is picked.

CONSOLE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128), (128, 128, 0),
           (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0), (0, 255, 255), (255, 0, 0),
           (255, 0, 255), (255, 255, 0), (255, 255, 255)]
STALK = (92, 132, 52)
STALK_DARK = (64, 98, 38)
SEED_BROWN = (150, 112, 64)


def picked_colour(fore, bright):
    c = CONSOLE[(fore & 7) + (8 if bright else 0)]
    # Keep dark console colours readable on the ground.
    return tuple(max(60, v) for v in c)


def crop_picture(kit, colour):
    t = kit.Tile()
    for k, x in enumerate((7, 13, 19, 25)):
        y0 = 27 - (k % 2) * 2
        t.line(x, y0, x + (1 if k % 2 else -1), 11, 1.4, STALK)
        t.line(x, 20, x - 3, 16, 1.0, STALK_DARK)
        t.ellipse(x + (1 if k % 2 else -1), 10, 2.0, 3.2, colour)
    return t


def sprout_picture(kit):
    t = kit.Tile()
    for x, y in ((9, 22), (16, 18), (23, 23)):
        t.line(x, y + 5, x, y, 1.2, STALK)
        t.ellipse(x - 2, y, 2.2, 1.2, STALK)
        t.ellipse(x + 2, y - 1, 2.2, 1.2, STALK_DARK)
    return t


def seed_picture(kit):
    t = kit.Tile()
    for x, y in ((12, 14), (19, 13), (15, 19), (21, 20), (10, 21)):
        t.ellipse(x, y, 2.2, 1.5, SEED_BROWN)
        t.circle(x - 0.6, y - 0.5, 0.5, (196, 160, 104))
    return t


def picked_picture(kit, colour):
    t = kit.Tile()
    t.line(16, 27, 16, 14, 1.4, STALK)
    for x, y in ((12, 12), (20, 12), (16, 8), (13, 18), (19, 18)):
        t.circle(x, y, 3.2, colour)
        t.circle(x - 1, y - 1, 1.0, kit.shade(colour, 1.3))
    return t


def shrub_picture(kit, colour):
    t = kit.Tile()
    for cx, cy, r, c in ((16, 20, 9, (52, 110, 44)), (10, 17, 6, (60, 124, 50)), (22, 16, 6.5, (66, 132, 52)),
                         (16, 12, 6, (74, 142, 58))):
        t.circle(cx, cy, r, c)
    for cx, cy in ((12, 20), (19, 22), (20, 13), (13, 13), (16, 17)):
        t.circle(cx, cy, 1.6, colour)
    return t


def small_plants(vanilla):
    """(plant, picked colour) of every shipped crop and wild plant."""
    out = []
    for stem in ("plant_crops.txt", "plant_wild.txt"):
        path = os.path.join(vanilla, "vanilla_plants", "objects", stem)
        with open(path, encoding="cp437") as f:
            for line in f:
                for tag in re.findall(r"\[([^\]]*)\]", line):
                    parts = tag.split(":")
                    if parts[0] == "PLANT" and len(parts) > 1:
                        out.append([parts[1], (128, 128, 128), False])
                    elif parts[0] == "PICKED_COLOR" and len(parts) > 3 and out:
                        out[-1][1] = picked_colour(int(parts[1]), parts[3] == "1")
                    elif parts[0] == "GRASS" and out:
                        out[-1][2] = True
    return [(p, c) for p, c, grass in out if not grass]


def write_small_plants(kit, place, lines, vanilla):
    sprout = place(sprout_picture(kit))
    seed = place(seed_picture(kit))
    bare = place(shrub_picture(kit, (52, 110, 44)))
    for plant, colour in small_plants(vanilla):
        lines.append("[PLANT_GRAPHICS:%s]" % plant)
        lines.append("\t[SHRUB:%s]" % place(shrub_picture(kit, colour)))
        lines.append("\t[SHRUB_PICKED:%s]" % bare)
        lines.append("\t[PICKED:%s]" % place(picked_picture(kit, colour)))
        lines.append("\t[CROP:%s]" % place(crop_picture(kit, colour)))
        lines.append("\t[CROP_SPROUT:%s]" % sprout)
        lines.append("\t[SEED:%s]" % seed)
        lines.append("")
