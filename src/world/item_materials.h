#pragma once
// Which materials may make which kinds of item, as building placement and the
// craft choices ask it.

#include <cstdint>

// False for a kind outside 0..92 or a material that does not decode.
bool material_can_make_item_type(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index);
