// Which tasks offer a details setting.
#include <gtest/gtest.h>

#include <memory>

#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_detail_tests.h"
#include "objects/job_item.h"
#include "world/world.h"

namespace {

// Checks when a task leaves details open, first for a single item requirement and then for a whole
// job. The first test passes each change through a lambda that applies it to the same starting
// requirement, then asks about job types with the order switch off and on. The second takes one
// job through several states, so each expectation depends on what the lines before it set.
TEST(JobDetails, RequirementsThatLeaveAChoiceOpen) {
  const auto with = [](auto &&set) {
    job_item_requirementst r;
    // Material 7 alone leaves nothing open, as the first check shows, so a true result comes from
    // the change made by set.
    r.mat_type = 7;
    set(r);
    return requirement_leaves_detail(r);
  };
  EXPECT_FALSE(with([](job_item_requirementst &) {}));
  EXPECT_TRUE(with([](job_item_requirementst &r) { r.detail_flags = 1; }));
  // Type 0 with index -1 names no particular material and stays open; index 3 in the next check
  // settles it.
  EXPECT_TRUE(with([](job_item_requirementst &r) { r.mat_type = 0; r.mat_index = -1; }));
  EXPECT_FALSE(with([](job_item_requirementst &r) { r.mat_type = 0; r.mat_index = 3; }));
  EXPECT_TRUE(with([](job_item_requirementst &r) { r.item_type = ITEM_TYPE_WOOD; r.mat_type = -1; }));
  EXPECT_TRUE(with([](job_item_requirementst &r) { r.flags1 = 1u << 24; }));
  EXPECT_TRUE(with([](job_item_requirementst &r) { r.flags2 = 1u << 31; }));
  EXPECT_FALSE(with([](job_item_requirementst &r) { r.flags2 = 1u << 16; }));
  EXPECT_TRUE(with([](job_item_requirementst &r) { r.flags3 = 1u << 20; }));
  EXPECT_TRUE(job_type_offers_details(130, false));
  EXPECT_FALSE(job_type_offers_details(190, false)) << "dyeing offers details to orders only";
  EXPECT_TRUE(job_type_offers_details(190, true));
  EXPECT_FALSE(job_type_offers_details(68, true));
}

TEST(JobDetails, AJobOffersThemOnlyBeforeItStartsInABuildingThatExists) {
  auto shop = std::make_unique<building_workshopst>();
  shop->id = 55;
  // The list holds a plain pointer while shop keeps ownership, so the entry must go before shop is
  // destroyed.
  world.building_handler.all.push_back(shop.get());
  jobst job;
  job.job_type = 130;  // decorate
  EXPECT_FALSE(job_has_details(job)) << "no holder building";
  job.add_general_ref(GENERAL_REF_BUILDING_HOLDER, 55);
  EXPECT_TRUE(job_has_details(job));
  job.completion_timer = 1;
  EXPECT_FALSE(job_has_details(job)) << "already under way";
  job.completion_timer = -1;
  job.job_type = 68;
  EXPECT_FALSE(job_has_details(job));
  world.building_handler.all.clear();
  EXPECT_FALSE(job_has_details(job)) << "the holder is gone";
}

}  // namespace
