#pragma once
// What a hauler does at the item it is about to pick up for a stockpile or a
// container: while no wages are paid, a unit that wants something may keep
// the item for itself instead, wearing it or putting it among its own
// things; and the pick-up stirs the items around, which check their storage
// again.

#include <cstdint>

struct itemst;
struct jobst;
struct unitst;

// True when the unit claimed the item (it owns it now, and the job has let
// it go, so the haul ends on its next step); false when the pick-up goes on.
bool claim_item_at_pick_up(unitst &unit, jobst &job, itemst &item);

// The storage check runs again on every item of the map blocks that cover
// the 27 tiles around and including the tile, and each waits a little longer
// for its next turn in the periodic storage pass.
void disturb_items_around(int16_t x, int16_t y, int16_t z);
