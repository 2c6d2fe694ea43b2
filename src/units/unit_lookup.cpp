#include "units/unit_lookup.h"

#include "core/id_vector.h"
#include "units/unit.h"
#include "world/world.h"

unitst *find_unit_by_id_hint(int32_t id, int32_t &hint)
{
    return find_unit_by_id_hint(world.units_all, id, hint);
}

unitst *find_unit_by_id(const std::vector<unitst *> &units, int32_t id)
{
    if (id == -1 || units.empty()) return nullptr;
    int32_t low = 0, high = (int32_t)units.size() - 1;
    while (low <= high) {
        const int32_t mid = low + (high - low) / 2;
        const int32_t k = units[mid]->id;
        if (k == id) return units[mid];
        if (k < id) low = mid + 1;
        else high = mid - 1;
    }
    return nullptr;
}

unitst *find_unit_by_id_hint(const std::vector<unitst *> &units, int32_t id, int32_t &hint)
{
    return find_in_id_vector_hinted(units, id, hint);
}
