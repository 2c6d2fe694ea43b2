#pragma once
// What a visitor's stay asks of the activities it takes part in: its agenda
// runs out at its departure date, a prayer or a performance counts as one
// sitting of the step it serves, and the figure remembers how fine the
// places it visited were.

#include <cstdint>
#include <initializer_list>

struct building_civzonest;
struct located_fact_entryst;
struct unitst;
struct unit_visit_recordst;

// Kinds of the agenda steps the activities serve.
inline constexpr int32_t VISIT_STEP_PRAY = 0;
inline constexpr int32_t VISIT_STEP_STUDY = 1;
inline constexpr int32_t VISIT_STEP_SOCIALIZE = 2;
inline constexpr int32_t VISIT_STEP_PERFORM = 3;
inline constexpr int32_t VISIT_STEP_MINGLE = 10;

// Once the departure date has come, every step is done and the agenda is
// complete (record flag bit 1). Nothing changes for a complete agenda or one
// without a date.
void expire_visit_agenda(unit_visit_recordst &agenda);
// Whether a step of one of the kinds is still to be done.
bool visit_agenda_wants(const unit_visit_recordst &agenda, std::initializer_list<int32_t> kinds);
// One sitting of the first step of one of the kinds that is not done: its
// first sitting sets a countdown of 10 to 20 more and dates it; later ones
// count down, and at 0 the step is done (and the agenda complete when every
// step is). True when a step was found.
bool advance_visit_agenda_step(unit_visit_recordst &agenda, std::initializer_list<int32_t> kinds);

// The unit's figure's memory of the site's location: the first two words
// name it, the fourth is the best band of it seen, the fifth how much time
// was spent there. Made when missing; null without a figure or an id of -1.
located_fact_entryst *get_location_record(unitst &unit, int32_t site_id, int32_t location_id);
inline constexpr int32_t LOCATION_RECORD_BAND = 3;
inline constexpr int32_t LOCATION_RECORD_TALLY = 4;
// A visit to the zone of a location: its band is raised to 15 per value tier
// of the zone for the unit, and its tally grows by 10.
void credit_location_visit(unitst &unit, building_civzonest &zone);
