#pragma once
// Small walks the product makers share.

#include <vector>

struct itemst;

// The items directly inside the container, in the order of its links.
void contained_items_of(const itemst &container, std::vector<itemst *> &out);
