// Pair links and ties between units.
#include <gtest/gtest.h>

#include <vector>

#include "units/unit.h"
#include "units/unit_store.h"
#include "world/world.h"

namespace {

// Owns the units through the made list; the world's lists merely borrow them.
struct unit_links_test : testing::Test {
  std::vector<unitst *> made;
  unitst *make(int32_t id)
  {
    auto *u = new unitst();
    u->id = id;
    made.push_back(u);
    world.units_all.push_back(u);  // made in ascending id order
    return u;
  }
  ~unit_links_test() override
  {
    // The world's lists are emptied before the units are deleted, so neither is left holding a
    // freed unit.
    world.units_all.clear();
    world.units_led.clear();
    for (unitst *u : made) delete u;
  }
};

}  // namespace

TEST_F(unit_links_test, RelatedUnitsAndPairLinks)
{
  unitst *a = make(1), *b = make(2), *u = make(3);
  // Slots 6 and 7 are the two ends of one link: if u has a in slot 7, then a has u in slot 6. Here
  // u stands between a and b, so clearing its links must mend both neighbours.
  u->relationship_ids[7] = a->id;
  a->relationship_ids[6] = u->id;
  u->relationship_ids[6] = b->id;
  b->relationship_ids[7] = u->id;
  EXPECT_EQ(u->get_related_unit(7), a);
  EXPECT_EQ(u->get_related_unit(9), nullptr);
  u->relationship_ids[0] = 44;
  EXPECT_EQ(u->get_related_unit(0), nullptr) << "no such unit";

  // b also follows u. Losing the link makes it stop following, sets its group B flag and gives it
  // a wild timer from 500 to 999.
  b->flags1 |= UNIT_FLAGS1_VISITING_GROUP_A;
  b->follow_unit = u->id;
  u->clear_pair_links();
  EXPECT_EQ(u->relationship_ids[6], -1);
  EXPECT_EQ(u->relationship_ids[7], -1);
  EXPECT_EQ(a->relationship_ids[6], -1);
  EXPECT_EQ(b->relationship_ids[7], -1);
  EXPECT_EQ(b->follow_unit, -1);
  EXPECT_TRUE(b->flags1 & UNIT_FLAGS1_VISITING_GROUP_B);
  EXPECT_GE(b->wild_timer, 500);
  EXPECT_LE(b->wild_timer, 999);

  // A partner that no longer exists leaves slot 6 as it was.
  u->relationship_ids[6] = 99;
  u->clear_pair_links();
  EXPECT_EQ(u->relationship_ids[6], 99);
}

TEST_F(unit_links_test, UntyingKeepsTheLeadersFlagsForTheRolesLeft)
{
  unitst *wagon = make(1), *calf = make(2), *horse = make(3);
  // Bit 24 marks a leader with a tied animal such as the horse, and the other flag one with young
  // in tow. Each must last as long as a follower of its role remains.
  wagon->flags1 |= 1u << 24;
  wagon->flags4 |= UNIT_FLAGS4_YOUNG_IN_TOW;
  for (unitst *u : {calf, horse}) {
    // Slot 8 holds the leader's id. A tie also needs the riding flag, an entry in units_led and a
    // role: 1 for the calf, 2 for the horse.
    u->relationship_ids[8] = wagon->id;
    u->flags1 |= UNIT_FLAGS1_RIDING;
    world.units_led.push_back(u);
  }
  calf->mount_link_role = 1;
  horse->mount_link_role = 2;
  calf->clear_target_link();
  EXPECT_EQ(calf->relationship_ids[8], -1);
  EXPECT_FALSE(calf->flags1 & UNIT_FLAGS1_RIDING);
  EXPECT_FALSE(wagon->flags4 & UNIT_FLAGS4_YOUNG_IN_TOW) << "the last young untied";
  EXPECT_TRUE(wagon->flags1 & (1u << 24)) << "the horse is still tied";
  EXPECT_EQ(world.units_led, std::vector<unitst *>{horse});

  // The horse stands beside the wagon turned with it.
  wagon->flags3 |= UNIT_FLAGS3_EQUIPMENT;
  wagon->pos = {10, 10, 2};
  wagon->facing_quarter = 1;
  horse->take_mount_position();
  // The turned offset is added to the wagon's tile: 10 - 2 = 8, and 10 + 1 = 11 below.
  EXPECT_EQ(horse->pos.x, 8);  // (-1, -2) turned: (-2, 1)
  EXPECT_EQ(horse->pos.y, 11);
  EXPECT_EQ(horse->pos.z, 2);

  // Untying the wagon lets go of everything tied to it.
  wagon->clear_target_link();
  EXPECT_TRUE(world.units_led.empty());
  EXPECT_EQ(horse->relationship_ids[8], -1);
  EXPECT_FALSE(wagon->flags1 & (1u << 24));
}
