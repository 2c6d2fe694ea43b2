/*
 * Builds and tears down the one global world, finds its item lists by number and computes the
 * geometry lookup tables. The constructor puts each subsystem on the heap and binds it to a
 * reference member, so the destructor must free each by address. Item lookup hands out pointers
 * into the world itself, while the table filler writes only to the tables passed to it.
 */
#include "world/world.h"

#include <cmath>

#include "core/id_vector.h"
#include "defs/loading/object_loader.h"
#include "defs/world_raws.h"
#include "history/art_image.h"
#include "history/language.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "objects/building_handler.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "persist/current_save.h"
#include "world/arena_definitions.h"
#include "world/loaded_feature_list.h"
#include "world/open_list.h"
#include "world/unit_pair_cache.h"
#include "world/world_lists.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "history/cultural_identity.h"
#include "keepstead/squad.h"
#include "world/flows.h"
#include "world/plant.h"
#include "world/square_grass_lists.h"
#include "world/map_event_lists.h"
#include "world/support_columns.h"
#include "world/topic_set.h"
#include "worldgen/world_data.h"
#include "world/world_records.h"
#include "units/combat/attack_options.h"

worldst world;

// Members are built in the order world.h declares them, whatever the order written here; the
// destructor's reverse order relies on the two agreeing.
worldst::worldst()
    : building_handler(*new building_handlerst), job_handler(*new job_handlerst),
      machine_handler(*new machine_handlerst), unit_pair_cache(*new unit_pair_cachest),
      reports(*new report_listsst), raws(*new world_rawsst), language(*new language_tablesst),
      object_load(*new object_loadst), history(*new world_historyst),
      art_images(*new art_image_storest), current_save(*new current_savest),
      identity(*new world_identityst),
      world_gen_params(*new world_gen_param_setst), worldgen(*new world_gen_statest), arenas(*new arena_listst),
      world_lists(*new world_listsst), path_state(*new path_statest),
      sight_state(*new sight_statest), attack_choices(*new attack_option_listst),
      loaded_feature_list(*new loaded_feature_listst)
{
}

// Vectors of raw pointers do not free their records, so the owned lists are emptied here, while
// the subsystems still exist for any record destructor that needs them.
worldst::~worldst()
{
  clear_owned_pointer_list(squads);
  clear_owned_pointer_list(cultural_identities);
  destroy_map_event_lists(*this);
  // Plants leave their area lists on the block columns, so they go first.
  clear_owned_pointer_list(plants);
  clear_owned_pointer_list(block_columns);
  clear_owned_pointer_list(flows);
  clear_owned_pointer_list(local_populations);
  clear_owned_pointer_list(population_changes);
  clear_owned_pointer_list(square_grass_lists);
  clear_owned_pointer_list(topic_sets);
  delete world_data;
  // Nulled so that no subsystem destructor below can follow a dangling pointer.
  world_data = nullptr;
  // The heap-held subsystems go last and in reverse order, as members would.
  delete &loaded_feature_list;
  delete &attack_choices;
  delete &sight_state;
  delete &path_state;
  delete &world_lists;
  delete &arenas;
  delete &worldgen;
  delete &world_gen_params;
  delete &identity;
  delete &current_save;
  delete &art_images;
  delete &history;
  delete &object_load;
  delete &language;
  delete &raws;
  delete &reports;
  delete &unit_pair_cache;
  delete &machine_handler;
  delete &job_handler;
  delete &building_handler;
}

std::vector<itemst *> *world_item_listsst::list(int32_t number)
{
  // The four named lists shadow their numbered slots: 80 gives encased_items, not numbered[80],
  // while 134 gives numbered[134], and -1 or 136 gives null.
  switch (number) {
  case 0: return &all_items;
  case 1: return &play_items;
  case 80: return &encased_items;
  case 90: return &critters;
  default: return number >= 0 && number < WORLD_ITEM_LIST_COUNT ? &numbered[number] : nullptr;
  }
}

void fill_geometry_tables(geometry_tablesst &tables)
{
  // Cells off the centre are pushed a quarter tile outwards so that the
  // truncated distances describe round rather than diamond rings.
  auto offset = [](int v) {
    float c = (float)v;
    // Cell 28 lies 2.25 from the centre, so (28, 26) truncates to 2 and (28, 28), at about 3.18,
    // to 3.
    if (v < 26) c -= 0.25f;
    else if (v > 26) c += 0.25f;
    return c - 26.0f;
  };
  for (int i = 0; i < 53; ++i) {
    for (int j = 0; j < 53; ++j) {
      float dx = offset(i), dy = offset(j);
      tables.distance[i][j] = (int16_t)std::sqrt(dx * dx + dy * dy);
    }
  }
  for (int l = 0; l < 40; ++l) {
    // Steps of 0.157 radians make 40 headings just under one full turn.
    double angle = (double)l * 157.0 / 1000.0;
    // The cast truncates towards zero: heading 0 is (10, 0), but heading 10 is (0, 9).
    tables.direction[l][0] = (int32_t)(std::cos(angle) * 10.0);
    tables.direction[l][1] = (int32_t)(std::sin(angle) * 10.0);
  }
  // The shortened pi leaves entry 90 slightly above zero, not exactly zero.
  for (int k = 0; k <= 180; ++k) tables.cosine[k] = std::cos((double)k * 3.14159 / 180.0) * 100.0;
  for (int i = 0; i <= 10; ++i)
    for (int j = 0; j <= 10; ++j) tables.root[i][j] = std::sqrt((double)(i * i + j * j));
}
