// Creature spoor: which steps leave a print on the map blocks, and what the
// print records.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "support/local_map.h"
#include "world/spoor.h"

namespace {

constexpr uint16_t FLOOR = 43;       // neither soft nor hard ground
constexpr uint16_t MUD = 39;         // soft ground
constexpr uint16_t ROCK_FLOOR = 49;  // hard ground: plain tracks only

struct spoor_test : local_map_test {
  creature_rawst *creature = new creature_rawst();
  spoor_test()
  {
    make_map(1, 1, 1, FLOOR);
    auto *biped = new caste_rawst();
    biped->combined_id = 41;
    for (int i = 0; i < 3; ++i) {
      biped->body_info.body_parts.push_back(new caste_body_partst());
      if (i > 0) biped->body_info.body_parts.back()->flags.set_flag(BODY_PART_FLAG_STANCE);
    }
    creature->caste.push_back(biped);
    creature->caste.push_back(new caste_rawst());  // no feet
    world.raws.creatures.creatures.push_back(creature);
  }
  ~spoor_test() override
  {
    world.raws.creatures.creatures.clear();
    delete creature;
  }

  // The spoor event that holds a print at the tile, or null.
  static block_square_event_spoorst *spoor_at(int16_t x, int16_t y, int16_t z)
  {
    return block_at(x, y, z)->find_spoor_at(x & 15, y & 15);
  }
};

}  // namespace

TEST_F(spoor_test, FootPrints)
{
  push_random_seed(5);
  set_tile(3, 3, 0, MUD);
  leave_spoor(SPOOR_CALLER_MARK, 1234, 0, 0, 2, 3, 3, 3, 0);
  const block_square_event_spoorst *s = spoor_at(3, 3, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->flag_word[3][3] & 0x3f, 18 | 1 | 32);  // step to larger x, caller's mark
  EXPECT_EQ(s->kind[3][3], 1);
  EXPECT_EQ(s->maker[0][3][3], 1234);
  EXPECT_EQ(s->maker[1][3][3], 41);
  EXPECT_TRUE(s->maker[2][3][3] == 1 || s->maker[2][3][3] == 2);
  EXPECT_TRUE(world.get_occupancy(3, 3, 0) & OCC_SPOOR);

  set_tile(5, 3, 0, MUD);
  set_liquid_at(5, 3, 0, 2, 0);  // water: no print
  leave_spoor(0, 1, 0, 0, 4, 3, 5, 3, 0);
  EXPECT_FALSE(spoor_at(5, 3, 0));
  set_tile(6, 3, 0, MUD);
  leave_spoor(0, 1, 0, 1, 5, 3, 6, 3, 0);  // no feet: no print
  EXPECT_FALSE(spoor_at(6, 3, 0));

  // Hard floor without spatter takes no foot print; thick spatter does.
  leave_spoor(0, 1, 0, 0, 4, 3, 4, 4, 0);
  EXPECT_FALSE(spoor_at(4, 4, 0));
  block_at(4, 4, 0)->add_material_spatter(4, 4, MATERIAL_TYPE_MUD, -1, 0, 100, false);
  leave_spoor(0, 1, 0, 0, 4, 3, 4, 4, 0);
  EXPECT_TRUE(spoor_at(4, 4, 0));
  pop_random_generator();
}

TEST_F(spoor_test, PlainTracksOnHardGround)
{
  push_random_seed(11);
  set_tile(5, 5, 0, ROCK_FLOOR);
  // With a print value of 0 a track is left about one step in four, always
  // with the weak mark alone; a step to larger y counts as no movement in x.
  int32_t left = 0;
  for (int i = 0; i < 2000; ++i) {
    leave_spoor(0, 1, 0, 0, 5, 4, 5, 5, 0);
    block_square_event_spoorst *s = spoor_at(5, 5, 0);
    if (!s) continue;
    ++left;
    EXPECT_EQ(s->flag_word[5][5], uint16_t(1 | 2 | (1 << 7)));
    EXPECT_EQ(s->kind[5][5], 0);
    EXPECT_EQ(s->maker[0][5][5], 0);
    s->flag_word[5][5] = 0;  // gone again, so the next step finds a clean tile
  }
  EXPECT_GT(left, 400);
  EXPECT_LT(left, 600);
  // A caste with a clear print always leaves a strong track.
  creature->caste[0]->print_value = 100;
  leave_spoor(0, 1, 0, 0, 5, 4, 5, 5, 0);
  block_square_event_spoorst *s = spoor_at(5, 5, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->flag_word[5][5] & (3 << 7), 3 << 7);
  s->flag_word[5][5] = 0;
  // The caste flag that hides plain tracks leaves nothing.
  creature->caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_NO_VEGETATION_PERTURB);
  leave_spoor(0, 1, 0, 0, 5, 4, 5, 5, 0);
  EXPECT_FALSE(spoor_at(5, 5, 0));
  pop_random_generator();
}

TEST_F(spoor_test, OutsideTheMapNothingIsStored)
{
  push_random_seed(11);
  const size_t events = block_at(0, 0, 0)->block_events.size();
  for (int16_t caste : {0, 7}) {
    leave_spoor(0, 1, 0, caste, 5, 4, 50, 50, 0);
    leave_spoor(0, 1, 0, caste, 15, 15, 16, 15, 0);
  }
  EXPECT_EQ(world.get_map_block(50, 50, 0), nullptr);
  EXPECT_EQ(world.get_map_block(16, 15, 0), nullptr);
  EXPECT_EQ(block_at(0, 0, 0)->block_events.size(), events);
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y) EXPECT_FALSE(world.get_occupancy(x, y, 0) & OCC_SPOOR) << x << "," << y;
  pop_random_generator();
}
