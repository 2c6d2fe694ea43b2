#pragma once
// The justice tab's interrogation list: with a case chosen, the Interrogate
// command (JUSTICE_INTERROGATE) lists the units on the map the player may
// see, each with a box to tick; a tick schedules the unit's interview for
// the case, an untick takes it off again. The list closes with
// STANDARDSCROLL_LEFT, showing the case again.

#include <cstdint>
#include <memory>

#include "ui/abstract_interface.h"

struct crimest;
struct unitst;
namespace widgets {
class container;
class unit_list;
}  // namespace widgets

// The name under which the list lies over the tab.
inline constexpr const char *INTERROGATE_LIST_NAME = "Interrogate";

// Sets the list over the tab (in place of an older one) for the crime.
std::shared_ptr<widgets::unit_list> open_interrogate_list(widgets::container &tab, int32_t crime_id);
// The case commands of the tab: with a case chosen, JUSTICE_INTERROGATE
// opens the interrogation list and JUSTICE_CONVICT the Convict list; while
// one is open, STANDARDSCROLL_LEFT closes it and every other key goes to it.
// Whether the keys were the lists'.
bool feed_interrogation_keys(widgets::container &tab, const crimest *chosen_case, ui_key_set &keys);
// The row's interview words: "Interview Scheduled" while the unit is among
// the crime's persons to question, else "Already interviewed" once it was
// questioned, else nothing.
const char *interview_status_text(const crimest &crime, const unitst &unit);
