// The users of chairs, beds, tables and traction benches, and the world's
// list of the buildings that may have users; stale claims are pruned.

#include "objects/building_users.h"

#include <algorithm>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

void insert_sorted_unique(std::vector<int32_t> &list, int32_t id)
{
  auto it = std::lower_bound(list.begin(), list.end(), id);
  if (it == list.end() || *it != id) list.insert(it, id);
}

void erase_sorted(std::vector<int32_t> &list, int32_t id)
{
  auto it = std::lower_bound(list.begin(), list.end(), id);
  if (it != list.end() && *it == id) list.erase(it);
}

// The first reference of the kind in the job names the building.
bool first_use_target_is(const jobst &job, int32_t kind, int32_t building_id)
{
  for (const general_refst *ref : job.general_refs)
    if (ref->get_type() == kind) return ref->get_id() == building_id;
  return false;
}

// A claim stands while the unit's job still names the building as what it
// uses. The activities a unit takes part in back their claims once the
// activity events record their places.
bool claim_is_backed(const unitst &unit, int32_t building_id)
{
  const jobst *job = unit.current_job;
  return job && (first_use_target_is(*job, GENERAL_REF_BUILDING_USE_TARGET_1, building_id) ||
                 first_use_target_is(*job, GENERAL_REF_BUILDING_USE_TARGET_2, building_id));
}

}  // namespace

void add_building_user(std::vector<int32_t> &in_use, buildingst *building, int32_t unit_id, int16_t value)
{
  if (!building) return;
  insert_sorted_unique(in_use, building->id);
  if (building_use_listsst *lists = building->get_use_lists()) {
    lists->ids.push_back(unit_id);
    lists->values.push_back(value);
  }
}

void remove_building_user(std::vector<int32_t> &in_use, buildingst *building, int32_t unit_id)
{
  if (!building) return;
  if (building_use_listsst *lists = building->get_use_lists()) {
    for (size_t i = lists->ids.size(); i-- > 0;) {
      if (lists->ids[i] != unit_id) continue;
      lists->ids.erase(lists->ids.begin() + (ptrdiff_t)i);
      if (i < lists->values.size()) lists->values.erase(lists->values.begin() + (ptrdiff_t)i);
    }
    if (!lists->ids.empty()) return;
  }
  erase_sorted(in_use, building->id);
}

void prune_building_users(std::vector<int32_t> &in_use)
{
  for (size_t e = in_use.size(); e-- > 0;) {
    buildingst *building = find_building(in_use[e]);
    building_use_listsst *lists = building ? building->get_use_lists() : nullptr;
    if (!lists) {
      in_use.erase(in_use.begin() + (ptrdiff_t)e);
      continue;
    }
    for (size_t i = lists->ids.size(); i-- > 0;) {
      const unitst *unit = find_unit_by_id(world.units_all, lists->ids[i]);
      if (unit && claim_is_backed(*unit, building->id)) continue;
      lists->ids.erase(lists->ids.begin() + (ptrdiff_t)i);
      if (i < lists->values.size()) lists->values.erase(lists->values.begin() + (ptrdiff_t)i);
    }
    if (lists->ids.empty()) in_use.erase(in_use.begin() + (ptrdiff_t)e);
  }
}

void buildingst::add_timed_unit_entry(int32_t unit_id)
{
  for (const building_id_pairst &entry : id_pairs)
    if (entry.first == unit_id) return;
  id_pairs.push_back({unit_id, 100});
}
