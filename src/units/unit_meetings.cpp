#include "units/unit_meetings.h"

#include <algorithm>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/meeting_request_office.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int32_t REACTION_PLAIN = 165;
constexpr int32_t NEED_SELF_EXAMINATION = 11, NEED_THINK_ABSTRACTLY = 28;
constexpr int32_t NEED_UNMET = -1000;

// The level of the last badly unmet need of the kind, 0 when none is.
int32_t unmet_need(const personalityst &p, int32_t type)
{
    int32_t level = 0;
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

}  // namespace

bool unit_holds_position(const unitst &u, int32_t entity_id, int16_t position)
{
    if (u.hist_figure_id == -1 || position < 0 || entity_id == -1) return false;
    const historical_entityst *entity = get_from_global_id_vector(entity_id, world.entities);
    return entity && entity->in_role_list(u.hist_figure_id, position, -1, -1);
}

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

meeting_pairst *first_hosted_pair(const unitst &u)
{
    for (meeting_pairst *pair : plotinfo.meeting.pairs)
        if (pair->partner_id == u.id && pair->requester_id != u.id) return pair;
    return nullptr;
}

bool has_meeting_link(const unitst &u) { return first_meeting_link(u) != nullptr; }

bool meeting_has_other_participant(const unitst &u)
{
    const meeting_pairst *pair = first_meeting_link(u);
    if (!pair) return false;
    const int32_t other_id = pair->requester_id == u.id ? pair->partner_id : pair->requester_id;
    if (other_id == -1 || other_id == u.id) return false;
    const unitst *other = find_unit_by_id(world.units_all, other_id);
    return other && !(other->flags1 & UNIT_FLAGS1_INACTIVE) &&
           std::find(world.units_active.begin(), world.units_active.end(), other) != world.units_active.end();
}

const std::vector<unit_delivery_requestst *> &delivery_requests_of(const unitst &u)
{
    static const std::vector<unit_delivery_requestst *> none;
    const auto &table = plotinfo.meeting.delivery_requests;
    const auto it = table.find(u.id);
    return it == table.end() ? none : it->second;
}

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

int32_t *meeting_countdown(const meeting_pairst *pair)
{
    meeting_statest &state = plotinfo.meeting;
    for (size_t i = 0; i < state.countdown_pairs.size() && i < state.countdown_counts.size(); ++i)
        if (state.countdown_pairs[i] == pair) return &state.countdown_counts[i];
    return nullptr;
}

bool is_meeting_partner_of_other(const unitst &u) { return first_hosted_pair(u) != nullptr; }

void answer_pending_requests(unitst &requester, unitst &official)
{
    auto &requests = requester.meeting_requests;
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
        if (&requester != &official) {
            // No skill-group roll yet: the answer counts as an even one.
            const int32_t roll = 0;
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
            glad.strength = moves_the_official(kind) ? std::min(100, roll / 10 + 25) : 25;
            requester.add_emotion(glad);
        }
        delete request;
        requests.erase(requests.begin() + ptrdiff_t(i));
    }
}

bool advance_meeting(unitst &unit, meeting_actionst &meeting)
{
    (void)unit;
    if (meeting.in_progress) return false;
    if (!find_unit_by_id(world.units_all, meeting.target_id)) return true;
    if (meeting.flags & MEETING_WAIT_NOT_DRAWN) {
        meeting.wait = int16_t(20 + random_below_int(20));
        meeting.flags &= ~MEETING_WAIT_NOT_DRAWN;
    }
    if (meeting.wait > 0) {
        --meeting.wait;
        return false;
    }
    return true;
}

void choose_meeting_reactions(const unitst &a, const unitst &b, int32_t &ra, int32_t &rb)
{
    ra = rb = REACTION_PLAIN;
    auto young = [](const unitst &u) { return u.profession == PROFESSION_CHILD || u.profession == PROFESSION_BABY; };
    if (young(a) || young(b) || !a.current_soul || !b.current_soul) return;
    const personalityst &pa = a.current_soul->personality, &pb = b.current_soul->personality;
    const int32_t a1 = unmet_need(pa, NEED_SELF_EXAMINATION), a2 = unmet_need(pa, NEED_THINK_ABSTRACTLY);
    const int32_t b1 = unmet_need(pb, NEED_SELF_EXAMINATION), b2 = unmet_need(pb, NEED_THINK_ABSTRACTLY);
    if (a1 > NEED_UNMET && a2 > NEED_UNMET && b1 > NEED_UNMET && b2 > NEED_UNMET) {
        if (pa.stress >= 10000 && pa.stress >= pb.stress) {
            ra = 274;
            rb = 275;
        } else if (pb.stress >= 10000) {
            rb = 274;
            ra = 275;
        }
        return;
    }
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
