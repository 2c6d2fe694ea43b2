#pragma once
// The goods category of an item (0 Leather ... 63 Cups/Mugs/Goblets; 64 to
// 106 hold nothing): by its type, subtype and material, containers also by
// what they hold (objects/item_goods_class.cpp).

#include <cstdint>

struct itemst;
struct item_constructedst;

// Whether the item belongs to the category; bags, barrels, bins, tools and
// cages also answer for what they hold, and a cage holding a creature
// belongs to the pets (24).
bool matches_item_reference(const itemst &item, int32_t item_class);
// The first category the made item belongs to; 51 (miscellaneous) when it
// belongs to none.
int16_t get_item_class(const item_constructedst &item);
