// The building tick: each building's turn, removal during it, age and timed
// entries, forbidden jobs, the walk under removals, and refuse-pile wear.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/building_tick.h"
#include "objects/building_update_jobs.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Runs update_building_states over a few hand-placed buildings and checks what the turn leaves
// behind. A probe chair carries one callback for the contents step and one for the update, so a
// test can remove buildings from inside the walk; the destructor counter tells real deletion from
// mere marking. The fixture saves the id counter, game mode and season count, sets the last two to
// known values and restores all three afterwards. The refuse tests add a stockpile to the same
// fixture and lay shoes on and beside it.
int probes_destroyed = 0;

// A chair whose steps the test decides.
struct probe_chairst : building_chairst {
  using building_chairst::building_chairst;
  std::function<void(probe_chairst &)> on_weather, on_update;
  int updates = 0;
  // Taken before on_update runs, so it shows which jobs the tick had already dropped by the time
  // the update began.
  size_t jobs_at_update = 0;
  ~probe_chairst() override { ++probes_destroyed; }
  void rain_on_items() override
  {
    if (on_weather) on_weather(*this);
  }
  void update_tick() override
  {
    ++updates;
    jobs_at_update = jobs.size();
    if (on_update) on_update(*this);
  }
};

struct BuildingTickTest : local_map_test {
  int32_t saved_next_id = next_building_global_id;
  int32_t saved_mode = gamemode;
  int32_t saved_season_count = season_count;
  BuildingTickTest()
  {
    // Two blocks of 16 tiles each way on two levels: the chairs stand on level 1, the gear
    // assembly on level 0.
    make_map(2, 2, 2, TILETYPE_LAYER_FLOOR_1);
    gamemode = GAMEMODE_KEEPSTEAD;
    season_count = 1;
    // The counter is a global shared by the tests here, so every test starts it from zero again.
    probes_destroyed = 0;
  }
  ~BuildingTickTest() override
  {
    // This body runs before the destructor of local_map_test, so the machines go while the base
    // fixture's map still stands.
    world.machine_handler.clear();
    next_building_global_id = saved_next_id;
    gamemode = saved_mode;
    season_count = saved_season_count;
  }

  // Builds the chair by hand: one tile on level 1, stage 1 when complete and stage 0 when not,
  // then the kind lists and the tile. A caller must not touch the pointer after a tick in which
  // the chair was removed, because the tick deletes it.
  static probe_chairst *place(int32_t x, int32_t y, bool complete = true)
  {
    auto *b = new probe_chairst(false);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 1;
    b->construction_stage = complete ? 1 : 0;
    b->add_to_kind_lists(true);
    b->set_tile_occupancy(x, y);
    return b;
  }
  static bool listed(const buildingst *b)
  {
    const auto &in_play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
    return std::find(in_play.begin(), in_play.end(), b) != in_play.end();
  }
};

TEST_F(BuildingTickTest, SelfRemovalInTheUpdateIsDeletedOnceAfterIt)
{
  probe_chairst *chair = place(5, 5);
  bool removed_in_update = false;
  chair->on_update = [&](probe_chairst &self) {
    self.remove_from_world(false, false, false);
    // Still alive: only marked while its turn lasts.
    removed_in_update = (self.flags & BUILDING_FLAG_REMOVED) && probes_destroyed == 0;
  };
  update_building_states();
  EXPECT_TRUE(removed_in_update);
  EXPECT_EQ(probes_destroyed, 1);
  EXPECT_TRUE(world.building_handler.lists[BUILDING_LIST_IN_PLAY].empty());
  // A second tick would delete the chair again if a stale pointer had stayed behind; the count has
  // to remain 1.
  update_building_states();
  EXPECT_EQ(probes_destroyed, 1);
}

TEST_F(BuildingTickTest, RemovalDuringContentsCareSkipsTheUpdate)
{
  probe_chairst *chair = place(5, 5);
  // The hook sits in rain_on_items, which comes ahead of update_tick in a turn. The chair is gone
  // when the tick returns, so the test reads the global counter and not the chair.
  chair->on_weather = [](probe_chairst &self) { self.remove_from_world(false, false, false); };
  update_building_states();
  EXPECT_EQ(probes_destroyed, 1);
}

TEST_F(BuildingTickTest, UpdateRemovingSeveralOthersNeverStepsPastTheEnd)
{
  // Walked from the highest id: the last one removes every other building.
  std::vector<probe_chairst *> chairs;
  for (int i = 0; i < 5; ++i) chairs.push_back(place(2 + i, 5));
  int later_updates = 0;
  for (int i = 0; i < 4; ++i) chairs[size_t(i)]->on_update = [&](probe_chairst &) { ++later_updates; };
  chairs[4]->on_update = [&](probe_chairst &) {
    // The list shrinks from five entries to one while the walk stands on the last. Going on with
    // the old index 3 would read past the end.
    for (int i = 0; i < 4; ++i) chairs[size_t(i)]->remove_from_world(false, false, false);
  };
  update_building_states();
  EXPECT_EQ(later_updates, 0);
  EXPECT_EQ(probes_destroyed, 4);
  ASSERT_EQ(world.building_handler.lists[BUILDING_LIST_IN_PLAY].size(), 1u);
  EXPECT_EQ(chairs[4]->updates, 1);
}

TEST_F(BuildingTickTest, ForbiddenBuildingLosesItsJobsBeforeItsUpdate)
{
  probe_chairst *chair = place(5, 5);
  auto *part = new item_barst(false);
  chair->add_contained_item(part)->use_mode = 2;
  make_building_job(*chair, 1, 5, 5, 1, false);
  make_building_job(*chair, 2, 5, 5, 1, false);
  // The control: with nothing forbidden, both jobs are still there when the update starts.
  update_building_states();
  EXPECT_EQ(chair->jobs_at_update, 2u);
  // The chair's own flags stay as they are. Forbidding the contained part with use_mode 2 is
  // enough to make the next tick drop both jobs.
  part->flags |= ITEM_FLAG_FORBID;
  update_building_states();
  EXPECT_EQ(chair->jobs_at_update, 0u);
  EXPECT_TRUE(chair->jobs.empty());
}

TEST_F(BuildingTickTest, AgeCountsOnlyWhenCompleteInKeepsteadModeAndStopsAtTheCap)
{
  probe_chairst *done = place(5, 5);
  probe_chairst *unfinished = place(6, 5, false);
  update_building_states();
  EXPECT_EQ(done->age, 1);
  EXPECT_EQ(unfinished->age, 0);
  // One below the cap: the first tick brings it to 200000000 and the second must leave it there.
  done->age = 199999999;
  update_building_states();
  update_building_states();
  EXPECT_EQ(done->age, 200000000);
  gamemode = GAMEMODE_ADVENTURE;
  done->age = 5;
  update_building_states();
  EXPECT_EQ(done->age, 5);
  // One tick, then two, then one in adventure mode: age stands still there, but the update still
  // runs.
  EXPECT_EQ(done->updates, 4);
}

TEST_F(BuildingTickTest, TimedEntryLastsOneHundredBoundaries)
{
  probe_chairst *chair = place(5, 5);
  chair->add_timed_unit_entry(77);
  ASSERT_EQ(chair->id_pairs.size(), 1u);
  for (int boundary = 1; boundary <= 100; ++boundary) {
    for (int tick = 0; tick < 100; ++tick) {
      // Pass 1 covers 1 to 100, pass 2 covers 101 to 200 and so on, so each pass meets exactly one
      // multiple of 100, on its last tick.
      season_count = boundary * 100 + tick - 99;
      update_building_states();
    }
    // After season count 9900 the entry has met 99 boundaries and must still be there; the
    // hundredth, at 10000, removes it.
    if (boundary == 99) {
      EXPECT_EQ(chair->id_pairs.size(), 1u);
    }
  }
  EXPECT_TRUE(chair->id_pairs.empty());
}

TEST_F(BuildingTickTest, MachinesRunAndTheSupportRequestsAreTakenOnce)
{
  // A network standing on the floor survives the machine sweep and runs.
  buildingst *gear = building_handlerst_create_building(BUILDING_TYPE_GEAR_ASSEMBLY);
  gear->x1 = gear->x2 = gear->centerx = 3;
  gear->y1 = gear->y2 = gear->centery = 3;
  gear->z = 0;
  gear->add_to_kind_lists(true);
  // Kept because the gear is deleted further down, after which its pointer can't be used to look
  // it up.
  const int32_t gear_id = gear->id;
  auto *machine = new machinest(false);
  machine->add_component(gear);
  // The 10 produced covers the 5 consumed, which is why the machine is expected to run.
  machine->produced_power = 10;
  machine->consumed_power = 5;
  world.building_handler.check_bridges = world.building_handler.check_machines = true;
  update_building_states();
  ASSERT_EQ(world.machine_handler.all, std::vector<machinest *>{machine});
  EXPECT_TRUE(machine->flags & MACHINE_FLAG_RUNS);
  EXPECT_FALSE(world.building_handler.check_bridges);
  EXPECT_FALSE(world.building_handler.check_machines);

  // With the floor dug away under it the next sweep takes the network and
  // its gear; the gear's removal asks again, for the next tick.
  set_tile(3, 3, 0, TILETYPE_OPEN_SPACE);
  world.building_handler.check_machines = true;
  update_building_states();
  EXPECT_TRUE(world.machine_handler.all.empty());
  EXPECT_EQ(find_building(gear_id), nullptr);
  EXPECT_TRUE(world.building_handler.check_machines);
}

struct RefusePileTest : BuildingTickTest {
  building_stockpilest *pile = nullptr;
  RefusePileTest()
  {
    pile = static_cast<building_stockpilest *>(building_handlerst_create_building(BUILDING_TYPE_STOCKPILE));
    // Three tiles in a row, (2, 3) to (4, 3), on level 1: shoes at x 3 lie on the pile and shoes
    // at x 5 lie just beyond its end.
    pile->x1 = pile->centerx = 2;
    pile->x2 = 4;
    pile->y1 = pile->centery = pile->y2 = 3;
    pile->z = 1;
    pile->settings.flags = STOCKPILE_CATEGORY_REFUSE;
    pile->add_to_kind_lists(true);
  }
  static item_shoesst *shoes_at(int16_t x, int16_t y)
  {
    auto *shoes = new item_shoesst(false);
    shoes->add_to_world_lists(true);
    shoes->move_to_ground(x, y, 1);
    return shoes;
  }
};

TEST_F(RefusePileTest, ClothingOnARefuseOnlyPileWearsOneLevelEvery8400Ticks)
{
  item_shoesst *on_pile = shoes_at(3, 3);
  item_shoesst *beside = shoes_at(5, 3);
  // Not a multiple of 8400, so nothing wears. The count is set directly instead of being ticked
  // up, and 8400 itself then gives one level.
  season_count = 8401;
  update_building_states();
  EXPECT_EQ(on_pile->wear, 0);
  season_count = 8400;
  update_building_states();
  EXPECT_EQ(on_pile->wear, 1);
  EXPECT_EQ(beside->wear, 0);
}

TEST_F(RefusePileTest, PilesThatTakeArmourOrFinishedGoodsWearNothing)
{
  item_shoesst *shoes = shoes_at(3, 3);
  for (uint32_t extra : {STOCKPILE_CATEGORY_ARMOR, STOCKPILE_CATEGORY_FINISHED_GOODS}) {
    pile->settings.flags = STOCKPILE_CATEGORY_REFUSE | extra;
    // Called directly, so the season count plays no part; only the added category can hold the
    // wear back.
    wear_refuse_pile_clothing();
    EXPECT_EQ(shoes->wear, 0);
  }
}

}  // namespace
