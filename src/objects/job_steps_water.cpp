// Drawing water from the open water at or just below a worker: which tiles
// it may take, how dirty they are, and the drinker's gulp each tick.

#include "objects/job_water.h"
#include "objects/job_steps_water.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/tissue_material_vocab.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_substeps.h"
#include "units/job_cancel.h"
#include "units/nearest_spot.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr int16_t STATUS_DRANK_RECENTLY = 20;
constexpr int32_t THIRST_SATED = 300;
constexpr int32_t WATER_DIMENSION = 150;

// The job types whose water goes into the hauled container; draw_water_near pours for these, and
// water_quality_threshold holds them to quality 2 whatever the worker's thirst.
bool is_container_job(int16_t type)
{
  switch (type) {
    case 168: case 174: case 175: case 176: case 178: case 208: return true;
    default: return false;
  }
}

// The diet classes of the material spatters lying on the tile, once each.
std::vector<int16_t> tile_spatter_classes(worldst &world, int16_t x, int16_t y, int16_t z)
{
  std::vector<int16_t> classes;
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return classes;
  for (block_square_eventst *event : block->block_events) {
    const auto *spatter = block_event_as<block_square_event_material_spatterst>(event);
    if (!spatter || spatter->amount[x & 15][y & 15] == 0) continue;
    const materialst *m = decode_material(world, spatter->mat_type, spatter->mat_index);
    if (!m || m->temp_diet_info < 0) continue;
    if (std::find(classes.begin(), classes.end(), m->temp_diet_info) == classes.end())
      classes.push_back(m->temp_diet_info);
  }
  return classes;
}

bool has_class(const std::vector<int16_t> &classes, int16_t c)
{
  return std::find(classes.begin(), classes.end(), c) != classes.end();
}

// One gulp, taken on each call for job type 19. Spatter is looked up on the drinker's own tile,
// while the water mark is read from the tile drawn on. The call may cancel the unit's job, so the
// caller must not use its job pointer afterwards.
void drink_from(unitst &unit, water_draw_spotst &spot, worldst &world, int16_t x, int16_t y, int16_t z)
{
  const std::vector<int16_t> classes = tile_spatter_classes(world, unit.pos.x, unit.pos.y, unit.pos.z);
  static constexpr struct { int16_t diet; int32_t circumstance; } DISGUST[] = {
      {TEMP_DIET_INFO_BLOOD, 136}, {TEMP_DIET_INFO_SLIME, 137}, {TEMP_DIET_INFO_VOMIT, 138},
      {TEMP_DIET_INFO_GOO, 139},   {TEMP_DIET_INFO_ICHOR, 140}, {TEMP_DIET_INFO_PUS, 141},
  };
  for (const auto &d : DISGUST)
    if (has_class(classes, d.diet)) unit.add_emotion({d.circumstance, -1, 0, 100, 0});
  const bool stagnant = (get_tile_designation(world, x, y, z) & DESIG_WATER_MARK) != 0;
  if (stagnant || has_class(classes, TEMP_DIET_INFO_GRIME) || has_class(classes, TEMP_DIET_INFO_FILTH))
    unit.add_emotion({142, -1, 0, 50, 0});
  else
    unit.add_emotion({144, -1, 0, 100, 0});
  unit.set_status_counter(STATUS_DRANK_RECENTLY, 1000);
  unit.ingest_material(MATERIAL_TYPE_WATER, -1, 100);
  // A gulp takes 200 off and stops at zero. From 650 the timer goes to 450 and then 250, so the
  // second gulp reaches the sated mark and ends the job.
  unit.thirst_timer = std::max(0, unit.thirst_timer - 200);
  if (unit.thirst_timer <= THIRST_SATED) {
    unit.clear_path();
    unit.cancel_job(true, 0, false, nullptr);
    spot.done = true;
  }
}

// Water for the hauled container: as many units as are still wanted and fit;
// the source loses one level of depth however many units it gives.
void fill_hauled_container(unitst &unit, int16_t x, int16_t y, int16_t z, int32_t wanted)
{
  itemst *container = unit.get_hauled_item();
  if (!container) return;
  const int32_t room = container->get_free_room();
  if (room < WATER_UNIT_VOLUME) return;
  // Foreign contents count as -1 and are taken as no water here, so the subtraction below never
  // asks for more than was wanted.
  const int32_t held = std::max(0, count_water_units(*container)) * WATER_UNIT_VOLUME;
  // With 3 units wanted, 1 held and room for 150, two are still wanted and two fit (150 / 60), so
  // two are poured.
  const int32_t units = std::min((wanted - held / WATER_UNIT_VOLUME), room / WATER_UNIT_VOLUME);
  if (units <= 0) return;
  world.set_liquid_level(x, y, z, (int8_t)(world.get_water_level(x, y, z) - 1));
  itemst *water = new item_liquid_miscst(false);
  water->set_mat_type(MAT_WATER);
  water->set_stack_size(units);
  water->set_dimension(WATER_DIMENSION);
  move_item_into_container(*water, *container);
  water->add_to_world_lists(true);
}

}  // namespace

int32_t tile_water_quality(worldst &world, int16_t x, int16_t y, int16_t z)
{
  const uint32_t d = get_tile_designation(world, x, y, z);
  int32_t quality = (d & DESIG_WATER_MARK_FULL) ? 4 : (d & DESIG_WATER_MARK) ? 2 : 0;
  for (int16_t c : tile_spatter_classes(world, x, y, z)) {
    // Every class numbered from blood to goo counts, so a new diet class placed between them would
    // too. The larger value wins: stagnant water with blood is 3, salt water stays 4.
    if (c >= TEMP_DIET_INFO_BLOOD && c <= TEMP_DIET_INFO_GOO) quality = std::max(quality, 3);
    else if (c == TEMP_DIET_INFO_GRIME || c == TEMP_DIET_INFO_FILTH) quality = std::max(quality, 2);
  }
  return quality;
}

// Thirst widens what a player's member that can learn accepts for jobs 19 and 21: quality 0 only
// at first, 2 from 37500 and 3 from 50000. A timer of 40000 thus takes stagnant water but refuses
// blood. No branch returns more than 3, which keeps salt water out.
int32_t water_quality_threshold(const unitst &unit, int16_t job_type)
{
  if (is_container_job(job_type)) return 2;
  if ((job_type == 19 || job_type == 21) && unit.is_player_civ_member() && unit.can_learn()) {
    // Without this a drinker let in to stagnant water at 37600 would fall to 37400 after one gulp
    // and be refused on the next; the running counter holds the limit at 3.
    if (const_cast<unitst &>(unit).get_status_counter(STATUS_DRANK_RECENTLY)) return 3;
    if (unit.thirst_timer >= 50000) return 3;
    if (unit.thirst_timer >= 37500) return 2;
    return 0;
  }
  return 3;
}

int32_t count_water_units(const itemst &container)
{
  if (!(container.flags & ITEM_FLAG_HAS_CONTENTS)) return 0;
  int32_t units = 0;
  for (auto it = container.general_refs.rbegin(); it != container.general_refs.rend(); ++it) {
    if ((*it)->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    const itemst *inside = (*it)->get_item();
    if (!inside) continue;
    if (inside->get_type() != ITEM_TYPE_LIQUID_MISC || inside->get_mat_type() != MAT_WATER) return -1;
    units += inside->get_stack_size();
  }
  return units;
}

// Gathers the tiles that can give water, picks one at random, then pours or drinks by job type.
// The worker's own tile counts, and so do the eight around it one level down, such as a pond seen
// from its bank. Without a current job nothing happens.
void draw_water_near(unitst &unit, water_draw_spotst &spot, int32_t amount)
{
  jobst *job = unit.current_job;
  if (!job) return;
  const int16_t type = job->job_type;
  const int32_t threshold = water_quality_threshold(unit, type);
  struct tile { int16_t x, y, z; };
  std::vector<tile> candidates;
  bool refused = false;
  auto consider = [&](int16_t x, int16_t y, int16_t z) {
    // Salt water (quality 4) is above every threshold.
    if (tile_water_quality(world, x, y, z) > threshold) refused = true;
    else candidates.push_back({x, y, z});
  };
  // Depth must be at least 2, so taking one level leaves some water on the tile.
  if (world.get_water_level(spot.x, spot.y, spot.z) > 1) consider(spot.x, spot.y, spot.z);
  for (int16_t x = spot.x - 1; x <= spot.x + 1; ++x)
    for (int16_t y = spot.y - 1; y <= spot.y + 1; ++y) {
      if (x == spot.x && y == spot.y) continue;
      if (!world.tile_in_map(x, y, spot.z) || world.get_building_occupancy(x, y, spot.z) != 0) continue;
      if (world.get_water_level(x, y, spot.z - 1) > 1) consider(x, y, int16_t(spot.z - 1));
    }
  if (candidates.empty()) {
    // These jobs are given up here; the rest only lose their path. A single refused tile makes the
    // reason contamination, and without one the water counts as vanished.
    if (type == 19 || type == 21 || type == 206) {
      cancel_job_with_reason(unit, refused ? JOB_CANCEL_WATER_CONTAMINATED : JOB_CANCEL_WATER_VANISHED, false, true);
      spot.done = true;
    }
    unit.clear_path();
    return;
  }
  const tile chosen = candidates.size() == 1 ? candidates[0] : candidates[random_below(uint32_t(candidates.size()))];
  if (is_container_job(type)) fill_hauled_container(unit, chosen.x, chosen.y, chosen.z, amount);
  if (type == 19) drink_from(unit, spot, world, chosen.x, chosen.y, chosen.z);
}

// The unnamed kind is ignored. A worker without a job is searched for as type -1, which gives
// threshold 3. The coordinates are written only on success.
bool find_open_water_for_job(unitst &worker, int32_t, int16_t &x, int16_t &y, int16_t &z)
{
  nearest_spot_searchst search;
  search.unit = &worker;
  search.use_burrows = true;
  const int16_t job_type = worker.current_job ? worker.current_job->job_type : -1;
  if (!worker.find_drinking_water(search, int16_t(water_quality_threshold(worker, job_type)), nullptr)) return false;
  x = search.best.x, y = search.best.y, z = search.best.z;
  return true;
}

// Called again tick after tick, it works out the stage from the container's contents and the path
// goal. The worker must already be hauling this container, because water is poured into whatever
// it hauls, and the job must be a container job or nothing is poured.
bool job_fill_hauled_container(unitst &worker, int32_t wanted, itemst &container)
{
  const int32_t units = count_water_units(container);
  if (units == -1) {
    container.move_contents_to(worker.pos.x, worker.pos.y, worker.pos.z, true, nullptr);
    return false;
  }
  if (units >= wanted) return true;
  // An x of -30000 means no goal is set.
  if (worker.path_goal.x != -30000) {
    if (worker.pos.x != worker.path_goal.x || worker.pos.y != worker.path_goal.y || worker.pos.z != worker.path_goal.z)
      return false;
    water_draw_spotst spot{worker.pos.x, worker.pos.y, worker.pos.z, false};
    draw_water_near(worker, spot, wanted);
    return false;
  }
  int16_t x, y, z;
  if (find_open_water_for_job(worker, 2, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_WATER_TILE);
    return false;
  }
  end_job_with_reason(worker, JOB_CANCEL_NO_WATER_SOURCE);
  return false;
}
