#include "units/unit_lookup.h"

#include "core/id_vector.h"
#include "units/unit.h"
#include "world/world.h"

unitst *find_unit_by_id_hint(int32_t id, int32_t &hint)
{
    return find_in_id_vector_hinted(world.units_all, id, hint);
}
