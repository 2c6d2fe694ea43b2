// Performing a reaction against a stand-in for the item and unit layers: the
// multiplier and what limits it, what products make, where the items go and
// what the reagents give up.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/reaction/reaction_perform.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/support/reaction_parts.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "world/world.h"

namespace {

// An item whose properties are plain public values. The getters serve code that knows only itemst;
// the host below reads the other fields, such as amount, room and bone, directly.
struct fake_itemst : itemst {
  int16_t type = ITEM_TYPE_BAR, subtype = -1, mat_type = 0;
  int32_t mat_index = 0;
  int32_t amount = 1, room = 0, volume = 0, skin = 0, bone = 0, quality = 0;
  bool artifact = false;
  std::vector<itemst *> contents;
  int16_t get_type() const override { return type; }
  int16_t get_subtype() const override { return subtype; }
  int16_t get_mat_type() const override { return mat_type; }
  int32_t get_mat_index() const override { return mat_index; }
  void get_display_name(std::string &, uint8_t) const override {}
};

// Stands in for the item and unit layers. It records what the reaction asks for, so that tests can
// compare the calls, and it keeps amounts, room and bone up to date, because later steps of the
// same reaction read them again.
struct fake_hostst : reaction_hostst {
  // Owns the created items, while the other lists only point to items. Replacing the host
  // therefore destroys them, and pointers in an earlier result must not be used afterwards.
  std::vector<std::unique_ptr<fake_itemst>> made;
  std::vector<reaction_item_requestst> requests;
  std::vector<itemst *> destroyed, kept, at_workplace;
  std::vector<std::pair<itemst *, itemst *>> moved;
  std::vector<int32_t> shapes_given;
  int32_t rolls = 0, next_id = 1000;
  entity_rawst *civ = nullptr;

  // The cast is unchecked, so any item handed to this host has to be a fake_itemst.
  static fake_itemst &of(itemst &item) { return static_cast<fake_itemst &>(item); }
  int32_t item_amount(itemst &item) override { return of(item).amount; }
  std::vector<itemst *> contained_items(itemst &c) override { return of(c).contents; }
  int32_t corpse_class_amount(itemst &item, uint32_t) override { return of(item).bone; }
  int32_t skin_area(itemst &item) override { return of(item).skin; }
  int32_t free_room(itemst &c) override { return of(c).room; }
  int32_t item_volume(itemst &item) override { return of(item).volume; }
  bool is_artifact(itemst &item) override { return of(item).artifact; }
  reaction_item_shape_kind shape_kind(itemst &item) override
  {
    return of(item).type == ITEM_TYPE_SMALLGEM ? REACTION_SHAPE_GEM : REACTION_SHAPE_NONE;
  }
  int32_t item_quality(itemst &item) override { return of(item).quality; }
  // Rolls give 1, 2, 3 and so on, which makes the outcome predictable and lets tests count how
  // often a roll was made.
  int32_t skill_roll(const reactionst &, int32_t) override { return ++rolls; }
  const entity_rawst *maker_civilization() override { return civ; }
  int32_t seeds_allowed(int32_t, int32_t n) override { return n; }
  itemst *create_item(const reaction_item_requestst &request) override
  {
    requests.push_back(request);
    auto item = std::make_unique<fake_itemst>();
    // Ids of made items start at 1000, apart from the test's own items, which are numbered from 1.
    item->id = next_id++;
    item->type = request.item_type;
    item->mat_type = request.mat_type;
    item->mat_index = request.mat_index;
    // A negative stack size in the request becomes a single item.
    item->amount = request.stack_size < 0 ? 1 : request.stack_size;
    // The fixed volume of 600 is what the container test divides the room by.
    item->volume = 600;
    made.push_back(std::move(item));
    return made.back().get();
  }
  std::vector<itemst *> make_random_crafts(int16_t, int32_t, int32_t n) override
  {
    std::vector<itemst *> out;
    // Goes through create_item, so crafts show up in requests and made like other products.
    for (int32_t i = 0; i < n; ++i) {
      reaction_item_requestst r;
      r.item_type = ITEM_TYPE_FIGURINE;
      out.push_back(create_item(r));
    }
    return out;
  }
  void transfer_artifact_status(itemst &, const std::vector<itemst *> &) override {}
  bool add_improvement(itemst &, const reaction_product_item_improvementst &, int16_t, int32_t, int32_t, itemst *,
                       int32_t) override
  {
    return true;
  }
  void set_shape(itemst &, int32_t shape) override { shapes_given.push_back(shape); }
  void finish_made_item(itemst &, int32_t) override {}
  void move_into_container(itemst &item, itemst &container) override
  {
    moved.emplace_back(&item, &container);
    // Each item moved in shrinks the room, so the next query for free room sees what is left.
    of(container).room -= of(item).volume;
  }
  void place_at_workplace(itemst &item) override { at_workplace.push_back(&item); }
  int32_t take_from_corpse(itemst &item, uint32_t, int32_t need, bool &used_up) override
  {
    // Takes no more than there is. With 7 bones and a need of 6 it takes 6, leaves 1 and reports
    // the corpse as not used up.
    const int32_t take = std::min(need, of(item).bone);
    of(item).bone -= take;
    used_up = of(item).bone <= 0;
    return take;
  }
  // Returns what is left after the deduction, not the amount taken.
  int32_t reduce_amount(itemst &item, int32_t take) override { return of(item).amount -= take; }
  // Only notes the item. The object stays alive in the fixture, so a test can still read its
  // amount afterwards.
  void destroy_item(itemst &item) override { destroyed.push_back(&item); }
  void keep_artifact(itemst &item) override { kept.push_back(&item); }
};

class ReactionPerform : public definitions_test {
protected:
  reactionst reaction;
  fake_hostst host;
  // Holds the input items by pointer, so references returned by item() stay valid when the vector
  // grows.
  std::vector<std::unique_ptr<fake_itemst>> owned;

  // A new reaction and a fresh stand-in.
  void reset()
  {
    // The reaction holds plain pointers, so they are deleted before the lists are cleared. Input
    // items in owned are left alone, since a test may still refer to them.
    for (reaction_reagentst *r : reaction.reagents) delete r;
    for (reaction_productst *p : reaction.products) delete p;
    reaction.reagents.clear();
    reaction.products.clear();
    reaction.max_multiplier = -1;
    host = fake_hostst();
  }
  reaction_reagent_itemst &reagent(const std::string &code, int32_t quantity, uint32_t flags = 0)
  {
    return add_item_reagent(reaction, code, quantity, flags);
  }
  reaction_product_itemst &product(int16_t type, int16_t count, const std::string &container = "")
  {
    return add_item_product(reaction, type, count, container);
  }
  fake_itemst &item(int16_t type, int32_t amount)
  {
    owned.push_back(std::make_unique<fake_itemst>());
    owned.back()->type = type;
    owned.back()->amount = amount;
    owned.back()->id = int32_t(owned.size());
    return *owned.back();
  }
  // Takes pairs of an item and the index of the reagent it serves, and splits them into the two
  // parallel lists that the performance expects. The reaction and host are shared with the
  // fixture, so amounts and records can be checked after the call.
  reaction_resultst perform(std::vector<std::pair<itemst *, int32_t>> items, bool by_job = true)
  {
    reaction_performancest performance(reaction, host);
    performance.by_job = by_job;
    for (auto &[i, r] : items) {
      performance.items.push_back(i);
      performance.reagent_of.push_back(r);
    }
    return performance.perform();
  }
};

TEST_F(ReactionPerform, BarsTimesTheMultiplierAndOneStackOfDrink)
{
  // 450 ore at 150 a run gives 3 runs. Two bars a run make 6 separate items, while two drinks a
  // run make one item with a stack of 6, hence 7 items in total.
  reagent("ore", 150);
  product(ITEM_TYPE_BAR, 2);
  product(ITEM_TYPE_DRINK, 2);
  fake_itemst &ore = item(ITEM_TYPE_BAR, 450);
  const reaction_resultst result = perform({{&ore, 0}});
  EXPECT_EQ(result.multiplier, 3);
  ASSERT_EQ(result.made_items.size(), 7u);
  EXPECT_EQ(std::count_if(host.requests.begin(), host.requests.end(),
                          [](const reaction_item_requestst &r) { return r.item_type == ITEM_TYPE_BAR; }),
            6);
  EXPECT_EQ(host.requests.back().item_type, ITEM_TYPE_DRINK);
  EXPECT_EQ(host.requests.back().stack_size, 6);
  // One roll serves the whole reaction, not one for each product or run.
  EXPECT_EQ(host.rolls, 1);
  EXPECT_EQ(ore.amount, 0);
  // The ore is down to 0 and is therefore destroyed.
  EXPECT_EQ(host.destroyed, std::vector<itemst *>{&ore});
  EXPECT_EQ(host.at_workplace.size(), 7u);
}

TEST_F(ReactionPerform, MultiplierLimits)
{
  struct casest {
    uint32_t bucket_flags;
    int32_t max_multiplier;
    int32_t bar_amount;
    int32_t expected;
    int32_t bar_left;
  };
  // With 300 bars two runs are possible, but a single preserved bucket holds the count to 1 and
  // leaves 150. Once the bucket no longer determines the amount, both runs happen. In the last
  // case 450 would allow 3 runs, and max_multiplier cuts them to 1, leaving 300.
  const casest cases[] = {
      {REAGENT_PRESERVE, -1, 300, 1, 150},
      {REAGENT_PRESERVE | REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT, -1, 300, 2, 0},
      {REAGENT_PRESERVE | REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT, 1, 450, 1, 300},
  };
  for (const casest &c : cases) {
    reset();
    reagent("bar", 150);
    reagent("bucket", 1, c.bucket_flags);
    product(ITEM_TYPE_BLOCKS, 1);
    reaction.max_multiplier = c.max_multiplier;
    fake_itemst &bar = item(ITEM_TYPE_BAR, c.bar_amount);
    fake_itemst &bucket = item(ITEM_TYPE_BUCKET, 1);
    EXPECT_EQ(perform({{&bar, 0}, {&bucket, 1}}).multiplier, c.expected);
    EXPECT_EQ(bar.amount, c.bar_left);
    EXPECT_EQ(bucket.amount, 1);  // preserved
  }
}

TEST_F(ReactionPerform, ContainerRoomLimitsTheRuns)
{
  struct casest {
    int32_t room, expected;
  };
  // The ore would allow 1500 / 150 = 10 runs, so the room in the bin decides: 1500 / 600 gives 2
  // and 500 / 600 gives 0. Ore is used up only for the runs that fit, 300 in the first case and
  // none in the second.
  for (const casest c : {casest{1500, 2}, casest{500, 0}}) {
    reset();
    reagent("ore", 150);
    reagent("bin", 1, REAGENT_PRESERVE | REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT);
    product(ITEM_TYPE_BAR, 1, "bin");
    fake_itemst &ore = item(ITEM_TYPE_BOULDER, 1500);
    fake_itemst &bin = item(ITEM_TYPE_BIN, 1);
    bin.room = c.room;
    const reaction_resultst result = perform({{&ore, 0}, {&bin, 1}});
    EXPECT_EQ(result.multiplier, c.expected);
    EXPECT_EQ(result.made_items.size(), size_t(c.expected));
    EXPECT_EQ(host.moved.size(), size_t(c.expected));
    EXPECT_EQ(bin.room, c.room - 600 * c.expected);
    EXPECT_EQ(ore.amount, 1500 - 150 * c.expected);
  }
}

TEST_F(ReactionPerform, NothingIsMadeFromNothing)
{
  // Five of the ten needed bones give 0 runs. The reaction then has to stop before the skill roll,
  // make no crafts and leave the input untouched.
  reagent("bone", 10);
  product(ITEM_TYPE_BAR, 1).product_flags.set_flag(PRODUCT_CRAFTS);
  fake_itemst &bone = item(ITEM_TYPE_BAR, 5);
  const reaction_resultst result = perform({{&bone, 0}});
  EXPECT_EQ(result.multiplier, 0);
  EXPECT_TRUE(result.made_items.empty());
  EXPECT_EQ(host.rolls, 0);
  EXPECT_EQ(bone.amount, 5);
  EXPECT_TRUE(host.destroyed.empty());
}

TEST_F(ReactionPerform, UsedUpArtifactsStayWhoeverPerforms)
{
  for (bool by_job : {true, false}) {
    reset();
    reagent("gem", 1);
    product(ITEM_TYPE_SMALLGEM, 1);
    fake_itemst &gem = item(ITEM_TYPE_ROUGH, 1);
    // A used up artifact must go to keep_artifact instead of destroy_item. The ordinary gem below
    // takes the same path as a control, and both are tried with and without a job.
    gem.artifact = true;
    fake_itemst &plain = item(ITEM_TYPE_ROUGH, 1);
    perform({{&gem, 0}}, by_job);
    EXPECT_EQ(host.kept, std::vector<itemst *>{&gem}) << by_job;
    EXPECT_TRUE(host.destroyed.empty());
    // A fresh host keeps the records of the artifact run out of the check on the ordinary gem.
    host = fake_hostst();
    perform({{&plain, 0}}, by_job);
    EXPECT_EQ(host.destroyed, std::vector<itemst *>{&plain});
  }
}

TEST_F(ReactionPerform, CraftingGivesOnlyResolvedShapesAndHandsItemsOver)
{
  entity_rawst civ;
  // Entries of -1 stand for shapes that were not resolved and must not be picked. Only 4 remains,
  // so the three gems get it whatever the random draw is.
  civ.gem_shapes = {-1, 4, -1};
  host.civ = &civ;
  reagent("gem", 1);
  product(ITEM_TYPE_SMALLGEM, 3);
  fake_itemst &rough = item(ITEM_TYPE_ROUGH, 1);
  const reaction_resultst result = perform({{&rough, 0}}, false);
  EXPECT_EQ(host.shapes_given, (std::vector<int32_t>{4, 4, 4}));
  // The maker receives them in the order they were made.
  EXPECT_EQ(host.at_workplace, result.made_items);

  host = fake_hostst();
  // With nothing but an unresolved shape, no shape is set at all. The civilization has to be
  // assigned again below, because the new host starts without one.
  civ.gem_shapes = {-1};
  host.civ = &civ;
  fake_itemst &other = item(ITEM_TYPE_ROUGH, 1);
  perform({{&other, 0}}, false);
  EXPECT_TRUE(host.shapes_given.empty());
}

TEST_F(ReactionPerform, ContainedItemsLyeAndCorpses)
{
  reaction_reagent_itemst &barrel =
      reagent("barrel", 1, REAGENT_PRESERVE | REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT);
  reagent("milk", 150);
  // The entry is a reagent index: the milk, number 1, is expected inside the barrel. That is why
  // the call below passes only the cask and the corpse, and the milk is found through the
  // contents.
  barrel.contained_reagents = {1};
  reagent("bones", 3).flags.flags2 = 0x20000;  // ANY_BONE_MATERIAL
  product(ITEM_TYPE_CHEESE, 1);
  fake_itemst &cask = item(ITEM_TYPE_BARREL, 1);
  fake_itemst &milk = item(ITEM_TYPE_LIQUID_MISC, 300);
  // The cask has this flag besides its contents. The lye bucket further down goes without it and
  // its contents are still found.
  cask.flags |= ITEM_FLAG_HAS_CONTENTS;
  cask.contents = {&milk};
  fake_itemst &corpse = item(ITEM_TYPE_CORPSE, 1);
  corpse.bone = 7;
  const reaction_resultst result = perform({{&cask, 0}, {&corpse, 2}});
  // Milk allows 300 / 150 = 2 runs and bones 7 / 3 = 2. Two runs use all of the milk, which is
  // destroyed, and 6 of 7 bones, so the corpse stays.
  EXPECT_EQ(result.multiplier, 2);
  EXPECT_EQ(milk.amount, 0);
  EXPECT_EQ(corpse.bone, 1);
  EXPECT_EQ(host.destroyed, std::vector<itemst *>{&milk});

  // Lye in a bucket counts and is used; the bucket and the water stay.
  reset();
  reaction_reagent_itemst &lye = reagent("lye", 2);
  lye.flags.flags1 = 0x80000000;  // CONTAINS_LYE
  product(ITEM_TYPE_BAR, 1);
  fake_itemst &bucket = item(ITEM_TYPE_BUCKET, 1);
  fake_itemst &liquid = item(ITEM_TYPE_LIQUID_MISC, 5);
  liquid.mat_type = 11;
  fake_itemst &water = item(ITEM_TYPE_LIQUID_MISC, 9);
  water.mat_type = 6;
  // The water comes first, so the lye has to be found by its material and not by its place in the
  // bucket.
  bucket.contents = {&water, &liquid};
  // 5 lye at 2 a run gives 2 runs and leaves 1.
  EXPECT_EQ(perform({{&bucket, 0}}).multiplier, 2);
  EXPECT_EQ(liquid.amount, 1);
  EXPECT_EQ(water.amount, 9);
  EXPECT_EQ(bucket.amount, 1);
}

TEST_F(ReactionPerform, TannedSkinsFollowTheSkinArea)
{
  reagent("hide", 1);
  product(ITEM_TYPE_SKIN_TANNED, 1);
  fake_itemst &a = item(ITEM_TYPE_CORPSE, 1);
  a.skin = 2500;
  a.bone = 0;
  // The number of tanned skins comes from the skin area, not from the product count of 1: an area
  // of 2500 gives 3 items.
  EXPECT_EQ(perform({{&a, 0}}).made_items.size(), 3u);
  // Two corpses for one run of a reagent of quantity 2.
  reset();
  reagent("hide", 2);
  product(ITEM_TYPE_SKIN_TANNED, 1);
  fake_itemst &b = item(ITEM_TYPE_CORPSE, 1);
  b.skin = 2500;
  fake_itemst &c = item(ITEM_TYPE_CORPSE, 1);
  c.skin = 2500;
  // Two such corpses for one run give 9 items, not twice the 3 of a single corpse.
  EXPECT_EQ(perform({{&b, 0}, {&c, 0}}).made_items.size(), 9u);
}

TEST_F(ReactionPerform, ImprovementPrefersTheReagentTarget)
{
  reagent("cloth", 1);
  auto *shirt = new reaction_product_itemst;
  // The product has the same code as the reagent, so the improvement's target name fits both. The
  // reagent must win: the improved item is the cloth that went in, not the newly made armor.
  shirt->code = "cloth";
  shirt->item_type = ITEM_TYPE_ARMOR;
  shirt->mat_type = 0;
  reaction.products.push_back(shirt);
  auto *dye = new reaction_product_item_improvementst;
  dye->target_reagent = "cloth";
  dye->improvement_type = 1;
  reaction.products.push_back(dye);
  fake_itemst &cloth = item(ITEM_TYPE_CLOTH, 1);
  const reaction_resultst result = perform({{&cloth, 0}});
  EXPECT_EQ(result.improved_items, std::vector<itemst *>{&cloth});
}

TEST_F(ReactionPerform, ItemDataFromTheReagent)
{
  reagent("source", 1);
  // The product has no item type of its own (-1). Type and material are taken from the item that
  // serves the reagent named in source_reagent.
  reaction_product_itemst &copy = product(-1, 1);
  copy.product_flags.set_flag(PRODUCT_ITEM_FROM_REAGENT);
  copy.source_reagent = "source";
  fake_itemst &stone = item(ITEM_TYPE_BLOCKS, 1);
  stone.mat_index = 7;
  ASSERT_EQ(perform({{&stone, 0}}).made_items.size(), 1u);
  EXPECT_EQ(host.requests[0].item_type, ITEM_TYPE_BLOCKS);
  EXPECT_EQ(host.requests[0].mat_index, 7);

  host = fake_hostst();
  fake_itemst &nothing = item(ITEM_TYPE_BLOCKS, 1);
  // Without a material on the source item there is nothing to copy, so no item is made.
  nothing.mat_type = -1;
  EXPECT_TRUE(perform({{&nothing, 0}}).made_items.empty());
}

}  // namespace
