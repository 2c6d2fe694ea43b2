#pragma once
// The local map's creature populations: finding the one a key names, and
// handing them back to the world when the places they live in leave the map.

#include <vector>

struct worldst;
struct local_populationst;
struct population_keyst;

// The entry the key names, searching from the end so that the one added last
// wins; null for a key whose square x is -1, even when an entry has such a key.
local_populationst *find_keyed_record(const std::vector<local_populationst *> &list, const population_keyst &key);

// Every local population drawn from a world population (flag bit 3) leaves
// the list; a wild one (no owner) gives what is left of it back to its site's
// population or, without a site, to its world square's region.
// An unlimited population stays unlimited, every other is capped.
void return_populations_to_world(worldst &world);
