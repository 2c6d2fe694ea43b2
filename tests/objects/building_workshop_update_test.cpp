// Workshops that make their own jobs: a fishery asks for a raw fish to be
// prepared on its phase and under its standing order, never while another
// fishery has one, and a butcher's shop for a corpse to be butchered.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/support/test_creature.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Tests workshops that queue their own jobs when ticked. A job appears when the season counter is
// on the shop's phase, the standing order allows it, there is something to work on, and no such
// job is waiting already. The tests switch these conditions one at a time and call update_tick
// directly, so nothing else advances the clock. Counter and orders are globals: the fixture saves
// them before its constructor changes them, and its destructor puts them back.
struct WorkshopUpdateTest : local_map_test {
  int32_t saved_season = season_count;
  uint8_t saved_fishery = standingorder_fishery;
  uint8_t saved_butcher = standingorder_butcher;
  uint8_t saved_webs = standingorder_collect_web, saved_loom = standingorder_loom;
  WorkshopUpdateTest()
  {
    make_map(1, 1, 1, 43);
    // One walk group everywhere, so fish, corpses, webs and animals count as reachable from the
    // shops.
    for (map_blockst *b : world.map_blocks)
      for (auto &column : b->walk_group)
        for (uint32_t &g : column) g = 1;
    standingorder_fishery = 1;
    season_count = 50;
  }
  ~WorkshopUpdateTest() override
  {
    world.job_handler.clear();
    for (buildingst *b : made) {
      // The job handler has just been cleared, so the pointers in the list are stale and must go
      // before the building is deleted.
      b->jobs.clear();
      // Otherwise the global lists would keep a pointer to the deleted shop and later tests would
      // meet it.
      b->remove_from_kind_lists();
      delete b;
    }
    season_count = saved_season;
    standingorder_fishery = saved_fishery;
    standingorder_butcher = saved_butcher;
    standingorder_collect_web = saved_webs;
    standingorder_loom = saved_loom;
  }
  building_workshopst *fishery(int32_t x) { return workshop(x, 14); }
  building_workshopst *workshop(int32_t x, int16_t type)
  {
    auto *shop = static_cast<building_workshopst *>(building_handlerst_create_building(BUILDING_TYPE_WORKSHOP));
    // The id comes from the column, so two shops in one test need different x values.
    shop->id = 900 + x;
    shop->workshop_type = type;
    shop->x1 = shop->x2 = shop->centerx = x;
    shop->y1 = shop->y2 = shop->centery = 4;
    shop->z = 0;
    // Brings the shop to its last stage, since an unfinished one is no test of the jobs it makes.
    shop->set_stage(shop->get_stage_count());
    shop->add_to_kind_lists(true);
    made.push_back(shop);
    return shop;
  }
  static void raw_fish(int16_t x, int16_t y)
  {
    auto *fish = new item_fish_rawst(false);
    fish->add_to_world_lists(true);
    fish->move_to_ground(x, y, 0);
  }
  // True if the shop has a job of type 105, the one that prepares a raw fish.
  static bool has_prepare_job(const buildingst &b)
  {
    for (const jobst *j : b.jobs)
      if (j->job_type == 105) return true;
    return false;
  }
  std::vector<buildingst *> made;
};

TEST_F(WorkshopUpdateTest, AFisheryPreparesFishOnItsPhaseAndIsSilentWhileAnotherHasTheJob)
{
  building_workshopst *first = fishery(3);
  first->update_tick();
  // Tick 50 is on the phase and the order is on, so the missing fish is the one reason left.
  EXPECT_TRUE(first->jobs.empty()) << "no fish, no job";
  raw_fish(9, 9);
  season_count = 51;
  first->update_tick();
  EXPECT_TRUE(first->jobs.empty()) << "off its phase";
  // On the phase again, as 50 was. The shop is ticked twice at this same count, with the order off
  // and then on, so the order alone makes the difference.
  season_count = 150;
  standingorder_fishery = 0;
  first->update_tick();
  EXPECT_TRUE(first->jobs.empty()) << "the standing order is off";
  standingorder_fishery = 1;
  first->update_tick();
  ASSERT_TRUE(has_prepare_job(*first));
  EXPECT_EQ(first->jobs.size(), 1u);
  building_workshopst *second = fishery(7);
  // Fish, phase and order would all allow a job here; the one waiting at the first shop prevents
  // it.
  second->update_tick();
  EXPECT_TRUE(second->jobs.empty()) << "one fishery already prepares a fish";
  first->update_tick();
  EXPECT_EQ(first->jobs.size(), 1u);
}

TEST_F(WorkshopUpdateTest, AButchersShopAsksForACorpseOnlyWhileNoButcherHasOne)
{
  test_creaturest animal({-1});
  // The creature needs a body part before a corpse can be made from it.
  animal.add_part({0});
  item_corpsest *corpse = animal.new_corpse(1);
  corpse->add_to_world_lists(true);
  corpse->move_to_ground(9, 9, 0);
  standingorder_butcher = 1;
  // The butcher's phase differs from the fishery's: it works at 20.
  season_count = 20;
  building_workshopst *first = workshop(3, 10);
  building_workshopst *second = workshop(7, 10);
  first->update_tick();
  ASSERT_EQ(first->jobs.size(), 1u);
  EXPECT_EQ(first->jobs[0]->job_type, 104);
  second->update_tick();
  EXPECT_TRUE(second->jobs.empty()) << "another butcher's shop has the job";
  standingorder_butcher = 0;
  // The waiting job has to go first, or it would explain by itself why no new one appears. The
  // shop's own list is emptied as well, since it holds the same pointer.
  world.job_handler.clear();
  first->jobs.clear();
  first->update_tick();
  EXPECT_TRUE(first->jobs.empty()) << "the standing order is off";
}

TEST_F(WorkshopUpdateTest, ALoomCollectsWebsOnItsPhaseAndWeavesNothingWithoutThread)
{
  auto *web = new item_threadst(false);
  // The flag is what tells a web from usable thread: the loom sees something to collect but
  // nothing to weave.
  web->flags |= ITEM_FLAG_WEB;
  web->add_to_world_lists(true);
  web->move_to_ground(9, 9, 0);
  standingorder_collect_web = 1;
  // Both orders are on, so weaving is held back by the lack of thread and not by its order.
  standingorder_loom = 2;
  building_workshopst *loom = workshop(3, 16);
  season_count = 41;
  loom->update_tick();
  EXPECT_TRUE(loom->jobs.empty()) << "off its phase";
  season_count = 40;
  loom->update_tick();
  ASSERT_EQ(loom->jobs.size(), 1u) << "a web is no thread to weave";
  EXPECT_EQ(loom->jobs[0]->job_type, 14);
  loom->update_tick();
  EXPECT_EQ(loom->jobs.size(), 1u) << "one collecting job at a time";
}

TEST_F(WorkshopUpdateTest, AFarmersWorkshopGeldsOneMarkedAnimalAtATimeOnItsPhase)
{
  const int32_t saved_mode = gamemode;
  // The mode is set for this test alone and restored at its end, as the fixture does not save it.
  gamemode = GAMEMODE_KEEPSTEAD;
  unitst unmarked, marked;
  unmarked.id = 1;
  marked.id = 2;
  // Both animals are tame and stand on the same tile, so the mark set below is the only thing to
  // choose by.
  for (unitst *u : {&unmarked, &marked}) {
    u->flags1 |= UNIT_FLAGS1_TAME;
    u->pos = {6, 6, 0};
    world.units_active.push_back(u);
    world.units_all.push_back(u);
  }
  // Bit 29 is the mark for gelding.
  marked.flags3 |= 1u << 29;
  building_workshopst *farmer = workshop(3, 1);
  season_count = 61;
  farmer->update_tick();
  EXPECT_TRUE(farmer->jobs.empty()) << "off its phase";
  season_count = 60;
  farmer->update_tick();
  ASSERT_EQ(farmer->jobs.size(), 1u);
  EXPECT_EQ(farmer->jobs[0]->job_type, 229);
  // Stays -1 if the job names no animal, which then fails the comparison with id 2.
  int32_t geldee = -1;
  for (const general_refst *ref : farmer->jobs[0]->general_refs)
    if (ref->get_type() == GENERAL_REF_UNIT_GELDEE) geldee = ref->get_id();
  EXPECT_EQ(geldee, marked.id);
  farmer->update_tick();
  EXPECT_EQ(farmer->jobs.size(), 1u) << "one gelding job at a time";
  // The animals are locals, so both world lists must let go of them before the test ends.
  world.units_active.clear();
  world.units_all.clear();
  gamemode = saved_mode;
}

}  // namespace
