#pragma once
// A creature called up by a summon effect: a small creature becomes a vermin
// record, any other a new unit set up quietly where it was called, named in
// the arena by its kind and count, held for the effect's time and, when the
// effect asks and a summoner called it, tamed as the summoner's pet.

#include <cstdint>
#include <functional>

struct interaction_contextst;
struct interaction_effect_summon_unitst;
struct unitst;
struct worldst;

// Summons one of the effect's candidates at (x, y, z); nothing when no
// creature meets the effect's requirements or the tile lies off the map.
// The summoner and the context may be null.
void summon_unit_for_interaction(worldst &world, unitst *summoner, const interaction_effect_summon_unitst &effect,
                                 const interaction_contextst *context, int16_t x, int16_t y, int16_t z);

// The named hook that outside tools call; it holds, from the start, a call of
// summon_unit_for_interaction on the world.
extern std::function<void(unitst *, const interaction_effect_summon_unitst &, const interaction_contextst *, int16_t,
                          int16_t, int16_t)>
    world_summon_unit;
