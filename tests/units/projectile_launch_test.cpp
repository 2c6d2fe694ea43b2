// A launching trap: the items and units on its tile take to the air, a loose
// stone bouncing, a strong throw far higher than a weak one.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/projectile.h"
#include "world/world.h"

namespace {

// Sets off a launch from one tile and looks at the projectiles that appear in the world's list. A
// rock laid on the tile or a unit standing there should come back as a free flying projectile,
// with its upward speed depending on the strength of the throw. Random draws come from a fixed
// seed pushed for the test and popped afterwards, and the rock is taken out of the world's item
// list before it is destroyed.
class projectile_launch : public unit_action_map {
protected:
    projectile_launch() { push_random_seed(119); }
    ~projectile_launch() override
    {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        std::erase(world.items.play_items, &rock);
        pop_random_generator();
    }
    void lay_rock(int16_t x, int16_t y)
    {
        rock.pos = {x, y, 0};
        rock.flags |= ITEM_FLAG_ON_GROUND;
        world.items.play_items.push_back(&rock);
    }
    // Walks the list from behind its head node and returns the first projectile of type T, or null
    // if there is none.
    template <class T> static T *first_of_kind()
    {
        for (proj_list_linkst *n = world.proj_list.next; n; n = n->next)
            if (auto *p = dynamic_cast<T *>(n->projectile)) return p;
        return nullptr;
    }
    item_rockst rock{true};
};

TEST_F(projectile_launch, ALooseStoneBouncesUpwardsByTheStrengthOfTheThrow)
{
    for (bool strong : {false, true}) {
        while (world.proj_list.next) delete_projectile(world.proj_list.next->projectile);
        // The second round lays the same rock again, so its old list entry and its links to the
        // first projectile must go, or it would be listed twice.
        std::erase(world.items.play_items, &rock);
        rock.general_refs.clear();
        lay_rock(5, 5);
        launch_from_tile(5, 5, 0, strong, 4, 6, 4, 6);
        auto *p = first_of_kind<proj_itemst>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->item, &rock);
        EXPECT_TRUE(p->flags & PROJ_FLAG_FREE_FLIGHT);
        EXPECT_TRUE(p->flags & PROJ_FLAG_BOUNCING) << "no vehicle";
        EXPECT_TRUE(p->flags & PROJ_FLAG_LOOSE_ITEM);
        // The two ranges do not overlap, so the slowest strong throw still rises faster than the
        // quickest weak one.
        if (strong) {
            EXPECT_GE(p->speed[2], 50000);
            EXPECT_LE(p->speed[2], 150000);
        } else {
            EXPECT_GE(p->speed[2], 10000);
            EXPECT_LE(p->speed[2], 20000);
        }
        EXPECT_GE(p->accuracy, 0);
        EXPECT_LE(p->accuracy, 10);
    }
}

TEST_F(projectile_launch, AUnitOnTheTileFliesAndOneBesideItStays)
{
    unitst &on = make_unit(1, 5, 5);
    unitst &beside = make_unit(2, 6, 5);
    launch_from_tile(5, 5, 0, false, 4, 6, 4, 6);
    auto *p = first_of_kind<proj_unitst>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->unit, &on);
    EXPECT_TRUE(on.flags1 & UNIT_FLAGS1_PROJECTILE);
    EXPECT_FALSE(occupancy(5, 5, 0) & 0x8) << "off its tile";
    EXPECT_GE(p->speed[2], 10000);
    EXPECT_FALSE(beside.flags1 & UNIT_FLAGS1_PROJECTILE);
}

}  // namespace
