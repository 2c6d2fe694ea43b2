/*
 * Carries a meeting from its wait to its outcome: petitions filed, requests answered, or a meeting
 * pair left open for further talk. advance_meeting drives this one call at a time, taking the
 * visitor's wishes first, then the notes the two units hold about each other. Pairs, countdowns,
 * delivery requests and visit records are kept in plotinfo.meeting, and the helpers here look them
 * up, add them and free them. The choice of reactions stands apart and depends just on the two
 * units' professions, needs and stress.
 */
#include "units/unit_meetings.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "history/agreement.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "keepstead/petition_answers.h"
#include "keepstead/play_state_parts.h"
#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/meeting_request_office.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_skill_groups.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t REACTION_PLAIN = 165;
constexpr int32_t NEED_UNMET = -1000;

// The level of the last badly unmet need of the kind, 0 when none is.
int32_t unmet_need(const personalityst &p, int32_t type)
{
    int32_t level = 0;
    // The more negative a level, the worse the need, and -1000 itself already counts as unmet. The
    // result is therefore either 0 or at most -1000, which the comparisons in
    // choose_meeting_reactions rely on.
    for (const need_entryst *n : p.need)
        if (n && n->type == type && n->level <= NEED_UNMET) level = n->level;
    return level;
}

constexpr int32_t REQUEST_PRODUCTION = 25, REQUEST_MEET_WORKERS = 26;
constexpr int32_t THOUGHT_ANSWERED_REQUEST = 25, THOUGHT_ANSWERED_AS_OFFICIAL = 26;

bool holds_office(const unitst &u, int32_t entity_id, int16_t responsibility)
{
    return unit_holds_position(u, entity_id, responsibility);
}

bool moves_the_official(int32_t kind) { return kind == 28 || kind == 29 || kind == 92 || kind == 93; }

constexpr int32_t REQUEST_CITIZENSHIP = 48;
constexpr int32_t WISH_FIRST = 4, WISH_SPEAK_FOR_GROUP = 8, WISH_LAST = 9;

// The residency reason a wish of kind 4 to 7 or 9 asks for; -1 for others.
int32_t residency_reason(int32_t wish)
{
    switch (wish) {
    case 4: return RESIDENCY_MONSTER_SLAYER;
    case 5: return RESIDENCY_PERFORMER;
    case 6: return RESIDENCY_MERCENARY;
    case 7: return RESIDENCY_SCHOLAR;
    case 9: return RESIDENCY_SANCTUARY;
    default: return -1;
    }
}

// The official's training and rolls for a request of the kind, and the roll
// that measures how well it was answered (0 for kinds without one).
int32_t train_for_request(unitst &requester, unitst &official, int32_t kind)
{
    // Training comes before the roll, so the roll is made with the experience just gained. For
    // kinds 29 and 93 the official alone is trained.
    switch (kind) {
    case 25: case 26: case 27:
        train_skill_group(requester, 50, SKILL_GROUP_SOCIAL);
        train_skill_group(official, 50, SKILL_GROUP_SOCIAL);
        return 0;
    case 28: case 92:
        train_skill_group(requester, 50, 1);
        train_skill_group(official, 50, 0);
        return roll_skill_group(official, 0);
    case 29: case 93:
        train_skill_group(official, 50, 5);
        return roll_skill_group(official, 5);
    default: return 0;
    }
}

}  // namespace

// Builds a pending agreement between the asking party and the player's group and lists its id
// among the open petitions. An entity id takes precedence over the petitioner's own figure; with
// neither, the asking party stays empty. The reason is used for residency alone.
int32_t make_petition_agreement(const unitst &petitioner, int32_t entity_id, int32_t detail_type, int32_t reason)
{
    agreementst *agreement = new_agreement();
    agreement_partyst *asking = agreement_add_party(*agreement);
    if (entity_id != -1) asking->entity_ids.push_back(entity_id);
    else if (petitioner.hist_figure_id != -1) asking->figure_ids.push_back(petitioner.hist_figure_id);
    agreement_partyst *keepstead = agreement_add_party(*agreement);
    if (plotinfo.group_id != -1) keepstead->entity_ids.push_back(plotinfo.group_id);
    agreement_detailst *detail = agreement_add_detail(*agreement, year, season_count);
    agreement_detail_set_type(*detail, detail_type);
    std::vector<int32_t> &values = detail->payload->values;
    // The right-hand list is built from the old values before it replaces them, so the last two
    // entries set up with the detail type survive. The payload must already hold six values for
    // residency and five otherwise.
    if (detail_type == PETITION_DETAIL_RESIDENCY)
        values = {reason, asking->id, keepstead->id, plotinfo.site_id, values[4], values[5]};
    else
        values = {asking->id, keepstead->id, plotinfo.site_id, values[3], values[4]};
    // Where the petition was made, in world blocks.
    agreement->start_x = world.region_x * 3 + petitioner.pos.x / 16;
    agreement->start_y = world.region_y * 3 + petitioner.pos.y / 16;
    agreement->last_value |= AGREEMENT_PENDING;
    plotinfo.petitions.push_back(agreement->id);
    return agreement->id;
}

namespace {

constexpr int32_t ARMY_CONTROLLER_KIND_VISITING_GROUP = 17;
constexpr uint32_t MEETING_NOTE_SETTLED = 1u << 0;
constexpr int32_t MEETING_PAIR_TIMER = 33600;

// The unit notes the group a speaker's controller brings, once.
void note_group_speaker(unitst &unit, const unitst &speaker)
{
    const army_controllerst *c = speaker.army_controller;
    if (!c || c->kind != ARMY_CONTROLLER_KIND_VISITING_GROUP || !c->payload || c->payload->values.empty()) return;
    const int32_t value = c->payload->values[0];
    for (const unit_meeting_notest &note : unit.meeting_notes)
        if (note.unit_id == speaker.id && note.value == value) return;
    unit.meeting_notes.push_back(unit_meeting_notest{-1, speaker.id, value, 0});
}

// Whether a diplomat meeting of the keepstead names the unit's figure.
bool in_diplomat_meeting(const unitst &u)
{
    if (u.hist_figure_id == -1) return false;
    const auto &meetings = plotinfo.diplomat_meetings;
    for (auto it = meetings.rbegin(); it != meetings.rend(); ++it)
        if (*it && ((*it)->diplomat_id == u.hist_figure_id || (*it)->associate_id == u.hist_figure_id)) return true;
    return false;
}

bool first_note_settled(const unitst &a, const unitst &b)
{
    return !a.meeting_notes.empty() && a.meeting_notes[0].unit_id == b.id &&
           (a.meeting_notes[0].flags & MEETING_NOTE_SETTLED);
}

}  // namespace

// Files one residency petition for each open wish of kind 4 to 7 or 9. A wish of kind 8 files
// nothing and is not marked done; it makes the result true, which tells advance_meeting to go on
// with the talk. Without a visit record the result is false.
bool make_wish_petitions(unitst &target)
{
    bool speaks_for_group = false;
    unit_visit_recordst *visit = visit_record_of(target);
    if (!visit) return false;
    for (unit_visit_goalst &wish : visit->goals) {
        if ((wish.flags & VISIT_GOAL_DONE) || wish.kind < WISH_FIRST || wish.kind > WISH_LAST) continue;
        if (wish.kind == WISH_SPEAK_FOR_GROUP) {
            speaks_for_group = true;
            continue;
        }
        make_petition_agreement(target, wish.target_id, PETITION_DETAIL_RESIDENCY, residency_reason(wish.kind));
        // Heard once: a later meeting must not petition for it again.
        wish.flags |= VISIT_GOAL_DONE;
    }
    return speaks_for_group;
}

// An id or position of -1 means no office and gives false, so a request that names no office is
// matched by nobody.
bool unit_holds_position(const unitst &u, int32_t entity_id, int16_t position)
{
    if (u.hist_figure_id == -1 || position < 0 || entity_id == -1) return false;
    const historical_entityst *entity = get_from_global_id_vector(entity_id, world.entities);
    return entity && entity->in_role_list(u.hist_figure_id, position, -1, -1);
}

// Takes the first fit holder in the order of the active list; the unit passed as self is skipped
// and may be null.
unitst *find_position_holder(const unitst *self, int32_t entity_id, int16_t position)
{
    if (entity_id == -1 || position < 0) return nullptr;
    constexpr uint32_t UNFIT = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_IN_STRANGE_MOOD | UNIT_FLAGS1_GONE |
                               UNIT_FLAGS1_CAGED;
    for (unitst *u : world.units_active)
        if (u && u != self && !(u->flags1 & UNFIT) && unit_holds_position(*u, entity_id, position)) return u;
    return nullptr;
}

meeting_pairst *add_meeting_pair(unitst &requester, unitst &partner, uint16_t flags)
{
    auto *pair = new meeting_pairst();
    pair->requester_id = requester.id;
    pair->partner_id = partner.id;
    pair->flags = flags;
    plotinfo.meeting.pairs.push_back(pair);
    return pair;
}

// The countdown lists are parallel, so the pair and its count must leave at the same index or
// later counts would belong to the wrong pairs. The pair is freed last, once neither list points
// to it; the caller's pointer is dead afterwards.
void remove_meeting_pair(meeting_pairst *pair)
{
    if (!pair) return;
    meeting_statest &state = plotinfo.meeting;
    std::erase(state.pairs, pair);
    for (size_t i = state.countdown_pairs.size(); i-- > 0;) {
        if (state.countdown_pairs[i] != pair) continue;
        state.countdown_pairs.erase(state.countdown_pairs.begin() + ptrdiff_t(i));
        if (i < state.countdown_counts.size()) state.countdown_counts.erase(state.countdown_counts.begin() + ptrdiff_t(i));
    }
    delete pair;
}

meeting_pairst *first_meeting_link(const unitst &u)
{
    for (meeting_pairst *pair : plotinfo.meeting.pairs)
        if (pair->requester_id == u.id || pair->partner_id == u.id) return pair;
    return nullptr;
}

// A pair whose requester and partner are the same unit does not count as hosting.
meeting_pairst *first_hosted_pair(const unitst &u)
{
    for (meeting_pairst *pair : plotinfo.meeting.pairs)
        if (pair->partner_id == u.id && pair->requester_id != u.id) return pair;
    return nullptr;
}

bool has_meeting_link(const unitst &u) { return first_meeting_link(u) != nullptr; }

bool meeting_has_other_participant(const unitst &u)
{
    // Just the first pair that names the unit is looked at; a later pair with someone else does
    // not change the answer.
    const meeting_pairst *pair = first_meeting_link(u);
    if (!pair) return false;
    const int32_t other_id = pair->requester_id == u.id ? pair->partner_id : pair->requester_id;
    if (other_id == -1 || other_id == u.id) return false;
    const unitst *other = find_unit_by_id(world.units_all, other_id);
    return other && !(other->flags1 & UNIT_FLAGS1_INACTIVE) &&
           std::find(world.units_active.begin(), world.units_active.end(), other) != world.units_active.end();
}

// Reading never adds an entry to the table: a unit without requests gets a shared empty list.
const std::vector<unit_delivery_requestst *> &delivery_requests_of(const unitst &u)
{
    static const std::vector<unit_delivery_requestst *> none;
    const auto &table = plotinfo.meeting.delivery_requests;
    const auto it = table.find(u.id);
    return it == table.end() ? none : it->second;
}

// Unlike delivery_requests_of, this creates an empty entry when the unit has none, so it is meant
// for adding. The reference dies when drop_first_delivery_request removes the emptied entry.
std::vector<unit_delivery_requestst *> &own_delivery_requests(const unitst &u)
{
    return plotinfo.meeting.delivery_requests[u.id];
}

void drop_first_delivery_request(const unitst &u)
{
    auto &table = plotinfo.meeting.delivery_requests;
    const auto it = table.find(u.id);
    if (it == table.end()) return;
    if (!it->second.empty()) {
        delete it->second.front();
        it->second.erase(it->second.begin());
    }
    if (it->second.empty()) table.erase(it);
}

unit_visit_recordst *visit_record_of(const unitst &u)
{
    const auto &table = plotinfo.meeting.visit_records;
    const auto it = table.find(u.id);
    return it == table.end() ? nullptr : it->second;
}

// The table owns its records: a replaced one is deleted, and null simply removes the entry.
// Setting the same record again must return early, or the record would be freed while still in
// use.
void set_visit_record(const unitst &u, unit_visit_recordst *record)
{
    auto &table = plotinfo.meeting.visit_records;
    const auto it = table.find(u.id);
    if (it != table.end()) {
        if (it->second == record) return;
        delete it->second;
        table.erase(it);
    }
    if (record) table[u.id] = record;
}

// The pointer leads into the list of counts, so it must not be kept across a change to that list,
// such as remove_meeting_pair.
int32_t *meeting_countdown(const meeting_pairst *pair)
{
    meeting_statest &state = plotinfo.meeting;
    for (size_t i = 0; i < state.countdown_pairs.size() && i < state.countdown_counts.size(); ++i)
        if (state.countdown_pairs[i] == pair) return &state.countdown_counts[i];
    return nullptr;
}

bool is_meeting_partner_of_other(const unitst &u) { return first_hosted_pair(u) != nullptr; }

// Answers the requests whose office the official holds, then frees and removes them; the others
// stay for another official. A unit answering its own request gets the effects but no training and
// no emotions.
void answer_pending_requests(unitst &requester, unitst &official)
{
    auto &requests = requester.meeting_requests;
    // Indexes are used, and checked again, because answering can add requests and the requester
    // may be the official.
    for (size_t i = requests.size(); i-- > 0;) {
        if (i >= requests.size()) continue;
        unit_meeting_requestst *request = requests[i];
        if (!request) continue;
        int32_t entity_id = -1;
        int16_t responsibility = -1;
        request_office(*request, &requester, entity_id, responsibility);
        if (!holds_office(official, entity_id, responsibility)) continue;
        const int32_t kind = request->code;
        if (kind == REQUEST_PRODUCTION) official.add_meeting_request(REQUEST_MEET_WORKERS, false);
        if (kind == REQUEST_CITIZENSHIP) make_petition_agreement(requester, -1, PETITION_DETAIL_CITIZENSHIP, -1);
        if (&requester != &official) {
            const int32_t roll = train_for_request(requester, official, kind);
            if (moves_the_official(kind)) {
                thought_circumstancest moved;
                moved.kind = THOUGHT_ANSWERED_AS_OFFICIAL;
                moved.subject = kind;
                moved.strength = 100;
                official.add_emotion(moved);
            }
            thought_circumstancest glad;
            glad.kind = THOUGHT_ANSWERED_REQUEST;
            glad.subject = kind;
            glad.subject2 = roll;
            // For the kinds that move the official the strength follows the roll: 200 gives 20 +
            // 25 = 45, and from 750 on it stays at 100. Other kinds give a flat 25.
            glad.strength = moves_the_official(kind) ? std::min(100, roll / 10 + 25) : 25;
            requester.add_emotion(glad);
        }
        delete request;
        requests.erase(requests.begin() + ptrdiff_t(i));
    }
}

// Returns true when the meeting is over and false while it should be called again. A target that
// cannot be found ends it.
bool advance_meeting(unitst &unit, meeting_actionst &meeting)
{
    if (meeting.in_progress) return false;
    unitst *target = find_unit_by_id(world.units_all, meeting.target_id);
    if (!target) return true;
    // The flag is cleared with the draw so that the wait is set once. Each call then takes off
    // one: a wait of 20 holds back twenty calls, and the next goes on.
    if (meeting.flags & MEETING_WAIT_NOT_DRAWN) {
        meeting.wait = int16_t(20 + random_below_int(20));
        meeting.flags &= ~MEETING_WAIT_NOT_DRAWN;
    }
    if (meeting.wait > 0) {
        --meeting.wait;
        return false;
    }
    // Without a wish to speak for a group the meeting ends here, with any residency petitions
    // already filed.
    if (!make_wish_petitions(*target)) return true;
    note_group_speaker(unit, *target);
    const bool noted_by_target = !target->meeting_notes.empty() && target->meeting_notes[0].unit_id == unit.id;
    // Unless the target's first note names this unit or the target carries the group C flag, the
    // talk comes down to answering the target's own requests.
    if (!noted_by_target && !(target->flags1 & UNIT_FLAGS1_VISITING_GROUP_C)) {
        answer_pending_requests(*target, unit);
        return true;
    }
    // The talk is held open while either side has something noted or the
    // speaker came with a diplomat; with nothing at all it is settled.
    if (target->meeting_notes.empty() && unit.meeting_notes.empty() && !in_diplomat_meeting(*target))
        meeting.flags |= MEETING_SETTLED;
    if (meeting.flags & MEETING_SETTLED) return true;
    if (first_note_settled(*target, unit) || first_note_settled(unit, *target)) return false;
    // The target is entered as requester and the unit as partner. Setting in_progress makes later
    // calls return at the top, so no second pair is added for the same meeting.
    meeting_pairst *pair = add_meeting_pair(*target, unit, 0);
    pair->value = 0;
    pair->value2 = MEETING_PAIR_TIMER;
    meeting.in_progress = true;
    return false;
}

void choose_meeting_reactions(const unitst &a, const unitst &b, int32_t &ra, int32_t &rb)
{
    // Both results are set first, so each early return leaves the plain reaction on both sides.
    // Children, babies and units without a soul get no other.
    ra = rb = REACTION_PLAIN;
    auto young = [](const unitst &u) { return u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY; };
    if (young(a) || young(b) || !a.current_soul || !b.current_soul) return;
    const personalityst &pa = a.current_soul->personality, &pb = b.current_soul->personality;
    const int32_t a1 = unmet_need(pa, NEED_SELF_EXAMINATION), a2 = unmet_need(pa, NEED_THINK_ABSTRACTLY);
    const int32_t b1 = unmet_need(pb, NEED_SELF_EXAMINATION), b2 = unmet_need(pb, NEED_THINK_ABSTRACTLY);
    if (a1 > NEED_UNMET && a2 > NEED_UNMET && b1 > NEED_UNMET && b2 > NEED_UNMET) {
        // With no badly unmet need, stress decides. The more stressed unit gets 274 if it has at
        // least 10000, and a tie goes to a: with 12000 against 15000, b gets 274 and a gets 275.
        if (pa.stress >= 10000 && pa.stress >= pb.stress) {
            ra = 274;
            rb = 275;
        } else if (pb.stress >= 10000) {
            rb = 274;
            ra = 275;
        }
        return;
    }
    // Lower means more pressing. Abstract thought wins only if one unit's level is below both
    // self-examination levels: a2 = -2000 against a1 = 0 and b1 = -1500 gives both 271. Otherwise
    // the lower self-examination level gets 272, and b gets it on a tie.
    if ((a2 < a1 && a2 < b1) || (b2 < a1 && b2 < b1)) {
        ra = rb = 271;
    } else if (a1 < b1) {
        ra = 272;
        rb = 273;
    } else {
        rb = 272;
        ra = 273;
    }
}
