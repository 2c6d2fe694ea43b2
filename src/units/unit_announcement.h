#pragma once
// An announcement about one unit, at its position and naming it, when the
// type is shown in the current mode.
#include <cstdint>
#include <string>

struct unitst;

void announce_about_unit(unitst &unit, int16_t type, const std::string &text, int16_t color, bool bright,
                         int16_t display_time);
