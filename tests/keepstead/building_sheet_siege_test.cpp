// A bolt thrower's count of the bolts it can reach, on a small map whose
// walk groups the tests set: bolts that lie in a group next to the engine
// count by stack, forbidden ones never, and an engine walled in on all
// eight sides reaches none.
#include <gtest/gtest.h>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "world/support/local_map.h"
#include "world/walk_groups.h"

namespace {

struct SiegeBolts : local_map_test {
  itemdef_ammost *bolt = nullptr;
  building_siegeenginest engine;

  SiegeBolts() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    world.walk_groups_dirty = false;
    for (int16_t x = 0; x < 16; ++x)
      for (int16_t y = 0; y < 16; ++y) set_walk_group(world, x, y, 0, 5);
    bolt = static_cast<itemdef_ammost *>(world.raws.itemdefs.create(ITEMDEF_TYPE_AMMO));
    bolt->iclass = "BOLT";
    engine.engine_type = 2;
    engine.centerx = engine.x1 = engine.x2 = 8;
    engine.centery = engine.y1 = engine.y2 = 8;
    engine.z = 0;
  }
  ~SiegeBolts() override { world.raws.itemdefs.destroy(bolt); }
  void lay_bolts(int32_t count, int16_t x, uint32_t flags = 0) {
    for (int32_t i = 0; i < count; ++i) {
      itemst *item = item_handlerst_create_item(ITEM_TYPE_AMMO, bolt->id, 0, 0, -1, false);
      item->add_to_world_lists(true);
      item->move_to_ground(x, 2, 0);
      item->flags |= flags;
    }
  }
};

TEST_F(SiegeBolts, ForbiddenBoltsAreNotCountedAndAWalledEngineReachesNone) {
  lay_bolts(3, 2);
  lay_bolts(25, 3, ITEM_FLAG_FORBID);
  EXPECT_EQ(count_siege_bolts(engine).available, 3);
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) set_walk_group(world, int16_t(8 + dx), int16_t(8 + dy), 0, 0);
  EXPECT_EQ(count_siege_bolts(engine).available, 0) << "walled in on all eight sides";
}

}  // namespace
