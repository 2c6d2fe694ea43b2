#pragma once
// The pieces of the accepted location petitions' list box and detail box
// that do not depend on the agreement records: the list's bottom row, the
// agreement date text, and the location that currently serves a petition.

#include <cstdint>
#include <string>
#include <vector>

// The bottom row of the list box for `count` petitions on a grid of
// `grid_rows` rows: 18 + 4 per petition, lowered by whole entries to H-4.
int32_t petition_list_bottom(int32_t count, int32_t grid_rows);
// How many entries the box of that bottom row draws.
int32_t petition_entries_shown(int32_t count, int32_t bottom);
// "3rd Granite, 125" style: the day of the month with its suffix, the month
// and the year, from the year and the tick of the year.
std::string petition_date_text(int32_t year, int32_t tick);
// Among the values of the matching locations, the one shown: the largest
// above 0, the earlier kept on a tie; -1 none.
int32_t top_location_index(const std::vector<int32_t> &values);
