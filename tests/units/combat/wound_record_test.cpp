// A unit's wounds: ids that never repeat, the sorted part list, whole-part
// entries and the share of a part a contact covers.

#include <gtest/gtest.h>

#include "units/combat/wound_record.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// The caller owns the new entry until insert_wound_part accepts it; a refused entry has to be
// deleted by the caller, as the duplicate below is.
unit_wound_partst *layer_entry(int32_t global)
{
    auto *e = new unit_wound_partst();
    e->global_layer_id = global;
    return e;
}

}  // namespace

TEST(WoundRecord, IdsCountUpAndAreNeverReused)
{
    unitst unit;
    // Bit 30 is set beforehand so the test can see add_wound clear it while raising the
    // stale-caches bit.
    unit.flags3 |= 1u << 30;
    unit_woundst *first = unit.add_wound();
    EXPECT_EQ(first->id, 1);
    EXPECT_NE(unit.flags3 & UNIT_FLAGS3_BODY_CACHES_STALE, 0u);
    EXPECT_EQ(unit.flags3 & (1u << 30), 0u);
    EXPECT_EQ(unit.add_wound()->id, 2);
    // The list holds raw pointers, so clearing it alone would leak the wounds.
    for (unit_woundst *w : unit.wounds) delete w;
    unit.wounds.clear();
    // The list is empty here, so an id taken from its size or last entry would restart at 1; 3
    // shows the count is kept apart from the list.
    unit_woundst *later = unit.add_wound();
    EXPECT_EQ(later->id, 3) << "removed wounds keep their ids";
    EXPECT_EQ(later->attacker_unit_id, -1);
    EXPECT_EQ(later->syndrome_id, -1);
    EXPECT_EQ(later->effects, nullptr);
}

TEST(WoundRecord, PartsStaySortedWithOneEntryPerLayer)
{
    unit_woundst wound;
    for (int32_t id : {40, 7, 300, 12, 8})
        ASSERT_TRUE(insert_wound_part(wound, layer_entry(id)));
    unit_wound_partst *again = layer_entry(12);
    EXPECT_FALSE(insert_wound_part(wound, again)) << "a layer already present";
    delete again;
    ASSERT_EQ(wound.parts.size(), 5u);
    // Strictly less checks order and uniqueness together: the ids must end up as 7, 8, 12, 40,
    // 300.
    for (size_t i = 1; i < wound.parts.size(); ++i)
        EXPECT_LT(wound.parts[i - 1]->global_layer_id, wound.parts[i]->global_layer_id);
    EXPECT_EQ(find_wound_part(wound, 300)->global_layer_id, 300);
    // 9 falls in the gap between 8 and 12, so the search must not settle for a neighbour.
    EXPECT_EQ(find_wound_part(wound, 9), nullptr);

    // A long list is searched by halving first.
    unit_woundst big;
    // The even ids 0 to 398 make 200 entries; the lookups try both ends and the odd 201, a gap
    // near the middle.
    for (int32_t id = 0; id < 400; id += 2) insert_wound_part(big, layer_entry(id));
    EXPECT_EQ(find_wound_part(big, 398)->global_layer_id, 398);
    EXPECT_EQ(find_wound_part(big, 0)->global_layer_id, 0);
    EXPECT_EQ(find_wound_part(big, 201), nullptr);
}

TEST(WoundRecord, WholePartEntries)
{
    unit_wound_partst *gelding = make_gelding_wound_part(6);
    EXPECT_EQ(gelding->layer, -1);
    // A whole-part entry has no layer, so its id is the body part plus an offset: 2000000 + 6 here
    // and 1000000 + 6 for the burst entry.
    EXPECT_EQ(gelding->global_layer_id, 2000006);
    EXPECT_EQ(gelding->flags2, WOUND_PART2_WHOLE_PART);
    EXPECT_EQ(gelding->pain, 100);
    unit_wound_partst *burst = make_burst_wound_part(6);
    EXPECT_EQ(burst->layer, -1);
    EXPECT_EQ(burst->global_layer_id, 1000006);
    EXPECT_EQ(burst->flags1, 0x8000u);
    unit_woundst wound;
    EXPECT_TRUE(insert_wound_part(wound, gelding));
    EXPECT_TRUE(insert_wound_part(wound, burst));
    // The burst entry went in second but sorts first, since 1000006 is below 2000006.
    EXPECT_EQ(wound.parts[0], burst);

    EXPECT_EQ(wound_through_bit(1), WOUND_PART_CUT_THROUGH);
    EXPECT_EQ(wound_strain_bit(0), WOUND_PART_BENDING_STRAINED);
    EXPECT_EQ(wound_through_bit(6), 0u);
}

TEST(WoundRecord, ContactPercent)
{
    struct casest {
        int32_t area, part_area;
        int32_t expected_area;
        int16_t expected_percent;
    };
    // 1 of 5000 is 0.02 percent but still counts as 1, while no contact stays 0. 9000 is cut to
    // the part's 5000, and a part area of 0 gives 100 percent with the contact area kept.
    for (const casest &c : {casest{1, 5000, 1, 1}, {2500, 5000, 2500, 50}, {9000, 5000, 5000, 100},
                            {30, 0, 30, 100}, {0, 5000, 0, 0}}) {
        unit_wound_partst entry;
        set_wound_contact_area(entry, c.area, c.part_area);
        EXPECT_EQ(entry.contact_area, c.expected_area) << c.area << " of " << c.part_area;
        EXPECT_EQ(entry.contact_percent, c.expected_percent) << c.area << " of " << c.part_area;
    }
}
