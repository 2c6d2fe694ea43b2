// Containers for creatures and goods: what cages, bags and barrels hold, the
// container an item is packed in, cooking and releasing units.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"

namespace {

// Checks that cages and barrels answer questions about milking, petting and cooking from the goods
// linked into them, and that a bag's release of units depends on what it lies in. The fixture
// supplies one creature with a single milkable, pet caste and two builtin materials, and race
// carries the creature's index to the tests. Each test links items with put_item_in before asking
// the container.
class ItemContainers : public local_map_test {
protected:
    ItemContainers()
    {
        auto *creature = new creature_rawst();
        auto *caste = new caste_rawst();
        caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        caste->caste_flags.set_flag(CASTE_RAW_FLAG_MILKABLE);
        caste->caste_flags.set_flag(CASTE_RAW_FLAG_PET);
        creature->caste.push_back(caste);
        // Read before the push, so the index is the slot the new creature is about to take.
        race = (int16_t)world.raws.creatures.creatures.size();
        world.raws.creatures.creatures.push_back(creature);
        materialst *lye = add_builtin(11, 60001, 60001);
        lye->flags.set_flag(MATERIAL_FLAG_EDIBLE_COOKED);
        materialst *milk = add_builtin(1, 60001, 60001);
        milk->reaction_product_class = {"CHEESE_MAT"};
        milk->reaction_product_mat_type = {1};
        milk->reaction_product_mat_index = {-1};
        milk->extract_storage_item = ITEM_TYPE_FLASK;
    }
    ~ItemContainers() override
    {
        // The creature comes off the end of the list, so a test that adds creatures of its own has
        // to remove them before teardown.
        delete world.raws.creatures.creatures.back();
        world.raws.creatures.creatures.pop_back();
    }
    int16_t race = -1;
};

TEST_F(ItemContainers, CagesAnswerForTheCreaturesInside)
{
    auto *cage = new item_cagest(false);
    auto *goat = new item_verminst(false);
    goat->race = race;
    goat->caste = 0;
    EXPECT_FALSE(cage->is_milkable(true, false));
    put_item_in(*cage, *goat);
    EXPECT_TRUE(goat->is_milkable(false, false));
    // The first argument sends the question on to the contents: with true the goat makes the cage
    // milkable, with false the cage answers for itself alone.
    EXPECT_TRUE(cage->is_milkable(true, false));
    EXPECT_FALSE(cage->is_milkable(false, false));
    EXPECT_TRUE(cage->is_pettable());
    goat->milk_timer = 5;
    EXPECT_FALSE(cage->is_milkable(true, false));
    // The timer goes back to 0 so that the forbid flag is the one thing left that can turn the
    // next answer to false.
    goat->milk_timer = 0;
    cage->flags |= ITEM_FLAG_FORBID;
    EXPECT_FALSE(cage->is_milkable(true, false));
    EXPECT_FALSE(cage->is_extract_vermin());
}

TEST_F(ItemContainers, BarrelsOfLyeAndMilk)
{
    auto *barrel = new item_barrelst(false);
    auto *lye = new item_liquid_miscst(false);
    lye->mat_type = 11;
    EXPECT_TRUE(barrel->is_food_storage());
    EXPECT_FALSE(barrel->has_lye());
    put_item_in(*barrel, *lye);
    EXPECT_TRUE(barrel->has_lye());
    EXPECT_FALSE(barrel->has_cheese_milk());
    auto *milk = new item_liquid_miscst(false);
    milk->mat_type = 1;
    put_item_in(*barrel, *milk);
    EXPECT_TRUE(barrel->has_cheese_milk());
    // Only the lye's material has the edible-cooked flag, so one such content is enough here even
    // with unflagged milk beside it.
    EXPECT_TRUE(barrel->is_cookable(true, false, false));
    EXPECT_FALSE(barrel->is_cookable(true, false, true));
    EXPECT_FALSE(barrel->is_cookable(false, false, false));

    int16_t type;
    int32_t category;
    // Both outputs start uninitialised and must be written by the call. Milk names a flask as its
    // storage item and gets it, while lye names none and falls back to the barrel.
    milk->get_container_kind(type, category);
    EXPECT_EQ(type, ITEM_TYPE_FLASK);
    EXPECT_EQ(category, 7);
    lye->get_container_kind(type, category);
    EXPECT_EQ(type, ITEM_TYPE_BARREL);
    EXPECT_EQ(category, 8);
    item_seedsst seeds(true);
    seeds.get_container_kind(type, category);
    EXPECT_EQ(type, ITEM_TYPE_BAG);
    item_rockst rock(true);
    rock.get_container_kind(type, category);
    EXPECT_EQ(type, -1);
}

TEST_F(ItemContainers, UnitsAreLetOutUnlessCagedOrHeld)
{
    itemst *bag = new item_bagst(false);
    itemst *box = new item_boxst(false);
    EXPECT_TRUE(bag->releases_contained_units());
    put_item_in(*box, *bag);
    EXPECT_TRUE(bag->releases_contained_units());
    auto *cage = new item_cagest(false);
    EXPECT_FALSE(cage->releases_contained_units());
    // The bag itself is unchanged; its answer flips because the box around it has been removed.
    box->flags |= ITEM_FLAG_REMOVED;
    EXPECT_FALSE(bag->releases_contained_units());
}

}  // namespace
