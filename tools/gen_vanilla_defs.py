#!/usr/bin/env python3
"""Writes the table-driven definition files of the base content sets: the
colour, pattern and shape descriptors, the material templates, and every
inorganic (metals, ceramics, glazes, soils, sands, layer stones, ores, fuels,
fluxes and gems).

Rerun after changing a table:  python3 tools/gen_vanilla_defs.py
It rewrites only the files named in FILES below; the hand-written definition
files beside them (bodies, tissue templates, detail plans, variations) are not
touched.

Units the tables use and the game reads:
- temperatures: the material scale, on which water melts at 10000 and boils at
  10180, so one degree Celsius is 1.8 steps; the tables give degrees Celsius;
- densities in kg per cubic metre; specific heat in J per kg and kelvin;
- strengths (yield and fracture) in kPa; strain at yield in hundred-thousandths,
  derived from the yield and the stiffness (Young's modulus) of the material;
- molar mass in milligrams per mole.
"""

import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
VANILLA = os.path.join(ROOT, "data", "vanilla")

STRAINS = ("BENDING", "SHEAR", "TORSION", "IMPACT", "TENSILE", "COMPRESSIVE")



def temp(celsius):
    """Degrees Celsius on the material temperature scale."""
    return 10000 + round(celsius * 1.8)


def read_palette():
    """The sixteen interface colours, in palette order, from the shipped colours file."""
    names = ["BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LGRAY",
             "DGRAY", "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "WHITE"]
    values = {}
    with open(os.path.join(ROOT, "data", "init", "colors.txt"), encoding="cp437") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[") and ":" in line:
                key, val = line[1:].rstrip("]").split(":", 1)
                values[key] = int(val)
    return [(values[n + "_R"], values[n + "_G"], values[n + "_B"]) for n in names]


PALETTE = read_palette()


# ----------------------------------------------------------------------------
# Descriptors

# (token, name, red, green, blue). The first nine are looked up by the built-in
# materials and the sprite tinting, so their tokens must stay as they are.
COLORS = [
    ("BLACK", "black", 20, 19, 22),
    ("WHITE", "white", 248, 247, 242),
    ("GRAY", "gray", 128, 128, 126),
    ("CLEAR", "clear", 216, 230, 234),
    ("RED", "red", 194, 34, 30),
    ("DARK_GREEN", "dark green", 30, 90, 42),
    ("BROWN", "brown", 120, 80, 44),
    ("YELLOW", "yellow", 236, 206, 44),
    ("AMBER", "amber", 214, 142, 28),
    ("CHARCOAL", "charcoal", 56, 54, 52),
    ("SLATE_GRAY", "slate gray", 96, 104, 114),
    ("ASH_GRAY", "ash gray", 178, 174, 164),
    ("SILVER", "silver", 198, 200, 204),
    ("BONE", "bone", 226, 216, 188),
    ("IVORY", "ivory", 244, 238, 212),
    ("CREAM", "cream", 242, 230, 196),
    ("DARK_RED", "dark red", 110, 22, 26),
    ("CRIMSON", "crimson", 168, 16, 48),
    ("RUST", "rust", 166, 78, 36),
    ("BRICK", "brick", 156, 68, 52),
    ("ROSE", "rose", 220, 112, 132),
    ("PINK", "pink", 242, 172, 186),
    ("FUCHSIA", "fuchsia", 190, 42, 148),
    ("ORANGE", "orange", 232, 120, 26),
    ("OCHRE", "ochre", 194, 146, 54),
    ("GOLD", "gold", 214, 174, 58),
    ("STRAW", "straw", 226, 212, 142),
    ("TAN", "tan", 204, 168, 122),
    ("DARK_BROWN", "dark brown", 70, 46, 28),
    ("CHESTNUT", "chestnut", 138, 62, 36),
    ("UMBER", "umber", 100, 76, 52),
    ("PEAT", "peat", 62, 50, 38),
    ("HAZEL", "hazel", 142, 112, 62),
    ("OLIVE", "olive", 116, 118, 48),
    ("MOSS_GREEN", "moss green", 92, 112, 56),
    ("GREEN", "green", 50, 148, 60),
    ("LIME", "lime", 160, 210, 62),
    ("SAGE", "sage", 150, 166, 128),
    ("PINE_GREEN", "pine green", 24, 76, 58),
    ("TEAL", "teal", 30, 118, 122),
    ("AQUA", "aqua", 92, 198, 208),
    ("SKY_BLUE", "sky blue", 132, 182, 230),
    ("BLUE", "blue", 40, 80, 194),
    ("DARK_BLUE", "dark blue", 22, 34, 98),
    ("SLATE_BLUE", "slate blue", 88, 100, 150),
    ("INDIGO", "indigo", 62, 40, 128),
    ("VIOLET", "violet", 130, 72, 176),
    ("PURPLE", "purple", 102, 40, 110),
    ("LAVENDER", "lavender", 186, 164, 214),
    ("HEATHER", "heather", 160, 120, 150),
    ("PLUM", "plum", 118, 58, 88),
    ("COPPER", "copper", 184, 112, 62),
    ("BRONZE", "bronze", 152, 112, 52),
    ("PEWTER", "pewter", 140, 144, 140),
    ("FAIR", "fair", 238, 212, 190),
    ("RUDDY", "ruddy", 198, 122, 100),
    ("DUSKY", "dusky", 120, 86, 64),
]

# (token, pattern kind, colour tokens). Every colour is also a one-colour
# pattern of its own token, so these tokens never repeat a colour's.
PATTERNS = [
    ("STRIPES_BLACK_WHITE", "STRIPES", ["BLACK", "WHITE"]),
    ("STRIPES_BLACK_ORANGE", "STRIPES", ["BLACK", "ORANGE"]),
    ("STRIPES_BROWN_TAN", "STRIPES", ["BROWN", "TAN"]),
    ("STRIPES_GRAY_CHARCOAL", "STRIPES", ["GRAY", "CHARCOAL"]),
    ("SPOTS_WHITE_BLACK", "SPOTS", ["WHITE", "BLACK"]),
    ("SPOTS_TAN_DARK_BROWN", "SPOTS", ["TAN", "DARK_BROWN"]),
    ("SPOTS_GOLD_BLACK", "SPOTS", ["GOLD", "BLACK"]),
    ("SPOTS_RED_BLACK", "SPOTS", ["RED", "BLACK"]),
    ("MOTTLED_BROWN_MOSS_GREEN", "MOTTLED", ["BROWN", "MOSS_GREEN"]),
    ("MOTTLED_GRAY_WHITE", "MOTTLED", ["GRAY", "WHITE"]),
    ("MOTTLED_BLACK_RUST", "MOTTLED", ["BLACK", "RUST"]),
    ("MOTTLED_OLIVE_SAGE", "MOTTLED", ["OLIVE", "SAGE"]),
    ("IRIS_EYE_BLUE", "IRIS_EYE", ["WHITE", "BLUE", "BLACK"]),
    ("IRIS_EYE_SKY_BLUE", "IRIS_EYE", ["WHITE", "SKY_BLUE", "BLACK"]),
    ("IRIS_EYE_GREEN", "IRIS_EYE", ["WHITE", "GREEN", "BLACK"]),
    ("IRIS_EYE_BROWN", "IRIS_EYE", ["WHITE", "BROWN", "BLACK"]),
    ("IRIS_EYE_HAZEL", "IRIS_EYE", ["WHITE", "HAZEL", "BLACK"]),
    ("IRIS_EYE_GRAY", "IRIS_EYE", ["WHITE", "GRAY", "BLACK"]),
    ("IRIS_EYE_AMBER", "IRIS_EYE", ["WHITE", "AMBER", "BLACK"]),
    ("PUPIL_EYE_YELLOW", "PUPIL_EYE", ["YELLOW", "BLACK"]),
    ("PUPIL_EYE_RED", "PUPIL_EYE", ["RED", "BLACK"]),
    ("PUPIL_EYE_GOLD", "PUPIL_EYE", ["GOLD", "BLACK"]),
    ("PUPIL_EYE_WHITE", "PUPIL_EYE", ["WHITE", "BLACK"]),
]

# (token, singular, plural, adjectives, tile, categories, faces, gem naming).
# SIMPLE shapes are the ones images and symbols are made of; GEM shapes are the
# cuts a gem cutter gives a stone.
SHAPES = [
    ("CIRCLE", "circle", "circles", ["round"], "'O'", ["SIMPLE"], 1, None),
    ("SQUARE", "square", "squares", [], 254, ["SIMPLE"], 4, None),
    ("TRIANGLE", "triangle", "triangles", ["upturned", "downturned"], 30, ["SIMPLE"], 3, None),
    ("STAR", "star", "stars", ["five-pointed", "six-pointed", "eight-pointed"], "'*'", ["SIMPLE"], 1, None),
    ("CRESCENT", "crescent", "crescents", [], "')'", ["SIMPLE"], 1, None),
    ("SPIRAL", "spiral", "spirals", [], "'@'", ["SIMPLE"], 1, None),
    ("CROSS", "cross", "crosses", [], "'+'", ["SIMPLE"], 4, None),
    ("WAVE", "wave", "waves", [], "'~'", ["SIMPLE"], 1, None),
    ("HEXAGON", "hexagon", "hexagons", [], 15, ["SIMPLE"], 6, None),
    ("LOZENGE", "lozenge", "lozenges", [], 4, ["SIMPLE"], 4, None),
    ("CABOCHON", "cabochon", "cabochons", [], 15, ["GEM"], 1, "GEMS_USE_NOUN"),
    ("TABLE_CUT", "table-cut gem", "table-cut gems", ["table-cut"], 15, ["GEM"], 9, "GEMS_USE_ADJ"),
    ("ROSE_CUT", "rose-cut gem", "rose-cut gems", ["rose-cut"], 15, ["GEM"], 24, "GEMS_USE_ADJ"),
    ("STEP_CUT", "step-cut gem", "step-cut gems", ["step-cut"], 15, ["GEM"], 48, "GEMS_USE_ADJ"),
    ("BRILLIANT_CUT", "brilliant", "brilliants", ["brilliant-cut"], 15, ["GEM"], 57, "GEMS_USE_ADJ_NOUN"),
    ("BRIOLETTE", "briolette", "briolettes", [], 15, ["GEM"], 84, "GEMS_USE_NOUN"),
    # The smooth pebble some birds keep in the gizzard; its sprite is special-cased.
    ("GIZZARD_STONE", "gizzard stone", "gizzard stones", [], 7, [], 1, None),
]

COLOR_BY_TOKEN = {c[0]: c for c in COLORS}


def palette_index(colour_token):
    """The interface colour nearest to a colour descriptor, as (foreground, bright)."""
    _, _, r, g, b = COLOR_BY_TOKEN[colour_token]
    best = min(range(16), key=lambda i: (PALETTE[i][0] - r) ** 2 + (PALETTE[i][1] - g) ** 2
               + (PALETTE[i][2] - b) ** 2)
    return best % 8, best // 8


def descriptor_files():
    col = ["Colours: a display name and the colour as red, green and blue from 0 to 255.",
           "Each colour is also a colour pattern of one colour under its own token.", ""]
    for token, name, r, g, b in COLORS:
        col.append(f"[COLOR:{token}][NAME:{name}][RGB:{r}:{g}:{b}]")
    pat = ["Colour patterns: a kind (STRIPES, SPOTS, MOTTLED, IRIS_EYE, PUPIL_EYE) and its colours.",
           "Eye patterns list the white, the iris and the pupil, or the eye and the pupil.", ""]
    for token, kind, colours in PATTERNS:
        pat.append(f"[COLOR_PATTERN:{token}][PATTERN:{kind}][CP_COLOR:{':'.join(colours)}]")
    shp = ["Shapes: names, adjectives and the map character; CATEGORY SIMPLE shapes make up",
           "images and symbols, CATEGORY GEM shapes are the cuts of gems.", ""]
    for token, sing, plur, adjs, tile, cats, faces, gem in SHAPES:
        tags = [f"[SHAPE:{token}]", f"[NAME:{sing}:{plur}]"]
        tags += [f"[ADJ:{a}]" for a in adjs]
        tags.append(f"[TILE:{tile}]")
        tags += [f"[CATEGORY:{c}]" for c in cats]
        tags.append(f"[FACES:{faces}]")
        if gem:
            tags.append(f"[{gem}]")
        shp.append("".join(tags))
    return {
        ("descriptors", "descriptor_color_standard", "DESCRIPTOR_COLOR"): col,
        ("descriptors", "descriptor_pattern_standard", "DESCRIPTOR_PATTERN"): pat,
        ("descriptors", "descriptor_shape_standard", "DESCRIPTOR_SHAPE"): shp,
    }


# ----------------------------------------------------------------------------
# Strength blocks

def strain(yield_kpa, modulus_mpa):
    """Strain at yield, in hundred-thousandths, of a yield stress and a stiffness."""
    return max(0, round(yield_kpa * 100 / modulus_mpa))


def strength_tags(table):
    """table: strain kind -> (yield kPa, fracture kPa, stiffness MPa)."""
    out = []
    for kind in STRAINS:
        y, f, e = table[kind]
        out.append(f"[{kind}_YIELD:{y}][{kind}_FRACTURE:{f}][{kind}_STRAIN_AT_YIELD:{strain(y, e)}]")
    return out


def metal_strength(yield_mpa, ultimate_mpa, modulus_gpa):
    """A ductile metal: shear and torsion at about 0.58 of the tensile figures on the
    shear stiffness; impact a quarter above tensile; compression well above it."""
    e = modulus_gpa * 1000
    g = round(e * 0.38)
    y, u = yield_mpa * 1000, ultimate_mpa * 1000
    return strength_tags({
        "BENDING": (y, u, e),
        "SHEAR": (round(y * 0.58), round(u * 0.6), g),
        "TORSION": (round(y * 0.58), round(u * 0.6), g),
        "IMPACT": (round(y * 1.25), round(u * 1.25), e),
        "TENSILE": (y, u, e),
        "COMPRESSIVE": (round(y * 1.1), round(u * 1.6), e),
    })


def brittle_strength(compressive_mpa, tensile_mpa, modulus_gpa):
    """Stone, gem and ceramic: they break where they yield; bending and shear sit
    between their weak tension and their strong compression."""
    e = modulus_gpa * 1000
    c, t = compressive_mpa * 1000, tensile_mpa * 1000
    bend = round(t * 1.8)
    shear = round(t * 1.5)
    return strength_tags({
        "BENDING": (bend, bend, e),
        "SHEAR": (shear, shear, round(e * 0.4)),
        "TORSION": (shear, shear, round(e * 0.4)),
        "IMPACT": (c, c, e),
        "TENSILE": (t, t, e),
        "COMPRESSIVE": (c, c, e),
    })


def soft_strength(yield_kpa, fracture_kpa, modulus_mpa, compressive_factor=1.0):
    """Flesh, hide, fibre and other tissue: about equal in every direction, tougher
    when squeezed."""
    y, f = yield_kpa, fracture_kpa
    cy, cf = round(y * compressive_factor), round(f * compressive_factor)
    table = {k: (y, f, modulus_mpa) for k in STRAINS}
    table["COMPRESSIVE"] = (cy, cf, modulus_mpa)
    return strength_tags(table)


def display(colour_token):
    f, br = palette_index(colour_token)
    if (f, br) == (0, 0):
        # Black on the black map background would vanish; dark gray stands in.
        br = 1
    return f"[DISPLAY_COLOR:{f}:0:{br}]"


# ----------------------------------------------------------------------------
# Material templates
#
# Each entry: (token, comment, tag list). Tissue templates of the same tokens
# (tissue_template_default.txt) name these materials through the creature's own
# material list, which the STANDARD_MATERIALS and CHITIN_MATERIALS detail plans
# fill from these templates.

def organic_temps(spec_heat, heatdam=80, ignite=285):
    """Living and once-living matter: it chars and burns instead of melting, and
    winter cold does it no harm."""
    return [f"[SPEC_HEAT:{spec_heat}]", f"[HEATDAM_POINT:{temp(heatdam)}]", f"[IGNITE_POINT:{temp(ignite)}]",
            "[COLDDAM_POINT:NONE]", "[MELTING_POINT:NONE]", "[BOILING_POINT:NONE]"]


def liquid_temps(spec_heat, melt, boil):
    return [f"[SPEC_HEAT:{spec_heat}]", f"[MELTING_POINT:{temp(melt)}]", f"[BOILING_POINT:{temp(boil)}]",
            "[IGNITE_POINT:NONE]", "[COLDDAM_POINT:NONE]", "[HEATDAM_POINT:NONE]"]


def meltable_base(word, colour, solid, liquid, spec_heat, melt, boil, ignite):
    """A soft solid that melts when warmed and burns when hot (tallow, soap, cheese)."""
    return (names(word, liquid=f"melted {word}", gas=f"boiling {word}") + colours(colour)
            + [f"[SOLID_DENSITY:{solid}]", f"[LIQUID_DENSITY:{liquid}]", f"[SPEC_HEAT:{spec_heat}]",
               f"[MELTING_POINT:{temp(melt)}]", f"[BOILING_POINT:{temp(boil)}]",
               f"[IGNITE_POINT:{temp(ignite)}]", "[HEATDAM_POINT:NONE]", "[COLDDAM_POINT:NONE]"])


def names(solid=None, liquid=None, gas=None, powder=None, paste=None, pressed=None):
    """STATE_NAME_ADJ tags: solid alone gives every solid state the same name."""
    tags = []
    if solid is not None:
        tags.append(f"[STATE_NAME_ADJ:ALL_SOLID:{solid}]")
    for state, text in (("POWDER", powder), ("PASTE", paste), ("PRESSED", pressed),
                        ("LIQUID", liquid), ("GAS", gas)):
        if text is not None:
            tags.append(f"[STATE_NAME_ADJ:{state}:{text}]")
    return tags


def colours(all_states, liquid=None, gas=None):
    tags = [f"[STATE_COLOR:ALL:{all_states}]"]
    if liquid:
        tags.append(f"[STATE_COLOR:LIQUID:{liquid}]")
    if gas:
        tags.append(f"[STATE_COLOR:GAS:{gas}]")
    tags.append(display(all_states))
    return tags


def tissue_base(word, colour, density, spec_heat, heatdam=80, ignite=285):
    """Name, colour, density and temperatures of a solid organic tissue."""
    return (names(word) + colours(colour) + [f"[SOLID_DENSITY:{density}]"]
            + organic_temps(spec_heat, heatdam, ignite))


def organ(token, word, colour, meat_category, extra=()):
    """An internal organ: soft, bleeds, is eaten cooked after butchering."""
    return (token, f"{word}: an organ, butchered as offal",
            tissue_base(word, colour, 1050, 3500)
            + soft_strength(8000, 12000, 20)
            + ["[MATERIAL_VALUE:1]", "[ROTS]", "[MEAT]", "[EDIBLE_COOKED]", "[IMPLIES_ANIMAL_KILL]",
               f"[MEAT_CATEGORY:{meat_category}]", f"[MEAT_NAME:NONE:{word}:STP]"]
            + list(extra))


def body_liquid(token, word, colour, descriptor, diet, density=1030, extra=()):
    """A body fluid: liquid at body heat, freezes a little below water."""
    return (token, f"{word}: a body fluid",
            names(f"frozen {word}", liquid=word, gas=f"boiling {word}", powder=f"dried {word}")
            + colours(colour) + [f"[SOLID_DENSITY:{density}]", f"[LIQUID_DENSITY:{density}]"]
            + liquid_temps(3800, -1, 101) + [f"[{descriptor}]", "[MATERIAL_VALUE:1]"]
            + ([f"[TEMP_DIET_INFO:{diet}]"] if diet else []) + list(extra))


def mineral_base(word, colour, solid, liquid, spec_heat, melt, boil, liquid_colour="RED",
                 liquid_word=None, **more_names):
    """Names, colours, densities and temperatures of matter that melts and boils
    but neither burns nor suffers from heat or cold."""
    molten = liquid_word or f"molten {word}"
    return (names(word, liquid=molten, gas=f"boiling {liquid_word or word}", **more_names)
            + colours(colour, liquid_colour, liquid_colour)
            + [f"[SOLID_DENSITY:{solid}]", f"[LIQUID_DENSITY:{liquid}]", f"[SPEC_HEAT:{spec_heat}]",
               f"[MELTING_POINT:{temp(melt)}]", f"[BOILING_POINT:{temp(boil)}]",
               "[HEATDAM_POINT:NONE]", "[COLDDAM_POINT:NONE]", "[IGNITE_POINT:NONE]"])


# Solid creature and plant tissues: (token, what it is, name, colour, density,
# specific heat, heat-damage and ignition point in C, strength, further tags).
SOLID_TISSUES = [
    ("SKIN_TEMPLATE", "skin: the outer hide; tanned into leather",
     "skin", "FAIR", 1100, 3500, 80, 285, soft_strength(15000, 20000, 50),
     ["[MATERIAL_VALUE:1]", "[ROTS]", "[IMPLIES_ANIMAL_KILL]",
      "[MATERIAL_REACTION_PRODUCT:TAN_MAT:LOCAL_CREATURE_MAT:LEATHER]"]),
    ("LEATHER_TEMPLATE", "leather: tanned hide",
     "leather", "BROWN", 860, 1500, 120, 250, soft_strength(25000, 30000, 200),
     ["[MATERIAL_VALUE:2]", "[LEATHER]", "[ITEMS_LEATHER]", "[ITEMS_SOFT]", "[IMPLIES_ANIMAL_KILL]"]),
    ("MUSCLE_TEMPLATE", "muscle: the meat of a creature",
     "muscle", "DARK_RED", 1060, 3500, 80, 285, soft_strength(10000, 15000, 20),
     ["[MATERIAL_VALUE:2]", "[ROTS]", "[MEAT]", "[EDIBLE_COOKED]", "[IMPLIES_ANIMAL_KILL]",
      "[MEAT_CATEGORY:STANDARD]", "[MEAT_NAME:NONE:meat:NP]"]),
    ("SINEW_TEMPLATE", "sinew: tendons, strong in tension",
     "sinew", "IVORY", 1120, 3000, 80, 285, soft_strength(60000, 90000, 1000),
     ["[MATERIAL_VALUE:1]", "[ROTS]", "[IMPLIES_ANIMAL_KILL]"]),
    ("BONE_TEMPLATE", "bone: the skeleton; carved into crafts and bolts",
     "bone", "BONE", 1900, 1300, 250, 400, brittle_strength(170, 110, 17),
     ["[MAX_EDGE:1000]", "[MATERIAL_VALUE:1]", "[BONE]", "[ITEMS_HARD]", "[ITEMS_AMMO]",
      "[IMPLIES_ANIMAL_KILL]"]),
    ("CARTILAGE_TEMPLATE", "cartilage: the flexible gristle of joints, ears and noses",
     "cartilage", "IVORY", 1100, 3500, 80, 285, soft_strength(5000, 8000, 20),
     ["[MATERIAL_VALUE:1]", "[ROTS]", "[CARTILAGE]", "[IMPLIES_ANIMAL_KILL]"]),
    ("HAIR_TEMPLATE", "hair: fur, manes and beards",
     "hair", "BROWN", 1300, 1600, 150, 230, soft_strength(150000, 200000, 4000),
     ["[MATERIAL_VALUE:1]", "[HAIR]", "[ITEMS_SOFT]", "[IMPLIES_ANIMAL_KILL]"]),
    ("FEATHER_TEMPLATE", "feather: the plumage of birds",
     "feather", "WHITE", 900, 1600, 150, 230, soft_strength(100000, 150000, 2500),
     ["[MATERIAL_VALUE:1]", "[FEATHER]", "[ITEMS_SOFT]", "[IMPLIES_ANIMAL_KILL]"]),
    ("SCALE_TEMPLATE", "scale: overlapping horny plates of reptiles and fish",
     "scale", "OLIVE", 1200, 1600, 180, 300, soft_strength(60000, 80000, 2000, compressive_factor=1.5),
     ["[MATERIAL_VALUE:1]", "[SCALE]", "[ITEMS_SCALED]", "[ITEMS_LEATHER]", "[ROTS]",
      "[IMPLIES_ANIMAL_KILL]", "[MATERIAL_REACTION_PRODUCT:TAN_MAT:LOCAL_CREATURE_MAT:LEATHER]"]),
    ("NAIL_TEMPLATE", "nail: nails, claws, talons and hooves",
     "nail", "IVORY", 1300, 1600, 180, 300, soft_strength(50000, 80000, 2000, compressive_factor=1.5),
     ["[MAX_EDGE:1000]", "[MATERIAL_VALUE:1]", "[ITEMS_HARD]", "[IMPLIES_ANIMAL_KILL]"]),
    ("TOOTH_TEMPLATE", "tooth: enamel and dentine; ivory comes from large teeth",
     "tooth", "IVORY", 2100, 1200, 300, 450, brittle_strength(250, 50, 20),
     ["[MAX_EDGE:2000]", "[MATERIAL_VALUE:2]", "[TOOTH]", "[ITEMS_HARD]", "[IMPLIES_ANIMAL_KILL]"]),
    ("HORN_TEMPLATE", "horn: keratin grown over a bony core",
     "horn", "DARK_BROWN", 1300, 1600, 200, 320, soft_strength(80000, 110000, 2500, compressive_factor=1.3),
     ["[MAX_EDGE:1500]", "[MATERIAL_VALUE:2]", "[HORN]", "[ITEMS_HARD]", "[IMPLIES_ANIMAL_KILL]"]),
    ("CHITIN_TEMPLATE", "chitin: the hard outer shell of many-legged creatures",
     "chitin", "DARK_BROWN", 1400, 1500, 200, 320, soft_strength(40000, 60000, 10000, compressive_factor=1.5),
     ["[MAX_EDGE:1000]", "[MATERIAL_VALUE:1]", "[CHITIN]", "[SHELL]", "[ITEMS_HARD]", "[ITEMS_SCALED]",
      "[IMPLIES_ANIMAL_KILL]"]),
    ("SHELL_TEMPLATE", "shell: the chalky armour of tortoises and snails",
     "shell", "TAN", 2700, 900, 500, 800, brittle_strength(200, 40, 50),
     ["[MAX_EDGE:1500]", "[MATERIAL_VALUE:1]", "[SHELL]", "[ITEMS_HARD]", "[IMPLIES_ANIMAL_KILL]"]),
    ("PEARL_TEMPLATE", "pearl: grown in layers inside a shell",
     "pearl", "IVORY", 2700, 900, 500, 800, brittle_strength(100, 30, 40),
     ["[MATERIAL_VALUE:15]", "[PEARL]", "[ITEMS_HARD]", "[ITEMS_DELICATE]"]),
    ("SILK_TEMPLATE", "silk: spun thread of spiders and moths",
     "silk", "WHITE", 1300, 1400, 150, 250, soft_strength(500000, 900000, 10000),
     ["[MATERIAL_VALUE:3]", "[SILK]", "[ITEMS_SOFT]"]),
    ("SEED_TEMPLATE", "seed: planted in fields or ground for food",
     "seed", "TAN", 1100, 1800, 150, 280, soft_strength(20000, 30000, 1000),
     ["[MATERIAL_VALUE:1]", "[SEED_MAT]", "[EDIBLE_COOKED]"]),
    ("LEAF_TEMPLATE", "leaf",
     "leaf", "GREEN", 500, 2800, 120, 250, soft_strength(3000, 5000, 100),
     ["[MATERIAL_VALUE:1]", "[ROTS]", "[STOCKPILE_PLANT_GROWTH]"]),
    ("THREAD_PLANT_TEMPLATE", "plant fibre: spun into thread and woven into cloth",
     "fiber", "STRAW", 1400, 1300, 150, 250, soft_strength(200000, 400000, 20000),
     ["[MATERIAL_VALUE:2]", "[THREAD_PLANT]", "[ITEMS_SOFT]"]),
    ("PLANT_POWDER_TEMPLATE", "a plant ground into flour or meal",
     "flour", "CREAM", 600, 1700, 200, 400, soft_strength(100, 200, 10, compressive_factor=10),
     ["[MATERIAL_VALUE:2]", "[POWDER_MISC_PLANT]", "[EDIBLE_COOKED]", "[ROTS]"]),
]


def material_templates():
    t = []
    # Non-living matter: the bases every inorganic and plant material starts from.
    t.append(("STONE_TEMPLATE", "stone: the base of every layer stone, ore and mineral",
              mineral_base("stone", "GRAY", 2600, 2400, 800, 1200, 2500, liquid_word="magma")
              + ["[MOLAR_MASS:60000]"]
              + brittle_strength(120, 8, 50)
              + ["[MAX_EDGE:500]", "[MATERIAL_VALUE:1]", "[IS_STONE]", "[ITEMS_HARD]",
                 "[ITEMS_QUERN]", "[ITEMS_SIEGE_ENGINE]", "[BLOCK_NAME:block:STP]"]))
    t.append(("METAL_TEMPLATE", "metal: the base of every metal; each metal adds what it is fit for",
              mineral_base("metal", "GRAY", 7800, 7000, 450, 1400, 2800, "ORANGE")
              + ["[MOLAR_MASS:55000]"]
              + metal_strength(200, 350, 200)
              + ["[MAX_EDGE:8000]", "[MATERIAL_VALUE:5]", "[IS_METAL]", "[ITEMS_METAL]",
                 "[ITEMS_HARD]", "[ITEMS_BARRED]", "[ITEMS_SCALED]", "[ITEMS_SIEGE_ENGINE]",
                 "[BLOCK_NAME:bar:STP]"]))
    t.append(("WOOD_TEMPLATE", "wood: the trunk and branches of trees",
              names("wood", liquid="burning wood", gas="wood smoke") + colours("BROWN")
              + ["[SOLID_DENSITY:600]"] + organic_temps(1700, heatdam=200, ignite=300)
              + soft_strength(40000, 60000, 10000, compressive_factor=0.9)
              + ["[MAX_EDGE:1000]", "[MATERIAL_VALUE:1]", "[WOOD]", "[ITEMS_HARD]",
                 "[ITEMS_WEAPON_RANGED]", "[ITEMS_AMMO]", "[ITEMS_SIEGE_ENGINE]",
                 "[BLOCK_NAME:log:STP]"]))
    t.append(("SOIL_TEMPLATE", "soil: loose earth; it crumbles instead of breaking",
              mineral_base("soil", "BROWN", 1500, 2300, 900, 1150, 2400, powder="dirt")
              + soft_strength(50, 100, 10, compressive_factor=20)
              + ["[MATERIAL_VALUE:1]"]))
    t.append(("SAND_TEMPLATE", "sand: loose grains, gathered in bags and melted into glass",
              mineral_base("sand", "TAN", 1600, 2200, 830, 1650, 2230)
              + soft_strength(30, 60, 10, compressive_factor=20)
              + ["[MATERIAL_VALUE:1]"]))
    t.append(("GEM_TEMPLATE", "gem: hard, clear minerals that are cut, not carved",
              mineral_base("gem", "CLEAR", 3000, 2600, 750, 1700, 2900)
              + brittle_strength(800, 60, 100)
              + ["[MAX_EDGE:12000]", "[MATERIAL_VALUE:20]", "[IS_GEM:gem:gems]",
                 "[ITEMS_HARD]", "[ITEMS_DELICATE]"]))
    t.append(("CERAMIC_TEMPLATE", "fired clay: pots, tiles and figurines",
              mineral_base("ceramic", "BRICK", 2000, 2100, 850, 1500, 2600)
              + brittle_strength(100, 10, 60)
              + ["[MAX_EDGE:1000]", "[MATERIAL_VALUE:2]", "[IS_CERAMIC]", "[ITEMS_HARD]",
                 "[ITEMS_DELICATE]", "[REACTION_CLASS:CAN_GLAZE]", "[BLOCK_NAME:brick:STP]"]))

    # Creature tissues. Hides tan to leather, fat renders to tallow, tallow makes
    # soap and milk makes cheese; each product is another material of the same
    # creature, added by the same detail plan.
    for token, comment, word, colour, density, spec_heat, heatdam, ignite, strength, extra in SOLID_TISSUES:
        t.append((token, comment, tissue_base(word, colour, density, spec_heat, heatdam, ignite)
                  + strength + extra))
    t.append(("FAT_TEMPLATE", "fat: soft padding under the skin; rendered into tallow",
              names("fat", liquid="melted fat", gas="boiling fat") + colours("CREAM")
              + ["[SOLID_DENSITY:900]", "[LIQUID_DENSITY:900]"] + organic_temps(2300, ignite=300)
              + soft_strength(5000, 8000, 10)
              + ["[MATERIAL_VALUE:1]", "[ROTS]", "[EDIBLE_COOKED]", "[STOCKPILE_GLOB]",
                 "[IMPLIES_ANIMAL_KILL]", "[REACTION_CLASS:FAT]",
                 "[MATERIAL_REACTION_PRODUCT:RENDER_MAT:LOCAL_CREATURE_MAT:TALLOW]"]))
    t.append(("TALLOW_TEMPLATE", "tallow: rendered fat; candles and soap are made of it",
              meltable_base("tallow", "IVORY", 900, 860, 2300, 45, 330, 280)
              + soft_strength(3000, 5000, 20)
              + ["[MATERIAL_VALUE:2]", "[EDIBLE_COOKED]", "[STOCKPILE_GLOB]", "[REACTION_CLASS:TALLOW]",
                 "[MATERIAL_REACTION_PRODUCT:SOAP_MAT:LOCAL_CREATURE_MAT:SOAP]"]))
    t.append(("SOAP_TEMPLATE", "soap: tallow boiled with lye",
              meltable_base("soap", "CREAM", 1050, 1000, 2000, 70, 330, 300)
              + soft_strength(4000, 6000, 30)
              + ["[MATERIAL_VALUE:5]", "[SOAP]", "[SOAP_LEVEL:2]", "[STOCKPILE_GLOB]"]))
    t.append(organ("EYE_TEMPLATE", "eye", "CLEAR", "EYE"))
    t.append(organ("NERVE_TEMPLATE", "nerve", "CREAM", "STANDARD", ["[NERVOUS_TISSUE]"]))
    t.append(organ("BRAIN_TEMPLATE", "brain", "PINK", "BRAIN", ["[NERVOUS_TISSUE]"]))
    t.append(organ("LUNG_TEMPLATE", "lung", "ROSE", "LUNG"))
    t.append(organ("HEART_TEMPLATE", "heart", "DARK_RED", "HEART"))
    t.append(organ("LIVER_TEMPLATE", "liver", "PLUM", "LIVER"))
    t.append(organ("GUT_TEMPLATE", "intestine", "ROSE", "INTESTINES"))
    t.append(organ("STOMACH_TEMPLATE", "stomach", "ROSE", "STOMACH"))
    t.append(organ("PANCREAS_TEMPLATE", "pancreas", "PINK", "PANCREAS"))
    t.append(organ("SPLEEN_TEMPLATE", "spleen", "PLUM", "SPLEEN"))
    t.append(organ("KIDNEY_TEMPLATE", "kidney", "CHESTNUT", "KIDNEY"))
    t.append(body_liquid("BLOOD_TEMPLATE", "blood", "DARK_RED", "BLOOD_MAP_DESCRIPTOR", "BLOOD", 1060,
                         ["[ROTS]"]))
    t.append(body_liquid("ICHOR_TEMPLATE", "ichor", "LIME", "ICHOR_MAP_DESCRIPTOR", "ICHOR", 1040,
                         ["[ROTS]"]))
    t.append(body_liquid("GOO_TEMPLATE", "goo", "OLIVE", "GOO_MAP_DESCRIPTOR", "GOO", 1100))
    t.append(body_liquid("SLIME_TEMPLATE", "slime", "MOSS_GREEN", "SLIME_MAP_DESCRIPTOR", "SLIME", 1050))
    t.append(body_liquid("PUS_TEMPLATE", "pus", "CREAM", "PUS_MAP_DESCRIPTOR", "PUS", 1030, ["[ROTS]"]))
    t.append(body_liquid("SWEAT_TEMPLATE", "sweat", "CLEAR", "SWEAT_MAP_DESCRIPTOR", None, 1005,
                         ["[EVAPORATES]"]))
    t.append(body_liquid("TEARS_TEMPLATE", "tears", "CLEAR", "TEARS_MAP_DESCRIPTOR", None, 1005,
                         ["[EVAPORATES]"]))
    t.append(body_liquid("SPIT_TEMPLATE", "spit", "CLEAR", "SPIT_MAP_DESCRIPTOR", None, 1005,
                         ["[EVAPORATES]"]))
    t.append(("MILK_TEMPLATE", "milk: drunk fresh or made into cheese",
              names("frozen milk", liquid="milk", gas="boiling milk", powder="dried milk")
              + colours("WHITE") + ["[SOLID_DENSITY:1035]", "[LIQUID_DENSITY:1035]"]
              + liquid_temps(3900, -1, 101)
              + ["[MATERIAL_VALUE:2]", "[LIQUID_MISC_CREATURE]", "[EDIBLE_RAW]", "[EDIBLE_COOKED]",
                 "[ROTS]", "[MATERIAL_REACTION_PRODUCT:CHEESE_MAT:LOCAL_CREATURE_MAT:CHEESE]"]))
    t.append(("CREATURE_CHEESE_TEMPLATE", "cheese made from a creature's milk",
              meltable_base("cheese", "STRAW", 1100, 1050, 2600, 60, 200, 350)
              + soft_strength(2000, 3000, 5)
              + ["[MATERIAL_VALUE:10]", "[CHEESE_CREATURE]", "[EDIBLE_RAW]", "[EDIBLE_COOKED]"]))
    t.append(("CREATURE_EXTRACT_TEMPLATE", "an extract drawn from a living creature (venom, honey, oil)",
              names("frozen extract", liquid="extract", gas="boiling extract", powder="dried extract")
              + colours("AMBER") + ["[SOLID_DENSITY:1100]", "[LIQUID_DENSITY:1100]"]
              + liquid_temps(3000, -5, 110)
              + ["[MATERIAL_VALUE:5]", "[LIQUID_MISC_CREATURE]", "[EXTRACT_STORAGE:FLASK]"]))
    t.append(("FLAME_TEMPLATE", "flame: the burning body of fire creatures, always searing hot",
              names("flame") + colours("ORANGE") + ["[SOLID_DENSITY:1]", "[SPEC_HEAT:1000]",
                                                     f"[MAT_FIXED_TEMP:{temp(1100)}]",
                                                     "[MELTING_POINT:NONE]", "[BOILING_POINT:NONE]",
                                                     "[IGNITE_POINT:NONE]", "[HEATDAM_POINT:NONE]",
                                                     "[COLDDAM_POINT:NONE]"]
              + soft_strength(1000, 1000, 1)
              + ["[MATERIAL_VALUE:1]"]))

    # Plant matter.
    t.append(("STRUCTURAL_PLANT_TEMPLATE", "the stalks and stems of plants that are not trees",
              names("plant", liquid="plant juice", gas="boiling plant juice") + colours("GREEN")
              + ["[SOLID_DENSITY:700]"] + organic_temps(2500, heatdam=150, ignite=260)
              + soft_strength(10000, 15000, 500)
              + ["[MATERIAL_VALUE:1]", "[ROTS]", "[STRUCTURAL_PLANT_MAT]"]))
    t.append(("PLANT_ALCOHOL_TEMPLATE", "a drink brewed from a plant",
              names("frozen brew", liquid="brew", gas="boiling brew") + colours("AMBER")
              + ["[SOLID_DENSITY:980]", "[LIQUID_DENSITY:980]"] + liquid_temps(4000, -5, 85)
              + ["[MATERIAL_VALUE:2]", "[ALCOHOL_PLANT]", "[EDIBLE_RAW]", "[EDIBLE_COOKED]"]))
    t.append(("PLANT_EXTRACT_TEMPLATE", "an extract pressed or boiled from a plant (oil, syrup, dye)",
              names("frozen extract", liquid="extract", gas="boiling extract", powder="dried extract")
              + colours("OLIVE") + ["[SOLID_DENSITY:1000]", "[LIQUID_DENSITY:1000]"]
              + liquid_temps(3500, -5, 105)
              + ["[MATERIAL_VALUE:3]", "[LIQUID_MISC_PLANT]", "[EXTRACT_STORAGE:FLASK]"]))
    return t


def template_file():
    lines = ["Material templates. A definition copies one with USE_MATERIAL_TEMPLATE and then",
             "states only where its own material differs. The tissue templates of the same",
             "names (vanilla_bodies) lay these materials on body parts.", ""]
    for token, comment, tags in material_templates():
        lines.append(f"{comment}")
        lines.append(f"[MATERIAL_TEMPLATE:{token}]")
        lines += ["\t" + tag for tag in tags]
        lines.append("")
    return {("materials", "material_template_default", "MATERIAL_TEMPLATE"): lines}


# ----------------------------------------------------------------------------
# Inorganics

def header(token, template, name_tags, colour, liquid_colour=None):
    tags = [f"[INORGANIC:{token}]"]
    if template:
        tags.append(f"[USE_MATERIAL_TEMPLATE:{template}]")
    tags += name_tags
    tags.append(f"[STATE_COLOR:ALL_SOLID:{colour}]")
    if liquid_colour:
        tags.append(f"[STATE_COLOR:LIQUID:{liquid_colour}][STATE_COLOR:GAS:{liquid_colour}]")
    tags.append(display(colour))
    return tags


# (token, name, colour, solid and liquid density, melting and boiling point in C,
#  specific heat, molar mass, yield MPa, ultimate MPa, stiffness GPa, edge, value,
#  what it is fit for: W weapons, R bows and crossbows, A armour, D picks and axes,
#  N anvils, M ammunition)
METALS = [
    ("IRON", "iron", "GRAY", 7870, 6980, 1538, 2862, 450, 55845, 210, 350, 200, 10000, 10, "WRADNM"),
    ("STEEL", "steel", "SILVER", 7850, 7000, 1510, 2860, 490, 55900, 450, 700, 205, 12500, 30, "WRADNM"),
    ("COPPER", "copper", "COPPER", 8960, 8020, 1085, 2562, 385, 63546, 70, 220, 120, 6000, 2, "WRADM"),
    ("BRONZE", "bronze", "BRONZE", 8800, 7900, 950, 2300, 380, 64000, 200, 400, 110, 9000, 8, "WRADNM"),
    ("TIN", "tin", "ASH_GRAY", 7265, 6990, 232, 2602, 228, 118710, 14, 20, 50, 500, 3, ""),
    ("BRASS", "brass", "OCHRE", 8500, 7700, 930, 1100, 380, 64500, 150, 350, 100, 6500, 7, ""),
    ("SILVER", "silver", "SILVER", 10490, 9320, 962, 2162, 235, 107868, 55, 140, 83, 5000, 20, ""),
    ("GOLD", "gold", "GOLD", 19300, 17310, 1064, 2856, 129, 196967, 30, 120, 79, 3000, 40, ""),
    ("ELECTRUM", "electrum", "STRAW", 15000, 13500, 1010, 2500, 180, 150000, 40, 150, 80, 3500, 30, ""),
    ("PLATINUM", "platinum", "SILVER", 21450, 19770, 1768, 3825, 133, 195084, 100, 200, 168, 4000, 50, ""),
    ("LEAD", "lead", "SLATE_GRAY", 11340, 10660, 327, 1749, 129, 207200, 8, 17, 16, 300, 2, "M"),
    ("ZINC", "zinc", "ASH_GRAY", 7140, 6570, 420, 907, 388, 65380, 100, 150, 108, 1000, 2, ""),
    ("NICKEL", "nickel", "SILVER", 8908, 7810, 1455, 2913, 444, 58693, 150, 400, 200, 7000, 4, ""),
    ("PEWTER", "pewter", "PEWTER", 7300, 7000, 225, 2600, 230, 118000, 20, 50, 53, 500, 4, ""),
    ("BISMUTH", "bismuth", "LAVENDER", 9780, 10050, 271, 1564, 122, 208980, 5, 10, 32, 200, 3, ""),
]
USE_FLAGS = {"W": "ITEMS_WEAPON", "R": "ITEMS_WEAPON_RANGED", "A": "ITEMS_ARMOR",
             "D": "ITEMS_DIGGER", "N": "ITEMS_ANVIL", "M": "ITEMS_AMMO"}


def metal_file():
    lines = ["Metals. Ores name the metal they smelt into; alloys are made by reactions.", ""]
    for (token, name, colour, dens, ldens, melt, boil, heat, molar, ty, uts, e, edge, value,
         uses) in METALS:
        tags = header(token, "METAL_TEMPLATE",
                      names(name, liquid=f"molten {name}", gas=f"boiling {name}"), colour, "ORANGE")
        tags += [f"[SOLID_DENSITY:{dens}][LIQUID_DENSITY:{ldens}][MOLAR_MASS:{molar}]",
                 f"[SPEC_HEAT:{heat}][MELTING_POINT:{temp(melt)}][BOILING_POINT:{temp(boil)}]"]
        tags += metal_strength(ty, uts, e)
        tags.append(f"[MAX_EDGE:{edge}][MATERIAL_VALUE:{value}]")
        flags = "".join(f"[{USE_FLAGS[u]}]" for u in uses)
        if flags:
            tags.append(flags)
        lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    return {("materials", "inorganic_metal", "INORGANIC"): lines}


# (token, name, colour, density, value, delicate)
CERAMICS = [
    ("EARTHENWARE", "earthenware", "BRICK", 1900, 2, False),
    ("STONEWARE", "stoneware", "ASH_GRAY", 2300, 3, False),
    ("PORCELAIN", "porcelain", "WHITE", 2400, 5, True),
]


def ceramic_file():
    lines = ["Fired clay bodies (each clay names the one it fires into) and the glaze made",
             "from wood ash.", ""]
    for token, name, colour, dens, value, delicate in CERAMICS:
        tags = header(token, "CERAMIC_TEMPLATE", names(name, liquid=f"molten {name}",
                                                      gas=f"boiling {name}"), colour)
        tags.append(f"[SOLID_DENSITY:{dens}][MATERIAL_VALUE:{value}]")
        lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    # Wood ash mixed with clay and water, melted onto pots; the built-in ash names it.
    tags = header("ASH_GLAZE", None, names("ash glaze", liquid="molten ash glaze",
                                            gas="boiling ash glaze"), "SAGE", "RED")
    tags += ["[SOLID_DENSITY:2500][LIQUID_DENSITY:2300][SPEC_HEAT:750]",
             f"[MELTING_POINT:{temp(1200)}][BOILING_POINT:{temp(2300)}]"]
    tags += brittle_strength(300, 30, 70)
    tags += ["[MAX_EDGE:5000][MATERIAL_VALUE:2]", "[IS_GLASS][ITEMS_HARD]"]
    lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    return {("materials", "inorganic_ceramic", "INORGANIC"): lines}


# Soils and sands: (token, name, colour, density, template, layer tokens, extra tags)
SOILS = [
    ("LOAM", "loam", "BROWN", 1400, "SOIL_TEMPLATE", ["SOIL", "AQUIFER"], []),
    ("SILT", "silt", "UMBER", 1500, "SOIL_TEMPLATE", ["SOIL", "AQUIFER"], []),
    ("PEAT", "peat", "PEAT", 700, "SOIL_TEMPLATE", ["SOIL"],
     [f"[IGNITE_POINT:{temp(260)}][HEATDAM_POINT:{temp(200)}][SPEC_HEAT:1900]"]),
    ("CLAY", "clay", "BRICK", 1700, "SOIL_TEMPLATE", ["SOIL"], ["FIRED:EARTHENWARE"]),
    ("SANDY_CLAY", "sandy clay", "TAN", 1750, "SOIL_TEMPLATE", ["SOIL", "AQUIFER"], ["FIRED:EARTHENWARE"]),
    ("FIRE_CLAY", "fire clay", "CREAM", 1800, "SOIL_TEMPLATE", ["SOIL"], ["FIRED:STONEWARE"]),
    ("KAOLIN", "kaolin", "WHITE", 1800, "SOIL_TEMPLATE", ["SOIL"], ["FIRED:PORCELAIN"]),
    ("CHALKY_OOZE", "chalky ooze", "CREAM", 1500, "SOIL_TEMPLATE", ["SOIL_OCEAN"], []),
    ("GLASSY_OOZE", "glassy ooze", "ASH_GRAY", 1500, "SOIL_TEMPLATE", ["SOIL_OCEAN"], []),
    ("DEEP_SEA_CLAY", "deep-sea clay", "CHESTNUT", 1700, "SOIL_TEMPLATE", ["SOIL_OCEAN"],
     ["FIRED:EARTHENWARE"]),
    ("WHITE_SAND", "white sand", "WHITE", 1600, "SAND_TEMPLATE", ["SOIL_SAND"], []),
    ("YELLOW_SAND", "yellow sand", "STRAW", 1600, "SAND_TEMPLATE", ["SOIL_SAND", "AQUIFER"], []),
    ("RED_SAND", "red sand", "RUST", 1650, "SAND_TEMPLATE", ["SOIL_SAND"], []),
    ("BLACK_SAND", "black sand", "CHARCOAL", 1900, "SAND_TEMPLATE", ["SOIL_SAND", "SOIL_OCEAN"], []),
]


def fired(extra):
    """Clay: fires into a ceramic. The reaction class repeats the product's name for
    the readers that look for clay by class."""
    out = []
    for e in extra:
        if e.startswith("FIRED:"):
            out.append(f"[MATERIAL_REACTION_PRODUCT:FIRED_MAT:INORGANIC:{e[6:]}][REACTION_CLASS:FIRED_MAT]")
        else:
            out.append(e)
    return out


def soil_file():
    lines = ["Soils, ocean floors and sands: the loose layers above the stone.", ""]
    for token, name, colour, dens, template, layers, extra in SOILS:
        tags = header(token, template, names(name), colour)
        tags.append(f"[SOLID_DENSITY:{dens}]")
        tags += fired(extra)
        tags.append("".join(f"[{l}]" for l in layers))
        lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    return {("environment", "inorganic_soil", "INORGANIC"): lines}


# Layer stones: (token, name, colour, density, melting point C, compressive MPa,
# tensile MPa, stiffness GPa, value, layer tokens, extra tags)
FLUX = ["[REACTION_CLASS:FLUX][REACTION_CLASS:CALCIUM_CARBONATE]"]
LAYER_STONES = [
    ("SANDSTONE", "sandstone", "TAN", 2300, 1300, 60, 4, 15, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_SHALLOW", "AQUIFER"], []),
    ("SILTSTONE", "siltstone", "UMBER", 2400, 1250, 80, 5, 20, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_SHALLOW"], []),
    ("MUDSTONE", "mudstone", "DARK_BROWN", 2450, 1200, 50, 3, 15, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_SHALLOW", "SEDIMENTARY_OCEAN_DEEP"], []),
    ("SHALE", "shale", "SLATE_GRAY", 2500, 1200, 70, 4, 20, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_DEEP"], []),
    ("LIMESTONE", "limestone", "CREAM", 2600, 1300, 80, 6, 40, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_SHALLOW", "AQUIFER"], FLUX),
    ("DOLOSTONE", "dolostone", "ASH_GRAY", 2800, 1350, 100, 7, 50, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_SHALLOW"], FLUX),
    ("CHALK", "chalk", "WHITE", 2000, 1300, 20, 1, 8, 1,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_DEEP"], FLUX),
    ("CHERT", "chert", "HAZEL", 2600, 1700, 300, 20, 70, 2,
     ["SEDIMENTARY", "SEDIMENTARY_OCEAN_DEEP"], ["[MAX_EDGE:9000]"]),
    ("CONGLOMERATE", "conglomerate", "OCHRE", 2500, 1300, 70, 4, 25, 1,
     ["SEDIMENTARY", "AQUIFER"], []),
    ("SLATE", "slate", "CHARCOAL", 2750, 1300, 150, 10, 60, 1, ["METAMORPHIC"], []),
    ("PHYLLITE", "phyllite", "SAGE", 2700, 1300, 120, 8, 55, 1, ["METAMORPHIC"], []),
    ("SCHIST", "schist", "SILVER", 2700, 1300, 100, 7, 50, 1, ["METAMORPHIC"], []),
    ("GNEISS", "gneiss", "GRAY", 2800, 1350, 200, 12, 60, 1, ["METAMORPHIC"], []),
    ("MARBLE", "marble", "WHITE", 2700, 1350, 120, 8, 55, 2, ["METAMORPHIC"], FLUX),
    ("QUARTZITE", "quartzite", "IVORY", 2650, 1650, 300, 18, 80, 1, ["METAMORPHIC"], []),
    ("SOAPSTONE", "soapstone", "MOSS_GREEN", 2800, 1500, 40, 3, 20, 2, ["METAMORPHIC"], []),
    ("GRANITE", "granite", "HEATHER", 2700, 1250, 200, 12, 60, 1, ["IGNEOUS_INTRUSIVE"], []),
    ("DIORITE", "diorite", "GRAY", 2850, 1250, 220, 13, 70, 1, ["IGNEOUS_INTRUSIVE"], []),
    ("GABBRO", "gabbro", "CHARCOAL", 3000, 1300, 240, 15, 90, 1, ["IGNEOUS_INTRUSIVE"], []),
    ("SYENITE", "syenite", "PINK", 2700, 1250, 180, 11, 60, 1, ["IGNEOUS_INTRUSIVE"], []),
    ("PERIDOTITE", "peridotite", "DARK_GREEN", 3300, 1400, 250, 15, 150, 1, ["IGNEOUS_INTRUSIVE"], []),
    ("BASALT", "basalt", "BLACK", 3000, 1200, 250, 14, 70, 1, ["IGNEOUS_EXTRUSIVE"], []),
    ("ANDESITE", "andesite", "SLATE_GRAY", 2700, 1200, 200, 12, 60, 1, ["IGNEOUS_EXTRUSIVE"], []),
    ("RHYOLITE", "rhyolite", "ROSE", 2500, 1150, 180, 10, 50, 1, ["IGNEOUS_EXTRUSIVE"], []),
    ("DACITE", "dacite", "ASH_GRAY", 2600, 1200, 190, 11, 55, 1, ["IGNEOUS_EXTRUSIVE"], []),
    ("TUFF", "tuff", "STRAW", 1800, 1150, 20, 2, 5, 1, ["IGNEOUS_EXTRUSIVE", "AQUIFER"], []),
]


def stone_tags(token, name, colour, dens, melt, comp, tens, e, value, template="STONE_TEMPLATE"):
    if melt is None:
        tags = header(token, template, names(name), colour)
    else:
        tags = header(token, template, names(name, liquid=f"molten {name}", gas=f"boiling {name}"),
                      colour, "RED")
    if melt is None:
        # Burns before it melts.
        tags.append(f"[SOLID_DENSITY:{dens}][MELTING_POINT:NONE][BOILING_POINT:NONE]")
    else:
        tags.append(f"[SOLID_DENSITY:{dens}][MELTING_POINT:{temp(melt)}]")
    tags += brittle_strength(comp, tens, e)
    tags.append(f"[MATERIAL_VALUE:{value}]")
    return tags


def layer_file():
    lines = ["Layer stones: the sedimentary, metamorphic and igneous bedrock. A stone may",
             "also form the floor of shallow or deep seas.", ""]
    for token, name, colour, dens, melt, comp, tens, e, value, layers, extra in LAYER_STONES:
        tags = stone_tags(token, name, colour, dens, melt, comp, tens, e, value)
        tags += extra
        tags.append("".join(f"[{l}]" for l in layers))
        lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    return {("environment", "inorganic_stone_layer", "INORGANIC"): lines}


# Ores, fuels and other minerals: (token, name, colour, density, melting point C or
# None for one that burns instead, compressive MPa, tensile MPa, stiffness GPa,
# value, extra tags, where it occurs)
MINERALS = [
    ("HEMATITE", "hematite", "RUST", 5260, 1565, 200, 10, 200, 8, ["[METAL_ORE:IRON:100]"],
     ["ENVIRONMENT:SEDIMENTARY:VEIN:70", "ENVIRONMENT:IGNEOUS_EXTRUSIVE:CLUSTER:30"]),
    ("MAGNETITE", "magnetite", "CHARCOAL", 5170, 1597, 250, 12, 180, 8, ["[METAL_ORE:IRON:100]"],
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:VEIN:50", "ENVIRONMENT:METAMORPHIC:CLUSTER:40"]),
    ("LIMONITE", "limonite", "OCHRE", 3800, 1400, 60, 4, 50, 7, ["[METAL_ORE:IRON:100]"],
     ["ENVIRONMENT:SEDIMENTARY:CLUSTER:60", "ENVIRONMENT:SOIL:CLUSTER_SMALL:20"]),
    ("MALACHITE", "malachite", "GREEN", 3900, 1100, 80, 5, 60, 10, ["[METAL_ORE:COPPER:100]"],
     ["ENVIRONMENT:SEDIMENTARY:CLUSTER:40", "ENVIRONMENT_SPEC:LIMESTONE:CLUSTER_SMALL:60"]),
    ("CHALCOPYRITE", "chalcopyrite", "GOLD", 4200, 950, 100, 6, 70, 8,
     ["[METAL_ORE:COPPER:100][METAL_ORE:IRON:30]"],
     ["ENVIRONMENT:IGNEOUS_ALL:VEIN:50", "ENVIRONMENT:METAMORPHIC:VEIN:40"]),
    ("NATIVE_COPPER", "native copper", "COPPER", 8900, 1085, 300, 70, 120, 12, ["[METAL_ORE:COPPER:100]"],
     ["ENVIRONMENT:IGNEOUS_EXTRUSIVE:VEIN:40"]),
    ("CASSITERITE", "cassiterite", "DARK_BROWN", 6990, 1630, 150, 10, 200, 12, ["[METAL_ORE:TIN:100]"],
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:VEIN:60", "ENVIRONMENT:ALLUVIAL:CLUSTER_SMALL:30"]),
    ("GALENA", "galena", "SLATE_GRAY", 7600, 1114, 60, 4, 60, 8,
     ["[METAL_ORE:LEAD:100][METAL_ORE:SILVER:30]"],
     ["ENVIRONMENT:SEDIMENTARY:VEIN:50", "ENVIRONMENT_SPEC:LIMESTONE:VEIN:60",
      "ENVIRONMENT_SPEC:DOLOSTONE:VEIN:60"]),
    ("SPHALERITE", "sphalerite", "AMBER", 4050, 1700, 80, 5, 70, 7, ["[METAL_ORE:ZINC:100]"],
     ["ENVIRONMENT:SEDIMENTARY:VEIN:40", "ENVIRONMENT_SPEC:DOLOSTONE:CLUSTER:50"]),
    ("NATIVE_SILVER", "native silver", "SILVER", 10500, 962, 250, 55, 83, 25, ["[METAL_ORE:SILVER:100]"],
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:VEIN:25", "ENVIRONMENT:METAMORPHIC:VEIN:20"]),
    ("NATIVE_GOLD", "native gold", "GOLD", 19300, 1064, 150, 30, 79, 40, ["[METAL_ORE:GOLD:100]"],
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:VEIN:20", "ENVIRONMENT:ALLUVIAL:CLUSTER_SMALL:15"]),
    ("NATIVE_ELECTRUM", "native electrum", "STRAW", 15000, 1010, 150, 40, 80, 30,
     ["[METAL_ORE:ELECTRUM:100]"], ["ENVIRONMENT:IGNEOUS_EXTRUSIVE:VEIN:15"]),
    ("NATIVE_PLATINUM", "native platinum", "SILVER", 21400, 1768, 300, 100, 168, 50,
     ["[METAL_ORE:PLATINUM:100]"],
     ["ENVIRONMENT_SPEC:PERIDOTITE:CLUSTER_SMALL:30", "ENVIRONMENT:ALLUVIAL:CLUSTER_ONE:5"]),
    ("PENTLANDITE", "pentlandite", "BRONZE", 4800, 1100, 100, 6, 80, 8,
     ["[METAL_ORE:NICKEL:100][METAL_ORE:IRON:40]"],
     ["ENVIRONMENT_SPEC:GABBRO:VEIN:50", "ENVIRONMENT_SPEC:PERIDOTITE:VEIN:50"]),
    ("BISMUTHINITE", "bismuthinite", "PEWTER", 6800, 775, 50, 3, 40, 8, ["[METAL_ORE:BISMUTH:100]"],
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:VEIN:20"]),
    # Fuels: burned as they are, or baked into coke.
    ("LIGNITE", "lignite", "DARK_BROWN", 1300, None, 20, 2, 4, 2,
     [f"[IGNITE_POINT:{temp(400)}][MATERIAL_REACTION_PRODUCT:COKE_MAT:COAL:COKE]"],
     ["ENVIRONMENT:SEDIMENTARY:VEIN:60"]),
    ("BITUMINOUS_COAL", "bituminous coal", "BLACK", 1350, None, 25, 2, 5, 3,
     [f"[IGNITE_POINT:{temp(450)}][MATERIAL_REACTION_PRODUCT:COKE_MAT:COAL:COKE]"],
     ["ENVIRONMENT:SEDIMENTARY:VEIN:70"]),
    ("ANTHRACITE", "anthracite", "CHARCOAL", 1500, None, 40, 3, 8, 3,
     [f"[IGNITE_POINT:{temp(500)}][MATERIAL_REACTION_PRODUCT:COKE_MAT:COAL:COKE]"],
     ["ENVIRONMENT:METAMORPHIC:VEIN:30"]),
    # Flux for steel making, plaster, and a few minerals worth carving.
    ("CALCITE", "calcite", "IVORY", 2710, 1340, 60, 4, 70, 2, FLUX,
     ["ENVIRONMENT:SEDIMENTARY:VEIN:40", "ENVIRONMENT_SPEC:MARBLE:CLUSTER:50"]),
    ("GYPSUM", "gypsum", "WHITE", 2300, 1450, 20, 1, 30, 1, ["[REACTION_CLASS:GYPSUM]"],
     ["ENVIRONMENT:SEDIMENTARY:VEIN:40"]),
    ("MICA", "mica", "SILVER", 2850, 1300, 60, 5, 35, 2, [],
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:CLUSTER_SMALL:40", "ENVIRONMENT:METAMORPHIC:CLUSTER_SMALL:40"]),
    ("GRAPHITE", "graphite", "CHARCOAL", 2200, 3600, 30, 5, 10, 3, [f"[BOILING_POINT:{temp(3900)}]"],
     ["ENVIRONMENT:METAMORPHIC:VEIN:30"]),
    # Glassy lava rock: what cooling magma turns into, found in clusters in lava flows.
    ("OBSIDIAN", "obsidian", "BLACK", 2400, 1000, 300, 30, 70, 2, ["[MAX_EDGE:15000]", "[LAVA]"],
     ["ENVIRONMENT:IGNEOUS_EXTRUSIVE:CLUSTER:30"]),
]


def where(entries):
    return "".join(f"[{e}]" for e in entries)


def mineral_file():
    lines = ["Ores, fuels, flux and other minerals, found as veins and clusters inside the",
             "layer stones. An ore names the metals smelting it yields and their chance.", ""]
    for token, name, colour, dens, melt, comp, tens, e, value, extra, env in MINERALS:
        tags = stone_tags(token, name, colour, dens, melt, comp, tens, e, value)
        tags += extra
        tags.append(where(env))
        lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    return {("environment", "inorganic_stone_mineral", "INORGANIC"): lines}


# Gems: (token, singular, plural, colour, density, melting point C, Mohs hardness,
# value, where it occurs)
GEMS = [
    ("ROCK_CRYSTAL", "rock crystal", "rock crystals", "CLEAR", 2650, 1670, 7, 10,
     ["ENVIRONMENT:ALL_STONE:CLUSTER_SMALL:20"]),
    ("SMOKY_QUARTZ", "smoky quartz", "smoky quartzes", "UMBER", 2650, 1670, 7, 12,
     ["ENVIRONMENT_SPEC:GRANITE:CLUSTER_SMALL:25"]),
    ("AMETHYST", "amethyst", "amethysts", "VIOLET", 2650, 1670, 7, 15,
     ["ENVIRONMENT:IGNEOUS_EXTRUSIVE:CLUSTER_SMALL:20", "ENVIRONMENT_SPEC:BASALT:CLUSTER_ONE:30"]),
    ("CITRINE", "citrine", "citrines", "YELLOW", 2650, 1670, 7, 15,
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:CLUSTER_ONE:15"]),
    ("AGATE", "agate", "agates", "RUST", 2600, 1600, 7, 12,
     ["ENVIRONMENT:IGNEOUS_EXTRUSIVE:CLUSTER_ONE:20"]),
    ("JASPER", "jasper", "jaspers", "RED", 2650, 1600, 7, 10,
     ["ENVIRONMENT:SEDIMENTARY:CLUSTER_ONE:15"]),
    ("ONYX", "onyx", "onyxes", "BLACK", 2650, 1600, 7, 12, ["ENVIRONMENT:SEDIMENTARY:CLUSTER_ONE:10"]),
    ("OPAL", "opal", "opals", "CREAM", 2100, 1500, 6, 40, ["ENVIRONMENT:SEDIMENTARY:CLUSTER_ONE:5"]),
    ("MOONSTONE", "moonstone", "moonstones", "SILVER", 2600, 1200, 6, 20,
     ["ENVIRONMENT:IGNEOUS_INTRUSIVE:CLUSTER_ONE:8"]),
    ("TURQUOISE", "turquoise", "turquoises", "AQUA", 2700, 1300, 6, 15,
     ["ENVIRONMENT:IGNEOUS_EXTRUSIVE:CLUSTER_SMALL:10"]),
    ("LAPIS_LAZULI", "lapis lazuli", "lapis lazuli", "DARK_BLUE", 2800, 1300, 5, 25,
     ["ENVIRONMENT_SPEC:MARBLE:CLUSTER_SMALL:10"]),
    ("JADE", "jade", "jades", "PINE_GREEN", 3300, 1400, 6, 25, ["ENVIRONMENT:METAMORPHIC:CLUSTER_SMALL:8"]),
    ("GARNET", "garnet", "garnets", "CRIMSON", 4000, 1300, 7, 20,
     ["ENVIRONMENT:METAMORPHIC:CLUSTER_SMALL:30", "ENVIRONMENT_SPEC:SCHIST:CLUSTER_SMALL:40"]),
    ("PERIDOT", "peridot", "peridots", "LIME", 3300, 1890, 7, 25,
     ["ENVIRONMENT_SPEC:PERIDOTITE:CLUSTER_SMALL:30", "ENVIRONMENT_SPEC:BASALT:CLUSTER_ONE:10"]),
    ("TOURMALINE", "tourmaline", "tourmalines", "ROSE", 3100, 1100, 7, 30,
     ["ENVIRONMENT_SPEC:GRANITE:CLUSTER_ONE:10", "ENVIRONMENT:METAMORPHIC:CLUSTER_ONE:10"]),
    ("TOPAZ", "topaz", "topazes", "AMBER", 3550, 1500, 8, 30,
     ["ENVIRONMENT_SPEC:GRANITE:CLUSTER_ONE:10", "ENVIRONMENT_SPEC:RHYOLITE:CLUSTER_ONE:10"]),
    ("AQUAMARINE", "aquamarine", "aquamarines", "AQUA", 2700, 1400, 8, 35,
     ["ENVIRONMENT_SPEC:GRANITE:CLUSTER_ONE:8"]),
    ("EMERALD", "emerald", "emeralds", "GREEN", 2750, 1400, 8, 60, ["ENVIRONMENT_SPEC:SCHIST:CLUSTER_ONE:5"]),
    ("SAPPHIRE", "sapphire", "sapphires", "BLUE", 4000, 2040, 9, 70,
     ["ENVIRONMENT:METAMORPHIC:CLUSTER_ONE:5", "ENVIRONMENT:ALLUVIAL:CLUSTER_ONE:3"]),
    ("RUBY", "ruby", "rubies", "RED", 4000, 2040, 9, 80, ["ENVIRONMENT_SPEC:MARBLE:CLUSTER_ONE:5"]),
    ("DIAMOND", "diamond", "diamonds", "CLEAR", 3510, 3550, 10, 120,
     ["ENVIRONMENT_SPEC:PERIDOTITE:CLUSTER_ONE:3"]),
]


def gem_file():
    lines = ["Gems: cut, not carved. Harder gems hold a keener edge.", ""]
    for token, sing, plur, colour, dens, melt, mohs, value, env in GEMS:
        tags = header(token, "GEM_TEMPLATE", [f"[IS_GEM:{sing}:{plur}:OVERWRITE_SOLID]",
                                              f"[STATE_NAME_ADJ:LIQUID:molten {sing}]",
                                              f"[STATE_NAME_ADJ:GAS:boiling {sing}]"], colour, "RED")
        tags.append(f"[SOLID_DENSITY:{dens}][MELTING_POINT:{temp(melt)}][BOILING_POINT:{temp(melt + 1000)}]")
        tags += brittle_strength(150 * mohs, 10 * mohs, 20 * mohs)
        tags.append(f"[MAX_EDGE:{1500 * mohs}][MATERIAL_VALUE:{value}]")
        tags.append(where(env))
        lines += [tags[0]] + ["\t" + t for t in tags[1:]] + [""]
    return {("environment", "inorganic_stone_gem", "INORGANIC"): lines}


# ----------------------------------------------------------------------------
# Languages: the words (in English), the symbols that group them by theme, and
# one translation per civilisation. Tables in tools/vanilla_language_tables.py.

import random

import vanilla_language_tables as lang

COLOUR_ADJECTIVES = set("golden silver umber scarlet violet amber russet crimson azure verdant black "
                        "gray white red green blue yellow brown".split())


def _vowel(c):
    return c in "aeiou"


def _plural(noun):
    if noun in lang.PLURALS:
        return lang.PLURALS[noun]
    if noun.endswith(("s", "sh", "ch", "x", "z")):
        return noun + "es"
    if noun.endswith("y") and not _vowel(noun[-2]):
        return noun[:-1] + "ies"
    return noun + "s"


def _doubles(verb):
    """A one-syllable verb ending consonant, vowel, consonant doubles its last letter."""
    groups = sum(1 for i, c in enumerate(verb) if _vowel(c) and (i == 0 or not _vowel(verb[i - 1])))
    return (groups == 1 and len(verb) >= 3 and not _vowel(verb[-1]) and verb[-1] not in "wxy"
            and _vowel(verb[-2]) and not _vowel(verb[-3]))


def _verb_forms(verb):
    if verb.endswith(("s", "sh", "ch", "x", "z")):
        third = verb + "es"
    elif verb.endswith("y") and not _vowel(verb[-2]):
        third = verb[:-1] + "ies"
    else:
        third = verb + "s"
    if verb.endswith("e"):
        past = verb + "d"
    elif verb.endswith("y") and not _vowel(verb[-2]):
        past = verb[:-1] + "ied"
    elif _doubles(verb):
        past = verb + verb[-1] + "ed"
    else:
        past = verb + "ed"
    participle = past
    if verb in lang.VERB_FORMS:
        past, participle = lang.VERB_FORMS[verb]
    if verb.endswith("ie"):
        going = verb[:-2] + "ying"
    elif verb.endswith("e") and not verb.endswith("ee"):
        going = verb[:-1] + "ing"
    elif _doubles(verb):
        going = verb + verb[-1] + "ing"
    else:
        going = verb + "ing"
    return verb, third, past, participle, going


def language_words():
    words = set(lang.GENERAL_WORDS.split()) | lang.ADJECTIVES | lang.VERBS | set(lang.PREFIXES)
    for listed in lang.SYMBOL_WORDS.values():
        words |= set(listed.split())
    return sorted(words)


def word_lines(word):
    lines = [f"[WORD:{word.upper()}]"]
    if word in lang.PREFIXES:
        lines.append(f"\t[PREFIX:{lang.PREFIXES[word]}][FRONT_COMPOUND_PREFIX][THE_COMPOUND_PREFIX]")
        return lines
    if word in lang.ADJECTIVES:
        dist = 6 if word in COLOUR_ADJECTIVES else 4
        lines.append(f"\t[ADJ:{word}][ADJ_DIST:{dist}][FRONT_COMPOUND_ADJ][REAR_COMPOUND_ADJ][THE_COMPOUND_ADJ]")
        return lines
    verb = word in lang.VERBS
    if not verb or word in lang.VERB_NOUNS:
        lines.append(f"\t[NOUN:{word}:{_plural(word)}]")
        lines.append("\t[FRONT_COMPOUND_NOUN_SING][REAR_COMPOUND_NOUN_SING][REAR_COMPOUND_NOUN_PLUR]")
        lines.append("\t[THE_NOUN_SING][THE_NOUN_PLUR][THE_COMPOUND_NOUN_SING][OF_NOUN_SING][OF_NOUN_PLUR]")
        if word in lang.NOUN_ADJECTIVES:
            lines.append(f"\t[ADJ:{lang.NOUN_ADJECTIVES[word]}][ADJ_DIST:5]")
    if verb:
        lines.append("\t[VERB:" + ":".join(_verb_forms(word)) + "][STANDARD_VERB]")
    return lines


def spellings(tongue, words):
    """One made-up spelling per word, none used twice in one tongue."""
    onsets, vowels, codas, (low, high), seed = lang.PHONOLOGIES[tongue]
    rng = random.Random(seed)
    used = set()
    out = {}
    for word in words:
        while True:
            count = rng.randint(low, high)
            text = "".join(rng.choice(onsets) + rng.choice(vowels) + rng.choice(codas) for _ in range(count))
            tripled = any(text[i] == text[i + 1] == text[i + 2] for i in range(len(text) - 2))
            if text not in used and 3 <= len(text) <= 10 and not tripled:
                break
        used.add(text)
        out[word] = text
    return out


def language_files():
    words = language_words()
    files = {}
    body = []
    for word in words:
        body += word_lines(word)
    files[("languages", "language_words", "LANGUAGE")] = body
    body = []
    for symbol in sorted(lang.SYMBOL_WORDS):
        body.append(f"[SYMBOL:{symbol}]")
        seen = []
        for word in lang.SYMBOL_WORDS[symbol].split():
            if word not in seen:
                seen.append(word)
        for start in range(0, len(seen), 6):
            body.append("\t" + "".join(f"[S_WORD:{w.upper()}]" for w in seen[start:start + 6]))
    files[("languages", "language_symbols", "LANGUAGE")] = body
    for tongue in lang.PHONOLOGIES:
        spelled = spellings(tongue, words)
        body = [f"[TRANSLATION:{tongue}]"]
        body += [f"\t[T_WORD:{w.upper()}:{spelled[w]}]" for w in words]
        files[("languages", f"language_{tongue}", "LANGUAGE")] = body
    return files


# ----------------------------------------------------------------------------
# Plants: trees by climate, crops above and below ground, grasses, wild shrubs
# and cavern growths. Every name here is made up for Delvenhall.

# Year ticks at the start of each month; a growth's timing is a span of them.
MONTH = 33600

# (token, name, plural, adjective, biomes, fruit or None, flower or None,
#  (fg, bg, br) of the crown, trunk height, GOOD/EVIL or None)
TREES = [
    ("BRINDLEOAK", "brindleoak", "brindleoaks", "brindleoak", ["FOREST_TEMPERATE_BROADLEAF", "GRASSLAND_TEMPERATE"],
     ("acornet", "acornets", 6, 0, 0), None, (2, 0, 0), 8, None),
    ("SILVERBARK", "silverbark", "silverbarks", "silverbark", ["FOREST_TEMPERATE_BROADLEAF", "FOREST_TAIGA"],
     None, ("catkin", "catkins", 6, 0, 1), (2, 0, 1), 7, None),
    ("HEARTMAPLE", "heartmaple", "heartmaples", "heartmaple", ["FOREST_TEMPERATE_BROADLEAF", "SHRUBLAND_TEMPERATE"],
     ("wingseed", "wingseeds", 6, 0, 0), ("redbud", "redbuds", 4, 0, 1), (2, 0, 0), 8, None),
    ("NEEDLESPIRE", "needlespire", "needlespires", "needlespire", ["FOREST_TEMPERATE_CONIFER", "FOREST_TAIGA", "MOUNTAIN"],
     ("cone", "cones", 6, 0, 0), None, (2, 0, 0), 10, None),
    ("FROSTFIR", "frostfir", "frostfirs", "frostfir", ["FOREST_TAIGA", "TUNDRA"],
     ("cone", "cones", 6, 0, 0), None, (3, 0, 0), 7, None),
    ("AMBERLARCH", "amberlarch", "amberlarches", "amberlarch", ["FOREST_TEMPERATE_CONIFER", "FOREST_TAIGA"],
     None, None, (6, 0, 1), 9, None),
    ("KNOTWILLOW", "knotwillow", "knotwillows", "knotwillow", ["SWAMP_TEMPERATE_FRESHWATER", "MARSH_TEMPERATE_FRESHWATER",
     "ANY_TEMPERATE_RIVER", "ANY_TEMPERATE_LAKE"], None, ("catkin", "catkins", 7, 0, 1), (2, 0, 1), 6, None),
    ("STILTROOT", "stiltroot", "stiltroots", "stiltroot", ["SWAMP_MANGROVE", "SWAMP_TROPICAL_SALTWATER", "MARSH_TROPICAL_SALTWATER",
     "SWAMP_TEMPERATE_SALTWATER", "MARSH_TEMPERATE_SALTWATER"], None, None, (2, 0, 0), 5, None),
    ("BOGALDER", "bogalder", "bogalders", "bogalder", ["SWAMP_TROPICAL_FRESHWATER", "MARSH_TROPICAL_FRESHWATER",
     "SWAMP_TEMPERATE_FRESHWATER"], ("alderberry", "alderberries", 5, 0, 0), None, (2, 0, 0), 6, None),
    ("SUNPLUM", "sunplum", "sunplums", "sunplum", ["FOREST_TROPICAL_MOIST_BROADLEAF", "FOREST_TROPICAL_DRY_BROADLEAF"],
     ("sunplum", "sunplums", 6, 0, 1), ("plumflower", "plumflowers", 5, 0, 1), (2, 0, 1), 7, None),
    ("CANOPY_GIANT", "canopy giant", "canopy giants", "canopy giant", ["FOREST_TROPICAL_MOIST_BROADLEAF", "FOREST_TROPICAL_CONIFER"],
     None, ("sky blossom", "sky blossoms", 7, 0, 1), (2, 0, 0), 14, None),
    ("RAINPINE", "rainpine", "rainpines", "rainpine", ["FOREST_TROPICAL_CONIFER", "FOREST_TROPICAL_DRY_BROADLEAF"],
     ("cone", "cones", 6, 0, 0), None, (2, 0, 0), 10, None),
    ("BOTTLETRUNK", "bottletrunk", "bottletrunks", "bottletrunk", ["ANY_SAVANNA", "GRASSLAND_TROPICAL"],
     ("gourdfruit", "gourdfruits", 6, 0, 1), ("nightbloom", "nightblooms", 7, 0, 1), (2, 0, 0), 6, None),
    ("FLATCROWN", "flatcrown", "flatcrowns", "flatcrown", ["ANY_SAVANNA", "SHRUBLAND_TROPICAL"],
     ("seedpod", "seedpods", 6, 0, 0), None, (2, 0, 0), 6, None),
    ("SPINEPALM", "spinepalm", "spinepalms", "spinepalm", ["ANY_DESERT"],
     ("sand date", "sand dates", 6, 0, 1), None, (2, 0, 1), 5, None),
    ("DUSTTHORN", "dustthorn", "dustthorns", "dustthorn", ["ANY_DESERT", "ANY_SHRUBLAND"],
     None, ("thornflower", "thornflowers", 6, 0, 1), (6, 0, 0), 4, None),
    ("CRAGCEDAR", "cragcedar", "cragcedars", "cragcedar", ["MOUNTAIN", "SHRUBLAND_TEMPERATE", "FOREST_TEMPERATE_CONIFER"],
     ("cone", "cones", 6, 0, 0), None, (2, 0, 0), 6, None),
    ("WINDHAZEL", "windhazel", "windhazels", "windhazel", ["GRASSLAND_TEMPERATE", "SHRUBLAND_TEMPERATE", "FOREST_TEMPERATE_BROADLEAF"],
     ("hazelnut", "hazelnuts", 6, 0, 0), None, (2, 0, 1), 5, None),
    ("RIMEBIRCH", "rimebirch", "rimebirches", "rimebirch", ["TUNDRA", "GLACIER", "FOREST_TAIGA"],
     None, ("catkin", "catkins", 7, 0, 1), (7, 0, 1), 4, None),
    ("PALEAPPLE", "paleapple", "paleapples", "paleapple", ["ANY_GRASSLAND", "FOREST_TEMPERATE_BROADLEAF"],
     ("paleapple", "paleapples", 2, 0, 1), ("apple blossom", "apple blossoms", 7, 0, 1), (2, 0, 1), 5, None),
    ("GLIMMERWOOD", "glimmerwood", "glimmerwoods", "glimmerwood", ["ANY_TEMPERATE_FOREST", "ANY_GRASSLAND"],
     ("starfruit", "starfruits", 7, 0, 1), ("glowpetal", "glowpetals", 3, 0, 1), (3, 0, 1), 8, "GOOD"),
    ("GRIEVEWOOD", "grievewood", "grievewoods", "grievewood", ["ANY_FOREST", "ANY_WETLAND", "ANY_SHRUBLAND"],
     ("bitterpod", "bitterpods", 5, 0, 0), None, (5, 0, 0), 7, "EVIL"),
    ("SEAPINE", "seapine", "seapines", "seapine", ["ANY_OCEAN", "ANY_TROPICAL_LAKE", "ANY_TROPICAL_RIVER"],
     None, None, (2, 0, 0), 6, None),
]

# Caverns: mushroom trees spread over the three cavern layers.
CAVERN_TREES = [
    ("GILLTOWER", "gilltower", "gilltowers", "gilltower", (1, 1), (5, 0, 1), 8),
    ("SPORECROWN", "sporecrown", "sporecrowns", "sporecrown", (1, 2), (6, 0, 1), 7),
    ("DUSKCAP", "duskcap", "duskcaps", "duskcap", (2, 3), (1, 0, 1), 9),
    ("EMBERSTALK", "emberstalk", "emberstalks", "emberstalk", (3, 3), (4, 0, 1), 10),
]

# (token, name, plural, seasons, biomes or cavern depths, kind, picked colour, value)
CROPS = [
    ("GOLDRYE", "goldrye", "goldrye", "SPRING SUMMER AUTUMN", ["GRASSLAND_TEMPERATE", "SAVANNA_TEMPERATE"], "grain", 6, 2),
    ("MARSH_MILLET", "marsh millet", "marsh millet", "SPRING SUMMER", ["ANY_WETLAND"], "grain", 6, 2),
    ("TUSKROOT", "tuskroot", "tuskroots", "SUMMER AUTUMN", ["ANY_TEMPERATE_FOREST", "GRASSLAND_TEMPERATE"], "root", 7, 2),
    ("REDTUBER", "redtuber", "redtubers", "SPRING SUMMER AUTUMN WINTER", ["ANY_TROPICAL"], "root", 4, 2),
    ("FLAXWEED", "flaxweed", "flaxweeds", "SPRING SUMMER", ["GRASSLAND_TEMPERATE", "SHRUBLAND_TEMPERATE"], "fibre", 1, 2),
    ("SNOWBEAN", "snowbean", "snowbeans", "AUTUMN WINTER", ["TUNDRA", "FOREST_TAIGA", "MOUNTAIN"], "fruit", 7, 2),
    ("SUNMELON", "sunmelon", "sunmelons", "SUMMER", ["ANY_TROPICAL", "ANY_DESERT"], "fruit", 2, 3),
    ("HONEYGRAPE", "honeygrape", "honeygrapes", "SUMMER AUTUMN", ["SHRUBLAND_TEMPERATE", "GRASSLAND_TEMPERATE"], "brew", 5, 3),
    ("WINTERKALE", "winterkale", "winterkale", "WINTER SPRING", ["ANY_TEMPERATE", "TUNDRA"], "fruit", 2, 1),
    ("DUNEPEPPER", "dunepepper", "dunepeppers", "SPRING SUMMER AUTUMN WINTER", ["ANY_DESERT"], "fruit", 4, 3),
    ("CAVE_WHEAT", "cave wheat", "cave wheat", "SPRING SUMMER AUTUMN WINTER", (1, 3), "grain", 6, 2),
    ("BLINDBULB", "blindbulb", "blindbulbs", "SPRING SUMMER AUTUMN WINTER", (1, 3), "root", 7, 2),
    ("DARKBERRY", "darkberry", "darkberries", "SPRING SUMMER AUTUMN WINTER", (1, 3), "brew", 5, 2),
    ("THREADMOSS", "threadmoss", "threadmoss", "SPRING SUMMER AUTUMN WINTER", (1, 3), "fibre", 3, 2),
]

# Wild shrubs: (token, name, plural, biomes, picked colour, bears fruit)
SHRUBS = [
    ("PRICKLEBERRY", "prickleberry bush", "prickleberry bushes", ["ANY_TEMPERATE_FOREST", "SHRUBLAND_TEMPERATE"], 4, True),
    ("MOORHEATH", "moorheath", "moorheaths", ["TUNDRA", "MOUNTAIN", "GLACIER"], 5, False),
    ("SALTBRUSH", "saltbrush", "saltbrushes", ["ANY_DESERT", "ANY_SAVANNA"], 7, False),
    ("REEDMACE", "reedmace", "reedmaces", ["ANY_WETLAND", "ANY_LAKE", "ANY_RIVER"], 6, True),
    ("SHINELEAF", "shineleaf", "shineleaves", ["ANY_TROPICAL_FOREST", "SHRUBLAND_TROPICAL"], 2, True),
    ("KELPFROND", "kelpfrond", "kelpfronds", ["ANY_OCEAN"], 2, True),
]

# Grasses: (token, name, plural, biomes, colour, cavern depths or None)
GRASSES = [
    ("MEADOWGRASS", "meadowgrass", "meadowgrass", ["ANY_GRASSLAND", "ANY_TEMPERATE_FOREST", "SHRUBLAND_TEMPERATE"], 2, None),
    ("TUSSOCK", "tussock", "tussocks", ["ANY_SAVANNA", "SHRUBLAND_TROPICAL", "GRASSLAND_TROPICAL"], 6, None),
    ("BOGSEDGE", "bogsedge", "bogsedges", ["ANY_WETLAND", "ANY_RIVER", "ANY_LAKE"], 2, None),
    ("FROSTMOSS", "frostmoss", "frostmoss", ["TUNDRA", "GLACIER", "MOUNTAIN", "FOREST_TAIGA"], 3, None),
    ("JUNGLEFERN", "junglefern", "jungleferns", ["ANY_TROPICAL_FOREST", "ANY_TROPICAL_WETLAND"], 2, None),
    ("SANDREED", "sandreed", "sandreeds", ["ANY_DESERT", "ANY_OCEAN"], 6, None),
    ("CAVE_MOSS", "cave moss", "cave moss", [], 3, (1, 3)),
    ("FLOOR_FUNGUS", "floor fungus", "floor fungi", [], 5, (1, 3)),
]


def _biome_tags(biomes):
    return "".join(f"[BIOME:{b}]" for b in biomes)


def _seed(name, plural, colour=(6, 0, 0)):
    return ["\t[USE_MATERIAL_TEMPLATE:SEED:SEED_TEMPLATE][EDIBLE_COOKED]",
            f"\t[SEED:{name}:{plural}:{colour[0]}:{colour[1]}:{colour[2]}:LOCAL_PLANT_MAT:SEED]"]


def _tree(token, name, plural, adj, colour, height):
    return [f"[PLANT:{token}]",
            f"\t[NAME:{name}][NAME_PLURAL:{plural}][ADJ:{adj}]",
            "\t[USE_MATERIAL_TEMPLATE:STRUCTURAL:STRUCTURAL_PLANT_TEMPLATE]",
            "\t[BASIC_MAT:LOCAL_PLANT_MAT:STRUCTURAL]",
            f"\t[USE_MATERIAL_TEMPLATE:WOOD:WOOD_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{adj} wood]",
            "\t[TREE:LOCAL_PLANT_MAT:WOOD]",
            f"\t[TREE_TILE:5][TREE_COLOR:{colour[0]}:{colour[1]}:{colour[2]}][DEAD_TREE_COLOR:6:0:0]",
            f"\t[SAPLING_COLOR:{colour[0]}:{colour[1]}:1][DEAD_SAPLING_COLOR:6:0:0]",
            f"\t[MAX_TRUNK_HEIGHT:{height}][MAX_TRUNK_DIAMETER:{1 + height // 5}][STANDARD_TILE_NAMES]",
            "\t[FREQUENCY:50][SAPLING][TREE_DROWN_LEVEL:4][SAPLING_DROWN_LEVEL:2]"]


def _growth(ident, name, plural, material, host, timing, colour, tile="'%'", drops=True, seed=False):
    lines = [f"\t[GROWTH:{ident}][GROWTH_NAME:{name}:{plural}][GROWTH_ITEM:PLANT_GROWTH:NONE:LOCAL_PLANT_MAT:{material}]",
             f"\t\t[GROWTH_HOST_TILE:{host}][GROWTH_DENSITY:1000][GROWTH_TIMING:{timing[0]}:{timing[1]}]"
             + ("[GROWTH_DROPS_OFF]" if drops else "") + ("[GROWTH_HAS_SEED]" if seed else ""),
             f"\t\t[GROWTH_PRINT:{tile}:{tile}:{colour[0]}:{colour[1]}:{colour[2]}:{timing[0]}:{timing[1]}:2]"]
    return lines


def tree_lines(entry):
    token, name, plural, adj, biomes, fruit, flower, colour, height, alignment = entry
    lines = _tree(token, name, plural, adj, colour, height)
    lines.append("\t" + _biome_tags(biomes) + (f"[{alignment}]" if alignment else ""))
    lines.append(f"\t[USE_MATERIAL_TEMPLATE:LEAF:LEAF_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{adj} leaf]")
    lines += _growth("LEAVES", "leaf", "leaves", "LEAF", "BRANCHES_AND_TWIGS", (0, 403199), colour, "'&'", drops=False)
    if flower:
        fname, fplural, f, b, br = flower
        lines.append(f"\t[USE_MATERIAL_TEMPLATE:FLOWER:LEAF_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{fname}]")
        lines += _growth("FLOWERS", fname, fplural, "FLOWER", "BRANCHES_AND_TWIGS", (2 * MONTH, 4 * MONTH - 1), (f, b, br))
    if fruit:
        fname, fplural, f, b, br = fruit
        lines.append(f"\t[USE_MATERIAL_TEMPLATE:FRUIT:LEAF_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{fname}]")
        lines.append("\t\t[EDIBLE_RAW][EDIBLE_COOKED][STOCKPILE_PLANT_GROWTH][MATERIAL_VALUE:2]")
        lines += _growth("FRUIT", fname, fplural, "FRUIT", "BRANCHES_AND_TWIGS", (6 * MONTH, 9 * MONTH - 1), (f, b, br),
                         seed=True)
        lines += _seed(fname + " seed", fname + " seeds")
    return lines


def cavern_tree_lines(entry):
    token, name, plural, adj, (top, bottom), colour, height = entry
    lines = _tree(token, name, plural, adj, colour, height)
    lines.append(f"\t[UNDERGROUND_DEPTH:{top}:{bottom}][BIOME:SUBTERRANEAN_WATER][TREE_HAS_MUSHROOM_CAP]")
    lines.append(f"\t[CAP_PERIOD:{20 + height}][CAP_RADIUS:{2 + height // 4}]")
    lines.append(f"\t[USE_MATERIAL_TEMPLATE:SPORE:LEAF_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{adj} spore]")
    lines += _growth("SPORES", "spore", "spores", "SPORE", "CAP", (0, 403199), colour, "'.'")
    return lines


def crop_lines(entry):
    token, name, plural, seasons, where, kind, picked, value = entry
    lines = [f"[PLANT:{token}]", f"\t[NAME:{name}][NAME_PLURAL:{plural}][ADJ:{name}]",
             "\t[USE_MATERIAL_TEMPLATE:STRUCTURAL:STRUCTURAL_PLANT_TEMPLATE]",
             f"\t\t[STATE_NAME_ADJ:ALL_SOLID:{name}][EDIBLE_COOKED][EDIBLE_RAW][MATERIAL_VALUE:{value}]",
             "\t[BASIC_MAT:LOCAL_PLANT_MAT:STRUCTURAL]",
             "\t" + "".join(f"[{season}]" for season in seasons.split()) + f"[WET][DRY][GROWDUR:500][VALUE:{value}]",
             f"\t[PICKED_TILE:231][PICKED_COLOR:{picked}:0:1][SHRUB_TILE:34][SHRUB_COLOR:2:0:1][DEAD_SHRUB_COLOR:6:0:0]",
             "\t[FREQUENCY:40][CLUSTERSIZE:5][SHRUB_DROWN_LEVEL:4]"]
    if isinstance(where, tuple):
        lines.append(f"\t[UNDERGROUND_DEPTH:{where[0]}:{where[1]}][BIOME:SUBTERRANEAN_WATER]")
    else:
        lines.append("\t" + _biome_tags(where))
    if kind == "grain":
        lines.append(f"\t[USE_MATERIAL_TEMPLATE:MILL:PLANT_POWDER_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{name} flour][EDIBLE_COOKED]")
        lines.append("\t[MILL:LOCAL_PLANT_MAT:MILL]")
    elif kind == "fibre":
        lines.append(f"\t[USE_MATERIAL_TEMPLATE:THREAD:THREAD_PLANT_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{name} fibre]")
        lines.append("\t[THREAD:LOCAL_PLANT_MAT:THREAD]")
    elif kind == "brew":
        lines.append(f"\t[USE_MATERIAL_TEMPLATE:DRINK:PLANT_ALCOHOL_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:frozen {name} wine]")
        lines.append(f"\t\t[STATE_NAME_ADJ:LIQUID:{name} wine][STATE_NAME_ADJ:GAS:boiling {name} wine]")
        lines.append("\t[DRINK:LOCAL_PLANT_MAT:DRINK]")
    lines += _seed(f"{name} seed", f"{name} seeds")
    return lines


def shrub_lines(entry):
    token, name, plural, biomes, picked, fruit = entry
    lines = [f"[PLANT:{token}]", f"\t[NAME:{name}][NAME_PLURAL:{plural}][ADJ:{name}]",
             "\t[USE_MATERIAL_TEMPLATE:STRUCTURAL:STRUCTURAL_PLANT_TEMPLATE]",
             "\t[BASIC_MAT:LOCAL_PLANT_MAT:STRUCTURAL]",
             "\t[SPRING][SUMMER][AUTUMN][WINTER][WET][DRY][GROWDUR:600][VALUE:1]",
             f"\t[PICKED_TILE:5][PICKED_COLOR:{picked}:0:1][SHRUB_TILE:34][SHRUB_COLOR:2:0:0][DEAD_SHRUB_COLOR:6:0:0]",
             "\t[FREQUENCY:50][CLUSTERSIZE:3]",
             "\t" + _biome_tags(biomes)]
    if fruit:
        lines.append(f"\t[USE_MATERIAL_TEMPLATE:BERRY:LEAF_TEMPLATE][STATE_NAME_ADJ:ALL_SOLID:{name} fruit]")
        lines.append("\t\t[EDIBLE_RAW][EDIBLE_COOKED][STOCKPILE_PLANT_GROWTH][MATERIAL_VALUE:1]")
        lines += _growth("FRUIT", f"{name} fruit", f"{name} fruits", "BERRY", "ALL", (5 * MONTH, 9 * MONTH - 1),
                         (picked, 0, 1), drops=False)
    lines += _seed(f"{name} seed", f"{name} seeds")
    return lines


def grass_lines(entry):
    token, name, plural, biomes, fg, depth = entry
    lines = [f"[PLANT:{token}]", f"\t[NAME:{name}][NAME_PLURAL:{plural}][ADJ:{name}]",
             "\t[USE_MATERIAL_TEMPLATE:STRUCTURAL:STRUCTURAL_PLANT_TEMPLATE]",
             "\t[BASIC_MAT:LOCAL_PLANT_MAT:STRUCTURAL]",
             "\t[GRASS][WET][DRY][FREQUENCY:100][GRASS_TILES:46:44:96:39]",
             f"\t[GRASS_COLORS:{fg}:0:1:{fg}:0:0:6:0:1:6:0:0]"]
    if depth:
        lines.append(f"\t[UNDERGROUND_DEPTH:{depth[0]}:{depth[1]}][BIOME:SUBTERRANEAN_WATER]")
    else:
        lines.append("\t" + _biome_tags(biomes))
    return lines


def plant_files():
    def body(entries, make):
        out = []
        for entry in entries:
            out += make(entry) + [""]
        return out
    return {
        ("plants", "plant_trees", "PLANT"): body(TREES, tree_lines) + body(CAVERN_TREES, cavern_tree_lines),
        ("plants", "plant_crops", "PLANT"): body(CROPS, crop_lines),
        ("plants", "plant_wild", "PLANT"): body(SHRUBS, shrub_lines) + body(GRASSES, grass_lines),
    }


# ----------------------------------------------------------------------------
# Animals: families of similar beasts built from one body each, so that every
# surface biome group, the caverns and the farms have their creatures. Names
# and descriptions are made up for Delvenhall.

BEAST_BODY = ["[BODY:RCP_UPPER_BODY:RCP_LOWER_BODY:RCP_NECK:RCP_HEAD:RCP_SIMPLE_FRONT_LEGS:RCP_SIMPLE_REAR_LEGS]",
              "[BODY:{toes}:RCP_TAIL:RCP_2_EYES:RCP_2_EARS:RCP_NOSE:RCP_MOUTH:RCP_TEETH{extra}]",
              "[BODY:RCP_THROAT:RCP_BRAIN:RCP_SKULL:RCP_SPINE:RCP_RIBS:RCP_LUNGS:RCP_HEART:RCP_GUTS]"]
FLIPPER_BODY = ["[BODY:RCP_UPPER_BODY:RCP_LOWER_BODY:RCP_NECK:RCP_HEAD:RCP_FRONT_FLIPPER:RCP_REAR_FLIPPER]",
                "[BODY:RCP_TAIL:RCP_2_EYES:RCP_NOSE:RCP_MOUTH:RCP_TEETH{extra}]",
                "[BODY:RCP_THROAT:RCP_BRAIN:RCP_SKULL:RCP_SPINE:RCP_RIBS:RCP_LUNGS:RCP_HEART:RCP_GUTS]"]
BIRD_BODY = ["[BODY:RCP_UPPER_BODY:RCP_LOWER_BODY:RCP_NECK:RCP_HEAD:RCP_BEAK:{wings}:RCP_TWO_PART_LEGS:RCP_3_TOES]",
             "[BODY:RCP_TAIL:RCP_2_EYES:RCP_2_EYELIDS:RCP_THROAT:RCP_BRAIN:RCP_SKULL:RCP_SPINE:RCP_RIBS:RCP_LUNGS]",
             "[BODY:RCP_HEART:RCP_GUTS]"]

ATTACKS = {
    "bite": ["[ATTACK:BITE:CHILD_BODYPART_GROUP:BY_CATEGORY:MOUTH:BY_CATEGORY:TOOTH][ATTACK_SKILL:BITE][ATTACK_VERB:bite:bites]",
             "\t[ATTACK_PREPARE_AND_RECOVER:3:3][ATTACK_FLAG_EDGE][ATTACK_FLAG_CANLATCH][ATTACK_PRIORITY:MAIN]"],
    "kick": ["[ATTACK:KICK:BODYPART:BY_CATEGORY:LEG_REAR][ATTACK_SKILL:STANCE_STRIKE][ATTACK_VERB:kick:kicks]",
             "\t[ATTACK_PREPARE_AND_RECOVER:4:4][ATTACK_PRIORITY:MAIN]"],
    "butt": ["[ATTACK:BUTT:BODYPART:BY_CATEGORY:HORN][ATTACK_SKILL:STANCE_STRIKE][ATTACK_VERB:gore:gores]",
             "\t[ATTACK_PREPARE_AND_RECOVER:4:4][ATTACK_PRIORITY:MAIN]"],
    "claw": ["[ATTACK:SCRATCH:CHILD_BODYPART_GROUP:BY_CATEGORY:LEG_FRONT:BY_CATEGORY:TOE][ATTACK_SKILL:STANCE_STRIKE]",
             "\t[ATTACK_VERB:claw:claws][ATTACK_PREPARE_AND_RECOVER:3:3][ATTACK_FLAG_EDGE][ATTACK_PRIORITY:MAIN]"],
    "slap": ["[ATTACK:SLAP:BODYPART:BY_CATEGORY:FLIPPER][ATTACK_SKILL:STANCE_STRIKE][ATTACK_VERB:slap:slaps]",
             "\t[ATTACK_PREPARE_AND_RECOVER:3:3]"],
    "peck": ["[ATTACK:PECK:BODYPART:BY_CATEGORY:BEAK][ATTACK_SKILL:BITE][ATTACK_VERB:peck:pecks]",
             "\t[ATTACK_PREPARE_AND_RECOVER:3:3][ATTACK_FLAG_EDGE][ATTACK_PRIORITY:MAIN]"],
    "talon": ["[ATTACK:TALON:CHILD_BODYPART_GROUP:BY_CATEGORY:FOOT:BY_CATEGORY:TOE][ATTACK_SKILL:STANCE_STRIKE]",
              "\t[ATTACK_VERB:rake:rakes][ATTACK_PREPARE_AND_RECOVER:3:3][ATTACK_FLAG_EDGE]"],
}

# Each animal: a dict of its own values; `shape` is beast, flipper or bird and
# `cover` hair, scale or feather.
ANIMALS = [
    # ---- Kept animals: beasts of burden, herds, poultry and pets.
    dict(token="PLOD_OX", name="plod ox", plural="plod oxen", baby="plod calf", tile="O", colour="6:0:0", shape="beast",
         cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra=":RCP_2_HEAD_HORNS",
         desc="A slow, deep-chested ox that will pull a loaded wagon all day without complaint.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][STANDARD_GRAZER][PACK_ANIMAL][WAGON_PULLER]",
         biomes="ANY_GRASSLAND", size=(0, 30000, 2, 700000), age="18:22", litter="1:1", attacks=("butt", "kick"),
         coat="BROWN:2:DARK_BROWN:2:BLACK:1:CREAM:1", milk=True, shear=False, value=200),
    dict(token="WOOLBACK", name="woolback", plural="woolbacks", baby="woolback lamb", tile="w", colour="7:0:1",
         shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra="",
         desc="A round, placid herd beast grown for the thick wool it sheds into a shearer's hands.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][STANDARD_GRAZER]",
         biomes="ANY_GRASSLAND:ANY_SHRUBLAND", size=(0, 4000, 2, 60000), age="10:14", litter="1:2",
         attacks=("kick",), coat="WHITE:4:CREAM:2:GRAY:1:BLACK:1", milk=True, shear=True, value=40),
    dict(token="BRISTLE_HOG", name="bristle hog", plural="bristle hogs", baby="bristle piglet", tile="h", colour="5:0:1",
         shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra="",
         desc="A stout, bristly hog that roots up anything it can eat and grows fat on scraps.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][STANDARD_GRAZER]",
         biomes="ANY_TEMPERATE_FOREST", size=(0, 1500, 2, 150000), age="10:15", litter="4:9",
         attacks=("bite",), coat="PINK:2:TAN:2:BLACK:1", milk=False, shear=False, value=50),
    dict(token="DUN_PONY", name="dun pony", plural="dun ponies", baby="dun foal", tile="p", colour="6:0:1",
         shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra="",
         desc="A shaggy, short-legged pony that carries riders and packs over rough ground.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][STANDARD_GRAZER][PACK_ANIMAL][MOUNT][WAGON_PULLER]",
         biomes="ANY_GRASSLAND:ANY_SHRUBLAND", size=(0, 25000, 3, 250000), age="25:30", litter="1:1",
         attacks=("kick", "bite"), coat="TAN:3:CHESTNUT:2:DARK_BROWN:1:GRAY:1", milk=True, shear=False, value=150),
    dict(token="HEARTH_CAT", name="hearth cat", plural="hearth cats", baby="hearth kitten", tile="c", colour="6:0:1",
         shape="beast", cover="hair", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A small, soft-footed cat that keeps stores free of vermin and chooses its own company.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][CARNIVORE][HUNTS_VERMIN][TRAINABLE]",
         biomes="ANY_TEMPERATE_FOREST", size=(0, 100, 1, 4000), age="15:20", litter="2:5",
         attacks=("claw", "bite"), coat="GRAY:2:ORANGE:2:BLACK:2:WHITE:1", milk=False, shear=False, value=30),
    dict(token="YARD_HEN", name="yard hen", plural="yard hens", baby="yard chick", tile="b", colour="7:0:1",
         shape="bird", cover="feather", wings="RCP_TWO_FLIGHTLESS_WINGS",
         desc="A plump, flightless fowl that lays an egg most mornings and scratches the yard bare.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][STANDARD_GRAZER]",
         biomes="ANY_GRASSLAND", size=(0, 40, 0, 3000), age="8:10", eggs=(4, 8, 50),
         attacks=("peck",), coat="BROWN:2:WHITE:2:RUST:1", value=10),
    dict(token="MARSH_DUCK", name="marsh duck", plural="marsh ducks", baby="marsh duckling", tile="d", colour="2:0:1",
         shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A round-billed duck of reed beds, easily kept for its eggs and down.",
         flags="[NATURAL][COMMON_DOMESTIC][PET][FLIER][SWIMS_INNATE]",
         biomes="ANY_WETLAND:ANY_LAKE:ANY_RIVER", size=(0, 40, 0, 1500), age="8:12", eggs=(4, 10, 60),
         attacks=("peck",), coat="GREEN:1:BROWN:2:WHITE:1", value=10),
    # ---- Surface wildlife.
    dict(token="FROST_BEAR", name="frost bear", plural="frost bears", baby="frost cub", tile="B", colour="7:0:1",
         shape="beast", cover="hair", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra="",
         desc="A huge white bear of the ice fields that swims between floes and fears nothing.",
         flags="[NATURAL][LARGE_ROAMING][CARNIVORE][SWIMS_INNATE]",
         biomes="GLACIER:TUNDRA", size=(0, 1000, 4, 450000), age="20:30", litter="1:2", attacks=("claw", "bite"),
         coat="WHITE:4:CREAM:1", value=0),
    dict(token="RIMEHORN", name="rimehorn", plural="rimehorns", baby="rimehorn fawn", tile="R", colour="7:0:0",
         shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra=":RCP_2_HEAD_HORNS",
         desc="A heavy deer of the cold plains whose antlers frost over on still mornings.",
         flags="[NATURAL][LARGE_ROAMING][STANDARD_GRAZER]",
         biomes="TUNDRA:GLACIER:FOREST_TAIGA", size=(0, 8000, 3, 180000), age="15:20", litter="1:1",
         attacks=("butt", "kick"), coat="GRAY:2:ASH_GRAY:2:WHITE:1", value=0),
    dict(token="SNOW_GROUSE", name="snow grouse", plural="snow grouse", baby="snow grouse chick", tile="g", colour="7:0:1",
         shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A plump grouse that turns white with the first snow and burrows into drifts to sleep.",
         flags="[NATURAL][FLIER][STANDARD_GRAZER]",
         biomes="GLACIER:TUNDRA:MOUNTAIN", size=(0, 30, 0, 600), age="4:8", eggs=(5, 9, 30),
         attacks=("peck",), coat="WHITE:3:GRAY:1", value=0),
    dict(token="BRUSH_BOAR", name="brush boar", plural="brush boars", baby="brush boarlet", tile="b", colour="6:0:0",
         shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra="",
         desc="A tusked, short-tempered boar of the undergrowth that charges anything that startles it.",
         flags="[NATURAL][STANDARD_GRAZER]",
         biomes="ANY_FOREST:ANY_SHRUBLAND", size=(0, 1200, 2, 110000), age="10:15", litter="3:7",
         attacks=("bite", "kick"), coat="DARK_BROWN:2:BLACK:1:GRAY:1", value=0),
    dict(token="TREE_LYNX", name="tree lynx", plural="tree lynxes", baby="tree lynx kit", tile="l", colour="6:0:1",
         shape="beast", cover="hair", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A tufted cat that waits along branches and drops onto whatever passes beneath.",
         flags="[NATURAL][CARNIVORE]",
         biomes="ANY_FOREST:MOUNTAIN", size=(0, 300, 2, 22000), age="12:18", litter="1:3",
         attacks=("claw", "bite"), coat="TAN:2:OCHRE:2:GRAY:1", value=0),
    dict(token="PLAINS_STRIDER", name="plains strider", plural="plains striders", baby="strider foal", tile="S",
         colour="6:0:1", shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra="",
         desc="A long-legged wild horse of the open grass that runs in great loose herds.",
         flags="[NATURAL][LARGE_ROAMING][STANDARD_GRAZER]",
         biomes="ANY_GRASSLAND:ANY_SAVANNA", size=(0, 30000, 3, 350000), age="20:28", litter="1:1",
         attacks=("kick", "bite"), coat="TAN:3:CHESTNUT:2:STRAW:1", value=0),
    dict(token="BANDED_GRAZER", name="banded grazer", plural="banded grazers", baby="banded grazer calf", tile="G",
         colour="7:0:0", shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra=":RCP_2_HEAD_HORNS",
         desc="A lean antelope striped in cream and umber that grazes the dry grass in wary herds.",
         flags="[NATURAL][LARGE_ROAMING][STANDARD_GRAZER]",
         biomes="ANY_SAVANNA:ANY_SHRUBLAND:ANY_DESERT", size=(0, 5000, 2, 90000), age="12:16", litter="1:1",
         attacks=("butt", "kick"), coat="CREAM:2:UMBER:2", value=0),
    dict(token="TAWNY_STALKER", name="tawny stalker", plural="tawny stalkers", baby="tawny cub", tile="T", colour="6:0:1",
         shape="beast", cover="hair", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A great maned cat of the dry country that hunts the grazing herds at dusk.",
         flags="[NATURAL][LARGE_ROAMING][CARNIVORE]",
         biomes="ANY_SAVANNA:ANY_SHRUBLAND:ANY_GRASSLAND", size=(0, 1500, 3, 190000), age="14:20", litter="1:4",
         attacks=("claw", "bite"), coat="TAN:3:GOLD:2:OCHRE:1", value=0),
    dict(token="MIRE_LIZARD", name="mire lizard", plural="mire lizards", baby="mire hatchling", tile="L", colour="2:0:0",
         shape="beast", cover="scale", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra="",
         desc="A long, low lizard of bogs and reed beds that lies still as a log until prey wades close.",
         flags="[NATURAL][CARNIVORE][SWIMS_INNATE]",
         biomes="ANY_WETLAND:ANY_TROPICAL_RIVER", size=(0, 200, 3, 80000), age="30:50", eggs=(10, 30, 100),
         attacks=("bite",), coat="OLIVE:2:MOSS_GREEN:2:DARK_GREEN:1", value=0),
    dict(token="REED_STALKER", name="reed stalker", plural="reed stalkers", baby="reed stalker chick", tile="r",
         colour="3:0:1", shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A tall grey wading bird that spears frogs and fish from the shallows.",
         flags="[NATURAL][FLIER][CARNIVORE]",
         biomes="ANY_WETLAND:ANY_LAKE:ANY_RIVER", size=(0, 60, 0, 2000), age="15:20", eggs=(2, 5, 60),
         attacks=("peck",), coat="GRAY:3:SLATE_GRAY:1:WHITE:1", value=0),
    dict(token="SAND_RUNNER", name="sand runner", plural="sand runners", baby="sand runner hatchling", tile="s",
         colour="6:0:1", shape="beast", cover="scale", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra="",
         desc="A quick, sand-coloured lizard that runs on its hind legs across hot dunes.",
         flags="[NATURAL][CARNIVORE]",
         biomes="ANY_DESERT:ANY_SHRUBLAND", size=(0, 20, 1, 3000), age="6:10", eggs=(3, 8, 20),
         attacks=("bite",), coat="TAN:2:STRAW:2:OCHRE:1", value=0),
    dict(token="CARRION_KITE", name="carrion kite", plural="carrion kites", baby="carrion kite chick", tile="k",
         colour="6:0:0", shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A bald-headed bird that circles high over the dry lands, waiting for something to die.",
         flags="[NATURAL][FLIER][CARNIVORE]",
         biomes="ANY_DESERT:ANY_SAVANNA:MOUNTAIN", size=(0, 100, 1, 8000), age="20:30", eggs=(1, 2, 150),
         attacks=("peck", "talon"), coat="DARK_BROWN:2:BLACK:1", value=0),
    dict(token="BROOK_OTTER", name="brook otter", plural="brook otters", baby="otter kit", tile="o", colour="6:0:0",
         shape="beast", cover="hair", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra="",
         desc="A sleek, playful swimmer of clear rivers and lake shores that dens among tree roots.",
         flags="[NATURAL][CARNIVORE][SWIMS_INNATE]",
         biomes="ANY_RIVER:ANY_LAKE", size=(0, 150, 1, 9000), age="10:15", litter="2:4",
         attacks=("bite",), coat="DARK_BROWN:3:CHESTNUT:1", value=0),
    dict(token="SHORE_SEAL", name="shore seal", plural="shore seals", baby="seal pup", tile="s", colour="7:0:0",
         shape="flipper", cover="hair", extra="",
         desc="A round, whiskered seal that hauls out on rocky shores and barks at passing boats.",
         flags="[NATURAL][CARNIVORE][SWIMS_INNATE]",
         biomes="ANY_OCEAN:ANY_LAKE", size=(0, 12000, 3, 120000), age="25:30", litter="1:1",
         attacks=("bite", "slap"), coat="GRAY:3:SLATE_GRAY:1:BLACK:1", value=0),
    dict(token="SALT_GULL", name="salt gull", plural="salt gulls", baby="gull chick", tile="g", colour="7:0:1",
         shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A loud, quarrelsome seabird that steals from nets and fishing boats.",
         flags="[NATURAL][FLIER][SWIMS_INNATE]",
         biomes="ANY_OCEAN:ANY_LAKE:ANY_RIVER", size=(0, 50, 0, 1000), age="10:20", eggs=(2, 3, 70),
         attacks=("peck",), coat="WHITE:3:GRAY:2", value=0),
    dict(token="GLIMMER_STAG", name="glimmer stag", plural="glimmer stags", baby="glimmer fawn", tile="S",
         colour="3:0:1", shape="beast", cover="hair", toes="RCP_2_FRONT_TOES:RCP_2_REAR_TOES", extra=":RCP_2_HEAD_HORNS",
         desc="A silver-coated deer whose antlers shed a faint light; it is said to appear only where the land is kind.",
         flags="[NATURAL][GOOD][STANDARD_GRAZER]",
         biomes="ANY_FOREST:ANY_GRASSLAND:ANY_SHRUBLAND:ANY_SAVANNA:ANY_WETLAND", size=(0, 6000, 3, 160000),
         age="40:60", litter="1:1", attacks=("butt", "kick"), coat="SILVER:3:WHITE:1", value=0),
    dict(token="MOONWING", name="moonwing", plural="moonwings", baby="moonwing fledgling", tile="m", colour="5:0:1",
         shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A pale, long-tailed bird whose song at dusk calms frightened animals nearby.",
         flags="[NATURAL][GOOD][FLIER]",
         biomes="ANY_FOREST:ANY_GRASSLAND:ANY_SHRUBLAND:ANY_DESERT:TUNDRA:MOUNTAIN", size=(0, 20, 0, 500),
         age="10:20", eggs=(2, 4, 20), attacks=("peck",), coat="LAVENDER:2:WHITE:2", value=0),
    dict(token="GRAVE_JACKAL", name="grave jackal", plural="grave jackals", baby="grave pup", tile="j", colour="0:0:1",
         shape="beast", cover="hair", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A gaunt, grey-black jackal with dull eyes that digs at barrows and follows armies.",
         flags="[NATURAL][EVIL][CARNIVORE][BONECARN]",
         biomes="ANY_FOREST:ANY_GRASSLAND:ANY_SHRUBLAND:ANY_SAVANNA:ANY_DESERT:ANY_WETLAND:TUNDRA:MOUNTAIN",
         size=(0, 300, 2, 15000), age="10:15", litter="2:6", attacks=("bite",), coat="CHARCOAL:2:BLACK:2", value=0),
    dict(token="BLIGHT_CROW", name="blight crow", plural="blight crows", baby="blight crow chick", tile="c",
         colour="0:0:1", shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A ragged black crow whose feathers fall out in patches; flocks of them gather where the land sickens.",
         flags="[NATURAL][EVIL][FLIER][CARNIVORE]",
         biomes="ANY_FOREST:ANY_GRASSLAND:ANY_SHRUBLAND:ANY_SAVANNA:ANY_DESERT:ANY_WETLAND:GLACIER:TUNDRA",
         size=(0, 20, 0, 600), age="8:12", eggs=(3, 5, 20), attacks=("peck",), coat="BLACK:3:CHARCOAL:1", value=0),
    dict(token="LAKE_GOOSE", name="lake goose", plural="lake geese", baby="gosling", tile="g", colour="7:0:0",
         shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A loud grey goose that nests on lake islands and hisses at anything that comes near.",
         flags="[NATURAL][FLIER][SWIMS_INNATE][STANDARD_GRAZER]",
         biomes="ANY_LAKE:ANY_RIVER:ANY_WETLAND:GLACIER", size=(0, 90, 0, 4000), age="15:25", eggs=(4, 7, 150),
         attacks=("peck",), coat="GRAY:3:WHITE:1:BLACK:1", value=0),
    dict(token="THORNBACK", name="thornback", plural="thornbacks", baby="thornback pup", tile="t", colour="6:0:0",
         shape="beast", cover="hair", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra="",
         desc="A slow, spine-backed forager that rolls into a bristling ball when threatened.",
         flags="[NATURAL][PET]",
         biomes="ANY_FOREST:ANY_SHRUBLAND:ANY_GRASSLAND", size=(0, 30, 1, 1200), age="5:8", litter="2:5",
         attacks=("bite",), coat="BROWN:2:TAN:1", value=15),
    dict(token="DUNE_FOX", name="dune fox", plural="dune foxes", baby="dune kit", tile="f", colour="6:0:1",
         shape="beast", cover="hair", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A tiny, big-eared fox of the sands that sleeps through the heat of the day.",
         flags="[NATURAL][CARNIVORE][PET]",
         biomes="ANY_DESERT:ANY_SAVANNA", size=(0, 30, 1, 1500), age="10:14", litter="2:5",
         attacks=("bite",), coat="STRAW:3:CREAM:1", value=20),
    dict(token="CLIFF_EAGLE", name="cliff eagle", plural="cliff eagles", baby="eaglet", tile="E", colour="6:0:0",
         shape="bird", cover="feather", wings="RCP_TWO_WINGS",
         desc="A broad-winged eagle that nests on sheer cliffs and carries off lambs and kids.",
         flags="[NATURAL][FLIER][CARNIVORE][TRAINABLE_HUNTING]",
         biomes="MOUNTAIN:TUNDRA:GLACIER:ANY_SHRUBLAND", size=(0, 100, 1, 6000), age="25:40", eggs=(1, 2, 140),
         attacks=("talon", "peck"), coat="DARK_BROWN:2:GOLD:1:WHITE:1", value=0),
    dict(token="WATER_VOLE", name="water vole", plural="water voles", baby="vole pup", tile="v", colour="6:0:0",
         shape="beast", cover="hair", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A round brown vole that dives with a plop from riverbanks at any footstep.",
         flags="[NATURAL][SWIMS_INNATE][STANDARD_GRAZER]",
         biomes="ANY_RIVER:ANY_LAKE:ANY_WETLAND", size=(0, 10, 0, 300), age="2:4", litter="3:8",
         attacks=("bite",), coat="BROWN:3:DARK_BROWN:1", value=0),
    # ---- Cavern animals, by layer.
    dict(token="GLOW_NEWT", name="glow newt", plural="glow newts", baby="glow newt eft", tile="n", colour="3:0:1",
         shape="beast", cover="scale", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A pale cave newt whose spots glow faintly blue in still water.",
         flags="[NATURAL][SWIMS_INNATE][CAVE_ADAPT]", depth=(1, 1),
         size=(0, 5, 0, 200), age="5:10", eggs=(10, 20, 2), attacks=("bite",), coat="IVORY:2:AQUA:1", value=0),
    dict(token="DEEP_TOAD", name="deep toad", plural="deep toads", baby="deep tadpole", tile="t", colour="2:0:0",
         shape="beast", cover="scale", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A warty toad the size of a dog that croaks in the middle caverns loud enough to echo for miles.",
         flags="[NATURAL][SWIMS_INNATE][CAVE_ADAPT][CARNIVORE]", depth=(1, 2), spit=True,
         size=(0, 50, 1, 30000), age="10:20", eggs=(20, 40, 5), attacks=("bite",), coat="OLIVE:2:PEAT:2", value=0),
    dict(token="SHRIEK_BAT", name="shriek bat", plural="shriek bats", baby="shriek bat pup", tile="b", colour="8:0:1",
         shape="bird", cover="hair", wings="RCP_TWO_WINGS",
         desc="A leathery-winged bat that fills the caverns with thin screams as it hunts in swarms.",
         flags="[NATURAL][FLIER][CAVE_ADAPT][CARNIVORE]", depth=(1, 3),
         size=(0, 5, 0, 400), age="5:10", litter="1:2", attacks=("peck",), coat="BLACK:2:CHARCOAL:2", value=0),
    dict(token="STONE_GNAWER", name="stone gnawer", plural="stone gnawers", baby="stone gnawer pup", tile="G",
         colour="8:0:1", shape="beast", cover="scale", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra="",
         desc="A blind, heavy-jawed beast of the deepest caverns that grinds rock to reach the grubs inside.",
         flags="[NATURAL][CAVE_ADAPT][LARGE_ROAMING]", depth=(3, 3),
         size=(0, 3000, 3, 300000), age="40:60", litter="1:2", attacks=("bite", "claw"), coat="SLATE_GRAY:2:ASH_GRAY:1",
         value=0),
    dict(token="CINDER_SALAMANDER", name="cinder salamander", plural="cinder salamanders", baby="cinder eft",
         tile="S", colour="4:0:1", shape="beast", cover="scale", toes="RCP_4_FRONT_TOES:RCP_4_REAR_TOES", extra="",
         desc="A dull red salamander that basks at the edge of the magma sea and hisses steam when touched.",
         flags="[NATURAL][CAVE_ADAPT][CARNIVORE][FIREIMMUNE]", depth=(4, 4), lava=True,
         size=(0, 50, 2, 20000), age="30:40", eggs=(5, 10, 10), attacks=("bite",), coat="RUST:2:DARK_RED:2",
         value=0),
    dict(token="SLAG_BEETLE", name="slag beetle", plural="slag beetles", baby="slag grub", tile="B", colour="8:0:1",
         shape="beast", cover="scale", toes="RCP_3_FRONT_TOES:RCP_3_REAR_TOES", extra=":RCP_1_HEAD_HORN",
         desc="A dog-sized beetle with a shell like cooled slag that grazes on the crusts at the magma's edge.",
         flags="[NATURAL][CAVE_ADAPT][FIREIMMUNE]", depth=(4, 4), lava=True,
         size=(0, 100, 1, 25000), age="10:20", eggs=(5, 10, 20), attacks=("butt", "bite"), coat="CHARCOAL:2:RUST:1",
         value=0),
]


def animal_lines(a):
    token, name, plural = a["token"], a["name"], a["plural"]
    lines = [f"[CREATURE:{token}]",
             f"\t[NAME:{name}:{plural}:{name}]",
             f"\t[CASTE_NAME:{name}:{plural}:{name}]",
             f"\t[GENERAL_BABY_NAME:{a['baby']}:{_plural(a['baby'].split()[-1]).join(a['baby'].rsplit(a['baby'].split()[-1], 1))}]",
             f"\t[CREATURE_TILE:'{a['tile']}'][COLOR:{a['colour']}]",
             f"\t[DESCRIPTION:{a['desc']}]",
             "\t" + a["flags"] + ("[LAYS_EGGS]" if "eggs" in a else "")]
    if "depth" in a:
        biome = "SUBTERRANEAN_LAVA" if a.get("lava") else "SUBTERRANEAN_WATER"
        lines.append(f"\t[BIOME:{biome}][UNDERGROUND_DEPTH:{a['depth'][0]}:{a['depth'][1]}]")
    else:
        lines.append("\t" + "".join(f"[BIOME:{b}]" for b in a["biomes"].split(":")))
    lines[-1] += "[FREQUENCY:40][POPULATION_NUMBER:10:30][CLUSTER_NUMBER:1:5]"
    shape = a["shape"]
    if shape == "beast":
        lines += ["\t" + line.format(toes=a["toes"], extra=a["extra"]) for line in BEAST_BODY]
    elif shape == "flipper":
        lines += ["\t" + line.format(extra=a["extra"]) for line in FLIPPER_BODY]
    else:
        lines += ["\t" + line.format(wings=a["wings"]) for line in BIRD_BODY]
    lines += ["\t[BODY_DETAIL_PLAN:STANDARD_MATERIALS]", "\t[BODY_DETAIL_PLAN:STANDARD_TISSUES]"]
    cover = a["cover"]
    if cover == "hair":
        lines += ["\t[BODY_DETAIL_PLAN:VERTEBRATE_TISSUE_LAYERS:SKIN:FAT:MUSCLE:BONE:CARTILAGE]",
                  "\t[BODY_DETAIL_PLAN:BODY_HAIR_TISSUE_LAYERS:HAIR]"]
        noun = "coat"
    elif cover == "feather":
        lines += ["\t[USE_MATERIAL_TEMPLATE:FEATHER:FEATHER_TEMPLATE]", "\t[USE_TISSUE_TEMPLATE:FEATHER:FEATHER_TEMPLATE]",
                  "\t[BODY_DETAIL_PLAN:VERTEBRATE_TISSUE_LAYERS:SKIN:FAT:MUSCLE:BONE:CARTILAGE]",
                  "\t[BODY_DETAIL_PLAN:BODY_FEATHER_TISSUE_LAYERS:FEATHER]"]
        noun = "feathers"
    else:
        lines += ["\t[USE_MATERIAL_TEMPLATE:SCALE:SCALE_TEMPLATE]", "\t[USE_TISSUE_TEMPLATE:SCALE:SCALE_TEMPLATE]",
                  "\t[BODY_DETAIL_PLAN:VERTEBRATE_TISSUE_LAYERS:SCALE:FAT:MUSCLE:BONE:CARTILAGE]"]
        noun = "scales"
    lines.append("\t[BODY_DETAIL_PLAN:STANDARD_HEAD_POSITIONS]")
    if a.get("spit"):
        lines.append("\t[USE_MATERIAL_TEMPLATE:SPIT:SPIT_TEMPLATE]")
    if a.get("milk"):
        lines += ["\t[USE_MATERIAL_TEMPLATE:MILK:MILK_TEMPLATE]", "\t[USE_MATERIAL_TEMPLATE:CHEESE:CREATURE_CHEESE_TEMPLATE]"]
    lines.append("\t[BLOOD:LOCAL_CREATURE_MAT:BLOOD:LIQUID][PUS:LOCAL_CREATURE_MAT:PUS:LIQUID]")
    lines.append("\t[TENDONS:LOCAL_CREATURE_MAT:SINEW:200][LIGAMENTS:LOCAL_CREATURE_MAT:SINEW:200]")
    born, young, grown_years, grown = a["size"]
    lines.append(f"\t[BODY_SIZE:0:0:{born}][BODY_SIZE:{max(grown_years - 1, 0)}:168:{(born + grown) // 2}]"
                 f"[BODY_SIZE:{grown_years}:0:{grown}]" if grown_years else f"\t[BODY_SIZE:0:0:{born}][BODY_SIZE:0:168:{grown}]")
    child = max(grown_years, 1)
    lines.append(f"\t[BABY:1][CHILD:{child}][MAXAGE:{a['age']}]"
                 + (f"[LITTERSIZE:{a['litter']}]" if "litter" in a else ""))
    if "eggs" in a:
        low, high, egg = a["eggs"]
        lines.append(f"\t[CLUTCH_SIZE:{low}:{high}][EGG_SIZE:{egg}]")
    speed = 400 + min(grown, 400000) // 400
    gaits = ":".join(str(speed + step) for step in (0, 300, 600, 1000, 1500, 2300))
    if shape == "bird" and "FLIER" in a["flags"]:
        lines.append(f"\t[APPLY_CREATURE_VARIATION:STANDARD_FLYING_GAITS:{gaits}]")
        lines.append(f"\t[APPLY_CREATURE_VARIATION:STANDARD_WALKING_GAITS:1200:1500:1900:2500:3000:3800]")
    elif shape == "bird":
        lines.append(f"\t[APPLY_CREATURE_VARIATION:STANDARD_BIPED_GAITS:{gaits}]")
    elif shape == "flipper":
        lines.append(f"\t[APPLY_CREATURE_VARIATION:STANDARD_SWIMMING_GAITS:{gaits}]")
        lines.append("\t[APPLY_CREATURE_VARIATION:STANDARD_CRAWLING_GAITS:2000:2600:3200:3800:4400:5000]")
        lines.append("\t[APPLY_CREATURE_VARIATION:STANDARD_WALKING_GAITS:2000:2600:3200:3800:4400:5000]")
    else:
        lines.append(f"\t[APPLY_CREATURE_VARIATION:STANDARD_QUADRUPED_GAITS:{gaits}]")
    for attack in a["attacks"]:
        lines += ["\t" + line for line in ATTACKS[attack]]
    if a.get("breath"):
        lines.append("\t[CAN_DO_INTERACTION:MATERIAL_EMISSION][CDI:ADV_NAME:Breathe fire][CDI:USAGE_HINT:ATTACK]")
        lines.append("\t\t[CDI:BP_REQUIRED:BY_CATEGORY:MOUTH][CDI:FLOW:DRAGONFIRE][CDI:TARGET:C:LINE_OF_SIGHT]")
        lines.append("\t\t[CDI:TARGET_RANGE:C:15][CDI:MAX_TARGET_NUMBER:C:1][CDI:WAIT_PERIOD:30]")
    if a.get("spit"):
        lines.append("\t[CAN_DO_INTERACTION:MATERIAL_EMISSION][CDI:ADV_NAME:Spit slime][CDI:USAGE_HINT:ATTACK]")
        lines.append("\t\t[CDI:BP_REQUIRED:BY_CATEGORY:MOUTH][CDI:MATERIAL:LOCAL_CREATURE_MAT:SPIT:LIQUID_GLOB]")
        lines.append("\t\t[CDI:TARGET:C:LINE_OF_SIGHT][CDI:TARGET_RANGE:C:6][CDI:MAX_TARGET_NUMBER:C:1][CDI:WAIT_PERIOD:20]")
    skin = {"hair": "HAIR", "feather": "FEATHER", "scale": "SCALE"}[cover]
    lines.append(f"\t[SET_TL_GROUP:BY_CATEGORY:ALL:{skin}][TL_COLOR_MODIFIER:{a['coat']}]"
                 f"[TLCM_NOUN:{noun}:{'SINGULAR' if noun == 'coat' else 'PLURAL'}]")
    if a.get("shear"):
        lines.append("\t[SET_TL_GROUP:BY_CATEGORY:BODY_UPPER:HAIR][PLUS_TL_GROUP:BY_CATEGORY:BODY_LOWER:HAIR]")
        lines.append("\t\t[SHEARABLE_TISSUE_LAYER:LENGTH:300]")
    if cover != "scale":
        lines.append("\t[HOMEOTHERM:10070]")
    if "depth" in a:
        lines.append("\t[LOW_LIGHT_VISION:10000]")
    if a.get("value"):
        lines.append(f"\t[PETVALUE:{a['value']}]")
    lines.append("\t[CASTE:FEMALE][FEMALE]" + ("[MILKABLE:LOCAL_CREATURE_MAT:MILK:20000]" if a.get("milk") else ""))
    lines.append("\t[CASTE:MALE][MALE]")
    return lines


# Small creatures that live as vermin rather than as units: soil and hive
# insects, fliers, and the fish of every water. (token, name, plural, tile,
# colour, description, flags, biomes, population, gaits, body)
INSECT_BODY = ("[BODY:RCP_THORAX:RCP_ABDOMEN:RCP_HEAD:RCP_2_EYES:RCP_ANTENNAE:RCP_LARGE_MANDIBLES]",
               "[BODY:RCP_FIRST_SIMPLE_LEGS:RCP_SECOND_SIMPLE_LEGS:RCP_THIRD_SIMPLE_LEGS:RCP_BRAIN:RCP_HEART:RCP_GUTS]")
WINGED_INSECT_BODY = ("[BODY:RCP_THORAX:RCP_ABDOMEN:RCP_HEAD:RCP_2_EYES:RCP_ANTENNAE:RCP_TWO_WINGS:RCP_PROBOSCIS]",
                      "[BODY:RCP_FIRST_SIMPLE_LEGS:RCP_SECOND_SIMPLE_LEGS:RCP_THIRD_SIMPLE_LEGS:RCP_BRAIN:RCP_HEART:RCP_GUTS]")
FISH_BODY = ("[BODY:RCP_UPPER_BODY:RCP_LOWER_BODY:RCP_HEAD:RCP_FRONT_FLIPPER:RCP_TAIL:RCP_2_EYES:RCP_MOUTH:RCP_TEETH]",
             "[BODY:RCP_BRAIN:RCP_SKULL:RCP_SPINE:RCP_RIBS:RCP_HEART:RCP_GUTS]")
WALKING = "[APPLY_CREATURE_VARIATION:STANDARD_WALKING_GAITS:1000:1500:2000:2800:3500:4500]"
FLYING = "[APPLY_CREATURE_VARIATION:STANDARD_FLYING_GAITS:600:900:1300:1800:2400:3200]"
SWIMMING = "[APPLY_CREATURE_VARIATION:STANDARD_SWIMMING_GAITS:500:800:1100:1500:2000:2800]"
# A fish stranded on land can only flop towards water, very slowly.
FLOPPING = "[APPLY_CREATURE_VARIATION:STANDARD_WALKING_GAITS:4000:4500:5000:5500:6000:6500]"

VERMIN = [
    ("LOAM_WORM", "loam worm", "loam worms", 126, "5:0:0", "A pink worm that turns the soil and surfaces after rain.",
     "[VERMIN_SOIL][VERMIN_GROUNDER][NATURAL][SMALL_REMAINS][NOT_BUTCHERABLE]", "ANY_LAND", "250:500",
     (WALKING,), INSECT_BODY),
    ("TUNNEL_ANT", "tunnel ant", "tunnel ants", 250, "4:0:0", "A red ant whose colonies riddle the ground beneath meadows.",
     "[VERMIN_SOIL_COLONY][VERMIN_GROUNDER][NATURAL][SMALL_REMAINS][NOT_BUTCHERABLE]", "ANY_LAND", "500:1000",
     (WALKING,), INSECT_BODY),
    ("HUM_BEE", "hum bee", "hum bees", 250, "6:0:1", "A fat, striped bee that keeps a hive of wax and honey.",
     "[VERMIN_GROUNDER][FLIER][NATURAL][SMALL_REMAINS][NOT_BUTCHERABLE][ARTIFICIAL_HIVEABLE]", "ANY_FOREST:ANY_GRASSLAND:ANY_SHRUBLAND",
     "500:1000", (FLYING, WALKING), WINGED_INSECT_BODY),
    ("DUSK_MOTH", "dusk moth", "dusk moths", 250, "7:0:0", "A soft grey moth that circles lamps on summer nights.",
     "[VERMIN_GROUNDER][FLIER][NATURAL][SMALL_REMAINS][NOT_BUTCHERABLE]", "ANY_LAND", "200:400", (FLYING, WALKING),
     WINGED_INSECT_BODY),
    ("BITING_GNAT", "biting gnat", "biting gnats", 250, "0:0:1", "A speck of a fly that swarms over still water and bites.",
     "[VERMIN_GROUNDER][FLIER][NATURAL][SMALL_REMAINS][NOT_BUTCHERABLE]", "ANY_WETLAND:ANY_LAKE:ANY_RIVER", "500:1000",
     (FLYING, WALKING), WINGED_INSECT_BODY),
    ("CAVE_SPIDER", "cave spider", "cave spiders", 15, "7:0:0", "A long-legged white spider of the cavern walls.",
     "[VERMIN_GROUNDER][NATURAL][SMALL_REMAINS][NOT_BUTCHERABLE][CAVE_ADAPT]", "SUBTERRANEAN_WATER", "100:300",
     (WALKING,), INSECT_BODY),
    ("RIVER_DART", "river dart", "river darts", 224, "3:0:1", "A quick silver fish of clear running water.",
     "[VERMIN_FISH][NATURAL][SMALL_REMAINS][AQUATIC][IMMOBILE_LAND]", "ANY_RIVER:ANY_LAKE", "20:40",
     (SWIMMING, FLOPPING), FISH_BODY),
    ("MUD_BARBEL", "mud barbel", "mud barbels", 224, "6:0:0", "A whiskered bottom fish of slow rivers and marsh pools.",
     "[VERMIN_FISH][NATURAL][SMALL_REMAINS][AQUATIC][IMMOBILE_LAND]", "ANY_RIVER:ANY_WETLAND:ANY_LAKE", "20:40",
     (SWIMMING, FLOPPING), FISH_BODY),
    ("SALT_HERRING", "salt herring", "salt herrings", 224, "7:0:1", "A small blue-backed fish that moves through the sea in shoals.",
     "[VERMIN_FISH][NATURAL][SMALL_REMAINS][AQUATIC][IMMOBILE_LAND]", "ANY_OCEAN", "50:100",
     (SWIMMING, FLOPPING), FISH_BODY),
    ("REEF_BREAM", "reef bream", "reef bream", 224, "4:0:1", "A deep-bodied red fish of warm rocky coasts.",
     "[VERMIN_FISH][NATURAL][SMALL_REMAINS][AQUATIC][IMMOBILE_LAND]", "ANY_OCEAN", "20:40",
     (SWIMMING, FLOPPING), FISH_BODY),
    ("BLIND_EEL", "blind eel", "blind eels", 224, "7:0:0", "A pale eel of the cavern lakes with skin over its eyes.",
     "[VERMIN_FISH][NATURAL][SMALL_REMAINS][AQUATIC][IMMOBILE_LAND][CAVE_ADAPT]", "SUBTERRANEAN_WATER", "20:40",
     (SWIMMING, FLOPPING), FISH_BODY),
]


# Vermin whose bite carries a venom: the extract, its syndrome, and the bite
# that injects it.
VERMIN_VENOMS = {
    "CAVE_SPIDER": ("cave spider venom", "cave spider bite",
                    "[CE_PAIN:SEV:20:PROB:100:RESISTABLE:LOCALIZED:START:5:PEAK:10:END:200]"),
}


# Vermin that live as a colony a keeper can house in a hive: the colony's own
# materials and what a hive of them fills with, as (most held, production
# ticks between, item, subtype, material).
VERMIN_HIVES = {
    "HUM_BEE": (
        ["[USE_MATERIAL_TEMPLATE:HONEY:CREATURE_EXTRACT_TEMPLATE]",
         "\t[STATE_NAME_ADJ:ALL_SOLID:frozen honey][STATE_NAME_ADJ:LIQUID:honey][STATE_NAME_ADJ:POWDER:honey crust]",
         "\t[STATE_COLOR:ALL:AMBER][DISPLAY_COLOR:6:0:1][MATERIAL_VALUE:5][EDIBLE_RAW][EDIBLE_COOKED]",
         "[USE_MATERIAL_TEMPLATE:WAX:TALLOW_TEMPLATE]",
         "\t[STATE_NAME_ADJ:ALL_SOLID:wax][STATE_NAME_ADJ:LIQUID:melted wax][STATE_COLOR:ALL:GOLD][MATERIAL_VALUE:2]"],
        [(1, 100800, "LIQUID_MISC:NONE", "LOCAL_CREATURE_MAT:HONEY"),
         (1, 100800, "GLOB:NONE", "LOCAL_CREATURE_MAT:WAX")]),
}


def vermin_lines(entry):
    token, name, plural, tile, colour, desc, flags, biomes, population, gaits, body = entry
    fish = body is FISH_BODY
    venom = VERMIN_VENOMS.get(token)
    hive = VERMIN_HIVES.get(token)
    lines = [f"[CREATURE:{token}]", f"\t[NAME:{name}:{plural}:{name}]", f"\t[CASTE_NAME:{name}:{plural}:{name}]",
             f"\t[CREATURE_TILE:{tile}][COLOR:{colour}]", f"\t[DESCRIPTION:{desc}]", "\t" + flags,
             "\t" + "".join(f"[BIOME:{b}]" for b in biomes.split(":"))
             + f"[FREQUENCY:60][POPULATION_NUMBER:{population}][CLUSTER_NUMBER:5:15]"]
    lines += ["\t" + part for part in body]
    if fish:
        lines += ["\t[BODY_DETAIL_PLAN:STANDARD_MATERIALS]", "\t[BODY_DETAIL_PLAN:STANDARD_TISSUES]",
                  "\t[USE_MATERIAL_TEMPLATE:SCALE:SCALE_TEMPLATE]", "\t[USE_TISSUE_TEMPLATE:SCALE:SCALE_TEMPLATE]",
                  "\t[BODY_DETAIL_PLAN:VERTEBRATE_TISSUE_LAYERS:SCALE:FAT:MUSCLE:BONE:CARTILAGE]",
                  "\t[BLOOD:LOCAL_CREATURE_MAT:BLOOD:LIQUID]", "\t[BODY_SIZE:0:0:100]"]
    else:
        lines += ["\t[BODY_DETAIL_PLAN:CHITIN_MATERIALS]", "\t[BODY_DETAIL_PLAN:CHITIN_TISSUES]",
                  "\t[BODY_DETAIL_PLAN:EXOSKELETON_TISSUE_LAYERS:CHITIN:FAT:MUSCLE]",
                  "\t[BLOOD:LOCAL_CREATURE_MAT:ICHOR:LIQUID]", "\t[BODY_SIZE:0:0:2]"]
    if venom:
        venom_name, syndrome_name, effect = venom
        lines += ["\t[USE_MATERIAL_TEMPLATE:VENOM:CREATURE_EXTRACT_TEMPLATE]",
                  f"\t\t[STATE_NAME_ADJ:ALL:{venom_name}]",
                  f"\t\t[SYNDROME][SYN_NAME:{syndrome_name}][SYN_AFFECTED_CLASS:GENERAL_POISON][SYN_INJECTED]",
                  "\t\t\t" + effect]
    if hive:
        materials, products = hive
        lines += ["\t" + line for line in materials]
        lines += [f"\t[HIVE_PRODUCT:{most}:{ticks}:{item}:{material}]" for most, ticks, item, material in products]
    lines.append("\t[MAXAGE:1:3]")
    lines += ["\t" + gait for gait in gaits]
    mouth = "[ATTACK:BITE:BODYPART:BY_CATEGORY:MOUTH]" if fish else "[ATTACK:BITE:BODYPART:BY_CATEGORY:MANDIBLE]"
    if body is WINGED_INSECT_BODY:
        mouth = "[ATTACK:BITE:BODYPART:BY_CATEGORY:PROBOSCIS]"
    lines.append("\t" + mouth + "[ATTACK_SKILL:BITE][ATTACK_VERB:nip:nips]")
    lines.append("\t\t[ATTACK_PREPARE_AND_RECOVER:3:3][ATTACK_PRIORITY:MAIN]")
    if venom:
        lines.append("\t\t[SPECIALATTACK_INJECT_EXTRACT:LOCAL_CREATURE_MAT:VENOM:LIQUID:100:100]")
    lines.append("\t[NO_GENDER][POP_RATIO:100]" + ("[COLONY_EXTERNAL]" if hive else ""))
    return lines


# Great beasts that the world's history remembers: each one alone of its kind.
# (token, name, plural, tile, colour, description, biomes, size, body extra)
GREAT_BEASTS = [
    ("ASH_WYRM", "ash wyrm", "ash wyrms", "W", "4:0:1",
     "A winged serpent of smoke-black scales, older than any hold, that sleeps on mountains of stolen gold.",
     "MOUNTAIN:ANY_DESERT", 12000000, ":RCP_TWO_WINGS:RCP_2_HEAD_HORNS"),
    ("HOLLOW_COLOSSUS", "hollow colossus", "hollow colossi", "C", "7:0:0",
     "A giant of cracked grey hide, taller than a tower, whose footsteps empty villages for a day's walk around.",
     "ANY_GRASSLAND:ANY_SHRUBLAND:TUNDRA:MOUNTAIN", 8000000, ":RCP_1_HEAD_HORN"),
    ("MIRE_LEVIATHAN", "mire leviathan", "mire leviathans", "M", "2:0:1",
     "A vast, many-toothed beast of the deep bogs that drags whole herds under the water.",
     "ANY_WETLAND:ANY_LAKE", 6000000, ":RCP_3_HEAD_HORNS"),
]


def great_beast_lines(entry):
    token, name, plural, tile, colour, desc, biomes, size, extra = entry
    a = dict(token=token, name=name, plural=plural, baby=f"{name} whelp", tile=tile, colour=colour, shape="beast",
             cover="scale", toes="RCP_5_FRONT_TOES:RCP_5_REAR_TOES", extra=extra, desc=desc,
             flags="[MEGABEAST][LARGE_PREDATOR][FIREIMMUNE][NOFEAR][NO_SLEEP][CARNIVORE][BONECARN]",
             biomes=biomes, size=(0, size // 10, 10, size), age="900:1200", litter="1:1",
             attacks=("bite", "claw", "kick"), coat="BLACK:2:SLATE_GRAY:1", value=0, breath=(token == "ASH_WYRM"))
    lines = animal_lines(a)
    lines = [line.replace("[FREQUENCY:40][POPULATION_NUMBER:10:30][CLUSTER_NUMBER:1:5]", "[FREQUENCY:5][POPULATION_NUMBER:1:1]")
             for line in lines]
    return lines


def creature_files():
    body = ["The kept animals, the wildlife of every kind of land and water, and the",
            "creatures of the three cavern layers and the magma sea.", ""]
    for animal in ANIMALS:
        body += animal_lines(animal) + [""]
    for entry in VERMIN:
        body += vermin_lines(entry) + [""]
    for entry in GREAT_BEASTS:
        body += great_beast_lines(entry) + [""]
    return {("creatures", "creature_animals", "CREATURE"): body}


# ----------------------------------------------------------------------------

def write(files):
    for (part, name, kind), body in files.items():
        folder = os.path.join(VANILLA, f"vanilla_{part}", "objects")
        os.makedirs(folder, exist_ok=True)
        text = [name, "", f"[OBJECT:{kind}]", "",
                "Generated by tools/gen_vanilla_defs.py: change the tables there and rerun.", ""]
        text += body
        while text and text[-1] == "":
            text.pop()
        with open(os.path.join(folder, name + ".txt"), "w", encoding="cp437", newline="\n") as f:
            f.write("\n".join(text) + "\n")


def main():
    files = {}
    for make in (descriptor_files, template_file, metal_file, ceramic_file, soil_file, layer_file,
                 mineral_file, gem_file, language_files, plant_files,
                 creature_files):
        files.update(make())
    write(files)


if __name__ == "__main__":
    main()
