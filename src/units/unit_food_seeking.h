#pragma once
// A hungry or thirsty unit's search for something to eat or drink: the
// edible contents of a container, the food search (also for a unit that
// fetches food for another), and the scores by which foods and stored
// drinks are compared (lower is better). The proposals that turn a find
// into a behaviour are members of unitst (units/unit_food_seeking.cpp).

#include <cstdint>

struct itemst;
struct unitst;

// The stack sizes of the items inside the container (a backpack or quiver
// inside counted through) that the unit would eat now.
int32_t count_edible_contents(unitst &unit, itemst &container);
// The best item to eat and the cheapest as a fallback; both null when
// nothing can be eaten. A unit feeding itself eats from its backpack at once
// (both stay null), else takes its own food first. `strict` leaves out the
// backpack, the unit's own items and merchants' goods; the eater defaults to
// the unit.
void find_food_for_unit(unitst &unit, itemst *&best, itemst *&fallback, bool strict, unitst *eater);
// The score of a food at (x, y, z): 1024 per tile of distance, halved for a
// liked food and again for one worth 20 or more when `world_list`, less the
// value; a food had too often lately, or a live creature, counts four times
// plus 100.
int32_t food_item_score(unitst &unit, unitst &eater, itemst &item, int16_t x, int16_t y, int16_t z,
                        bool world_list);
// The score of a stored drink at (x, y, z): its distance; a liked drink half
// of that less 30, one had too often lately four times plus 100.
int32_t stored_drink_score(unitst &unit, itemst &drink, int16_t x, int16_t y, int16_t z);
// Whether one of the active food-and-drink likes of the unit's soul names
// the item's kind and material.
bool likes_consumable(const unitst &unit, const itemst &item);
