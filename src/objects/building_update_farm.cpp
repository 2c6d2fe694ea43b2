// The per-tick update of farm plots: planted seeds grow into ripe plants by
// the plant's growth duration (or die out of season, which the keepstead
// notes for later planting), ripe plants ask to be harvested and rot when
// left, the crop of the season keeps its planting jobs, and the fertilizer
// starts over as the seasons advance.

#include <vector>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/farm_seasons.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Two clocks drive a plot: farm_value4 counts ticks down to the next clearing of the surface, and
// the rest waits until season_count is a multiple of 100. Such a pass first ages the contents,
// turning ripe seeds into crops and giving crops harvest jobs or letting them rot, and then
// settles the planting and fertilizing jobs for the season. Growth and rot are therefore counted
// in passes, not ticks.
constexpr int16_t PLANT_SEEDS_JOB = 92, HARVEST_PLANTS_JOB = 93, DESTROY_JOB = 88;
constexpr int32_t FARM_SET_TO_FERTILIZE = 0x1;
constexpr int16_t SURFACE_CLEAR_TICKS = 500;
constexpr int32_t ROTTEN_AT = 200;
constexpr int16_t BUILT_IN = 2;

// An id outside the list gives null, which update_tick turns into a growth duration of 0 and a
// crop material of -1.
const plant_rawst *plant_def(int32_t id)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  return id >= 0 && id < int32_t(plants.size()) ? plants[size_t(id)] : nullptr;
}

bool grows_in(int32_t plant, int32_t which_season)
{
  bool seasons[4];
  plant_season_test(plant, seasons);
  return which_season >= 0 && which_season < 4 && seasons[which_season];
}

// The yield of a ripe seed: one, more with fertilizer and with the planter's
// skill.
int32_t crop_yield(int32_t fertilizer, int32_t need, int32_t skill)
{
  int32_t n = 1;
  // Each quarter of the need that is reached may add one. With a need of 100 and 60 units of
  // fertilizer the first two tests pass, so the yield so far is 1 to 3; a full need gives 1 to 5.
  if (fertilizer > 0) {
    if (fertilizer >= need / 4) n = 1 + int32_t(random_below(2));
    if (fertilizer >= need / 2) n += int32_t(random_below(2));
    if (fertilizer >= 3 * need / 4) n += int32_t(random_below(2));
    if (fertilizer >= need) n += int32_t(random_below(2));
  }
  // Skill 5 is sure to pass the first test, passes the second half the time, the third one time in
  // three and the fourth one in four. Each pass then adds one on an even draw.
  for (uint32_t limit : {5u, 10u, 15u, 20u})
    if (int32_t(random_below(limit)) < skill) n += int32_t(random_below(2));
  if (int32_t(random_below(25)) < skill && random_below(3) == 0) n += int32_t(random_below(2));
  return n;
}

// Underground soil outside the caverns' features feeds a crop poorly.
bool poor_underground_soil(int16_t x, int16_t y, int16_t z)
{
  const uint32_t d = get_tile_designation(world, x, y, z);
  if (!(d & DESIG_SUBTERRANEAN) || (d & DESIG_GLOBAL_FEATURE)) return false;
  return inorganic_is_soil(world, map_get_layer_material(world, x, y, z));
}

bool has_job_at(const buildingst &b, int16_t type, int16_t x, int16_t y, int16_t z)
{
  for (const jobst *job : b.jobs)
    if (job != nullptr && job->job_type == type && job->pos.x == x && job->pos.y == y && job->pos.z == z) return true;
  return false;
}

void delete_jobs_of_type(buildingst &b, int16_t type)
{
  // Walked from the end with the bound tested again, since delete_job shortens the list under the
  // loop.
  for (size_t i = b.jobs.size(); i-- > 0;)
    if (i < b.jobs.size() && b.jobs[i] != nullptr && b.jobs[i]->job_type == type) delete_job(b.jobs[i]);
}

}  // namespace

// Cuts 4 to 7 down to 2 and 8 to 10 down to 3; smaller yields become 1, so a ripe seed still gives
// something.
int32_t farm_underground_yield(int32_t n) { return n > 3 ? n / 4 + 1 : 1; }

void building_farmplotst::update_tick()
{
  const bool destroying = building_has_job_of_type(*this, DESTROY_JOB);
  // Tested after the decrement, so a reset to 500 brings the next clearing 501 ticks later.
  if (--farm_value4 < 0) {
    for (int32_t x = x1; x <= x2; ++x)
      for (int32_t y = y1; y <= y2; ++y)
        if (!room.extents || covers_tile(x, y)) clear_tile_surface(world, int16_t(x), int16_t(y), int16_t(z), true, 1);
    farm_value4 = SURFACE_CLEAR_TICKS;
  }
  if (season_count % 100 != 0) return;

  for (size_t i = contained_items.size(); i-- > 0;) {
    // Removing a seed or releasing a rotten plant changes the list, so the index is tested again
    // on each round.
    if (i >= contained_items.size()) continue;
    itemst *item = contained_items[i]->item;
    if (item == nullptr || !(item->flags & ITEM_FLAG_IN_BUILDING)) continue;
    // Copied while the item is still in play, because the new crop takes this place after its seed
    // is removed.
    const int16_t px = item->pos.x, py = item->pos.y, pz = item->pos.z;
    if (auto *seed = dynamic_cast<item_seedsst *>(item)) {
      const int32_t plant = seed->get_plant_index();
      if (plant == -1) continue;
      ++seed->seed_value_a;
      const plant_rawst *def = plant_def(plant);
      const int32_t duration = def ? def->growdur : 0;
      // Tested before ripeness, so a seed that would ripen on this very pass still dies when the
      // season is wrong.
      if (!grows_in(plant, season)) {
        // Dead out of season: the keepstead learns not to plant it that late.
        note_planted_crop(plant, (season + 3) % 4);
        seed->remove_from_play(true, -30000, -30000, -30000, false);
        continue;
      }
      if (seed->seed_value_a < duration) continue;
      int32_t n = crop_yield(farm_value2, farm_value3, seed->seed_value_b);
      if (poor_underground_soil(px, py, pz)) n = farm_underground_yield(n);
      itemst *crop = item_handlerst_create_item(ITEM_TYPE_PLANT, -1, def ? def->material_types[PLANT_MAT_BASIC] : -1,
                                                def ? def->material_indexes[PLANT_MAT_BASIC] : -1, -1, false);
      seed->remove_from_play(true, -30000, -30000, -30000, false);
      if (crop == nullptr) continue;
      crop->set_stack_size(n);
      crop->add_to_world_lists(true);
      crop->pos.x = px, crop->pos.y = py, crop->pos.z = pz;
      if (building_itemst *entry = add_contained_item(crop)) entry->use_mode = BUILT_IN;
      crop->flags |= ITEM_FLAG_IN_BUILDING;
      // Written again after the crop was added, so it ends on its seed's tile whatever
      // add_contained_item did to the position; later passes match harvest jobs by it.
      crop->pos.x = px, crop->pos.y = py, crop->pos.z = pz;
    } else if (item->get_type() == ITEM_TYPE_PLANT) {
      if (!destroying && !has_job_at(*this, HARVEST_PLANTS_JOB, px, py, pz))
        make_building_job(*this, HARVEST_PLANTS_JOB, px, py, pz, true);
      item->set_rot_timer(item->get_rot_timer() + 1);
      if (item->get_rot_timer() >= ROTTEN_AT) {
        // This drops the harvest jobs of the whole plot; other ripe plants ask again when the loop
        // next reaches them.
        delete_jobs_of_type(*this, HARVEST_PLANTS_JOB);
        // Deleting jobs may have changed the contents, so the index is clamped and the entry
        // compared with the item before it is released. On an empty list size() - 1 wraps to a
        // huge value and leaves i, which the empty test then keeps from being used.
        const size_t at = std::min(i, contained_items.size() - 1);
        if (!contained_items.empty() && contained_items[at]->item == item) release_contained_item(int32_t(at));
        item->set_rot_timer(0);
        item->flags |= ITEM_FLAG_ROTTEN;
        item->place_on_ground(true, px, py, pz, false);
      }
    }
  }

  const int16_t crop = season >= 0 && season < 4 ? plant_id[season] : -1;
  const bool cancel = crop == -1 || is_too_late_to_plant(crop);
  for (size_t i = jobs.size(); i-- > 0;)
    if (i < jobs.size() && jobs[i] != nullptr && jobs[i]->job_type == PLANT_SEEDS_JOB &&
        (cancel || jobs[i]->mat_index != crop))
      delete_job(jobs[i]);
  // farm_flags holds the season of the last pass. The signed cast makes a stored 255 read as -1,
  // which is below season 0 and so lets the first pass set the fertilizer target.
  if (int8_t(farm_flags) < season) {
    update_fertilize_target();
    if (farm_value1 & FARM_SET_TO_FERTILIZE) add_fertilize_jobs();
  }
  farm_flags = uint8_t(season);
}
