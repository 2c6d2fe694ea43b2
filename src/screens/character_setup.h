#pragma once
// The set-up record of one character being made: a party member of adventurer
// creation or a settler of the embark preparation (`character_setupst`), with
// the records it is made of: the equipment options by category (the
// people's goods choices, history/start_goods.h), a chosen animal (`kit_animalst`) and a
// skill archetype (`character_archetypest`).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "defs/professions.h"
#include "history/name.h"
#include "history/start_goods.h"
#include "units/creature_body.h"
#include "units/personality.h"

struct itemst;
struct world_sitest;

// Where an item no category test accepts is filed.
inline constexpr int16_t EQUIPMENT_CATEGORY_MISCELLANEOUS = 51;
inline constexpr int32_t SETUP_SKILL_COUNT = 149;
inline constexpr int32_t SETUP_ATTRIBUTE_COUNT = 19;

// The display name of a named category ("Leather" ... "Cups/Mugs/Goblets");
// empty for any other number.
const char *get_equipment_category_name(int32_t category);

struct kit_animalst {
  namest name;
  int32_t race = -1;
  int16_t caste = -1;
  int16_t profession = PROFESSION_STANDARD;
};

struct character_archetypest {
  std::string name;  // empty except for the blank slate
  int16_t weapon_skill = -1;
  std::vector<int16_t> primary_skills, secondary_skills, tertiary_skills;
  int32_t attribute_levels[SETUP_ATTRIBUTE_COUNT];  // each 0 .. 6
  int32_t attribute_points = 0;
  int32_t skill_levels[SETUP_SKILL_COUNT] = {};
  int32_t skill_points = 0;

  character_archetypest() { std::fill(std::begin(attribute_levels), std::end(attribute_levels), 3); }
};

struct character_setupst {
  namest name;
  int16_t race = -1, caste = -1;
  int32_t skill_levels[SETUP_SKILL_COUNT] = {};
  int32_t civ = -1;
  int32_t population_group = -1, breed = -1, cultural_identity = -1;
  int32_t specific_person = -1;  // nemesis record of an unretired character
  int16_t skill_picks_left = 10;
  int32_t attribute_levels[SETUP_ATTRIBUTE_COUNT] = {};
  int16_t mode = 0;
  int32_t start_site = -1;
  int32_t position_assignment = -1;
  int16_t profession = PROFESSION_STANDARD;
  int32_t background_skill_bonus[SETUP_SKILL_COUNT] = {};
  int32_t deity = -1, religion = -1;
  int32_t worship_strength = 0;
  creature_bodyst body;
  int32_t birth_year = 0, birth_season_count = 0, death_year = 0, death_season_count = 0;
  personalityst personality;
  uint8_t from_wilderness = 0;
  int32_t page = -1;
  uint8_t page_reached[13] = {};
  uint8_t custom_skills = 0;
  int32_t attribute_scroll = 0;
  uint8_t attribute_dragging = 0;
  int32_t skill_scroll = 0;
  uint8_t skill_dragging = 0;
  int32_t attribute_points = 0;
  std::vector<int16_t> allowed_skills;
  int32_t skill_points = 0;
  std::vector<character_archetypest *> archetypes;  // owned
  int32_t archetype = 0, archetype_scroll = 0;
  uint8_t archetype_dragging = 0;
  std::vector<std::string> background_text;
  std::vector<world_sitest *> home_sites;  // not owned
  int32_t background_tab = 0;
  std::vector<int32_t> occupation_kinds, occupation_ids;
  std::vector<int16_t> occupation_professions;
  std::vector<int32_t> belief_kinds, belief_ids;
  std::vector<int16_t> castes;
  std::vector<std::string> background_hover_text;
  int32_t hover_site = -1, hover_belief = -1;
  int32_t home_site_scroll = 0;
  uint8_t home_site_dragging = 0;
  int32_t occupation_scroll = 0;
  uint8_t occupation_dragging = 0;
  int32_t belief_scroll = 0;
  uint8_t belief_dragging = 0;
  std::vector<std::string> appearance_text;
  uint8_t appearance_full_random = 0;
  int32_t portrait_selected = 0, portrait = 0;
  int32_t personality_text_scroll = 0;
  std::vector<std::string> personality_text[3];
  uint8_t custom_personality = 0;
  int32_t personality_scroll = 0;
  uint8_t personality_dragging = 0;
  int32_t personality_cursor = 0;
  int16_t facet_min[50] = {}, facet_max[50] = {};
  int32_t cultural_values[33] = {};
  int32_t equipment_points = 0;
  std::vector<itemst *> kit_items[EQUIPMENT_CATEGORY_COUNT];  // owned
  kit_optionsst available_items;
  int32_t pending_item[4] = {-1, -1, -1, -1};
  uint8_t category_expanded[EQUIPMENT_CATEGORY_COUNT];
  int32_t item_scroll = 0;
  int16_t selected_category = 0;
  int32_t category_scroll = 0, option_scroll = 0;
  uint8_t item_dragging = 0, category_dragging = 0, option_dragging = 0;
  std::string item_filter;
  uint8_t item_filter_typing = 0;
  int32_t mount_scroll = 0;
  uint8_t mount_dragging = 0;
  int32_t pet_scroll = 0;
  uint8_t pet_dragging = 0;
  std::vector<kit_animalst *> animals;  // owned

  character_setupst();
  ~character_setupst() { destroy(); }
  character_setupst(const character_setupst &) = delete;
  character_setupst &operator=(const character_setupst &) = delete;

  // Releases what the record owns: each kit item leaves the world and is
  // destroyed; the options, archetypes and animals are deleted.
  void destroy();
  // The occupations (in Hero mode the squad posts of the start site's
  // government, then the civilisation's permitted professions) and the
  // beliefs of the start site's people of the race, with the none entry;
  // keeps the chosen ones still listed unless choose_at_random, else draws
  // (screens/adventure_background.cpp).
  void rebuild_background_choices(bool choose_at_random);
  // Once the Appearance page has been reached: the two portraits of the
  // party tab (selected and plain) composed from the body and the kit, in
  // graphics display (screens/adventure_appearance.cpp).
  void rebuild_portraits();
};

// Runs the record's release and frees it; null does nothing.
void free_character_setup(character_setupst *setup);

// The party handed to the adventure start: the members in order (not owned)
// and the start site, -1 none.
struct departing_partyst {
  std::vector<character_setupst *> members;
  int32_t start_site = -1;
};
