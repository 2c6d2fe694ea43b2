// A settlement's end in the history's save: the fields follow the event's
// base through the load factory, and an older save, which kept only the
// base, reads as an event without them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/history_event_kinds.h"
#include "history/history_event_site_endings.h"

// Runs three kinds of ending through the same checks by way of their base class. Each is saved in
// full and as its common part, then rebuilt by the factory from its type number and read back. The
// loaded copy is judged by its bytes and by the entities and sites it names.
TEST(SiteEndings, EachEndKeepsItsFieldsAndAnOlderSaveHasNone)
{
  history_event_war_destroyed_sitest destroyed;
  destroyed.attacker_civ_id = 9, destroyed.defender_civ_id = 3, destroyed.site_civ_id = 4, destroyed.site_id = 12;
  destroyed.destroyed_flags = WAR_DESTROYED_SITE_NO_DEFEAT_MENTION;
  history_event_site_diedst died;
  died.civ_id = 3, died.site_civ_id = 4, died.site_id = 12, died.end_flags = SITE_DIED_ABANDONED;
  history_event_site_retiredst retired;
  retired.civ_id = 3, retired.site_civ_id = 4, retired.site_id = 12, retired.end_flags = SITE_RETIRED_FIRST;
  // The list's type is spelled out because the three pointers are of different classes, and a bare
  // braced list would have no common type to deduce.
  for (const history_eventst *event : std::initializer_list<const history_eventst *>{&destroyed, &died, &retired}) {
    SCOPED_TRACE(event->get_type());
    // Naming the base class skips the virtual call, so the kind's own fields are left out.
    const std::vector<uint8_t> base = record_bytes([&](compressed_filest &f) { event->history_eventst::write_file(f); });
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { event->write_file(f); });
    // The destroyed site has a second civilisation, so it adds five values, 20 bytes, against 16
    // for the others.
    EXPECT_EQ(bytes.size(), base.size() + (event == &destroyed ? 5 : 4) * 4);

    std::unique_ptr<history_eventst> back(make_history_event_of_type(event->get_type()));
    ASSERT_EQ(back->get_type(), event->get_type());
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back->read_file(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(record_bytes([&](compressed_filest &f) { back->write_file(f); }), bytes);
    std::vector<int32_t> entities, sites;
    back->get_related_entities(entities);
    back->get_related_sites(sites);
    EXPECT_EQ(sites, std::vector<int32_t>{12});
    // Entities come in field order and are not sorted: the attacker's 9 stands before 3 and 4.
    EXPECT_EQ(entities, event == &destroyed ? (std::vector<int32_t>{9, 3, 4}) : (std::vector<int32_t>{3, 4}));

    std::unique_ptr<history_eventst> old(make_history_event_of_type(event->get_type()));
    ASSERT_TRUE(read_record_bytes(
        base, [&](compressed_filest &f) { return old->read_file(f, SITE_ENDING_FIELDS_VERSION - 1); }, &all));
    EXPECT_TRUE(all);
    // The list still holds site 12 from the full copy and must be emptied for the next check to
    // mean anything.
    sites.clear();
    old->get_related_sites(sites);
    EXPECT_TRUE(sites.empty());
  }
}
