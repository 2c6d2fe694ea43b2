// The save records of a figure's gained and lost ties to an entity: their
// fields follow the event's base, and an older save, which kept only the
// base, reads as an event without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/histfig_links.h"
#include "history/history_event_hf_entity_links.h"

// Measures what each kind of tie adds to the common part, then loads a gained tie and checks its
// fields and the figures and entities it names. The lost tie is checked by its length alone. Last,
// the common part is read one version lower and leaves the figure unset.
TEST(HfEntityLinkEvents, TheFieldsSurviveASaveAndAnOlderSaveHasNone)
{
  history_event_add_hf_entity_linkst event;
  event.id = 3;
  event.civ_id = 40;
  event.hfid = 12;
  event.link_type = HISTFIG_ENTITY_LINK_POSITION;
  event.position_id = 2;
  event.appointer_hfid = 15;
  const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
  // Five fields of 4 bytes and one of 2 make 22 bytes after the common part.
  EXPECT_EQ(bytes.size(), base.size() + 5 * 4 + 2);

  history_event_add_hf_entity_linkst back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); },
                                &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.civ_id, 40);
  EXPECT_EQ(back.hfid, 12);
  EXPECT_EQ(back.link_type, HISTFIG_ENTITY_LINK_POSITION);
  EXPECT_EQ(back.position_id, 2);
  EXPECT_EQ(back.appointer_hfid, 15);
  EXPECT_EQ(back.promise_to_hfid, -1);
  std::vector<int32_t> figures, entities;
  back.get_related_figures(figures);
  back.get_related_entities(entities);
  // The figure and its appointer are named. The promise field is still -1 and adds no entry.
  EXPECT_EQ(figures, (std::vector<int32_t>{12, 15}));
  EXPECT_EQ(entities, std::vector<int32_t>{40});
  EXPECT_TRUE(back.involves_figure(15));
  EXPECT_FALSE(back.involves_figure(-1));

  history_event_remove_hf_entity_linkst removed;
  removed.hfid = 12;
  const std::vector<uint8_t> removed_bytes = record_bytes([&](compressed_filest &f) { removed.write_file(f); });
  // The base measured here belongs to the other event, which works because the common part takes
  // the same room in both kinds. A lost tie adds 14 bytes, 8 fewer than a gained one.
  EXPECT_EQ(removed_bytes.size(), base.size() + 3 * 4 + 2);

  history_event_add_hf_entity_linkst old;
  ASSERT_TRUE(read_record_bytes(
      base, [&](compressed_filest &f) { return old.read_file(f, HF_ENTITY_LINK_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old.hfid, -1);
}
