// The petition list's rows, its date text and the location shown for a
// petition.
#include <gtest/gtest.h>

#include "keepstead/location_petitions.h"

namespace {

TEST(LocationPetitions, WholeEntriesAreDroppedOnAShortGrid)
{
    EXPECT_EQ(petition_list_bottom(2, 60), 26);
    EXPECT_EQ(petition_list_bottom(6, 40), 34);  // 42 lowered by 8
    EXPECT_EQ(petition_entries_shown(6, 34), 4);
    EXPECT_EQ(petition_entries_shown(2, 26), 2);
}

TEST(LocationPetitions, TheTopLocationAndTheDate)
{
    EXPECT_EQ(top_location_index({300, 500}), 1);
    EXPECT_EQ(top_location_index({0}), -1);
    EXPECT_EQ(top_location_index({500, 500}), 0);
    const std::string date = petition_date_text(125, 2 * 1200);
    EXPECT_EQ(date.substr(0, 4), "3rd ");
    EXPECT_EQ(date.substr(date.size() - 5), ", 125");
    EXPECT_EQ(petition_date_text(7, 21 * 1200).substr(0, 5), "22nd ");
}

} // namespace
