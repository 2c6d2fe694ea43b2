#pragma once
// The keepstead's visits from outside: the meetings of diplomats with its
// nobles and the caravans that came to trade, each owned by the play state
// (plotinfo), and the lookups that tell which visit a unit belongs to.
// Declared so far: who takes part.
#include <cstdint>

class plotinfost;
struct unitst;

struct diplomat_meetingst {
    int32_t civ_id = -1;  // the civilisation the diplomat speaks for
    int16_t values[2] = {0, 0};
    int32_t diplomat_id = -1;    // figure ids; -1 none
    int32_t associate_id = -1;
};

struct caravan_recordst {
    int32_t entity_id = -1;  // the sending entity
    uint8_t state = 1;       // 1 arrived, 2 at a depot, 3 departed
    int32_t flags = 0;
};

// The latest diplomat meeting in which the unit's figure is the diplomat or
// the associate; null for a unit without a figure.
diplomat_meetingst *find_diplomat_meeting_of_unit(const plotinfost &plot, const unitst &unit);
// The caravan sent by the unit's civilisation; null when none.
caravan_recordst *find_caravan_for_unit(const plotinfost &plot, const unitst &unit);
