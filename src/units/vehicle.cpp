/*
 * Makes new vehicles and carries their records to and from the save stream. The reader has to take
 * the fields in exactly the order and widths the writer puts them out, since nothing but order
 * tells them apart; a field added on one side alone shifts everything after it. Writing has no
 * version tests and puts out the newest layout, while reading gates the later fields by
 * file_version and leaves defaults in the gaps.
 */
#include "units/vehicle.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "world/next_ids.h"
#include "world/world.h"

vehiclest *new_world_object_record()
{
  auto *vehicle = new vehiclest();
  // The id is set before the vehicle is entered in world.vehicles, because that list is kept
  // sorted by id.
  vehicle->id = next_vehicle_global_id++;
  add_unique_to_entity_vector(vehicle, world.vehicles);
  return vehicle;
}

void vehiclest::write_file(compressed_filest &file) const
{
  file.write_int32(kind);
  for (int32_t v : {id, item_id, offset_x, offset_y, offset_z, speed_x, speed_y, speed_z, pending_x, pending_y,
                    pending_z, (int32_t)flags, value12})
    file.write_int32(v);
  for (int16_t v : {dump_x, dump_y, dump_z}) file.write_int16(v);
  file.write_int32(idle_ticks);
  // The presence mark goes out even without a route, so the reader knows whether the route's
  // fields follow.
  file.write_presence(route.get());
  if (route) {
    file.write_int32(route->value1);
    for (int i = 0; i < 3; ++i) {
      file.write_int16(route->kinds[i]);
      file.write_int32(route->ids[i]);
    }
    file.write_byte(uint8_t(route->flag));
    for (int16_t v : {route->x, route->y, route->z}) file.write_int16(v);
    for (int32_t v : {route->value10, route->value11, route->value12, route->value13, route->value14})
      file.write_int32(v);
  }
  for (int32_t v : tail) file.write_int32(v);
  file.write_int32(route_id);
}

bool vehiclest::read_file(compressed_filest &file, int32_t file_version)
{
  kind = 0;
  if (file_version >= VEHICLE_KIND_AND_ROUTE_VERSION) file.read_int32(kind);
  for (int32_t *v : {&id, &item_id, &offset_x, &offset_y, &offset_z, &speed_x, &speed_y, &speed_z, &pending_x,
                     &pending_y, &pending_z})
    file.read_int32(*v);
  file.read_int32(flags);
  file.read_int32(value12);
  for (int16_t *v : {&dump_x, &dump_y, &dump_z}) file.read_int16(*v);
  file.read_int32(idle_ticks);
  route.reset();
  if (file_version >= VEHICLE_KIND_AND_ROUTE_VERSION && file.read_presence()) {
    route = std::make_unique<vehicle_routest>();
    file.read_int32(route->value1);
    for (int i = 0; i < 3; ++i) {
      file.read_int16(route->kinds[i]);
      file.read_int32(route->ids[i]);
    }
    uint8_t flag = 0;
    file.read_byte(flag);
    route->flag = int8_t(flag);
    for (int16_t *v : {&route->x, &route->y, &route->z}) file.read_int16(*v);
    // The first gate is inclusive, the next two exclusive: version 3526 carries value10 but not
    // value11, which keeps its initial 0.
    if (file_version >= VEHICLE_ROUTE_VALUE10_VERSION) file.read_int32(route->value10);
    if (file_version > VEHICLE_ROUTE_VALUE11_AFTER) file.read_int32(route->value11);
    if (file_version > VEHICLE_ROUTE_TAIL_AFTER)
      for (int32_t *v : {&route->value12, &route->value13, &route->value14}) file.read_int32(*v);
  }
  tail[0] = tail[1] = -1;
  if (file_version >= VEHICLE_TAIL_VERSION)
    for (int32_t &v : tail) file.read_int32(v);
  route_id = -1;
  if (file_version >= VEHICLE_HAULING_ROUTE_VERSION) file.read_int32(route_id);
  return !file.failed();
}
