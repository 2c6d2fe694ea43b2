// A live unit's looks: its appearance record filled from the unit, ranked
// into groups and told.
#include "units/unit_appearance_text.h"

#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include <algorithm>

#include "history/identity.h"
#include "units/appearance/appearance_info.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int16_t CREATURE_MATERIAL_FIRST = 19, CREATURE_MATERIAL_LAST = 218;
constexpr int16_t FIGURE_MATERIAL_OFFSET = 200;

// The looks' modifier values as the unit's syndromes change them, by the
// percentage kept for each (none kept: the value as it is).
std::vector<int32_t> scaled_by_effects(const std::vector<int32_t> &values, const std::vector<int32_t> &percents)
{
  std::vector<int32_t> out = values;
  for (size_t i = 0; i < out.size() && i < percents.size(); ++i) out[i] = out[i] * percents[i] / 100;
  return out;
}

}  // namespace

void append_unit_appearance_description(const unitst &unit, std::string &text) {
  const creature_rawst *creature = world.raws.creatures.get_creature(unit.race);
  const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
  if (!creature || !caste) return;
  appearance_infost info;
  info.creature = creature;
  info.caste = caste;
  // Strength against the caste's middle, where the body thickens with muscle;
  // a figure passing under its own guise shows no more than its bare strength.
  if (caste->body_info.thickness_totals[3] >= 1) {
    const int32_t middle = caste->phys_att_range[PHYSICAL_ATTRIBUTE_STRENGTH][3];
    const int32_t strength = std::max(unit.effective_physical_attribute(PHYSICAL_ATTRIBUTE_STRENGTH), 0);
    info.muscle = (strength - middle) / 10;
    const identityst *identity = unit.get_current_identity();
    if (identity && identity->kind == 0) {
      const unit_attribute &a = unit.physical_attrs[PHYSICAL_ATTRIBUTE_STRENGTH];
      info.muscle = std::min(info.muscle, (a.value - a.rust - middle) / 10);
    }
  }
  // Stored energy against what a caste of its recuperation keeps.
  if (caste->body_info.thickness_totals[2] >= 1) {
    const int32_t middle = std::min(caste->phys_att_range[PHYSICAL_ATTRIBUTE_RECUPERATION][3], 2000);
    info.fat = (unit.stored_fat - (2000 - middle) * 500) / 5000;
  }
  info.body_modifiers = scaled_by_effects(unit.body_modifiers, unit.effect_appearance_percent);
  info.part_modifiers = scaled_by_effects(unit.part_modifiers, unit.part_modifier_percents);
  info.body_parts = unit.body ? &unit.body->body_parts : &caste->body_info.body_parts;
  info.part_status = unit.body_part_status;
  info.layer_status.assign(unit.layer_status.begin(), unit.layer_status.end());
  info.age_days = unit.get_age_in_days();
  info.race = unit.race;
  info.caste_index = unit.caste;
  info.sex = unit.sex;
  info.blood_material_type = caste->blood_mat_type;
  info.blood_material_index = caste->blood_mat_index;
  info.blood_material_state = caste->blood_state;
  // A figure's blood is its own: the creature material stands for the figure.
  if ((unit.natural_race == -1 || unit.race == unit.natural_race) && unit.hist_figure_id != -1 && info.blood_material_type >= CREATURE_MATERIAL_FIRST &&
      info.blood_material_type <= CREATURE_MATERIAL_LAST && info.blood_material_index == unit.race) {
    info.blood_material_type = int16_t(info.blood_material_type + FIGURE_MATERIAL_OFFSET);
    info.blood_material_index = unit.hist_figure_id;
  }
  info.build_groups();
  info.write_description(text);
}
