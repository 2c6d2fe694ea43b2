#pragma once
// The two location panels of the keepstead screen: the details of one
// location (who may visit, the goods it should keep, its staff rows) and the
// assignment panel that ties the selected zone to a location or makes a new
// tavern, temple, library, guildhall or hospital. Their records, their
// opening and their input links.

#include <cstdint>
#include <string>
#include <vector>

#include "history/abstract_building.h"
#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct abstract_buildingst;
struct building_civzonest;
struct entity_position_assignmentst;
struct entity_positionst;
struct historical_entityst;
struct main_input_framest;
struct occupationst;
struct world_sitest;
enum main_input_result : int32_t;

struct location_details_panelst : interface_panelst {
    // 0 opened from the zones panel, 1 from the assignment panel.
    int32_t layout_mode = -1;
    abstract_buildingst *location = nullptr;
    // One entry per staff row, all four the same length: an occupation row
    // has only its occupation, a priest's row the religion, position and
    // assignment.
    std::vector<occupationst *> row_occupations;
    std::vector<historical_entityst *> row_entities;
    std::vector<entity_positionst *> row_positions;
    std::vector<entity_position_assignmentst *> row_assignments;
    int32_t scroll = 0;
    bool dragging = false;
    // The digits typed into the desired-count field that takes them (null
    // none).
    std::string number_text;
    int32_t *number_target = nullptr;
};

struct location_assign_panelst : interface_panelst {
    // 0 serves the selected zone; any other value changes no zone.
    int32_t layout_mode = -1;
    std::vector<abstract_buildingst *> locations;
    int32_t scroll = 0;
    bool dragging = false;
    int32_t sublist_row = -1;
    // The temple's dedications offered: kind (DEDICATION_*) and id.
    uint8_t deity_list_open = 0;
    std::vector<int32_t> deity_kinds, deity_ids;
    int32_t deity_scroll = 0;
    bool deity_dragging = false;
    // The professions a guildhall may be made for.
    uint8_t guild_list_open = 0;
    std::vector<int16_t> professions;
    int32_t guild_scroll = 0;
    bool guild_dragging = false;
};

void reset_location_details_panel(location_details_panelst &panel);
void reset_location_assign_panel(location_assign_panelst &panel);

// Opens the details of the location and builds its staff rows.
void open_location_details(location_details_panelst &panel, int32_t layout_mode, abstract_buildingst *location);
// Rebuilds the staff rows: for a temple of a religion one row per keepstead
// seat of that religion whose position exists; then, per occupation type the
// location offers, each of the keepstead's occupations of that type with a
// holder, and one vacant one (made when none is).
void refresh_location_details(location_details_panelst &panel);
// The occupation types the kind offers, in row order.
std::vector<int32_t> location_occupation_types(int32_t kind);

// Opens the assignment panel for the selected zone (layout 0) with the
// keepstead's locations, the dedications its people hold and the
// professions a guild may serve.
void open_location_assign(location_assign_panelst &panel, int32_t layout_mode);

// The keepstead's site, which keeps its locations; null when missing.
world_sitest *location_site();
// The location the zone belongs to, or null.
abstract_buildingst *location_of_zone(const building_civzonest &zone);

// Ties the selected zone to the location (id, site id) and refits it among
// the buildings and rooms.
void assign_zone_to_location(int32_t location_id, int32_t site_id);
// Makes a location of the kind at the keepstead, with its defaults and a
// name, and ties the selected zone to it in layout 0; `choice` is a temple's
// dedication row or a guildhall's profession row. Null when the keepstead's
// site is missing.
abstract_buildingst *create_location(location_assign_panelst &panel, int32_t kind, int32_t choice);

// The zone panel's two location buttons on row 14 (assign, and details when
// the zone has a location) for a panel starting at column p; true when one
// was hit.
bool zone_location_button(building_civzonest &zone, int32_t col, int32_t row, int32_t p);

// Where the panels stand: the details panel over the map area between
// `left_col` and `right_col` of a grid of `grid_rows`, the assignment panel
// in the same place with a fixed height; both move right of the zone panel
// when that stands on the left.
struct location_panel_rectst {
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
location_panel_rectst location_details_rect(int32_t left_col, int32_t right_col, int32_t grid_rows);
location_panel_rectst location_assign_rect(int32_t left_col, int32_t right_col);
// The first row of the details panel's staff list for a location of the
// kind: below the rows of goods it keeps.
int32_t location_staff_top(int32_t kind, int32_t y1);

// One desired-count row of the details panel: the kind it belongs to, its
// row below the access buttons' rows, the count and the column of its value
// field from the panel's inner edge (plus and minus follow, four columns
// each), and its label.
struct location_count_rowst {
    int32_t kind, row;
    int32_t location_contentsst::*count;
    int32_t column;
    const char *label;
};
// The rows of the kind, in panel order.
std::vector<location_count_rowst> location_count_rows(int32_t kind);

// The stored value the desired-count field takes from typed digits.
void take_location_count_digits(location_details_panelst &panel);

// The two panels' drawing.
void draw_location_details_panel(int32_t left_col, int32_t right_col);
void draw_location_assign_panel(int32_t left_col, int32_t right_col);

main_input_result location_details_panel_link(main_input_framest &frame, ui_key_set &keys);
main_input_result location_assign_panel_link(main_input_framest &frame, ui_key_set &keys);
