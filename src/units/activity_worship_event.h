#pragma once
// The gathering at a temple: units who come to worship stand in its zone,
// and each of their turns may start a prayer of its own under the worship.
// Unit behaviour opens it (or joins the live one of the same zone) for a unit
// whose needs call it to pray.

#include <cstdint>
#include <string>

#include "units/activity.h"

struct abstract_buildingst;
struct unitst;

// Path goal kinds of the units walking into the zone.
inline constexpr int16_t PATH_GOAL_WORSHIP = 197;
inline constexpr int16_t PATH_GOAL_PRAYER = 187;
// Steps of a worship before its first performance: any start at once.
inline constexpr int32_t WORSHIP_NO_PERFORMANCE_YET = 1000000;

class activity_event_worshipst : public activity_event_with_participantsst<ACTIVITY_EVENT_WORSHIP> {
public:
    int32_t site_id = -1;
    int32_t location_id = -1;
    int32_t zone_id = -1;
    int32_t ticks_since_performance = WORSHIP_NO_PERFORMANCE_YET;  // the clock adds one a step

    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
    // Brings the unit into the zone and, one turn in ten of one who may
    // pray there, starts its prayer under the worship; a unit that cannot
    // reach the zone leaves.
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // The unit leaves the worship and the activity.
    void leave(unitst &unit);
};

// The deity a temple is given to: its figure, the first figure its religion
// worships, or -1 (no temple, an empty or missing religion, no dedication).
int32_t temple_deity(const abstract_buildingst *location);
// Whether the unit's soul holds an unmet need to pray to the deity (to any
// when -1).
bool has_unmet_prayer_need(const unitst &unit, int32_t deity_id);

// The activity clock of every unfinished worship: the steps since its last
// performance.
void advance_worship_events();
