// An abduction keeps who was taken, by whom and from where through a save,
// and a save made before the event kept fields still loads.

#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "history/history_event_figure_abducted.h"
#include "history/world_history.h"

namespace {

TEST(FigureAbductedEvent, ItsFieldsSurviveASaveAndAnOlderSaveReadsNone)
{
  world_historyst h;
  history_event_hist_figure_abductedst *taken = record_figure_abducted(h, 70, 71, 8);
  taken->subregion_id = 9;
  taken->feature_layer_id = 10;
  EXPECT_EQ(h.events.size(), 1u) << "the event is filed when made";
  std::vector<int32_t> figures;
  taken->get_related_figures(figures);
  EXPECT_EQ(figures, (std::vector<int32_t>{70, 71}));
  EXPECT_TRUE(taken->involves_figure(71));
  EXPECT_FALSE(taken->involves_figure(-1));

  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { taken->write_file(f); });
  history_event_hist_figure_abductedst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, ABDUCTION_FIELDS_VERSION); },
                                &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.target_hfid, 70);
  EXPECT_EQ(back.snatcher_hfid, 71);
  EXPECT_EQ(back.site_id, 8);
  EXPECT_EQ(back.subregion_id, 9);
  EXPECT_EQ(back.feature_layer_id, 10);

  // An older save wrote the event's common part alone.
  const std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { taken->history_eventst::write_file(f); });
  history_event_hist_figure_abductedst plain;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return plain.read_file(f, ABDUCTION_FIELDS_VERSION - 1); },
                                &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(plain.target_hfid, -1);
  EXPECT_EQ(plain.id, taken->id);
}

}  // namespace
