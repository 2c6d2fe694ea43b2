#!/usr/bin/env python3
"""Generates the texture-index table: its slot layout and the graphics token names.

Writes:
  src/render/texture_index_slots.def   every slot block and list of the table, in table order
  src/render/texture_token_table.inc   one row per graphics token (how its fields address
                                       the table) and the word lists the fields use
  src/render/interface_icons.h         the interface icon ids, one per icon name

The names follow rules (a family word joined to shape words, variants and
materials); the few lists that follow none live in texture_tokens_data.py.
Rerun after changing a family:  python3 tools/gen_texture_tokens.py
The script checks that no name is given twice and that every address a name
can reach lies inside the blocks it belongs to.
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import texture_tokens_data as data  # noqa: E402


def words(text):
    return text.split()


# ---------------------------------------------------------------------------
# The table being built.


class Field:
    """One extra field of a token: a number in lo..hi (or any number), or a
    word of a word list; it moves the target by (value - lo) * stride, or by
    the word's place * stride."""

    def __init__(self, kind, lo=0, hi=0, stride=1, wordlist=None):
        self.kind, self.lo, self.hi, self.stride, self.wordlist = kind, lo, hi, stride, wordlist


def one_based(n, stride=1):
    return Field("number", 1, n, stride)


def zero_based(n, stride=1):
    return Field("number", 0, n - 1, stride)


def any_number():
    return Field("any_number")


class WordList:
    def __init__(self, name, items, message=""):
        self.name, self.items, self.message = name, items, message


class Table:
    def __init__(self):
        self.entries = []   # ("slot"|"block"|"lists", name, count)
        self.slot_count = 0
        self.list_count = 0
        self.slot_base = {}   # block or slot name -> first slot
        self.list_base = {}
        self.tokens = []
        self.names = {}
        self.wordlists = []
        self.interface_ranges = []

    # -- layout
    def slot(self, name):
        return self.block(name, 1, single=True)

    def block(self, name, count, single=False):
        assert name not in self.slot_base, name
        first = self.slot_count
        self.entries.append(("slot" if single else "block", name, count))
        self.slot_base[name] = first
        self.slot_count += count
        return first

    def lists(self, name, count=1):
        assert name not in self.list_base, name
        first = self.list_count
        self.entries.append(("lists", name, count))
        self.list_base[name] = first
        self.list_count += count
        return first

    def interface_range(self, first_block, last_block):
        """Slots from the start of one block to the end of another, exchanged as
        a whole with the classic character cells when the display mode changes."""
        end = [(n, c) for k, n, c in self.entries if n == last_block][0]
        self.interface_ranges.append((self.slot_base[first_block],
                                      self.slot_base[end[0]] + end[1]))

    def wordlist(self, name, items, message=""):
        for w in self.wordlists:
            if w.name == name:
                return w
        w = WordList(name, items, message)
        self.wordlists.append(w)
        return w

    # -- tokens
    def token(self, name, first, fields=(), kind="slot", quiet=False, aux=0, tile=True,
              rect=None):
        if name in self.names:
            raise SystemExit("name given twice: " + name)
        t = dict(name=name, first=first, fields=list(fields), kind=kind, quiet=quiet, aux=aux,
                 tile=tile, rect=rect)
        self.names[name] = t
        self.tokens.append(t)
        return t

    def single(self, name):
        """A plain slot named by its own token."""
        self.token(name, self.slot(name))

    def singles(self, names):
        for n in names:
            self.single(n)

    def array(self, block, names, fields=(), stride=1, **kw):
        """A block holding one element (or sub-array of `stride`) per name."""
        first = self.block(block, len(names) * stride)
        for i, n in enumerate(names):
            self.token(n, first + i * stride, fields, **kw)
        return first


T = Table()

# Word lists shared by several families.
DIRS4 = words("N S W E")
DIRS8 = words("N S W E NW NE SW SE")
MATERIALS4 = words("WOOD STONE METAL GLASS")
TRACK_SHAPES = words("N S W E NS NW NE SW SE WE NSW NSE NWE SWE NSWE")

# ---------------------------------------------------------------------------
# Interface elements.

# Markers of the multilevel view: the open-air tile, its seven fades (made
# after each load) and the multilevel ramp array eight slots after it.
RAMP_SHAPES = words("""N_S_E_W N_S_E N_S_W N_W_E S_W_E N_S N_W N_E S_W S_E W_E N S W E NW SW SE NE
    NW_NE SW_SE NW_SW NE_SE OTHER S_NE W_SE N_SW E_NW E_SW S_NW W_NE N_SE S_E_NW S_W_NE N_W_SE
    N_E_SW N_SW_SE E_NW_SW S_NW_NE W_NE_SE NW_SE NE_SW NW_NE_SW_SE NW_NE_SW NW_NE_SE NW_SW_SE
    NE_SW_SE""")
assert len(RAMP_SHAPES) == 47


def ramp_array(prefix):
    first = T.block(prefix + "_RAMP", 47)
    for i, s in enumerate(RAMP_SHAPES):
        T.token(prefix + ("_RAMP_OTHER" if s == "OTHER" else "_RAMP_WITH_WALL_" + s), first + i)


T.single("MULTILEVEL_AIR")
T.block("MULTILEVEL_AIR_FADE", 7)            # derived: fade levels 1 to 7
ramp_array("MULTILEVEL")

# Stairs of each terrain, floors under workshops, scaffolds and fortifications.
first = T.block("NATURAL_STAIR", 27)
for g, ground in enumerate(words("GRASS STONE DIRT SAND SAND_Y SAND_W SAND_R SAND_B PALETTE")):
    for k, kind in enumerate(words("STAIR_UPDOWN STAIR_UP STAIR_DOWN")):
        T.token(ground + "_" + kind, first + g * 3 + k)
T.singles(["SMOOTH_FLOOR", "WORKSHOP_FLOOR"])
for mat in ("WOOD", "STONE"):
    T.token("SCAFFOLD_FLOOR_" + mat, T.block("SCAFFOLD_FLOOR_" + mat, 4), [one_based(4)])
    T.singles(["SCAFFOLD_STAIR_UPDOWN_" + mat, "SCAFFOLD_STAIR_UP_" + mat,
               "SCAFFOLD_STAIR_DOWN_" + mat, "SCAFFOLD_UNDERSIDE_" + mat])
OPENINGS = words("OPEN_NSWE OPEN_NSW OPEN_NSE OPEN_NWE OPEN_SWE OPEN_NS OPEN_WE OPEN_NW OPEN_NE "
                 "OPEN_SW OPEN_SE")
first = T.block("FORTIFICATION", 36)
for m, stem in enumerate(["FORTIFICATION", "FORTIFICATION_ICE", "FORTIFICATION_WOOD"]):
    T.token(stem, first + m * 12)
    for k, o in enumerate(OPENINGS):
        T.token(stem + "_" + o, first + m * 12 + 1 + k)

# Flows by kind and level 1 to 4.
first = T.block("FLOW", 40)
for k, flow in enumerate(words("""FLOW_MIASMA FLOW_DUST FLOW_WATER_MIST FLOW_LAVA_MIST FLOW_BOILING
        FLOW_VAPOR FLOW_DRAGONFIRE FLOW_FIRE FLOW_SMOKE FLOW_ITEM""")):
    T.token(flow, first + k * 4, [one_based(4)])

# Unit selector markers, building icons, planned constructions, zones and
# stockpiles: one run of consecutive slots.
T.singles(words("UNIT_SELECTOR_PASTURE UNIT_SELECTOR_PIT UNIT_SELECTOR_POND CREATURE_IS_TRAVELING "
                "CREATURE_IS_DEAD"))
T.singles(["BUILDING_ICON_" + w for w in words("""WORKSHOPS FURNITURE DOORS_HATCHES WALLS_FLOORS
    MACHINES_FLUIDS CAGES_RESTRAINT TRAPS MILITARY TRADE_DEPOT WORKSHOP_CARPENTER WORKSHOP_MASON
    WORKSHOP_METALSMITH WORKSHOPS_FURNACES WORKSHOP_CRAFTS WORKSHOP_JEWELER WORKSHOPS_CLOTHING
    WORKSHOPS_FARMING WORKSHOP_BOWYER WORKSHOP_MECHANIC WORKSHOP_SIEGE WORKSHOP_ASHERY FURNACE_WOOD
    FURNACE_SMELTER FURNACE_GLASS FURNACE_KILN WORKSHOP_LEATHER WORKSHOP_LOOM WORKSHOP_CLOTHES
    WORKSHOP_DYER FARM_PLOT WORKSHOP_STILL WORKSHOP_BUTCHER WORKSHOP_TANNER WORKSHOP_FISHERY
    WORKSHOP_KITCHEN WORKSHOP_FARMER WORKSHOP_QUERN WORKSHOP_KENNEL NEST_BOX HIVE BED CHAIR TABLE
    BOX CABINET COFFIN SLAB STATUE TRACTION_BENCH BOOKCASE DISPLAY_FURNITURE OFFERING_PLACE
    INSTRUMENT DOOR HATCH WALL REINFORCED_WALL FLOOR RAMP STAIRS BRIDGE ROAD_PAVED ROAD_DIRT
    FORTIFICATION GRATE_WALL GRATE_FLOOR BARS_VERTICAL BARS_FLOORS WINDOW_GLASS WINDOW_GEM SUPPORT
    TRACK TRACK_STOP LEVER WELL FLOODGATE SCREW_PUMP WATER_WHEEL WINDMILL GEAR_ASSEMBLY
    AXLE_HORIZONTAL AXLE_VERTICAL WORKSHOP_MILLSTONE ROLLERS RESTRAINT CAGE ANIMAL_TRAP
    PRESSURE_PLATE TRAP_STONE TRAP_WEAPON TRAP_CAGE WEAPON ARCHERY_TARGET WEAPON_RACK ARMOR_STAND
    BALLISTA CATAPULT BOLT_THROWER WAGON""")])
PLANNED_TRACKS = words("N S E W NS NE NW SE SW WE NSE NSW NWE SWE NSWE")
T.singles(["PLANNED_CONSTRUCTION_" + w for w in
           words("FORTIFICATION WALL FLOOR STAIR_UP STAIR_DOWN STAIR_UPDOWN RAMP")
           + ["TRACK_" + s for s in PLANNED_TRACKS] + ["TRACK_R" + s for s in PLANNED_TRACKS]
           + ["REINFORCED_WALL"]])
ZONE_PIECES = words("_N_S_W_E _N_W _N_E _S_E _S_W _N _E _W _S _N_S _W_E _N_W_E _S_W_E _N_S_W _N_S_E") + [""]
first = T.block("ZONE_BORDER", 80)
for l, look in enumerate(words("ZONE_INACTIVE ZONE_INACTIVE_SELECTED ZONE_ACTIVE ZONE_SELECTED "
                               "ZONE_GENERAL")):
    for p, piece in enumerate(ZONE_PIECES):
        T.token(look + piece, first + l * 16 + p)
T.singles(["ZONE_" + w for w in words("""BEDROOM DINING_HALL OFFICE ARCHERY_RANGE BARRACKS DORMITORY
    DUNGEON TOMB WATER_SOURCE FISHING GATHER DUMP PEN PIT SAND CLAY MEETING HOSPITAL ANIMAL_TRAINING
    MULTI TAVERN LIBRARY GUILDHALL GRAND_GUILDHALL SHRINE TEMPLE TEMPLE_COMPLEX""")])
T.singles(words("STOCKPILE_FLOOR STOCKPILE_N_UP STOCKPILE_N STOCKPILE_S STOCKPILE_W_UP STOCKPILE_W "
                "STOCKPILE_E_UP STOCKPILE_E"))
T.block("STOCKPILE_BORDER_COMBINATION", 18)  # derived
STOCKPILE_WORDS = words("""BLANK AMMO ANIMALS ARMOR BARS CLOTH COINS CORPSES FINISHED_GOODS FOOD
    FURNITURE GEMS LEATHER REFUSE SHEETS STONE WEAPONS WOOD CUSTOM""")
T.singles(["STOCKPILE_" + w for w in STOCKPILE_WORDS])
T.singles(["STOCKPILE_ICON_" + w for w in STOCKPILE_WORDS + ["ALL"]])
T.singles(["STOCKPILE_ICON_SIGNLESS_" + w for w in STOCKPILE_WORDS + ["ALL"]])

# Buttons, panels, scroll bars and tabs: with the skill bars and the calendar
# below, the interface set that has classic character cells as well.


def icon_cell_fields(cols, rows, row_major=False):
    if row_major:
        return [zero_based(cols, 1), zero_based(rows, cols)]
    return [zero_based(cols, rows), zero_based(rows, 1)]


icons = T.block("INTERFACE_ICON", 715 * 12)
icon_ids = {}
next_id = 0
for item in data.INTERFACE_ICONS:
    if isinstance(item, int):
        next_id = item
        continue
    name = item.rstrip("*")
    icon_ids[name] = next_id
    T.token(name, icons + next_id * 12, icon_cell_fields(4, 3), tile=item.endswith("*"),
            rect=(4, 3, "strict"))
    next_id += 1
assert next_id == 715
T.block("ADVENTURE_ENVIRONMENT_ICON", 76 * 12)
ENV = T.wordlist("ADV_ENV", words("""ODOR_BLOOD ODOR_SMOKE ODOR_MUD ODOR_BUG_INNARDS ODOR_COOKED_FLESH
    ODOR_DEATH ODOR_FILTH ODOR_SOOT ODOR_VOMIT ODOR_SOIL ODOR_FRESHLY_BAKED_GOODS ODOR_BRIMSTONE
    TEMP_NEUTRAL TEMP_FIXED TEMP_BURNING TEMP_SCORCHING TEMP_HOT TEMP_WARM TEMP_DEATHLY_COLD
    TEMP_FREEZING TEMP_COLD TEMP_COOL SNOW RAIN RAIN_BLOOD RAIN_WEIRD LIGHT_INSIDE_DAWN
    LIGHT_INSIDE_DAY LIGHT_INSIDE_DUSK LIGHT_INSIDE_NIGHT EMPTY CLOUD_CUMULUS_DARK CLOUD_STRATUS_DARK
    CLOUD_STRATUS_LIGHT CLOUD_CUMULUS_LIGHT CLOUD_CIRRUS CLOUD_CUMULUS_PUFFS FOG_HEAVY FOG_NORMAL
    FOG_MIST WIND_SPEED_NONE WIND_SPEED_1 WIND_SPEED_2 WIND_SPEED_3 WIND_SPEED_4 WIND_DIR_N
    WIND_DIR_NE WIND_DIR_E WIND_DIR_SE WIND_DIR_S WIND_DIR_SW WIND_DIR_W WIND_DIR_NW SUN_DAWN SUN_UP_1
    SUN_UP_2 SUN_UP_3 SUN_NOON SUN_DOWN_1 SUN_DOWN_2 SUN_DOWN_3 SUN_DUSK MOON_CRESCENT_WAX
    MOON_HALF_WAX MOON_GIBBOUS_WAX MOON_FULL MOON_GIBBOUS_WANE MOON_HALF_WANE MOON_CRESCENT_WANE
    MOON_NEW STARS LIGHT_UNDERWORLD LIGHT_EERIE MOON_HIDDEN_BRIGHT MOON_HIDDEN_MID
    MOON_HIDDEN_DARK"""))
assert len(ENV.items) == 76
for group, cols in (("BUILDING_INFO", 3), ("INVENTORY_ASSIGNED", 3), ("UNIT_SHEET", 4),
                    ("PETS_LIVESTOCK", 3), ("ADVENTURE_INVENTORY_ITEM", 3), ("BUILDING_SHEET", 4),
                    ("ASSIGN_TRADE", 3)):
    names = getattr(data, "GROUP_" + group)
    first = T.block(group + "_BUTTON", len(names) * cols * 3)
    for i, n in enumerate(names):
        T.token(n, first + i * cols * 3, tile=False, rect=(cols, 3, ""))
for name, cols, rows, note in data.RECT_SINGLES:
    first = T.block(name, cols * rows)
    # The four announcement buttons are also set one cell at a time.
    cells = name.startswith("ANNOUNCEMENT_")
    T.token(name, first, icon_cell_fields(cols, rows, note == "row_major") if cells else (),
            tile=cells, rect=(cols, rows, note))
for name, shape, icon, row_major in data.CONTROLS:
    if icon is not None:
        assert icon_ids[name] == icon, name
        continue
    if name in T.names:
        continue  # an announcement button, declared with the rectangles
    if shape[0] == "single":
        T.single(name)
    elif shape[0] == "row":
        T.token(name, T.block(name, shape[1]), [zero_based(shape[1])])
    else:
        cols, rows = shape[1], shape[2]
        T.token(name, T.block(name, cols * rows), icon_cell_fields(cols, rows))
# The icons' character cells live in arrays of their own (ascii_interface_icons,
# ascii_env_icons), so the exchanged set begins after them.
T.interface_range("BUILDING_INFO_BUTTON", data.CONTROLS[-1][0])

# Adventure travel directions and skill bars, then the vision shadows.
COMPASS = words("NW N NE W CENTER E SW S SE")
T.singles(["ADVENTURE_TRAVEL_DIR_" + d + "_YES" for d in COMPASS]
          + ["ADVENTURE_TRAVEL_DIR_" + d + "_NO" for d in COMPASS]
          + words("ADVENTURE_TRAVEL_DIR_UP_DOWN ADVENTURE_TRAVEL_DIR_UP ADVENTURE_TRAVEL_DIR_DOWN"))
first = T.block("SKILL_PROGRESS_BAR", 9)
for f, fill in enumerate(words("FULL HALF EMPTY")):
    for p, piece in enumerate(words("LEFT MID RIGHT")):
        T.token("SKILL_PROGRESS_BAR_" + piece + "_" + fill, first + f * 3 + p)
T.interface_range("SKILL_PROGRESS_BAR", "SKILL_PROGRESS_BAR")
T.singles(["VISION_SHADOW_" + s for s in words(
    "N S W E N_W N_E S_W S_E N_S_W N_S_E N_W_E S_W_E N_S_W_E NW NE SW SE")])
T.block("VISION_SHADOW_COMBINATION", 29)     # derived

# ---------------------------------------------------------------------------
# Moon phases and weather, alerts, unit status marks, portraits, calendar.

T.singles(["MOON_" + w for w in words("""WAXING_CRESCENT WAXING_HALF_MOON WAXING_GIBBOUS FULL_MOON
    WANING_GIBBOUS WANING_HALF_MOON WANING_CRESCENT NEW_MOON SNOW RAIN""")])
ALERTS = T.wordlist("ANNOUNCEMENT_ALERT", words("""GENERAL ERA_CHANGE UNDERGROUND MIGRANT MONSTER
    AMBUSH TRADE NOBLE ANIMAL BIRTH MOOD LABOR_CHANGE MILITARY MARRIAGE BERSERK MARTIAL_TRANCE
    LOSE_EMOTION STRESS ART_DEFACEMENT MASTERPIECE JOB_FAILED DEATH GHOST UNDEAD_ATTACK WEATHER
    VERMIN CURIOUS_GUZZLER RESEARCH_BREAKTHROUGH GUEST_ARRIVAL HOLDINGS RUMOR AGREEMENT CRIME
    DEITY_CURSE COMBAT SPARRING HUNTING"""), "Unrecognized Announcement Alert Token: ")
UNIT_STATUS = T.wordlist("UNIT_STATUS", words("""MIGRANT NO_JOB NO_DESTINATION HUNGRY THIRSTY
    DROWSY STRESSED DISTRACTED SLEEPING FEY_MOOD POSSESSED SECRETIVE_MOOD FELL_MOOD MACABRE_MOOD
    TANTRUM OBLIVIOUS DEPRESSION MADNESS MELANCHOLY BERSERK ENRAGED MARTIAL_TRANCE TERRIFIED
    WRESTLING MINOR_INJURY MAJOR_INJURY PARALYZED STUNNED NAUSEA WINDED UNCONSCIOUS FEVERED YIELDING
    PLAYING_MAKE_BELIEVE TELLING_A_STORY RECITING_POETRY PERFORMING PROJECTILE GROUNDED WEBBED
    CLIMBING"""), "Unrecognized Unit Status Token: ")
SIDES = T.wordlist("SIDE_INDICATOR", words("YOU BRAWL NON_LETHAL LETHAL ALLY"),
                   "Unrecognized Side Indicator Token: ")
assert len(ALERTS.items) == 37 and len(UNIT_STATUS.items) == 41
for name, wl in (("ANNOUNCEMENT_ALERT", ALERTS), ("UNIT_STATUS", UNIT_STATUS),
                 ("SIDE_INDICATOR", SIDES)):
    T.token(name, T.block(name, len(wl.items)), [Field("converter", wordlist=wl)])
T.singles(words("""DEFAULT_PORTRAIT_BACKGROUND CHOSEN_PORTRAIT_FRAME HERO_PORTRAIT_FRAME
    DEFAULT_PORTRAIT_FRAME PORTRAIT_CHOSEN PORTRAIT_HERO PORTRAIT_ORDINARY PORTRAIT_CHOSEN_SELECTED
    PORTRAIT_HERO_SELECTED PORTRAIT_ORDINARY_SELECTED DEFAULT_PORTRAIT_BACKGROUND_SELECTED
    PORTRAIT_LEFT PORTRAIT_RIGHT PORTRAIT_ADD_ACTIVE PORTRAIT_ADD_INACTIVE PORTRAIT_FRAME_DEITY_BAD
    PORTRAIT_FRAME_DEITY_NORMAL PORTRAIT_FRAME_DEITY_GOOD"""))
T.token("CALENDAR_MONTH", T.block("CALENDAR_MONTH", 36), [one_based(12, 3), zero_based(3)])
for day in ("PAST", "CURRENT", "FUTURE"):
    T.token("CALENDAR_DAY_" + day, T.block("CALENDAR_DAY_" + day, 3), [zero_based(3)])
T.interface_range("CALENDAR_MONTH", "CALENDAR_DAY_FUTURE")

# ---------------------------------------------------------------------------
# Workshops, furnaces, the trade depot, wagons and rams.

FACINGS = words("N E S W")
for name in ("WAGON_BLD", "WAGON_N", "WAGON_S"):
    T.token(name, T.block(name, 12), [zero_based(3, 4), zero_based(4)])
for name in ("WAGON_W", "WAGON_E"):
    T.token(name, T.block(name, 12), [zero_based(4, 3), zero_based(3)])
for name in ("WAGON_GOODS_BLD", "WAGON_GOODS_N", "WAGON_GOODS_S"):
    T.token(name, T.block(name, 48), [zero_based(3, 16), zero_based(4, 4), zero_based(4)])
for name in ("WAGON_GOODS_E", "WAGON_GOODS_W"):
    T.token(name, T.block(name, 48), [zero_based(4, 12), zero_based(3, 4), zero_based(4)])
for mat in ("WOOD", "BANDED", "BANDS"):
    first = T.block("RAM_" + mat, 12)
    for f, facing in enumerate(FACINGS):
        T.token("RAM_" + mat + "_" + facing, first + f * 3, [zero_based(3)])
RAM_HEADS = words("TREE BULL RHINO DRAGON HORNS GRID")
first = T.block("RAM_HEAD", 24)
for k, kind in enumerate(RAM_HEADS):
    for f, facing in enumerate(FACINGS):
        T.token("RAM_HEAD_" + kind + "_" + facing, first + k * 4 + f)
for name in ("WORKSHOP_QUERN", "WORKSHOP_MILLSTONE"):
    T.token(name, T.block(name, 4), [zero_based(2, 2), zero_based(2)])
T.token("WORKSHOP_MILLSTONE_TURNING", T.block("WORKSHOP_MILLSTONE_TURNING", 2), [zero_based(2)])
# Custom workshops keep their pictures in their own definitions, found by the
# workshop token that follows the name; aux 1 picks the overlay array.
T.token("WORKSHOP_CUSTOM", 0, kind="custom_workshop")
T.token("WORKSHOP_CUSTOM_OVERLAY", 0, kind="custom_workshop", aux=1)
WORKSHOPS = words("""CARPENTER FARMER MASON CRAFTS JEWELER METALSMITH MAGMAFORGE BOWYER MECHANIC
    BUTCHER LEATHER TANNER CLOTHES FISHERY STILL LOOM KITCHEN ASHERY DYER""")
for w in WORKSHOPS:
    for suffix in ("", "_OVERLAY"):
        name = "WORKSHOP_" + w + suffix
        T.token(name, T.block(name, 48), [zero_based(4, 12), zero_based(3, 4), zero_based(4)])
for stem in ("WORKSHOP_SIEGE", "WORKSHOP_KENNEL", "TRADE_DEPOT"):
    for suffix in ("", "_OVERLAY"):
        T.token(stem + suffix, T.block(stem + suffix, 120),
                [zero_based(4, 30), zero_based(5, 6), zero_based(6)])
FURNACES = words("WOOD SMELTER GLASS KILN SMELTER_LAVA GLASS_LAVA KILN_LAVA")
for suffix in ("", "_OVERLAY"):
    first = T.block("FURNACE" + suffix, 7 * 48)
    for k, kind in enumerate(FURNACES):
        T.token("FURNACE_" + kind + suffix, first + k * 48,
                [zero_based(4, 12), zero_based(3, 4), zero_based(4)])
T.singles(["FARMPLOT", "FARMPLOT_PLANTED"])

# ---------------------------------------------------------------------------
# Brooks and rivers with their beds.

STREAM_BLOCKS = words("""TO_NW TO_NE TO_SW TO_SE TO_N TO_S TO_W TO_E BED BED_N BED_S BED_W BED_E
    BED_N_W BED_N_E BED_S_W BED_S_E BED_SOURCE BED_NW BED_NE BED_SW BED_SE BED_NW_SE BED_NE_SW""")
STREAM_FIELDS = [one_based(4, 16), one_based(16)]
first = T.block("BROOK", 22 * 64)
for i, b in enumerate(STREAM_BLOCKS[:22]):
    T.token("BROOK_" + b, first + i * 64, STREAM_FIELDS)
T.block("BROOK_BED_COMBINATION", 11 * 64)    # derived
first = T.block("RIVER", 24 * 64)
for i, b in enumerate(STREAM_BLOCKS):
    T.token("RIVER_" + b, first + i * 64, STREAM_FIELDS)

# Spatter: partial coverage [kind][piece], then full coverage [shape][kind].
SPATTER = words("""SNOW BLOOD_RED BLOOD_CYAN BLOOD_MAGENTA BLOOD_GOO BLOOD_ICHOR DUST FRUIT
    FRUIT_SMALL FRUIT_LARGE LEAVES MAGMA MUD VOMIT WATER SLIME""")
PARTIAL = T.wordlist("SPATTER_PARTIAL", ["PARTIAL_%d%s" % (d, c) for d in range(1, 5) for c in "ABCD"])
FULL = T.wordlist("SPATTER_FULL", ["FULL_NSWE_" + c for c in "ABCDE"] + ["FULL_" + s for s in words(
    "NSW NSE NWE SWE NS WE NW NE SW SE N S W E ISOLATED")])
partial = T.block("SPATTER_PARTIAL", 256)
full = T.block("SPATTER_FULL", 320)
for k, kind in enumerate(SPATTER):
    T.token("SPATTER_" + kind, partial + k * 16, kind="spatter", aux=full + k)

# Combat marks, movement, sounds, stealth and memory marks, prints. A missing
# field drops the tag silently; an unknown word or frame is reported like an
# unknown name, so that a misspelt line shows in the error log.
DIR_WORDS = T.wordlist("DIRECTION", DIRS8)
FRAME = one_based(4)
OUTCOMES = T.wordlist("COMBAT_OUTCOME", words("HIT MISS BLOCK PARRY MINING"))
SPARK_OUTCOMES = T.wordlist("SPARK_OUTCOME", words("HIT MISS BLOCK PARRY"))
T.token("COMBAT_ANIMATION_SWISH", T.block("COMBAT_ANIMATION_SWISH", 160),
        [Field("words", stride=32, wordlist=OUTCOMES), Field("words", stride=4, wordlist=DIR_WORDS),
         FRAME])
T.token("COMBAT_ANIMATION_SPARKS", T.block("COMBAT_ANIMATION_SPARKS", 160),
        [Field("words", stride=32, wordlist=SPARK_OUTCOMES),
         Field("words", stride=4, wordlist=DIR_WORDS), FRAME])
T.token("COMBAT_ANIMATION_RAM", T.block("COMBAT_ANIMATION_RAM", 16),
        [Field("words", stride=4, wordlist=T.wordlist("RAM_DIRECTION", FACINGS)), FRAME])
T.token("MOVE_INDICATOR", T.block("MOVE_INDICATOR", 96),
        [Field("words", stride=32, wordlist=T.wordlist("MOVEMENT", words("MOVE ATTACK DODGE_AWAY"))),
         Field("words", stride=4, wordlist=DIR_WORDS), FRAME])
SOUNDS = words("""MOVEMENT_SMALL MOVEMENT_LARGE COMBAT_SMALL COMBAT_LARGE VOCALIZATION_SMALL
    VOCALIZATION_LARGE GRINDING_MECHANISM_SMALL GRINDING_MECHANISM_LARGE STORYTELLING
    POEM_RECITATION MUSICAL_VOICE DANCING PREACHING""")
SOUNDS = T.wordlist("SOUND", SOUNDS + [s + "_OLD" for s in SOUNDS])
T.token("SOUND_INDICATOR", T.block("SOUND_INDICATOR", 26), [Field("words", wordlist=SOUNDS)])
T.singles(["ADVENTURE_SPEED_BOX_" + p for p in words("NW SW N S NE SE")] + ["VAMPIRE_SENSE_MARKER"])
VISION = T.wordlist("STEALTH_VISION", words("DIRECT DIRECT_DOWN DIRECT_UP PERIPHERAL PERIPHERAL_DOWN "
                                             "PERIPHERAL_UP"))
T.token("STEALTH_VISION", T.block("STEALTH_VISION", 6), [Field("words", wordlist=VISION)])
MEMORY = T.wordlist("MEMORY_MAP", words("MONSTER ITEM BUILDING WALL UP DOWN UPDOWN RAMP_UP RAMP_DOWN "
                                        "FLOOR AIR"))
T.token("MEMORY_MAP", T.block("MEMORY_MAP", 11), [Field("words", wordlist=MEMORY)])
TRACKS = T.wordlist("TRACK_KIND", words("""BROKEN_VEGETATION HUMANOID_LIQUID_PRINT BEAST_LIQUID_PRINT
    FOOTWEAR_LIQUID_PRINT HUMANOID_IMPRINT BEAST_IMPRINT FOOTWEAR_IMPRINT"""))
T.wordlist("TRACK_INTENSITY", words("HEAVY MID LIGHT VAGUE"))
T.wordlist("OWNERSHIP", words("YOURS NOT_YOURS"))
track = T.block("TRACKING_SYMBOL", 7 * 64)
mess = T.block("TRACKING_SYMBOL_UNINTELLIGIBLE_MESS", 2)
T.token("TRACKING_SYMBOL", track, kind="tracking_symbol", aux=mess)

# Spilled guts, then the procedural layer blocks (3 x 2 cells each, column by
# column), which the layer tokens of the procedural layer table name: the
# graphics reader asks that table before this one.
first = T.block("GUTS", 16)
for d, direction in enumerate(words("N S W E NW SW NE SE")):
    for v in (1, 2):
        T.token("GUTS_%s_%d" % (direction, v), first + d * 2 + v - 1)
T.block("PROCEDURAL_LAYER", 1655 * 6)

# ---------------------------------------------------------------------------
# Local-map terrain: walls, floors, liquids, tracks and rollers, fires.

WALL_SHAPES = words("N_S_W_E S_W_E N_W_E N_S_E N_S_W N_W N_E S_W S_E N_S W_E N S W E NW NE SW SE")
VARIANT_SHAPES = set(words("N_S_W_E N_S W_E N S W E"))
for family in words("SOIL WORN1_STONE WORN2_STONE WORN3_STONE STONE"):
    first = T.block(family + "_WALL", 40)
    at = first
    for shape in WALL_SHAPES:
        if shape in VARIANT_SHAPES:
            for v in range(1, 5):
                T.token("%s_WALL_%s_%d" % (family, shape, v), at)
                at += 1
        else:
            T.token(family + "_WALL_" + shape, at)
            at += 1
    assert at == first + 40
for family in words("""SMOOTHED_STONE ENGRAVED_STONE MOSS ROOT SAND SAND_Y SAND_W SAND_B SAND_R
        MAGMA ICE SMOOTHED_ICE ORE_VEIN ROCK_BLOCKS REINFORCED_METAL WOODEN METAL_BARS GEM_A GEM_B
        GEM_C GEM_D"""):
    T.array(family + "_WALL", [family + "_WALL_" + s for s in WALL_SHAPES])
T.array("HIDDEN_ROCK", ["HIDDEN_ROCK_%d" % n for n in range(1, 6)])


def edge_floor(stem):
    """[centre variant 0-3][position 0-8]: digits 1-9 in row 0, 5B-5D in rows 1-3."""
    first = T.block(stem, 36)
    for n in range(1, 10):
        T.token("%s_%d" % (stem, n), first + n - 1)
    for r, letter in enumerate("BCD", start=1):
        T.token("%s_5%s" % (stem, letter), first + r * 9 + 4)


edge_floor("GRASS")
T.block("CUSTOM_EDGE", 32 * 9)               # plant custom edge sets, after grass
edge_floor("STONE_FLOOR")
edge_floor("DIRT_FLOOR")                     # directly after stone
T.singles(words("WOOD_FLOOR ROUGH_ICE_FLOOR SMOOTH_ICE_FLOOR GLASS_GREEN_FLOOR GLASS_CLEAR_FLOOR "
                "GLASS_CRYSTAL_FLOOR"))
for sand in words("SAND_FLOOR SAND_YELLOW_FLOOR SAND_WHITE_FLOOR SAND_BLACK_FLOOR SAND_RED_FLOOR "
                  "PEBBLES_FLOOR"):
    edge_floor(sand)
T.single("METAL_FLOOR")
T.array("FURROWED_SOIL", ["FURROWED_SOIL_%d" % n for n in range(1, 5)])

T.single("WATER")
T.array("MAGMA", ["MAGMA_1", "MAGMA_2", "MAGMA_3"])
for liquid in ("UNDERWATER", "UNDERMAGMA"):
    first = T.block(liquid, 8)               # by depth; element 0 unnamed
    for n in range(1, 8):
        T.token("%s_%d" % (liquid, n), first + n)
for liquid in ("UNDERWATER", "UNDERMAGMA"):
    first = T.block(liquid + "_LABEL", 8)
    for n in range(1, 8):
        T.token("%s_%d_LABEL" % (liquid, n), first + n)
EDGE_CELLS = {"NW": 0, "W": 1, "SW": 2, "N": 3, "S": 5, "NE": 6, "E": 7, "SE": 8}
for liquid in ("UNDERWATER", "UNDERMAGMA"):
    first = T.block(liquid + "_EDGE", 9)     # [column west-east][row north-south]
    for side, cell in EDGE_CELLS.items():
        T.token(liquid + "_EDGE_" + side, first + cell)
for stem in ("TRACK_CARVED", "TRACK_CONSTRUCTED_STONE", "TRACK_CONSTRUCTED_WOOD",
             "TRACK_STOP_STONE", "TRACK_STOP_WOOD"):
    T.array(stem, [stem + "_" + s for s in TRACK_SHAPES])
for stem in ("ROLLERS_STONE", "ROLLERS_WOOD"):
    T.array(stem, ["%s_%s_%d" % (stem, s, f) for s in TRACK_SHAPES for f in (1, 2)])
T.single("DRIFTWOOD")
T.token("CAMPFIRE_TOP", T.block("CAMPFIRE_TOP", 4), [one_based(4)])
T.token("CAMPFIRE", T.block("CAMPFIRE", 4), [one_based(4)])
T.single("CAMPFIRE_DEAD")                    # element 4 of the campfire array
T.token("FIRE", T.block("FIRE", 4), [one_based(4)])
T.token("FIREBALL", T.block("FIREBALL", 2), [one_based(2)])
T.token("EERIE_PIT", T.block("EERIE_PIT", 4), [one_based(4)])
T.token("FLOOR_ASHES", T.block("FLOOR_ASHES", 4), [one_based(4)])
T.singles(words("FLOOR_STONE_BLOCK FLOOR_STONE_ENGRAVED_NON_PALETTE FLOOR_STONE_ENGRAVED_PALETTE "
                "SHRUB SAPLING"))

# ---------------------------------------------------------------------------
# Trees: the default piece set, [common 274][autumn 58x3][fruit 58x3]
# [flower 58x3][caps 45][trunk base 3x3][shadow 3x3].

assert len(data.TREE_COMMON) == 274 and len(data.TREE_VARIANT_BASES) == 58
tree = T.block("DEFAULT_TREE", 859)
for i, n in enumerate(data.TREE_COMMON):
    T.token(n, tree + i)
for v, (suffix, count) in enumerate((("_AUTUMN", 3), ("_FRUIT", 3), ("_FLOWER", 2))):
    for b, base in enumerate(data.TREE_VARIANT_BASES):
        T.token(base + suffix, tree + 274 + v * 174 + b * 3, [one_based(count)])
for i, n in enumerate(data.TREE_CAPS):
    T.token(n, tree + 796 + i)
BASE_CELLS = words("NW W SW N CENTRE S NE E SE")
for i, c in enumerate(BASE_CELLS):
    T.token("TREE_BASE_TRUNK" + ("" if c == "CENTRE" else "_" + c), tree + 841 + i)
    if c != "CENTRE":
        T.token("TREE_BASE_SHADOW_" + c, tree + 850 + i)

# ---------------------------------------------------------------------------
# Cursors and tile overlays, then the overlay and grass ramps.

T.singles(words("FORGOTTEN_BEAST_ICON TITAN_ICON DEMON_ICON NIGHT_CREATURE_ICON ANGEL_ICON "
                "RAMP_UP_ARROW RAMP_DOWN_ARROW"))
T.singles(words("LOOK_CURSOR TALK_CURSOR LEGAL_JUMP_CURSOR ILLEGAL_JUMP_CURSOR ERROR_CURSOR_CURSOR "
                "OUT_OF_BOUNDS_CURSOR"))
first = T.block("RECTANGLE_CURSOR", 16 * 8)
for s, shape in enumerate(words("N_W N N_E N_S_W N_S N_S_E W INTERIOR E N_W_E S_W_E S_W S S_E W_E "
                                "N_S_W_E")):
    for st, state in enumerate(["", "UNPASSABLE_", "WATER_", "FAILURE_", "FAILURE_UNPASSABLE_",
                                "FAILURE_WATER_", "BAD_"]):
        T.token("RECTANGLE_CURSOR_" + state + shape, first + s * 8 + st)
T.singles(words("""KEYBOARD_CURSOR RECENTER_INDICATOR_1 RECENTER_INDICATOR_2 RECENTER_INDICATOR_3
    TARGET_INDICATOR_1 TARGET_INDICATOR_2 TARGET_INDICATOR_3 PATROL_ROUTE_POINT PATROL_ROUTE_LINE
    VIEWPORT_GRID"""))
ramp_array("OVERLAY")
ramp_array("GRASS")

# Ramps of each terrain, eight arrays in a row.
for kind in words("SOIL SAND_BEIGE SAND_BLACK SAND_RED SAND_TAN SAND_WHITE SAND_YELLOW STONE"):
    ramp_array(kind)

# ---------------------------------------------------------------------------
# Items and furniture.

T.singles(words("""ITEM_BRANCH ITEM_WOOD ITEM_ROUGH_GEM""")
          + ["ITEM_ROUGH_GEM_VALUE_%d" % v for v in (2, 3, 5, 10, 15, 20, 25, 30, 40, 60)]
          + words("ITEM_BOULDER ITEM_ROCK ITEM_BARS ITEM_BARS_SOAP ITEM_GEMS ITEM_LARGE_GEM ITEM_BLOCKS"))

DECORATIONS = words("SPIKES RINGS STUDS ENGRAVING")
CONTAMINANTS = words("BANDS BLOOD VOMIT WATER MUD")


def material_array(stem, suffix=""):
    """Four arrays of 7 in the order wood, stone, metal, glass; field 1 to 7."""
    first = T.block(stem + (suffix or "_MATERIAL"), 28)
    for m, mat in enumerate(MATERIALS4):
        T.token(stem + "_" + mat + suffix, first + m * 7, [one_based(7)])
    return first


def cover_family(stem, forbidden):
    T.singles([stem + "_" + m + s for m in words("STONE WOOD METAL GLASS") for s in ("", "_OPEN")])
    material_array(stem, "_CLOSED")
    T.token(stem + "_VARIANT", T.block(stem + "_VARIANT", 4), [one_based(4)])
    T.singles([stem + "_" + d for d in DECORATIONS])
    T.token(stem + "_DAMAGE", T.block(stem + "_DAMAGE", 3), [one_based(3)])
    T.singles([stem + "_" + c for c in CONTAMINANTS])
    if forbidden:
        T.single(stem + "_FORBIDDEN")


cover_family("ITEM_HATCH_COVER", True)
T.single("ITEM_GRATE")
cover_family("ITEM_FLOODGATE", False)

# Doors: the undamaged names also fill their damaged layers.
DOOR_MATERIALS = words("STONE WOOD METAL GLASS")
door_singles = {}
for m in DOOR_MATERIALS:
    for s in ("", "_OPEN"):
        door_singles[m + s] = T.slot("ITEM_DOOR_" + m + s)
open_damaged = T.block("ITEM_DOOR_OPEN_DAMAGED", 12)
closed = T.block("ITEM_DOOR_CLOSED", 28)
door_variant = T.block("ITEM_DOOR_VARIANT", 4)
closed_damaged = T.block("ITEM_DOOR_CLOSED_DAMAGED", 84)
variant_damaged = T.block("ITEM_DOOR_VARIANT_DAMAGED", 12)
for m in DOOR_MATERIALS:
    T.token("ITEM_DOOR_" + m, door_singles[m])
    od = open_damaged + DOOR_MATERIALS.index(m) * 3
    T.token("ITEM_DOOR_%s_OPEN" % m, door_singles[m + "_OPEN"], kind="door_open", aux=od)
    T.token("ITEM_DOOR_%s_OPEN_DAMAGED" % m, od, [one_based(3)])
    k = MATERIALS4.index(m)
    T.token("ITEM_DOOR_%s_CLOSED" % m, closed + k * 7, kind="door_closed", aux=closed_damaged + k * 21)
    T.token("ITEM_DOOR_%s_CLOSED_DAMAGED" % m, closed_damaged + k * 21, kind="door_closed_damaged")
T.token("ITEM_DOOR_VARIANT", door_variant, kind="door_variant", aux=variant_damaged)
T.token("ITEM_DOOR_VARIANT_DAMAGED", variant_damaged, [one_based(4, 3), one_based(3)])
T.singles(["ITEM_DOOR_" + w for w in DECORATIONS + CONTAMINANTS + ["FORBIDDEN"]])
T.token("ITEM_DOOR_DAMAGE", 0, kind="ignore")
for m in DOOR_MATERIALS:
    name = "ITEM_DOOR_%s_DEBRIS" % m
    T.token(name, T.lists(name), kind="list")

T.singles(["ITEM_GRATE_" + m + s for s in ("", "_WALL_CLOSED", "_WALL_OPEN", "_FLOOR_CLOSED",
                                         "_FLOOR_OPEN") for m in DOOR_MATERIALS])

# Vessels, instruments, tools, cages and barrels.
T.singles(words("ITEM_CHAIN_METAL ITEM_CHAIN_ROPE ITEM_FLASK_METAL ITEM_FLASK_LEATHER ITEM_FLASK_GLASS")
          + ["ITEM_GOBLET_" + m + e for e in ("", "_ENCRUSTED") for m in words("METAL STONE WOOD")]
          + ["ITEM_INSTRUMENT_%s_%s" % (k, s) for s in ("BUILDING", "HANDHELD")
             for k in words("KEYBOARD STRINGED WIND PERCUSSION")]
          + words("ITEM_TOY ITEM_TOOL ITEM_GENERATED_TOOL ITEM_WINDOW_GLASS ITEM_WINDOW_GEM")
          + ["ITEM_CAGE_" + m + o for o in ("", "_OCCUPIED") for m in words("WOOD METAL GLASS")]
          + words("""ITEM_BARREL_WOOD ITEM_BARREL_METAL ITEM_BARREL_WOOD_EMPTY ITEM_BARREL_METAL_EMPTY
              ITEM_BARREL_WOOD_LIQUID LIQUID_FOR_BARREL_WOOD ITEM_BARREL_METAL_LIQUID
              LIQUID_FOR_BARREL_METAL ITEM_BARREL_WOOD_ITEM ITEM_BARREL_METAL_ITEM"""))
for w in words("PLANT PLANT_SUBTERRANEAN MEAL CHEESE MEAT FISH BAG"):
    T.token("ITEM_BARREL_TOP_" + w, T.lists("ITEM_BARREL_TOP_" + w), kind="list")
T.singles(words("""ITEM_BUCKET ITEM_BUCKET_WOOD LIQUID_FOR_BUCKET_WOOD ITEM_BUCKET_METAL
    LIQUID_FOR_BUCKET_METAL ITEM_ANIMAL_TRAP_WOOD ITEM_ANIMAL_TRAP_METAL
    ITEM_ANIMAL_TRAP_WOOD_OCCUPIED ITEM_ANIMAL_TRAP_METAL_OCCUPIED"""))


def furniture(stem, variants):
    T.single(stem)
    material_array(stem)
    for name, count in variants:
        T.token(name, T.block(name, count), [one_based(count)])
    T.singles([stem + "_" + d for d in DECORATIONS])
    T.token(stem + "_DAMAGE", T.block(stem + "_DAMAGE", 3), [one_based(3)])
    T.singles([stem + "_" + c for c in CONTAMINANTS])


furniture("ITEM_CHAIR", [("ITEM_CHAIR_LEG_VARIANT", 4)])
T.singles(["ITEM_COFFIN"] + ["ITEM_COFFIN_" + m + u for u in ("", "_UNUSED") for m in MATERIALS4])
furniture("ITEM_TABLE", [("ITEM_TABLE_LEG_VARIANT", 4)])
T.singles(words("""ITEM_BACKPACK ITEM_QUIVER ITEM_SPLINT ITEM_ORTHOPEDIC_CAST ITEM_CRUTCH ITEM_BIN
    ITEM_BIN_WOOD_EMPTY ITEM_BIN_METAL_EMPTY ITEM_BIN_WOOD_IN_USE ITEM_BIN_METAL_IN_USE"""))
for w in words("""AMMO CLOTH CLOTHING ARMOR_LEATHER ARMOR_METAL BARS BLOCKS COAL POWDERS COINS GEMS
        MECHANISMS BAGS BOOKS SHEETS CHAINS ROPES LEATHER WEAPONS TRAP_COMPS CRAFTS"""):
    T.token("ITEM_BIN_TOP_" + w, T.lists("ITEM_BIN_TOP_" + w), kind="list")
T.singles(words("ITEM_BAG ITEM_BAG_EMPTY ITEM_BAG_IN_USE POWDER_FOR_BAG LEAVES_FOR_BAG SEEDS_FOR_BAG"))
furniture("ITEM_BOX", [("ITEM_BOX_VARIANT", 4)])
T.singles(["ITEM_%s_%s_%s" % (k, m, s) for k in ("WEAPON_RACK", "ARMOR_STAND")
           for s in ("EMPTY", "FULL") for m in words("WOOD STONE METAL")])
furniture("ITEM_CABINET", [("ITEM_CABINET_VARIANT", 4)])
T.singles(words("ITEM_WEAPON ITEM_PANTS ITEM_HELM ITEM_GLOVES ITEM_SHOES ITEM_SHIELD ITEM_ARMOR"))
for web in ("ITEM_WEB_HARMLESS", "ITEM_WEB_THICK"):
    T.token(web, T.block(web, 4), [one_based(4)])
T.singles(words("""ITEM_THREAD ITEM_CLOTH ITEM_SHEET ITEM_TANNED_SKIN ITEM_TANNED_SKIN_BICOLOR
    ITEM_TANNED_SKIN_STRIPES ITEM_TANNED_SKIN_SPOTS ITEM_TANNED_SKIN_MOTTLED ITEM_TOTEM
    ITEM_TOTEM_ENCRUSTED ITEM_BOOK_WOOD ITEM_BOOK_METAL ITEM_BOOK_STONE ITEM_BOOK_GLASS ITEM_LIQUID
    ITEM_POWDER ITEM_MECHANISMS ITEM_PIPE_SECTION ITEM_TRAP_COMPONENT ITEM_CATAPULT_PARTS
    ITEM_BALLISTA_PARTS ITEM_BOLT_THROWER_PARTS ITEM_ANVIL ITEM_AMMO ITEM_BALLISTA_ARROWHEAD
    ITEM_BALLISTA_ARROW ITEM_COINS_SINGLE ITEM_COINS_PILE_1 ITEM_COINS_PILE_2 ITEM_COINS_PILE_3
    ITEM_COINS_PILE_4""")
          + ["ITEM_%s_%s" % (k, f) for f in words("METAL WOOD METAL_ENCRUSTED WOOD_ENCRUSTED")
             for k in words("FIGURINE AMULET SCEPTER CROWN RING BRACELET EARRING")])
furniture("ITEM_BED", [("ITEM_BED_SHEET_VARIANT", 2), ("ITEM_BED_PILLOW_VARIANT", 3)])
T.singles(["ITEM_TRACTION_BENCH_%s_%s" % (m, f) for m in words("STONE WOODEN METAL GLASS")
           for f in ("CHAIN", "ROPE")]
          + words("""ITEM_REMAINS ITEM_SEEDS ITEM_PLANT_GROWTH ITEM_ROTTEN_PLANT ITEM_PLANT ITEM_VERMIN
              ITEM_FISH""")
          + ["ITEM_EGG_SIZE%d" % n for n in range(1, 5)]
          + words("""ITEM_MEAT ITEM_PREPARED_MEAL ITEM_CHEESE ITEM_CORPSE_CHUNK ITEM_CORPSE ITEM_STATUE
              ITEM_DEFAULT_STATUE_TOP ITEM_DEFAULT_STATUE_BOTTOM ITEM_SLAB_BLANK"""))
slabs = T.block("ITEM_SLAB_ENGRAVED", 27)
T.token("ITEM_SLAB_ENGRAVED", slabs)
T.token("ITEM_SLAB_ENGRAVED_MEMORIAL", slabs)
for i, w in enumerate(words("""SECRET IMPORTS_FOOD IMPORTS_CLOTHING IMPORTS_GENERAL SHOP_CLOTH
        SHOP_TANNING SHOP_CLOTHING_CLOTH SHOP_CLOTHING_LEATHER SHOP_BONE_CARVER SHOP_GEM_CUTTER
        SHOP_WEAPONSMITH_METAL SHOP_WEAPONSMITH_WOOD SHOP_BLACKSMITH SHOP_ARMORSMITH
        SHOP_METAL_CRAFTER SHOP_LEATHER_ACCESSORIES SHOP_FURNITURE_WOOD SHOP_FURNITURE_STONE
        SHOP_FURNITURE_METAL TAVERN TRUE_NAME""")):
    T.token("ITEM_SLAB_ENGRAVED_" + w, slabs + 6 + i)
T.singles(words("ITEM_QUERN ITEM_MILLSTONE ITEM_MYTHICAL_REMNANT_DEFAULT"))
T.token("ITEM_MYTHICAL_REMNANT", T.block("ITEM_MYTHICAL_REMNANT", 130),
        [Field("sphere")])

# Statues and body parts: the skeleton, the statue layers, the generic statue
# subjects and the body part pictures in one run.
T.single("SKELETON")
T.single("ITEM_STATUE_ITEM")
material_array("ITEM_STATUE")
T.singles(["ITEM_STATUE_" + d for d in DECORATIONS])
T.token("ITEM_STATUE_DAMAGE", T.block("ITEM_STATUE_DAMAGE", 3), [one_based(3)])
T.singles(["ITEM_STATUE_" + c for c in CONTAMINANTS])
T.token("ITEM_STATUE_ARTIFACT", T.lists("ITEM_STATUE_ARTIFACT"), kind="list")
T.singles(["ITEM_STATUE_GENERIC_%s_%s" % (s, h) for s in words(
    "EVENT SHAPE DUEL TRIUMPH CIVILIZED STRIKE_DOWN SHOT ITEM_CREATION TREE SHRUB BATTLE SITE")
    for h in ("TOP", "BOTTOM")])
T.singles(["BODYPART_" + w for w in words("""FAT EYE CARTILAGE LUNG HEART INTESTINES LIVER TRIPE
    SWEETBREAD SPLEEN KIDNEY HAIR NERVOUS_TISSUE BRAIN SKULL_1 SKULL_2""")])
COVERINGS = words("HAIR SMOOTH SCALES FEATHERS")
skin = T.block("BODYPART_SKIN", 20)
for p, pattern in enumerate(["", "BICOLOR_", "STRIPES_", "SPOTS_", "MOTTLED_"]):
    for c, covering in enumerate(COVERINGS):
        T.token("BODYPART_SKIN_" + pattern + covering, skin + p * 4 + c)
T.token("BODYPART_SKIN", skin, kind="span", aux=4)
T.singles(["BODYPART_" + w for w in words("""MEAT HORN HOOF BONE TEETH LARGE_1 LARGE_2 LARGE_3
    SMALL_1 SMALL_2 SMALL_3 SHELL SCALE CHITIN_1 CHITIN_2 WOOL ANTLER GIZZARD GIZZARD_STONE""")])

# Translucent copies of buildings and furniture, shown before they are built.
TRANSLUCENT_SOURCES = words("""ITEM_CAGE_METAL ITEM_BAG ITEM_BOX ITEM_CABINET ITEM_TABLE
    ITEM_ANIMAL_TRAP_METAL ITEM_CHAIR ITEM_BED ITEM_STATUE ITEM_SLAB_BLANK ITEM_HATCH_COVER
    ITEM_COFFIN_WOOD ITEM_COFFIN_STONE ITEM_COFFIN_METAL ITEM_COFFIN_GLASS
    ITEM_TRACTION_BENCH_STONE_CHAIN ITEM_TRACTION_BENCH_STONE_ROPE ITEM_TRACTION_BENCH_WOODEN_CHAIN
    ITEM_TRACTION_BENCH_WOODEN_ROPE ITEM_TRACTION_BENCH_METAL_CHAIN ITEM_TRACTION_BENCH_METAL_ROPE
    ITEM_TRACTION_BENCH_GLASS_CHAIN ITEM_TRACTION_BENCH_GLASS_ROPE ITEM_DOOR_STONE ITEM_DOOR_WOOD
    ITEM_DOOR_METAL ITEM_DOOR_GLASS BLD_CHAIN_METAL BLD_CHAIN_ROPE BLD_ARCHERY_TARGET_STONE
    BLD_ARCHERY_TARGET_METAL BLD_ARCHERY_TARGET_WOOD BLD_WELL ITEM_GRATE_METAL_FLOOR_CLOSED
    ITEM_GRATE_METAL_WALL_CLOSED ITEM_FLOODGATE_STONE ITEM_FLOODGATE_WOOD ITEM_FLOODGATE_METAL
    ITEM_FLOODGATE_GLASS BLD_PAVED_ROAD BLD_DIRT_ROAD FARMPLOT LEVER_SET TRAP_CAGE TRAP_STONE
    TRAP_WEAPON TRAP_PLATE_READY UPRIGHT_WEAPON_RETRACTED_10 GEAR_ASSEMBLY_1""")
for source in TRANSLUCENT_SOURCES:
    T.slot(source + "_TRANSLUCENT")          # derived

# ---------------------------------------------------------------------------
# Buildings: chains, supports, targets, wells, bars, roads, bridges, machines
# and traps, siege engines.

for mat in ("METAL", "ROPE"):
    first = T.block("BLD_CHAIN_" + mat, 18)  # [creature direction 0-8][chain, under creature]
    T.token("BLD_CHAIN_" + mat, first)
    for d, direction in enumerate(DIRS8, start=1):
        T.token("BLD_CHAIN_%s_%s" % (mat, direction), first + d * 2)
        T.token("BLD_CHAIN_%s_%s_UNDER_ANIMAL" % (mat, direction), first + d * 2 + 1)
T.array("BLD_SUPPORT", ["BLD_SUPPORT_" + m for m in words("WOOD STONE METAL")])
T.singles(["BLD_ARCHERY_TARGET_" + m for m in words("STONE METAL WOOD")])
T.singles(words("""BLD_WELL BLD_WELL_WITH_ROPE BLD_WELL_WITH_CHAIN BLD_WELL_ROPE BLD_WELL_CHAIN
    BLD_WELL_BUCKET_EMPTY_CHAIN BLD_WELL_BUCKET_EMPTY_ROPE BLD_WELL_BUCKET_FULL_CHAIN
    BLD_WELL_BUCKET_FULL_ROPE BLD_FLOOR_BARS BLD_PAVED_ROAD BLD_DIRT_ROAD BLD_VERTICAL_BARS_W
    BLD_VERTICAL_BARS_E BLD_VERTICAL_BARS_N_UP BLD_VERTICAL_BARS_N_BACK BLD_VERTICAL_BARS_S"""))
T.block("VERTICAL_BARS_COMBINATION", 10)     # derived
T.single("NATURAL_NEST")
BRIDGE_PIECES = words("""1x1_RAISE_E 1x1_RAISE_W 1x1_RAISE_N 1x1_RAISE_S NS_CENTER NS_1 NS_W NS_E
    WE_CENTER WE_1 WE_N WE_S""")
for side, ends in (("N", "WE"), ("S", "WE"), ("W", "NS"), ("E", "NS")):
    BRIDGE_PIECES += ["RAISE_%s_%s" % (side, p) for p in ["CENTER", "1"] + list(ends)]
for side, ends in (("N", "WE"), ("S", "WE"), ("W", "NS"), ("E", "NS")):
    BRIDGE_PIECES += ["RAISE_%s_END_%s" % (side, p) for p in ["CENTER", "1"] + list(ends)]
BRIDGE_PIECES += ["RAISED_%s_CENTER" % s for s in "WESN"]
BRIDGE_PIECES += ["RAISED_%s_%s" % (s, e) for s, ends in (("W", "NS"), ("E", "NS"), ("S", "WE"),
                                                         ("N", "WE")) for e in ends]
BRIDGE_PIECES += ["RAISED_%s_1" % s for s in "WESN"]
BRIDGE_PIECES += words("""CONSTRUCTION RETRACT_1x1 RETRACT_CENTER RETRACT_WE RETRACT_W RETRACT_E
    RETRACT_NS RETRACT_N RETRACT_S RETRACT_NWE RETRACT_SWE RETRACT_NSW RETRACT_NSE RETRACT_NE
    RETRACT_NW RETRACT_SW RETRACT_SE""")
assert len(BRIDGE_PIECES) == 77, len(BRIDGE_PIECES)
first = T.block("BLD_BRIDGE", 4 * 77)
for m, mat in enumerate(MATERIALS4):
    for p, piece in enumerate(BRIDGE_PIECES):
        T.token("BLD_BRIDGE_%s_%s" % (mat, piece), first + m * 77 + p)

T.singles(["LEVER_SET", "LEVER_PULLED"])
# Debris [colour 0-15][tile 0-1]: the two debris tiles are colour 15, the
# other colours their tinted copies made after each load.
debris = T.block("DEBRIS", 32)
T.token("DEBRIS_1", debris + 30)
T.token("DEBRIS_2", debris + 31)
T.singles(words("TRAP_CAGE TRAP_CAGE_TOP TRAP_CAGE_UNLOADED TRAP_STONE TRAP_STONE_TOP "
                "TRAP_STONE_UNLOADED TRAP_WEAPON TRAP_WEAPON_UNLOADED")
          + ["TRAP_WEAPON_GENERIC_" + w for w in words(
              "PIKE SPEAR WHIP SWORD AXE MACE HAMMER DAGGER CROSSBOW BOW BLOWGUN")]
          + ["TRAP_PLATE_%s%s" % (s, k) for k in ("", "_MINECART", "_WATER", "_MAGMA")
             for s in ("READY", "PRESSED")])
T.array("UPRIGHT_WEAPON_RETRACTED", ["UPRIGHT_WEAPON_RETRACTED_%d" % n for n in range(1, 11)])
for stem in words("""AXLE_HORIZONTAL_NS AXLE_HORIZONTAL_WE AXLE_VERTICAL GEAR_ASSEMBLY
        AXLE_HORIZONTAL_NS_FITTINGS AXLE_HORIZONTAL_WE_FITTINGS GEAR_ASSEMBLY_SOUTH_AXLE
        AXLE_VERTICAL_FITTINGS SCREWPUMP_AXLE"""):
    T.array(stem, [stem + "_1", stem + "_2"])
first = T.block("WINDMILL", 8 * 24)        # [facing][0-2][0-3][frame]
for f, facing in enumerate(DIRS8):
    for frame in (1, 2):
        T.token("WINDMILL_%s_%d" % (facing, frame), first + f * 24 + frame - 1,
                [zero_based(3, 8), zero_based(4, 2)])
first = T.block("WATER_WHEEL_NS", 8)       # [0-3][frame]
for frame in (1, 2):
    T.token("WATER_WHEEL_NS_%d" % frame, first + frame - 1, [any_number(), zero_based(4, 2)])
first = T.block("WATER_WHEEL_WE", 12)      # [0-2][0-1][frame]
for frame in (1, 2):
    T.token("WATER_WHEEL_WE_%d" % frame, first + frame - 1, [zero_based(3, 4), zero_based(2, 2)])
first = T.block("SCREWPUMP", 16)           # [facing N S W E][0-1][frame]
for f, facing in enumerate(DIRS4):
    for frame in (1, 2):
        T.token("SCREWPUMP_%s_%d" % (facing, frame), first + f * 4 + frame - 1, [zero_based(2, 2)])

ENGINE_FACINGS = words("N S W E NW NE SW SE")
for engine in ("BALLISTA", "CATAPULT"):
    first = T.block(engine, 20 * 9)
    names = ([engine + "_" + f for f in ENGINE_FACINGS] + [engine + "_" + f + "_FIRING" for f in
             ENGINE_FACINGS] + ["%s_CONST_%d" % (engine, n) for n in range(4)])
    for i, n in enumerate(names):
        T.token(n, first + i * 9, [zero_based(3, 3), zero_based(3)])
BOLT_FACINGS = words("N NE E SE S SW W NW")
T.array("BOLT_THROWER_READY", ["BOLT_THROWER_READY_" + f for f in BOLT_FACINGS])
T.array("BOLT_THROWER_FIRING", ["BOLT_THROWER_FIRING_" + f for f in BOLT_FACINGS])
T.array("BOLT_THROWER_AMMO", ["BOLT_THROWER_AMMO_" + f for f in BOLT_FACINGS], [zero_based(5)],
        stride=5)

# ---------------------------------------------------------------------------
# Vermin, wall and ramp shadows, designations with their priority marks.

T.singles(words("VERMIN_SWARM_LARGE VERMIN_SWARM_MEDIUM VERMIN_SWARM_SMALL VERMIN_LIGHT_SWARM_LARGE "
                "VERMIN_LIGHT_SWARM_MEDIUM VERMIN_LIGHT_SWARM_SMALL VERMIN_LIGHT"))
T.singles(["WALL_SHADOW_STRAIGHT_" + d for d in DIRS4]
          + ["WALL_SHADOW_NEAR_%s_OPEN_%s" % (s, c) for s, c in (
              ("N", "NW"), ("N", "NE"), ("S", "SW"), ("S", "SE"), ("W", "NW"), ("W", "SW"),
              ("E", "NE"), ("E", "SE"))]
          + ["WALL_SHADOW_AT_CORNER_" + c for c in words("NW NE SW SE")]
          + ["WALL_SHADOW_END_OF_WALL_" + d for d in DIRS4])
T.singles(["RAMP_SHADOW_" + w for w in words("""ON_FLOOR_NW_OF_CORNER_SE ON_FLOOR_N_OF_CORNER_SE
    ON_FLOOR_N_OF_S ON_FLOOR_N_OF_CORNER_SW ON_FLOOR_NE_OF_CORNER_SW ON_RAMP_S
    ON_FLOOR_W_OF_CORNER_SE ON_RAMP_INSIDE_CORNER_SE ON_RAMP_INSIDE_CORNER_SW
    ON_FLOOR_E_OF_CORNER_SW ON_FLOOR_W_OF_E ON_RAMP_E ON_RAMP_W ON_FLOOR_E_OF_W
    ON_FLOOR_W_OF_CORNER_NE ON_RAMP_INSIDE_CORNER_NE ON_RAMP_INSIDE_CORNER_NW
    ON_FLOOR_E_OF_CORNER_NW ON_RAMP_N ON_FLOOR_SW_OF_CORNER_NE ON_FLOOR_S_OF_CORNER_NE
    ON_FLOOR_S_OF_N ON_FLOOR_S_OF_CORNER_NW ON_FLOOR_SE_OF_CORNER_NW""")]
          + ["RAMP_SHADOW_ON_RAMP_CORNER_%s_%s_TRI_%s" % (c, s, w) for c, s in (
              ("NW", "W"), ("NW", "N"), ("NE", "E"), ("NE", "N"), ("SW", "W"), ("SW", "S"),
              ("SE", "E"), ("SE", "S")) for w in ("LIGHT", "HEAVY")])
# Each designation fills element (level 0, variant 0) of its block of
# [priority level 0-7][colour variant]; the rest is made after each load.
for d in words("STAIR_UPDOWN STAIR_UP STAIR_DOWN RAMP CHANNEL REMOVE_CONSTRUCTION STANDARD"):
    name = "DESIGNATION_DIG_" + d
    T.token(name, T.block(name, 24))
for d in words("CHOP GATHER SMOOTH ENGRAVE") + ["TRACK_" + s for s in TRACK_SHAPES] + ["FORTIFY"]:
    name = "DESIGNATION_" + d
    T.token(name, T.block(name, 16))
T.token("DESIGNATION_PRIORITY", T.block("DESIGNATION_PRIORITY", 7), [one_based(7)])
T.singles(["DESIGNATION_ITEM_" + w for w in words(
    "MELT DUMP FORBIDDEN HIDDEN FORBIDDEN_MELT FORBIDDEN_DUMP")]
          + ["DESIGNATION_TRAFFIC_" + w for w in words("HIGH LOW RESTRICTED")]
          + words("DAMP_STONE_WARNING WARM_STONE_WARNING"))
# The bottom-button border is one slot per piece in both forms: whichever tag
# was read last decides what the text display shows.
T.singles(["BOTTOM_BUTTON_BORDER_" + w for w in words("NW W N INTERIOR NE E")])
T.interface_range("BOTTOM_BUTTON_BORDER_NW", "BOTTOM_BUTTON_BORDER_E")
T.singles(words("MISSING_CREATURE MISSING_ITEM MISSING_BUILDING")
          + ["EMBARK_OVERLAY_" + w for w in words("RESTRICTED GOOD FIND_RESULT FIND_RESULT_PARTIAL")])

# ---------------------------------------------------------------------------
# World-map terrain: elevation, cliffs, biomes, site map grounds, mountains
# and forests, and the nine pieces cut from each feature picture.

ALIGNMENTS = ["", "_EVILSAV", "_EVIL", "_GOODSAV", "_GOOD"]
T.singles(words("WORLD_EL_OCEAN WORLD_EL_MID WORLD_EL_MOUNTAINS"))
T.token("WORLD_CLIFF", T.block("WORLD_CLIFF", 11), [one_based(11)])
for biome in words("""GRASSLAND_TEMP GRASSLAND_TROP HILLS SHRUBLAND SAVANNA_TROP SAVANNA_TEMP TUNDRA
        MARSH SWAMP BADLANDS ROCKY_HILLS ROCKY_PLAINS SAND_DESERT BEACH GLACIER LAKE OCEAN OCEAN_DEEP
        FROZEN_OCEAN"""):
    forms = [biome + a for a in ALIGNMENTS]
    if biome == "SAND_DESERT":
        forms[1:1] = ["SAND_DESERT_" + c for c in words("YELLOW WHITE BLACK RED")]
    for form in forms:
        T.token(form, T.block(form, 5), [one_based(5)])
for ground in ("SITE_MAP_GRASSY", "SITE_MAP_MUDDY"):
    T.token(ground, T.block(ground, 5), [one_based(5)])
MOUNTAINS = words("MOUNTAIN_PEAK VOLCANO MOUNTAIN_HIGH MOUNTAIN_MID MOUNTAIN_LOW")
FORESTS = words("""FOREST_BROADLEAF_TROP_MOIST FOREST_BROADLEAF_TROP_DRY FOREST_BROADLEAF_TEMP
    FOREST_CONIFER_TROP FOREST_CONIFER_TEMP FOREST_TAIGA""")
for a in ALIGNMENTS:
    for m in MOUNTAINS:
        T.token(m + a, T.block(m + a, 8), [one_based(8)])
for f in FORESTS:
    for a in ALIGNMENTS:
        T.token(f + a, T.block(f + a, 8), [one_based(8)])

# ---------------------------------------------------------------------------
# Site maps.

CONNECTIONS = words("NSWE SWE NWE NSE NSW NS NW NE SW SE WE N S W E")
T.token("SITE_MAP_CROPS", T.block("SITE_MAP_CROPS", 8), [one_based(8)])
for name in words("SITE_MAP_CROPS_FALLOW SITE_MAP_MEADOW SITE_MAP_PASTURE SITE_MAP_INNER_YARD"):
    T.token(name, T.block(name, 5), [one_based(5)])
T.token("SITE_MAP_ORCHARD", T.block("SITE_MAP_ORCHARD", 8), [one_based(8)], quiet=True)
WORLD_FEATURES = [m + a for m in MOUNTAINS[:1] + MOUNTAINS[1:2] + MOUNTAINS[2:]
                  for a in ("", "_EVIL", "_EVILSAV", "_GOOD", "_GOODSAV")]
WORLD_FEATURES += [f + a for f in FORESTS for a in ("", "_EVIL", "_EVILSAV", "_GOOD", "_GOODSAV")]
WORLD_FEATURES += ["SITE_MAP_CROPS", "SITE_MAP_ORCHARD"]
assert len(WORLD_FEATURES) == 57
T.block("WORLD_FEATURE_PIECES", 57 * 8 * 9)  # derived: [feature][variant][piece]
for name in ("SITE_MAP_SOLID_BUILDINGS", "SITE_MAP_SOLID_BUILDINGS_TOP"):
    T.token(name, T.block(name, 12), [one_based(12)])
T.singles(["SITE_MAP_BUILDINGS_ROAD_" + c for c in CONNECTIONS]
          + ["SITE_MAP_BUILDINGS_ROAD_" + c + "_TOP" for c in CONNECTIONS]
          + words("SITE_MAP_ISOLATED_BUILDING SITE_MAP_PLAZA SITE_MAP_DIRT_FIELD")
          + ["SITE_MAP_ROAD_PAVED_" + c for c in CONNECTIONS]
          + ["SITE_MAP_ROAD_DIRT_" + c for c in CONNECTIONS]
          + ["SITE_MAP_CASTLE"] + ["SITE_MAP_CASTLE_WALL_" + c for c in CONNECTIONS[:11]]
          + words("SITE_MAP_CASTLE_KEEP SITE_MAP_CASTLE_KEEP_TOP")
          + ["SITE_MAP_WOODEN_WALL_" + c for c in CONNECTIONS[:11]]
          + words("""SITE_MAP_WOODEN_KEEP SITE_MAP_WOODEN_KEEP_TOP SITE_MAP_BRIDGE_BROOK_WE
              SITE_MAP_BRIDGE_BROOK_NS SITE_MAP_BRIDGE_RIVER_WE SITE_MAP_BRIDGE_RIVER_NS
              SITE_MAP_GATE_NS SITE_MAP_GATE_WE SITE_MAP_WOODEN_GATE_TOWER
              SITE_MAP_WOODEN_GATE_TOWER_TOP SITE_MAP_STONE_GATE_TOWER SITE_MAP_STONE_GATE_TOWER_TOP
              SITE_MAP_GREAT_DARK_TOWER SITE_MAP_GREAT_DARK_TOWER_TOP"""))
for stem in ("SITE_MAP_GREAT_DARK_TOWER_Z", None, "SITE_MAP_VAULT_Z"):
    if stem is None:
        T.singles(["SITE_MAP_DARK_TOWER", "SITE_MAP_DARK_TOWER_TOP"]
                  + ["SITE_MAP_TRENCH_" + c for c in CONNECTIONS] + ["SITE_MAP_TRENCH"]
                  + ["SITE_MAP_TREE_" + w + t for w in words(
                      "RESIDENTIAL HOME INDUSTRY MARKET INN LIBRARY BUILDING") for t in ("", "_TOP")]
                  + words("SITE_MAP_TOWER_UNDEAD SITE_MAP_TOWER_UNDEAD_TOP SITE_MAP_BUILDING "
                          "SITE_MAP_VAULT SITE_MAP_VAULT_TOP"))
        continue
    T.token(stem, T.block(stem, 9), [one_based(3, 3), one_based(3)], quiet=True)
    T.token(stem + "_TOP", T.block(stem + "_TOP", 3), [one_based(3)], quiet=True)
T.singles(["SITE_MAP_MYTHICAL_3", "SITE_MAP_MYTHICAL_2", "SITE_MAP_MYTHICAL_1"])


def site_lists(name, fields=(), count=1):
    T.token(name, T.lists(name, count), fields, kind="list", quiet=True)


for word in words("MEAD_HALL TEMPLE TAVERN LIBRARY COUNTING_HOUSE BLD_TOWER GARDEN GUILDHALL"):
    stem = "SITE_MAP_" + word
    if word in ("MEAD_HALL",):
        site_lists(stem + "_11")
        site_lists(stem + "_11_TOP")
    elif word in ("BLD_TOWER", "GARDEN"):
        site_lists(stem)
        site_lists(stem + "_TOP")
    else:
        site_lists(stem + "_11")
        site_lists(stem + "_11_TOP")
        site_lists(stem + "_21", [one_based(2)], 2)
        site_lists(stem + "_21_TOP", [one_based(2)], 2)
        site_lists(stem + "_12", [one_based(2)], 2)
        site_lists(stem + "_12_TOP")
        site_lists(stem + "_22", [one_based(2, 2), one_based(2)], 4)
        site_lists(stem + "_22_TOP", [one_based(2)], 2)
for w in words("HOUSE HALL TAVERN CIVIC"):
    site_lists("SITE_MAP_HILLOCK_" + w)

# Tunnels, roads and watercourses, sites, markers, armies, clouds.
COURSES = words("NS WE SE SW NE NW NSE SWE NWE NSW NSWE 0 S N W E")
MOUTHS = ["MOUTH_NARROW_" + d for d in "SNWE"]
for stem in ("TUNNEL", "ROAD_PAVED", "ROAD_DIRT"):
    T.array(stem, [stem + "_" + c for c in COURSES])
for stem in ("BROOK", "RIVER", "RIVER_MAJOR"):
    for form in COURSES + MOUTHS:
        name = stem + "_" + form
        if form in ("NS", "WE"):
            T.token(name, T.block(name, 5), [one_based(5)])
        else:
            T.single(name)
T.singles(words("SITE_CAVE SITE_LABYRINTH SITE_SHRINE_TITAN SITE_LAIR_BURROW")
          + ["MAP_" + w for w in words("""CURSOR YOUR_KEEP YOUR_CIV NEUTRAL HOSTILE OCCUPIED_HOLDING
              HOLDING VASSAL OCCUPIED_TRIBUTARY TRIBUTARY MARKET_DEPENDENCE ALLY ATTACK MISSION_PATH
              MISSION_MARKER""")]
          + ["SITE_" + w for w in words("""CAMP KEEPSTEAD HILLOCKS VUDIZURODODU VILLAGE CITY_1 CITY_2
              CITY_3 CITY_4 FOREST_RETREAT_2 FOREST_RETREAT_1 NECROTOWER CASTLE VODA MONASTERY VAULT
              MYTHICAL_3 MYTHICAL_2 MYTHICAL_1 TOMB DARK_KEEPSTEAD_2 DARK_KEEPSTEAD_1 RUIN_STOUTLING
              RUIN_VILLAGE RUIN_CITY RUIN_FOREST_RETREAT_2 RUIN_FOREST_RETREAT_1 RUIN_CASTLE
              RUIN_GOBLIN RUIN""")]
          + ["ELEVATION_INDICATOR"])
T.array("ARMY", ["ARMY_%s_%s" % (k, s) for k in words("GROUP SOLDIERS MONSTERS")
                 for s in words("SMALL MEDIUM LARGE")])
T.single("MAP_ADV_YOU_TRAVEL")
# A cloud is stored so that fields (a, b), each 0-2, land at (2 - b) * 3 + (2 - a).
CLOUD = [Field("number", 0, 2, -1), Field("number", 0, 2, -3)]
for name in words("MAP_STRATUS_NIMBUS MAP_STRATUS_PROPER MAP_STRATUS_ALTO MAP_CUMULUS_NIMBUS"):
    T.token(name, T.block(name, 9) + 8, CLOUD, quiet=True)
T.singles(["MAP_CUMULUS_MULTI", "MAP_CUMULUS_MED"])
T.token("MAP_CIRRUS", T.block("MAP_CIRRUS", 9) + 8, CLOUD, quiet=True)
T.singles(["MAP_FOG_THICK", "MAP_FOG_NORMAL", "MAP_FOG_MIST"])

# The drawn world map: one list of alternatives per kind.
DRAWN = words("""BACKGROUND GRASSLAND OCEAN FOREST_CONIFER FOREST_BROADLEAF HILLS MOUNTAINS MARSH
    GLACIER SITE DESERT_ROCK DESERT_BADLANDS DESERT_SAND""")
DRAWN += ["ROAD_" + c for c in CONNECTIONS] + ["RIVER_" + c for c in CONNECTIONS]
DRAWN += ["SITE_" + w for w in words("""LABYRINTH SHRINE LAIR CAVE CAMP MOUNTAIN_HOME HILLOCKS
    KEEPSTEAD MOUNTAIN_RUIN DARK_KEEPSTEAD DARK_PITS EVIL_RUIN HOME_TREE FOREST_RETREAT FOREST_RUIN
    CASTLE_RUIN NECROTOWER VODA MONASTERY CASTLE VAULT TOMB CITY TOWN CITY_RUIN VILLAGE VILLAGE_RUIN
    MYTHICAL_3 MYTHICAL_2 MYTHICAL_1""")]
assert len(DRAWN) == 73
first = T.lists("MAP_DRAWN", 73)
for i, d in enumerate(DRAWN):
    T.token("MAP_DRAWN_" + d, first + i, kind="list")

# ---------------------------------------------------------------------------
# World-map edges: the shape masks [shape][variant] in mask order, then the
# edge tiles [terrain][shape][variant] in tile order.

STEMS = [("STRAIGHT", words("N S W E")), ("THICK_CORNER", words("NW NE SW SE")),
         ("THIN_CORNER", words("NW NE SW SE")), ("TINY_CORNER", words("NW NE SW SE")),
         ("INLET", words("NSW NSE NWE SWE")), ("SURROUND", [""]),
         ("THINNING", words("N_W N_E S_W S_E W_N W_S E_N E_S")),
         ("THIN_CORNER_TRANSITION", words("NW_N NW_W NE_N NE_E SW_S SW_W SE_S SE_E"))]


def shape_words(stems):
    out = []
    for stem in stems:
        out += [stem + ("_" + d if d else "") for d in dict(STEMS)[stem]]
    return out


MASK_ORDER = shape_words([s for s, _ in STEMS])
TILE_ORDER = shape_words(words("STRAIGHT THICK_CORNER THIN_CORNER INLET SURROUND "
                               "THIN_CORNER_TRANSITION TINY_CORNER THINNING"))
assert len(MASK_ORDER) == 37 and sorted(MASK_ORDER) == sorted(TILE_ORDER)
EDGE_TERRAINS = words("""GRASS_TEMP GRASS_TEMP_EVIL GRASS_TEMP_GOOD GRASS_TROP GRASS_TROP_EVIL
    GRASS_TROP_GOOD WETLAND WETLAND_EVIL WETLAND_GOOD BEACH BEACH_EVIL BEACH_GOOD DESERT DESERT_EVIL
    DESERT_GOOD SAND_DESERT SAND_DESERT_YELLOW SAND_DESERT_WHITE SAND_DESERT_BLACK SAND_DESERT_RED
    SAND_DESERT_EVIL SAND_DESERT_GOOD TUNDRA TUNDRA_EVIL TUNDRA_GOOD GLACIER GLACIER_EVIL
    GLACIER_GOOD GLACIER_EVILSAV GLACIER_GOODSAV WATER WATER_EVIL WATER_GOOD BEACH_LINE""")
first = T.block("WORLD_EDGE_SHAPE", 37 * 5)
for s, shape in enumerate(MASK_ORDER):
    T.token("WORLD_EDGE_SHAPE_" + shape, first + s * 5, [one_based(5)])
first = T.block("WORLD_EDGE_TILE", 36 * 37 * 5)  # terrains 34 and 35 are made, never named
for t, terrain in enumerate(EDGE_TERRAINS):
    for s, shape in enumerate(TILE_ORDER):
        T.token("WORLD_EDGE_%s_%s" % (terrain, shape), first + (t * 37 + s) * 5, [one_based(5)])

# Made after every load: the grass ramps of the plants that ask for their
# own (ramp shape x custom ramp number) and the region map's elevation shades
# (row 0 from WORLD_EL_MID, 1 from WORLD_EL_OCEAN, 2 from WORLD_EL_MOUNTAINS).
T.block("CUSTOM_GRASS_RAMP", 47 * 32)         # derived
T.block("ELEVATION_SHADES", 3 * 280)          # derived

# Lists that belong to no family above.
T.token("BOULDER", T.lists("BOULDER"), kind="list")
T.token("CUSTOM_SYMBOL", T.lists("CUSTOM_SYMBOL"), kind="list")


# ---------------------------------------------------------------------------
# Checks and output.


def reach(t):
    """Every slot (or list) a token can address."""
    if t["kind"] in ("ignore", "tracking_symbol", "spatter", "door_open", "door_closed",
                     "door_variant", "door_closed_damaged", "custom_workshop"):
        return []
    offsets = [0]
    for f in t["fields"]:
        if f.kind == "number":
            steps = [(v - f.lo) * f.stride for v in range(f.lo, f.hi + 1)]
        elif f.kind in ("words", "converter"):
            steps = [i * f.stride for i in range(len(f.wordlist.items))]
        elif f.kind == "sphere":
            steps = list(range(130))
        else:
            steps = [0]
        offsets = [o + s for o in offsets for s in steps]
    if t["kind"] == "span":
        offsets = list(range(t["aux"]))
    if t["rect"]:
        cols, rows, _ = t["rect"]
        offsets = sorted(set(offsets) | set(range(cols * rows)))
    return [t["first"] + o for o in offsets]


def owner(slot):
    best = None
    for kind, name, count in T.entries:
        if kind == "lists":
            continue
        base = T.slot_base[name]
        if base <= slot < base + count:
            best = name
    return best


def check():
    for t in T.tokens:
        if t["kind"] == "list":
            for s in reach(t):
                assert 0 <= s < T.list_count, t["name"]
            continue
        slots = reach(t)
        if not slots:
            continue
        owners = {owner(s) for s in slots}
        assert None not in owners and len(owners) == 1, (t["name"], owners)


check()

# ---------------------------------------------------------------------------
# The character forms of the interface elements: each name's element in the
# text display and the cells it is stored in. Elements that have a tile twin
# of the exchanged set keep the twin's layout, so that drawing code addresses
# both forms alike; the rest have arrays of their own on the screen object.

ascii_rows = []


def tile_shape(name):
    t = T.names[name]
    if t["rect"]:
        return t["first"], t["rect"][0], t["rect"][1], t["rect"][2] == "row_major"
    f = t["fields"]
    if len(f) == 2:
        cols, rows = f[0].hi - f[0].lo + 1, f[1].hi - f[1].lo + 1
        return t["first"], cols, rows, f[0].stride == 1
    if len(f) == 1:
        return t["first"], f[0].hi - f[0].lo + 1, 1, False
    return t["first"], 1, 1, False


def twin_offset(slot):
    at = 0
    for a, b in T.interface_ranges:
        if a <= slot < b:
            return at + slot - a
        at += b - a
    return None


def ascii_row(name, array, fields, first, cols, rows, col_step, row_step, box):
    ascii_rows.append((name, array, fields, first, cols, rows, col_step, row_step, box))


for name, number in icon_ids.items():
    ascii_row(name, "interface_icons", "column_row", number * 12, 4, 3, 3, 1, True)
ascii_row("INTERFACE_ADV_ENV", "env_icons", "env", 0, 4, 3, 3, 1, True)
ascii_row("ANNOUNCEMENT_ALERT", "alert_icons", "alert", 0, 4, 3, 3, 1, True)
for group in ("BUILDING_INFO", "INVENTORY_ASSIGNED", "UNIT_SHEET", "PETS_LIVESTOCK",
              "ADVENTURE_INVENTORY_ITEM", "BUILDING_SHEET", "ASSIGN_TRADE"):
    for name in getattr(data, "GROUP_" + group):
        first, cols, rows, _ = tile_shape(name)
        ascii_row(name, "interface_set", "column_row", twin_offset(first), cols, rows, rows, 1,
                  True)
MOONS = words("""MOON_WAXING_CRESCENT MOON_WAXING_HALF_MOON MOON_WAXING_GIBBOUS MOON_FULL_MOON
    MOON_WANING_GIBBOUS MOON_WANING_HALF_MOON MOON_WANING_CRESCENT MOON_NEW_MOON MOON_SNOW
    MOON_RAIN""")
for cols, rows, names in data.ASCII_GRIDS:
    for name in words(names):
        if name in MOONS:
            ascii_row(name, "moon_panel", "column_row", MOONS.index(name) * 12, 4, 3, 3, 1, True)
            continue
        first, tcols, trows, row_major = tile_shape(name)
        assert tcols >= cols and trows >= rows, name
        steps = (1, tcols) if row_major else (trows, 1)
        ascii_row(name, "interface_set", "column_row", twin_offset(first), cols, rows,
                  steps[0], steps[1], True)
for count, names in data.ASCII_ROWS:
    for name in words(names):
        first, tcols, trows, _ = tile_shape(name)
        assert tcols * trows >= count, name
        ascii_row(name, "interface_set", "cell", twin_offset(first), count, 1, 1, 1,
                  name.startswith("ADVENTURE_BURDEN_"))
for name in words(data.ASCII_CELLS):
    ascii_row(name, "interface_set", "none", twin_offset(T.names[name]["first"]), 1, 1, 1, 1,
              False)
for k, d in enumerate(COMPASS):
    ascii_row("ADVENTURE_TRAVEL_DIR_" + d + "_YES", "travel_dir", "none", k, 1, 1, 1, 1, False)
    ascii_row("ADVENTURE_TRAVEL_DIR_" + d + "_NO", "travel_dir", "none", 9 + k, 1, 1, 1, 1, False)
for k, name in enumerate(words(
        "ADVENTURE_TRAVEL_DIR_UP_DOWN ADVENTURE_TRAVEL_DIR_UP ADVENTURE_TRAVEL_DIR_DOWN")):
    ascii_row(name, "travel_dir", "none", 18 + k, 1, 1, 1, 1, False)
assert len(set(r[0] for r in ascii_rows)) == len(ascii_rows)
for r in ascii_rows:
    assert r[3] is not None, r[0]


def c_field(f):
    kinds = {"number": "number", "any_number": "any_number", "words": "words",
             "converter": "converter", "sphere": "sphere"}
    wl = T.wordlists.index(f.wordlist) if f.wordlist else -1
    return "{texture_field_kind::%s, %d, %d, %d, %d}" % (kinds[f.kind], f.lo, f.hi, f.stride, wl)


def c_target(t):
    if t["kind"] == "list":
        return "%d" % t["first"]
    return "%d" % t["first"]


def write(path, text):
    full = os.path.join(ROOT, path)
    with open(full, "w") as f:
        f.write(text)


HEADER = ("// Generated by tools/gen_texture_tokens.py; do not edit. Rerun the script after\n"
          "// changing a family of graphics tokens.\n")

lines = [HEADER,
         "// The slots of the texture-index table, in table order. Included with three macros:\n"
         "//   TI_SLOT(NAME)          one slot\n"
         "//   TI_BLOCK(NAME, COUNT)  COUNT consecutive slots (an array or derived pictures)\n"
         "//   TI_LISTS(NAME, COUNT)  COUNT growable lists\n"]
for kind, name, count in T.entries:
    if kind == "slot":
        lines.append("TI_SLOT(%s)\n" % name)
    elif kind == "block":
        lines.append("TI_BLOCK(%s, %d)\n" % (name, count))
    else:
        lines.append("TI_LISTS(%s, %d)\n" % (name, count))
write("src/render/texture_index_slots.def", "".join(lines))

out = [HEADER, "// Word lists of the token fields, then one row per token.\n"]
for i, w in enumerate(T.wordlists):
    out.append("static const char *const texture_words_%d[] = {%s};\n"
               % (i, ", ".join('"%s"' % x for x in w.items)))
out.append("static const texture_wordlistst texture_wordlists[] = {\n")
for i, w in enumerate(T.wordlists):
    out.append('    {texture_words_%d, %d, "%s"},\n' % (i, len(w.items), w.message))
out.append("};\n")
out.append("enum texture_wordlist_id : int16_t {\n")
for i, w in enumerate(T.wordlists):
    out.append("    TEXTURE_WORDS_%s = %d,\n" % (w.name, i))
out.append("};\n")
out.append("static const texture_slot_rangest texture_interface_ranges[] = {\n")
for a, b in T.interface_ranges:
    out.append("    {%d, %d},\n" % (a, b - a))
out.append("};\n")
out.append("static const texture_tokenst texture_token_rows[] = {\n")
for t in T.tokens:
    fields = [c_field(f) for f in t["fields"]]
    while len(fields) < 3:
        fields.append("{}")
    rect = t["rect"] or (0, 0, "")
    shape = {"": "plain", "strict": "strict", "row": "single_row", "column": "single_column",
             "row_major": "row_major"}[rect[2]]
    out.append('    {"%s", texture_token_kind::%s, %s, %s, %d, %s, %d, %d, %d, '
               'texture_rect_shape::%s, {%s}},\n'
               % (t["name"], t["kind"], "true" if t["quiet"] else "false",
                  "true" if t["tile"] else "false", len(t["fields"]), c_target(t), t["aux"],
                  rect[0], rect[1], shape, ", ".join(fields)))
out.append("};\n")
out.append("static const text_tile_tokenst text_tile_token_rows[] = {\n")
for name, array, fields, first, cols, rows, cstep, rstep, box in ascii_rows:
    out.append('    {"%s", text_tile_array::%s, text_tile_fields::%s, %d, %d, %d, %d, %d, %s},\n'
               % (name, array, fields, first, cols, rows, cstep, rstep, "true" if box else "false"))
out.append("};\n")
write("src/render/texture_token_table.inc", "".join(out))

icon_lines = [HEADER, "#pragma once\n// The interface icons by id: the element of the interface icon table (and of\n"
              "// its character cells) that each named button or indicator is drawn from.\n\n"
              "#include <cstdint>\n\nenum class interface_icon : int32_t {\n"]
for name, number in sorted(icon_ids.items(), key=lambda kv: kv[1]):
    icon_lines.append("    %s = %d,\n" % (name, number))
icon_lines.append("};\ninline constexpr int32_t INTERFACE_ICON_COUNT = 715;\n")
write("src/render/interface_icons.h", "".join(icon_lines))

# ---------------------------------------------------------------------------
# The shipped character forms: data/vanilla/vanilla_interface/graphics/
# graphics_interface_text.txt gives every text-mode name its cells, so that the
# interface reads in classic glyphs as well as in tiles. Framed elements get a
# box (double lines when active or selected) with a short label inside; strips
# and single cells get the box-drawing or arrow character of their place.

CP437 = {"H": 196, "V": 179, "TL": 218, "TR": 191, "BL": 192, "BR": 217, "T_DOWN": 194,
         "T_UP": 193, "T_RIGHT": 195, "T_LEFT": 180, "CROSS": 197, "UP": 24, "DOWN": 25,
         "RIGHT": 26, "LEFT": 27, "TRI_UP": 30, "TRI_DOWN": 31, "TRI_RIGHT": 16,
         "TRI_LEFT": 17, "LIGHT": 176, "MEDIUM": 177, "DARK": 178, "FULL": 219, "DOT": 250}
C = CP437
# (foreground, background, bright) by the state a name ends in.
WHITE, GREY, DARK, GREEN, RED, YELLOW, CYAN = (7, 0, 1), (7, 0, 0), (0, 0, 1), (2, 0, 1), \
    (4, 0, 1), (6, 0, 1), (3, 0, 1)


def look(name):
    """The box style and colour of a framed element, from the words of its name."""
    w = name.split("_")
    if "INVALID" in w or "PROHIBITED" in w:
        return "SINGLE", RED
    if "INACTIVE" in w or "DARK" in w or "NOT" in w or "OFF" in w:
        return "SINGLE", DARK
    if "ACTIVE" in w or "SELECTED" in w or "PRESSED" in w or "ON" in w:
        return "DOUBLE", WHITE
    if "HOVER" in w or "HIGHLIGHTED" in w or "LIGHT" in w:
        return "SINGLE", WHITE
    if "REMOVE" in w or "SUBTRACT" in w or "EXPEL" in w or "FORBID" in w:
        return "SINGLE", RED
    if "ADD" in w or "CONFIRM" in w:
        return "SINGLE", GREEN
    return "SINGLE", GREY


NOISE = set(words("""BUTTON ACTIVE INACTIVE SELECTED HOVER PRESSED INVALID HIGHLIGHTED SEL
    LIGHT DARK ON OFF RECTANGLE ICON SHORT DES THE OF AND"""))


def label(name):
    """Up to two letters that tell a framed element apart from its neighbours."""
    w = [x for x in name.split("_") if x not in NOISE] or name.split("_")
    if len(w) == 1:
        text = w[0][:2]
    else:
        text = w[-2][0] + w[-1][0]
    return text[0].upper() + text[1:].lower()


def char_field(code):
    # A colon or a closing bracket would end the field, so every character
    # goes by number.
    return str(code)


def ascii_line(code, colour, name, *fields):
    parts = ["ASCII_GRAPHICS", char_field(code)] + [str(v) for v in colour] + [name]
    parts += [str(f) for f in fields]
    return "\t[" + ":".join(parts) + "]\n"


def rect_line(style, colour, name, *fields):
    parts = ["ASCII_RECTANGLE", style] + [str(v) for v in colour] + [name] + [str(f) for f in fields]
    return "\t[" + ":".join(parts) + "]\n"


def framed(name, cols, rows, word=None):
    style, colour = look(word or name)
    extra = [word] if word else []
    out = [rect_line(style, colour, name, *extra)]
    if cols >= 3 and rows >= 3:
        text = label(word or name)
        for k, ch in enumerate(text[:cols - 2]):
            out.append(ascii_line(ord(ch), colour, name, *(extra + [1 + k, rows // 2])))
    return out


# The strips' characters, cell by cell.
STRIPS = {
    "BORDER_TOP": [C["H"]] * 3, "BORDER_BOTTOM": [C["H"]] * 3,
    "BORDER_LEFT": [C["V"]] * 4, "BORDER_RIGHT": [C["V"]] * 4,
    "BORDER_MIDDLE_INTERSECTION": [C["H"], C["CROSS"], C["CROSS"], C["H"]],
    "HOVER_TAB_INACTIVE": [C["H"]] * 3,
    "BUTTON_RECTANGLE_DIVIDER": [C["T_DOWN"], C["V"], C["T_UP"]],
    "BUTTON_FILTER_NO_MAG_RIGHT": [C["TR"], C["V"], C["BR"]],
    "CALENDAR_DAY_PAST": [91, 120, 93], "CALENDAR_DAY_CURRENT": [91, 42, 93],
    "CALENDAR_DAY_FUTURE": [91, 32, 93],
    "SORT_ASCENDING_ACTIVE": [32, C["TRI_UP"], C["TRI_UP"], 32],
    "SORT_ASCENDING_INACTIVE": [32, C["TRI_UP"], C["TRI_UP"], 32],
    "SORT_DESCENDING_ACTIVE": [32, C["TRI_DOWN"], C["TRI_DOWN"], 32],
    "SORT_DESCENDING_INACTIVE": [32, C["TRI_DOWN"], C["TRI_DOWN"], 32],
    "SORT_TEXT_ACTIVE": [C["H"]] * 3, "SORT_TEXT_INACTIVE": [C["H"]] * 3,
    "TYPE_FILTER_LEFT": [91, 32, 32], "TYPE_FILTER_RIGHT": [32, 32, 93],
    "TYPE_FILTER_TEXT": [32, 32, 32],
    "COMBAT_ICON_WRESTLE_RIGHT": [45, 45, C["TRI_RIGHT"]],
    "COMBAT_ICON_WRESTLE_EQUAL": [61, 61, 61],
    "COMBAT_ICON_WRESTLE_LEFT": [C["TRI_LEFT"], 45, 45],
    "EMBARK_EXPAND_X_ACTIVE": [C["TRI_LEFT"], C["H"], C["H"], C["TRI_RIGHT"]],
    "EMBARK_EXPAND_X_INACTIVE": [C["TRI_LEFT"], C["H"], C["H"], C["TRI_RIGHT"]],
    "EMBARK_CONTRACT_X_ACTIVE": [C["TRI_RIGHT"], C["H"], C["H"], C["TRI_LEFT"]],
    "EMBARK_CONTRACT_X_INACTIVE": [C["TRI_RIGHT"], C["H"], C["H"], C["TRI_LEFT"]],
    "LEGENDS_TAB_CLOSE_INACTIVE": [91, 88], "LEGENDS_TAB_CLOSE_ACTIVE": [91, 88],
    "PINNED": [15, 15], "NOT_PINNED": [C["DOT"], C["DOT"]],
    "SCROLLBAR_UP_HOVER": [C["TRI_UP"]] * 2, "SCROLLBAR_UP_PRESSED": [C["TRI_UP"]] * 2,
    "SCROLLBAR_DOWN_HOVER": [C["TRI_DOWN"]] * 2, "SCROLLBAR_DOWN_PRESSED": [C["TRI_DOWN"]] * 2,
    "SCROLLBAR_TOP_SCROLLER": [C["DARK"]] * 2, "SCROLLBAR_TOP_SCROLLER_HOVER": [C["FULL"]] * 2,
    "SCROLLBAR_BOTTOM_SCROLLER": [C["DARK"]] * 2,
    "SCROLLBAR_BOTTOM_SCROLLER_HOVER": [C["FULL"]] * 2,
    "SCROLLBAR_BLANK_SCROLLER": [C["DARK"]] * 2, "SCROLLBAR_BLANK_SCROLLER_HOVER": [C["FULL"]] * 2,
    "SCROLLBAR_CENTER_SCROLLER": [C["DARK"]] * 2,
    "SCROLLBAR_CENTER_SCROLLER_HOVER": [C["FULL"]] * 2,
    "SCROLLBAR_SKY": [C["LIGHT"]] * 2, "SCROLLBAR_GROUND": [C["MEDIUM"]] * 2,
    "SCROLLBAR_UNDERGROUND": [C["DARK"]] * 2,
}
CELLS = {
    "HOVER_RECTANGLE_JOIN_W_SW": C["T_LEFT"], "HOVER_RECTANGLE_JOIN_W_S": C["TR"],
    "HOVER_RECTANGLE_JOIN_E_S": C["TL"], "HOVER_RECTANGLE_JOIN_E_SE": C["T_RIGHT"],
    "HOVER_TAB_INSIDE_CORNER_TOP": C["BR"], "HOVER_TAB_INSIDE_CORNER_BOTTOM": C["TR"],
    "INTERFACE_BACKGROUND": 32, "INTERIOR_BORDER_N_S_W_E": C["CROSS"],
    "INTERIOR_BORDER_N_W_E": C["T_UP"], "INTERIOR_BORDER_S_W_E": C["T_DOWN"],
    "INTERIOR_BORDER_W_E": C["H"], "INTERIOR_BORDER_N_S": C["V"],
    "BOTTOM_BUTTON_BORDER_NW": C["TL"], "BOTTOM_BUTTON_BORDER_W": C["V"],
    "BOTTOM_BUTTON_BORDER_N": C["H"], "BOTTOM_BUTTON_BORDER_INTERIOR": 32,
    "BOTTOM_BUTTON_BORDER_NE": C["TR"], "BOTTOM_BUTTON_BORDER_E": C["V"],
}
for fill, (ch, colour) in (("FULL", (C["FULL"], GREEN)), ("HALF", (C["MEDIUM"], YELLOW)),
                           ("EMPTY", (C["LIGHT"], DARK))):
    for piece in words("LEFT MID RIGHT"):
        CELLS["SKILL_PROGRESS_BAR_" + piece + "_" + fill] = (ch, colour)
TRAVEL = {"NW": 92, "N": C["UP"], "NE": 47, "W": C["LEFT"], "CENTER": 111, "E": C["RIGHT"],
          "SW": 47, "S": C["DOWN"], "SE": 92}


def strip_colour(name):
    return look(name)[1]


text = ["graphics_interface_text\n\n",
        "Generated by tools/gen_texture_tokens.py; rerun it after changing a name.\n",
        "The character form of every interface element, drawn when classic glyphs are on.\n\n",
        "[OBJECT:GRAPHICS]\n\n"]
for name, array, fields, first, cols, rows, cstep, rstep, box in ascii_rows:
    if fields == "env":
        for word in ENV.items:
            text += framed(name, cols, rows, word)
    elif fields == "alert":
        for word in ALERTS.items:
            text.append(rect_line("SINGLE", YELLOW, name, word))
            text.append(ascii_line(33, YELLOW, name, word, 1, 1))
            text.append(ascii_line(ord(word[0]), YELLOW, name, word, 2, 1))
    elif fields == "column_row":
        text += framed(name, cols, rows)
    elif fields == "cell":
        if box:
            text += framed(name, cols, rows)
            continue
        chars = STRIPS[name]
        assert len(chars) == cols, name
        for k, ch in enumerate(chars):
            text.append(ascii_line(ch, strip_colour(name), name, k))
    elif array == "travel_dir":
        d = name[len("ADVENTURE_TRAVEL_DIR_"):]
        if d in ("UP_DOWN", "UP", "DOWN"):
            ch = {"UP_DOWN": 18, "UP": C["TRI_UP"], "DOWN": C["TRI_DOWN"]}[d]
            text.append(ascii_line(ch, WHITE, name))
        else:
            way, yes = d.rsplit("_", 1)
            text.append(ascii_line(TRAVEL[way], WHITE if yes == "YES" else DARK, name))
    else:
        value = CELLS[name]
        ch, colour = value if isinstance(value, tuple) else (value, GREY)
        text.append(ascii_line(ch, colour, name))
os.makedirs(os.path.join(ROOT, "data/vanilla/vanilla_interface/graphics"), exist_ok=True)
write("data/vanilla/vanilla_interface/graphics/graphics_interface_text.txt", "".join(text))

tile_names = sum(1 for t in T.tokens if t["tile"])
print("%d names (%d for TILE_GRAPHICS), %d slots, %d lists; interface set %d slots"
      % (len(T.tokens), tile_names, T.slot_count, T.list_count,
         sum(b - a for a, b in T.interface_ranges)))
