// The loaded area: moving the load window over the world, and its steps.

#include "world/loaded_area.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/art_image.h"
#include "history/world_site.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/block_square_events.h"
#include "world/flows.h"
#include "world/local_populations.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/populate_places.h"
#include "world/pooled_stores.h"
#include "world/settle_area.h"
#include "world/site_departures.h"
#include "world/support_columns.h"
#include "world/tile_flags.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/site_window.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_gen_params.h"

namespace {

// Stays null until set_play_state_shift_service installs a callback; shift_local_coordinates tests
// it before the call.
play_state_shift_service play_state_shift = nullptr;

// Side of a mid-level tile in local tiles: three 16-tile blocks. Sixteen mid-level tiles make one
// region square, hence the / 16 and % 16 further down.
constexpr int32_t MID_TILE_SIZE = 48;
// Marks a position that is not set. The shifts test x alone for it, and widen takes it as a range
// that holds nothing yet.
constexpr int32_t AREA_NONE = -30000;

void default_materialize(worldst &world, region_detailsst &details, int32_t mid_x, int32_t mid_y)
{
  generate_embark_tile(world, details, mid_x, mid_y, true, -1);
}

// The tile flag byte of the record's mid-level tile.
uint8_t &mid_tile_status(region_detailsst &details, int32_t mid_x, int32_t mid_y)
{
  // Returned by reference so that callers set and clear the MID_TILE bits in place. Both indexes
  // must lie in 0 to 15.
  return details.biome_source[mid_x][mid_y];
}

// Runs after update_loaded_area has set the new origin, size and index, because the site's world
// rectangle is turned into local tiles with them. The caller marks the site WORLD_SITE_IN_MAP even
// when this returns early.
void default_realize_site(worldst &world, world_sitest &site)
{
  if (site.flags & WORLD_SITE_FLAG_NO_SITE_FILE) return;
  // The site file brings the site's blocks with it. Without one the site's
  // ground is the region's own: each of its mid-level tiles inside the map
  // is built, and its rectangle is settled. Either way its tiles are marked
  // present.
  const bool from_file = loaded_area_services().load_site_file(world, site);
  world_datast &data = *world.world_data;
  for (int32_t gx = site.global_x1; gx <= site.global_x2; ++gx)
    for (int32_t gy = site.global_y1; gy <= site.global_y2; ++gy) {
      // Tiles before the origin are dropped here, so the differences below cannot be negative.
      if (gx < world.region_x || gy < world.region_y) continue;
      // With region_x 100 and a map 144 wide, gx 102 starts at tile 96 and passes, while gx 103
      // starts at 144 and is skipped.
      if ((gx - world.region_x) * MID_TILE_SIZE >= world.map_size_x) continue;
      if ((gy - world.region_y) * MID_TILE_SIZE >= world.map_size_y) continue;
      // A global mid-level coordinate splits into region square and tile within it: gx 35 is tile
      // 3 of square 2.
      region_detailsst *details = find_region_details(data, gx / 16, gy / 16);
      if (!details) continue;
      uint8_t &status = mid_tile_status(*details, gx % 16, gy % 16);
      // Ground that stayed from the last window, or that another site has built, must not be built
      // over.
      if (status & MID_TILE_BLOCKS_MADE) continue;
      if (!from_file) loaded_area_services().materialize_mid_tile(world, *details, gx % 16, gy % 16);
      // Marking the tile here keeps the later pass over wanted tiles in update_loaded_area from
      // building it again.
      status |= MID_TILE_BLOCKS_MADE;
    }
  site.flags |= WORLD_SITE_MAP_MADE;
  if (from_file) {
    loaded_area_services().refresh_site(world, site, false);
    return;
  }
  // The ends are inclusive: with region_x 10, a site on mid-level tiles 11 to 12 covers local x 48
  // to 143.
  const int32_t x1 = (site.global_x1 - world.region_x) * MID_TILE_SIZE;
  const int32_t y1 = (site.global_y1 - world.region_y) * MID_TILE_SIZE;
  const int32_t x2 = (site.global_x2 - world.region_x) * MID_TILE_SIZE + MID_TILE_SIZE - 1;
  const int32_t y2 = (site.global_y2 - world.region_y) * MID_TILE_SIZE + MID_TILE_SIZE - 1;
  // A site that begins before the origin has a negative low corner, which is raised to 0. The high
  // corner is passed on as computed.
  settle_area(world, int16_t(std::max(x1, 0)), int16_t(x2), int16_t(std::max(y1, 0)), int16_t(y2), AREA_NONE, 0,
              true);
  loaded_area_services().refresh_site(world, site, true);
}

// Mode 0 keeps the units that still stand inside the map; with another mode each active unit
// leaves. The map test uses the present size and origin, so after a move the units must have been
// shifted first.
void default_units_leave_play(worldst &world, int32_t mode, world_sitest *site)
{
  // Walks from the back so that a unit taking itself off the list does not move those still to be
  // visited.
  for (size_t i = world.units_active.size(); i-- > 0;) {
    unitst *unit = world.units_active[i];
    if (mode == 0 && world.tile_in_map(unit->pos.x, unit->pos.y, unit->pos.z)) continue;
    // What the unit knows stays with the people of the site it leaves.
    unit->share_knowledge_with_site();
    display_body_at_site(world, unit, site);
    unit->remove_from_active_list();
  }
}

void default_reset_state(worldst &world, int32_t mode) { world.reset(mode); }

// Gives each service a working default. Those with an empty body let the load run through without
// that step.
void set_default_services(loaded_area_servicesst &services)
{
  services.materialize_mid_tile = default_materialize;
  services.realize_site = default_realize_site;
  // Reporting that no file was loaded makes default_realize_site build the ground from the region
  // details and settle it.
  services.load_site_file = [](worldst &, world_sitest &) { return false; };
  services.export_site_file = [](worldst &, world_sitest &) {};
  services.units_leave_play = default_units_leave_play;
  services.reset_state = default_reset_state;
  services.offload_unit_chunks = [](worldst &) {};
  services.populate_pending_places = populate_pending_places;
  services.refresh_site = [](worldst &, world_sitest &, bool) {};
}

// A region_x of -1 means no map has been placed, so there are no local coordinates to convert.
bool had_map_before_move(const worldst &world) { return world.region_x != -1; }

// Grows an inclusive range to take in a value. An unset range becomes that single value: AREA_NONE
// with 5 gives 5 to 5, and a further 9 gives 5 to 9.
void widen(int32_t &low, int32_t &high, int32_t value)
{
  if (low == AREA_NONE || value < low) low = value;
  if (high == AREA_NONE || value > high) high = value;
}

size_t block_index(const worldst &world, int32_t bx, int32_t by, int32_t z)
{
  // The levels of one column lie next to each other. With 9 blocks along y and 20 levels, block 1,
  // 2, 3 is at (1 * 9 + 2) * 20 + 3 = 223. allocate_loaded_map_index sizes the array for this same
  // layout.
  return ((size_t)bx * world.block_count_y + by) * world.block_count_z + z;
}

// Lifts the spoor of a block leaving the map into the world's store, with
// the block's world coordinates.
void store_block_spoor(worldst &world, map_blockst &block)
{
  // Goes backwards because erasing an event moves the later ones down.
  for (size_t i = block.block_events.size(); i-- > 0;) {
    block_square_eventst *event = block.block_events[i];
    if (!event || event->get_type() != BLOCK_EVENT_SPOOR) continue;
    // The event leaves the block's list before the store takes the pointer, so it is never held by
    // both.
    block.block_events.erase(block.block_events.begin() + (std::ptrdiff_t)i);
    world.stored_spoor.events.push_back(static_cast<block_square_event_spoorst *>(event));
    // A mid-level tile is three blocks wide: with region_x 100, a block at local x 32 is world
    // block 302. The four stored lists grow together, one entry each per event.
    world.stored_spoor.block_x.push_back(int16_t(world.region_x * 3 + block.map_pos.x / 16));
    world.stored_spoor.block_y.push_back(int16_t(world.region_y * 3 + block.map_pos.y / 16));
    world.stored_spoor.block_z.push_back(int16_t(world.region_z + block.map_pos.z));
  }
}

// Empties one block column: the column record, then the block on each level. Records are taken out
// of both the flat list and the index, since update_loaded_area later rebuilds the index from the
// flat lists and would enter a dead pointer.
void unload_block_column_at(worldst &world, int32_t bx, int32_t by)
{
  map_block_columnst *&column = world.column_index[(size_t)bx * world.block_count_y + by];
  if (column) {
    std::erase(world.block_columns, column);
    delete column;
    column = nullptr;
  }
  for (int32_t z = 0; z < world.map_size_z && z < world.block_count_z; ++z) {
    map_blockst *&block = world.map[block_index(world, bx, by, z)];
    if (!block) continue;
    // Must come before the slot is released, while the block still holds its events, and while
    // region_x, region_y and region_z still describe the old map.
    store_block_spoor(world, *block);
    std::erase(world.map_blocks, block);
    // The store destroys the block when it hands the slot out again.
    map_block_pool_release_slot((uint64_t)block->pool_slot);
    // The variable is a reference into world.map, so this clears the index entry itself.
    block = nullptr;
  }
}

void shift_units(worldst &world, int16_t dx, int16_t dy, int16_t dz)
{
  for (unitst *unit : world.units_active) unit->shift_coordinates(dx, dy, dz);
}

}  // namespace

// The table is filled with the defaults on the first call. Callers get a reference to the one
// shared table, so a replaced entry stays in force until reset_loaded_area_services.
loaded_area_servicesst &loaded_area_services()
{
  static loaded_area_servicesst services = [] {
    loaded_area_servicesst s;
    set_default_services(s);
    return s;
  }();
  return services;
}

// Overwrites the entries in place, so references already taken to the table stay valid. The play
// state shift callback is kept apart and is not reset.
void reset_loaded_area_services() { set_default_services(loaded_area_services()); }

// Drops the blocks of tiles that are built but no longer wanted. It needs the wanted bits already
// refreshed for the new window and the origin still at its old place, so update_loaded_area calls
// it between those two steps.
void unload_unwanted_mid_tiles(worldst &world)
{
  world_datast &data = *world.world_data;
  for (size_t r = data.region_details.size(); r-- > 0;) {
    region_detailsst &details = *data.region_details[r];
    for (int32_t mx = 0; mx < 16; ++mx)
      for (int32_t my = 0; my < 16; ++my) {
        uint8_t &status = mid_tile_status(details, mx, my);
        if (!(status & MID_TILE_BLOCKS_MADE) || (status & MID_TILE_IN_LOADED_AREA)) continue;
        // With no map there are no blocks to remove, yet the built bit is still cleared below.
        if (world.region_x != -1 && !world.map.empty()) {
          // Region square 2, tile 3 is global tile 35; with region_x 33 its blocks are 6 to 8.
          const int32_t bx0 = (details.pos_x * 16 + mx - world.region_x) * 3;
          const int32_t by0 = (details.pos_y * 16 + my - world.region_y) * 3;
          for (int32_t bx = bx0; bx <= bx0 + 2 && bx < world.block_count_x; ++bx) {
            // A tile before the origin gives negative block numbers, which would index outside the
            // map.
            if (bx < 0) continue;
            for (int32_t by = by0; by <= by0 + 2 && by < world.block_count_y; ++by) {
              if (by < 0) continue;
              unload_block_column_at(world, bx, by);
            }
          }
        }
        // Without this, a tile that comes back into the window would count as built and stay
        // empty.
        status &= uint8_t(~MID_TILE_BLOCKS_MADE);
      }
  }
}

// Derives the block counts from the map size and leaves each index entry null. The size must be
// set beforehand, and kept blocks and columns must be entered again afterwards.
void allocate_loaded_map_index(worldst &world)
{
  world.block_count_x = world.map_size_x / 16;
  world.block_count_y = world.map_size_y / 16;
  world.block_count_z = world.map_size_z;
  world.map.assign((size_t)world.block_count_x * world.block_count_y * world.block_count_z, nullptr);
  world.column_index.assign((size_t)world.block_count_x * world.block_count_y, nullptr);
  // The size is held at 0 or more because a negative one would turn into a huge count.
  world.level_flags.assign((size_t)std::max(world.map_size_z, 0), 1);
}

// Rebuilds the map's feature lists from the region details. The five lists run in parallel, one
// entry per distinct feature, while the feature's own scratch lists get one entry for each
// mid-level tile it is found on. Without world data the lists stay empty.
void collect_map_features(worldst &world)
{
  map_featuresst &list = world.map_features;
  list.features.clear();
  list.square_x.clear();
  list.square_y.clear();
  list.feature_index.clear();
  list.layer.clear();
  const world_datast *data = world.world_data;
  if (!data) return;
  for (int32_t lx = 0; lx < world.map_size_x; lx += MID_TILE_SIZE)
    for (int32_t ly = 0; ly < world.map_size_y; ly += MID_TILE_SIZE) {
      const int32_t gx = world.region_x + lx / MID_TILE_SIZE, gy = world.region_y + ly / MID_TILE_SIZE;
      const region_detailsst *details = find_region_details(*data, gx / 16, gy / 16);
      if (!details) continue;
      for (const feature_layer_entryst *entry : details->feature_layers[gx % 16][gy % 16]) {
        // A local_feature of -1 means the entry refers to a world layer feature through
        // global_feature; if that is -1 too, the entry names nothing.
        const bool layer = entry->local_feature == -1;
        if (layer && entry->global_feature == -1) continue;
        feature_initst *init = layer ? data->find_layer_feature(entry->global_feature)
                                     : data->find_square_feature(details->pos_x, details->pos_y, entry->local_feature);
        if (!init) continue;
        featurest *feature = init->get_feature();
        // A feature that spans several tiles is met several times. It is listed once, and its
        // scratch lists are emptied at that first meeting, so old positions go and later tiles
        // append.
        if (std::find(list.features.begin(), list.features.end(), init) == list.features.end()) {
          list.features.push_back(init);
          list.square_x.push_back(details->pos_x);
          list.square_y.push_back(details->pos_y);
          list.feature_index.push_back(entry->local_feature);
          list.layer.push_back(layer ? entry->global_feature : -1);
          if (feature)
            for (std::vector<int16_t> &positions : feature->scratch_lists) positions.clear();
        }
        if (!feature) continue;
        int32_t z1 = 0, z2 = 0;
        // A river's range follows the surface at the tile's corner: ground at level 20 gives 16 to
        // 24. This reads the map, so the ground must be built before the features are collected.
        if (feature->get_type() == FEATURE_OUTDOOR_RIVER) {
          const int16_t ground = find_surface_z(world, int16_t(lx), int16_t(ly), false, 0);
          z1 = ground - 4;
          z2 = ground + 4;
        } else {
          // The entry holds world levels: a bottom of 90 with region_z 80 becomes local level 10.
          z1 = entry->z_bottom - world.region_z;
          z2 = entry->z_top - world.region_z;
        }
        // x and y are stored as global mid-level tiles, but the levels are local to the map.
        feature->scratch_lists[0].push_back(int16_t(gx));
        feature->scratch_lists[1].push_back(int16_t(gy));
        feature->scratch_lists[2].push_back(int16_t(z1));
        feature->scratch_lists[3].push_back(int16_t(z2));
      }
    }
}

// Adds one offset to the local positions of what stays in play, so that each keeps its place in
// the world when the origin moves. update_loaded_area sets the new origin first. A new kind of
// object with local coordinates has to be shifted here too.
void shift_local_coordinates(worldst &world, int16_t dx, int16_t dy, int16_t dz)
{
  for (map_blockst *block : world.map_blocks) {
    block->map_pos.x = int16_t(block->map_pos.x + dx);
    block->map_pos.y = int16_t(block->map_pos.y + dy);
    block->map_pos.z = int16_t(block->map_pos.z + dz);
    // Done after the move because the region square is worked out from the new local position.
    plain_region_square(world, block->region_pos.x, block->region_pos.y, block->map_pos.x, block->map_pos.y);
  }
  for (map_block_columnst *column : world.block_columns) {
    shift_block_column(*column, dx, dy, dz);
    plain_region_square(world, column->region_x, column->region_y, column->map_pos_x, column->map_pos_y);
  }
  shift_units(world, dx, dy, dz);
  for (itemst *item : world.items.all_items) {
    // Unset positions must stay exactly AREA_NONE: shifted by 48, -30000 would become -29952 and
    // pass for a real place.
    if (item->pos.x == AREA_NONE) continue;
    item->pos.x = int16_t(item->pos.x + dx);
    item->pos.y = int16_t(item->pos.y + dy);
    item->pos.z = int16_t(item->pos.z + dz);
  }
  for (buildingst *b : world.building_handler.all) {
    if (b->x1 == AREA_NONE) continue;
    b->x1 += dx, b->x2 += dx, b->centerx += dx;
    b->y1 += dy, b->y2 += dy, b->centery += dy;
    b->z += dz;
    // The room rectangle is moved only if the building has extents.
    if (b->room.extents) b->room.x += dx, b->room.y += dy;
  }
  for (machinest *machine : world.machine_handler.all) machine->shift_position(dx, dy, dz);
  for (plantst *plant : world.plants) {
    if (plant->pos.x == AREA_NONE) continue;
    plant->pos.x = int16_t(plant->pos.x + dx);
    plant->pos.y = int16_t(plant->pos.y + dy);
    plant->pos.z = int16_t(plant->pos.z + dz);
  }
  for (flowst *flow : world.flows) {
    if (flow->x == AREA_NONE) continue;
    flow->x = int16_t(flow->x + dx);
    flow->y = int16_t(flow->y + dy);
    flow->z = int16_t(flow->z + dz);
  }
  // Starts at next, as the list head is part of the handler and is not itself visited.
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    jobst *job = link->item;
    if (!job || job->pos.x == AREA_NONE) continue;
    job->pos.x = int16_t(job->pos.x + dx);
    job->pos.y = int16_t(job->pos.y + dy);
    job->pos.z = int16_t(job->pos.z + dz);
  }
  for (proj_list_linkst *link = world.proj_list.next; link; link = link->next) {
    projst *projectile = link->projectile;
    if (!projectile) continue;
    // The four positions are tested one by one, since some may be unset while others are real.
    for (projst::posst *p : {&projectile->origin_pos, &projectile->target_pos, &projectile->cur_pos,
                             &projectile->prev_pos}) {
      if (p->x == AREA_NONE) continue;
      p->x = int16_t(p->x + dx);
      p->y = int16_t(p->y + dy);
      p->z = int16_t(p->z + dz);
    }
  }
  shift_map_event_lists(world, dx, dy, dz);
  shift_squads(world, dx, dy, dz);
  // Every slot moves, used or not: the counters say which are valid, and a
  // slot filled later is written whole.
  auto shift_tiles = [&](auto &tiles) {
    for (auto &tile : tiles) {
      tile[0] = int16_t(tile[0] + dx);
      tile[1] = int16_t(tile[1] + dy);
      tile[2] = int16_t(tile[2] + dz);
    }
  };
  shift_tiles(cur_rain);
  shift_tiles(cur_snow);
  if (play_state_shift) play_state_shift(dx, dy, dz);
}

// Passing null switches the callback off again.
void set_play_state_shift_service(play_state_shift_service service) { play_state_shift = service; }

// Moves the loaded map to a new window, given as x1, x2, y1, y2 in global mid-level tiles with
// inclusive ends. Region details and sites are refreshed first, tiles that left are unloaded, the
// origin moves and the rest is shifted, then new sites and tiles are built, and last come units,
// populations and features. The steps depend on this order, as the early ones read the old origin
// and the later ones the new. With unload set, the window is ignored and the game is emptied.
void update_loaded_area(worldst &world, const int32_t *window, bool unload)
{
  if (!world.world_data) return;
  world_datast &data = *world.world_data;
  loaded_area_servicesst &services = loaded_area_services();

  // 1. The window, clipped to the world.
  const int32_t cx = data.loaded_region_x * 16 + data.loaded_region_mid_x;
  const int32_t cy = data.loaded_region_y * 16 + data.loaded_region_mid_y;
  int32_t x1 = -1, x2 = -1, y1 = -1, y2 = -1;
  if (!unload) {
    if (window) {
      x1 = window[0], x2 = window[1], y1 = window[2], y2 = window[3];
    } else {
      // Without a given window the centre tile and its eight neighbours are loaded.
      x1 = cx - 1, x2 = cx + 1, y1 = cy - 1, y2 = cy + 1;
    }
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    // A world 16 region squares wide has global tiles 0 to 255.
    x2 = std::min(x2, data.width * 16 - 1);
    y2 = std::min(y2, data.height * 16 - 1);
  }
  int32_t z_low = AREA_NONE, z_high = AREA_NONE;

  // 3-4. The region details of the window and the sites it touches.
  std::vector<int16_t> dropped_x, dropped_y;
  // The feature blocks of the window come in; the groups far from it go to
  // their files once the window's features have left the map.
  std::vector<chunk_index_entryst *> far_groups;
  update_feature_blocks_for_area(data, x1, x2, y1, y2, unload, far_groups);
  const loaded_area_depthst depth{world.world_gen_params.levels_above_ground, 1};
  refresh_loaded_region_details(data, x1, x2, y1, y2, z_low, z_high, unload, depth, dropped_x, dropped_y);
  fit_window_to_sites(data, x1, x2, y1, y2, z_low, z_high);
  // A site that left the window takes its contents to its site file while
  // the map still holds them; it is written once per stay.
  for (size_t i = data.sites.size(); i-- > 0;) {
    world_sitest &site = *data.sites[i];
    if ((site.flags & WORLD_SITE_IN_WINDOW) || !(site.flags & WORLD_SITE_IN_MAP)) continue;
    // Without an earlier map there is nothing to write, but the flag is cleared all the same.
    if (had_map_before_move(world)) services.export_site_file(world, site);
    site.flags &= ~WORLD_SITE_IN_MAP;
  }

  // 5. Unloading empties the game and leaves the map where it is.
  if (unload) {
    // Mode 2 takes all active units out of play, before the state they belong to is reset.
    services.units_leave_play(world, 2, nullptr);
    return_populations_to_world(world, far_groups, dropped_x, dropped_y, true);
    services.reset_state(world, 2);
    return;
  }

  // 6-7. Out with the tiles that left; what stays keeps its ground.
  unload_unwanted_mid_tiles(world);
  // Taken before the origin is overwritten; the old values are needed to work out the shift.
  const bool had_map = world.region_x != -1;
  const int32_t old_x = world.region_x, old_y = world.region_y, old_z = world.region_z;
  if (had_map) {
    for (map_blockst *block : world.map_blocks) {
      const int32_t gx = world.region_x + block->map_pos.x / MID_TILE_SIZE;
      const int32_t gy = world.region_y + block->map_pos.y / MID_TILE_SIZE;
      // Blocks that were kept may lie outside the new window, and the map must still cover them.
      // With a window of 10 to 12 and a block left on tile 9, x1 becomes 9.
      widen(x1, x2, gx);
      widen(y1, y2, gy);
      const int32_t level = world.region_z + block->map_pos.z;
      widen(z_low, z_high, level);
    }
    for (map_block_columnst *column : world.block_columns) {
      widen(x1, x2, world.region_x + column->map_pos_x / MID_TILE_SIZE);
      widen(y1, y2, world.region_y + column->map_pos_y / MID_TILE_SIZE);
    }
  }

  // 8-9. The new origin and size.
  free_map_index(world);
  // If neither the region details nor a kept block gave a level, the map is one level high at 0.
  if (z_low == AREA_NONE) z_low = z_high = 0;
  world.region_x = x1;
  world.region_y = y1;
  world.region_z = z_low;
  // Both ends count: tiles 10 to 12 make 3 * 48 = 144 local tiles.
  world.map_size_x = (x2 - x1 + 1) * MID_TILE_SIZE;
  world.map_size_y = (y2 - y1 + 1) * MID_TILE_SIZE;
  world.map_size_z = z_high - z_low + 1;

  // 10-11. Everything keeps its place in the world; the indexes are rebuilt
  // around what stayed.
  if (had_map) {
    // Old minus new: if the origin goes from 10 to 9, local x grows by 48 and the world position
    // stays the same.
    const int16_t dx = int16_t((old_x - world.region_x) * MID_TILE_SIZE);
    const int16_t dy = int16_t((old_y - world.region_y) * MID_TILE_SIZE);
    const int16_t dz = int16_t(old_z - world.region_z);
    if (dx != 0 || dy != 0 || dz != 0) shift_local_coordinates(world, dx, dy, dz);
  }
  allocate_loaded_map_index(world);
  // The positions are already relative to the new origin, and widening the window above keeps each
  // block inside the index.
  for (map_blockst *block : world.map_blocks) {
    const int32_t bx = block->map_pos.x / 16, by = block->map_pos.y / 16, z = block->map_pos.z;
    world.map[block_index(world, bx, by, z)] = block;
  }
  for (map_block_columnst *column : world.block_columns)
    world.column_index[(size_t)(column->map_pos_x / 16) * world.block_count_y + column->map_pos_y / 16] = column;

  // 12-13. The sites that entered, the keepstead last.
  world.pending_populations.clear();
  auto load_sites = [&](bool keepstead) {
    for (size_t i = data.sites.size(); i-- > 0;) {
      world_sitest &site = *data.sites[i];
      // The two passes do not overlap: type 0 waits for the second, and site_loads_with_window is
      // not asked about it.
      if (keepstead ? site.type != 0 : site.type == 0 || !site_loads_with_window(site)) continue;
      if (!(site.flags & WORLD_SITE_IN_WINDOW) || (site.flags & WORLD_SITE_IN_MAP)) continue;
      services.realize_site(world, site);
      // Keeps the site from being realized again on later moves, until the pass near the top finds
      // it outside the window and clears the flag.
      site.flags |= WORLD_SITE_IN_MAP;
    }
  };
  load_sites(false);
  load_sites(true);

  // 14. The wanted tiles not yet built.
  for (size_t r = data.region_details.size(); r-- > 0;) {
    region_detailsst &details = *data.region_details[r];
    for (int32_t mx = 0; mx < 16; ++mx)
      for (int32_t my = 0; my < 16; ++my) {
        uint8_t &status = mid_tile_status(details, mx, my);
        // Sites have run by now, so the tiles they marked as built are passed over and the rest
        // are filled in.
        if (!(status & MID_TILE_IN_LOADED_AREA) || (status & MID_TILE_BLOCKS_MADE)) continue;
        services.materialize_mid_tile(world, details, mx, my);
        status |= MID_TILE_BLOCKS_MADE;
      }
  }

  // 15. The stay box: the centre tile and 7 tiles around it.
  data.adventure_free_box[0] = int16_t((cx - world.region_x) * MID_TILE_SIZE - 7);
  data.adventure_free_box[1] = int16_t((cy - world.region_y) * MID_TILE_SIZE - 7);
  data.adventure_free_box[2] = int16_t((cx - world.region_x) * MID_TILE_SIZE + 54);
  data.adventure_free_box[3] = int16_t((cy - world.region_y) * MID_TILE_SIZE + 54);

  // 16-20. What is now off the map leaves; the map's features and places.
  services.units_leave_play(world, 0, nullptr);
  services.reset_state(world, 1);
  if (gamemode != 0) services.offload_unit_chunks(world);
  offload_art_image_chunks(world.art_images);
  return_populations_to_world(world, far_groups, dropped_x, dropped_y, false);
  // Comes after the tiles are built because river ranges are read from the surface.
  collect_map_features(world);
  services.populate_pending_places(world);
}

// Fills a gap in the map's levels around one local tile. It does nothing without world data,
// outside the map, where a block already exists, or where the region details are not loaded.
void fill_missing_block_band(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data || !world.tile_in_map(x, y, z) || world.get_map_block(x, y, z)) return;
  const int32_t gx = x / MID_TILE_SIZE + world.region_x, gy = y / MID_TILE_SIZE + world.region_y;
  const region_detailsst *details = find_region_details(*world.world_data, gx / 16, gy / 16);
  if (!details) return;
  int16_t z_from = z, z_to = z;
  // Widens z_from and z_to from the given level to the run of missing blocks around it.
  find_missing_block_band(world, x, y, z, z_from, z_to);
  for (int32_t level = z_from; level <= z_to; ++level)
    generate_embark_tile(world, *details, gx % 16, gy % 16, false, level + world.region_z);
}

void load_site_area(worldst &world, world_sitest *site)
{
  if (!site) return;
  // The order is both x ends, then both y ends, as update_loaded_area reads them. The window is
  // the site's own rectangle, with no border of neighbouring tiles added here.
  const int32_t window[4] = {site->global_x1, site->global_x2, site->global_y1, site->global_y2};
  update_loaded_area(world, window, false);
}
