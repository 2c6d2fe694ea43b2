#pragma once
// Research: the standing activity of a location's scholars in one of its
// zones. It does no research itself: each turn it decides whether the unit
// still belongs, brings it into the zone, and then lets it join a
// discussion there or write down a topic it knows that no written work of
// the world covers yet, or leaves it waiting for its next turn.

#include <cstdint>
#include <string>

#include "units/activity.h"

inline constexpr int32_t ACTIVITY_EVENT_RESEARCH = 15;

class activity_event_researchst : public activity_event_topicst {
public:
    activity_event_researchst() : activity_event_topicst(ACTIVITY_EVENT_RESEARCH) {}
    // "Research".
    void get_name(std::string &out, int32_t unit_id) const override;
    bool is_over() const override { return participants.figure_ids.empty(); }
    void process_unit(unit_situationst &situation, unitst &unit) override;
};
