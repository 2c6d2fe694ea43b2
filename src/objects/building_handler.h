#pragma once
// building_handlerst: the world's buildings: every building sorted by id and
// the per-kind lists (each sorted by id, owning nothing) that let a query walk
// one kind instead of every building.

#include <cstdint>
#include <vector>

class compressed_filest;
struct buildingst;
struct building_civzonest;
struct building_trapst;
struct building_workshopst;

enum building_list : int32_t {
  BUILDING_LIST_IN_PLAY = 0,
  BUILDING_LIST_STOCKPILE = 1,
  BUILDING_LIST_ACTIVITY_ZONE = 2,
  BUILDING_LIST_ACTIVITY_ZONE_KEEPSTEAD_TYPE = 3,
  BUILDING_LIST_ZONE_TYPE_0 = 4,  // zone type t is list 4 + t
  BUILDING_LIST_LOCATION_ZONE = 102,
  BUILDING_LIST_ACTUAL = 103,
  BUILDING_LIST_MACHINE_COMPONENT = 104,
  BUILDING_LIST_BOX_OR_CABINET = 105,
  BUILDING_LIST_STORAGE_FURNITURE = 106,
  BUILDING_LIST_STORAGE_FURNITURE_OR_BED = 107,
  BUILDING_LIST_BED_OR_TRACTION_BENCH = 108,
  BUILDING_LIST_BOX = 109,
  BUILDING_LIST_CABINET = 110,
  BUILDING_LIST_TRAP = 111,
  BUILDING_LIST_DOOR = 112,
  BUILDING_LIST_FLOODGATE = 113,
  BUILDING_LIST_HATCH = 114,
  BUILDING_LIST_GRATE_WALL = 115,
  BUILDING_LIST_GRATE_FLOOR = 116,
  BUILDING_LIST_BARS_VERTICAL = 117,
  BUILDING_LIST_BARS_FLOOR = 118,
  BUILDING_LIST_WINDOW = 119,
  BUILDING_LIST_WELL = 120,
  BUILDING_LIST_TABLE = 121,
  BUILDING_LIST_BRIDGE = 122,
  BUILDING_LIST_CHAIR = 123,
  BUILDING_LIST_TRADE_DEPOT = 124,
  BUILDING_LIST_NEST = 125,
  BUILDING_LIST_NEST_BOX = 126,
  BUILDING_LIST_BOOKCASE = 127,
  BUILDING_LIST_DISPLAY_FURNITURE = 128,
  BUILDING_LIST_HIVE = 129,
  BUILDING_LIST_WAGON = 130,
  BUILDING_LIST_SHOP = 131,
  BUILDING_LIST_BED = 132,
  BUILDING_LIST_TRACTION_BENCH = 133,
  BUILDING_LIST_ROAD = 134,
  BUILDING_LIST_FARM_PLOT = 135,
  BUILDING_LIST_GEAR_ASSEMBLY = 136,
  BUILDING_LIST_ROLLERS = 137,
  BUILDING_LIST_AXLE_HORIZONTAL = 138,
  BUILDING_LIST_AXLE_VERTICAL = 139,
  BUILDING_LIST_SUPPORT = 140,
  BUILDING_LIST_ARCHERY_TARGET = 141,
  BUILDING_LIST_SCREW_PUMP = 142,
  BUILDING_LIST_WATER_WHEEL = 143,
  BUILDING_LIST_WINDMILL = 144,
  BUILDING_LIST_CHAIN = 145,
  BUILDING_LIST_CAGE = 146,
  BUILDING_LIST_STATUE = 147,
  BUILDING_LIST_SLAB = 148,
  BUILDING_LIST_COFFIN = 149,
  BUILDING_LIST_WEAPON_RACK = 150,
  BUILDING_LIST_ARMOR_STAND = 151,
  BUILDING_LIST_FURNACE_ANY = 152,
  BUILDING_LIST_FURNACE_WOOD = 153,
  BUILDING_LIST_FURNACE_SMELTER = 154,
  BUILDING_LIST_FURNACE_MAGMA_SMELTER = 155,
  BUILDING_LIST_FURNACE_KILN = 156,
  BUILDING_LIST_FURNACE_GLASS = 157,
  BUILDING_LIST_FURNACE_CUSTOM = 158,
  BUILDING_LIST_WORKSHOP_ANY = 159,
  BUILDING_LIST_WORKSHOP_BUTCHER = 160,
  BUILDING_LIST_WORKSHOP_STONEWORKER = 161,
  BUILDING_LIST_WORKSHOP_VERMIN_CATCHER = 162,
  BUILDING_LIST_WORKSHOP_FISHERY = 163,
  BUILDING_LIST_WORKSHOP_JEWELER = 164,
  BUILDING_LIST_WORKSHOP_LOOM = 165,
  BUILDING_LIST_WORKSHOP_TANNER = 166,
  BUILDING_LIST_WORKSHOP_DYER = 167,
  BUILDING_LIST_WORKSHOP_MILL = 168,
  BUILDING_LIST_WORKSHOP_QUERN = 169,
  BUILDING_LIST_WORKSHOP_TOOL = 170,
  BUILDING_LIST_WORKSHOP_MILLSTONE = 171,
  BUILDING_LIST_WORKSHOP_KITCHEN = 172,
  BUILDING_LIST_WORKSHOP_STILL = 173,
  BUILDING_LIST_WORKSHOP_FARMER = 174,
  BUILDING_LIST_WORKSHOP_ASHERY = 175,
  BUILDING_LIST_WORKSHOP_CARPENTER = 176,
  BUILDING_LIST_WORKSHOP_CRAFTSMAN = 177,
  BUILDING_LIST_WORKSHOP_MECHANIC = 178,
  BUILDING_LIST_WORKSHOP_SIEGE = 179,
  BUILDING_LIST_WORKSHOP_CLOTHIER = 180,
  BUILDING_LIST_WORKSHOP_LEATHER = 181,
  BUILDING_LIST_WORKSHOP_BOWYER = 182,
  BUILDING_LIST_WORKSHOP_MAGMA_FORGE = 183,
  BUILDING_LIST_WORKSHOP_FORGE = 184,
  BUILDING_LIST_WORKSHOP_CUSTOM = 185,
  BUILDING_LIST_WEAPON = 186,
  BUILDING_LIST_INSTRUMENT = 187,
  BUILDING_LIST_OFFERING_PLACE = 188,
  BUILDING_LIST_FILE_BATCH = 189,
  BUILDING_LIST_COUNT = 190,
};

struct building_handlerst {
  std::vector<buildingst *> all;  // owned, sorted by id
  std::vector<buildingst *> lists[BUILDING_LIST_COUNT];
  bool check_bridges = true;
  bool check_machines = true;

  building_handlerst() = default;
  ~building_handlerst();
  building_handlerst(const building_handlerst &) = delete;
  building_handlerst &operator=(const building_handlerst &) = delete;

  // Deletes every building, last first.
  void clear();
  // Puts a building into the list of all and into one kind list, by id.
  void add(buildingst *building, building_list kind);

  // Whether a closed hatch, closed floor bars or a closed floor grate has its
  // centre on the tile (each list searched from the last).
  bool closed_hatch_at(int32_t x, int32_t y, int32_t z) const;
  bool closed_floor_bars_at(int32_t x, int32_t y, int32_t z) const;
  bool closed_floor_grate_at(int32_t x, int32_t y, int32_t z) const;
  // Whether a complete window has its centre on the tile.
  bool window_at(int32_t x, int32_t y, int32_t z) const;
};

// The closed building of the list whose centre is the tile, searched from the
// last entry; null when there is none.
buildingst *closed_building_centred_on(const std::vector<buildingst *> &list, int32_t x, int32_t y, int32_t z);

// Takes a removed building out of every list of the world and deletes it.
void discard_building(buildingst *building);

// Stamps every tile a wagon can drive to from a finished trade depot (not one
// whose first item is forbidden): the centres carry the flood's generation
// (the short-flood counter afterwards), each further ring one more.
void evaluate_depot_caravan_access();

// A new building of the type (0..54), made for play: it has the next building
// id and is in the world's list of all buildings. Null for any other type.
buildingst *building_handlerst_create_building(int16_t type);
// A zone, trap or workshop made for play as the factory makes it, for the code
// that realizes sites.
building_civzonest *new_building_civzone();
building_trapst *new_building_trap();
building_workshopst *new_building_workshop();
// Reads an int32 type and answers a new, unregistered building of it (no id,
// in no list); null for a type outside 0..54, the stream then failed with a
// line naming the number.
buildingst *create_building_for_load(compressed_filest &file);
// The class name of the type ("building_bedst"); empty outside 0..54.
const char *building_class_name(int16_t type);
// The building with the id; null for -1, an empty list or an absent id.
buildingst *find_building(int32_t id);

// Marks every tile that a room-like zone covers and flags the zones that
// share floor with another (flag bit 2); doors' centre tiles belong to no room.
void rebuild_room_sharing();
