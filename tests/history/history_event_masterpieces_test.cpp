// The masterwork events keep their fields through a save and a load: the
// made item's index in 16 bits, the dyed item's and its dye's in 32.

#include <gtest/gtest.h>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/history_event_masterpieces.h"
#include "history/world_history.h"

namespace {

// Gives the bytes a whole history would save, which the tests compare before and after a load.
// Each test files new events in a history, loads its bytes into a second one, casts the loaded
// events to their classes and looks at their fields. Saving the second history must then repeat
// the first one's bytes.
std::vector<uint8_t> history_bytes(const world_historyst &h)
{
  return record_bytes([&](compressed_filest &f) { h.write_file(f); });
}

TEST(MasterpieceEvents, EveryFieldSurvivesASaveAndALoad)
{
  world_historyst h;
  auto *item = new history_event_masterpiece_created_itemst();
  item->id = 1;
  item->hfid = 7;
  item->entity_id = 3;
  item->site_id = 4;
  item->skill_at_time = 15;
  item->item_type = 20;
  // The value is 9029, which fits a signed 16-bit index, whose top is 32767. The dye event below
  // uses 74565, which would not.
  item->mat_index = 0x2345;
  item->item_id = 900;
  auto *dye = new history_event_masterpiece_created_dye_itemst();
  dye->id = 2;
  dye->mat_index = 0x12345;
  dye->dye_mat_type = 420;
  dye->dye_mat_index = 0x54321;
  auto *food = new history_event_masterpiece_created_foodst();
  food->id = 3;
  food->item_subtype = 2;
  food->item_id = 901;
  // Three kinds are mixed in one list, so the load has to make the right class for each record and
  // keep their order.
  h.events = {item, dye, food};
  EXPECT_TRUE(item->involves_figure(7));
  EXPECT_EQ(dye->skill_at_time, 10) << "a new event's skill starts at 10";

  world_historyst back;
  bool all = false;
  const std::vector<uint8_t> bytes = history_bytes(h);
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }, &all));
  ASSERT_TRUE(all);
  ASSERT_EQ(back.events.size(), 3u);
  const auto *i = dynamic_cast<const history_event_masterpiece_created_itemst *>(back.events[0]);
  const auto *d = dynamic_cast<const history_event_masterpiece_created_dye_itemst *>(back.events[1]);
  const auto *f = dynamic_cast<const history_event_masterpiece_created_foodst *>(back.events[2]);
  // A null here would mean that an event was loaded as some other class; the check comes before
  // the fields are used.
  ASSERT_TRUE(i && d && f);
  EXPECT_EQ(i->hfid, 7);
  EXPECT_EQ(i->skill_at_time, 15);
  EXPECT_EQ(i->mat_index, 0x2345);
  EXPECT_EQ(i->item_id, 900);
  EXPECT_EQ(d->mat_index, 0x12345);
  EXPECT_EQ(d->dye_mat_index, 0x54321);
  EXPECT_EQ(f->item_subtype, 2);
  EXPECT_EQ(f->item_id, 901);
  // This also covers fields not compared one by one above, such as the dye's material type 420.
  EXPECT_EQ(history_bytes(back), bytes);
}

// Buildings have their own identifying fields instead of an item's, so they get a test apart from
// the item kinds.
TEST(MasterpieceEvents, AMasterfulBuildingKeepsItsKindAndIdThroughASave)
{
  world_historyst h;
  auto *arch = new history_event_masterpiece_created_arch_constructst();
  arch->id = 1;
  arch->hfid = 7;
  arch->skill_at_time = 12;
  arch->building_type = 13;
  arch->building_subtype = 2;
  arch->building_custom = 0x12345;
  // Stored in 16 bits, 144470 would come back as 0x3456, or 13398.
  arch->building_id = 0x23456;
  h.events = {arch};
  world_historyst back;
  const std::vector<uint8_t> bytes = history_bytes(h);
  // No completeness flag is asked for here. The event count and the final byte comparison show
  // whether the load was whole.
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }, nullptr));
  ASSERT_EQ(back.events.size(), 1u);
  const auto *a = dynamic_cast<const history_event_masterpiece_created_arch_constructst *>(back.events[0]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->get_type(), 37);
  EXPECT_EQ(a->hfid, 7);
  EXPECT_EQ(a->skill_at_time, 12);
  EXPECT_EQ(a->building_type, 13);
  EXPECT_EQ(a->building_subtype, 2);
  EXPECT_EQ(a->building_custom, 0x12345);
  EXPECT_EQ(a->building_id, 0x23456);
  EXPECT_EQ(history_bytes(back), bytes);
}

}  // namespace
