#!/usr/bin/env python3
"""Generates the interface key vocabulary and the default key bindings.

Writes, from the one list below:
  src/input/interface_key_ids.h   named constants, one per key, spelled as the token
  src/input/interface_key_list.cpp  (id, token, display name) rows in id order
  data/init/interface.txt          the default bindings file
  src/input/shipped_bindings.cpp   the same bindings built into the program, the
                                   fallback when the file is missing or damaged

Rerun after changing a key or a default binding:  python3 tools/gen_interface.py
"""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------------------
# The keys, group by group: (first id, [tokens]). Ids run on by one inside a
# group; every jump in the numbering starts a new group.

DIRS8 = ["UP", "DOWN", "LEFT", "RIGHT", "UPLEFT", "UPRIGHT", "DOWNLEFT", "DOWNRIGHT"]
LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]
NAV = ["UP", "DOWN", "LEFT", "RIGHT", "TAB", "HOME", "END", "PGUP", "PGDN", "INSERT", "DELETE"]
NAV_MOD = ["ENTER", "BACKSPACE"] + NAV

BUILDINGS = """ARMORSTAND BED CHAIR COFFIN DOOR FLOODGATE HATCH GRATE_WALL GRATE_FLOOR BARS_VERTICAL
BARS_FLOOR CABINET BOX KENNEL FARMPLOT WEAPONRACK STATUE TABLE ROAD_DIRT ROAD_PAVED BRIDGE WELL
WINDOW_GLASS WINDOW_GEM ANIMALTRAP CHAIN CAGE TRADEDEPOT TRAP MACHINE INSTRUMENT SUPPORT
ARCHERYTARGET TRACTION_BENCH SLAB NEST_BOX BOOKCASE HIVE DISPLAY_FURNITURE OFFERING_PLACE FURNITURE
PORTALS CAGES_CHAINS MILITARY MACHINE_SCREW_PUMP MACHINE_WATER_WHEEL MACHINE_WINDMILL
MACHINE_GEAR_ASSEMBLY MACHINE_AXLE_VERTICAL MACHINE_AXLE_HORIZONTAL MACHINE_ROLLERS
SIEGEENGINE_BALLISTA SIEGEENGINE_CATAPULT TRAP_STONE TRAP_WEAPON TRAP_LEVER TRAP_TRIGGER TRAP_CAGE
TRAP_SPIKE CONSTRUCTION CONSTRUCTION_WALL CONSTRUCTION_FLOOR CONSTRUCTION_RAMP
CONSTRUCTION_STAIR_UPDOWN CONSTRUCTION_FORTIFICATION CONSTRUCTION_TRACK CONSTRUCTION_TRACK_STOP
WORKSHOP WORKSHOPS_CLOTHING_LEATHER FARMING FURNACE WORKSHOP_LEATHER WORKSHOP_QUERN
WORKSHOP_MILLSTONE WORKSHOP_LOOM WORKSHOP_CLOTHES WORKSHOP_BOWYER WORKSHOP_CARPENTER
WORKSHOP_METALSMITH WORKSHOP_LAVAMILL WORKSHOP_JEWELER WORKSHOP_MASON WORKSHOP_BUTCHER
WORKSHOP_TANNER WORKSHOP_DYER WORKSHOP_CRAFTSMAN WORKSHOP_SIEGE WORKSHOP_MECHANIC WORKSHOP_STILL
WORKSHOP_FARMER WORKSHOP_KITCHEN WORKSHOP_FISHERY WORKSHOP_ASHERY FURNACE_WOOD FURNACE_SMELTER
FURNACE_GLASS FURNACE_KILN FURNACE_SMELTER_LAVA FURNACE_GLASS_LAVA FURNACE_KILN_LAVA""".split()

DESIGNATE = """DIG STAIR_UPDOWN RAMP CHANNEL DIG_REMOVE_STAIRS_RAMPS RECTANGLE FREE_DRAW
TOGGLE_ADVANCED_OPTIONS MINE_MODE_ALL MINE_MODE_AUTO MINE_MODE_ORE_GEM MINE_MODE_GEM PRIORITY_UP
PRIORITY_DOWN TOGGLE_MARKER MARKER_TO_STANDARD STANDARD_TO_MARKER CHOP PLANTS SMOOTH ENGRAVE TRACK
FORTIFY CLAIM UNCLAIM MELT NO_MELT DUMP NO_DUMP HIDE NO_HIDE TRAFFIC_HIGH TRAFFIC_NORMAL
TRAFFIC_LOW TRAFFIC_RESTRICTED""".split()

GROUPS = [
    (0, "NONE SELECT SEC_SELECT DESELECT SELECT_ALL LEAVESCREEN CLOSE_MEGA_ANNOUNCEMENT OPTIONS TOGGLE_FULLSCREEN".split()),
    (9, "ZOOM_IN ZOOM_OUT FPS_UP FPS_DOWN".split()),
    (13, "CHANGETAB SEC_CHANGETAB".split()),
    (15, ["STANDARDSCROLL_" + d for d in "UP DOWN LEFT RIGHT PAGEUP PAGEDOWN".split()]),
    (21, ["CONTEXT_SCROLL_" + d for d in "UP DOWN PAGEUP PAGEDOWN".split()]),
    (25, ["SECONDSCROLL_" + d for d in "UP DOWN PAGEUP PAGEDOWN".split()]),
    (29, ["CURSOR_" + d for d in DIRS8]),
    (37, ["CURSOR_" + d + "_FAST" for d in DIRS8]),
    (45, "CURSOR_UP_Z CURSOR_DOWN_Z CURSOR_UP_Z_AUX CURSOR_DOWN_Z_AUX CURSOR_UP_Z_FAST CURSOR_DOWN_Z_FAST".split()),
    (51, ["KEYBOARD_CURSOR_" + d for d in DIRS8]),
    (59, ["KEYBOARD_CURSOR_" + d + "_FAST" for d in DIRS8]),
    (67, "KEYBOARD_CURSOR_UP_Z KEYBOARD_CURSOR_DOWN_Z KEYBOARD_CURSOR_UP_Z_AUX KEYBOARD_CURSOR_DOWN_Z_AUX".split()),
    (71, "ADV_VIEW_UP_Z ADV_VIEW_DOWN_Z ADV_VIEW_UP_Z_FAST ADV_VIEW_DOWN_Z_FAST".split()),
    (75, "MENU_CONFIRM MACRO_BREAK RECORD_MACRO PLAY_MACRO SAVE_MACRO LOAD_MACRO PREFIX".split()),
    (82, ["OPTION%d" % n for n in range(1, 21)]),
    (102, ["SEC_OPTION%d" % n for n in range(1, 21)]),
    (122, ["CUSTOM_" + c for c in LETTERS]),
    (148, ["CUSTOM_SHIFT_" + c for c in LETTERS]),
    (174, ["CUSTOM_CTRL_" + c for c in LETTERS]),
    (200, ["CUSTOM_ALT_" + c for c in LETTERS]),
    (226, ["CUSTOM_" + k for k in NAV]),
    (237, ["CUSTOM_SHIFT_" + k for k in NAV_MOD]),
    (250, ["CUSTOM_CTRL_" + k for k in NAV_MOD]),
    (263, ["CUSTOM_CTRL_SLASH"]),
    (264, ["CUSTOM_CTRL_%d" % d for d in range(10)]),
    (274, ["CUSTOM_CTRL_SHIFT_" + d for d in "UP DOWN LEFT RIGHT".split()]),
    (278, ["CUSTOM_ALT_%d" % d for d in range(10)]),
    (289, """A_RETURN_TO_ARENA A_MOVE_N A_MOVE_S A_MOVE_E A_MOVE_W A_MOVE_NW A_MOVE_NE A_MOVE_SW
A_MOVE_SE A_MOVE_SAME_SQUARE A_CARE_MOVE_N A_CARE_MOVE_S A_CARE_MOVE_E A_CARE_MOVE_W A_CARE_MOVE_NW
A_CARE_MOVE_NE A_CARE_MOVE_SW A_CARE_MOVE_SE A_CARE_MOVE_UPDOWN A_MOVE_N_UP A_MOVE_S_UP A_MOVE_E_UP
A_MOVE_W_UP A_MOVE_NW_UP A_MOVE_NE_UP A_MOVE_SW_UP A_MOVE_SE_UP A_MOVE_UP A_MOVE_N_DOWN
A_MOVE_S_DOWN A_MOVE_E_DOWN A_MOVE_W_DOWN A_MOVE_NW_DOWN A_MOVE_NE_DOWN A_MOVE_SW_DOWN
A_MOVE_SE_DOWN A_MOVE_DOWN A_MOVE_UP_AUX A_MOVE_DOWN_AUX""".split()),
    (328, """A_COMBAT_ATTACK A_COMBAT_DODGE A_COMBAT_CHARGEDEF A_STATUS A_STATUS_WRESTLE
A_STATUS_CUSTOMIZE A_STATUS_KILLS A_STATUS_HEALTH A_STATUS_ATT_SKILL A_STATUS_DESC
A_CLEAR_ANNOUNCEMENTS A_SLEEP A_SLEEP_SLEEP A_SLEEP_WAIT A_SLEEP_DAWN A_WAIT A_SHORT_WAIT A_ATTACK
A_WRESTLE A_ATTACK_CONFIRM QUICK_ATTACK HEAVY_ATTACK WILD_ATTACK PRECISE_ATTACK CHARGE_ATTACK
MULTI_ATTACK""".split()),
    (354, """A_LOOK A_SEARCH A_NOCK A_ODOR A_DISPLAY_ODOR A_YIELD A_DISPLAY_TRACKS A_FRESHEST_TRACK
A_INV_DRAW_WEAPON A_JUMP A_HOLD A_TALK A_PERFORM A_ASSUME_IDENTITY_NEW A_ASSUME_IDENTITY_NONE
A_ASSUME_IDENTITY_NAME A_ASSUME_IDENTITY_ORIGIN A_ASSUME_IDENTITY_PROFESSION
A_ASSUME_IDENTITY_WORSHIP A_INTERACT A_ACTION A_ACTION_CREATE A_ACTION_BUTCHER A_ACTION_ABILITY
A_ACTION_POWER A_ACTION_COMPOSE A_ACTION_WRITE A_ABILITY A_CONSTRUCTION""".split()),
    (383, ["ADV_CONSTRUCTION_" + t for t in """ZONE_NEW ZONE_EDIT ZONE_ASSIGN ZONE_DELETE ZONE_RECT
ZONE_FLOW ZONE_REMOVE_RECT STAIR_UPDOWN REMOVE_PLANS REMOVE_EXISTING MATERIAL CONSTRUCTION BUILDING
ZONE WORK_MENU NAME_SITE YOU_WORK START""".split()]),
    (401, """A_COMPOSE_FILTER A_INV_LOOK A_INV_REMOVE A_INV_WEAR A_INV_EATDRINK A_INV_PUTIN
A_INV_DROP A_GROUND A_THROW A_SHOOT A_ANNOUNCEMENTS A_COMBAT A_TACTICAL_SETTINGS A_MOVEMENT
A_MOVEMENT_SWIM A_SNEAK A_SPEED_SNEAK A_CENTER A_COMPANIONS A_BUILDING A_TRAVEL A_TRAVEL_SLEEP
A_TRAVEL_MAP A_TRAVEL_HIDE_INSTRUCTIONS A_DATE A_WEATHER A_TEMPERATURE A_STANCE""".split()),
    (429, """CSHEET_BACKGROUND CSHEET_NEW_CHARACTER CSHEET_SKILLS CSHEET_APPEARANCE
CSHEET_PERSONALITY CSHEET_EQUIPMENT CSHEET_PETS CSHEET_RANDOMIZE_BACKGROUND
CSHEET_SELECT_BACKGROUND_OPTION CSHEET_WORSHIP_UP CSHEET_WORSHIP_DOWN CSHEET_NEW_ITEM
CSHEET_QUALITY_UP CSHEET_QUALITY_DOWN CSHEET_NAME_PET CSHEET_REMOVE_PET CSHEET_ADD_PET
A_ENTER_NAME A_CUST_NAME A_RANDOM_NAME A_RANDOM_APPEARANCE A_RANDOM_APPEARANCE_FULL
A_RANDOM_PERSONALITY A_CUSTOM_PERSONALITY A_CHANGE_DREAM A_CHANGE_GENDER""".split()),
    (455, """A_END_TRAVEL A_TRAVEL_CLOUDS A_LOG A_TRAVEL_LOG A_LOG_SORT A_LOG_PIN A_LOG_ENTITIES
A_LOG_SITES A_LOG_SUBREGIONS A_LOG_FEATURE_LAYERS A_LOG_PEOPLE A_LOG_AGREEMENTS A_LOG_EVENTS
A_LOG_BESTIARY A_LOG_ARTIFACTS A_LOG_INTRIGUE A_LOG_FILTER A_LOG_ZOOM_CURRENT_LOCATION
A_LOG_ZOOM_SELECTED A_LOG_LINE A_LOG_MAP""".split()),
    (476, """A_BARTER_VIEW A_BARTER_CURRENCY_1 A_BARTER_CURRENCY_2 A_BARTER_TRADE A_BARTER_SHOW
ADVENTURE_LIST_SCROLL_PAGEUP ADVENTURE_LIST_SCROLL_PAGEDOWN ADVENTURE_LIST_SCROLL_UP
ADVENTURE_LIST_SCROLL_DOWN""".split()),
    (487, ["HOTKEY_BUILDING_" + b for b in BUILDINGS]),
    (590, """PET_BUTCHER PET_GELD PET_AVAILABLE ANIMAL_SELECT_TRAINER ANIMAL_WAR_TRAINING
ANIMAL_HUNTING_TRAINING ANIMAL_ASSIGN_WORKER KITCHEN_COOK KITCHEN_BREW JUSTICE_INTERROGATE
JUSTICE_CONVICT""".split()),
    (601, ["D_ONESTEP", "D_PAUSE", "D_HOT_KEYS"] + ["D_HOTKEY%d" % n for n in range(1, 17)]
     + """D_TOGGLE_RAMP_INDICATORS D_TOGGLE_FLUID_NUMBERS D_DESIGNATE_DIG D_DESIGNATE_CHOP
D_DESIGNATE_GATHER D_DESIGNATE_SMOOTH D_DESIGNATE_ITEMS D_DESIGNATE_TRAFFIC D_DESIGNATE_ERASE""".split()),
    (629, ["DESIGNATE_" + d for d in DESIGNATE]),
    (664, """D_BUILDING D_STOCKPILES D_CIVZONE D_BURROWS D_HAULING D_UNITLIST D_JOBLIST D_LOCATIONS
D_LABOR D_ORDERS D_NOBLES D_ARTLIST D_SQUADS D_WORLD D_JUSTICE D_STOCKS D_ANNOUNCE""".split()),
    (681, """ARENA_CREATE_CREATURE ARENA_CREATURE_RESET ARENA_FLUIDS ARENA_FLUIDS_WATER
ARENA_FLUIDS_MAGMA ARENA_FLUIDS_SNOW ARENA_FLUIDS_MUD ARENA_FLUIDS_REMOVE ARENA_CREATE_TREE
ARENA_WEATHER ARENA_CONFLICT_STATE_1 ARENA_CONFLICT_STATE_2 ARENA_MORALE""".split()),
    (694, "RECENTER OPEN_SHEET FILTER".split()),
    (697, """UNITLIST_RECENTER_JOB UNITLIST_JOB_DETAILS UNITLIST_SORT_NAME UNITLIST_SORT_CAT
UNITLIST_SORT_PROF UNITLIST_SORT_JOB UNITLIST_SORT_HAPPINESS UNITLIST_SORT_SKILLS
UNITLIST_SPECIALIZE""".split()),
    (707, ["STRING_A%03d" % c for c in range(0, 127)]),
    (834, ["STRING_A%03d" % c for c in range(128, 256)]),
    (962, ["KEYBINDING_COMPLETE"]),
]

# ---------------------------------------------------------------------------
# Display names.

FIXED_NAMES = dict(zip(GROUPS[0][1] + GROUPS[1][1] + GROUPS[2][1] + GROUPS[3][1] + GROUPS[4][1] + GROUPS[5][1], [
    "None", "Select", "Secondary Select", "Deselect", "Select all", "Leave screen",
    "Close mega announcement", "Main menu", "Toggle Fullscreen", "Zoom In", "Zoom Out",
    "Increase FPS limit", "Decrease FPS limit", "Change tab or highlight selection",
    "Change tab or highlight selection, secondary", "Move selector up", "Move selector down",
    "Move selector left", "Move selector right", "Page selector up", "Page selector down",
    "Mouse-context scrollbar up", "Mouse-context scrollbar down", "Mouse-context scrollbar page up",
    "Mouse-context scrollbar page down", "Move secondary selector up", "Move secondary selector down",
    "Page secondary selector up", "Page secondary selector down"]))
FIXED_NAMES.update(zip(GROUPS[12][1] + GROUPS[13][1], [
    "Adventure: move view/cursor up (z)", "Adventure: move view/cursor down (z)",
    "Adventure: move view/cursor up (z), fast", "Adventure: move view/cursor down (z), fast",
    "Menu Confirm", "Macro, Break", "Macro, Record", "Macro, Play", "Macro, Save", "Macro, Load",
    "Command repeat prefix-key"]))

DIR_WORDS = {"UP": "up", "DOWN": "down", "LEFT": "left", "RIGHT": "right", "UPLEFT": "up and left",
             "UPRIGHT": "up and right", "DOWNLEFT": "down and left", "DOWNRIGHT": "down and right"}
CUSTOM_KEY_WORDS = {"UP": "Up", "DOWN": "Down", "LEFT": "Left", "RIGHT": "Right", "TAB": "Tab",
                    "HOME": "Home", "END": "End", "PGUP": "PgUp", "PGDN": "PgDn", "INSERT": "Insert",
                    "DELETE": "Delete", "ENTER": "Enter", "BACKSPACE": "Backspace", "SLASH": "/"}

BUILDING_NAMES = {
    "ARMORSTAND": "Armor Stand", "GRATE_WALL": "Wall Grate", "GRATE_FLOOR": "Floor Grate",
    "BARS_VERTICAL": "Vertical Bars", "BARS_FLOOR": "Floor Bars", "BOX": "Chest",
    "FARMPLOT": "Farm Plot", "WEAPONRACK": "Weapon Rack", "ROAD_DIRT": "Dirt Road",
    "ROAD_PAVED": "Paved Road", "WINDOW_GLASS": "Glass Window", "WINDOW_GEM": "Gem Window",
    "ANIMALTRAP": "Animal Trap", "TRADEDEPOT": "Trade Depot", "TRAP": "Traps",
    "MACHINE": "Machine Components", "ARCHERYTARGET": "Archery Target",
    "OFFERING_PLACE": "Altar", "PORTALS": "Doors and Hatches", "CAGES_CHAINS": "Cages and Chains",
    "CONSTRUCTION": "Wall/Floor/Stairs", "CONSTRUCTION_STAIR_UPDOWN": "Construction, Up/Down Stair",
    "TRAP_SPIKE": "Trap, Upright Spear/Spike", "TRAP_STONE": "Trap, Stone-Fall",
    "WORKSHOPS_CLOTHING_LEATHER": "Workshops, Cloth/Leather", "FARMING": "Workshops, Farming",
    "WORKSHOP": "Workshops", "FURNACE": "Furnaces", "WORKSHOP_LAVAMILL": "Wksp, Magma Mill",
    "FURNACE_SMELTER_LAVA": "Furn, Smelter", "FURNACE_GLASS_LAVA": "Furn, Glass",
    "FURNACE_KILN_LAVA": "Furn, Kiln",
}
SUBMENU_PREFIX = [("MACHINE_", "Machine Component, "), ("SIEGEENGINE_", "Siege, "), ("TRAP_", "Trap, "),
                  ("CONSTRUCTION_", "Construction, "), ("WORKSHOP_", "Wksp, "), ("FURNACE_", "Furn, ")]
# Words that read better reversed ("AXLE_VERTICAL" is a "Vertical Axle").
REVERSED = {"AXLE_VERTICAL", "AXLE_HORIZONTAL"}

MAIN_NAMES = {
    "D_ONESTEP": "One-Step", "D_PAUSE": "Pause/Resume", "D_HOT_KEYS": "Hot Keys",
    "D_TOGGLE_RAMP_INDICATORS": "Toggle ramp indicators", "D_TOGGLE_FLUID_NUMBERS": "Toggle fluid numbers",
    "D_DESIGNATE_DIG": "Dig", "D_DESIGNATE_CHOP": "Chop trees", "D_DESIGNATE_GATHER": "Gather plants",
    "D_DESIGNATE_SMOOTH": "Smooth and engrave", "D_DESIGNATE_ITEMS": "Item properties",
    "D_DESIGNATE_TRAFFIC": "Traffic", "D_DESIGNATE_ERASE": "Erase designations",
    "D_BUILDING": "Build", "D_STOCKPILES": "Stockpiles", "D_CIVZONE": "Zones", "D_BURROWS": "Burrows",
    "D_HAULING": "Hauling", "D_UNITLIST": "Creatures", "D_JOBLIST": "Tasks", "D_LOCATIONS": "Places",
    "D_LABOR": "Labor", "D_ORDERS": "Work orders", "D_NOBLES": "Nobles and administrators",
    "D_ARTLIST": "Artifacts", "D_SQUADS": "Squads", "D_WORLD": "World", "D_JUSTICE": "Justice",
    "D_STOCKS": "Stocks", "D_ANNOUNCE": "Announcements",
    "RECENTER": "Recenter", "OPEN_SHEET": "Open Item/Unit sheet", "FILTER": "Select filter box",
}
DESIGNATE_NAMES = {
    "STAIR_UPDOWN": "UD Stair", "DIG_REMOVE_STAIRS_RAMPS": "Remove Up Stairs/Ramps",
    "TOGGLE_ADVANCED_OPTIONS": "Toggle Advanced Options", "MINE_MODE_ALL": "Mine All",
    "MINE_MODE_AUTO": "Mine Auto", "MINE_MODE_ORE_GEM": "Mine Ore+Gems", "MINE_MODE_GEM": "Min Gems",
    "TOGGLE_MARKER": "Toggle Blueprint", "MARKER_TO_STANDARD": "Blueprint to Standard",
    "STANDARD_TO_MARKER": "Standard to Blueprint", "TRACK": "Carve Track", "CLAIM": "Reclaim",
    "UNCLAIM": "Forbid", "NO_MELT": "No Melt", "NO_DUMP": "No Dump", "NO_HIDE": "No Hide",
    "TRAFFIC_HIGH": "High Traffic", "TRAFFIC_NORMAL": "Normal Traffic", "TRAFFIC_LOW": "Low Traffic",
    "TRAFFIC_RESTRICTED": "Restricted Traffic", "FREE_DRAW": "Free Draw",
    "PRIORITY_UP": "Priority Up", "PRIORITY_DOWN": "Priority Down",
}
OTHER_NAMES = {
    "PET_BUTCHER": "Animals, Butcher", "PET_GELD": "Animals, Geld", "PET_AVAILABLE": "Animals, Available for adoption",
    "ANIMAL_SELECT_TRAINER": "Animals, Select trainer", "ANIMAL_WAR_TRAINING": "Animals, War training",
    "ANIMAL_HUNTING_TRAINING": "Animals, Hunting training", "ANIMAL_ASSIGN_WORKER": "Animals, Assign worker",
    "KITCHEN_COOK": "Kitchen, Cook", "KITCHEN_BREW": "Kitchen, Brew",
    "JUSTICE_INTERROGATE": "Justice, Interrogate", "JUSTICE_CONVICT": "Justice, Convict",
    "ARENA_CREATE_CREATURE": "Arena: Create creature", "ARENA_CREATURE_RESET": "Arena: Creature, reset",
    "ARENA_FLUIDS": "Arena: Fluids", "ARENA_FLUIDS_WATER": "Arena: Fluids, water",
    "ARENA_FLUIDS_MAGMA": "Arena: Fluids, magma", "ARENA_FLUIDS_SNOW": "Arena: Fluids, snow",
    "ARENA_FLUIDS_MUD": "Arena: Fluids, mud", "ARENA_FLUIDS_REMOVE": "Arena: Fluids, remove",
    "ARENA_CREATE_TREE": "Arena: Create tree", "ARENA_WEATHER": "Arena: Weather",
    "ARENA_CONFLICT_STATE_1": "Arena: Conflict state down", "ARENA_CONFLICT_STATE_2": "Arena: Conflict state up",
    "ARENA_MORALE": "Arena: Morale",
    "UNITLIST_RECENTER_JOB": "Unit lists: Recenter on job", "UNITLIST_JOB_DETAILS": "Unit lists: Job details",
    "UNITLIST_SORT_NAME": "Unit lists: Sort by name", "UNITLIST_SORT_CAT": "Unit lists: Sort by category",
    "UNITLIST_SORT_PROF": "Unit lists: Sort by profession", "UNITLIST_SORT_JOB": "Unit lists: Sort by job",
    "UNITLIST_SORT_HAPPINESS": "Unit lists: Sort by happiness",
    "UNITLIST_SORT_SKILLS": "Unit list: Sort by skills", "UNITLIST_SPECIALIZE": "Unit list: Toggle specialization",
    "KEYBINDING_COMPLETE": "Complete Binding",
}
COMPASS = {"N": "north", "S": "south", "E": "east", "W": "west", "NW": "northwest", "NE": "northeast",
           "SW": "southwest", "SE": "southeast"}


def words(token):
    return token.replace("_", " ").lower()


def adventure_name(tok):
    t = tok
    for pre in ("ADV_", "A_", "CSHEET_"):
        if t.startswith(pre):
            if pre == "CSHEET_":
                return "Adventure: Character sheet, " + words(t[len(pre):])
            t = t[len(pre):]
            break
    parts = [COMPASS.get(p, p.lower()) for p in t.split("_")]
    text = " ".join(parts)
    return "Adventure: " + text[0].upper() + text[1:]


def display_name(kid, tok):
    if tok in FIXED_NAMES:
        return FIXED_NAMES[tok]
    if tok in OTHER_NAMES:
        return OTHER_NAMES[tok]
    if 29 <= kid <= 70:
        base = "Move keyboard cursor " if tok.startswith("KEYBOARD_") else "Move view/cursor "
        rest = tok[len("KEYBOARD_CURSOR_"):] if tok.startswith("KEYBOARD_") else tok[len("CURSOR_"):]
        suffix = ""
        for end, text in (("_Z_AUX", " (z), aux"), ("_Z_FAST", " (z), fast"), ("_Z", " (z)"), ("_FAST", ", fast")):
            if rest.endswith(end):
                rest, suffix = rest[: -len(end)], text
                break
        return base + DIR_WORDS[rest] + suffix
    if tok.startswith("SEC_OPTION"):
        return "Secondary Option " + tok[len("SEC_OPTION"):]
    if tok.startswith("OPTION"):
        return "Option " + tok[len("OPTION"):]
    if tok.startswith("CUSTOM_"):
        parts = tok[len("CUSTOM_"):].split("_")
        mods = []
        while len(parts) > 1 and parts[0] in ("SHIFT", "CTRL", "ALT"):
            mods.append(parts.pop(0))
        order = [m for m in ("CTRL", "SHIFT", "ALT") if m in mods]
        key = "_".join(parts)
        key = CUSTOM_KEY_WORDS.get(key, key)
        return "Custom: " + " + ".join([m.capitalize() for m in order] + [key])
    if 289 <= kid <= 484:
        return adventure_name(tok)
    if tok.startswith("HOTKEY_BUILDING_"):
        b = tok[len("HOTKEY_BUILDING_"):]
        if b in BUILDING_NAMES:
            return "Hotkey: Building, " + BUILDING_NAMES[b]
        prefix = ""
        for pre, text in SUBMENU_PREFIX:
            if b.startswith(pre):
                prefix, b = text, b[len(pre):]
                break
        parts = b.split("_")
        if b in REVERSED:
            parts.reverse()
        return "Hotkey: Building, " + prefix + " ".join(p.capitalize() for p in parts)
    if tok.startswith("D_HOTKEY"):
        return "Main: Hot Key " + tok[len("D_HOTKEY"):]
    if tok in MAIN_NAMES:
        return "Main: " + MAIN_NAMES[tok]
    if tok.startswith("DESIGNATE_"):
        d = tok[len("DESIGNATE_"):]
        return "Designate, " + DESIGNATE_NAMES.get(d, " ".join(p.capitalize() for p in d.split("_")))
    if tok.startswith("STRING_A"):
        return "String: Backspace" if tok == "STRING_A000" else "String: Character " + tok[len("STRING_A"):]
    raise SystemExit("no display name rule for " + tok)


def build_keys():
    keys = []
    last = -1
    for first, toks in GROUPS:
        if first <= last:
            raise SystemExit("group at %d overlaps" % first)
        for i, tok in enumerate(toks):
            keys.append((first + i, tok, display_name(first + i, tok)))
        last = first + len(toks) - 1
    ids = [k[0] for k in keys]
    toks = [k[1] for k in keys]
    assert len(keys) == 956, len(keys)
    assert ids[-1] == 962
    assert len(set(toks)) == len(toks)
    missing = sorted(set(range(963)) - set(ids))
    assert missing == [288, 485, 486, 587, 588, 589, 706], missing
    return keys


# ---------------------------------------------------------------------------
# Default bindings: token -> (repeat mode, [binding lines]). The binding lines are
# written as they appear in the file.

def sym(name, mods=0):
    return "[SYM:%d:%s]" % (mods, name)


def wheel(direction, mods=0):
    return "[MOUSEWHEEL:%d:%s]" % (mods, direction)


SHIFT, CTRL, ALT = 1, 2, 4
NUMPAD_DIR = {"UP": "Numpad 8", "DOWN": "Numpad 2", "LEFT": "Numpad 4", "RIGHT": "Numpad 6",
              "UPLEFT": "Numpad 7", "UPRIGHT": "Numpad 9", "DOWNLEFT": "Numpad 1", "DOWNRIGHT": "Numpad 3"}
ARROW_DIR = {"UP": "Up", "DOWN": "Down", "LEFT": "Left", "RIGHT": "Right",
             "UPLEFT": "Home", "UPRIGHT": "Page Up", "DOWNLEFT": "End", "DOWNRIGHT": "Page Down"}
COMPASS_NUMPAD = {"N": "Numpad 8", "S": "Numpad 2", "E": "Numpad 6", "W": "Numpad 4", "NW": "Numpad 7",
                  "NE": "Numpad 9", "SW": "Numpad 1", "SE": "Numpad 3"}
COMPASS_ARROW = {"N": "Up", "S": "Down", "E": "Right", "W": "Left"}
CUSTOM_SYM = {"UP": "Up", "DOWN": "Down", "LEFT": "Left", "RIGHT": "Right", "TAB": "Tab", "HOME": "Home",
              "END": "End", "PGUP": "Page Up", "PGDN": "Page Down", "INSERT": "Insert", "DELETE": "Delete",
              "ENTER": "Enter", "BACKSPACE": "Backspace", "SLASH": "Slash"}
SLOW, FAST, NOT = "REPEAT_SLOW", "REPEAT_FAST", "REPEAT_NOT"

# Characters a [KEY:] line can name: the keyboard table's characters and the
# upper-case letters (Shift and the letter).
KEY_CHARS = set([0, 8, 9, 13, 27] + list(range(32, 65)) + list(range(91, 123)) + list(range(65, 91)))


def default_bindings():
    b = {}

    def bind(tok, mode, *lines):
        b.setdefault(tok, [mode, []])
        b[tok][0] = mode
        b[tok][1].extend(lines)

    bind("SELECT", NOT, sym("Enter"), sym("Numpad Enter"))
    bind("SEC_SELECT", NOT, sym("Enter", SHIFT))
    bind("DESELECT", NOT, sym("Backspace", SHIFT))
    bind("SELECT_ALL", NOT, sym("a", CTRL))
    bind("LEAVESCREEN", NOT, sym("ESC"))
    bind("CLOSE_MEGA_ANNOUNCEMENT", NOT, sym("ESC"), sym("Enter"))
    bind("OPTIONS", NOT, sym("ESC"))
    bind("TOGGLE_FULLSCREEN", NOT, sym("F11"))
    bind("ZOOM_IN", SLOW, sym("Numpad Plus"), wheel("UP", CTRL))
    bind("ZOOM_OUT", SLOW, sym("Numpad Minus"), wheel("DOWN", CTRL))
    bind("FPS_UP", SLOW, sym("Equals", CTRL | ALT))
    bind("FPS_DOWN", SLOW, sym("Minus", CTRL | ALT))
    bind("CHANGETAB", NOT, sym("Tab"))
    bind("SEC_CHANGETAB", NOT, sym("Tab", SHIFT))
    for d, name in (("UP", "Up"), ("DOWN", "Down"), ("LEFT", "Left"), ("RIGHT", "Right"),
                    ("PAGEUP", "Page Up"), ("PAGEDOWN", "Page Down")):
        bind("STANDARDSCROLL_" + d, SLOW, sym(name))
    bind("CONTEXT_SCROLL_UP", FAST, wheel("UP"))
    bind("CONTEXT_SCROLL_DOWN", FAST, wheel("DOWN"))
    bind("CONTEXT_SCROLL_PAGEUP", FAST, wheel("UP", SHIFT))
    bind("CONTEXT_SCROLL_PAGEDOWN", FAST, wheel("DOWN", SHIFT))
    bind("SECONDSCROLL_UP", SLOW, sym("Minus"))
    bind("SECONDSCROLL_DOWN", SLOW, sym("Equals"))
    bind("SECONDSCROLL_PAGEUP", SLOW, sym("Minus", SHIFT))
    bind("SECONDSCROLL_PAGEDOWN", SLOW, sym("Equals", SHIFT))
    for prefix in ("CURSOR_", "KEYBOARD_CURSOR_"):
        for d in DIRS8:
            lines = [sym(NUMPAD_DIR[d])]
            if d in ("UP", "DOWN", "LEFT", "RIGHT"):
                lines.append(sym(ARROW_DIR[d]))
            bind(prefix + d, SLOW, *lines)
            bind(prefix + d + "_FAST", SLOW, *[l.replace("[SYM:0:", "[SYM:1:") for l in lines])
        bind(prefix + "UP_Z", SLOW, sym(",", SHIFT), sym("Numpad Divide"))
        bind(prefix + "DOWN_Z", SLOW, sym(".", SHIFT), sym("Numpad Multiply"))
        bind(prefix + "UP_Z_AUX", SLOW, wheel("UP", ALT))
        bind(prefix + "DOWN_Z_AUX", SLOW, wheel("DOWN", ALT))
    bind("CURSOR_UP_Z_FAST", SLOW, sym(",", SHIFT | CTRL))
    bind("CURSOR_DOWN_Z_FAST", SLOW, sym(".", SHIFT | CTRL))
    bind("ADV_VIEW_UP_Z", SLOW, sym("Up", CTRL))
    bind("ADV_VIEW_DOWN_Z", SLOW, sym("Down", CTRL))
    bind("ADV_VIEW_UP_Z_FAST", SLOW, sym("Up", CTRL | SHIFT))
    bind("ADV_VIEW_DOWN_Z_FAST", SLOW, sym("Down", CTRL | SHIFT))
    bind("MENU_CONFIRM", NOT, sym("Enter"))
    bind("MACRO_BREAK", NOT, sym("b", CTRL | ALT))
    bind("RECORD_MACRO", NOT, sym("r", CTRL))
    bind("PLAY_MACRO", NOT, sym("p", CTRL))
    bind("SAVE_MACRO", NOT, sym("s", CTRL | ALT))
    bind("LOAD_MACRO", NOT, sym("l", CTRL | ALT))
    bind("PREFIX", NOT, sym("Backquote"))
    digits = [str(n) for n in range(1, 10)] + ["0"]
    for n in range(1, 11):
        bind("OPTION%d" % n, NOT, sym(digits[n - 1]))
        bind("OPTION%d" % (n + 10), NOT, sym(digits[n - 1], SHIFT))
        bind("SEC_OPTION%d" % n, NOT, sym("F%d" % n))
        bind("SEC_OPTION%d" % (n + 10), NOT, sym("F%d" % n, SHIFT))

    # The custom keys name plain keys, so each is bound to exactly what it says.
    for c in LETTERS:
        low = c.lower()
        bind("CUSTOM_" + c, NOT, sym(low))
        bind("CUSTOM_SHIFT_" + c, NOT, sym(low, SHIFT))
        bind("CUSTOM_CTRL_" + c, NOT, sym(low, CTRL))
        bind("CUSTOM_ALT_" + c, NOT, sym(low, ALT))
    nav_mode = lambda k: SLOW if k in ("UP", "DOWN", "LEFT", "RIGHT", "PGUP", "PGDN") else NOT
    for k in NAV:
        bind("CUSTOM_" + k, nav_mode(k), sym(CUSTOM_SYM[k]))
    for k in NAV_MOD:
        bind("CUSTOM_SHIFT_" + k, nav_mode(k), sym(CUSTOM_SYM[k], SHIFT))
        bind("CUSTOM_CTRL_" + k, nav_mode(k), sym(CUSTOM_SYM[k], CTRL))
    bind("CUSTOM_CTRL_SLASH", NOT, sym("Slash", CTRL))
    for d in range(10):
        bind("CUSTOM_CTRL_%d" % d, NOT, sym(str(d), CTRL))
        bind("CUSTOM_ALT_%d" % d, NOT, sym(str(d), ALT))
    for d in ("UP", "DOWN", "LEFT", "RIGHT"):
        bind("CUSTOM_CTRL_SHIFT_" + d, SLOW, sym(CUSTOM_SYM[d], CTRL | SHIFT))

    # Adventure mode.
    for c, pad in COMPASS_NUMPAD.items():
        lines = [sym(pad)] + ([sym(COMPASS_ARROW[c])] if c in COMPASS_ARROW else [])
        bind("A_MOVE_" + c, SLOW, *lines)
        bind("A_CARE_MOVE_" + c, SLOW, *[l.replace("[SYM:0:", "[SYM:4:") for l in lines])
        bind("A_MOVE_%s_UP" % c, SLOW, sym(pad, CTRL))
        bind("A_MOVE_%s_DOWN" % c, SLOW, sym(pad, CTRL | SHIFT))
    bind("A_MOVE_SAME_SQUARE", SLOW, sym("Numpad 5"))
    bind("A_CARE_MOVE_UPDOWN", SLOW, sym("Numpad 5", ALT))
    bind("A_MOVE_UP", SLOW, sym(",", SHIFT))
    bind("A_MOVE_DOWN", SLOW, sym(".", SHIFT))
    bind("A_MOVE_UP_AUX", SLOW, sym("Numpad Divide"))
    bind("A_MOVE_DOWN_AUX", SLOW, sym("Numpad Multiply"))
    bind("A_RETURN_TO_ARENA", NOT, sym("r", SHIFT | CTRL))
    adv_letters = {
        "A_COMBAT_ATTACK": "a", "A_COMBAT_DODGE": "d", "A_COMBAT_CHARGEDEF": "c", "A_STATUS": "z",
        "A_STATUS_WRESTLE": "w", "A_STATUS_CUSTOMIZE": "y", "A_STATUS_KILLS": "k", "A_STATUS_HEALTH": "h",
        "A_STATUS_ATT_SKILL": "s", "A_STATUS_DESC": "d", "A_CLEAR_ANNOUNCEMENTS": "Space",
        "A_SLEEP": "Z", "A_SLEEP_SLEEP": "s", "A_SLEEP_WAIT": "w", "A_SLEEP_DAWN": "d",
        "A_WAIT": ".", "A_SHORT_WAIT": ",", "A_ATTACK": "A", "A_WRESTLE": "W", "A_ATTACK_CONFIRM": "Enter",
        "QUICK_ATTACK": "q", "HEAVY_ATTACK": "h", "WILD_ATTACK": "w", "PRECISE_ATTACK": "p",
        "CHARGE_ATTACK": "c", "MULTI_ATTACK": "m",
        "A_LOOK": "l", "A_SEARCH": "s", "A_NOCK": "n", "A_ODOR": "o", "A_DISPLAY_ODOR": "O",
        "A_YIELD": "y", "A_DISPLAY_TRACKS": "K", "A_FRESHEST_TRACK": "t", "A_INV_DRAW_WEAPON": "d",
        "A_JUMP": "j", "A_HOLD": "h", "A_TALK": "k", "A_PERFORM": "P", "A_INTERACT": "I",
        "A_ACTION": "x", "A_ABILITY": "B", "A_CONSTRUCTION": "C",
        "A_COMPOSE_FILTER": "f", "A_INV_LOOK": "i", "A_INV_REMOVE": "r", "A_INV_WEAR": "w",
        "A_INV_EATDRINK": "e", "A_INV_PUTIN": "p", "A_INV_DROP": "D", "A_GROUND": "g", "A_THROW": "v",
        "A_SHOOT": "f", "A_ANNOUNCEMENTS": "a", "A_COMBAT": "c", "A_TACTICAL_SETTINGS": "M",
        "A_MOVEMENT": "m", "A_MOVEMENT_SWIM": "w", "A_SNEAK": "S", "A_SPEED_SNEAK": "N", "A_CENTER": "Tab",
        "A_COMPANIONS": "b", "A_BUILDING": "u", "A_TRAVEL": "T", "A_TRAVEL_SLEEP": "z", "A_TRAVEL_MAP": "m",
        "A_TRAVEL_HIDE_INSTRUCTIONS": "h", "A_DATE": "E", "A_WEATHER": "V", "A_TEMPERATURE": "H",
        "A_STANCE": "Y", "A_END_TRAVEL": "T", "A_TRAVEL_CLOUDS": "c", "A_LOG": "L", "A_TRAVEL_LOG": "L",
        "A_LOG_SORT": "o", "A_LOG_PIN": "n", "A_LOG_FILTER": "f", "A_LOG_ZOOM_CURRENT_LOCATION": "z",
        "A_LOG_ZOOM_SELECTED": "Z", "A_LOG_LINE": "l", "A_LOG_MAP": "m",
        "A_BARTER_VIEW": "v", "A_BARTER_CURRENCY_1": "c", "A_BARTER_CURRENCY_2": "C", "A_BARTER_TRADE": "t",
        "A_BARTER_SHOW": "s",
        "CSHEET_BACKGROUND": "b", "CSHEET_NEW_CHARACTER": "n", "CSHEET_SKILLS": "s", "CSHEET_APPEARANCE": "a",
        "CSHEET_PERSONALITY": "p", "CSHEET_EQUIPMENT": "e", "CSHEET_PETS": "t",
        "CSHEET_RANDOMIZE_BACKGROUND": "r", "CSHEET_SELECT_BACKGROUND_OPTION": "Enter",
        "CSHEET_NEW_ITEM": "n", "CSHEET_NAME_PET": "N", "CSHEET_REMOVE_PET": "x", "CSHEET_ADD_PET": "+",
        "A_ENTER_NAME": "n", "A_CUST_NAME": "N", "A_RANDOM_NAME": "r", "A_RANDOM_APPEARANCE": "a",
        "A_RANDOM_APPEARANCE_FULL": "A", "A_RANDOM_PERSONALITY": "p", "A_CUSTOM_PERSONALITY": "P",
        "A_CHANGE_DREAM": "d", "A_CHANGE_GENDER": "g",
        "A_ASSUME_IDENTITY_NEW": "n", "A_ASSUME_IDENTITY_NONE": "x", "A_ASSUME_IDENTITY_NAME": "a",
        "A_ASSUME_IDENTITY_ORIGIN": "o", "A_ASSUME_IDENTITY_PROFESSION": "p", "A_ASSUME_IDENTITY_WORSHIP": "w",
        "A_ACTION_CREATE": "c", "A_ACTION_BUTCHER": "b", "A_ACTION_ABILITY": "a", "A_ACTION_POWER": "p",
        "A_ACTION_COMPOSE": "o", "A_ACTION_WRITE": "w",
        "ADV_CONSTRUCTION_ZONE_NEW": "n", "ADV_CONSTRUCTION_ZONE_EDIT": "e", "ADV_CONSTRUCTION_ZONE_ASSIGN": "a",
        "ADV_CONSTRUCTION_ZONE_DELETE": "x", "ADV_CONSTRUCTION_ZONE_RECT": "r", "ADV_CONSTRUCTION_ZONE_FLOW": "f",
        "ADV_CONSTRUCTION_ZONE_REMOVE_RECT": "R", "ADV_CONSTRUCTION_STAIR_UPDOWN": "u",
        "ADV_CONSTRUCTION_REMOVE_PLANS": "p", "ADV_CONSTRUCTION_REMOVE_EXISTING": "d",
        "ADV_CONSTRUCTION_MATERIAL": "m", "ADV_CONSTRUCTION_CONSTRUCTION": "c", "ADV_CONSTRUCTION_BUILDING": "b",
        "ADV_CONSTRUCTION_ZONE": "z", "ADV_CONSTRUCTION_WORK_MENU": "w", "ADV_CONSTRUCTION_NAME_SITE": "N",
        "ADV_CONSTRUCTION_YOU_WORK": "y", "ADV_CONSTRUCTION_START": "s",
        "A_LOG_ENTITIES": "e", "A_LOG_SITES": "s", "A_LOG_SUBREGIONS": "r", "A_LOG_FEATURE_LAYERS": "u",
        "A_LOG_PEOPLE": "p", "A_LOG_AGREEMENTS": "g", "A_LOG_EVENTS": "v", "A_LOG_BESTIARY": "b",
        "A_LOG_ARTIFACTS": "a", "A_LOG_INTRIGUE": "i",
    }
    for tok, key in adv_letters.items():
        bind(tok, NOT, key_line(key))
    for tok, name, mode in (("CSHEET_WORSHIP_UP", "Up", SLOW), ("CSHEET_WORSHIP_DOWN", "Down", SLOW),
                            ("CSHEET_QUALITY_UP", "Right", SLOW), ("CSHEET_QUALITY_DOWN", "Left", SLOW),
                            ("ADVENTURE_LIST_SCROLL_UP", "Up", SLOW), ("ADVENTURE_LIST_SCROLL_DOWN", "Down", SLOW),
                            ("ADVENTURE_LIST_SCROLL_PAGEUP", "Page Up", SLOW),
                            ("ADVENTURE_LIST_SCROLL_PAGEDOWN", "Page Down", SLOW)):
        bind(tok, mode, sym(name))

    # Keepstead main screen.
    bind("D_ONESTEP", NOT, sym(".", CTRL))
    bind("D_PAUSE", NOT, sym("Space"))
    bind("D_HOT_KEYS", NOT, sym("h", SHIFT | CTRL))
    for n in range(1, 17):
        bind("D_HOTKEY%d" % n, NOT, sym("F%d" % ((n - 1) % 8 + 1), CTRL if n <= 8 else CTRL | SHIFT))
    main_letters = {
        "D_TOGGLE_RAMP_INDICATORS": ("r", ALT), "D_TOGGLE_FLUID_NUMBERS": ("f", ALT),
        "D_DESIGNATE_DIG": ("d", 0), "D_DESIGNATE_CHOP": ("t", 0), "D_DESIGNATE_GATHER": ("g", 0),
        "D_DESIGNATE_SMOOTH": ("s", 0), "D_DESIGNATE_ITEMS": ("i", 0), "D_DESIGNATE_TRAFFIC": ("o", 0),
        "D_DESIGNATE_ERASE": ("x", 0),
        "D_BUILDING": ("b", 0), "D_STOCKPILES": ("p", 0), "D_CIVZONE": ("z", 0), "D_BURROWS": ("w", 0),
        "D_HAULING": ("h", 0), "D_UNITLIST": ("u", 0), "D_JOBLIST": ("j", 0), "D_LOCATIONS": ("l", 0),
        "D_LABOR": ("y", 0), "D_ORDERS": ("o", SHIFT), "D_NOBLES": ("n", 0), "D_ARTLIST": ("a", SHIFT),
        "D_SQUADS": ("q", 0), "D_WORLD": ("c", 0), "D_JUSTICE": ("j", SHIFT), "D_STOCKS": ("k", 0),
        "D_ANNOUNCE": ("r", 0),
        "RECENTER": ("c", CTRL), "OPEN_SHEET": ("v", 0), "FILTER": ("f", CTRL),
        "UNITLIST_RECENTER_JOB": ("c", SHIFT), "UNITLIST_JOB_DETAILS": ("j", CTRL),
        "UNITLIST_SORT_NAME": ("n", SHIFT), "UNITLIST_SORT_CAT": ("c", SHIFT | ALT),
        "UNITLIST_SORT_PROF": ("p", SHIFT), "UNITLIST_SORT_JOB": ("j", SHIFT | ALT),
        "UNITLIST_SORT_HAPPINESS": ("h", SHIFT), "UNITLIST_SORT_SKILLS": ("s", SHIFT),
        "UNITLIST_SPECIALIZE": ("l", SHIFT),
    }
    for tok, (key, mods) in main_letters.items():
        bind(tok, NOT, sym(key, mods))
    designate_letters = {
        "DIG": "d", "STAIR_UPDOWN": "i", "RAMP": "r", "CHANNEL": "h", "DIG_REMOVE_STAIRS_RAMPS": "z",
        "RECTANGLE": "t", "FREE_DRAW": "f", "TOGGLE_ADVANCED_OPTIONS": "a", "MINE_MODE_ALL": "m",
        "MINE_MODE_AUTO": "u", "MINE_MODE_ORE_GEM": "o", "MINE_MODE_GEM": "g", "PRIORITY_UP": "Equals",
        "PRIORITY_DOWN": "Minus", "TOGGLE_MARKER": "b", "MARKER_TO_STANDARD": "n", "STANDARD_TO_MARKER": "v",
        "CHOP": "t", "PLANTS": "p", "SMOOTH": "s", "ENGRAVE": "e", "TRACK": "k", "FORTIFY": "f",
        "CLAIM": "c", "UNCLAIM": "x", "MELT": "m", "NO_MELT": "M", "DUMP": "d", "NO_DUMP": "D",
        "HIDE": "h", "NO_HIDE": "H", "TRAFFIC_HIGH": "h", "TRAFFIC_NORMAL": "n", "TRAFFIC_LOW": "l",
        "TRAFFIC_RESTRICTED": "r",
    }
    for d, key in designate_letters.items():
        bind("DESIGNATE_" + d, NOT, key_line(key))
    other = {
        "PET_BUTCHER": "b", "PET_GELD": "g", "PET_AVAILABLE": "a", "ANIMAL_SELECT_TRAINER": "t",
        "ANIMAL_WAR_TRAINING": "w", "ANIMAL_HUNTING_TRAINING": "h", "ANIMAL_ASSIGN_WORKER": "s",
        "KITCHEN_COOK": "c", "KITCHEN_BREW": "b", "JUSTICE_INTERROGATE": "i", "JUSTICE_CONVICT": "c",
        "ARENA_CREATE_CREATURE": "c", "ARENA_CREATURE_RESET": "r", "ARENA_FLUIDS": "f",
        "ARENA_FLUIDS_WATER": "w", "ARENA_FLUIDS_MAGMA": "m", "ARENA_FLUIDS_SNOW": "s",
        "ARENA_FLUIDS_MUD": "u", "ARENA_FLUIDS_REMOVE": "x", "ARENA_CREATE_TREE": "t",
        "ARENA_WEATHER": "W", "ARENA_CONFLICT_STATE_1": "Minus", "ARENA_CONFLICT_STATE_2": "Equals",
        "ARENA_MORALE": "M",
    }
    for tok, key in other.items():
        bind(tok, NOT, key_line(key))

    # Building placement hot keys: the top menu and each sub-menu get letters of
    # their own; the same letter may serve in two menus, as only one is open at a time.
    menus = {}
    for bname in BUILDINGS:
        menu = ""
        for pre, _ in SUBMENU_PREFIX:
            if bname.startswith(pre):
                menu = pre
                break
        if bname in ("WORKSHOPS_CLOTHING_LEATHER", "FARMING"):
            menu = "WORKSHOP_"
        menus.setdefault(menu, []).append(bname)
    for menu, names in menus.items():
        used = set()
        for bname in names:
            stem = bname[len(menu):] if menu and bname.startswith(menu) else bname
            key = None
            for ch in stem.lower().replace("_", "") + "abcdefghijklmnopqrstuvwxyz":
                if ch.isalpha() and ch not in used:
                    key = ch
                    break
            if key is None:
                for ch in "abcdefghijklmnopqrstuvwxyz":
                    if ch.upper() not in used:
                        key = ch.upper()
                        break
            used.add(key)
            bind("HOTKEY_BUILDING_" + bname, NOT, key_line(key))

    # Typed characters, as far as the keyboard tables can name them.
    bind("STRING_A000", SLOW, sym("Backspace"))
    for c in range(1, 256):
        if c == 127 or c not in KEY_CHARS or c in (8, 13, 27):
            continue
        bind("STRING_A%03d" % c, SLOW, sym("Tab") if c == 9 else "[KEY:%s]" % chr(c))
    return b


def key_line(key):
    """A binding line for a one-character key (upper case means Shift) or a key name."""
    if len(key) == 1 and key.isalpha():
        return sym(key.lower(), SHIFT if key.isupper() else 0)
    if len(key) == 1:
        return "[KEY:%s]" % key
    return sym(key)


HEADER = """\
Default key bindings. The player's own bindings are kept in prefs/interface.txt,
which is read first: any interface key bound there keeps those bindings, and
this file supplies the rest.

Each [BIND:<interface key>:<repeat>] line is followed by the inputs bound to it:
  [SYM:<modifiers>:<key name>]     a keyboard key; modifiers 1 Shift, 2 Ctrl, 4 Alt, added
  [KEY:<character>]                a keyboard key by the character it types
  [BUTTON:<modifiers>:<number>]    an extra mouse button
  [MOUSEWHEEL:<modifiers>:UP|DOWN] the mouse wheel
Repeat is REPEAT_NOT (once per press), REPEAT_SLOW (repeats after a pause) or
REPEAT_FAST (repeats at once).

Generated by tools/gen_interface.py.
"""


def write_if_changed(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    old = None
    if os.path.exists(full):
        with open(full, encoding="utf-8", newline="") as f:
            old = f.read()
    if old != text:
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        print("wrote", path)


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    keys = build_keys()
    ids = ["#pragma once", "// Named interface key ids, one per token. Generated by tools/gen_interface.py.",
           "#include <cstdint>", "", "namespace interface_key {", "enum : int32_t {"]
    for kid, tok, _ in keys:
        ids.append("    %s = %d," % (tok, kid))
    ids += ["};", "}  // namespace interface_key", ""]
    write_if_changed("src/input/interface_key_ids.h", "\n".join(ids))

    rows = ["// Every interface key with its token and display name, in id order.",
            "// Generated by tools/gen_interface.py.",
            '#include "input/interface_key_list.h"', "",
            "const interface_key_row interface_key_rows[] = {"]
    for kid, tok, name in keys:
        rows.append("    {%d, %s, %s}," % (kid, c_string(tok), c_string(name)))
    rows += ["};", "", "const std::size_t interface_key_row_count = sizeof(interface_key_rows) / sizeof(interface_key_rows[0]);", ""]
    write_if_changed("src/input/interface_key_list.cpp", "\n".join(rows))

    binds = default_bindings()
    known = {tok for _, tok, _ in keys}
    unknown = sorted(set(binds) - known)
    if unknown:
        raise SystemExit("default bindings name unknown keys: %s" % unknown)
    out = [HEADER, "[VERSION:1]", ""]
    for kid, tok, _ in keys:
        if tok not in binds:
            continue
        mode, lines = binds[tok]
        out.append("[BIND:%s:%s]" % (tok, mode))
        out.extend(lines)
    write_if_changed("data/init/interface.txt", "\n".join(out) + "\n")

    body = "\n".join(out[1:]) + "\n"
    if ')BINDINGS"' in body:
        raise SystemExit("the bindings text would end the raw string early")
    shipped = ["// The shipped default bindings, the text of data/init/interface.txt without",
               "// its opening comment, for when that file is missing or damaged.",
               "// Generated by tools/gen_interface.py.",
               '#include "input/enabler_input.h"', "",
               'const char *const SHIPPED_BINDINGS_TEXT = R"BINDINGS(' + body + ')BINDINGS";', ""]
    write_if_changed("src/input/shipped_bindings.cpp", "\n".join(shipped))


if __name__ == "__main__":
    sys.exit(main())
