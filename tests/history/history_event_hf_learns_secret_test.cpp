// A learned secret's save record: its fields follow the event's base, and an
// older save, which kept only the base, reads as an event without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/history_event_hf_learns_secret.h"

// Saves a secret learned from an artifact, with the teacher left unset, and checks both its length
// and what a fresh event reads back. The common part alone is then read one version lower, and the
// student must stay at -1.
TEST(HfLearnsSecret, TheFieldsSurviveASaveAndAnOlderSaveHasNone)
{
  history_event_hf_learns_secretst event;
  event.id = 3;
  event.student_hfid = 12;
  event.artifact_id = 30;
  event.interaction = 9;
  const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
  // Student, teacher, artifact, interaction and the reserved value take 4 bytes each, 20 in all.
  // Unset fields are written too, so the length does not depend on which are filled.
  EXPECT_EQ(bytes.size(), base.size() + 5 * 4);

  history_event_hf_learns_secretst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); },
                                &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.student_hfid, 12);
  EXPECT_EQ(back.teacher_hfid, -1);
  EXPECT_EQ(back.artifact_id, 30);
  EXPECT_EQ(back.interaction, 9);
  EXPECT_EQ(back.reserved, -1);
  std::vector<int32_t> figures, artifacts;
  back.get_related_figures(figures);
  back.get_related_artifacts(artifacts);
  // The missing teacher leaves no -1 in the list, just the student.
  EXPECT_EQ(figures, std::vector<int32_t>{12});
  EXPECT_EQ(artifacts, std::vector<int32_t>{30});
  EXPECT_TRUE(back.involves_figure(12));
  EXPECT_FALSE(back.involves_figure(-1));

  history_event_hf_learns_secretst old;
  ASSERT_TRUE(read_record_bytes(
      base, [&](compressed_filest &f) { return old.read_file(f, HF_LEARNS_SECRET_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old.student_hfid, -1);
}
