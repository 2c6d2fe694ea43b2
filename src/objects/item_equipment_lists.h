#pragma once
// The keepstead's military equipment lists as items leave them.

#include <cstdint>

struct itemst;

// Whether items of the type are filed in the military equipment lists.
bool is_military_equipment(int16_t type);

// Takes the item's id out of the three equipment lists of its type.
void forget_equipment_item(const itemst &item);
