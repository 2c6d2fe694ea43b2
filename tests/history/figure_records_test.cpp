// The small figure records: partner slots and dated entries.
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
    // The figure c sits only in the spouse slot, so neither partner slot matches, nothing moves up
    // and the spouse pointer is kept.
    slots.remove_partner(&c);
    EXPECT_EQ(slots.partner_1, &b);
    EXPECT_EQ(slots.spouse, &c);
    slots.remove_partner(&b);
    EXPECT_EQ(slots.partner_1, nullptr);

    dated_entryst entry;
    entry.kind = 4;
    entry.year = 9;
    // construct() resets the year and id_1 to -1 but leaves kind alone, so the 4 survives and the
    // 9 does not.
    entry.construct();
    EXPECT_EQ(entry.kind, 4);
    EXPECT_EQ(entry.year, -1);
    EXPECT_EQ(entry.id_1, -1);
}

}  // namespace
