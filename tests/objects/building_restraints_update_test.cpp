// Cages and chains keep the jobs of their assigned creatures, glass cages
// their water, and restraints in a Dungeon zone are left alone.
#include <gtest/gtest.h>

#include <memory>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Runs the update of a cage or chain by hand and checks which jobs it makes, keeps or deletes. The
// fixture puts one creature with id 5 into the world; cages name it by that id, while chains hold
// a pointer to it. An update judges the state it finds at that moment, so the tests change flags,
// assignments or zones between calls and compare the job lists. Each cage test ends by unhooking
// the cage's contents through forget_items.
struct RestraintUpdateTest : local_map_test {
  int32_t saved_count = season_count;
  unitst beast;
  RestraintUpdateTest()
  {
    make_map(1, 1, 1, 43);
    world.walk_groups_dirty = true;
    season_count = 0;
    beast.id = 5;
    beast.pos.x = 8;
    beast.pos.y = 8;
    beast.pos.z = 0;
    world.units_all.push_back(&beast);
    // Materials 3 and 4 receive the glass and the metal flag, so a test picks the make of a
    // restraint through mat_type alone.
    add_builtin(3, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
    add_builtin(4, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_IS_METAL);
  }
  ~RestraintUpdateTest() override
  {
    season_count = saved_count;
    world.units_all.clear();
    world.job_handler.clear();
  }
  template <class T>
  static T &place(int16_t type, int16_t mat_type)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = b->x2 = b->centerx = 3;
    b->y1 = b->y2 = b->centery = 3;
    b->z = 0;
    b->mat_type = mat_type;
    b->set_stage(b->get_stage_count());
    return *b;
  }
  // The cage's own item, holding water when asked.
  static itemst &give_cage_item(building_cagest &cage, bool water)
  {
    item_liquid_miscst *liquid = nullptr;
    // The liquid is made ahead of the box because it enters the list by itself; coming after the
    // box's id of 1000000, a smaller id could break the sorting.
    if (water) {
      liquid = new item_liquid_miscst(false);  // enters the world's items
      liquid->mat_type = 6;
    }
    // The box goes last in the id-sorted list of all items.
    auto *box = new itemst_for_test();
    box->id = 1000000;
    world.items.all_items.push_back(box);
    cage.contained_items.push_back(new building_itemst{box, 2});
    if (liquid != nullptr) {
      // Holding water takes two marks on the box: the contents flag and a reference with the
      // liquid's id.
      box->flags |= ITEM_FLAG_HAS_CONTENTS;
      box->add_general_ref(GENERAL_REF_CONTAINS_ITEM, liquid->id);
    }
    return *box;
  }
  // Deletes the entries that tie items to the building, but not the items they point to.
  static void forget_items(building_actualst &b)
  {
    for (building_itemst *entry : b.contained_items) delete entry;
    b.contained_items.clear();
  }
};

TEST_F(RestraintUpdateTest, AGlassCageKeepsItsWaterAsSet)
{
  auto &glass = place<building_cagest>(BUILDING_TYPE_CAGE, 3);
  give_cage_item(glass, true);
  glass.update_tick();
  ASSERT_EQ(glass.jobs.size(), 1u);
  EXPECT_EQ(glass.jobs[0]->job_type, 173) << "water with the fill setting off";
  // Setting 0x2 makes the wish match the water already there, so the next update withdraws the
  // drain job.
  glass.cage_flags |= 0x2;
  glass.update_tick();
  EXPECT_TRUE(glass.jobs.empty()) << "the drain job goes once filling is set";
  forget_items(glass);
}

TEST_F(RestraintUpdateTest, AWoodenCageNeverKeepsAnAquarium)
{
  // Material 420 is not the glass one, so the same water that gave the glass cage a drain job
  // gives none here.
  auto &wooden = place<building_cagest>(BUILDING_TYPE_CAGE, 420);
  give_cage_item(wooden, true);
  wooden.update_tick();
  EXPECT_TRUE(wooden.jobs.empty());
  forget_items(wooden);
}

TEST_F(RestraintUpdateTest, ACageBringsItsAssignedCreatureOnlyOnItsPhase)
{
  auto &cage = place<building_cagest>(BUILDING_TYPE_CAGE, 420);
  give_cage_item(cage, false);
  cage.assigned_units = {5};
  season_count = 1;
  cage.update_tick();
  EXPECT_TRUE(cage.jobs.empty()) << "off the 30-tick phase";
  // The count is still 1, so the job below can come only from this bit and not from the phase.
  cage.cage_flags |= 0x4;
  cage.update_tick();
  ASSERT_EQ(cage.jobs.size(), 1u) << "bit 2 acts at once";
  EXPECT_EQ(cage.jobs[0]->job_type, 162);
  cage.assigned_units.clear();
  season_count = 30;
  cage.update_tick();
  EXPECT_TRUE(cage.jobs.empty()) << "no longer assigned";
  EXPECT_FALSE(cage.cage_flags & 0x4) << "cleared once idle";
  forget_items(cage);
}

TEST_F(RestraintUpdateTest, RestraintsInADungeonMakeAndDeleteNoJobs)
{
  auto *dungeon = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 1, 1, 5, 5);
  dungeon->type = 96;
  auto &cage = place<building_cagest>(BUILDING_TYPE_CAGE, 4);
  give_cage_item(cage, false);
  cage.assigned_units = {5};
  // The zone reaches a restraint through its relations list. Emptying that list is enough for the
  // chain to get job 154 further down.
  cage.relations.push_back(dungeon);
  auto &chain = place<building_chainst>(BUILDING_TYPE_CHAIN, 4);
  chain.assigned_unit = &beast;
  chain.relations.push_back(dungeon);
  cage.update_tick();
  chain.update_tick();
  EXPECT_TRUE(cage.jobs.empty());
  EXPECT_TRUE(chain.jobs.empty());
  chain.relations.clear();
  chain.update_tick();
  ASSERT_EQ(chain.jobs.size(), 1u);
  EXPECT_EQ(chain.jobs[0]->job_type, 154);
  chain.assigned_unit = nullptr;
  cage.relations.clear();
  forget_items(cage);
}

TEST_F(RestraintUpdateTest, AReleasedCageLetsItsCreatureOutBeforeItGoes)
{
  auto &cage = place<building_cagest>(BUILDING_TYPE_CAGE, 420);
  itemst &box = give_cage_item(cage, false);
  // The captivity is recorded from both sides, box to creature and creature to box, besides the
  // creature's own flag.
  box.add_general_ref(GENERAL_REF_CONTAINS_UNIT, beast.id);
  add_new_general_ref(beast, GENERAL_REF_CONTAINED_IN_ITEM, box.id);
  beast.flags1 |= UNIT_FLAGS1_CAGED;
  world.units_active.push_back(&beast);
  // With this flag set, the cage is still there after the update that removes it, so its flags can
  // be read below and discard_building finishes the work.
  cage.flags |= BUILDING_FLAG_IN_UPDATE;
  cage.cage_flags |= 0x1;
  cage.update_tick();
  EXPECT_FALSE(beast.flags1 & UNIT_FLAGS1_CAGED);
  // The creature was at (8, 8), so finding it at (3, 3) shows that it was let out on the cage's
  // tile.
  EXPECT_EQ(beast.pos.x, 3);
  EXPECT_EQ(beast.pos.y, 3);
  EXPECT_TRUE(cage.flags & BUILDING_FLAG_REMOVED);
  world.units_active.clear();
  forget_items(cage);
  discard_building(&cage);
}

TEST_F(RestraintUpdateTest, ACagedCreatureStirsTheLikesOfThoseBesideTheCage)
{
  auto &cage = place<building_cagest>(BUILDING_TYPE_CAGE, 420);
  itemst &box = give_cage_item(cage, false);
  box.add_general_ref(GENERAL_REF_CONTAINS_UNIT, beast.id);
  beast.flags1 |= UNIT_FLAGS1_CAGED;
  // Race 0 equals the like's ids[0], and the fan stands at (3, 4), one tile from the cage.
  beast.race = 0;
  unitst fan;
  fan.id = 6;
  fan.pos = {3, 4, 0};
  fan.souls.push_back(new unit_soulst());
  fan.current_soul = fan.souls.back();
  auto *like = new unit_preference();
  like->type = 1;
  like->ids[0] = 0;
  fan.current_soul->preferences.push_back(like);
  world.units_active = {&fan};
  world.units_all = {&beast, &fan};
  // No particular tick is relied on: up to 3000 updates are tried, and the loop stops at the first
  // notice, which is why exactly one emotion of kind 145 is expected.
  for (int tick = 0; tick < 3000 && !(like->flags & 1); ++tick) cage.update_tick();
  EXPECT_TRUE(like->flags & 1) << "the like is noticed";
  int admired = 0;
  for (const emotion_entryst *e : fan.current_soul->personality.emotions) admired += e->kind == 145;
  EXPECT_EQ(admired, 1);
  world.units_active.clear();
  forget_items(cage);
}

}  // namespace
