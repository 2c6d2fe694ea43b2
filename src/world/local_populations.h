#pragma once
// The local map's creature populations: finding the one a key names, and
// handing them back to the world when the places they live in leave the map.

#include <cstdint>
#include <vector>

struct chunk_index_entryst;
struct worldst;
struct local_populationst;
struct population_keyst;

// The entry the key names, searching from the end so that the one added last
// wins; null for a key whose square x is -1, even when an entry has such a key.
local_populationst *find_keyed_record(const std::vector<local_populationst *> &list, const population_keyst &key);

// Writes a feature group that lies far from the loaded area to its side file
// and frees it; the saved game's files register it. While none is registered
// the far groups stay in memory.
using feature_group_savef = void (*)(chunk_index_entryst &group);
void register_feature_group_save(feature_group_savef save);

// The mid-level tiles listed (world mid-level coordinates, x and y lists)
// leave the map: each feature of theirs is told so, last tile first. Unless
// the whole map is unloading, the far feature groups, last first, are then
// written out and freed.
// Every local population drawn from a world population (flag bit 3) leaves
// the list; a wild one (no owner) gives what is left of it back to its site's
// population or, without a site, to its world square's region.
// An unlimited population stays unlimited, every other is capped.
void return_populations_to_world(worldst &world, const std::vector<chunk_index_entryst *> &far_groups,
                                 const std::vector<int16_t> &mid_xs, const std::vector<int16_t> &mid_ys,
                                 bool unload);
