// The event of a group formed keeps the group, its site, structure and
// founder through a save; an older save's event reads with none of them.

#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "history/history_event_entity_created.h"
#include "history/history_event_kinds.h"

// Writes one event twice, once whole and once with the common part alone, and reads each back
// under the version that matches it. The first copy must give back the set values through the
// get_related queries, the second must leave the new fields at -1.
TEST(HistoryEventEntityCreated, TheGroupAndWhereItFormedSurviveASaveAndAnOlderEventReadsWithout)
{
  history_event_entity_createdst event;
  event.year = 30;
  event.entity_id = 12;
  event.site_id = 4;
  event.structure_id = 2;
  event.creator_hfid = 88;
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event.write_file(f); });
  const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event.history_eventst::write_file(f); });
  // The group, site, structure and founder add four values of 4 bytes each, so 16 bytes follow the
  // common part.
  EXPECT_EQ(bytes.size(), base.size() + 16u);

  bool all = false;
  history_event_entity_createdst back;
  ASSERT_TRUE(read_record_bytes(
      bytes, [&](compressed_filest &f) { return back.read_file(f, ENTITY_CREATED_FIELDS_VERSION); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(back.year, 30);
  std::vector<int32_t> figures, sites, structure_sites, structures, entities;
  back.get_related_figures(figures);
  back.get_related_sites(sites);
  back.get_related_structures(structure_sites, structures);
  back.get_related_entities(entities);
  EXPECT_EQ(figures, std::vector<int32_t>{88});
  EXPECT_EQ(sites, std::vector<int32_t>{4});
  EXPECT_EQ(structures, std::vector<int32_t>{2});
  EXPECT_EQ(entities, std::vector<int32_t>{12});
  EXPECT_TRUE(back.involves_figure(88));

  history_event_entity_createdst old;
  ASSERT_TRUE(read_record_bytes(
      base, [&](compressed_filest &f) { return old.read_file(f, ENTITY_CREATED_FIELDS_VERSION - 1); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(old.entity_id, -1);
  EXPECT_EQ(old.creator_hfid, -1);
  old.site_id = 4;
  // The vectors still hold the pair from the first event, so a size of 1 means this call added
  // nothing. The site is set to 4 first so that the missing structure alone rules the pair out.
  old.get_related_structures(structure_sites, structures);
  EXPECT_EQ(structures.size(), 1u) << "a site without a structure makes no pair";
  EXPECT_FALSE(old.involves_figure(-1));
}
