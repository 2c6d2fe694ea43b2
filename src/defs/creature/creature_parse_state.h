#pragma once
// creature_parse_statest: what carries meaning from one tag of a creature to
// the next while the second pass reads it: the selected materials, the
// current tissue, the default caste and the selected castes, and the records
// the last opening tag of each kind made, which the follow-up tags refine. The
// state points into the creature's own records; it owns only the default
// caste and the strings of the body part group.

#include <cstdint>
#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/material/material_tokens.h"

struct can_do_interactionst;
struct caste_appearance_modifierst;
struct caste_attackst;
struct caste_body_interactionst;
struct caste_color_modifierst;
struct caste_extra_butcher_objectst;
struct caste_tissue_layerst;
struct caste_tissue_style_unitst;
struct tissuest;

struct creature_parse_statest {
  creature_rawst *creature = nullptr;
  std::vector<caste_attackst *> cur_attacks;  // one per selected caste
  std::vector<caste_extra_butcher_objectst *> cur_butcher_objects;
  // The selected materials with, in parallel, their syndrome lists, current
  // syndromes and current effects.
  material_selectionst sel_materials;
  // What the CDI tags fill: the usable interactions the last
  // CAN_DO_INTERACTION opened.
  std::vector<can_do_interactionst *> cur_effect_targets;
  tissuest *cur_tissue = nullptr;
  // The template of the creature's castes: caste tags given while it is
  // selected go here, every CASTE starts as a copy of it, and a creature that
  // declares no caste gets one copy named DEFAULT.
  caste_rawst default_caste;
  std::vector<caste_rawst *> sel_castes;  // may hold default_caste
  std::vector<caste_tissue_layerst *> cur_tissue_layers;
  std::vector<caste_appearance_modifierst *> cur_appearance_modifiers;
  std::vector<caste_color_modifierst *> cur_color_modifiers;
  std::vector<caste_tissue_style_unitst *> cur_style_units;
  // The body part group, in parallel: how each member chooses parts, its
  // value, and the tissue its layers are chosen by ("NONE" for part groups).
  std::vector<int16_t> bp_group_kinds;
  std::vector<std::string> bp_group_values;
  std::vector<std::string> bp_group_layers;
  std::vector<caste_body_interactionst *> cur_interactions;
  std::vector<caste_rawst *> cur_interaction_castes;  // the owner of each entry above
  // Until NAME, the creature's name is only its placeholder, which must not
  // become the prefix of a material.
  bool named = false;

  // Before each creature: every selection and current record forgotten, the
  // default caste as new, and it alone selected.
  void reset(creature_rawst *next);
};
