#pragma once
// The adventurer creation screen `viewscreen_setupadventurest`: the mode and
// difficulty, the race, wilderness creature, existing person or
// civilisation, one set of pages per party member, and the start site; its
// confirmation hands the party to adventure mode. The options it offers are
// adventure_race_options.cpp, its input adventure_setup_input.cpp, the start
// adventure_setup_start.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "core/id_vector.h"
#include "screens/character_setup.h"
#include "ui/viewscreen.h"

struct character_setupst;
struct itemst;
struct history_figurest;
struct kit_optionst;
struct world_datast;
struct world_sitest;
struct historical_entityst;
struct entity_position_assignmentst;
struct forced_appearancest;

// Creation steps; 6 to 11 number the member pages within SETUP_CHARACTER.
enum : int32_t {
  SETUP_MODE = 0,
  SETUP_RACE = 1,
  SETUP_WILDERNESS_RACE = 2,
  SETUP_SPECIFIC_PERSON = 3,
  SETUP_CIVILIZATION = 4,
  SETUP_CHARACTER = 5,
  PAGE_SKILLS = 6,
  PAGE_APPEARANCE = 7,
  PAGE_PERSONALITY = 8,
  PAGE_BACKGROUND = 9,
  PAGE_EQUIPMENT = 10,
  PAGE_MOUNT_AND_PETS = 11,
  SETUP_START_SITE = 12,
};

// Adventure modes.
enum : int32_t {
  ADVENTURE_MODE_CHOSEN = 0,
  ADVENTURE_MODE_HERO = 1,
  ADVENTURE_MODE_ORDINARY = 2,
};

// Bits of setup_race_optionst::flags.
enum : int32_t {
  RACE_OPTION_WILDERNESS = 1 << 0,
  RACE_OPTION_CHOSEN = 1 << 1,
  RACE_OPTION_HERO = 1 << 2,
};

// Sort key of an option only an outsider can take.
inline constexpr int32_t RACE_OPTION_OUTSIDER_KEY = 999999999;

// One playable pairing of a race with a civilisation (or none: an outsider)
// and the modes it may start in.
struct setup_race_optionst {
  int32_t race = -1;
  int32_t entity = -1;
  int32_t sort_key = 0;
  int32_t flags = 0;
};

// The patron of a Chosen adventure, read by the adventure's guidance.
extern uint32_t chosen_guidance_flags;
extern int32_t chosen_patron_deity;
extern int32_t chosen_patron_religion;
extern int32_t chosen_patron_site;
extern int32_t chosen_patron_temple;
extern int32_t chosen_patron_priest;

// Sound events of the screen.
enum : int32_t {
  SETUP_SOUND_CHOICE = 9000,
  SETUP_SOUND_FORWARD = 9001,
  SETUP_SOUND_BACK = 9002,
  SETUP_SOUND_ADVENTURE_START = 9003,
  SETUP_SOUND_PARTY = 9700,
  SETUP_SOUND_PAGE_TAB = 9800,
  SETUP_SOUND_OPEN = 10023,
  SETUP_SOUND_LEAVE = 10024,
  SETUP_SOUND_MUSIC = 4009,
};

class viewscreen_setupadventurest : public viewscreenst {
 public:
  viewscreen_setupadventurest();
  ~viewscreen_setupadventurest() override;
  viewscreen_setupadventurest(const viewscreen_setupadventurest &) = delete;
  viewscreen_setupadventurest &operator=(const viewscreen_setupadventurest &) = delete;

  void feed(ui_key_set &keys) override;
  void logic() override;
  void render(uint32_t tick) override;
  void refresh() override;

  int32_t step = SETUP_MODE;
  std::vector<setup_race_optionst *> race_options;  // owned, ascending sort_key
  int32_t mode = ADVENTURE_MODE_CHOSEN;
  uint8_t chosen_mode_available = 0;
  uint8_t hero_mode_available = 0;
  int32_t difficulty = 1;
  owned_string_list mode_text[3];
  owned_string_list difficulty_text;
  uint8_t include_tutorial = 1;
  int32_t chosen_race = -1;
  uint8_t race_from_wilderness = 0;
  owned_string_list race_text;
  int32_t race_text_race = -1;
  owned_string_list civ_text;
  int32_t civ_text_entity = -1;
  int32_t party_tab_page = 0;
  std::vector<int32_t> race_list;  // races, -1 wilderness creatures, -2 existing persons
  std::vector<int32_t> marked_civs;  // ascending
  int32_t race_cursor = 0, race_scroll = 0;
  bool race_dragging = false;
  std::vector<int32_t> wilderness_race_list;
  int32_t wilderness_race_cursor = 0, wilderness_race_scroll = 0;
  bool wilderness_race_dragging = false;
  std::vector<int32_t> specific_person_list;  // indices into the world's nemesis records
  int32_t specific_person_cursor = 0, specific_person_scroll = 0;
  bool specific_person_dragging = false;
  std::vector<int32_t> civ_list;  // entity ids, -1 for none
  int32_t civ_cursor = 0, civ_scroll = 0;
  bool civ_dragging = false;
  // One record per member (owned); the last is null while its race and
  // civilisation are being chosen.
  std::vector<character_setupst *> party;
  int32_t current_member = -1;
  std::vector<int32_t> equipment_category_order;
  owned_string_list physical_attribute_help;
  int32_t physical_attribute_help_id = -1;
  owned_string_list mental_attribute_help;
  int32_t mental_attribute_help_id = -1;
  owned_string_list skill_help;
  int32_t skill_help_id = -1;
  std::vector<int32_t> start_site_list;  // ascending site ids
  int32_t start_site_cursor = 0, start_site_scroll = 0;
  bool start_site_dragging = false;
  departing_partyst departing_party;  // chosen_start_site is its start_site

  // The start site confirmed in the last step; -1 until then.
  int32_t &chosen_start_site = departing_party.start_site;

  // The pictures of the party strip along the top in graphics display, each
  // 12 columns by 8 rows from row 0: the members of the tab page (scroll
  // arrows at both ends when the party does not fit) and the add slot.
  struct party_strip_slotst {
    int32_t column = 0;
    int32_t texture = 0;
  };
  void party_strip_slots(int32_t L, int32_t R, std::vector<party_strip_slotst> &out) const;
  void draw_party_strip(int32_t L, int32_t R) const;
  // Rebuilds marked_civs for the entry under the cursor of the step.
  void refresh_marked_civs();
  // Puts party_tab_page on the page that shows current_member.
  void update_party_tab_page();
  // The tabs of party members that fit in one row; at least 1.
  int32_t party_tabs_per_page() const;
  // With the last member through its pages: start_site_list from the
  // members' start sites and the last step; otherwise that member is shown.
  void confirm_party();
  // start_site_list from the members' start sites, then the last step.
  void open_start_site_step();
  // The navigation of a new member's pages: accept goes on, leave goes back.
  void feed_member_page(ui_key_set &keys, character_setupst &member);
  // The pages of a new member (adventure_page_input.cpp).
  // An accept: the member moves on to the page (click and keys used, sound
  // 9001); true on its first arrival there.
  bool turn_page(ui_key_set &keys, character_setupst &member, int32_t page);
  // A leave: back to the page, with sound 9002 when asked.
  void turn_back(ui_key_set &keys, character_setupst &member, int32_t page, bool with_sound);
  void feed_background_page(ui_key_set &keys, character_setupst &member);
  void feed_skills_page(ui_key_set &keys, character_setupst &member);
  void feed_appearance_page(ui_key_set &keys, character_setupst &member);
  void feed_personality_page(ui_key_set &keys, character_setupst &member);
  void feed_personality_grid(ui_key_set &keys, character_setupst &member);
  void feed_kit_pages(ui_key_set &keys, character_setupst &member);
  void feed_equipment_page(ui_key_set &keys, character_setupst &member);
  // Band k (0 to 6) of personality grid row `row` (values 0 to 32, then the
  // 50 facets): a value outside the culture's band gets an own entry, one
  // inside loses it; a facet takes the band's value within the caste range,
  // and a band outside that range is refused.
  void apply_personality_band(character_setupst &member, int32_t row, int32_t band);
  // Shows the member's options whose name holds its typed filter, selects
  // the first category (in display order) with one shown, and resets the
  // Equipment page's lists.
  void apply_item_filter(character_setupst &member) const;

  // Pieces of the input (adventure_setup_input.cpp).
  void feed_mode(ui_key_set &keys);
  void feed_race(ui_key_set &keys);
  void feed_wilderness_race(ui_key_set &keys);
  void feed_specific_person(ui_key_set &keys);
  void feed_civilization(ui_key_set &keys);
  void feed_character(ui_key_set &keys);
  void feed_start_site(ui_key_set &keys);
  void choose_race_entry(ui_key_set &keys);
  void return_to_race_step();
  // civ_list: the civilisations of the race's options (those the mode
  // allows, when by_mode), then -1 when an outsider may take it.
  void rebuild_civ_list(int32_t race, bool by_mode);
  void rebuild_race_list();
  void rebuild_specific_person_list();
  // The list again, and the race list's "Specific person" entry with it.
  void rebuild_specific_person_entry();
  void add_party_member();
  void place_new_member(character_setupst *member);
  void begin_specific_person(int32_t nemesis_index);
  void begin_member(int32_t civ);
  void leave_member();
  // The current member's background (adventure_background.cpp): drawn at
  // random, in Hero mode first among the sites with a squad post to join;
  // then its skill bonus, home population and origin paragraph.
  void randomize_background();
  void randomize_hero_background();
  void rebuild_background_text();
  // The current member's looks (adventure_appearance.cpp): age, body
  // reserve, appearance (within its home population's or breed's ranges
  // unless full_random), weapon hand and grooming; then the description and
  // portraits.
  void roll_appearance(bool full_random);
  void rebuild_appearance_text();
  // The current member's personality (adventure_page_input.cpp): a new one
  // from its caste with, for a caste that learns, its own values; and a dream
  // renewal after an edit, which empties dreams and needs. The personality
  // paragraphs start again from their top.
  void roll_personality();
  void roll_dream();
  // The three paragraphs about the personality, in lines of 78 columns with
  // their scroll at the top: its own values and dreams, its facets, and the
  // values it shares with its culture.
  void rebuild_personality_text(character_setupst &member);
  // The hover texts of the drawing (adventure_setup_render.cpp), built for a
  // race or a civilisation at a wrap width and kept until another is hovered.
  void rebuild_race_text(int32_t race, int32_t width);
  void rebuild_civ_text(int32_t entity_id, int32_t width);
  // The Background page: the paragraph, the three lists and the hovered
  // entry's description.
  void draw_background_page(character_setupst &member, int32_t L, int32_t R);
  // The Skills page (adventure_skills_render.cpp) and its help texts, rebuilt
  // only when another attribute (0 to 18) or skill is hovered.
  void draw_skills_page(const character_setupst &member, int32_t L, int32_t R);
  void rebuild_attribute_help(const character_setupst &member, int32_t attribute);
  void rebuild_skill_help(int16_t skill);
  // The Appearance page: the description and its buttons.
  void draw_appearance_page(const character_setupst &member, int32_t L, int32_t R);
  // The Personality page (adventure_personality_render.cpp).
  void draw_personality_page(const character_setupst &member, int32_t L, int32_t R);
  // The Equipment and Mount and pets pages (adventure_kit_render.cpp).
  void draw_kit_pages(const character_setupst &member, int32_t L, int32_t R, uint32_t tick);
  // The confirmation of the last step (adventure_setup_start.cpp).
  void start_adventure(ui_key_set &keys);
  // Shown in the last step when the adventure could not start.
  std::string start_problem;

 private:
  // The option pass: playable races, their civilisations and modes.
  void build_race_options();
  void drag_lists();
};

// Whether a character of the race may start at the site in the Chosen mode:
// a standing temple there with a living resident priest of its religion,
// worshippers of the race, and a mysterious place on the same landmass.
// religion -1 takes any religion.
bool site_offers_chosen_start(const world_datast &data, const world_sitest &site, int32_t race, int32_t religion);

// The member's archetypes for the difficulty (adventure_archetypes.cpp): one
// per allowed combat, speech or performance skill with its points spent, then
// "Blank slate"; one melee weapon archetype is applied at random (archetype
// -1 and the points untouched when there is none).
void build_archetypes(character_setupst &member, int32_t difficulty);
// allowed_skills of a member from outside any civilisation: each weapon's
// skill (its ranged skill when it has one), then the fighting, moving, craft,
// learned, performing and social skills.
void fill_outsider_allowed_skills(character_setupst &member);

// The kit pickers (adventure_kits.cpp): each chooses among the member's
// options of its category, records the choice in pending_item, and when the
// equipment points cover it pays, makes the item for the member's
// civilisation and files it in kit_items; null when nothing fits or the
// points fall short. Weapons and clothing take the cheapest below 300 points,
// else the price nearest 100, among sturdy or cheap ones; the rest take the
// cheapest. Ammunition comes as a stack of 25 and food as 5, paid per piece.
itemst *pick_kit_weapon(character_setupst &member, int16_t skill);  // -1 any weapon
itemst *pick_kit_quiver(character_setupst &member);
itemst *pick_kit_ammo(character_setupst &member, const std::string &ammo_class);
itemst *pick_kit_shield(character_setupst &member);
itemst *pick_kit_tool(character_setupst &member, int16_t tool_use);
itemst *pick_kit_backpack(character_setupst &member);
itemst *pick_kit_food(character_setupst &member);
itemst *pick_kit_flask(character_setupst &member);
// The instrument the member plays best, the cheapest of those, among its
// instrument options.
itemst *pick_kit_instrument(character_setupst &member);
// Only armour, helms, gloves, shoes and trousers; any other type returns null
// with pending_item untouched.
itemst *pick_kit_clothing(character_setupst &member, int16_t item_type, int16_t subtype);

// Attribute points to raise an attribute from the level: 1 from 0 to 2, 5
// from 3, 10 from 4, 20 from 5; 0 at 6 and beyond.
int32_t setup_attribute_raise_cost(int32_t level);
// The strength of belief one step up or down the ladder 1, 18, 50, 82, 100.
int32_t next_worship_strength(int32_t strength, bool up);
// The member takes the archetype's points and levels.
void choose_archetype(character_setupst &member, int32_t index);
// The kit a member starts with, bought from its equipment points: a weapon
// for its best weapon skill, a quiver and ammunition or a shield, a dagger or
// a carving tool, a backpack, food, a flask and a small storage tool, and for
// a member of a civilisation who plays, an instrument.
void buy_default_kit(character_setupst &member);

// The kit and animals of a member (adventure_kit_input.cpp); each answers
// whether it acted, and a refusal changes nothing. `page_rows` is the number of
// screen rows the kit list shows, to keep item_scroll inside it.
// The price of one more of the item at its quality: 1 to 5 times the unit
// cost for qualities 0 to 4, 12 times at 5.
int32_t kit_item_quality_value(const itemst &item);
// The quality buttons of a kit item: only a crafted item has them; raising
// needs a quality below 5 and the points for the step, lowering a quality
// above 0.
struct kit_quality_buttonsst {
  bool shown = false, up_active = false, down_active = false;
};
kit_quality_buttonsst kit_item_quality_buttons(const character_setupst &member, const itemst &item);
// One quality step for the whole stack: the unit cost per item, 7 times it
// between qualities 4 and 5.
bool raise_kit_item_quality(character_setupst &member, int32_t category, int32_t index);
bool lower_kit_item_quality(character_setupst &member, int32_t category, int32_t index);
// One more at its quality value: a stacked kind grows, another is copied at
// the same quality.
bool add_one_kit_item(character_setupst &member, int32_t category, int32_t index);
// One less, refunding its quality value; the last copy is destroyed.
bool remove_one_kit_item(character_setupst &member, int32_t category, int32_t index, int32_t page_rows);
// One of the option into the selected category: onto an owned stack of the
// same kind at its quality value, else a new item at the unit cost.
bool buy_kit_option(character_setupst &member, const kit_optionst &option, int32_t page_rows);
// One of the first owned item of the option's kind in the selected category.
bool sell_kit_option(character_setupst &member, const kit_optionst &option, int32_t page_rows);
// The animal option bought and named (by the civilisation, else from the
// world's words); and an animal given back for its price.
bool buy_kit_animal(character_setupst &member, int32_t option);
bool remove_kit_animal(character_setupst &member, int32_t index, int32_t page);

// "dark " for a dark site, the adjective of its holders' race (not for type
// 10, nor for a civilisation that hides it) and the noun of its type.
std::string site_kind_description(const world_sitest &site);
// The figure's nature after a joiner (", the " or " is the "): a god,
// goddess or deity of its spheres (the race named when not the viewer's), a
// force with the region it permeates; or after the creature joiner its
// caste's name.
void append_figure_nature(std::string &out, const history_figurest &figure, int32_t viewer_race, const char *joiner,
                          const char *creature_joiner);
// The Background page's description of the hovered home site (with how many
// live there and who holds it) or belief (the figure or religion, and where
// its temple stands), in lines of 27 columns; kept while the indices stay.
void build_background_hover_text(character_setupst &member, int32_t site_index, int32_t belief_index);
// A belief entry taken: a figure (kind 0), a religion with its first deity
// (kind 1), or none.
void set_member_belief(character_setupst &member, int32_t kind, int32_t id);

// The points the difficulty panel of the first step shows; they are not the
// budgets a new member gets (its equipment points are 1500, 500 and 250).
struct setup_point_panelst {
  int32_t attribute_points, skill_points, equipment_points;
};
constexpr setup_point_panelst difficulty_point_panel(int32_t difficulty)
{
  return difficulty == 0 ? setup_point_panelst{105, 161, 1255}
         : difficulty == 1 ? setup_point_panelst{35, 95, 255}
                           : setup_point_panelst{15, 35, 55};
}
// The notable attributes (not average) and skills (above 0 with the member's
// background bonus) of a set of levels, listed from row 19 in columns a..b
// down to the lowest row; nothing when none is notable.
void draw_attribute_summary(const character_setupst &member, int32_t a, int32_t unused, int32_t b,
                            int32_t lowest_row, const int32_t *physical, const int32_t *mental, const int32_t *skills);
// Writes the text at (row, column) in the colour, clipped to the grid.
void draw_setup_text(int32_t row, int32_t column, const std::string &text, int8_t fg, int8_t bg, bool bright);
// The text cut to a width with a margin: at width - margin characters or more
// it keeps width - margin - 1, the last three turned to dots.
std::string cut_setup_text(std::string text, int32_t width, int32_t margin);
// How a civilisation's hover text words its population; null below 1.
const char *population_phrase(int64_t population);

// Sets the patron globals from a member standing at the start site: each
// standing temple there of the member's religion, whose religion has deities,
// with a living resident holding the religion's seat at that temple, makes
// the patron; later matches overwrite earlier ones.
void find_chosen_patron(const character_setupst &member, int32_t site_id);

// The member's age in days at the current date (adventure_appearance.cpp).
int32_t character_age_in_days(const character_setupst &member);
// The appearance ranges of the member's home population, else of its breed;
// null without either.
const forced_appearancest *member_appearance_source(const character_setupst &member);
// Whether the member's looks follow a home population or breed.
bool member_has_local_population(const character_setupst &member);

// Whether the position assignment can take a squad member: a held seat whose
// position leads a squad with room. A squad id naming no squad is repaired
// to -1 on the way.
bool assignment_can_take_squad_member(const historical_entityst &entity, entity_position_assignmentst &assignment);
