/*
 * Composes the words that describe a map tile. get_tile_name empties the output, looks up the tile
 * type and engraving, and sends the type either to the naming of solid tiles or to a long chain
 * for the open ones. The naming helpers append, so the order of the calls is the order of the
 * words. Constructions, grass and plants are looked up on their own, and a plain word stands in
 * where no grass or plant is found. Stairs and tracks sit in regular runs of type numbers, which
 * is why remainders tell them apart.
 */
#include "world/tile_names.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/world_site.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/material_reference.h"
#include "world/midmap_tile_record.h"
#include "world/plant.h"
#include "world/plant_growths.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "worldgen/world_data.h"

namespace {

// The order is that of the tile types inside each run of 15, so the offset from the run's start
// modulo 15 is the index: 520 in the block from 515 gives 5, "NE", and so does 535.
constexpr const char *TRACK_DIRECTIONS[15] = {"N",   "S",   "E",   "W",   "NS",  "NE",  "NW",  "SE",
                                              "SW",  "EW",  "NSE", "NSW", "NEW", "SEW", "NSEW"};

// Ranges include both ends. The set holds an initializer_list and no copy of the ranges, so it
// depends on the array its namespace-scope initializer creates; a set assigned from a short-lived
// list would be left pointing at nothing.
struct code_setst {
  std::initializer_list<std::pair<int16_t, int16_t>> ranges;
  bool contains(int32_t t) const
  {
    for (const auto &[first, last] : ranges)
      if (t >= first && t <= last) return true;
    return false;
  }
};

// These types go to name_solid_tile and do not reach the chain of name_open_tile, so a new wall
// type must be entered here as well as in the ranges there.
const code_setst SOLID = {{{65, 65}, {79, 83}, {172, 174}, {215, 215}, {261, 261}, {265, 331}, {356, 360},
                           {413, 436}, {446, 464}, {490, 510}}};
const code_setst RAMPS = {{{3, 3}, {75, 75}, {117, 117}, {157, 157}, {229, 237}, {241, 241}, {465, 472},
                           {514, 514}, {605, 694}}};
const code_setst TREE_PARTS = {{{7, 18}, {20, 23}, {31, 31}, {33, 33}, {48, 48}, {64, 64}, {66, 66}, {68, 69},
                                {77, 78}, {84, 88}, {91, 171}, {175, 214}, {216, 226}}};
// Each of these types also lies in TREE_PARTS, and has to, because this set is asked only after
// name_tree_part has been chosen.
const code_setst DEAD_TREE = {{{31, 31}, {33, 33}, {48, 48}, {64, 64}, {66, 66}, {68, 69}, {77, 78}, {84, 88},
                               {110, 110}, {131, 148}, {150, 171}, {180, 184}, {193, 200}, {205, 208}, {213, 214},
                               {216, 217}, {222, 226}}};

// What the tile knows of itself while it is being named.
struct tile_namingst {
  worldst &world;
  int16_t x, y, z;
  uint16_t tiletype;
  bool list_growths;
  int32_t quality = -1;  // of its engraving, -1 none
};

// Called before and after the word it marks, so quality 3 reads "*Detailed*". Quality 0 is still
// an engraving but gets no mark, which leaves the bare word.
void quality_mark(std::string &out, int32_t quality)
{
  switch (quality) {
    case 1: out += '-'; break;
    case 2: out += '+'; break;
    case 3: out += '*'; break;
    case 4: out += (char)240; break;
    case 5: out += (char)15; break;
    default: break;
  }
}

// The material word of the tile at the position, in its own matter state.
std::string material_word(worldst &world, int16_t x, int16_t y, int16_t z)
{
  int16_t item_type, item_subtype, mat_type, mat_state;
  int32_t mat_index;
  get_tile_material(world, x, y, z, item_type, item_subtype, mat_type, mat_index, mat_state);
  // A string of its own is needed because get_material_class_word empties its output; handed the
  // name being built, it would wipe the words already there.
  std::string word;
  get_material_class_word(world, word, mat_type, mat_index, 0, false, mat_state);
  return word;
}

std::string construction_words(worldst &world, int16_t x, int16_t y, int16_t z)
{
  std::string words;
  get_construction_name(world, x, y, z, words);
  return words;
}

const plant_rawst *plant_definition(const worldst &world, int32_t index)
{
  const auto &plants = world.raws.plants.plants;
  return index >= 0 && (size_t)index < plants.size() ? plants[(size_t)index] : nullptr;
}

// The grass of the tile: its plant definition and the density word.
struct grass_infost {
  const plant_rawst *plant = nullptr;
  const char *density = "";
};

grass_infost grass_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  grass_infost info;
  const block_square_event_grassst *grass = find_grass_at(world, x, y, z);
  if (!grass) return info;
  info.plant = plant_definition(world, grass->plant);
  const uint8_t amount = grass->amount[x & 15][y & 15];
  // 67 and up is dense, 33 and below sparse, and 34 to 66 gets no word. Callers test the plant,
  // not the density, to learn whether there is grass to name.
  info.density = amount >= 67 ? "Dense " : amount < 34 ? "Sparse " : "";
  return info;
}

// Appends ", " and the plural name of every growth of the plant that shows on
// the tile now and was not gathered there this year.
void list_growths(const tile_namingst &n, std::string &out, const plant_rawst &plant, const plantst *tree)
{
  const worldst &world = n.world;
  const int32_t t = growth_time_at(world, n.x, n.y, n.z);
  const midmap_tile_recordst *record = growth_record_at(world, n.x, n.y);
  // Saplings show no growths in a tile's name.
  const uint32_t host = n.tiletype == 227 ? 0 : growth_host_bit(n.tiletype);
  for (size_t j = 0; j < plant.growths.size(); ++j) {
    const plant_growthst &growth = *plant.growths[j];
    if (growth.item_type == -1) continue;
    // Only a tree limits its growths to the fitting kind of tile and height; shrubs and grass pass
    // a null tree and skip both tests.
    if (tree && (!(growth.host_tiles & host) || !growth_at_trunk_height(growth, *tree, n.z))) continue;
    if (!growth_in_season(growth, t)) continue;
    // j is the growth's place in the plant's full list, and the gathering record is asked by it,
    // so growths that were skipped must keep counting.
    if (!growth_picked_this_year(record, world, n.x, n.y, n.z, (int32_t)j, growth)) out += ", " + growth.name_plural;
  }
}

// The name of the tree house the plant belongs to, with ", "; built apart
// and appended, so that what the name stands after stays.
void tree_house_prefix(const worldst &world, const plantst &plant, std::string &out)
{
  if (plant.site_id == -1 || !world.world_data) return;
  const world_sitest *site = world.world_data->find_site(plant.site_id);
  if (!site || !site->realization) return;
  for (const auto &building : site->realization->buildings) {
    if (building->id != plant.site_building_id || building->kind != 17 || !building->name.has_name) continue;
    std::string name;
    building->name.get_translated_name(name, true, false);
    out += name + ", ";
    return;
  }
}

void name_tree_part(const tile_namingst &n, std::string &out)
{
  const plantst *plant = find_plant_at(n.world, n.x, n.y, n.z);
  if (plant) tree_house_prefix(n.world, *plant, out);
  // "Dead " is written before the plant is checked, so a dead type without a plant reads "Dead
  // Tree". Growths are left out for dead types.
  const bool dead = DEAD_TREE.contains(n.tiletype);
  if (dead) out += "Dead ";
  if (!plant) {
    out += "Tree";
    return;
  }
  plant->append_part_name(out, (int16_t)n.tiletype);
  const plant_rawst *raw = plant_definition(n.world, plant->material);
  if (n.list_growths && !dead && raw) list_growths(n, out, *raw, plant);
}

void name_shrub_or_sapling(const tile_namingst &n, std::string &out)
{
  const uint16_t t = n.tiletype;
  const bool shrub = t == 34 || t == 389;
  const plantst *plant = find_plant_at(n.world, n.x, n.y, n.z);
  if (plant) tree_house_prefix(n.world, *plant, out);
  if (t == 389 || t == 388) out += "Dead ";
  if (!plant) {
    out += shrub ? "Shrub" : "Sapling";
    return;
  }
  const plant_rawst *raw = plant_definition(n.world, plant->material);
  if (shrub) {
    plant->append_part_name(out, (int16_t)t);
    if (n.list_growths && t == 34 && raw) list_growths(n, out, *raw, nullptr);
    return;
  }
  // Kinds 0 and 1 show their youth in one of two ways: with PLANT_SAPLING " Sapling" follows the
  // part name, otherwise "Young " goes before it. A plant without a definition counts as lacking
  // the flag, and other kinds get the part name alone.
  const bool tree = plant->kind == 0 || plant->kind == 1;
  const bool sapling_flag = raw && raw->flags.is_set(PLANT_SAPLING);
  if (tree && !sapling_flag) out += "Young ";
  plant->append_part_name(out, (int16_t)t);
  if (tree && sapling_flag) out += " Sapling";
}

// Grass on a floor (living, dry or dead) or on a stairway or slope.
void name_grass(const tile_namingst &n, std::string &out, const char *kind, const char *fallback, bool listed)
{
  // Without a grass event or a plant definition the fallback stands alone. Otherwise the parts
  // join in order: an amount of 70 with the kind "Dry " gives "Dense Dry " and then the plant's
  // name.
  const grass_infost grass = grass_at(n.world, n.x, n.y, n.z);
  if (!grass.plant) {
    out += fallback;
    return;
  }
  out += grass.density;
  out += kind;
  out += grass.plant->name;
  if (listed && n.list_growths) list_growths(n, out, *grass.plant, nullptr);
}

// Unlike name_grass this uses the plant's adjective, since the shape follows as the noun. It takes
// a position so that a downward slope can be named from the tile below it.
void name_grassy_shape(worldst &world, int16_t x, int16_t y, int16_t z, std::string &out, const char *kind,
                       const char *shape, const char *fallback)
{
  const grass_infost grass = grass_at(world, x, y, z);
  if (!grass.plant) {
    out += fallback;
    return;
  }
  out += grass.density;
  out += kind;
  out += grass.plant->adj;
  out += shape;
}

// Type 1 has no words of its own: everything is read from the ramp one level down, including
// whether it can be used. When the tile below is not a ramp, the result is "Unusable Downward
// Slope".
void name_downward_slope(const tile_namingst &n, std::string &out)
{
  const int16_t below = (int16_t)(n.z - 1);
  if (!ramp_is_usable(n.world, n.x, n.y, below)) out += "Unusable ";
  const uint16_t b = n.world.get_tiletype(n.x, n.y, below);
  if (b >= 605 && b <= 694) {
    // The 90 track ramps are six runs of 15: four named by the tile's material, one of ice and one
    // constructed. For type 672, k is 67, which falls in the ice run, and 67 % 15 = 7 gives "Ice
    // Downward Track (SE)".
    const int32_t k = b - 605;
    const std::string d = std::string(" Track (") + TRACK_DIRECTIONS[k % 15] + ")";
    if (k < 60) out += material_word(n.world, n.x, n.y, below) + " Downward" + d;
    else if (k < 75) out += "Ice Downward" + d;
    else out += construction_words(n.world, n.x, n.y, below) + " Downward" + d;
  } else if (b >= 515 && b <= 604) {
    out += "Downward Slope";
  } else if (b == 514) {
    out += construction_words(n.world, n.x, n.y, below) + " Downward Slope";
  } else if (b == 229) {
    name_grassy_shape(n.world, n.x, n.y, below, out, "Dry ", " Downward Slope", "Dry Grass Downward Slope");
  } else if (b == 230) {
    name_grassy_shape(n.world, n.x, n.y, below, out, "Dead ", " Downward Slope", "Dead Grass Downward Slope");
  } else if (b == 231 || b == 232) {
    name_grassy_shape(n.world, n.x, n.y, below, out, "", " Downward Slope", "Grassy Downward Slope");
  } else if (b >= 233 && b <= 237) {
    out += material_word(n.world, n.x, n.y, below) + " Downward Slope";
  } else if (b == 241) {
    out += "Glacial Downward Slope";
  } else {
    out += "Downward Slope";
  }
}

const char *stair_words(int32_t which)
{
  // Stair types come in threes, in the order up/down, down, up. Callers pass the offset from the
  // first type of the block modulo 3, so 38 in the block from 36 gives 2, an upward stairway.
  return which == 0 ? " Up/Down Stairway" : which == 1 ? " Downward Stairway" : " Upward Stairway";
}

// The words of a non-solid tile type; false for a type without any.
bool name_open_tile(const tile_namingst &n, std::string &out)
{
  worldst &world = n.world;
  const uint16_t t = n.tiletype;
  const bool subterranean = (get_tile_designation(world, n.x, n.y, n.z) & DESIG_SUBTERRANEAN) != 0;
  auto unusable = [&] {
    // Writes straight to the output, so it has to run before the slope's words are added; the
    // comma operator in the branches below fixes that order.
    if (!ramp_is_usable(world, n.x, n.y, n.z)) out += "Unusable ";
  };
  auto mw = [&] { return material_word(world, n.x, n.y, n.z); };
  auto cw = [&] { return construction_words(world, n.x, n.y, n.z); };
  auto track = [&](int32_t first) { return std::string(" Track (") + TRACK_DIRECTIONS[(t - first) % 15] + ")"; };

  if (t == 1) name_downward_slope(n, out);
  else if (t == 2) out += "Murky Pool";
  else if (t == 3) unusable(), out += "Murky Pool Slope";
  else if (t >= 4 && t <= 6) out += "Underworld Gate";
  else if (TREE_PARTS.contains(t)) name_tree_part(n, out);
  else if (t == 19) out += "Driftwood";
  else if (t >= 25 && t <= 27) out += std::string("Ice") + stair_words(t - 25);
  else if (t == 32) out += "Open Space";
  else if (t == 34 || t == 389 || t == 227 || t == 388) name_shrub_or_sapling(n, out);
  else if (t == 35) out += "Chasm";
  else if (t >= 36 && t <= 41) out += mw() + stair_words((t - 36) % 3);
  else if (t >= 55 && t <= 63) out += mw() + stair_words((t - 55) % 3);
  else if (t == 42) out += "Eerie Glowing Pit";
  else if (t >= 43 && t <= 46) {
    if (n.quality >= 0) {
      quality_mark(out, n.quality);
      out += "Detailed";
      quality_mark(out, n.quality);
      out += " ";
    } else {
      out += "Smooth ";
    }
    out += mw();
    if (subterranean) out += " Floor";
  } else if (t == 47) out += n.quality >= 0 ? "Sculpted Ice Floor" : "Level Ice Floor";
  else if (t >= 49 && t <= 54) {
    const grass_infost grass = grass_at(world, n.x, n.y, n.z);
    if (grass.plant) out += std::string(grass.density) + grass.plant->adj + stair_words((t - 49) % 3);
    else out += std::string("Grassy") + stair_words((t - 49) % 3);
  } else if (t == 67 || (t >= 70 && t <= 76) || (t >= 238 && t <= 240)) out += "Ashes";
  else if (t == 89) out += "Waterfall";
  else if (t == 90) out += "River Source";
  else if (t == 229)
    unusable(), name_grassy_shape(world, n.x, n.y, n.z, out, "Dry ", " Upward Slope", "Dry Grass Upward Slope");
  else if (t == 230)
    unusable(), name_grassy_shape(world, n.x, n.y, n.z, out, "Dead ", " Upward Slope", "Dead Grass Upward Slope");
  else if (t == 231 || t == 232)
    unusable(), name_grassy_shape(world, n.x, n.y, n.z, out, "", " Upward Slope", "Grassy Upward Slope");
  else if (t >= 233 && t <= 237) unusable(), out += mw() + " Upward Slope";
  else if (t == 241) unusable(), out += "Glacial Upward Slope";
  else if ((t >= 254 && t <= 256) || t == 258) out += "Ice";
  else if (t == 257) out += "Furrowed " + mw();
  else if (t == 259) out += "Semi-molten Rock";
  else if (t == 260) out += subterranean ? "Magma Flow" : "Lava Flow";
  else if (t == 262) out += "Glowing Barrier";
  else if (t == 263) out += "Glowing Floor";
  else if ((t >= 332 && t <= 343) || (t >= 348 && t <= 351) || (t >= 437 && t <= 440))
    out += mw() + (subterranean ? " Cavern Floor" : "");
  else if ((t >= 344 && t <= 347) || (t >= 394 && t <= 397)) name_grass(n, out, "", "Grass", true);
  else if (t >= 352 && t <= 355) out += "Wet " + mw() + (subterranean ? " Cavern Floor" : "");
  else if ((t >= 361 && t <= 368) || (t >= 465 && t <= 472)) out += "River";
  else if (t >= 369 && t <= 380) out += "Brook";
  else if (t >= 383 && t <= 386) name_grass(n, out, "Dry ", "Dry Grass", true);
  else if (t >= 390 && t <= 393) name_grass(n, out, "Dead ", "Dead Grass", false);
  else if ((t >= 398 && t <= 400) || t == 441) out += mw() + " Boulder";
  else if ((t >= 401 && t <= 412) || (t >= 442 && t <= 445)) out += mw() + " Pebbles";
  else if (t >= 473 && t <= 476) out += "Shoddy " + cw() + " Floor";
  else if (t == 489) out += cw() + " Floor";
  else if (t >= 477 && t <= 479) out += "Shoddy " + cw() + stair_words(t - 477);
  else if (t >= 511 && t <= 513) out += cw() + stair_words(t - 511);
  else if (t == 514) unusable(), out += cw() + " Upward Slope";
  else if (t >= 515 && t <= 574) out += mw() + track(515);
  else if (t >= 575 && t <= 589) out += "Ice" + track(575);
  else if (t >= 590 && t <= 604) out += cw() + track(590);
  else if (t >= 605 && t <= 664) unusable(), out += mw() + " Upward" + track(605);
  else if (t >= 665 && t <= 679) unusable(), out += "Ice Upward" + track(665);
  else if (t >= 680 && t <= 694) unusable(), out += cw() + " Upward" + track(680);
  else return false;
  return true;
}

void name_solid_tile(const tile_namingst &n, std::string &out)
{
  worldst &world = n.world;
  const uint16_t t = n.tiletype;
  int16_t item_type, item_subtype, mat_type, mat_state;
  int32_t mat_index;
  get_tile_material(world, n.x, n.y, n.z, item_type, item_subtype, mat_type, mat_index, mat_state);
  const materialst *material = mat_type == 0 ? decode_material(world, mat_type, mat_index) : nullptr;
  const bool gem = material && material->flags.is_set(MATERIAL_FLAG_IS_GEM);
  const bool ice = tiletype_is_ice(t);
  const bool constructed = t >= 490 && t <= 510;
  // At most one leading description is chosen, in the order engraving, construction, rough-hewn,
  // smoothed, gem. An engraved constructed wall therefore still gets "Detailed", and a smoothed
  // gem wall says "Smooth" instead of "Exposed", though it can still end in "Cluster".
  if (n.quality >= 0) {
    quality_mark(out, n.quality);
    out += ice ? "Sculpted" : "Detailed";
    quality_mark(out, n.quality);
    out += " ";
  } else if (constructed) {
    // A built wall is named by its construction alone.
  } else if ((t >= 172 && t <= 174) || t == 215 || (t >= 324 && t <= 331) || (t >= 433 && t <= 436)) {
    out += "Rough-hewn ";
  } else if ((t >= 265 && t <= 321) || (t >= 413 && t <= 431) || (t >= 446 && t <= 464)) {
    out += ice ? "Straight " : "Smooth ";
  } else if (gem) {
    out += "Exposed ";
  }
  if (constructed) {
    out += construction_words(world, n.x, n.y, n.z);
  } else if (ice) {
    out += "Ice";
  } else {
    std::string word;
    // The solid word is asked for whatever matter state the lookup gave: a natural tile of type
    // 261 comes back as powder, yet is named here by its solid form.
    get_material_class_word(world, word, mat_type, mat_index, 0, false, MATERIAL_STATE_SOLID);
    capitalize_string_words(word);
    out += word;
  }
  out += " ";
  if ((t >= 79 && t <= 83) || t == 491) out += "Pillar";
  else if (t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490) out += "Fortification";
  else out += gem ? "Cluster" : "Wall";
}

// "Muddy ", "Snow-covered " and "Mossy " as the tile has them.
void surface_prefixes(const tile_namingst &n, std::string &out)
{
  if (const map_blockst *b = n.world.get_map_block(n.x, n.y, n.z)) {
    const int lx = n.x & 15, ly = n.y & 15;
    if (b->get_material_spatter_amount(lx, ly, MATERIAL_TYPE_MUD, -1, -1) > 0) out += "Muddy ";
    if (b->get_material_spatter_amount(lx, ly, MATERIAL_TYPE_WATER, -1, MATERIAL_STATE_POWDER) > 0)
      out += "Snow-covered ";
  }
  if (n.world.get_occupancy(n.x, n.y, n.z) & (1u << 7)) out += "Mossy ";
}

}  // namespace

// A ramp is usable when type 1 lies directly above it and at least one of its eight neighbours on
// the same level, diagonals included, is solid. On the border of the map the solid neighbour is
// not asked for, so the ramp type and the tile above are enough.
bool ramp_is_usable(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!RAMPS.contains(world.get_tiletype(x, y, z)) || world.get_tiletype(x, y, (int16_t)(z + 1)) != 1) return false;
  if (x == 0 || y == 0 || x == world.map_size_x - 1 || y == world.map_size_y - 1) return true;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      const int16_t nx = (int16_t)(x + dx), ny = (int16_t)(y + dy);
      if (nx < 0 || ny < 0 || nx >= world.map_size_x || ny >= world.map_size_y) continue;
      if (tiletype_is_solid(world.get_tiletype(nx, ny, z))) return true;
    }
  return false;
}

void get_tile_name(worldst &world, std::string &out, int16_t x, int16_t y, int16_t z, bool list_growths)
{
  out.clear();
  tile_namingst n{world, x, y, z, world.get_tiletype(x, y, z), list_growths};
  // Searched from the back, so of several engravings on one tile the last in the list gives the
  // quality. Without any it stays -1, which the naming reads as not engraved.
  for (auto it = world.engravings.rbegin(); it != world.engravings.rend(); ++it)
    if ((*it)->x == x && (*it)->y == y && (*it)->z == z) {
      n.quality = (*it)->quality;
      break;
    }
  // Warmth and damp are told only of solid tiles, and one does not exclude the other: a damp wall
  // at 10075 or above starts with "Warm Damp ".
  if (SOLID.contains(n.tiletype)) {
    if (world.get_tile_temperature(x, y, z) >= 10075) out += "Warm ";
    if (tile_is_damp(world, x, y, z)) out += "Damp ";
    surface_prefixes(n, out);
    name_solid_tile(n, out);
    return;
  }
  surface_prefixes(n, out);
  // The chain adds nothing for a type it does not know, so "Unknown" directly follows the
  // prefixes, as in "Muddy Unknown".
  if (!name_open_tile(n, out)) out += "Unknown";
}
