// A realized site's buildings found by id.

#include <gtest/gtest.h>

#include "history/world_site.h"

namespace {

TEST(SiteRealization, BuildingsAreFoundByIdAmongMany)
{
    site_realizationst site;
    EXPECT_EQ(site.find_building(3), nullptr);
    // Ids rise in steps of three, so an id is not its index: 150 sits at index 50. The misses
    // cover an empty site, a gap between ids (151) and an id past the last (300).
    for (int32_t id = 0; id < 300; id += 3) {
        auto b = std::make_unique<site_realization_buildingst>();
        b->id = id;
        site.buildings.push_back(std::move(b));
    }
    ASSERT_NE(site.find_building(150), nullptr);
    EXPECT_EQ(site.find_building(150)->id, 150);
    EXPECT_EQ(site.find_building(0)->id, 0);
    EXPECT_EQ(site.find_building(297)->id, 297);
    EXPECT_EQ(site.find_building(151), nullptr);
    EXPECT_EQ(site.find_building(300), nullptr);
}

}  // namespace
