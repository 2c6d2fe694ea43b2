#pragma once
// The rules of an impact on a flung body that do not need a body: how many
// parts a full impact strikes, the strike it deals and the cause a killed
// body dies of.

#include <cstdint>

struct strike_infost;

// Rounds of a full-force impact: the draw 0..2 plus one per 10000 of force.
int32_t impact_round_count(int32_t draw, int32_t force);
// The blunt strike by the ground's material for a body of that size.
void fill_impact_strike(strike_infost &strike, int32_t force, int32_t body_size, int16_t mat_type,
                        int32_t mat_index);
// 27 (impaled on spikes) over a finished weapon building, else 9 (collided
// with an obstacle).
int16_t impact_death_cause(bool over_weapon_building);
