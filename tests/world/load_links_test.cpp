// The pass that rebuilds the links between records after a load.
#include <gtest/gtest.h>

#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "world/tile_operations.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

struct load_links_test : testing::Test {
  historical_entityst entity;
  world_sitest *site = nullptr;

  load_links_test()
  {
    entity.id = 3;
    world.world_data = new world_datast();
    site = new world_sitest();
    site->id = 12;
    world.world_data->sites.push_back(site);
    world.entities.push_back(&entity);
  }
  ~load_links_test() override
  {
    world.entities.clear();
    for (cultural_identityst *identity : world.cultural_identities) delete identity;
    world.cultural_identities.clear();
    for (history_figurest *figure : world.history.figures) delete figure;
    world.history.figures.clear();
    delete world.world_data;
    world.world_data = nullptr;
  }
};

}  // namespace

TEST_F(load_links_test, HeldSeatsJoinTheListsOfTheirOfficesResponsibilities)
{
  auto *office = new entity_positionst();
  office->id = 0;
  office->responsibilities[0] = 1;   // law making
  office->responsibilities[42] = 1;  // the last one
  entity.positions.own.push_back(office);
  struct seatcase {
    int32_t histfig, position_id;
  };
  for (seatcase c : {seatcase{7, 0}, seatcase{-1, 0}, seatcase{8, 5}})
    entity.positions.assignments.push_back(new entity_position_assignmentst{int32_t(entity.positions.assignments.size()), c.histfig, c.position_id});
  auto *member = new history_figurest();
  member->global_id = 7;
  world.history.figures.push_back(member);
  entity.histfig_ids = {7, 99};  // 99: no such figure, skipped

  link_records_after_load(world);
  ASSERT_EQ(entity.assignments_by_responsibility[0].size(), 1u) << "vacant seats and unknown offices join nothing";
  EXPECT_EQ(entity.assignments_by_responsibility[0][0], entity.positions.assignments[0]);
  EXPECT_EQ(entity.assignments_by_responsibility[42].size(), 1u);
  EXPECT_TRUE(entity.assignments_by_responsibility[1].empty());
  ASSERT_EQ(entity.histfigs.size(), 1u);
  EXPECT_EQ(entity.histfigs[0], member);
}

TEST_F(load_links_test, SiteLinksAndCulturalIdentitiesAreListedAtTheirSites)
{
  auto *held = new entity_site_linkst{12, 3, 1, 0, -1};
  auto *lost = new entity_site_linkst{40, 3, 0, 0, -1};  // a site the world no longer has
  entity.site_links = {held, lost};
  world.cultural_identities.push_back(new cultural_identityst{0, 12, 3});
  world.cultural_identities.push_back(new cultural_identityst{1, -1, 3});

  link_records_after_load(world);
  ASSERT_EQ(site->entity_links.size(), 1u);
  EXPECT_EQ(site->entity_links[0], held);
  ASSERT_EQ(site->cultural_identities.size(), 1u);
  EXPECT_EQ(site->cultural_identities[0], world.cultural_identities[0]);
  entity.site_links.clear();
  delete held;
  delete lost;
}
