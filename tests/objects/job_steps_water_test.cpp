// Drawing water from open water: which tiles a worker may take, how dirty
// they are, and what a drinker does with them; counting a container's water.

#include <gtest/gtest.h>

#include "../world/support/local_map.h"
#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "defs/tissue_material_vocab.h"
#include "objects/job.h"
#include "objects/job_water.h"
#include "support/item_links.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

constexpr int16_t MAT_BLOOD = 10;  // a built-in slot given a blood-class material

class water_drawing : public local_map_test {
protected:
  unitst unit;
  water_draw_spotst spot;

  water_drawing()
  {
    // Open space on all three levels, so nothing separates the unit on level 1 from water on level
    // 0.
    make_map(1, 1, 3, TILETYPE_OPEN_SPACE);
    add_builtin(MAT_BLOOD, 10000, 20000)->temp_diet_info = TEMP_DIET_INFO_BLOOD;
    unit.pos.x = 5, unit.pos.y = 5, unit.pos.z = 1;
    unit.flags1 |= UNIT_FLAGS1_TAME;  // a member of the keepstead
    unit.caste_flags.resize(CASTE_FLAG_BYTES * 8);
    // This flag makes the unit particular about water. ThresholdsByJob clears it and sees the
    // accepted quality rise from 2 to 3.
    unit.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    spot = {5, 5, 1, false};
  }
  ~water_drawing() override
  {
    unit.current_job = nullptr;
    world.job_handler.clear();
  }
  // Each call makes a new job and drops the unit's pointer to the old one; the destructor clears
  // the job handler once the unit has let go.
  void drink(int32_t thirst)
  {
    jobst *job = new_job();
    job->job_type = 19;
    unit.current_job = job;
    unit.thirst_timer = thirst;
  }
  // Amounts are stored per block of 16 by 16 tiles, so the low four bits of x and y pick the
  // entry.
  void spatter(int16_t x, int16_t y, int16_t z)
  {
    auto *s = new block_square_event_material_spatterst();
    s->mat_type = MAT_BLOOD;
    s->amount[x & 15][y & 15] = 50;
    block_at(x, y, z)->block_events.push_back(s);
  }
};

TEST_F(water_drawing, OwnTileCountsFromDepthTwo)
{
  drink(20000);
  // Depth 2 is the least that can be drawn from the unit's own tile. One gulp brings 20000 to
  // 19800, far above the 300 at which a drinker stops, so the job goes on and the spot is not
  // done.
  set_liquid_at(5, 5, 1, 2, 0);
  draw_water_near(unit, spot, 60);
  EXPECT_EQ(unit.thirst_timer, 19800) << "each gulp lowers thirst by 200";
  EXPECT_FALSE(spot.done);
  ASSERT_NE(unit.current_job, nullptr);

  set_liquid_at(5, 5, 1, 1, 0);
  draw_water_near(unit, spot, 60);
  EXPECT_EQ(unit.current_job, nullptr) << "water vanished";
  EXPECT_TRUE(spot.done);
}

TEST_F(water_drawing, WaterOneLevelBelowANeighbourIsDrawnAndTheDrinkerStopsWhenSated)
{
  drink(450);
  // The water lies one tile east and one level down. 450 - 200 = 250 is already within the limit
  // of 300, so the first gulp is also the last.
  set_liquid_at(6, 5, 0, 3, 0);
  draw_water_near(unit, spot, 60);
  EXPECT_EQ(unit.thirst_timer, 250);
  EXPECT_EQ(unit.current_job, nullptr) << "sated at 300 or less";
  EXPECT_TRUE(spot.done);
}

TEST_F(water_drawing, SaltWaterIsNeverDrawnAndDirtyWaterByThirst)
{
  set_liquid_at(5, 5, 1, 7, 0);
  // Higher quality numbers mean worse water. Salt water rates 4 and is refused even at a thirst of
  // 60000, while blood in the water rates 3 and is accepted from 50000 upwards.
  designation(5, 5, 1) |= DESIG_WATER_MARK_FULL;
  EXPECT_EQ(tile_water_quality(world, 5, 5, 1), 4);
  drink(60000);
  draw_water_near(unit, spot, 60);
  EXPECT_EQ(unit.current_job, nullptr) << "contaminated, however thirsty";

  designation(5, 5, 1) &= ~DESIG_WATER_MARK_FULL;
  spatter(5, 5, 1);
  EXPECT_EQ(tile_water_quality(world, 5, 5, 1), 3);
  struct { int32_t thirst; bool drinks; } cases[] = {{50000, true}, {49999, false}, {10000, false}};
  for (const auto &c : cases) {
    // A refusal or a finished drink marks the spot done, so it is reopened for each case.
    spot.done = false;
    // Counter 20 can raise the threshold to 3 by itself. If the first case's drink left it set,
    // the 49999 case would no longer test thirst alone.
    unit.remove_status_entry(20);  // not just drunk
    drink(c.thirst);
    draw_water_near(unit, spot, 60);
    EXPECT_EQ(unit.current_job != nullptr, c.drinks) << c.thirst;
    unit.current_job = nullptr;
  }
}

TEST_F(water_drawing, ThresholdsByJob)
{
  // Below the 50000 at which thirst alone makes dirty water acceptable, so the differences that
  // follow come from job, counter and caste.
  unit.thirst_timer = 40000;
  EXPECT_EQ(water_quality_threshold(unit, 19), 2);
  EXPECT_EQ(water_quality_threshold(unit, 174), 2) << "container jobs";
  unit.set_status_counter(20, 1000);
  EXPECT_EQ(water_quality_threshold(unit, 21), 3) << "drank recently";
  unit.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  // Without the counter, the 3 that follows can only come from the cleared caste flag.
  unit.remove_status_entry(20);
  EXPECT_EQ(water_quality_threshold(unit, 19), 3) << "an animal is not particular";
}

// A container holding something besides water gives -1 instead of a count, so a caller has to tell
// three results apart: 0 for empty, a positive count, and -1 for mixed contents.
TEST_F(water_drawing, CountWaterUnits)
{
  itemst *bucket = new item_bucketst(false), *water = new item_liquid_miscst(false);
  itemst *stone = new item_boulderst(false);
  water->set_mat_type(6);
  EXPECT_EQ(count_water_units(*bucket), 0);
  put_item_in(*bucket, *water);
  EXPECT_EQ(count_water_units(*bucket), 1);
  put_item_in(*bucket, *stone);
  EXPECT_EQ(count_water_units(*bucket), -1);
}

}  // namespace

TEST_F(water_drawing, AGulpTakesInTheWatersSyndromes)
{
  one_caste_creature creature;
  materialst *water = add_builtin(MATERIAL_TYPE_WATER, 10000, 10180);
  auto *syndrome = new syndromest();
  syndrome->id = 12;
  water->syndrome.push_back(syndrome);
  // The syndrome is entered in two places, on the water's material and in the caste's list of
  // ingested syndromes, and matched by its id 12.
  creature.caste().syndromes_ingested = {12};
  unit.race = int16_t(creature.race);
  unit.caste = 0;
  drink(20000);
  set_liquid_at(5, 5, 1, 2, 0);
  draw_water_near(unit, spot, 60);
  ASSERT_EQ(unit.syndromes.size(), 1u);
  EXPECT_EQ(unit.syndromes.front()->syndrome_id, 12);
  // The test frees the syndromes it caused and empties the list. The race is reset because the
  // creature is local to this test and goes away before the fixture's unit does.
  for (unit_syndromest *s : unit.syndromes) delete s;
  unit.syndromes.clear();
  unit.race = -1;
}
