// Plant byproducts: seeds up to the cap, thread per plant, and the growths a
// processed plant leaves.

#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/building_kinds.h"
#include "objects/item_factory.h"
#include "objects/products/plant_byproducts.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Checks what processing a plant leaves in a building: seeds, thread and growths. The fixture
// registers one plant with only its seed material set and three built-in materials that differ in
// their flags; the tests then set the seed flag, fill the thread slot or add growths to bring
// single products in. Products are read back from the shop, while count_plant_seeds also sees
// seeds elsewhere in the world. The seed cap is a global setting, so the fixture saves it and puts
// it back.
constexpr int16_t EDIBLE = 15, INEDIBLE = 16, STORABLE = 17;

class PlantByproducts : public local_map_test {
protected:
    PlantByproducts()
    {
        make_map(1, 1, 1, 254);
        add_builtin(EDIBLE, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_EDIBLE_RAW);
        add_builtin(INEDIBLE, 60001, 60001);
        add_builtin(STORABLE, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH);
        plant = new plant_rawst();
        plant->flags.resize(PLANT_FLAG_COUNT);
        // -1 marks a slot without a material. Only the seed slot is filled after this loop; the
        // thread slot stays empty until a test sets it.
        for (int32_t slot = 0; slot < PLANT_MAT_SLOT_COUNT; ++slot) {
            plant->material_types[slot] = -1;
            plant->material_indexes[slot] = -1;
        }
        plant->material_types[PLANT_MAT_SEED] = 419;
        plant->material_indexes[PLANT_MAT_SEED] = 0;
        world.raws.plants.plants.push_back(plant);
        shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        saved_cap = d_init.specific_seed_cap;
    }
    ~PlantByproducts() override { d_init.specific_seed_cap = saved_cap; }
    // The item is neither put in the world lists nor on the map; it serves only as the source
    // whose stack size sets the amounts.
    itemst *plant_item(int32_t stack) const
    {
        itemst *p = item_handlerst_create_item(ITEM_TYPE_PLANT, -1, 419, 0, -1, false);
        p->set_stack_size(stack);
        return p;
    }
    void add_growth(int16_t type, int16_t mat)
    {
        auto *g = new plant_growthst();
        g->item_type = type;
        g->mat_type = mat;
        g->mat_index = 0;
        plant->growths.push_back(g);
    }
    // The pointers are borrowed from the shop's links and keep their order.
    std::vector<const itemst *> held(int16_t type) const
    {
        std::vector<const itemst *> out;
        for (const building_itemst *b : shop->contained_items)
            if (b->item->get_type() == type) out.push_back(b->item);
        return out;
    }

    plant_rawst *plant = nullptr;
    buildingst *shop = nullptr;
    int32_t saved_cap = 0;
};

TEST_F(PlantByproducts, SeedsStopAtTheCapAndNeedTheSeedFlag)
{
    make_plant_seeds(0, 10, shop, nullptr, 0, 0, 0);
    EXPECT_TRUE(held(ITEM_TYPE_SEEDS).empty()) << "no SEED flag";
    plant->flags.set_flag(PLANT_SEED);
    d_init.specific_seed_cap = 200;
    // These seeds are in the world but not in the shop, so the cap has to be measured over the
    // world's seeds.
    for (int32_t n = 0; n < 199; ++n) {
        itemst *s = item_handlerst_create_item(ITEM_TYPE_SEEDS, -1, 419, 0, -1, false);
        s->add_to_world_lists(true);
    }
    EXPECT_EQ(count_plant_seeds(0), 199);
    make_plant_seeds(0, 10, shop, nullptr, 0, 0, 0);
    // Ten were asked for, but 199 of 200 are taken, which leaves room for one.
    EXPECT_EQ(held(ITEM_TYPE_SEEDS).size(), 1u);
    // A plant index of -1 names no plant and must make nothing, so the count stays at 200.
    make_plant_seeds(-1, 10, shop, nullptr, 0, 0, 0);
    EXPECT_EQ(count_plant_seeds(0), 200);
}

TEST_F(PlantByproducts, FibrePlantsGiveAThreadEachAndGrowthsTakeTheWholeStack)
{
    plant->material_types[PLANT_MAT_THREAD] = 420;
    plant->material_indexes[PLANT_MAT_THREAD] = 0;
    // The two seed growths differ only in whether their material can be eaten raw, and only the
    // edible one is left. The bar growth has a material with the storage flag but a type that is
    // not handed out, so it gives nothing.
    add_growth(ITEM_TYPE_SEEDS, EDIBLE);
    add_growth(ITEM_TYPE_SEEDS, INEDIBLE);
    add_growth(ITEM_TYPE_PLANT_GROWTH, STORABLE);
    add_growth(ITEM_TYPE_BAR, STORABLE);
    make_plant_thread(*shop, *plant_item(5));
    const auto threads = held(ITEM_TYPE_THREAD);
    // Thread comes as five separate items of one each, whereas a growth comes as one item with the
    // plant's whole stack of 5.
    ASSERT_EQ(threads.size(), 5u);
    for (const itemst *t : threads) EXPECT_EQ(t->get_stack_size(), 1);
    const auto seeds = held(ITEM_TYPE_SEEDS);
    ASSERT_EQ(seeds.size(), 1u) << "only the edible seed growth; the plant has no SEED flag";
    EXPECT_EQ(seeds[0]->get_stack_size(), 5);
    ASSERT_EQ(held(ITEM_TYPE_PLANT_GROWTH).size(), 1u);
    EXPECT_EQ(held(ITEM_TYPE_PLANT_GROWTH)[0]->get_stack_size(), 5);
    EXPECT_TRUE(held(ITEM_TYPE_BAR).empty());
}

}  // namespace
