#pragma once
// The unit sheet's parts shared between its files: the tab bar's table and
// rules, the header's geometry and the tab bodies (G the body's first row).

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/sheet_elements.h"

struct emotion_entryst;
struct squadst;
struct unitst;
struct view_sheetst;

struct unit_tabst {
  const char *label;
  int32_t first, last;  // columns from the sheet's left
  bool upper;           // on the upper row of the bar
};
// The eleven tabs, Overview to Personality.
const unit_tabst *unit_sheet_tabs();
// A tab's first column from the sheet's left; Personality moves in adventure
// mode.
int32_t unit_tab_first_column(int32_t tab, bool adventure);
// Adventure mode hides Rooms, Labor, Military and Thoughts, and shows only
// Overview, Items and Health for a unit the player does not control.
bool unit_tab_shown(int32_t tab, bool adventure, bool player_controlled);
// The send-away button's test: a speaking citizen, not a pet kind, not a
// trained animal, thief, child or baby.
bool unit_may_be_sent_away(const unitst &unit);
// Whether work details and work animals may be given: not a child, baby or
// pet kind, and a citizen.
bool unit_may_take_work_details(const unitst &unit);
// Whether the full name fits on one line left of the customize button.
bool unit_name_fits_one_line(int32_t length, int32_t customize_column, int32_t name_column);
// The colour of an arena side: sides cycle over fifteen colours.
void arena_side_color(int32_t side, int8_t &fg, bool &bright);
// The header's bottom row B.
int32_t unit_sheet_header_bottom(const sheet_framest &f);
// Graphics mode: the unit's composed portrait texture, 0 none (then the
// creature sprite stands in and the header keeps its short height).
int32_t unit_sheet_portrait(const unitst &unit);
// The column the names start at: one further right beside a portrait.
int32_t unit_sheet_name_column(const sheet_framest &f, const unitst &unit);
// A site's translated name; empty when it is gone.
std::string sheet_site_name(int32_t site_id);

// The fill of an adventure skill's progress bar in half cells, for a list
// span of x1-x0 columns.
int32_t skill_progress_half_cells(int32_t rating, int32_t experience, int32_t span);
// The name of a known poetic (14), musical (15) or dance (16) form or written
// work (17) by id, "Untitled" for a work without a title, with a work's form;
// false (and an empty name) when it is not found.
bool knowledge_work_name(int32_t kind, int32_t id, std::string &name, int32_t &written_form);
// The colour of a kinship word by its code.
void kinship_color(uint16_t code, int8_t &fg, bool &bright);
// The unit's squad, null when it has none or the squad is gone.
const squadst *find_unit_squad(const unitst &unit);
// A squad's name on the Military tab: the alias whole up to the cut, an
// unaliased name losing its leading "the " before it is cut.
std::string squad_shown_name(const std::string &alias, const std::string &translated, int32_t width);

// One skill of the Overview's lists: the skill, its level (rating, at least
// 0) and its current level (less its rust).
struct sheet_skill_entryst {
  int32_t skill = -1, level = 0, current = 0;
};
// The print colour of a skill's line: its practitioner's profession colour
// for the unit's creature, bright white for a skill without one.
void set_skill_color(const unitst &unit, int32_t skill);
// Which of the three lists a skill belongs to: 1 combat, 2 social, 0 labor.
int32_t sheet_skill_group(int32_t skill);
// The soul's skills of one group, highest level first, ties in the soul's
// order.
std::vector<sheet_skill_entryst> unit_skill_list(const unitst &unit, int32_t group);

// One emotion's sentence in colour markup: the pronoun, the verb ("was " in
// the past), the emotion word in its colour, and, with the unit, the
// circumstance behind it (a remembered one with what recalling it did).
std::string unit_emotion_sentence(const emotion_entryst &emotion, int8_t sex, bool past,
                                  const unitst *unit = nullptr);
// The Thoughts page: every emotion of the unit's personality but the
// thoughtless ones, current ones first, each group newest first.
void build_unit_emotion_lines(view_sheetst &sheet, const unitst &unit);

void render_send_away_panel(const sheet_framest &f, int32_t top_row);
void render_unit_overview(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_items(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_health(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_skills(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_rooms(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_labor(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_relations(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_groups(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_military(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_thoughts(const sheet_framest &f, const unitst &unit, int32_t G);
void render_unit_personality(const sheet_framest &f, const unitst &unit, int32_t G);
