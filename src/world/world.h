#pragma once
// worldst: the one world object (global `world`) that owns every collection of
// the running game. It is built once before main and emptied in place between
// games. So far it holds the record lists, the loaded definitions and the
// lookup tables that the start-up and the keepstead play state use; the other
// collections join it with their subsystems.

#include <cstdint>
#include <vector>

#include "core/version.h"
#include "defs/creature/body_detail_plan.h"
#include "defs/creature/body_raw.h"
#include "defs/creature/creature_variation.h"
#include "defs/creature/tissue_template.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/itemdef.h"
#include "defs/interaction_raw.h"
#include "defs/loading/object_loader.h"
#include "defs/material/material_registry.h"
#include "defs/material/material_template.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/professions.h"
#include "history/language.h"
#include "history/world_history.h"
#include "keepstead/report.h"

struct agreementst;
struct army_controllerst;
struct army_tracking_infost;
struct armyst;
struct entity_rawst;
struct historical_entityst;
struct unitst;
struct world_datast;

// Lookup tables filled once by the start-up preparation and only read after.
struct geometry_tablesst {
  // Main and secondary skill lists of each profession.
  std::vector<int16_t> profession_skills[PROFESSION_COUNT];
  std::vector<int16_t> profession_skills_secondary[PROFESSION_COUNT];
  // Rounded distance from the centre (26, 26) of a 53 x 53 square.
  int16_t distance[53][53] = {};
  // Forty headings around the circle as (cos, sin) times ten.
  int32_t direction[40][2] = {};
  // cos(k degrees) times 100, k from 0 to 180.
  double cosine[181] = {};
  // sqrt(i * i + j * j) for i and j from 0 to 10.
  double root[11][11] = {};
};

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

  world_rawsst() = default;
  ~world_rawsst();
  world_rawsst(const world_rawsst &) = delete;
  world_rawsst &operator=(const world_rawsst &) = delete;
  // Frees every entity definition, last first.
  void clear_entity_definitions();
};

struct worldst {
  // Entities are pooled by their own subsystem: these lists never delete them.
  std::vector<historical_entityst *> entities;  // sorted by id
  std::vector<historical_entityst *> entities_saved;

  std::vector<unitst *> units_all;     // sorted by id
  std::vector<unitst *> units_active;  // sorted by pool slot

  std::vector<armyst *> armies;  // pooled; sorted by id
  std::vector<armyst *> armies_saved;
  std::vector<army_controllerst *> army_controllers;  // pooled; sorted by id
  std::vector<army_controllerst *> army_controllers_saved;

  // The report and announcement lists with the next report id.
  report_listsst reports;

  // Record lists: the first vector owns its records, sorted by id; the second
  // is the one the save and load stages fill and walk.
  std::vector<army_tracking_infost *> army_tracking_info;
  std::vector<army_tracking_infost *> army_tracking_info_saved;
  std::vector<agreementst *> agreements;
  std::vector<agreementst *> agreements_saved;

  geometry_tablesst geometry_tables;

  world_datast *world_data = nullptr;  // null while no world is loaded

  world_rawsst raws;
  language_tablesst language;
  // The staged definition loader and the active content sets.
  object_loadst object_load;

  world_historyst history;

  // The program version the world's definitions were made under: the running
  // version for a world made in this run, the stored one for a world loaded
  // or adopted. Readers accept older token forms by it. Saved with the world.
  int32_t definitions_version = CURRENT_SAVE_VERSION;

  // The local map's origin in world-wide mid-level tiles (48 local tiles each).
  int32_t region_x = 0, region_y = 0, region_z = 0;

  worldst() = default;
  worldst(const worldst &) = delete;
  worldst &operator=(const worldst &) = delete;
};

extern worldst world;

// Fills the distance, direction, cosine and root tables.
void fill_geometry_tables(geometry_tablesst &tables);
