// Drinking water and fishing spots: the foulness scale of tiles and liquid
// items, the flood from the unit with its overflow line, the unit's own
// tile, the water-source zone rule.
#include <gtest/gtest.h>

#include "core/errorlog.h"
#include "defs/item_types.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "keepstead/plotinfo.h"
#include "objects/item_actual.h"
#include "objects/job.h"
#include "objects/item_factory.h"
#include "units/actions/action_fixture.h"
#include "units/nearest_spot.h"
#include "units/unit_drinking_water.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/standing_orders.h"

namespace {

// Exercises a unit's choice of where to drink or fish, and the foulness score that limits it. The
// fixture puts one pool below an opening, and the tests rewrite that water or the unit's own tile,
// then run either the flood alone or the whole search, reading the answer from a
// nearest_spot_searchst. Foulness is compared with a limit that the caller passes in. The flood
// queue, the well list and the zone order are shared globals, so a test that changes one puts it
// back at its end.
constexpr uint32_t STAGNANT = 1u << 30, SALT = 1u << 31;

// Two levels of floor; the water lies on the lower one under an opening in
// the upper floor at (4, 2), the unit stands on the upper one.
class unit_drinking_water : public unit_action_map {
protected:
    unit_drinking_water() : unit_action_map(2)
    {
        world.walk_groups_dirty = true;
        map_set_tiletype(world, 4, 2, 1, TILETYPE_OPEN_SPACE);
        water(4, 2, 0, 7, 0);
    }
    static void water(int16_t x, int16_t y, int16_t z, uint32_t depth, uint32_t marks)
    {
        uint32_t &d = world.get_map_block(x, y, z)->designation[x & 15][y & 15];
        // The old depth and both marks are cleared first, so a second call replaces the water:
        // SALT followed by STAGNANT leaves only STAGNANT. The depth is or-ed in unshifted and must
        // fit the depth mask.
        d = (d & ~(DESIG_LIQUID_DEPTH | STAGNANT | SALT)) | depth | marks;
    }
    bool found_by_flood(unitst &u, int16_t limit)
    {
        // A fresh search for each call, so an earlier best cannot leak into the next answer.
        nearest_spot_searchst search;
        search.unit = &u;
        const bool found = u.flood_for_drinking_water(search, limit, 5);
        spot = {search.best.x, search.best.y, search.best.z};
        return found;
    }
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } spot;
};

}  // namespace

TEST_F(unit_drinking_water, SaltIsRefusedAtThreeStagnantWaterAcceptedAtTwo)
{
    unitst &u = make_unit(1, 1, 2, 1);
    EXPECT_TRUE(found_by_flood(u, 0));
    // The unit stays on its own level: from x 1 it walks to x 3, next to the opening at x 4, and
    // does not go down to the water.
    EXPECT_EQ(spot.x, 3);  // the nearest tile beside the opening
    EXPECT_EQ(spot.z, 1);

    water(4, 2, 0, 7, SALT);
    EXPECT_EQ(tile_water_foulness(4, 2, 0), 4);
    // The limit is inclusive: salt water scores 4, so 3 refuses it and 4 takes it.
    EXPECT_FALSE(found_by_flood(u, 3));
    EXPECT_TRUE(found_by_flood(u, 4));

    water(4, 2, 0, 7, STAGNANT);
    EXPECT_EQ(tile_water_foulness(4, 2, 0), 2);
    EXPECT_TRUE(found_by_flood(u, 2));
    EXPECT_FALSE(found_by_flood(u, 1));

    // Limit 4 accepted even salt water, so the refusal here can only come from the depth.
    water(4, 2, 0, 1, 0);  // too shallow to drink
    EXPECT_FALSE(found_by_flood(u, 4));
}

TEST_F(unit_drinking_water, AFullFrontierWritesTheFloodsOverflowLine)
{
    unitst &u = make_unit(1, 1, 2, 1);
    found_by_flood(u, 4);
    EXPECT_STREQ(flood_queue.overflow_text, "Acceptable Liquid Flood Overflow");
    // Pushes FLOOD_QUEUE_SIZE + 1 entries, one more than the size, which must overflow; the log
    // then holds the line exactly once.
    for (int32_t i = 0; i <= FLOOD_QUEUE_SIZE; ++i) flood_queue.push_next(1, 1, 1);
    EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), "Acceptable Liquid Flood Overflow\n");

    nearest_spot_searchst search;
    search.unit = &u;
    u.flood_for_fishing_spots(search, 5);
    EXPECT_EQ(search.best.x, 3);
    EXPECT_STREQ(flood_queue.overflow_text, "Acceptable Fish Liquid Flood Overflow");
    flood_queue.reset("");
}

TEST_F(unit_drinking_water, AUnitStandingInWaterDrinksWhereItStands)
{
    unitst &u = make_unit(1, 1, 1, 0);
    water(1, 1, 0, 2, 0);
    nearest_spot_searchst search;
    search.unit = &u;
    EXPECT_TRUE(u.find_drinking_water(search, 2, nullptr));
    EXPECT_EQ(search.best_distance, 0);
    EXPECT_EQ(search.best.x, 1);
    EXPECT_EQ(search.best.y, 1);

    // Too foul for the limit: the search goes on to the flood, which finds
    // nothing on this level.
    water(1, 1, 0, 2, SALT);
    // The first search already holds a best at distance 0, so the second attempt needs its own.
    nearest_spot_searchst other;
    other.unit = &u;
    EXPECT_FALSE(u.find_drinking_water(other, 3, nullptr));
}

TEST_F(unit_drinking_water, LiquidItemsAreFoulByMaterialAndContaminants)
{
    constexpr int16_t SALT_MAT = 14, GRIME = 18, MUD = 12, VOMIT = 13;
    itemst *salt = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, SALT_MAT, -1, -1, false);
    // The material alone scores 0, so the 2 measured below comes from the contaminant.
    EXPECT_EQ(item_foulness(*salt), 0);
    auto *grime = new contaminantst();
    grime->mat_type = GRIME;
    static_cast<item_actualst *>(salt)->contaminants.push_back(grime);
    EXPECT_EQ(item_foulness(*salt), 2);
    EXPECT_EQ(item_foulness(*item_handlerst_create_item(ITEM_TYPE_GLOB, -1, VOMIT, -1, -1, false)), 3);
    EXPECT_EQ(item_foulness(*item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, MUD, -1, -1, false)), 3);
    // Mud again, but as a boulder: the item type counts as well as the material.
    EXPECT_EQ(item_foulness(*item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, MUD, -1, -1, false)), 0);
}

TEST_F(unit_drinking_water, AWellWithEverySideTakenIsNeverChosenAndEqualWellsKeepTheFirst)
{
    unitst &u = make_unit(1, 1, 2, 1);
    const auto well_at = [](int32_t x, int32_t y, uint8_t blocked) {
        auto *well = static_cast<building_wellst *>(building_handlerst_create_building(BUILDING_TYPE_WELL));
        well->centerx = well->x1 = well->x2 = x;
        well->centery = well->y1 = well->y2 = y;
        well->z = 1;
        well->construction_stage = well->get_stage_count();
        // A bit mask of taken sides kept in a signed byte: 0xFF is stored as -1 with the same
        // bits.
        well->well_value1 = int8_t(blocked);
        world.building_handler.lists[BUILDING_LIST_WELL].push_back(well);
        return well;
    };
    int32_t index = -1;
    uint8_t side = 0;
    well_at(8, 8, 0xFF);  // every side taken
    EXPECT_FALSE(u.find_nearest_well(index, side, false));
    EXPECT_EQ(index, -1);

    well_at(6, 2, 0xFF & ~8);  // only its west side free
    // The free sides are (5, 2) and (1, 6), both four steps from the unit at (1, 2), so only list
    // order decides.
    well_at(1, 7, 0);          // at the same distance, found later
    ASSERT_TRUE(u.find_nearest_well(index, side, false));
    // The index is a place in the well list, where the fully taken well still occupies 0.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(side, 8);

    // Its side at (1, 3) is one step away, so it would win on distance alone.
    building_wellst *faulty = well_at(1, 4, 0);  // nearer, but its last check found a fault
    faulty->well_value4 = 1000;
    ASSERT_TRUE(u.find_nearest_well(index, side, false));
    EXPECT_EQ(index, 1);
    world.building_handler.lists[BUILDING_LIST_WELL].clear();
}

TEST_F(unit_drinking_water, ACitizenSentToDrinkUnderTheZoneOrderDrinksOnlyFromZonesUntilVeryThirsty)
{
    unitst &u = make_unit(1, 1, 2, 1);
    const int32_t saved_civ = plotinfo.civ_id;
    const uint8_t saved_order = standingorder_zone_drinking;
    plotinfo.civ_id = 4;
    u.civ_id = 4;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    jobst drink;
    drink.job_type = 19;
    u.current_job = &drink;
    standingorder_zone_drinking = 1;
    // One tick below the threshold: 49999 still obeys the order, 50000 overrides it.
    u.thirst_timer = 49999;
    nearest_spot_searchst search;
    search.unit = &u;
    EXPECT_FALSE(u.find_drinking_water(search, 4, nullptr));  // the water beside the opening is no zone
    u.thirst_timer = 50000;
    EXPECT_TRUE(u.find_drinking_water(search, 4, nullptr));
    // The job is a local variable, so the unit must let go of it before the test returns.
    u.current_job = nullptr;
    standingorder_zone_drinking = saved_order;
    plotinfo.civ_id = saved_civ;
}
