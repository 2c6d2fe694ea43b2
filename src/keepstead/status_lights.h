#pragma once
// The four lights at the top left of the keepstead screen (DIPLOMACY,
// PETITIONS, SIEGE, ALERT), stacked in three bands of three rows, and the
// text of the ALERT light's popup.

#include <cstdint>
#include <string>

struct reportst;

enum status_light : int32_t { LIGHT_DIPLOMACY, LIGHT_PETITIONS, LIGHT_SIEGE, LIGHT_ALERT, STATUS_LIGHT_COUNT };

// The band of each light (0 top, 1 middle, 2 bottom; -1 unlit): ALERT and
// SIEGE share the bottom band, PETITIONS and DIPLOMACY stack above them.
void status_light_bands(const bool lit[STATUS_LIGHT_COUNT], int32_t band[STATUS_LIGHT_COUNT]);

// An alert report's popup text: its text, and " x" with the repeat count
// plus one when it repeated.
std::string alert_report_text(const reportst &report);

// Draws the lit lights with their words and the sweep every five seconds.
void draw_status_lights(int32_t area_left, uint32_t now);
