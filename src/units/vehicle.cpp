#include "units/vehicle.h"

#include "core/id_vector.h"
#include "world/next_ids.h"
#include "world/world.h"

vehiclest *new_world_object_record()
{
  auto *vehicle = new vehiclest();
  vehicle->id = next_vehicle_global_id++;
  add_unique_to_entity_vector(vehicle, world.vehicles);
  return vehicle;
}
