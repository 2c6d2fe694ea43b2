#pragma once
// The Health tab's pages of a unit's sheet as coloured markup lines: Status
// (0), Wounds (1), Treatment (2), History (3) and Description (4). What a
// keepstead player reads depends on the medical skill of the keepstead's
// health manager (the diagnosis level): symptoms always show, finer findings
// only to a skilled eye.

#include <cstdint>
#include <string>
#include <vector>

struct historical_entityst;
struct unitst;

// 15 outside keepstead mode or without a keepstead group; else the current
// DIAGNOSE level (rating less rust) of the last seated health manager whose
// unit has a soul, 0 when none has or the skill is missing.
int32_t health_diagnosis_level(const historical_entityst *keepstead_group);

// Appends the lines of the page for the unit; a page outside 0 to 4 appends
// nothing. Pages 0 to 3 end with a placeholder line when they found nothing.
void write_unit_health_text(const unitst &unit, int32_t page, int32_t level, std::vector<std::string> &lines);

// "1st", "2nd", "3rd", "4th" ... "21st": a day number with its ending.
std::string day_with_ordinal(int32_t day);
