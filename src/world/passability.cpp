/*
 * Answers questions about single tiles by reading the tile's type, designation and occupancy from
 * its map block, and searching the building lists only when the occupancy code calls for it. The
 * two movement tests share the bounds check and the door lookup, and the web test starts from the
 * passability test with fixtures blocking. The citizen test works differently: it looks at
 * neighbouring walk groups first and scans the active units last.
 */
#include "world/passability.h"

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"

namespace {

bool in_map_bounds(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return x >= 0 && y >= 0 && z >= 0 && x < world.map_size_x && y < world.map_size_y && z < world.map_size_z;
}

// A complete building of the list that covers the tile.
bool complete_covering(const std::vector<buildingst *> &list, int16_t x, int16_t y, int16_t z)
{
  // The cast is unchecked, so only lists whose members are `building_actualst` may be passed in.
  // An unfinished building never matches.
  for (const buildingst *b : list) {
    const auto *built = static_cast<const building_actualst *>(b);
    if (built->z == z && built->covers_tile(x, y) && built->is_built()) return true;
  }
  return false;
}

bool pillar_type(uint16_t t) { return tiletype_is_natural_pillar(t) || t == TILETYPE_CONSTRUCTED_PILLAR; }

}  // namespace

buildingst *get_blocking_door_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  // Only a door centred exactly here counts, and one without the closed flag is passed over, so an
  // open door yields null.
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_DOOR]) {
    const auto *door = static_cast<const building_doorst *>(b);
    if (door->centerx == x && door->centery == y && door->z == z && (door->door_flags & DOOR_FLAG_CLOSED)) return b;
  }
  return nullptr;
}

buildingst *get_blocking_wall_grate_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return closed_building_centred_on(world.building_handler.lists[BUILDING_LIST_GRATE_WALL], x, y, z);
}

buildingst *get_blocking_vertical_bars_at(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return closed_building_centred_on(world.building_handler.lists[BUILDING_LIST_BARS_VERTICAL], x, y, z);
}

bool tile_is_passable(worldst &world, int16_t x, int16_t y, int16_t z, int8_t mode, bool fixtures_block)
{
  if (!in_map_bounds(world, x, y, z) || !is_tiletype_class_at(world, x, y, z)) return false;
  map_blockst *b = world.get_map_block(x, y, z);
  // The low four bits pick the tile within its 16 by 16 block: x = 37 lies in block column 2 at
  // local index 5.
  const uint16_t t = b->tiletype[x & 15][y & 15];
  if (mode == 2 && t != TILETYPE_CHASM && t != TILETYPE_GLOWING_PIT) return false;
  if (fixtures_block && tiletype_is_fortification(t)) return false;
  const uint32_t occupancy = b->occupancy[x & 15][y & 15] & OCC_BUILDING;
  // Code 6 blocks outright and code 7 leaves the answer to the building lists; every other code, 0
  // included, passes without a lookup.
  if (occupancy == 6) return false;
  if (occupancy != 7) return true;
  if (fixtures_block &&
      (get_blocking_wall_grate_at(world, x, y, z) || get_blocking_vertical_bars_at(world, x, y, z)))
    return false;
  return get_blocking_door_at(world, x, y, z) == nullptr;
}

bool tile_is_open_for_move(worldst &world, int16_t x, int16_t y, int16_t z)
{
  if (!in_map_bounds(world, x, y, z) || !is_tiletype_class_at(world, x, y, z)) return false;
  const uint32_t occupancy = world.get_building_occupancy(x, y, z);
  if (occupancy == 6) return false;
  if (occupancy != 7) return true;
  if (get_blocking_door_at(world, x, y, z)) return false;
  const auto &targets = world.building_handler.lists[BUILDING_LIST_ARCHERY_TARGET];
  // A target blocks by its centre alone; its state of completion is not asked.
  for (size_t i = targets.size(); i-- > 0;)
    if (targets[i]->centerx == x && targets[i]->centery == y && targets[i]->z == z) return false;
  return true;
}

bool can_place_web_at(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index)
{
  if (!tile_is_passable(world, x, y, z, 0, true) || map_get_liquid_depth(world, x, y, z) > 0) return false;
  for (const itemst *item : world.items.all_items) {
    // Both flags are required, so a web item that is not on the ground does not prevent a new one.
    // Webs of a different material may share the tile.
    if (!(item->flags & ITEM_FLAG_WEB) || !(item->flags & ITEM_FLAG_ON_GROUND)) continue;
    if (item->pos.x == x && item->pos.y == y && item->pos.z == z && item->get_mat_type() == mat_type &&
        item->get_mat_index() == mat_index)
      return false;
  }
  return true;
}

bool tile_is_wall_like(worldst &world, int16_t x, int16_t y, int16_t z, bool hidden_counts, bool alternate_set)
{
  // On a map 48 tiles wide, x from 1 to 46 gets through. The ring applies to x and y only; the
  // lowest and highest levels are allowed.
  if (x < 1 || x > world.map_size_x - 2 || y < 1 || y > world.map_size_y - 2 || z < 0 || z >= world.map_size_z)
    return false;
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return false;
  int lx = x & 15, ly = y & 15;
  // This must stay ahead of the type tests: a hidden tile counts whatever it really is, even open
  // space or a construction.
  if (hidden_counts && (b->designation[lx][ly] & DESIG_HIDDEN)) return true;
  uint16_t t = b->tiletype[lx][ly];
  if (tiletype_is_construction(t)) return false;
  // The alternate set is decided by shape alone and returns before any material is looked up.
  if (alternate_set) return is_tiletype_family_e(t) || tiletype_in_class(t, TTC_DIG_STAIR);
  if (!tiletype_in_class(t, TTC_DIG_SOLID)) return false;
  int16_t mat_type;
  int32_t mat_index;
  get_tile_material(world, x, y, z, mat_type, mat_index);
  // A tile without a material counts as diggable, and so does one whose material cannot be decoded
  // below.
  if (mat_type == -1) return true;
  const materialst *material = decode_material(world, mat_type, mat_index);
  return !(material && material->flags.is_set(MATERIAL_FLAG_UNDIGGABLE));
}

int32_t get_building_footprint_kind(worldst &world, int16_t x, int16_t y, int16_t z, bool check_buildings)
{
  map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return 0;
  // Any non-zero occupancy opens the search here, not just 6 or 7. Buildings outrank terrain, and
  // an unfinished one falls through to the tile type.
  if (check_buildings && (b->occupancy[x & 15][y & 15] & OCC_BUILDING) != 0) {
    const building_handlerst &h = world.building_handler;
    if (complete_covering(h.lists[BUILDING_LIST_DOOR], x, y, z) ||
        complete_covering(h.lists[BUILDING_LIST_WINDOW], x, y, z) ||
        complete_covering(h.lists[BUILDING_LIST_FLOODGATE], x, y, z))
      return 2;
  }
  const uint16_t t = b->tiletype[x & 15][y & 15];
  return tiletype_is_fortification(t) || pillar_type(t) || tiletype_is_wall(t) ? 1 : 0;
}

bool tile_clear_of_citizens(worldst &world, int16_t x, int16_t y, int16_t z, int32_t unit_id)
{
  if (!(world.get_occupancy(x, y, z) & (OCC_UNIT | OCC_UNIT_PRONE))) return true;
  // One neighbour on the same level with a non-zero walk group is enough. With none, the tile is
  // reported clear even if occupied, so a unit in a spot without alternatives is not treated as an
  // obstacle.
  bool way_around = false;
  for (int dx = -1; dx <= 1 && !way_around; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if ((dx || dy) && get_walk_group(world, (int16_t)(x + dx), (int16_t)(y + dy), z) != 0) way_around = true;
  if (!way_around) return true;
  constexpr uint32_t SKIPPED = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
  for (size_t i = world.units_active.size(); i-- > 0;) {
    const unitst *u = world.units_active[i];
    // The occupancy bits do not say who stands here, so the units are checked one by one.
    // Outsiders and the asking unit itself never make the tile count as taken.
    if ((u->flags1 & SKIPPED) || u->id == unit_id || !u->is_player_civ_member()) continue;
    if (u->pos.x == x && u->pos.y == y && u->pos.z == z) return false;
  }
  return true;
}
