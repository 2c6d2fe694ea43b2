// The routine's training of a squad: duties, the session and the combat
// training the soldiers are handed to.
#include "units/activity_squad_training.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/activity.h"
#include "units/activity_training_events.h"
#include "units/combat/squad_training.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Turns a squad's monthly schedule into running training. Once a day the squad's positions are
// given to the month's order lines, and the soldiers on train lines become members of one session;
// at set ticks the soldiers gathered in that session are handed to a combat training beneath it,
// whose leader then splits them into demonstrations, sparring and drills. These events share one
// activity entry, and each squad position records its activity and event at three levels. The
// level 0 record is how later steps find the entry again, so duties must have set up the session
// before a hand-over can do anything.
constexpr int32_t ZONE_KIND_ARCHERY_RANGE = 94, ZONE_KIND_BARRACKS = 95;
constexpr int32_t HUNGER_STARVING = 75000, THIRST_DEHYDRATED = 50000, SLEEP_DROWSY = 57600, SLEEP_AT_NEED = 150000;
constexpr int16_t SLEEP_MODE_AT_NEED = 2;
// The bonus is ten times the base of 1000000 that freshness starts from, so a fresh soldier named
// by the line outranks one without the bonus. The other three values are the upper limits,
// exclusive, for counting as fresh.
constexpr int32_t FRESH_BONUS = 10000000, FRESH_HUNGER = 37500, FRESH_THIRST = 18750, FRESH_SLEEP = 43200;
constexpr int32_t TICKS_PER_MONTH = TICKS_PER_DAY * DAYS_PER_MONTH;
// The hand-over falls on ticks 70, 220, 370 and so on, since the tick count is taken modulo 150
// and compared with 70.
constexpr int32_t COMBAT_TRAINING_EVERY = 150, COMBAT_TRAINING_AT = 70;
constexpr int16_t ROLL_LEADERSHIP = 23;
constexpr int16_t SKILL_ORGANIZING = 74, SKILL_FIGHTING = 97;
constexpr int32_t FACET_EXCITEMENT_SEEKING = 46;
constexpr int32_t GOOD_ROLL = 300;
// The order in which the lesson categories look for a demonstration:
// dodging, the unarmed strikes, fighting, archery and wrestling, then the
// weapons, armour, odd objects and throwing.
constexpr int32_t DEMONSTRATION_ORDER[TRAINING_SKILL_COUNT] = {6,  4,  5,  3,  0,  1,  2,  8,  9,  10, 11,
                                                               12, 13, 14, 15, 16, 17, 18, 19, 20, 7,  21};

// Gives null for a missing position, a vacant one and an occupant whose unit is not found, so
// callers need a single test.
unitst *occupant_unit(const squad_positionst *position)
{
    return position && position->occupant != -1 ? get_unit_by_figure_id(world.units_all, position->occupant) : nullptr;
}

// The lowest of the three timers decides, and a higher result is better: hunger 40000, thirst 2000
// and sleepiness 30000 give 998000.
int32_t freshness(const unitst &u) { return 1000000 - std::min({u.hunger_timer, u.thirst_timer, u.sleepiness_timer}); }

// Takes a raw assignment cell: -1 for no duty and an index past the month's lines both answer
// false.
bool is_train_line(const squad_schedule_entryst &month, int32_t line)
{
    if (line < 0 || size_t(line) >= month.orders.size()) return false;
    const squad_schedule_orderst *l = month.orders[size_t(line)];
    return l && l->order && l->order->get_type() == SQUAD_ORDER_TRAIN;
}

// Named positions take precedence over the minimum: with three positions ticked and a min_count of
// 5 the target is 3, and with none ticked it is 5.
int32_t line_target(const squad_schedule_orderst &line)
{
    const int32_t bits = int32_t(std::count(line.positions.begin(), line.positions.end(), true));
    return bits > 0 ? bits : line.min_count;
}

bool line_wants(const squad_schedule_orderst &line, int32_t position)
{
    // The line's list of ticks may be shorter than the squad; positions past its end are simply
    // not named.
    return position >= 0 && size_t(position) < line.positions.size() && line.positions[size_t(position)];
}

// Grows the month's cells up to the position, filling gaps with -1. Each cell is its own heap
// integer held by pointer, so a returned reference stays valid when the vector grows later.
int32_t &cell_of(squad_schedule_entryst &month, size_t position)
{
    while (month.assignments.size() <= position) month.assignments.push_back(new int32_t(-1));
    if (!month.assignments[position]) month.assignments[position] = new int32_t(-1);
    return *month.assignments[position];
}

building_civzonest *barracks_of(const squadst &squad)
{
    std::vector<squad_roomst> rooms;
    list_squad_rooms(squad.id, rooms);
    // Searches from the last room back, so among several training barracks the one listed last is
    // returned.
    for (size_t i = rooms.size(); i-- > 0;) {
        if (!(rooms[i].flags & SQUAD_ROOM_TRAINING)) continue;
        auto *zone = dynamic_cast<building_civzonest *>(find_building(rooms[i].building_id));
        if (zone && zone->type == ZONE_KIND_BARRACKS) return zone;
    }
    return nullptr;
}

// The cast is unchecked: the caller must pair the type number with the matching event class, or
// pass the base class. Searching from the back returns the latest unfinished event of that type.
template <class Event>
Event *last_live_event(activity_entryst &entry, int32_t type)
{
    for (size_t i = entry.events.size(); i-- > 0;) {
        activity_eventst *e = entry.events[i];
        if (e && e->get_type() == type && !(e->flags & ACTIVITY_EVENT_FINISHED)) return static_cast<Event *>(e);
    }
    return nullptr;
}

// Puts the soldiers into the event and records it in their positions at the
// level (0 the session, 1 the combat training, 2 a lesson).
void record_in_positions(activity_eventst &event, const activity_participantsst &p, int32_t level)
{
    for (int32_t unit_id : p.unit_ids) {
        const unitst *u = find_unit_by_id(world.units_all, unit_id);
        // A participant whose unit is gone or who holds no squad position is skipped; it stays in
        // the event but has no record here.
        squad_positionst *slot = u ? find_squad_position(u->squad_id, u->squad_position) : nullptr;
        if (!slot) continue;
        slot->activity_ids[level] = event.activity_id;
        slot->event_ids[level] = event.event_id;
    }
}

void set_session_members(activity_eventst &session, const std::vector<int32_t> &figures)
{
    // The session must have a participants record, and `figures` must be sorted because membership
    // is tested by binary search. Removal runs from the back so that erasing an entry does not
    // shift those still to be checked.
    activity_participantsst &p = *session.get_participants();
    for (size_t i = p.figure_ids.size(); i-- > 0;)
        if (!std::binary_search(figures.begin(), figures.end(), p.figure_ids[i]))
            remove_activity_participant(p, p.figure_ids[i]);
    for (int32_t figure : figures)
        if (const unitst *u = get_unit_by_figure_id(world.units_all, figure))
            add_activity_participant(p, figure, u->id);
    record_in_positions(session, p, 0);
}

bool may_lead(const unitst &u) { return !(u.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED)); }

bool zone_holds_unit(const building_civzonest &zone, const unitst &u)
{
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(u, x, y, z);
    return x != -30000 && get_map_tile_byte(zone, x, y, z);
}

// Relies on each list being sorted by unit id. Taking the soldier out of all of them at once is
// what keeps it from being picked for a second lesson in the same division.
void erase_from_lists(training_lists &lists, int32_t unit_id)
{
    for (auto &list : lists) {
        const auto at = std::lower_bound(list.begin(), list.end(), unit_id);
        if (at != list.end() && *at == unit_id) list.erase(at);
    }
}

// The fighting skill a sparring partner needs, by the excitement the soldier
// seeks: a keen one spars with anyone.
int32_t sparring_threshold(const unitst *u)
{
    // A unit that is missing or has no soul gets the same middle threshold as a facet between 40
    // and 60. For comparison, a facet of 80 gives 1 and one of 5 gives 6.
    if (!u || !u->current_soul) return 3;
    const int32_t v = u->current_soul->personality.facets[FACET_EXCITEMENT_SEEKING];
    if (v >= 91) return 0;
    if (v >= 76) return 1;
    if (v >= 61) return 2;
    if (v >= 40) return 3;
    if (v >= 25) return 4;
    if (v >= 10) return 5;
    return 6;
}

}  // namespace

activity_entryst *squad_training_activity(const squadst &squad)
{
    // The first position whose level 0 record leads to a training with an unfinished session
    // settles it. An entry whose session has finished is passed over, so callers then treat the
    // squad as not training.
    for (const squad_positionst *slot : squad.positions) {
        if (!slot || slot->activity_ids[0] == -1) continue;
        activity_entryst *entry = find_in_id_vector(world.activities, slot->activity_ids[0]);
        if (entry && entry->type == ACTIVITY_KIND_SQUAD_TRAINING &&
            last_live_event<activity_eventst>(*entry, ACTIVITY_EVENT_TRAINING_SESSION))
            return entry;
    }
    return nullptr;
}

void end_squad_training(squadst &squad)
{
    // The entry must be fetched before the positions are cleared, because the lookup goes through
    // their level 0 records.
    activity_entryst *entry = squad_training_activity(squad);
    if (!entry) return;
    for (size_t i = entry->events.size(); i-- > 0;)
        if (entry->events[i]) dismiss_activity_event(*entry->events[i], false);
    for (squad_positionst *slot : squad.positions)
        if (slot)
            for (int32_t level = 0; level < 3; ++level)
                if (slot->activity_ids[level] == entry->id) slot->activity_ids[level] = slot->event_ids[level] = -1;
}

// Works in three stages: sort the positions into unfit, free and already assigned; fill the lines
// that are short; then bring the session's members into line with the result. Months run from 0 to
// 11 and others are refused. With `reset` the old assignments are dropped first, otherwise
// soldiers keep their lines where they can.
void assign_month_duties(squadst &squad, int32_t month_index, bool reset)
{
    if (squad.cur_routine < 0 || size_t(squad.cur_routine) >= squad.schedules.size()) return;
    squad_schedule_blockst *block = squad.schedules[size_t(squad.cur_routine)];
    if (!block || month_index < 0 || month_index > 11) return;
    squad_schedule_entryst &month = (*block)[size_t(month_index)];
    if (reset)
        for (int32_t *cell : month.assignments)
            if (cell) *cell = -1;
    // A month without lines, or a squad with orders of its own, has no routine to follow, so
    // running training ends before positions are looked at.
    if (month.orders.empty() || !squad.orders.empty()) {
        end_squad_training(squad);
        return;
    }

    const size_t lines = month.orders.size();
    std::vector<int32_t> count(lines, 0);
    std::vector<int32_t> free_list, assigned;  // position indices, highest first
    for (size_t p = squad.positions.size(); p-- > 0;) {
        squad_positionst *slot = squad.positions[p];
        unitst *u = occupant_unit(slot);
        if (u) {
            // Fills in a missing link from the soldier back to its squad; record_in_positions
            // finds the position through these two fields.
            if (u->squad_id == -1) u->squad_id = squad.id;
            if (u->squad_position == -1) u->squad_position = int32_t(p);
        }
        const int32_t sleep_limit = month.sleep_mode == SLEEP_MODE_AT_NEED ? SLEEP_AT_NEED : SLEEP_DROWSY;
        int32_t &cell = cell_of(month, p);
        // An unfit soldier loses its line and enters neither list, so it cannot be drawn on below.
        // Reaching a limit exactly is enough, and orders given to the position itself also take it
        // out of the routine.
        if (!u || (u->flags1 & UNIT_FLAGS1_INACTIVE) || u->hunger_timer >= HUNGER_STARVING ||
            u->thirst_timer >= THIRST_DEHYDRATED || u->sleepiness_timer >= sleep_limit || !slot->orders.empty()) {
            cell = -1;
            continue;
        }
        // An index left from a time when the month had more lines is treated as no assignment.
        if (cell != -1 && (cell < 0 || size_t(cell) >= lines)) cell = -1;
        if (cell == -1) {
            free_list.push_back(int32_t(p));
        } else {
            ++count[size_t(cell)];
            assigned.push_back(int32_t(p));
        }
    }

    // Each pass gives a short line at most one soldier, so lines fill side by side. With targets
    // of 3 and 1 and three free soldiers, the first pass gives one to each and the second gives
    // the last to the first line. The loop ends because each move shrinks one of the two lists,
    // and a pass without a move stops it.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < lines; ++i) {
            const squad_schedule_orderst *line = month.orders[i];
            if (!line || count[i] >= line_target(*line)) continue;
            if (free_list.empty()) {
                int32_t best = -1, best_rank = 0;
                for (size_t k = assigned.size(); k-- > 0;) {
                    const int32_t p = assigned[k];
                    const int32_t from = cell_of(month, size_t(p));
                    const squad_schedule_orderst *other = month.orders[size_t(from)];
                    // A line gives up a soldier only while it holds more than its own minimum, so
                    // filling one line does not push another below its min_count.
                    if (int32_t(i) == from || !other || count[size_t(from)] <= other->min_count) continue;
                    // Best is a soldier the short line names, then one neither line names, and
                    // last one the giving line names. The lists hold high positions first and are
                    // read from the back, so on equal rank the lowest position wins.
                    const int32_t rank = line_wants(*line, p) ? 3 : line_wants(*other, p) ? 1 : 2;
                    if (rank > best_rank) best_rank = rank, best = int32_t(k);
                }
                if (best == -1) continue;
                int32_t &cell = cell_of(month, size_t(assigned[size_t(best)]));
                // `cell` is a reference to the stored assignment, so the old line's count must be
                // lowered before the new index overwrites it.
                --count[size_t(cell)];
                cell = int32_t(i);
                ++count[i];
                // Once moved, the soldier leaves the list and cannot be moved again in this call,
                // which stops two lines from trading it back and forth.
                assigned.erase(assigned.begin() + best);
            } else {
                int32_t best = -1;
                int64_t best_score = -1;
                for (size_t k = free_list.size(); k-- > 0;) {
                    const int32_t p = free_list[k];
                    // Free positions were entered only after their unit was found above, so the
                    // pointer is not tested again.
                    const unitst *u = occupant_unit(squad.positions[size_t(p)]);
                    int64_t score = int64_t(freshness(*u)) + 1;
                    // The bonus needs all three timers below their limits as well as the line
                    // naming the position. A named soldier with a freshness of 990000 scores
                    // 10990001, against at most 1000001 for one without the bonus if no timer is
                    // negative.
                    if (u->hunger_timer < FRESH_HUNGER && u->thirst_timer < FRESH_THIRST &&
                        u->sleepiness_timer < FRESH_SLEEP && line_wants(*line, p))
                        score += FRESH_BONUS;
                    if (score > best_score) best_score = score, best = int32_t(k);
                }
                // `best` is set by now: free soldiers have a thirst below 50000, so their scores
                // exceed 950000 and beat the starting -1.
                cell_of(month, size_t(free_list[size_t(best)])) = int32_t(i);
                ++count[i];
                free_list.erase(free_list.begin() + best);
            }
            moved = true;
        }
    }

    bool trains = false;
    // A train line counts even when nobody is assigned to it, so a squad that is merely unfit
    // today does not lose its session here.
    for (size_t i = 0; i < lines; ++i) trains = trains || is_train_line(month, int32_t(i));
    building_civzonest *barracks = trains ? barracks_of(squad) : nullptr;
    if (!trains) {
        end_squad_training(squad);
        return;
    }
    // Without a barracks no session is made or changed, though the new assignments stand. The room
    // found serves only as this test; choose_barracks picks the one actually used.
    if (!barracks) return;
    std::vector<int32_t> figures;
    for (size_t p = 0; p < squad.positions.size(); ++p) {
        const squad_positionst *slot = squad.positions[p];
        if (!slot || slot->occupant == -1 || !is_train_line(month, cell_of(month, p))) continue;
        // Inserting at the lower bound keeps the figures sorted and free of duplicates, as
        // set_session_members requires.
        const auto at = std::lower_bound(figures.begin(), figures.end(), slot->occupant);
        if (at == figures.end() || *at != slot->occupant) figures.insert(at, slot->occupant);
    }
    activity_entryst *entry = squad_training_activity(squad);
    activity_eventst *session = nullptr;
    if (!entry) {
        // Nothing is opened for an empty roster; a session already running is emptied instead and
        // stays open for later days.
        if (figures.empty()) return;
        entry = new_activity_entry(ACTIVITY_KIND_SQUAD_TRAINING);
        session = entry->add_event(int16_t(ACTIVITY_EVENT_TRAINING_SESSION), -1);
        // The squad flag set here is passed down to the combat training and from there to its
        // lessons.
        session->flags |= ACTIVITY_EVENT_SQUAD;
    } else {
        session = last_live_event<activity_eventst>(*entry, ACTIVITY_EVENT_TRAINING_SESSION);
    }
    if (session) set_session_members(*session, figures);
}

void start_combat_training(squadst &squad)
{
    activity_entryst *entry = squad_training_activity(squad);
    auto *session = entry ? last_live_event<activity_event_training_sessionst>(*entry, ACTIVITY_EVENT_TRAINING_SESSION)
                          : nullptr;
    if (!session) return;
    unitst *leader = nullptr;
    // The leader is the first occupant in position order who is neither inactive nor caged, so the
    // duty passes down the squad when those above are unavailable.
    for (const squad_positionst *slot : squad.positions)
        if (unitst *u = occupant_unit(slot); u && may_lead(*u)) {
            leader = u;
            break;
        }
    // Only soldiers on the session's free lists, those who have turned up, are handed over; with
    // none waiting the session simply carries on.
    if (!leader || session->participants.free_unit_ids.empty()) return;
    // An unfinished combat training is reused and takes the newcomers in; otherwise one is opened
    // as a child of the session, which remove_participant later relies on to send soldiers back.
    auto *training = last_live_event<activity_event_combat_trainingst>(*entry, ACTIVITY_EVENT_COMBAT_TRAINING);
    if (!training) {
        training = static_cast<activity_event_combat_trainingst *>(
            entry->add_event(int16_t(ACTIVITY_EVENT_COMBAT_TRAINING), session->event_id));
        training->flags |= session->flags & ACTIVITY_EVENT_SQUAD;
    }
    activity_participantsst &from = session->participants;
    // The two free lists run in parallel, one index describing one soldier. Clearing them
    // afterwards prevents the same soldiers from being handed over again at the next turn.
    for (size_t i = 0; i < from.free_figure_ids.size() && i < from.free_unit_ids.size(); ++i)
        add_activity_participant(training->participants, from.free_figure_ids[i], from.free_unit_ids[i]);
    from.free_figure_ids.clear();
    from.free_unit_ids.clear();
    record_in_positions(*training, training->participants, 1);
    if (choose_barracks(*training, squad)) {
        choose_leader(*training, *leader);
        return;
    }
    // Without a usable room the whole training ends, session included; a later run of the daily
    // duties can open a new one.
    end_squad_training(squad);
}

void update_squad_training()
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return;
    const historical_entityst *group = find_entity_by_id(world.entities, plotinfo.group_id);
    if (!group) return;
    // These are exact matches on the tick count, so the function has to run on each tick; a
    // skipped tick would lose that day's duties or that hand-over. The start of a month is also
    // the start of a day, since a month is a whole number of days.
    const bool month_start = season_count % TICKS_PER_MONTH == 0;
    const bool new_day = season_count % TICKS_PER_DAY == 0;
    const bool hand_over = season_count % COMBAT_TRAINING_EVERY == COMBAT_TRAINING_AT || month_start;
    for (int32_t id : group->squads) {
        squadst *squad = find_in_id_vector(world.squads, id);
        if (!squad) continue;
        // Duties come before the hand-over: on the first tick of a month both run, and the combat
        // training must be opened under the session that the new month leaves standing.
        if (new_day) assign_month_duties(*squad, season_count / TICKS_PER_MONTH, month_start);
        if (hand_over) start_combat_training(*squad);
    }
}

bool choose_barracks(activity_event_combat_trainingst &training, const squadst &squad)
{
    std::vector<squad_roomst> rooms;
    list_squad_rooms(squad.id, rooms);
    // The present room is kept while it still exists, is a barracks and is still assigned to the
    // squad for training, so a running training does not wander between rooms.
    if (training.zone_id != -1) {
        auto *zone = dynamic_cast<building_civzonest *>(find_building(training.zone_id));
        const bool allowed = std::any_of(rooms.begin(), rooms.end(), [&](const squad_roomst &r) {
            return r.building_id == training.zone_id && (r.flags & SQUAD_ROOM_TRAINING);
        });
        if (zone && zone->type == ZONE_KIND_BARRACKS && allowed) return true;
        // Clearing the room first keeps this training out of the count of trainings below, and
        // leaves -1 behind if no room is found.
        training.zone_id = -1;
    }
    // Rooms in use by other trainings are the last choice.
    const auto trainings_in = [](int32_t zone_id) {
        int32_t n = 0;
        for (const activity_entryst *a : world.activities)
            if (a)
                for (const activity_eventst *e : a->events)
                    if (e && e->get_type() == ACTIVITY_EVENT_COMBAT_TRAINING && !(e->flags & ACTIVITY_EVENT_FINISHED) &&
                        static_cast<const activity_event_combat_trainingst *>(e)->zone_id == zone_id)
                        ++n;
        return n;
    };
    int32_t best = -1, fewest = 0;
    for (size_t i = rooms.size(); i-- > 0;) {
        if (!(rooms[i].flags & SQUAD_ROOM_TRAINING)) continue;
        auto *zone = dynamic_cast<building_civzonest *>(find_building(rooms[i].building_id));
        if (!zone || zone->type == ZONE_KIND_ARCHERY_RANGE) continue;
        const int32_t n = trainings_in(zone->id);
        // The strict comparison keeps the room seen first on a tie, and rooms are seen from the
        // last back. With 1, 2 and 1 trainings in listed order, the third room is taken. An unused
        // room ends the search, as no count can be lower.
        if (best == -1 || n < fewest) best = zone->id, fewest = n;
        if (n == 0) break;
    }
    if (best == -1) return false;
    training.zone_id = best;
    return true;
}

bool choose_leader(activity_event_combat_trainingst &training, unitst &unit)
{
    activity_participantsst &p = training.participants;
    if (training.leader_hfid != -1 && std::binary_search(p.figure_ids.begin(), p.figure_ids.end(), training.leader_hfid))
        return true;
    training.leader_hfid = training.leader_unit_id = -1;
    if (std::binary_search(p.figure_ids.begin(), p.figure_ids.end(), unit.hist_figure_id)) {
        training.leader_hfid = unit.hist_figure_id;
        training.leader_unit_id = unit.id;
        return true;
    }
    std::vector<size_t> best;
    int32_t rating = -1;
    for (size_t i = 0; i < p.free_unit_ids.size(); ++i) {
        const unitst *u = find_unit_by_id(world.units_all, p.free_unit_ids[i]);
        if (!u) continue;
        const int32_t r = u->get_effective_skill(SKILL_ORGANIZING);
        // A better rating discards those collected so far, and equals are kept for the draw below:
        // ratings 2, 5 and 5 leave indices 1 and 2. Starting at -1 lets a soldier with a rating of
        // 0 be chosen.
        if (r > rating) rating = r, best.clear();
        if (r == rating) best.push_back(i);
    }
    if (best.empty()) return false;
    const size_t at = best[best.size() == 1 ? 0 : random_below(uint32_t(best.size()))];
    training.leader_hfid = p.free_figure_ids[at];
    training.leader_unit_id = p.free_unit_ids[at];
    if (training.leader_unit_id != unit.id) {
        const int32_t roll = unit.compute_skill_roll(ROLL_LEADERSHIP, 11, 5, 10, 10, nullptr, nullptr, 2, -1, -1);
        // When someone else has to lead, a poor roll by the squad's leader adds to the organizing
        // timer. A roll of 180 adds (300 - 180) / 10 + 1 = 13, one of 299 adds 1, and 300 or more
        // adds nothing.
        if (roll < GOOD_ROLL) training.adjust_countdown((GOOD_ROLL - roll) / 10 + 1);
    }
    return true;
}

// The session itself only gathers: the soldier goes on its free lists and waits there until
// start_combat_training takes it over.
void activity_event_training_sessionst::process_unit(unit_situationst &, unitst &unit)
{
    add_free_activity_participant(participants, unit.hist_figure_id, unit.id);
}

int32_t activity_event_combat_trainingst::adjust_countdown(int32_t n)
{
    const int32_t old = organize_timer;
    // A negative timer is left as it is, so a delay does not turn it back into a running count.
    // The return value is the timer before the change.
    if (organize_timer >= 0) organize_timer += n;
    return old;
}

void activity_event_combat_trainingst::remove_participant(int32_t figure_id)
{
    const auto at = std::lower_bound(participants.figure_ids.begin(), participants.figure_ids.end(), figure_id);
    const bool present = at != participants.figure_ids.end() && *at == figure_id;
    // The unit id has to be read before the removal, which takes the entry out and makes `at`
    // unusable. The figure and unit lists are parallel, so the same offset serves both.
    const int32_t unit_id = present ? participants.unit_ids[size_t(at - participants.figure_ids.begin())] : -1;
    remove_activity_participant(participants, figure_id);
    // Losing its leader leaves the training without one; until choose_leader names another,
    // soldiers whose turn comes in the zone are sent back to the session.
    if (figure_id == leader_hfid) leader_hfid = leader_unit_id = -1;
    if (const unitst *u = present ? find_unit_by_id(world.units_all, unit_id) : nullptr)
        if (squad_positionst *slot = find_squad_position(u->squad_id, u->squad_position);
            slot && slot->activity_ids[1] == activity_id && slot->event_ids[1] == event_id)
            slot->activity_ids[1] = slot->event_ids[1] = -1;
    // The soldier goes back to the session's gathering for the next hand-over.
    activity_entryst *entry = present ? find_in_id_vector(world.activities, activity_id) : nullptr;
    if (!entry) return;
    for (activity_eventst *e : entry->events)
        if (e && e->event_id == parent_event_id && !(e->flags & ACTIVITY_EVENT_FINISHED))
            if (activity_participantsst *pool = e->get_participants();
                pool && std::binary_search(pool->figure_ids.begin(), pool->figure_ids.end(), figure_id))
                add_free_activity_participant(*pool, figure_id, unit_id);
}

void activity_event_combat_trainingst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    activity_entryst *entry = find_in_id_vector(world.activities, activity_id);
    if (!zone || !entry) {
        dismiss_activity_event(*this, true);
        return;
    }
    // Joining comes before the check of place, so soldiers still on their way are already on the
    // waiting list when the leader divides the group.
    add_free_activity_participant(participants, unit.hist_figure_id, unit.id);
    if (!zone_holds_unit(*zone, unit)) {
        if (!go_to_zone_tile(unit, *zone, PATH_GOAL_COMBAT_TRAINING)) remove_participant(unit.hist_figure_id);
        return;
    }
    if (unit.id != leader_unit_id) {
        // A soldier waits here only while its leader does too; a leader
        // caught in one of this training's lessons is called back.
        unitst *leader = find_unit_by_id(world.units_all, leader_unit_id);
        // Three outcomes follow for a soldier who is not the leader. If the leader is recorded in
        // this very event, the soldier waits. If it is in a lesson directly under this training,
        // it is pulled out and the soldier waits for another turn. If there is no leader, or it is
        // busy elsewhere, the soldier goes back to the session.
        activity_eventst *at = leader ? find_squad_training_event(leader->squad_id, leader->squad_position) : nullptr;
        if (at == this) return;
        if (at && at->parent_event_id == event_id && at->activity_id == activity_id && at->get_participants()) {
            remove_activity_participant(*at->get_participants(), leader->hist_figure_id);
            return;
        }
        remove_participant(unit.hist_figure_id);
        return;
    }
    // From here on only the leader acts, and there must be soldiers to divide; the countdown is
    // not consulted while nobody waits.
    if (participants.free_unit_ids.empty()) return;
    if (!organizer_turn(unit, organize_timer)) return;

    training_lists lists;
    const unitst *last_seen = nullptr;
    for (size_t i = participants.free_unit_ids.size(); i-- > 0;)
        if (unitst *u = find_unit_by_id(world.units_all, participants.free_unit_ids[i])) {
            u->add_to_training_lists(lists);
            // The loop runs downwards, so this ends as the first waiting soldier whose unit
            // exists; its temper sets the sparring threshold for the whole group below.
            last_seen = u;
        }
    // Sparring for the soldiers fit for it, drills for every one left.
    const auto hand_to = [&](int16_t type, const std::vector<int32_t> &unit_ids) -> activity_eventst * {
        auto *child = entry->add_event(type, event_id);
        if (!child) return nullptr;
        child->flags |= flags & ACTIVITY_EVENT_SQUAD;
        // Soldiers are added from the back, so the front of the list joins last; the choice of
        // `last_member` below matches this.
        for (size_t k = unit_ids.size(); k-- > 0;) {
            const unitst *u = find_unit_by_id(world.units_all, unit_ids[k]);
            if (!u) continue;
            add_activity_participant(*child->get_participants(), u->hist_figure_id, u->id);
            remove_free_activity_participant(participants, u->hist_figure_id);
        }
        // The list passed in must not be one of `lists`: this loop erases from those while still
        // walking `unit_ids`.
        for (int32_t id : unit_ids) erase_from_lists(lists, id);
        record_in_positions(*child, *child->get_participants(), 2);
        // Sparring and drills receive the training's room here; for demonstrations `demonstrate`
        // sets it together with the skill and the demonstrator.
        if (auto *bout = dynamic_cast<activity_event_sparringst *>(child)) bout->zone_id = zone_id;
        if (auto *drill = dynamic_cast<activity_event_individual_skill_drillst *>(child)) drill->zone_id = zone_id;
        return child;
    };
    // Demonstrations first: one who knows a skill shows it to those who
    // lack it, and among several who know it the best shows the others.
    const auto demonstrate = [&](int32_t category, const std::vector<int32_t> &learners, const unitst &shower) {
        auto *demo = static_cast<activity_event_skill_demonstrationst *>(
            hand_to(int16_t(ACTIVITY_EVENT_SKILL_DEMONSTRATION), learners));
        if (!demo) return;
        demo->zone_id = zone_id;
        demo->skill = training_list_skills[category];
        demo->demonstrator_hfid = shower.hist_figure_id;
        demo->demonstrator_unit_id = shower.id;
    };
    for (int32_t category : DEMONSTRATION_ORDER) {
        const int16_t skill = training_list_skills[category];
        // The first block of lists holds those who lack a skill, the second, offset by
        // TRAINING_SKILL_COUNT, those who know it. Both names are references, so soldiers taken by
        // hand_to vanish from them at once and the second half of the loop sees only those left.
        auto &wants = lists[size_t(category)];
        auto &knows = lists[size_t(TRAINING_SKILL_COUNT + category)];
        if (!wants.empty() && !knows.empty()) {
            const unitst *shower = find_unit_by_id(world.units_all, knows.front());
            // Works on a copy, since hand_to empties the original. The one who shows, the lowest
            // unit id among those who know, is put in at its sorted place because it takes part
            // too.
            std::vector<int32_t> learners = wants;
            const auto at = std::lower_bound(learners.begin(), learners.end(), knows.front());
            if (at == learners.end() || *at != knows.front()) learners.insert(at, knows.front());
            const int32_t last_member = learners.front();
            if (shower) {
                demonstrate(category, learners, *shower);
                if (last_member != shower->id)
                    if (unitst *m = find_unit_by_id(world.units_all, last_member)) {
                        // Another member's leadership roll can lengthen the time until the next
                        // division: a roll of 250 adds 50 / 10 + 1 = 6 to the timer.
                        const int32_t roll = m->compute_skill_roll(ROLL_LEADERSHIP, 11, 5, 10, 10, nullptr, nullptr, 2, -1, -1);
                        if (roll < GOOD_ROLL) adjust_countdown((GOOD_ROLL - roll) / 10 + 1);
                    }
            }
        }
        // With those who lack the skill served, the rest who know it may teach one another, which
        // takes at least two.
        if (knows.size() < 2) continue;
        std::vector<int32_t> learners, best;
        int32_t best_rating = 0;
        for (size_t k = knows.size(); k-- > 0;) {
            const unitst *u = find_unit_by_id(world.units_all, knows[k]);
            if (!u) continue;
            const int32_t rating = u->get_effective_skill(skill);
            if (rating > 0) {
                if (rating > best_rating) best_rating = rating, best.clear();
                if (rating == best_rating) best.push_back(u->id);
            }
            // A soldier with a rating of 0 always learns; others join with a chance of one in
            // rating + 1, so at rating 4 it is one in five. The better the soldier, the less often
            // it sits through a lesson.
            if (rating == 0 || random_below(uint32_t(rating + 1)) == 0) learners.push_back(u->id);
        }
        // At least two must have been drawn, and someone must have a rating above 0, since
        // soldiers at 0 are not entered in `best`.
        if (learners.size() < 2 || best.empty()) continue;
        const int32_t shower_id = best[best.size() == 1 ? 0 : random_below(uint32_t(best.size()))];
        // The one who shows may have missed the draw and is then added. Sorting restores ascending
        // order, because the loop above collected ids from the back.
        if (std::find(learners.begin(), learners.end(), shower_id) == learners.end()) learners.push_back(shower_id);
        std::sort(learners.begin(), learners.end());
        if (const unitst *shower = find_unit_by_id(world.units_all, shower_id)) demonstrate(category, learners, *shower);
    }
    if (lists[TRAINING_LIST_SPARRING].size() >= 2) {
        const int32_t threshold = sparring_threshold(last_seen);
        std::vector<int32_t> fighters;
        // Soldiers below the threshold stay in the lists and go on to the drills. With fighting
        // ratings of 1, 3 and 4 and a threshold of 3, the last two spar; at a threshold of 4 only
        // one would remain and no bout is opened.
        for (int32_t id : lists[TRAINING_LIST_SPARRING])
            if (const unitst *u = find_unit_by_id(world.units_all, id); u && u->get_effective_skill(SKILL_FIGHTING) >= threshold)
                fighters.push_back(id);
        if (fighters.size() >= 2) hand_to(int16_t(ACTIVITY_EVENT_SPARRING), fighters);
    }
    // A copy is passed on purpose: hand_to erases the soldiers from this very list while reading
    // the ids it was given.
    if (!lists[TRAINING_LIST_EXAMINED].empty())
        hand_to(int16_t(ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL), std::vector<int32_t>(lists[TRAINING_LIST_EXAMINED]));
}
