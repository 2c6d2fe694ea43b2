#pragma once
// Empties the world's definitions and the staged loader's state as a fresh run
// has them, for tests and fuzz targets that load definitions again and again.

#include "core/errorlog.h"
#include "defs/loading/object_loader.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "persist/content_sets.h"
#include "world/world.h"

inline void reset_loaded_definitions()
{
  set_active_content_sets({});
  world.object_load.object_files.clear();
  world.object_load.object_file_index = 0;
  world.object_load.current_content_folder.clear();
  clear_loaded_definitions();
  world.raws.material_registry.delete_builtin_materials();
  errorlog_clear_context();
}
