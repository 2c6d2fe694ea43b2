// What vermin do to units and items: a bite that is told and leaves its
// material on the unit, a caught vermin's item let go, and food eaten out of
// a store.

#include <gtest/gtest.h>

#include <string>

#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

using larder_item = actual_item_for_test;

class VerminActions : public local_map_test {
protected:
  VerminActions()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    auto *creature = new creature_rawst();
    creature->name[0] = "rat";
    rat_ = new caste_rawst();
    rat_->vermin_bite = "bitten";
    rat_->penetratepower = 100;
    creature->caste.push_back(rat_);
    world.raws.creatures.creatures.push_back(creature);
    vermin_.race = 0;
    vermin_.caste = 0;
    vermin_.x = 4;
    vermin_.y = 5;
    vermin_.z = 0;
  }
  ~VerminActions() override
  {
    world.raws.creatures.clear_creatures();
    world.adventurer = nullptr;
  }

  caste_rawst *rat_ = nullptr;
  verminst vermin_;
};

TEST_F(VerminActions, ABiteIsToldInTheAdventureAndLeavesItsMaterialEitherWay)
{
  rat_->vermin_bite_mat_type = MATERIAL_TYPE_WATER;  // any decodable material
  rat_->vermin_bite_mat_state = 1;
  unitst unit;
  unit.name.firstname = "Oddom";
  unit.name.has_name = true;
  unit.pos.x = 2;
  unit.pos.y = 3;
  unit.pos.z = 0;
  world.adventurer = &unit;
  gamemode = GAMEMODE_ADVENTURE;
  world.get_map_block(2, 3, 0)->designation[2][3] |= 0x10;  // the adventurer sees the tile

  vermin_.announce_bite(unit);
  EXPECT_EQ(last_report_text(), "Oddom have been bitten by a rat!");
  ASSERT_EQ(last_report_type(), ANNOUNCEMENT_VERMIN_BITE);
  EXPECT_EQ(world.reports.reports.back()->pos.x, 2);
  EXPECT_EQ(world.reports.reports.back()->color, 6);
  ASSERT_EQ(unit.body_contaminants.size(), 1u);
  EXPECT_EQ(unit.body_contaminants[0]->mat_type, MATERIAL_TYPE_WATER);
  EXPECT_EQ(unit.body_contaminants[0]->mat_state, 1);
  EXPECT_EQ(unit.body_contaminants[0]->amount, 100);
  EXPECT_EQ(unit.body_contaminants[0]->body_part, -1);

  // Another unit in the adventure "has" been bitten.
  unitst other;
  other.name.firstname = "Kib";
  other.name.has_name = true;
  vermin_.announce_bite(other);
  EXPECT_EQ(last_report_text(), "Kib has been bitten by a rat!");

  // Outside the adventure a stranger's bite goes untold, but the material
  // still reaches it; a caste without a bite material leaves nothing.
  gamemode = GAMEMODE_KEEPSTEAD;
  const size_t told = world.reports.reports.size();
  unitst stranger;
  vermin_.announce_bite(stranger);
  EXPECT_EQ(world.reports.reports.size(), told);
  EXPECT_EQ(stranger.body_contaminants.size(), 1u);
  rat_->vermin_bite_mat_type = -1;
  unitst clean;
  vermin_.announce_bite(clean);
  EXPECT_TRUE(clean.body_contaminants.empty());
}

TEST_F(VerminActions, ReleasedItemLeavesItsCageAndTheMap)
{
  auto *cage = new larder_item(-1);
  auto *caught = new larder_item(ITEM_TYPE_VERMIN);
  cage->put_in(*caught);
  vermin_.item = caught;

  vermin_.release_item();
  EXPECT_TRUE(vermin_.flags & VERMIN_FLAG_ITEM_RELEASED);
  EXPECT_TRUE(caught->flags & ITEM_FLAG_REMOVED);
  EXPECT_FALSE(caught->flags & (ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_ON_GROUND));
  EXPECT_FALSE(cage->flags & ITEM_FLAG_HAS_CONTENTS);
  EXPECT_TRUE(cage->general_refs.empty());

  verminst empty_handed;
  empty_handed.release_item();
  EXPECT_EQ(empty_handed.flags, 0u);
}

TEST_F(VerminActions, EatingFromAStore)
{
  auto *barrel = new larder_item(ITEM_TYPE_BARREL);
  auto *fish = new larder_item(ITEM_TYPE_FISH, true);
  auto *corpse = new larder_item(ITEM_TYPE_CORPSE, true);
  fish->stack_size = 2;
  // The barrel holds only the fish, so the choice is certain.
  struct store : larder_item {
    using larder_item::larder_item;
    bool is_food_storage() const override { return true; }
  };
  auto *crate = new store(ITEM_TYPE_BARREL);
  crate->put_in(*fish);

  vermin_.countdown = 7;
  vermin_.pick_food_item(*crate);
  EXPECT_EQ(fish->stack_size, 1);
  EXPECT_EQ(vermin_.countdown, 300);
  EXPECT_TRUE(fish->flags & ITEM_FLAG_IN_CONTAINER);

  // A vermin with a negative countdown keeps it; the last fish eaten leaves
  // the store for the vermin's tile.
  vermin_.countdown = -1;
  vermin_.pick_food_item(*crate);
  EXPECT_EQ(vermin_.countdown, -1);
  EXPECT_EQ(fish->stack_size, 0);
  EXPECT_FALSE(fish->flags & ITEM_FLAG_IN_CONTAINER);
  EXPECT_TRUE(fish->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_EQ(fish->pos.x, 4);
  EXPECT_EQ(fish->pos.y, 5);
  EXPECT_TRUE(world.get_map_block(4, 5, 0)->occupancy[4][5] & OCC_ITEMS);

  // A corpse is gnawed without shrinking; nothing edible, nothing happens.
  vermin_.pick_food_item(*corpse);
  EXPECT_EQ(corpse->stack_size, 1);
  EXPECT_FALSE(corpse->flags & ITEM_FLAG_ON_GROUND);
  vermin_.countdown = 5;
  vermin_.pick_food_item(*barrel);
  EXPECT_EQ(vermin_.countdown, 5);
}

}  // namespace
