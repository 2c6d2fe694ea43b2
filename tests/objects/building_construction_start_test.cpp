// A confirmed placement becomes a building under construction on the map,
// with the chosen items on the job that raises it.
#include <gtest/gtest.h>

#include <algorithm>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_construction_start.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

// Checks the step from a confirmed placement to a building site. The tests fill the global
// buildreq with a kind, a position and chosen items, and start_building_construction turns it into
// a listed but incomplete building with one posted job that holds those items. The kind is started
// first, and the requirements and position are filled in afterwards. Since buildreq, the jobs and
// the buildings are all global, the fixture empties them after each test.
class building_construction_start : public local_map_test {
protected:
    building_construction_start() { make_map(1, 1, 1, 254); }
    ~building_construction_start() override
    {
        // Jobs go first, while the building that their holder reference names still stands.
        world.job_handler.clear();
        world.job_handler.postings.clear();
        buildreq.clear_requirements();
        buildreq.clear_choices();
        world.building_handler.clear();
    }
    // A workshop placement centred on the tile with one requirement of two
    // candidates, the second chosen.
    void place_workshop(int16_t x, int16_t y, itemst *skipped, itemst *chosen)
    {
        buildreq.start_building_kind(BUILDING_TYPE_WORKSHOP, 0, -1);
        auto *need = new build_req_itemst();
        // The three lists run in parallel by index: chosen {0, 1} passes over found_items[0] and
        // takes found_items[1].
        need->found_items = {skipped, chosen};
        need->found_distance = {1, 2};
        need->chosen = {0, 1};
        need->chosen_count = 1;
        buildreq.requirements.push_back(need);
        buildreq.position[0] = x;
        buildreq.position[1] = y;
        buildreq.position[2] = 0;
    }
};

TEST_F(building_construction_start, AWorkshopStandsOnItsFootprintWithItsJobAndChosenItem)
{
    auto *log = new actual_item_for_test(ITEM_TYPE_WOOD);
    // Only the chosen log gets this material, so finding 420 and 3 on the building shows which
    // candidate was used.
    log->mat_type = 420;
    log->mat_index = 3;
    log->move_to_ground(2, 2, 0);
    log->add_to_world_lists(true);
    auto *other = new actual_item_for_test(ITEM_TYPE_WOOD);
    other->move_to_ground(3, 2, 0);
    other->add_to_world_lists(true);
    place_workshop(8, 6, other, log);

    buildingst *b = start_building_construction(buildreq);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->get_type(), BUILDING_TYPE_WORKSHOP);
    EXPECT_EQ(b->get_subtype(), 0);
    // A workshop is 3 by 3 around the requested tile, so the centre (8, 6) gives x 7..9 and y
    // 5..7.
    EXPECT_EQ(b->x1, 7);
    EXPECT_EQ(b->x2, 9);
    EXPECT_EQ(b->y1, 5);
    EXPECT_EQ(b->y2, 7);
    EXPECT_EQ(b->centerx, 8);
    EXPECT_EQ(b->centery, 6);
    EXPECT_FALSE(b->is_complete()) << "it waits for its builder";
    EXPECT_EQ(b->mat_type, 420) << "built of the chosen item's material";
    EXPECT_EQ(b->mat_index, 3);
    // The building joins the lists as soon as it is placed, so code that walks them will meet
    // workshops that are not yet complete.
    const auto &in_play = world.building_handler.lists[BUILDING_LIST_IN_PLAY];
    EXPECT_NE(std::find(in_play.begin(), in_play.end(), b), in_play.end());
    const auto &shops = world.building_handler.lists[BUILDING_LIST_WORKSHOP_ANY];
    EXPECT_NE(std::find(shops.begin(), shops.end(), b), shops.end());

    ASSERT_EQ(b->jobs.size(), 1u);
    jobst *job = b->jobs[0];
    EXPECT_EQ(job->job_type, JOB_CONSTRUCT_BUILDING);
    EXPECT_EQ(job->get_ref_building(GENERAL_REF_BUILDING_HOLDER), b);
    EXPECT_TRUE(job->has_item(log));
    EXPECT_FALSE(job->has_item(other)) << "only the chosen candidates go";
    EXPECT_NE(job->posting_index, -1) << "offered to the workers";
}

TEST_F(building_construction_start, APlacementWithoutAPlaceOrKindCreatesNothing)
{
    // An x of -30000 stands for no place. The second call has a proper place but the kind -1, so
    // each refusal is tested by itself.
    place_workshop(-30000, 0, nullptr, nullptr);
    EXPECT_EQ(start_building_construction(buildreq), nullptr);
    place_workshop(4, 4, nullptr, nullptr);
    buildreq.building_type = -1;
    EXPECT_EQ(start_building_construction(buildreq), nullptr);
    EXPECT_TRUE(world.building_handler.all.empty());
    // The list has a head node, so a null next means that no job was left behind by the refused
    // calls.
    EXPECT_EQ(world.job_handler.list.next, nullptr);
}

}  // namespace
