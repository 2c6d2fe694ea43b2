#pragma once
// Converters of material words: the material state of one material use or the
// states a material tag sets at once, and the first token of a material
// reference (its material type, and whether it names a material on its own).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "defs/material/material_registry.h"

// SOLID, LIQUID, GAS and the powder, paste and pressed forms under their short
// and long tokens: the state 0 to 5, or -1 and "Unrecognized Material State
// Token: " with the token.
int16_t material_state_from_token(std::string_view token);

// Replaces `states` with the states the token stands for: one for a single
// state, 0, 3, 4, 5 for ALL_SOLID, and 0, 3, 4, 5, 1, 2 for ALL. An
// unrecognised token leaves it empty and writes the line above.
void material_states_from_token(std::string_view token, std::vector<int16_t> &states);

// Whether the first token of a material reference is a whole material (WATER,
// AMBER ... and ANY_HARD_STONE), so that no second token is read.
bool is_standalone_material_token(std::string_view token);

// The material type of a first token: 0 for STONE, METAL and INORGANIC, 1 to 18
// for the built-in materials. NONE and GET_MATERIAL_FROM_REAGENT give -1
// silently; any other token gives -1 and, when `report` is set, the line
// `context` + ':' (when not empty) + "Unrecognized Material Token: " + token.
int32_t material_type_from_token(std::string_view token, std::string_view context, bool report);

// The token of a built-in material type 1 to 18, or null.
const char *builtin_material_token(int32_t mat_type);
