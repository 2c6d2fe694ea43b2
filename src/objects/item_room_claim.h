#pragma once
// Whether an item is free to be put away for its owner: where it lies for
// the unit, and whether anything holds it (objects/item_owners.cpp).

#include <cstdint>

struct itemst;
struct item_actualst;
struct unitst;

// 2 held by a building the unit owns (its own room or furniture), 1 on the
// floor inside one of its own rooms, else 0; always 0 for an item that is
// claimed, held, out of play, building-bound, built in, encased, forbidden,
// dumped, burning, melting or kept in place.
int32_t get_room_claim(const item_actualst &item, unitst &unit);
// Walking out through its containers, none is out of play, claimed,
// building-bound, built in, encased, forbidden, dumped, burning, melting,
// kept in place or held by a unit.
bool is_free_of_holders(const itemst &item);
