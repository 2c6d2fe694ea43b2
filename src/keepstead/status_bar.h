#pragma once
// The status bar hanging from the top of the keepstead screen: the
// keepstead's name and rank, its population by stress level, the Stocks
// button with the food and drink summary, and the date with the moon; in
// the arena the sides with their creature counts. Also the text pieces it is
// made of, each answerable on its own.

#include <cstdint>
#include <string>

struct unitst;

// "Outpost", "Hamlet" ... "Metropolis" by `keepstead_rank`; a capital is
// "Capital" whatever its rank.
void get_keepstead_rank_name(std::string &out);

// A count shown to the keepstead's precision: above 99999 exact; otherwise
// cut to 1 to 4 significant digits by the precision (2 more in mode 1),
// rounded half up, and flagged approximate when digits were dropped.
int32_t approximate_to_precision(int32_t value, int32_t precision, int32_t mode, bool &approximate);

// The three date lines: "22nd Granite", "Mid-Spring", "Year 105".
void status_date_lines(int32_t timer, int32_t season_number, int32_t year_number, std::string lines[3]);

// The stress level 0 (calmest) to 6 of a unit with a soul; -1 without one.
int32_t unit_stress_level(const unitst &unit);

// The moon picture 0 to 9 for the lunar day and the weather at the map's
// centre (1 rain, 2 snow replace the moon).
int32_t moon_picture_index(int32_t phase, int32_t weather);

// A stress count as the bar shows it: "++" from three digits on.
std::string stress_count_text(int32_t count);

// Draws the bar between area_left and area_right for the game type.
void draw_status_bar(int32_t area_left, int32_t area_right);

// The wealth box under the keepstead's name while the mouse is on it
// (columns area_left + 16 to + 36, rows 0 to 2) with no main mode and none
// of the panels that cover it open, outside the arena: the created wealth by
// kind, imported and exported wealth, as exactly as the broker can appraise
// it. True when it was drawn.
bool draw_wealth_box(int32_t area_left);
