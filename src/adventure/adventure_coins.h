#pragma once
// The money an adventurer of a civilisation sets out with: what was left of
// its equipment points, paid in the civilisation's coins.

#include <cstdint>

struct itemst;
struct unitst;

// Coins of the civilisation `civ_id` worth `coin_value` + 10, from its most
// valued coin metal down, owned by `unit` and kept in `container` (its purse
// or pack) when one is given, else carried. A member of no civilisation, or
// of a group that is not one, gets none.
void give_adventurer_coins(unitst &unit, int32_t civ_id, int32_t coin_value, itemst *container = nullptr);
