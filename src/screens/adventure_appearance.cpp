// A party member's looks: the roll of its age, body reserve, appearance,
// weapon hand and grooming; the Appearance page's description; and the two
// portraits of its party tab.
#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/word_wrap.h"
#include "defs/attributes.h"
#include "defs/creature/creature_traits.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity_population.h"
#include "objects/item.h"
#include "render/creature_portraits.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t APPEARANCE_TEXT_WIDTH = 77;
constexpr int32_t TICKS_PER_YEAR_OF_DAYS = 403200;
constexpr int32_t ADULT_PROFESSION = 102;

const entity_populationst *population_with_races(int32_t id)
{
  if (id == -1) return nullptr;
  for (const entity_populationst *population : world.entity_populations)
    if (population && population->id == id) return population->races.empty() ? nullptr : population;
  return nullptr;
}

// The point of a seven-point attribute range a setup level (0 to 6) selects.
int32_t range_point(const int32_t (&range)[7], int32_t level) { return range[std::clamp(level, 0, 6)]; }

}  // namespace

int32_t character_age_in_days(const character_setupst &member)
{
  const int32_t T = season_count;
  if (member.birth_season_count == -1 || T == -1 || gamemode > 1)
    return (year - member.birth_year) * 336 + std::max(T, 0) / TICKS_PER_DAY;
  return (T - member.birth_season_count + TICKS_PER_YEAR_OF_DAYS) / TICKS_PER_DAY +
         (year - member.birth_year - 1) * 336;
}

const forced_appearancest *member_appearance_source(const character_setupst &member)
{
  if (const entity_populationst *population = population_with_races(member.population_group))
    return population->appearances.empty() ? nullptr : population->appearances[0];
  if (member.breed != -1 && world.world_data)
    if (const breedst *breed = world.world_data->find_breed(member.breed)) return &breed->appearance;
  return nullptr;
}

bool member_has_local_population(const character_setupst &member)
{
  if (member.population_group != -1) return population_with_races(member.population_group) != nullptr;
  return member.breed != -1 && world.world_data && world.world_data->find_breed(member.breed) != nullptr;
}

void viewscreen_setupadventurest::roll_appearance(bool full_random)
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  member.appearance_full_random = full_random ? 1 : 0;
  const caste_rawst *caste = world.raws.creatures.get_caste(member.race, member.caste);
  if (!caste) return;
  creature_bodyst &body = member.body;
  body.body_reserve = creature_bodyst::reserve_for_recuperation(
      range_point(caste->phys_att_range[PHYSICAL_ATTRIBUTE_RECUPERATION],
                  member.attribute_levels[PHYSICAL_ATTRIBUTE_RECUPERATION]));
  roll_age_birth_and_death(member.death_year, member.death_season_count, member.birth_year,
                           member.birth_season_count, member.race, member.caste, ADULT_PROFESSION);
  body.caste_key = caste->combined_id;
  const forced_appearancest *source = full_random ? nullptr : member_appearance_source(member);
  body.roll_appearance(member.race, member.caste, character_age_in_days(member), source);
  body.choose_weapon_grasp_part(*caste);
  body.roll_tissue_styles(*caste, member.civ);
  rebuild_appearance_text();
}

void viewscreen_setupadventurest::rebuild_appearance_text()
{
  if (current_member < 0 || current_member >= int32_t(party.size()) || !party[size_t(current_member)]) return;
  character_setupst &member = *party[size_t(current_member)];
  member.appearance_text.clear();
  const caste_rawst *caste = world.raws.creatures.get_caste(member.race, member.caste);
  if (!caste) return;
  // The paragraph about the body itself comes from the unit description
  // writer, which does not describe bodies being made yet: only the caste's
  // own description is shown.
  const std::string body_description;
  owned_string_list lines;
  word_wrap_text(lines, body_description, APPEARANCE_TEXT_WIDTH);
  for (const std::string *line : lines) member.appearance_text.push_back(*line);
  if (!member.appearance_text.empty()) member.appearance_text.push_back(" ");
  owned_string_list caste_lines;
  word_wrap_text(caste_lines, caste->description, APPEARANCE_TEXT_WIDTH);
  for (const std::string *line : caste_lines) member.appearance_text.push_back(*line);
  member.rebuild_portraits();
}

void character_setupst::rebuild_portraits()
{
  if (!page_reached[PAGE_APPEARANCE]) return;
  const layer_setst *set = find_portrait_layer_set(race, caste);
  if (!set) return;
  drop_uploaded_texture(portrait_selected);
  drop_uploaded_texture(portrait);
  std::vector<itemst *> items;
  for (const std::vector<itemst *> &list : kit_items) items.insert(items.end(), list.begin(), list.end());
  compose_creature_texture(race, profession, caste, *set, portrait_selected, &body, items,
                           PORTRAIT_BACKGROUND_HIGHLIGHTED, mode, nullptr);
  compose_creature_texture(race, profession, caste, *set, portrait, &body, items, PORTRAIT_BACKGROUND_PLAIN, mode,
                           nullptr);
}
