// The working records of founding and placement start in their fixed state,
// and a founding position clears back to it while keeping its scratch bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "defs/definition_walk_scratch.h"
#include "history/founding_records.h"
#include "keepstead/keepstead_entity_event.h"

// Checks the starting values of several plain records, then dirties a founding position and a
// definition walk to see what clear and reset undo. Both empty the lists and put the numbers back,
// but clear leaves the position's scratch bytes as they were and reset leaves the list its
// allocated room.
TEST(FoundingRecords, StartInTheirFixedStateAndClearBackToIt)
{
    founding_positionst position;
    EXPECT_EQ(position.id, -1);
    EXPECT_TRUE(std::all_of(position.scratch.begin(), position.scratch.end(), [](uint8_t b) { return b == 0; }));
    position.id = 4;
    // A new position has zeros here, so only a nonzero byte can show that clear keeps the scratch
    // instead of zeroing it again.
    position.scratch[3] = 9;
    position.values[1] = 7;
    position.founders.push_back(std::make_unique<founding_positionst::founderst>());
    position.lists[4] = {1, 2};
    position.clear();
    EXPECT_EQ(position.id, -1);
    EXPECT_TRUE(position.founders.empty());
    EXPECT_TRUE(position.lists[4].empty());
    EXPECT_EQ(position.values[1], 0);
    EXPECT_EQ(position.scratch[3], 9);

    const founding_choice_tablest table;
    EXPECT_EQ(table.count, 0);
    EXPECT_TRUE(std::all_of(table.entries.begin(), table.entries.end(),
                            [](const auto &e) { return e.first == -1 && e.second == 0; }));
    const located_targetst target;
    EXPECT_EQ(target.z, -1000000);
    EXPECT_EQ(target.values[0], -1);
    EXPECT_EQ(target.values[1], 0);
    EXPECT_EQ(target.values[2], -1);
    const entity_member_helperst helper;
    EXPECT_EQ(helper.ids[1], -1);
    EXPECT_EQ(founding_id_linkst{}.link, 0);
    EXPECT_EQ(keepstead_entity_eventst{}.id, -1);

    definition_walk_scratchst walk;
    walk.list = {1, 2, 3};
    walk.counts[1] = 5;
    // Taken while the list still holds its three numbers, because the check after reset compares
    // against the capacity from before it.
    const size_t room = walk.list.capacity();
    walk.reset();
    EXPECT_TRUE(walk.list.empty());
    EXPECT_EQ(walk.list.capacity(), room) << "the room is kept for the next definition";
    EXPECT_EQ(walk.counts[1], 0);
}
