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

  // Moves the world cursor by (dx, dy) squares, kept on the map.
  void move_world_view(int32_t dx, int32_t dy);
};

// The finder rows: criteria 0 to 11, 19, 20 and 21, then every metal an ore
// yields whose ore occurs as a vein or cluster, once each, in index order.
std::vector<int32_t> build_finder_rows();

// The civilisations a new keepstead may come from, in entity list order:
// playable civilisations still standing that hold a site, else those without
// one, else every playable civilisation whatever its state.
std::vector<historical_entityst *> choose_origin_civilisations();
