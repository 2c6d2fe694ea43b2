#pragma once
// Two repairs after a load has put buildings, items and map blocks into the
// world: they make the loaded state agree with itself rather than trusting
// what was stored. Each only removes state, with an errorlog line for what it
// removed; neither stops the load.

struct worldst;

// Erases the empty entries that a building's job list and zone list (and an
// activity zone's list of the buildings it holds) keep when a job or zone did
// not come back, last building first, each with a line naming the building.
void drop_null_building_links(worldst &world);

// Clears the item bit of every tile whose block holds no item lying on the
// ground at that tile, with a "Site Map:  Extra Item Occupancy x,y,z" line.
// Only flagged tiles search the block's item list.
void clear_extra_item_occupancy(worldst &world);
