// Figures' claims on artifacts: personal claims in the figure's relationship
// profile, heirlooms in the family records of the world history, the claim
// event, and both records through a save.
#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/artifact_claims.h"
#include "history/histfig.h"
#include "history/history_event_artifact_claim_formed.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Drives claim_artifact from a known start: artifact 31, figure 12, and a calendar set to year
// 120, tick 4000. The claim events and the family records live in the global world, so tests read
// results there, and TearDown must empty both for the next test. Personal claims stay on the
// fixture's own figure, and the artifact keeps the ids of its claimants in id_lists.
class artifact_claims : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The calendar is global and a claim is stamped with it, so the old values are kept here and
    // put back in TearDown.
    saved_year_ = year;
    saved_tick_ = season_count;
    year = 120;
    season_count = 4000;
    artifact_.id = 31;
    figure_.global_id = 12;
  }
  void TearDown() override
  {
    // The event list holds raw pointers, so each event is deleted before the list is cleared.
    // Leftovers would also upset the exact event counts below.
    for (history_eventst *event : world.history.events) delete event;
    world.history.events.clear();
    clear_family_records();
    year = saved_year_;
    season_count = saved_tick_;
  }
  // Counts over the whole global history, not just this test's part, so a count of 1 holds only if
  // the list held no claim events at the start.
  size_t claim_events() const
  {
    size_t n = 0;
    for (const history_eventst *event : world.history.events)
      if (event->get_type() == HISTORY_EVENT_ARTIFACT_CLAIM_FORMED) ++n;
    return n;
  }

  artifact_recordst artifact_{true};
  history_figurest figure_;
  int32_t saved_year_ = 0, saved_tick_ = 0;
};

}  // namespace

// Treasure and holy relic are personal claims: an entry is found by artifact id, and a repeated
// claim must leave the entry, the claimant list and the event count as they were.
TEST_F(artifact_claims, ATreasureClaimedTwiceIsOneEntryAndOneEvent)
{
  claim_artifact(figure_, &artifact_, ARTIFACT_CLAIM_TREASURE, true);
  claim_artifact(figure_, &artifact_, ARTIFACT_CLAIM_TREASURE, true);
  ASSERT_NE(figure_.info, nullptr);
  ASSERT_EQ(figure_.info->relationship->entries.size(), 1u);
  const artifact_claim_entryst *claim = find_personal_claim(figure_, 31);
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->values[1], ARTIFACT_CLAIM_TREASURE);
  // Values 2 and 3 are the year and tick set in SetUp.
  EXPECT_EQ(claim->values[2], 120);
  EXPECT_EQ(claim->values[3], 4000);
  EXPECT_EQ(claim->values[4], -1) << "the claim stands";
  // List 0 takes the claiming figure's id, once, although the claim was made twice.
  EXPECT_EQ(artifact_.id_lists[0], (std::vector<int32_t>{12}));
  ASSERT_EQ(claim_events(), 1u);
  const auto *event = dynamic_cast<const history_event_artifact_claim_formedst *>(world.history.events.back());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->artifact_id, 31);
  EXPECT_EQ(event->hfid, 12);
  EXPECT_EQ(event->claim_kind, ARTIFACT_CLAIM_TREASURE);
  EXPECT_TRUE(world.history.family_records.empty()) << "a treasure is the figure's own";

  // A claim of another kind turns the entry without a second one.
  claim_artifact(figure_, &artifact_, ARTIFACT_CLAIM_HOLY_RELIC, false);
  EXPECT_EQ(figure_.info->relationship->entries.size(), 1u);
  EXPECT_EQ(find_personal_claim(figure_, 31)->values[1], ARTIFACT_CLAIM_HOLY_RELIC);
  EXPECT_EQ(claim_events(), 1u) << "asked without an event";
  // An event is asked for here, so an unchanged count shows that a null artifact ends the call
  // before one is made.
  claim_artifact(figure_, nullptr, ARTIFACT_CLAIM_TREASURE, true);
  EXPECT_EQ(claim_events(), 1u);
}

// Heirlooms go to a family record instead of the figure's profile. Figure 12 has no family source
// yet, so the claim makes it its own source and the record is keyed by 12.
TEST_F(artifact_claims, AFirstHeirloomMakesTheFigureTheHeadOfItsFamily)
{
  claim_artifact(figure_, &artifact_, ARTIFACT_CLAIM_HEIRLOOM, true);
  EXPECT_EQ(figure_.family_source_hfid, 12);
  family_heirloom_recordst *family = find_family_record(12, false);
  ASSERT_NE(family, nullptr);
  ASSERT_EQ(family->claims.size(), 1u);
  EXPECT_EQ(family->claims[0].values[0], 31);
  EXPECT_EQ(family->claims[0].values[1], ARTIFACT_CLAIM_HEIRLOOM);
  // List 1 is the one for heirlooms, apart from the personal list 0. The 12 is both the figure and
  // its family here.
  EXPECT_EQ(artifact_.id_lists[1], (std::vector<int32_t>{12}));
  EXPECT_EQ(find_personal_claim(figure_, 31), nullptr);

  // A child of the line finds the heirloom standing for the family.
  history_figurest child;
  // Figure 14 leads to family 12 through its source, where artifact 31 is already claimed. So no
  // claim, record or event is added, even though an event is asked for.
  child.global_id = 14;
  child.family_source_hfid = 12;
  claim_artifact(child, &artifact_, ARTIFACT_CLAIM_HEIRLOOM, true);
  EXPECT_EQ(family->claims.size(), 1u);
  EXPECT_EQ(world.history.family_records.size(), 1u);
  EXPECT_EQ(claim_events(), 1u);
}

TEST_F(artifact_claims, FamilyRecordsAndTheClaimEventKeepTheirFieldsThroughASave)
{
  claim_artifact(figure_, &artifact_, ARTIFACT_CLAIM_HEIRLOOM, true);
  artifact_recordst second(true);
  second.id = 40;
  // No event is asked for, so the last event in the history is still the one for artifact 31,
  // which the event checks below rely on.
  claim_artifact(figure_, &second, ARTIFACT_CLAIM_HEIRLOOM, false);
  // A reference into the global records: it must not be used after clear_family_records further
  // down.
  const family_heirloom_recordst &family = *world.history.family_records[0];

  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { family.write_file(f); });
  // Family id, claim count, two claims of 20 bytes and the value: 52 bytes.
  EXPECT_EQ(bytes.size(), 4u + 4u + 2u * 20u + 4u);
  family_heirloom_recordst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.family_id, 12);
  ASSERT_EQ(back.claims.size(), 2u);
  EXPECT_EQ(back.claims[1].values[0], 40);
  EXPECT_EQ(back.value, -1);

  // A damaged count fails the read instead of allocating.
  std::vector<uint8_t> damaged = bytes;
  // Bytes 4 to 7 are the claim count, just after the family id. With all bits set it is either
  // negative or far beyond the data, whatever the byte order.
  for (int i = 4; i < 8; ++i) damaged[size_t(i)] = 0xff;
  family_heirloom_recordst broken;
  EXPECT_FALSE(read_record_bytes(damaged, [&](compressed_filest &f) { return broken.read_file(f); }));

  const auto *event = dynamic_cast<const history_event_artifact_claim_formedst *>(world.history.events.back());
  ASSERT_NE(event, nullptr);
  const std::vector<uint8_t> event_bytes = record_bytes([&](compressed_filest &f) { event->write_file(f); });
  history_event_artifact_claim_formedst event_back;
  ASSERT_TRUE(read_record_bytes(
      event_bytes, [&](compressed_filest &f) { return event_back.read_file(f, ARTIFACT_CLAIM_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(event_back.artifact_id, 31);
  EXPECT_EQ(event_back.hfid, 12);
  EXPECT_EQ(event_back.claim_kind, ARTIFACT_CLAIM_HEIRLOOM);
  // The qualified call bypasses the override and writes the base fields alone, as a save older
  // than the claim fields has them. Read with the version one below, the artifact id must stay at
  // its default of -1.
  const std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { event->history_eventst::write_file(f); });
  history_event_artifact_claim_formedst plain;
  ASSERT_TRUE(read_record_bytes(
      old, [&](compressed_filest &f) { return plain.read_file(f, ARTIFACT_CLAIM_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(plain.artifact_id, -1);

  // The history keeps its family records through a save.
  const std::vector<uint8_t> history_bytes =
      record_bytes([&](compressed_filest &f) { world.history.write_file(f); });
  // Emptied before loading, so that the last check can tell records read into `loaded` from
  // records wrongly added to the global history.
  clear_family_records();
  world_historyst loaded;
  ASSERT_TRUE(read_record_bytes(
      history_bytes, [&](compressed_filest &f) { return loaded.read_file(f, CURRENT_SAVE_VERSION); }, &all));
  EXPECT_TRUE(all);
  ASSERT_EQ(loaded.family_records.size(), 1u) << "the records are read into the history being loaded";
  EXPECT_EQ(loaded.family_records[0]->claims.size(), 2u);
  EXPECT_TRUE(world.history.family_records.empty());
  // The loaded events are separate objects from those in the global history, so they are deleted
  // here and TearDown still deletes its own.
  for (history_eventst *e : loaded.events) delete e;
  loaded.events.clear();
}
