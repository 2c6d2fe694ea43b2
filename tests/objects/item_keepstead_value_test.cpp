// The keepstead's price factors from stock and demand, the standing of the
// appraiser, and the keepstead value of items.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/item_keepstead_value.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

TEST(KeepsteadPrices, FactorsFollowStockAndDemand)
{
    struct casest {
        int32_t stock, demand, factor;
    };
    const casest cases[] = {{0, 0, 512}, {30, 10, 155}, {200, 0, 80}, {1000, 0, 64},
                            {2, 10, 256}, {13, 0, 128}, {22, 0, 124}, {1, 0, 256}};
    for (const casest &c : cases)
        EXPECT_EQ(price_factor_from_supply(c.stock, c.demand), c.factor) << c.stock << "/" << c.demand;
}

int32_t precedence_by_id(const unitst &unit) { return unit.id; }

TEST(KeepsteadPrices, ALowerFigureOnlyPushesFurtherFromNeutral)
{
    set_position_precedence_source(precedence_by_id);
    unitst noble, commoner;
    noble.id = 10;
    commoner.id = 50;
    // The lower-ranked figure (larger precedence) overrides a noble's price.
    int32_t price = 150;
    unitst *setter = &noble;
    price_from_supply(price, 0, 0, setter, &commoner);
    EXPECT_EQ(price, 512);
    EXPECT_EQ(setter, &commoner);
    // A higher-ranked appraiser moves a commoner's 150 only further up.
    price = 150;
    setter = &commoner;
    price_from_supply(price, 13, 0, setter, &noble);  // 128
    EXPECT_EQ(price, 150);
    EXPECT_EQ(setter, &commoner);
    price_from_supply(price, 2, 0, setter, &noble);  // 200
    EXPECT_EQ(price, 200);
    EXPECT_EQ(setter, &commoner);
    set_position_precedence_source(nullptr);
}

TEST(KeepsteadPrices, ResetAndForget)
{
    plotinfost &p = plotinfo;
    const auto saved = p.price_factors[0];
    p.price_factors[0] = {300, 40};
    reset_keepstead_prices(p);
    EXPECT_EQ(p.price_factors[0], (std::vector<int32_t>{128, 128}));
    unitst u;
    p.price_setters[0][1] = &u;
    forget_price_setter(p, u);
    EXPECT_EQ(p.price_setters[0][1], nullptr);
    p.price_factors[0] = saved;
    for (auto &setters : p.price_setters) setters.clear();
}

TEST(KeepsteadPrices, QualityAndCoins)
{
    item_ringst ring(true);
    ring.mat_type = -1;
    const int32_t plain = get_keepstead_value(ring, 1, false);
    ring.quality = 5;
    EXPECT_EQ(get_keepstead_value(ring, 1, false), plain * 12);
    ring.quality = 0;
    EXPECT_EQ(get_keepstead_value(ring, 1, true), plain * 11 / 10 + 1);
}

// A keepstead of three rings (one out of play), a forbidden crown and two
// pets, whose one citizen likes rings and crowns.
class KeepsteadAppraisal : public ::testing::Test {
protected:
    item_ringst rings[3] = {item_ringst(false), item_ringst(false), item_ringst(false)};
    item_crownst crown{false};
    item_petst pets[2] = {item_petst(false), item_petst(false)};
    unitst citizen, appraiser;
    unit_soulst soul;
    unit_preference likes[3];
    decltype(gamemode) saved_mode = gamemode;

    void SetUp() override
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.civ_id = 7;
        plotinfo.price_factors[0].assign(113, 128);
        plotinfo.price_factors[31].assign(10, 128);
        reset_keepstead_prices(plotinfo);
        for (item_ringst &ring : rings) world.items.play_items.push_back(&ring);
        rings[2].flags |= ITEM_FLAG_REMOVED;
        crown.flags |= ITEM_FLAG_FORBID;
        world.items.play_items.push_back(&crown);
        for (item_petst &pet : pets) {
            pet.race = 4;
            world.items.critters.push_back(&pet);
        }
        likes[0].type = UNIT_PREFERENCE_ITEM;
        likes[0].ids[0] = ITEM_TYPE_RING;
        likes[1].type = UNIT_PREFERENCE_ITEM;
        likes[1].ids[0] = ITEM_TYPE_CROWN;
        likes[2].type = UNIT_PREFERENCE_CREATURE;
        likes[2].ids[0] = 4;
        likes[2].flags = 0;  // not an active like
        for (unit_preference &like : likes) {
            if (&like != &likes[2]) like.flags = 1;
            soul.preferences.push_back(&like);
        }
        citizen.civ_id = 7;
        citizen.current_soul = &soul;
        world.units_active.push_back(&citizen);
    }
    void TearDown() override
    {
        soul.preferences.clear();
        citizen.current_soul = nullptr;
        world.units_active.clear();
        world.items.play_items.clear();
        world.items.critters.clear();
        for (int32_t k = 0; k < PRICE_LIST_COUNT; ++k) {
            plotinfo.price_factors[k].clear();
            plotinfo.price_setters[k].clear();
        }
        plotinfo.civ_id = -1;
        plotinfo.economy_active = 0;
        gamemode = saved_mode;
    }
};

TEST_F(KeepsteadAppraisal, StockAndDemandSetEveryFactor)
{
    appraise_keepstead_prices(&appraiser);
    const std::vector<int32_t> &types = plotinfo.price_factors[0];
    EXPECT_EQ(types[ITEM_TYPE_RING], 200);   // two in play, one liking: 2 / 0 -> c = 2
    EXPECT_EQ(types[ITEM_TYPE_CROWN], 512);  // a forbidden crown is not the keepstead's goods
    EXPECT_EQ(types[ITEM_TYPE_BARREL], 512);
    EXPECT_EQ(plotinfo.price_factors[31][4], 200);  // two pets; the inactive like counts for nothing
    EXPECT_EQ(plotinfo.price_factors[31][3], 512);
    EXPECT_EQ(plotinfo.price_setters[0][ITEM_TYPE_RING], &appraiser);
    EXPECT_EQ(plotinfo.price_setters[31][0], &appraiser);
}

TEST_F(KeepsteadAppraisal, TheFactorsCountOnlyWhileThePriceListsAreKept)
{
    plotinfo.price_factors[0][ITEM_TYPE_RING] = 256;
    const int32_t off = get_keepstead_value(rings[0], 1, false);
    ASSERT_GT(off, 0);
    plotinfo.economy_active = 1;
    EXPECT_EQ(get_keepstead_value(rings[0], 1, false), off * 2);
    // No civilisation to draw an appraiser from: nothing is appraised.
    plotinfo.civ_id = -1;
    EXPECT_FALSE(run_keepstead_appraisal());
    EXPECT_EQ(plotinfo.price_factors[0][ITEM_TYPE_RING], 256);
}

// A plant whose one material is a wood and a stockpiled plant: first in the
// world's wood list and in its list of plants kept in stockpiles.
class KeepsteadMaterialPrices : public KeepsteadAppraisal {
protected:
    plant_rawst *plant = new plant_rawst;
    int32_t plant_index = (int32_t)world.raws.plants.plants.size();
    unit_preference wood_like;

    void SetUp() override
    {
        KeepsteadAppraisal::SetUp();
        auto *material = new materialst;
        material->base_value = 10;
        material->use_list_position[22] = 0;
        material->use_list_position[4] = 0;
        plant->materials.push_back(material);
        world.raws.plants.plants.push_back(plant);
        plotinfo.price_factors[8].assign(1, 128);
        plotinfo.price_factors[23].assign(1, 128);
        reset_keepstead_prices(plotinfo);
        for (int i = 0; i < 2; ++i) {
            rings[i].mat_type = 419;
            rings[i].mat_index = plant_index;
        }
        wood_like.type = UNIT_PREFERENCE_MATERIAL;
        wood_like.ids[2] = 419;
        wood_like.ids[3] = plant_index;
        wood_like.flags = 1;
        soul.preferences.push_back(&wood_like);
    }
    void TearDown() override
    {
        world.raws.plants.plants.pop_back();
        delete plant;
        KeepsteadAppraisal::TearDown();
    }
};

TEST_F(KeepsteadMaterialPrices, CraftsInAMaterialAreCountedAndPricedByIt)
{
    appraise_keepstead_prices(&appraiser);
    // Two wooden rings in play and one liking for the wood: c = 2.
    EXPECT_EQ(plotinfo.price_factors[8][0], 200);
    EXPECT_EQ(plotinfo.price_setters[8][0], &appraiser);

    reset_keepstead_prices(plotinfo);
    plotinfo.economy_active = 1;
    const int32_t neutral = get_keepstead_value(rings[0], 1, false);
    plotinfo.price_factors[8][0] = 256;
    EXPECT_EQ(get_keepstead_value(rings[0], 1, false), neutral * 2);
    // A ring of a material in no craft list keeps its price.
    item_ringst stone(true);
    stone.mat_type = 0;
    stone.mat_index = -1;
    const int32_t plain = get_keepstead_value(stone, 1, false);
    plotinfo.price_factors[8][0] = 128;
    EXPECT_EQ(get_keepstead_value(stone, 1, false), plain);
}

TEST_F(KeepsteadMaterialPrices, FoodAndAMealsIngredientsFollowTheirFoodList)
{
    plotinfo.economy_active = 1;
    item_plantst herb(true);
    herb.mat_type = 419;
    herb.mat_index = plant_index;
    herb.stack_size = 1;
    item_foodst meal(true);
    auto *ingredient = new item_food_ingredientst;
    ingredient->item_type = ITEM_TYPE_PLANT;
    ingredient->mat_type = 419;
    ingredient->mat_index = plant_index;
    meal.ingredients.push_back(ingredient);
    const int32_t herb_neutral = get_keepstead_value(herb, 1, false);
    const int32_t meal_neutral = get_keepstead_value(meal, 1, false);
    plotinfo.price_factors[23][0] = 64;
    EXPECT_EQ(get_keepstead_value(herb, 1, false), std::max(1, herb_neutral / 2));
    // The meal's own base of 1 stays; its ingredient of 20 falls to 10.
    EXPECT_EQ(meal_neutral, 21);
    EXPECT_EQ(get_keepstead_value(meal, 1, false), 11);
    // With the price lists off the factor counts for nothing.
    plotinfo.economy_active = 0;
    EXPECT_EQ(get_keepstead_value(meal, 1, false), 21);
}

}  // namespace
