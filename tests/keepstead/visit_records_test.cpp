// Which visit a unit belongs to, and the order lists give professions.
#include <gtest/gtest.h>

#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/profession_order.h"
#include "keepstead/visit_records.h"
#include "units/unit.h"

namespace {

// Checks two lookups that tie a unit to a visit, through its historical figure for diplomat
// meetings and its civilisation for caravans, and then the sort keys of professions. The meeting
// helper fills the records that the first test places in a local plotinfost.
diplomat_meetingst *meeting(int32_t civ, int32_t diplomat, int32_t associate)
{
    auto *m = new diplomat_meetingst();
    m->civ_id = civ;
    m->diplomat_id = diplomat;
    m->associate_id = associate;
    return m;
}

TEST(visit_records, the_latest_meeting_of_a_figure_and_the_caravan_of_a_civilisation)
{
    plotinfost plot;
    plot.diplomat_meetings = {meeting(1, 40, 41), meeting(2, 50, 40)};
    plot.caravans = {new caravan_recordst{5, 1, 0}};
    unitst u;
    EXPECT_EQ(find_diplomat_meeting_of_unit(plot, u), nullptr);  // no figure
    u.hist_figure_id = 40;
    // Figure 40 is the diplomat of the first meeting and the associate of the second, so either
    // role matches and the later record wins.
    EXPECT_EQ(find_diplomat_meeting_of_unit(plot, u), plot.diplomat_meetings[1]);
    u.hist_figure_id = 41;
    EXPECT_EQ(find_diplomat_meeting_of_unit(plot, u), plot.diplomat_meetings[0]);
    EXPECT_EQ(find_caravan_for_unit(plot, u), nullptr);
    u.civ_id = 5;
    EXPECT_EQ(find_caravan_for_unit(plot, u), plot.caravans[0]);
}

TEST(profession_order, general_professions_open_groups_by_hundreds)
{
    EXPECT_EQ(get_profession_sort_key(PROFESSION_MINER), 0);
    EXPECT_EQ(get_profession_sort_key(PROFESSION_WOODWORKER), 100);
    EXPECT_EQ(get_profession_sort_key(PROFESSION_BOWYER), 101);
    EXPECT_EQ(get_profession_sort_key(PROFESSION_CARPENTER), 102);
    EXPECT_EQ(get_profession_sort_key(PROFESSION_STONEWORKER), 200);
    // Values outside the profession range, at both ends, share one large key that sorts after the
    // keys above.
    EXPECT_EQ(get_profession_sort_key(-1), 50000);
    EXPECT_EQ(get_profession_sort_key(PROFESSION_COUNT), 50000);
}

} // namespace
