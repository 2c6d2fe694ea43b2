#include "defs/loading/definition_driver.h"

#include <iterator>

#include "core/version.h"
#include "defs/creature/creature_finalize.h"
#include "defs/creature/creature_second_pass.h"
#include "defs/creature/tissue_template.h"
#include "defs/entity/entity_reader.h"
#include "defs/item/itemdef_reader.h"
#include "defs/loading/content_audio.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/material/inorganic_reader.h"
#include "defs/material/material_template.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/misc/music_definition.h"
#include "defs/misc/sound_raw.h"
#include "defs/plant/plant_reader.h"
#include "defs/interaction/interaction_reader.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/scripting/script_state.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "history/language_files.h"
#include "world/world.h"

namespace {

// The built-in materials take their colours from the descriptors, and every
// later finaliser may decode them.
void finalize_all_descriptors()
{
  finalize_descriptors(world.raws.descriptors);
  world.raws.material_registry.build_builtin_materials();
}
void finalize_all_material_templates() { finalize_material_templates(world.raws.material_templates); }
void finalize_all_tissue_templates() { finalize_tissue_templates(world.raws.tissue_templates); }
void finalize_all_inorganics()
{
  inorganic_listst &list = world.raws.inorganics;
  finalize_inorganics(list, 0, int32_t(list.inorganics.size()));
}

void finalize_all_plants() { finalize_plants(0, int32_t(world.raws.plants.plants.size())); }
void finalize_all_building_defs() { finalize_building_defs(world.raws.building_defs); }
void finalize_all_entities() { finalize_entities(0, int32_t(world.raws.entity_definitions.size())); }
void finalize_all_reactions()
{
  reaction_listst &list = world.raws.reactions;
  list.finalize_range(0, int32_t(list.reactions.size()));
}
void finalize_all_music()
{
  std::vector<music_definitionst *> &music = world.raws.music;
  finalize_music_definitions(music, int32_t(music.size()));
}
void finalize_all_sounds()
{
  std::vector<sound_rawst *> &sounds = world.raws.sounds;
  finalize_sounds(sounds, int32_t(sounds.size()));
}

// Every word, symbol and translation interprets its tags before the symbols
// and translations resolve the words they name and the naming contexts are
// built from them.
void parse_all_languages() { finalize_language_entries(world.language, false); }
void finalize_all_languages()
{
  language_tablesst &tables = world.language;
  finalize_language_tables(tables, 0, int32_t(tables.words.size()), 0, int32_t(tables.symbols.size()), 0,
                           int32_t(tables.translations.size()));
}

const definition_stepst SECOND_PASSES[] = {
    {"Processing languages...", parse_all_languages},
    {"Processing inorganics...", parse_all_inorganics},
    {"Processing plants...", parse_all_plants},
    {"Processing items...", parse_all_itemdefs},
    {"Processing creatures...", parse_all_creatures},
    {"Processing entities...", parse_all_entities},
    {"Processing reactions...", parse_all_reactions},
    {"Processing interactions...", parse_all_interactions},
    {"Processing music...", parse_all_music},
    {"Processing sounds...", parse_all_sounds},
};

// Templates before inorganics, inorganics before plants: each finaliser may
// look at what the ones before it resolved.
const definition_stepst FINALIZERS[] = {
    {"Finalizing languages...", finalize_all_languages},
    {"Finalizing descriptors...", finalize_all_descriptors},
    {"Finalizing material templates...", finalize_all_material_templates},
    {"Finalizing inorganics...", finalize_all_inorganics},
    {"Finalizing plants...", finalize_all_plants},
    {"Finalizing tissue templates...", finalize_all_tissue_templates},
    {"Finalizing items...", finalize_all_itemdefs},
    {"Finalizing buildings...", finalize_all_building_defs},
    {"Finalizing body detail plans...", nullptr},
    {"Finalizing creature variations...", nullptr},
    {"Finalizing creatures...", finalize_all_creatures},
    {"Finalizing entities...", finalize_all_entities},
    {"Finalizing reactions...", finalize_all_reactions},
    {"Finalizing interactions...", finalize_all_interactions},
    {"", finalize_all_music},
    {"", finalize_all_sounds},
};

void run_steps(const definition_stepst *steps, size_t count)
{
  for (size_t i = 0; i < count; ++i)
    if (steps[i].run) steps[i].run();
}

}  // namespace

const definition_stepst *definition_second_passes(size_t &count)
{
  count = std::size(SECOND_PASSES);
  return SECOND_PASSES;
}

const definition_stepst *definition_finalizers(size_t &count)
{
  count = std::size(FINALIZERS);
  return FINALIZERS;
}

void run_definition_passes()
{
  run_steps(SECOND_PASSES, std::size(SECOND_PASSES));
  run_steps(FINALIZERS, std::size(FINALIZERS));
  // The use lists and the syndrome index name materials of every kind, so
  // they wait for the last finaliser.
  world.raws.material_registry.rebuild();
}

bool load_world_definitions(const content_set_list &sets, const std::function<void(const std::string &)> &warn)
{
  set_active_content_sets(sets);
  // Definitions of a world made in this run are of this program's version.
  world.definitions_version = CURRENT_SAVE_VERSION;
  // As world creation does: the content sets' audio and the scripts before
  // any definition is read.
  load_active_content_set_audio();
  set_up_world_scripts();
  while (world.object_load.object_load_stage < OBJECT_LOAD_STAGE_DONE) load_objects_step();
  run_definition_passes();
  return !check_duplicate_objects(world.object_load.object_sources, warn);
}
