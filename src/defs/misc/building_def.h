#pragma once
// building_defst: a custom workshop or furnace read from a BUILDING file,
// with its footprint (up to 31 x 31), work location, look in each
// construction stage, blocked tiles, build items, labours, menu name, colour,
// hotkey and tooltip; building_def_listst: the world's lists of them. A
// building made from one is a workshop (13) of kind custom (23) or a furnace
// (5) of kind custom (7) that carries the definition's id.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/reaction/reaction_raw.h"

class tag_cursorst;

inline constexpr int32_t BUILDING_DEF_MAX_DIM = 31;
inline constexpr int32_t BUILDING_DEF_STAGES = 4;

// One item a custom building is built from.
struct building_def_itemst {
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int16_t mat_index = -1;  // kept in 16 bits
  std::string reaction_class;
  std::string reaction_product_class;
  item_requirement_flagsst flags;
  int32_t metal_ore = -1;  // inorganic index
  int32_t min_dimension = -1;
  int32_t quantity = 1;
  int16_t has_tool_use = -1;
  // The words as written, until finalisation.
  std::string item_token, subtype_token, mat_token, mat_token2, mat_token3, metal_ore_token;
};

struct building_defst {
  std::string token;
  int32_t id = -1;  // running number since the last clear
  std::string name;
  int32_t building_type = -1;  // 13 workshop, 5 furnace
  int32_t building_subtype = -1;  // 23 custom workshop, 7 custom furnace
  int16_t name_color[3] = {0, 0, 0};  // foreground, background, brightness
  // Per stage, column x and row y; colour 255 takes the building's material.
  uint8_t stage_tiles[BUILDING_DEF_STAGES][BUILDING_DEF_MAX_DIM][BUILDING_DEF_MAX_DIM] = {};
  uint8_t stage_fore[BUILDING_DEF_STAGES][BUILDING_DEF_MAX_DIM][BUILDING_DEF_MAX_DIM] = {};
  uint8_t stage_back[BUILDING_DEF_STAGES][BUILDING_DEF_MAX_DIM][BUILDING_DEF_MAX_DIM] = {};
  uint8_t stage_bright[BUILDING_DEF_STAGES][BUILDING_DEF_MAX_DIM][BUILDING_DEF_MAX_DIM] = {};
  uint8_t blocked[BUILDING_DEF_MAX_DIM][BUILDING_DEF_MAX_DIM] = {};  // column x, row y
  // Filled by the graphics definitions.
  int32_t graphics_tiles[BUILDING_DEF_STAGES][BUILDING_DEF_MAX_DIM][32] = {};
  int32_t graphics_overlays[BUILDING_DEF_STAGES][BUILDING_DEF_MAX_DIM][32] = {};
  int32_t hotkey = 0;  // interface key of the menu entry
  bool needs_magma = false;
  std::vector<building_def_itemst *> build_items;  // owned, reading order
  int32_t width = 3, height = 3;
  int32_t work_x = 2, work_y = 2;  // 0-based
  std::vector<int32_t> labors;  // ascending, no repeats
  std::string labor_text;  // built by finalize
  int32_t stage_count = 1;  // the last construction stage
  std::vector<std::string> tooltip_lines;

  // Takes the next id and enters the world's list of definitions.
  building_defst();
  // Leaves every list it is in.
  virtual ~building_defst();
  building_defst(const building_defst &) = delete;
  building_defst &operator=(const building_defst &) = delete;

  // One tag inside the definition (the cursor rests behind `word`); true when
  // the word is recognised, also when its arguments are unusable.
  // `current_item` is the reader's current build item, in and out.
  virtual bool parse_token(const std::string &word, tag_cursorst &tag, building_def_itemst *&current_item);
  // Enters the workshop or furnace list.
  virtual void add_to_kind_list() {}
  // Resolves the build items and builds the labour text.
  virtual void finalize();
};

struct building_def_workshopst final : building_defst {
  int32_t menu_icon = 0;  // set by the graphics definitions

  ~building_def_workshopst() override;
  bool parse_token(const std::string &word, tag_cursorst &tag, building_def_itemst *&current_item) override;
  void add_to_kind_list() override;
};

struct building_def_furnacest final : building_defst {
  int32_t menu_icon = 0;

  ~building_def_furnacest() override;
  bool parse_token(const std::string &word, tag_cursorst &tag, building_def_itemst *&current_item) override;
  void add_to_kind_list() override;
};

// The world's custom building definitions, each list sorted by id; the first
// owns them.
struct building_def_listst {
  std::vector<building_defst *> building_defs;
  std::vector<building_defst *> workshop_defs;
  std::vector<building_defst *> furnace_defs;
  int32_t next_building_def_id = 0;

  building_def_listst() = default;
  ~building_def_listst();
  building_def_listst(const building_def_listst &) = delete;
  building_def_listst &operator=(const building_def_listst &) = delete;

  // Deletes every definition, last first, and starts the ids at 0 again.
  void clear();
};

// Reads one BUILDING file (line 0 is its name) in one pass.
void read_building_file(const std::vector<std::string> &lines);
// Finalises every definition in id order; answers how many.
int32_t finalize_building_defs(building_def_listst &list);
