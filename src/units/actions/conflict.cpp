// Conflict levels between units, and standing down from and taking up fights.

#include "units/actions/conflict.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/line_of_sight.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

constexpr int32_t GAMETYPE_ARENA_B = 5;
constexpr uint32_t UNIT_FLAGS1_ACTIVE_ANYWAY = 1u << 10;
// This figure only sets how much room record_conflict_incident reserves for its witness list. It
// caps nothing: a larger crowd makes the vector grow, and every unit that passes the tests is
// kept.
constexpr int32_t MAX_CONFLICT_WITNESSES = 100;

bool is_arena_game() { return gametype == GAMETYPE_ARENA || gametype == GAMETYPE_ARENA_B; }

bool on_side(const conflict_sidest &side, const unitst &u) { return side.holds(u.hist_figure_id, u.id); }

// A null entry or an event of another type answers false. The callers in this file cast to
// activity_event_conflictst only after this test or the same type check, so the static_cast relies
// on it.
bool event_is_open_conflict(const activity_eventst *e)
{
    return e && e->get_type() == ACTIVITY_EVENT_CONFLICT && !(e->flags & ACTIVITY_EVENT_FINISHED);
}

// One match found by for_each_side_pair, kept in the order of its arguments: side_a holds A and
// side_b holds B, which matters because levels are stored per direction. The pointers lead into
// the world's activities and own nothing.
struct side_pairst {
    activity_entryst *activity = nullptr;
    activity_event_conflictst *event = nullptr;
    conflict_sidest *side_a = nullptr;
    conflict_sidest *side_b = nullptr;
};

// The sides of A and B in one event, when both are there and apart.
bool sides_in_event(activity_event_conflictst &event, const unitst &a, const unitst &b, side_pairst &out)
{
    conflict_sidest *sa = nullptr, *sb = nullptr;
    for (conflict_sidest *side : event.sides) {
        if (on_side(*side, a)) {
            // Sharing a side with B settles the event at once, even if another side also holds B.
            // The walk otherwise goes through all the sides, and the last side that holds a unit
            // is the one reported.
            if (on_side(*side, b)) return false;
            sa = side;
        } else if (on_side(*side, b)) {
            sb = side;
        }
    }
    if (!sa || !sb) return false;
    out.event = &event;
    out.side_a = sa;
    out.side_b = sb;
    return true;
}

// Walks A's conflict activities in list order; `visit` answers true to stop.
template <class F> bool for_each_side_pair(const unitst &a, const unitst &b, F &&visit)
{
    // Only A's own list is searched, so the result depends on A carrying the activity id;
    // join_side keeps that true for units it puts on a side. B is looked for in the sides alone.
    for (int32_t activity_id : a.activities) {
        if (activity_id == -1) continue;
        const int32_t at = id_vector_search(world.activities, activity_id);
        // An id that the world's list does not hold is passed over, so a leftover id in the unit's
        // list does no harm.
        if (at < 0) continue;
        activity_entryst *activity = world.activities[size_t(at)];
        if (activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *e : activity->events) {
            if (!event_is_open_conflict(e)) continue;
            side_pairst pair;
            if (!sides_in_event(*static_cast<activity_event_conflictst *>(e), a, b, pair)) continue;
            pair.activity = activity;
            // A visitor that answers false moves the walk on to A's next activity, not to the next
            // event of this one. Events where the two are not opposed do not use up the activity's
            // single pair.
            if (visit(pair)) return true;
            break;  // one pair of sides per activity
        }
    }
    return false;
}

// The activity is filed in the world's list before it is returned, and it holds the event from
// then on. The event starts with no sides, so the caller must add them and put the units on them.
activity_entryst *new_conflict_activity(activity_event_conflictst *&event)
{
    auto *activity = new activity_entryst();
    activity->id = next_activity_global_id++;
    activity->type = ACTIVITY_KIND_CONFLICT;
    // The list has to stay ordered by id, because id_vector_search is how the rest of this file
    // gets from a unit's activity ids to the activities.
    id_vector_insert(activity, world.activities);
    event = new activity_event_conflictst();
    event->event_id = activity->next_event_id++;
    event->activity_id = activity->id;
    activity->events.push_back(event);
    return activity;
}

// Links both ways: the activity goes into the unit's list, where searches start, and the unit's
// ids go into the side, where they end. Leaving out either half would hide the fight from
// for_each_side_pair and is_in_conflict. Each insert is a unique one, so joining again changes
// nothing.
void join_side(unitst &u, activity_entryst &activity, conflict_sidest &side)
{
    add_unique_to_binary_vector(activity.id, u.activities);
    // A unit without a historical figure is filed by its unit id alone, which keeps -1 out of a
    // list that yield_in_conflicts reads as real figures.
    if (u.hist_figure_id != -1) add_unique_to_binary_vector(u.hist_figure_id, side.figure_ids);
    add_unique_to_binary_vector(u.id, side.unit_ids);
}

// Sets a floor for one direction, from this side toward the other, and never lowers it. With 3 on
// record, a call with 5 stores 5 and a call with 2 leaves 3. The changed flag is only ever set,
// not cleared, so one variable can gather the outcome of several calls.
void raise_opponent(conflict_sidest &side, int32_t other_id, int32_t level, bool &changed)
{
    if (conflict_opponentst *o = side.find_opponent(other_id)) {
        if (o->level < level) {
            o->level = level;
            changed = true;
        }
        return;
    }
    auto *o = new conflict_opponentst{other_id, level};
    // The new entry goes in front of the first one with an equal or higher side_id, which keeps
    // the opponents in ascending order for the next binary search.
    auto at = std::lower_bound(side.opponents.begin(), side.opponents.end(), other_id,
                               [](const conflict_opponentst *x, int32_t id) { return x->side_id < id; });
    side.opponents.insert(at, o);
    changed = true;
}

// The arena keeps its fighters in one shared conflict: the first open conflict event in the world
// is used, and a new activity is made only when there is none. Levels come from
// world.arena_conflict_level, not from the level the caller asked for.
void start_arena_conflict(unitst &a, unitst &b)
{
    activity_entryst *activity = nullptr;
    activity_event_conflictst *event = nullptr;
    for (activity_entryst *candidate : world.activities) {
        if (candidate->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *e : candidate->events)
            if (event_is_open_conflict(e)) {
                event = static_cast<activity_event_conflictst *>(e);
                break;
            }
        if (event) {
            activity = candidate;
            break;
        }
    }
    if (!activity) activity = new_conflict_activity(event);
    // The units are placed one after the other, so B sees the side just made for A. With A on team
    // 1, B on team 2 and an empty event, A's side starts without opponents, and B's turn then
    // writes the level in both directions.
    for (unitst *u : {&a, &b}) {
        bool present = false;
        for (const conflict_sidest *side : event->sides)
            if (get_index_in_binary_vector(u->id, side->unit_ids) >= 0) present = true;
        if (present) continue;
        bool taken = false;
        // Team 0 means no team, so such a unit skips the search and gets a side of its own.
        // Otherwise a side belongs to the team if at least one of its listed units can still be
        // found and has the same team number.
        if (u->arena_team != 0) {
            for (conflict_sidest *side : event->sides) {
                const bool team_side = std::any_of(side->unit_ids.begin(), side->unit_ids.end(), [&](int32_t id) {
                    const unitst *m = find_unit_by_id(world.units_all, id);
                    return m && m->arena_team == u->arena_team;
                });
                if (!team_side) continue;
                join_side(*u, *activity, *side);
                taken = true;
            }
        }
        if (taken) continue;
        conflict_sidest *side = event->add_side();
        // raise_opponent needs a flag to write to, but the arena path records no incidents, so the
        // answer is dropped.
        bool unused = false;
        for (conflict_sidest *other : event->sides) {
            if (other == side) continue;
            raise_opponent(*other, side->id, world.arena_conflict_level, unused);
            raise_opponent(*side, other->id, world.arena_conflict_level, unused);
        }
        join_side(*u, *activity, *side);
    }
}

// The introduction topics of adventure play hold every fight back.
bool introduction_help_showing()
{
    const help_popupst &help = game.main_interface.help_popup;
    return help.open && !(help.flags & 2u) && help.topic >= 48 && help.topic <= 51;
}

// Brings in those who fight alongside the leader. Units under the leader's army controller join
// it, and when a citizen faces a unit that has a controller, the player's active civ members join
// as well. A citizen against a unit with controller -1 therefore draws in no other citizens, while
// one against controller 7 draws in all active ones.
void gather_group(unitst &leader, unitst &other, bool leader_citizen, activity_entryst &activity,
                  conflict_sidest &side)
{
    for (unitst *u : world.units_active) {
        if ((u->flags1 & UNIT_FLAGS1_INACTIVE) && !(u->flags1 & UNIT_FLAGS1_ACTIVE_ANYWAY)) continue;
        const bool same_army = leader.army_controller_id != -1 && u->army_controller_id == leader.army_controller_id;
        const bool citizen_side = leader_citizen && other.army_controller_id != -1 && u->is_player_civ_member();
        if (same_army || citizen_side) join_side(*u, activity, side);
    }
}

void record_conflict_incident(unitst &a, unitst &b, int32_t activity_id, int32_t level, bool is_new)
{
    std::vector<unitst *> witnesses;
    witnesses.reserve(MAX_CONFLICT_WITNESSES);
    for (unitst *u : world.units_active) {
        if (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE | UNIT_FLAGS1_CAGED)) continue;
        if (u->unconscious > 0 || !u->can_learn()) continue;
        // Sight is tested to A's tile only; whether the unit can see B plays no part.
        if (!has_line_of_sight(world, u->pos.x, u->pos.y, u->pos.z, a.pos.x, a.pos.y, a.pos.z, 1)) continue;
        witnesses.push_back(u);
    }
    incidentst *incident = incidentst_create();
    incident->type = is_new ? INCIDENT_TYPE_CONFLICT : INCIDENT_TYPE_CONFLICT_LEVEL;
    // An x of -30000 means that B has no place, and the incident then keeps its default position.
    // Otherwise local tiles become world tiles, with 48 to a region step: region_x 3 and x 10 give
    // 154. The z offset is added unscaled.
    if (b.pos.x != -30000) {
        incident->x = b.pos.x + world.region_x * 48;
        incident->y = b.pos.y + world.region_y * 48;
        incident->z = b.pos.z + world.region_z;
    }
    incident->activity_id = activity_id;
    incident->conflict_level = level;
    // The order carries meaning: slot 0 is B, who was acted on, and slot 1 is A, who acted.
    incident->participants[0].unit_id = b.id;
    incident->participants[0].figure = b.hist_figure_id;
    incident->participants[1].unit_id = a.id;
    incident->participants[1].figure = a.hist_figure_id;
    for (const unitst *w : witnesses) incident->witnesses.push_back(w->id);
    incident->year = year;
    incident->tick = season_count;
    // This second loop runs once the place, the participants, the time and the full witness list
    // are set, so that each reaction is handed a filled-in incident. The discovery date is written
    // only here, so an unseen conflict gets none from this function.
    for (unitst *w : witnesses) {
        auto *report = new incident_reportst();
        report->incident_id = incident->id;
        report->year = year;
        report->tick = season_count;
        incident->discovered_year = year;
        incident->discovered_tick = season_count;
        w->add_event_to_knowledge(report);
        w->react_to_event_record(*incident, 0);
    }
}

}  // namespace

const char *conflict_level_word(int32_t level)
{
    static const char *const words[] = {"Encounter", "Horseplay", "Training", "Brawl",
                                        "Non-lethal", "Lethal",   "No Quarter"};
    return level >= 0 && level <= 6 ? words[level] : "";
}

int32_t find_opposing_conflict_activity(const unitst &a, const unitst &b)
{
    int32_t found = -1;
    for_each_side_pair(a, b, [&](const side_pairst &pair) {
        found = pair.activity->id;
        return true;
    });
    return found;
}

activity_event_conflictst *find_opposing_conflict_event(const unitst &a, const unitst &b)
{
    activity_event_conflictst *found = nullptr;
    for_each_side_pair(a, b, [&](const side_pairst &pair) {
        found = pair.event;
        return true;
    });
    return found;
}

int32_t get_conflict_level(const unitst &a, const unitst &b)
{
    int32_t level = -1;
    for_each_side_pair(a, b, [&](const side_pairst &pair) {
        const conflict_opponentst *o = pair.side_a->find_opponent(pair.side_b->id);
        // Opposed sides with no level on record toward B's side do not end the search; a later
        // activity of A's may still give one.
        if (!o) return false;
        level = o->level;
        return true;
    });
    return level;
}

// Finds or makes the shared event, fills both sides, then raises the level in both directions. The
// sides must exist before raise_opponent is called, since opponents are recorded by side id.
// Outside the arena, a repeated call for the same pair reuses their open event, so a long fight
// stays one activity.
void start_conflict_between(unitst *a, unitst *b, int32_t level)
{
    if (!a || !b) return;
    if (is_arena_game()) {
        start_arena_conflict(*a, *b);
        return;
    }
    // This comes after the arena branch, so arena fights start whatever help is on display.
    if (introduction_help_showing()) return;
    side_pairst pair;
    const bool existing = for_each_side_pair(*a, *b, [&](const side_pairst &found) {
        pair = found;
        return true;
    });
    if (!existing) {
        pair.activity = new_conflict_activity(pair.event);
        pair.side_a = pair.event->add_side();
        pair.side_b = pair.event->add_side();
    }
    // Citizenship counts only in keepstead mode; in other modes both flags are false and
    // gather_group goes by army controller alone.
    const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
    const bool a_citizen = keepstead && a->is_player_civ_member();
    const bool b_citizen = keepstead && b->is_player_civ_member();
    // Joining and gathering are repeated for an existing conflict too. Units that became active
    // since the last call are drawn in this way, and those already listed are not doubled.
    join_side(*a, *pair.activity, *pair.side_a);
    gather_group(*a, *b, a_citizen, *pair.activity, *pair.side_a);
    join_side(*b, *pair.activity, *pair.side_b);
    gather_group(*b, *a, b_citizen, *pair.activity, *pair.side_b);
    // A new conflict counts as a change from the start. For an old one the flag turns true only if
    // a direction really rises: a fight at 3 struck again at 3 records nothing, while a blow at 5
    // records one incident of the level kind.
    bool changed = !existing;
    raise_opponent(*pair.side_a, pair.side_b->id, level, changed);
    raise_opponent(*pair.side_b, pair.side_a->id, level, changed);
    if (gamemode == GAMEMODE_ADVENTURE && changed)
        record_conflict_incident(*a, *b, pair.activity->id, level, !existing);
}

// ---- standing down and fighting on ------------------------------------------

namespace {

// Each conflict activity's first open event in which the unit has a side,
// with that side.
template <class F> void for_each_own_side(const unitst &u, F &&visit)
{
    // This walk covers the world's whole list instead of the unit's own activity ids, so it does
    // not depend on the unit's list being complete.
    for (activity_entryst *activity : world.activities) {
        if (activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *e : activity->events) {
            if (!event_is_open_conflict(e)) continue;
            auto *event = static_cast<activity_event_conflictst *>(e);
            conflict_sidest *own = nullptr;
            for (conflict_sidest *side : event->sides)
                if (side->id != -1 && on_side(*side, u)) {
                    own = side;
                    break;
                }
            if (!own) continue;
            visit(*event, *own);
            break;
        }
    }
}

histfig_relationshipst *relationship_toward(history_figurest &from, int32_t to_id, bool create)
{
    return from.get_relationship(to_id, create);
}

}  // namespace

void unitst::yield_in_conflicts()
{
    // Attacks are turned into empty actions in place. Nothing is erased, so the loop over the list
    // stays valid.
    for (unit_actionst *a : actions)
        if (a->kind == UNIT_ACTION_ATTACK) a->kind = UNIT_ACTION_NONE;
    history_figurest *self = get_historical_figure();
    // The rest works on relationships between historical figures, so for a unit without one,
    // yielding ends with dropping its attacks. The conflict itself stays open and its levels stay
    // as they are in either case.
    if (!self) return;
    const bool adventure = gamemode == GAMEMODE_ADVENTURE;
    const int32_t adventurer_figure = adventure && world.adventurer ? world.adventurer->hist_figure_id : -1;
    for_each_own_side(*this, [&](activity_event_conflictst &event, conflict_sidest &own) {
        for (conflict_sidest *side : event.sides) {
            // Only sides that hold a level toward the unit's own side count as its opponents;
            // bystanding sides in the same event are left alone.
            if (!side->find_opponent(own.id)) continue;
            for (int32_t figure_id : side->figure_ids) {
                history_figurest *other = world.history.find_figure(figure_id);
                if (!other) continue;
                // A missing relationship is asked to be created only toward the adventurer; for
                // others only one that is there is changed. From any fear of -100 or more, adding
                // 200 and capping at 100 gives exactly 100.
                if (histfig_relationshipst *r = relationship_toward(*self, figure_id, figure_id == adventurer_figure))
                    r->fear = std::min(r->fear + 200, 100);
                // The opposite direction: each opponent fears the yielding unit 50 less and
                // respects it 25 less, with -100 as the floor, so a fear of -80 ends at -100. The
                // second test keeps a figure id of -1 from passing as the adventurer.
                if (histfig_relationshipst *r =
                        relationship_toward(*other, self->global_id, self->global_id == adventurer_figure && adventurer_figure != -1)) {
                    r->fear = std::max(r->fear - 50, -100);
                    r->respect = std::max(r->respect - 25, -100);
                }
            }
        }
    });
}

void unitst::resume_fighting()
{
    if (is_arena_game()) return;
    for_each_own_side(*this, [&](activity_event_conflictst &event, conflict_sidest &own) {
        // Raises 5 to 6 in both directions, from the unit's side toward its opponents and from
        // them toward it. Lower levels stay, and so do the levels that two other sides hold toward
        // each other.
        for (conflict_sidest *side : event.sides)
            for (conflict_opponentst *o : side->opponents)
                if ((side == &own || o->side_id == own.id) && o->level == 5) o->level = 6;
    });
}

bool unitst::is_in_conflict() const
{
    // Every side a unit is put on enters the activity in the unit's own list,
    // so that list holds all its conflicts and the world's need not be walked.
    for (int32_t activity_id : activities) {
        const int32_t at = id_vector_search(world.activities, activity_id);
        if (at < 0) continue;
        const activity_entryst *activity = world.activities[size_t(at)];
        if (activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (const activity_eventst *e : activity->events) {
            if (!event_is_open_conflict(e)) continue;
            for (const conflict_sidest *side : static_cast<const activity_event_conflictst *>(e)->sides)
                if (on_side(*side, *this)) return true;
        }
    }
    return false;
}

// Unlike resume_fighting, this goes through the unit's own activity list and raises only what its
// side holds toward others, not what they hold toward it. It also has no arena exception.
void unitst::escalate_conflicts()
{
    for (int32_t activity_id : activities) {
        const int32_t at = id_vector_search(world.activities, activity_id);
        if (at < 0) continue;
        activity_entryst *activity = world.activities[size_t(at)];
        if (activity->type != ACTIVITY_KIND_CONFLICT) continue;
        for (activity_eventst *e : activity->events) {
            // Only the event type is tested here, so finished conflict events are raised as well
            // as open ones.
            if (e->get_type() != ACTIVITY_EVENT_CONFLICT) continue;
            for (conflict_sidest *side : static_cast<activity_event_conflictst *>(e)->sides) {
                if (!side || !side->holds(hist_figure_id, id)) continue;
                for (conflict_opponentst *o : side->opponents)
                    if (o && o->level == 5) o->level = 6;
            }
        }
    }
}
