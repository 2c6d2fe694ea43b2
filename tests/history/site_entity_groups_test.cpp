// The groups an entity keeps at a realized site move into the temple, inn or
// library its link to the site flags, when the layout has a building for it.
#include <gtest/gtest.h>

#include <memory>

#include "history/abstract_building.h"
#include "history/site_entity_groups.h"
#include "history/world_site.h"

namespace {

// A site with a temple (structure 0), a library with no building (1) and a
// dungeon with one (2), and one group of each of entities 7, 8 and 9.
struct realized_sitest {
  world_sitest site;
  std::vector<std::unique_ptr<entity_site_linkst>> links;

  realized_sitest()
  {
    for (abstract_buildingst *b : {static_cast<abstract_buildingst *>(new abstract_building_templest()),
                                   static_cast<abstract_buildingst *>(new abstract_building_libraryst()),
                                   static_cast<abstract_buildingst *>(new abstract_building_dungeonst())}) {
      b->id = int32_t(site.buildings.size());
      site.buildings.push_back(b);
    }
    site.realization = std::make_unique<site_realizationst>();
    for (int32_t structure : {0, 2}) {
      auto building = std::make_unique<site_realization_buildingst>();
      building->id = 20 + structure;
      building->abstract_building_id = structure;
      site.realization->buildings.push_back(std::move(building));
    }
    for (int32_t entity : {7, 8, 9}) {
      site_unit_groupst group;
      group.count = 4;
      group.link.entity_id = entity;
      site.realization->unit_groups.push_back(group);
    }
  }
  // The entity's link to the site, keeping the structures {id, flags}.
  void link(int32_t entity, std::vector<std::pair<int32_t, int32_t>> pairs)
  {
    links.push_back(std::make_unique<entity_site_linkst>());
    links.back()->entity_id = entity;
    links.back()->pairs = std::move(pairs);
    site.entity_links.push_back(links.back().get());
  }
  int32_t building_of(size_t group) const { return site.realization->unit_groups[group].site_building_id; }
};

}  // namespace

TEST(SiteEntityGroups, OnlyAFlaggedTempleInnOrLibraryWithABuildingTakesTheGroups)
{
  realized_sitest s;
  // Entity 7 keeps the temple, flagged after an unflagged entry for the dungeon.
  s.link(7, {{2, ENTITY_SITE_LINK_BUILDING_TEMPLE}, {0, ENTITY_SITE_LINK_BUILDING_HIDEOUT}});
  s.link(8, {{1, ENTITY_SITE_LINK_BUILDING_HIDEOUT}});  // a library the layout has no building for
  s.link(9, {{2, ENTITY_SITE_LINK_BUILDING_HIDEOUT}});  // a dungeon houses no group
  EXPECT_EQ(house_entity_groups(s.site), 1);
  EXPECT_EQ(s.building_of(0), 20);
  EXPECT_EQ(s.building_of(1), -1);
  EXPECT_EQ(s.building_of(2), -1);
  EXPECT_EQ(house_entity_groups(s.site), 0) << "a housed group stays where it is";

  world_sitest plain;
  EXPECT_EQ(house_entity_groups(plain), 0);
}
