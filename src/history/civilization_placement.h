#pragma once
// The starting civilisations of a new world: candidates drawn from the
// entity definitions and their peoples, a home for each in a region of the
// biomes it starts in, and the founding there (the civilisation with its
// culture, its first site and the site's government, the creation event).

#include <cstdint>

#include "worldgen/world_names.h"

struct entity_rawst;
struct historical_entityst;
struct world_datast;
struct world_gen_param_setst;
struct world_gen_statest;
struct world_sitest;

// The definition's DEFAULT_SITE_TYPE values that change the placement.
inline constexpr int32_t CIV_SITE_TYPE_DARK_KEEPSTEAD = 1;
inline constexpr int32_t CIV_SITE_TYPE_CAVE = 2;

// Files the world's regions by type in the state's settlement lists (good,
// evil or normal) when none is filed yet; each region's civilisation count
// and every square's settlement pressure start at 0.
void list_settlement_regions(world_datast &data, world_gen_statest &state);

// One call of the placement: takes the next candidate and, when a home is
// found for it, founds its civilisation there. Returns true when the world
// is rejected (no candidates, none placed in a whole batch, no controllable
// one when the parameters require it), with the state's last rejection set;
// false otherwise. Does nothing once the state's total_civ_number is 0.
// Names are drawn against `taken` (the names in use when none is given).
bool place_next_civilization(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params,
                             place_name_texts *taken = nullptr);

// Places the parameters' TOTAL_CIV_NUMBER civilisations, until the count
// left reaches 0 or the world is rejected (true).
bool place_starting_civilizations(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);

// Founds the civilisation of definition d and race r at world square (x, y):
// a new entity of type 0 whose culture comes from the definition, named, its
// first site of the definition's site type there with the site government,
// and the site's creation recorded. Returns the civilisation. The
// civilisation's and the site's names repeat none in `taken` (the names in
// use when none is given) and join it.
historical_entityst *found_civilization(world_datast &data, entity_rawst &d, int16_t race, int16_t x, int16_t y,
                                        place_name_texts *taken = nullptr);

// The civilisation's first site at (x, y): a 3 x 3 rectangle in the middle of
// the square, of the definition's default site type, filed in the world data
// and its square, named as found_civilization says.
world_sitest *create_first_site(world_datast &data, const historical_entityst &civ, int16_t x, int16_t y,
                               place_name_texts *taken = nullptr);
