// The small figure records: partner slots, dated entries, entity links and
// their keyed values.
#include <gtest/gtest.h>

#include "history/figure_records.h"
#include "history/histfig.h"

namespace {

TEST(FigureRecords, PartnersMoveUpAndTheSpouseStays)
{
    history_figurest a, b, c;
    relationship_slotsst slots;
    slots.construct();
    slots.partner_1 = &a;
    slots.partner_2 = &b;
    slots.spouse = &c;
    slots.remove_partner(&a);
    EXPECT_EQ(slots.partner_1, &b);
    EXPECT_EQ(slots.partner_2, nullptr);
    slots.remove_partner(&c);
    EXPECT_EQ(slots.partner_1, &b);
    EXPECT_EQ(slots.spouse, &c);
    slots.remove_partner(&b);
    EXPECT_EQ(slots.partner_1, nullptr);

    dated_entryst entry;
    entry.kind = 4;
    entry.year = 9;
    entry.construct();
    EXPECT_EQ(entry.kind, 4);
    EXPECT_EQ(entry.year, -1);
    EXPECT_EQ(entry.id_1, -1);
}

TEST(FigureRecords, LinksAndKeyedValues)
{
    std::vector<link_entryst *> links;
    link_entryst &first = get_or_add_link(links, 7);
    get_or_add_link(links, 3);
    EXPECT_EQ(&get_or_add_link(links, 7), &first);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0]->id, 3);
    EXPECT_EQ(first.link_value_a, -1);
    EXPECT_EQ(first.link_value_f, 0);

    std::vector<int32_t> keys{5, 9}, values{50, 90};
    add_or_raise_keyed_value(keys, values, 7, 70);
    EXPECT_EQ(keys, (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(values, (std::vector<int32_t>{50, 70, 90}));
    add_or_raise_keyed_value(keys, values, 9, 10);
    EXPECT_EQ(values[2], 90);
    add_or_raise_keyed_value(keys, values, 9, 95);
    EXPECT_EQ(values[2], 95);
    add_to_keyed_value(keys, values, 5, 1);
    EXPECT_EQ(values[0], 51);
    add_or_raise_keyed_value(keys, values, 12, 1);
    EXPECT_EQ(values.back(), 1);
    for (link_entryst *e : links) delete e;
}

}  // namespace
