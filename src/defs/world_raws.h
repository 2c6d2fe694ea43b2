#pragma once
// world_rawsst: every loaded definition of the running world, held by the
// world object as `world.raws`: descriptors, materials, inorganics, plants,
// creatures and their bodies, item definitions, entities, interactions,
// reactions, custom buildings, sounds and text sets.

#include <vector>

#include "defs/creature/body_detail_plan.h"
#include "defs/creature/body_raw.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature/tissue_template.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction_raw.h"
#include "defs/itemdef.h"
#include "defs/material/material_registry.h"
#include "defs/material/material_template.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/misc/text_set.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"

struct entity_rawst;
struct sound_rawst;
struct music_definitionst;

// The loaded definitions.
struct world_rawsst {
  descriptor_listsst descriptors;
  material_template_listst material_templates;
  inorganic_listst inorganics;
  plant_listst plants;
  creature_handlerst creatures;
  itemdef_handlerst itemdefs;
  std::vector<entity_rawst *> entity_definitions;  // owned, creation order
  body_listsst body_defs;
  tissue_template_listst tissue_templates;
  body_detail_plan_listst body_detail_plans;
  creature_variation_listst creature_variations;
  interaction_listst interactions;
  material_registryst material_registry;  // the built-in materials
  reaction_listst reactions;
  building_def_listst building_defs;  // custom workshops and furnaces
  std::vector<music_definitionst *> music;  // owned, creation order
  std::vector<sound_rawst *> sounds;  // owned, creation order
  text_set_listst text_sets;

  world_rawsst() = default;
  ~world_rawsst();
  world_rawsst(const world_rawsst &) = delete;
  world_rawsst &operator=(const world_rawsst &) = delete;
  // Frees every entity definition, last first.
  void clear_entity_definitions();
  // Frees every music definition.
  void clear_music();
  // Frees every sound definition.
  void clear_sounds();
};
