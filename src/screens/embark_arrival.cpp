// The expedition's arrival on the local map: where visitors will later come
// in from the edges, the settlers and animals placed around the embark point,
// the goods laid down beside them, and the races the keepstead counts as its
// own.
#include <algorithm>

#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_floods.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// A surface tile open to the sky: both designation bits.
constexpr uint32_t DESIG_SURFACE_EDGE = (1u << 14) | DESIG_OUTSIDE;
constexpr int32_t CASTE_FLAG_NOT_A_MEMBER_A = 54, CASTE_FLAG_NOT_A_MEMBER_B = 55;

// The lowest level of the column that one may stand on under the open sky.
int16_t edge_surface_level(int16_t x, int16_t y)
{
  for (int32_t z = 0; z < world.map_size_z; ++z)
    if (can_stand_at(world, x, y, int16_t(z), false, 0) &&
        (get_tile_designation(world, x, y, int16_t(z)) & DESIG_SURFACE_EDGE) == DESIG_SURFACE_EDGE)
      return int16_t(z);
  return -30000;
}

void note_edge_tile(map_edge_squarest &square, int16_t x, int16_t y, int16_t z, bool listed)
{
  get_region_square_of_tile(world, square.x, square.y, x, y, z);
  if (!listed || z == -30000 || !can_stand_at(world, x, y, z, false, 0)) return;
  plotinfo.edge_x.push_back(x);
  plotinfo.edge_y.push_back(y);
  plotinfo.edge_z.push_back(z);
}

void record_map_edges()
{
  plotinfo.edge_x.clear();
  plotinfo.edge_y.clear();
  plotinfo.edge_z.clear();
  const int16_t last_x = int16_t(world.map_size_x - 1), last_y = int16_t(world.map_size_y - 1);
  for (int16_t x = 0; x < world.map_size_x && x < MAP_EDGE_TABLE_SIZE; ++x) {
    note_edge_tile(plotinfo.edge_north[x], x, 0, edge_surface_level(x, 0), true);
    note_edge_tile(plotinfo.edge_south[x], x, last_y, edge_surface_level(x, last_y), true);
  }
  // The corners were listed with the north and south edges.
  for (int16_t y = 0; y < world.map_size_y && y < MAP_EDGE_TABLE_SIZE; ++y) {
    const bool listed = y > 0 && y < last_y;
    note_edge_tile(plotinfo.edge_west[y], 0, y, edge_surface_level(0, y), listed);
    note_edge_tile(plotinfo.edge_east[y], last_x, y, edge_surface_level(last_x, y), listed);
  }
}

void spot_near_embark_point(int16_t &x, int16_t &y, int16_t &z)
{
  find_clear_spot_near(world, x, y, z, int16_t(plotinfo.embark_x), int16_t(plotinfo.embark_y),
                       int16_t(plotinfo.embark_z), 5, 0);
}

void place_units(std::vector<unitst *> &units)
{
  for (unitst *unit : units) unit->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
  for (unitst *unit : units) {
    int16_t x = 0, y = 0, z = 0;
    spot_near_embark_point(x, y, z);
    unit->pos.x = x;
    unit->pos.y = y;
    unit->pos.z = z;
    unit->target_pos.x = x;
    unit->target_pos.y = y;
    unit->target_pos.z = z;
    unit->target_kind = gamemode == GAMEMODE_ADVENTURE ? 0 : 3;
    unit->target_param = -1;
    unit->add_to_active_list();
  }
  for (unitst *unit : units) {
    if (unit->flags1 & UNIT_FLAGS1_CAGED) continue;
    map_blockst *block = world.get_map_block(unit->pos.x, unit->pos.y, unit->pos.z);
    if (!block) continue;
    uint32_t &occupancy = block->occupancy[unit->pos.x & 15][unit->pos.y & 15];
    // Two settlers on one tile: the second lies down beside the first.
    if (occupancy & OCC_UNIT) unit->knock_down();
    else occupancy |= OCC_UNIT;
  }
}

void lay_down_goods(std::vector<itemst *> (&kit_items)[EQUIPMENT_CATEGORY_COUNT])
{
  for (std::vector<itemst *> &list : kit_items) {
    for (itemst *item : list) {
      item->add_to_world_lists(true);
      int16_t x = 0, y = 0, z = 0;
      spot_near_embark_point(x, y, z);
      item->move_to_ground(x, y, z);
    }
    list.clear();
  }
}

void rebuild_player_races()
{
  plotinfo.player_races.clear();
  const auto &creatures = world.raws.creatures.creatures;
  for (const unitst *unit : world.units_all) {
    if (!unit || !unit->is_player_civ_member()) continue;
    if (unit->race < 0 || size_t(unit->race) >= creatures.size() || !creatures[size_t(unit->race)]) continue;
    const creature_rawst &creature = *creatures[size_t(unit->race)];
    if (unit->caste >= 0 && size_t(unit->caste) < creature.caste.size()) {
      const caste_rawst &caste = *creature.caste[size_t(unit->caste)];
      if (caste.caste_flags.is_set(CASTE_FLAG_NOT_A_MEMBER_A) || caste.caste_flags.is_set(CASTE_FLAG_NOT_A_MEMBER_B))
        continue;
    }
    const auto at = std::lower_bound(plotinfo.player_races.begin(), plotinfo.player_races.end(), unit->race);
    if (at == plotinfo.player_races.end() || *at != unit->race) plotinfo.player_races.insert(at, unit->race);
  }
}

}  // namespace

void viewscreen_setupstoutlinggamest::set_up_arrival()
{
  record_map_edges();
  if (gametype != START_UNRETIRE) {
    place_units(units);
    units.clear();
    lay_down_goods(kit_items);
  }
  rebuild_player_races();
}
