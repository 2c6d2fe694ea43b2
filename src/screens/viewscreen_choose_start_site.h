#pragma once
// The embark site chooser `viewscreen_choose_start_sitest`: the world map
// with its cursor, the embark record handed to the preparation screen, the
// origin civilisations the player may come from and the finder's criterion
// rows. Made by the region update for a new keepstead.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/viewscreen.h"

struct historical_entityst;
struct history_eventst;
struct world_datast;
struct world_sitest;
class viewscreen_setupstoutlinggamest;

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
  bool drag_active = false;
  int32_t drag_origin_x = 0, drag_origin_y = 0;
  int32_t drag_mouse_x = 0, drag_mouse_y = 0;
  bool local_view = false;
  int32_t local_view_x = -1, local_view_y = -1;
  bool show_cliffs = false, show_elevation = false;
  bool civ_page = false;
  int32_t civ_scroll = 0;
  bool civ_scroll_drag = false;
  bool reclaim_page = false;
  int32_t reclaim_scroll = 0;
  bool reclaim_scroll_drag = false;
  bool placing_embark = false;
  int32_t embark_width = 4, embark_height = 4;
  int32_t pending_x1 = -1, pending_x2 = -1, pending_y1 = -1, pending_y2 = -1;
  bool finder_page = false;
  int32_t finder_scroll = 0;
  bool finder_scroll_drag = false;
  int16_t embark_warnings = 0;  // embark_warning bits of the pending rectangle
  int32_t reclaim_row = 0;

  std::vector<historical_entityst *> civ_choices;
  std::vector<int32_t> civ_figure_counts, civ_population_counts, civ_site_counts;

  // The chosen reclaim site's story: its wrapped text (rewrapped when the
  // width is -1) and the newest and oldest events about it (the oldest null
  // when they are the same one).
  std::vector<std::string> reclaim_text_lines;
  history_eventst *reclaim_last_event = nullptr, *reclaim_first_event = nullptr;
  int32_t reclaim_text_width = -1;

  int32_t finder_best_score = 0, finder_search_row = -1, finder_search_col = -1, finder_sub_x = 0, finder_sub_y = 0;
  std::array<int32_t, FINDER_CRITERION_COUNT> finder_values{};
  std::array<uint8_t, FINDER_CRITERION_COUNT> finder_failed{};
  std::vector<int16_t> finder_failed_inorganics;
  std::vector<int32_t> finder_rows;
  std::vector<int16_t> finder_inorganics_yes, finder_inorganics_no;
  int16_t finder_result = -1;
  int16_t finder_best_x = -1, finder_best_y = -1;
  int16_t finder_best_x1 = -1, finder_best_x2 = -1, finder_best_y1 = -1, finder_best_y2 = -1;
  // The search's clock in milliseconds; a steady clock unless a test sets one.
  int64_t (*finder_clock)() = nullptr;

  // The neighbour search's inputs of its last run and its results, one entry
  // per entity definition.
  int32_t neighbour_search_x = -1, neighbour_search_y = -1;
  int32_t neighbour_search_rect[4] = {-1, -1, -1, -1};
  std::vector<historical_entityst *> neighbour_civs;
  std::vector<world_sitest *> neighbour_sites;
  std::vector<int32_t> neighbour_distances, neighbour_populations, neighbour_relations;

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
  // Makes row `row` of the world's reclaim list the chosen reclaim site.
  void choose_reclaim_row(int32_t row);
  // The Reclaim/Unretire button: the chosen site's square and rectangle, the
  // game type by whether its owner's civilisation is playable, and the
  // countdown to the hand-over.
  void start_reclaim();
  // The warning box's buttons.
  void confirm_embark();
  void abort_embark();
  // The help popup's request: a 4 x 4 place inside the embark square for
  // the origin civilisation, and the countdown of the automatic embark.
  void automatic_embark();
  // The placing rectangle moves to the tile under the mouse.
  void follow_mouse_with_rectangle();

  // Analyses the world square under the search cursor for the finder.
  void analyse_finder_square();
  // Evaluates squares from the search cursor on until the slice of 20 ms
  // is spent or the search is done.
  void run_finder_slice();
  // Ends the search and marks its results on the world squares.
  void finish_finder_search();

  // The nearest civilisation of each entity definition from square (x, y),
  // or from the embark rectangle while placing; runs again only when its
  // inputs changed.
  void find_neighbours(int32_t x, int32_t y);
  // The neighbour lines between the columns, from row 25.
  void draw_neighbours(int32_t left, int32_t right);
  // The tile information panel of world square (x, y), or, in the local
  // form, of global mid-level tile (x, y).
  void draw_tile_panel(int32_t x, int32_t y, bool local);

 private:
  bool feed_finder_page(ui_key_set &keys, int32_t R);
  bool feed_civ_page(ui_key_set &keys, int32_t R);
  void feed_local_view(ui_key_set &keys, int32_t L, int32_t R);
  void feed_world_view(ui_key_set &keys, int32_t R);
  bool feed_reclaim_page(ui_key_set &keys, int32_t R);
  void embark_at(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void feed_drag(bool squares);
  static int32_t data_reclaim_count();
  void render_world_view(uint32_t tick, int32_t L, int32_t R);
  void render_local_view(uint32_t tick, int32_t L, int32_t R);
  void render_placement_box(int32_t L);
  void render_warning_box(int32_t L);
  void render_finder_page(int32_t R);
  void render_reclaim_page(int32_t R);
  void render_civ_page(int32_t R);
  // Hands the embark record to a new preparation screen on top; this screen
  // ends.
  viewscreen_setupstoutlinggamest *open_embark_preparation();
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

// The rows of the warning box for the warning bits: 4 plus 2 for each
// warning group shown.
int32_t embark_warning_box_last_row(int32_t warnings);
// The verdict line of the placement box for the rectangle (global mid-level
// tiles), and whether it is red.
const char *embark_verdict(const viewscreen_choose_start_sitest &screen, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2, bool &red);
// Whether square (x, y) is ordinary land: elevation 100 to 149, no lake.
bool is_ordinary_land(int32_t x, int32_t y);

// The highest value of finder criterion `id` (the dimensions: 16).
int32_t finder_criterion_highest(int32_t id);
// Criterion `id`'s value after a click of `step`: a dimension adds the step
// and wraps within 1 to 16, the others subtract it and wrap through -1.
int32_t step_finder_criterion(int32_t id, int32_t value, int32_t step);

// The finder rows: criteria 0 to 11, 19, 20 and 21, then every metal an ore
// yields whose ore occurs as a vein or cluster, once each, in index order.
std::vector<int32_t> build_finder_rows();

// The texts the chooser's pages and panel are made of.
// A text cut to a room of r columns: r characters or more keep r - 1, the
// last three of them "..." when that is more than 3.
std::string shorten_to_room(const std::string &text, int32_t room);
// A finder criterion's value as the finder page prints it; empty for a value
// it has no word for.
std::string finder_criterion_value_text(int32_t id, int32_t value);
// A population rounded down by its size, with the almost-equal sign above 99.
std::string rounded_population_text(int32_t people);
// The travel phrase of a neighbour `steps` travel steps away.
std::string neighbour_travel_phrase(int32_t steps);
// The compass word from one position to another (travel units); empty when
// they share a row or column on a diagonal.
std::string neighbour_direction(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y);
// Whether the civilisation's caravans can reach a place of those lowest and
// highest temperatures (60001 none): one pack animal, or a wagon puller
// with wagons to pull, stands both.
bool caravans_can_come(const historical_entityst &civ, int32_t low, int32_t high);
// The temperature bounds of an embark rectangle (mid-level tiles, inclusive)
// around world square (sx, sy): over the ordinary land squares within 2 of
// it that its tiles take their ground from; 60001 when there is none.
void rectangle_temperature_bounds(world_datast &data, int32_t sx, int32_t sy, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2, int32_t &low, int32_t &high);
// How many people, in the detailed words for a name under 10 characters or
// the four coarse ones.
std::string neighbour_population_word(int32_t people, bool short_name);
// The panel's river line: the label and the name, cut to the room left.
std::string river_panel_line(const char *label, std::string name);

// Per civilisation: its living figures, the people of its sites and how many
// sites it has.
void count_origin_civilisations(const std::vector<historical_entityst *> &civs, std::vector<int32_t> &figures,
                                std::vector<int32_t> &populations, std::vector<int32_t> &sites);

// The civilisations a new keepstead may come from, in entity list order:
// playable civilisations still standing that hold a site and have a living
// figure, else those that hold a site, else those without one, else every
// playable civilisation whatever its state.
std::vector<historical_entityst *> choose_origin_civilisations();
