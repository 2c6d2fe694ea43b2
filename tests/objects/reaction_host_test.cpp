// Reactions performed on real items: what is made enters the world and the
// workshop, what is used up leaves the world, and containers give the room
// their type holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "defs/support/reaction_parts.h"
#include "history/history_event_artifact_transformed.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/products/product_makers.h"
#include "objects/reaction_host.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// These tests perform reactions on real items and check what enters the world, what leaves it and
// what is recorded. The fixture holds an empty reaction, a worker and a workshop; a test adds
// reagents and products to the reaction, makes the input items and calls one of the perform
// functions or the job's product maker. Each input item comes with the index of the reagent it
// serves, in a second list of the same length. Items, buildings and counters are global state, so
// the destructor empties the world, and tests that change other globals put those back themselves.
class ReactionHost : public local_map_test {
protected:
  // This is read before the constructor body creates the workshop, so restoring it also gives back
  // the workshop's own id.
  int32_t saved_next_building = next_building_global_id;
  reactionst reaction;
  unitst worker;
  buildingst *workshop = nullptr;

  ReactionHost()
  {
    make_map(1, 1, 1);
    workshop = building_handlerst_create_building(BUILDING_TYPE_BOX);
    workshop->x1 = workshop->x2 = workshop->centerx = 4;
    workshop->y1 = workshop->y2 = workshop->centery = 5;
    workshop->z = 0;
    workshop->add_to_kind_lists(true);
  }
  // Removal takes items out of all_items, so the loop walks a copy of that list. Items still
  // queued as used up are in a separate set and are freed after it.
  ~ReactionHost() override
  {
    // Every item made or used here leaves the world and is freed.
    for (itemst *item : std::vector<itemst *>(world.items.all_items)) item_list_remove_and_destroy(item, false);
    for (itemst *item : world.items.pending_deletion) delete item;
    world.items.pending_deletion.clear();
    world.building_handler.clear();
    next_building_global_id = saved_next_building;
  }
  reaction_reagent_itemst &reagent(const std::string &code, int32_t quantity, uint32_t flags = 0)
  {
    return add_item_reagent(reaction, code, quantity, flags);
  }
  reaction_product_itemst &product(int16_t type, int16_t count) { return add_item_product(reaction, type, count); }
  static itemst *made(int16_t type, int32_t stack)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
    item->set_stack_size(stack);
    item->add_to_world_lists(true);
    return item;
  }
};

TEST_F(ReactionHost, AJobMakesRealItemsInTheWorkshopAndUsesUpItsReagent)
{
  reagent("stone", 1);
  product(ITEM_TYPE_BLOCKS, 2);
  itemst *stone = made(ITEM_TYPE_BOULDER, 3);
  // The id is kept because the boulder is used up, and the last check must not read through its
  // pointer.
  const int32_t stone_id = stone->id;
  const reaction_resultst result = perform_reaction_job(reaction, workshop, &worker, -1, {stone}, {0});
  // A stack of three at one boulder a run gives three runs; two blocks each make the six items
  // expected below.
  EXPECT_EQ(result.multiplier, 3);
  ASSERT_EQ(result.made_items.size(), 6u);
  for (itemst *item : result.made_items) {
    EXPECT_EQ(item->get_type(), ITEM_TYPE_BLOCKS);
    EXPECT_EQ(find_item_by_id(world.items.all_items, item->id), item);
    // The link runs both ways: each block refers to the workshop by id, and the workshop lists the
    // block among its contents.
    EXPECT_TRUE(item->has_general_ref(GENERAL_REF_BUILDING_HOLDER, workshop->id));
  }
  EXPECT_EQ(workshop->contained_items.size(), 6u);
  // The boulder stack went to nothing and left the world.
  EXPECT_EQ(find_item_by_id(world.items.all_items, stone_id), nullptr);
}

TEST_F(ReactionHost, NoWorkerOrWorkshopPerformsNothing)
{
  reagent("stone", 1);
  product(ITEM_TYPE_BLOCKS, 1);
  itemst *stone = made(ITEM_TYPE_BOULDER, 1);
  const size_t before = world.items.all_items.size();
  EXPECT_TRUE(perform_reaction_job(reaction, nullptr, &worker, -1, {stone}, {0}).made_items.empty());
  EXPECT_TRUE(perform_reaction_job(reaction, workshop, nullptr, -1, {stone}, {0}).made_items.empty());
  EXPECT_EQ(world.items.all_items.size(), before);
  // The same boulder went into both refused calls and must still be whole, so the refusal comes
  // before anything is used up.
  EXPECT_EQ(stone->get_stack_size(), 1);
}

TEST_F(ReactionHost, ContainerRoomComesFromTheTypeLessWhatItHolds)
{
  itemst *bucket = made(ITEM_TYPE_BUCKET, 1);
  itemst *barrel = made(ITEM_TYPE_BARREL, 1);
  itemst *bar = made(ITEM_TYPE_BAR, 1);
  EXPECT_EQ(bucket->get_capacity(), 600);
  EXPECT_EQ(barrel->get_capacity(), 6000);
  EXPECT_EQ(bar->get_capacity(), 0);
  item_reaction_hostst host(&worker, workshop);
  host.move_into_container(*bar, *barrel);
  EXPECT_TRUE(barrel->has_general_ref(GENERAL_REF_CONTAINS_ITEM, bar->id));
  // Room is the capacity of the type less the volume of the whole stack inside, and the empty
  // bucket further down still has its full 600.
  EXPECT_EQ(barrel->get_free_room(), 6000 - get_item_stack_volume(*bar));
  EXPECT_EQ(host.contained_items(*barrel), std::vector<itemst *>{bar});
  EXPECT_EQ(host.free_room(*bucket), 600);
}

TEST_F(ReactionHost, AFinishedReactionJobPerformsItsReactionOnTheJobsItems)
{
  reaction.code = "CUT_BLOCKS";
  reagent("stone", 1);
  product(ITEM_TYPE_BLOCKS, 1);
  // The job finds its reaction among the world's by its code.
  struct listedt {
    // The guard takes the reaction out again even when an ASSERT leaves the test early. The
    // reaction is a fixture member, so an entry left behind would point to a dead object.
    reactionst *r;
    explicit listedt(reactionst *reaction) : r(reaction) { world.raws.reactions.reactions.push_back(r); }
    ~listedt() { std::erase(world.raws.reactions.reactions, r); }
  } listed(&reaction);

  jobst job;
  job.job_type = 209;
  job.reaction_name = "CUT_BLOCKS";
  auto *requirement = new job_item_requirementst;
  // The stone reaches its reagent in two steps: it is attached for job requirement 0, and that
  // requirement names reagent 0.
  requirement->reagent_index = 0;
  job.job_items.push_back(requirement);
  itemst *stone = made(ITEM_TYPE_BOULDER, 2);
  itemst *stray = made(ITEM_TYPE_BAR, 1);  // attached for no requirement
  // Both items are gone after the run, so their ids are kept for the lookups.
  const int32_t stone_id = stone->id, stray_id = stray->id;
  // The stone starts inside the workshop, so the later count of two also shows that it was taken
  // out of there.
  workshop->add_contained_item(stone);
  job.add_item(stone, 1, 0, -1);
  // Requirement -1 matches no entry in job_items; the item is still used up with the job.
  job.add_item(stray, 1, -1, -1);

  ASSERT_TRUE(job_type_has_product_maker(209));
  EXPECT_TRUE(run_product_maker(worker, job, *workshop));
  EXPECT_TRUE(job.items.empty());
  EXPECT_EQ(find_item_by_id(world.items.all_items, stone_id), nullptr);
  EXPECT_EQ(find_item_by_id(world.items.all_items, stray_id), nullptr);
  // Two boulders at one a run, with one block each, make two items.
  ASSERT_EQ(workshop->contained_items.size(), 2u);
  for (const auto *contained : workshop->contained_items) {
    EXPECT_EQ(contained->item->get_type(), ITEM_TYPE_BLOCKS);
    // Graded by the worker's roll, as the job records.
    EXPECT_EQ(contained->item->get_quality(), int16_t((job.flags & JOB_FLAG_QUALITY_MASK) >> JOB_FLAG_QUALITY_SHIFT));
  }

  // A job whose reaction is gone only lets go of its items.
  job.reaction_name = "GONE";
  itemst *kept = made(ITEM_TYPE_BOULDER, 1);
  job.add_item(kept, 1, 0, -1);
  // The maker still returns true when no reaction has the job's code, so the result does not tell
  // whether anything was made.
  EXPECT_TRUE(run_product_maker(worker, job, *workshop));
  EXPECT_TRUE(job.items.empty());
  EXPECT_EQ(find_item_by_id(world.items.all_items, kept->id), kept);
}

TEST_F(ReactionHost, AnArtifactCarriedOnToTheProductIsRecordedInTheHistory)
{
  // Both counters are saved before the old record is bound and the event is written, and are put
  // back at the end.
  const int32_t saved_event_id = next_histevent_global_id, saved_artifact_id = next_artifact_global_id;
  reagent("relic", 1);
  // Without this flag on the product, nothing asks for the artifact status to be carried over.
  product(ITEM_TYPE_FIGURINE, 1).product_flags.set_flag(PRODUCT_TRANSFER_ARTIFACT_STATUS);
  itemst *relic = made(ITEM_TYPE_BOULDER, 1);
  auto *old = new artifact_recordst(false);
  bind_artifact_record(*old, *relic);
  // Distinct values for unit and historical figure show that the event does not mix up the two
  // ids.
  worker.id = 77;
  worker.hist_figure_id = 12;
  const size_t events_before = world.history.events.size();

  // No workshop is passed in this form; the worker alone performs the reaction.
  const reaction_resultst result = perform_reaction_by_unit(reaction, &worker, -1, {relic}, {0});
  ASSERT_EQ(result.made_items.size(), 1u);
  itemst &figurine = *result.made_items[0];
  EXPECT_TRUE(figurine.flags & ITEM_FLAG_ARTIFACT);
  ASSERT_EQ(world.history.events.size(), events_before + 1);
  auto *event = dynamic_cast<history_event_artifact_transformedst *>(world.history.events.back());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->get_type(), 86);
  // The event joins two records: the old one by the id it had before, and a new one whose item is
  // the figurine.
  EXPECT_EQ(event->old_artifact_id, std::vector<int32_t>{old->id});
  ASSERT_NE(find_artifact_record(event->new_artifact_id), nullptr);
  EXPECT_EQ(find_artifact_record(event->new_artifact_id)->item, &figurine);
  EXPECT_EQ(event->unit_id, 77);
  EXPECT_EQ(event->hist_figure_id, 12);
  EXPECT_EQ(event->site_id, -1);

  // Nothing of this outlives the test.
  for (unit_inventory_itemst *entry : worker.inventory) delete entry;
  // Only the inventory entries were deleted; the items they name are left to the fixture's
  // destructor.
  worker.inventory.clear();
  // The event still supplies the id of the new record, so it must be deleted after this lookup.
  delete_artifact_record(find_artifact_record(event->new_artifact_id));
  if (artifact_recordst *kept = find_artifact_record(old->id)) delete_artifact_record(kept);
  world.history.events.pop_back();
  delete event;
  next_histevent_global_id = saved_event_id;
  next_artifact_global_id = saved_artifact_id;
}

TEST_F(ReactionHost, SeedsStopAtTheSeedCapOnlyInTheKeepstead)
{
  const int32_t saved_mode = gamemode, saved_cap = d_init.specific_seed_cap;
  reagent("plant", 1);
  reaction_product_itemst &seeds = product(ITEM_TYPE_SEEDS, 2);
  seeds.mat_type = 419;  // the first material of plant 0
  // Each call makes a fresh stack of three plants, enough for three runs of two seeds, so six are
  // wanted each time. The seeds made stay in the world and count against the next call, which
  // makes the order of the calls below part of the test.
  auto seeds_made = [&](int32_t mode) {
    gamemode = mode;
    itemst *plant = made(ITEM_TYPE_PLANT, 3);
    return perform_reaction_job(reaction, workshop, &worker, -1, {plant}, {0}).made_items.size();
  };
  d_init.specific_seed_cap = 8;
  // This seed has the same material as the product, so it counts towards the same cap.
  itemst *present = item_handlerst_create_item(ITEM_TYPE_SEEDS, -1, 419, 0, -1, false);
  present->add_to_world_lists(true);
  // Six would be made; one is already there, so the cap of 8 leaves room for 6.
  EXPECT_EQ(seeds_made(GAMEMODE_KEEPSTEAD), 6u);
  // Now seven are there: one more fits.
  EXPECT_EQ(seeds_made(GAMEMODE_KEEPSTEAD), 1u);
  // The cap is reached: 1 + 6 + 1 = 8.
  EXPECT_EQ(seeds_made(GAMEMODE_KEEPSTEAD), 0u);
  // Elsewhere there is no cap.
  EXPECT_EQ(seeds_made(GAMEMODE_ADVENTURE), 6u);
  gamemode = saved_mode;
  d_init.specific_seed_cap = saved_cap;
}

TEST_F(ReactionHost, PagesTakeTheWritingOfTheSourceAndACoveringCanBeGlazed)
{
  // Both reagents are preserved, since the book has to outlast the reaction to receive the
  // improvements and the scroll is only read.
  reagent("book", 1, REAGENT_PRESERVE);
  reagent("scroll", 1, REAGENT_PRESERVE);
  // Reagents are named by their code here, not by index: the book receives the improvement and the
  // scroll is its source.
  auto add_improvement_product = [&](int32_t kind, bool glazed) {
    auto *p = new reaction_product_item_improvementst;
    p->target_reagent = "book";
    p->improvement_type = kind;
    p->mat_type = 0;
    p->mat_index = 0;
    p->source_reagent = "scroll";
    p->improvement_flags.set_flag(IMPROVEMENT_MATERIAL_FROM_REAGENT);
    if (glazed) p->improvement_flags.set_flag(IMPROVEMENT_GLAZED);
    reaction.products.push_back(p);
  };
  add_improvement_product(IMPROVEMENT_PAGES, false);
  add_improvement_product(IMPROVEMENT_COVERED, true);
  // Figurines serve as book and scroll because the casts below need an item_constructedst; a
  // reference cast to any other type would throw.
  itemst *book = made(ITEM_TYPE_FIGURINE, 1);
  itemst *scroll = made(ITEM_TYPE_FIGURINE, 1);
  auto *writing = static_cast<itemimprovement_writingst *>(new_improvement(IMPROVEMENT_WRITING));
  writing->contents = {5, 6};
  auto &scroll_improvements = dynamic_cast<item_constructedst &>(*scroll).improvements;
  scroll_improvements.push_back(writing);

  // Index 0 makes the figurine the book and index 1 makes the other the scroll; swapped, the
  // writing would sit on the target.
  const reaction_resultst result = perform_reaction_job(reaction, workshop, &worker, -1, {book, scroll}, {0, 1});
  // Only the target is reported as improved, not the scroll it drew on.
  EXPECT_EQ(result.improved_items, std::vector<itemst *>{book});
  const auto &improvements = dynamic_cast<item_constructedst &>(*book).improvements;
  // Improvements are appended in the order of the products, so the pages come first and the
  // covering second.
  ASSERT_EQ(improvements.size(), 2u);
  auto *pages = dynamic_cast<itemimprovement_pagesst *>(improvements[0]);
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->contents, (std::vector<int32_t>{5, 6}));
  auto *covered = dynamic_cast<itemimprovement_coveredst *>(improvements[1]);
  ASSERT_NE(covered, nullptr);
  // The lowest bit of the cover flags records the glaze asked for by the second product.
  EXPECT_EQ(covered->cover_flags & 1, 1);
}

TEST_F(ReactionHost, WhatAKeepsteadMemberMadeIsTalliedByKindAndMaterialToo)
{
  const int32_t saved_mode = gamemode, saved_civ = plotinfo.civ_id;
  // The tally is five parallel lists in which one index makes one row. The tuple holds copies, so
  // clearing the lists below does not touch what was saved.
  const auto saved_tally = std::make_tuple(itemmade, itemmade_subtype, itemmade_subcat1, itemmade_subcat2,
                                           itemmade_number);
  auto count_of = [](int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index) {
    for (size_t i = 0; i < itemmade.size(); ++i)
      if (itemmade[i] == type && itemmade_subtype[i] == subtype && itemmade_subcat1[i] == mat_type &&
          itemmade_subcat2[i] == mat_index)
        return itemmade_number[i];
    // A missing row reads as zero, the same as a kind that was never counted.
    return 0;
  };
  // These three can share a loop because they have one element type, which the braced list of
  // pointers requires.
  for (auto *list : {&itemmade, &itemmade_subtype, &itemmade_subcat1}) list->clear();
  itemmade_subcat2.clear();
  itemmade_number.clear();
  reagent("stone", 1);
  product(ITEM_TYPE_BLOCKS, 1);
  gamemode = GAMEMODE_KEEPSTEAD;
  // Equal civilisation ids are what make the worker a member for this test.
  plotinfo.civ_id = worker.civ_id = 4;
  perform_reaction_job(reaction, workshop, &worker, -1, {made(ITEM_TYPE_BOULDER, 2)}, {0});
  // Each made item: by kind, by kind and material; and for the member, by
  // kind and by kind and material without a subtype once more.
  EXPECT_EQ(count_of(ITEM_TYPE_BLOCKS, -1, -1, -1), 4);
  // The blocks have no subtype, so the row with the subtype and the row without it are the same
  // one: two blocks counted twice give 4.
  EXPECT_EQ(count_of(ITEM_TYPE_BLOCKS, -1, 0, 0), 4);
  // A unit of another civilisation is not the keepstead's.
  worker.civ_id = 9;
  perform_reaction_job(reaction, workshop, &worker, -1, {made(ITEM_TYPE_BOULDER, 1)}, {0});
  // The outsider's single block is counted once, not twice: 4 + 1 = 5.
  EXPECT_EQ(count_of(ITEM_TYPE_BLOCKS, -1, -1, -1), 5);
  // The checks above are all EXPECT, which do not leave the test, so a failure still reaches this
  // restore.
  std::tie(itemmade, itemmade_subtype, itemmade_subcat1, itemmade_subcat2, itemmade_number) = saved_tally;
  gamemode = saved_mode;
  plotinfo.civ_id = saved_civ;
}

}  // namespace

// The list of chosen images runs parallel to the products, so the single entry belongs to the
// figurine.
TEST_F(ReactionHost, ACraftedImageBearerTakesTheImageChosenForItsProduct)
{
  reagent("stone", 1);
  product(ITEM_TYPE_FIGURINE, 1);
  itemst *stone = made(ITEM_TYPE_BOULDER, 1);
  // Kind 3 names an image that exists already; the product in position 0
  // takes it, whatever the crafter's job would say.
  const art_image_specst chosen{3, 55, 2};
  const reaction_resultst result = perform_reaction_by_unit(reaction, &worker, -1, {stone}, {0}, {chosen});
  ASSERT_EQ(result.made_items.size(), 1u);
  // Both pointers start as null, so an item that fills in neither fails the checks before they are
  // dereferenced.
  int32_t *image_id = nullptr;
  int16_t *image_subid = nullptr;
  result.made_items[0]->get_image_ref(image_id, image_subid);
  ASSERT_NE(image_id, nullptr);
  ASSERT_NE(image_subid, nullptr);
  EXPECT_EQ(*image_id, 55);
  EXPECT_EQ(*image_subid, 2);
}
