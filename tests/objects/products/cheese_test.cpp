// Cheese: inputs pooled by the cheese their material names, packed by five;
// an input that names no cheese stays.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/products/cheese.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

class Cheese : public local_map_test {
protected:
    Cheese()
    {
        make_map(1, 1, 1, 254);
        // Built-in materials 15 and 16 stand for two milks, 17 for a milk
        // without a cheese; 15 and 16 name cheeses 30/0 and 31/0.
        for (int16_t type : {15, 16, 17}) add_builtin(type, 60001, 60001);
        name_cheese(15, 30);
        name_cheese(16, 31);
    }
    ~Cheese() override { world.job_handler.clear(); }
    static void name_cheese(int16_t milk, int16_t cheese)
    {
        materialst *m = world.raws.material_registry.builtin_materials[milk];
        m->reaction_product_class = {"CHEESE_MAT", "OTHER"};
        m->reaction_product_mat_type = {cheese, 5};
        m->reaction_product_mat_index = {0, 0};
    }
    static actual_item_for_test *milk(int16_t mat_type, int32_t stack)
    {
        auto *item = new actual_item_for_test(ITEM_TYPE_LIQUID_MISC);
        item->mat_type = mat_type;
        item->mat_index = 0;
        item->stack_size = stack;
        item->move_to_ground(2, 2, 0);
        return item;
    }
    // The stacks of the cheeses in the building, in order, of the material.
    static std::vector<int32_t> cheeses(const buildingst &b, int16_t mat_type)
    {
        std::vector<int32_t> out;
        for (const building_itemst *held : b.contained_items)
            if (held->item->get_type() == ITEM_TYPE_CHEESE && held->item->get_mat_type() == mat_type)
                out.push_back(held->item->get_stack_size());
        return out;
    }
    std::vector<int32_t> make_from(std::initializer_list<std::pair<int16_t, int32_t>> milks, int16_t cheese_mat)
    {
        auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        jobst *job = new_job();
        for (auto [mat, stack] : milks) job->add_item(milk(mat, stack), 1, 0, -1);
        complete_make_cheese(*job, shop);
        return cheeses(*shop, cheese_mat);
    }
};

TEST_F(Cheese, MilkIsPooledAndPackedByFive)
{
    EXPECT_EQ(make_from({{15, 3}, {15, 4}}, 30), (std::vector<int32_t>{5, 2}));
    EXPECT_EQ(make_from({{15, 10}}, 30), (std::vector<int32_t>{5, 5}));
    EXPECT_EQ(make_from({{15, 11}}, 30), (std::vector<int32_t>{5, 5, 1}));
    // Two milks naming different cheeses stay apart.
    EXPECT_EQ(make_from({{15, 2}, {16, 2}}, 31), (std::vector<int32_t>{2}));
}

TEST_F(Cheese, MilkWithoutACheeseIsNeitherUsedNorDestroyed)
{
    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    jobst *job = new_job();
    auto *plain = milk(17, 4);
    job->add_item(plain, 1, 0, -1);
    complete_make_cheese(*job, shop);
    EXPECT_TRUE(shop->contained_items.empty());
    EXPECT_FALSE(world.items.pending_deletion.count(plain));

    // Milk in a bucket is taken through the bucket.
    auto *bucket = new actual_item_for_test(ITEM_TYPE_BUCKET);
    bucket->move_to_ground(2, 2, 0);
    bucket->put_in(*milk(15, 3));
    jobst *from_bucket = new_job();
    from_bucket->add_item(bucket, 1, 0, -1);
    complete_make_cheese(*from_bucket, shop);
    EXPECT_EQ(cheeses(*shop, 30), (std::vector<int32_t>{3}));
    EXPECT_FALSE(world.items.pending_deletion.count(bucket));
}

}  // namespace
