#pragma once
// One unit's prayer to a deity, or its meditation on one of the deity's
// spheres, inside a zone of a temple or other location; made by the worship
// of the same activity.

#include <cstdint>
#include <string>

#include "units/activity.h"

inline constexpr int32_t ACTIVITY_EVENT_PRAYER = 11;

class activity_event_prayerst : public activity_event_with_participantsst<ACTIVITY_EVENT_PRAYER> {
public:
    int32_t deity_id = -1;  // the figure prayed to, also when meditating
    int16_t sphere = -1;    // the sphere meditated on; -1 a plain prayer
    int32_t site_id = -1;
    int32_t location_id = -1;
    int32_t zone_id = -1;
    int32_t ticks_left = 100;  // still to be spent inside the zone

    bool is_over() const override
    {
        return participants.figure_ids.empty() || deity_id == -1 || site_id == -1 || location_id == -1 ||
               zone_id == -1;
    }
    // "Pray to <deity>" or "Meditate on <The Sphere>".
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};
