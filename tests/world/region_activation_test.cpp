// Region activation after a load: the derived lists rebuilt from the records.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/pooled_stores.h"
#include "world/region_activation.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Kept outside the fixture because the hook in the last test captures nothing and can only reach a
// variable like this one. The test resets it itself.
int hook_calls = 0;

class RegionActivation : public ::testing::Test {
protected:
  RegionActivation()
  {
    saved_mode_ = gamemode;
    entity_.id = 3;
    // The entity is a member of the fixture, so the destructor clears the list without deleting
    // what it points to.
    world.entities.push_back(&entity_);
    world.world_data = new world_datast();
  }
  ~RegionActivation() override
  {
    // The hook is global and would otherwise still be called by activations in later tests.
    set_keepstead_activation_hook(nullptr);
    gamemode = saved_mode_;
    world.entities.clear();
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures.clear();
    for (nemesis_recordst *r : world.nemesis.all) nemesis_pool_release_slot(r->pool_slot);
    world.nemesis.all.clear();
    // Role lists and in_office only refer to records that world.nemesis.all also holds, so the
    // records are released once, through that list, and these are just emptied.
    for (auto &list : world.nemesis.role_lists) list.clear();
    world.nemesis.in_office.clear();
    delete world.world_data;
    world.world_data = nullptr;
    world.world_values.world_flags.clear_flag(7);
    world.walk_groups_dirty = false;
  }

  // A living figure with a record; a trade when given.
  nemesis_recordst *person(int32_t id, int16_t trade = -1)
  {
    auto *f = new history_figurest();
    f->global_id = id;
    // A figure without a trade keeps no info at all, so activation also has to cope with figures
    // that have no skill profile.
    if (trade != -1) {
      f->info = new histfig_infost();
      f->info->skills = std::make_unique<history_figure_skill_profilest>();
      f->info->skills->current_job = trade;
    }
    world.history.figures.push_back(f);
    nemesis_recordst *r = new_nemesis_record();
    r->figure = f;
    // The tests use flags 11 and 13, which must lie inside the flag array.
    r->flags.resize(32);
    return r;
  }
  // Entity 3 is the fixture's own entity_, so a link made here ties the figure to an entity that
  // activation can find.
  static void link(nemesis_recordst *r, histfig_entity_link_type kind)
  {
    histfig_entity_linkst *made = make_histfig_entity_link(kind);
    made->entity_id = 3;
    made->link_strength = 100;
    r->figure->entity_links.push_back(made);
  }

  historical_entityst entity_;
  int32_t saved_mode_ = 0;
};

} // namespace

TEST_F(RegionActivation, MembersAndRecordListsComeBackFromTheRecords)
{
  nemesis_recordst *loner = person(1);
  nemesis_recordst *official = person(2);
  link(official, HISTFIG_ENTITY_LINK_MEMBER);
  link(official, HISTFIG_ENTITY_LINK_POSITION);
  nemesis_recordst *poet = person(3, PROFESSION_POET);
  link(poet, HISTFIG_ENTITY_LINK_MEMBER);
  nemesis_recordst *dead = person(4, PROFESSION_MERCHANT);
  dead->figure->died_year = 10;
  world.nemesis.role_lists[5].push_back(dead);  // a stale entry of a list the load does not keep
  link(dead, HISTFIG_ENTITY_LINK_POSITION);
  world.nemesis.in_office.push_back(loner);  // stale too
  nemesis_recordst *schemer = person(5);
  link(schemer, HISTFIG_ENTITY_LINK_MEMBER);
  link(schemer, HISTFIG_ENTITY_LINK_POSITION);
  schemer->flags.set_flag(13);
  // Membership pointers are rebuilt from these ids and not from the links: the schemer has a
  // member link too, but is not listed here, so histfigs ends up with two entries.
  entity_.histfig_ids = {2, 3};

  activate_region(world, 3550, false);

  ASSERT_EQ(entity_.histfigs.size(), 2u);
  EXPECT_EQ(entity_.histfigs[0], official->figure);
  EXPECT_TRUE(official->flags.is_set(11));   // holds a seat
  EXPECT_TRUE(poet->flags.is_set(11));       // a performer's trade
  EXPECT_FALSE(loner->flags.is_set(11));
  EXPECT_FALSE(dead->flags.is_set(11));      // only the living are marked
  const auto &lists = world.nemesis.role_lists;
  // List 0 receives the living figure with no link to an entity, and list 1 the three with a
  // member link. The dead merchant is in neither.
  EXPECT_EQ(lists[0], std::vector<nemesis_recordst *>{loner});
  EXPECT_EQ(lists[1], (std::vector<nemesis_recordst *>{official, poet, schemer}));
  EXPECT_EQ(lists[19], std::vector<nemesis_recordst *>{poet});  // poets
  EXPECT_EQ(lists[22], std::vector<nemesis_recordst *>{poet});  // performers
  EXPECT_TRUE(lists[5].empty());
  EXPECT_TRUE(lists[27].empty());  // the dead merchant is filed nowhere
  // The living holders of an office, and the schemers by their mark.
  EXPECT_EQ(world.nemesis.in_office, (std::vector<nemesis_recordst *>{official, schemer}));
  EXPECT_EQ(lists[2], std::vector<nemesis_recordst *>{schemer});
  // The last argument of activate_region was false. The next test passes true and expects the walk
  // groups to be marked for renewal.
  EXPECT_FALSE(world.walk_groups_dirty);
}

TEST_F(RegionActivation, ARealizedSiteMarksTheWorldAndKeepsteadPlayRefreshesItsPointers)
{
  auto *site = new world_sitest();
  site->id = 9;
  // It is enough that a realization exists; its contents do not matter for world flag 7.
  site->realization = std::make_unique<site_realizationst>();
  world.world_data->sites.push_back(site);
  hook_calls = 0;
  set_keepstead_activation_hook([](worldst &) { ++hook_calls; });

  gamemode = GAMEMODE_ADVENTURE;
  activate_region(world, 3550, true);
  EXPECT_TRUE(world.world_values.world_flags.is_set(7));
  // The hook is set but must stay silent in adventure mode, while the world flag is set regardless
  // of mode.
  EXPECT_EQ(hook_calls, 0);
  EXPECT_TRUE(world.walk_groups_dirty);

  // With the realization gone the second activation must clear the flag again, which shows that it
  // is worked out anew each time and not only ever switched on.
  site->realization.reset();
  gamemode = GAMEMODE_KEEPSTEAD;
  activate_region(world, 3550, true);
  EXPECT_FALSE(world.world_values.world_flags.is_set(7));
  EXPECT_EQ(hook_calls, 1);
}
