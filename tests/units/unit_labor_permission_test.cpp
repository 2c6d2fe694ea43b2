// Which jobs a unit's labor switches let it take, and when it is awake and
// free for one.
#include <gtest/gtest.h>

#include "defs/inorganic_raw.h"
#include "defs/labors.h"
#include "defs/misc/building_def.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

class unit_labor_permission : public ::testing::Test {
protected:
    // Material 0:0 is a metal and 0:1 is not. The depot checks use the pair to tell metal from
    // stone, so the order of the two pushes matters.
    unit_labor_permission()
    {
        auto *iron = new inorganic_rawst();
        iron->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
        world.raws.inorganics.inorganics.push_back(iron);
        world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    }
    // The world outlives the fixture, so what the tests put into it is taken out again, and the
    // building id counter and the harvest order get back their old values.
    ~unit_labor_permission() override
    {
        for (inorganic_rawst *r : world.raws.inorganics.inorganics) delete r;
        world.raws.inorganics.inorganics.clear();
        world.raws.building_defs.clear();
        world.building_handler.clear();
        next_building_global_id = saved_next_id_;
        standingorder_allharvest = saved_allharvest_;
    }
    // Makes a building through the handler, which the destructor clears. A subtype of -1 leaves
    // the one the building was made with, and the default material 0:1 is the plain inorganic, so
    // a building is of stone unless the caller says otherwise.
    buildingst &building(int16_t type, int16_t subtype = -1, int16_t mat_type = 0, int32_t mat_index = 1)
    {
        buildingst *b = building_handlerst_create_building(type);
        if (subtype != -1) b->set_subtype(subtype);
        b->mat_type = mat_type;
        b->mat_index = mat_index;
        return *b;
    }
    // Asks a fresh unit that has just the listed labors switched on, so nothing carries over from
    // one check to the next. The building may be null, and the job takes its haul labor from the
    // fixture.
    bool allowed(int16_t job_type, const buildingst *b, std::initializer_list<int32_t> labors)
    {
        unitst unit;
        for (int32_t l : labors) unit.labors[l] = 1;
        jobst job;
        job.job_type = job_type;
        job.haul_labor = haul_labor;
        return unit.has_labor_for_job(job, b);
    }
    // Copied into each job that allowed() makes; -1 means the job names no haul labor.
    int16_t haul_labor = -1;
    // Member initialisers run before the constructor's body, so this and the harvest order are
    // saved before a test can change them.
    int32_t saved_next_id_ = next_building_global_id;
    uint8_t saved_allharvest_ = standingorder_allharvest;
};

constexpr int16_t CONSTRUCT = 66;

TEST_F(unit_labor_permission, BuildingJobsFollowTheBuildingsKindAndMaterial)
{
    // Without a building there is nothing to read the needed labor from, so the job is refused
    // even to a unit with the labor a bed would ask for.
    EXPECT_FALSE(allowed(CONSTRUCT, nullptr, {LABOR_HAUL_FURNITURE}));
    buildingst &bed = building(BUILDING_TYPE_BED);
    EXPECT_TRUE(allowed(CONSTRUCT, &bed, {LABOR_HAUL_FURNITURE}));
    EXPECT_FALSE(allowed(CONSTRUCT, &bed, {LABOR_CARPENTER}));
    // Job type 88 on a bed asks for the same labor as building it.
    EXPECT_TRUE(allowed(88, &bed, {LABOR_HAUL_FURNITURE}));
    // A metal depot needs any forge labor, a wooden one a carpenter, a stone one a mason.
    buildingst &metal = building(BUILDING_TYPE_TRADEDEPOT, -1, 0, 0);
    EXPECT_TRUE(allowed(CONSTRUCT, &metal, {LABOR_METAL_CRAFT}));
    EXPECT_FALSE(allowed(CONSTRUCT, &metal, {LABOR_MASON, LABOR_CARPENTER}));
    // Index 0 was the metal under mat_type 0. With mat_type 420 it no longer refers to the
    // inorganics, so the depot is a wooden one.
    buildingst &wood = building(BUILDING_TYPE_TRADEDEPOT, -1, 420, 0);
    EXPECT_TRUE(allowed(CONSTRUCT, &wood, {LABOR_CARPENTER}));
    EXPECT_FALSE(allowed(CONSTRUCT, &wood, {LABOR_MASON}));
    // The default material 0:1 lacks the metal flag, so it counts as stone.
    buildingst &stone = building(BUILDING_TYPE_TRADEDEPOT);
    EXPECT_TRUE(allowed(CONSTRUCT, &stone, {LABOR_MASON}));
    EXPECT_TRUE(allowed(CONSTRUCT, &building(BUILDING_TYPE_HIVE), {LABOR_BEEKEEPING}));
    EXPECT_TRUE(allowed(CONSTRUCT, &building(BUILDING_TYPE_AXLE_VERTICAL), {LABOR_MECHANIC}));
    // Workshops by kind: a kitchen a cook, a still a brewer or herbalist, a quern any hauler of furniture.
    EXPECT_TRUE(allowed(CONSTRUCT, &building(BUILDING_TYPE_WORKSHOP, 19), {LABOR_COOK}));
    EXPECT_TRUE(allowed(CONSTRUCT, &building(BUILDING_TYPE_WORKSHOP, 15), {LABOR_HERBALIST}));
    EXPECT_FALSE(allowed(CONSTRUCT, &building(BUILDING_TYPE_WORKSHOP, 15), {LABOR_COOK}));
    EXPECT_TRUE(allowed(CONSTRUCT, &building(BUILDING_TYPE_WORKSHOP, 17), {LABOR_HAUL_FURNITURE}));
    EXPECT_TRUE(allowed(CONSTRUCT, &building(BUILDING_TYPE_WORKSHOP, 24), {LABOR_HAUL_FURNITURE}));
}

TEST_F(unit_labor_permission, CustomWorkshopsAskTheirDefinition)
{
    auto &defs = world.raws.building_defs.workshop_defs;
    // The ids run 0, 2, 4 up to 138, so the definition at index 40 has id 80. With 70 entries, an
    // id of 80 used as a position would fall outside the list; the definition has to be found by
    // its id.
    for (int32_t id = 0; id < 70; ++id) {
        auto *def = new building_defst;
        def->id = id * 2;  // ids with gaps, more than 64 of them
        if (id == 40) def->labors = {LABOR_WEAVER, LABOR_DYER};
        defs.push_back(def);
        // Both lists hold the same pointer, so a definition must be freed once, not once for each
        // list.
        world.raws.building_defs.building_defs.push_back(def);
    }
    buildingst &custom = building(BUILDING_TYPE_WORKSHOP, 23);
    custom.set_custom_type(80);
    EXPECT_TRUE(allowed(CONSTRUCT, &custom, {LABOR_DYER}));
    EXPECT_FALSE(allowed(CONSTRUCT, &custom, {LABOR_HAUL_FURNITURE}));
    // Id 82 belongs to index 41, whose labor list is empty. Such a workshop falls back to
    // furniture hauling; it is not open to everybody.
    custom.set_custom_type(82);  // no labors listed
    EXPECT_TRUE(allowed(CONSTRUCT, &custom, {LABOR_HAUL_FURNITURE}));
    EXPECT_FALSE(allowed(CONSTRUCT, &custom, {LABOR_DYER}));
    // Id 81 lies between 80 and 82 and matches no definition. Then no labor is asked for, and a
    // unit with none may take the job.
    custom.set_custom_type(81);  // no such definition
    EXPECT_TRUE(allowed(CONSTRUCT, &custom, {}));
}

TEST_F(unit_labor_permission, OtherJobsGoBySkillThenByType)
{
    // A skilled job: the labor of its skill.
    EXPECT_TRUE(allowed(JOB_DIG, nullptr, {LABOR_MINE}));
    EXPECT_FALSE(allowed(JOB_DIG, nullptr, {LABOR_HAUL_ITEM}));
    // Harvesting is free to all while the standing order says so.
    standingorder_allharvest = 0;
    // With the order off, job type 93 does ask for a labor, and this unit has none.
    EXPECT_FALSE(allowed(93, nullptr, {}));
    standingorder_allharvest = 1;
    EXPECT_TRUE(allowed(93, nullptr, {}));
    // Unskilled jobs by type.
    struct row {
        int16_t type;
        int32_t labor;
    };
    // Each type is tried twice, with its labor and with none. The second try shows that the job is
    // not simply free to all.
    for (const row &r : {row{13, LABOR_MINE}, row{15, LABOR_HAUL_TRADE}, row{242, LABOR_HAUL_ITEM},
                         row{37, LABOR_HAUL_BODY}, row{43, LABOR_HAUL_FOOD}, row{52, LABOR_HAUL_REFUSE},
                         row{147, LABOR_PULL_LEVER}, row{158, LABOR_HAUL_ANIMALS}, row{215, LABOR_HAUL_ANIMALS},
                         row{175, LABOR_HAUL_WATER}, row{219, LABOR_BEEKEEPING}}) {
        EXPECT_TRUE(allowed(r.type, nullptr, {r.labor})) << r.type;
        EXPECT_FALSE(allowed(r.type, nullptr, {})) << r.type;
    }
    // A stockpile haul asks its own labor, and is free without one; a type
    // in no table is free.
    EXPECT_TRUE(allowed(38, nullptr, {}));
    // Type 38 was free a moment ago; now that the job names a haul labor, a unit without it is
    // refused. Type 228 goes by the same field.
    haul_labor = LABOR_HAUL_STONE;
    EXPECT_FALSE(allowed(38, nullptr, {}));
    EXPECT_TRUE(allowed(228, nullptr, {LABOR_HAUL_STONE}));
    EXPECT_TRUE(allowed(JOB_REST, nullptr, {}));
}

TEST_F(unit_labor_permission, AsleepInPlaceIsNotAwakeAndFree)
{
    unitst unit;
    unit.pos = {4, 5, 0};
    EXPECT_TRUE(unit.is_awake_and_free());
    jobst sleep;
    sleep.job_type = JOB_SLEEP;
    // The job's tile is the unit's own, so the unit is taken to be sleeping there already.
    sleep.pos = {4, 5, 0};
    unit.current_job = &sleep;
    EXPECT_FALSE(unit.is_awake_and_free());
    // Now the job is at x 6 and the unit at x 4. It is still on its way to sleep and so counts as
    // awake.
    sleep.pos.x = 6;
    EXPECT_TRUE(unit.is_awake_and_free());
    // Each cause is undone before the next is set, so that every refusal below has a single
    // reason.
    unit.current_job = nullptr;
    unit.unconscious = 1;
    EXPECT_FALSE(unit.is_awake_and_free());
    unit.unconscious = 0;
    unit.flags1 |= UNIT_FLAGS1_CAGED;
    EXPECT_FALSE(unit.is_awake_and_free());
}

}  // namespace
