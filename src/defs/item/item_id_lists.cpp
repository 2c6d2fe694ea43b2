/*
 * Keeps the id-sorted item and vehicle lists in order by handing each change to the shared
 * id-vector helpers.
 */
#include "defs/item/item_id_lists.h"

#include "core/id_vector.h"
#include "objects/item.h"
#include "units/vehicle.h"

int32_t insert_item_by_id_at(itemst *item, std::vector<itemst *> &list) { return id_vector_insert(item, list); }

void remove_vehicle_by_id(const vehiclest &vehicle, std::vector<vehiclest *> &list)
{
  remove_self_from_id_vector(vehicle, list);
}
