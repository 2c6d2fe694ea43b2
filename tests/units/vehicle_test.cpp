// A new vehicle takes the next id and its place in the world's sorted list.
#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "units/vehicle.h"
#include "world/next_ids.h"
#include "world/world.h"

// Makes two vehicles and checks the ids they take from the global counter, the fields of the first
// and its place before a listed vehicle of id 9.
TEST(Vehicle, ANewVehicleIsNumberedNowhereAndListedById)
{
  const int32_t saved_next = next_vehicle_global_id;
  vehiclest older;
  older.id = 9;
  world.vehicles = {&older};
  next_vehicle_global_id = 4;
  vehiclest *made = new_world_object_record();
  EXPECT_EQ(made->id, 4);
  EXPECT_EQ(next_vehicle_global_id, 5);
  EXPECT_EQ(made->item_id, -1);
  EXPECT_EQ(made->dump_x, -30000);
  EXPECT_EQ(made->dump_z, -30000);
  EXPECT_EQ(world.vehicles, (std::vector<vehiclest *>{made, &older}));
  EXPECT_EQ(new_world_object_record()->id, 5);
  EXPECT_EQ(world.vehicles.size(), 3u);
  // The stack object older, last after ids 4 and 5, must leave before the list's owned pointers
  // are cleared.
  world.vehicles.erase(world.vehicles.begin() + 2);
  world.vehicles.erase(world.vehicles.begin() + 1);
  clear_owned_pointer_list(world.vehicles);
  next_vehicle_global_id = saved_next;
}
