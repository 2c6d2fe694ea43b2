// What befell figures (an abduction, a desecrated body, a return from the
// dead, a reunion) keeps its fields through a save, and a save made before the events
// kept fields still loads.

#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "history/history_event_body_events.h"
#include "history/history_event_figure_abducted.h"
#include "history/history_event_figure_reunion.h"
#include "history/world_history.h"

namespace {

// Makes events inside a history, saves each on its own, and reads it back into a fresh object
// under the version that introduced its fields. A second copy holding the common part alone is
// then read one version lower, where the kind's own fields must stay at their unset values. Along
// the way the figure queries are checked on the original events, before any save.
TEST(FigureAbductedEvent, ItsFieldsSurviveASaveAndAnOlderSaveReadsNone)
{
  world_historyst h;
  history_event_hist_figure_abductedst *taken = record_figure_abducted(h, 70, 71, 8);
  // The recording helper takes the target, the snatcher and the site in that order. The two other
  // places are filled in afterwards through the returned pointer.
  taken->subregion_id = 9;
  taken->feature_layer_id = 10;
  EXPECT_EQ(h.events.size(), 1u) << "the event is filed when made";
  std::vector<int32_t> figures;
  taken->get_related_figures(figures);
  EXPECT_EQ(figures, (std::vector<int32_t>{70, 71}));
  EXPECT_TRUE(taken->involves_figure(71));
  // An unset figure field holds -1, so a plain comparison would match here; asking for -1 has to
  // answer no.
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
  // The version must go one lower together with the shorter bytes. At ABDUCTION_FIELDS_VERSION the
  // read would go on to look for fields that these bytes do not hold.
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return plain.read_file(f, ABDUCTION_FIELDS_VERSION - 1); },
                                &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(plain.target_hfid, -1);
  // The id belongs to the common part, so it comes through even though the target above stayed at
  // -1.
  EXPECT_EQ(plain.id, taken->id);
}

// Covers an event whose figures sit in two lists and one single field. The groups have different
// lengths, two and one, so a load that swapped them or lost a list's length would show.
TEST(FigureReunionEvent, ItsGroupsAndHelperSurviveASaveAndAnOlderSaveReadsNone)
{
  world_historyst h;
  history_event_hist_figure_reunionst *met = history_event_hist_figure_reunionst::create(h);
  EXPECT_EQ(h.events.size(), 1u);
  EXPECT_EQ(met->get_type(), 59);
  met->group_1_hfid = {4, 9};
  met->group_2_hfid = {7};
  met->assistant_hfid = 2;
  met->site_id = 5;
  std::vector<int32_t> figures;
  met->get_related_figures(figures);
  // The result is in ascending order and not in field order: helper 2, then 4 from the first
  // group, 7 from the second, and 9 from the first again.
  EXPECT_EQ(figures, (std::vector<int32_t>{2, 4, 7, 9}));
  EXPECT_TRUE(met->involves_figure(7));
  EXPECT_TRUE(met->involves_figure(2));
  EXPECT_FALSE(met->involves_figure(3));

  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { met->write_file(f); });
  history_event_hist_figure_reunionst back;
  bool all = false;
  ASSERT_TRUE(
      read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, REUNION_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.group_1_hfid, met->group_1_hfid);
  EXPECT_EQ(back.group_2_hfid, met->group_2_hfid);
  EXPECT_EQ(back.assistant_hfid, 2);
  EXPECT_EQ(back.site_id, 5);
  // Neither place was set before the save, so -1 has to pass through the written record as an
  // ordinary value.
  EXPECT_EQ(back.subregion_id, -1);
  EXPECT_EQ(back.feature_layer_id, -1);

  const std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { met->history_eventst::write_file(f); });
  history_event_hist_figure_reunionst plain;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return plain.read_file(f, REUNION_FIELDS_VERSION - 1); },
                                &all));
  EXPECT_TRUE(all);
  // A list with nothing to read is left empty; it does not gain a -1 entry the way a single field
  // holds one.
  EXPECT_TRUE(plain.group_1_hfid.empty());
  EXPECT_EQ(plain.assistant_hfid, -1);
}

// Takes two kinds through the same steps, the first with a list of bodies and an array of details.
// Both are changed after create has returned them, so the queries must work from the current
// fields. The older save is tried with the revival.
TEST(BodyEvents, ADesecrationAndARevivalKeepTheirFieldsAndOlderSavesReadNone)
{
  world_historyst h;
  history_event_body_abusedst *abused = history_event_body_abusedst::create(h);
  EXPECT_EQ(abused->abuse_type, BODY_ABUSE_MUTILATED) << "the starting kind";
  abused->bodies = {3, 9};
  abused->abuser_hfid = 5;
  abused->victim_entity_id = 2;
  abused->coords_x = 40;
  abused->abuse_type = BODY_ABUSE_HUNG;
  // This is 74565, more than 16 bits can hold. Stored in 16 bits it would come back as 0x2345, or
  // 9029, and the comparison after the load would fail.
  abused->abuse_detail[1] = 0x12345;
  history_event_hist_figure_revivedst *revived = history_event_hist_figure_revivedst::create(h);
  revived->hfid = 9;
  revived->ghost = 3;
  revived->flags = 2;
  revived->interaction_effect = 1;
  EXPECT_TRUE(abused->involves_figure(9));
  EXPECT_TRUE(abused->involves_figure(5));
  EXPECT_FALSE(abused->involves_figure(4));
  std::vector<int32_t> figures;
  abused->get_related_figures(figures);
  // The abuser, 5, is sorted in between the bodies 3 and 9. The victim entity's 2 stays out,
  // because it numbers an entity and not a figure.
  EXPECT_EQ(figures, (std::vector<int32_t>{3, 5, 9}));

  bool all = false;
  history_event_body_abusedst abused_back;
  const std::vector<uint8_t> a = record_bytes([&](compressed_filest &f) { abused->write_file(f); });
  ASSERT_TRUE(read_record_bytes(a, [&](compressed_filest &f) { return abused_back.read_file(f, BODY_EVENT_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(abused_back.bodies, abused->bodies);
  EXPECT_EQ(abused_back.abuser_hfid, 5);
  EXPECT_EQ(abused_back.victim_entity_id, 2);
  EXPECT_EQ(abused_back.coords_x, 40);
  EXPECT_EQ(abused_back.abuse_type, BODY_ABUSE_HUNG);
  EXPECT_EQ(abused_back.abuse_detail[1], 0x12345);
  history_event_hist_figure_revivedst revived_back;
  const std::vector<uint8_t> r = record_bytes([&](compressed_filest &f) { revived->write_file(f); });
  ASSERT_TRUE(read_record_bytes(r, [&](compressed_filest &f) { return revived_back.read_file(f, BODY_EVENT_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(revived_back.hfid, 9);
  EXPECT_EQ(revived_back.ghost, 3);
  EXPECT_EQ(revived_back.flags, 2);
  EXPECT_EQ(revived_back.interaction_effect, 1);

  const std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { revived->history_eventst::write_file(f); });
  history_event_hist_figure_revivedst plain;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return plain.read_file(f, BODY_EVENT_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(plain.hfid, -1);
  EXPECT_EQ(plain.ghost, -1);
}

}  // namespace
