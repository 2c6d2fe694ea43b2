#pragma once
// Which of the 64 goods categories (0 Leather ... 63 Cups/Mugs/Goblets) an
// item of a type, subtype and material belongs to, as trade agreements, the
// embark lists and the set-up screens sort goods.

#include <cstdint>

// True when the item meets the category's rule; false for 34, 35 and any
// category outside 0 to 63.
bool item_in_goods_category(int16_t category, int16_t item_type, int16_t item_subtype, int16_t mat_type,
                            int32_t mat_index);
