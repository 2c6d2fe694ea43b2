// Questions about one tile of a block: can a creature walk on it, can liquid
// enter it, does it border undiscovered ground, does an item lie on it, how
// its spatter shows, and whether things pass through its floor.

#include "core/id_vector.h"
#include "core/shared_helpers.h"
#include "defs/misc/descriptors.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tiletype.h"

namespace {

bool closed_centred_on(const std::vector<buildingst *> &list, int32_t x, int32_t y, int32_t z)
{
  return closed_building_centred_on(list, x, y, z) != nullptr;
}

// A closed building of the list standing on the tile.
bool closed_on_tile(const std::vector<buildingst *> &list, int32_t x, int32_t y, int32_t z)
{
  // Any tile the building covers counts here, unlike the helper above, which goes by the centre
  // tile.
  for (const buildingst *b : list)
    if (b->z == z && b->covers_tile(x, y) && building_is_closed(*b)) return true;
  return false;
}

// The starting values are what material_colour returns when it can't work out a colour.
struct colourst {
  uint8_t fore = 4, back = 0, bright = 1;
};

// Goes from the material to the colour pattern of the given state, then to the first colour of
// that pattern. A missing material, a state out of range or a bad index at any step gives the
// default colour.
colourst material_colour(int16_t mat_type, int32_t mat_index, int16_t state)
{
  colourst c;
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (!material || state < 0 || state >= MATERIAL_STATE_COUNT) return c;
  const descriptor_listsst &d = world.raws.descriptors;
  int32_t pattern = material->state_color[state];
  if (pattern < 0 || pattern >= (int32_t)d.color_patterns.size() || d.color_patterns[pattern]->color.empty()) return c;
  int32_t colour = d.color_patterns[pattern]->color[0];
  if (colour < 0 || colour >= (int32_t)d.colors.size()) return c;
  c.fore = d.colors[colour]->col_f;
  // The background is 0 as well, so a foreground of 0 is made bright to stand out from it.
  c.bright = c.fore == 0 ? 1 : d.colors[colour]->col_br;
  return c;
}

}  // namespace

// The building value in the occupancy is judged first: 3, 4 and 6 block the tile whatever its
// type, 7 needs a look at the building lists, and 5 gives footing over open space. Otherwise the
// tile type decides.
bool map_blockst::tile_is_walkable(int16_t x, int16_t y) const
{
  uint32_t b = occupancy[x][y] & OCC_BUILDING;
  if (b == 3 || b == 4 || b == 6 || (designation[x][y] & DESIG_DEEP_LIQUID)) return false;
  uint16_t t = tiletype[x][y];
  if (b == 7) {
    const building_handlerst &h = world.building_handler;
    int32_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
    bool floor_cover = closed_centred_on(h.lists[BUILDING_LIST_HATCH], wx, wy, wz) ||
                       closed_centred_on(h.lists[BUILDING_LIST_BARS_FLOOR], wx, wy, wz) ||
                       closed_centred_on(h.lists[BUILDING_LIST_GRATE_FLOOR], wx, wy, wz);
    // A closed hatch, floor bars or floor grate carries a walker over open space. This answer
    // comes before the test for upright grates and bars.
    if (floor_cover && tiletype_is_open_space(t)) return true;
    if (closed_on_tile(h.lists[BUILDING_LIST_GRATE_WALL], wx, wy, wz) ||
        closed_on_tile(h.lists[BUILDING_LIST_BARS_VERTICAL], wx, wy, wz))
      return false;
  }
  if (tiletype_in_class(t, TTC_WALKABLE)) return true;
  return b == 5 && tiletype_is_open_space(t);
}

// Only building value 6 and a closed door stop passage; value 7 alone isn't enough, as the door
// list has to confirm it. A position outside the block gives false.
bool map_blockst::building_lets_through(int16_t x, int16_t y) const
{
  if (x < 0 || x > 15 || y < 0 || y > 15) return false;
  uint32_t b = occupancy[x][y] & OCC_BUILDING;
  if (b == 6) return false;
  if (b == 7) {
    int32_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
    if (closed_on_tile(world.building_handler.lists[BUILDING_LIST_DOOR], wx, wy, wz))
      return false;
  }
  return true;
}

bool map_blockst::tile_admits_liquid(int16_t x, int16_t y) const
{
  // The order matters: the first call checks the range of x and y before they index the tile
  // types.
  return building_lets_through(x, y) && tiletype_in_class(tiletype[x][y], TTC_ADMITS_LIQUID);
}

// Looks for undiscovered ground among the neighbours on the same level, then through the tile's
// own floor, then through the floor of the tile above. A hidden tile is not itself a border.
bool map_blockst::tile_borders_hidden(int16_t x, int16_t y) const
{
  if (designation[x][y] & DESIG_HIDDEN) return false;
  // When the mark is already set, the neighbour search is spared; this method doesn't set it.
  if (occupancy[x][y] & OCC_BORDERS_HIDDEN) return true;
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (get_tile_designation(world, wx + dx, wy + dy, wz) & DESIG_HIDDEN) return true;
  if (tiletype_lets_through(x, y, true, true, false, 0)) {
    map_blockst *below = world.get_map_block(wx, wy, wz - 1);
    // When the floor is open and there is a block below, the tile below settles the answer and the
    // one above isn't asked.
    if (below) return (below->designation[x][y] & DESIG_HIDDEN) != 0;
  }
  map_blockst *above = world.get_map_block(wx, wy, wz + 1);
  // Here it is the upper tile's floor that must be open, since that is what separates the two.
  if (above && above->tiletype_lets_through(x, y, true, true, false, 0))
    return (above->designation[x][y] & DESIG_HIDDEN) != 0;
  return false;
}

// The block lists items by id for all its tiles, so each is found in the world's list and its full
// position compared. An id that is no longer found is passed over.
bool map_blockst::tile_has_no_ground_item(int16_t x, int16_t y) const
{
  const std::vector<itemst *> &all = world.items.all_items;
  int16_t wx = map_pos.x + x, wy = map_pos.y + y;
  for (int32_t id : items) {
    int32_t at = id_vector_search(all, id);
    if (at < 0) continue;
    const itemst *item = all[at];
    if ((item->flags & 1) && item->pos.x == wx && item->pos.y == wy && item->pos.z == map_pos.z) return false;
  }
  return true;
}

// Gathers the visible spatter into eight base colours, each absent, weak (1) or strong (2), then
// reduces them to a single colour in spatter_color. The return value says whether there is
// anything to show; the colour itself is left in the block, so it must be read before the next
// call.
bool map_blockst::get_spatter_color(int16_t x, int16_t y, bool strong_only, int32_t liquid_kind,
                                    bool plain_floors) const
{
  if (block_events.empty()) {
    // What the walk below ends with when it finds nothing; most blocks hold
    // no spatter, and the map view asks this for every tile it draws.
    const uint8_t set = spatter_color.set;
    spatter_color = spatter_colorst();
    spatter_color.set = set;
    return false;
  }
  uint8_t weight[8] = {};
  bool strong = false, dim = false;
  auto add = [&](const colourst &c, uint8_t w) {
    // Colours 8 apart share a slot: 12 and 4 both count as 4.
    uint8_t f = c.fore & 7;
    if (w == 2) {
      weight[f] = 2;
      strong = true;
    } else if (weight[f] == 0) {
      // Weak spatter fills only an empty slot, so it can't lower a strong one.
      weight[f] = 1;
    }
    if (c.bright == 0) dim = true;
    spatter_color.fore = c.fore;
    spatter_color.back = c.back;
    spatter_color.bright = c.bright;
    spatter_color.set = 1;
  };
  uint16_t t = tiletype[x][y];
  for (size_t i = block_events.size(); i-- > 0;) {
    const block_square_eventst *event = block_events[i];
    if (auto *s = block_event_as<block_square_event_item_spatterst>(event)) {
      if (s->amount[x][y] <= 0) continue;
      colourst c;
      if (!item_type_has_plain_material(s->item_type)) {
        c.fore = 4;
        c.bright = 0;
      } else if (const plant_growth_printst *print =
                     s->item_type == ITEM_TYPE_PLANT_GROWTH
                         ? plant_sub_entry(world.raws.plants.plants, s->item_subtype, s->mat_type, s->mat_index,
                                           s->further_key)
                         : nullptr) {
        c.fore = (uint8_t)print->color_f;
        c.back = (uint8_t)print->color_b;
        c.bright = (uint8_t)print->color_br;
      } else {
        c = material_colour(s->mat_type, s->mat_index, MATERIAL_STATE_SOLID);
      }
      // Item spatter is strong at any amount, so strong_only doesn't filter it out.
      add(c, 2);
    } else if (auto *m = block_event_as<block_square_event_material_spatterst>(event)) {
      int16_t state = m->mat_state;
      uint8_t amount = m->amount[x][y];
      if (amount == 0 || state == MATERIAL_STATE_GAS || state < 0 || state > MATERIAL_STATE_PRESSED) continue;
      if (state == MATERIAL_STATE_SOLID) {
        // Solid spatter is left out where liquid stands on the tile, provided the caller gave a
        // liquid kind.
        if (liquid_kind != 0 && (designation[x][y] & DESIG_LIQUID_DEPTH)) continue;
        if (plain_floors && (tiletype_is_tree_class(t) || tiletype_is_sapling(t) || tiletype_is_special_pair(t)))
          continue;
      }
      // The limit is 50: an amount of 49 is weak, and dropped under strong_only, while 50 is
      // strong.
      if (amount < 50 && strong_only) continue;
      add(material_colour(m->mat_type, m->mat_index, state), amount >= 50 ? 2 : 1);
    }
  }
  uint8_t set = spatter_color.set;
  spatter_color = spatter_colorst();
  // `set` is carried over the reset: it is 1 if the walk added anything, and otherwise keeps its
  // earlier value.
  spatter_color.set = set;
  if (strong_only && !strong) return false;
  // Once anything strong is present, weak colours no longer count towards the mix.
  if (strong)
    for (uint8_t &w : weight)
      if (w == 1) w = 0;
  // m becomes the number of colours left and e the lowest of them.
  int32_t m = 0, e = -1;
  for (int c = 0; c < 8; ++c)
    if (weight[c]) {
      ++m;
      if (e < 0) e = c;
    }
  if (m == 0) return false;
  // Three or more colours aren't blended; the default colour is shown bright.
  if (m >= 3) {
    spatter_color.bright = 1;
    return true;
  }
  if (!dim) spatter_color.bright = 1;
  if (m == 1) {
    spatter_color.fore = (uint8_t)e;
    // A lone 0 is made bright even if a dim source gave it.
    if (e == 0) spatter_color.bright = 1;
  } else if (weight[0]) {
    spatter_color.bright = 1;
  } else if (weight[7]) {
    spatter_color.fore = (uint8_t)e;
    spatter_color.bright = 1;
  } else {
    // Any two colours from 1 to 6 end here, so 1 with 4 shows as an unbright 6.
    spatter_color.fore = 6;
    spatter_color.bright = 0;
  }
  return true;
}

// The result runs opposite to the name: false means that something stops the passage through the
// floor, and true that things fall through. Buildings are asked first and can only give false;
// after them the tile type decides.
bool map_blockst::tile_blocked_by_building(int16_t x, int16_t y, bool stairs_open, bool brook_open,
                                           bool ignore_grates, bool detailed_hatches, uint32_t flags) const
{
  uint32_t b = occupancy[x][y] & OCC_BUILDING;
  // With detailed_hatches, flag 0x10 leaves every building out, so only the tile type counts.
  bool skip_buildings = detailed_hatches && (flags & 0x10);
  if ((b == 3 || b == 5 || b == 6) && !skip_buildings) return false;
  if (b == 7 && !skip_buildings) {
    const building_handlerst &h = world.building_handler;
    int32_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
    const std::vector<buildingst *> &hatches = h.lists[BUILDING_LIST_HATCH];
    if (detailed_hatches) {
      for (const buildingst *building : hatches) {
        // The cast relies on the hatch list holding nothing but hatches.
        auto *hatch = static_cast<const building_hatchst *>(building);
        if (hatch->z != wz || !hatch->is_built() || !hatch->covers_tile(wx, wy)) continue;
        // Flag 0x80 lets any built hatch over the tile stop the passage, open or closed. Without
        // it a hatch must be closed and have the lowest door flag set, and flag 0x8 lets things
        // past even then.
        if (flags & 0x80) return false;
        if (!(flags & 0x8) && (hatch->door_flags & 0x1) && (hatch->door_flags & DOOR_FLAG_CLOSED)) return false;
      }
    } else if (closed_centred_on(hatches, wx, wy, wz)) {
      return false;
    }
    // Floor bars and grates hold only when neither brook_open nor ignore_grates is given.
    if (!brook_open && !ignore_grates &&
        (closed_centred_on(h.lists[BUILDING_LIST_BARS_FLOOR], wx, wy, wz) ||
         closed_centred_on(h.lists[BUILDING_LIST_GRATE_FLOOR], wx, wy, wz)))
      return false;
  }
  return tiletype_lets_through(x, y, stairs_open, brook_open, detailed_hatches, flags);
}

// Takes the first rule that fits the tile type, and ignores buildings. Open space always lets
// things through, while the stairs class and types 377 to 380 answer with the caller's own
// switches.
bool map_blockst::tiletype_lets_through(int16_t x, int16_t y, bool stairs_open, bool brook_open,
                                        bool detailed_hatches, uint32_t flags) const
{
  uint16_t t = tiletype[x][y];
  if (tiletype_is_open_space(t)) return true;
  if (tiletype_in_class(t, TTC_PASS_WITH_STAIRS)) return stairs_open;
  if (t >= 377 && t <= 380) return brook_open;
  // A construction needs detailed_hatches and both flag bits together, so a call with flags 0, as
  // in tile_borders_hidden, gets false here.
  return detailed_hatches && tiletype_is_construction(t) && (flags & 0x2000000) && (flags & 0x20000000);
}
