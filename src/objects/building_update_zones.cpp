// The per-tick update of pit and pond zones, of pens and pastures, and of
// tombs, and the growth timing that
// decides when a plant's growths can be gathered (shared with the drawing of
// plants).

#include <algorithm>
#include <vector>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "history/incident.h"
#include "objects/building_civzone.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t POND_SETTING_POND = 0x1, POND_SETTING_RECHECK = 0x2;
constexpr int16_t ZONE_FILL_POND_JOB = 175, ZONE_PIT_CREATURE_JOB = 181, ZONE_PIT_SMALL_ANIMAL_JOB = 182;
constexpr int32_t FULL_WATER = 7;
// Item flags that keep a small animal from being moved (bit 19: forbidden).
constexpr uint32_t NOT_FREE_FLAGS = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 19) |
                                    (1u << 21) | (1u << 22) | (1u << 23);
constexpr int32_t YEAR_TICKS = 403200;

bool item_is_free(const itemst &item) { return !(item.flags & NOT_FREE_FLAGS) && !(item.flags2 & (1u << 3)); }


general_refst *first_ref_of(const jobst &job, int32_t type)
{
  for (general_refst *ref : job.general_refs)
    if (ref != nullptr && ref->get_type() == type) return ref;
  return nullptr;
}

bool zone_tile(const building_civzonest &zone, int32_t x, int32_t y)
{
  const building_extentsst &mask = zone.room;
  if (mask.extents == nullptr) return x >= zone.x1 && x <= zone.x2 && y >= zone.y1 && y <= zone.y2;
  if (x < mask.x || y < mask.y || x >= mask.x + mask.width || y >= mask.y + mask.height) return false;
  return mask.extents[(y - mask.y) * mask.width + (x - mask.x)] != 0;
}

// Whether a tile of the pond lies over water shallower than full.
bool pond_needs_water(const building_civzonest &zone)
{
  const building_extentsst &mask = zone.room;
  const int32_t bx = mask.extents ? mask.x : zone.x1, by = mask.extents ? mask.y : zone.y1;
  const int32_t w = mask.extents ? mask.width : zone.x2 - zone.x1 + 1, h = mask.extents ? mask.height : zone.y2 - zone.y1 + 1;
  for (int32_t y = by; y < by + h; ++y)
    for (int32_t x = bx; x < bx + w; ++x) {
      if (!zone_tile(zone, x, y) || !open_space_next_to_floor(world, int16_t(x), int16_t(y), int16_t(zone.z))) continue;
      if (world.get_water_level(int16_t(x), int16_t(y), int16_t(zone.z - 1)) < FULL_WATER) return true;
    }
  return false;
}

jobst *post_zone_job(building_civzonest &zone, int16_t type)
{
  return make_building_job(zone, type, -30000, -30000, -30000, false);
}

}  // namespace

int32_t growth_time_of_tile(int32_t x, int32_t y, int32_t z)
{
  const int64_t gx = x + 48 * int64_t(world.region_x), gy = y + 48 * int64_t(world.region_y), gz = z + world.region_z;
  uint64_t state = uint64_t((gz * 10000 + gy) * 10000 + gx);
  const uint32_t h = uint32_t(splitmix64_next(state) >> 32);
  return int32_t((h % 2000 + uint32_t(season_count)) % YEAR_TICKS);
}

bool growth_window_open(int32_t start, int32_t end, int32_t time)
{
  if (start == -1) return true;
  if (start <= end) return start <= time && time <= end;
  return time >= start || time <= end;
}

void building_civzonest::update_pit_pond()
{
  int16_t delay = int16_t(kind_data2);
  if (delay > 0) kind_data2 = --delay;
  if (!(kind_data & POND_SETTING_RECHECK) && season_count % 30 != 15) return;
  const bool needs_water = pond_needs_water(*this);
  for (size_t i = jobs.size(); i-- > 0;) {
    jobst *job = i < jobs.size() ? jobs[i] : nullptr;
    if (job == nullptr) continue;
    bool drop = false;
    if (job->job_type == ZONE_FILL_POND_JOB) {
      drop = !(kind_data & POND_SETTING_POND);
    } else if (job->job_type == ZONE_PIT_CREATURE_JOB) {
      if (general_refst *ref = first_ref_of(*job, GENERAL_REF_UNIT_CAGEE))
        if (unitst *unit = ref->get_unit()) drop = !id_listed(assigned_units, unit->id);
    } else if (job->job_type == ZONE_PIT_SMALL_ANIMAL_JOB) {
      // A job without a hauled item stays.
      for (const job_item_linkst *link : job->items)
        if (link != nullptr && link->role == JOB_ROLE_HAULED) {
          drop = link->item == nullptr || !id_listed(assigned_items, link->item->id);
          break;
        }
    }
    if (drop) delete_job(job);
  }
  const bool active = (zone_flags & CIVZONE_FLAG_ACTIVE) != 0;
  if (jobs.empty() && int16_t(kind_data2) == 0 && (kind_data & POND_SETTING_POND) && active && needs_water)
    post_zone_job(*this, ZONE_FILL_POND_JOB);
  if (jobs.empty() && active) {
    for (int32_t id : assigned_units) {
      unitst *unit = find_unit_by_id(world.units_all, id);
      if (unit == nullptr || unit_is_job_target(*unit)) continue;
      post_zone_job(*this, ZONE_PIT_CREATURE_JOB)->add_general_ref(GENERAL_REF_UNIT_CAGEE, unit->id);
    }
    if (jobs.empty())
      for (int32_t id : assigned_items) {
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (item == nullptr || !item_is_free(*item)) continue;
        post_zone_job(*this, ZONE_PIT_SMALL_ANIMAL_JOB)->add_item(item, JOB_ROLE_HAULED, -1, -1);
      }
  }
  if (jobs.empty()) kind_data &= ~POND_SETTING_RECHECK;
}

void preparetomb(building_civzonest &tomb)
{
  if (!tomb.jobs.empty()) return;
  if (tomb.owner_id == -1) {
    errorlog_write("preparetomb() HAS owner_unid==-1");
    return;
  }
  unitst *owner = find_unit_by_id_hint(world.units_all, tomb.owner_id, tomb.owner_index);
  if (owner == nullptr) {
    errorlog_write("preparetomb() HAS NULL owner");
    return;
  }
  if (!(owner->flags1 & UNIT_FLAGS1_INACTIVE) && !(owner->flags3 & UNIT_FLAGS3_GHOST)) {
    errorlog_write("preparetomb() HAS LIVE owner");
    return;
  }
  // Carrying the body and the belongings in needs the owner's body item list
  // and the tomb job counters of the keepstead, which are not kept yet.
}

void building_civzonest::update_tomb()
{
  if (gamemode == GAMEMODE_ADVENTURE || owner_id == -1) return;
  unitst *owner = find_unit_by_id_hint(world.units_all, owner_id, owner_index);
  if (owner == nullptr || (!(owner->flags1 & UNIT_FLAGS1_INACTIVE) && !(owner->flags3 & UNIT_FLAGS3_GHOST))) return;
  // The tomb waits while the death is still an open incident.
  const std::vector<incidentst *> &incidents = world.incidents;
  const auto at = std::lower_bound(incidents.begin(), incidents.end(), owner->incident_id,
                                   [](const incidentst *i, int32_t id) { return i->id < id; });
  const incidentst *death = at != incidents.end() && (*at)->id == owner->incident_id ? *at : nullptr;
  if (death == nullptr || (death->flags & 0x2)) preparetomb(*this);
}

namespace {

constexpr int32_t PEN_SETTING_RECHECK = 0x1;
constexpr int16_t ZONE_PEN_CREATURE_JOB = 214, ZONE_PEN_SMALL_ANIMAL_JOB = 215;
constexpr uint32_t UNIT_IN_CAGE = 1u << 25, UNIT_CHAINED = 1u << 27;

// Whether some tile of the zone lies in the walk group of the position, so
// that what stands there can be led in.
bool zone_reachable_from(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
  if (x == -30000) return false;
  const uint32_t group = get_walk_group(world, x, y, z);
  if (group == 0) return false;
  for (int32_t tx = zone.x1; tx <= zone.x2; ++tx)
    for (int32_t ty = zone.y1; ty <= zone.y2; ++ty)
      if (zone_tile(zone, tx, ty) && get_walk_group(world, int16_t(tx), int16_t(ty), int16_t(zone.z)) == group)
        return true;
  return false;
}

bool pen_job_stale(const building_civzonest &zone, const jobst &job)
{
  if (job.job_type == ZONE_PEN_CREATURE_JOB) {
    general_refst *ref = first_ref_of(job, GENERAL_REF_UNIT_CAGEE);
    unitst *unit = ref != nullptr ? ref->get_unit() : nullptr;
    if (unit == nullptr) return false;
    int16_t x, y, z;
    get_unit_position(*unit, x, y, z);
    return !id_listed(zone.assigned_units, unit->id) || !zone_reachable_from(zone, x, y, z);
  }
  if (job.job_type != ZONE_PEN_SMALL_ANIMAL_JOB) return false;
  for (const job_item_linkst *link : job.items) {
    if (link == nullptr || link->role != JOB_ROLE_HAULED) continue;
    if (link->item == nullptr || !id_listed(zone.assigned_items, link->item->id)) return true;
    int16_t x = -30000, y, z;
    link->item->get_map_position(x, y, z);
    return !zone_reachable_from(zone, x, y, z);
  }
  return false;
}

// Pen and pasture zones (kind 88) post the jobs that lead their assigned
// creatures and small animals in; `kind_data` bit 0 asks for a re-check.
void update_pen(building_civzonest &pen)
{
  std::vector<jobst *> &jobs = pen.jobs;
  int32_t &kind_data = pen.kind_data;
  if (!(kind_data & PEN_SETTING_RECHECK) && season_count % 30 != 15) return;
  for (size_t i = jobs.size(); i-- > 0;)
    if (i < jobs.size() && jobs[i] != nullptr && pen_job_stale(pen, *jobs[i])) delete_job(jobs[i]);
  if (jobs.empty() && (pen.zone_flags & CIVZONE_FLAG_ACTIVE)) {
    for (int32_t id : pen.assigned_units) {
      unitst *unit = find_unit_by_id(world.units_all, id);
      if (unit == nullptr) continue;
      int16_t x, y, z;
      get_unit_position(*unit, x, y, z);
      // One already in the pen stays unless it is caged or chained there.
      const bool inside = x != -30000 && get_map_tile_byte(pen, x, y, z) != 0;
      if (inside && !(unit->flags1 & (UNIT_IN_CAGE | UNIT_CHAINED))) continue;
      if (unit_is_job_target(*unit) || !zone_reachable_from(pen, x, y, z)) continue;
      post_zone_job(pen, ZONE_PEN_CREATURE_JOB)->add_general_ref(GENERAL_REF_UNIT_CAGEE, unit->id);
    }
    if (jobs.empty())
      for (int32_t id : pen.assigned_items) {
        itemst *item = find_item_by_id(world.items.all_items, id);
        if (item == nullptr || !item_is_free(*item)) continue;
        int16_t x = -30000, y, z;
        item->get_map_position(x, y, z);
        if (!zone_reachable_from(pen, x, y, z)) continue;
        post_zone_job(pen, ZONE_PEN_SMALL_ANIMAL_JOB)->add_item(item, JOB_ROLE_HAULED, -1, -1);
      }
  }
  if (jobs.empty()) kind_data &= ~PEN_SETTING_RECHECK;
}

}  // namespace

void building_civzonest::update_tick()
{
  if (type == CIVZONE_TYPE_POND) update_pit_pond();
  if (type == CIVZONE_TYPE_PEN) update_pen(*this);
  if (type == CIVZONE_TYPE_TOMB) update_tomb();
}
