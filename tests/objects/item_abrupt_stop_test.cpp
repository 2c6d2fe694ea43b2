// A sudden change of an item's speed strikes its riders and, across the
// ground, throws out what it holds and who rides it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Jolts a cart that holds a ring and carries a rider, then looks at who is struck and what is
// thrown out. Strikes pass through a resolver that the fixture replaces with one that copies the
// details into strikes, because the projectile used for a strike is gone once the call returns.
// Thrown items and units stay in world.proj_list, where the tests find them. A strike looks at the
// change on any axis, a throw only at x and y.
struct strike_seen {
  int32_t velocity = 0, accuracy = 0;
  uint32_t flags = 0;
  bool carried_item = false;
  int32_t target_id = -1;
};
// At file scope because the resolver lambda captures nothing; the fixture clears it before each
// test.
std::vector<strike_seen> strikes;

struct ItemAbruptStopTest : local_map_test {
  unitst rider, passenger;
  item_binst *cart = nullptr;
  item_ringst *ring = nullptr;

  ItemAbruptStopTest()
  {
    make_map(1, 1, 1, 43);
    rider.id = 11;
    passenger.id = 12;
    for (unitst *u : {&rider, &passenger}) {
      u->pos.x = 4;
      u->pos.y = 4;
      u->pos.z = 0;
      // References name units by id, so both must be in this list to be found when the cart
      // resolves its riders and passengers.
      world.units_all.push_back(u);
    }
    cart = new item_binst(false);
    ring = new item_ringst(false);
    cart->pos.x = cart->pos.y = 4;
    cart->pos.z = 0;
    put_item_in(*cart, *ring);
    // Riding is recorded in three places: this reference, the cart's flag and bit 19 of the
    // rider's flags3. Throwing the rider out has to undo all three.
    cart->add_general_ref(GENERAL_REF_UNIT_RIDER, rider.id);
    cart->flags2 |= ITEM_FLAG2_HAS_RIDERS;
    rider.flags3 |= 1u << 19;
    strikes.clear();
    set_projectile_strike_resolver([](unitst *, unitst *target, projst *p) {
      const auto *ip = static_cast<proj_itemst *>(p);
      strikes.push_back({p->velocity, p->accuracy, p->flags, ip->item != nullptr, target ? target->id : -1});
    });
  }
  // Projectiles are deleted while the units they carry are still listed. Each deletion has to
  // unlink the head of the list, or the loop wouldn't end.
  ~ItemAbruptStopTest() override
  {
    while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
    set_projectile_strike_resolver(nullptr);
    world.units_all.clear();
  }
  // Takes the old speed, then the new one, which defaults to a dead stop; what matters to the cart
  // is the difference between them on each axis.
  void jolt(int32_t ox, int32_t oy, int32_t oz, int32_t nx = 0, int32_t ny = 0, int32_t nz = 0)
  {
    const int32_t before[3] = {ox, oy, oz}, after[3] = {nx, ny, nz};
    cart->handle_abrupt_stop(4, 4, 0, before, after);
  }
  static std::vector<projst *> projectiles()
  {
    std::vector<projst *> out;
    // The list head carries no projectile of its own, so the walk starts at its next link.
    for (proj_list_linkst *l = world.proj_list.next; l; l = l->next) out.push_back(l->projectile);
    return out;
  }
};

TEST_F(ItemAbruptStopTest, RidersAreStruckFrom65000OnWithTheForceAboveFiftyThousand)
{
  jolt(0, 0, 64999);
  EXPECT_TRUE(strikes.empty()) << "a largest change of 64999 strikes nobody";
  // The size of the change counts, not its sign. Here it is 70000, which is 20000 above fifty
  // thousand and comes out as velocity 66.
  jolt(0, 0, -70000);
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_EQ(strikes[0].target_id, rider.id);
  EXPECT_EQ(strikes[0].velocity, 66);
  EXPECT_TRUE(strikes[0].carried_item);
  EXPECT_GE(strikes[0].accuracy, 0);
  EXPECT_LE(strikes[0].accuracy, 10);
  const uint32_t wanted = PROJ_FLAG_HEAVY | PROJ_FLAG_COLLISION_STRIKE | PROJ_FLAG_NO_DEFENCE;
  EXPECT_EQ(strikes[0].flags & wanted, wanted) << "defenceless only while it is resolved";
  EXPECT_TRUE(projectiles().empty()) << "the strike record lived only for the strike";
  EXPECT_FALSE(cart->has_general_ref_kind(GENERAL_REF_PROJECTILE));
}

TEST_F(ItemAbruptStopTest, AChangeInZAloneStrikesButThrowsNothingOut)
{
  // 90000 is well past the strike limit, so the rider is struck, but a change in z alone leaves
  // the ring and the rider in place.
  jolt(0, 0, 90000);
  EXPECT_EQ(strikes.size(), 1u);
  EXPECT_TRUE(projectiles().empty());
  EXPECT_TRUE(cart->flags & ITEM_FLAG_HAS_CONTENTS);
  EXPECT_TRUE(ring->flags & ITEM_FLAG_IN_CONTAINER);
  EXPECT_TRUE(cart->flags2 & ITEM_FLAG2_HAS_RIDERS);
  // 55000 across the ground is not yet enough either.
  jolt(55000, -55000, 0);
  // The two changes would add up to 110000, so this also shows that the axes aren't summed.
  EXPECT_TRUE(projectiles().empty());
}

TEST_F(ItemAbruptStopTest, AHardJoltAcrossTheGroundThrowsContentsAndRidersOut)
{
  cart->add_general_ref(GENERAL_REF_CONTAINS_UNIT, passenger.id);
  // Gives the passenger a goal, so that its reset to -30000 can be seen once it is flung.
  passenger.path_goal.x = 9;
  // The change is 60000 in x and 10000 in y: enough to throw things out, yet below the 65000 that
  // strikes riders.
  jolt(60000, 0, 0, 0, 10000, 0);
  EXPECT_FALSE(cart->flags & ITEM_FLAG_HAS_CONTENTS);
  EXPECT_FALSE(cart->flags2 & ITEM_FLAG2_HAS_RIDERS);
  EXPECT_FALSE(cart->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM));
  EXPECT_FALSE(cart->has_general_ref_kind(GENERAL_REF_UNIT_RIDER));
  EXPECT_FALSE(cart->has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT));

  proj_itemst *thrown = nullptr;
  std::vector<proj_unitst *> flung;
  for (projst *p : projectiles()) {
    // The list mixes both classes, so the kind has to be checked before the static_cast.
    if (p->get_kind() == PROJECTILE_ITEM) thrown = static_cast<proj_itemst *>(p);
    if (p->get_kind() == PROJECTILE_UNIT) flung.push_back(static_cast<proj_unitst *>(p));
  }
  ASSERT_NE(thrown, nullptr);
  EXPECT_EQ(thrown->item, ring);
  EXPECT_FALSE(ring->flags & ITEM_FLAG_IN_CONTAINER);
  EXPECT_TRUE(ring->flags & ITEM_FLAG_CLAIMED);
  // The link runs both ways: the projectile points to the ring, and the ring holds a reference
  // with the projectile's id.
  EXPECT_TRUE(ring->has_general_ref(GENERAL_REF_PROJECTILE, thrown->id));
  EXPECT_EQ(ring->pos.x, 4);
  const uint32_t loose = PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING |
                         PROJ_FLAG_BOUNCING | PROJ_FLAG_LOOSE_ITEM;
  EXPECT_EQ(thrown->flags, loose) << "a ring is no vehicle: it bounces loose";
  // The new speed, spread by up to 25000 in steps of 2500.
  const int32_t base[3] = {0, 10000, 0};
  for (projst *p : projectiles())
    for (int axis = 0; axis < 3; ++axis) {
      // Whatever was thrown takes the cart's new speed as its base, not the old one. In y, with a
      // base of 10000, the result lies between -15000 and 35000.
      const int32_t spread = p->speed[axis] - base[axis];
      EXPECT_LE(std::abs(spread), 25000);
      EXPECT_EQ(spread % 2500, 0);
    }

  ASSERT_EQ(flung.size(), 2u) << "the passenger and the rider";
  for (proj_unitst *p : flung) {
    // Unlike the ring, flung units carry neither the bouncing nor the loose-item flag.
    EXPECT_EQ(p->flags, PROJ_FLAG_LAUNCHED | PROJ_FLAG_HEAVY | PROJ_FLAG_FREE_FLIGHT | PROJ_FLAG_NOT_PAUSING);
    EXPECT_EQ(p->accuracy, 0);
    EXPECT_TRUE(p->unit->flags1 & UNIT_FLAGS1_PROJECTILE);
    EXPECT_EQ(p->unit->path_goal.x, -30000);
    EXPECT_EQ(p->unit->pos.x, 4);
  }
  EXPECT_FALSE(rider.flags3 & ((1u << 19) | (1u << 20)));
}

TEST_F(ItemAbruptStopTest, NothingInsideAndNobodyRidingLeavesTheItemAsItWas)
{
  // Takes away what the fixture set up, the reference together with its flag, so that the cart is
  // empty and nobody rides it.
  cart->remove_general_ref(GENERAL_REF_UNIT_RIDER, rider.id);
  cart->flags2 &= ~ITEM_FLAG2_HAS_RIDERS;
  ring->remove_from_container();
  // Far past both limits on every axis, so only the lack of riders and contents keeps the lists
  // empty.
  jolt(90000, 90000, 90000);
  EXPECT_TRUE(strikes.empty());
  EXPECT_TRUE(projectiles().empty());
}

}  // namespace
