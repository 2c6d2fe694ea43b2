#pragma once
// What the items in use and the attributes add to a graded action: the items'
// quality and aim, and the experience that raises an attribute.

#include <cstdint>

struct itemst;
struct itemdef_weaponst;
struct unit_attribute;

// The weapon definition of a weapon item, null for anything else.
const itemdef_weaponst *weapon_def_of(const itemst *item);

// Raises the roll by the items' combined quality (artifacts count 5 more
// each) and lowers it by a launcher's aim difficulty, never from 0 or more
// to below 0. Nothing when both are null.
void apply_item_roll_factors(int32_t &roll, const itemst *item, const itemst *launcher);

// Experience for an attribute at `cost` per point: a cost of -1 changes
// nothing; otherwise the attribute stops idling, its rust and demotion
// counters ease, the amount first works off rust (a point for each tenth of
// half of it, that half spent) and the rest buys points; every whole cost is
// spent, the value stopping at its maximum.
void apply_attribute_experience(unit_attribute &attribute, int32_t amount, int32_t cost);
