// A new plant joins the end of the world's list, in no map column yet.
#include <gtest/gtest.h>

#include "world/plant.h"
#include "world/world.h"

TEST(NewPlant, TwoPlantsJoinTheEndInOrder)
{
    const size_t before = world.plants.size();
    plantst *a = new_plant(world);
    plantst *b = new_plant(world);
    ASSERT_EQ(world.plants.size(), before + 2);
    EXPECT_EQ(world.plants[before], a);
    EXPECT_EQ(world.plants[before + 1], b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->pos.x, -30000);
    EXPECT_EQ(a->age, 0);
    EXPECT_EQ(a->site_id, -1);
    EXPECT_EQ(a->site_building_id, -1);
    EXPECT_EQ(a->tree, nullptr);
    EXPECT_TRUE(a->contaminants.empty());
    world.plants.resize(before);
    delete a;
    delete b;
}
