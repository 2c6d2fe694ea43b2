// The events of schemes keep their fields across a save from 3564 on, and
// older saves, which kept none, read as events with every field unset.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/support/record_bytes.h"
#include "history/history_event_intrigue.h"

namespace {

// Reads bytes into an event of any of the scheme kinds and answers true when both the read and its
// completeness flag agree. The test below sends each kind through it twice, first with its own
// full record and then with a shared short one. The && makes the read run before the flag is
// looked at.
template <class Event> bool read_at(const std::vector<uint8_t> &bytes, Event &event, int32_t version)
{
  bool all = false;
  return read_record_bytes(bytes, [&](compressed_filest &f) { return event.read_file(f, version); }, &all) && all;
}

}  // namespace

// Each kind is written from one object and read into another, so an expected value can only come
// from the bytes or from a new event's defaults.
TEST(IntrigueEvents, KeepTheirFieldsAndOlderSavesReadNone)
{
  history_event_agreement_formedst formed;
  formed.agreement_id = 6;
  formed.delegated = 1;
  history_event_agreement_formedst formed_back;
  ASSERT_TRUE(read_at(record_bytes([&](compressed_filest &f) { formed.write_file(f); }), formed_back,
                      INTRIGUE_EVENT_FIELDS_VERSION));
  EXPECT_EQ(formed_back.get_type(), 75);
  EXPECT_EQ(formed_back.agreement_id, 6);
  EXPECT_EQ(formed_back.delegated, 1);

  history_event_hfs_formed_intrigue_relationshipst corrupted;
  corrupted.corruptor_hfid = 3;
  corrupted.target_hfid = 4;
  corrupted.target_identity = 9;
  // The two seen-as fields get different values, 11 and 4, so a save and load that disagreed on
  // their order would fail.
  corrupted.target_seen_as = 11;
  corrupted.corruptor_seen_as = 4;
  corrupted.feature_layer_id = 2;
  history_event_hfs_formed_intrigue_relationshipst corrupted_back;
  ASSERT_TRUE(read_at(record_bytes([&](compressed_filest &f) { corrupted.write_file(f); }), corrupted_back,
                      INTRIGUE_EVENT_FIELDS_VERSION));
  EXPECT_EQ(corrupted_back.get_type(), 128);
  EXPECT_EQ(corrupted_back.target_identity, 9);
  EXPECT_EQ(corrupted_back.target_seen_as, 11);
  EXPECT_EQ(corrupted_back.corruptor_seen_as, 4);
  EXPECT_EQ(corrupted_back.feature_layer_id, 2);
  EXPECT_TRUE(corrupted_back.involves_figure(3));
  EXPECT_TRUE(corrupted_back.involves_figure(4));
  // Both figures are set here, yet -1 still has to be refused as a figure.
  EXPECT_FALSE(corrupted_back.involves_figure(-1));

  history_event_failed_intrigue_corruptionst failed;
  failed.corruptor_hfid = 5;
  failed.site_id = 8;
  history_event_failed_intrigue_corruptionst failed_back;
  ASSERT_TRUE(read_at(record_bytes([&](compressed_filest &f) { failed.write_file(f); }), failed_back,
                      INTRIGUE_EVENT_FIELDS_VERSION));
  EXPECT_EQ(failed_back.get_type(), 129);
  EXPECT_EQ(failed_back.corruptor_hfid, 5);
  EXPECT_EQ(failed_back.site_id, 8);

  // A 3563 save wrote the three kinds with the base fields alone.
  const std::vector<uint8_t> plain = record_bytes([&](compressed_filest &f) { formed.history_eventst::write_file(f); });
  // One set of bytes serves all three kinds. Below the field version a read takes in just the
  // common part, and that has the same layout whichever kind wrote it.
  history_event_agreement_formedst old_formed;
  history_event_hfs_formed_intrigue_relationshipst old_corrupted;
  history_event_failed_intrigue_corruptionst old_failed;
  // The version decides whether the fields are looked for. With INTRIGUE_EVENT_FIELDS_VERSION
  // itself, these bytes would end before the first of them.
  ASSERT_TRUE(read_at(plain, old_formed, INTRIGUE_EVENT_FIELDS_VERSION - 1));
  ASSERT_TRUE(read_at(plain, old_corrupted, INTRIGUE_EVENT_FIELDS_VERSION - 1));
  ASSERT_TRUE(read_at(plain, old_failed, INTRIGUE_EVENT_FIELDS_VERSION - 1));
  EXPECT_EQ(old_formed.agreement_id, -1);
  EXPECT_EQ(old_corrupted.target_hfid, -1);
  EXPECT_EQ(old_failed.corruptor_hfid, -1);
}
