/*
 * Runs the script function `generate` and then the instrument maker under one seeded random
 * generator, and measures how far eight definition lists grew meanwhile. Control goes from the
 * prerequisite check to the pushed generator, the script tables, the first count, the two makers,
 * the second count and the stored record. The order matters: the draws have to fall between push
 * and pop, and the additions between the two counts.
 */
#include "defs/scripting/object_generation.h"

#include <lua.hpp>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction_raw.h"
#include "defs/itemdef.h"
#include "defs/loading/object_loader.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/scripting/definition_registration.h"
#include "defs/scripting/generation_prerequisites.h"
#include "defs/scripting/generation_records.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/instrument_generation.h"
#include "defs/scripting/script_state.h"
#include "defs/scripting/world_tables.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/language.h"
#include "world/world.h"

namespace {

// The eight counted lists, in the record's order.
void take_counts(raw_generation_runst &record, int offset)
{
  const world_rawsst &raws = world.raws;
  const size_t sizes[RAW_GENERATED_KIND_COUNT] = {
      raws.inorganics.inorganics.size(), raws.plants.plants.size(),     raws.itemdefs.all.size(),
      raws.creatures.creatures.size(),   raws.entity_definitions.size(), raws.reactions.reactions.size(),
      raws.interactions.definitions.size(), world.language.translations.size(),
  };
  // Before and after sit side by side: offset 0 fills the even slots and offset 1 the odd ones.
  // The creatures, at index 3 of sizes, take counts[6] and counts[7].
  for (int kind = 0; kind < RAW_GENERATED_KIND_COUNT; ++kind) record.counts[2 * kind + offset] = int32_t(sizes[kind]);
}

// The entity the run makes instruments for, and the position of its
// language among the loaded translations (-1 none).
const historical_entityst *instrument_entity(const generation_request &request, int32_t &translation)
{
  translation = -1;
  if (request.source_enid == -1 || world.entities.empty()) return nullptr;
  const historical_entityst *entity = find_entity_by_id(world.entities, request.source_enid);
  // An entity can be returned with translation still -1: it has no raw, its token is empty, or no
  // loaded translation carries that token.
  if (!entity || !entity->entity_raw || entity->entity_raw->translation_token.empty()) return entity;
  const auto &translations = world.language.translations;
  for (size_t i = 0; i < translations.size(); ++i)
    if (translations[i] && translations[i]->token == entity->entity_raw->translation_token) {
      translation = int32_t(i);
      break;
    }
  return entity;
}

// The purpose code of the generator a generation run pushes.
constexpr int32_t GENERATION_SEED_TYPE = 1;

}  // namespace

void generate_scripted_objects(const world_datast *map, const generation_request &request, int32_t &creature_start)
{
  if (!check_random_creature_prerequisites()) return;
  push_typed_random_seed_text(request.seed, GENERATION_SEED_TYPE);
  // If no state exists yet, get() creates one and runs globals.lua, so trandom calls made there
  // already draw from the generator pushed above.
  lua_State *state = world.object_load.lua_state.get();
  raw_generation_runst record;
  if (state) {
    // Clears what earlier calls left behind, such as the one result of a successful `generate`,
    // which is not popped below.
    lua_settop(state, 0);
    push_lua_world_tables(state);
    push_lua_generation_request(request, state, map);
    push_lua_raws_table(state);
    // A missing `generate` is pushed as nil; the protected call then reports a runtime error and
    // the run goes on to the instruments.
    lua_getglobal(state, "generate");
    take_counts(record, 0);
    creature_start = record.counts[2 * RAW_GENERATED_CREATURE];
    const int status = lua_pcall(state, 0, 1, 0);
    if (status != LUA_OK) report_lua_error("Error generating objects", status, state);
    lua_gc(state, LUA_GCCOLLECT, 0);
  } else {
    // No interpreter (it could not allocate): nothing scripted is made, and
    // the run still counts.
    take_counts(record, 0);
    creature_start = record.counts[2 * RAW_GENERATED_CREATURE];
  }
  int32_t translation = -1;
  const historical_entityst *entity = instrument_entity(request, translation);
  generate_instruments(request, entity, translation);
  errorlog_clear_context();
  pop_random_generator();
  take_counts(record, 1);
  world.object_load.generated_batches.push_back(record);
  apply_generation_count_record(record);
}
