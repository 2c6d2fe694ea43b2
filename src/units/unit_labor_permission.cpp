// Whether the unit's labor switches let it take a job.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "defs/labors.h"
#include "defs/material.h"
#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "history/skill_labor.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

// Answers whether a unit's labor switches allow a job, going from the most particular rule to the
// most general. Constructing or destroying a building is judged by the building: its type, then
// for some types its material, its workshop subtype or the labors of its custom definition. Other
// jobs are judged by the labor of their skill, and those whose skill has none by their type. Where
// several labors are named, one switched on is enough. A separate test tells whether the unit is
// awake and not held.
constexpr int16_t FURNACE_CUSTOM = 7;
constexpr int16_t WORKSHOP_CUSTOM = 23;
// Both ends belong to the range: 419 and 618 ask for a carpenter, 418 and 619 for a mason, unless
// the material is metal.
constexpr int16_t PLANT_MATERIAL_FIRST = 419;
constexpr int16_t PLANT_MATERIAL_LAST = 618;

// The labors index the unit's switches directly, so they must lie within UNIT_LABOR_COUNT; an
// empty list gives false.
bool any_on(const unitst &unit, std::initializer_list<int32_t> labors)
{
  return std::any_of(labors.begin(), labors.end(), [&](int32_t l) { return unit.labors[l] != 0; });
}

// Metal wants a forge labor; otherwise wood a carpenter, anything else a mason.
bool material_rule(const unitst &unit, const buildingst &b)
{
  // When the material can't be decoded, the choice falls to the number of its type alone.
  const materialst *mat = decode_material(world, b.mat_type, b.mat_index);
  if (mat && mat->flags.is_set(MATERIAL_FLAG_IS_METAL))
    return any_on(unit, {LABOR_FORGE_WEAPON, LABOR_FORGE_ARMOR, LABOR_FORGE_FURNITURE, LABOR_METAL_CRAFT});
  if (b.mat_type >= PLANT_MATERIAL_FIRST && b.mat_type <= PLANT_MATERIAL_LAST) return unit.labors[LABOR_CARPENTER];
  return unit.labors[LABOR_MASON];
}

// Binary search while more than 64 remain, then a scan (the lists are
// sorted by id).
const building_defst *find_def(const std::vector<building_defst *> &defs, int32_t id)
{
  // With 200 definitions and the id at place 120, the range goes from 0-200 to 101-200 and then to
  // 101-151, which is short enough to scan. The upper end becomes mid + 1 and not mid, because the
  // definition at mid may be the one sought.
  size_t lo = 0, hi = defs.size();
  while (hi - lo > 64) {
    const size_t mid = lo + (hi - lo) / 2;
    if (defs[mid]->id < id) lo = mid + 1;
    else hi = mid + 1;
  }
  for (size_t i = lo; i < hi; ++i)
    if (defs[i] && defs[i]->id == id) return defs[i];
  return nullptr;
}

bool custom_rule(const unitst &unit, const std::vector<building_defst *> &defs, int32_t id)
{
  const building_defst *def = find_def(defs, id);
  // An unknown definition holds nobody back, while one that names no labors asks for furniture
  // hauling.
  if (!def) return true;
  if (def->labors.empty()) return unit.labors[LABOR_HAUL_FURNITURE];
  // Labor ids out of range are passed over, so a definition naming nothing else refuses every
  // unit.
  return std::any_of(def->labors.begin(), def->labors.end(),
                     [&](int32_t l) { return l >= 0 && l < UNIT_LABOR_COUNT && unit.labors[l]; });
}

bool workshop_rule(const unitst &unit, const buildingst &b)
{
  // The subtype picks the rule, and for custom workshops the definition does. A subtype with no
  // case of its own, such as 17, takes the default.
  switch (b.get_subtype()) {
  case 0: return unit.labors[LABOR_CARPENTER];
  case 1:
    return any_on(unit, {LABOR_PROCESS_PLANT, LABOR_MAKE_CHEESE, LABOR_MILK, LABOR_GELD, LABOR_SHEARER, LABOR_SPINNER});
  case 2: return any_on(unit, {LABOR_MASON, LABOR_STONECUTTER, LABOR_STONE_CARVER, LABOR_ENGRAVER});
  case 3:
    return any_on(unit, {LABOR_WOOD_CRAFT, LABOR_STONE_CRAFT, LABOR_BONE_CARVE, LABOR_PAPERMAKING, LABOR_BOOKBINDING});
  case 4: return any_on(unit, {LABOR_CUT_GEM, LABOR_ENCRUST_GEM});
  case 5:
  case 6: return any_on(unit, {LABOR_FORGE_WEAPON, LABOR_FORGE_ARMOR, LABOR_FORGE_FURNITURE, LABOR_METAL_CRAFT});
  case 7: return unit.labors[LABOR_BOWYER];
  case 8: return unit.labors[LABOR_MECHANIC];
  case 9: return unit.labors[LABOR_SIEGECRAFT];
  case 10: return any_on(unit, {LABOR_BUTCHER, LABOR_TRAPPER, LABOR_DISSECT_VERMIN});
  case 11: return unit.labors[LABOR_LEATHER];
  case 12: return unit.labors[LABOR_TANNER];
  case 13: return unit.labors[LABOR_CLOTHESMAKER];
  case 14: return any_on(unit, {LABOR_FISH, LABOR_CLEAN_FISH, LABOR_DISSECT_FISH});
  case 15: return any_on(unit, {LABOR_BREWER, LABOR_HERBALIST});
  case 16: return unit.labors[LABOR_WEAVER];
  case 18: return any_on(unit, {LABOR_TRAPPER, LABOR_DISSECT_VERMIN});
  case 19: return unit.labors[LABOR_COOK];
  case 20: return any_on(unit, {LABOR_POTASH_MAKING, LABOR_LYE_MAKING});
  case 21: return unit.labors[LABOR_DYER];
  case 22: return unit.labors[LABOR_MECHANIC];
  case WORKSHOP_CUSTOM: return custom_rule(unit, world.raws.building_defs.workshop_defs, b.get_custom_type());
  default: return unit.labors[LABOR_HAUL_FURNITURE];  // the quern, the tool workshop and later kinds
  }
}

bool building_job_rule(const unitst &unit, const buildingst &b)
{
  // Types with a trade of their own ask for its labor, plain structures go by what they are built
  // of, and the rest count as furniture to be hauled.
  switch (b.get_type()) {
  case BUILDING_TYPE_FARMPLOT: return unit.labors[LABOR_PLANT];
  case BUILDING_TYPE_ROAD_DIRT:
  case BUILDING_TYPE_ROAD_PAVED: return unit.labors[LABOR_BUILD_ROAD];
  case BUILDING_TYPE_SIEGEENGINE: return unit.labors[LABOR_SIEGECRAFT];
  case BUILDING_TYPE_TRAP:
  case BUILDING_TYPE_GEAR_ASSEMBLY:
  case BUILDING_TYPE_AXLE_HORIZONTAL:
  case BUILDING_TYPE_AXLE_VERTICAL:
  case BUILDING_TYPE_ROLLERS: return unit.labors[LABOR_MECHANIC];
  case BUILDING_TYPE_ANIMALTRAP: return unit.labors[LABOR_TRAPPER];
  case BUILDING_TYPE_CONSTRUCTION: return unit.labors[LABOR_BUILD_CONSTRUCTION];
  case BUILDING_TYPE_HIVE: return unit.labors[LABOR_BEEKEEPING];
  case BUILDING_TYPE_FURNACE:
    // Only custom furnaces have a definition to ask; the others go by their material.
    if (b.get_subtype() == FURNACE_CUSTOM)
      return custom_rule(unit, world.raws.building_defs.furnace_defs, b.get_custom_type());
    return material_rule(unit, b);
  case BUILDING_TYPE_TRADEDEPOT:
  case BUILDING_TYPE_SHOP:
  case BUILDING_TYPE_WELL:
  case BUILDING_TYPE_BRIDGE:
  case BUILDING_TYPE_SUPPORT:
  case BUILDING_TYPE_ARCHERYTARGET:
  case BUILDING_TYPE_WAGON:
  case BUILDING_TYPE_SCREW_PUMP:
  case BUILDING_TYPE_WATER_WHEEL:
  case BUILDING_TYPE_WINDMILL: return material_rule(unit, b);
  case BUILDING_TYPE_WORKSHOP: return workshop_rule(unit, b);
  default: return unit.labors[LABOR_HAUL_FURNITURE];
  }
}

// Jobs whose skill has no labor, by type.
bool job_type_rule(const unitst &unit, const jobst &job)
{
  // Reached only when the job's skill leads to no labor. A type not listed here needs no switch at
  // all.
  const int16_t t = job.job_type;
  switch (t) {
  case 13: return unit.labors[LABOR_MINE];
  case 15: return unit.labors[LABOR_HAUL_TRADE];
  case 24: case 40: case 41: case 42: case 44: case 217: case 238: case 242: return unit.labors[LABOR_HAUL_ITEM];
  case 37: return unit.labors[LABOR_HAUL_BODY];
  case 38:
  case 228:
    // These two types carry their hauling labor in the job itself; one out of range means no labor
    // is asked for.
    if (job.haul_labor < 0 || job.haul_labor >= UNIT_LABOR_COUNT) return true;
    return unit.labors[job.haul_labor];
  case 39: case 43: return unit.labors[LABOR_HAUL_FOOD];
  case 52: return unit.labors[LABOR_HAUL_REFUSE];
  case 144: return unit.labors[LABOR_CLEAN];
  case 147: return unit.labors[LABOR_PULL_LEVER];
  case 181: case 182: case 214: case 215: return unit.labors[LABOR_HAUL_ANIMALS];
  case 173: case 174: case 175: return unit.labors[LABOR_HAUL_WATER];
  case 218: case 219: return unit.labors[LABOR_BEEKEEPING];
  default:
    // Both ends included, the same labor as for the four single types above.
    if (t >= 154 && t <= 163) return unit.labors[LABOR_HAUL_ANIMALS];
    return true;
  }
}

}  // namespace

bool unitst::has_labor_for_job(const jobst &job, const buildingst *building) const
{
  constexpr int16_t DESTROY_BUILDING = 88;
  constexpr int16_t HARVEST_PLANTS = 93;
  // Without a building there is nothing to judge by, so the job is refused.
  if (job.job_type == JOB_CONSTRUCT_BUILDING || job.job_type == DESTROY_BUILDING)
    return building && building_job_rule(*this, *building);
  // A labor outside 0 to UNIT_LABOR_COUNT - 1 means that the skill has none, and the job's type
  // decides below.
  const int32_t labor = get_skill_labor(get_job_skill(job, false));
  if (labor >= 0 && labor < UNIT_LABOR_COUNT) {
    // The standing order opens harvesting to units whose own switch is off.
    if (job.job_type == HARVEST_PLANTS && standingorder_allharvest) return true;
    return labors[labor] != 0;
  }
  return job_type_rule(*this, job);
}

bool unitst::is_awake_and_free() const
{
  // Any one of the three flags is enough to rule the unit out, as is any unconsciousness left to
  // run.
  if ((flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED)) || unconscious > 0) return false;
  // A sleep job counts as being asleep only once the unit has come to the job's x and y, so one
  // still walking to its bed is awake. Other jobs don't matter here: a unit at work also gives
  // true.
  return !(current_job && current_job->job_type == JOB_SLEEP && current_job->pos.x == pos.x &&
           current_job->pos.y == pos.y);
}
