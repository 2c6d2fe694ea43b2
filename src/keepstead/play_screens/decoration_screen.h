#pragma once
// decoration_specificationst: the keepstead screen in which the player makes
// the choices a job or work order carries beyond its reaction (a material, an
// image, a decoration type, a wearer's size, a colour, a plant), and its
// openers. The opener lists the choices the job or order offers; with exactly
// one it goes straight to it, so an image choice opens the image designer.
// The keepstead screen draws the screen after the naming screen and the
// designer, hands it the keys and the mouse first, and steps its scroll drag.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"
#include "ui/abstract_interface.h"

struct buildingst;
struct image_designerst;
struct jobst;
struct work_orderst;

// The kinds of the screen's entries.
enum decoration_entry_kind : int32_t {
  DECORATION_ENTRY_MATERIAL = 0,  // parameter: the requirement's index
  DECORATION_ENTRY_IMAGE = 1,
  DECORATION_ENTRY_SIZE = 2,
  DECORATION_ENTRY_TYPE = 3,
  DECORATION_ENTRY_DYE = 4,  // parameter: the job type
  DECORATION_ENTRY_MIXED_COLORS = 5,
  DECORATION_ENTRY_PLANT = 6,  // parameter: the job type
};

// Where the screen stands on the grid: the inner area; the frame takes two
// more columns and one more row on every side.
struct decoration_screen_rectst {
  int32_t top = 0, bottom = 0, left = 0, right = 0;
};

// `open` (of interface_panelst) is the screen's active flag.
struct decoration_specificationst : interface_panelst {
  // The caller, 0 to 4; places the screen and a designer opened from it:
  // 0 and 3 beside a workshop's sheet, 1, 2 and 4 over the lists.
  int32_t context = 0;
  jobst *job = nullptr;
  work_orderst *work_order = nullptr;
  int32_t selected_kind = -1;
  int32_t selected_param = -1;
  std::vector<int32_t> entry_kinds, entry_params;  // parallel
  int32_t entry_scroll = 0;
  uint8_t entry_dragging = 0;
  int16_t workshop_x = -30000, workshop_y = -30000, workshop_z = -30000;
  buildingst *workshop = nullptr;
  // For a size entry: the races an armour item can be sized for, the
  // player's own first.
  std::vector<int32_t> race_choices, shown_race_choices;
  int32_t race_scroll = 0;
  uint8_t race_dragging = 0;
  std::string race_filter;
  uint8_t race_filter_editing = 0;
  // For a type entry: the decoration types the player's group makes.
  std::vector<int32_t> improvement_kinds;
  int32_t improvement_scroll = 0;
  uint8_t improvement_dragging = 0;
  // For a material entry: the materials the requirement could be made of
  // and how much of each lies within reach; the all_ vectors hold the list
  // as built, the others the filtered and ordered list shown (parallel).
  std::vector<int16_t> material_types, all_material_types;
  std::vector<int32_t> material_indices, material_counts, all_material_indices, all_material_counts;
  int32_t material_scroll = 0;
  uint8_t material_dragging = 0;
  std::string material_filter;
  uint8_t material_filter_editing = 0;
  // For a dyeing order: the dye colours and tints, then for a tint target
  // the pairs of goods and dye colour that give it.
  int32_t dye_job_type = -1;
  std::vector<int32_t> dye_colors, dye_counts, all_dye_colors, all_dye_counts;
  std::vector<uint8_t> dye_is_tint, all_dye_is_tint;
  int32_t dye_scroll = 0;
  uint8_t dye_dragging = 0;
  int32_t target_color = -1;  // -1 while the colours are shown
  std::vector<int32_t> tint_goods_colors, tint_dye_colors, tint_counts;
  std::vector<int32_t> all_tint_goods_colors, all_tint_dye_colors, all_tint_counts;
  int32_t tint_scroll = 0;
  uint8_t tint_dragging = 0;
  std::string dye_filter;
  uint8_t dye_filter_editing = 0;
  // For a dye-mixing order: the colours a mix gives, then for one of them
  // the pairs of dyes that give it.
  std::vector<int32_t> mix_colors, mix_counts, all_mix_colors, all_mix_counts;
  int32_t mix_scroll = 0;
  uint8_t mix_dragging = 0;
  int32_t mix_target_color = -1;  // -1 while the colours are shown
  std::vector<int32_t> mix_dyes_a, mix_dyes_b, mix_pair_counts;
  std::vector<int32_t> all_mix_dyes_a, all_mix_dyes_b, all_mix_pair_counts;
  int32_t mix_pair_scroll = 0;
  uint8_t mix_pair_dragging = 0;
  std::string mix_filter;
  uint8_t mix_filter_editing = 0;
  // For a plant entry: the plants the job can use and how many are at hand.
  std::vector<int16_t> plant_material_types, all_plant_material_types;
  std::vector<int32_t> plant_indices, plant_counts, all_plant_indices, all_plant_counts;
  int32_t plant_scroll = 0;
  uint8_t plant_dragging = 0;
  std::string plant_filter;
  uint8_t plant_filter_editing = 0;

  // Opens the choice `selected_kind` and `selected_param` name: an image
  // opens the designer from the single-entry shortcut, a size or a type
  // its list.
  void enter_choice(image_designerst &designer);
  // The races shown: those whose plural name holds the filter, in order.
  void filter_races();
  // The lists of the other choices, built when entered (an empty material
  // or plant list goes back to the entries), and their filters: the shown
  // rows are those holding the filter, those at hand first, then by name.
  void build_material_list();
  void filter_materials();
  void build_plant_list();
  void filter_plants();
  void build_dye_list();
  void filter_dye_lists();
  void build_mix_list();
  void filter_mix_lists();
  // A tint or mix colour was chosen: the pairs that give it.
  void choose_tint_target(int32_t color);
  void choose_mix_target(int32_t color);

  // The inner area for the interface columns left .. right.
  decoration_screen_rectst get_rect(int32_t left, int32_t right) const;
  // Rows of three lines the entry list shows at once.
  int32_t visible_entries(int32_t left, int32_t right) const;
  // The frame, the job's or order's name and the entries (none once a
  // choice is entered).
  void render(uint32_t clock_ms, int32_t left, int32_t right) const;
  // Leave (back to the entries, or closed when they are not worth a second
  // look), the scroll bar and a click on an entry. True when nothing under
  // the screen may take this frame's input.
  bool feed(ui_key_set &keys, int32_t mouse_x, int32_t mouse_y, int32_t left, int32_t right);
  // Once a frame while open: follows the mouse while the bar is dragged.
  void update_scroll_drag(int32_t mouse_row, int32_t left, int32_t right);
};

// The text of an entry row ("Specify image", "Specify stone" ...), cut to a
// row of `width` columns; empty for a kind the screen does not know.
std::string decoration_entry_text(const decoration_specificationst &screen, size_t entry, int32_t width);

// Fills the screen for exactly one of job and work order and opens it; a
// job already under way, holding items or standing in no workshop closes it
// again at once.
void open_decoration_specification(decoration_specificationst &screen, image_designerst &designer, jobst *job,
                                   work_orderst *work_order, int32_t context);
// The game's screen for a job (a workshop's task, a task list row) or a work
// order; `context` says where it was opened from.
void open_job_details(jobst &job, int32_t context);
void open_work_order_details(work_orderst &order, int32_t context);
