// Automatic reactions: smelters, kilns, custom furnaces, tanner's shops,
// kitchens and custom workshops start, on their own phase of the hundred-tick
// cycle and under the player's standing order, every automatic reaction the
// player's people know, that the building may run and whose reagents lie
// within reach. A reaction that burns fuel needs a coal bar unless the
// building sits on magma; the coal is looked for once per pass.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_requirements.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

constexpr int16_t REACTION_JOB = 209;
constexpr int16_t FURNACE_SMELTER = 1, FURNACE_KILN = 3, FURNACE_CUSTOM = 7;
constexpr int16_t WORKSHOP_TANNER = 12, WORKSHOP_KITCHEN = 19, WORKSHOP_CUSTOM = 23;
constexpr int16_t MATERIAL_COAL = 7;

// The standing order and the phase of a building that starts automatic
// reactions; false for the kinds that start none.
bool reaction_schedule(const building_actualst &building, uint8_t &order, int32_t &phase)
{
  const int16_t subtype = building.get_subtype();
  if (building.get_type() == BUILDING_TYPE_FURNACE) {
    if (subtype == FURNACE_SMELTER) order = standingorder_smelter, phase = 20;
    else if (subtype == FURNACE_KILN) order = standingorder_kiln, phase = 10;
    else if (subtype == FURNACE_CUSTOM) order = standingorder_other, phase = 30;
    else return false;
    return true;
  }
  if (building.get_type() != BUILDING_TYPE_WORKSHOP) return false;
  if (subtype == WORKSHOP_TANNER) order = standingorder_tan, phase = 80;
  else if (subtype == WORKSHOP_KITCHEN) order = standingorder_kitchen, phase = 70;
  else if (subtype == WORKSHOP_CUSTOM) order = standingorder_other, phase = 90;
  else return false;
  return true;
}

// Whether some building of the list already runs the reaction.
bool kind_runs_reaction(int32_t list, const std::string &reaction_name)
{
  for (const buildingst *b : world.building_handler.lists[list]) {
    if (b == nullptr) continue;
    for (const jobst *job : b->jobs)
      if (job != nullptr && job->job_type == REACTION_JOB && job->reaction_name == reaction_name) return true;
  }
  return false;
}

// A coal bar the building's workers can reach.
bool coal_within_reach(const building_actualst &building)
{
  item_match_criteriast fuel;
  fuel.item_type = ITEM_TYPE_BAR;
  fuel.mat_type = MATERIAL_COAL;
  fuel.candidates = item_type_list_number(ITEM_TYPE_BAR);
  fuel.building.type = building.get_type();
  fuel.building.id = building.id;
  fuel.origin_x = int16_t(building.centerx);
  fuel.origin_y = int16_t(building.centery);
  fuel.origin_z = int16_t(building.z);
  return find_nearest_item(fuel) != nullptr;
}

// Every reagent that asks for items of its own (one inside another's
// container comes with it), from the last to the first, can be met here.
bool reagents_at_hand(const reactionst &reaction, int32_t reaction_index, const building_actualst &building)
{
  building_refst place;
  place.type = building.get_type();
  place.id = building.id;
  // The automatic check counts no boulders ahead: every reagent searches.
  const std::vector<int32_t> no_counts;
  const std::vector<std::string> no_classes;
  for (size_t r = reaction.reagents.size(); r-- > 0;) {
    const reaction_reagentst *reagent = reaction.reagents[r];
    if (reagent == nullptr) continue;
    if (const auto *items = dynamic_cast<const reaction_reagent_itemst *>(reagent))
      if (items->reagent_flags & REAGENT_CONTAINED) continue;
    if (!reagent->has_enough_items(place, no_counts, no_counts, no_classes, no_counts, reaction_index)) return false;
  }
  return true;
}

void make_reaction_job(building_actualst &building, const reactionst &reaction)
{
  jobst *job = new_job();
  job->job_type = REACTION_JOB;
  // Reaction jobs name their reaction by its token: the job's items and its
  // completion look the reaction up by it.
  job->reaction_name = reaction.code;
  job->pos.x = int16_t(building.centerx);
  job->pos.y = int16_t(building.centery);
  job->pos.z = int16_t(building.z);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building.id);
  building.add_job(job, false);
  make_item_requirements(*job);
}

}  // namespace

void start_automatic_reactions(building_actualst &building, int32_t same_kind_list)
{
  if (get_entity_by_id(world.entities, plotinfo.civ_id) == nullptr || building.is_unpowered()) return;
  uint8_t order = 0;
  int32_t phase = -1;
  if (!reaction_schedule(building, order, phase) || !order || season_count % 100 != phase) return;
  if (building_has_job_of_type(building, REACTION_JOB)) return;
  enum { FUEL_UNKNOWN, FUEL_FOUND, FUEL_NONE } fuel = building.needs_magma() ? FUEL_FOUND : FUEL_UNKNOWN;
  const std::vector<reactionst *> &reactions = world.raws.reactions.reactions;
  for (size_t i = 0; i < reactions.size(); ++i) {
    const reactionst *reaction = reactions[i];
    if (reaction == nullptr || !reaction->flags.is_set(REACTION_AUTOMATIC)) continue;
    if (!reaction_available_to_player(int32_t(i))) continue;
    int32_t key = 0;
    if (!building.find_reaction_building_entry(*reaction, key)) continue;
    if (same_kind_list >= 0 && kind_runs_reaction(same_kind_list, reaction->code)) continue;
    if (reaction->flags.is_set(REACTION_FUEL)) {
      if (fuel == FUEL_UNKNOWN) fuel = coal_within_reach(building) ? FUEL_FOUND : FUEL_NONE;
      if (fuel == FUEL_NONE) continue;
    }
    if (!reagents_at_hand(*reaction, int32_t(i), building)) continue;
    make_reaction_job(building, *reaction);
  }
}

void building_furnacest::update_tick()
{
  if (furnace_type != FURNACE_SMELTER && furnace_type != FURNACE_KILN && furnace_type != FURNACE_CUSTOM) return;
  if (workshop_at_work(*this)) start_automatic_reactions(*this, -1);
}
