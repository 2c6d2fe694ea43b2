// Egg layers and their nest boxes: a lost claim is replaced at once, the
// earlier of two equally near boxes wins, unfinished or unreachable boxes
// are never claimed, and the young claim none.
#include <gtest/gtest.h>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"

namespace {

// Lets one hen look for a nest box and checks which box it claims. A claim is held at both ends:
// the box stores the hen's id in nest_box_id, -1 meaning free, and the hen holds a general
// reference to the box. Each proposal checks these against each other, picks the nearest finished
// box that can be reached when a claim is needed, and sends the hen there to lay.
class nest_boxes : public local_map_test {
protected:
    unitst hen;
    unit_situationst situation;
    nest_boxes()
    {
        make_map(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
        // Marks the walk groups as out of date after the map was made, so that they are worked out
        // anew before reachability is judged.
        world.walk_groups_dirty = true;
        hen.id = 7;
        hen.pos = {10, 10, 0};
    }
    ~nest_boxes() override
    {
        // The references were added by the proposer during the test and are freed here along with
        // the hen.
        for (general_refst *ref : hen.general_refs) delete ref;
        hen.general_refs.clear();
    }
    building_nest_boxst *box(int32_t x, int32_t y, bool built = true)
    {
        auto *b = static_cast<building_nest_boxst *>(building_handlerst_create_building(BUILDING_TYPE_NEST_BOX));
        b->centerx = b->x1 = b->x2 = x;
        b->centery = b->y1 = b->y2 = y;
        b->z = 0;
        b->set_stage(built ? b->get_stage_count() : 0);
        world.building_handler.lists[BUILDING_LIST_NEST_BOX].push_back(b);
        return b;
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        hen.propose_nest_box(choice, situation, PRIORITY_CLOTHING);
        return choice;
    }
};

TEST_F(nest_boxes, TheEarlierOfTwoEquallyNearFinishedBoxesIsClaimed)
{
    // This box is the nearest at 1 tile, but it is unfinished. The next two are both 3 tiles away,
    // so their order in the list decides.
    building_nest_boxst *unfinished = box(10, 11, false);
    building_nest_boxst *first = box(13, 10), *second = box(10, 13);
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_LAY_EGGS);
    EXPECT_EQ(c.priority, PRIORITY_CLOTHING);
    EXPECT_EQ(c.target_building, first);
    EXPECT_EQ(first->nest_box_id, 7);
    EXPECT_EQ(second->nest_box_id, -1);
    EXPECT_EQ(unfinished->nest_box_id, -1);
}

TEST_F(nest_boxes, AHenWhoseBoxWasTakenClaimsAFreeOneAtOnce)
{
    building_nest_boxst *mine = box(12, 10), *other = box(16, 10);
    propose();
    ASSERT_EQ(mine->nest_box_id, 7);
    // The hen still holds its reference to this box, but the box now names another. The next call
    // has to drop the old reference as well as add the new one, which is why exactly one is
    // counted at the end.
    mine->nest_box_id = 8;  // another hen took it
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.target_building, other);
    EXPECT_EQ(other->nest_box_id, 7);
    int32_t claims = 0;
    for (general_refst *ref : hen.general_refs) claims += ref->get_type() == GENERAL_REF_BUILDING_NEST_BOX;
    EXPECT_EQ(claims, 1);
}

TEST_F(nest_boxes, YoungOrPausedHensAndUnreachableBoxesGetNothing)
{
    // These four walls and the four corners below close off all eight neighbours of 20, 20, so
    // there is no diagonal way in either.
    set_tile(20, 19, 0, TILETYPE_SOIL_WALL);
    set_tile(20, 21, 0, TILETYPE_SOIL_WALL);
    set_tile(19, 20, 0, TILETYPE_SOIL_WALL);
    set_tile(21, 20, 0, TILETYPE_SOIL_WALL);
    for (int16_t dx : {-1, 1})
        for (int16_t dy : {-1, 1}) set_tile(int16_t(20 + dx), int16_t(20 + dy), 0, TILETYPE_SOIL_WALL);
    building_nest_boxst *walled = box(20, 20);
    world.walk_groups_dirty = true;
    EXPECT_EQ(propose().kind, -1);
    EXPECT_EQ(walled->nest_box_id, -1);

    // This box is finished, free and reachable, so from here on the cause of a refusal lies in the
    // hen.
    box(12, 12);
    hen.profession = 103;
    EXPECT_EQ(propose().kind, -1);
    // The profession is changed so that the refusal for the young no longer applies and the
    // running counter is tested instead.
    hen.profession = 102;
    hen.set_status_counter(43, 100);
    EXPECT_EQ(propose().kind, -1) << "paused without a box";
}

} // namespace
