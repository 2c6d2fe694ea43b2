#pragma once
// The event of a reunion activity: two creatures who meet again after a
// separation walk up to each other, embrace and talk.

#include <cstdint>
#include <vector>

#include "units/activity.h"

inline constexpr int32_t ACTIVITY_EVENT_REUNION = 10;
inline constexpr int16_t ACTIVITY_KIND_REUNION = 6;

class activity_event_reunionst : public activity_eventst {
public:
    std::vector<int32_t> participants;       // figure ids, ascending
    std::vector<int32_t> participant_units;  // unit ids, ascending
    int32_t view_counter = 0;                // steps without the partner in view
    int32_t start_year = -1, start_tick = -1;
    int32_t embrace_turns = 0;
    int32_t reunion_flags = 0;  // bit 0: the embrace has been announced

    int32_t get_type() const override { return ACTIVITY_EVENT_REUNION; }
    bool is_over() const override { return participants.size() < 2; }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};
