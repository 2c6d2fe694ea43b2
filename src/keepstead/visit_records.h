#pragma once
// The keepstead's visits from outside: the meetings of diplomats with its
// nobles and the caravans that came to trade, each owned by the play state
// (plotinfo), and the lookups that tell which visit a unit belongs to.
// Declared so far: who takes part and a meeting's live script variables.
#include <cstdint>
#include <string>
#include <vector>

class active_script_varst;
class plotinfost;
struct unitst;

// A visiting diplomat's meeting with the keepstead: who speaks for whom, and
// its script's live variables (owned, in declaration order; the script
// runtime of keepstead/script_context.h reads them).
struct diplomat_meetingst {
    int32_t civ_id = -1;  // the civilisation the diplomat speaks for
    int16_t values[2] = {0, 0};
    int32_t diplomat_id = -1;    // figure ids; -1 none
    int32_t associate_id = -1;
    std::vector<active_script_varst *> live_vars;

    diplomat_meetingst() = default;
    ~diplomat_meetingst();
    diplomat_meetingst(const diplomat_meetingst &) = delete;
    diplomat_meetingst &operator=(const diplomat_meetingst &) = delete;

    // The first live variable of that name, or null.
    active_script_varst *find_live_var(const std::string &var_name) const;
};

struct caravan_recordst {
    int32_t entity_id = -1;  // the sending entity
    uint8_t state = 1;       // 1 arrived, 2 at a depot, 3 departed
    int32_t flags = 0;       // bit 8: it brings tribute
    uint8_t told = 0;        // the missing depot was told of (or the message is off)
};

// The latest diplomat meeting in which the unit's figure is the diplomat or
// the associate; null for a unit without a figure.
diplomat_meetingst *find_diplomat_meeting_of_unit(const plotinfost &plot, const unitst &unit);
// The caravan sent by the unit's civilisation; null when none.
caravan_recordst *find_caravan_for_unit(const plotinfost &plot, const unitst &unit);
