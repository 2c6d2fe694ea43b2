/*
 * Puts a loaded site's stray items and lost artifacts back on the ground. They are collected from
 * the world's item list and sorted by value, and each then goes to a zone if one applies or to a
 * random tile chosen by depth. An item's rank in the sorted list sets its target band, so dearer
 * things aim deeper. The removed flag ties the steps together: collecting clears it, and a depth
 * search that finds no tile sets it again.
 */
#include "history/site_strays.h"

#include <cstdint>
#include <vector>

#include "core/random.h"
#include "history/site_refresh.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "persist/site_files.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"

namespace site_strays_parts {

constexpr int32_t WORLD_POS_NONE = -1000000;
constexpr int32_t SITE_TYPE_LAIR = 7;
constexpr uint32_t OCC_LAIR_MARK = 1u << 14;
// What a mover must be able to stand on for an item to be left there.
constexpr uint32_t ITEM_SPOT_MOVE_FLAGS = MOVE_ON_HIDDEN | MOVE_NOT_ON_DOORS | MOVE_OUT_OF_DEEP_LIQUID_A;
constexpr int32_t ARTIFACT_TRIES = 10000, ITEM_TRIES = 1000;
constexpr int32_t SMALL_BAND_TILES = 15;
// Past this band the search has run through every band and the whole map.
constexpr int32_t LAST_BAND = -49;

int32_t draw_in(int32_t low, int32_t high) { return low + random_below_int(high - low + 1); }

bool spot_for_item(worldst &world, int16_t x, int16_t y, int16_t z)
{
  return can_stand_at(world, x, y, z, true, ITEM_SPOT_MOVE_FLAGS);
}

bool on_lair_mark(const worldst &world, const itemst &item)
{
  // The map and block tests come before the occupancy lookup. An item off the map counts as
  // unmarked.
  const int16_t x = item.pos.x, y = item.pos.y, z = item.pos.z;
  return world.tile_in_map(x, y, z) && world.get_map_block(x, y, z) &&
         (world.get_occupancy(x, y, z) & OCC_LAIR_MARK);
}

// An artifact nobody has placed yet, and whose item no holder keeps, is
// handled here; true when the item is done with (left alone or put into its
// building), false with `place` when it still wants a spot.
bool take_lost_artifact(itemst &item, bool &place)
{
  // The result and place are read together. False means an ordinary item, or an artifact whose
  // position is known, and collect goes on to its usual tests. True with place unset means a
  // holder has it and it stays there; true with place set means it needs a spot.
  place = false;
  if (!(item.flags & ITEM_FLAG_ARTIFACT)) return false;
  const artifact_recordst *record = item.get_ref_artifact(GENERAL_REF_IS_ARTIFACT);
  if (!record || record->abs_tile_x != WORLD_POS_NONE) return false;
  item_holderst holder;
  item.get_outermost_holder(holder, false);
  if (holder.kind != ITEM_HOLDER_NONE) return true;
  item.remove_all_refs(2);
  item.flags &= ~ITEM_FLAG_REMOVED;
  place = true;
  return true;
}

void collect(worldst &world, const site_local_areast &area, std::vector<itemst *> &found)
{
  std::vector<itemst *> &items = world.items.all_items;
  // The list is walked from the back, so found is in reverse; order_by_value also walks backwards,
  // which restores the world's order.
  for (size_t i = items.size(); i-- > 0;) {
    itemst &item = *items[i];
    bool place = false;
    // Lost artifacts are taken wherever they are, before the area and lair mark tests that other
    // items must pass.
    if (take_lost_artifact(item, place)) {
      if (place) found.push_back(&item);
      continue;
    }
    if (!(item.flags & ITEM_FLAG_REMOVED) || (item.flags2 & ITEM_FLAG2_LOST_ARTIFACT)) continue;
    if (!area.contains(item.pos.x, item.pos.y) || on_lair_mark(world, item)) continue;
    // The item is marked as lying on the ground before it has a tile; the placement that follows
    // settles where.
    item.flags &= ~ITEM_FLAG_REMOVED;
    item.flags |= ITEM_FLAG_ON_GROUND;
    found.push_back(&item);
  }
}

// Cheapest first; an item goes before the first dearer one, so equal values
// keep the order of the world's list.
std::vector<itemst *> order_by_value(const std::vector<itemst *> &found)
{
  std::vector<itemst *> ordered;
  std::vector<int32_t> values;
  // Items worth 30, 10, 30 and 20 in the world's order come out as 10, 20, 30, 30, with the
  // earlier 30 ahead of the later. Both vectors take each insert at the same index, so values[i]
  // always belongs to ordered[i] and each item is valued only once.
  for (size_t i = found.size(); i-- > 0;) {
    const int32_t value = found[i]->get_value_with_contents(nullptr);
    size_t at = 0;
    while (at < values.size() && values[at] <= value) ++at;
    ordered.insert(ordered.begin() + std::ptrdiff_t(at), found[i]);
    values.insert(values.begin() + std::ptrdiff_t(at), value);
  }
  return ordered;
}

building_civzonest *zone_for(worldst &world, const world_sitest &site, itemst &item, bool &missing)
{
  missing = false;
  // A zone the item is assigned to comes first at any site. Failing that, only a lair offers a
  // zone, drawn at random from the world's list; elsewhere null sends the item to the depth
  // search.
  if (item.has_general_ref_kind(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED)) {
    buildingst *b = item.get_ref_building(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
    // The type check is what makes the static_cast valid, so the two must stay together.
    if (b && b->get_type() == BUILDING_TYPE_CIVZONE) return static_cast<building_civzonest *>(b);
  }
  if (site.type != SITE_TYPE_LAIR) return nullptr;
  const std::vector<buildingst *> &zones = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
  if (zones.empty()) return nullptr;
  buildingst *b = zones[size_t(random_below_int(int32_t(zones.size())))];
  if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) {
    missing = true;
    return nullptr;
  }
  return static_cast<building_civzonest *>(b);
}

// True when the item found its place in the zone; otherwise it has been
// left at the zone's last tried tile for the depth placement to move.
bool place_in_zone(worldst &world, itemst &item, const buildingst &zone, int32_t tries)
{
  for (;;) {
    const int16_t x = int16_t(draw_in(zone.x1, zone.x2)), y = int16_t(draw_in(zone.y1, zone.y2));
    const int16_t z = int16_t(zone.z);
    // The last try is not tested: of 1000 tries, 999 tiles are checked and the item is set down on
    // the 1000th as it comes.
    if (--tries < 1) {
      item.place_on_ground(true, x, y, z, false);
      return false;
    }
    // A zone without extents accepts no tile here, so its items always go on to the depth search.
    if (!spot_for_item(world, x, y, z) || !zone.room.extents) continue;
    const int32_t ex = x - zone.room.x, ey = y - zone.room.y;
    if (ex < 0 || ey < 0 || ex >= zone.room.width || ey >= zone.room.height) continue;
    if (!zone.room.extents[ex * zone.room.height + ey]) continue;
    item.place_on_ground(true, x, y, z, false);
    return true;
  }
}

void place_by_depth(worldst &world, itemst &item, const site_local_areast &area,
                    const dungeon_depth_recordst &depth, int32_t k, int32_t n, int32_t start_tries)
{
  // With counts of 20, 30 and 50 in bands 1 to 3 and four items, the wanted totals are 0, 25, 50
  // and 75, which give bands 1, 2, 2 and 3. The product is made in 64 bits, and n must not be 0.
  const int32_t wanted = int32_t(int64_t(depth.total) * k / n);
  int32_t band = DEPTH_LABEL_LIMIT, running = 0;
  for (int32_t i = 1; i < DEPTH_LABEL_LIMIT; ++i) {
    running += depth.count[i];
    if (running >= wanted) {
      band = i;
      break;
    }
  }
  int32_t tries = start_tries;
  for (;;) {
    int16_t x, y, z;
    if (band >= 2 && band < DEPTH_LABEL_LIMIT && depth.min_x[band] != -30000) {
      x = int16_t(draw_in(depth.min_x[band], depth.max_x[band]));
      y = int16_t(draw_in(depth.min_y[band], depth.max_y[band]));
      z = int16_t(draw_in(depth.min_z[band], depth.max_z[band]));
    } else {
      x = int16_t(draw_in(area.x1, area.x2));
      y = int16_t(draw_in(area.y1, area.y2));
      z = int16_t(random_below_int(world.map_size_z));
    }
    // When a pass runs out, the band drops by one and the tries start afresh. Bands below 2 draw
    // from the whole area, and from 0 down to -49 that makes 50 further passes in which any label
    // of 0 or more will do.
    if (--tries < 1) {
      tries = start_tries;
      if (--band < LAST_BAND) {
        // The item gets back the flag that collect looks for, so a later run can take it up again.
        item.flags |= ITEM_FLAG_REMOVED;
        return;
      }
    }
    if (!spot_for_item(world, x, y, z)) continue;
    const int16_t label = get_depth_label(world, x, y, z);
    if (label < band) continue;
    if (label >= 2 && label < DEPTH_LABEL_LIMIT && depth.count[label] < SMALL_BAND_TILES) continue;
    item.place_on_ground(true, x, y, z, false);
    return;
  }
}


void place_stray_site_items_in(worldst &world, const world_sitest &site, const site_local_areast &area,
                            const dungeon_depth_recordst &depth)
{
  // An empty area or a map without levels would leave the random draws no range to pick from.
  if (area.x2 < area.x1 || area.y2 < area.y1 || world.map_size_z <= 0) return;
  std::vector<itemst *> found;
  collect(world, area, found);
  const std::vector<itemst *> ordered = order_by_value(found);
  const int32_t n = int32_t(ordered.size());
  for (int32_t k = 0; k < n; ++k) {
    itemst &item = *ordered[size_t(k)];
    // Artifacts get ten times the tries per pass, both in a zone and at each band.
    const int32_t start_tries = (item.flags & ITEM_FLAG_ARTIFACT) ? ARTIFACT_TRIES : ITEM_TRIES;
    bool missing = false;
    // When the zone search fails, the item already lies on its last tile, and the depth search
    // below moves it.
    if (building_civzonest *zone = zone_for(world, site, item, missing))
      if (place_in_zone(world, item, *zone, start_tries)) continue;
    place_by_depth(world, item, area, depth, k, n, start_tries);
  }
}

}  // namespace site_strays_parts

void place_stray_site_items(worldst &world, const world_sitest &site, const site_local_areast &area,
                            const dungeon_depth_recordst &depth)
{
  site_strays_parts::place_stray_site_items_in(world, site, area, depth);
}
