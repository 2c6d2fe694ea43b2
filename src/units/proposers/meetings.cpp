// Meetings with officials: diplomats, petitioning visitors, units with
// something to hand over and residents with requests are paired with the
// holder of the position they want, queue while someone else meets that
// holder, walk to it, and the holder picks the room. The talk itself belongs
// to the meeting runtime; these proposers only bring the two together.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/professions.h"
#include "history/agreement.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/meeting_request_office.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_lookup.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// The proposers below give up when the choice already stands at 75 or more (priority > 74), so the
// first offer accepted at 75 shuts out the proposers asked after it.
constexpr int32_t MEETING_PRIORITY = 75;
constexpr int32_t REQUEST_CITIZENSHIP = 48;
constexpr int16_t POSITION_MEET_WORKERS = 3;
constexpr int32_t AGREEMENT_RESIDENCY = 2, AGREEMENT_CITIZENSHIP = 3;
constexpr int32_t YEAR_TICKS = 403200;
// Two years are 2 * 403200 = 806400 ticks.
constexpr int32_t CITIZENSHIP_WAIT = 2 * YEAR_TICKS;
constexpr int32_t STRESSED = 19999;
constexpr int16_t COUNTER_CITIZENSHIP_ASKED = 64;
constexpr uint32_t UNIT_FLAGS3_BIT12 = 1u << 12;
constexpr uint32_t UNIT_FLAGS3_BIT25 = 1u << 25;

bool is_diplomat(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_VISITING_GROUP_C) != 0; }

bool held(const unitst &u) { return (u.flags1 & (UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED)) != 0; }

// Null counts as gone, so the result of unit_by_id can be passed straight in.
bool gone(const unitst *u) { return !u || (u->flags1 & UNIT_FLAGS1_INACTIVE); }

// Kinds 4, 5, 6, 7 and 9 pass; 8 does not.
bool petition_goal(int32_t kind) { return (kind >= 4 && kind <= 7) || kind == 9; }

unitst *unit_by_id(int32_t id) { return id == -1 ? nullptr : find_unit_by_id(world.units_all, id); }

// Only the head of the list counts: the later deliveries wait until the first one is out of the
// way.
const unit_delivery_requestst *first_delivery(const unitst &u)
{
    const std::vector<unit_delivery_requestst *> &requests = delivery_requests_of(u);
    return requests.empty() ? nullptr : requests[0];
}

// What the unit wants to meet someone about matches the other's wish: the
// same wanted position without deliveries, else the same receiver.
bool wants_the_same(const unitst &self, const unitst &other)
{
    const unit_delivery_requestst *own = first_delivery(self);
    if (!own) return other.request_entity_id == self.request_entity_id &&
                     other.request_responsibility == self.request_responsibility;
    const unit_delivery_requestst *theirs = first_delivery(other);
    return theirs && theirs->receiver_id == own->receiver_id;
}

// Checked again on each step of a meeting under way, so a partner that loses the position stops
// qualifying. A delivery is tied to one receiver by id, whoever holds which position.
bool partner_qualifies(const unitst &self, const unitst &partner)
{
    if (const unit_delivery_requestst *request = first_delivery(self)) return partner.id == request->receiver_id;
    return &partner != &self && unit_holds_position(partner, self.request_entity_id, self.request_responsibility);
}

// The agreements the keepstead was petitioned with, by id.
template <class F>
void for_each_petition(F &&visit)
{
    // An id with no matching agreement is passed over. A return inside the visitor ends only that
    // visit, not the walk, so visitors that look for one match keep their own flag.
    for (int32_t id : plotinfo.petitions)
        for (const agreementst *agreement : world.agreements)
            if (agreement && agreement->id == id) {
                visit(*agreement);
                break;
            }
}

// The -1 for a missing first detail equals neither agreement type tested here, so such an
// agreement never matches.
int32_t first_detail_type(const agreementst &agreement)
{
    return agreement.details.empty() || !agreement.details[0] ? -1 : agreement.details[0]->type;
}

bool party_lists(const agreementst &agreement, int32_t id)
{
    // Without this, a unit with no historical figure (-1) would match a -1 stored in a party's
    // lists.
    if (id == -1) return false;
    for (const agreement_partyst *party : agreement.parties) {
        if (!party) continue;
        if (std::find(party->figure_ids.begin(), party->figure_ids.end(), id) != party->figure_ids.end()) return true;
        if (std::find(party->entity_ids.begin(), party->entity_ids.end(), id) != party->entity_ids.end()) return true;
    }
    return false;
}

// Whether a residency petition already speaks for the visitor or for the
// targets of its open petitions.
bool represented_by_petition(const unitst &u)
{
    // The unit must have a visit record, since it is dereferenced below without a check;
    // propose_scheduled_meeting_step has made sure of that before it calls.
    bool represented = false;
    for_each_petition([&](const agreementst &agreement) {
        if (represented || first_detail_type(agreement) != AGREEMENT_RESIDENCY) return;
        if (party_lists(agreement, u.hist_figure_id)) {
            represented = true;
            return;
        }
        // Only goals still open, of a petition kind and with a real target are compared with the
        // petition's parties.
        for (const unit_visit_goalst &goal : visit_record_of(u)->goals)
            if (!(goal.flags & VISIT_GOAL_DONE) && petition_goal(goal.kind) && goal.target_id != -1 &&
                party_lists(agreement, goal.target_id))
                represented = true;
    });
    return represented;
}

// The queue of units waiting for a holder someone else meets. False when the
// unit must keep waiting (its place kept, or newly taken at the end).
bool pass_waiting_queue(unitst &u, bool blocked)
{
    // Walks the queue from the front up to the unit's own entry, so only those ahead of it can
    // block it. With the queue 5, 8, 12 and unit 12 asking: an idle 5 with the same wish blocks, 8
    // with another wish is passed over, and 12 keeps its place. Once 5 has a job it is erased, and
    // 12 is taken out and passes.
    std::vector<int32_t> &queue = plotinfo.meeting.waiting_ids;
    for (size_t i = 0; i < queue.size();) {
        if (queue[i] == u.id) {
            if (blocked) return false;
            queue.erase(queue.begin() + ptrdiff_t(i));
            return true;
        }
        unitst *other = unit_by_id(queue[i]);
        // Units that can no longer take their turn are erased in passing, or they would block
        // those behind them for good. After an erase the index stays put, because the next entry
        // has moved into its slot.
        const bool drop = gone(other) || (other->flags1 & UNIT_FLAGS1_CAGED) || (other->flags3 & UNIT_FLAGS3_BIT12) ||
                          other->counters_over_limits();
        if (drop) {
            queue.erase(queue.begin() + ptrdiff_t(i));
            continue;
        }
        if (!wants_the_same(u, *other)) {
            ++i;
            continue;
        }
        // The walk goes on after a block is found: it must still reach the unit's own entry, or
        // the unit would be added to the queue a second time.
        if (!other->current_job) {
            blocked = true;
            ++i;
            continue;
        }
        // Busy with a job, it has given up its place.
        queue.erase(queue.begin() + ptrdiff_t(i));
    }
    // Reached only when the unit has no entry: with nobody in the way it passes without ever being
    // queued.
    if (!blocked) return true;
    queue.push_back(u.id);
    return false;
}

// Starts a meeting from state 0: finds the partner, clears the unit's old pairs, sees whether the
// partner is taken, and adds a new pair once the queue lets the unit through.
void pair_up(unitst &u)
{
    unitst *partner = nullptr;
    if (const unit_delivery_requestst *request = first_delivery(u)) partner = unit_by_id(request->receiver_id);
    else partner = find_position_holder(&u, u.request_entity_id, u.request_responsibility);

    bool busy = false;
    std::vector<meeting_pairst *> &pairs = plotinfo.meeting.pairs;
    // Going backwards keeps the entries still to be visited in place when a pair is removed, and
    // the bounds check covers a removal that shortens the list by more than one.
    for (size_t i = pairs.size(); i-- > 0;) {
        if (i >= pairs.size()) continue;
        meeting_pairst *pair = pairs[i];
        // The unit's own earlier pairs are removed and do not count as the partner being busy; any
        // other pair with the partner in either role does.
        if (pair->requester_id == u.id) remove_meeting_pair(pair);
        else if (partner && (pair->requester_id == partner->id || pair->partner_id == partner->id)) busy = true;
    }
    if (partner && !delivery_requests_of(*partner).empty()) busy = true;
    // A unit sent to wait keeps its meeting state, so the next call with state 0 tries the pairing
    // again.
    if (!pass_waiting_queue(u, busy)) return;

    u.meeting_state = 1;
    // Without a partner nobody is busy, yet units ahead with the same wish still hold the unit
    // back, so this point is reached only when its turn comes.
    if (!partner) {
        u.end_meeting_unhappily();
        return;
    }
    // A plain request is what remains when the unit is no diplomat, carries no delivery and has no
    // visit record.
    const bool plain = !is_diplomat(u) && delivery_requests_of(u).empty() && !visit_record_of(u);
    add_meeting_pair(u, *partner, plain ? MEETING_PAIR_PLAIN_REQUEST : 0);
}

// The requester's side of a pair under way: walk to the holder while it
// still holds what the unit wants and the meeting has time left.
void keep_to_pair(unitst &u, unit_behaviour_choicest &choice)
{
    meeting_pairst *pair = first_meeting_link(u);
    if (!pair) {
        u.end_meeting_unhappily();
        return;
    }
    unitst *partner = unit_by_id(pair->partner_id);
    // The partner must also still have a meeting link of its own, or the requester would keep
    // walking to someone no longer in a meeting.
    if (gone(partner) || !partner_qualifies(u, *partner) || !first_meeting_link(*partner)) {
        u.end_meeting_unhappily();
        return;
    }
    if (int32_t *count = meeting_countdown(pair)) {
        // Lowered by one on each call: a count of 3 lasts through two calls and ends the meeting
        // on the third.
        if (--*count <= 0) {
            u.end_meeting_unhappily();
            return;
        }
    }
    // The pair and target are filled in only when the offer is taken, so a refused one leaves the
    // standing candidate's data alone.
    if (choice.offer(BEHAVIOUR_JOIN_MEETING, MEETING_PRIORITY)) {
        choice.meeting = pair;
        choice.target_unit = partner;
    }
}

// After the pairing, a unit that is paired waits where it is.
void pair_and_wait(unitst &u, unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold)
{
    // The call that creates a pair sets state 1 but offers nothing, so the unit is held here at
    // the meeting priority. A unit still in the queue has state 0 and stays free for other things.
    u.propose_meeting_pairing(choice, situation, threshold);
    if (choice.priority < MEETING_PRIORITY && u.meeting_state > 0 && u.meeting_state < 3)
        choice.offer(BEHAVIOUR_WANDER, MEETING_PRIORITY);
}

// How the holder may use the zone: 2 its own, 1 free for anyone, 0 not.
int32_t zone_access(const building_civzonest &zone, const unitst &u)
{
    if (!(zone.zone_flags & CIVZONE_FLAG_ACTIVE)) return 0;
    // Ownership is looked for both in the zone's owner and in the unit's own list, and it comes
    // before the test for an ownerless zone, so a listed zone without an owner still rates 2.
    if (zone.owner_id == u.id) return 2;
    if (std::find(u.owned_buildings.begin(), u.owned_buildings.end(), &zone) != u.owned_buildings.end()) return 2;
    return zone.owner_id == -1 ? 1 : 0;
}

// The kind of room weighs more than ownership: a free office (5) beats the holder's own dining
// hall (4). A rating of 0 means the room cannot be used.
int32_t room_rating(const building_civzonest &zone, const unitst &u)
{
    const int32_t access = zone_access(zone, u);
    if (access == 0) return 0;
    switch (zone.type) {
    case CIVZONE_TYPE_OFFICE: return access == 2 ? 6 : 5;
    case CIVZONE_TYPE_DINING_HALL: return access == 2 ? 4 : 3;
    case CIVZONE_TYPE_BEDROOM: return access == 2 ? 2 : 1;
    default: return 0;
    }
}

// A position in any entity counts, not just one in the keepstead's group.
bool holds_any_position(const unitst &u)
{
    if (u.hist_figure_id == -1) return false;
    const history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    if (!figure) return false;
    for (const histfig_entity_linkst *link : figure->entity_links)
        if (link && link->get_type() == HISTFIG_ENTITY_LINK_POSITION) return true;
    return false;
}

void choose_meeting_room(unitst &u, meeting_pairst &pair)
{
    std::vector<building_civzonest *> best;
    // Starting at 1 keeps unusable rooms out. Ratings met in the order 3, 0, 5, 5 first keep the
    // dining hall, then clear it for the first office and add the second, leaving two to draw
    // from.
    int32_t best_rating = 1;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone) continue;
        const int32_t rating = room_rating(*zone, u);
        if (rating < best_rating) continue;
        if (rating > best_rating) best.clear();
        best_rating = rating;
        best.push_back(zone);
    }
    // With no usable room the pair's room id stays as it was.
    if (best.empty()) return;
    // A single best room is taken without drawing a random number.
    building_civzonest *room = best.size() == 1 ? best[0] : best[random_below(uint32_t(best.size()))];
    pair.room_id = room->id;
}

}  // namespace

void unitst::propose_meeting_pairing(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold)
{
    (void)situation;
    (void)threshold;
    // State 0 looks for a partner, states 1 and 2 walk to it, and other states do nothing here.
    // Pairing and walking never happen in the same call.
    if (choice.priority > MEETING_PRIORITY - 1 || held(*this)) return;
    if (meeting_state == 0) {
        // A diplomat with a target position (x other than -30000) must first be on its level and
        // within 3 tiles of it before it seeks a partner.
        if (is_diplomat(*this) && target_pos.x != -30000 &&
            (target_pos.z != pos.z || planar_distance(target_pos.x - pos.x, target_pos.y - pos.y) > 3))
            return;
        pair_up(*this);
        return;
    }
    if (meeting_state == 1 || meeting_state == 2) keep_to_pair(*this, choice);
}

void unitst::propose_scheduled_meeting_step(unit_behaviour_choicest &choice, unit_situationst &situation,
                                            int32_t threshold)
{
    unit_visit_recordst *record = visit_record_of(*this);
    if (choice.priority > MEETING_PRIORITY - 1 || !record) return;
    unit_visit_recordst &visit = *record;
    // A departure set for year 105, tick 1200 falls due from that tick on, or at any tick of a
    // later year; a year of -1 sets no deadline. Closing the goals here ends whatever was still
    // open.
    if (!(visit.flags & VISIT_DEPARTURE_DUE) && visit.departure_year != -1 &&
        (year > visit.departure_year || (year == visit.departure_year && season_count >= visit.departure_tick))) {
        for (unit_visit_goalst &goal : visit.goals) goal.flags |= VISIT_GOAL_DONE;
        visit.flags |= VISIT_DEPARTURE_DUE;
    }
    // The time is stamped once, on the first call that finds the departure due. After that the
    // visitor is only offered the way off the map, and its goals are no longer looked at.
    if ((visit.flags & VISIT_DEPARTURE_DUE) && !(visit.flags & VISIT_DEPARTURE_RECORDED)) {
        visit.flags |= VISIT_DEPARTURE_RECORDED;
        visit.recorded_year = year;
        visit.recorded_tick = season_count;
    }
    if (visit.flags & VISIT_DEPARTURE_RECORDED) {
        choice.offer(BEHAVIOUR_LEAVE_MAP_2, MEETING_PRIORITY);
        return;
    }
    if ((visit.flags & VISIT_HAS_GOALS) && represented_by_petition(*this)) return;

    // Only the first open goal is considered: if it is not of a petition kind, later ones wait
    // behind it.
    auto goal = std::find_if(visit.goals.begin(), visit.goals.end(),
                             [](const unit_visit_goalst &g) { return !(g.flags & VISIT_GOAL_DONE); });
    if (goal == visit.goals.end() || !petition_goal(goal->kind)) return;
    // A goal marked with another taker is left alone when it has no target, and otherwise tried
    // only when the random check passes. An unclaimed goal goes straight to the search below.
    if (goal->taker_id != id) {
        if (goal->taker_id != -1) {
            if (goal->target_id == -1 || !chance_in(100)) return;
        }
        // Another visitor who took up the same petition keeps it while alive.
        for (unitst *other : world.units_active) {
            unit_visit_recordst *their_record = other ? visit_record_of(*other) : nullptr;
            if (!their_record || other == this) continue;
            for (unit_visit_goalst &theirs : their_record->goals) {
                if ((theirs.flags & VISIT_GOAL_DONE) || theirs.kind != goal->kind || theirs.target_id != goal->target_id ||
                    theirs.taker_id != other->id)
                    continue;
                // An active claimant ends the attempt. An inactive one loses its claim, and the
                // search goes on, since a further visitor may hold the same goal.
                if (!(other->flags1 & UNIT_FLAGS1_INACTIVE)) return;
                theirs.taker_id = -1;
            }
        }
        goal->taker_id = id;
    }
    // The wish is written into the unit's own fields because the pairing, the queue and the
    // partner check read it from there.
    request_entity_id = plotinfo.group_id;
    request_responsibility = POSITION_MEET_WORKERS;
    // A unit that is the partner in someone else's meeting does not start its own meanwhile.
    if (is_meeting_partner_of_other(*this)) return;
    if (request_has_receiver()) pair_and_wait(*this, choice, situation, threshold);
}

void unitst::propose_delivery_request(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold)
{
    const std::vector<unit_delivery_requestst *> &requests = delivery_requests_of(*this);
    if (choice.priority > MEETING_PRIORITY - 1 || requests.empty()) return;
    unit_delivery_requestst *request = requests[0];
    // A delivery ready to be handed over needs no meeting, so receiver and pairing are skipped.
    if (request->flags & DELIVERY_HAND_OVER_NOW) {
        choice.offer(BEHAVIOUR_RETURN_ARTIFACT, MEETING_PRIORITY);
        return;
    }
    // Without a group no receiver can be looked for, so the request is dropped; if another
    // follows, a later call takes it up.
    if (request->group_id == -1) {
        drop_first_delivery_request(*this);
        return;
    }
    if (is_meeting_partner_of_other(*this)) return;
    // The receiver is chosen once, as the first active unit of the group that is fit to take the
    // delivery, and is then kept in the request for later calls.
    if (request->receiver_id == -1) {
        for (unitst *u : world.units_active) {
            if (!u || u == this || u->invasion_id != request->group_id || (u->flags1 & UNIT_FLAGS1_INACTIVE) ||
                u->mood == UNIT_MOOD_BERSERK || young(*u) || held(*u) || !u->can_learn())
                continue;
            request->receiver_id = u->id;
            break;
        }
        if (request->receiver_id == -1) {
            end_meeting_unhappily();
            return;
        }
    }
    pair_and_wait(*this, choice, situation, threshold);
}

void unitst::propose_requested_meeting(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold)
{
    if (choice.priority > MEETING_PRIORITY - 1) return;
    // Cleared first so that a wish left from an earlier call cannot pass for an answer when no
    // request leads to an office.
    request_entity_id = -1;
    request_responsibility = -1;
    for (const unit_meeting_requestst *request : meeting_requests) {
        if (!request) continue;
        request_office(*request, this, request_entity_id, request_responsibility);
        if (request_entity_id != -1 && request_responsibility != -1) break;
    }
    if (request_entity_id == -1 || request_responsibility == -1) return;
    if (is_meeting_partner_of_other(*this)) return;
    // A unit that holds the wanted position itself answers its requests on the spot, as it cannot
    // be its own meeting partner.
    if (unit_holds_position(*this, request_entity_id, request_responsibility)) {
        answer_pending_requests(*this, *this);
        return;
    }
    if (request_has_receiver()) pair_and_wait(*this, choice, situation, threshold);
}

void unitst::request_noble_meeting(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold)
{
    (void)situation;
    (void)threshold;
    if (choice.priority > MEETING_PRIORITY - 1 || !current_soul) return;
    if (current_soul->personality.stress > STRESSED || profession == PROFESSION_BABY || undead_info || !can_learn())
        return;
    const history_figurest *figure = world.history.find_figure(hist_figure_id, hist_figure_index_hint);
    if (!figure) return;
    if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) > 0) return;
    if (const histfig_state_profilest *where = figure->get_whereabouts(); where && where->year != -1) {
        // Last seen in year 103 at tick 200, now year 105 at tick 100: 2 * 403200 + 100 - 200 =
        // 806300, which is 100 ticks short of the wait. The product is taken in 64 bits so that
        // long spans do not overflow. A recorded year of -1 skips the wait.
        const int64_t since = int64_t(year - where->year) * YEAR_TICKS + season_count - where->season_count;
        if (since < CITIZENSHIP_WAIT) return;
    }
    if (get_status_counter(COUNTER_CITIZENSHIP_ASKED)) return;
    bool petitioned = false;
    for_each_petition([&](const agreementst &agreement) {
        if (first_detail_type(agreement) == AGREEMENT_CITIZENSHIP && party_lists(agreement, hist_figure_id))
            petitioned = true;
    });
    if (petitioned) return;
    // Only the request is filed here; ask_meeting_proposers calls propose_requested_meeting next,
    // which works through the unit's requests.
    add_meeting_request(REQUEST_CITIZENSHIP, true);
}

// The holder's side of a pair: checks that the requester still has a reason to meet and is able
// to, picks the room once, and offers to hold the meeting.
void unitst::propose_meeting_place(unit_behaviour_choicest &choice, unit_situationst &situation, int32_t threshold)
{
    (void)situation;
    (void)threshold;
    if (choice.priority > MEETING_PRIORITY - 1) return;
    meeting_pairst *pair = first_hosted_pair(*this);
    if (!pair) return;
    unitst *requester = unit_by_id(pair->requester_id);
    if (!requester) {
        remove_meeting_pair(pair);
        return;
    }
    // The requester has nothing left to meet about, so its state goes back to 0 along with the
    // pair, leaving it free to pair up again later.
    if (!is_diplomat(*requester) && requester->meeting_requests.empty() && delivery_requests_of(*requester).empty() &&
        !visit_record_of(*requester)) {
        requester->meeting_state = 0;
        remove_meeting_pair(pair);
        return;
    }
    const bool ready = requester->meeting_state > 0 && requester->meeting_state < 3 && !held(*requester) &&
                       !requester->counters_over_limits() && requester->mood == -1 &&
                       !(requester->flags3 & UNIT_FLAGS3_BIT25) && !requester->current_job;
    // Here the requester's state is left alone: if it is still 1 or 2 and no other link remains,
    // keep_to_pair finds no pair and ends the meeting.
    if (!ready) {
        remove_meeting_pair(pair);
        return;
    }
    // While the requester is in state 1 the holder is not called away from its own business.
    if (requester->meeting_state != 2) return;
    if (!(pair->flags & MEETING_PAIR_ROOM_CHOSEN)) {
        if (invasion_id == -1 && pair->room_id == -1 && holds_any_position(*this)) choose_meeting_room(*this, *pair);
        // Set even when no room was found, so the search and its random draw happen at most once
        // for a pair.
        pair->flags |= MEETING_PAIR_ROOM_CHOSEN;
    }
    drop_hauled_items();
    if (choice.offer(BEHAVIOUR_HOLD_MEETING, MEETING_PRIORITY)) {
        choice.meeting = pair;
        choice.target_unit = requester;
    }
}

bool ask_meeting_proposers(unitst &u, unit_behaviour_choicest &choice, unit_situationst &situation)
{
    // True means the choice stands at 75 or more, including when it came in that high; the unit
    // then leaves its activities. Deliveries come first and hosting last, each later step being
    // asked only while 75 is not reached.
    if (gamemode != GAMEMODE_KEEPSTEAD || u.mood != -1) return false;
    const auto reached = [&] { return choice.priority >= MEETING_PRIORITY; };
    if (!delivery_requests_of(u).empty()) u.propose_delivery_request(choice, situation, MEETING_PRIORITY);
    if (!reached() && is_diplomat(u)) u.propose_meeting_pairing(choice, situation, MEETING_PRIORITY);
    // A committed activity holds back visits, citizenship and requests, but not deliveries, a
    // diplomat's pairing or hosting.
    if (!reached() && !u.has_committed_activity() && visit_record_of(u))
        u.propose_scheduled_meeting_step(choice, situation, MEETING_PRIORITY);
    // The draw comes last in the condition, so a random number is used only for units that pass
    // the other tests; one call in 500 on average goes on.
    if (!reached() && !u.has_committed_activity() && u.is_player_civ_member() && random_below(500) == 0)
        u.request_noble_meeting(choice, situation, MEETING_PRIORITY);
    if (!reached() && !u.has_committed_activity() && !u.meeting_requests.empty())
        u.propose_requested_meeting(choice, situation, MEETING_PRIORITY);
    if (!reached()) u.propose_meeting_place(choice, situation, MEETING_PRIORITY);
    if (!reached()) return false;
    u.leave_all_activities();
    return true;
}
