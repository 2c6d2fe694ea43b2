// The group step of a computer-driven unit's decision: in the arena every
// unit seen is fought; elsewhere the unit turns on the units it sees as its
// group or its own standing bids (units/unit_hostility.cpp), and a camp
// breaks up in the morning, guards and raiders open their activities, a
// group founds a government, and travelling companions remark on their
// journey (the second half of this file).

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "adventure/adventure_state.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/agreement.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/military_records.h"
#include "units/actions/agreement_remarks.h"
#include "units/actions/conflict.h"
#include "units/actions/conversation_turn.h"
#include "units/actions/group_goals.h"
#include "units/actions/site_takeover.h"
#include "units/actions/unit_situation.h"
#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_departures.h"
#include "units/unit_hostility.h"
#include "units/unit_position.h"
#include "world/calendar.h"
#include "world/line_of_sight.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Carries out the group step for one unit and, on a rare draw, the remarks of travelling
// companions. The step leaves early in the arena or during the introduction, then acts either
// alone or by the kind of the unit's army controller. A remark is chosen from the state of a
// companion agreement, given a listener in sight, and queued as a talk action inside a
// conversation that is reused or newly opened. Parting ways takes the same route and then cuts the
// ties between the two. Controllers, activities and agreements are found by id in world lists, so
// an id that finds nothing has to be expected.
constexpr int32_t GAMETYPE_ARENA_A = 4, GAMETYPE_ARENA_B = 5;
constexpr int32_t HELP_TOPIC_ADVENTURE_MODE = 48, HELP_TOPIC_CAMERA_CONTROLS = 49;
constexpr uint32_t HELP_POPUP_DISMISSED = 1u << 1;

// Nothing of the group step runs while the first adventure introduction is
// on screen.
bool introduction_shown()
{
    // Other open popups do not hold up the step, and these two stop doing so once their dismissed
    // bit is set.
    const help_popupst &popup = game.main_interface.help_popup;
    return popup.open && (popup.topic == HELP_TOPIC_ADVENTURE_MODE || popup.topic == HELP_TOPIC_CAMERA_CONTROLS) &&
           !(popup.flags & HELP_POPUP_DISMISSED);
}

constexpr size_t CAMP_FLAGS_WORD = 1;
constexpr int32_t CAMP_IN_FORCE = 2, CAMP_BROKEN = 4;
constexpr int16_t MORNING_FROM = 506, MORNING_TO = 2005;

// A camp in force breaks up once the morning has come where the unit stands:
// the unit goes back to the group the camp was pitched for.
void break_camp(unitst &u, army_controllerst &camp)
{
    // The flags sit in word 1, so the payload must hold at least two values before it is read.
    if (!camp.payload || camp.payload->values.size() <= CAMP_FLAGS_WORD) return;
    int32_t &flags = camp.payload->values[CAMP_FLAGS_WORD];
    const int32_t parent_id = camp.values[ARMY_CONTROLLER_MASTER_VALUE];
    if (parent_id == -1 || !(flags & CAMP_IN_FORCE)) return;
    int16_t x, y, z;
    get_unit_position(u, x, y, z);
    // An x of -30000 stands for no position, and without one there is no local time to compare.
    if (x == -30000) return;
    // 48 tiles make an embark tile and 16 of those a world column. With x 100 and region_x 35, 100
    // / 48 is 2, and 37 / 16 gives column 2.
    const int32_t column = (x / 48 + world.region_x) / 16;
    const int32_t width = world.world_data ? world.world_data->width : 0;
    const int16_t now = schedule_time_of_day(column, width, season_count, season_timer);
    // Outside the morning nothing has been changed yet, so the camp stays in force and a later
    // step tries again. Both limits belong to the morning.
    if (now < MORNING_FROM || now > MORNING_TO) return;
    // This writes into the controller's own payload, which others under the same controller share.
    // The in-force bit stays set, so another unit of the camp still passes the test above and can
    // return to the parent in its own step.
    flags |= CAMP_BROKEN;
    army_controllerst *parent = get_from_global_id_vector(parent_id, world.army_controllers);
    if (!parent) {
        errorlog_write("camp order missing parent -- unit will camp forever");
        // With the parent id cleared, later calls for this camp stop at the -1 test above, so the
        // error is not logged at every step.
        camp.values[ARMY_CONTROLLER_MASTER_VALUE] = -1;
        return;
    }
    // Pointer and id change together, because the group step looks the id up again only when the
    // pointer is null.
    u.army_controller = parent;
    u.army_controller_id = parent->id;
}

}  // namespace

void unitst::advance_group_orders(unit_situationst &situation)
{
    if (gametype == GAMETYPE_ARENA_A || gametype == GAMETYPE_ARENA_B) {
        for (int32_t i = 0; i < situation.seen_count; ++i)
            if (unitst *s = situation.seen_units[i]; s && s != this)
                start_conflict_between(this, s, world.arena_conflict_level);
        return;
    }
    if (introduction_shown()) return;
    // Has to come before the controller is read: parting ways in here can take the unit out of its
    // party.
    consider_agreement_remarks(*this);
    // Restores the pointer from the id. If the id finds no controller, the unit is handled below
    // as one without a group.
    if (!army_controller && army_controller_id != -1)
        army_controller = get_from_global_id_vector(army_controller_id, world.army_controllers);
    if (!army_controller) {
        turn_on_seen_units_alone(*this, situation);
        return;
    }
    turn_on_seen_units_as_group(*this, *army_controller, situation);
    // This may replace army_controller with the parent. The parent's own kind is not acted on
    // until the next step, since the branches below belong to the same chain.
    if (army_controller->kind == 4) break_camp(*this, *army_controller);
    else if (army_controller->kind == ARMY_CONTROLLER_KIND_TAKE_HALL_A ||
             army_controller->kind == ARMY_CONTROLLER_KIND_TAKE_HALL_B ||
             army_controller->kind == ARMY_CONTROLLER_KIND_TAKE_UNOWNED_HALL)
        found_site_government(*this, situation);
    else
        advance_group_goal_activities(*this, *army_controller, situation);
}

// ---- the journey remarks of travelling companions ----

namespace {

// 1 in 100 of the generator's 31-bit draws.
constexpr uint32_t REMARK_DRAW_BELOW = 21474837;
constexpr uint32_t FLAGS1_OUT_OF_SIGHT = (1u << 1) | (1u << 16) | (1u << 25);
constexpr uint32_t FLAGS3_GHOST = 1u << 12;
// 336 days of 1200 ticks.
constexpr int32_t TICKS_PER_YEAR = 403200;
constexpr int32_t CONTROLLER_KIND_PARTY = 10;

const world_sitest *site_by_id(int32_t id) { return world.world_data ? world.world_data->find_site(id) : nullptr; }

agreement_partyst *party_by_id(agreementst &agreement, int32_t id)
{
    for (agreement_partyst *p : agreement.parties)
        if (p && p->id == id) return p;
    return nullptr;
}

// Checked before a remark is made, so a unit that still has a talk queued does not start on
// another.
bool holds_talk(const unitst &u)
{
    return std::any_of(u.actions.begin(), u.actions.end(),
                       [](const unit_actionst *a) { return a && a->kind == UNIT_ACTION_TALK; });
}

// Remarks the party made of this detail lately (same code, younger than the
// memory).
bool said_lately(const agreement_partyst &party, int32_t code, int32_t detail_id)
{
    // An entry holds code, detail, year and tick in that order, as make_agreement_remarks stores
    // them.
    for (const agreement_party_entryst *e : party.entries) {
        if (!e || e->value[0] != code || e->value[1] != detail_id) continue;
        // A remark from year 4, tick 403000, looked at in year 5, tick 100, is 403200 + 100 -
        // 403000 = 300 ticks old. The product is taken in 64 bits so that a long span of years
        // cannot overflow.
        const int64_t age = int64_t(::year - e->value[2]) * TICKS_PER_YEAR + ::season_count - e->value[3];
        if (age < JOURNEY_REMARK_MEMORY_TICKS) return true;
    }
    return false;
}

// A random unit in sight of the speaker whose figure belongs to the party.
unitst *pick_listener(unitst &u, agreementst &agreement, int32_t party_id)
{
    // The party is the one the remark names, which need not be the speaker's own.
    const agreement_partyst *party = party_by_id(agreement, party_id);
    if (!party) return nullptr;
    std::vector<unitst *> found;
    for (unitst *o : world.units_active) {
        if (!o || o == &u || (o->flags1 & FLAGS1_OUT_OF_SIGHT) || (o->flags3 & FLAGS3_GHOST)) continue;
        if (o->counters_over_limits() || o->hist_figure_id == -1) continue;
        if (std::find(party->figure_ids.begin(), party->figure_ids.end(), o->hist_figure_id) == party->figure_ids.end())
            continue;
        // Asked only of units that passed every test above.
        if (!has_line_of_sight(world, u.pos.x, u.pos.y, u.pos.z, o->pos.x, o->pos.y, o->pos.z, 0)) continue;
        found.push_back(o);
    }
    if (found.empty()) return nullptr;
    // The empty list has already returned, so the bound is at least 1.
    return found[size_t(random_below_int(int32_t(found.size())))];
}

void list_activity(unitst &u, int32_t id)
{
    // The list is kept sorted and free of duplicates; the binary search relies on that order.
    std::vector<int32_t> &ids = u.activity_ids_b;
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}

}  // namespace

// Looks for an unfinished conversation among the speaker's activities that already includes the
// listener, and opens a new one only if there is none. On true both output references are set; on
// false neither has been touched.
bool converse_with(unitst &u, unitst &listener, activity_entryst *&activity, activity_event_conversationst *&event)
{
    for (int32_t activity_id : u.activity_ids_b) {
        activity_entryst *entry = get_from_global_id_vector(activity_id, world.activities);
        if (!entry) continue;
        for (activity_eventst *e : entry->events) {
            auto *talk = dynamic_cast<activity_event_conversationst *>(e);
            if (!talk || (talk->flags & ACTIVITY_EVENT_FINISHED)) continue;
            const std::vector<int32_t> &in = talk->participants.unit_ids;
            if (std::find(in.begin(), in.end(), listener.id) == in.end()) continue;
            talk->flags |= ACTIVITY_EVENT_CONVERSATION_CONTINUED;
            // The turn passes to this unit, whoever spoke before.
            talk->speaker_figure_id = u.hist_figure_id;
            talk->speaker_unit_id = u.id;
            activity = entry;
            event = talk;
            return true;
        }
    }
    activity_entryst *entry = new_activity_entry(ACTIVITY_KIND_CONVERSATION);
    auto *talk = dynamic_cast<activity_event_conversationst *>(entry->add_event(ACTIVITY_EVENT_CONVERSATION, -1));
    // The cast gives null for a missing event as well as for one of another type. The entry just
    // made is then disbanded, so no activity without a conversation is left behind.
    if (!talk) {
        entry->disband();
        return false;
    }
    add_activity_participant(talk->participants, u.hist_figure_id, u.id);
    add_activity_participant(talk->participants, listener.hist_figure_id, listener.id);
    talk->speaker_figure_id = u.hist_figure_id;
    talk->speaker_unit_id = u.id;
    // Listed with both units, so that whichever of them speaks next finds this conversation in its
    // own list and reuses it.
    list_activity(u, entry->id);
    list_activity(listener, entry->id);
    activity = entry;
    event = talk;
    return true;
}

void queue_journey_talk(unitst &u, unitst &listener, int32_t speech_kind, int32_t agreement_id, int32_t code,
                        int32_t detail_id)
{
    activity_entryst *activity = nullptr;
    activity_event_conversationst *event = nullptr;
    // Without a conversation there are no activity and event ids to refer to, so no action is
    // created.
    if (!converse_with(u, listener, activity, event)) return;
    unit_actionst &a = *u.new_action();
    a.kind = UNIT_ACTION_TALK;
    unit_action_talkst &talk = a.data.talk;
    // Clears the record first, because not every word is filled in below.
    talk = {};
    talk.speech_kind = speech_kind;
    talk.activity_id = activity->id;
    talk.event_id = event->event_id;
    talk.speech = {speech_kind, 0, -1, -1, -1};
    talk.words[1] = 10;
    talk.words[2] = listener.id;
    talk.words[3] = listener.hist_figure_id;
    talk.words[4] = 10000;
    talk.words[5] = -1;
    // These three tie the spoken line to its agreement and to the remark's code and detail.
    talk.words[7] = agreement_id;
    talk.words[8] = code;
    talk.words[9] = detail_id;
}

// It tells the other why, drops its party leader, stops being the other's
// companion (and the adventurer's party member), and leaves a party the
// other leads and the performance troupes the other belongs to.
void unitst::part_ways(int32_t code, int32_t agreement_id, int32_t detail_id, unitst &other)
{
    unitst &u = *this;
    // The result is not reported back: the parting goes ahead even if no talk could be queued.
    queue_journey_talk(u, other, SPEECH_PARTING_WAYS, agreement_id, code, detail_id);
    u.group_leader_id = -1;
    history_figurest *mine = u.get_historical_figure();
    // The party lists belong to the adventurer, so they are touched only when the adventurer is
    // the one being left. A figure missing from a list does no harm, and repeated entries all go.
    if (&other == world.adventurer && mine) {
        for (std::vector<int32_t> *list : {&adventure.party_figure_ids, &adventure.party_animal_figure_ids,
                                           &adventure.party_figure_list_3, &adventure.party_figure_list_4})
            list->erase(std::remove(list->begin(), list->end(), mine->global_id), list->end());
    }
    history_figurest *theirs = other.get_historical_figure();
    // The remaining ties run between historical figures. If either side has none, the parting ends
    // here with the leader and the party lists already dealt with.
    if (!mine || !theirs) return;
    // The two are no longer companions of each other.
    mine->remove_hf_links(HISTFIG_HF_LINK_COMPANION, theirs->global_id);
    theirs->remove_hf_links(HISTFIG_HF_LINK_COMPANION, mine->global_id);
    // It leaves the party the other leads.
    if (army_controllerst *party = controller_of_unit(world, u))
        if (party->kind == CONTROLLER_KIND_PARTY && party->values[ARMY_CONTROLLER_LEADER_VALUE] == theirs->global_id)
            unit_clear_controller(u);
    // And the troupes the other performs with.
    std::vector<int32_t> troupes;
    // Reads the other's memberships, not this unit's. The other stays in its troupes; only this
    // unit's links are removed afterwards.
    for (const histfig_entity_linkst *link : theirs->entity_links) {
        if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
        const historical_entityst *e = get_from_global_id_vector(link->entity_id, world.entities);
        if (e && e->type == ENTITY_TYPE_PERFORMANCE_TROUPE) troupes.push_back(e->id);
    }
    for (int32_t troupe : troupes) mine->remove_entity_links(HISTFIG_ENTITY_LINK_MEMBER, troupe);
}

void consider_agreement_remarks(unitst &u)
{
    if (random_draw() < REMARK_DRAW_BELOW) make_agreement_remarks(u);
}

void make_agreement_remarks(unitst &u)
{
    history_figurest *figure = u.get_historical_figure();
    if (!figure || u.undead_info || !u.can_speak() || !u.can_learn() || holds_talk(u)) return;
    // The journey is measured in travel units (16 tiles, 3 to an embark tile).
    const int32_t x = u.pos.x / 16 + 3 * world.region_x, y = u.pos.y / 16 + 3 * world.region_y;
    const journey_site_lookup sites = site_by_id;
    // Parting ways ends links: walk a copy.
    std::vector<std::pair<int32_t, int32_t>> companions;
    for (const histfig_hf_linkst *link : figure->histfig_links)
        if (link && link->get_type() == HISTFIG_HF_LINK_COMPANION)
            companions.emplace_back(link->companion_values[0], link->companion_values[1]);
    for (const auto &[agreement_id, party_id] : companions) {
        agreementst *agreement = get_from_global_id_vector(agreement_id, world.agreements);
        if (!agreement) continue;
        // Arrival is asked first and by itself means parting. Progress along the journey is
        // considered only when there is no arrival remark.
        journey_remarkst remark = journey_arrival_remark(*agreement, party_id, x, y, sites);
        bool parting = remark.code != -1, remember = false;
        agreement_partyst *own = party_by_id(*agreement, party_id);
        if (!parting) {
            remark = journey_progress_remark(*agreement, party_id, x, y, ::year, ::season_count, sites);
            if (remark.code == -1 || !own || said_lately(*own, remark.code, remark.detail_id)) continue;
            // Progress remarks are stored until the party holds JOURNEY_REMARKS_KEPT entries.
            // After that, the next one not said lately makes the unit part ways instead of
            // speaking.
            if (own->entries.size() < JOURNEY_REMARKS_KEPT) remember = true;
            else parting = true;
        }
        unitst *listener = pick_listener(u, *agreement, remark.argument);
        // Nothing has been stored at this point, so a remark without a listener can come up again
        // on a later draw.
        if (!listener) continue;
        if (parting) {
            u.part_ways(remark.code, agreement->id, remark.detail_id, *listener);
            continue;
        }
        queue_journey_talk(u, *listener, SPEECH_JOURNEY_REMARK, agreement->id, remark.code, remark.detail_id);
        if (remember) {
            // The party keeps this pointer in its entries. The order of the four values must match
            // what said_lately reads.
            auto *said = new agreement_party_entryst();
            said->value[0] = remark.code;
            said->value[1] = remark.detail_id;
            said->value[2] = ::year;
            said->value[3] = ::season_count;
            own->entries.push_back(said);
        }
    }
}
