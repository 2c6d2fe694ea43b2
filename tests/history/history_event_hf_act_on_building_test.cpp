// The event of a figure acting on a structure keeps the deed, the figure, the
// site and the structure through a save; an older save's event reads with
// none of them.

#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "history/history_event_hf_act_on_building.h"
#include "history/history_event_kinds.h"

// Saves an event and compares its length with that of the common part alone, then loads both forms
// into fresh objects. The full form is checked field by field and through the related-figure, site
// and structure queries. The short form is read one version lower and must leave its own fields at
// -1.
TEST(HistoryEventHfActOnBuilding, TheDeedAndItsPlaceSurviveASaveAndAnOlderEventReadsWithout)
{
  history_event_hf_act_on_buildingst event;
  event.year = 30;
  event.action = HF_ACT_ON_BUILDING_DISTURBED;
  event.hist_fig_id = 88;
  event.site_id = 4;
  event.structure_id = 2;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
  const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });
  // The deed, the figure, the site and the structure take 4 bytes each, 16 together.
  EXPECT_EQ(bytes.size(), base.size() + 16u);

  bool all = false;
  history_event_hf_act_on_buildingst back;
  ASSERT_TRUE(read_record_bytes(
      bytes, [&](compressed_filest &f) { return back.read_file(f, HF_ACT_ON_BUILDING_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.year, 30);
  EXPECT_EQ(back.action, HF_ACT_ON_BUILDING_DISTURBED);
  EXPECT_EQ(back.hist_fig_id, 88);
  EXPECT_EQ(back.site_id, 4);
  EXPECT_EQ(back.structure_id, 2);
  EXPECT_TRUE(back.involves_figure(88));
  EXPECT_FALSE(back.involves_figure(-1));
  std::vector<int32_t> figures, sites, structure_sites, structures;
  back.get_related_figures(figures);
  back.get_related_sites(sites);
  back.get_related_structures(structure_sites, structures);
  EXPECT_EQ(figures, std::vector<int32_t>{88});
  EXPECT_EQ(sites, std::vector<int32_t>{4});
  // Sites and structures come back as two parallel lists: entry 0 of each makes the pair of site 4
  // and structure 2.
  EXPECT_EQ(structure_sites, std::vector<int32_t>{4});
  EXPECT_EQ(structures, std::vector<int32_t>{2});

  history_event_hf_act_on_buildingst old;
  ASSERT_TRUE(read_record_bytes(
      base, [&](compressed_filest &f) { return old.read_file(f, HF_ACT_ON_BUILDING_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old.action, -1);
  EXPECT_EQ(old.hist_fig_id, -1);
  EXPECT_EQ(old.structure_id, -1);
  // The kind comes from the class and not from the bytes, so it is right even when no field was
  // read.
  EXPECT_EQ(old.get_type(), HISTORY_EVENT_HF_ACT_ON_BUILDING);
}
