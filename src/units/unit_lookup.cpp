#include "units/unit_lookup.h"

#include "history/histfig.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "world/world.h"

unitst *find_unit_by_id_hint(int32_t id, int32_t &hint)
{
    return find_unit_by_id_hint(world.units_all, id, hint);
}

namespace {

// The index of the unit with the id, or -1. Unit ids are close to dense (each
// new unit takes the next one), so the first probe goes where the id would
// stand if they were; the window then doubles away from it until it brackets
// the id, and is halved. A handful of units is read instead of a full halving
// search over the whole list, which matters as each read is a unit of its own
// in memory.
int32_t unit_index_by_id(const std::vector<unitst *> &units, int32_t id)
{
    if (id == -1 || units.empty()) return -1;
    int32_t low = 0, high = (int32_t)units.size() - 1;
    const int32_t first = units[0]->id, last = units[(size_t)high]->id;
    if (id < first || id > last) return -1;
    if (last > first) {
        const int32_t guess = (int32_t)(((int64_t)id - first) * high / ((int64_t)last - first));
        const int32_t at = units[(size_t)guess]->id;
        if (at == id) return guess;
        if (at < id) {
            low = guess + 1;
            for (int32_t step = 1;; step *= 2) {
                const int32_t probe = guess + step;
                if (probe >= high) break;
                const int32_t k = units[(size_t)probe]->id;
                if (k == id) return probe;
                if (k > id) {
                    high = probe - 1;
                    break;
                }
                low = probe + 1;
            }
        } else {
            high = guess - 1;
            for (int32_t step = 1;; step *= 2) {
                const int32_t probe = guess - step;
                if (probe <= low) break;
                const int32_t k = units[(size_t)probe]->id;
                if (k == id) return probe;
                if (k < id) {
                    low = probe + 1;
                    break;
                }
                high = probe - 1;
            }
        }
    }
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int32_t k = units[(size_t)mid]->id;
        if (k == id) return mid;
        if (k < id) low = mid + 1;
        else high = mid - 1;
    }
    return -1;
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
    if (hint >= 0 && (size_t)hint < units.size() && units[(size_t)hint]->id == id) return units[(size_t)hint];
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
