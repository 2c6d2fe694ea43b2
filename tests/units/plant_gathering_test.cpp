// What a gatherer brings in: fallen seeds, the shrub underfoot and its
// growths.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/plant_gathering.h"
#include "units/unit_records.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/plant_growths.h"

namespace {

// Places one shrub of a made-up plant definition on a small map, puts a gatherer on the map and
// calls the gathering step directly. The fixture ties definition, material and shrub together by
// index and takes them out of the world again when it ends. The tests vary cluster size, material
// flags, growths and the job's flag bit, then look at the inventory and at the tile type. The
// season check for growths is also tested alone, without a gatherer.
constexpr uint32_t FALLEN = 1u << 3;

// One shrub definition whose basic material is edible, standing at the
// gatherer's tile (5, 5).
class plant_gathering : public unit_action_map {
protected:
    plant_gathering()
    {
        // A fixed seed makes the random rolls repeat from run to run.
        seed_random_from_tick(12);
        raw = new plant_rawst();
        auto *basic = new materialst();
        basic->flags.set_flag(MATERIAL_FLAG_EDIBLE_RAW);
        raw->materials.push_back(basic);
        // Taken before the push, so it is the slot the new definition is about to fill; the shrub,
        // seeds and fruit all refer to the plant by it.
        index = (int32_t)world.raws.plants.plants.size();
        world.raws.plants.plants.push_back(raw);
        raw->material_types[PLANT_MAT_BASIC] = 419;
        raw->material_indexes[PLANT_MAT_BASIC] = index;
        shrub = new plantst();
        shrub->kind = 2;
        shrub->material = (int16_t)index;
        shrub->pos = {5, 5, 0};
        world.plants.push_back(shrub);
        add_plant_to_map(world, *shrub);
        // The tests take 34 to mean that the shrub still stands; once gathered, the tile is one of
        // 332 to 335.
        set_tile(5, 5, 0, 34);
        job.job_type = JOB_GATHER_PLANTS;
    }
    ~plant_gathering() override
    {
        if (gatherer) {
            for (unit_inventory_itemst *e : gatherer->inventory)
                if (e && e->item) e->item->destroy();
            // The job is a member of the fixture, so the unit must not keep a pointer to it.
            gatherer->current_job = nullptr;
        }
        std::erase(world.plants, shrub);
        delete shrub;
        // Removes the last definition, which is raw only as long as a test pushes no other plant
        // after it.
        world.raws.plants.plants.pop_back();
        delete raw;
    }
    // Makes a unit at (x, y) and gives it the fixture's job. The pointer is kept so the destructor
    // can destroy the carried items, so a test should call this once: a second call would replace
    // the pointer.
    unitst &gather_at(int16_t x, int16_t y)
    {
        gatherer = &make_unit(1, x, y);
        gatherer->current_job = &job;
        return *gatherer;
    }
    plant_rawst *raw = nullptr;
    plantst *shrub = nullptr;
    int32_t index = -1;
    jobst job;
    unitst *gatherer = nullptr;
};

}  // namespace

TEST_F(plant_gathering, AShrubThatGrowsSinglyNeverYieldsToTheUnskilled)
{
    raw->clustersize = 1;
    unitst &u = gather_at(5, 5);
    // Twenty attempts in a row, so that one unlucky roll cannot pass for the rule.
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(gather_plants(u));
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 34);
    EXPECT_TRUE(u.inventory.empty());
}

TEST_F(plant_gathering, AGatherableShrubWithoutYieldStillBecomesFloor)
{
    raw->clustersize = 0;
    unitst &u = gather_at(5, 5);
    // With a cluster size of 0 the call succeeds and uses up the shrub though nothing is handed
    // over; with 1, above, it fails and leaves the shrub.
    EXPECT_TRUE(gather_plants(u));
    const uint16_t t = world.get_tiletype(5, 5, 0);
    EXPECT_TRUE(t >= 332 && t <= 335) << t;
    EXPECT_TRUE(u.inventory.empty());

    // A shrub nothing can be made of is left standing.
    set_tile(5, 5, 0, 34);
    raw->materials[0]->flags.clear_flag(MATERIAL_FLAG_EDIBLE_RAW);
    EXPECT_FALSE(gather_plants(u));
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 34);
}

TEST_F(plant_gathering, FallenSeedsArePickedUpOneInEightAndTheSpatterIsGone)
{
    auto *seeds = new block_square_event_item_spatterst();
    seeds->item_type = ITEM_TYPE_SEEDS;
    seeds->mat_type = 419;
    seeds->mat_index = index;
    auto *bars = new block_square_event_item_spatterst();
    bars->item_type = ITEM_TYPE_BAR;
    map_blockst *block = block_at(8, 8, 0);
    block->block_events.push_back(seeds);
    block->block_events.push_back(bars);
    block->flags |= 1u << 8;
    for (int16_t d = 0; d < 3; ++d) {
        // The first index is x within the block, so the piles lie at (8, 8), (9, 8) and (10, 8):
        // the gatherer's own tile and one on each side.
        seeds->amount[8 + d][8] = 5;
        bars->amount[8 + d][8] = 5;
    }
    unitst &u = gather_at(9, 8);
    // With this bit set the job picks seeds off the ground, so no shrub is needed at (9, 8).
    job.flags = FALLEN;
    EXPECT_TRUE(gather_plants(u));
    for (int16_t d = 0; d < 3; ++d) {
        EXPECT_EQ(seeds->amount[8 + d][8], 0);
        EXPECT_EQ(bars->amount[8 + d][8], 5) << "bars are not gathered";
    }
    // How many seeds are kept depends on the rolls, hence only an upper bound, while the piles are
    // emptied whatever was won.
    EXPECT_LE(u.inventory.size(), 3u);
    for (const unit_inventory_itemst *e : u.inventory) EXPECT_EQ(e->item->get_stack_size(), 1) << "seeds never stack";
}

TEST_F(plant_gathering, AGrowthWindowMayWrapRoundTheYear)
{
    plant_growthst growth;
    // The start lies after the end, so the window runs over the turn of the year: 350000 is past
    // the start and 10000 before the end, both inside, while 100000 falls in the gap.
    growth.timing_start = 300000;
    growth.timing_end = 50000;
    EXPECT_TRUE(growth_in_season(growth, 10000));
    EXPECT_TRUE(growth_in_season(growth, 350000));
    EXPECT_FALSE(growth_in_season(growth, 100000));
    // A start of -1 lifts the limit: 100000, refused just above, now passes although the end is
    // still 50000.
    growth.timing_start = -1;
    EXPECT_TRUE(growth_in_season(growth, 100000));
}

TEST_F(plant_gathering, TheRipeGrowthsOfAShrubLeftStandingAreStillPicked)
{
    // The shrub itself now yields nothing, so whatever arrives must come from its growths.
    raw->materials[0]->flags.clear_flag(MATERIAL_FLAG_EDIBLE_RAW);
    auto *fruit_material = new materialst();
    fruit_material->flags.set_flag(MATERIAL_FLAG_STOCKPILE_PLANT_GROWTH);
    raw->materials.push_back(fruit_material);
    auto *fruit = new plant_growthst();
    fruit->item_type = ITEM_TYPE_PLANT_GROWTH;
    // One past the basic material's 419, as this material is second in the plant's list.
    fruit->mat_type = 420;
    fruit->mat_index = index;
    raw->growths.push_back(fruit);
    auto *leaves = new plant_growthst();  // yields nothing
    raw->growths.push_back(leaves);
    unitst &u = gather_at(5, 5);
    EXPECT_TRUE(gather_plants(u));
    EXPECT_EQ(world.get_tiletype(5, 5, 0), 34);
    ASSERT_EQ(u.inventory.size(), 1u);
    EXPECT_EQ(u.inventory[0]->item->get_type(), ITEM_TYPE_PLANT_GROWTH);
    EXPECT_EQ(u.inventory[0]->mode, 0) << "hauled";
}
