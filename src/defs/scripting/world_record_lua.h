#pragma once
// What the generator scripts see of the world's own records: a historical
// entity ({def, name}), a world site ({name}) and a world region (its name,
// place in the region list, type token, counts, good and evil marks, centre
// and bounds). Each call builds a fresh table, a copy of the record.

struct historical_entityst;
struct lua_State;
struct world_regionst;
struct world_sitest;

// Pushes {def, name}; `def` is absent when the entity has no definition.
void push_lua_historical_entity(const historical_entityst &entity, lua_State *state);
// Pushes {name}.
void push_lua_world_site(const world_sitest &site, lua_State *state);
void push_lua_world_region(const world_regionst &region, lua_State *state);
