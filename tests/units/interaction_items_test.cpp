// A create-item power: its chance, the divine metals and cloths weighed by
// the deity's spheres with the ordinary fallbacks, which list an item kind
// may use, and artifacts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/converters/sphere_converters.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/item_types.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "units/interaction_items.h"
#include "units/syndromes/support/test_interaction.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Runs create_items_for_interaction at (5, 5) on a small floor map and inspects the items it adds
// to the world. The tests fill the raws with made-up inorganics whose flags and spheres decide
// which materials a power may pick, then vary the effect's item type, chance, quantity and flags.
// Only the deity test ties the effect to a registered interaction, because the deity is found
// through that interaction's source figure.
class InteractionItems : public local_map_test {
protected:
    InteractionItems() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
    // The loop ends only because delete_artifact_record takes the record out of world.artifacts.
    ~InteractionItems() override
    {
        while (!world.artifacts.empty()) delete_artifact_record(world.artifacts.back());
    }
    // An inorganic with the material flags (and DIVINE or SPECIAL when asked).
    static int32_t add_inorganic(const std::string &token, std::vector<int32_t> material_flags,
                                 std::vector<int32_t> inorganic_flags, std::vector<int16_t> spheres = {})
    {
        auto *in = new inorganic_rawst();
        in->token = token;
        for (int32_t f : material_flags) in->material.flags.set_flag(f);
        for (int32_t f : inorganic_flags) in->flags.set_flag(f);
        in->material.sphere = spheres;
        world.raws.inorganics.inorganics.push_back(in);
        // The index of the entry just appended, which is what get_mat_index returns for an item
        // made of it.
        return int32_t(world.raws.inorganics.inorganics.size() - 1);
    }
    // The items lying at (5, 5) made by the call.
    std::vector<itemst *> made_by(const interaction_effect_create_itemst &effect)
    {
        // New items are appended to the world's list, so everything past the old size was made by
        // this call.
        const size_t before = world.items.all_items.size();
        create_items_for_interaction(world, effect, 5, 5, 0);
        return {world.items.all_items.begin() + std::ptrdiff_t(before), world.items.all_items.end()};
    }
};

interaction_effect_create_itemst figurine_effect()
{
    interaction_effect_create_itemst e;
    e.item_type = ITEM_TYPE_FIGURINE;
    // Quality is drawn from 2 to 3, a range the artifact test deliberately sees exceeded.
    e.quality_min = 2;
    e.quality_max = 3;
    return e;
}

}  // namespace

TEST_F(InteractionItems, TheChanceDecidesAndTheItemsLieWhereThePowerWasUsed)
{
    const int32_t gold = add_inorganic("GOLDLIGHT", {MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_ITEMS_HARD}, {INORGANIC_DIVINE});
    interaction_effect_create_itemst e = figurine_effect();
    // Chance 0 must make nothing even though a fitting divine metal exists, so the empty result
    // comes from the chance alone.
    e.chance = 0;
    EXPECT_TRUE(made_by(e).empty());
    e.chance = 100;
    e.quantity = 2;
    const std::vector<itemst *> items = made_by(e);
    ASSERT_EQ(items.size(), 2u);
    for (itemst *item : items) {
        EXPECT_EQ(item->get_type(), ITEM_TYPE_FIGURINE);
        // Material type 0 goes with an index into the inorganics, so both have to match for the
        // item to be of this metal.
        EXPECT_EQ(item->get_mat_type(), 0);
        EXPECT_EQ(item->get_mat_index(), gold);
        EXPECT_GE(item->get_quality(), 2);
        EXPECT_LE(item->get_quality(), 3);
        int16_t x, y, z;
        item->get_map_position(x, y, z);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 5);
    }
}

TEST_F(InteractionItems, ABagTakesOnlyClothAndFoodNeedsItsKind)
{
    add_inorganic("GOLDLIGHT", {MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_ITEMS_HARD}, {INORGANIC_DIVINE});
    interaction_effect_create_itemst bag;
    bag.item_type = ITEM_TYPE_BAG;
    EXPECT_TRUE(made_by(bag).empty()) << "metals there are, but a bag is never metal";
    // The bag effect is unchanged and silk is the only thing added, so it is the silk that makes
    // the bag possible.
    const int32_t silk = add_inorganic("SUNSILK", {MATERIAL_FLAG_SILK}, {INORGANIC_DIVINE});
    const std::vector<itemst *> bags = made_by(bag);
    ASSERT_EQ(bags.size(), 1u);
    EXPECT_EQ(bags[0]->get_mat_index(), silk);

    // Metal and silk are both at hand here, but the effect names no kind of food, and so nothing
    // is made.
    interaction_effect_create_itemst food;
    food.item_type = ITEM_TYPE_FOOD;
    EXPECT_TRUE(made_by(food).empty());
}

TEST_F(InteractionItems, ADeityHostileToEveryDivineMetalStillGetsAnOrdinaryOne)
{
    std::vector<int16_t> enemies;
    int16_t sphere = 0;
    for (; sphere < 130 && enemies.empty(); ++sphere) get_sphere_enemies(sphere, enemies);
    // The loop steps sphere once more before it sees that enemies were found, so this goes back to
    // the sphere that has them. If sphere 0 has enemies, the loop leaves with 1 and this restores
    // 0.
    --sphere;
    ASSERT_FALSE(enemies.empty());
    // The one divine metal belongs to a sphere hostile to the god's only sphere, which rules it
    // out. IRONISH lacks the divine flag and can be reached only as the ordinary fallback.
    add_inorganic("GOLDLIGHT", {MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_ITEMS_HARD}, {INORGANIC_DIVINE}, {enemies[0]});
    const int32_t iron = add_inorganic("IRONISH", {MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_ITEMS_HARD}, {});
    history_figurest *god = add_figure(70, "Urist");
    god->spheres = {sphere};
    auto *effect = new interaction_effect_create_itemst();
    *effect = figurine_effect();
    test_interaction power({}, {effect});
    // The effect leads to its interaction by id, and the interaction names figure 70 as its
    // source. Without both links the god's spheres would play no part in the choice.
    power.def().source_hfid = 70;
    effect->interaction_id = power.index;
    const std::vector<itemst *> items = made_by(*effect);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->get_mat_index(), iron);
}

TEST_F(InteractionItems, AnArtifactPowerNamesAndBindsWhatItMakes)
{
    add_inorganic("GOLDLIGHT", {MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_ITEMS_HARD}, {INORGANIC_DIVINE});
    interaction_effect_create_itemst e = figurine_effect();
    e.create_flags = INTERACTION_CREATE_ITEM_ARTIFACT;
    const std::vector<itemst *> items = made_by(e);
    ASSERT_EQ(items.size(), 1u);
    // An artifact gets quality 5 whatever the effect's range says; figurine_effect allows 3 at
    // most.
    EXPECT_EQ(items[0]->get_quality(), 5);
    EXPECT_TRUE(items[0]->flags & ITEM_FLAG_ARTIFACT);
    ASSERT_EQ(world.artifacts.size(), 1u);
    // The binding runs both ways: the item carries the artifact flag and the record points back at
    // the item.
    EXPECT_EQ(world.artifacts[0]->item, items[0]);
}
