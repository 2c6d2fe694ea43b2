/*
 * Carries block operations over to local-map coordinates, rebuilds the pointers and lists that
 * join records after a load, and reads ground levels from the region details. The tile functions
 * find the block through one lookup and index it with the low four bits of x and y, giving up or
 * returning a neutral value when there is no block. The load pass walks entities first, then
 * cultural identities, armies, army controllers and units, turning ids into pointers. It mostly
 * appends, so it expects empty lists and is meant to run once per load.
 */
#include "world/tile_operations.h"

#include <algorithm>

#include "core/id_vector.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/entity_outfit_candidates.h"
#include "history/entity_resources.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/resource_allotment.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "units/unit.h"
#include "world/block_square_events.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {


// The tile's block and its position in it, or null outside the map.
map_blockst *block_of(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // Negative coordinates are refused here, so the map lookup is asked only for zero and up; the
  // upper bounds are left to it.
  if (x < 0 || y < 0 || z < 0) return nullptr;
  return world.get_map_block(x, y, z);
}

// The one set of arguments by which can_pass_between_levels judges a tile. It looks downward, so
// it has to be asked of the upper of two levels.
bool open_with_stairs(worldst &world, int16_t x, int16_t y, int16_t z)
{
  return tile_is_open_downward(world, x, y, z, true, true, false, false, 0);
}

// The cells of the grid in which the entity has a slot, last row first and,
// within a row, last column first.
void list_presence_cells(const entity_presence_grid &grid, int32_t entity_id, std::vector<int16_t> &xs,
                         std::vector<int16_t> &ys)
{
  for (int32_t cy = int32_t(grid.height_cells) - 1; cy >= 0; --cy)
    for (int32_t cx = int32_t(grid.columns.size()) - 1; cx >= 0; --cx) {
      const std::vector<entity_presence_cell> &column = grid.columns[size_t(cx)];
      // Columns may differ in length, so a short one is skipped at this row instead of being read
      // past its end.
      if (size_t(cy) >= column.size()) continue;
      const std::vector<int32_t> &ids = column[size_t(cy)].entity_ids;
      if (std::find(ids.begin(), ids.end(), entity_id) == ids.end()) continue;
      // Both lists grow together, so the same index in xs and ys names one cell.
      xs.push_back(int16_t(cx));
      ys.push_back(int16_t(cy));
    }
}

// A civilisation's cells of both presence grids, and the squares of its
// territory with a neighbour it does not hold (outside the world counts as
// not held, so held squares on the world's edge are border squares).
void relink_presence_lists(const world_datast &data, historical_entityst &civ)
{
  list_presence_cells(data.site_range_grid, civ.id, civ.site_range_cells_x, civ.site_range_cells_y);
  // Has to come before the border search, which takes its candidate cells from the lists filled
  // here.
  list_presence_cells(data.territory_grid, civ.id, civ.territory_cells_x, civ.territory_cells_y);
  // The world bounds are tested first, so the grid is not asked about squares off the world and
  // the narrowing to 16 bits happens only for squares on it.
  const auto held = [&](int32_t x, int32_t y) {
    return data.in_map(x, y) && data.territory_grid.is_marked(civ.id, int16_t(x), int16_t(y));
  };
  // A cell spans 16 by 16 squares: cell 3 covers x 48 to 63. A listed cell may be held only in
  // part, hence the test of the single square inside.
  for (size_t i = 0; i < civ.territory_cells_x.size(); ++i)
    for (int32_t x = civ.territory_cells_x[i] * 16; x < civ.territory_cells_x[i] * 16 + 16; ++x)
      for (int32_t y = civ.territory_cells_y[i] * 16; y < civ.territory_cells_y[i] * 16 + 16; ++y) {
        if (!held(x, y)) continue;
        bool border = false;
        // The 3 by 3 walk includes diagonals and the square itself, which is known to be held and
        // so cannot make a border. It stops at the first square not held.
        for (int32_t nx = x - 1; nx <= x + 1 && !border; ++nx)
          for (int32_t ny = y - 1; ny <= y + 1 && !border; ++ny) border = !held(nx, ny);
        if (!border) continue;
        civ.territory_border_x.push_back(int16_t(x));
        civ.territory_border_y.push_back(int16_t(y));
      }
}

}  // namespace

void set_grass_amount(worldst &world, int16_t x, int16_t y, int16_t z, int32_t plant, uint8_t amount)
{
  // Blocks are 16 tiles wide, so the low four bits give the place inside one: x 37 is column 5 of
  // its block.
  if (map_blockst *b = block_of(world, x, y, z)) b->set_grass_amount(x & 15, y & 15, plant, amount);
}

void regrow_grass(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *b = block_of(world, x, y, z);
  if (!b) return;
  for (block_square_eventst *event : b->block_events) {
    auto *grass = block_event_as<block_square_event_grassst>(event);
    if (!grass) continue;
    uint8_t &amount = grass->amount[x & 15][y & 15];
    // Zero stays zero, so grass that is gone does not come back this way. The sum is made as an
    // int and cannot wrap: 30 becomes 55, 90 becomes 100.
    if (amount) amount = (uint8_t)std::min(100, amount + 25);
  }
}

void freeze_tile(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t liquid_bits, uint16_t new_tiletype)
{
  if (map_blockst *b = block_of(world, x, y, z)) b->freeze_tile(x & 15, y & 15, liquid_bits, new_tiletype);
}

void add_spatter(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                 int16_t mat_state, int32_t amount, bool check_tile)
{
  if (mat_type == -1) return;
  if (map_blockst *b = block_of(world, x, y, z))
    b->add_material_spatter_wrapping(x & 15, y & 15, mat_type, mat_index, mat_state, amount, check_tile);
}

int32_t add_spatter_capped(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                           int16_t mat_state, int32_t amount, bool check_tile)
{
  if (mat_type == -1) return amount;
  map_blockst *b = block_of(world, x, y, z);
  // Without a block the answer is 0 although nothing was laid, so 0 alone does not tell a caller
  // that the spatter landed.
  return b ? b->add_material_spatter(x & 15, y & 15, mat_type, mat_index, mat_state, amount, check_tile) : 0;
}

int32_t add_item_spatter(worldst &world, int16_t x, int16_t y, int16_t z, int16_t item_type, int16_t item_subtype,
                         int16_t mat_type, int32_t mat_index, int32_t variant, int32_t amount)
{
  map_blockst *b = block_of(world, x, y, z);
  return b ? b->add_item_spatter(x & 15, y & 15, item_type, item_subtype, mat_type, mat_index, variant, amount) : 0;
}

void set_mineral_vein(worldst &world, int16_t x, int16_t y, int16_t z, int32_t inorganic, uint32_t flags)
{
  map_blockst *b = block_of(world, x, y, z);
  if (!b) return;
  const int lx = x & 15, ly = y & 15;
  // A row is a 16-bit word with one bit per column: x 21 gives column 5 and bit 32.
  const uint16_t bit = (uint16_t)(1u << lx);
  bool matched = false;
  // The walk goes on after a match, because the tile's bit must also leave the other veins of the
  // block.
  for (size_t i = b->block_events.size(); i-- > 0;) {
    auto *vein = block_event_as<block_square_event_mineralst>(b->block_events[i]);
    if (!vein) continue;
    if (vein->inorganic == inorganic && vein->vein_flags == flags) {
      vein->rows[ly] |= bit;
      matched = true;
    } else {
      // A vein that loses its last tile this way stays in the block's list with empty rows.
      vein->rows[ly] &= (uint16_t)~bit;
    }
  }
  if (matched) return;
  auto *vein = new block_square_event_mineralst();
  vein->inorganic = inorganic;
  vein->vein_flags = flags;
  vein->rows[ly] = bit;
  // The block's list takes the new event; no other pointer to it is kept here.
  b->block_events.push_back(vein);
}

void place_vein_wall(worldst &world, int16_t x, int16_t y, int16_t z, int32_t inorganic, uint32_t flags)
{
  // The tile type says only that this is a vein wall; which inorganic it holds comes from the vein
  // event written next.
  map_set_tiletype(world, x, y, z, TILETYPE_VEIN_WALL);
  set_mineral_vein(world, x, y, z, inorganic, flags);
}

bool can_pass_between_levels(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2,
                             int16_t z2)
{
  // One level passes without a look at the map. The horizontal distance is not tested here or
  // below, so callers have to pass neighbouring tiles.
  if (z1 == z2) return true;
  if (std::abs(z1 - z2) > 1) return false;
  const int16_t upper = std::max(z1, z2);
  // Between levels 5 and 6 both columns are tested at 6, and one opening is enough. In a single
  // column there is just one tile to ask.
  if (x1 != x2 || y1 != y2) return open_with_stairs(world, x1, y1, upper) || open_with_stairs(world, x2, y2, upper);
  return open_with_stairs(world, x1, y1, upper);
}

void link_records_after_load(worldst &world)
{
  for (historical_entityst *entity : world.entities) {
    // Ids that find no record are left out, so positions in the pointer list need not match
    // positions in the id list.
    for (int32_t id : entity->histfig_ids)
      if (history_figurest *figure = world.history.find_figure(id)) entity->histfigs.push_back(figure);
    for (int32_t id : entity->nemesis_ids)
      if (id != -1)
        if (nemesis_recordst *record = get_from_global_id_vector(id, world.nemesis.all))
          entity->nemesis.push_back(record);
    for (entity_position_assignmentst *seat : entity->positions.assignments) {
      if (seat->histfig == -1) continue;
      const entity_positionst *office = find_in_id_vector_or_null(entity->positions.own, seat->position_id);
      if (!office) continue;
      // A seat is listed under each responsibility its office carries, so it can appear in several
      // lists.
      for (int32_t r = 0; r < ENTITY_RESPONSIBILITY_COUNT; ++r)
        if (office->responsibilities[r]) entity->assignments_by_responsibility[r].push_back(seat);
    }
    // Unlike the other lists this one is cleared first. It is kept sorted and without duplicates,
    // which the binary search relies on: entity 7 with links to 3 and 7 ends as 3, 7.
    entity->family_ids.clear();
    entity->family_ids.push_back(entity->id);
    for (auto it = entity->entity_links.rbegin(); it != entity->entity_links.rend(); ++it) {
      if ((*it)->type != 1) continue;
      auto at = std::lower_bound(entity->family_ids.begin(), entity->family_ids.end(), (*it)->target);
      if (at == entity->family_ids.end() || *at != (*it)->target) entity->family_ids.insert(at, (*it)->target);
    }
    // The working lists the outfitting reads are not saved.
    build_derived_resource_lists(*entity);
    associate_uniform_items(*entity);
    update_weapon_skills(*entity);
    if (world.world_data && entity->type == 0) relink_presence_lists(*world.world_data, *entity);
    if (world.world_data && entity->resource_allotment_id != -1)
      entity->resource_allotment = world.world_data->find_record(entity->resource_allotment_id);
    if (world.world_data)
      for (entity_site_linkst *link : entity->site_links)
        if (world_sitest *site = world.world_data->find_site(link->site_id)) site->entity_links.push_back(link);
  }
  if (world.world_data)
    for (cultural_identityst *identity : world.cultural_identities)
      if (world_sitest *site = world.world_data->find_site(identity->site_id))
        site->cultural_identities.push_back(identity);
  for (armyst *army : world.armies) {
    if (army->controller_id == -1) continue;
    army->controller = get_from_global_id_vector(army->controller_id, world.army_controllers);
    // The controller must be resolved before this point, since the army reaches its entity only
    // through it.
    if (!army->controller || army->controller->entity_id == -1) continue;
    if (historical_entityst *entity = get_from_global_id_vector(army->controller->entity_id, world.entities))
      entity->armies.push_back(army);
  }
  // A pass of its own, so controllers that no army points to are listed with their entity too.
  for (army_controllerst *c : world.army_controllers) {
    if (c->entity_id == -1) continue;
    if (historical_entityst *entity = get_from_global_id_vector(c->entity_id, world.entities))
      entity->army_controllers.push_back(c);
  }
  for (unitst *unit : world.units_all)
    if (unit->army_controller_id != -1)
      unit->army_controller = get_from_global_id_vector(unit->army_controller_id, world.army_controllers);
}

void collect_loaded_sites(world_datast &data)
{
  data.loaded_sites.clear();
  for (world_sitest *site : data.sites)
    if (site->flags & (1u << 5)) data.loaded_sites.push_back(site);
}

region_detailsst *find_region_details_at(const worldst &world, int16_t x, int16_t y)
{
  if (!world.world_data) return nullptr;
  // A mid-level tile is 48 local tiles wide and a world square 16 mid-level tiles: x 100 with
  // region_x 30 gives 2 + 30 = 32, square 2.
  const int32_t sx = (x / 48 + world.region_x) / 16, sy = (y / 48 + world.region_y) / 16;
  return find_region_details(*world.world_data, sx, sy);
}

int16_t get_regional_surface_z(const worldst &world, int16_t x, int16_t y)
{
  const region_detailsst *own = find_region_details_at(world, x, y);
  if (!own) return int16_t(world.map_size_z / 2);
  const int32_t gx = x / 48 + world.region_x, gy = y / 48 + world.region_y;
  const int16_t own_level = int16_t(own->elevation[gx % 16][gy % 16] - world.region_z);
  const map_blockst *top = nullptr;
  // Searches downward from the highest level and stops at the first block that exists.
  for (int32_t z = world.map_size_z - 1; z >= 0 && !top; --z) top = world.get_map_block(x, y, int16_t(z));
  if (!top) return own_level;
  uint32_t owner = (top->designation[x & 15][y & 15] & DESIG_BIOME_MASK) >> DESIG_BIOME_SHIFT;
  // Owners 0 to 8 number a 3 by 3 neighbourhood, row by row. Larger values become 4, the centre,
  // which takes no step.
  if (owner > 8) owner = 4;
  const world_datast &data = *world.world_data;
  // Owner 5 steps x by 5 % 3 - 1 = 1 and y by 5 / 3 - 1 = 0.
  const int32_t sx = std::clamp(gx + int32_t(owner % 3) - 1, 0, data.width * 16 - 1);
  const int32_t sy = std::clamp(gy + int32_t(owner / 3) - 1, 0, data.height * 16 - 1);
  // The step may cross into another world square, so the details are looked up again: from gx 31 a
  // step of 1 leads to 32, square 2, column 0.
  const region_detailsst *stepped = find_region_details(data, sx / 16, sy / 16);
  if (!stepped) return own_level;
  return int16_t(stepped->elevation[sx % 16][sy % 16] - world.region_z);
}
