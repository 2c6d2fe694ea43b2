/*
 * Gathers plant products into a unit's inventory. The job's flags decide whether gather_plants
 * first sweeps up fallen items and picks tree growths; the shrub on the unit's own square is then
 * tried whatever the flags say. Growths and fallen finds go through one harvestst, which merges
 * equal stackable kinds within the call. Growths picked from a plant left standing are noted in
 * the map's tile records, which later searches consult before picking.
 */
#include "units/plant_gathering.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/map_pos.h"
#include "world/material_reference.h"
#include "world/midmap_tile_record.h"
#include "world/path_moves.h"
#include "world/plant.h"
#include "world/plant_growths.h"
#include "world/tile_flags.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Both tree flags start the growth search, but only the A flag lets a climbing unit reach other
// levels.
constexpr uint32_t JOB_GATHER_TREE_GROWTHS_A = 1u << 1, JOB_GATHER_FALLEN = 1u << 3, JOB_GATHER_TREE_GROWTHS_B = 1u << 6;
constexpr uint32_t BLOCK_HAS_ITEM_SPATTER = 1u << 8;
constexpr uint16_t TILETYPE_SHRUB_TILE = 34;

struct kindst {
  int16_t type, subtype, mat_type;
  int32_t mat_index;
};

bool material_flag(int16_t type, int32_t index, int32_t flag)
{
  // A material that cannot be decoded counts as lacking the flag.
  const materialst *m = decode_material(world, type, index);
  return m && m->flags.is_set(flag);
}

// Edible seeds, or a plant growth that belongs in a stockpile.
bool gatherable(const kindst &k)
{
  if (k.type == ITEM_TYPE_SEEDS)
    return material_flag(k.mat_type, k.mat_index, MATERIAL_FLAG_EDIBLE_RAW) ||
           material_flag(k.mat_type, k.mat_index, MATERIAL_FLAG_EDIBLE_COOKED);
  if (k.type == ITEM_TYPE_PLANT_GROWTH) return material_flag(k.mat_type, k.mat_index, MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH);
  return false;
}

// Items that gather into stacks of one kind.
bool comes_in_stacks(int16_t type, int16_t mat_type)
{
  switch (type) {
  case ITEM_TYPE_AMMO: case ITEM_TYPE_REMAINS: case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW:
  case ITEM_TYPE_PLANT: case ITEM_TYPE_PLANT_GROWTH: case ITEM_TYPE_DRINK: case ITEM_TYPE_CHEESE: case ITEM_TYPE_FOOD:
  case ITEM_TYPE_LIQUID_MISC: case ITEM_TYPE_COIN: case ITEM_TYPE_GLOB: case ITEM_TYPE_EGG:
    return true;
  // Powders stack only for material types 419 to 618, both included; 619 would give separate
  // items.
  case ITEM_TYPE_POWDER_MISC: return mat_type >= 419 && mat_type <= 618;
  default: return false;
  }
}

// Lives for one gather_plants call. The list holds plain pointers, used only to find a stack to
// grow; the items are handed to the world lists and the unit's inventory.
class harvestst {
public:
  explicit harvestst(unitst &u) : u_(u) {}

  // One more of the kind: onto a stack made this call, else a new item in
  // the gatherer's hands.
  void give(const kindst &k, const plant_growthst *growth)
  {
    for (itemst *item : made_) {
      // Seeds are not among the stacking types, so each seed given becomes an item of its own.
      if (!comes_in_stacks(item->get_type(), item->get_mat_type())) continue;
      if (item->get_type() != k.type || item->get_subtype() != k.subtype || item->get_mat_type() != k.mat_type ||
          item->get_mat_index() != k.mat_index)
        continue;
      item->add_stack_size(1);
      return;
    }
    itemst *item = item_handlerst_create_item(k.type, k.subtype, k.mat_type, k.mat_index, -1, true);
    if (!item) return;
    // Takes the last print: with three prints the index is 2. A growth merged into an existing
    // stack leaves that stack's print as it was.
    if (growth && !growth->prints.empty()) item->set_growth_print((int32_t)growth->prints.size() - 1);
    item->add_to_world_lists(true);
    u_.add_inventory_item(item, 0, -1, -1, true);
    made_.push_back(item);
  }

private:
  unitst &u_;
  std::vector<itemst *> made_;
};

// Records growth j of the plant at a local square as picked. Local x and y become global by adding
// 48 per region step, and the record index counts rows of width * 16 records. With region_x 2 and
// x 50, gx is 146, which gives column 3 and an offset of 2 within the record.
void note_picked(int16_t x, int16_t y, int16_t z, int32_t j, const plant_growthst &growth)
{
  if (!world.world_data || world.world_data->width <= 0) return;
  const int32_t gx = x + 48 * world.region_x, gy = y + 48 * world.region_y;
  midmap_tile_recordst *record =
      add_midmap_tile_record(*world.world_data, (gy / 48) * world.world_data->width * 16 + gx / 48);
  if (!record) return;
  // The six lists are parallel: one entry is pushed to each, so a given index describes one
  // picking. Here x and y are offsets within the record, while z has the region's base added.
  record->gathered_growth_x.push_back(int16_t(x % 48));
  record->gathered_growth_y.push_back(int16_t(y % 48));
  record->gathered_growth_z.push_back(z + world.region_z);
  record->gathered_growth_index.push_back(j);
  record->gathered_growth_amount.push_back(growth.density);
  record->gathered_growth_year.push_back(year);
}

const plant_rawst *definition(const plantst *plant)
{
  const auto &plants = world.raws.plants.plants;
  // A null result covers both a missing plant and a material outside the raws, so callers need
  // only one test.
  if (!plant || plant->material < 0 || (size_t)plant->material >= plants.size()) return nullptr;
  return plants[(size_t)plant->material];
}

// Works in two passes: first collects and clears the spatter in the 3 by 3 squares around the
// unit, then draws for each find whether it becomes an item. It returns true for any find, even
// when no draw succeeds.
bool pick_fallen(unitst &u, harvestst &harvest)
{
  std::vector<kindst> found;
  for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1; ++x)
    for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1; ++y) {
      if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y) continue;
      map_blockst *block = world.get_map_block(x, y, u.pos.z);
      if (!block || !(block->flags & BLOCK_HAS_ITEM_SPATTER)) continue;
      for (block_square_eventst *event : block->block_events) {
        auto *spatter = dynamic_cast<block_square_event_item_spatterst *>(event);
        // The low four bits give the square within its 16 by 16 block: x 37 is column 5.
        if (!spatter || spatter->amount[x & 15][y & 15] <= 0) continue;
        const kindst k{spatter->item_type, spatter->item_subtype, spatter->mat_type, spatter->mat_index};
        if (!gatherable(k)) continue;
        found.push_back(k);
        // The whole amount goes at once and counts as a single find, however large it was.
        spatter->amount[x & 15][y & 15] = 0;
      }
    }
  for (size_t i = found.size(); i-- > 0;)
    if (random_draw() < 268435456u) harvest.give(found[i], nullptr);
  return !found.empty();
}

bool pick_tree_growths(unitst &u, uint32_t job_flags, harvestst &harvest)
{
  bool any = false;
  // A climber with a hold also reaches one level up and down: at z 10 it searches 11, 10 and 9,
  // from the top. Otherwise only its own level is searched.
  const bool climbing = (job_flags & JOB_GATHER_TREE_GROWTHS_A) && u.climb_hold.item_id != -1;
  const int16_t top = climbing ? int16_t(u.pos.z + 1) : u.pos.z, bottom = climbing ? int16_t(u.pos.z - 1) : u.pos.z;
  for (int16_t z = top; z >= bottom; --z)
    for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1; ++x)
      for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1; ++y) {
        // Growths count as within reach only if the unit could step to their square.
        if (!is_step_possible(world, map_posst{u.pos.x, u.pos.y, u.pos.z}, map_posst{x, y, z})) continue;
        // The block is checked before the tile type is read. The result is a bit to match against
        // each growth's host_tiles; zero means the tile bears no growths.
        const uint32_t host = world.get_map_block(x, y, z) ? growth_host_bit(world.get_tiletype(x, y, z)) : 0;
        if (!host) continue;
        const plantst *plant = find_plant_at(world, x, y, z);
        const plant_rawst *raw = definition(plant);
        if (!raw) continue;
        const int32_t t = growth_time_at(world, x, y, z);
        const midmap_tile_recordst *record = growth_record_at(world, x, y);
        for (size_t j = 0; j < raw->growths.size(); ++j) {
          const plant_growthst &g = *raw->growths[j];
          // A growth without an item type yields nothing to carry, so it is passed over.
          if (g.item_type == -1 || !(g.host_tiles & host) || !growth_at_trunk_height(g, *plant, z)) continue;
          if (!growth_in_season(g, t) || growth_picked_this_year(record, world, x, y, z, (int32_t)j, g)) continue;
          const kindst k{g.item_type, g.item_subtype, g.mat_type, g.mat_index};
          if (!gatherable(k)) continue;
          // One item or one more on a stack per growth and square, whatever the growth's density.
          harvest.give(k, &g);
          note_picked(x, y, z, (int32_t)j, g);
          // Fetched again because note_picked goes through add_midmap_tile_record; the pointer
          // from before may be null or out of date for the next growth.
          record = growth_record_at(world, x, y);
          any = true;
        }
      }
  return any;
}

// Far below any real yield, so a miss stays distinct from a yield of 0, which still uses up the
// shrub.
constexpr int32_t SHRUB_MISSED = -1000000;

// How many plants the shrub yields to a gatherer of skill s; SHRUB_MISSED
// when the gatherer fails with a shrub that grows singly.
int32_t shrub_yield(int32_t c, int32_t s)
{
  // For c of 0 or less this returns c itself, and the caller then makes no plant item.
  if (c <= 0) return std::min(0, c);
  if (c == 1) {
    // The value is unused, but the draw still advances the random sequence; without it the next
    // line would get a different number.
    random_draw();
    // A draw of 500000000 divides to 3, so it takes a skill of at least 4 to succeed.
    return (int32_t)(random_draw() / 143165577u) < s ? 1 : SHRUB_MISSED;
  }
  int32_t n = 0;
  auto below = [s](uint32_t divisor) { return (int32_t)(random_draw() / divisor) < s; };
  if (c == 2) n = random_draw() < 429496730u ? 1 : 0;
  else n = (int32_t)(random_draw() / 1073741824u);
  if (c >= 4) {
    // Each check makes its own draw, and smaller divisors give larger quotients, so later checks
    // demand more skill. A draw of 400000000 would give 0, 1, 2 and 3 for the four divisors, so
    // skill 2 passes only the first two.
    for (uint32_t d : {429496730u, 214748365u, 143165577u, 107374183u}) n += below(d);
  } else {
    for (uint32_t d : {429496730u, 143165577u}) n += below(d);
  }
  // The second draw happens only if the skill check passes.
  if (below(85899346u) && random_draw() < 715827883u) ++n;
  // The bonuses can exceed the cluster: for c 2 they can add up to 4, which is cut to 2.
  return std::min(n, c);
}

// A plant is worth taking whole if its basic material is edible, if it can be processed in one of
// the listed ways, or if the material has a reaction class or product. The processing flags count
// even when the material cannot be decoded.
bool worth_harvesting(const plant_rawst &raw)
{
  const int16_t t = raw.material_types[PLANT_MAT_BASIC];
  const int32_t i = raw.material_indexes[PLANT_MAT_BASIC];
  const materialst *m = decode_material(world, t, i);
  if (m && (m->flags.is_set(MATERIAL_FLAG_EDIBLE_RAW) || m->flags.is_set(MATERIAL_FLAG_EDIBLE_COOKED))) return true;
  for (int32_t f : {PLANT_MILL, PLANT_THREAD, PLANT_EXTRACT_VIAL, PLANT_EXTRACT_BARREL, PLANT_EXTRACT_STILL_VIAL})
    if (raw.flags.is_set(f)) return true;
  return m && (!m->reaction_product_class.empty() || !m->reaction_class.empty());
}

}  // namespace

bool gather_plants(unitst &u)
{
  // Without a job no flag is set, so only the shrub is tried.
  const uint32_t job_flags = u.current_job ? u.current_job->flags : 0;
  harvestst harvest(u);
  bool result = false;
  if (job_flags & JOB_GATHER_FALLEN) result |= pick_fallen(u, harvest);
  if (job_flags & (JOB_GATHER_TREE_GROWTHS_A | JOB_GATHER_TREE_GROWTHS_B)) result |= pick_tree_growths(u, job_flags, harvest);

  const plantst *shrub = find_plant_at(world, u.pos.x, u.pos.y, u.pos.z);
  const plant_rawst *raw = definition(shrub);
  // A null shrub gives a null raw, so testing raw first also protects the reads of shrub->kind.
  if (!raw || (shrub->kind != 2 && shrub->kind != 3)) return result;
  const int32_t yield = shrub_yield(raw->clustersize, u.get_effective_skill(SKILL_HERBALISM));
  // A miss leaves the shrub and its growths untouched but keeps what the earlier searches
  // achieved.
  if (yield == SHRUB_MISSED) return result;

  // Discovery comes before the worth test, so a plant that is then left standing is still
  // discovered.
  for (local_populationst *population : world.local_populations) {
    if (!population || population->kind != 7 || population->race != shrub->material) continue;
    resource_discoveryst found;
    found.kind = 7;
    found.index = shrub->material;
    discover_resource(world, found);
  }

  bool harvested = false;
  if (worth_harvesting(*raw)) {
    // Set even for a yield of 0: the shrub is used up though no plant item results.
    harvested = true;
    result = true;
    if (yield > 0) {
      itemst *plant = item_handlerst_create_item(ITEM_TYPE_PLANT, -1, raw->material_types[PLANT_MAT_BASIC],
                                                 raw->material_indexes[PLANT_MAT_BASIC], -1, true);
      if (plant) {
        plant->set_stack_size(yield);
        plant->add_to_world_lists(true);
        u.add_inventory_item(plant, 0, -1, -1, true);
      }
    }
    if (world.get_tiletype(u.pos.x, u.pos.y, u.pos.z) == TILETYPE_SHRUB_TILE) {
      const uint16_t k = (uint16_t)(random_draw() / 536870912u);
      const int32_t layer = map_get_layer_material(world, u.pos.x, u.pos.y, u.pos.z);
      const auto &inorganics = world.raws.inorganics.inorganics;
      const bool soil = layer >= 0 && (size_t)layer < inorganics.size() && inorganics[(size_t)layer] &&
                        inorganics[(size_t)layer]->flags.is_set(INORGANIC_SOIL);
      // The new tile is a base plus the drawn variant: a draw of 1200000000 gives k 2, so 350 on
      // soil and 334 elsewhere. An invalid layer material counts as not soil.
      map_set_tiletype(world, u.pos.x, u.pos.y, u.pos.z, uint16_t((soil ? 348 : 332) + k));
    }
  }

  const int32_t t = growth_time_at(world, u.pos.x, u.pos.y, u.pos.z);
  const midmap_tile_recordst *record = growth_record_at(world, u.pos.x, u.pos.y);
  for (size_t j = 0; j < raw->growths.size(); ++j) {
    const plant_growthst &g = *raw->growths[j];
    if (g.item_type == -1 || !growth_in_season(g, t)) continue;
    if (growth_picked_this_year(record, world, u.pos.x, u.pos.y, u.pos.z, (int32_t)j, g)) continue;
    const kindst k{g.item_type, g.item_subtype, g.mat_type, g.mat_index};
    if (!gatherable(k)) continue;
    harvest.give(k, &g);
    // Only a plant left standing needs its growths noted, so that they are not picked again this
    // year.
    if (!harvested) {
      note_picked(u.pos.x, u.pos.y, u.pos.z, (int32_t)j, g);
      record = growth_record_at(world, u.pos.x, u.pos.y);
    }
    result = true;
  }
  return result;
}
