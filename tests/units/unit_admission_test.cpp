// Units waiting at the map's edge come in when their tiles are free: a
// citizen waits while a threat is within 5 tiles on its level, units joined
// to another come in with it (lying when its tile is taken), and a wagon only
// where the wagon step test lets it stay, its footprint then taken.

#include <gtest/gtest.h>

#include "units/unit.h"
#include "units/unit_admission.h"
#include "units/unit_behaviour_flags.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tile_flags.h"
#include "world/unit_pair_cache.h"
#include "world/tiletype.h"

namespace {

class UnitAdmission : public local_map_test {
protected:
  UnitAdmission()
  {
    make_map(2, 2, 2, TILETYPE_LAYER_FLOOR_1);
    for (int32_t i = 0; i < 4; ++i) {
      units[i].id = i + 1;
      units[i].pos = {10, 10, 0};
      world.units_all.push_back(&units[i]);
      world.units_active.push_back(&units[i]);
    }
  }
  ~UnitAdmission() override
  {
    for (unitst &u : units)
      if (u.pair_cache_slot != -1) world.unit_pair_cache.release_slot(u.pair_cache_slot);
    world.units_all.clear();
    world.units_active.clear();
  }
  static void wait(unitst &u) { u.flags1 |= UNIT_FLAGS1_WAITING | UNIT_FLAGS1_INACTIVE; }
  static bool waits(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_WAITING) != 0; }
  // A citizen (a tame animal counts) waiting at (10, 10, 0) and a berserk
  // unit, a threat to everyone, elsewhere.
  unitst &citizen()
  {
    units[0].flags1 |= UNIT_FLAGS1_TAME;
    wait(units[0]);
    return units[0];
  }
  unitst &threat_at(int16_t x, int16_t y, int16_t z)
  {
    units[1].mood = UNIT_MOOD_BERSERK;
    units[1].pos = {x, y, z};
    return units[1];
  }
  unitst units[4];
};

TEST_F(UnitAdmission, ACitizenWaitsForAThreatWithinFiveTilesOnItsLevel)
{
  struct {
    int16_t x, y, z;
    bool stays;
  } cases[] = {{15, 10, 0, true}, {16, 10, 0, false}, {14, 13, 0, true}, {10, 10, 1, false}};
  for (const auto &c : cases) {
    units[0].flags1 = 0;
    world.clear_occupancy_bits(10, 10, 0, OCC_UNIT);
    unitst &u = citizen();
    threat_at(c.x, c.y, c.z);
    ASSERT_TRUE(unit_counts_as_threat(units[1], u));
    EXPECT_EQ(admit_waiting_units(), 4);
    EXPECT_EQ(waits(u), c.stays) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ((world.get_occupancy(10, 10, 0) & OCC_UNIT) != 0, !c.stays);
  }
}

TEST_F(UnitAdmission, AThreatHiddenOrInsideAnItemWithoutHolderDoesNotHoldBack)
{
  unitst &u = citizen();
  unitst &v = threat_at(11, 10, 0);
  v.flags1 |= UNIT_FLAGS1_HIDDEN;
  admit_waiting_units();
  EXPECT_FALSE(waits(u));
  // Inside an item that cannot be found, a threat is nowhere.
  world.clear_occupancy_bits(10, 10, 0, OCC_UNIT);
  wait(u);
  v.flags1 = (v.flags1 & ~UNIT_FLAGS1_HIDDEN) | UNIT_FLAGS1_CAGED;
  admit_waiting_units();
  EXPECT_FALSE(waits(u));
  v.flags1 &= ~UNIT_FLAGS1_CAGED;
  // A unit that is no citizen never looks for threats.
  units[2].pos = {20, 20, 0};
  wait(units[2]);
  v.flags1 &= ~UNIT_FLAGS1_HIDDEN;
  v.pos = {20, 21, 0};
  admit_waiting_units();
  EXPECT_FALSE(waits(units[2]));
}

TEST_F(UnitAdmission, AJoinedUnitComesInWithItsUnitLyingWhenTheTileIsTaken)
{
  unitst &leader = units[0], &dragged = units[1];
  wait(leader);
  wait(dragged);
  dragged.relationship_ids[7] = leader.id;  // dragged along by the leader
  leader.relationship_ids[6] = dragged.id;
  admit_waiting_units();
  EXPECT_FALSE(waits(leader));
  EXPECT_FALSE(waits(dragged));
  EXPECT_TRUE(dragged.flags1 & UNIT_FLAGS1_PRONE);
  EXPECT_TRUE(world.get_occupancy(10, 10, 0) & OCC_UNIT_PRONE);
}

TEST_F(UnitAdmission, AUnitWaitsWhileItsJoinedUnitCannotStayOrItsTileIsTaken)
{
  unitst &leader = units[0], &dragged = units[1];
  wait(leader);
  wait(dragged);
  dragged.relationship_ids[7] = leader.id;
  dragged.pos = {12, 12, 0};
  set_tile(12, 12, 0, TILETYPE_OPEN_SPACE);
  admit_waiting_units();
  EXPECT_TRUE(waits(leader));
  EXPECT_TRUE(waits(dragged));
  // A unit alone on a tile another unit already stands on stays waiting.
  units[2].pos = {20, 20, 0};
  wait(units[2]);
  set_occupancy_flags(world, 20, 20, 0, OCC_UNIT);
  admit_waiting_units();
  EXPECT_TRUE(waits(units[2]));
}

TEST_F(UnitAdmission, ARiderComesInAfterItsMountAndAFollowerAfterItsLeader)
{
  unitst &mount = units[0], &rider = units[1], &follower = units[2];
  for (unitst *u : {&mount, &rider, &follower}) wait(*u);
  rider.flags1 |= UNIT_FLAGS1_RIDING;
  rider.relationship_ids[8] = mount.id;
  follower.pos = {14, 14, 0};
  follower.relationship_ids[5] = units[3].id;  // its group's leader, still waiting
  wait(units[3]);
  units[3].pos = {3, 3, 1};
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  admit_waiting_units();
  EXPECT_FALSE(waits(mount));
  EXPECT_FALSE(waits(rider));
  EXPECT_TRUE(waits(follower));
  set_tile(3, 3, 1, TILETYPE_LAYER_FLOOR_1);
  admit_waiting_units();
  EXPECT_FALSE(waits(units[3]));
  admit_waiting_units();
  EXPECT_FALSE(waits(follower));
}

TEST_F(UnitAdmission, AWagonComesInWhereItMayStandAndTakesItsFootprint)
{
  unitst &wagon = units[0];
  wait(wagon);
  wagon.flags3 |= UNIT_FLAGS3_WAGON;
  wagon.pos = {0, 10, 0};  // its footprint would leave the map
  admit_waiting_units();
  EXPECT_TRUE(waits(wagon));
  wagon.pos = {20, 20, 0};
  admit_waiting_units();
  EXPECT_FALSE(waits(wagon));
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy)
      EXPECT_TRUE(world.get_occupancy(int16_t(20 + dx), int16_t(20 + dy), 0) & OCC_UNIT) << dx << "," << dy;
}

}  // namespace
