// The tile-type classification against the layout of the enumeration: every
// code 0..694 is described by its shape and material family (from the table
// of the enumeration), each predicate's expected answer is derived from that
// description, and the whole 695-row table is compared with the predicates.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/shared_helpers.h"
#include "world/tiletype.h"

namespace {

// The form of a tile apart from its material. S_UNSET comes first and is the default of a
// code_info, so a code that no row describes stays recognisable, whereas S_NONE and S_UNKNOWN are
// descriptions given on purpose.
enum shape {
  S_UNSET,
  S_NONE,
  S_RAMP_TOP,
  S_POOL,
  S_POOL_RAMP,
  S_STAIR_UD,
  S_STAIR_D,
  S_STAIR_U,
  S_TREE,
  S_DRIFTWOOD,
  S_UNKNOWN,
  S_OPEN,
  S_SHRUB,
  S_CHASM,
  S_PIT,
  S_FLOOR_SMOOTH,
  S_FORT,
  S_ASHES,
  S_PILLAR,
  S_WATERFALL,
  S_RIVER_SOURCE,
  S_ROUGH3,  // the three rough-hewn walls of a series
  S_ROUGH1,  // the single rough-hewn wall of a series
  S_SAPLING,
  S_GRASS_RAMP,
  S_RAMP,
  S_PLAIN_ICE,
  S_FURROWED,
  S_SEMI_MOLTEN,
  S_LAVA_FLOW,
  S_SOIL_WALL,
  S_GLOWING_BARRIER,
  S_GLOWING_FLOOR,
  S_WALL,
  S_FLOOR_NATURAL,
  S_GRASS,
  S_GRASS_DRY,
  S_GRASS_DEAD,
  S_SOIL_FLOOR,
  S_RIVER,
  S_RIVER_SLOPE,
  S_BROOK_BED,
  S_BROOK_SURFACE,
  S_BOULDER,
  S_PEBBLES,
  S_FLOOR_CONSTRUCTED,
  S_TRACK_FLOOR,
  S_TRACK_RAMP,
};

// The material half of a description. F_A to F_D are the four that stone() accepts; F_NONE goes
// with shapes whose material plays no part in the expected answers.
enum family { F_NONE, F_A, F_B, F_C, F_D, F_ICE, F_CONSTRUCTED, F_SOIL, F_GRASS, F_PLANT };

// What the table says of one code. The expected answers are worked out from this and, for a few
// odd codes, from the number itself.
struct code_info {
  shape s = S_UNSET;
  family f = F_NONE;
  // Used as an index into SERIES_DIRECTIONS when it is 0 or more; -1 means that the code has no
  // track directions.
  int series_position = -1;  // position within a 15-code track series
};

// The table is built by the constructor, row by row. Rows may come in any order because they must
// not overlap, and a clash is recorded rather than stopped so that a test can report it.
struct enumeration {
  code_info codes[TILETYPE_COUNT];
  std::vector<int> assigned_twice;

  // Both ends are included. The array is indexed without a check, so last has to stay below
  // TILETYPE_COUNT.
  void put(int first, int last, shape s, family f = F_NONE)
  {
    for (int c = first; c <= last; ++c) {
      // Looked at before the write below, which would hide the clash: the later row wins, and this
      // list is the one trace of the earlier one.
      if (codes[c].s != S_UNSET) assigned_twice.push_back(c);
      codes[c].s = s;
      codes[c].f = f;
    }
  }
  void one(int code, shape s, family f = F_NONE) { put(code, code, s, f); }
  // Fills 15 codes from first and numbers them 0 to 14, so series(515, ...) covers 515 to 529 and
  // gives 519 position 4.
  void series(int first, shape s, family f)
  {
    put(first, first + 14, s, f);
    for (int i = 0; i < 15; ++i) codes[first + i].series_position = i;
  }

  // The rows of the enumeration's table.
  enumeration()
  {
    one(0, S_NONE);
    one(1, S_RAMP_TOP);
    one(2, S_POOL);
    // These three stairs run up, down, up-down. The later stair triples run up-down, down, up, so
    // the order cannot be copied from one to the other.
    one(3, S_POOL_RAMP);
    one(4, S_STAIR_U);
    one(5, S_STAIR_D);
    one(6, S_STAIR_UD);
    // The first element names std::pair and the remaining braces take their type from it. The gaps
    // are codes with rows of their own, such as 65, a fortification, and 172 to 174, rough walls.
    for (auto r : {std::pair{7, 18}, {20, 23}, {31, 31}, {33, 33}, {48, 48}, {64, 64}, {66, 66}, {68, 69}, {77, 78},
                   {84, 88}, {91, 171}, {175, 214}, {216, 226}})
      put(r.first, r.second, S_TREE, F_PLANT);
    one(19, S_DRIFTWOOD);
    // These codes are described on purpose as unknown, which keeps the coverage test satisfied. No
    // predicate is expected to hold for them.
    for (auto r : {std::pair{24, 24}, {28, 30}, {228, 228}, {242, 253}, {264, 264}, {381, 382}, {387, 387},
                   {480, 488}})
      put(r.first, r.second, S_UNKNOWN);
    one(25, S_STAIR_UD, F_ICE);
    one(26, S_STAIR_D, F_ICE);
    one(27, S_STAIR_U, F_ICE);
    one(32, S_OPEN);
    one(34, S_SHRUB, F_PLANT);
    // The second shrub code lies far from the first; the saplings at 227 and 388 are split in the
    // same way.
    one(389, S_SHRUB, F_PLANT);
    one(35, S_CHASM);
    one(36, S_STAIR_UD, F_B);
    one(37, S_STAIR_D, F_B);
    one(38, S_STAIR_U, F_B);
    one(39, S_STAIR_UD, F_SOIL);
    one(40, S_STAIR_D, F_SOIL);
    one(41, S_STAIR_U, F_SOIL);
    one(42, S_PIT);
    one(43, S_FLOOR_SMOOTH, F_A);
    one(44, S_FLOOR_SMOOTH, F_B);
    one(45, S_FLOOR_SMOOTH, F_C);
    one(46, S_FLOOR_SMOOTH, F_D);
    one(47, S_FLOOR_SMOOTH, F_ICE);
    // Two grass triples in a row, 49 to 51 and 52 to 54, described alike.
    for (int first : {49, 52}) {
      one(first, S_STAIR_UD, F_GRASS);
      one(first + 1, S_STAIR_D, F_GRASS);
      one(first + 2, S_STAIR_U, F_GRASS);
    }
    // The families do not follow the letters here: A at 55, D at 58, C at 61. B has its triple at
    // 36.
    for (auto [first, f] : {std::pair{55, F_A}, {58, F_D}, {61, F_C}}) {
      one(first, S_STAIR_UD, f);
      one(first + 1, S_STAIR_D, f);
      one(first + 2, S_STAIR_U, f);
    }
    one(65, S_FORT, F_A);
    // The ash codes come in three places and do not all behave alike: 67, 71, 74 and 75 are
    // singled out in the expected answers further down.
    one(67, S_ASHES);
    put(70, 76, S_ASHES);
    put(238, 240, S_ASHES);
    one(79, S_PILLAR, F_A);
    one(80, S_PILLAR, F_B);
    one(81, S_PILLAR, F_C);
    one(82, S_PILLAR, F_D);
    one(83, S_PILLAR, F_ICE);
    one(89, S_WATERFALL);
    one(90, S_RIVER_SOURCE);
    put(172, 174, S_ROUGH3, F_A);
    one(215, S_ROUGH1, F_A);
    one(227, S_SAPLING, F_PLANT);
    one(388, S_SAPLING, F_PLANT);
    put(229, 232, S_GRASS_RAMP, F_GRASS);
    one(233, S_RAMP, F_A);
    one(234, S_RAMP, F_B);
    one(235, S_RAMP, F_C);
    one(236, S_RAMP, F_D);
    one(237, S_RAMP, F_SOIL);
    one(241, S_RAMP, F_ICE);
    // Plain ice is broken by the furrowed soil at 257, so 254 to 258 cannot be written as one
    // range.
    put(254, 256, S_PLAIN_ICE, F_ICE);
    one(258, S_PLAIN_ICE, F_ICE);
    one(257, S_FURROWED, F_SOIL);
    one(259, S_SEMI_MOLTEN);
    one(260, S_LAVA_FLOW);
    one(261, S_SOIL_WALL, F_SOIL);
    one(262, S_GLOWING_BARRIER);
    one(263, S_GLOWING_FLOOR);
    // A wall family takes 19 codes, here 265 to 283. The families follow in the order B, C, A,
    // while D, ice and constructed walls come much later, at 413, 446 and 492.
    put(265, 283, S_WALL, F_B);
    put(284, 302, S_WALL, F_C);
    put(303, 321, S_WALL, F_A);
    one(322, S_FORT, F_B);
    one(323, S_FORT, F_C);
    put(324, 326, S_ROUGH3, F_B);
    one(327, S_ROUGH1, F_B);
    put(328, 330, S_ROUGH3, F_C);
    one(331, S_ROUGH1, F_C);
    put(332, 335, S_FLOOR_NATURAL, F_A);
    put(336, 339, S_FLOOR_NATURAL, F_B);
    put(340, 343, S_FLOOR_NATURAL, F_C);
    // Grass has two separate runs of four; the dry and dead runs, at 383 and 390, have shapes of
    // their own because the table keeps them apart.
    put(344, 347, S_GRASS, F_GRASS);
    put(394, 397, S_GRASS, F_GRASS);
    put(348, 355, S_SOIL_FLOOR, F_SOIL);
    one(356, S_FORT, F_ICE);
    put(357, 359, S_ROUGH3, F_ICE);
    one(360, S_ROUGH1, F_ICE);
    put(361, 368, S_RIVER);
    put(465, 472, S_RIVER_SLOPE);
    put(369, 376, S_BROOK_BED);
    // The surface is a different shape from the bed just before it: the bed counts as a water
    // feature and the surface counts as a floor-like tile.
    put(377, 380, S_BROOK_SURFACE);
    put(383, 386, S_GRASS_DRY, F_GRASS);
    put(390, 393, S_GRASS_DEAD, F_GRASS);
    one(398, S_BOULDER, F_A);
    one(399, S_BOULDER, F_B);
    one(400, S_BOULDER, F_C);
    one(441, S_BOULDER, F_D);
    put(401, 404, S_PEBBLES, F_A);
    put(405, 408, S_PEBBLES, F_B);
    put(409, 412, S_PEBBLES, F_C);
    put(442, 445, S_PEBBLES, F_D);
    put(413, 431, S_WALL, F_D);
    one(432, S_FORT, F_D);
    put(433, 435, S_ROUGH3, F_D);
    one(436, S_ROUGH1, F_D);
    put(437, 440, S_FLOOR_NATURAL, F_D);
    put(446, 464, S_WALL, F_ICE);
    put(473, 476, S_FLOOR_CONSTRUCTED, F_CONSTRUCTED);
    // Constructed stairs have two triples, this one and 511 to 513.
    one(477, S_STAIR_UD, F_CONSTRUCTED);
    one(478, S_STAIR_D, F_CONSTRUCTED);
    one(479, S_STAIR_U, F_CONSTRUCTED);
    one(489, S_FLOOR_CONSTRUCTED, F_CONSTRUCTED);
    one(490, S_FORT, F_CONSTRUCTED);
    one(491, S_PILLAR, F_CONSTRUCTED);
    put(492, 510, S_WALL, F_CONSTRUCTED);
    one(511, S_STAIR_UD, F_CONSTRUCTED);
    one(512, S_STAIR_D, F_CONSTRUCTED);
    one(513, S_STAIR_U, F_CONSTRUCTED);
    // The one constructed ramp without a track. It lies directly before the first track series at
    // 515.
    one(514, S_RAMP, F_CONSTRUCTED);
    // This order fixes the code of each track tile, for floors and ramps alike.
    family track_families[6] = {F_A, F_B, F_C, F_D, F_ICE, F_CONSTRUCTED};
    // The six floor series fill 515 to 604 and the six ramp series 605 to 694. For ice, i is 4,
    // which gives floors from 575 and ramps from 665; the last ramp code, 680 + 14 = 694, ends the
    // enumeration.
    for (int i = 0; i < 6; ++i) {
      series(515 + 15 * i, S_TRACK_FLOOR, track_families[i]);
      series(605 + 15 * i, S_TRACK_RAMP, track_families[i]);
    }
  }
};

// Both ends of a range count, so a single code is written as a pair of equal numbers.
bool in(int code, std::initializer_list<std::pair<int, int>> ranges)
{
  for (auto [first, last] : ranges)
    if (code >= first && code <= last) return true;
  return false;
}

// Ice, soil and constructed material are left out, which is why several expected answers add F_ICE
// or F_SOIL by hand.
bool stone(family f) { return f == F_A || f == F_B || f == F_C || f == F_D; }
bool is_stair(shape s) { return s == S_STAIR_UD || s == S_STAIR_D || s == S_STAIR_U; }

// Tree and special codes that the enumeration does not tell apart but that
// fill their cell: the caps, the roots and the trunk pillars, and one ash code.
bool solid_tree_or_special(int c)
{
  // Apart from the ash code 74, these are all S_TREE in the table. The shape alone would not do,
  // since 93 is a tree code too and is not solid.
  return in(c, {{7, 18}, {20, 23}, {31, 31}, {33, 33}, {48, 48}, {64, 64}, {66, 66}, {68, 69}, {74, 74}, {77, 78},
                {84, 88}, {92, 92}, {118, 126}, {132, 132}, {158, 166}, {171, 171}, {226, 226}});
}

// One predicate next to an independent statement of its answer. The expected side sees the
// description as well as the code, because some codes differ from others of their shape.
struct predicate_case {
  const char *name;
  // std::function lets plain functions and the small adapting lambdas stand in the same list.
  std::function<bool(int32_t)> predicate;
  std::function<bool(int, const code_info &)> expected;
};

// The list drives both the full table and the out-of-range test, so a predicate added here is
// covered by the two at once.
std::vector<predicate_case> predicate_cases()
{
  using ci = const code_info &;
  return {
      {"is_tiletype_family_a", is_tiletype_family_a, [](int, ci i) { return i.f == F_A; }},
      {"is_tiletype_family_b", is_tiletype_family_b, [](int, ci i) { return i.f == F_B; }},
      {"is_tiletype_family_c", is_tiletype_family_c, [](int, ci i) { return i.f == F_C; }},
      {"is_tiletype_family_d", is_tiletype_family_d, [](int, ci i) { return i.f == F_D; }},
      {"tiletype_is_ice", tiletype_is_ice, [](int, ci i) { return i.f == F_ICE; }},
      {"tiletype_is_construction", tiletype_is_construction, [](int, ci i) { return i.f == F_CONSTRUCTED; }},
      {"tiletype_is_wall", tiletype_is_wall, [](int, ci i) { return i.s == S_WALL; }},
      {"tiletype_is_natural_wall", tiletype_is_natural_wall, [](int, ci i) { return i.s == S_WALL && stone(i.f); }},
      {"tiletype_is_column_class", tiletype_is_column_class, [](int, ci i) { return i.s == S_ROUGH3 && stone(i.f); }},
      {"tiletype_is_rough_wall_single", tiletype_is_rough_wall_single,
       [](int, ci i) { return i.s == S_ROUGH1 && stone(i.f); }},
      {"tiletype_is_rough_wall_single_or_ice", tiletype_is_rough_wall_single_or_ice,
       [](int, ci i) { return i.s == S_ROUGH1 && (stone(i.f) || i.f == F_ICE); }},
      {"tiletype_is_fortification", tiletype_is_fortification, [](int, ci i) { return i.s == S_FORT; }},
      {"tiletype_is_natural_fortification", tiletype_is_natural_fortification,
       [](int, ci i) { return i.s == S_FORT && stone(i.f); }},
      {"tiletype_is_stone_pillar", tiletype_is_stone_pillar, [](int, ci i) { return i.s == S_PILLAR && stone(i.f); }},
      {"tiletype_is_natural_pillar", tiletype_is_natural_pillar,
       [](int, ci i) { return i.s == S_PILLAR && (stone(i.f) || i.f == F_ICE); }},
      {"tiletype_is_solid", tiletype_is_solid,
       [](int c, ci i) {
         // Shape settles every mineral and built tile; the tree codes need the explicit list
         // because their shape covers solid and open pieces alike.
         return i.s == S_WALL || i.s == S_FORT || i.s == S_PILLAR || i.s == S_ROUGH1 || i.s == S_ROUGH3 ||
                i.s == S_SOIL_WALL || solid_tree_or_special(c);
       }},
      {"tiletype_is_solid_wall", tiletype_is_solid_wall,
       [](int c, ci i) {
         // Held to the same set as tiletype_is_solid above, so the two expectations have to be
         // changed together.
         return i.s == S_WALL || i.s == S_FORT || i.s == S_PILLAR || i.s == S_ROUGH1 || i.s == S_ROUGH3 ||
                i.s == S_SOIL_WALL || solid_tree_or_special(c);
       }},
      {"tiletype_is_stair", tiletype_is_stair, [](int, ci i) { return is_stair(i.s); }},
      {"tiletype_is_up_down_stair", tiletype_is_up_down_stair, [](int, ci i) { return i.s == S_STAIR_UD; }},
      {"tiletype_is_up_stair", tiletype_is_up_stair, [](int, ci i) { return i.s == S_STAIR_U; }},
      {"tiletype_is_down_stair", tiletype_is_down_stair, [](int, ci i) { return i.s == S_STAIR_D; }},
      {"tiletype_is_natural_stair", tiletype_is_natural_stair,
       [](int, ci i) { return is_stair(i.s) && (stone(i.f) || i.f == F_SOIL); }},
      {"is_tiletype_family_e", is_tiletype_family_e,
       [](int c, ci i) {
         // All the ramp shapes, and three codes the table files elsewhere: 75 is an ash code, 117
         // and 157 are tree codes. S_RAMP_TOP is missing because it counts as open space.
         return i.s == S_POOL_RAMP || i.s == S_GRASS_RAMP || i.s == S_RAMP || i.s == S_RIVER_SLOPE ||
                i.s == S_TRACK_RAMP || c == 75 || c == 117 || c == 157;
       }},
      {"tiletype_is_material_ramp", tiletype_is_material_ramp,
       [](int, ci i) {
         // Soil counts only as a plain ramp and constructed material only as a track ramp; ice
         // counts as neither. So 237 and 680 are in, while 241, 514 and 665 are out.
         return (i.s == S_RAMP && (stone(i.f) || i.f == F_SOIL)) ||
                (i.s == S_TRACK_RAMP && (stone(i.f) || i.f == F_CONSTRUCTED));
       }},
      {"is_tiletype_track_or_later", is_tiletype_track_or_later,
       [](int, ci i) { return i.s == S_TRACK_FLOOR || i.s == S_TRACK_RAMP; }},
      {"tiletype_is_open_space", tiletype_is_open_space,
       [](int, ci i) { return i.s == S_RAMP_TOP || i.s == S_OPEN || i.s == S_CHASM || i.s == S_PIT; }},
      {"is_tiletype_family_f", is_tiletype_family_f,
       [](int c, ci i) {
         // Tree codes, walls, water beds and open space fall to the default. A shape added to the
         // enum also ends up there unless it is listed, so its answer must be decided here.
         switch (i.s) {
           case S_STAIR_UD:
           case S_STAIR_D:
           case S_STAIR_U:
           case S_DRIFTWOOD:
           case S_SHRUB:
           case S_SAPLING:
           case S_FLOOR_SMOOTH:
           case S_GRASS_RAMP:
           case S_RAMP:
           case S_PLAIN_ICE:
           case S_FURROWED:
           case S_GLOWING_FLOOR:
           case S_FLOOR_NATURAL:
           case S_GRASS:
           case S_GRASS_DRY:
           case S_GRASS_DEAD:
           case S_SOIL_FLOOR:
           case S_BROOK_SURFACE:
           case S_BOULDER:
           case S_PEBBLES:
           case S_FLOOR_CONSTRUCTED:
           case S_TRACK_FLOOR:
           case S_TRACK_RAMP:
             return true;
           case S_ASHES:  // the campfire ashes, 71 and the solid 74 have no floor to stand on
             return c != 67 && c != 71 && c != 74;
           default:
             return false;
         }
       }},
      {"tiletype_is_smooth_floor", tiletype_is_smooth_floor,
       [](int, ci i) { return i.s == S_FLOOR_SMOOTH && stone(i.f); }},
      {"tiletype_is_smooth_or_built_floor", tiletype_is_smooth_or_built_floor,
       [](int, ci i) { return i.s == S_FLOOR_SMOOTH || i.s == S_FLOOR_CONSTRUCTED; }},
      {"tiletype_is_cavern_floor", tiletype_is_cavern_floor, [](int, ci i) { return i.s == S_FLOOR_NATURAL; }},
      {"tiletype_is_soil_floor", tiletype_is_soil_floor, [](int, ci i) { return i.s == S_SOIL_FLOOR; }},
      {"tiletype_is_grass", tiletype_is_grass,
       [](int, ci i) { return i.s == S_GRASS || i.s == S_GRASS_DRY || i.s == S_GRASS_DEAD; }},
      {"tiletype_is_pebbles", tiletype_is_pebbles, [](int, ci i) { return i.s == S_PEBBLES; }},
      {"tiletype_is_boulder", tiletype_is_boulder, [](int, ci i) { return i.s == S_BOULDER; }},
      {"tiletype_is_plain_ice", tiletype_is_plain_ice, [](int, ci i) { return i.s == S_PLAIN_ICE; }},
      {"tiletype_is_brook_bed", tiletype_is_brook_bed, [](int, ci i) { return i.s == S_BROOK_BED; }},
      {"tiletype_is_lava_flow", tiletype_is_lava_flow, [](int, ci i) { return i.s == S_LAVA_FLOW; }},
      {"tiletype_is_sapling", tiletype_is_sapling, [](int, ci i) { return i.s == S_SAPLING; }},
      {"tiletype_is_special_pair", tiletype_is_special_pair, [](int, ci i) { return i.s == S_SHRUB; }},
      {"tiletype_is_tree_class", tiletype_is_tree_class, [](int, ci i) { return i.s == S_TREE; }},
      {"tiletype_is_tree_class_b", tiletype_is_tree_class_b,
       [](int c, ci i) { return i.s == S_TREE && c != 92 && c != 132; }},
      {"tiletype_is_tree_subclass", tiletype_is_tree_subclass,
       [](int c, ci) { return in(c, {{93, 93}, {95, 106}, {133, 133}, {135, 146}, {185, 214}, {216, 217}}); }},
      {"tiletype_has_vegetation", tiletype_has_vegetation,
       [](int, ci i) {
         // Judged by ground rather than by plants: natural floors, plain ice and pebbles are in,
         // while shrubs, saplings and trees are out.
         return i.s == S_DRIFTWOOD || i.s == S_PLAIN_ICE || i.s == S_FLOOR_NATURAL || i.s == S_GRASS ||
                i.s == S_GRASS_DRY || i.s == S_GRASS_DEAD || i.s == S_SOIL_FLOOR || i.s == S_PEBBLES;
       }},
      {"tiletype_is_solid_ice", [](int32_t t) { return tiletype_is_solid_ice((int16_t)t); },
       [](int, ci i) { return i.f == F_ICE && (i.s == S_WALL || i.s == S_FORT || i.s == S_PILLAR ||
                                                i.s == S_ROUGH1 || i.s == S_ROUGH3); }},
      {"tiletype_is_water_feature", tiletype_is_water_feature,
       [](int, ci i) {
         // The brook surface is left out, so 376 is a water feature and 377 is not.
         return i.s == S_POOL || i.s == S_POOL_RAMP || i.s == S_WATERFALL || i.s == S_RIVER_SOURCE ||
                i.s == S_RIVER || i.s == S_RIVER_SLOPE || i.s == S_BROOK_BED;
       }},
      {"tiletype_is_soil_wall", tiletype_is_soil_wall, [](int, ci i) { return i.s == S_SOIL_WALL; }},
      {"tiletype_is_wall_like", tiletype_is_wall_like,
       [](int, ci i) {
         // Ice is excluded for rough walls only. Ordinary walls, fortifications and pillars are
         // not in this class.
         return ((i.s == S_ROUGH1 || i.s == S_ROUGH3) && i.f != F_ICE) || i.s == S_SOIL_WALL;
       }},
      {"wall-like position test",
       [](int32_t t) { return tiletype_in_class(t, TTC_WALL_LIKE); },
       [](int c, ci i) {
         // A wider set than the predicate above, reached through the class lookup. Ice is uneven
         // in it: the single rough wall 360 belongs, the three at 357 to 359 do not.
         // Fortifications are out for every material.
         return i.s == S_PILLAR || i.s == S_ROUGH1 || (i.s == S_ROUGH3 && stone(i.f)) || i.s == S_WALL ||
                i.s == S_SEMI_MOLTEN || i.s == S_SOIL_WALL || c == 92 || c == 132;
       }},
  };
}

// Directions by position in a series: four single ends, six pairs, four sets of three and then all
// four. Position 10, for example, is everything but west, so code 525 joins north, south and east.
constexpr uint32_t SERIES_DIRECTIONS[15] = {
    TRACK_N,           TRACK_S,           TRACK_E,           TRACK_W,           TRACK_N | TRACK_S,
    TRACK_N | TRACK_E, TRACK_N | TRACK_W, TRACK_S | TRACK_E, TRACK_S | TRACK_W, TRACK_E | TRACK_W,
    TRACK_MASK & ~TRACK_W, TRACK_MASK & ~TRACK_E, TRACK_MASK & ~TRACK_S, TRACK_MASK & ~TRACK_N, TRACK_MASK,
};

}  // namespace

TEST(TileTypes, TheEnumerationCoversEveryCodeOnce)
{
  enumeration e;
  // No code twice here and no code left unset below; together they show that the rows fit the
  // range exactly.
  EXPECT_TRUE(e.assigned_twice.empty());
  for (int c = 0; c < TILETYPE_COUNT; ++c) EXPECT_NE(e.codes[c].s, S_UNSET) << "code " << c;
}

TEST(TileTypes, GoldenTableOfEveryCodeAgainstEveryPredicate)
{
  enumeration e;
  for (const predicate_case &p : predicate_cases()) {
    // Every code is tried, not just the members, so a predicate that accepts too much fails as
    // surely as one that accepts too little.
    for (int c = 0; c < TILETYPE_COUNT; ++c)
      EXPECT_EQ(p.predicate(c), p.expected(c, e.codes[c])) << p.name << " on code " << c;
  }
  for (int c = 0; c < TILETYPE_COUNT; ++c) {
    // Codes outside the track series must give 0, and their position of -1 must not reach the
    // array.
    uint32_t expected = e.codes[c].series_position >= 0 ? SERIES_DIRECTIONS[e.codes[c].series_position] : 0;
    EXPECT_EQ(tiletype_track_directions(c), expected) << "track directions of code " << c;
  }
}

TEST(TileTypes, CodesOutsideTheEnumerationAreInNoClass)
{
  // 695 is the first number past the end. The cast turns 40000 into -25536, the value it would
  // have in a signed 16-bit tile, and the solid-ice adapter narrows 65535 to -1 in the same way.
  for (int32_t c : {695, 696, 1000, 32767, 65535, -1, -32768, (int32_t)(int16_t)40000}) {
    for (const predicate_case &p : predicate_cases()) EXPECT_FALSE(p.predicate(c)) << p.name << " on code " << c;
    EXPECT_EQ(tiletype_track_directions(c), 0u);
    // The lookup by class number is checked over all its classes, including those that no entry in
    // the list reaches.
    for (int cls = 0; cls < TTC_CLASS_COUNT; ++cls) EXPECT_FALSE(tiletype_in_class(c, (tiletype_class)cls));
  }
}

TEST(TileTypes, NamedExamples)
{
  // The ice floor is smooth-or-built but not smooth; the ice pillar natural but not stone.
  EXPECT_TRUE(tiletype_is_smooth_or_built_floor(47));
  EXPECT_FALSE(tiletype_is_smooth_floor(47));
  EXPECT_TRUE(tiletype_is_natural_pillar(83));
  EXPECT_FALSE(tiletype_is_stone_pillar(83));
  // The plain constructed ramp and the ice track ramps are ramps, not material ramps.
  for (int c : {514, 665, 679}) {
    EXPECT_TRUE(is_tiletype_family_e(c));
    EXPECT_FALSE(tiletype_is_material_ramp(c));
  }
  // 519 is position 4 of the series at 515. 529 ends that series with all four directions, and 530
  // starts the next one again at north alone, which shows that positions restart every 15 codes.
  EXPECT_EQ(tiletype_track_directions(519), TRACK_N | TRACK_S);
  EXPECT_EQ(tiletype_track_directions(529), 0x3C0000u);
  EXPECT_EQ(tiletype_track_directions(530), 0x40000u);
  EXPECT_EQ(tiletype_track_directions(544), 0x3C0000u);
  EXPECT_EQ(tiletype_track_directions(694), 0x3C0000u);
  EXPECT_EQ(tiletype_track_directions(0), 0u);
  // The single rough-hewn walls are not pillars; the glowing tiles are not soil.
  for (int c : {215, 327, 331, 360, 436}) EXPECT_FALSE(tiletype_is_natural_pillar(c));
  // 33 and 36 are accepted while their outer neighbours 32 and 37 are refused, which pins down
  // both ends.
  EXPECT_TRUE(world_map_code_test(33) && world_map_code_test(36));
  EXPECT_FALSE(world_map_code_test(32) || world_map_code_test(37));
}

TEST(TileTypes, TheClosingPassClassesAndTheSolidSetTheyShare)
{
  // Each of these lies right beside a water run: 1 before the pool, 4 after its ramp, 360 before
  // the river, 377 after the brook bed, 473 after the river slope.
  for (int c : {1, 4, 360, 377, 473}) EXPECT_FALSE(tiletype_is_water_feature(c)) << c;
  // The single codes and the first and last of each run, so a range that is one short is noticed.
  for (int c : {2, 3, 89, 90, 361, 368, 369, 376, 465, 472}) EXPECT_TRUE(tiletype_is_water_feature(c)) << c;
  EXPECT_TRUE(tiletype_is_wall_like(261));
  // 215 is a rough wall of stone: wall-like, but not soil.
  EXPECT_FALSE(tiletype_is_soil_wall(215));
  EXPECT_TRUE(tiletype_is_soil_wall(261));
  // Ramp support on a new tile reads the local map's one solid test; this is
  // the set it must hold, written as the ranges the map generator expects.
  const std::vector<std::pair<int, int>> solid = {
      {7, 18},    {20, 23},   {31, 31},   {33, 33},   {48, 48},   {64, 66},   {68, 69},   {74, 74},
      {77, 88},   {92, 92},   {118, 126}, {132, 132}, {158, 166}, {171, 174}, {215, 215}, {226, 226},
      {261, 261}, {265, 331}, {356, 360}, {413, 436}, {446, 464}, {490, 510}};
  for (int c = 0; c < TILETYPE_COUNT; ++c) {
    bool listed = false;
    for (const auto &[first, last] : solid) listed = listed || (c >= first && c <= last);
    // Equality in both directions: a listed code that is not solid and a solid code that is not
    // listed both fail.
    EXPECT_EQ(tiletype_is_solid(c), listed) << "code " << c;
  }
}
