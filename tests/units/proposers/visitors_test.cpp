// Wild visitors: they leave when their time is up unless business keeps
// them, leave once they hold something, curious beasts go after items or
// roam at once, and hidden ambush predators stay hidden.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Describes a wild visitor with time still on its clock and no business. Each test changes the
// timer, the business fields, the inventory or the flags and reads the kind of act that propose()
// returns, -1 for none.
class roaming_visit : public local_map_test {
protected:
    unitst u;
    unit_situationst situation;
    roaming_visit()
    {
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        u.id = 1;
        u.pos = {5, 5, 0};
        u.visit.id = 3;
        u.wild_timer = 100;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    }
    ~roaming_visit() override
    {
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
    }
    int32_t propose()
    {
        unit_behaviour_choicest choice;
        u.propose_roaming_visit(choice, situation, PRIORITY_MAIN);
        // The priority is checked only when something was proposed; an empty choice has none to
        // compare.
        if (choice.kind != -1) {
            EXPECT_EQ(choice.priority, PRIORITY_MAIN);
        }
        return choice.kind;
    }
};

TEST_F(roaming_visit, TimeUpMeansLeavingUnlessBusinessKeepsIt)
{
    u.caste_flags.set_flag(CASTE_RAW_FLAG_CURIOUS_BEAST);
    u.wild_timer = 0;
    EXPECT_EQ(propose(), BEHAVIOUR_LEAVE_MAP_2) << "even a curious beast";
    // With the timer still at 0, this field alone now keeps the visitor from leaving.
    u.visit.fourth = 2;
    EXPECT_NE(propose(), BEHAVIOUR_LEAVE_MAP_2);
}

TEST_F(roaming_visit, PickingSomethingUpEndsTheStay)
{
    itemst_for_test loot;
    auto *entry = new unit_inventory_itemst;
    entry->item = &loot;
    u.inventory.push_back(entry);
    // The timer still stands at 100, so the loot alone sends it off; the call then sets the timer
    // to 0, which makes the departure last.
    EXPECT_EQ(propose(), BEHAVIOUR_LEAVE_MAP_2);
    EXPECT_EQ(u.wild_timer, 0);
}

TEST_F(roaming_visit, ACuriousBeastWithNothingToTakeRoamsAtOnce)
{
    u.caste_flags.set_flag(CASTE_RAW_FLAG_CURIOUS_BEAST);
    u.visit.second = 1;  // business would make others wait for a chance
    EXPECT_EQ(propose(), BEHAVIOUR_KEEP_TO_PATH);
}

TEST_F(roaming_visit, AHiddenAmbushPredatorOrAWalkerGetsNothing)
{
    // Shows first that the plain visitor does roam, so each -1 below comes from the change just
    // before it.
    EXPECT_EQ(propose(), BEHAVIOUR_KEEP_TO_PATH);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_AMBUSHPREDATOR);
    u.flags1 |= UNIT_FLAGS1_HIDDEN;
    EXPECT_EQ(propose(), -1);
    // Hiding is undone first, so the one-step path is the only thing left to hold it back.
    u.flags1 &= ~UNIT_FLAGS1_HIDDEN;
    u.path_x = {6}, u.path_y = {5}, u.path_z = {0};
    EXPECT_EQ(propose(), -1) << "still walking";
}

TEST_F(roaming_visit, BusinessMakesRoamingRare)
{
    u.visit.third = 4;
    int32_t roams = 0;
    for (int i = 0; i < 3000; ++i) roams += propose() == BEHAVIOUR_KEEP_TO_PATH;
    // Fewer than 60 in 3000 means less than one call in fifty, while more than 10 shows that
    // business does not stop roaming altogether.
    EXPECT_GT(roams, 10);
    EXPECT_LT(roams, 60);
}

} // namespace
