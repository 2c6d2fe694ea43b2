// Clearing and destroying the world's collections: items leave the world one
// by one and are freed together, taking their artifact records with them; the
// destroy after a clear only gives storage back.
#include <gtest/gtest.h>

#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "support/local_map.h"
#include "units/unit_store.h"
#include "world/next_ids.h"

namespace {

struct world_destroy_test : local_map_test {
  world_destroy_test() { unit_pool_clear(); }
  ~world_destroy_test() override { unit_pool_clear(); }

  // A new item in the list of every item, bound to a new artifact record when
  // asked.
  static itemst *add_item(int32_t id, bool artifact)
  {
    auto *item = new itemst_for_test();
    item->id = id;
    world.items.all_items.push_back(item);
    if (artifact) {
      bind_artifact_record(*new artifact_recordst(false), *item);
    }
    return item;
  }
};

}  // namespace

TEST_F(world_destroy_test, ClearingItemsDestroysTheirArtifacts)
{
  next_artifact_global_id = 0;
  add_item(1, false);
  add_item(2, true);
  add_item(3, false);
  artifact_recordst *lone = new artifact_recordst(false);  // bound to no item
  ASSERT_EQ(world.artifacts.size(), 2u);

  world.reset(0);
  EXPECT_TRUE(world.items.all_items.empty());
  EXPECT_TRUE(world.items.pending_deletion.empty());
  EXPECT_TRUE(world.artifacts.empty());
  (void)lone;
}

TEST_F(world_destroy_test, AnArtifactTakesItsItemAlong)
{
  next_artifact_global_id = 0;
  itemst *item = add_item(5, true);
  delete_artifact_record(world.artifacts.back());
  EXPECT_TRUE(world.artifacts.empty());
  EXPECT_TRUE(world.items.all_items.empty());
  ASSERT_EQ(world.items.pending_deletion.size(), 1u);
  EXPECT_EQ(*world.items.pending_deletion.begin(), item);
  EXPECT_TRUE(item->general_refs.empty());
  world.reset(0);
  EXPECT_TRUE(world.items.pending_deletion.empty());
}

TEST_F(world_destroy_test, AnItemsTeardownDeletesItsArtifact)
{
  next_artifact_global_id = 0;
  itemst *kept = add_item(1, true);
  itemst *item = add_item(2, true);
  item->destroy();
  EXPECT_EQ(world.artifacts.size(), 1u);
  EXPECT_EQ(world.artifacts[0]->item, kept);
  EXPECT_EQ(world.items.all_items, std::vector<itemst *>{kept});
  delete item;
  world.reset(0);
}

TEST_F(world_destroy_test, DestroyingAfterAClearFreesStorageOnly)
{
  for (int32_t id = 1; id <= 40; ++id) add_item(id, id % 4 == 0);
  world.reset(0);
  EXPECT_TRUE(world.items.all_items.empty());
  EXPECT_GT(world.items.all_items.capacity(), 0u);
  world.destroy();
  EXPECT_EQ(world.items.all_items.capacity(), 0u);
  EXPECT_EQ(world.artifacts.capacity(), 0u);
  // A second destroy finds nothing to free.
  world.destroy();
  EXPECT_TRUE(world.artifacts.empty());
}
