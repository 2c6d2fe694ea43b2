// Who sees whom: line of sight alone in keepstead mode; in adventure mode
// the light, the facing and the vision arcs, near by from the cone.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "units/actions/action_fixture.h"
#include "units/unit_facing.h"
#include "units/unit_sight.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

TEST(low_light_range, LowLightVisionStretchesTheLightUpTo25)
{
  struct row {
    int32_t light, vision, range;
  };
  for (const row &r : {row{3, 100, 6}, row{15, 100, 25}, row{3, 0, 3}, row{10, 1, 11}, row{24, 500, 25}}) {
    SCOPED_TRACE(testing::Message() << r.light << " with " << r.vision);
    EXPECT_EQ(low_light_range(r.light, r.vision), r.range);
  }
}

class unit_sight : public unit_action_map {
protected:
  unit_sight()
  {
    fill_geometry_tables(world.geometry_tables);
    saved_mode_ = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    // Every tile under the open sky in full daylight.
    for (map_blockst *b : world.map_blocks)
      for (auto &column : b->designation)
        for (uint32_t &d : column) d |= DESIG_OUTSIDE;
  }
  ~unit_sight() override { gamemode = saved_mode_; }
  unitst &sighted(int32_t id, int16_t x, int16_t y)
  {
    unitst &u = make_unit(id, x, y);
    // Working eyes, as the body-capability cache records them (bit 25).
    u.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT | (1u << 25);
    return u;
  }
  int32_t saved_mode_ = 0;
};

TEST_F(unit_sight, KeepsteadSightIsTheLineAloneAndSneakersMustBeSpotted)
{
  gamemode = GAMEMODE_KEEPSTEAD;
  unitst &viewer = sighted(1, 0, 0);
  unitst &target = sighted(2, 31, 31);
  EXPECT_EQ(viewer.can_see_unit(target), 2);  // no range limit, facing unused
  target.flags1 |= UNIT_FLAGS1_HIDDEN;
  EXPECT_EQ(viewer.can_see_unit(target), 0);
  viewer.seen_unit_ids[0] = target.id;
  viewer.seen_unit_count = 1;
  EXPECT_EQ(viewer.can_see_unit(target), 2);
  target.flags1 = UNIT_FLAGS1_CAGED;
  EXPECT_EQ(viewer.can_see_unit(target), 0);
  target.flags1 = UNIT_FLAGS1_INACTIVE;
  EXPECT_EQ(viewer.can_see_unit(target), 0);
}

TEST_F(unit_sight, AnUnturnedViewerSeesNothingInAdventureMode)
{
  unitst &viewer = sighted(1, 5, 5);
  unitst &target = sighted(2, 6, 5);
  EXPECT_EQ(viewer.can_see_unit(target), 0);
  viewer.set_facing(10, 0);
  EXPECT_TRUE(viewer.flags3 & UNIT_FLAGS3_FACING_CHANGED);
  EXPECT_EQ(viewer.can_see_unit(target), 2);
  EXPECT_FALSE(viewer.flags3 & UNIT_FLAGS3_FACING_CHANGED);
  // Behind it, outside both arcs.
  target.pos = {4, 5, 0};
  EXPECT_EQ(viewer.can_see_unit(target), 0);
}

TEST_F(unit_sight, ConeAndArcsAgreeOnEitherSideOfTen)
{
  // Arcs of 60 and 120 degrees: straight ahead clearly, 45 degrees aside at
  // the edge of vision, 90 degrees aside not at all.
  unitst &viewer = sighted(1, 2, 2);
  viewer.set_facing(10, 0);
  unitst &target = sighted(2, 0, 0);
  struct row {
    int16_t dx, dy;
    int32_t grade;
  };
  for (const row &r : {row{10, 0, 2}, row{11, 0, 2}, row{5, 5, 1}, row{8, 8, 1}, row{0, 6, 0}, row{0, 12, 0}}) {
    SCOPED_TRACE(testing::Message() << r.dx << ", " << r.dy);
    target.pos = {(int16_t)(2 + r.dx), (int16_t)(2 + r.dy), 0};
    EXPECT_EQ(viewer.can_see_unit(target), r.grade);
  }
}

TEST_F(unit_sight, WideArcsSeeAllAround)
{
  unitst &viewer = sighted(1, 10, 10);
  viewer.set_facing(10, 0);
  unitst &target = sighted(2, 5, 10);  // behind
  creature.caste().vision_arc_full = 0;
  creature.caste().vision_arc_peripheral = 360;
  viewer.update_vision_cone();
  EXPECT_EQ(viewer.can_see_unit(target), 1);
  target.pos = {10, 24, 0};  // beyond the cone
  EXPECT_EQ(viewer.can_see_unit(target), 1);
  creature.caste().vision_arc_full = 360;
  viewer.update_vision_cone();
  target.pos = {5, 10, 0};
  EXPECT_EQ(viewer.can_see_unit(target), 2);
}

}  // namespace
