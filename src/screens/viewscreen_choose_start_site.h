#pragma once
// The embark site chooser `viewscreen_choose_start_sitest`: the world map
// with its cursor, the embark record handed to the preparation screen, the
// origin civilisations the player may come from and the finder's criterion
// rows. Made by the region update for a new keepstead.

#include <array>
#include <cstdint>
#include <vector>

#include "ui/viewscreen.h"

struct historical_entityst;

// Rows of the finder page: criteria by id, and metals as this base plus the
// inorganic index.
inline constexpr int32_t FINDER_METAL_ROW_BASE = 30000;
inline constexpr int32_t FINDER_CRITERION_COUNT = 22;

class viewscreen_choose_start_sitest : public viewscreenst {
 public:
  viewscreen_choose_start_sitest();

  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;

  // The embark record.
  int16_t embark_square_x = 0, embark_square_y = 0;
  // Held in 32 bits so that sites with large ids are reclaimed as themselves.
  int32_t reclaim_site_id = -1;
  int16_t reclaim_choice = -1;
  // Unset until the player places a rectangle: read as off the map.
  int16_t embark_x1 = -1, embark_y1 = -1, embark_x2 = -1, embark_y2 = -1;

  int32_t prepare_countdown = 0;
  int32_t reclaim_countdown = 0;
  int32_t world_view_x = 0, world_view_y = 0;
  bool local_view = false;
  int32_t local_view_x = -1, local_view_y = -1;
  bool civ_page = false, reclaim_page = false, finder_page = false;
  bool placing_embark = false;
  int32_t embark_width = 4, embark_height = 4;
  int32_t reclaim_row = 0;

  std::vector<historical_entityst *> civ_choices;
  std::vector<int32_t> civ_figure_counts, civ_population_counts, civ_site_counts;

  int32_t finder_search_row = -1, finder_search_col = -1;
  std::array<int32_t, FINDER_CRITERION_COUNT> finder_values{};
  std::vector<int32_t> finder_rows;
  std::vector<int16_t> finder_inorganics_yes, finder_inorganics_no;
  int16_t finder_result = -1;

  int16_t embark_warnings = 0;  // embark_warning bits of the pending rectangle
  int32_t pending_x1 = -1, pending_x2 = -1, pending_y1 = -1, pending_y2 = -1;
  int32_t finder_scroll = 0, civ_scroll = 0, reclaim_scroll = 0;
  int32_t finder_best_score = 0, finder_sub_x = 0, finder_sub_y = 0;
  int16_t finder_best_x = -1, finder_best_y = -1;
  bool show_cliffs = false, show_elevation = false;

  // Moves the world cursor by (dx, dy) squares, kept on the map.
  void move_world_view(int32_t dx, int32_t dy);
  // Moves the zoomed-in view by (dx, dy) mid-level tiles, kept on the map.
  void move_local_view(int32_t dx, int32_t dy);
  // A click of `step` (+1 or -1) on finder row `index` of `finder_rows`.
  void click_finder_row(size_t index, int32_t step);
  // Starts a new search: no result, every square unsearched.
  void begin_finder_search();
  // Makes civ_choices[index] the origin of the new keepstead.
  void choose_origin(size_t index);
  // Whether the rectangle (global mid-level tiles, inclusive) may be embarked on.
  bool is_embark_rectangle_valid(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
  // The warnings of a valid rectangle; it becomes the pending and the embark
  // rectangle. The examination stops at the first column that warns.
  int16_t compute_embark_warnings(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Raises or lowers the rectangle's size, within 2 .. MAXIMUM_EMBARK_DIM.
  void resize_embark(int32_t dwidth, int32_t dheight);

 private:
  bool feed_finder_page(ui_key_set &keys, int32_t R);
  bool feed_civ_page(ui_key_set &keys, int32_t R);
  void feed_local_view(ui_key_set &keys, int32_t L, int32_t R);
  void feed_world_view(ui_key_set &keys, int32_t R);
  void embark_at(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Hands the embark record to a new preparation screen on top.
  void open_embark_preparation();
};

// Bits of viewscreen_choose_start_sitest::embark_warnings.
enum embark_warning : int16_t {
  EMBARK_WARNING_ALWAYS = 0x1,
  EMBARK_WARNING_LIGHT_AQUIFER = 0x2,
  EMBARK_WARNING_HEAVY_AQUIFER = 0x4,
  EMBARK_WARNING_SALT_WATER = 0x8,
  EMBARK_WARNING_LARGE = 0x10,
  EMBARK_WARNING_NARROW = 0x20,
  EMBARK_WARNING_DYING_CIV = 0x40,
  EMBARK_WARNING_SAVAGE = 0x80,
  EMBARK_WARNING_EVIL = 0x100,
  EMBARK_WARNING_NECROMANCER = 0x200,
};

// The highest value of finder criterion `id` (the dimensions: 16).
int32_t finder_criterion_highest(int32_t id);
// Criterion `id`'s value after a click of `step`: a dimension adds the step
// and wraps within 1 to 16, the others subtract it and wrap through -1.
int32_t step_finder_criterion(int32_t id, int32_t value, int32_t step);

// The finder rows: criteria 0 to 11, 19, 20 and 21, then every metal an ore
// yields whose ore occurs as a vein or cluster, once each, in index order.
std::vector<int32_t> build_finder_rows();

// The civilisations a new keepstead may come from, in entity list order:
// playable civilisations still standing that hold a site, else those without
// one, else every playable civilisation whatever its state.
std::vector<historical_entityst *> choose_origin_civilisations();
