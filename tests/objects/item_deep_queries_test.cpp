// Items held at any depth: through containers and through carrying units.

#include <gtest/gtest.h>

#include "defs/inorganic_raw.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item_deep_queries.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Checks that containment is worked out by climbing from an item through its general refs, and
// that the same refs rebuild a unit's item lists. The constructor registers five items and a
// prisoner in the global world, then links two chains: gem to bag to chest, and sword to prisoner
// to cage. The tests ask about those chains from above, add owner and trade refs, or set a
// material to test melting. The world vectors hold plain pointers to fixture members, so the
// destructor empties them before those members die.
struct item_deep_queries : ::testing::Test {
    item_boxst chest{true}, bag{true}, cage{true};
    item_smallgemst gem{true};
    item_weaponst sword{true};
    unitst prisoner;

    item_deep_queries()
    {
        // Ids follow the list order: chest 90, bag 91, cage 92, gem 93, sword 94.
        int32_t id = 90;
        for (itemst *item : {static_cast<itemst *>(&chest), static_cast<itemst *>(&bag), static_cast<itemst *>(&cage),
                             static_cast<itemst *>(&gem), static_cast<itemst *>(&sword)}) {
            item->id = id++;
            world.items.all_items.push_back(item);
        }
        prisoner.id = 5;
        world.units_all = {&prisoner};
        gem.add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, bag.id);
        bag.add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, chest.id);
        sword.add_general_ref(GENERAL_REF_UNIT_HOLDER, prisoner.id);
        // The unit's ref is built and given its id by hand, then pushed onto its general_refs.
        general_refst *in_cage = make_general_ref(GENERAL_REF_CONTAINED_IN_ITEM);
        in_cage->set_id(cage.id);
        prisoner.general_refs.push_back(in_cage);
    }
    ~item_deep_queries() override
    {
        world.items.all_items.clear();
        world.units_all.clear();
    }
};

TEST_F(item_deep_queries, ContainersAndCarriersAreFollowedUpward)
{
    EXPECT_TRUE(item_contains_item_deep(chest, gem));
    EXPECT_TRUE(item_contains_item_deep(bag, gem));
    // Containment runs one way: the gem does not hold the bag that holds it.
    EXPECT_FALSE(item_contains_item_deep(gem, bag));
    EXPECT_FALSE(item_contains_item_deep(cage, gem));
    // A sword carried by a creature in a cage is in the cage.
    EXPECT_TRUE(item_contains_item_deep(cage, sword));
    EXPECT_FALSE(item_contains_item_deep(chest, sword));
    EXPECT_TRUE(item_contains_unit_deep(cage, prisoner));
    EXPECT_FALSE(item_contains_unit_deep(chest, prisoner));
}

TEST_F(item_deep_queries, OwnersAndTradeBringersListTheirItemsAgain)
{
    sword.add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, prisoner.id);
    gem.add_general_ref(GENERAL_REF_UNIT_TRADEBRINGER, prisoner.id);
    // The dangling owner id must be passed over, leaving the gem in the traded list alone.
    gem.add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, 999);  // no such unit
    sword.relink_unit_item_lists();
    gem.relink_unit_item_lists();
    EXPECT_EQ(prisoner.owned_item_ids, std::vector<int32_t>{sword.id});
    EXPECT_EQ(prisoner.traded_item_ids, std::vector<int32_t>{gem.id});
}

TEST_F(item_deep_queries, OnlyPlainMetalItemsInPlayMelt)
{
    // Iron takes index 0 and granite index 1; only iron carries the metal flag.
    auto *iron = new inorganic_rawst();
    iron->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
    auto *granite = new inorganic_rawst();
    world.raws.inorganics.inorganics = {iron, granite};
    sword.set_mat_type(0);
    sword.set_mat_index(0);
    EXPECT_TRUE(item_is_meltable(sword));
    sword.flags |= ITEM_FLAG_IN_BUILDING;
    EXPECT_FALSE(item_is_meltable(sword)) << "built into a building";
    sword.flags &= ~ITEM_FLAG_IN_BUILDING;
    sword.set_mat_index(1);
    EXPECT_FALSE(item_is_meltable(sword)) << "stone";
    // The vector is emptied first so that the world never points at freed raws.
    world.raws.inorganics.inorganics.clear();
    delete iron;
    delete granite;
}

}  // namespace
