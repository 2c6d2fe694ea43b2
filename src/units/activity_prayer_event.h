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
    // Walks the unit into the zone, counts its time there down and at the
    // end gives it the feeling of its rites, then ends; a zone gone or given
    // to another location ends the prayer at once.
    void process_unit(unit_situationst &situation, unitst &unit) override;
    // 0 while its zone is still given to its location; a prayer whose zone
    // is gone or given away ends (17).
    int32_t get_unit_status(unitst *unit) override;
    // "Pray to <deity>" or "Meditate on <The Sphere>".
    void get_name(std::string &out, int32_t unit_id) const override;
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

// The feelings a finished prayer gives: rites of one's religion in its
// temple, in a temple of it that is not dedicated to it or in one that is not
// dedicated at all, praying in a temple given to the deity, or plain prayer.
inline constexpr int32_t CIRCUMSTANCE_PRAYED = 181;
inline constexpr int32_t CIRCUMSTANCE_RITES_DEDICATED = 276;
inline constexpr int32_t CIRCUMSTANCE_RITES_IMPROPER = 277;
inline constexpr int32_t CIRCUMSTANCE_RITES_UNDEDICATED = 278;
inline constexpr int32_t CIRCUMSTANCE_PRAYED_DEDICATED = 279;

struct abstract_buildingst;
struct thought_circumstancest;
// The feeling of a prayer to the deity by the unit at the location (null
// when it is gone); a unit without a figure prays plainly at strength 10.
thought_circumstancest prayer_circumstance(const unitst &unit, int32_t deity_id, const abstract_buildingst *location);
