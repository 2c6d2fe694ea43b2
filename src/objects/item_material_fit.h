#pragma once
// Whether an item of a kind may be made of a material: the material's use
// flags against what the kind (and its definition's material classes) asks.

#include <cstdint>

// True when an item of the type and subtype may be made of the material;
// false for a type above the last, a material that does not decode, or a
// subtype the kind's definitions do not hold.
bool item_kind_allows_material(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index);
