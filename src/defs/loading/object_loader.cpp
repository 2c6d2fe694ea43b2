/*
 * Runs the definition load as a small state machine kept in world.object_load, so that a caller
 * can draw between calls. Each call of load_objects_step does one thing: clear the old definitions
 * and start, read one file, search for the next kind's files, or pass to the next content set. All
 * twenty kinds of one set are read before the next set starts at the first kind again. The caller
 * sets the content set lists and the index of the first set beforehand, since the start step does
 * not reset that index.
 */
#include "defs/loading/object_loader.h"

#include <iterator>

#include "defs/loading/object_files.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "render/sprites/building_sprites.h"
#include "world/world.h"

namespace {

struct load_stagest {
  const char *prefix;
  const char *kind;
  const char *caption;
};

// Stages 1 to 20: within one content set a kind can rely on every kind before
// it having been read, and a later content set on every kind of the earlier
// ones.
constexpr load_stagest LOAD_STAGES[] = {
    {nullptr, nullptr, "Initializing..."},
    {"language_", "LANGUAGE", "Languages..."},
    {"text_", "TEXT_SET", "Text..."},
    {"music_", "MUSIC", "Music..."},
    {"sound_", "SOUND", "Sound..."},
    {"descriptor_shape_", "DESCRIPTOR_SHAPE", "Shapes..."},
    {"descriptor_color_", "DESCRIPTOR_COLOR", "Colors..."},
    {"descriptor_pattern_", "DESCRIPTOR_PATTERN", "Patterns..."},
    {"material_template_", "MATERIAL_TEMPLATE", "Material templates..."},
    {"inorganic_", "INORGANIC", "Inorganics..."},
    {"plant_", "PLANT", "Plants..."},
    {"tissue_template_", "TISSUE_TEMPLATE", "Tissue templates..."},
    {"item_", "ITEM", "Items..."},
    {"building_", "BUILDING", "Buildings..."},
    {"b_detail_plan_", "BODY_DETAIL_PLAN", "Body detail plans..."},
    {"body_", "BODY", "Creature bodies..."},
    {"c_variation_", "CREATURE_VARIATION", "Creature variations..."},
    {"creature_", "CREATURE", "Creatures..."},
    {"entity_", "ENTITY", "Entities..."},
    {"reaction_", "REACTION", "Reactions..."},
    {"interaction_", "INTERACTION", "Interactions..."},
    {nullptr, nullptr, "Finishing..."},
};
// The row number is the stage number, so a row added or taken away must come with a change of the
// stage constants. This checks the count only, not the order.
static_assert(std::size(LOAD_STAGES) == OBJECT_LOAD_STAGE_DONE + 1);

constexpr int32_t FIRST_KIND_STAGE = 1;
constexpr int32_t LAST_KIND_STAGE = 20;

const load_stagest *stage_row(int32_t stage)
{
  return stage >= 0 && stage <= OBJECT_LOAD_STAGE_DONE ? &LOAD_STAGES[stage] : nullptr;
}

// Takes a stage from 1 to 20 only: the rows at both ends have a null prefix, which cannot be
// turned into the string that the search wants.
void begin_stage(object_loadst &load, int32_t stage)
{
  load.object_load_stage = stage;
  find_object_files(load.current_content_folder, LOAD_STAGES[stage].prefix);
}

}  // namespace

const char *object_load_stage_prefix(int32_t stage)
{
  const load_stagest *row = stage_row(stage);
  return row ? row->prefix : nullptr;
}

const char *object_load_stage_kind(int32_t stage)
{
  const load_stagest *row = stage_row(stage);
  return row ? row->kind : nullptr;
}

const char *object_load_stage_caption(int32_t stage)
{
  const load_stagest *row = stage_row(stage);
  return row ? row->caption : "";
}

void clear_loaded_definitions()
{
  world_rawsst &raws = world.raws;
  // The use lists and the syndrome index point into the definitions cleared
  // below.
  raws.material_registry.clear_registrations();
  raws.material_templates.clear();
  raws.tissue_templates.clear();
  raws.inorganics.clear();
  raws.plants.clear();
  raws.body_defs.clear();
  raws.body_detail_plans.clear();
  raws.itemdefs.clear();
  raws.building_defs.clear();
  // Custom workshop pictures are keyed by the definitions' ids, which start again.
  building_sprite_caches.clear();
  raws.creature_variations.clear();
  raws.descriptors.clear();
  raws.creatures.clear_creatures();
  raws.clear_entity_definitions();
  world.language.clear();
  raws.reactions.clear();
  raws.interactions.clear();
  raws.text_sets.clear();
  raws.clear_music();
  raws.clear_sounds();
  // They name ranges of the lists just freed.
  world.object_load.generated_batches.clear();
}

// Progress rises at the start, at each change of kind within a set and at the end, but not for
// single files or on passing to another set. One set gives 1 + 19 + 1 = 21, two sets give 1 + 19 +
// 19 + 1 = 40.
void load_objects_step()
{
  object_loadst &load = world.object_load;
  const int32_t stage = load.object_load_stage;
  if (stage >= OBJECT_LOAD_STAGE_DONE) return;

  if (stage <= 0) {
    clear_loaded_definitions();
    ++load.object_load_progress;
    // Without a content set there is no folder to start from: the load is
    // complete at once, with nothing read.
    if (load.content_set_index < 0 || size_t(load.content_set_index) >= load.content_set_folders.size()) {
      load.object_files.clear();
      load.object_file_index = 0;
      load.current_content_folder.clear();
      load.object_load_stage = OBJECT_LOAD_STAGE_DONE;
      ++load.object_load_progress;
      return;
    }
    load.current_content_folder = load.content_set_folders[size_t(load.content_set_index)];
    begin_stage(load, FIRST_KIND_STAGE);
    return;
  }

  // A kind without files fails this test at once, so the step after its search already moves to
  // the next kind.
  if (size_t(load.object_file_index) < load.object_files.size()) {
    read_object_file(load.current_content_folder, LOAD_STAGES[stage].kind);
    return;
  }

  if (stage < LAST_KIND_STAGE) {
    begin_stage(load, stage + 1);
    ++load.object_load_progress;
    return;
  }

  // After the last set the index equals the number of folders, which is past the end;
  // current_definition_source then answers "unknown" for definitions made later.
  ++load.content_set_index;
  if (size_t(load.content_set_index) < load.content_set_folders.size()) {
    load.current_content_folder = load.content_set_folders[size_t(load.content_set_index)];
    begin_stage(load, FIRST_KIND_STAGE);
    return;
  }
  load.object_files.clear();
  load.object_file_index = 0;
  load.object_load_stage = OBJECT_LOAD_STAGE_DONE;
  ++load.object_load_progress;
}
