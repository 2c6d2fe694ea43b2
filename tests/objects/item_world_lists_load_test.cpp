// The world's item lists through a save: the saved lists come back against
// the items read, and the category lists are rebuilt from the play list.

#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/item_kinds.h"
#include "objects/item_world_lists.h"
#include "objects/job_item.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

TEST(WorldItemListsLoad, PlayItemsComeBackAndTheCategoriesAreRebuilt)
{
    const int32_t saved_id = next_item_global_id;
    scratch_folder dir;
    auto *meat = new item_meatst(false), *gone = new item_meatst(false);
    auto *bar = new item_barst(false);
    for (itemst *item : {static_cast<itemst *>(meat), static_cast<itemst *>(gone), static_cast<itemst *>(bar)})
        item->add_to_world_lists(true);
    bar->toggle_melt_designation();
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("lists.dat"), false));
        write_world_item_lists(f);
        ASSERT_TRUE(f.close());
    }
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
    delete gone;  // its id no longer names an item: skipped on reading
    {
        compressed_filest in;
        ASSERT_TRUE(in.open(dir.file("lists.dat"), true));
        ASSERT_TRUE(read_world_item_lists(in));
    }
    EXPECT_EQ(world.items.play_items, (std::vector<itemst *>{meat, bar}));
    EXPECT_EQ(*world.items.list(WORLD_ITEM_LIST_MELT), (std::vector<itemst *>{bar}));
    EXPECT_TRUE(world.items.list(item_type_list_number(ITEM_TYPE_MEAT))->empty());
    rebuild_world_item_lists();
    EXPECT_EQ(*world.items.list(item_type_list_number(ITEM_TYPE_MEAT)), (std::vector<itemst *>{meat}));
    EXPECT_EQ(*world.items.list(item_type_list_number(ITEM_TYPE_BAR)), (std::vector<itemst *>{bar}));
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n) world.items.list(n)->clear();
    delete meat;
    delete bar;
    next_item_global_id = saved_id;
}

}  // namespace
