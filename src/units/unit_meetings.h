#pragma once
// Meetings between units and the keepstead's officials: the pairs of a
// requester and the holder it meets (kept in the play state), the wait
// before a meeting, the requests an official answers, and the reactions two
// units show each other when they meet.
#include <cstdint>
#include <vector>

struct meeting_pairst;
struct unit_delivery_requestst;
struct unit_visit_recordst;
struct unitst;
struct unit_behaviour_choicest;
struct unit_situationst;

// The meeting rung of a keepstead unit without a mood: the six meeting
// proposers in turn while the priority stays below 75. When one reaches it
// the unit leaves all its activities and the answer is true.
bool ask_meeting_proposers(unitst &unit, unit_behaviour_choicest &choice, unit_situationst &situation);

// Whether the unit's figure holds a seat of the position (responsibility)
// of the entity.
bool unit_holds_position(const unitst &unit, int32_t entity_id, int16_t position);
// The first unit of the active list, other than `self`, alive, in no strange
// mood, present and not carried, whose figure holds the position; null
// when nobody does.
unitst *find_position_holder(const unitst *self, int32_t entity_id, int16_t position);

// A new pair of the requester and the holder, listed in the play state and
// linked from both units.
meeting_pairst *add_meeting_pair(unitst &requester, unitst &partner, uint16_t flags);
// Takes the pair out of the play state's lists and both units' links, and
// deletes it.
void remove_meeting_pair(meeting_pairst *pair);
// The unit's first meeting link: the first pair of the play state's list
// that names it; null without one.
meeting_pairst *first_meeting_link(const unitst &unit);
// The first pair the unit holds as the holder's side for another requester.
meeting_pairst *first_hosted_pair(const unitst &unit);
// Whether a pair names the unit.
bool has_meeting_link(const unitst &unit);
// Whether the unit's meeting names another unit that is still alive and on
// the map; false for a unit in no meeting.
bool meeting_has_other_participant(const unitst &unit);

// What the unit must hand over, oldest first; an empty list for most units.
// The mutable form makes the unit's list; the requests belong to the play
// state, which saves them.
const std::vector<unit_delivery_requestst *> &delivery_requests_of(const unitst &unit);
std::vector<unit_delivery_requestst *> &own_delivery_requests(const unitst &unit);
// Deletes the unit's first delivery request.
void drop_first_delivery_request(const unitst &unit);
// A visitor's stay, null for other units; setting it takes the record (a
// null record deletes the old one).
unit_visit_recordst *visit_record_of(const unitst &unit);
void set_visit_record(const unitst &unit, unit_visit_recordst *record);
// The countdown kept for the pair, null when none runs.
int32_t *meeting_countdown(const meeting_pairst *pair);
// Whether the unit is the holder's side of a pair with another requester.
bool is_meeting_partner_of_other(const unitst &unit);

// Bits of meeting_actionst::flags.
inline constexpr uint32_t MEETING_WAIT_NOT_DRAWN = 1u << 2;
inline constexpr uint32_t MEETING_SETTLED = 1u << 4;

// A unit's wish to meet another.
struct meeting_actionst {
    int32_t target_id = -1;
    uint32_t flags = MEETING_WAIT_NOT_DRAWN;
    int16_t wait = 0;
    bool in_progress = false;  // the two are meeting now
};

// One step of the meeting: false while it waits or runs, true once it is over
// or cannot happen (the target is gone). The first step draws a wait of 20
// to 39 steps; then the target's open wishes become petitions. A target that
// speaks for a group has the unit note its group; while either side holds a
// note (or the speaker came with a diplomat) the two are paired to talk, until
// a first note naming the other is settled; with nothing noted the meeting is
// settled. Any other target has the unit answer its pending requests.
bool advance_meeting(unitst &unit, meeting_actionst &meeting);

// A petition to the keepstead's government, dated now and waiting for the
// player: residency (detail type 2, with its reason 41-44 or 75) for the
// entity, or the unit's figure when the entity is -1, or citizenship (type
// 3) for the unit's figure; both name the keepstead's site. Answers its id.
int32_t make_petition_agreement(const unitst &petitioner, int32_t entity_id, int32_t detail_type, int32_t reason);
// Every open wish of kinds 4 to 7 and 9 of the visitor becomes a residency
// petition and is marked done, so that it is asked once. True when the
// visitor also wishes to speak for its group (kind 8).
bool make_wish_petitions(unitst &target);

// The official answers the requester's pending requests that fall to an
// office the official holds (last first): a production request becomes a
// request of the official's own to meet workers and a citizenship request a
// petition; the talk trains the social skills of both (the other groups
// hold no skills); social and religious ones leave the official moved; the
// requester is glad of any answer, by the official's roll, and the answered
// request goes. Requests for another office stay.
void answer_pending_requests(unitst &requester, unitst &official);

// The reactions (165 plain; 271 to 275 by unmet needs and stress) that two
// meeting units show each other.
void choose_meeting_reactions(const unitst &a, const unitst &b, int32_t &reaction_a, int32_t &reaction_b);
