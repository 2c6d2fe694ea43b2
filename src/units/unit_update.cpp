// The unit update of a keepstead tick: the countdowns of every active unit,
// the per-unit steps in their serial and staged forms, the decision of one
// unit, its per-tick upkeep, the noise of work, and the unit's activity
// membership.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/crash_context.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "core/version.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "history/occupation.h"
#include "objects/job.h"
#include "units/activity.h"
#include "units/activity_service_event.h"
#include "units/actions/situation_scan.h"
#include "units/personality.h"
#include "units/pet_owner_index.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_behaviour.h"
#include "units/unit_behaviour_flags.h"
#include "units/unit_departures.h"
#include "units/unit_records.h"
#include "keepstead/play_state_parts.h"
#include "keepstead/plotinfo.h"
#include "units/unit_lookup.h"
#include "units/activity_visit_agenda.h"
#include "units/proposers/location_outings.h"
#include "units/unit_meetings.h"
#include "units/unit_soul.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "world/world.h"
#include "worldgen/world_features.h"

namespace {

// Where a dormant unit lies for the hidden test: its own tile, or the map
// position of the item it is in (none when that item cannot be found).
bool dormant_position(const unitst &u, int16_t &x, int16_t &y, int16_t &z)
{
    if (!(u.flags1 & UNIT_FLAGS1_CAGED)) {
        x = u.pos.x, y = u.pos.y, z = u.pos.z;
        return true;
    }
    for (general_refst *ref : u.general_refs) {
        if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
        if (itemst *item = ref->get_item()) {
            item->get_map_position(x, y, z);
            return x != -30000;
        }
    }
    return false;
}

// Whether the dormant unit stays asleep this tick; one whose ground is
// revealed wakes and forgets its cached relationships.
bool stays_dormant(unitst &u)
{
    int16_t x, y, z;
    if (dormant_position(u, x, y, z) && world.tile_in_map(x, y, z) && map_block_exists_at(world, x, y, z) &&
        (get_tile_designation(world, x, y, z) & DESIG_HIDDEN))
        return true;
    u.flags3 &= ~UNIT_FLAGS3_DORMANT;
    u.clear_pair_cache_entries();
    return false;
}

void count_down(unitst &u)
{
    if (u.flags1 & UNIT_FLAGS1_INACTIVE) return;
    if ((u.flags3 & UNIT_FLAGS3_DORMANT) && stays_dormant(u)) return;
    if (u.flags1 & (UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) return;
    if (u.action_countdown > 0) --u.action_countdown;
    else u.flags1 |= UNIT_FLAGS1_ACTION_DUE;
    if (u.move_cooldown > 0) {
        --u.move_cooldown;
        u.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
    } else if (u.counters_over_limits() || u.carried_by_id != -1) {
        u.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
    } else {
        u.flags1 |= UNIT_FLAGS1_MAY_MOVE;
    }
}

bool takes_its_turn(const unitst &u)
{
    return !(u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE)) && !(u.flags3 & UNIT_FLAGS3_DORMANT);
}

// The situation record as its maker leaves it: every field at its first
// value but the seen list, which the count covers (a default-initialised
// record, not a value-initialised one, which would zero the 200 entries of
// every slot each tick).
void make_fresh_situation(unit_situationst &s) { new (&s) unit_situationst; }

void serial_steps(unit_update_listsst &lists)
{
    // A step may kill a unit, take it off the list or add one (a birth, a
    // wagon turned into an item): visit the list as it stood at the start,
    // and skip a unit that has become inactive before its turn.
    lists.snapshot.assign(world.units_active.begin(), world.units_active.end());
    for (size_t i = lists.snapshot.size(); i-- > 0;) {
        unitst *u = lists.snapshot[i];
        if (!u || !takes_its_turn(*u)) continue;
        if (u->flags1 & UNIT_FLAGS1_CAGED) {
            u->status_tick();
            continue;
        }
        if (u->update_wagon() || u->check_tile_hazards() || u->status_tick()) continue;
        u->update_conditions();
        unit_update_listsst::slot &slot = lists.slots.empty() ? lists.slots.emplace_back() : lists.slots[0];
        make_fresh_situation(slot.situation);
        u->scan_situation(slot.situation);
        u->decide_and_act(slot.situation);
    }
}

void staged_steps(unit_update_listsst &lists)
{
    std::vector<unitst *> &list = lists.update;
    list.clear();
    for (unitst *u : world.units_active)
        if (u && takes_its_turn(*u)) list.push_back(u);

    auto split = [&](auto last_part) {
        auto mid = std::stable_partition(list.begin(), list.end(), [&](unitst *u) { return !last_part(*u); });
        return mid;
    };
    auto inside = split([](const unitst &u) { return (u.flags1 & UNIT_FLAGS1_CAGED) != 0; });
    for (auto it = inside; it != list.end(); ++it) (*it)->status_tick();
    list.erase(inside, list.end());
    auto wagons = split([](const unitst &u) { return (u.flags3 & UNIT_FLAGS3_WAGON) != 0; });
    for (auto it = wagons; it != list.end(); ++it) (*it)->update_wagon();
    list.erase(wagons, list.end());
    list.erase(std::remove_if(list.begin(), list.end(), [](unitst *u) { return u->check_tile_hazards(); }), list.end());
    list.erase(std::remove_if(list.begin(), list.end(), [](unitst *u) { return u->status_tick(); }), list.end());
    for (unitst *u : list) u->update_conditions();

    // The scans, each into its own slot: what they would change in shared
    // records is settled on this thread and in list order (the sides are
    // counted before, the draws and the changes to other units made after
    // the sight phases), so that the sight phases, which only read the world,
    // run on the worker pool.
    const int32_t n = int32_t(list.size());
    lists.slots.resize(list.size());
    // Kept from tick to tick with their hide-test lists, like the slots.
    static std::vector<scan_workst> works;
    if (works.size() < list.size()) works.resize(list.size());
    for (int32_t i = 0; i < n; ++i) {
        scan_workst &w = works[size_t(i)];
        w.perceives = w.sighted = w.feeds_needs = w.saw_sneaker = false;
        w.seen_count = w.full_range = 0;
        w.hide_tests.clear();
        count_conflict_sides_of(*list[size_t(i)]);
    }
    refresh_sight_grid();
    {
        // Nothing changes while the sight phases run, so what their hiding
        // tests read of each unit is worked out once for all of them.
        const sight_facts_holdst facts;
        run_scan_bands(n, [&](int32_t i) { scan_sight_phase(*list[size_t(i)], works[size_t(i)]); });
    }
    for (int32_t i = 0; i < n; ++i) scan_serial_phase(*list[size_t(i)], works[size_t(i)]);
    for (int32_t i = 0; i < n; ++i) {
        unit_update_listsst::slot &slot = lists.slots[size_t(i)];
        slot.unit = list[size_t(i)];
        make_fresh_situation(slot.situation);
        scan_finish_phase(*slot.unit, slot.situation, works[size_t(i)]);
    }
    for (size_t i = 0; i < list.size(); ++i) {
        unitst *u = lists.slots[i].unit;
        // A decision before may have killed this unit after its scan.
        if (u->flags1 & UNIT_FLAGS1_INACTIVE) continue;
        u->decide_and_act(lists.slots[i].situation);
    }
}

bool within_one(int16_t a, int16_t b) { return std::abs(a - b) <= 1; }

// The construction or removal site of a job the unit stands beside.
buildingst *job_site_building(const jobst &job) { return job.get_ref_building(GENERAL_REF_BUILDING_HOLDER); }

// Lines the path goal up with the job where the unit may work from where it
// stands.
void align_goal_with_job(unitst &u)
{
    jobst *job = u.current_job;
    if (!job) return;
    const bool same_level = u.pos.z == job->pos.z;
    const bool near_job = same_level && within_one(u.pos.x, job->pos.x) && within_one(u.pos.y, job->pos.y);
    switch (job->job_type) {
    case 10: {
        if (!near_job) break;
        const bool on_job = u.pos.x == job->pos.x && u.pos.y == job->pos.y;
        const bool goal_near = u.path_goal.z == job->pos.z && within_one(u.path_goal.x, job->pos.x) &&
                               within_one(u.path_goal.y, job->pos.y);
        if (!(on_job && goal_near)) u.path_goal = {u.pos.x, u.pos.y, u.pos.z};
        break;
    }
    case 13:
        if (near_job) u.path_goal = {u.pos.x, u.pos.y, u.pos.z};
        break;
    default:
        (void)job_site_building;
        break;
    }
}

// The activity with the id in the world's list (sorted by id), or null.
activity_entryst *find_activity(int32_t id)
{
    const std::vector<activity_entryst *> &list = world.activities;
    if (id == -1 || list.empty()) return nullptr;
    auto it = std::lower_bound(list.begin(), list.end(), id,
                               [](const activity_entryst *a, int32_t v) { return a->id < v; });
    return it != list.end() && (*it)->id == id ? *it : nullptr;
}

bool badly_unmet(const unitst &u, std::initializer_list<int32_t> kinds)
{
    const unit_soulst *soul = u.current_soul;
    if (!soul) return false;
    for (const need_entryst *need : soul->personality.need)
        if (need->level < -9999 && std::find(kinds.begin(), kinds.end(), need->type) != kinds.end()) return true;
    return false;
}

}  // namespace

void leave_activity(unitst &u, int32_t id)
{
    activity_entryst *entry = find_activity(id);
    if (!entry) return;
    for (activity_eventst *event : entry->events) {
        if (event->flags & ACTIVITY_EVENT_FINISHED) continue;
        activity_participantsst *p = event->get_participants();
        if (!p) continue;
        for (size_t i = p->unit_ids.size(); i-- > 0;) {
            if (p->unit_ids[i] != u.id) continue;
            p->unit_ids.erase(p->unit_ids.begin() + std::ptrdiff_t(i));
            if (i < p->figure_ids.size()) p->figure_ids.erase(p->figure_ids.begin() + std::ptrdiff_t(i));
        }
    }
}

namespace {

// The mood and mental states in which a unit cannot keep a job.
int16_t unfit_reason(const unitst &u)
{
    if (u.soldier_mood == 3) return 121;
    if (u.soldier_mood == 4) return 122;
    if (u.mood == UNIT_MOOD_CATATONIC) return 123;
    return 41;
}

// A random spot within 20 tiles that the wandering unit can stand on and
// reach. A unit on a small ledge finds none quickly: after a few draws it
// keeps its own tile.
void draw_wander_target(unitst &u)
{
    constexpr int32_t MAX_DRAWS = 8;
    int16_t x = u.pos.x, y = u.pos.y;
    for (int32_t draw = 0; draw < MAX_DRAWS; ++draw) {
        const int32_t dy = (int32_t)(random_draw() / 52377650u) - 20;
        const int32_t dx = (int32_t)(random_draw() / 52377650u) - 20;
        x = (int16_t)std::clamp<int32_t>(u.pos.x + dx, 0, world.map_size_x - 1);
        y = (int16_t)std::clamp<int32_t>(u.pos.y + dy, 0, world.map_size_y - 1);
        if (x == u.pos.x && y == u.pos.y) break;
        if (!u.is_beyond_chain_reach(x, y, u.pos.z) && can_stand_at(world, x, y, u.pos.z, false, 0) &&
            u.can_reach_tile(x, y, u.pos.z, false))
            break;
        x = u.pos.x, y = u.pos.y;
    }
    u.set_target_position(x, y, u.pos.z, 3, 2);
    for (unitst *other : world.units_active)
        if (other && other->id == u.bearer_id && u.bearer_id != -1) other->set_target_position(x, y, u.pos.z, 3, 2);
}

void drop_hauled_first(unitst &u)
{
    for (size_t i = 0; i < u.inventory.size(); ++i) {
        if (u.inventory[i]->mode != INVENTORY_HAULED) continue;
        if (u.inventory[i]->item) u.drop_inventory_entry((int32_t)i, true);
        return;
    }
}

} // namespace

unit_update_listsst &unit_update_lists()
{
    static unit_update_listsst lists;
    return lists;
}

void update_units(bool staged)
{
    // Each scan looks only at the units near it, and each unit after its
    // pets only at the owned units.
    const sight_grid_holdst near_units;
    const pet_owner_holdst owned_units;
    for (size_t i = world.units_active.size(); i-- > 0;)
        if (unitst *u = world.units_active[i]) count_down(*u);
    unit_update_listsst &lists = unit_update_lists();
    if (staged) staged_steps(lists);
    else serial_steps(lists);
}

bool unitst::has_active_action() const
{
    for (const unit_actionst *a : actions)
        if (a->kind >= 0 && a->kind <= 27 && a->kind != UNIT_ACTION_TALK) return true;
    return false;
}

namespace {

// The unit's step along its path, while the unit's own stepping is not yet
// queued as move actions, then its queued actions.
void step_and_act(unitst &u)
{
    if (!u.path_x.empty() && (u.flags1 & UNIT_FLAGS1_MAY_MOVE)) {
        u.advance_along_path(1);
        u.move_cooldown = std::max(1, u.roll_move_delay());
        u.flags1 &= ~UNIT_FLAGS1_MAY_MOVE;
    }
    u.advance_actions();
}

}  // namespace

void unitst::decide_and_act(unit_situationst &situation)
{
    crash_context_guard guard(crash_phase::unit, this);
    advance_emotional_state(situation);
    const bool over_limits = counters_over_limits();
    unit_behaviour_choicest choice;
    if (over_limits) {
        choose_restricted_behaviour(choice);
        if (choice.kind != BEHAVIOUR_NONE) {
            carry_out_behaviour(choice, situation);
            if (flags1 & UNIT_FLAGS1_INACTIVE) return;
        }
    } else {
        propose_brawl(choice, situation);
        if (choice.kind == BEHAVIOUR_NONE) {
            advance_group_orders(situation);
            choose_behaviour(choice, situation);
        }
        if (choice.kind != BEHAVIOUR_NONE) {
            carry_out_behaviour(choice, situation);
            if (flags1 & UNIT_FLAGS1_INACTIVE) return;
        }
    }

    if (hold_id != -1 || over_limits || (flags1 & UNIT_FLAGS1_RIDING) || (flags3 & UNIT_FLAGS3_ITEM_LINKED) ||
        carried_by_id != -1) {
        clear_path();
        if (over_limits)
            for (unit_actionst *a : actions) a->kind = UNIT_ACTION_NONE;
        step_and_act(*this);
        return;
    }
    if (has_active_action()) {
        step_and_act(*this);
        return;
    }
    align_goal_with_job(*this);
    if (path_goal.x != -30000 && (path_goal.x != pos.x || path_goal.y != pos.y || path_goal.z != pos.z)) {
        update_path();
        step_and_act(*this);
        return;
    }
    if (current_job) {
        unit_actionst *a = new_action();
        a->kind = UNIT_ACTION_JOB;
        a->data.job = {{pos.x, pos.y, pos.z}, (debug_megafast && is_player_civ_member()) ? 1 : 10};
        return;
    }
    clear_path();
}

namespace {

bool military_profession(int16_t profession) { return profession >= 75 && profession <= 97; }

// Who may be made a soldier: a unit that can learn, not in the special
// state, of a profession a soldier may come from.
bool may_take_military_profession(const unitst &u)
{
    if (u.undead_info || !u.can_learn()) return false;
    const int16_t p = u.profession;
    return (p >= 0 && p <= 73) || military_profession(p) || p == 102 || (p >= 111 && p <= 134);
}

// A citizen under a squad order, or holding a guard's post (occupation kinds
// 3 and 4), is a soldier; one off duty goes back to its civilian trade.
void update_squad_duty(unitst &u)
{
    if (!u.is_player_civ_member()) return;
    bool on_duty = u.get_current_squad_order() != nullptr;
    for (const occupationst *occupation : u.occupations)
        on_duty |= occupation && (occupation->type == 3 || occupation->type == 4);
    const bool soldier = military_profession(u.profession);
    if (on_duty && !soldier && may_take_military_profession(u)) u.apply_soldier_profession();
    else if (!on_duty && soldier) u.apply_civilian_profession();
}

// A unit whose followed unit is gone follows that unit's owner instead, or
// failing one, whomever the lost unit followed.
void update_followed_unit(unitst &u)
{
    if (u.follow_unit == -1) return;
    const unitst *lost = find_unit_by_id(world.units_all, u.follow_unit);
    if (lost && !(lost->flags1 & UNIT_FLAGS1_INACTIVE)) return;
    const int32_t owner_id = lost ? lost->relationship_ids[0] : -1;
    const unitst *owner = owner_id == -1 ? nullptr : find_unit_by_id(world.units_all, owner_id);
    if (owner && owner != &u) u.follow_unit = owner->id;
    else u.follow_unit = lost && lost->follow_unit != u.id ? lost->follow_unit : -1;
}

// A unit that no longer keeps a meeting (first flag word bit 11 clear, no
// requests to make or deliveries to hand over) but still counts its steps
// ends the pair it requested, else the last pair naming it, and starts from 0.
void reset_stale_meeting(unitst &u)
{
    if ((u.flags1 & UNIT_FLAGS1_VISITING_GROUP_C) || u.meeting_counter < 1 || !u.meeting_requests.empty() ||
        !delivery_requests_of(u).empty())
        return;
    meeting_pairst *requested = nullptr, *last = nullptr;
    for (meeting_pairst *pair : plotinfo.meeting.pairs) {
        if (pair->requester_id != u.id && pair->partner_id != u.id) continue;
        last = pair;
        if (!requested && pair->requester_id == u.id) requested = pair;
    }
    if (meeting_pairst *ended = requested ? requested : last) remove_meeting_pair(ended);
    u.meeting_counter = 0;
}

}  // namespace

void unitst::update_conditions()
{
    update_squad_duty(*this);
    update_followed_unit(*this);
    reset_stale_meeting(*this);
    const bool insane = mood >= 5 && mood <= 9;
    if (!insane && soldier_mood != 3 && soldier_mood != 4) return;
    if (current_job) {
        job_cancel_reasonst reason;
        reason.kind = unfit_reason(*this);
        cancel_job(false, 0, false, &reason);
    }
    drop_hauled_first(*this);
    if (mood == UNIT_MOOD_CATATONIC || soldier_mood == 3) {
        path_goal = {-30000, -30000, -30000};
        path_goal_kind = -1;
        path_x.clear();
        path_y.clear();
        path_z.clear();
    }
    if (mood == 5 || mood == 6 || mood == 8 || soldier_mood == 4) {
        const bool on_target = target_pos.x == pos.x && target_pos.y == pos.y && target_pos.z == pos.z;
        if (on_target || random_draw() < 21474837u) draw_wander_target(*this);
    }
    if (mood == UNIT_MOOD_INSANE && !inventory.empty() && random_draw() < 42949673u)
        drop_inventory_entry((int32_t)random_below((uint32_t)inventory.size()), true);
}

bool unitst::has_committed_activity() const
{
    if (!current_soul) return false;
    const bool young = profession == 103 || profession == 104;
    for (int32_t id : activities) {
        const activity_entryst *entry = find_activity(id);
        if (!entry) continue;
        switch (entry->type) {
        case 9:
            // A visitor's research is pressing while its plan still asks for study.
            if (const unit_visit_recordst *plan = visit_record_of(*this)) {
                if (visit_agenda_wants(*plan, {VISIT_STEP_STUDY})) return true;
                break;
            }
            if (has_library_research_goal(*this)) return true;
            if (!young && badly_unmet(*this, {6, 28})) return true;
            break;
        case 11:
            if (!young && badly_unmet(*this, {6, 28})) return true;
            break;
        case 8:
            if (!young && badly_unmet(*this, {0, 4, 5, 29})) return true;
            break;
        case 7:
            if (!young && badly_unmet(*this, {2})) return true;
            break;
        default:
            break;
        }
    }
    for (int32_t id : activity_ids_b) {
        const activity_entryst *entry = find_activity(id);
        if (entry && entry->type == 10) return true;
    }
    return false;
}

void unitst::leave_all_activities()
{
    for (int32_t id : activities) leave_activity(*this, id);
    activities.clear();
    for (int32_t id : activity_ids_b) leave_activity(*this, id);
    activity_ids_b.clear();
}

void leave_occupation_activities(unitst &u)
{
    for (size_t i = u.activity_ids_b.size(); i-- > 0;) {
        const activity_entryst *entry = find_activity(u.activity_ids_b[i]);
        if (!entry || entry->type != ACTIVITY_KIND_OCCUPATION) continue;
        leave_activity(u, u.activity_ids_b[i]);
        u.activity_ids_b.erase(u.activity_ids_b.begin() + std::ptrdiff_t(i));
    }
}

int32_t work_noise_radius(int16_t t)
{
    auto in = [t](int16_t a, int16_t b) { return t >= a && t <= b; };
    if (t == 66 || t == 88 || t == 137 || t == 138) return 16;
    if (in(5, 11) || t == 13 || t == 200 || t == 247) return 8;
    if (in(0, 4) || t == 33 || t == 52 || in(67, 87) || in(89, 91) || in(94, 106) || in(108, 113) ||
        in(116, 134) || t == 139 || t == 140 || t == 145 || t == 152 || t == 153 || t == 184 || t == 185 ||
        t == 193 || t == 194 || t == 198 || t == 199 || in(201, 205) || in(209, 213) || t == 216 || t == 224 ||
        t == 225 || in(230, 237) || t == 245)
        return 4;
    if (t == 49 || t == 92 || t == 93 || t == 114 || t == 115 || t == 135 || t == 136 || in(141, 144) ||
        in(149, 151) || in(186, 192) || t == 243 || t == 244 || t == 246)
        return 2;
    return 0;
}

void make_work_noise(int16_t x, int16_t y, int16_t z, int16_t job_type)
{
    const int32_t r = work_noise_radius(job_type);
    if (r == 0) return;
    for (unitst *u : world.units_active) {
        if (!u || (u->flags1 & UNIT_FLAGS1_INACTIVE)) continue;
        jobst *job = u->current_job;
        if (!job || job->job_type != JOB_SLEEP || job->completion_timer < 0) continue;
        if (u->pos.x != u->path_goal.x || u->pos.y != u->path_goal.y || u->pos.z != u->path_goal.z) continue;
        const float dx = float(u->pos.x - x), dy = float(u->pos.y - y), dz = float(u->pos.z - z);
        const int32_t d = (int32_t)std::sqrt(dx * dx + dy * dy + dz * dz);
        const uint32_t both = JOB_FLAG_SLEEP_DISTURBED_LIGHT | JOB_FLAG_SLEEP_DISTURBED_HEAVY;
        if (d <= r / 4) {
            job->flags |= both;
        } else if (d <= r / 2) {
            if ((job->flags & both) != both) {
                job->flags |= JOB_FLAG_SLEEP_DISTURBED_HEAVY;
                job->flags &= ~JOB_FLAG_SLEEP_DISTURBED_LIGHT;
            }
        } else if (d <= r) {
            if (!(job->flags & both)) job->flags |= JOB_FLAG_SLEEP_DISTURBED_LIGHT;
        }
    }
    // The noise also reaches a random spot within the radius and stirs the
    // wildlife of the map feature there.
    const uint32_t span = 2147483647u / uint32_t(2 * r + 1) + 1;
    const int32_t nx = x - r + int32_t(random_draw() / span);
    const int32_t ny = y - r + int32_t(random_draw() / span);
    if (nx < 0 || ny < 0 || !world.tile_in_map(int16_t(nx), int16_t(ny), z)) return;
    if (feature_initst *feature = find_feature_at(world, int16_t(nx), int16_t(ny), z)) feature->raise_irritation(r);
}

int16_t compute_distance_3d(int16_t dx, int16_t dy, int16_t dz)
{
    const int32_t sum = int32_t(dx) * dx + int32_t(dy) * dy;
    return (int16_t)((int32_t)std::sqrt((float)sum) + std::abs((int32_t)dz));
}

bool tiletype_is_natural_wall_or_pillar(uint16_t t)
{
    if (t == 215 || t == 327 || t == 331 || t == 360 || t == 436 || tiletype_is_column_class(t) ||
        (t >= 79 && t <= 83))
        return true;
    if (!tiletype_is_wall(t)) return t == 261;
    return !(t >= 491 && t <= 510);
}

int32_t *unitst::adjust_status_counter(int16_t kind, int32_t delta, int32_t maximum, bool only_existing)
{
    if (int32_t *value = get_status_counter(kind)) {
        // Added wide: a delta near the limits would overflow a 32-bit sum.
        *value = (int32_t)std::clamp<int64_t>(int64_t(*value) + delta, 0, std::max<int64_t>(maximum, 0));
        return value;
    }
    if (only_existing) return nullptr;
    return &set_status_counter(kind, std::min(maximum, std::max(delta, 0)));
}
