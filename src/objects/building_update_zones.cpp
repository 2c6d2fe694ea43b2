// The per-tick update of pit and pond zones, of pens and pastures, of plant
// gathering zones and of tombs, and the growth timing that
// decides when a plant's growths can be gathered (shared with the drawing of
// plants).

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/incident.h"
#include "objects/building_civzone.h"
#include "objects/plant_gathering_zone.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_requirements.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_storage_summary.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/material_reference.h"
#include "world/passability.h"
#include "world/path_moves.h"
#include "world/plant.h"
#include "world/plant_growths.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

// The meaning of `kind_data` bits depends on the zone type. Bit 0 means "pond" here, "re-check"
// for a pen and "trees" for a plant gathering zone, so these masks must not be used on a zone of
// another type.
constexpr int32_t POND_SETTING_POND = 0x1, POND_SETTING_RECHECK = 0x2;
constexpr int16_t ZONE_FILL_POND_JOB = 175, ZONE_PIT_CREATURE_JOB = 181, ZONE_PIT_SMALL_ANIMAL_JOB = 182;
constexpr int32_t FULL_WATER = 7;
// Item flags that keep a small animal from being moved (bit 19: forbidden).
constexpr uint32_t NOT_FREE_FLAGS = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 19) |
                                    (1u << 21) | (1u << 22) | (1u << 23);

// Both flag words must be clear of the listed bits. Pits, pens and tombs all use this test before
// they post a hauling job, so a bit added to the mask changes all three.
bool item_is_free(const itemst &item) { return !(item.flags & NOT_FREE_FLAGS) && !(item.flags2 & (1u << 3)); }


general_refst *first_ref_of(const jobst &job, int32_t type)
{
  for (general_refst *ref : job.general_refs)
    if (ref != nullptr && ref->get_type() == type) return ref;
  return nullptr;
}

// Without a mask the zone is its whole rectangle, with x2 and y2 included. With one, the byte is
// found row by row: for a mask at (10, 20) with width 5, tile (12, 21) reads index 1 * 5 + 2 = 7.
// The bounds test must come first, since the index is not checked again.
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
  // The corners of the rectangle are inclusive, hence the + 1: x1 = 3 and x2 = 5 give a width of
  // 3. The mask already stores its width and height.
  const int32_t w = mask.extents ? mask.width : zone.x2 - zone.x1 + 1, h = mask.extents ? mask.height : zone.y2 - zone.y1 + 1;
  for (int32_t y = by; y < by + h; ++y)
    for (int32_t x = bx; x < bx + w; ++x) {
      if (!zone_tile(zone, x, y) || !open_space_next_to_floor(world, int16_t(x), int16_t(y), int16_t(zone.z))) continue;
      // The water is read one level below the zone, where the pond's basin lies. A single tile at
      // 6 is enough to ask for water; only when each open tile has 7 does the loop run through to
      // false.
      if (world.get_water_level(int16_t(x), int16_t(y), int16_t(zone.z - 1)) < FULL_WATER) return true;
    }
  return false;
}

jobst *post_zone_job(building_civzonest &zone, int16_t type)
{
  // The coordinates are the value that the walk tests in this file take as no position. Tomb jobs
  // differ: they are built by hand because they carry the tile the item goes to.
  return make_building_job(zone, type, -30000, -30000, -30000, false);
}

}  // namespace

int32_t growth_time_of_tile(int32_t x, int32_t y, int32_t z)
{
  return growth_time_at(world, int16_t(x), int16_t(y), int16_t(z));
}

// A start of -1 means the growth is there all year. A window whose start lies after its end runs
// over the turn of the year: with start 300 and end 50, times 320 and 20 are inside and 100 is
// not. An end of -1 with a real start therefore leaves the window open from the start to the
// year's end.
bool growth_window_open(int32_t start, int32_t end, int32_t time)
{
  if (start == -1) return true;
  if (start <= end) return start <= time && time <= end;
  return time >= start || time <= end;
}

// Drops the jobs that no longer fit the zone's settings, then posts new ones if none are left.
// Filling comes before creatures and creatures before small animals, because the job list is
// tested for emptiness again ahead of each kind.
void building_civzonest::update_pit_pond()
{
  int16_t delay = int16_t(kind_data2);
  // The delay counts down on each update, so it must stay ahead of the return below, which lets
  // only one update in thirty through unless a re-check is asked for.
  if (delay > 0) kind_data2 = --delay;
  if (!(kind_data & POND_SETTING_RECHECK) && season_count % 30 != 15) return;
  const bool needs_water = pond_needs_water(*this);
  // Deleting a job can shorten the list under the loop, so it runs from the end and tests the
  // index against the current size each time.
  for (size_t i = jobs.size(); i-- > 0;) {
    jobst *job = i < jobs.size() ? jobs[i] : nullptr;
    if (job == nullptr) continue;
    bool drop = false;
    if (job->job_type == ZONE_FILL_POND_JOB) {
      drop = !(kind_data & POND_SETTING_POND);
    } else if (job->job_type == ZONE_PIT_CREATURE_JOB) {
      // A creature job whose reference or unit cannot be found is kept; only a unit that is known
      // and no longer assigned to the zone makes the job stale.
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
  // The delay holds back only the filling job. Creatures and small animals below are posted while
  // it still runs.
  if (jobs.empty() && int16_t(kind_data2) == 0 && (kind_data & POND_SETTING_POND) && active && needs_water)
    post_zone_job(*this, ZONE_FILL_POND_JOB);
  if (jobs.empty() && active) {
    // The list is tested before the loop and not inside it, so one pass posts a job for each
    // assigned creature that is not already the target of one.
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
  // While jobs remain the re-check bit stays set, and the zone is looked over on each update
  // instead of each thirtieth. It is cleared once a pass ends with nothing to do.
  if (jobs.empty()) kind_data &= ~POND_SETTING_RECHECK;
}

namespace {

constexpr int16_t PLACE_IN_TOMB_JOB = 37;
constexpr int16_t TOMB_ROOM_KIND = 97;

// The item, the target tile and the holder reference are set before the requirements are made from
// the job. Raising the hauling count here lets the next tomb's limit test in `preparetomb` see
// this job at once.
void post_tomb_job(building_civzonest &tomb, itemst &item, int16_t x, int16_t y, int16_t z)
{
  jobst *job = new_job();
  job->job_type = PLACE_IN_TOMB_JOB;
  job->pos.x = x, job->pos.y = y, job->pos.z = z;
  job->add_item(&item, JOB_ROLE_HAULED, -1, -1);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, tomb.id);
  tomb.add_job(job, false);
  make_item_requirements(*job);
  ++world.stock_tracking.hauling_counts[HAULING_SLOT_TOMB];
}

// Keeps a piece that already lies in this tomb from being hauled again. The reference is compared
// by building id, so a piece held by some other building still counts as one to be moved.
bool held_by(const itemst &item, const buildingst &building)
{
  for (const general_refst *ref : item.general_refs)
    if (ref != nullptr && ref->get_type() == GENERAL_REF_BUILDING_HOLDER && ref->get_id() == building.id) return true;
  return false;
}

// A finished, allowed coffin that no more than one room claims.
bool coffin_takes_body(const buildingst &b)
{
  const auto *coffin = dynamic_cast<const building_actualst *>(&b);
  return coffin != nullptr && b.get_type() == BUILDING_TYPE_COFFIN && b.relations.size() < 2 && !b.is_forbidden() &&
         coffin->is_built();
}

bool same_walk_group(int16_t x, int16_t y, int16_t z, int16_t tx, int16_t ty, int16_t tz)
{
  // An item or target without a position must fail before the lookup, which would otherwise be
  // asked about coordinates off the map.
  if (x == -30000 || tx == -30000) return false;
  return get_walk_group(world, x, y, z) == get_walk_group(world, tx, ty, tz);
}

// The next piece of the owner's body goes into a free coffin of the tomb.
bool carry_in_body(building_civzonest &tomb, const unitst &owner)
{
  // One call posts at most one job. A piece that is not free, or that can reach no usable coffin,
  // is passed over for the next one, so it does not hold up the rest of the body.
  for (int32_t id : owner.corpse_item_ids) {
    itemst *item = find_item_by_id(world.items.all_items, id);
    if (item == nullptr || !item_is_free(*item) || held_by(*item, tomb)) continue;
    int16_t x = -30000, y = -30000, z = -30000;
    item->get_map_position(x, y, z);
    for (buildingst *b : tomb.contained_buildings) {
      if (b == nullptr || !coffin_takes_body(*b)) continue;
      const auto cx = int16_t(b->centerx), cy = int16_t(b->centery), cz = int16_t(b->z);
      if (!same_walk_group(x, y, z, cx, cy, cz)) continue;
      post_tomb_job(tomb, *item, cx, cy, cz);
      return true;
    }
  }
  return false;
}

// Then each of the owner's belongings goes to its place in the tomb.
void carry_in_belongings(building_civzonest &tomb, unitst &owner)
{
  room_storage_summaryst rooms;
  owner.summarize_owned_rooms_and_items(rooms, TOMB_ROOM_KIND);
  // The loop walks a copy of the ids, so a change to the owner's list during the calls cannot
  // upset it. As with the body, the first belonging that has a reachable place gets the job and
  // the function returns; later updates bring the others.
  for (int32_t id : std::vector<int32_t>(owner.owned_item_ids)) {
    itemst *item = find_item_by_id(world.items.all_items, id);
    if (item == nullptr || !item_is_free(*item)) continue;
    int16_t px = -30000, py = -30000, pz = -30000;
    owner.choose_storage_spot(*item, px, py, pz, rooms, nullptr, false);
    if (px == -30000) continue;
    int16_t x = -30000, y = -30000, z = -30000;
    item->get_map_position(x, y, z);
    if (!same_walk_group(x, y, z, px, py, pz)) continue;
    post_tomb_job(tomb, *item, px, py, pz);
    return;
  }
}

}  // namespace

// Posts the next hauling job for the tomb of a dead owner. It does nothing while the tomb still
// has a job, so items come in one at a time. The owner must be set, found, and either inactive or
// a ghost; otherwise an error is logged and no job is made.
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
  // The tomb jobs are bounded by the haulers of bodies, as the keepstead's
  // job upkeep counted them.
  const int32_t *counts = world.stock_tracking.hauling_counts;
  // The array holds two runs of HAULING_SLOT_COUNT entries: the jobs now posted, then the limit
  // for each slot. With 2 tomb jobs posted and a limit of 2, nothing more is asked for.
  if (counts[HAULING_SLOT_TOMB] >= counts[HAULING_SLOT_COUNT + HAULING_SLOT_TOMB]) return;
  // Belongings are tried whenever no body job could be posted, which covers a body already in
  // place as well as one that cannot be reached or has no coffin.
  if (!carry_in_body(tomb, *owner)) carry_in_belongings(tomb, *owner);
}

void building_civzonest::update_tomb()
{
  if (gamemode == GAMEMODE_ADVENTURE || owner_id == -1) return;
  unitst *owner = find_unit_by_id_hint(world.units_all, owner_id, owner_index);
  // This is the same test of the owner that `preparetomb` makes, but silent. A living owner is the
  // normal case for an assigned tomb and must not fill the error log on each update.
  if (owner == nullptr || (!(owner->flags1 & UNIT_FLAGS1_INACTIVE) && !(owner->flags3 & UNIT_FLAGS3_GHOST))) return;
  // The tomb waits while the death is still an open incident.
  const std::vector<incidentst *> &incidents = world.incidents;
  // The binary search relies on the incidents being sorted by id. It may land on a later incident,
  // so the id is compared again below.
  const auto at = std::lower_bound(incidents.begin(), incidents.end(), owner->incident_id,
                                   [](const incidentst *i, int32_t id) { return i->id < id; });
  const incidentst *death = at != incidents.end() && (*at)->id == owner->incident_id ? *at : nullptr;
  // A death with no incident on record does not hold the tomb back; one that is on record must
  // have its 0x2 bit set first.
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
  // Group 0 is no walk group at all. Without this return, a creature on such a tile would match
  // any zone tile that is also 0 and seem able to walk there.
  if (group == 0) return false;
  for (int32_t tx = zone.x1; tx <= zone.x2; ++tx)
    for (int32_t ty = zone.y1; ty <= zone.y2; ++ty)
      if (zone_tile(zone, tx, ty) && get_walk_group(world, int16_t(tx), int16_t(ty), int16_t(zone.z)) == group)
        return true;
  return false;
}

// Pen jobs are held to more than pit jobs: the animal must still be assigned and must also still
// be able to reach the zone. A creature job without its unit, or a small animal job without a
// hauled item, is kept. Only the first hauled item is judged.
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
      // A creature already named by a job gets no second one. The reachability test matches the
      // one in `pen_job_stale`; without it, a job posted here would be deleted on the next pass
      // and posted again.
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

constexpr int32_t GATHER_TREES = 0x1, GATHER_SHRUBS = 0x2, GATHER_FALLEN = 0x4;
constexpr int32_t GATHER_RESCAN = 1200;
constexpr int16_t GATHER_PLANTS_JOB = 12;
constexpr uint32_t GATHER_JOB_MARK = 1u << 17;
// These bits go into the job and are numbered differently from the zone settings above: shrubs are
// 0x2 in the settings but 0x4 here. They have to be translated one by one, not copied.
constexpr uint32_t GATHER_ANY = 0x1, GATHER_ABOVE = 0x2, GATHER_FROM_SHRUBS = 0x4, GATHER_FROM_FALLEN = 0x8,
                   GATHER_FROM_TREES = 0x40;
constexpr uint32_t BLOCK_HAS_ITEM_SPATTER = 1u << 8;
constexpr uint32_t DESIG_DIG_MARKED = 0x10;
constexpr uint16_t TILETYPE_LIVING_SHRUB = 34;

bool material_has(int16_t type, int32_t index, int32_t flag)
{
  const materialst *m = decode_material(world, type, index);
  return m != nullptr && m->flags.is_set(flag);
}

// Edible seeds, or a plant growth that belongs in a stockpile.
bool gatherable_kind(int16_t item_type, int16_t mat_type, int32_t mat_index)
{
  if (item_type == ITEM_TYPE_SEEDS)
    return material_has(mat_type, mat_index, MATERIAL_FLAG_EDIBLE_RAW) ||
           material_has(mat_type, mat_index, MATERIAL_FLAG_EDIBLE_COOKED);
  return item_type == ITEM_TYPE_PLANT_GROWTH && material_has(mat_type, mat_index, MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH);
}

// Gives null for a missing plant and for a material outside the raws. A result that is not null
// therefore also proves that `plant` is not null, which is why callers test only the definition
// before they use the plant.
const plant_rawst *plant_definition(const plantst *plant)
{
  const auto &plants = world.raws.plants.plants;
  if (plant == nullptr || plant->material < 0 || size_t(plant->material) >= plants.size()) return nullptr;
  return plants[size_t(plant->material)];
}

// A growth of the plant that can be picked at the tile now; `host` the tree
// part the tile is (0 for a shrub, which takes any growth).
bool has_ripe_growth(const plantst &plant, const plant_rawst &raw, int16_t x, int16_t y, int16_t z, uint32_t host)
{
  const int32_t t = growth_time_at(world, x, y, z);
  const midmap_tile_recordst *record = growth_record_at(world, x, y);
  for (size_t j = 0; j < raw.growths.size(); ++j) {
    const plant_growthst *g = raw.growths[j];
    if (g == nullptr || g->item_type == -1) continue;
    // A tree growth must belong to the kind of tree part at this tile and to this height on the
    // trunk. A shrub passes 0 and skips both tests.
    if (host != 0 && (!(g->host_tiles & host) || !growth_at_trunk_height(*g, plant, z))) continue;
    if (!growth_in_season(*g, t) || growth_picked_this_year(record, world, x, y, z, int32_t(j), *g)) continue;
    if (gatherable_kind(g->item_type, g->mat_type, g->mat_index)) return true;
  }
  return false;
}

// Tree growths within reach of a gatherer on the tile: from two levels up
// to the tile's own, among the nine tiles around it it can step to.
bool tree_growths_within_reach(int16_t x, int16_t y, int16_t z, bool &above)
{
  const int16_t up = int16_t(z + 1);
  // Reach is measured from the tile above the gatherer, so that tile has to be open. From there,
  // each of the three levels searched is at most one step up or down.
  if (!tile_is_passable(world, x, y, up, 0, true) || !tile_not_walled_off(x, y, up)) return false;
  // The highest level is searched first and the first find ends the search. `above` is therefore
  // true whenever something ripe hangs overhead, even if the gatherer's own level has growths too.
  for (int16_t l = int16_t(z + 2); l >= z; --l)
    for (int16_t i = int16_t(x - 1); i <= x + 1; ++i)
      for (int16_t m = int16_t(y - 1); m <= y + 1; ++m) {
        if (world.get_map_block(i, m, l) == nullptr) continue;
        if (!is_step_possible(world, map_posst{x, y, up}, map_posst{i, m, l})) continue;
        const uint32_t host = growth_host_bit(world.get_tiletype(i, m, l));
        // Tiles that can bear no growth must be skipped here, because `has_ripe_growth` reads a
        // host of 0 as a shrub and would accept any growth.
        if (host == 0) continue;
        const plantst *plant = find_plant_at(world, i, m, l);
        const plant_rawst *raw = plant_definition(plant);
        if (raw == nullptr || !has_ripe_growth(*plant, *raw, i, m, l, host)) continue;
        above = l > z;
        return true;
      }
  return false;
}

}  // namespace

// A living shrub that gives something: food, thread, flour, an extract, a
// reaction's ingredient, or a ripe growth.
bool shrub_has_gatherables(int16_t x, int16_t y, int16_t z)
{
  if (world.get_tiletype(x, y, z) != TILETYPE_LIVING_SHRUB) return false;
  const plantst *plant = find_plant_at(world, x, y, z);
  const plant_rawst *raw = plant_definition(plant);
  if (raw == nullptr) return false;
  const int16_t mat_type = raw->material_types[PLANT_MAT_BASIC];
  const int32_t mat_index = raw->material_indexes[PLANT_MAT_BASIC];
  if (material_has(mat_type, mat_index, MATERIAL_FLAG_EDIBLE_RAW) ||
      material_has(mat_type, mat_index, MATERIAL_FLAG_EDIBLE_COOKED))
    return true;
  // A use found in the plant's material or flags is enough at any time of year. Only the last
  // test, for growths, depends on the season and on what has been picked.
  for (int32_t flag : {PLANT_THREAD, PLANT_MILL, PLANT_EXTRACT_VIAL, PLANT_EXTRACT_BARREL, PLANT_EXTRACT_STILL_VIAL})
    if (raw->flags.is_set(flag)) return true;
  if (const materialst *basic = decode_material(world, mat_type, mat_index))
    if (!basic->reaction_product_class.empty() || !basic->reaction_class.empty()) return true;
  return has_ripe_growth(*plant, *raw, x, y, z, 0);
}

namespace {

// Fallen seeds or growths worth gathering lying on the tile.
bool fallen_growths_on(int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (block == nullptr || !(block->flags & BLOCK_HAS_ITEM_SPATTER)) return false;
  for (block_square_eventst *event : block->block_events) {
    const auto *spatter = dynamic_cast<const block_square_event_item_spatterst *>(event);
    // Amounts are stored per tile of a 16 x 16 block, so the low four bits of a coordinate give
    // the place within it: x = 37 is column 5.
    if (spatter != nullptr && spatter->amount[x & 15][y & 15] > 0 &&
        gatherable_kind(spatter->item_type, spatter->mat_type, spatter->mat_index))
      return true;
  }
  return false;
}

// Whether a gathering job already stands at the tile (exact) or within two
// tiles of it (near).
bool gathering_job_near(int16_t x, int16_t y, int16_t z, bool exact)
{
  for (job_list_linkst *link = world.job_handler.list.next; link != nullptr; link = link->next) {
    const jobst *job = link->item;
    if (job == nullptr || job->job_type != GATHER_PLANTS_JOB || job->pos.z != z) continue;
    const int32_t dx = std::abs(job->pos.x - x), dy = std::abs(job->pos.y - y);
    // The near test covers a 5 x 5 square on the same level: a job 2 tiles away in both directions
    // blocks a new one, a job 3 tiles away does not.
    if (exact ? (dx == 0 && dy == 0) : (dx <= 2 && dy <= 2)) return true;
  }
  return false;
}

// A plant gathering zone looks its tiles over every 1201 updates while it is
// active and asks for each tile with something to gather to be gathered.
void update_plant_gathering(building_civzonest &zone)
{
  int32_t &countdown = zone.kind_data2;
  if (!(zone.zone_flags & CIVZONE_FLAG_ACTIVE)) {
    // Clearing the countdown makes a zone that is switched on again scan on its next update
    // instead of waiting out the old count.
    countdown = 0;
    return;
  }
  if (countdown > 0) {
    --countdown;
    return;
  }
  countdown = GATHER_RESCAN;
  for (int32_t tx = zone.x1; tx <= zone.x2; ++tx)
    for (int32_t ty = zone.y1; ty <= zone.y2; ++ty)
      if (jobst *job = make_gathering_job_at(zone, int16_t(tx), int16_t(ty))) assign_job_slot(world.job_handler, job);
}

}  // namespace

// Returns a new job for the tile, or null if the tile is outside the zone, cannot be stood on, has
// nothing the settings ask for, is marked for digging or is already served by a job. The job is
// not added to the zone's own list; the caller must hand it on, as the scan above does with
// `assign_job_slot`.
jobst *make_gathering_job_at(building_civzonest &zone, int16_t x, int16_t y)
{
  const int32_t settings = zone.kind_data;
  const auto z = int16_t(zone.z);
  if (!zone_tile(zone, x, y) || !can_stand_at(world, x, y, z, false, 0)) return nullptr;
  bool found = false, above = false, exact = false;
  // Sources are tried in the order trees, shrubs, fallen, and the first that yields ends the
  // search. `exact` is true only for a find on a tree or shrub, so these are blocked only by a job
  // on the same tile, while fallen growths are also blocked by one within two tiles.
  if (settings & GATHER_TREES) found = exact = tree_growths_within_reach(x, y, z, above);
  if (!found && (settings & GATHER_SHRUBS)) found = exact = shrub_has_gatherables(x, y, z);
  if (!found && (settings & GATHER_FALLEN)) found = fallen_growths_on(x, y, z);
  if (!found || (get_tile_designation(world, x, y, z) & DESIG_DIG_MARKED)) return nullptr;
  if (gathering_job_near(x, y, z, exact)) return nullptr;
  jobst *job = new_job();
  job->job_type = GATHER_PLANTS_JOB;
  job->pos.x = x, job->pos.y = y, job->pos.z = z;
  uint32_t gather = GATHER_ANY;
  // The job takes the bits of each source the zone allows, not just the one found, so the gatherer
  // may use the others too. With trees and shrubs allowed and a growth overhead, the word is 0x1 +
  // 0x40 + 0x2 + 0x4 = 0x47.
  if (settings & GATHER_TREES) gather |= GATHER_FROM_TREES | (above ? GATHER_ABOVE : 0);
  if (settings & GATHER_SHRUBS) gather |= GATHER_FROM_SHRUBS;
  if (settings & GATHER_FALLEN) gather |= GATHER_FROM_FALLEN;
  // The gathering bits are the job's own state word; among the flags they
  // would read as the walk states and hold the gatherer back for good.
  job->flags |= GATHER_JOB_MARK;
  // The bits must be in place before the next call, which builds the requirements from the job.
  job->item_category |= gather;
  make_item_requirements(*job);
  return job;
}

// `kind_data` and `kind_data2` are shared storage that each update reads in its own way:
// `kind_data2` is a 16-bit filling delay for a pond and the scan countdown for a plant gathering
// zone. Zones of other types do nothing here.
void building_civzonest::update_tick()
{
  if (type == CIVZONE_TYPE_POND) update_pit_pond();
  if (type == CIVZONE_TYPE_PEN) update_pen(*this);
  if (type == CIVZONE_TYPE_PLANT_GATHERING) update_plant_gathering(*this);
  if (type == CIVZONE_TYPE_TOMB) update_tomb();
}
