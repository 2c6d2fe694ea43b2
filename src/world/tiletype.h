#pragma once
// The tile-type classification: every tile of the local map carries a 16-bit
// tile type (codes 0 to 694). What a code is (floor, wall, stairs, ramp,
// track, tree ...) and which material family it draws from are given only by
// the layout of the enumeration, so every question about a code is a fixed
// set test. The sets live in one table of class bits per code; a code outside
// 0..694 (a negative 16-bit value included) belongs to no class.

#include <array>
#include <cstdint>

inline constexpr int32_t TILETYPE_COUNT = 695;

// Tile types named by the map code.
enum : int16_t {
  TILETYPE_NONE = 0,
  TILETYPE_RAMP_TOP = 1,
  TILETYPE_MURKY_POOL = 2,
  TILETYPE_MURKY_POOL_SLOPE = 3,
  TILETYPE_CHASM = 35,
  TILETYPE_OPEN_SPACE = 32,
  TILETYPE_SHRUB = 34,
  TILETYPE_GLOWING_PIT = 42,
  TILETYPE_CAMPFIRE_ASHES = 67,
  TILETYPE_LAYER_ROUGH_WALL = 215,
  TILETYPE_ASHES_1 = 238,
  TILETYPE_PLAIN_ICE_1 = 254,
  TILETYPE_PLAIN_ICE_2 = 255,
  TILETYPE_PLAIN_ICE_3 = 256,
  TILETYPE_FURROWED_SOIL = 257,
  TILETYPE_ICE_OVER_OPEN = 258,
  TILETYPE_SEMI_MOLTEN_ROCK = 259,
  TILETYPE_LAVA_FLOW = 260,
  TILETYPE_SOIL_WALL = 261,
  TILETYPE_GLOWING_FLOOR = 263,
  TILETYPE_MAGMA_ROUGH_WALL = 327,
  TILETYPE_MAGMA_FLOOR_1 = 336,
  TILETYPE_LAYER_FLOOR_1 = 332,
  TILETYPE_FEATURE_FLOOR_1 = 340,
  TILETYPE_SOIL_FLOOR_1 = 348,
  TILETYPE_ICE_ROUGH_WALL = 360,
  // Eight of each, by flow: north, south, east, west, north-west, north-east,
  // south-west, south-east.
  TILETYPE_RIVER_BED_FIRST = 361,
  TILETYPE_BROOK_BED_FIRST = 369,
  TILETYPE_RIVER_SLOPE_FIRST = 465,
  TILETYPE_SHRUB_2 = 389,
  TILETYPE_VEIN_WALL = 436,
  TILETYPE_MINERAL_FLOOR_1 = 437,
  TILETYPE_CONSTRUCTED_FLOOR_TOP = 489,
  TILETYPE_CONSTRUCTED_PILLAR = 491,
  TILETYPE_FIRST_TRACK = 515,
};

// Class bits of the table; one predicate each below. The sets are those of
// the enumeration's layout (see tiletype.cpp for the lists).
enum tiletype_class : int32_t {
  TTC_FAMILY_A,            // layer stone
  TTC_FAMILY_B,            // magma stone
  TTC_FAMILY_C,            // feature stone
  TTC_FAMILY_D,            // mineral vein, else layer stone
  TTC_ICE,                 // frozen liquid
  TTC_CONSTRUCTION,
  TTC_WALL,
  TTC_NATURAL_WALL,
  TTC_COLUMN_CLASS,        // the three rough-hewn walls of the stone families
  TTC_ROUGH_WALL_SINGLE,
  TTC_ROUGH_WALL_SINGLE_OR_ICE,
  TTC_FORTIFICATION,
  TTC_NATURAL_FORTIFICATION,
  TTC_STONE_PILLAR,
  TTC_NATURAL_PILLAR,
  TTC_SOLID,
  TTC_STAIR,
  TTC_UP_DOWN_STAIR,
  TTC_UP_STAIR,
  TTC_DOWN_STAIR,
  TTC_NATURAL_STAIR,
  TTC_FAMILY_E,            // ramps and sloped tiles
  TTC_MATERIAL_RAMP,
  TTC_OPEN_SPACE,
  TTC_FAMILY_F,            // a floor surface to stand on
  TTC_SMOOTH_FLOOR,
  TTC_SMOOTH_OR_BUILT_FLOOR,
  TTC_CAVERN_FLOOR,
  TTC_SOIL_FLOOR,
  TTC_GRASS,
  TTC_PEBBLES,
  TTC_BOULDER,
  TTC_PLAIN_ICE,
  TTC_BROOK_BED,
  TTC_SAPLING,
  TTC_SPECIAL_PAIR,        // shrubs
  TTC_TREE,
  TTC_TREE_B,
  TTC_TREE_SUBCLASS,
  TTC_VEGETATION,
  TTC_WALL_LIKE,           // the position test tile_is_wall_like_at
  // Sets of the block operations.
  TTC_WALKABLE,            // walkable without a building
  TTC_ADMITS_LIQUID,
  TTC_SUPPORTING,          // support class 0
  TTC_NO_FLOOR,            // support class -1
  TTC_PASS_WITH_STAIRS,    // vertical passage when stairs count as open
  TTC_FREEZES_TO_PLAIN_ICE,
  TTC_IGNITES_HOT,         // catches fire above 10907
  TTC_IGNITES_WARM,        // above 10657
  TTC_IGNITES_AT_ONCE,     // above 10507
  TTC_BURNS_TO_ASH,        // vegetation that magma turns to ash
  TTC_DIG_SOLID,           // solid tiles that count as wall-like for digging
  TTC_DIG_STAIR,           // natural tiles with stairs leading up, wall-like for removal
  TTC_NATURAL_SOLID,       // natural walls, pillars and columns
  TTC_OPEN_CLASS,          // the shapes a creature or a current can enter
  TTC_CLASS_A_EXCLUDED,    // the codes 1..694 that tiletype_is_class_a refuses
  TTC_CLASS_B,
  TTC_CLASS_C,
  TTC_WATER_FEATURE,       // pools, waterfalls, river sources, river and brook tiles
  TTC_SOIL_WALL,
  TTC_AQUIFER_WALL_LIKE,   // natural walls, pillar-like tiles and soil walls
  TTC_CLASS_COUNT,
};
static_assert(TTC_CLASS_COUNT <= 64);

extern const std::array<uint64_t, TILETYPE_COUNT> tiletype_class_table;

inline bool tiletype_in_class(int32_t tiletype, tiletype_class cls)
{
  return (uint32_t)tiletype < (uint32_t)TILETYPE_COUNT && ((tiletype_class_table[tiletype] >> cls) & 1);
}

inline bool is_tiletype_family_a(int32_t t) { return tiletype_in_class(t, TTC_FAMILY_A); }
inline bool is_tiletype_family_b(int32_t t) { return tiletype_in_class(t, TTC_FAMILY_B); }
inline bool is_tiletype_family_c(int32_t t) { return tiletype_in_class(t, TTC_FAMILY_C); }
inline bool is_tiletype_family_d(int32_t t) { return tiletype_in_class(t, TTC_FAMILY_D); }
inline bool is_tiletype_family_e(int32_t t) { return tiletype_in_class(t, TTC_FAMILY_E); }
inline bool is_tiletype_family_f(int32_t t) { return tiletype_in_class(t, TTC_FAMILY_F); }
inline bool tiletype_is_ice(int32_t t) { return tiletype_in_class(t, TTC_ICE); }
inline bool tiletype_is_construction(int32_t t) { return tiletype_in_class(t, TTC_CONSTRUCTION); }
inline bool tiletype_is_wall(int32_t t) { return tiletype_in_class(t, TTC_WALL); }
inline bool tiletype_is_natural_wall(int32_t t) { return tiletype_in_class(t, TTC_NATURAL_WALL); }
inline bool tiletype_is_column_class(int32_t t) { return tiletype_in_class(t, TTC_COLUMN_CLASS); }
inline bool tiletype_is_rough_wall_single(int32_t t) { return tiletype_in_class(t, TTC_ROUGH_WALL_SINGLE); }
inline bool tiletype_is_rough_wall_single_or_ice(int32_t t)
{
  return tiletype_in_class(t, TTC_ROUGH_WALL_SINGLE_OR_ICE);
}
inline bool tiletype_is_fortification(int32_t t) { return tiletype_in_class(t, TTC_FORTIFICATION); }
inline bool tiletype_is_natural_fortification(int32_t t) { return tiletype_in_class(t, TTC_NATURAL_FORTIFICATION); }
inline bool tiletype_is_stone_pillar(int32_t t) { return tiletype_in_class(t, TTC_STONE_PILLAR); }
inline bool tiletype_is_natural_pillar(int32_t t) { return tiletype_in_class(t, TTC_NATURAL_PILLAR); }
// The solid types the tile names call walls or clusters outside the wall
// ranges (357 to 359), and those they call pillars (79 to 83 and 491).
inline bool tiletype_is_extra_wall_group(int32_t t) { return t >= 357 && t <= 359; }
inline bool tiletype_is_pillar_group(int32_t t) { return (t >= 79 && t <= 83) || t == 491; }
inline bool tiletype_is_solid(int32_t t) { return tiletype_in_class(t, TTC_SOLID); }
// The same set as tiletype_is_solid, kept for the callers that ask it so.
inline bool tiletype_is_solid_wall(int32_t t) { return tiletype_in_class(t, TTC_SOLID); }
inline bool tiletype_is_stair(int32_t t) { return tiletype_in_class(t, TTC_STAIR); }
inline bool tiletype_is_up_down_stair(int32_t t) { return tiletype_in_class(t, TTC_UP_DOWN_STAIR); }
inline bool tiletype_is_up_stair(int32_t t) { return tiletype_in_class(t, TTC_UP_STAIR); }
inline bool tiletype_is_down_stair(int32_t t) { return tiletype_in_class(t, TTC_DOWN_STAIR); }
inline bool tiletype_is_natural_stair(int32_t t) { return tiletype_in_class(t, TTC_NATURAL_STAIR); }
inline bool tiletype_is_material_ramp(int32_t t) { return tiletype_in_class(t, TTC_MATERIAL_RAMP); }
// Whether a tile of the type holds up a building beside it as a wall does:
// walls, columns, and the few floor-level types that count as walls for
// support (pillars, fortifications, tree trunks and the like).
bool tiletype_gives_wall_support(int32_t t);
inline bool is_tiletype_track_or_later(int32_t t) { return t >= TILETYPE_FIRST_TRACK && t < TILETYPE_COUNT; }
inline bool tiletype_is_open_space(int32_t t) { return tiletype_in_class(t, TTC_OPEN_SPACE); }
inline bool tiletype_is_smooth_floor(int32_t t) { return tiletype_in_class(t, TTC_SMOOTH_FLOOR); }
inline bool tiletype_is_smooth_or_built_floor(int32_t t) { return tiletype_in_class(t, TTC_SMOOTH_OR_BUILT_FLOOR); }
inline bool tiletype_is_cavern_floor(int32_t t) { return tiletype_in_class(t, TTC_CAVERN_FLOOR); }
inline bool tiletype_is_soil_floor(int32_t t) { return tiletype_in_class(t, TTC_SOIL_FLOOR); }
inline bool tiletype_is_grass(int32_t t) { return tiletype_in_class(t, TTC_GRASS); }
inline bool tiletype_is_pebbles(int32_t t) { return tiletype_in_class(t, TTC_PEBBLES); }
inline bool tiletype_is_boulder(int32_t t) { return tiletype_in_class(t, TTC_BOULDER); }
inline bool tiletype_is_plain_ice(int32_t t) { return tiletype_in_class(t, TTC_PLAIN_ICE); }
inline bool tiletype_is_brook_bed(int32_t t) { return tiletype_in_class(t, TTC_BROOK_BED); }
inline bool tiletype_is_lava_flow(int32_t t) { return t == TILETYPE_LAVA_FLOW; }
inline bool tiletype_is_sapling(int32_t t) { return tiletype_in_class(t, TTC_SAPLING); }
inline bool tiletype_is_special_pair(int32_t t) { return tiletype_in_class(t, TTC_SPECIAL_PAIR); }
inline bool tiletype_is_tree_class(int32_t t) { return tiletype_in_class(t, TTC_TREE); }
inline bool tiletype_is_tree_class_b(int32_t t) { return tiletype_in_class(t, TTC_TREE_B); }
inline bool tiletype_is_tree_subclass(int32_t t) { return tiletype_in_class(t, TTC_TREE_SUBCLASS); }
inline bool tiletype_has_vegetation(int32_t t) { return tiletype_in_class(t, TTC_VEGETATION); }
// A floor to stand on by its type alone (the shapes a creature can enter).
inline bool tiletype_is_floor(int32_t t) { return tiletype_in_class(t, TTC_WALKABLE); }
inline bool tiletype_is_natural_solid(int32_t t) { return tiletype_in_class(t, TTC_NATURAL_SOLID); }
// The three fixed sets of the map upkeep: see-through shapes (open space,
// floors, stairs, ramps, fortifications; not walls, pillars or trunks), and
// two further sets of the map view and the map generation.
inline bool tiletype_is_class_a(int32_t t)
{
  return t >= 1 && t < TILETYPE_COUNT && !tiletype_in_class(t, TTC_CLASS_A_EXCLUDED);
}
inline bool tiletype_is_class_b(int32_t t) { return tiletype_in_class(t, TTC_CLASS_B); }
inline bool tiletype_is_class_c(int32_t t) { return tiletype_in_class(t, TTC_CLASS_C); }
// The same sets under the names the sky and liquid tests give them: a cell
// light, liquid and creatures pass (the open class), and the tree tiles that
// are solid (class B).
inline bool tiletype_is_open_cell(int32_t t) { return tiletype_in_class(t, TTC_OPEN_CLASS); }
inline bool tiletype_is_solid_plant(int32_t t) { return tiletype_in_class(t, TTC_CLASS_B); }
// The three sets the closing passes of a new embark tile test: water a tree
// grows beside, the soil wall that scores the surface for trees, and the
// walls that may turn into aquifer (a narrower set than TTC_WALL_LIKE, which
// also takes in constructed walls and tree trunks).
inline bool tiletype_is_water_feature(int32_t t) { return tiletype_in_class(t, TTC_WATER_FEATURE); }
inline bool tiletype_is_soil_wall(int32_t t) { return tiletype_in_class(t, TTC_SOIL_WALL); }
inline bool tiletype_is_wall_like(int32_t t) { return tiletype_in_class(t, TTC_AQUIFER_WALL_LIKE); }

// The carved-track direction bits of the occupancy word.
enum : uint32_t {
  TRACK_N = 0x40000,
  TRACK_S = 0x80000,
  TRACK_E = 0x100000,
  TRACK_W = 0x200000,
  TRACK_MASK = 0x3C0000,
};
// The direction set of a track code (515..694) as occupancy track bits; 0 for
// every other code.
uint32_t tiletype_track_directions(int32_t tiletype);

// The world map drawing's per-square codes 33 to 36.
inline bool world_map_code_test(int32_t code) { return code >= 33 && code <= 36; }

struct worldst;
// Reads the tile type at the position (0 outside the map) and tests it against
// the wall-like set: pillars, rough-hewn walls, walls, semi-molten rock, the
// soil wall and two tree codes.
bool tile_is_wall_like_at(const worldst &world, int16_t x, int16_t y, int16_t z);
