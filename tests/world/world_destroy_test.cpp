// Clearing and destroying the world's collections: items leave the world one
// by one and are freed together, taking their artifact records with them; the
// destroy after a clear only gives storage back.
#include <gtest/gtest.h>

#include "defs/interaction_raw.h"
#include "defs/misc/music_definition.h"
#include "defs/world_raws.h"
#include "history/crime.h"
#include "history/culture_records.h"
#include "keepstead/mandate.h"
#include "keepstead/military_records.h"
#include "objects/artifact_record.h"
#include "objects/coin_batch.h"
#include "objects/general_ref.h"
#include "support/local_map.h"
#include "units/combat/attack_options.h"
#include "units/interaction_instance.h"
#include "units/projectile.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/world_records.h"

namespace {

// The walk starts at the head's next link: the head is a member of the world and carries no
// projectile, so a list with nothing in flight counts 0.
size_t projectiles_in_flight()
{
  size_t count = 0;
  for (const proj_list_linkst *link = world.proj_list.next; link; link = link->next) ++count;
  return count;
}

// The unit pool is emptied on both sides of each test, so units pooled by an earlier test are not
// there at the start and none are handed on.
struct world_destroy_test : local_map_test {
  world_destroy_test() { unit_pool_clear(); }
  ~world_destroy_test() override { unit_pool_clear(); }

  // A new item in the list of every item, bound to a new artifact record when
  // asked.
  static itemst *add_item(int32_t id, bool artifact)
  {
    // The item must come from the heap, since the clearing under test frees what it finds in the
    // list. Entering it there is done by hand on the line after next.
    auto *item = new itemst_for_test();
    item->id = id;
    world.items.all_items.push_back(item);
    if (artifact) {
      // The new record is not pushed anywhere here: its constructor already enters it in
      // world.artifacts. Binding ties it to the item, so that tearing down either one reaches the
      // other.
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
  // Constructing the record is enough to list it, so the world now holds two: the one bound to
  // item 2 and this one. No item's teardown leads to it, so the reset has to clear it from the
  // artifact list itself.
  artifact_recordst *lone = new artifact_recordst(false);  // bound to no item
  ASSERT_EQ(world.artifacts.size(), 2u);

  world.reset(0);
  EXPECT_TRUE(world.items.all_items.empty());
  // Items pass through this set on their way out, so an entry left here would be an item taken off
  // its list but not freed.
  EXPECT_TRUE(world.items.pending_deletion.empty());
  EXPECT_TRUE(world.artifacts.empty());
  (void)lone;
}

TEST_F(world_destroy_test, AnArtifactTakesItsItemAlong)
{
  next_artifact_global_id = 0;
  itemst *item = add_item(5, true);
  // Starting from the record's side, the deletion unlists the item and queues it in
  // pending_deletion without freeing it. That is why the item can still be read below, and why its
  // reference to the record must be gone.
  delete_artifact_record(world.artifacts.back());
  EXPECT_TRUE(world.artifacts.empty());
  EXPECT_TRUE(world.items.all_items.empty());
  ASSERT_EQ(world.items.pending_deletion.size(), 1u);
  EXPECT_EQ(*world.items.pending_deletion.begin(), item);
  EXPECT_TRUE(item->general_refs.empty());
  // The queued item is freed here, so the pointer to it must not be used afterwards.
  world.reset(0);
  EXPECT_TRUE(world.items.pending_deletion.empty());
}

TEST_F(world_destroy_test, AnItemsTeardownDeletesItsArtifact)
{
  next_artifact_global_id = 0;
  itemst *kept = add_item(1, true);
  itemst *item = add_item(2, true);
  // The teardown unlists the item and deletes its record but leaves the object itself allocated,
  // so the test deletes it afterwards. The first item and its record stay as they were.
  item->destroy();
  EXPECT_EQ(world.artifacts.size(), 1u);
  EXPECT_EQ(world.artifacts[0]->item, kept);
  EXPECT_EQ(world.items.all_items, std::vector<itemst *>{kept});
  delete item;
  world.reset(0);
}

TEST_F(world_destroy_test, DestroyingAfterAClearFreesStorageOnly)
{
  // Every fourth item gets an artifact, so 40 items bring 10 records.
  for (int32_t id = 1; id <= 40; ++id) add_item(id, id % 4 == 0);
  world.reset(0);
  EXPECT_TRUE(world.items.all_items.empty());
  // The reset empties the vector but keeps its storage for the next game; only the destroy below
  // brings the capacity to 0.
  EXPECT_GT(world.items.all_items.capacity(), 0u);
  world.destroy();
  EXPECT_EQ(world.items.all_items.capacity(), 0u);
  EXPECT_EQ(world.artifacts.capacity(), 0u);
  // A second destroy finds nothing to free.
  world.destroy();
  EXPECT_TRUE(world.artifacts.empty());
}

TEST_F(world_destroy_test, EveryRecordListEmptiesAndGivesItsStorageBack)
{
  world.effects.push_back(new effect_recordst);
  world.coin_batches.push_back(new coin_batchst);
  world.mandates.push_back(new mandatest);
  auto *schedule = new schedulest;
  schedule->entries.push_back(new schedule_entryst);
  world.schedules.push_back(schedule);
  // The same schedule stands in both lists, so the reset must free it through one of them and
  // merely drop the pointer from the other.
  world.schedules_saved.push_back(schedule);
  world.formations.push_back(new formationst);
  world.interaction_instances.push_back(new interaction_instancest);
  world.crimes.push_back(new crimest);
  world.belief_systems.push_back(new belief_systemst);
  world.image_sets.push_back(new image_setst);
  world.divination_sets.push_back(new divination_setst);
  world.flow_guides.push_back(new flow_guidest);
  world.sight_state.buffer.resize(64);
  // Taking an option and a part raises both counts and grows their storage, which gives the
  // destroy something to bring back to zero.
  world.attack_choices.next_option();
  world.attack_choices.next_part();
  // The constructor links the projectile into world.proj_list, so the pointer need not be kept:
  // the list is how the reset finds it.
  new projst(false);
  new projst(false);
  world.next_work_order_id = 12;

  world.reset(0);
  for (size_t size : {world.effects.size(), world.coin_batches.size(), world.mandates.size(),
                      world.schedules.size(), world.schedules_saved.size(), world.formations.size(),
                      world.interaction_instances.size(), world.crimes.size(), world.belief_systems.size(),
                      world.image_sets.size(), world.divination_sets.size()})
    EXPECT_EQ(size, 0u);
  EXPECT_EQ(world.next_work_order_id, 0);
  // Projectiles fly only on the local map and go with the game (a load
  // would otherwise find the old ones before the ones it makes).
  EXPECT_EQ(projectiles_in_flight(), 0u);
  // What lasts beyond a game goes only with the world.
  EXPECT_EQ(world.flow_guides.size(), 1u);

  world.destroy();
  EXPECT_EQ(world.proj_list.next, nullptr);
  EXPECT_EQ(world.attack_choices.option_count + world.attack_choices.part_count, 0);
  EXPECT_EQ(world.attack_choices.options.capacity() + world.attack_choices.parts.capacity(), 0u);
  EXPECT_TRUE(world.flow_guides.empty());
  for (size_t capacity : {world.effects.capacity(), world.mandates.capacity(), world.schedules.capacity(),
                          world.crimes.capacity(), world.flow_guides.capacity(),
                          world.sight_state.buffer.capacity()})
    EXPECT_EQ(capacity, 0u);
}

TEST_F(world_destroy_test, SingleRecordsLeaveTheirLists)
{
  auto *first = new mandatest, *second = new mandatest, *third = new mandatest;
  world.mandates = {first, second, third};
  world.delete_mandate_at(1);
  EXPECT_EQ(world.mandates, (std::vector<mandatest *>{first, third}));
  // Two mandates are left at this point, so 5 and -1 both lie outside the list and must change
  // nothing.
  world.delete_mandate_at(5);
  world.delete_mandate_at(-1);
  world.delete_mandate(third);
  EXPECT_EQ(world.mandates, std::vector<mandatest *>{first});
  world.delete_mandate(first);
  EXPECT_TRUE(world.mandates.empty());

  auto *effect = new effect_recordst;
  world.effects.push_back(effect);
  world.remove_effect(effect);
  EXPECT_TRUE(world.effects.empty());

  projst *flying = new projst(false);
  projst *other = new projst(false);
  // The destructor unlinks the projectile from the world's list, so a plain delete is enough and
  // the head then leads straight to the other one.
  delete flying;
  EXPECT_EQ(world.proj_list.next->projectile, other);
  EXPECT_EQ(world.proj_list.next->next, nullptr);
  delete other;
  EXPECT_EQ(world.proj_list.next, nullptr);
}

TEST_F(world_destroy_test, ClearingEverythingDropsGeneratedInteractions)
{
  auto &list = world.raws.interactions.definitions;
  // The list may already hold definitions, so the checks count from this size instead of from
  // zero.
  const size_t before = list.size();
  auto *read = new interactionst;
  read->token = "READ";
  auto *made = new interactionst;
  made->token = "MADE";
  made->flags.set_flag(INTERACTION_FLAG_GENERATED);
  list.push_back(read);
  list.push_back(made);
  world.reset(0);
  ASSERT_EQ(list.size(), before + 1);
  EXPECT_EQ(list.back(), read);
  // The reset keeps definitions that are not generated. This one is unlisted before it is freed,
  // or later tests would find a dangling pointer in the list.
  list.pop_back();
  delete read;
}

TEST_F(world_destroy_test, TheWorldsEndTakesTheDefinitionsAlong)
{
  auto *interaction = new interactionst;
  interaction->token = "ANY";
  world.raws.interactions.definitions.push_back(interaction);
  world.raws.music.push_back(new music_definitionst);
  // Unlike a full reset, which keeps definitions that were read in, the destroy frees them all, so
  // nothing is deleted by hand here.
  world.destroy();
  EXPECT_TRUE(world.raws.interactions.definitions.empty());
  EXPECT_TRUE(world.raws.music.empty());
}
