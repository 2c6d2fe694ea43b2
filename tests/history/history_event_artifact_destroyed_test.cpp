// The event of an artifact leaving the world keeps which artifact and which
// site through a save; an older save's event reads with neither.

#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "history/history_event_artifact_destroyed.h"
#include "history/history_event_kinds.h"

// Saves a filled event and reads it back at the version that introduced its own fields, then reads
// a record of the shared fields alone at the version before. In between, the event that was read
// back must report its site and its artifact through the related-id queries.
TEST(HistoryEventArtifactDestroyed, TheArtifactAndSiteSurviveASaveAndAnOlderEventReadsWithout)
{
  history_event_artifact_destroyedst event;
  event.year = 12;
  event.seconds = 3000;
  event.artifact_id = 31;
  event.site_id = 7;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
  const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });
  // The two ids take four bytes each, so the full record is 2 * 4 = 8 bytes longer than the shared
  // part.
  EXPECT_EQ(bytes.size(), base.size() + 8u);

  bool all = false;
  history_event_artifact_destroyedst back;
  ASSERT_TRUE(read_record_bytes(
      bytes, [&](compressed_filest &f) { return back.read_file(f, ARTIFACT_DESTROYED_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.year, 12);
  EXPECT_EQ(back.artifact_id, 31);
  EXPECT_EQ(back.site_id, 7);
  std::vector<int32_t> sites, artifacts;
  back.get_related_sites(sites);
  back.get_related_artifacts(artifacts);
  EXPECT_EQ(sites, std::vector<int32_t>{7});
  EXPECT_EQ(artifacts, std::vector<int32_t>{31});

  history_event_artifact_destroyedst old;
  ASSERT_TRUE(read_record_bytes(
      base, [&](compressed_filest &f) { return old.read_file(f, ARTIFACT_DESTROYED_FIELDS_VERSION - 1); }, &all));
  // The shorter record must read without error and leave both ids at -1.
  EXPECT_TRUE(all);
  EXPECT_EQ(old.artifact_id, -1);
  EXPECT_EQ(old.site_id, -1);
  EXPECT_EQ(old.get_type(), HISTORY_EVENT_ARTIFACT_DESTROYED);
}
