#include "defs/creature/creature_parse_state.h"

void creature_parse_statest::reset(creature_rawst *next)
{
  creature = next;
  cur_attacks.clear();
  cur_butcher_objects.clear();
  sel_materials.clear();
  // A CDI tag of one creature must never reach a record of the one before.
  cur_effect_targets.clear();
  cur_tissue = nullptr;
  default_caste.reset();
  sel_castes.assign(1, &default_caste);
  cur_tissue_layers.clear();
  cur_appearance_modifiers.clear();
  cur_color_modifiers.clear();
  cur_style_units.clear();
  bp_group_kinds.clear();
  bp_group_values.clear();
  bp_group_layers.clear();
  cur_interactions.clear();
  cur_interaction_castes.clear();
  named = false;
}
