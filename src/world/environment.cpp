/*
 * Answers questions about single map tiles and carries out changes to them, such as felling a
 * tree, emptying a tile or uncovering hidden ground. A tile is found through its 16 x 16 block,
 * with the low four bits of x and y as the place inside it; a missing block gets a fallback answer
 * or ends the call. Changes are often only flagged on the block, the building handler or the
 * world. The two floods share one global queue and the per-tile flood stamps, so neither may start
 * while the other is walking.
 */
#include "world/environment.h"

#include <algorithm>
#include <vector>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "world/unit_pair_cache.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/engravings.h"
#include "world/flood.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/tile_discovery.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/support_columns.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Water and magma share the depth bits, and the magma bit alone tells them apart, so both have to
// be read.
bool tile_holds_water(const map_blockst &b, int x, int y)
{
  uint32_t d = b.designation[x][y];
  return !(d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH);
}

}  // namespace

// Flags the tile's own block and, when the tile lies on a block's edge, the blocks across that
// edge. For x = 31, y = 16 the offsets are 15 and 0, so dx runs 0..1 and dy -1..0 and four blocks
// are flagged; a tile away from the edges flags one.
void mark_block_update_around(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.tile_in_map(x, y, z)) return;
  int lx = x & 15, ly = y & 15;
  int dx0 = lx == 0 ? -1 : 0, dx1 = lx == 15 ? 1 : 0;
  int dy0 = ly == 0 ? -1 : 0, dy1 = ly == 15 ? 1 : 0;
  for (int dx = dx0; dx <= dx1; ++dx)
    for (int dy = dy0; dy <= dy1; ++dy)
      if (map_blockst *b = world.get_map_block(x + dx * 16, y + dy * 16, z)) b->flags |= BLOCK_LIQUID_PENDING;
}

bool tile_can_hold_liquid(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b && b->tile_admits_liquid(x & 15, y & 15);
}

// Gives the tile both water marks when it touches water and every water tile it touches carries
// the full mark. One unmarked water neighbour is enough to prevent it; neighbours without water
// have no say.
void inherit_water_marks(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  int32_t waters = 0;
  bool all_marked = true;
  auto look = [&](int16_t nx, int16_t ny, int16_t nz) {
    map_blockst *n = world.get_map_block(nx, ny, nz);
    if (!n || !tile_holds_water(*n, nx & 15, ny & 15)) return;
    ++waters;
    if (!(n->designation[nx & 15][ny & 15] & DESIG_WATER_MARK_FULL)) all_marked = false;
  };
  look(x - 1, y, z);
  look(x + 1, y, z);
  look(x, y - 1, z);
  look(x, y + 1, z);
  // tile_is_open_downward returns this same block query, so true here means the tile asked about
  // is open to the one below it. For the level above that is the upper tile; for the level below
  // it is this tile itself.
  if (map_blockst *above = world.get_map_block(x, y, z + 1);
      above && above->tile_blocked_by_building(x & 15, y & 15, true, true, true, false, 0))
    look(x, y, z + 1);
  if (b->tile_blocked_by_building(x & 15, y & 15, true, true, true, false, 0)) look(x, y, z - 1);
  // The count is needed because all_marked starts out true: without it a tile with no water around
  // would be marked.
  if (waters > 0 && all_marked) b->designation[x & 15][y & 15] |= DESIG_WATER_MARK | DESIG_WATER_MARK_FULL;
}

// Only the liquid depth decides: 1 for a tile with liquid on it, 3 for a dry one.
int32_t get_tile_ignition_state(worldst &world, int16_t x, int16_t y, int16_t z)
{
  return map_get_liquid_depth(world, x, y, z) > 0 ? 1 : 3;
}

// Works with two ranges. A building anywhere in the 5 x 5 square asks for the general bridge
// check, while only bridges covering a tile of the inner 3 x 3 square have their anchoring updated
// at once.
void recheck_buildings_around(worldst &world, int16_t x, int16_t y, int16_t z)
{
  std::vector<building_bridgest *> touched;
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      const int16_t tx = int16_t(x + dx), ty = int16_t(y + dy);
      if (world.get_building_occupancy(tx, ty, z) == 0) continue;
      world.building_handler.check_bridges = true;
      if (dx < -1 || dx > 1 || dy < -1 || dy > 1) continue;
      for (buildingst *b : world.building_handler.lists[BUILDING_LIST_BRIDGE]) {
        if (!b || b->get_type() != BUILDING_TYPE_BRIDGE || b->z != z || !b->covers_tile(tx, ty)) continue;
        auto *bridge = static_cast<building_bridgest *>(b);
        // A bridge can cover several of the nine tiles, so it is kept once and updated once.
        if (std::find(touched.begin(), touched.end(), bridge) == touched.end()) touched.push_back(bridge);
      }
    }
  // The tile next to these bridges has just changed: their anchoring is
  // known at once, whether they still hold only at the building tick.
  for (size_t i = touched.size(); i-- > 0;) touched[i]->update_anchored_flag();
}

void flag_building_check_around(worldst &world, int16_t x, int16_t y, int16_t z)
{
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy)
      if (world.get_building_occupancy(int16_t(x + dx), int16_t(y + dy), z) != 0) {
        // The flag stands for all machines together, so the first building found settles the
        // matter and the rest of the square need not be searched.
        world.building_handler.check_machines = true;
        return;
      }
}

void queue_spatter_wash(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  int lx = x & 15, ly = y & 15;
  uint16_t t = b->tiletype[lx][ly];
  uint32_t d = b->designation[lx][ly];
  // These types, and any tile with magma on it, lose their spatter at once. All other tiles are
  // registered as water tiles instead.
  bool dry_out = t == TILETYPE_CHASM || t == TILETYPE_GLOWING_PIT || t == TILETYPE_CAMPFIRE_ASHES ||
                 (t >= 70 && t <= 76) || t == TILETYPE_SEMI_MOLTEN_ROCK || t == TILETYPE_LAVA_FLOW ||
                 ((d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH));
  if (dry_out) b->clean_tile_spatter(lx, ly);
  else register_water_tile(world, x, y, z);
}

// Reads a packed word: the low three bits are zero when there is no current, and the next three
// pick one of eight directions. For a word of 21, 21 & 7 is 5, so there is a current, and (21 >>
// 3) & 7 is 2, the entry used in both tables. On false the three outputs are left untouched, so
// callers must test the result first.
bool get_current_direction(worldst &world, int16_t x, int16_t y, int16_t z, int16_t &dx, int16_t &dy, int16_t &dz)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return false;
  uint16_t current = b->liquid_current[x & 15][y & 15];
  if ((current & 7) == 0) return false;
  int code = (current >> 3) & 7;
  dx = CURRENT_DX[code];
  dy = CURRENT_DY[code];
  dz = 0;
  return true;
}

bool is_tiletype_class_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b && tiletype_in_class(b->tiletype[x & 15][y & 15], TTC_OPEN_CLASS);
}

namespace {

// The column record's ground level at the tile, absolute; -30000 without one.
int32_t recorded_ground(const worldst &world, int16_t x, int16_t y)
{
  // Columns are stored with y running fastest. With 12 blocks along y, tile (35, 18) is in block
  // (2, 1) and so at 2 * 12 + 1 = 25. Nothing here checks the range: both callers test on_map
  // first.
  if (world.column_index.empty()) return -30000;
  const map_block_columnst *column = world.column_index[size_t(x >> 4) * world.block_count_y + size_t(y >> 4)];
  return column ? int32_t(column->ground_level[x & 15][y & 15]) : -30000;
}

bool on_map(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return x >= 0 && y >= 0 && z >= 0 && x < world.map_size_x && y < world.map_size_y && z < world.map_size_z;
}

}  // namespace

// Sky is a tile with no block that lies above the recorded ground. The record is absolute and z is
// relative to the map, hence region_z: with region_z 100 and ground 150, z = 55 gives 155 and is
// sky. A tile exactly at ground level is neither sky nor, without a block, buried.
bool tile_is_unbuilt_sky(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!on_map(world, x, y, z) || world.get_map_block(x, y, z)) return false;
  const int32_t ground = recorded_ground(world, x, y);
  return ground != -30000 && z + world.region_z > ground;
}

// Any tile that has a block answers true, whatever its type; the ground record is consulted only
// for tiles without one.
bool tile_is_buried(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!on_map(world, x, y, z)) return false;
  if (world.get_map_block(x, y, z)) return true;
  const int32_t ground = recorded_ground(world, x, y);
  return ground != -30000 && z + world.region_z < ground;
}

// Answers 0 for open, 1 for a construction, 3 for the solid part of a tree, and 2 for everything
// else, off the map included. The order of the tests matters: unbuilt sky must be settled before
// the missing block is read as type 0, and the 0x20000 occupancy bit overrides whatever the type
// would say.
int32_t classify_tile_for_sky(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return 2;
  if (tile_is_unbuilt_sky(world, x, y, z)) return 0;
  const map_blockst *b = world.get_map_block(x, y, z);
  const uint32_t occupancy = b ? b->occupancy[x & 15][y & 15] : 0;
  if (occupancy & 0x20000) return 2;
  const uint16_t t = b ? b->tiletype[x & 15][y & 15] : 0;
  if (t >= 369 && t <= 376) return 0;
  if (tiletype_is_open_cell(t)) return 0;
  const bool tree = tiletype_is_tree_class(t) && t != 92 && t != 132;
  if (tree) return tiletype_is_solid_plant(t) ? 3 : 0;
  // A construction whose tile has the 0x10000 occupancy bit is not reported as one and falls
  // through to 2.
  if (tiletype_is_construction(t) && !(occupancy & 0x10000)) return 1;
  return 2;
}

// Walks one column from the top down, carrying whether the sky still reaches it. With the first
// tile that lets nothing through at z = 10, levels 10 and up become outside and levels 9 and down
// subterranean. The flags are always rewritten; temperatures only on request.
void update_column_outside_flags(worldst &world, int16_t x, int16_t y, bool temperature)
{
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) return;
  bool outside = true;
  for (int32_t z = world.map_size_z - 1; z >= 0; --z) {
    map_blockst *b = world.get_map_block(x, y, (int16_t)z);
    if (!b) {
      // Levels without blocks are open air above the ground or never made.
      continue;
    }
    int lx = x & 15, ly = y & 15;
    uint32_t &d = b->designation[lx][ly];
    bool was_outside = (d & DESIG_OUTSIDE) != 0;
    if (outside) {
      d = (d & ~DESIG_SUBTERRANEAN) | DESIG_OUTSIDE;
    } else {
      d = (d & ~DESIG_OUTSIDE) | DESIG_SUBTERRANEAN;
    }
    if (temperature) {
      // The flags have to be written before this, since natural_ambient_temperature reads the
      // subterranean bit. Only tiles newly opened to the sky are reset; one that has just been
      // covered keeps the temperature it had.
      if (outside && !was_outside) {
        b->ambient_temperature[lx][ly] = natural_ambient_temperature(world, x, y, (int16_t)z);
        b->mark_temperatures_pending();
      }
      if ((d & DESIG_MAGMA) && (d & DESIG_LIQUID_DEPTH)) b->heat_from_magma(lx, ly, false);
    }
    // Tested after the tile's own flags are set, so the tile that stops the sky still counts as
    // outside itself.
    if (outside && !b->tiletype_lets_through(lx, ly, false, false, false, 0)) outside = false;
  }
}

void update_block_column_at(worldst &world, int16_t x, int16_t y)
{
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) {
    errorlog_write_string("column update out of bounds: " + std::to_string(x) + "," + std::to_string(y));
    return;
  }
  // The coordinates serve only for the bounds check; the change is noted for the map as a whole.
  world.map_changed = true;
}

namespace {

// The remainder is below 2^31 - 1, so shifting it by 29 leaves 0 to 3. A draw of 1,500,000,000
// gives 2, and with first = 332 the result is 334.
uint16_t random_of_four(uint16_t first) { return uint16_t(first + ((random_draw() % 2147483647u) >> 29)); }

// A tile a tree body filled becomes what suits the tile below it: a floor
// on a solid top, else open space (a ramp's top above a ramp).
void rebuild_vacated_tree_tile(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!world.get_map_block(x, y, z)) return;
  const uint16_t below = world.get_tiletype(x, y, int16_t(z - 1));
  const bool pillar = below == 215 || below == 327 || below == 331 || below == 360 || below == 436;
  if (pillar || tiletype_is_column_class(below) || (below >= 357 && below <= 359) || below == 259 ||
      below == 261) {
    // The default floor is drawn before the tile below is examined more closely, so families b, c
    // and d use two random draws and the other cases one. Keep this in mind where the sequence of
    // draws must stay the same.
    uint16_t floor = random_of_four(332);
    if (is_tiletype_family_b(below)) floor = random_of_four(336);
    else if (is_tiletype_family_c(below)) floor = random_of_four(340);
    else if (is_tiletype_family_d(below)) floor = random_of_four(437);
    else if (tiletype_is_ice(below)) floor = 255;
    else if (below == 259) floor = 260;
    map_set_tiletype(world, x, y, z, floor);
  } else {
    map_set_tiletype(world, x, y, z, is_tiletype_family_e(below) ? TILETYPE_RAMP_TOP : TILETYPE_OPEN_SPACE);
  }
}

bool open_tile(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

// Takes the whole tree standing on the tile off the map: its body tiles are
// vacated, its roots turn to root-free ground and the plant record goes.
void remove_tree_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  plantst *plant = find_plant_at(world, x, y, z);
  // A tile below the plant's base, such as one among its roots, does not bring the tree down.
  if (!plant || z < plant->pos.z) return;
  if (const plant_tree_bodyst *body = plant->tree.get()) {
    for (int32_t bx = 0; bx < body->width; ++bx)
      for (int32_t by = 0; by < body->height; ++by) {
        // The body grid is centred on the plant: with width 5 and the plant at x = 40, bx runs
        // 0..4 over x = 38..42.
        const int16_t tx = int16_t(plant->pos.x + bx - body->width / 2);
        const int16_t ty = int16_t(plant->pos.y + by - body->height / 2);
        bool changed = false;
        for (int32_t n = body->level_count - 1; n >= 0; --n) {
          const uint16_t code = body->cell(bx, by, n);
          // An empty or blocked cell holds no part of this tree, so the map tile there is left as
          // it is.
          if (code == 0 || code == TREE_CELL_BLOCKED) continue;
          rebuild_vacated_tree_tile(world, tx, ty, int16_t(plant->pos.z + n));
          changed = true;
        }
        for (int32_t r = 0; r < body->root_level_count; ++r) {
          // Root levels have negative indices in the body: r = 0 reads level -1, which lies one
          // below the plant's base.
          const uint16_t code = body->cell(bx, by, -(r + 1));
          const int16_t tz = int16_t(plant->pos.z - 1 - r);
          // A root cell counts only while the map tile still has the root type; one that has since
          // become something else is not overwritten.
          if (code == 0 || code == TREE_ROOT_CELL_BLOCKED || world.get_tiletype(tx, ty, tz) != 92) continue;
          map_set_tiletype(world, tx, ty, tz, 261);
          // The body tiles of this column were vacated just before, so this sees what they turned
          // into. Only an open tile gets a floor over the new ground.
          if (open_tile(world.get_tiletype(tx, ty, int16_t(tz + 1)))) {
            map_set_tiletype(world, tx, ty, int16_t(tz + 1), random_of_four(348));
            changed = true;
          }
        }
        if (changed) {
          // Refreshed once the whole column has its new types, because the sky may now reach tiles
          // the crown used to cover.
          update_block_column_at(world, tx, ty);
          update_column_outside_flags(world, tx, ty, true);
        }
      }
  }
  // The pointer was fetched before the tiles changed. The search compares addresses without
  // following them, so the plant is deleted only if the world still lists it.
  if (std::find(world.plants.begin(), world.plants.end(), plant) != world.plants.end()) delete plant;
}

}  // namespace

// Strips grass and spatter from a plain tile. For a tree tile the call either fells the tree, with
// replace set and flag 0 or 1, or does nothing; in both cases it returns before the grass and
// spatter are touched.
void clear_tile_surface(worldst &world, int16_t x, int16_t y, int16_t z, bool replace, int32_t flag)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  // Only the felling causes take a tree down; building over one leaves it.
  if (tiletype_is_tree_class(world.get_tiletype(x, y, z))) {
    if (replace && (flag == 0 || flag == 1)) remove_tree_at(world, x, y, z);
    return;
  }
  b->set_grass_amount(x & 15, y & 15, -1, 0);
  b->clean_tile_spatter(x & 15, y & 15);
}

int32_t get_tile_work_block_reason(worldst &world, int16_t x, int16_t y, int16_t z, int32_t mode)
{
  (void)mode;
  return world.get_map_block(x, y, z) ? 0 : 1;
}

// Answers -1 for a tile with no floor, 0 for one that supports, and 1 for the rest. The tests run
// in that order, so a type without a floor stays -1 even when a building stands there.
int32_t get_support_class(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  uint16_t t = b ? b->tiletype[x & 15][y & 15] : 0;
  // A code no tile type has (a damaged map) is no tile at all, as the named
  // predicates answer for it.
  if (t >= TILETYPE_COUNT) return -1;
  if (tiletype_in_class(t, TTC_NO_FLOOR)) return -1;
  if (tiletype_in_class(t, TTC_SUPPORTING)) return 0;
  // Occupancy shows that a building is there but not which one, so the list is searched to confirm
  // that one really covers the tile before it counts as support.
  if (b && (b->occupancy[x & 15][y & 15] & OCC_BUILDING) == 2) {
    for (buildingst *building : world.building_handler.all)
      if (building->z == z && building->covers_tile(x, y)) return 0;
  }
  return 1;
}

// Looks through ice and constructions to the type stored underneath: a floor built over a chasm is
// therefore still not solid ground. Without a stored record the visible type is judged instead.
bool tile_is_solid_ground(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  uint16_t t = b ? b->tiletype[x & 15][y & 15] : 0;
  if (b && tiletype_is_ice(t)) {
    if (block_square_event_frozen_liquidst *frozen = b->find_frozen_liquid()) t = frozen->stored_tiletype[x & 15][y & 15];
  } else if (b && tiletype_is_construction(t)) {
    if (constructionst *c = get_construction(world, x, y, z)) t = (uint16_t)c->previous_tiletype;
  }
  if (t >= TILETYPE_COUNT) return false;
  return t != TILETYPE_CHASM && t != TILETYPE_LAVA_FLOW && t != TILETYPE_GLOWING_FLOOR;
}

// Checks the tile itself, its eight neighbours on the same level and the single tile straight
// above. Water below, or diagonally above, does not make it damp.
bool tile_is_damp(worldst &world, int16_t x, int16_t y, int16_t z)
{
  auto damp_at = [&](int16_t tx, int16_t ty, int16_t tz) {
    map_blockst *b = world.get_map_block(tx, ty, tz);
    if (!b) return false;
    int lx = tx & 15, ly = ty & 15;
    if (tile_holds_water(*b, lx, ly)) return true;
    uint16_t t = b->tiletype[lx][ly];
    // The aquifer bit counts only while the tile is one of these natural wall types, so a tile
    // that keeps the bit after changing to another type is no source of damp.
    bool aquifer_wall = tiletype_is_rough_wall_single(t) || tiletype_is_column_class(t) || t == TILETYPE_SOIL_WALL;
    return (b->designation[lx][ly] & DESIG_AQUIFER) && aquifer_wall;
  };
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (damp_at(x + dx, y + dy, z)) return true;
  return damp_at(x, y, z + 1);
}

bool tile_is_open_downward(worldst &world, int16_t x, int16_t y, int16_t z, bool stairs_open, bool brook_open,
                           bool ignore_grates, bool detailed_hatches, uint32_t flags)
{
  map_blockst *b = world.get_map_block(x, y, z);
  return b && b->tile_blocked_by_building(x & 15, y & 15, stairs_open, brook_open, ignore_grates, detailed_hatches,
                                         flags);
}

// Underground the answer is a fixed 10015, or 9990 for soil beneath a glacier. Elsewhere it is
// 10000 plus three quarters of the seasonal value: 40 gives 10030. Callers that change whether a
// tile is subterranean must write that bit first, as it chooses the branch.
uint16_t natural_ambient_temperature(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return TEMPERATURE_OUTSIDE_MAP;
  int lx = x & 15, ly = y & 15;
  const world_datast *data = world.world_data;
  if (b->designation[lx][ly] & DESIG_SUBTERRANEAN) {
    if (data && data->in_map(0, 0) && inorganic_is_soil(world, b->get_layer_material(lx, ly))) {
      int16_t sx, sy;
      b->get_biome_region_coords(sx, sy, lx, ly);
      if (data->get_biome_type(sx, sy) == BIOME_TYPE_GLACIER) return 9990;
    }
    return 10015;
  }
  if (!data || !data->in_map(0, 0)) return TEMPERATURE_OUTSIDE_MAP;
  int16_t sx, sy;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  int32_t t = gamemode == GAMEMODE_KEEPSTEAD ? data->get_seasonal_temperature(sx, sy, 0)
                                             : data->get_seasonal_temperature_fine(sx, sy);
  // The clamp keeps the sum within 0 and 60000, so the narrowing to 16 bits cannot wrap.
  return (uint16_t)std::clamp(10000 + t * 3 / 4, 0, 60000);
}

void reset_tile_ambient_temperature(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // Only a tile still marked as heated by magma, with no magma beside it any
  // more, takes its natural temperature again.
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  int lx = x & 15, ly = y & 15;
  // The exact value serves as the mark of magma heat, so a tile with any other temperature is left
  // alone.
  if (b->ambient_temperature[lx][ly] != TEMPERATURE_BESIDE_MAGMA) return;
  const int16_t around[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
  for (const auto &d : around)
    if (world.get_magma_level((int16_t)(x + d[0]), (int16_t)(y + d[1]), (int16_t)(z + d[2])) > 0) return;
  b->ambient_temperature[lx][ly] = natural_ambient_temperature(world, x, y, z);
  b->mark_temperatures_pending();
}

// Kills the units standing on the tile and encases the items lying there. Units that are inactive
// or caged are passed over, and ghosts only drop what they haul.
void destroy_tile_contents(worldst &world, int16_t x, int16_t y, int16_t z, int16_t cause)
{
  // Copied: a death takes the unit out of the active list.
  const std::vector<unitst *> units = world.units_active;
  for (unitst *u : units) {
    if (!u || !u->item_position_check(x, y, z)) continue;
    if (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)) continue;
    if (u->flags3 & UNIT_FLAGS3_GHOST) {
      u->drop_hauled_items();
      continue;
    }
    if (u->flags1 & UNIT_FLAGS1_PROJECTILE) {
      // The cache is a square table with a slot per unit on both sides, so the row and the column
      // of this unit both have to be cleared; otherwise stale pairs would remain under the other
      // unit's slot.
      if (u->pair_cache_slot >= 0 && u->pair_cache_slot < UNIT_PAIR_SLOTS) {
        for (int32_t i = 0; i < UNIT_PAIR_SLOTS; ++i) {
          world.unit_pair_cache.cells[u->pair_cache_slot][i] = -1;
          world.unit_pair_cache.cells[i][u->pair_cache_slot] = -1;
        }
      }
      end_unit_flight(*u);
    }
    // Set before the death runs, so a further call for this tile made in the course of it would
    // skip the unit.
    u->flags1 |= UNIT_FLAGS1_INACTIVE;
    u->die(false, cause, 0);
  }
  // The occupancy bit spares copying and scanning the whole item list for a tile without items.
  if (!(world.get_occupancy(x, y, z) & OCC_ITEMS)) return;
  const std::vector<itemst *> items = world.items.play_items;
  for (itemst *item : items) {
    if (!item || !(item->flags & ITEM_FLAG_ON_GROUND) || item->pos.x != x || item->pos.y != y || item->pos.z != z)
      continue;
    // The order matters: the item leaves the world lists under its old flags, changes state while
    // in none of them, and is then added again as an encased item.
    item->remove_all_refs(0);
    item->remove_from_world_lists();
    item->flags |= ITEM_FLAG_ENCASED;
    item->add_to_world_lists(true);
  }
}

void remove_buildings_covering(worldst &world, int16_t x, int16_t y, int16_t z, bool spare_bridges)
{
  auto &all = world.building_handler.all;
  for (size_t i = all.size(); i-- > 0;) {
    // Removing one building may take others out of the list too, so the index is checked again
    // before each use.
    if (i >= all.size()) continue;
    buildingst *building = all[i];
    if (building->z != z || !building->covers_tile(x, y)) continue;
    if (spare_bridges && building->get_type() == BUILDING_TYPE_BRIDGE) continue;
    building->remove_from_world(false, true, false);
  }
}

void dislodge_tile(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  remove_buildings_covering(world, x, y, z, false);
  int lx = x & 15, ly = y & 15;
  // Read after the buildings are gone and before the type changes, so the walk groups are told of
  // the change of type alone.
  bool was_walkable = b->tile_is_walkable(lx, ly);
  b->tiletype[lx][ly] = TILETYPE_OPEN_SPACE;
  b->clean_tile_spatter(lx, ly);
  walk_groups_on_walkability_change(world, x, y, z, was_walkable);
}

// Moves the ground items by rewriting their positions; they stay in the same lists. Without a
// block at the target nothing moves and the items keep their place.
void move_tile_contents_down(worldst &world, int16_t fx, int16_t fy, int16_t fz, int16_t tx, int16_t ty, int16_t tz)
{
  map_blockst *to = world.get_map_block(tx, ty, tz);
  if (!to || !(world.get_occupancy(fx, fy, fz) & OCC_ITEMS)) return;
  for (itemst *item : world.items.play_items) {
    if (item->pos.x != fx || item->pos.y != fy || item->pos.z != fz || !(item->flags & ITEM_FLAG_ON_GROUND)) continue;
    item->pos.x = tx;
    item->pos.y = ty;
    item->pos.z = tz;
  }
  // The bit has to follow the items, because destroy_tile_contents and this function look no
  // further when it is missing. Clearing before setting also keeps it right when both tiles are
  // the same.
  world.clear_occupancy_bits(fx, fy, fz, OCC_ITEMS);
  to->occupancy[tx & 15][ty & 15] |= OCC_ITEMS;
}

void drop_debris(worldst &world, int16_t x, int16_t y, int16_t z, int32_t flag)
{
  (void)flag;
  // What debris does to the tile itself (dust, crushed occupants, steam)
  // joins with the flows; the engravings it defaces are lost here.
  announcement_requestst look;
  look.type = ANNOUNCEMENT_ARTWORK_DEFACED;
  look.color = 4;
  look.bright = 0;
  look.display_time = 2000;
  destroy_engravings_at(world, x, y, z, "The falling debris has defaced a ", "!", look,
                        MASTERPIECE_LOST_BY_FALLING_DEBRIS);
}

void deconstruct_tile(worldst &world, int16_t x, int16_t y, int16_t z, int16_t item_x, int16_t item_y, int16_t item_z)
{
  (void)item_x;
  (void)item_y;
  (void)item_z;
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return;
  int lx = x & 15, ly = y & 15;
  bool was_walkable = b->tile_is_walkable(lx, ly);
  constructionst *record = get_construction(world, x, y, z);
  // The old type is copied out here because the record may be removed further down. Without a
  // record the tile becomes one of four soil floors.
  uint16_t restored = record ? (uint16_t)record->previous_tiletype
                             : (uint16_t)(TILETYPE_SOIL_FLOOR_1 + random_below(4));
  b->tiletype[lx][ly] = restored;

  // A constructed wall's top floor has its own record one level up, marked as belonging to the
  // wall below, so it goes together with the wall.
  if (map_blockst *above = world.get_map_block(x, y, z + 1)) {
    constructionst *top = get_construction(world, x, y, z + 1);
    if (top && (top->flags & CONSTRUCTION_TOP_OF_BELOW)) {
      remove_construction(world, x, y, z + 1);
      above->tiletype[lx][ly] = TILETYPE_OPEN_SPACE;
    }
  }

  // Open space over a constructed wall stays that wall's top floor.
  if (!(tiletype_is_open_space(restored) && make_floor_on_constructed_wall(world, x, y, z)) && record)
    remove_construction(world, x, y, z);
  walk_groups_on_walkability_change(world, x, y, z, was_walkable);
}

// Writes into each reached tile its distance from the origin and the direction of the way back.
// The word holds the distance in bits 10 to 15, the direction in bits 6 to 9 and six unrelated low
// bits that are kept: distance 3 with direction 4 adds 3072 + 256 = 3328.
void short_pathing_flood(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // An origin still on the list has been flooded already, so a repeated call costs only this
  // search.
  for (size_t i = 0; i < world.short_path_origin_x.size(); ++i)
    if (world.short_path_origin_x[i] == x && world.short_path_origin_y[i] == y && world.short_path_origin_z[i] == z)
      return;
  map_blockst *origin = world.get_map_block(x, y, z);
  if (!origin) return;
  // A stamp below this number means that this flood has not taken the tile yet, so stamps of
  // earlier floods need no clearing.
  uint32_t generation = (uint32_t)start_flood(world, FLOOD_STEP);
  flood_queuest &q = flood_queue;
  q.reset("Short Pathing Flood Overflow");
  auto set_word = [](map_blockst *b, int lx, int ly, int32_t distance, int32_t direction) {
    b->short_path[lx][ly] = (uint16_t)((b->short_path[lx][ly] & 0x3F) | (distance << 10) | (direction << 6));
  };
  set_word(origin, x & 15, y & 15, 0, 9);
  origin->flood_stamp[x & 15][y & 15] = generation;
  q.push_current(x, y, z);

  static const int8_t DIRECTION_TO[3][3] = {{5, 4, 7}, {10, 9, 1}, {3, 2, 6}};  // [dx + 1][dy + 1]: back to the origin
  int32_t layer = 1;
  flood_queue_entryst last{};
  bool any = false;
  q.walk(
      [&](const flood_queue_entryst &e) {
        last = e;
        any = true;
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            int16_t nx = e.x + dx, ny = e.y + dy;
            map_blockst *n = world.get_map_block(nx, ny, e.z);
            if (!n) continue;
            int lx = nx & 15, ly = ny & 15;
            if (n->flood_stamp[lx][ly] >= generation) continue;
            uint16_t word = n->short_path[lx][ly];
            int32_t distance = word >> 10, direction = (word >> 6) & 15;
            // A tile that already has a shorter way to another origin keeps it, and this flood
            // does not spread through it. Direction 0 means no path was ever written, and 63 is
            // the capped distance, so neither holds the flood back. Equal distances are
            // overwritten.
            if (distance < layer && distance < 63 && direction) continue;
            if (!n->tile_admits_liquid(lx, ly)) continue;
            // The push comes first: if the queue refuses the tile, it is neither written nor
            // stamped.
            if (!q.push_next(nx, ny, e.z)) continue;
            // The offsets are negated to point back. A tile reached by dx = 1, dy = 0 takes
            // DIRECTION_TO[0][1] = 4, the entry for a step of -1 in x.
            set_word(n, lx, ly, layer, DIRECTION_TO[1 - dx][1 - dy]);
            n->flood_stamp[lx][ly] = generation;
          }
        }
        return true;
      },
      [&] {
        // One step up from the last tile expanded in the layer.
        if (any) {
          int16_t ux = last.x, uy = last.y, uz = last.z + 1;
          map_blockst *up = world.get_map_block(ux, uy, uz);
          if (up) {
            int lx = ux & 15, ly = uy & 15;
            uint16_t word = up->short_path[lx][ly];
            int32_t distance = word >> 10, direction = (word >> 6) & 15;
            // The exact opposite of the test for side steps above; the two must be changed
            // together.
            bool free = distance >= layer || distance > 62 || !direction;
            if (up->flood_stamp[lx][ly] < generation && free && up->tile_admits_liquid(lx, ly) &&
                up->tiletype_lets_through(lx, ly, true, true, false, 0) && q.push_next(ux, uy, uz)) {
              // Direction 8 marks a tile entered from the level below, so its way back leads down.
              set_word(up, lx, ly, layer, 8);
              up->flood_stamp[lx][ly] = generation;
            }
          }
        }
        any = false;
        // The distance has six bits. A layer of 64 shifted by 10 would fall outside the 16-bit
        // word and read as distance 0, so all farther tiles share 63.
        layer = std::min(layer + 1, 63);
        return true;
      });

  // The four lists are parallel, one entry per origin, so they grow and shrink together. Beyond
  // 1000 the oldest origin is dropped, after which the same place can be flooded again.
  world.short_path_origin_x.push_back(x);
  world.short_path_origin_y.push_back(y);
  world.short_path_origin_z.push_back(z);
  world.short_path_origin_life.push_back(10000);
  if (world.short_path_origin_x.size() > 1000) {
    world.short_path_origin_x.erase(world.short_path_origin_x.begin());
    world.short_path_origin_y.erase(world.short_path_origin_y.begin());
    world.short_path_origin_z.erase(world.short_path_origin_z.begin());
    world.short_path_origin_life.erase(world.short_path_origin_life.begin());
  }
}

// Also fills the table in reveal_type_answers, so a change to this test reaches reveal_flood
// through it.
bool tile_passes_reveal(uint16_t tiletype)
{
  return !tiletype_in_class(tiletype, TTC_DIG_SOLID) && !tiletype_is_solid(tiletype);
}

namespace {

// The two type questions the reveal flood asks of every tile it takes, from a
// table made once: through the class lookups they cost more than the rest of
// the flood's work. A type past the table passes (it is neither solid nor
// dug solid) and lets nothing through, as the lookups answer.
struct reveal_type_answersst {
  uint8_t passes[TILETYPE_COUNT];
  uint8_t lets_through[TILETYPE_COUNT];

  bool tile_passes(uint16_t t) const { return t >= TILETYPE_COUNT || passes[t]; }
  bool tile_lets_through(uint16_t t) const { return t < TILETYPE_COUNT && lets_through[t]; }
};

const reveal_type_answersst &reveal_type_answers()
{
  // Built on the first call and kept from then on, so both answers must depend on the tile type
  // alone.
  static const reveal_type_answersst answers = [] {
    reveal_type_answersst a{};
    // A block of one type answers the block's own question for that type.
    map_blockst probe;
    for (int32_t t = 0; t < TILETYPE_COUNT; ++t) {
      a.passes[t] = tile_passes_reveal(uint16_t(t));
      probe.tiletype[0][0] = uint16_t(t);
      a.lets_through[t] = probe.tiletype_lets_through(0, 0, true, true, false, 0);
    }
    return a;
  }();
  return answers;
}

// What the flood does to a hidden tile it reaches: rare beside the tiles it
// only passes through, so kept out of the flood's loop.
[[gnu::noinline]] void reveal_hidden_tile(worldst &world, map_blockst *b, int lx, int ly, int16_t x, int16_t y,
                                          int16_t z, bool announce, int32_t n)
{
  b->designation[lx][ly] &= ~DESIG_HIDDEN;
  if (discovery_possible_at(world, *b, lx, ly)) discover_at(world, x, y, z, announce);
  b->check_dig_designation(int16_t(lx), int16_t(ly), true);
  // n is the number of layers left. In a flood of 100 layers, hidden tiles reached in the first 70
  // lose the border mark and those in the last 30 gain it. A flood that dies out earlier in a
  // closed space leaves no marks.
  if (n <= 30) b->occupancy[lx][ly] |= OCC_BORDERS_HIDDEN;
  else b->occupancy[lx][ly] &= ~OCC_BORDERS_HIDDEN;
}

}  // namespace

// The caller puts the seeds into the current half of the queue beforehand; with none there the
// call ends. Each tile expanded takes its 3 x 3 square, itself included, and may then pass one
// level down or up. Solid tiles are revealed but not expanded, so the flood shows the faces of
// walls and stops there.
void reveal_flood(worldst &world, bool announce, int32_t layers)
{
  world.reveal_found_feature = 0;
  flood_queuest &q = flood_queue;
  uint32_t generation = (uint32_t)start_flood(world, FLOOD_STEP);
  // Set directly, without the queue's reset, because the seeds are already waiting in it.
  q.overflow_text = "Reveal Flood Overflow";
  if (q.count[q.current] == 0) return;
  const reveal_type_answersst &types = reveal_type_answers();
  // The block of a tile by its place in the map index (z runs fastest), the
  // same answer as get_map_block with less work per tile. Nothing the flood
  // calls makes or drops blocks, so the index stays put during the walk.
  const int32_t size_x = world.map_size_x, size_y = world.map_size_y, size_z = world.map_size_z;
  // With 12 blocks along y and 50 levels, row_stride is 600, so tile (35, 18, 7) is at 2 * 600 + 1
  // * 50 + 7 = 1257. The block one level up is the next entry, which the loop relies on when it
  // uses at + 1 and at - 1.
  const size_t column_stride = size_t(world.block_count_z), row_stride = size_t(world.block_count_y) * column_stride;
  map_blockst *const *const index = world.map.data();
  auto index_of = [&](int16_t x, int16_t y, int16_t z) {
    return size_t(x >> 4) * row_stride + size_t(y >> 4) * column_stride + size_t(z);
  };
  // How many tiles of each block this flood has taken. Behind the frontier
  // whole blocks are taken, and a tile whose block is full needs no look at
  // its stamp: the flood would pass it by. Kept between calls so that a
  // flood allocates nothing once the map has its size.
  static std::vector<uint16_t> taken_in_block;
  taken_in_block.assign(world.map.size(), 0);
  uint16_t *const taken = taken_in_block.data();
  constexpr uint16_t WHOLE_BLOCK = 16 * 16;
  int32_t n = layers;
  auto visit_in = [&](map_blockst *b, size_t at, int16_t x, int16_t y, int16_t z) {
    const int lx = x & 15, ly = y & 15;
    if (b->flood_stamp[lx][ly] >= generation) return;
    // Stamp and count must change together, once per tile. A count that ran ahead would reach 256
    // too early and make the flood skip tiles it never took.
    b->flood_stamp[lx][ly] = generation;
    ++taken[at];
    if (b->designation[lx][ly] & DESIG_HIDDEN) reveal_hidden_tile(world, b, lx, ly, x, y, z, announce, n);
    else if (n > 30) b->occupancy[lx][ly] &= ~OCC_BORDERS_HIDDEN;
    if (types.tile_passes(b->tiletype[lx][ly])) q.push_next(x, y, z);
  };
  auto visit = [&](int16_t x, int16_t y, int16_t z) {
    if (map_blockst *b = world.get_map_block(x, y, z)) visit_in(b, index_of(x, y, z), x, y, z);
  };
  // The walk waits on the blocks it reaches first, above all those of the
  // level above, whose stamps and types every tile asks for: the tile a few
  // places ahead in the layer has them asked for early.
  constexpr int32_t AHEAD = 8;
  auto ask_early = [&](const flood_queue_entryst &a) {
    // The cast turns a negative coordinate into a huge number, so one comparison covers both ends
    // of the range.
    if (uint32_t(a.x) >= uint32_t(size_x) || uint32_t(a.y) >= uint32_t(size_y) || uint32_t(a.z) >= uint32_t(size_z))
      return;
    const size_t at = index_of(a.x, a.y, a.z);
    const int lx = a.x & 15, ly = a.y & 15;
    if (const map_blockst *b = index[at]) __builtin_prefetch(&b->flood_stamp[lx][ly]);
    if (a.z + 1 < size_z)
      if (const map_blockst *up = index[at + 1]) {
        __builtin_prefetch(&up->flood_stamp[lx][ly]);
        __builtin_prefetch(&up->tiletype[lx][ly]);
      }
  };
  q.walk(
      [&](const flood_queue_entryst &e) {
        // This steps from the address of e, so it holds only as long as the walk hands out
        // references into the queue's own array and not copies.
        if (&e + AHEAD < q.entries[q.current] + q.count[q.current]) ask_early((&e)[AHEAD]);
        if (world.map.empty() || uint32_t(e.x) >= uint32_t(size_x) || uint32_t(e.y) >= uint32_t(size_y) ||
            uint32_t(e.z) >= uint32_t(size_z)) {
          // A seed off the map still reveals the map tiles beside it.
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) visit(int16_t(e.x + dx), int16_t(e.y + dy), e.z);
          const int16_t uz = int16_t(e.z + 1);
          map_blockst *up = world.get_map_block(e.x, e.y, uz);
          if (up && types.tile_lets_through(up->tiletype[e.x & 15][e.y & 15])) visit_in(up, index_of(e.x, e.y, uz), e.x, e.y, uz);
          return true;
        }
        const size_t at = index_of(e.x, e.y, e.z);
        map_blockst *here = index[at];
        const int lx = e.x & 15, ly = e.y & 15;
        if (here && lx > 0 && lx < 15 && ly > 0 && ly < 15) {
          // Most tiles have their whole 3 x 3 square in their own block; one
          // test of the lowest stamp settles a square the flood took whole.
          if (taken[at] != WHOLE_BLOCK) {
            const uint32_t *r0 = &here->flood_stamp[lx - 1][ly - 1], *r1 = &here->flood_stamp[lx][ly - 1],
                           *r2 = &here->flood_stamp[lx + 1][ly - 1];
            const uint32_t lowest = std::min({r0[0], r0[1], r0[2], r1[0], r1[1], r1[2], r2[0], r2[1], r2[2]});
            if (lowest < generation)
              for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) visit_in(here, at, int16_t(e.x + dx), int16_t(e.y + dy), e.z);
          }
        } else {
          for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
              const int16_t nx = int16_t(e.x + dx), ny = int16_t(e.y + dy);
              // On a block's edge the square can reach into as many as four blocks, so each
              // neighbour needs its own range check, index and block.
              if (uint32_t(nx) >= uint32_t(size_x) || uint32_t(ny) >= uint32_t(size_y)) continue;
              const size_t near = index_of(nx, ny, e.z);
              if (taken[near] == WHOLE_BLOCK) continue;
              if (map_blockst *b = index[near]) visit_in(b, near, nx, ny, e.z);
            }
        }
        // It is the floor of the upper tile that decides a vertical step: going down asks about
        // this tile, going up asks about the tile above.
        if (here && e.z > 0 && taken[at - 1] != WHOLE_BLOCK && types.tile_lets_through(here->tiletype[lx][ly]))
          if (map_blockst *below = index[at - 1]) visit_in(below, at - 1, e.x, e.y, int16_t(e.z - 1));
        // A tile above that the flood already took needs no look at its type.
        if (e.z + 1 < size_z && taken[at + 1] != WHOLE_BLOCK)
          if (map_blockst *up = index[at + 1];
              up && up->flood_stamp[lx][ly] < generation && types.tile_lets_through(up->tiletype[lx][ly]))
            visit_in(up, at + 1, e.x, e.y, int16_t(e.z + 1));
        return true;
      },
      [&] { return --n > 0; });
  // When the layer limit ends the walk, tiles of the next layer may still be queued. Both halves
  // are emptied so they do not become seeds of the next call.
  q.count[0] = q.count[1] = 0;
}

// Each region square is 48 tiles wide: with region_x 100, x = 95 falls in square 101. Site bounds
// are inclusive, the first matching site in the list wins, and -1 means no site or no world data.
int32_t find_site_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  (void)z;
  if (!world.world_data) return -1;
  int32_t ex = world.region_x + x / 48, ey = world.region_y + y / 48;
  for (const world_sitest *site : world.world_data->sites)
    if (ex >= site->global_x1 && ex <= site->global_x2 && ey >= site->global_y1 && ey <= site->global_y2)
      return site->id;
  return -1;
}
