#pragma once
// The embark preparation screen `viewscreen_setupstoutlinggamest`: the
// settlers and their skills, the goods and animals taken along, the names,
// the difficulty, and the start of the keepstead once the player embarks.
// Its opening surveys the site and makes the default expedition
// (default_expedition.cpp); the start is keepstead_start.cpp and the arrival
// on the map embark_arrival.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/art_image.h"
#include "history/name.h"
#include "keepstead/difficulty.h"
#include "screens/character_setup.h"
#include "screens/difficulty_entries.h"
#include "screens/list_scroll.h"
#include "ui/viewscreen.h"

struct embark_framest;
struct embark_profilest;
struct historical_entityst;
struct itemst;
struct personalityst;
struct unitst;

// Where the keepstead is founded, as the site chooser hands it over.
struct embark_locationst {
  int16_t region_x = 0, region_y = 0;  // the world square
  int32_t site_id = -1;                // the site to reclaim or unretire; sites run past 32767
  int16_t reclaim_index = -1;          // into the world data's reclaimable sites
  // The rectangle in mid-level tiles over the whole world, inclusive.
  int16_t rect_x1 = -1, rect_y1 = -1, rect_x2 = -1, rect_y2 = -1;

  // No site chosen: the site and the reclaimable-site index -1, each by name.
  embark_locationst &init()
  {
    site_id = -1;
    reclaim_index = -1;
    return *this;
  }
};

// Kinds of start (`gametype` while a keepstead begins).
enum keepstead_start_kind : int32_t {
  START_NEW_KEEPSTEAD = 0,
  START_RECLAIM = 3,
  START_UNRETIRE = 8,
};

// The skill tabs of the citizens page.
inline constexpr int32_t SETUP_SKILL_TAB_COUNT = 4;
// Frames "Preparing map..." is shown before the start runs.
inline constexpr int32_t START_COUNTDOWN_FRAMES = 5;
// Status counter kinds the expedition's units start with or without.
inline constexpr int16_t STATUS_COUNTER_NEWLY_MADE = 16;
// How many settlers a new expedition has.
extern int16_t start_stoutling_count;

class viewscreen_setupstoutlinggamest : public viewscreenst {
 public:
  explicit viewscreen_setupstoutlinggamest(const embark_locationst &where);
  ~viewscreen_setupstoutlinggamest() override;
  viewscreen_setupstoutlinggamest(const viewscreen_setupstoutlinggamest &) = delete;
  viewscreen_setupstoutlinggamest &operator=(const viewscreen_setupstoutlinggamest &) = delete;

  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;

  std::string title;
  std::vector<character_setupst *> unit_setups;  // owned, parallel to the settlers of `units`
  std::vector<int16_t> skill_lists[SETUP_SKILL_TAB_COUNT];
  int32_t start_countdown = 0;
  uint8_t start_play_now = 0;
  difficultyst difficulty;
  uint8_t custom_difficulty_open = 0;
  int32_t custom_difficulty_scroll = 0;
  bool custom_difficulty_dragging = false;
  uint8_t custom_difficulty_editing = 0;
  int32_t custom_difficulty_edit_row = 0;
  std::string custom_difficulty_text;
  difficulty_entry_list difficulty_entries;
  int32_t page = 0;  // 0 citizens and skills, 1 items, 2 animals
  int32_t selected_unit = 0;
  int32_t skill_tab = 0;
  bool skill_list_dragging = false;
  int32_t skill_list_scroll = 0;
  int32_t animal_option_scroll = 0;
  uint8_t start_choice_open = 1;
  uint8_t embark_confirm_open = 0;
  bool animal_option_dragging = false;
  int32_t animal_scroll = 0;
  bool animal_dragging = false;
  std::vector<embark_profilest *> profiles;  // owned
  int32_t profile_scroll = 0;
  bool profile_dragging = false;
  std::vector<std::string> problems;
  uint8_t problems_open = 0;
  int32_t problem_scroll = 0;
  bool problem_dragging = false;
  uint8_t save_profile_open = 0;
  std::string profile_name;
  uint8_t overwrite_warning_open = 0;
  kit_optionsst available_items;
  // The expedition's goods by equipment category; the items are the world's.
  std::vector<itemst *> kit_items[EQUIPMENT_CATEGORY_COUNT];
  uint8_t category_expanded[EQUIPMENT_CATEGORY_COUNT];
  int32_t item_scroll = 0;
  int16_t selected_category = 0;
  int32_t category_scroll = 0, option_scroll = 0;
  bool item_dragging = false, category_dragging = false, option_dragging = false;
  std::string item_filter;
  uint8_t item_filter_typing = 0;
  std::vector<int16_t> animal_counts;  // per animal option
  std::vector<int32_t> animal_rows, animal_row_counts;
  namest keepstead_name;
  namest group_name;
  // The player's design of the group's emblem, edited in place by the image
  // designer; applied to the group's kind-0 symbol when it has at least one
  // element.
  art_imagest group_symbol;
  uint8_t title_dirty = 1;
  embark_locationst location;
  // The settlers, then (once prepared) the animals; the units are the world's.
  std::vector<unitst *> units;
  int32_t wagon_count = 0;
  int32_t points = 0;
  // Scratch of the drawing and the input: the first entry shown and the
  // grid row of the entry of the list last laid out.
  int32_t layout_first = 0;
  int32_t layout_row = 0;

  // Asks for the start to run after the countdown (Embark! or Play now!).
  void request_start(bool play_now);

  // The player's choices (embark_preparation_input.cpp); refusals are silent.
  // A skill level of a settler, up with a pick (to at most 5) or down giving
  // the pick back; the settler's profession follows.
  void raise_skill(size_t settler, int16_t skill);
  void lower_skill(size_t settler, int16_t skill);
  // One more of an expedition item while the points allow, or one less (an
  // item at 0 goes).
  void add_to_item(int16_t category, size_t index);
  void remove_from_item(int16_t category, size_t index);
  // Buys one of the option into the selected category, stacking onto an
  // equal item there; returns one when the category holds an equal item.
  void buy_option(const kit_optionst &option);
  void return_option(const kit_optionst &option);
  // One more or one less of an animal option (also its row of the chosen
  // animals).
  void buy_animal(size_t option);
  void return_animal(size_t option);
  // Filters every option list by the text and selects the first category
  // with an offered option (0 when none has one).
  void set_item_filter(const std::string &text);
  // "Your Items" scrolled no further than its last full page, and to its top
  // when it all fits.
  void clamp_item_scroll();
  // Sells back everything bought, then buys the profile's skills, goods and
  // animals as far as the picks, points and offer allow; every shortfall is
  // a line of the problem list (embark_profiles.cpp).
  void apply_profile(const embark_profilest &profile);
  // "Prepare for the journey carefully": a free profile title is proposed
  // and the start choice closes.
  void prepare_carefully();
  // "Embark!": the confirmation, or the start at once, as the setting says.
  void press_embark();

  // The arrival on the map (embark_arrival.cpp).
  void set_up_arrival();

 private:
  void fill_skill_lists(const historical_entityst *civ);
  // The input and drawing of each state (embark_preparation_view.cpp).
  void feed_start_choice(ui_key_set &keys, int32_t x, int32_t y, bool click);
  // The leave key of the start choice and the main pages: the in-game menu
  // opens on leaving or going on; true when the key was there.
  bool open_menu_on_leave(ui_key_set &keys);
  void feed_custom_difficulty(ui_key_set &keys, int32_t x, int32_t y, bool click);
  void feed_overlays(ui_key_set &keys, int32_t x, int32_t y, bool click);
  void feed_citizens(int32_t x, int32_t y);
  void feed_items(int32_t x, int32_t y);
  void feed_animals(int32_t x, int32_t y);
  // The lists of the state shown, each with its scroll bar and the column
  // the bar stands in.
  struct shown_listst {
    list_scrollst scroll;
    int32_t column;
  };
  std::vector<shown_listst> shown_lists();
  // The drawing of each state (embark_preparation_render.cpp).
  void render_start_choice(const embark_framest &f);
  void render_custom_difficulty(const embark_framest &f, uint32_t tick);
  void render_problems(const embark_framest &f);
  void render_bottom_bar(const embark_framest &f);
  void render_tabs(const embark_framest &f);
  void render_bar_dialogs(const embark_framest &f, uint32_t tick);
  void render_citizens(const embark_framest &f, uint32_t tick);
  void render_items(const embark_framest &f, uint32_t tick);
  void render_animals(const embark_framest &f);
};

// What the embark confirmation warns of after "Are you sure?": the points
// left ("  12 points remain!", "  1 point remains!") and the skill picks the
// settlers have not made ("  3 unpicked skills!"); empty when neither.
std::string embark_warnings(int32_t points, const std::vector<character_setupst *> &setups);

// The first page tab's label: the plural of the civilisation's race,
// capitalised, or "Citizens" when that is longer than 12 letters.
std::string embark_first_tab_label();

// The entity with the keepstead's civilisation id, or null.
historical_entityst *find_player_civilisation();

// The default expedition of the opening (default_expedition.cpp): the
// settlers with their set-up records and the civilisation's starter kit,
// charged to the points (never below 0).
void make_default_expedition(viewscreen_setupstoutlinggamest &screen, historical_entityst *civ);
// The settlers who think get their figures, members of the civilisation,
// and come to know each other.
void introduce_default_expedition(viewscreen_setupstoutlinggamest &screen);
// A figure's rapport toward another after the journey together: 30 passes,
// toward hostility at a compatibility of -75 or less, else toward a ceiling
// set by the compatibility, each step won by a roll of the personality.
int32_t settle_rapport(int32_t rapport, int32_t compatibility, const personalityst &personality);
// Takes the price of every good of the expedition off the points, which
// stop at 0.
void charge_kit_points(viewscreen_setupstoutlinggamest &screen);
// The expedition's category table: whether the category takes goods of the
// kind, and the first category 0 .. 106 that takes the item (51 when none
// does).
bool embark_category_accepts(int16_t category, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index);
int16_t get_equipment_category(const itemst &item);

// The survey of the opening (embark_survey.cpp): the temperature extremes of
// the embark area into the play record, and the neighbour marks of the
// entities.
void survey_embark_area(const embark_locationst &location);

// The takeover of a retired keepstead, which then starts at once
// (unretire_takeover.cpp). False, with an error line and the game type
// turned to a new keepstead, when the site or its owners' civilisation is
// gone.
bool unretire_keepstead(viewscreen_setupstoutlinggamest &screen);
// Its people answer to the player again (the group's members and the
// civilisation's settlers of the site); what members of the civilisation
// carry stays theirs, kept in the keepstead's claim lists when their people
// may not use it; its visitors stay half a year more as guests.
void take_over_units();

// The start (keepstead_start.cpp).
void start_keepstead_game(viewscreen_setupstoutlinggamest &screen, bool tutorial);
void play_now_start(viewscreen_setupstoutlinggamest &screen, bool tutorial);
// Splits the goods' stacks, counts the wagons and makes the chosen animals.
void prepare_expedition(viewscreen_setupstoutlinggamest &screen);
// How many wagons carry goods of this total volume (at least one).
int32_t wagons_for_volume(int64_t total_volume);
