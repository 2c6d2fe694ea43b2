#pragma once
// The keepstead's military equipment lists as items leave them.

struct itemst;

// Takes the item's id out of the three equipment lists of its type.
void forget_equipment_item(const itemst &item);
