#include "defs/scripting/worldgen_state_lua.h"

#include <lua.hpp>

#include <vector>

#include "defs/scripting/lua_tables.h"
#include "worldgen/world_gen_state.h"

namespace {

// The rejection codes by number, as scripts key the rejection tables.
const char *const REJECTION_TOKENS[MAP_REJECTION_CODE_COUNT] = {
    "NO_PEAK", "NO_MED_ALT", "NO_MED_ALT_2", "NO_LOW_ALT", "NO_MED_ALT_3", "NO_HI_ALT", "NO_EDGE_OCEANS",
    "RAINFALL_COUNT", "GEOLOGY_COUNT", "SAVAGERY_COUNT", "VOLCANISM_COUNT", "SWAMP_REGION_1", "DESERT_REGION_1",
    "FOREST_REGION_1", "MOUNTAINS_REGION_1", "OCEAN_REGION_1", "GLACIER_REGION_1", "TUNDRA_REGION_1",
    "GRASSLAND_REGION_1", "HILLS_REGION_1", "NO_VOLCANOS", "SWAMP_REGION_2", "DESERT_REGION_2", "FOREST_REGION_2",
    "MOUNTAINS_REGION_2", "OCEAN_REGION_2", "GLACIER_REGION_2", "TUNDRA_REGION_2", "GRASSLAND_REGION_2",
    "HILLS_REGION_2", "RIVER", "TOO_MANY_SUBS", "MED_ALT_ERO", "LOW_ALT_ERO", "HI_ALT_ERO", "MOUNTAIN_CAVE_1",
    "MOUNTAIN_CAVE_2", "NMOUNTAIN_CAVE_1", "NMOUNTAIN_CAVE_2", "NO_ENTITY_PLACE", "NO_ENTITY_DEF",
    "NO_CONTROLLABLE", "DIDNT_CONTROLLABLE", "SWAMP_REGION_3", "DESERT_REGION_3", "FOREST_REGION_3",
    "MOUNTAINS_REGION_3", "OCEAN_REGION_3", "GLACIER_REGION_3", "TUNDRA_REGION_3", "GRASSLAND_REGION_3",
    "HILLS_REGION_3", "BAD_FARMER",
};

void set_integer_array(lua_State *state, const char *key, const std::vector<int16_t> &values)
{
  lua_createtable(state, int(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) {
    lua_pushinteger(state, values[i]);
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
  lua_setfield(state, -2, key);
}

}  // namespace

void push_lua_worldgen_state(const world_gen_statest &record, lua_State *state)
{
  lua_createtable(state, 0, 10);
  set_lua_field(state, "stage", int64_t(record.step));
  set_lua_field(state, "rejects", int64_t(record.restart_count));
  lua_createtable(state, 0, MAP_REJECTION_CODE_COUNT);
  lua_createtable(state, 0, MAP_REJECTION_CODE_COUNT);
  for (int32_t code = 0; code < MAP_REJECTION_CODE_COUNT; ++code) {
    lua_pushboolean(state, record.accept_anyway[code] != 0);
    lua_setfield(state, -3, REJECTION_TOKENS[code]);
    set_lua_field(state, REJECTION_TOKENS[code], int64_t(record.rejection_counts[code]));
  }
  lua_setfield(state, -3, "reject_type");
  lua_setfield(state, -2, "skip_reject");
  const int16_t last = record.last_rejection;
  set_lua_field(state, "last_reject", last >= 0 && last < MAP_REJECTION_CODE_COUNT ? REJECTION_TOKENS[last] : "NONE");
  set_lua_field(state, "new_dimx", int64_t(record.width));
  set_lua_field(state, "new_dimy", int64_t(record.height));
  set_integer_array(state, "riverstartx", record.mountain_x);
  set_integer_array(state, "riverstarty", record.mountain_y);
  set_lua_bool_field(state, "last_used_valid", record.seeds_recorded);
  set_lua_field(state, "last_used_title", record.title);
  set_lua_field(state, "last_used_seed", record.seed);
  set_lua_field(state, "last_used_history_seed", record.history_seed);
  set_lua_field(state, "last_used_name_seed", record.name_seed);
  set_lua_field(state, "last_used_creature_seed", record.creature_seed);
  set_lua_bool_field(state, "prehistory_finished", record.history_finished);
}
