// A live unit's looks: its appearance record filled from the unit, ranked
// into groups and told.
#include "units/unit_appearance_text.h"

#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include <algorithm>

#include "units/appearance/appearance_info.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

void append_unit_appearance_description(const unitst &unit, std::string &text) {
  const creature_rawst *creature = world.raws.creatures.get_creature(unit.race);
  const caste_rawst *caste = world.raws.creatures.get_caste(unit.race, unit.caste);
  if (!creature || !caste) return;
  appearance_infost info;
  info.creature = creature;
  info.caste = caste;
  // Strength against the caste's middle, where the body thickens with muscle.
  if (caste->body_info.thickness_totals[3] >= 1)
    info.muscle = (unit.physical_attrs[PHYSICAL_ATTRIBUTE_STRENGTH].value -
                   caste->phys_att_range[PHYSICAL_ATTRIBUTE_STRENGTH][3]) / 10;
  info.body_modifiers = unit.body_modifiers;
  info.part_modifiers = unit.part_modifiers;
  info.body_parts = unit.body ? &unit.body->body_parts : &caste->body_info.body_parts;
  info.part_status = unit.body_part_status;
  info.layer_status.assign(unit.layer_status.begin(), unit.layer_status.end());
  if (unit.birth_year != -1 && year >= unit.birth_year)
    info.age_days = (year - unit.birth_year) * 336 + (season_count - std::max(unit.birth_time, 0)) / 1200;
  info.race = unit.race;
  info.caste_index = unit.caste;
  info.sex = unit.sex;
  info.blood_material_type = caste->blood_mat_type;
  info.blood_material_index = caste->blood_mat_index;
  info.blood_material_state = caste->blood_state;
  info.build_groups();
  info.write_description(text);
}
