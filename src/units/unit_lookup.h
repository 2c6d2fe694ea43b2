#pragma once
// Looking a unit up by id in a vector of units sorted by id: a plain halving
// search, and one with a caller-kept index hint for code that asks for the
// same few units again and again.

#include <cstdint>
#include <vector>

struct unitst;

// None for id -1 or an empty vector.
unitst *find_unit_by_id(const std::vector<unitst *> &units, int32_t id);
// None at once for id -1 or an empty list. The hint (in and out) is tried
// first; otherwise it is set to -1, the middle is probed and the half that can
// hold the id is bisected, and the found index is written back into it.
unitst *find_unit_by_id_hint(const std::vector<unitst *> &units, int32_t id, int32_t &hint);
// The same over the world's unit list.
unitst *find_unit_by_id_hint(int32_t id, int32_t &hint);
// The unit that stands for the historical figure: for a figure that exists,
// its unit id in the world's unit list (none while the unit is off the map);
// only for an id that names no figure, the last unit of `units` that names it.
unitst *get_unit_by_figure_id(const std::vector<unitst *> &units, int32_t figure_id);
