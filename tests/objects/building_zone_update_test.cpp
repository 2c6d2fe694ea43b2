// Pond zones keep themselves filled and drop what they are given; growth
// windows open by the tile's growth time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/support/errorlog_lines.h"

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_storage_dispatch.h"
#include "objects/item_kinds.h"
#include "objects/support/test_creature.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Runs update_tick() on zones laid over a small local map and checks the jobs it leaves in each
// zone's list and in world.job_handler. The zone type, the active flag and the two kind_data
// fields steer an update, and the global season_count decides whether it falls on a tick at which
// the zone acts. Tomb work is also driven through preparetomb() directly, because it depends on
// the owner, the coffin and the hauling counts. Units are locals listed by pointer in
// world.units_all, so tests take them off that list before returning.
constexpr uint16_t FLOOR = 43, OPEN = 32;

struct ZoneUpdateTest : local_map_test {
  // Copied by a member initialiser, which runs before the constructor body sets season_count to
  // 15, so the destructor puts back the value from before the test.
  int32_t saved_count = season_count;
  building_civzonest *pond = nullptr;
  ZoneUpdateTest()
  {
    make_map(1, 1, 2, FLOOR);
    // A 3 x 3 hole on level 1 over water on level 0, walled by floor.
    for (int16_t x = 4; x <= 6; ++x)
      for (int16_t y = 4; y <= 6; ++y) {
        set_tile(x, y, 1, OPEN);
        set_water(x, y, 7);
      }
    // The last argument puts the pond on level 1, above the water; zones made without it lie on
    // level 0.
    pond = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 4, 4, 6, 6, 1);
    pond->set_zone_type(CIVZONE_TYPE_POND);
    pond->zone_flags |= CIVZONE_FLAG_ACTIVE;
    pond->kind_data = 1;  // a pond
    // This field is the pond's fill delay. At 0 the first update may already ask for water.
    pond->kind_data2 = 0;
    // An update at 15 acts, while the pen test shows one at 16 adding no job. A test that needs
    // another phase sets season_count itself.
    season_count = 15;
  }
  ~ZoneUpdateTest() override
  {
    season_count = saved_count;
    world.job_handler.clear();
  }
  // Sets the depth on level 0 only, beneath the pond. The depth is neither masked nor shifted, so
  // it must fit in the depth bits; the tests use 0 to 7.
  static void set_water(int16_t x, int16_t y, int32_t depth)
  {
    uint32_t &d = designation(x, y, 0);
    // The old depth is cleared before the new one is ORed in. Without that, lowering 7 to 6 would
    // give 7 | 6 = 7 and the tile would still count as full.
    d = (d & ~uint32_t(DESIG_LIQUID_DEPTH)) | uint32_t(depth);
  }
};

TEST_F(ZoneUpdateTest, APondAsksForWaterOnlyWhereItIsNotFull)
{
  pond->update_tick();
  EXPECT_TRUE(pond->jobs.empty()) << "7 everywhere below";
  // One tile of the nine at depth 6 is enough to make the pond ask for water.
  set_water(5, 6, 6);
  pond->update_tick();
  ASSERT_EQ(pond->jobs.size(), 1u);
  EXPECT_EQ(pond->jobs[0]->job_type, 175);
  pond->update_tick();
  EXPECT_EQ(pond->jobs.size(), 1u) << "one job at a time";
  pond->kind_data = 0;  // a pit now
  pond->update_tick();
  EXPECT_TRUE(pond->jobs.empty()) << "a pit drops its fill job";
}

TEST_F(ZoneUpdateTest, AssignedCreaturesEachGetADropJob)
{
  unitst a, b, c;
  a.id = 1, b.id = 2, c.id = 3;
  world.units_all = {&a, &b, &c};
  pond->assigned_units = {1, 2, 3};
  pond->update_tick();
  EXPECT_EQ(pond->jobs.size(), 3u);
  for (jobst *job : pond->jobs) EXPECT_EQ(job->job_type, 181);
  // Creature 2 keeps its job and gets no second one, while the jobs for 1 and 3 are dropped.
  pond->assigned_units = {2};
  pond->update_tick();
  EXPECT_EQ(pond->jobs.size(), 1u) << "jobs of creatures no longer assigned go";
  // Done here because the fixture's destructor runs only after the test body, when a, b and c no
  // longer exist.
  world.job_handler.clear();
  world.units_all.clear();
}

TEST_F(ZoneUpdateTest, TheFillDelayCountsDownBeforeAFillJob)
{
  set_water(4, 4, 0);
  // The count goes 2, 1, 0 over the two updates, and the fill job appears in the same update that
  // reaches 0.
  pond->kind_data2 = 2;
  season_count = 14;
  pond->update_tick();  // 1
  season_count = 15;
  pond->update_tick();  // 0: fill now
  EXPECT_EQ(pond->jobs.size(), 1u);
}

TEST(GrowthWindows, WrappingWindowsOpenOverTheYearsEnd)
{
  // The arguments are start, end and time. A start above the end wraps: 350000 is past the start
  // and 20000 before the end, so both are open, but 100000 is neither.
  EXPECT_TRUE(growth_window_open(300000, 50000, 350000));
  EXPECT_TRUE(growth_window_open(300000, 50000, 20000));
  EXPECT_FALSE(growth_window_open(300000, 50000, 100000));
  // With a start of -1 the end is not applied: 12345 lies past 0 and the window is still open.
  EXPECT_TRUE(growth_window_open(-1, 0, 12345));
  // The end itself belongs to the window, so 200 is open and 201 is closed.
  EXPECT_TRUE(growth_window_open(100, 200, 200));
  EXPECT_FALSE(growth_window_open(100, 200, 201));
}

}  // namespace

namespace {

// Matches a whole log line exactly, wherever it stands in the log; a line that merely contains the
// text does not count.
bool logged(const std::string &text)
{
  const std::vector<std::string> lines = errorlog_lines();
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST_F(ZoneUpdateTest, ATombWithALiveOwnerIsLoggedAndLeftAlone)
{
  auto *tomb = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 8, 8, 9, 9);
  tomb->set_zone_type(CIVZONE_TYPE_TOMB);
  unitst owner;
  owner.id = 7;
  world.units_all = {&owner};
  tomb->owner_id = 7;
  tomb->update_tick();  // alive: the zone update does not ask
  EXPECT_TRUE(errorlog_lines().empty());
  // Called directly, since the update above leaves a living owner alone and would not reach the
  // log message.
  preparetomb(*tomb);
  EXPECT_TRUE(logged("preparetomb() HAS LIVE owner"));
  EXPECT_TRUE(tomb->jobs.empty());
  world.units_all.clear();
}

}  // namespace

namespace {

// A pen on the floor level: its creatures are led in from where its workers
// walk, one already inside stays, and jobs of creatures taken off it go.
TEST_F(ZoneUpdateTest, APenLeadsInItsReachableCreaturesOutsideIt)
{
  // Puts the whole map in walk group 1, so that the one tile changed below is the only place cut
  // off from the pen.
  for (map_blockst *b : world.map_blocks)
    for (auto &column : b->walk_group)
      for (uint32_t &g : column) g = 1;
  auto *pen = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 8, 8, 10, 10);
  pen->set_zone_type(CIVZONE_TYPE_PEN);
  pen->zone_flags |= CIVZONE_FLAG_ACTIVE;
  pen->kind_data = 0;
  unitst outside, inside, cut_off;
  outside.id = 1, inside.id = 2, cut_off.id = 3;
  outside.pos = {2, 2, 0};
  inside.pos = {9, 9, 0};
  cut_off.pos = {13, 2, 0};
  // Indexed by x, then y, within the block. The map is a single block, so map and block
  // coordinates are the same here.
  block_at(13, 2, 0)->walk_group[13][2] = 2;
  // Marks the groups set by hand as current, so that they are not labelled afresh over the test's
  // values.
  world.walk_groups_dirty = false;
  world.units_all = {&outside, &inside, &cut_off};
  pen->assigned_units = {1, 2, 3};
  season_count = 16;
  pen->update_tick();
  EXPECT_TRUE(pen->jobs.empty()) << "off its phase";
  season_count = 15;
  pen->update_tick();
  // Three creatures are assigned but only one needs leading: 2 already stands within 8..10, and 3
  // is in walk group 2.
  ASSERT_EQ(pen->jobs.size(), 1u);
  EXPECT_EQ(pen->jobs[0]->job_type, 214);
  EXPECT_EQ(pen->jobs[0]->general_refs.back()->get_unit(), &outside);
  pen->assigned_units = {2};
  pen->update_tick();
  EXPECT_TRUE(pen->jobs.empty()) << "a creature taken off the pen loses its job";
  world.job_handler.clear();
  world.units_all.clear();
}

}  // namespace

namespace {

// A plant gathering zone asks, on its first active update and then every
// 1201, for each shrub that gives something to be gathered, once.
TEST_F(ZoneUpdateTest, APlantGatheringZoneAsksForItsShrubsToBeGathered)
{
  auto *flax = new plant_rawst();
  flax->flags.resize(PLANT_FLAG_COUNT);
  flax->flags.set_flag(PLANT_THREAD);
  world.raws.plants.plants.push_back(flax);
  auto *shrub = new plantst();
  shrub->kind = 2;
  // A plant's material is the index of its raw, which is the last one just after the push.
  shrub->material = int16_t(world.raws.plants.plants.size() - 1);
  shrub->pos = {9, 9, 0};
  world.plants.push_back(shrub);
  // The plant has to be on the map as well as in world.plants, and its tile has to be a shrub
  // tile, set next.
  add_plant_to_map(world, *shrub);
  set_tile(9, 9, 0, 34);  // a living shrub
  auto *field = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 8, 8, 10, 10);
  field->set_zone_type(CIVZONE_TYPE_PLANT_GATHERING);
  field->kind_data = 0x2;  // shrubs
  // Starting at 5 tells a reset from a countdown: one inactive update leaves 0, where counting
  // down would leave 4.
  field->kind_data2 = 5;
  field->update_tick();
  EXPECT_EQ(field->kind_data2, 0) << "an inactive zone waits to scan at once";
  field->zone_flags |= CIVZONE_FLAG_ACTIVE;
  field->update_tick();
  std::vector<const jobst *> gathering;
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
    if (link->item && link->item->job_type == 12) gathering.push_back(link->item);
  ASSERT_EQ(gathering.size(), 1u);
  EXPECT_EQ(gathering[0]->pos.x, 9);
  EXPECT_EQ(gathering[0]->pos.y, 9);
  // Compares the whole flag word, so one extra bit set on the job fails the test too.
  EXPECT_EQ(gathering[0]->flags, 1u << 17) << "no walk state set: the gatherer would never start";
  EXPECT_EQ(gathering[0]->item_category, 0x1u | 0x4u);
  EXPECT_TRUE(field->jobs.empty()) << "the job is not the zone's";
  // The next 1200 updates count this down to 0 and the one after scans again, which gives the
  // period of 1201.
  EXPECT_EQ(field->kind_data2, 1200);
  // Forces a second scan at once, to show that a tile which already has a gathering job gets no
  // other.
  field->kind_data2 = 0;
  field->update_tick();
  size_t count = 0;
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
    count += link->item && link->item->job_type == 12;
  EXPECT_EQ(count, 1u) << "one job per tile";
  // The loop below ends only because deleting a plant also takes it off world.plants.
  world.job_handler.clear();
  while (!world.plants.empty()) delete world.plants.back();
}

}  // namespace

namespace {

// A tomb whose owner has died asks, one job at a time, for the body to be
// laid in a finished coffin of the tomb that no second room claims, as long
// as the keepstead's tomb jobs are below their limit.
TEST_F(ZoneUpdateTest, ATombAsksForItsDeadOwnersBodyToBeLaidInAFreeCoffin)
{
  for (map_blockst *b : world.map_blocks)
    for (auto &column : b->walk_group)
      for (uint32_t &g : column) g = 1;
  world.walk_groups_dirty = false;
  auto *tomb = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 8, 8, 10, 10);
  tomb->set_zone_type(CIVZONE_TYPE_TOMB);
  auto *coffin = static_cast<building_actualst *>(building_handlerst_create_building(BUILDING_TYPE_COFFIN));
  // The coffin is placed by hand on one tile inside the tomb; contained_buildings is what ties it
  // to the zone.
  coffin->x1 = coffin->x2 = coffin->centerx = 9;
  coffin->y1 = coffin->y2 = coffin->centery = 9;
  coffin->z = 0;
  tomb->contained_buildings.push_back(coffin);
  test_creaturest animal({-1});
  animal.add_part({0});
  item_corpsest *body = animal.new_corpse(1);
  // The owner names its corpse by id only, so the body must be in the world's lists to be found.
  body->add_to_world_lists(true);
  body->move_to_ground(2, 2, 0);
  unitst owner;
  owner.id = 7;
  owner.flags1 |= UNIT_FLAGS1_INACTIVE;  // dead
  owner.corpse_item_ids = {body->id};
  world.units_all = {&owner};
  tomb->owner_id = 7;
  // One array holds two runs of HAULING_SLOT_COUNT entries: open jobs by slot, then the haulers
  // for the same slots.
  int32_t *counts = world.stock_tracking.hauling_counts;
  const int32_t saved_open = counts[HAULING_SLOT_TOMB], saved_haulers = counts[HAULING_SLOT_COUNT + HAULING_SLOT_TOMB];
  counts[HAULING_SLOT_TOMB] = 0;
  // No open jobs against five haulers leaves room, so only the unfinished coffin can hold the job
  // back.
  counts[HAULING_SLOT_COUNT + HAULING_SLOT_TOMB] = 5;
  preparetomb(*tomb);
  EXPECT_TRUE(tomb->jobs.empty()) << "the coffin is not finished";
  coffin->set_stage(coffin->get_stage_count());
  // With the coffin finished, 0 open jobs against 0 haulers is already the limit.
  counts[HAULING_SLOT_COUNT + HAULING_SLOT_TOMB] = 0;
  preparetomb(*tomb);
  EXPECT_TRUE(tomb->jobs.empty()) << "the tomb jobs are at their limit: no body haulers";
  counts[HAULING_SLOT_COUNT + HAULING_SLOT_TOMB] = 5;
  preparetomb(*tomb);
  ASSERT_EQ(tomb->jobs.size(), 1u);
  EXPECT_EQ(tomb->jobs[0]->job_type, 37);
  EXPECT_EQ(tomb->jobs[0]->pos.x, 9);
  ASSERT_FALSE(tomb->jobs[0]->items.empty());
  EXPECT_EQ(tomb->jobs[0]->items[0]->item, body);
  EXPECT_EQ(counts[HAULING_SLOT_TOMB], 1);
  // The count is 1 of 5 here, so it is the job already on the tomb, not the limit, that prevents
  // another.
  preparetomb(*tomb);
  EXPECT_EQ(tomb->jobs.size(), 1u) << "one job at a time";
  counts[HAULING_SLOT_TOMB] = saved_open;
  counts[HAULING_SLOT_COUNT + HAULING_SLOT_TOMB] = saved_haulers;
  world.job_handler.clear();
  // The tomb's lists are emptied so that it keeps no pointers to the cleared jobs or to the coffin
  // deleted below.
  tomb->jobs.clear();
  tomb->contained_buildings.clear();
  world.units_all.clear();
  delete coffin;
}

}  // namespace
