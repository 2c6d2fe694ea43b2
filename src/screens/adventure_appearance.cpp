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
#include "units/appearance/appearance_info.h"
#include "screens/viewscreen_setupadventure.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t APPEARANCE_TEXT_WIDTH = 77;
// Added in character_age_in_days to make up for the year its formula takes off.
constexpr int32_t TICKS_PER_YEAR_OF_DAYS = 403200;
constexpr int32_t ADULT_PROFESSION = 102;

// A population without races counts as not found, so callers can treat null as "no usable group".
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

// The body paragraph of a member being made: it has no wounds and every part
// in place, so only its looks are told. Muscle and fat are read against the
// caste's middle where the caste's body thickens with them.
static void write_member_body_description(const character_setupst &member, const caste_rawst &caste, std::string &out)
{
  const creature_rawst *creature = world.raws.creatures.get_creature(member.race);
  if (!creature) return;
  const creature_bodyst &body = member.body;
  appearance_infost info;
  info.creature = creature;
  info.caste = &caste;
  if (caste.body_info.thickness_totals[3] >= 1) {
    const int32_t (&strength)[7] = caste.phys_att_range[PHYSICAL_ATTRIBUTE_STRENGTH];
    // Level 3 is the middle of the range and gives 0. With a middle of 1250 and a selected point
    // of 1500, muscle is (1500 - 1250) / 10 = 25; lower levels give negative values.
    info.muscle = (range_point(strength, member.attribute_levels[PHYSICAL_ATTRIBUTE_STRENGTH]) - strength[3]) / 10;
  }
  if (caste.body_info.thickness_totals[2] >= 1) {
    // The reserve expected at the caste's middle falls as recuperation rises, and the cap at 2000
    // keeps it from going below zero. With a middle of 1000 it is 1000 * 500 = 500000, so a
    // reserve of 550000 gives fat 50000 / 5000 = 10.
    const int32_t middle = std::min(caste.phys_att_range[PHYSICAL_ATTRIBUTE_RECUPERATION][3], 2000);
    info.fat = (body.body_reserve - (2000 - middle) * 500) / 5000;
  }
  info.body_modifiers = body.body_modifiers;
  info.part_modifiers = body.part_modifiers;
  info.body_parts = &caste.body_info.body_parts;
  info.tissue_styles = body.tissue_styles.kinds;
  info.tissue_style_civ_ids = body.tissue_styles.civs;
  info.tissue_style_ids = body.tissue_styles.preference_ids;
  info.tissue_style_types = body.tissue_styles.slot_ids;
  info.tissue_style_values = body.tissue_styles.lengths;
  info.colour_choices = body.colors;
  info.age_days = character_age_in_days(member);
  info.race = member.race;
  info.caste_index = member.caste;
  info.sex = caste.sex;
  info.blood_material_type = caste.blood_mat_type;
  info.blood_material_index = caste.blood_mat_index;
  info.blood_material_state = caste.blood_state;
  info.build_groups();
  info.write_description(out);
}

int32_t character_age_in_days(const character_setupst &member)
{
  const int32_t T = season_count;
  // Without both season counts, or in a game mode above 1, the birth counts as the start of its
  // year. A current count of -1 is raised to 0 and adds no days.
  if (member.birth_season_count == -1 || T == -1 || gamemode > 1)
    return (year - member.birth_year) * 336 + std::max(T, 0) / TICKS_PER_DAY;
  // One year is moved from the year difference into the ticks, so the dividend stays positive when
  // the birthday is still ahead this year. Born in year 100 at 300000 and seen in year 120 at
  // 100000, the member has 203200 ticks turned into days, plus 19 * 336 = 6384 days.
  return (T - member.birth_season_count + TICKS_PER_YEAR_OF_DAYS) / TICKS_PER_DAY +
         (year - member.birth_year - 1) * 336;
}

// Null means there are no set looks to pass to the roll. A group with races but no appearances
// answers null at once, while a group that is not found or has no races falls through to the
// breed. The result points into the population or breed, which keeps owning it.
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
  // Unlike in member_appearance_source, a group id that is set decides alone here; the breed is
  // asked only when the id is -1.
  if (member.population_group != -1) return population_with_races(member.population_group) != nullptr;
  return member.breed != -1 && world.world_data && world.world_data->find_breed(member.breed) != nullptr;
}

// The steps build on each other: the age comes before the looks, and the text and portraits come
// last because they show the finished body. A bad member index changes nothing; an unknown caste
// stops the roll after the random flag has been stored.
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
  // Has to precede body.roll_appearance, whose age argument is worked out from the birth year and
  // season count passed here.
  roll_age_birth_and_death(member.death_year, member.death_season_count, member.birth_year,
                           member.birth_season_count, member.race, member.caste, ADULT_PROFESSION);
  body.caste_key = caste->combined_id;
  // A full random roll passes no source, even when the member's group or breed has one.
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
  // Cleared before the caste lookup, so an unknown caste leaves an empty text rather than the
  // previous member's looks.
  member.appearance_text.clear();
  const caste_rawst *caste = world.raws.creatures.get_caste(member.race, member.caste);
  if (!caste) return;
  std::string body_description;
  write_member_body_description(member, *caste, body_description);
  owned_string_list lines;
  word_wrap_text(lines, body_description, APPEARANCE_TEXT_WIDTH);
  for (const std::string *line : lines) member.appearance_text.push_back(*line);
  // The spacer line goes in only when the body description gave some text, so the caste's
  // description never starts below a blank line.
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
  // Checked before the old portraits are dropped, so a caste without a set keeps the pictures it
  // had.
  if (!set) return;
  drop_uploaded_texture(portrait_selected);
  drop_uploaded_texture(portrait);
  std::vector<itemst *> items;
  // The kit's separate lists are joined into one for the composer; only the pointers are copied,
  // not the items.
  for (const std::vector<itemst *> &list : kit_items) items.insert(items.end(), list.begin(), list.end());
  // The two calls differ only in target and background, so any change to the other arguments
  // belongs in both.
  compose_creature_texture(race, profession, caste, *set, portrait_selected, &body, items,
                           PORTRAIT_BACKGROUND_HIGHLIGHTED, mode, nullptr);
  compose_creature_texture(race, profession, caste, *set, portrait, &body, items, PORTRAIT_BACKGROUND_PLAIN, mode,
                           nullptr);
}
