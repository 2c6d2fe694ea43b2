#pragma once
// The items a create-item interaction effect brings into the world: of the
// effect's kind and material where it names them, else of a divine metal or
// cloth that suits the spheres of the deity behind the interaction, with a
// quality from the effect's range, made artifacts when the effect says so,
// and laid on the ground where the power was used.

#include <cstdint>

struct interaction_effect_create_itemst;
struct worldst;

// Nothing happens when the effect's chance fails or no material suits the
// item asked for.
void create_items_for_interaction(worldst &world, const interaction_effect_create_itemst &effect, int16_t x,
                                  int16_t y, int16_t z);
