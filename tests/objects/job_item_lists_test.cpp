// The world item lists that item requirements and item searches name hold
// the items they are meant to find.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "defs/item_types.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_requirements.h"
#include "objects/support/item_links.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

struct job_item_lists_test : ::testing::Test {
    int32_t saved_id = next_item_global_id;
    std::vector<std::unique_ptr<itemst>> items;

    job_item_lists_test() { clear_lists(); }
    ~job_item_lists_test() override
    {
        clear_lists();
        items.clear();
        next_item_global_id = saved_id;
    }
    static void clear_lists()
    {
        for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
    }
    // A new item of the type filed in its world lists, lying at (x, 0, 0).
    itemst &filed(int16_t type, int16_t x = 0)
    {
        itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
        items.emplace_back(item);
        item->pos = {x, 0, 0};
        item->flags |= ITEM_FLAG_ON_GROUND;
        item->add_to_world_lists(true);
        return *item;
    }
    static bool listed(int32_t list, const itemst &item)
    {
        const std::vector<itemst *> &l = *world.items.list(list);
        return std::find(l.begin(), l.end(), &item) != l.end();
    }
};

TEST_F(job_item_lists_test, RequirementListsHoldTheItemsTheyAskFor)
{
    const struct {
        int32_t list;
        int16_t type;
    } cases[] = {
        {ITEM_LIST_BODY_COMPONENTS, ITEM_TYPE_CORPSE},      {ITEM_LIST_BODY_COMPONENTS, ITEM_TYPE_CORPSEPIECE},
        {ITEM_LIST_BODY_COMPONENTS, ITEM_TYPE_VERMIN},      {ITEM_LIST_BODY_COMPONENTS, ITEM_TYPE_CAGE},
        {ITEM_LIST_BODY_COMPONENTS, ITEM_TYPE_ANIMALTRAP},  {ITEM_LIST_FOOD_STORAGE, ITEM_TYPE_BARREL},
        {ITEM_LIST_FOOD_STORAGE, ITEM_TYPE_TOOL},           {ITEM_LIST_CONTAINERS, ITEM_TYPE_BIN},
        {ITEM_LIST_CONTAINERS, ITEM_TYPE_BAG},              {ITEM_LIST_CONTAINERS, ITEM_TYPE_BARREL},
        {ITEM_LIST_CONTAINERS, ITEM_TYPE_FLASK},            {ITEM_LIST_CONTAINERS, ITEM_TYPE_CABINET},
    };
    for (const auto &c : cases) {
        const itemst &item = filed(c.type);
        EXPECT_TRUE(listed(c.list, item)) << "type " << c.type << " list " << c.list;
    }
    // What the lists must not offer: a boulder needs no container, a helm
    // holds no food.
    EXPECT_FALSE(listed(ITEM_LIST_CONTAINERS, filed(ITEM_TYPE_HELM)));
    EXPECT_FALSE(listed(ITEM_LIST_FOOD_STORAGE, filed(ITEM_TYPE_GLOVES)));
    EXPECT_FALSE(listed(ITEM_LIST_BODY_COMPONENTS, filed(ITEM_TYPE_BOULDER)));
}

TEST_F(job_item_lists_test, CollectingWebsSearchesTheThreadThatLies)
{
    itemst &web = filed(ITEM_TYPE_THREAD);
    std::vector<job_item_requirementst *> list;
    job_fieldsst a;
    a.job_type = 14;
    a.mat_type = 0;
    make_job_item_requirements(list, a);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(listed(list[0]->item_list, web));
    for (job_item_requirementst *r : list) delete r;
}

// Food in a barrel and seeds in a bag are found through their holders; the
// loose-item pass never looks inside either.
TEST_F(job_item_lists_test, FoodInABarrelAndSeedsInABagAreFound)
{
    const struct {
        int16_t holder, inner;
    } cases[] = {{ITEM_TYPE_BARREL, ITEM_TYPE_MEAT}, {ITEM_TYPE_BAG, ITEM_TYPE_SEEDS}};
    for (const auto &c : cases) {
        itemst &holder = filed(c.holder, 3);
        itemst &inner = filed(c.inner, 3);
        inner.flags &= ~ITEM_FLAG_ON_GROUND;
        put_item_in(holder, inner);
        item_match_criteriast criteria;
        criteria.item_type = c.inner;
        criteria.candidates = item_type_list_number(c.inner);
        EXPECT_EQ(find_nearest_item(criteria), &inner) << "in type " << c.holder;
        // Once taken out of play the holder offers nothing.
        holder.flags |= ITEM_FLAG_REMOVED;
        EXPECT_EQ(find_nearest_item(criteria), nullptr) << "in type " << c.holder;
    }
}

}  // namespace
