#pragma once
// The behaviour kinds of meetings with officials: the holder walking to the
// meeting room and hearing the requester, the requester walking to the
// holder, and handing over what a delivery request names. Kinds of other
// families do nothing here; the answer tells whether the kind was one of
// these.

struct unitst;
struct unit_behaviour_choicest;

bool carry_out_meeting_behaviour(unitst &unit, const unit_behaviour_choicest &choice);
