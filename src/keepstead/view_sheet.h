#pragma once
// The information sheet record (`view_sheetst`, the interface-state object's
// `view_sheet`): which object's sheet shows and where it was selected, and the
// openers of the unit and item sheets. The sheet's bodies and lists join it
// with the sheet screens.

#include <cstdint>
#include <string>
#include <vector>


// A wrapped text page of a sheet: markup paragraphs, their wrapped coloured
// lines (rebuilt only when the sheet's width changes) and that width.
struct sheet_text_linest {
  std::string text;
  std::vector<uint8_t> colors;  // one per character: fg bits 0-2, bg 3-5, bright 6
};
struct sheet_line_listst {
  int32_t width = 0;
  std::vector<sheet_text_linest> lines;
};
struct sheet_text_pagest {
  std::vector<std::string> sources;
  std::vector<sheet_line_listst> line_lists;
  int32_t wrap_width = 0;
  int32_t scroll = 0;
  uint8_t scroll_flag = 0;
  // Fills the sources anew; the next draw wraps them.
  void set_sources(std::vector<std::string> text);
};

// Values of `view_sheetst::kind`.
enum view_sheet_kind : int32_t {
  VIEW_SHEET_NONE = -1,
  VIEW_SHEET_UNIT = 0,
  VIEW_SHEET_ITEM = 1,
  VIEW_SHEET_BUILDING = 2,
  VIEW_SHEET_LOCATION = 3,
  VIEW_SHEET_ENGRAVING = 4,
  VIEW_SHEET_UNIT_LIST = 5,
  VIEW_SHEET_ITEM_LIST = 6,
  VIEW_SHEET_CREATURE_KIND = 7,
};

struct view_sheetst {
  bool open = false;
  int32_t layout = 0;  // 1 the embark preparation's layout, 0 play
  int32_t kind = VIEW_SHEET_NONE;
  int32_t id = -1;
  std::vector<int32_t> unit_ids;  // the units and items at the selected place
  std::vector<int32_t> item_ids;
  int32_t x = -30000, y = -30000, z = -30000;  // the selected place
  int32_t list_scroll = 0;
  std::vector<int32_t> strip_kinds, strip_ids;
  int32_t tab = -1;
  bool send_away_open = false;  // the send-away panel of a unit's sheet
  uint8_t list_scroll_flag = 0;
  int32_t tile_building_id = -1;  // the building covering the selected place
  // The millisecond tick of the last summary refresh; 0 after a reset.
  uint32_t refresh_tick = 0;
  bool name_edit = false, edit_nickname = false, edit_profession_name = false;
  bool link_mode = false;  // the building-link prompt replaces the sheet
  int32_t link_building_id = -1;
  int32_t link_item_ids[2] = {-1, -1};  // source side, target side

  // The send-away panel, filled by the sheet's input when it opens.
  int32_t refusal = -1;  // -1 may leave, else a sheet_refusal code
  int32_t destination_site_id = -1;
  std::vector<int32_t> destination_site_ids;  // -1 stands for expelling
  std::vector<int32_t> leaving_unit_ids;
  int32_t panel_scroll = 0;
  uint8_t panel_scroll_flag = 0;

  // The per-object lists and pages below are filled by the sheet's refresh;
  // the render only reads them (and caches wrapped lines with their width).
  std::string name_in_use;      // adventure mode: the stranger's name the adventurer knows, translated
  bool player_controlled = false;  // the unit's figure is one the player controls
  int32_t unit_age_years = 0;  // for a unit without a figure born in a known year
  std::string created_artifact_name;
  int32_t trait_kinds[6] = {}, trait_indexes[6] = {}, trait_strengths[6] = {};
  int32_t trait_count = 0;
  // The offices the unit's figure holds (or its spouse's, flagged): the
  // entity and the office by id, looked up when drawn.
  std::vector<int32_t> held_positions, held_position_records;
  std::vector<uint8_t> held_position_flags;
  int32_t room_requirements[4] = {}, room_values[4] = {};
  std::vector<int32_t> need_kinds, need_targets, need_levels;
  std::vector<std::string> need_deity_names;  // the prayer target's name per need, worded
  std::vector<std::string> visitor_lines;
  std::string thought_quote;
  std::vector<std::string> thought_quote_lines;
  int32_t thought_quote_width = -1;
  sheet_text_pagest thoughts_page;

  // Items tab.
  int32_t items_scroll = 0;
  uint8_t items_scroll_flag = 0;

  // Skills tab.
  int32_t skills_subtab = 0;
  std::vector<int32_t> skill_ids, skill_levels, skill_effective_levels;
  std::vector<int32_t> knowledge_kinds, knowledge_ids, knowledge_flags;
  std::vector<std::string> knowledge_names;  // a scholarly topic's name, worded by the refresh
  int32_t skills_scroll = 0;
  uint8_t skills_scroll_flag = 0;
  sheet_text_pagest skill_detail_page;
  int32_t skill_detail_scroll = 0;
  uint8_t skill_detail_scroll_flag = 0;

  // Relations tab, parallel lists in display order.
  std::vector<std::string> relation_names;
  std::vector<uint16_t> relation_kinds, relation_kinship;
  std::vector<int32_t> relation_unit_ids;
  std::vector<int16_t> relation_reasons;    // the unit-level record's reason, 0 none
  std::vector<int32_t> relation_strengths;  // INT32_MIN when no record gives one
  std::vector<int32_t> relation_figure_flags;  // the other figure's flag word, -1 no figure
  int32_t relations_scroll = 0;
  uint8_t relations_scroll_flag = 0;

  // Groups tab, parallel lists in display order. The drawing looks the
  // entity, office and seat up by id each frame, so a group that has gone
  // since the refresh is left out rather than named from stale words.
  std::vector<int32_t> group_entity_ids;
  std::vector<int32_t> group_link_kinds;  // the figure's link kind of a membership entry
  std::vector<int32_t> group_position_ids, group_assignment_ids;  // a position or squad entry's office, -1 none
  std::vector<uint8_t> group_spouse_flags;  // the office is held as the holder's spouse
  std::vector<int32_t> group_reputation_kinds, group_reputation_values;  // kind -1 for a membership entry
  int32_t groups_scroll = 0;
  uint8_t groups_scroll_flag = 0;

  // Rooms tab: owned rooms by building id, a missing required room as -1
  // (office) to -4 (tomb), with each room's value.
  std::vector<int32_t> room_ids, room_list_values;
  std::vector<int32_t> room_zone_kinds;  // the room kind of each building entry, -1 none
  int32_t rooms_scroll = 0;
  uint8_t rooms_scroll_flag = 0;

  // Labor tab.
  int32_t labor_subtab = 0;
  int32_t labor_scroll = 0;
  uint8_t labor_scroll_flag = 0;
  std::vector<int32_t> workshop_ids, work_animal_ids, assignable_animal_ids;

  // Military tab.
  int32_t military_subtab = 0;
  std::string squad_order_text;  // empty: no orders
  bool squad_order_kill = false;
  std::vector<int32_t> uniform_item_ids;  // the equipment of the unit's place in its squad
  int32_t uniform_scroll = 0;
  uint8_t uniform_scroll_flag = 0;
  sheet_text_pagest kills_page;

  // Health, Thoughts and Personality pages and their sub-tabs.
  int32_t health_subtab = 0, thoughts_subtab = 0, personality_subtab = 0;
  int32_t thoughts_scroll = 0;
  uint8_t thoughts_scroll_flag = 0;
  int32_t health_scroll = 0;
  uint8_t health_scroll_flag = 0;
  int32_t personality_scroll = 0;
  uint8_t personality_scroll_flag = 0;
  sheet_text_pagest health_page, memories_page, personality_page;

  // Item sheet.
  int32_t portrait_texture = 0;
  std::string description;
  std::vector<std::string> description_lines;
  int32_t description_width = -1;
  int32_t description_scroll = 0;
  uint8_t description_scroll_flag = 0;
  int32_t contents_scroll = 0;
  uint8_t contents_scroll_flag = 0;
  std::vector<std::string> item_uses;
  int32_t appraisal_level = 0;     // the keepstead's appraiser's level, 0 none
  std::string ammo_squad_name;     // the squad the ammunition is assigned to (alias, else name)

  // Building sheet: the name being typed, the lower area's two lists (scrolled
  // by rows) and the lever's missing-mechanisms note.
  bool building_name_edit = false;
  bool show_linked_buildings = false;
  int32_t item_list_scroll = 0;
  uint8_t item_list_scroll_flag = 0;
  int32_t linked_list_scroll = 0;
  bool mechanism_warning = false;
  int32_t choice_scroll = 0;  // a farm plot's crops, a display case's items
  uint8_t choice_scroll_flag = 0;
  int32_t occupant_scroll = 0;  // a cage's occupants and assignees
  uint8_t occupant_scroll_flag = 0;
  // A workshop's Work orders tab: the ids of its own orders (filled by the
  // sheet's input), the list's scroll, and the amounts being typed: the
  // allowance of general orders, or one order's amount.
  std::vector<int32_t> work_order_ids;
  int32_t work_order_scroll = 0;
  uint8_t work_order_scroll_flag = 0;
  std::string general_orders_text;
  uint8_t general_orders_edit = 0;
  uint8_t order_amount_edit = 0;
  std::string order_amount_text;
  int32_t order_amount_order_id = -1;
  // A workshop's add-task menu: the search text and whether it is being
  // typed, and the list's scroll.
  std::string task_menu_filter;
  uint8_t task_menu_filter_edit = 0;
  int32_t task_menu_scroll = 0;
  uint8_t task_menu_scroll_flag = 0;

  // Location, engraving and creature-kind sheets.
  std::string place_title;
  std::vector<std::string> creature_lines;  // the creature kind's description lines
};

struct unitst;

// Kind and id -1, no place, lists emptied, tab -1.
void reset_view_sheet_state(view_sheetst &sheet);
// Opens the sheet of the unit or item with that id at its place, closing the
// other panels first, and fills it. An id that names nothing, -1, or an
// object without a map position opens nothing and leaves the sheet reset.
void open_unit_sheet(view_sheetst &sheet, int32_t unit_id);
void open_item_sheet(view_sheetst &sheet, int32_t item_id);
// Opens the sheet of the building with that id at its centre tile (a farm
// plot on the page of the season).
void open_building_sheet(view_sheetst &sheet, int32_t building_id);
// The embark preparation's opener: no map position, no other panel closed.
void open_unit_sheet_embark(view_sheetst &sheet, int32_t unit_id);
// The item count at or above which the tile's items collapse into one list
// entry: 6 with more than five units, else 6 less the units; one less with a
// building; never below 2.
int32_t tile_item_list_threshold(int32_t units, bool building);
// Gathers what lies on the map tile (units, small creatures, the building,
// items, an engraving) into the strip and opens the first of them: six or
// more units open the unit list, many items the item list. Nothing found
// opens nothing.
void open_sheet_at_tile(view_sheetst &sheet, int16_t x, int16_t y, int16_t z);
// Binds the sheet to another object of the strip or a list (the tab back to
// the first) and fills it; the panels around stay as they are.
void bind_view_sheet(view_sheetst &sheet, int32_t kind, int32_t id);

// Fills the record's lists for the bound object and its tab
// (view_sheet_refresh.cpp): a unit's summary and current tab, an item's and
// an engraving's texts. The openers, the tab changes and the sheet's input
// call it.
void rebuild_view_sheet(view_sheetst &sheet);
// The parts of a unit sheet that change while it is open: the rooms' values
// against what the unit's offices require, the offices held and the unmet
// needs; stamps `refresh_tick`.
void refresh_unit_summary(view_sheetst &sheet, const unitst &unit);
// The list of the current sub-tab of the Skills or Labor tab, after a
// sub-tab change.
void rebuild_unit_sheet_page(view_sheetst &sheet, const unitst &unit);
// The per-frame upkeep: closes the sheet whose unit, item or building is
// gone and refreshes the unit summary every 500 ms.
void view_sheet_logic(view_sheetst &sheet);
