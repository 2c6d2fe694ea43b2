// The phase of a heist lives in the world, not in the job: whether the thief
// hauls the item decides whether it is on its way to the item or to the
// master. Both steps wait while the unit has a wait counter (status counter
// 67), which the unit's counter bookkeeping lowers and removes.
//
// Not kept yet, and so left out here: the goal entries of a visiting
// master's visit record, and the master figure's plot records, which the
// hand-off would close.

#include "objects/job_steps_heist.h"

#include <cmath>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/identity.h"
#include "history/incident.h"
#include "keepstead/heist.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/line_of_sight.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/world.h"
#include "worldgen/world_geography.h"

namespace {

// Carries a theft through from taking an item to passing it on, with one job step for the thief
// and one for the master. take_up_heist gives the thief its job first; the master's job depends on
// finding the thief at work. Each step looks up the item, the heist and the other unit afresh, so
// progress rests in the jobs, the wait counter, the thief's inventory and the entry in
// plotinfo.heists. The thief's step leads to steal until it hauls the item, then to hand_over.
// Both acts share one witness search and write their incident and crime ids into the heist.
constexpr int16_t STATUS_HEIST_WAIT = 67;
constexpr int16_t GOAL_SEEK_HEIST_ITEM = 209, GOAL_SEEK_HEIST_MASTER = 210, GOAL_SEEK_HEIST_HANDOFF = 213;
constexpr uint32_t ITEM_NOT_STEALABLE = ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED |
                                        ITEM_FLAG_BURNING;
constexpr uint32_t UNIT_FLAGS1_HEIST_MARK = 1u << 13;
constexpr uint32_t HANDOFF_JOB_FLAGS = JOB_FLAG_REMOVE_ON_END | JOB_FLAG_NAME_AS_ACTIVITY;
constexpr int16_t STRUCTURAL_USE = 2;
// A draw below these lets a noticed act go ahead; at or above them it is put off. For draws below
// 2^31 that is about one in ten for the theft and one in a hundred for the hand-off.
constexpr uint32_t SEEN_THEFT_DELAY_CHANCE = 214748365u, SEEN_HANDOFF_DELAY_CHANCE = 21474837u;
constexpr size_t WITNESS_ROOM = 100;

void end_heist_job(unitst &unit, bool end) { unit.cancel_job(end, 0, false, nullptr); }

bool next_to(const unitst &unit, int16_t x, int16_t y, int16_t z)
{
  return is_step_possible(world, map_posst{unit.pos.x, unit.pos.y, unit.pos.z}, map_posst{x, y, z});
}

bool waiting(unitst &unit) { return unit.get_status_counter(STATUS_HEIST_WAIT) != nullptr; }

// 0 to `steps - 1` tens: a new draw divided by the step width, times ten.
void wait_a_while(unitst &unit, uint32_t divisor) { unit.set_status_counter(STATUS_HEIST_WAIT, int32_t(random_draw() / divisor) * 10); }

const historical_entityst *player_group() { return find_entity_by_id(world.entities, plotinfo.group_id); }

bool theft_is_a_crime()
{
  if (gamemode != GAMEMODE_KEEPSTEAD) return false;
  const historical_entityst *group = player_group();
  if (!group) return false;
  const int16_t response = group->ethics[ETHIC_THEFT];
  return response == ETHIC_RESPONSE_PUNISH_SERIOUS || response == ETHIC_RESPONSE_PUNISH_CAPITAL;
}

// The two results are rolled apart: a unit can be listed without setting seen, or set seen without
// being listed. The callers may delay on either, but only the listed units are told of the crime.
struct witness_searchst {
  std::vector<unitst *> witnesses;
  bool seen = false;
};

// For draws below 2^31 the shift leaves 0 to 15, hence 5 to 20. A draw of 1000000000 gives 7, so
// 12.
int32_t five_to_twenty() { return 5 + int32_t(random_draw() >> 27); }

witness_searchst look_for_witnesses(const map_posst &scene, const unitst &thief, int32_t master_id)
{
  witness_searchst out;
  out.witnesses.reserve(WITNESS_ROOM);
  for (unitst *w : world.units_active) {
    if (!w || w == &thief || w->id == master_id) continue;
    if (w->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED)) continue;
    if (w->unconscious > 0 || w->get_stance_support() == 0) continue;
    if (!has_line_of_sight(world, w->pos.x, w->pos.y, w->pos.z, scene.x, scene.y, scene.z, w->get_posture())) continue;
    if (!w->can_learn()) continue;
    const int32_t dx = w->pos.x - scene.x, dy = w->pos.y - scene.y, dz = w->pos.z - scene.z;
    // Whole tiles, rounded down: offsets of 6, 6 and 1 give the root of 73, so 8. A watcher at 5
    // or less passes the distance rolls for certain, as five_to_twenty starts at 5; at 8 the roll
    // must be 8 or more.
    const int32_t d = int16_t(std::sqrt(double(dx * dx + dy * dy + dz * dz)));
    if (d >= w->get_view_range()) continue;
    if (five_to_twenty() >= d && random_draw() >= 1073741824u) out.witnesses.push_back(w);
    if (five_to_twenty() >= d) out.seen = true;
  }
  return out;
}

void fill_culprit(incident_participantst &party, const unitst &culprit)
{
  party.unit_id = culprit.id;
  party.figure = party.known_figure = culprit.hist_figure_id;
  // true_figure is filled only for a culprit without a current identity. Otherwise the identity's
  // id is listed and true_figure keeps the value it was created with; figure and known_figure are
  // set either way.
  if (const identityst *identity = culprit.get_current_identity())
    party.identities.push_back(identity->id);
  else
    party.true_figure = culprit.hist_figure_id;
  party.race = culprit.race;
  party.caste = culprit.caste;
  party.value = culprit.get_main_entity();
}

// The underground layer of the tile when it lies in one, else -1.
int32_t layer_at(const map_posst &s)
{
  const map_blockst *block = world.get_map_block(s.x, s.y, s.z);
  // The low four bits pick the tile within its 16 by 16 block: x 37 is column 5. A missing block
  // counts as no layer, which sends record_act on to the region.
  if (!block || !(block->designation[s.x & 15][s.y & 15] & (1u << 29))) return -1;
  return block->global_feature_layer;
}

int32_t region_at(const map_posst &s)
{
  int16_t rx = 0, ry = 0;
  get_region_square_of_tile(world, rx, ry, s.x, s.y, s.z);
  const world_regionst *region = world_get_region_at(world.world_data, rx, ry);
  return region ? region->id : -1;
}

crimest *record_theft_crime(const incidentst &incident, const heistst &heist, int32_t item_id)
{
  crimest *crime = crimest_create();
  crime->kind = 8;
  crime->item_id = item_id;
  crime->agreement_id = heist.linked_id;
  const incident_participantst &culprit = incident.participants[1];
  crime->criminal.unit_id = culprit.unit_id;
  crime->criminal.figure_id = culprit.figure;
  crime->criminal.known_figure_id = culprit.known_figure;
  crime->criminal.true_figure_id = culprit.true_figure;
  crime->criminal.identities = culprit.identities;
  crime->incident_id = incident.id;
  crime->flags |= CRIME_FLAG_TO_INVESTIGATE;
  crime->year = year;
  crime->tick = season_count;
  crime->site_id = plotinfo.site_id;
  crime->group_id = plotinfo.group_id;
  const historical_entityst *group = player_group();
  const int16_t response = group ? group->ethics[ETHIC_THEFT] : int16_t(ETHIC_RESPONSE_NONE);
  const int32_t serious[3] = {0, 1, 1}, capital[3] = {50, 8, 0}, lawless[3] = {0, 0, 1};
  // A capital answer writes 50, 8, 0 and a serious one 0, 1, 1. With a null pointer the crime
  // keeps the punishment it was created with.
  const int32_t *values = !group                                          ? lawless
                          : response == ETHIC_RESPONSE_PUNISH_CAPITAL     ? capital
                          : response == ETHIC_RESPONSE_PUNISH_SERIOUS     ? serious
                                                                          : nullptr;
  if (values)
    for (int i = 0; i < 3; ++i) crime->punishment[i] = values[i];
  return crime;
}

// The incident and the crime of an unseen act, and what each witness comes
// to know of it; for the hand-off the knowledge names the thief as well.
void record_act(const map_posst &scene, const unitst &thief, const unitst &culprit, const heistst &heist, int32_t item_id,
                const std::vector<unitst *> &witnesses, bool handoff, int32_t &incident_id, int32_t &crime_id)
{
  incidentst *incident = incidentst_create();
  incident->type = INCIDENT_TYPE_CRIME;
  incident->entity = thief.get_main_entity();
  // Has to come before record_theft_crime, which copies this entry into the crime. For the theft
  // the culprit is the thief; for the hand-off it is the master, while the entity above stays the
  // thief's.
  fill_culprit(incident->participants[1], culprit);
  incident->site = find_site_at(world, scene.x, scene.y, scene.z);
  incident->layer = layer_at(scene);
  if (incident->layer == -1) incident->region = region_at(scene);
  // Local tiles become world tiles: with region_x 3, x 20 becomes 20 + 144 = 164. The witnesses'
  // reports below keep the local position.
  incident->x = scene.x + 48 * world.region_x;
  incident->y = scene.y + 48 * world.region_y;
  incident->z = scene.z + world.region_z;
  if (handoff) incident->related_incident = heist.theft_incident_id;
  crimest *crime = record_theft_crime(*incident, heist, item_id);
  incident->crime_id = crime->id;
  const identityst *thief_identity = thief.get_current_identity();
  // Without witnesses the discovered date stays untouched, so the act is on record but not marked
  // as discovered. Each witness gets a report object of its own.
  for (unitst *w : witnesses) {
    incident->witnesses.push_back(w->id);
    auto *record = new incident_reportst();
    record->incident_id = incident->id;
    record->second_id = crime->id;
    record->kind = 0;
    record->year = year;
    record->tick = season_count;
    record->x = scene.x, record->y = scene.y, record->z = scene.z;
    if (handoff) {
      record->other_ids[0] = record->other_ids[1] = thief.hist_figure_id;
      record->other_ids[2] = thief_identity ? thief_identity->id : thief.hist_figure_id;
    }
    incident->discovered_year = year;
    incident->discovered_tick = season_count;
    w->add_event_to_knowledge(record);
    w->react_to_event_record(*incident, 0);
  }
  incident->year = year;
  incident->tick = season_count;
  incident_id = incident->id;
  crime_id = crime->id;
}

// A building the item is part of, which a thief cannot carry off.
bool built_into_building(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_IN_BUILDING)) return false;
  const buildingst *holder = nullptr;
  for (general_refst *ref : item.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER) {
      holder = ref->get_building();
      break;
    }
  if (!holder || !holder->is_actual()) return false;
  // An item that is merely kept in the building has another use_mode and may be taken; the
  // structural entry is what blocks the theft.
  for (const building_itemst *entry : holder->contained_items)
    if (entry && entry->item == &item && entry->use_mode == STRUCTURAL_USE) return true;
  return false;
}

unitst *unit_by_id(int32_t id) { return id == -1 ? nullptr : find_unit_by_id(world.units_all, id); }

// The master is switched to waiting for the item; false when it keeps a job
// of its own that cannot be dropped.
bool ready_master(unitst &master, itemst &item)
{
  // hand_over calls this on each step it spends beside the master, so a master already waiting
  // must pass without having its job replaced.
  if (master.current_job && master.current_job->job_type == JOB_AWAIT_HANDOFF) return true;
  master.cancel_job(false, 0, false, nullptr);
  if (master.current_job) return false;
  master.leave_all_activities();
  jobst *job = new_job();
  job->job_type = JOB_AWAIT_HANDOFF;
  job->add_general_ref(GENERAL_REF_ITEM, item.id);
  job->flags |= HANDOFF_JOB_FLAGS;
  master.assign_job(job);
  return true;
}

void steal(unitst &thief, itemst &item, heistst &heist, unitst &master)
{
  // The early ways out with false leave HEIST_FLAG_UNDER_WAY set, so take_up_heist can give the
  // thief the job again later.
  if (item.flags & ITEM_FLAG_IN_CONTAINER) return end_heist_job(thief, false);
  if (built_into_building(item)) return end_heist_job(thief, false);
  map_posst scene;
  item.get_map_position(scene.x, scene.y, scene.z);
  if (scene.x == -30000 || !thief.can_reach_tile(scene.x, scene.y, scene.z, false))
    return end_heist_job(thief, false);
  if (!next_to(thief, scene.x, scene.y, scene.z)) {
    thief.set_path_goal(scene.x, scene.y, scene.z, GOAL_SEEK_HEIST_ITEM);
    return;
  }
  // Tested after the walk, so a wait holds up the taking but not the approach.
  if (waiting(thief)) return;
  if (theft_is_a_crime()) {
    const witness_searchst search = look_for_witnesses(scene, thief, master.id);
    if ((!search.witnesses.empty() || search.seen) && random_draw() >= SEEN_THEFT_DELAY_CHANCE) {
      // A citizen caught at it looks about as if it had only come to see.
      if (thief.is_player_civ_member() && thief.mood == -1) thief.admire_surroundings();
      // For draws below 2^31 the quotient is 0 to 119, so the counter gets 0 to 1190: a draw of
      // 40000000 gives 2, so 20. The larger divisor used for the hand-off gives 0 to 120.
      wait_a_while(thief, 17895698u);
      return;
    }
    record_act(scene, thief, thief, heist, item.id, search.witnesses, false, heist.theft_incident_id,
               heist.theft_crime_id);
  }
  // The place is the one read before the pick-up, since the item moves with the thief afterwards.
  // Once the item is hauled, job_step_heist turns to hand_over on a later step.
  heist.pickup_x = scene.x, heist.pickup_y = scene.y, heist.pickup_z = scene.z;
  item.remove_all_refs(2);
  thief.add_inventory_item(&item, INVENTORY_HAULED, -1, -1, true);
}

void hand_over(unitst &thief, itemst &item, heistst &heist, unitst &master)
{
  map_posst scene;
  get_unit_position(master, scene.x, scene.y, scene.z);
  if (scene.x == -30000 || !thief.can_reach_tile(scene.x, scene.y, scene.z, false))
    return end_heist_job(thief, false);
  if (!next_to(thief, scene.x, scene.y, scene.z)) {
    thief.set_path_goal(scene.x, scene.y, scene.z, GOAL_SEEK_HEIST_MASTER);
    return;
  }
  // Comes before the wait test, so the master already stands by while the thief bides its time.
  if (!ready_master(master, item)) return end_heist_job(thief, false);
  if (waiting(thief)) return;
  if (theft_is_a_crime()) {
    const witness_searchst search = look_for_witnesses(scene, thief, master.id);
    if ((!search.witnesses.empty() || search.seen) && random_draw() >= SEEN_HANDOFF_DELAY_CHANCE) {
      wait_a_while(thief, 165191050u);
      return;
    }
    record_act(scene, thief, master, heist, item.id, search.witnesses, true, heist.handoff_incident_id,
               heist.handoff_crime_id);
  }
  item.remove_all_refs(2);
  master.add_inventory_item(&item, INVENTORY_WEAPON, -1, -1, true);
  master.clear_path();
  master.leave_all_activities();
  // take_up_heist passes over a heist without this flag; left set, the same two units could be
  // given their jobs again.
  heist.flags &= ~HEIST_FLAG_UNDER_WAY;
  thief.flags1 &= ~UNIT_FLAGS1_HEIST_MARK;
  thief.clear_path();
  end_heist_job(thief, true);
  master.clear_path();
  end_heist_job(master, true);
}

}  // namespace

heistst *find_heist_of_job(const unitst &unit)
{
  const jobst *job = unit.current_job;
  const itemst *item = job ? job->get_ref_item() : nullptr;
  if (!item) return nullptr;
  // A job of another type than JOB_HEIST is matched as the master's. The pointer returned leads
  // into plotinfo.heists itself, so what steal and hand_over write through it stays in the stored
  // heist.
  const bool thief = job->job_type == JOB_HEIST;
  for (heistst &heist : plotinfo.heists)
    if (heist.item_id == item->id && (thief ? heist.thief_unit_id : heist.master_unit_id) == unit.id) return &heist;
  return nullptr;
}

bool take_up_heist(unitst &unit)
{
  if (unit.current_job) return false;
  for (heistst &heist : plotinfo.heists) {
    if (!(heist.flags & HEIST_FLAG_UNDER_WAY)) continue;
    if (heist.thief_unit_id != unit.id && heist.master_unit_id != unit.id) continue;
    itemst *item = find_item_by_id(world.items.all_items, heist.item_id);
    if (!item || (item->flags & ITEM_NOT_STEALABLE)) continue;
    if (heist.thief_unit_id == unit.id) {
      if (!unit_by_id(heist.master_unit_id)) continue;
      unit.leave_all_activities();
      jobst *job = new_job();
      job->job_type = JOB_HEIST;
      job->add_general_ref(GENERAL_REF_ITEM, item->id);
      job->flags |= HANDOFF_JOB_FLAGS;
      unit.assign_job(job);
      return true;
    }
    // The master waits only while its thief is at work.
    const unitst *thief = unit_by_id(heist.thief_unit_id);
    if (!thief || !thief->current_job || thief->current_job->job_type != JOB_HEIST) continue;
    if (thief->current_job->get_ref_item() != item) continue;
    return ready_master(unit, *item);
  }
  return false;
}

void job_step_heist(unitst &thief, unit_situationst *)
{
  if (!thief.current_job) return;
  itemst *item = thief.current_job->get_ref_item();
  if (!item || (item->flags & ITEM_NOT_STEALABLE)) return end_heist_job(thief, false);
  heistst *heist = find_heist_of_job(thief);
  if (!heist) return end_heist_job(thief, false);
  unitst *master = unit_by_id(heist->master_unit_id);
  if (!master) return end_heist_job(thief, false);
  // The first hauled entry decides: the item itself leads to hand_over, anything else is dropped
  // and the step goes on to steal. The break matters, as the drop may change the inventory being
  // walked.
  for (const unit_inventory_itemst *entry : thief.inventory) {
    if (!entry || entry->mode != INVENTORY_HAULED) continue;
    if (entry->item == item) return hand_over(thief, *item, *heist, *master);
    thief.drop_hauled_items();
    break;
  }
  steal(thief, *item, *heist, *master);
}

void job_step_await_handoff(unitst &master, unit_situationst *)
{
  if (!master.current_job) return;
  if (!master.current_job->get_ref_item()) return end_heist_job(master, false);
  const heistst *heist = find_heist_of_job(master);
  if (!heist) return end_heist_job(master, false);
  const unitst *thief = unit_by_id(heist->thief_unit_id);
  if (!thief || !thief->current_job || thief->current_job->job_type != JOB_HEIST) return end_heist_job(master, false);
  if (waiting(master)) return;
  // Shifts by -10 to +10 for draws below 2^31 and stays on the map. At 50 with a quotient of 7:
  // 57, then 47. At 3 with 4: 7 stays, as 7 - 10 is negative. At 95 on a map of 96 with 15: 110,
  // 100, then 90.
  auto near = [](int32_t at, int32_t limit) {
    int32_t v = at + int32_t(random_draw() / 102261127u);
    if (v - 10 >= 0) v -= 10;
    if (v >= limit) v -= 10;
    return int16_t(v);
  };
  const int16_t x = near(master.pos.x, world.map_size_x), y = near(master.pos.y, world.map_size_y);
  const int16_t z = master.pos.z;
  if (!master.can_reach_tile(x, y, z, false) || next_to(master, x, y, z)) return;
  // Goal and wait are set together, so the next tile is drawn once the counter is gone. A tile out
  // of reach or next to the master sets no wait, and a new one is drawn on the next step.
  master.set_path_goal(x, y, z, GOAL_SEEK_HEIST_HANDOFF);
  wait_a_while(master, 165191050u);
}
