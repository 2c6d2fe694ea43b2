#pragma once
// Meetings between units and the keepstead's officials: the wait before a
// meeting, the requests an official answers, and the reactions two units
// show each other when they meet.
#include <cstdint>

struct unitst;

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
// to 39 steps. The target's wishes are not yet kept, so a meeting ends once
// its wait has run out.
bool advance_meeting(unitst &unit, meeting_actionst &meeting);

// The official answers the requester's pending requests that fall to an
// office the official holds (last first): a production request becomes a
// request of the official's own to meet workers; social and religious ones
// leave the official moved; the requester is glad of any answer, and the
// answered request goes. Requests for another office stay.
void answer_pending_requests(unitst &requester, unitst &official);

// The reactions (165 plain; 271 to 275 by unmet needs and stress) that two
// meeting units show each other.
void choose_meeting_reactions(const unitst &a, const unitst &b, int32_t &reaction_a, int32_t &reaction_b);
