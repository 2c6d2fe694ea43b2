// The block temperature step: tiles move toward their ambient temperature,
// hot vegetation catches fire, water freezes below the freezing point and
// boils when too hot, ice melts above it and frees what it held.

#include <algorithm>

#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/converters/biome_predicates.h"
#include "defs/d_init.h"
#include "history/world_history.h"
#include "core/id_vector.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/engravings.h"
#include "world/environment.h"
#include "world/flood.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "worldgen/world_data.h"

namespace {

// The fires that hot vegetation starts: the threshold, then the record's values.
struct ignition_group {
  tiletype_class cls;
  // The tile must be strictly hotter than this; a tile at exactly 10507 does not catch fire.
  uint16_t above;
  int16_t timer;
  uint16_t values[4];
};
// Hottest threshold first. A tile that fits two rows gets the fire of the earlier one, because
// start_fire refuses a second record for the same tile.
constexpr ignition_group IGNITION[] = {
    {TTC_IGNITES_HOT, 10907, 1000, {10908, 10000, 11108, 11108}},
    {TTC_IGNITES_WARM, 10657, 1000, {10658, 10000, 11008, 11008}},
    {TTC_IGNITES_AT_ONCE, 10507, 1000, {10508, 10000, 10708, 10708}},
};

void start_fire(worldst &world, int16_t x, int16_t y, int16_t z, const ignition_group &g)
{
  // A tile that is burning already gets no second record.
  for (const firest *fire : world.fires)
    if (fire->x == x && fire->y == y && fire->z == z) return;
  auto *fire = new firest();
  fire->x = x;
  fire->y = y;
  fire->z = z;
  fire->timer = g.timer;
  std::copy(std::begin(g.values), std::end(g.values), std::begin(fire->temperatures));
  world.fires.push_back(fire);
}

// Accepts null, so melt_ice can pass the block above without testing whether it exists.
void mark_pending(map_blockst *b)
{
  if (b) b->mark_temperatures_pending();
}

}  // namespace

// Works in three passes: block events see the temperatures left by the last step, then each tile
// moves and freezes, melts or boils, then the items lying here are updated. The pending flag drops
// only after a pass in which no tile and no item changed.
void map_blockst::update_temperatures()
{
  if (!block_events.empty()) {
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y)
        for (block_square_eventst *event : block_events) event->apply_temperature(x, y, temperature[x][y]);
  }

  bool changed = false;
  for (int16_t x = 0; x < 16; ++x) {
    for (int16_t y = 0; y < 16; ++y) {
      uint16_t c = temperature[x][y], a = ambient_temperature[x][y];
      if (a < c) {
        // A sixteenth of the gap plus one: from 10100 toward 10000 the step is 100 / 16 + 1 = 7,
        // giving 10093. The added one closes gaps below 16, and the step never exceeds the gap, so
        // the ambient value is reached without overshooting.
        c = (uint16_t)(c - ((c - a) / 16 + 1));
        changed = true;
      } else if (a > c) {
        c = (uint16_t)(c + ((a - c) / 16 + 1));
        changed = true;
      }
      temperature[x][y] = c;
      int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;

      // Equals the lowest threshold in IGNITION and spares cooler tiles the class tests; a row
      // with a lower threshold would need this number lowered too.
      if (c > 10507) {
        for (const ignition_group &g : IGNITION) {
          if (c > g.above && tiletype_in_class(tiletype[x][y], g.cls) &&
              get_tile_ignition_state(world, wx, wy, wz) == 3)
            start_fire(world, wx, wy, wz, g);
        }
      }

      if (c < TEMPERATURE_WATER_FREEZES_BELOW) {
        // Clearing the flag here means the walk groups are marked dirty once, not again for every
        // cold tile of the block.
        if (flags & BLOCK_FIRST_FREEZE) {
          flags &= ~BLOCK_FIRST_FREEZE;
          world.walk_groups_dirty = true;
        }
        freeze_water(x, y);
      } else {
        if (flags & BLOCK_FIRST_THAW) {
          flags &= ~BLOCK_FIRST_THAW;
          world.walk_groups_dirty = true;
        }
        if (tiletype_is_ice(tiletype[x][y])) {
          block_square_event_frozen_liquidst *frozen = find_frozen_liquid();
          // Only ice recorded as water melts here; ice without a record, or with the magma bit
          // set, stays as it is.
          if (frozen && !(frozen->liquid_kind[x][y] & 1)) melt_ice(x, y, frozen);
        }
      }

      // Read after the freeze and melt branches, since both can change the tile's liquid through
      // set_liquid.
      uint32_t d = designation[x][y];
      if (temperature[x][y] >= TEMPERATURE_WATER_BOILS && !(d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH)) {
        set_liquid(x, y, 0, LIQUID_WATER);
        add_steam(world, wx, wy, wz, 100, true);
      }
    }
  }
  // What lies in the block: rain, its contaminants, then its own heat; an
  // item gone by an earlier step skips the rest.
  for (size_t i = items.size(); i-- > 0;) {
    // Updating one item can shorten the list by more than one entry, so the index is tested again
    // before it is used.
    if (i >= items.size()) continue;
    // The block stores item ids, not pointers; the search turns an id into a position in
    // all_items, negative when the item no longer exists.
    const int32_t at = id_vector_search(world.items.all_items, items[i]);
    if (at < 0) continue;
    itemst *item = world.items.all_items[(size_t)at];
    changed |= item->weather_contact();
    if (item->flags & ITEM_FLAG_PENDING_DELETION) continue;
    changed |= item->update_contaminant_temperatures(-30000, -30000, -30000);
    if (item->flags & ITEM_FLAG_PENDING_DELETION) continue;
    changed |= item->update_temperature_at_location(true, true, true, 1);
  }
  if (!changed) flags &= ~BLOCK_TEMPERATURES_PENDING;
}

void advance_tick_stamp(worldst &world)
{
  // The increment that reaches 2000000000 triggers the reset, which sets the counter back to 0.
  if (++world.tick_stamp_counter > 1999999999) reset_tick_stamps(world);
}

// Counter and item stamps are reset together; a stamp kept from before would lie ahead of the
// restarted counter.
void reset_tick_stamps(worldst &world)
{
  world.tick_stamp_counter = 0;
  for (itemst *item : world.items.play_items)
    if (auto *actual = dynamic_cast<item_actualst *>(item)) actual->reset_temperature_stamp();
  // Units keep no temperature stamp of their own yet.
}

// Turns the tile's water into ice, then repairs what depends on it: the tile above, the liquid,
// walk groups, buildings and the block column. Dry tiles and magma return at once, so the depth is
// 1 to 7 from here on.
void map_blockst::freeze_water(int16_t x, int16_t y)
{
  uint32_t d = designation[x][y];
  if ((d & DESIG_MAGMA) || !(d & DESIG_LIQUID_DEPTH)) return;
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  // At level 99 and below, water in an ocean biome never freezes; above that level the biome is
  // not asked.
  if (wz <= 99 && world.world_data && world.world_data->in_map(0, 0)) {
    int16_t sx, sy;
    get_biome_region_coords(sx, sy, x, y);
    if (biome_is_ocean(world.world_data->get_biome_type(sx, sy))) return;
  }
  // Taken before any change, because the walk group update at the end compares the old state with
  // the new one.
  bool was_walkable = tile_is_walkable(x, y);
  int32_t depth = (int32_t)(d & DESIG_LIQUID_DEPTH);
  uint16_t t = tiletype[x][y];
  if (depth < 4 && tiletype_in_class(t, TTC_FREEZES_TO_PLAIN_ICE)) {
    // Depth picks the ice type: 1 gives TILETYPE_PLAIN_ICE_1, 3 gives TILETYPE_PLAIN_ICE_3.
    // melt_ice reverses this mapping.
    freeze_tile(x, y, d, (uint16_t)(TILETYPE_PLAIN_ICE_1 + depth - 1));
    uint16_t now = tiletype[x][y];
    if (now < TILETYPE_PLAIN_ICE_1 || now > TILETYPE_PLAIN_ICE_3) update_column_outside_flags(world, wx, wy, true);
  } else if (t != TILETYPE_ICE_ROUGH_WALL) {
    // The level above must exist before the lookup further down, which may lay an ice floor on top
    // of this wall.
    ensure_map_block(world, wx, wy, wz + 1);
    freeze_tile(x, y, d, TILETYPE_ICE_ROUGH_WALL);
    destroy_tile_contents(world, wx, wy, wz, DEATH_FROZEN_IN_ICE);
    update_column_outside_flags(world, wx, wy, true);
    clean_tile_spatter(x, y);
    occupancy[x][y] &= ~0x80u;
    remove_vermin_colony_at(world, wx, wy, wz);
    occupancy[x][y] &= ~0x1F00u;
  }

  uint16_t now = tiletype[x][y];
  if (map_blockst *above = world.get_map_block(wx, wy, wz + 1)) {
    uint16_t &upper = above->tiletype[x][y];
    // `upper` is a reference, so a ramp top turned into open space here can be covered with ice by
    // the next test.
    if (upper == TILETYPE_RAMP_TOP && !is_tiletype_family_e(now)) upper = TILETYPE_OPEN_SPACE;
    if (tiletype_is_solid_ice((int16_t)now) && upper == TILETYPE_OPEN_SPACE) {
      bool above_walkable = above->tile_is_walkable(x, y);
      above->freeze_tile(x, y, above->designation[x][y], TILETYPE_ICE_OVER_OPEN);
      walk_groups_on_walkability_change(world, wx, wy, wz + 1, above_walkable);
    }
  }

  // Reached even when the tile was already a rough ice wall, so water standing in such a tile is
  // removed too.
  set_liquid(x, y, 0, LIQUID_WATER);
  walk_groups_on_walkability_change(world, wx, wy, wz, was_walkable);
  recheck_buildings_around(world, wx, wy, wz);
  update_block_column_at(world, wx, wy);
}

// Undoes freeze_water using the tile type stored in `event`, which must not be null. With solid
// ice below, the tile keeps or gets an ice floor instead of its old type.
void map_blockst::melt_ice(int16_t x, int16_t y, block_square_event_frozen_liquidst *event)
{
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  uint16_t remembered = event->stored_tiletype[x][y];
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx || dy) && !world.get_map_block(wx + dx, wy + dy, wz)) ensure_map_block(world, wx + dx, wy + dy, wz);
  // Has to run before `below` is looked up, or a block created here would be missed.
  if (wz > 0 && tiletype_is_open_space(remembered)) ensure_map_block(world, wx, wy, wz - 1);

  map_blockst *below = world.get_map_block(wx, wy, wz - 1);
  bool solid_below = below && tiletype_is_solid_ice((int16_t)below->tiletype[x][y]);
  uint8_t kind = event->liquid_kind[x][y];
  bool was_water = !(kind & 1);
  bool was_walkable = tile_is_walkable(x, y);
  uint16_t ice = tiletype[x][y];

  // Depth of liquid released: plain ice returns the 1, 2 or 3 it froze from, or nothing over solid
  // ice; types not listed below give a full 7.
  int32_t melt = 7;
  if (ice == 47 || ice == TILETYPE_PLAIN_ICE_2 || (ice >= 575 && ice <= 589)) melt = solid_below ? 0 : 2;
  else if (ice == TILETYPE_PLAIN_ICE_1) melt = solid_below ? 0 : 1;
  else if (ice == TILETYPE_PLAIN_ICE_3) melt = solid_below ? 0 : 3;
  else if (ice == TILETYPE_ICE_OVER_OPEN) melt = 0;

  map_blockst *above = world.get_map_block(wx, wy, wz + 1);
  int32_t magma_depth = world.get_magma_level(wx, wy, wz);
  if (solid_below) {
    // The stored type is left in the event in this branch, so a later melt can still restore it.
    if (ice != TILETYPE_ICE_OVER_OPEN && (ice < TILETYPE_PLAIN_ICE_1 || ice > TILETYPE_PLAIN_ICE_3)) {
      tiletype[x][y] = TILETYPE_ICE_OVER_OPEN;
      mark_temperatures_pending();
      mark_pending(above);
      update_block_column_at(world, wx, wy);
    }
    if (magma_depth >= 1 && was_water) add_steam(world, wx, wy, wz, 100, true);
  } else {
    tiletype[x][y] = remembered;
    event->stored_tiletype[x][y] = TILETYPE_OPEN_SPACE;
    mark_temperatures_pending();
    mark_pending(above);
    if (was_water && magma_depth >= 1) {
      add_steam(world, wx, wy, wz, 100, true);
      // Meltwater at least as deep as the magma turns it to floor: 3 against 2 leaves a floor and
      // no magma, while 2 against 5 leaves the magma alone. In both cases the water is used up.
      if (melt >= magma_depth) {
        tiletype[x][y] = (uint16_t)(TILETYPE_MAGMA_FLOOR_1 + random_below(4));
        set_liquid(x, y, 0, LIQUID_MAGMA);
      }
      melt = 0;
    }
    if (tiletype_is_open_space(tiletype[x][y])) make_floor_on_constructed_wall(world, wx, wy, wz);
    update_block_column_at(world, wx, wy);
    // Tested after the constructed wall below has had its chance to supply a floor; buildings go
    // only if the tile is still open.
    if ((occupancy[x][y] & OCC_BUILDING) && tiletype_is_open_space(tiletype[x][y]))
      remove_buildings_covering(world, wx, wy, wz, true);
  }

  uint16_t now = tiletype[x][y];
  if (above) {
    // Keeps ramps and ramp tops paired in both directions, first for the tile above, then for this
    // tile against the one below.
    uint16_t &upper = above->tiletype[x][y];
    if (upper == TILETYPE_RAMP_TOP && !is_tiletype_family_e(now)) upper = TILETYPE_OPEN_SPACE;
    else if (upper == TILETYPE_OPEN_SPACE && is_tiletype_family_e(now)) upper = TILETYPE_RAMP_TOP;
  }
  if (below) {
    uint16_t under = below->tiletype[x][y];
    if (now == TILETYPE_RAMP_TOP && !is_tiletype_family_e(under)) tiletype[x][y] = TILETYPE_OPEN_SPACE;
    else if (now == TILETYPE_OPEN_SPACE && is_tiletype_family_e(under)) tiletype[x][y] = TILETYPE_RAMP_TOP;
  }

  if (melt != 0) set_liquid(x, y, (int8_t)melt, (kind & 1) ? LIQUID_MAGMA : LIQUID_WATER);

  // Uses `ice`, the type before melting, because the tile itself has already been overwritten.
  if (tiletype_is_smooth_or_built_floor(ice) || tiletype_is_wall(ice))
    destroy_engravings_at(world, wx, wy, wz, "A ", " sculpture has melted!", 98, MASTERPIECE_LOST_BY_MELTING);

  auto &in_ice = world.items.encased_items;
  // Walks backward because freed items leave this list. Each item is removed while still flagged
  // as encased and added again only after the flag is cleared.
  for (size_t i = in_ice.size(); i-- > 0;) {
    itemst *item = in_ice[i];
    if (item->pos.x != wx || item->pos.y != wy || item->pos.z != wz || !(item->flags & ITEM_FLAG_ENCASED)) continue;
    item->remove_from_world_lists();
    item->flags &= ~ITEM_FLAG_ENCASED;
    item->add_to_world_lists(true);
    item->move_to_ground(wx, wy, wz);
  }
  walk_groups_on_walkability_change(world, wx, wy, wz, was_walkable);

  if (tile_borders_hidden(x, y)) {
    // The flood queue is shared, so it is emptied before this tile is pushed as the only start.
    flood_queue.reset("Reveal Flood Overflow");
    flood_queue.push_current(wx, wy, wz);
    reveal_flood(world, true, 60);
  }
  recheck_buildings_around(world, wx, wy, wz);
  check_dig_designation(x, y, false);
}

void run_temperature_step(worldst &world)
{
  if (!d_init.play_flag(D_INIT_PLAY_TEMPERATURE)) return;
  // Only levels marked as holding a pending block are walked, so a settled
  // map costs one test per level. A step can add blocks (ice that needs the
  // level above), which raise their own level's mark.
  for (int32_t z = 0; z < world.block_count_z && z < (int32_t)world.level_flags.size(); ++z) {
    if (!(world.level_flags[z] & LEVEL_TEMPERATURE_PENDING)) continue;
    // Lowered before the walk so that a mark raised during it survives. Blocks added one level up
    // are reached in this same run, those one level down in the next.
    world.level_flags[z] &= ~LEVEL_TEMPERATURE_PENDING;
    bool still_pending = false;
    for (int32_t bx = 0; bx < world.block_count_x; ++bx) {
      for (int32_t by = 0; by < world.block_count_y; ++by) {
        // Blocks are stored with z running fastest: with 4 blocks in y and 10 levels, block (2, 1,
        // 3) is at (2 * 4 + 1) * 10 + 3 = 93.
        map_blockst *b = world.map[((size_t)bx * world.block_count_y + by) * world.block_count_z + z];
        if (!b || !(b->flags & BLOCK_TEMPERATURES_PENDING)) continue;
        b->update_temperatures();
        if (b->flags & BLOCK_TEMPERATURES_PENDING) still_pending = true;
      }
    }
    if (still_pending) world.level_flags[z] |= LEVEL_TEMPERATURE_PENDING;
  }
}
