// What a load mends at its end: counters below their records' ids, nemesis
// records the file lost, occupancy bits that claim a unit or an item where
// none is, and building links left empty.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/support/errorlog_lines.h"
#include "core/support/services_fixtures.h"
#include "history/entity.h"
#include "history/entity_resources.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "persist/load/load_fixups.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "persist/load/load_repairs.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

// Runs the repair passes of a loaded game on small hand-made worlds and checks both the mended
// records and the lines logged. A test puts records straight into the global world, where needed
// sets the id counters one past them so that no id looks invalid, then runs a pass, usually
// through logged_by. Many records are locals of the test body and the world only points at them.
// The fixture saves five counters, and after the body it empties the lists and puts the counters
// back. Entities, squads, nemesis records and world data are outside its care, so the tests that
// use them restore them themselves.
struct load_repairs : ::testing::Test {
    scratch_working_folder cwd;
    // Member initialisers run before the test body changes a counter, so these are the values that
    // later tests expect back.
    int32_t saved_unit_id = next_unit_global_id, saved_artifact_id = next_artifact_global_id;
    int32_t saved_nem_id = next_nem_global_id, saved_figure_id = next_histfig_global_id;
    int32_t saved_item_id = next_item_global_id;

    // The body's locals are already destroyed when this runs, so the lists may hold dangling
    // pointers and are only emptied, not walked.
    ~load_repairs() override
    {
        world.units_all.clear();
        world.units_active.clear();
        world.artifacts.clear();
        world.map_blocks.clear();
        world.items.all_items.clear();
        world.building_handler.all.clear();
        world.history.figures.clear();
        next_unit_global_id = saved_unit_id;
        next_artifact_global_id = saved_artifact_id;
        next_nem_global_id = saved_nem_id;
        next_histfig_global_id = saved_figure_id;
        next_item_global_id = saved_item_id;
    }
    // The lines logged while `run` ran.
    template <class Run> std::vector<std::string> logged_by(Run run)
    {
        // The log keeps growing during a test, so the lines already there are counted first and
        // cut from the front afterwards: with 4 old lines and 1 new one, only the fifth is
        // returned. This lets a second run in the same test be checked for silence.
        const size_t before = errorlog_lines().size();
        run();
        std::vector<std::string> lines = errorlog_lines();
        lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(before));
        return lines;
    }
};

// A counter holds the next free id, so an id equal to it or above it is invalid. With the unit
// counter at 10, id 8 passes while 10, 11 and 15 log a line each, and the counter ends at 15 + 1 =
// 16.
TEST_F(load_repairs, CountersRisePastEveryIdNotBelowThem)
{
    unitst units[4];
    for (int i = 0; i < 4; ++i) {
        units[i].id = std::vector<int32_t>{8, 10, 11, 15}[size_t(i)];
        world.units_all.push_back(&units[i]);
    }
    artifact_recordst lost(true);
    // Equal to the counter set below: left alone, the next artifact would get 4 again, so the
    // counter must move to 5.
    lost.id = 4;
    world.artifacts.push_back(&lost);
    next_unit_global_id = 10;
    next_artifact_global_id = 4;
    const std::vector<std::string> lines = logged_by([] { world.repair_next_ids(); });
    EXPECT_EQ(next_unit_global_id, 16);
    EXPECT_EQ(next_artifact_global_id, 5);
    ASSERT_EQ(lines.size(), 4u);
    // Searching backwards from position 0 makes rfind a prefix test, so the rest of each unit line
    // is left open. The artifact line, which comes after them, is compared whole.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].rfind("Load Game: Invalid Unit ID Number, ", 0), 0u) << lines[i];
    EXPECT_EQ(lines[3], "Load Game: Invalid Artifact ID Number, Unloaded");

    // A second run finds every counter above its ids.
    EXPECT_TRUE(logged_by([] { world.repair_next_ids(); }).empty());
}

// Nemesis 7 is still named by the figure's nemesis_id and by the unit's general reference, but no
// record with that id is put into the world. The repair must make one under the same id and tie it
// to the unit and to figure 30, which the unit names as its own.
TEST_F(load_repairs, ALostNemesisRecordIsMadeAgainForItsUnit)
{
    auto *figure = new history_figurest();
    figure->global_id = 30;
    figure->nemesis_id = 7;
    world.history.figures.push_back(figure);
    unitst unit;
    unit.id = 12;
    unit.hist_figure_id = 30;
    unit.flags2 |= 1u << 6;
    general_refst *link = make_general_ref(GENERAL_REF_IS_NEMESIS);
    link->set_id(7);
    unit.general_refs.push_back(link);
    world.units_all.push_back(&unit);
    world.units_active.push_back(&unit);
    // Each counter stands one above the id used here (12, 7 and 30), so no counter needs raising
    // and the nemesis line can be expected alone.
    next_unit_global_id = 13;
    next_nem_global_id = 8;
    next_histfig_global_id = 31;

    const std::vector<std::string> lines = logged_by([] { repair_loaded_game(3547, false); });
    EXPECT_EQ(lines, std::vector<std::string>{"Patched up nemesis record for nemid7, unid12"});
    // Fetched through the unit's own reference, so the test passes only if the new record can be
    // reached from the stored id, not merely if one was made.
    nemesis_recordst *record = link->get_nemesis();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, 7);
    EXPECT_EQ(record->unit, &unit);
    EXPECT_EQ(record->figure, figure);
    // The fixture does not empty this list, and the new record points at the local unit and at the
    // figure deleted next, so it has to leave the world here.
    world.nemesis.all.clear();
    delete figure;
}

// Occupancy is indexed by the tile's offset within its block. The two bits of a tile are judged
// separately: [3][4] loses OCC_UNIT because no unit is there, yet keeps OCC_ITEMS because of the
// rock.
TEST_F(load_repairs, AnOccupancyBitWithoutItsUnitIsCleared)
{
    auto block = std::make_unique<map_blockst>();
    block->map_pos = {16, 0, 2};
    block->occupancy[3][4] = OCC_UNIT | OCC_ITEMS;  // nobody stands at (19, 4, 2)
    block->occupancy[5][5] = OCC_UNIT;              // a unit stands at (21, 5, 2)
    world.map_blocks.push_back(block.get());
    unitst unit;
    unit.id = 1;
    unit.pos.x = 21, unit.pos.y = 5, unit.pos.z = 2;
    world.units_all.push_back(&unit);
    world.units_active.push_back(&unit);
    next_unit_global_id = 2;

    // A rock lying there keeps the tile's item bit.
    std::unique_ptr<itemst> rock(new_item_of_type(ITEM_TYPE_ROCK, true));
    rock->id = 5;
    rock->flags |= ITEM_FLAG_ON_GROUND;
    rock->pos.x = 19, rock->pos.y = 4, rock->pos.z = 2;
    world.items.all_items.push_back(rock.get());
    // The block lists its items by id, not by pointer, so the rock is put in all_items as well for
    // id 5 to lead to it.
    block->items.push_back(5);
    next_item_global_id = 6;

    // The second argument decides whether occupancy is mended at all; the end of the test passes
    // false with the same stale bit and expects no line and no change.
    const std::vector<std::string> lines = logged_by([] { repair_loaded_game(3547, true); });
    EXPECT_EQ(lines, std::vector<std::string>{"removed erroneous unit occupancy flag"});
    EXPECT_EQ(block->occupancy[3][4], uint32_t(OCC_ITEMS));
    EXPECT_EQ(block->occupancy[5][5], uint32_t(OCC_UNIT));

    // Outside keepstead mode the bits are left alone.
    block->occupancy[3][4] = OCC_UNIT;
    EXPECT_TRUE(logged_by([] { repair_loaded_game(3547, false); }).empty());
    EXPECT_EQ(block->occupancy[3][4], uint32_t(OCC_UNIT));
}

// Bit 24 of flags1 is set although no other unit exists to ride the carrier. Version 3542 must
// clear it and 3543 must leave it, which pins the cut-off between the two.
TEST_F(load_repairs, OldFilesLoseRiderMarksNoRiderJustifies)
{
    for (const int32_t version : {3542, 3543}) {
        unitst carrier;
        carrier.id = 1;
        carrier.flags1 |= 1u << 24;
        // Assigning replaces the whole list, which drops the pointer to the previous round's
        // carrier, already destroyed by then.
        world.units_all = {&carrier};
        world.units_active = {&carrier};
        next_unit_global_id = 2;
        repair_loaded_game(version, false);
        EXPECT_EQ((carrier.flags1 & (1u << 24)) != 0, version == 3543) << version;
    }
}

TEST_F(load_repairs, BrokenTradeEntriesAreMendedWithOneLine)
{
    historical_entityst a, b;
    a.id = 1, b.id = 2;
    entity_material_listst &pa = a.resources.organic_materials[ENTITY_POWDER_MATERIAL_LIST];
    entity_material_listst &pb = b.resources.organic_materials[ENTITY_POWDER_MATERIAL_LIST];
    // mat_type and mat_index are parallel lists, and only the pair (0, -1) is broken. Here the
    // first entry becomes type 6, while (0, 5) has an index and (3, -1) has another type, so both
    // stay.
    pa.mat_type = {0, 0, 3};
    pa.mat_index = {-1, 5, -1};
    pb.mat_type = {0};
    pb.mat_index = {-1};
    world.entities = {&a, &b};
    const int32_t saved_civ_id = next_civ_global_id;
    next_civ_global_id = 3;
    const std::vector<std::string> lines = logged_by([] { repair_loaded_game(3547, false); });
    // A mended entry reads (6, -1) and no longer matches the broken pair, so a second run must
    // find nothing.
    const std::vector<std::string> again = logged_by([] { repair_loaded_game(3547, false); });
    // The fixture covers neither the entities nor the civ counter, so both are put back before a
    // and b go out of scope.
    world.entities.clear();
    next_civ_global_id = saved_civ_id;
    // Two entities had a broken entry each, yet a single line is expected: the message is given
    // once per run, not once per entry.
    EXPECT_EQ(lines, std::vector<std::string>{"patching dangerously broken trade definition -- magma powder changed to water/snow"});
    EXPECT_EQ(pa.mat_type, (std::vector<int16_t>{6, 0, 3})) << "only type 0 without an index";
    EXPECT_EQ(pb.mat_type, std::vector<int16_t>{6});
    EXPECT_TRUE(again.empty()) << "nothing left to mend";
}

// Squad positions name their occupants by historical figure id, while a unit stores squad_id and
// squad_position. Where the two sides disagree the squad's list wins: figure 70 at index 0 leads
// to unit 1, which gets squad 4, position 0.
TEST_F(load_repairs, ASoldierTheSquadStillListsGetsItsPlaceBack)
{
    // Squad 4: unit 1 lost its side, a vacant post, unit 2 already knows.
    unitst lost, known;
    lost.id = 1, lost.hist_figure_id = 70;
    known.id = 2, known.hist_figure_id = 71, known.squad_id = 4, known.squad_position = 2;
    // Only units_all is filled, so the repair must also reach units that are not on the active
    // list.
    world.units_all = {&lost, &known};
    next_unit_global_id = 3;
    auto *squad = new squadst();
    squad->id = 4;
    // A vacant post holds -1 but still takes up an index, so figure 71 is at position 2, not 1.
    for (int32_t occupant : {70, -1, 71}) {
        squad->positions.push_back(new squad_positionst());
        squad->positions.back()->occupant = occupant;
    }
    world.squads.push_back(squad);
    const int32_t saved_squad_id = next_squad_global_id;
    next_squad_global_id = 5;
    EXPECT_EQ(logged_by([] { repair_loaded_game(3547, false); }),
              std::vector<std::string>{"Repairing squad info for Unit #1"});
    EXPECT_EQ(lost.squad_id, 4);
    EXPECT_EQ(lost.squad_position, 0);
    EXPECT_EQ(known.squad_position, 2);
    // The fixture does not clear squads, so the pointer must leave the world before the squad is
    // deleted.
    world.squads.clear();
    delete squad;
    next_squad_global_id = saved_squad_id;
}

}  // namespace

namespace {

// Four empty links must give four lines, and the links that remain must keep their order.
TEST_F(load_repairs, EmptyBuildingLinksAreDroppedWithALineEach)
{
    std::unique_ptr<buildingst> table(building_handlerst_create_building(BUILDING_TYPE_TABLE));
    std::unique_ptr<buildingst> zone_record(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    auto &zone = static_cast<building_civzonest &>(*zone_record);
    table->name = "Table";
    zone.name = "Meeting Hall";
    jobst first, second;
    table->jobs = {nullptr, &first, &second, nullptr};
    table->relations = {nullptr, &zone};
    zone.contained_buildings = {table.get(), nullptr};
    // Only an activity zone's list of held buildings is looked at.
    world.building_handler.all = {table.get(), zone_record.get()};

    const std::vector<std::string> lines = logged_by([] { drop_null_building_links(world); });
    // The zone's line comes first although the table heads the building list, so this also pins
    // the order of the walk. The table's two empty jobs give two identical lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"Meeting Hall: NULL subord on building load",
                                               "Table: NULL job on building load", "Table: NULL job on building load",
                                               "Table: NULL master on building load"}));
    EXPECT_EQ(table->jobs, (std::vector<jobst *>{&first, &second}));
    EXPECT_EQ(table->relations, std::vector<building_civzonest *>{&zone});
    EXPECT_EQ(zone.contained_buildings, std::vector<buildingst *>{table.get()});
    // The jobs are locals declared after the buildings and so die before them. Emptying the lists
    // keeps either building from pointing at a dead job, or at the other building, when it is
    // freed.
    table->jobs.clear();
    table->relations.clear();
    zone.contained_buildings.clear();
}

// An item justifies the bit only if it lies on the ground at exactly that tile and level; each of
// the last three cases breaks one part of that.
TEST_F(load_repairs, ItemBitsNoItemOnTheGroundExplainsAreCleared)
{
    auto block = std::make_unique<map_blockst>();
    block->map_pos = {16, 32, 4};
    world.map_blocks.push_back(block.get());
    struct case_t {
        int16_t dx, dy;
        int16_t item_z;  // -1: no item at the tile
        bool on_ground;
        bool kept;
    };
    const case_t cases[] = {
        {1, 2, 4, true, true},     // an item lies there
        {1, 7, 5, true, false},    // the item is a level above
        {2, 0, 4, false, false},   // the item is carried
        {3, 3, -1, false, false},  // no item at all
    };
    std::vector<std::unique_ptr<itemst>> items;
    block->items.push_back(-1);  // an empty entry is passed over
    int32_t id = 1;
    for (const case_t &c : cases) {
        // Both bits are set everywhere so that the final check also shows the unit bit untouched,
        // although no unit is there: this pass judges item bits only.
        block->occupancy[c.dx][c.dy] = OCC_ITEMS | OCC_UNIT;
        if (c.item_z < 0) continue;
        items.emplace_back(new_item_of_type(ITEM_TYPE_ROCK, true));
        itemst &item = *items.back();
        item.id = id;
        if (c.on_ground) item.flags |= ITEM_FLAG_ON_GROUND;
        // Adding the block's corner (16, 32) turns offsets into map positions: case 1,7 puts its
        // item at (17, 39), where only the level is wrong, 5 against the block's 4.
        item.pos.x = int16_t(16 + c.dx), item.pos.y = int16_t(32 + c.dy), item.pos.z = c.item_z;
        world.items.all_items.push_back(&item);
        // Carried and higher items are listed in the block too, so being listed cannot be what
        // saves a bit; position and flag have to decide.
        block->items.push_back(id++);
    }

    const std::vector<std::string> lines = logged_by([] { clear_extra_item_occupancy(world); });
    // Tiles are reported by x first, then y: 17,39 comes before 18,32, which a walk row by row
    // would reverse.
    EXPECT_EQ(lines, (std::vector<std::string>{"Site Map:  Extra Item Occupancy 17,39,4",
                                               "Site Map:  Extra Item Occupancy 18,32,4",
                                               "Site Map:  Extra Item Occupancy 19,35,4"}));
    for (const case_t &c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(block->occupancy[c.dx][c.dy], c.kept ? uint32_t(OCC_ITEMS | OCC_UNIT) : uint32_t(OCC_UNIT));
    }
}

// Version 2043 gets the standing routines and 2044 does not. The newer version is tried first on
// the same squads, because the older one replaces the schedules they hold.
TEST_F(load_repairs, SquadsOfFilesBeforeRoutinesGetTheFourStandingOnes)
{
    historical_entityst group;
    group.id = 5;
    group.squads = {3, 4, 99};  // 99 names no squad
    squadst odd, even;
    odd.id = 3;
    even.id = 4;
    for (squadst *squad : {&odd, &even}) squad->positions.push_back(new squad_positionst());
    // One squad has one position and the other two, so the per-position lists checked below cannot
    // pass with a fixed size.
    even.positions.push_back(new squad_positionst());
    world.entities = {&group};
    world.squads = {&odd, &even};
    const int32_t saved_group = plotinfo.group_id, saved_civ = next_civ_global_id, saved_squad = next_squad_global_id;
    const int32_t saved_year = year, saved_tick = season_count;
    plotinfo.group_id = 5;
    next_civ_global_id = 6;
    next_squad_global_id = 5;
    year = 120, season_count = 3000;
    // The fixture restores none of this. The group and the squads are locals, so their pointers
    // must leave the world before the body ends.
    const auto restore = [&] {
        world.entities.clear();
        world.squads.clear();
        plotinfo_clear_routines(plotinfo.squad_routines);
        plotinfo.group_id = saved_group;
        next_civ_global_id = saved_civ;
        next_squad_global_id = saved_squad;
        year = saved_year, season_count = saved_tick;
    };

    // This stored schedule must survive the first call, and in the second it must be replaced
    // rather than added to, giving 4 schedules and not 5.
    even.schedules.push_back(new squad_schedule_blockst());
    (*even.schedules[0])[0].name = "kept";
    repair_loaded_game(2044, true);
    EXPECT_TRUE(plotinfo.squad_routines.list.empty()) << "a file with routines keeps its own";
    ASSERT_EQ(even.schedules.size(), 1u);
    EXPECT_EQ((*even.schedules[0])[0].name, "kept");

    repair_loaded_game(2043, true);
    std::vector<std::string> names;
    for (const military_routinest *routine : plotinfo.squad_routines.list) names.push_back(routine->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Off duty", "Staggered training", "Constant training", "Ready"}));
    for (const squadst *squad : {&odd, &even}) {
        SCOPED_TRACE(squad->id);
        ASSERT_EQ(squad->schedules.size(), 4u) << "the stored schedule gives way to one per routine";
        // One character per month, T where there is a training order, so that a whole year can be
        // compared as one string.
        std::string staggered, constant;
        for (int m = 0; m < 12; ++m) {
            const squad_schedule_entryst &off = (*squad->schedules[0])[size_t(m)];
            const squad_schedule_entryst &turns = (*squad->schedules[1])[size_t(m)];
            const squad_schedule_entryst &all = (*squad->schedules[2])[size_t(m)];
            const squad_schedule_entryst &ready = (*squad->schedules[3])[size_t(m)];
            EXPECT_EQ(off.assignments.size(), squad->positions.size());
            EXPECT_TRUE(off.orders.empty() && ready.orders.empty());
            EXPECT_EQ(off.uniform_mode, 1);
            EXPECT_EQ(ready.sleep_mode, 2);
            EXPECT_EQ(ready.uniform_mode, 0);
            EXPECT_EQ(turns.uniform_mode, turns.orders.empty() ? 1 : 0);
            staggered += turns.orders.empty() ? '.' : 'T';
            constant += all.orders.size() == 1 && all.uniform_mode == 0 ? 'T' : '.';
        }
        // Squads take turns of three months by the parity of their id: squad 4 trains in months
        // 0-2 and 6-8, squad 3 in 3-5 and 9-11, so between them no month is without training.
        EXPECT_EQ(staggered, squad->id % 2 == 0 ? "TTT...TTT..." : "...TTT...TTT");
        EXPECT_EQ(constant, "TTTTTTTTTTTT");
        const squad_schedule_orderst &line = *(*squad->schedules[2])[0].orders[0];
        ASSERT_NE(line.order, nullptr);
        EXPECT_EQ(line.order->get_type(), SQUAD_ORDER_TRAIN);
        EXPECT_EQ(std::pair(line.order->year, line.order->year_tick), std::pair(120, 3000));
        // Expected to be 10 for the squad with one position as well as the one with two, so it
        // does not follow squad size.
        EXPECT_EQ(line.min_count, 10);
        EXPECT_EQ(line.positions, std::vector<bool>(squad->positions.size(), false));
    }
    restore();
}

// A cell names an underground region and an index into that region's squares. Region 0 has two
// squares, so index 1 is the last valid one and 2 is already past the end.
TEST_F(load_repairs, AFeatureMapPointingPastItsRegionsSquaresIsReportedOnly)
{
    auto *data = new world_datast();
    data->width = 20, data->height = 40;  // blocks 0-1 across, 0-2 down
    auto *region = new world_underground_regionst();
    region->id = 0;
    region->square_x = region->square_y = {1, 2};
    data->underground_regions.push_back(region);
    data->chunk_index.assign(2, std::vector<chunk_index_entryst *>(3, nullptr));
    const auto block = [&](size_t bx, size_t by) {
        auto *entry = new chunk_index_entryst();
        entry->underground_cells = std::make_unique<chunk_index_entryst::underground_cellst[]>(16 * 80);
        data->chunk_index[bx][by] = entry;
        return entry->underground_cells.get();
    };
    // Cells run by x, then y, then slot, with 5 slots to a square: (9, 7, 0) is 720 + 35 = 755,
    // and the last, (15, 15, 4), is 1279 of the 1280 allocated.
    const auto cell = [](int x, int y, int slot) { return size_t(80 * x + 5 * y + slot); };
    block(0, 0)[cell(3, 3, 1)] = {0, 1};          // within the list
    block(0, 0)[cell(4, 4, 2)] = {7, 50};         // no such region: not a reference
    // Block 1 starts at x = 16, so offset 5 is square 21, beyond the width of 20, and its bad
    // index 9 must go unreported.
    block(1, 0)[cell(5, 0, 0)] = {0, 9};          // square 21 lies outside the world
    auto *bad = block(0, 2);
    bad[cell(0, 0, 4)] = {0, 2};                  // one past the end
    bad[cell(9, 7, 0)] = {0, 30};                 // a second in the same block
    world_datast *saved = world.world_data;
    world.world_data = data;
    const int32_t saved_item = next_item_global_id;
    const std::vector<std::string> lines = logged_by([] { repair_loaded_game(3547, false); });
    world.world_data = saved;
    next_item_global_id = saved_item;
    // The message counts blocks from 1, so block (0, 2) reads 1-3, and its two bad cells share one
    // line.
    EXPECT_EQ(lines, std::vector<std::string>{"have corrupt feature map at 1-3"});
    EXPECT_EQ(bad[cell(0, 0, 4)].square_index, 2) << "nothing is changed";
    delete data;
}

} // namespace
