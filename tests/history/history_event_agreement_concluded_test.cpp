// The agreement-concluded event keeps its four fields across a save, and an
// older save, which kept none, reads as an event with every field unset.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/support/record_bytes.h"
#include "history/history_event_agreement_concluded.h"

// Writes a filled event and reads it back at the version that first carries its four fields, then
// reads a shorter record at the version just before. The version handed to read_file decides
// whether those fields are expected in the bytes.
TEST(AgreementConcludedEvent, KeepsItsFieldsAndOlderSavesReadNone)
{
  history_event_agreement_concludedst ended;
  // The four values all differ, so two fields swapped between writing and reading would show.
  ended.agreement_id = 6;
  ended.agreement_subject_id = 2;
  ended.reason = 37;
  ended.concluder_hfid = 720;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { ended.write_file(f); });
  history_event_agreement_concludedst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(
      bytes, [&](compressed_filest &f) { return back.read_file(f, AGREEMENT_CONCLUDED_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.get_type(), 77);
  EXPECT_EQ(back.agreement_id, 6);
  EXPECT_EQ(back.agreement_subject_id, 2);
  EXPECT_EQ(back.reason, 37);
  EXPECT_EQ(back.concluder_hfid, 720);

  // The qualified call bypasses the override and writes the shared event fields alone, which is
  // the older layout.
  const std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { ended.history_eventst::write_file(f); });
  history_event_agreement_concludedst plain;
  ASSERT_TRUE(read_record_bytes(
      old, [&](compressed_filest &f) { return plain.read_file(f, AGREEMENT_CONCLUDED_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(plain.agreement_id, -1);
  EXPECT_EQ(plain.reason, -1);
  EXPECT_EQ(plain.concluder_hfid, -1);
}
