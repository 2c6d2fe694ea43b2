// Keeping a unit's roles consistent: the group's leadership when the unit
// leaves its group, the profession of a unit placed from a population, a
// diplomat leaving a failed meeting, and a noble's demands.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/random.h"
#include "defs/d_init.h"
#include "defs/professions.h"
#include "history/army.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// Updates a unit's own records when its role changes: leading a group, taking up a profession,
// ending a meeting, or travelling with an army. Only the leadership hand-over writes to other
// units, giving the followers a new leader before this unit's own link and route are cleared. The
// methods do not call each other. They share the unit's fields and its status counters.
constexpr int32_t LEADER_SLOT = 5;
constexpr int16_t STATUS_TAME_SETUP = 50;
constexpr int32_t TAME_SETUP_TICKS = 100800;
constexpr int16_t STATUS_LEFT_UNHAPPY = 24;
constexpr int16_t ANNOUNCEMENT_DIPLOMAT_LEFT_UNHAPPY = 341;
constexpr uint32_t FLAGS1_DIPLOMAT_ON_MEETING = 1u << 11;

}  // namespace

void unitst::hand_over_group_leadership()
{
  unitst *leader = find_unit_by_id(world.units_all, relationship_ids[LEADER_SLOT]);
  std::vector<unitst *> members, candidates;
  int32_t best = 0;
  for (unitst *u : world.units_active) {
    if (!u || u == this || (u->flags1 & UNIT_FLAGS1_INACTIVE) || u->relationship_ids[LEADER_SLOT] != id) continue;
    members.push_back(u);
    const int32_t rank = u->get_soldier_grade();
    // A higher grade empties the list and an equal one joins it. Grades 2, 5, 5 leave the two
    // fives, and one of them is drawn at random.
    if (rank > best) candidates.clear(), best = rank;
    if (rank >= best) candidates.push_back(u);
  }
  if (!members.empty()) {
    unitst *next = candidates.size() == 1 ? candidates[0] : candidates[random_below(uint32_t(candidates.size()))];
    // With a leader above, the successor takes this unit's place under it. Without one it becomes
    // the top of the group and needs its own copy of the route, since this unit's route is
    // destroyed at the end.
    if (leader) {
      next->relationship_ids[LEADER_SLOT] = leader->id;
    } else {
      next->relationship_ids[LEADER_SLOT] = -1;
      next->group_route = group_route ? std::make_unique<unit_group_routest>(*group_route) : nullptr;
    }
    for (unitst *u : members)
      if (u != next) u->relationship_ids[LEADER_SLOT] = next->id;
  }
  relationship_ids[LEADER_SLOT] = -1;
  group_route.reset();
}

void unitst::assign_default_profession(int32_t entity_id, bool force, const std::vector<int16_t> &candidates)
{
  // A unit that cannot learn is set up as a tame animal whatever the entity, force or candidates
  // say.
  if (!can_learn()) {
    flags1 |= UNIT_FLAGS1_TAME;
    profession = profession2 = PROFESSION_STANDARD;
    training_level = 7;
    set_status_counter(STATUS_TAME_SETUP, TAME_SETUP_TICKS);
    return;
  }
  // A unit of no entity keeps its profession unless the caller forces a choice.
  if (entity_id == -1 && !force) return;
  int16_t chosen = PROFESSION_WRESTLER;
  if (candidates.size() == 1) chosen = candidates[0];
  else if (!candidates.empty()) chosen = candidates[random_below(uint32_t(candidates.size()))];
  profession = profession2 = chosen;
}

void unitst::end_meeting_unhappily()
{
  // A parley is ended by the parley's own code, which clears its units'
  // marks; leaving one is no failed meeting.
  if (!parley_entries.empty()) return;
  if (!(flags1 & FLAGS1_DIPLOMAT_ON_MEETING)) {
    meeting_state = 0;
    return;
  }
  // The setting governs only the message; the meeting state and the counter below change either
  // way.
  if (is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_DIPLOMAT_LEFT_UNHAPPY)) {
    announcement_requestst request;
    request.type = ANNOUNCEMENT_DIPLOMAT_LEFT_UNHAPPY;
    request.color = 6;
    request.bright = 1;
    request.display_time = 2000;
    add_announcement(world.reports, "A diplomat could not complete a meeting and has left unhappy.", request);
  }
  meeting_state = 3;
  set_status_counter(STATUS_LEFT_UNHAPPY, 1);
}

void unitst::clear_demands() { demands.clear(); }

void unitst::copy_army_lists(const armyst &army)
{
  // The record is made on first use and reused afterwards.
  if (!army_travel) army_travel = std::make_unique<unit_army_travelst>();
  army_travel->lists[0] = army.route_x;
  army_travel->lists[1] = army.route_y;
  army_travel->lists[2] = army.square_route_x;
  army_travel->lists[3] = army.square_route_y;
}

void unitst::clear_army_lists() { army_travel.reset(); }
