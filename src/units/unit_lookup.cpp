/*
 * Finds units by id or by historical figure. The id lookups share one search that returns an
 * index, negative when nothing is found, and so rely on the vector being sorted by id. The figure
 * lookup goes through the figure's unit id first and scans the given list just when no such figure
 * exists.
 */
#include "units/unit_lookup.h"

#include "core/dense_id_search.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "world/world.h"

unitst *find_unit_by_id_hint(int32_t id, int32_t &hint)
{
    return find_unit_by_id_hint(world.units_all, id, hint);
}

namespace {

int32_t unit_index_by_id(const std::vector<unitst *> &units, int32_t id)
{
    if (id == -1) return -1;
    return dense_id_vector_search(units, id, [](const unitst *u) { return u->id; });
}

}  // namespace

unitst *find_unit_by_id(const std::vector<unitst *> &units, int32_t id)
{
    const int32_t at = unit_index_by_id(units, id);
    return at < 0 ? nullptr : units[(size_t)at];
}

unitst *find_unit_by_id_hint(const std::vector<unitst *> &units, int32_t id, int32_t &hint)
{
    if (id == -1 || units.empty()) return nullptr;
    // The hint may be stale after units come or go, so its range and the id found there are both
    // checked before it is used.
    if (hint >= 0 && (size_t)hint < units.size() && units[(size_t)hint]->id == id) return units[(size_t)hint];
    // A failed search leaves -1 in the hint, which makes the next call search again.
    hint = unit_index_by_id(units, id);
    return hint < 0 ? nullptr : units[(size_t)hint];
}

unitst *get_unit_by_figure_id(const std::vector<unitst *> &units, int32_t figure_id)
{
    if (figure_id == -1) return nullptr;
    if (const history_figurest *figure = world.history.find_figure(figure_id)) {
        // A figure that exists is answered from the world's list alone: its
        // unit stored off the map is no unit at all for the caller.
        if (world.units_all.empty() || figure->unit_id == -1) return nullptr;
        return find_unit_by_id(world.units_all, figure->unit_id);
    }
    for (size_t i = units.size(); i-- > 0;)
        if (units[i]->hist_figure_id == figure_id) return units[i];
    return nullptr;
}
