#pragma once
// What a travelling companion says of the journey it agreed to (part of a
// unit's group step): on 1 tick in 100 it checks each of its figure's
// companion agreements for an arrival or the progress made, and tells a
// member of the party concerned, or parts ways with it when the journey is
// over or the party has heard enough (`unitst::part_ways`). Defined with
// the group step in units/unit_group_orders.cpp.

#include <cstdint>

struct activity_entryst;
struct unitst;
class activity_event_conversationst;

// Speech kinds of the journey talk.
inline constexpr int32_t SPEECH_JOURNEY_REMARK = 116;
inline constexpr int32_t SPEECH_PARTING_WAYS = 117;
// Remarks younger than this many ticks are not repeated; a party keeps at
// most this many before its companion leaves instead of talking again.
inline constexpr int32_t JOURNEY_REMARK_MEMORY_TICKS = 1200;
inline constexpr size_t JOURNEY_REMARKS_KEPT = 2;

// The agreement remarks of the group step, run on its own draw (1 in 100).
void consider_agreement_remarks(unitst &u);
// The same without the draw; what the tests call.
void make_agreement_remarks(unitst &u);

// The live conversation among the unit's activities that the listener takes
// part in, marked as continued; else a new conversation (activity kind 5)
// of the two, listed with both. The event's speaker is the unit. False when
// no event could be made.
bool converse_with(unitst &u, unitst &listener, activity_entryst *&activity, activity_event_conversationst *&event);
// Queues the journey talk to the listener: the speech kind, the activity
// and event, timer 10, the listener's unit and figure, fifth word 10000,
// and the agreement, code and detail in the eighth to tenth words.
void queue_journey_talk(unitst &u, unitst &listener, int32_t speech_kind, int32_t agreement_id, int32_t code,
                        int32_t detail_id);
