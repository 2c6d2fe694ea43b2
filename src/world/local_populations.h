#pragma once
// Handing the local map's creature populations back to the world when the
// places they live in leave the map.

struct worldst;

// Every local population drawn from a world population (flag bit 3) leaves
// the list; a wild one (no owner) gives what is left of it back to its site's
// population or, without a site, to its world square's region.
// An unlimited population stays unlimited, every other is capped.
void return_populations_to_world(worldst &world);
