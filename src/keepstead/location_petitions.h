#pragma once
// The accepted location petitions (a religion waiting for its temple, a guild
// for its guildhall) kept in view at the right edge of the keepstead screen:
// the list box, the detail box of the hovered entry, and the look list of
// the tile under the mouse drawn in the detail box's place when no entry is
// hovered.

#include <cstdint>
#include <string>
#include <vector>

struct agreementst;
struct agreement_detailst;
struct game_interfacest;
struct historical_entityst;
struct look_listst;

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

// An accepted petition that still stands: its agreement, its first detail
// (a location petition) and the petitioning entity.
struct petition_entryst {
    const agreementst *agreement = nullptr;
    const agreement_detailst *detail = nullptr;
    const historical_entityst *entity = nullptr;
    int32_t tier() const;
};
// The standing petitions among the keepstead's accepted agreements, in list
// order: not ended, a first detail of the location kind whose party is one
// of the agreement's and names an entity that exists.
std::vector<petition_entryst> standing_petitions();

// The list box's three texts of one entry (title, petitioner, date), cut to
// the box; an entity neither religion nor guild gives empty texts.
std::vector<std::string> petition_entry_texts(const petition_entryst &entry);
// The detail box's lines in drawing order: row, colour and text.
struct petition_detail_linest {
    int32_t row = 0;
    int8_t fg = 7;
    bool bright = true;
    std::string text;
};
std::vector<petition_detail_linest> petition_detail_lines(const petition_entryst &entry);

// Phase 8: with the squads panel closed, the hovered entry's agreement
// (null none) for the mouse at (mouse_col, mouse_row).
const agreementst *find_hovered_petition(int32_t area_right, int32_t mouse_col, int32_t mouse_row);
// Phase 9: the list box, when at least one petition stands.
void draw_location_petitions(int32_t area_right);
// The panels that keep the detail and look boxes (and the wealth box) away.
bool petition_boxes_blocked(const game_interfacest &gi);
// Phase 8: the detail box of the hovered agreement.
void draw_petition_details(const agreementst &agreement, int32_t area_right);
// Phase 8: the look list's box, when a tile is described and has lines.
void draw_look_list(int32_t area_right);
