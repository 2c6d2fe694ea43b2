/*
 * Copies a list of content sets into the world's definition loader and puts the loader back at its
 * start.
 */
#include "persist/content_sets.h"

#include "defs/loading/object_loader.h"
#include "world/world.h"

void set_active_content_sets(const content_set_list &sets)
{
  object_loadst &load = world.object_load;
  // These six vectors are parallel: entry i of each describes the same set, so they are cleared
  // and filled together.
  load.content_set_ids.clear();
  load.content_set_numeric_versions.clear();
  load.content_set_earliest_compatible_versions.clear();
  load.content_set_folders.clear();
  load.content_set_names.clear();
  load.content_set_displayed_versions.clear();
  for (const content_setst &set : sets) {
    load.content_set_ids.push_back(set.id);
    load.content_set_numeric_versions.push_back(set.numeric_version);
    load.content_set_earliest_compatible_versions.push_back(set.earliest_compatible_numeric_version);
    load.content_set_folders.push_back(set.folder);
    load.content_set_names.push_back(set.name);
    load.content_set_displayed_versions.push_back(set.displayed_version);
  }
  load.object_load_stage = 0;
  load.object_load_progress = 0;
  // Both indices count through the lists just replaced; an old value could lie past the end of a
  // shorter one.
  load.content_set_index = 0;
  load.graphics_content_set_index = 0;
  load.object_sources.clear();
}
