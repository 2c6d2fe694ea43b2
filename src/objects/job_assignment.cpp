#include "history/abstract_building.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "history/occupation.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/job_assignment.h"
#include "core/crash_context.h"
#include "defs/creature_flags.h"
#include "defs/labors.h"
#include "defs/skills.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/combat/health_care.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_gear.h"
#include "units/unit_soul.h"
#include "world/environment.h"
#include "world/flood_search.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/path_reach.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Bits 1, 16, 25, 27 of the first flag word: dead, flying, caged, chained.
constexpr uint32_t WORKER_EXCLUDED_FLAGS1 = 0xa010002;
// Set on a unit that received a job in the running pass.
constexpr uint32_t GOT_JOB_THIS_PASS = 1u << 12;
constexpr uint32_t WORKER_EXCLUDED_FLAGS3 = 1u << 25;
constexpr int16_t PROFESSION_CHILD = 103;
constexpr int32_t TOP_PRIORITY_BONUS = 20000000;
// A plain walker, until the patient's own movement word is built.
constexpr uint32_t CARE_FLOOD_MOVER = 0x101000;

struct applicationst {
  int32_t score = 0;
  int32_t posting = -1;
};

struct workerst {
  unitst *unit;
  std::array<applicationst, 3> best;
  uint32_t group;  // the walk group at its tile, read once per pass
  map_posst pos;   // where it stands, kept beside the scores for the index
};

using access_tilest = job_work_spotst;

bool type_in(int16_t t, std::initializer_list<int16_t> list)
{
  for (int16_t v : list)
    if (v == t) return true;
  return false;
}

bool uninterruptible_type(int16_t t)
{
  return type_in(t, {17, 19, 20, 23, 30, 45, 46, 50, 154, 176, 177, 181, 182, 207, 208, 214, 215}) ||
         (t >= 53 && t <= 65) || (t >= 160 && t <= 172);
}

// The pillar-like types a surface job works from around.
bool pillar_family(uint16_t t) { return t == 215 || t == 327 || t == 331 || t == 360 || t == 436; }

bool hauling_type(int16_t t) { return (t >= 36 && t <= 44) || t == 52 || t == 228 || t == 242; }
bool surface_type(int16_t t) { return t >= 0 && t <= 4; }
bool digging_type(int16_t t) { return (t >= 5 && t <= 10) || t == 200; }
bool designation_type(int16_t t)
{
  return surface_type(t) || digging_type(t) || t == 11 || t == 12 || t == 13 || t == 225;
}
// The labor a designation job asks of its worker.
int32_t designation_labor(int16_t t)
{
  if (t >= 0 && t <= 2) return LABOR_STONECUTTER;
  if (t == 3 || t == 4) return LABOR_ENGRAVER;
  if (t == 11) return LABOR_CUTWOOD;
  if (t == 12) return LABOR_HERBALIST;
  if (t == 225) return LABOR_STONECUTTER;
  return LABOR_MINE;  // digging, removing stairs and constructions
}

// The labor a care job asks of its worker when the patient can learn.
int32_t care_labor(int16_t t)
{
  switch (t) {
    case 164: return LABOR_RECOVER_WOUNDED;
    case 165: return LABOR_DIAGNOSE;
    case 166:
    case 171:
    case 172:
    case 208: return LABOR_BONE_SETTING;
    case 169: return LABOR_SURGERY;
    case 170: return LABOR_SUTURING;
    case 176:
    case 177: return LABOR_FEED_WATER_CIVILIANS;
    default: return LABOR_DRESSING_WOUNDS;  // 167, 168, 207
  }
}

// Digging and taking constructions down need a pick in hand, felling an
// axe with an edge; other designations need no tool.
bool has_designation_tool(const unitst &u, int16_t t)
{
  const bool digs = digging_type(t) || t == 13;
  if (!digs && t != 11) return true;
  const itemst *tool = get_weapon_item(u, true);
  if (!tool) return false;
  if (digs) return item_work_skill(*tool) == SKILL_MINING;
  return item_work_skill(*tool) == SKILL_AXE && tool->get_edge() > 0;
}

// The building's worker profile keeps the unit out: it is not among the
// permitted workers of a list, or, with no list, its level in the job's
// skill lies outside the profile's range.
bool profile_excludes_unit(buildingst &building, const unitst &unit, int16_t skill)
{
  const workshop_profilest *profile = building.get_profile();
  if (!profile) return false;
  const std::vector<int32_t> &permitted = profile->permitted_workers;
  if (!permitted.empty()) return std::find(permitted.rbegin(), permitted.rend(), unit.id) == permitted.rend();
  if (skill == -1 || (profile->profile_value1 == 0 && profile->profile_value2 == 3000)) return false;
  int32_t level = 0;
  if (unit.current_soul)
    for (const unit_skill *s : unit.current_soul->skills)
      if (s && s->skill == skill) level = std::max(0, s->rating);
  return level < profile->profile_value1 || level > profile->profile_value2;
}

// The medical care that a hospital's staff gives where the patient lies in
// one.
bool hospital_care_type(int16_t t) { return type_in(t, {165, 166, 169, 171, 172, 208}); }

struct hospital_postst {
  int32_t site_id, location_id;
};

// The hospitals whose zone holds the patient's tile: active zones of a
// site that exists, serving a location that is a hospital.
std::vector<hospital_postst> hospitals_holding(worldst &world, const map_posst &p)
{
  std::vector<hospital_postst> found;
  if (!world.world_data) return found;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    auto *zone = dynamic_cast<building_civzonest *>(b);
    if (!zone || !(zone->zone_flags & CIVZONE_FLAG_ACTIVE) || !get_map_tile_byte(*zone, p.x, p.y, p.z)) continue;
    world_sitest *site = world.world_data->find_site(zone->site_id);
    const abstract_buildingst *location = site ? find_site_building(*site, zone->location_id) : nullptr;
    if (location && location->get_type() == ABSTRACT_BUILDING_HOSPITAL)
      found.push_back({zone->site_id, zone->location_id});
  }
  return found;
}

// Whether the worker holds a post at one of the hospitals (any location of
// the hospital's site when the post names none).
bool serves_at(const unitst &u, const std::vector<hospital_postst> &hospitals)
{
  for (const occupationst *o : u.occupations)
    for (const hospital_postst &h : hospitals)
      if (o && o->site_id == h.site_id && (o->location_id == -1 || o->location_id == h.location_id)) return true;
  return false;
}

constexpr int16_t JOB_PUSH_VEHICLE = 226, JOB_PLACE_VEHICLE = 227;

// The keepstead's hauling route a vehicle job serves, or null.
const hauling_routest *hauling_route_of(const jobst &job)
{
  for (const plotinfo_owned_recordst *record : plotinfo.hauling_routes.list)
    if (record && record->id == job.spec_id) return dynamic_cast<const hauling_routest *>(record);
  return nullptr;
}

// Bit 10 of the fourth flag word: the unit works wherever a profile names
// it, whatever its labors.
constexpr uint32_t WORKS_BY_PROFILE = 1u << 10;

bool care_type(int16_t t) { return (t >= 164 && t <= 172) || t == 207 || t == 208 || t == 176 || t == 177; }


int16_t distance_3d(const map_posst &a, const map_posst &b)
{
  return compute_distance_3d(int16_t(a.x - b.x), int16_t(a.y - b.y), int16_t(a.z - b.z));
}

map_posst pos_of(const unitst &u) { return {u.pos.x, u.pos.y, u.pos.z}; }

// The role of a rescuer among a bed's users while it brings a patient there.
constexpr int32_t BUILDING_USER_RESCUER = 4;

// Where a rescuer takes the patient: the nearest free, finished, allowed bed
// of a hospital that the patient can reach (strictly nearer than 3120 and
// than every earlier one), held for the rescuer; else the nearest reachable
// tile of a hospital's area. False when there is neither.
bool choose_rescue_destination(worldst &world, jobst &job, unitst &rescuer, unitst &patient)
{
  const map_posst from = pos_of(patient);
  buildingst *bed = nullptr;
  int16_t best = 3120;
  std::vector<const building_civzonest *> hospitals;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    auto *zone = dynamic_cast<building_civzonest *>(b);
    if (!zone || !zone_is_hospital(*zone)) continue;
    hospitals.push_back(zone);
    for (size_t i = zone->contained_buildings.size(); i-- > 0;) {
      buildingst *f = zone->contained_buildings[i];
      if (!f || f->get_type() != BUILDING_TYPE_BED || f->get_stage() < f->get_stage_count() || f->is_forbidden() ||
          f->is_taken_for(patient))
        continue;
      const map_posst centre{int16_t(f->centerx), int16_t(f->centery), int16_t(f->z)};
      if (!patient.can_reach_tile(centre.x, centre.y, centre.z, false)) continue;
      const int16_t d = distance_3d(from, centre);
      if (d < best) {
        best = d;
        bed = f;
      }
    }
  }
  if (bed) {
    job.pos.x = int16_t(bed->centerx);
    job.pos.y = int16_t(bed->centery);
    job.pos.z = int16_t(bed->z);
    job.add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, bed->id);
    bed->users.push_back(building_userst{rescuer.id, BUILDING_USER_RESCUER});
    return true;
  }
  tile_chooserst nearest;
  nearest.unit = &patient;
  for (const building_civzonest *zone : hospitals) zone->offer_area_tiles(nearest);
  if (nearest.x == -30000) return false;
  job.pos.x = nearest.x;
  job.pos.y = nearest.y;
  job.pos.z = nearest.z;
  return true;
}

int32_t designation_priority(worldst &world, const map_posst &p)
{
  map_blockst *b = world.get_map_block(p.x, p.y, p.z);
  const block_square_event_designation_priorityst *e = b ? b->find_designation_priority() : nullptr;
  if (!e) return 3;
  return 7 - e->priority[p.x & 15][p.y & 15] / 1000;
}

// The eight directions in the order the access tiles take them.
constexpr int8_t ACCESS_DIRS[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

struct access_builderst {
  worldst &world;
  std::vector<access_tilest> &out;

  bool stands(const map_posst &p) const { return can_stand_at(world, p.x, p.y, p.z, false, 0); }
  uint16_t type(const map_posst &p) const { return world.get_tiletype(p.x, p.y, p.z); }
  void add(const map_posst &p)
  {
    if (stands(p)) out.push_back({get_walk_group(world, p.x, p.y, p.z), p});
  }
  void ring(const map_posst &c, int16_t z)
  {
    for (const auto &d : ACCESS_DIRS) add({(int16_t)(c.x + d[0]), (int16_t)(c.y + d[1]), z});
  }
  static map_posst at(const map_posst &p, int dz) { return {p.x, p.y, (int16_t)(p.z + dz)}; }

  void build(const jobst &job, bool check_citizens, bool &passed_over)
  {
    const map_posst p{job.pos.x, job.pos.y, job.pos.z};
    const int16_t t = job.job_type;
    passed_over = false;
    if (surface_type(t)) {
      const uint16_t here = type(p);
      if (pillar_family(here) || get_building_footprint_kind(world, p.x, p.y, p.z, false) != 0)
        ring(p, p.z);
      else
        add(p);
    } else if (digging_type(t)) {
      if ((t >= 5 && t <= 9) || t == 200) ring(p, p.z);
      if (t >= 6 && t <= 8 && tile_is_open_downward(world, p.x, p.y, (int16_t)(p.z + 1), true, false, false, true, 0)) {
        ring(p, (int16_t)(p.z + 1));
        add(at(p, 1));
      }
      if (t == 7 || t == 8 || t == 10) {
        const map_posst below = at(p, -1);
        const uint16_t bt = type(below);
        if (stands(below) && (is_tiletype_family_e(bt) || tiletype_is_up_down_stair(bt) || tiletype_is_up_stair(bt)))
          out.push_back({get_walk_group(world, below.x, below.y, below.z), below});
      }
      if (t == 10) ring(p, p.z);
      if (t == 9 && get_tile_work_block_reason(world, p.x, p.y, (int16_t)(p.z + 1), 1) == 0) {
        ring(p, (int16_t)(p.z + 1));
        if (out.empty()) add(at(p, 1));
      }
      if ((t == 7 || t == 10) && out.empty()) add(p);
      if (tiletype_is_solid_wall(type(at(p, -1))))
        for (const auto &d : ACCESS_DIRS) {
          const map_posst n{(int16_t)(p.x + d[0]), (int16_t)(p.y + d[1]), (int16_t)(p.z - 1)};
          if (stands(n) && is_tiletype_family_e(type(n)) && type(at(n, 1)) == TILETYPE_OPEN_SPACE)
            out.push_back({get_walk_group(world, n.x, n.y, n.z), n});
        }
    } else if (t == 11) {
      for (const auto &d : ACCESS_DIRS) {
        const map_posst n{(int16_t)(p.x + d[0]), (int16_t)(p.y + d[1]), p.z};
        add(n);
        const map_posst lower = at(n, -1);
        if (stands(lower) && is_tiletype_family_e(type(lower)) && type(n) == TILETYPE_OPEN_SPACE)
          out.push_back({get_walk_group(world, lower.x, lower.y, lower.z), lower});
      }
    } else if (t == 12 || t == 225) {
      add(p);
    } else if (t == 13) {
      if (check_citizens && !tile_clear_of_citizens(world, p.x, p.y, p.z, -1)) {
        passed_over = true;
        return;
      }
      const map_posst below = at(p, -1);
      const uint16_t bt = type(below);
      if (stands(below) && (tiletype_is_up_stair(bt) || tiletype_is_up_down_stair(bt)))
        out.push_back({get_walk_group(world, below.x, below.y, below.z), below});
      ring(p, p.z);
      if (out.empty()) add(p);
    }
  }
};

// The workers' places and third-best scores side by side, so that a
// posting finds the workers whose applications it could change without
// touching the units: a worker whose score cannot beat its third best would
// leave everything as it is, so the pass hands out exactly what scoring every
// worker would.
struct worker_indexst {
  // Padded to whole sweeps with workers no posting reaches.
  std::vector<int32_t> xs, ys, zs, third;
  std::vector<int32_t> mask, picked;
  size_t count = 0;

  // Third-best scores of the padding, so high that nothing beats them; the
  // ceilings are clamped to the same size, so no difference leaves 32 bits.
  static constexpr int32_t UNBEATABLE = 1 << 29;
  // Beyond this the sweep admits without the distance test; the differences
  // are clamped to it, so two squares summed stay inside 32 bits.
  static constexpr int32_t FAR = 32767;

  explicit worker_indexst(const std::vector<workerst> &workers) : count(workers.size())
  {
    const size_t padded = (count + 3) / 4 * 4;
    xs.assign(padded, 0);
    ys.assign(padded, 0);
    zs.assign(padded, 0);
    third.assign(padded, UNBEATABLE);
    mask.assign(padded, 0);
    for (size_t i = 0; i < count; ++i) {
      xs[i] = workers[i].pos.x;
      ys[i] = workers[i].pos.y;
      zs[i] = workers[i].pos.z;
      third[i] = 0;
    }
    picked.reserve(count);
  }

  // The scoring's distance is the truncated root of the squared distance on
  // the level plus the levels apart, so distance plus third-best score stays
  // below `ceiling` (the best a posting could give apart from the distance)
  // only when the squared distance is below m squared, m the ceiling less the
  // third best and the levels.
  static bool may_improve(const workerst &w, const map_posst &r, int64_t ceiling)
  {
    const int64_t dx = w.pos.x - r.x, dy = w.pos.y - r.y;
    const int64_t m = ceiling - w.best[2].score - std::abs(w.pos.z - r.z);
    return m > 0 && dx * dx + dy * dy < m * m;
  }

  // The workers that may improve, in their gathering order: the same test in
  // whole integers four workers at a time (m beyond FAR admits every worker,
  // and a difference clamped to FAR already fails every m up to it), so it
  // admits exactly those `may_improve` admits for the ceiling, and more only
  // where m is beyond FAR.
  const std::vector<int32_t> &pick(const map_posst &r, int64_t ceiling)
  {
    using int4 = int32_t __attribute__((vector_size(16)));
    const int32_t top = (int32_t)std::clamp<int64_t>(ceiling, -UNBEATABLE, UNBEATABLE);
    const int4 rx = {r.x, r.x, r.x, r.x}, ry = {r.y, r.y, r.y, r.y}, rz = {r.z, r.z, r.z, r.z};
    const int4 tops = {top, top, top, top}, zero = {0, 0, 0, 0}, far = {FAR, FAR, FAR, FAR};
    const int4 reach = far, reach_neg = -far;
    for (size_t i = 0; i < xs.size(); i += 4) {
      int4 x, y, z, t;
      std::memcpy(&x, &xs[i], sizeof x);
      std::memcpy(&y, &ys[i], sizeof y);
      std::memcpy(&z, &zs[i], sizeof z);
      std::memcpy(&t, &third[i], sizeof t);
      int4 dx = x - rx, dy = y - ry, dz = z - rz;
      dx = dx > reach ? reach : dx < reach_neg ? reach_neg : dx;
      dy = dy > reach ? reach : dy < reach_neg ? reach_neg : dy;
      const int4 m = tops - t - (dz < zero ? -dz : dz);
      const int4 mc = m > far ? far : m;
      const int4 in = (m > zero) & ((m > far) | (dx * dx + dy * dy < mc * mc));
      std::memcpy(&mask[i], &in, sizeof in);
    }
    // Without branches: each worker is written, the count moves past the
    // admitted ones.
    picked.resize(count);
    size_t n = 0;
    for (size_t i = 0; i < count; ++i) {
      picked[n] = (int32_t)i;
      n += mask[i] != 0;
    }
    picked.resize(n);
    return picked;
  }

  void note_offer(size_t worker, const workerst &w) { third[worker] = w.best[2].score; }
};

// Whether an application of the score would enter the worker's three best.
bool improves(const workerst &w, int32_t score) { return score > w.best[2].score; }

bool offer(workerst &w, job_postingst &posting, int32_t score)
{
  std::array<applicationst, 3> &b = w.best;
  const applicationst entry{score, posting.idx};
  if (score > b[0].score) {
    b[2] = b[1];
    b[1] = b[0];
    b[0] = entry;
  } else if (score > b[1].score) {
    b[2] = b[1];
    b[1] = entry;
  } else if (score > b[2].score) {
    b[2] = entry;
  } else {
    return false;
  }
  ++posting.applicant_count;
  return true;
}

int32_t base_score(const workerst &w, const job_postingst &posting, const map_posst &r)
{
  int32_t s = 10000 - 10 * posting.applicant_count - distance_3d(w.pos, r);
  if (posting.job->flags & JOB_FLAG_TOP_PRIORITY) s += TOP_PRIORITY_BONUS;
  return s;
}

int32_t child_bonus(const unitst &u) { return u.profession == PROFESSION_CHILD ? 20 : 0; }

int32_t occupation_term(const unitst &u, int32_t hauling, int32_t idle)
{
  if (!u.current_job) return idle;
  return hauling_type(u.current_job->job_type) ? hauling : 0;
}

void give_job(unitst &unit, jobst &job)
{
  unit.cancel_job(false, 0, true, nullptr);
  unit.assign_job(&job);
  unit.flags1 |= GOT_JOB_THIS_PASS;
}

void set_goal(unitst &unit, const map_posst &p, int16_t kind) { unit.set_path_goal(p.x, p.y, p.z, kind); }

map_posst building_centre(const buildingst &b) { return {(int16_t)b.centerx, (int16_t)b.centery, (int16_t)b.z}; }

}  // namespace

void collect_job_work_spots(worldst &world, const jobst &job, bool check_citizens, bool &passed_over,
                            std::vector<job_work_spotst> &out)
{
  out.clear();
  access_builderst{world, out}.build(job, check_citizens, passed_over);
}

map_posst building_job_goal(worldst &world, const unitst &unit, const jobst &job, buildingst &building)
{
  const int16_t btype = building.get_type();
  const int16_t t = job.job_type;
  const tile_rectst rect{(int16_t)building.x1, (int16_t)building.x2, (int16_t)building.y1, (int16_t)building.y2,
                         (int16_t)building.z};
  if ((btype == 4 && t != 66) || btype == 29) return {job.pos.x, job.pos.y, job.pos.z};
  if (btype == 20 || btype == 21 || btype == 4 || btype == 30)
    return pick_random_reachable_tile(world, building, pos_of(unit), false);
  if (btype == 34) return find_nearest_reachable_tile_in_box(world, rect, pos_of(unit));
  return building_centre(building);
}

int32_t designation_priority_bonus(worldst &world, int16_t x, int16_t y, int16_t z)
{
  return 1000 * designation_priority(world, {x, y, z});
}

int16_t designation_goal_kind(int16_t t)
{
  return surface_type(t) || t == 225 ? PATH_GOAL_DETAIL
         : digging_type(t)          ? PATH_GOAL_DIG
         : t == 11                  ? PATH_GOAL_CHOP
         : t == 12                  ? PATH_GOAL_GATHER_PLANT
                                    : PATH_GOAL_REMOVE_CONSTRUCTION;
}

bool unit_is_job_candidate(const unitst &unit)
{
  if (unit.flags1 & WORKER_EXCLUDED_FLAGS1) return false;
  if (!unit.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return false;
  if (const jobst *job = unit.current_job)
    if ((job->flags & JOB_FLAG_TOP_PRIORITY) || uninterruptible_type(job->job_type)) return false;
  if (unit.relationship_ids[7] != -1) return false;
  if (unit.mood != -1 || unit.soldier_mood != -1) return false;
  if (unit.profession >= 75 && unit.profession <= 97) return false;
  if (unit.unconscious > 0 || unit.webbed >= 10 || unit.paralysis >= 100) return false;
  if (unit.flags3 & WORKER_EXCLUDED_FLAGS3) return false;
  if (!unit.is_player_civ_member()) return false;
  if (unit.get_hauled_item()) return false;
  for (const unit_status_counterst *c : unit.status_counters)
    if (c && (c->kind == 55 || c->kind == 7)) return false;
  return unit.urgent_needs_met();
}

void handle_job_applications(worldst &world, job_scan scan)
{
  crash_context_guard phase(crash_phase::handling_job_applications);
  job_handlerst &handler = world.job_handler;

  std::vector<workerst> workers;
  for (unitst *unit : world.units_active) {
    if (!unit || !unit_is_job_candidate(*unit)) continue;
    unit->flags1 &= ~GOT_JOB_THIS_PASS;
    workers.push_back({unit, {}, get_walk_group(world, unit->pos.x, unit->pos.y, unit->pos.z), pos_of(*unit)});
    if ((int32_t)workers.size() >= JOB_ASSIGNMENT_MAX_WORKERS) break;
  }
  if (workers.empty()) return;

  application_heap_clear(handler.application_heap);
  auto live = [](const job_postingst &p) {
    return !(p.flags & JOB_POSTING_FREE) && p.job && !(p.job->flags & JOB_FLAG_SUSPENDED);
  };
  for (job_postingst &p : handler.postings)
    if (live(p)) p.applicant_count = 0;

  worker_indexst index(workers);
  // Runs `score` for the workers a posting at `r` could reach the
  // applications of: `extra` bounds what the posting adds to the base score
  // for any worker; `score` answers whether it made an offer.
  auto for_workers = [&](const job_postingst &posting, const map_posst &r, int64_t extra, auto &&score) {
    if (scan == job_scan::every_worker) {
      for (workerst &w : workers) score(w);
      return;
    }
    int64_t ceiling = 10000 - 10 * (int64_t)posting.applicant_count + extra;
    if (posting.job->flags & JOB_FLAG_TOP_PRIORITY) ceiling += TOP_PRIORITY_BONUS;
    const int32_t applied_before = posting.applicant_count;
    for (int32_t picked : index.pick(r, ceiling)) {
      const size_t i = (size_t)picked;
      // Every application so far lowered what the posting can give.
      const int64_t now = ceiling - 10 * (int64_t)(posting.applicant_count - applied_before);
      if (!worker_indexst::may_improve(workers[i], r, now)) continue;
      if (score(workers[i])) index.note_offer(i, workers[i]);
    }
  };
  // The best skill term a building job's skill could give any worker.
  std::vector<std::pair<int16_t, int32_t>> best_skills;
  auto best_skill = [&](int16_t skill) {
    for (const auto &[s, level] : best_skills)
      if (s == skill) return level;
    int32_t level = 0;
    for (const workerst &w : workers) level = std::max(level, (int32_t)w.unit->get_effective_skill(skill) + 1);
    best_skills.push_back({skill, level});
    return level;
  };

  std::vector<access_tilest> access;
  for (size_t pi = 0; pi < handler.postings.size(); ++pi) {
    job_postingst &posting = handler.postings[pi];
    if (!live(posting)) continue;
    jobst &job = *posting.job;
    const int16_t t = job.job_type;
    const map_posst site{job.pos.x, job.pos.y, job.pos.z};
    const bool top = job.flags & JOB_FLAG_TOP_PRIORITY;

    if (designation_type(t)) {
      access.clear();
      bool passed_over = false;
      access_builderst{world, access}.build(job, true, passed_over);
      if (passed_over || access.empty()) continue;
      const int32_t priority_term = 1000 * designation_priority(world, site);
      const int32_t labor = designation_labor(t);
      for_workers(posting, site, priority_term + 20, [&](workerst &w) {
        unitst &u = *w.unit;
        // The score first: one that cannot enter the worker's three best
        // makes no offer whatever the other tests say.
        const int32_t s = base_score(w, posting, site);
        if (s < 0) return false;
        const int32_t total = s + priority_term + child_bonus(u);
        if (!improves(w, total) || (u.current_job && !top) || !u.labors[labor]) return false;
        if (!u.is_within_area_limits(site.x, site.y, site.z, true) || !has_designation_tool(u, t)) return false;
        bool reaches = false;
        for (const access_tilest &a : access)
          if (a.group == w.group) {
            reaches = true;
            break;
          }
        if (!reaches) return false;
        return offer(w, posting, total);
      });
    } else if (care_type(t)) {
      const int32_t ref_type = (t == 176 || t == 177) ? GENERAL_REF_UNIT_FOODRECEIVER : GENERAL_REF_UNIT_PATIENT;
      unitst *target = job.get_ref_unit(ref_type);
      if (!target) {
        handler.remove_job(&job);
        continue;
      }
      const map_posst r = pos_of(*target);
      // Recovering ranks the rescuers by their steps from the patient; the
      // other care types read the stamps of the latest short flood.
      if (t == 164) flood_search(world, r, 15, CARE_FLOOD_MOVER, 0);
      const int32_t group_term = t == 164 ? 10000000 : (t == 176 || t == 177) ? 300000 : 5000000;
      // An animal is cared for by animal caretakers.
      const bool learns = target->has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
      const int32_t labor = learns ? care_labor(t) : (int32_t)LABOR_ANIMALCARE;
      // In a hospital only its staff treat a person; an animal anyone may.
      const std::vector<hospital_postst> hospitals =
          learns && hospital_care_type(t) ? hospitals_holding(world, r) : std::vector<hospital_postst>{};
      for_workers(posting, r, 100 + 20000 + 20 + group_term + 50000, [&](workerst &w) {
        unitst &u = *w.unit;
        if (&u == target || !u.labors[labor] || !u.can_reach_tile(r.x, r.y, r.z, true)) return false;
        if (!hospitals.empty() && !serves_at(u, hospitals)) return false;
        int32_t s = base_score(w, posting, r);
        if (s < 0) return false;
        const int32_t stamp = (int32_t)map_get_tile_stamp(world, u.pos.x, u.pos.y, u.pos.z);
        if (stamp >= world.tile_stamp_generation) s += 100 - (stamp - world.tile_stamp_generation);
        if (target->relationship_ids[0] == u.id) s += 20000;
        return offer(w, posting, s + child_bonus(u) + group_term + occupation_term(u, 10000, 50000));
      });
    } else if (t == JOB_PUSH_VEHICLE || t == JOB_PLACE_VEHICLE) {
      const job_item_linkst *link = job.find_item_link(2);
      const hauling_routest *route = hauling_route_of(job);
      if (!link || !link->item || !route || route->stops.empty() || route->first_ids.empty()) {
        handler.remove_job(&job);
        continue;
      }
      const int32_t at = route->second_ids.empty() ? -1 : route->second_ids[0];
      if (at < 0 || (size_t)at >= route->stops.size() || !route->stops[(size_t)at]) continue;
      const hauling_stopst &stop = *route->stops[(size_t)at];
      const map_posst s{stop.x, stop.y, stop.z};
      map_posst r;
      link->item->get_map_position(r.x, r.y, r.z);
      const bool has_dest = job.dest_pos.x != -30000;
      for_workers(posting, r, 20000 + 20, [&](workerst &w) {
        unitst &u = *w.unit;
        int32_t term = 20000;
        if (u.current_job && !top) {
          if (!hauling_type(u.current_job->job_type)) return false;
          term = 16000;
        }
        if (!u.labors[LABOR_HANDLE_VEHICLES] || !u.can_reach_tile(s.x, s.y, s.z, true) ||
            !u.can_reach_tile(r.x, r.y, r.z, true))
          return false;
        if (has_dest && !u.is_within_area_limits(job.dest_pos.x, job.dest_pos.y, job.dest_pos.z, true)) return false;
        const int32_t score = base_score(w, posting, r);
        if (score < 0) return false;
        return offer(w, posting, score + term + child_bonus(u));
      });
    } else if (job.flags & JOB_FLAG_OPEN_HAUL) {
      const job_item_linkst *link = job.find_item_link(t == 44 ? 6 : 2);
      if (!link || !link->item || link->item->pos.x == -30000) {
        handler.remove_job(&job);
        continue;
      }
      const map_posst r{link->item->pos.x, link->item->pos.y, link->item->pos.z};
      for_workers(posting, r, 20, [&](workerst &w) {
        unitst &u = *w.unit;
        const int32_t s = base_score(w, posting, r);
        if (s < 0 || !improves(w, s + child_bonus(u)) || (u.current_job && !top)) return false;
        if (!u.has_labor_for_job(job, nullptr) || !u.can_reach_tile(r.x, r.y, r.z, true)) return false;
        return offer(w, posting, s + child_bonus(u));
      });
    } else {
      buildingst *building = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
      if (!building) {
        handler.remove_job(&job);
        continue;
      }
      const map_posst r = building_centre(*building);
      const int16_t skill = get_job_skill(job, true);
      const bool busy_ok_type = type_in(t, {15, 93, 178, 179, 197});
      int32_t type_term = 0;
      switch (t) {
        case 15: type_term = 15000; break;
        case 93: type_term = 50000; break;
        case 178: type_term = 250000; break;
        case 179: type_term = 200000; break;
        case 197: type_term = 15000000; break;
        default: break;
      }
      const int32_t skill_factor = t == 92 ? 40000 : 20000;
      const int64_t skill_bound = skill == -1 ? 0 : (int64_t)best_skill(skill) * skill_factor;
      for_workers(posting, r, skill_bound + type_term + 5000 + 20, [&](workerst &w) {
        unitst &u = *w.unit;
        if (u.current_job && !(busy_ok_type ? !type_in(u.current_job->job_type, {15, 93, 178, 179, 197}) : top))
          return false;
        if (t != 88 && t != 66 && profile_excludes_unit(*building, u, skill)) return false;
        const workshop_profilest *profile = building->get_profile();
        if ((u.flags4 & WORKS_BY_PROFILE) && profile && !profile->permitted_workers.empty()) {
          const auto &ids = profile->permitted_workers;
          if (std::find(ids.begin(), ids.end(), u.id) == ids.end()) return false;
        } else if (!u.has_labor_for_job(job, building)) {
          return false;
        }
        if (!u.is_within_area_limits(r.x, r.y, r.z, true)) return false;
        if (!u.can_reach_tile(r.x, r.y, r.z, true) &&
            !rect_area_has_reachable_tile(world,
                                          {(int16_t)building->x1, (int16_t)building->x2, (int16_t)building->y1,
                                           (int16_t)building->y2, (int16_t)building->z},
                                          pos_of(u)))
          return false;
        const int32_t s = base_score(w, posting, r);
        if (s < 0) return false;
        const int32_t skill_term = skill == -1 ? 0 : (u.get_effective_skill(skill) + 1) * skill_factor;
        return offer(w, posting, s + skill_term + type_term + occupation_term(u, 1000, 5000) + child_bonus(u));
      });
    }
  }

  application_heapst &heap = handler.application_heap;
  for (const workerst &w : workers)
    for (const applicationst &a : w.best)
      if (a.posting != -1) application_heap_push(heap, w.unit, a.posting, a.score);

  while (heap.count > 0) {
    const job_applicationst top = heap.entries[0];
    unitst *unit = top.unit;
    if (!unit || (unit->flags1 & GOT_JOB_THIS_PASS) || top.posting_index < 0 ||
        (size_t)top.posting_index >= handler.postings.size()) {
      application_heap_pop(heap);
      continue;
    }
    job_postingst &posting = handler.postings[(size_t)top.posting_index];
    jobst *job = posting.job;
    if (!job) {
      application_heap_pop(heap);
      continue;
    }
    job->posting_index = -1;
    if (posting.flags & JOB_POSTING_FREE) {
      application_heap_pop(heap);
      continue;
    }
    const int16_t t = job->job_type;
    if (designation_type(t)) {
      access.clear();
      bool passed_over = false;
      access_builderst{world, access}.build(*job, false, passed_over);
      give_job(*unit, *job);
      unit->clear_path();
      const uint32_t group = get_walk_group(world, unit->pos.x, unit->pos.y, unit->pos.z);
      const access_tilest *best = nullptr;
      int16_t best_distance = 0;
      for (const access_tilest &a : access) {
        if (a.group != group) continue;
        const int16_t d = distance_3d(pos_of(*unit), a.pos);
        if (!best || d < best_distance) {
          best = &a;
          best_distance = d;
        }
      }
      if (best) set_goal(*unit, best->pos, designation_goal_kind(t));
    } else if (care_type(t)) {
      const bool feeding = t == 176 || t == 177;
      unitst *target = job->get_ref_unit(feeding ? GENERAL_REF_UNIT_FOODRECEIVER : GENERAL_REF_UNIT_PATIENT);
      if (!target || (t == 164 && !choose_rescue_destination(world, *job, *unit, *target))) {
        handler.remove_job(job);
      } else {
        give_job(*unit, *job);
        if (feeding) unit->clear_path();
        else set_goal(*unit, pos_of(*target), t == 164 ? PATH_GOAL_START_BED_CARRY : PATH_GOAL_START_MEDICAL_AID);
      }
    } else if (job->flags & JOB_FLAG_OPEN_HAUL) {
      give_job(*unit, *job);
      unit->clear_path();
    } else if (buildingst *building = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER)) {
      give_job(*unit, *job);
      if (t != 135 && t != 136 && t != 246) {
        if (t == 175 || t == 181 || t == 182) {
          unit->clear_path();
        } else {
          const map_posst d = building_job_goal(world, *unit, *job, *building);
          if (d.x != -30000) set_goal(*unit, d, PATH_GOAL_ASSIGNED_BUILDING_JOB);
        }
      }
    }
    posting.flags |= JOB_POSTING_FREE;
    posting.job = nullptr;
    application_heap_pop(heap);
  }
}
