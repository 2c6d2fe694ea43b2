// A conviction's event keeps the convict, the convicting entity, the crime
// and the sentence through a save; an older save's event of the kind reads
// with its shared fields only.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/support/record_bytes.h"
#include "history/history_event_hf_convicted.h"
#include "history/history_event_kinds.h"


// Saves a conviction in full and as its common part alone. The full bytes are loaded into an
// object made by the load factory from the kind's number, the short ones into a plain local read
// one version lower. Single fields, a list of figures and the figure query are then compared.
TEST(HistoryEventHfConvicted, TheConvictCrimeAndSentenceSurviveASaveAndAnOlderEventReadsWithout)
{
  history_event_hf_convictedst event;
  event.year = 40;
  event.convicted_hfid = 12;
  event.convicter_enid = 3;
  event.implicated_hfid = {20, 21};
  event.target_hfid = 22;
  event.crime = 8;
  event.hammerstrokes = 50;
  event.prison_months = 8;
  event.punishment_flags = 1;
  event.flags = HF_CONVICTED_WRONGFUL;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
  const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });

  std::unique_ptr<history_eventst> made(make_history_event_of_type(HISTORY_EVENT_HF_CONVICTED));
  // This pointer is a typed view of the object that made owns, so it is good only while made
  // lives. The cast gives null if the factory built another class.
  auto *back = dynamic_cast<history_event_hf_convictedst *>(made.get());
  ASSERT_NE(back, nullptr) << "the load factory makes the kind with its fields";
  bool all = false;
  ASSERT_TRUE(read_record_bytes(
      bytes, [&](compressed_filest &f) { return back->read_file(f, HF_CONVICTED_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back->convicted_hfid, 12);
  EXPECT_EQ(back->convicter_enid, 3);
  EXPECT_EQ(back->implicated_hfid, (std::vector<int32_t>{20, 21}));
  EXPECT_EQ(back->crime, 8);
  EXPECT_EQ(back->hammerstrokes, 50);
  EXPECT_EQ(back->prison_months, 8);
  EXPECT_EQ(back->punishment_flags, 1);
  EXPECT_EQ(back->flags, HF_CONVICTED_WRONGFUL);
  EXPECT_TRUE(back->involves_figure(21));
  // Figure 22 stands in target_hfid and nowhere else, so this also shows that the target came back
  // from the save.
  EXPECT_TRUE(back->involves_figure(22));
  EXPECT_FALSE(back->involves_figure(-1));

  history_event_hf_convictedst old;
  ASSERT_TRUE(read_record_bytes(
      base, [&](compressed_filest &f) { return old.read_file(f, HF_CONVICTED_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old.year, 40);
  EXPECT_EQ(old.convicted_hfid, -1);
  EXPECT_EQ(old.crime, -1);
  // Without the fields the list has no entries at all, while the single fields above hold -1.
  EXPECT_TRUE(old.implicated_hfid.empty());
}
