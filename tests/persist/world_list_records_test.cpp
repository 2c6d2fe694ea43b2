// The records of the world lists written without a count: vehicles by
// version, image and divination sets, interaction instances, formations.
#include <gtest/gtest.h>

#include "core/support/record_round_trip.h"
#include "history/culture_records.h"
#include "keepstead/military_records.h"
#include "units/interaction_instance.h"
#include "units/vehicle.h"

TEST(WorldListRecords, PlainRecordsReadBackAsWritten)
{
  image_setst images;
  images.id = 4;
  images.faces.resize(2);
  images.faces[1].mode = 0;
  images.faces[1].ref2 = 7;
  images.tool_uses = {1, -2};
  expect_record_round_trip(images, "image set");

  divination_setst divination;
  divination.deity_hfid = 3;
  divination.image_set_ids = {5};
  divination.outcomes.resize(1);
  divination.outcomes[0].faces = {1, 2};
  divination.outcomes[0].kind = 4;
  expect_record_round_trip(divination, "divination set");

  interaction_instancest instance;
  instance.region_index = {3};
  expect_record_round_trip(instance, "interaction instance");

  formationst formation;
  formation.id = 9;
  expect_record_round_trip(formation, "formation");
}

TEST(WorldListRecords, ImageSetElementsReadTheirStoredValues)
{
  image_setst images;
  images.faces.resize(1);
  images.faces[0] = {0, 0, 0, 0};
  image_setst back;
  ASSERT_TRUE(read_record_bytes(record_bytes_of(images), [&](compressed_filest &f) { return back.read_file(f); }));
  ASSERT_EQ(back.faces.size(), 1u);
  for (int32_t v : {back.faces[0].mode, back.faces[0].ref1, back.faces[0].ref2, back.faces[0].number}) EXPECT_EQ(v, 0);
}

TEST(WorldListRecords, VehiclesByVersion)
{
  vehiclest v;
  v.kind = 1;
  v.id = 6;
  v.value12 = 8;
  v.route = std::make_unique<vehicle_routest>();
  v.route->value10 = 3;
  v.route->value11 = 4;
  v.route->value14 = 5;
  v.tail[1] = 2;
  v.route_id = 11;
  const std::vector<uint8_t> current = record_bytes_of(v);
  vehiclest back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(current, [&](compressed_filest &f) { return back.read_file(f, 3561); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(record_bytes_of(back), current);

  // A 3520 file: no kind, no route presence, no tail.
  vehiclest old_one;
  old_one.id = 6;
  std::vector<uint8_t> old_bytes = record_bytes_of(old_one);
  old_bytes.erase(old_bytes.begin(), old_bytes.begin() + 4);  // the kind
  old_bytes.resize(old_bytes.size() - 4 - 8 - 1);              // route id, tail and route presence
  ASSERT_EQ(old_bytes.size(), 62u);
  vehiclest from_3520;
  from_3520.kind = 9;
  ASSERT_TRUE(read_record_bytes(old_bytes, [&](compressed_filest &f) { return from_3520.read_file(f, 3520); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(from_3520.kind, 0);
  EXPECT_EQ(from_3520.route, nullptr);
  EXPECT_EQ(from_3520.tail[0], -1);
  EXPECT_EQ(from_3520.tail[1], -1);
  EXPECT_EQ(from_3520.route_id, -1);

  // A 3525 route: value 10 read, the later ones at their new values.
  vehiclest routed;
  routed.route = std::make_unique<vehicle_routest>();
  routed.route->value10 = 7;
  std::vector<uint8_t> routed_bytes = record_bytes_of(routed);
  // Cut the route's values 11 to 14 (16 bytes before the 8-byte tail) and
  // the hauling route id after the tail.
  routed_bytes.resize(routed_bytes.size() - 4);
  routed_bytes.erase(routed_bytes.end() - 8 - 16, routed_bytes.end() - 8);
  vehiclest from_3525;
  ASSERT_TRUE(read_record_bytes(routed_bytes, [&](compressed_filest &f) { return from_3525.read_file(f, 3525); }, &all));
  EXPECT_TRUE(all);
  ASSERT_NE(from_3525.route, nullptr);
  EXPECT_EQ(from_3525.route->value10, 7);
  EXPECT_EQ(from_3525.route->value11, 0);
  EXPECT_EQ(from_3525.route->value12, -1);
  EXPECT_EQ(from_3525.route->value13, -1);
  EXPECT_EQ(from_3525.route->value14, 0);
}
