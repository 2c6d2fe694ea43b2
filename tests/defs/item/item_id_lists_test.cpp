// Items put into an id-sorted item list at their place, and vehicles taken
// out of an id-sorted vehicle list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "defs/item/item_id_lists.h"
#include "objects/item.h"
#include "units/vehicle.h"

namespace {

struct plain_item : itemst {
  explicit plain_item(int32_t item_id) { id = item_id; }
  int16_t get_type() const override { return -1; }
  void get_display_name(std::string &, uint8_t) const override {}
};

std::vector<int32_t> ids_of(const std::vector<itemst *> &list)
{
  std::vector<int32_t> ids;
  for (const itemst *item : list) ids.push_back(item->id);
  return ids;
}

TEST(ItemIdLists, ItemsGoToTheirPlace)
{
  plain_item a(10), b(3), c(20), d(10), e(15);
  std::vector<itemst *> list;
  EXPECT_EQ(insert_item_by_id_at(&a, list), 0);
  EXPECT_EQ(insert_item_by_id_at(&b, list), 0);
  EXPECT_EQ(insert_item_by_id_at(&c, list), 2);  // larger than every id: appended
  EXPECT_EQ(insert_item_by_id_at(&d, list), -1);
  EXPECT_EQ(insert_item_by_id_at(&e, list), 2);
  EXPECT_EQ(ids_of(list), (std::vector<int32_t>{3, 10, 15, 20}));
  EXPECT_EQ(list[1], &a);
}

TEST(ItemIdLists, VehiclesLeaveByTheirId)
{
  std::vector<std::unique_ptr<vehiclest>> owned;
  std::vector<vehiclest *> list;
  for (int32_t i = 0; i < 200; ++i) {
    owned.push_back(std::make_unique<vehiclest>());
    owned.back()->id = i * 2;
    list.push_back(owned.back().get());
  }
  vehiclest missing;
  missing.id = 151;
  remove_vehicle_by_id(missing, list);
  EXPECT_EQ(list.size(), 200u);
  vehiclest twin;  // another record with a listed id takes that entry out
  twin.id = 300;
  remove_vehicle_by_id(twin, list);
  remove_vehicle_by_id(*owned[3], list);
  ASSERT_EQ(list.size(), 198u);
  EXPECT_EQ(list[3]->id, 8);
  EXPECT_EQ(list[148]->id, 298);
  EXPECT_EQ(list[149]->id, 302);
}

}  // namespace
