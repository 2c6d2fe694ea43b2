// Workshops and furnaces: magma, power, stages and reactions; the use lists
// of seats and beds.

#include <gtest/gtest.h>

#include "defs/reaction/reaction_raw.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Tests when a workshop or furnace can run, how many stages it takes to build, which reaction
// binding it answers to, and who is using a bed. The map has two levels, so a forge on level 1 can
// have magma below it on level 0. Users are tracked in two places that must agree: the list of
// unit ids on the building, and the list of building ids in use, which a building leaves with its
// last user.
struct WorkshopTest : local_map_test {
  WorkshopTest() { make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1); }
  ~WorkshopTest() override { world.machine_handler.clear(); }

  static building_workshopst *forge()
  {
    auto *w = static_cast<building_workshopst *>(building_handlerst_create_building(BUILDING_TYPE_WORKSHOP));
    w->workshop_type = 6;
    // A footprint of 3 x 3 tiles with its centre at (5, 5), so there are eight tiles off the
    // centre.
    w->x1 = 4, w->y1 = 4, w->x2 = 6, w->y2 = 6;
    w->centerx = 5, w->centery = 5, w->z = 1;
    return w;
  }
  // Magma of the depth under (x, y), with open space above it.
  static void magma_under(int16_t x, int16_t y, int8_t depth)
  {
    set_tile(x, y, 1, TILETYPE_OPEN_SPACE);
    set_liquid_at(x, y, 0, depth, LIQUID_MAGMA);
  }
};

TEST_F(WorkshopTest, AMagmaForgeNeedsDeepMagmaOffItsCentre)
{
  building_workshopst *w = forge();
  EXPECT_TRUE(w->needs_magma());
  EXPECT_TRUE(w->is_unpowered());
  // Even the full depth of 7 does not count below the centre tile.
  magma_under(5, 5, 7);  // only under the centre
  EXPECT_TRUE(w->is_unpowered());
  magma_under(4, 4, 3);
  EXPECT_TRUE(w->is_unpowered());
  // Depth 4 is the least that works: 3 at the same spot was still too shallow.
  magma_under(4, 4, 4);
  EXPECT_FALSE(w->is_unpowered());

  auto *smelter = static_cast<building_furnacest *>(building_handlerst_create_building(BUILDING_TYPE_FURNACE));
  EXPECT_FALSE(smelter->needs_magma());
  // A furnace that needs no magma is not held up by its absence.
  EXPECT_FALSE(smelter->is_unpowered());
}

TEST_F(WorkshopTest, MillstonesRunOnARunningNetworkAndStagesByKind)
{
  auto *mill = static_cast<building_workshopst *>(building_handlerst_create_building(BUILDING_TYPE_WORKSHOP));
  mill->workshop_type = WORKSHOP_TYPE_MILLSTONE;
  EXPECT_TRUE(mill->is_unpowered());
  auto *network = new machinest(false);
  mill->machine.machine_id = network->id;
  // Belonging to a network is not enough; the network must also have its running flag set.
  EXPECT_TRUE(mill->is_unpowered());
  network->flags |= MACHINE_FLAG_RUNS;
  EXPECT_FALSE(mill->is_unpowered());
  EXPECT_EQ(mill->get_stage_count(), 1);

  struct row {
    int16_t subtype, stages;
  };
  // The rows pair single-stage kinds with kinds that take three stages, all tried on the same
  // building by changing its type.
  for (const row &r : {row{17, 1}, row{24, 1}, row{0, 3}, row{23, 3}}) {
    mill->workshop_type = r.subtype;
    EXPECT_EQ(mill->get_stage_count(), r.stages) << r.subtype;
  }
  mill->workshop_type = 0;
  EXPECT_FALSE(mill->is_unpowered());
  EXPECT_TRUE(mill->is_workshop_like());
  auto *lever = building_handlerst_create_building(BUILDING_TYPE_TRAP);
  lever->set_subtype(0);
  EXPECT_FALSE(lever->is_workshop_like());
  // The answer depends on the trap's subtype and not just on the building type: 0 is not
  // workshop-like, 5 is.
  lever->set_subtype(5);
  EXPECT_TRUE(lever->is_workshop_like());
}

TEST_F(WorkshopTest, TheLaterReactionBindingGivesTheKey)
{
  building_workshopst *w = forge();
  reactionst reaction;
  // The four lists run in parallel, one binding per index. Bindings 0 and 1 both fit the forge,
  // and the later one overwrites the key, so it ends as 20 and not 10; the third is for another
  // building.
  reaction.building_type = {13, 13, 5};
  reaction.building_subtype = {6, 6, 1};
  reaction.building_custom = {-1, -1, -1};
  reaction.building_hotkey = {10, 20, 30};
  int32_t key = 0;
  EXPECT_TRUE(w->find_reaction_building_entry(reaction, key));
  EXPECT_EQ(key, 20);
  w->workshop_type = 7;
  EXPECT_FALSE(w->find_reaction_building_entry(reaction, key));
}

TEST_F(WorkshopTest, UsersOfABed)
{
  unitst sleeper;
  sleeper.id = 3;
  world.units_all = {&sleeper};
  std::vector<int32_t> in_use;
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
  buildingst *other = building_handlerst_create_building(BUILDING_TYPE_BED);
  add_building_user(in_use, bed, 3, 1);
  // Adding the same user twice must leave one entry; otherwise the single removal below would not
  // empty the bed's list.
  add_building_user(in_use, bed, 3, 1);
  add_building_user(in_use, other, 3, 1);
  add_building_user(in_use, other, 4, 1);
  // Each building stands once, in the order of its first use, although the second bed has two
  // users.
  EXPECT_EQ(in_use, (std::vector<int32_t>{bed->id, other->id}));
  remove_building_user(in_use, bed, 3);
  EXPECT_TRUE(bed->get_use_lists()->ids.empty());
  EXPECT_EQ(in_use, std::vector<int32_t>{other->id});
  remove_building_user(in_use, other, 3);
  EXPECT_EQ(in_use, std::vector<int32_t>{other->id});  // unit 4 still uses it

  // A job that names the bed keeps its user; others go at the next pass.
  jobst job;
  general_refst *target = make_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1);
  target->set_id(bed->id);
  job.general_refs.push_back(target);
  // Pruning looks at what a user's current job refers to, so the reference alone is not enough
  // until the unit has the job.
  sleeper.current_job = &job;
  add_building_user(in_use, bed, 3, 1);
  prune_building_users(in_use);
  EXPECT_EQ(in_use, std::vector<int32_t>{bed->id});  // unit 4 does not exist
  EXPECT_EQ(bed->get_use_lists()->ids, std::vector<int32_t>{3});
  sleeper.current_job = nullptr;

  // The job letting go of the bed takes its worker off it at once.
  world.buildings_in_use = in_use;
  job.release_items(&sleeper, true);
  EXPECT_TRUE(bed->get_use_lists()->ids.empty());
  EXPECT_TRUE(world.buildings_in_use.empty());
  EXPECT_TRUE(job.general_refs.empty());
  world.buildings_in_use.clear();
  // The sleeper is a local, so the world must not keep its pointer.
  world.units_all.clear();
}

}  // namespace
