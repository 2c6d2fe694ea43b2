// Plants on the text map: each definition gives its shrubs, saplings, tree
// parts and grass their characters and colours, and a growth in season that
// nobody picked on the tile this year may show a print of its own.

#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "render/text_map_tile_rules.h"
#include "world/block_square_events.h"
#include "world/map_access.h"
#include "world/material_properties.h"
#include "world/plant.h"
#include "world/plant_growths.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Chooses the character, and where allowed the colours, of plant and grass tiles from the plant
// definition found at the tile. The two public functions sort a tile by its type number and return
// true once it is handled, even if only a fallback character could be given. Where a growth may
// show, find_growth_print picks its print, which then replaces the definition's own character.
// Outside the fallbacks, colours are written only when w.default_colour is set, so the terrain
// colour rule has to run first; otherwise a spatter, weather or material colour stays.
constexpr int16_t PLANT_MATERIAL_TYPE = 419;  // a plant's first material

// Both ends count as open, and a start after the end wraps round the turn of the year: with start
// 300 and end 20, times 310 and 10 are open and 100 is closed. A start of -1 means no limit,
// whatever the end says.
bool window_open(int32_t start, int32_t end, int32_t t) {
  if (start == -1) return true;
  if (start <= end) return start <= t && t <= end;
  return t >= start || t <= end;
}

// Which growths of the definition may show on the tile.
struct growth_filterst {
  // While this is false the host test is skipped. Once it is true, a mask of 0 matches no growth
  // at all, which differs from having no mask.
  bool has_mask = false;
  uint32_t mask = 0;
  bool no_trunk_height = false;     // saplings: only growths with no height share
  const plantst *tree = nullptr;    // trees: the growth's share of the trunk height
};

// The print of smallest priority over the kept growths; the first found
// wins a tie.
const plant_growth_printst *find_growth_print(worldst &world, const plant_rawst &plant, const text_tile_wordsst &w,
                                              const growth_filterst &filter) {
  const int32_t t = growth_time_at(world, w.x, w.y, w.z);
  const midmap_tile_recordst *record = growth_record_at(world, w.x, w.y);
  const plant_growth_printst *best = nullptr;
  for (size_t i = 0; i < plant.growths.size(); ++i) {
    const plant_growthst &growth = *plant.growths[i];
    if (filter.has_mask && !(growth.host_tiles & filter.mask)) continue;
    if (!growth_in_season(growth, t)) continue;
    if (filter.no_trunk_height && !(growth.trunk_height_perc_min == -1 && growth.trunk_height_perc_max == -1))
      continue;
    if (filter.tree != nullptr && !growth_at_trunk_height(growth, *filter.tree, w.z)) continue;
    // The picked record is looked up by the growth's position in the definition's list, so i has
    // to stay the index into plant.growths.
    if (growth_picked_this_year(record, world, w.x, w.y, w.z, int32_t(i), growth)) continue;
    for (const plant_growth_printst *print : growth.prints) {
      // A priority of 0 switches a print off rather than ranking it first. The print has its own
      // time window, tested in addition to the season of its growth.
      if (print->priority == 0 || !window_open(print->timing_start, print->timing_end, t)) continue;
      if (best == nullptr || print->priority < best->priority) best = print;
    }
  }
  return best;
}

void print_colours(const plant_growth_printst &print, text_cellst &out) {
  out.set_colours(uint8_t(print.color_f), uint8_t(print.color_b), uint8_t(print.color_br));
}

// Returns null for an index outside the list, so callers test the result before using it.
const plant_rawst *definition_of(const worldst &world, int32_t index) {
  const auto &plants = world.raws.plants.plants;
  if (index < 0 || size_t(index) >= plants.size()) return nullptr;
  return plants[size_t(index)];
}

void shrub(worldst &world, const text_tile_wordsst &w, text_cellst &out) {
  const plantst *plant = find_plant_at(world, w.x, w.y, w.z);
  const plant_rawst *def = plant != nullptr ? definition_of(world, plant->material) : nullptr;
  // The fallback sets its colours whatever w.default_colour says, unlike the normal paths below.
  if (def == nullptr) {
    out.set(0x56, 4, 0, 1);
    return;
  }
  // Type 34 is the live shrub; the other type sent here, 389, is dead and never looks for a
  // growth.
  const bool live = w.tiletype == 34;
  const plant_growth_printst *print = live ? find_growth_print(world, *def, w, growth_filterst{}) : nullptr;
  if (print != nullptr) {
    // A print with tile 0 changes only the colours: the character falls back to the shrub's own.
    out.character = print->tile != 0 ? print->tile : plant_get_shrub_tile(world, plant->material);
    if (w.default_colour) print_colours(*print, out);
    return;
  }
  if (live) {
    out.character = plant_get_shrub_tile(world, plant->material);
    if (w.default_colour) plant_get_shrub_colors(world, plant->material, out.foreground, out.background, out.bright);
  } else {
    out.character = plant_get_dead_shrub_tile(world, plant->material);
    if (w.default_colour)
      plant_get_dead_shrub_colors(world, plant->material, out.foreground, out.background, out.bright);
  }
}

void sapling(worldst &world, const text_tile_wordsst &w, text_cellst &out) {
  const plantst *plant = find_plant_at(world, w.x, w.y, w.z);
  if (plant == nullptr) {
    out.set(0x53, 4, 0, 1);
    return;
  }
  const plant_rawst *def = definition_of(world, plant->material);
  // A plant with an unknown definition clears the character and leaves the colours as they were,
  // whereas a missing plant above gets a full fallback cell.
  if (def == nullptr) {
    out.character = 0;
    return;
  }
  const bool live = w.tiletype == 227;
  growth_filterst filter;
  filter.has_mask = true;
  filter.mask = live ? GROWTH_HOST_ROOTS : GROWTH_HOST_TRUNK;
  // Keeps only growths whose two trunk height bounds are both -1, since a sapling has no trunk to
  // measure a share of.
  filter.no_trunk_height = true;
  const plant_growth_printst *print = find_growth_print(world, *def, w, filter);
  if (print != nullptr && live) {
    out.character = print->tile != 0 ? print->tile : plant_get_sapling_tile(world, plant->material);
    if (w.default_colour) print_colours(*print, out);
    return;
  }
  if (live) {
    out.character = plant_get_sapling_tile(world, plant->material);
    if (w.default_colour)
      plant_get_sapling_colors(world, plant->material, out.foreground, out.background, out.bright);
  } else {
    out.character = plant_get_dead_sapling_tile(world, plant->material);
    if (w.default_colour)
      plant_get_dead_sapling_colors(world, plant->material, out.foreground, out.background, out.bright);
  }
}

// The tree glyph, the growth host bits and whether the part is dead, for
// each tree tile type that shows its plant; the glyph runs along the types.
struct tree_partst {
  int16_t first, last;
  int8_t glyph;
  uint8_t mask;
  bool dead;
};
// The ranges do not overlap, so the order of rows does not matter. Types 211 and 212, and 216 and
// 217, have rows of their own because their glyphs run backwards (7 then 6, 50 then 49). The
// highest glyph is 103, so tree_tiles needs at least 104 entries.
constexpr tree_partst TREE_PARTS[] = {
    {91, 92, 0, 0x10, false},    {93, 94, 2, 0x08, false},    {103, 106, 12, 0x08, false},
    {107, 108, 16, 0x04, false}, {109, 109, 102, 0x02, false}, {110, 110, 103, 0x02, true},
    {111, 114, 18, 0x04, false}, {115, 115, 27, 0x02, false}, {116, 116, 28, 0x01, false},
    {117, 122, 29, 0x20, false}, {127, 130, 39, 0x20, false}, {131, 132, 43, 0x10, true},
    {133, 134, 45, 0x08, true},  {143, 146, 55, 0x08, true},  {147, 148, 59, 0x04, true},
    {151, 154, 61, 0x04, true},  {155, 155, 70, 0x02, true},  {156, 156, 71, 0x01, true},
    {157, 162, 72, 0x20, true},  {167, 170, 82, 0x20, true},  {175, 179, 22, 0x04, false},
    {180, 184, 65, 0x04, true},  {185, 191, 86, 0x08, false}, {192, 192, 93, 0, false},
    {193, 199, 94, 0x08, true},  {200, 200, 101, 0, true},    {201, 204, 8, 0x08, false},
    {205, 208, 51, 0x08, true},  {209, 209, 4, 0x08, false},  {210, 210, 5, 0x08, false},
    {211, 211, 7, 0x08, false},  {212, 212, 6, 0x08, false},  {213, 214, 47, 0x08, true},
    {216, 216, 50, 0x08, true},  {217, 217, 49, 0x08, true},
};

const tree_partst *tree_part_of(int32_t t) {
  for (const tree_partst &part : TREE_PARTS)
    if (t >= part.first && t <= part.last) return &part;
  return nullptr;
}

void tree(worldst &world, const text_tile_wordsst &w, text_cellst &out) {
  const plantst *plant = find_plant_at(world, w.x, w.y, w.z);
  const plant_rawst *def = plant != nullptr ? definition_of(world, plant->material) : nullptr;
  const tree_partst *part = tree_part_of(w.tiletype);
  // A tree type without a row in the table, such as 95, ends here as well, so a missing definition
  // and a missing row look the same.
  if (def == nullptr || part == nullptr) {
    out.set(get_tiletype_char(int16_t(w.tiletype)), 6, 0, 0);
    return;
  }
  // The offset within the run picks the glyph: type 105 lies in the row 103 to 106 with glyph 12,
  // so it reads tree_tiles[14].
  const uint8_t glyph = def->tree_tiles[part->glyph + (w.tiletype - part->first)];
  growth_filterst filter;
  filter.has_mask = true;
  // Types 192 and 200 have mask 0 and therefore never show a growth.
  filter.mask = part->mask;
  filter.tree = plant;
  const plant_growth_printst *print = find_growth_print(world, *def, w, filter);
  if (print != nullptr && !part->dead) {
    out.character = print->tile != 0 ? print->tile : glyph;
    if (w.default_colour) print_colours(*print, out);
    return;
  }
  out.character = glyph;
  if (!w.default_colour) return;
  // Dead parts share one fixed colour; only live parts take the colour of the plant's material.
  if (part->dead) {
    out.set_colours(0, 0, 1);
    return;
  }
  int16_t fore = 7, bright = 0;
  get_material_display_color(world, PLANT_MATERIAL_TYPE, plant->material, fore, bright);
  out.set_colours(uint8_t(fore), 0, uint8_t(bright));
}

// The grass slot of a tile type, -1 for a tile without grass.
int32_t grass_slot(int32_t t) {
  // Slots 0 to 15 index both characters and colours, four to a run, so type 395 gives 5 and 391
  // gives 13. Slots 16 to 19 are for the colour arrays only.
  if (t >= 344 && t <= 347) return t - 344;
  if (t >= 394 && t <= 397) return 4 + (t - 394);
  if (t >= 383 && t <= 386) return 8 + (t - 383);
  if (t >= 390 && t <= 393) return 12 + (t - 390);
  if ((t >= 49 && t <= 51) || t == 231) return 16;
  if ((t >= 52 && t <= 54) || t == 232) return 17;
  if (t == 229) return 18;
  if (t == 230) return 19;
  return -1;
}

}  // namespace

bool text_plant_character(worldst &world, const text_tile_wordsst &w, text_cellst &out)
{
  const int32_t t = w.tiletype;
  if (t == 227 || t == 388) {
    sapling(world, w, out);
    return true;
  }
  if (t == 34 || t == 389) {
    shrub(world, w, out);
    return true;
  }
  // From here the answer is always true, because tree() has a fallback for types its table lacks.
  if (tiletype_is_tree_class(t)) {
    tree(world, w, out);
    return true;
  }
  return false;
}

bool text_grass_character(worldst &world, const text_tile_wordsst &w, text_cellst &out, int16_t flow_counter)
{
  const int32_t s = grass_slot(w.tiletype);
  if (s < 0) return false;
  const block_square_event_grassst *event = find_grass_at(world, w.x, w.y, w.z);
  const plant_rawst *def = event != nullptr ? definition_of(world, event->plant) : nullptr;
  // Without a grass record or definition the tile keeps the colours already chosen and takes the
  // tile type's character.
  if (def == nullptr) {
    out.character = get_tiletype_char(int16_t(w.tiletype));
    return true;
  }
  auto grass_colours = [&] {
    if (w.default_colour) out.set_colours(def->grass_colors_f[s], def->grass_colors_b[s], def->grass_colors_br[s]);
  };
  const bool varied = d_init.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
  // These slots lie past the ones used for grass_tiles, so the character comes from the tile type
  // and the slot serves only the colours.
  if (s >= 16) {
    out.character = get_tiletype_char(int16_t(w.tiletype));
    grass_colours();
    return true;
  }
  // Slots 12 to 15 return before the alternate characters and the growths are considered, so
  // alt_grass_tiles is read only up to slot 11.
  if (s >= 12) {
    out.character = varied ? def->grass_tiles[s] : 0x2E;
    grass_colours();
    return true;
  }
  bool alt = false;
  // The test also guards the two remainders below against a period of 0.
  if (def->alt_period > 0) {
    // The hash gives each position its own phase, so that neighbouring grass does not change in
    // step. With period 100, offset 30 and h 20, counter 5 gives 25 and shows the alternate, 15
    // gives 35 and does not, and 85 wraps to 5 and does.
    const int32_t h = int32_t(text_tile_hash(text_position_seed(world, w)) % uint32_t(def->alt_period));
    alt = (flow_counter + h) % def->alt_period < def->alt_offset;
  }
  // With varied ground tiles off, the alternation has no effect and the ground is a plain full
  // stop.
  const uint8_t ground = !varied ? 0x2E : alt ? def->alt_grass_tiles[s] : def->grass_tiles[s];
  if (const plant_growth_printst *print = find_growth_print(world, *def, w, growth_filterst{})) {
    out.character = print->tile != 0 ? print->tile : ground;
    if (w.default_colour) print_colours(*print, out);
    return true;
  }
  out.character = ground;
  grass_colours();
  return true;
}
