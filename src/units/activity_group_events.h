#pragma once
// The events a travelling group's activities hold: the guard its members
// keep and the harassment of a target they pick among the units they see.

#include <cstdint>
#include <vector>

#include "units/activity.h"

inline constexpr int32_t ACTIVITY_EVENT_HARASSMENT = 6;
inline constexpr int32_t ACTIVITY_EVENT_GUARD = 9;
inline constexpr int16_t ACTIVITY_KIND_HARASSMENT = 3;
inline constexpr int16_t ACTIVITY_KIND_GUARD = 4;

// One target of a harassment: the figure and what the group has done to it.
struct harassment_targetst {
    int32_t figure_id = -1;
    int32_t values[3] = {-1, -1, 0};
};

class activity_event_harassmentst : public activity_eventst {
public:
    std::vector<int32_t> figure_ids;           // the group's members
    std::vector<harassment_targetst> targets;  // by figure id
    int32_t value = 0;
    int32_t start_year = -1, start_tick = -1;
    int32_t get_type() const override { return ACTIVITY_EVENT_HARASSMENT; }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};

class activity_event_guardst : public activity_eventst {
public:
    std::vector<int32_t> figure_ids;
    int32_t get_type() const override { return ACTIVITY_EVENT_GUARD; }
    void write(compressed_filest &file) const override;
    bool read(compressed_filest &file, int32_t version) override;
};
