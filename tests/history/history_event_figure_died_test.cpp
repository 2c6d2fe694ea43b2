// A figure's death event keeps every field, in its own widths, through a save
// and a load, and names the figures and places it involves.

#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/history_event_figure_died.h"
#include "history/world_history.h"

namespace {

// Turns a whole history into bytes, so that two histories can be compared by what they would save.
// The first test below sends a death through a full history save and then cuts a lone record
// short; the second asks an event in memory which figures and places it names.
std::vector<uint8_t> history_bytes(const world_historyst &h)
{
  return record_bytes([&](compressed_filest &f) { h.write_file(f); });
}

// Nearly every field gets a value of its own, so a load that mixed up two neighbours would be
// caught by the comparisons below.
TEST(FigureDiedEvent, EveryFieldSurvivesASaveAndALoad)
{
  world_historyst h;
  history_event_hist_figure_diedst *died = history_event_hist_figure_diedst::create();
  EXPECT_EQ(died->hfid, -1);
  EXPECT_EQ(died->slayer_shooter_mat_index, -1);
  EXPECT_EQ(died->cause, -1) << "a new death event has every field unset";
  died->id = 4;
  died->hfid = 70;
  died->slayer_hfid = 71;
  died->slayer_race = 12;
  died->slayer_caste = 1;
  died->slayer_item_id = 900;
  died->slayer_item_type = 24;
  died->slayer_item_subtype = 3;
  // Zero is a real value here and has to stay apart from -1, which marks an unset field.
  died->slayer_mat_type = 0;
  died->slayer_mat_index = 0x12345;  // wider than 16 bits
  died->slayer_shooter_item_id = 901;
  died->slayer_shooter_item_type = 25;
  died->slayer_shooter_item_subtype = 1;
  died->slayer_shooter_mat_type = 420;
  // This is 344865; cut to 16 bits it would come back as 0x4321, or 17185.
  died->slayer_shooter_mat_index = 0x54321;
  died->site_id = 8;
  died->subregion_id = 9;
  died->feature_layer_id = 10;
  died->cause = 3;
  h.events = {died};
  // This create call takes no history, so the test files the event itself. The same pointer goes
  // into both lists: one event, listed twice.
  h.death_events = {died};

  world_historyst back;
  bool all = false;
  const std::vector<uint8_t> bytes = history_bytes(h);
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }, &all));
  ASSERT_TRUE(all);
  ASSERT_EQ(back.events.size(), 1u);
  const auto *d = dynamic_cast<const history_event_hist_figure_diedst *>(back.events[0]);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->hfid, 70);
  EXPECT_EQ(history_event_dead_figure(d), 70) << "the death names its victim";
  EXPECT_EQ(history_event_dead_figure(nullptr), -1);
  EXPECT_EQ(d->slayer_hfid, 71);
  EXPECT_EQ(d->slayer_race, 12);
  EXPECT_EQ(d->slayer_caste, 1);
  EXPECT_EQ(d->slayer_item_id, 900);
  EXPECT_EQ(d->slayer_item_type, 24);
  EXPECT_EQ(d->slayer_item_subtype, 3);
  EXPECT_EQ(d->slayer_mat_type, 0);
  EXPECT_EQ(d->slayer_mat_index, 0x12345);
  EXPECT_EQ(d->slayer_shooter_item_id, 901);
  EXPECT_EQ(d->slayer_shooter_item_type, 25);
  EXPECT_EQ(d->slayer_shooter_item_subtype, 1);
  EXPECT_EQ(d->slayer_shooter_mat_type, 420);
  EXPECT_EQ(d->slayer_shooter_mat_index, 0x54321);
  EXPECT_EQ(d->site_id, 8);
  EXPECT_EQ(d->subregion_id, 9);
  EXPECT_EQ(d->feature_layer_id, 10);
  EXPECT_EQ(d->cause, 3);
  // The lists hold pointers, so being equal means that both name the same loaded object and not
  // two copies of it.
  EXPECT_EQ(back.death_events, back.events) << "a loaded death joins the death list";
  // Saving the loaded history again must give the same bytes, which also covers what the checks
  // above do not look at.
  EXPECT_EQ(history_bytes(back), bytes);

  // A record cut short fails instead of passing for a whole event.
  const std::vector<uint8_t> one = record_bytes([&](compressed_filest &f) { died->write_file(f); });
  // One missing byte leaves the end of the record incomplete, the smallest cut a read has to
  // notice.
  const std::vector<uint8_t> cut(one.begin(), one.end() - 1);
  history_event_hist_figure_diedst half;
  EXPECT_FALSE(read_record_bytes(cut, [&](compressed_filest &f) { return half.read_file(f, 3547); }));
}

TEST(FigureDiedEvent, NamesTheVictimTheSlayerAndThePlaceOnce)
{
  history_event_hist_figure_diedst died;
  died.hfid = 7;
  died.site_id = 3;
  EXPECT_TRUE(died.involves_figure(7));
  EXPECT_FALSE(died.involves_figure(-1)) << "no slayer is not a figure";
  std::vector<int32_t> figures, sites, regions;
  died.get_related_figures(figures);
  died.get_related_sites(sites);
  died.get_related_regions(regions);
  EXPECT_EQ(figures, std::vector<int32_t>{7});
  EXPECT_EQ(sites, std::vector<int32_t>{3});
  EXPECT_TRUE(regions.empty());
  died.slayer_hfid = 2;
  figures.clear();
  died.get_related_figures(figures);
  // The second call goes into the same vector on purpose. Figures 2 and 7 are already there, so it
  // must add neither again, and the slayer's 2 still sorts before the victim's 7.
  died.get_related_figures(figures);
  EXPECT_EQ(figures, (std::vector<int32_t>{2, 7}));
  EXPECT_TRUE(died.involves_figure(2));
}

}  // namespace
