#pragma once
// Small walks the product makers share.

#include <cstdint>
#include <vector>

struct itemst;

// The items directly inside the container, in the order of its links.
void contained_items_of(const itemst &container, std::vector<itemst *> &out);
// The containers whose contents kitchen jobs take: flasks, cages, barrels,
// buckets, animal traps, bags and tools.
bool holds_goods_for_kitchen(int16_t item_type);
