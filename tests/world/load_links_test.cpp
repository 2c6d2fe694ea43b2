// The pass that rebuilds the links between records after a load.
#include <gtest/gtest.h>

#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/resource_allotment.h"
#include "history/support/presence_marks.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "world/tile_operations.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Builds a small world whose records know each other only by id, runs link_records_after_load, and
// checks the pointers and lists it fills in. The fixture supplies an entity with id 3 and a site
// with id 12, both already listed in the world. Each test adds its own records before the call,
// since the pass works on what is listed at that moment. Ids that match nothing are mixed in to
// show that they are skipped.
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
    // Entities live in the fixture or on a test's stack, so the list is only cleared. Identities
    // and figures come from new and are deleted here.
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
  // Three seats: held by figure 7 in office 0, vacant (-1) in office 0, and held by figure 8 in an
  // office 5 that does not exist. Only the first may be listed. Each seat's id is the list size
  // before it is added, so 0, 1 and 2.
  for (seatcase c : {seatcase{7, 0}, seatcase{-1, 0}, seatcase{8, 5}})
    entity.positions.assignments.push_back(new entity_position_assignmentst{int32_t(entity.positions.assignments.size()), c.histfig, c.position_id});
  auto *member = new history_figurest();
  member->global_id = 7;
  // The figure must be in the world's list, because the entity names it only by its id 7.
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
  // Site -1 means no site, so this identity is listed nowhere.
  world.cultural_identities.push_back(new cultural_identityst{1, -1, 3});

  link_records_after_load(world);
  ASSERT_EQ(site->entity_links.size(), 1u);
  EXPECT_EQ(site->entity_links[0], held);
  ASSERT_EQ(site->cultural_identities.size(), 1u);
  EXPECT_EQ(site->cultural_identities[0], world.cultural_identities[0]);
  // The fixture does not free site links, so the test does. The entity's list is emptied first so
  // that it holds no deleted pointers.
  entity.site_links.clear();
  delete held;
  delete lost;
}

TEST_F(load_links_test, ACivilisationRegainsItsPresenceCellsAndTerritoryBorder)
{
  world_datast &data = *world.world_data;
  data.allocate(20, 20);  // 2 x 2 cells, the second column and row partly outside the world
  data.site_range_grid.make_chunk_grid(20, 20);
  data.territory_grid.make_chunk_grid(20, 20);
  entity.type = 0;
  // A 3 x 3 holding across the first cell column's edge, with eight other
  // peoples ahead of the civilisation in its first cell, and a lone square in
  // the world's corner.
  for (int16_t x = 14; x <= 16; ++x)
    for (int16_t y = 5; y <= 7; ++y) mark_presence(data.territory_grid, 3, x, y, 8);
  // With cells of 16 squares, x = 14 and 15 fall in cell (0, 0), x = 16 in cell (1, 0), and this
  // corner in cell (1, 1). That gives the three territory cells expected below.
  mark_presence(data.territory_grid, 3, 19, 19);
  mark_presence(data.site_range_grid, 3, 1, 1);
  mark_presence(data.site_range_grid, 3, 18, 18);
  // This lies in cell (1, 0), which must stay out of the civilisation's site range because only
  // entity 9 is marked there.
  mark_presence(data.site_range_grid, 9, 18, 2);  // another people's reach
  historical_entityst government;  // not a civilisation: gets no lists
  government.id = 4;
  mark_presence(data.territory_grid, 4, 0, 0);
  world.entities.push_back(&government);

  link_records_after_load(world);
  using pairs = std::vector<int16_t>;
  EXPECT_EQ(entity.site_range_cells_x, (pairs{1, 0})) << "last row first";
  EXPECT_EQ(entity.site_range_cells_y, (pairs{1, 0}));
  EXPECT_EQ(entity.territory_cells_x, (pairs{1, 1, 0})) << "within a row, last column first";
  EXPECT_EQ(entity.territory_cells_y, (pairs{1, 0, 0}));
  // Every held square but the middle one of the 3 x 3 has an unheld
  // neighbour; the corner square's neighbours outside the world count as
  // unheld.
  EXPECT_EQ(entity.territory_border_x, (pairs{19, 16, 16, 16, 14, 14, 14, 15, 15}));
  // The squares follow the order of the territory cells: the corner from (1, 1), then three at x =
  // 16 from (1, 0), then five from (0, 0). Only (15, 6) is left out, which makes 1 + 3 + 5 = 9.
  EXPECT_EQ(entity.territory_border_y, (pairs{19, 5, 6, 7, 5, 6, 7, 5, 7}));
  EXPECT_TRUE(government.territory_cells_x.empty());
  EXPECT_TRUE(government.territory_border_x.empty());
}

TEST_F(load_links_test, ACivilisationListedNowhereGetsEmptyPresenceLists)
{
  world.world_data->allocate(17, 17);
  world.world_data->territory_grid.make_chunk_grid(17, 17);
  // The only mark belongs to entity 8, so the search for entity 3 finds no cell at all.
  mark_presence(world.world_data->territory_grid, 8, 16, 16);
  entity.type = 0;
  link_records_after_load(world);
  EXPECT_TRUE(entity.site_range_cells_x.empty());
  EXPECT_TRUE(entity.territory_cells_x.empty());
  EXPECT_TRUE(entity.territory_border_x.empty());
}

TEST_F(load_links_test, TheResourceAllotmentIsFoundAgainById)
{
  auto *allotment = new resource_allotment_datast();
  allotment->id = 6;
  world.world_data->resource_allotments.push_back(allotment);
  historical_entityst stray, none;
  stray.id = 5;
  stray.resource_allotment_id = 7;  // no such record
  // This entity's own id equals the allotment's id, yet it names no allotment. A lookup by the
  // wrong id would show up here.
  none.id = 6;
  world.entities.push_back(&stray);
  world.entities.push_back(&none);
  entity.resource_allotment_id = 6;

  link_records_after_load(world);
  EXPECT_EQ(entity.resource_allotment, allotment);
  EXPECT_EQ(stray.resource_allotment, nullptr);
  EXPECT_EQ(none.resource_allotment, nullptr);
}
