// A game saved stage by stage, copied into its save folder and loaded back
// by the load screen; the failures that end a load at the title.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "adventure/adventure_state.h"
#include "history/army.h"
#include "history/crime.h"
#include "history/cultural_identity.h"
#include "history/culture_records.h"
#include "history/entity.h"
#include "history/entity_pool.h"
#include "history/histfig.h"
#include "history/history_event_kinds.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/scale_rhythm.h"
#include "history/world_history.h"
#include "keepstead/activity_statistics.h"
#include "units/activity.h"
#include "units/activity_worship_event.h"
#include "units/proposers/location_outings.h"
#include "keepstead/military_records.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/visit_records.h"
#include "objects/artifact_record.h"
#include "defs/loading/object_loader.h"
#include "keepstead/game.h"
#include "world/standing_orders.h"
#include "keepstead/work_order.h"
#include "keepstead/work_switches.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/coin_batch.h"
#include "objects/item_actual.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "persist/content_sets.h"
#include "persist/current_save.h"
#include "persist/load/load_display.h"
#include "persist/mod_check.h"
#include "ui/support/grid_reading.h"
#include "persist/mod_manager.h"
#include "core/enabler.h"
#include "persist/records/play_sections.h"
#include "persist/records/raw_characterisation.h"
#include "persist/save/folder_sync.h"
#include "persist/save/save_stage.h"
#include "persist/save_folders.h"
#include "persist/save_screens.h"
#include "render/screen.h"
#include "ui/viewscreen.h"
#include "ui/interface.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/calendar.h"
#include "world/flow_guides.h"
#include "world/flows.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "world/next_ids.h"
#include "world/plant.h"
#include "world/support_columns.h"
#include "world/pooled_stores.h"
#include "world/world.h"
#include "worldgen/creation_zone_alteration.h"
#include "worldgen/world_data.h"
#include "test_paths.h"

namespace {

// Saves a game, empties the world and drives the load screen by hand until it finishes or fails,
// then compares what came back with what was saved. The fixture keeps the files in scratch folders
// and puts back the version, mode and screen globals it overwrites. A round-trip test fills the
// world, calls save_game, then start_load and run, checks the loaded records and saves again to
// compare the two files byte by byte. Other tests damage the file or step the load one call at a
// time. Globals the fixture does not cover, such as the installed mods, must be restored by the
// test itself.
struct load_game : testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    // These initialisers run before the constructor body, so they hold the values from before the
    // test. A new global that the constructor overwrites needs its copy here and its line in the
    // destructor.
    int32_t saved_version = version, saved_min = min_load_version, saved_type = gametype, saved_mode = gamemode;
    const int32_t saved_cansave = gamemode_cansave;
    // The screens already hanging below the root are detached for the test, not deleted. Tests
    // then start with an empty stack, and the destructor hangs the old screens back.
    viewscreenst *saved_bottom = gview.view.child;

    load_game()
    {
        version = CURRENT_SAVE_VERSION;
        min_load_version = OLDEST_LOADABLE_VERSION;
        // Saves are written uncompressed so that tests can work on the file's bytes directly: one
        // changes the first byte, others cut the file at a chosen length.
        init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        gview.view.child = nullptr;
        gamemode_cansave = 0;
        game.reset_game_state(0);
    }
    ~load_game() override
    {
        // The screens a test left behind are unlinked and deleted from the top down. This must
        // come before saved_bottom is hung back, or the loop would delete the screens that were
        // there before the test.
        while (gview.view.child) {
            viewscreenst *top = get_top_screen();
            unlink_viewscreen(top);
            delete top;
        }
        gview.view.child = saved_bottom;
        // The reset comes before the globals are restored, so anything it writes to them is
        // overwritten by the saved values.
        game.reset_game_state(0);
        version = saved_version;
        min_load_version = saved_min;
        gametype = saved_type;
        gamemode = saved_mode;
        gamemode_cansave = saved_cansave;
    }

    // Runs the save stages one call at a time until progress reports the end, copies the working
    // folder to the save folder, and then clears the working folder. The copy has to come before
    // the clearing. Afterwards the world is still in memory, so start_load must empty it before a
    // load proves anything.
    void save_game(const std::string &folder)
    {
        compressed_filest file;
        save_stage_recordst progress;
        // The guard ends the loop after 100 calls if a stage never advances, so a stuck save
        // cannot hang the test run. The loop does not report this itself; it shows up later as a
        // missing file or a failed load.
        for (int guard = 0; progress.stage < SAVE_STAGE_DONE && guard < 100; ++guard)
            run_save_stage(file, "save/current/world.sav", progress, folder, "timeline", folder, 0);
        sync_save_folder(folder, true);
        clear_working_folder("save/current");
    }

    // Empties the world, names the folder and puts a new load screen on the stack, without running
    // any of its steps. The stack holds the screen and the destructor deletes whatever is still
    // linked there, so a test must not delete the returned pointer while it is linked.
    viewscreen_loadgamest *start_load(const std::string &folder)
    {
        game.reset_game_state(0);
        // The name is set after the reset and before the screen is made, so that the reset cannot
        // undo it and the screen finds it in place.
        world.current_save.save_folder_name = folder;
        auto *load = new viewscreen_loadgamest();
        add_viewscreen(load, VIEWSCREEN_AT_BOTTOM, nullptr);
        return load;
    }
    // What the main thread does between frames: it lets the old textures go.
    static void main_thread_frame()
    {
        // A load that has asked for a texture reset does nothing while the request stands. Without
        // these two lines a loop over logic() would wait at the definitions stage until its guard
        // ran out.
        gps.texture_release_requested = false;
        gps.texture_reset_requested = false;
    }
    // Runs the load until it has finished or failed.
    void run(viewscreen_loadgamest *load)
    {
        // The comparison stops at the failed stage too, so that stage must not be numbered below
        // LOAD_STAGE_FINISHED. After a failure the loop ends before the step that goes back to the
        // title, and a test that wants that step calls logic() once more. The guard of 200 calls
        // ends a load that makes no progress.
        for (int guard = 0; load->stage < LOAD_STAGE_FINISHED && guard < 200; ++guard) {
            load->logic();
            main_thread_frame();
        }
    }

    std::filesystem::path sav(const std::string &folder) const { return roots.pref() / "save" / folder / "world.sav"; }
    // The log is read from the test's own working folder. Tests search it for the reason of a
    // refusal and print it when a load that should finish does not.
    std::string log() const { return read_text_file(cwd.file("errorlog.txt")); }

    // A small keepstead: units (one active), a machine, vermin, the calendar,
    // the weather and some work settings.
    void fixture_game()
    {
        gametype = 0;
        year = 250;
        season_count = 1234;
        // The counter must lie above the ids in use: the units get 8 and 3, so the next free id is
        // 9. The load has to bring this value back.
        next_unit_global_id = 9;
        for (int32_t id : {8, 3}) {
            unitst *unit = unit_pool_take_slot();
            unit->id = id;
            world.units_all.push_back(unit);
        }
        // The units were added as 8, 3 and are now 3, 8. The rest of the fixture and the tests
        // count on it: units_all[0] is unit 3 and units_all[1] is unit 8, which is the one put on
        // the active list.
        std::sort(world.units_all.begin(), world.units_all.end(),
                  [](const unitst *a, const unitst *b) { return a->id < b->id; });
        world.units_active.push_back(world.units_all[1]);
        auto *machine = new machinest();
        machine->id = 4;
        next_machine_global_id = 5;
        world.machine_handler.all.push_back(machine);
        world.vermin.push_back(new verminst());
        // A rock with a spatter, carried by a haul job and flying as a
        // projectile, and a chair.
        itemst *rock = new_item_of_type(ITEM_TYPE_ROCK, false);
        // The rock needs no push of its own: new_item_of_type has filed it, and other tests pick
        // it up as world.items.all_items[0]. Of the values here, 40 is the amount that the
        // round-trip test looks for.
        static_cast<item_actualst *>(rock)->add_contaminant(5, 2, 1, 10050, 40, -1, 0);
        jobst *job = new_job();
        job->job_type = JOB_DIG;
        job->add_item(rock, 1, -1, -1);
        proj_itemst *flight = new_item_projectile();
        flight->item = rock;
        flight->firer = world.units_all[0];
        flight->max_range = 12;
        // The active unit carries the rock, works the job and is hurt.
        unitst *digger = world.units_all[0];
        digger->custom_profession = "Digger";
        digger->pos = {4, 5, 6};
        // The job, the projectile, the inventory entry and the embark tile below all point at the
        // same rock, and the unit points at the same job. After a load these must again be single
        // shared objects and not copies, which the tests check by comparing pointers.
        digger->current_job = job;
        digger->add_wound()->pain = 12;
        auto *carried = new unit_inventory_itemst();
        carried->item = rock;
        digger->inventory.push_back(carried);
        buildingst *chair = building_handlerst_create_building(BUILDING_TYPE_CHAIR);
        chair->x1 = chair->x2 = chair->centerx = 5;
        chair->name = "Seat";
        world.work_orders.push_back(new work_orderst());
        // The fixture leaves world.next_work_order_id alone. The round-trip test expects 3 after
        // the load, one past this id.
        world.work_orders.back()->id = 2;
        world.work_orders.back()->amount_total = 6;
        standingorder_gatherwood = 0;
        jobvalue[5] = 9;
        // The five lists have the same length and no value occurs twice among them. If the load
        // filled two of them the wrong way round, the second save would differ from the first.
        itemmade = {1, 2};
        itemmade_subtype = {3, 4};
        itemmade_subcat1 = {5, 6};
        itemmade_subcat2 = {7, 8};
        itemmade_number = {9, 10};
        // The keepstead's visits and fixed lists, which the space allocation
        // counts, and a burrow.
        plotinfo.caravans.push_back(new caravan_recordst{7, 2, 1});
        plotinfo.diplomat_meetings.push_back(new diplomat_meetingst());
        plotinfo.diplomat_meetings[0]->first_text = "Hail";
        auto &kept = plotinfo.section_values;
        kept.pair_slots.push_back(new pair_slotst());
        kept.pair_slots[0]->first_unit_id = 8;
        plotinfo.punishments.push_back(new punishmentst());
        kept.slot_entries.push_back(new pair_slot_entryst());
        // The entry points at the slot made just above instead of holding a copy. The load has to
        // turn this link back into a pointer to the loaded slot, so the slot must be among
        // pair_slots when the game is saved.
        kept.slot_entries[0]->slot = kept.pair_slots[0];
        plotinfo.burrows.list.push_back(new burrowst());
        plotinfo.burrows.list[0]->name = "Hall";
        plotinfo.civ_id = 17;
        // A meeting under way: unit 8 meets unit 3, whose other caller waits;
        // the meeting runs out in 40 ticks. Unit 8 must hand the rock over
        // and unit 3 is a visitor with one petition.
        meeting_statest &meeting = plotinfo.meeting;
        meeting.pairs.push_back(new meeting_pairst{8, 3, -1, MEETING_PAIR_ROOM_CHOSEN, 5, 6, 7});
        meeting.waiting_ids = {3};
        // countdown_pairs and countdown_counts run in step: entry 0 of one belongs to entry 0 of
        // the other. The pair is the same object as meeting.pairs[0], and a load that made a
        // second copy would fail the pointer check.
        meeting.countdown_pairs = {meeting.pairs[0]};
        meeting.countdown_counts = {40};
        // The map key is the id of the unit that hands the item over, here 8. The request names
        // the rock by its id and not by pointer, so it is valid after a load only if the rock
        // keeps its id.
        meeting.delivery_requests[8] = {new unit_delivery_requestst{2, 3, rock->id, DELIVERY_HAND_OVER_NOW}};
        // The key 3 is the visitor's unit id. 260 is the departure year, and the single goal has
        // unit 8 as its taker; both are looked up again after the load.
        meeting.visit_records[3] = new unit_visit_recordst{260, 1000, VISIT_HAS_GOALS, -1, -1, {{5, 0, 8, -1}}};
        world.units_all[1]->meeting_state = 1;
        // An embark tile the rock and the chair were left on, with a camp.
        world.world_data = new world_datast();
        midmap_tile_recordst *tile = add_midmap_tile_record(*world.world_data, 4097);
        // The tile refers to the rock and the chair by pointer, although both also stand in the
        // world's own lists. The load must resolve them to those same objects.
        tile->stored_items.push_back({rock, 1, 2, 3, -1, -1, 1});
        tile->stored_buildings.push_back({chair, 4, 5, 6});
        tile->campfires.push_back({7, 8, 9, 1440});
        tile->alterations.push_back(new_camp_alteration());
        tile->alterations[0]->id = 0;
        // The only alteration has id 0, so the tile's own counter stands at 1.
        tile->next_alteration_id = 1;
        tile->year = 249;
    }
};

} // namespace

TEST_F(load_game, ASavedGameLoadsAndSavesAgainByteForByte)
{
    fixture_game();
    save_game("region1");
    // A save whose loop ran out of calls leaves no complete file behind. Stopping here gives a
    // clearer failure than a load that finds nothing.
    ASSERT_TRUE(std::filesystem::exists(sav("region1")));

    viewscreen_loadgamest *load = start_load("region1");
    // Shows that the reset has emptied the world, so the units counted further down can only have
    // come from the file.
    EXPECT_EQ(world.units_all.size(), 0u);
    year = 0;  // the file brings it back
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    EXPECT_EQ(gametype, 0);
    EXPECT_EQ(gamemode, GAMEMODE_KEEPSTEAD);
    EXPECT_EQ(year, 250);
    EXPECT_EQ(next_unit_global_id, 9);
    EXPECT_EQ(world.units_all.size(), 2u);
    EXPECT_EQ(world.units_active.size(), 1u);
    EXPECT_EQ(world.vermin.size(), 1u);
    ASSERT_EQ(world.items.all_items.size(), 1u);
    itemst *rock = world.items.all_items[0];
    ASSERT_EQ(static_cast<item_actualst *>(rock)->contaminants.size(), 1u);
    EXPECT_EQ(static_cast<item_actualst *>(rock)->contaminants[0]->amount, 40);
    // The list starts with a head node that carries no job of its own, so the first job is at
    // list.next. The projectile list further down is built the same way.
    ASSERT_TRUE(world.job_handler.list.next);
    jobst *job = world.job_handler.list.next->item;
    EXPECT_EQ(job->job_type, JOB_DIG);
    ASSERT_EQ(job->items.size(), 1u);
    EXPECT_EQ(job->items[0]->item, rock);
    unitst *digger = world.units_all[0];
    EXPECT_EQ(digger->custom_profession, "Digger");
    EXPECT_EQ(digger->pos.z, 6);
    EXPECT_EQ(digger->current_job, job);
    ASSERT_EQ(digger->wounds.size(), 1u);
    EXPECT_EQ(digger->wounds[0]->pain, 12);
    ASSERT_EQ(digger->inventory.size(), 1u);
    EXPECT_EQ(digger->inventory[0]->item, rock);
    ASSERT_TRUE(world.proj_list.next);
    auto *flight = dynamic_cast<proj_itemst *>(world.proj_list.next->projectile);
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->item, rock);
    EXPECT_EQ(flight->firer, world.units_all[0]);
    EXPECT_EQ(flight->max_range, 12);
    ASSERT_EQ(world.building_handler.all.size(), 1u);
    EXPECT_EQ(world.building_handler.all[0]->get_type(), BUILDING_TYPE_CHAIR);
    EXPECT_EQ(world.building_handler.all[0]->centerx, 5);
    EXPECT_EQ(world.building_handler.all[0]->name, "Seat");
    ASSERT_EQ(world.work_orders.size(), 1u);
    EXPECT_EQ(world.work_orders[0]->amount_total, 6);
    // Nothing in this test sets the counter. The value follows from the one order with id 2, whose
    // successor is 3.
    EXPECT_EQ(world.next_work_order_id, 3);
    EXPECT_EQ(jobvalue[5], 9);
    EXPECT_EQ(standingorder_gatherwood, 0);
    ASSERT_EQ(plotinfo.caravans.size(), 1u);
    EXPECT_EQ(plotinfo.caravans[0]->entity_id, 7);
    ASSERT_EQ(plotinfo.diplomat_meetings.size(), 1u);
    EXPECT_EQ(plotinfo.diplomat_meetings[0]->first_text, "Hail");
    ASSERT_EQ(plotinfo.section_values.slot_entries.size(), 1u);
    // The entry must point at the loaded slot itself. Using at(0) makes an empty list throw
    // instead of reading past its end.
    EXPECT_EQ(plotinfo.section_values.slot_entries[0]->slot, plotinfo.section_values.pair_slots.at(0));
    EXPECT_EQ(plotinfo.punishments.size(), 1u);
    ASSERT_EQ(plotinfo.burrows.list.size(), 1u);
    EXPECT_EQ(plotinfo.burrows.list[0]->name, "Hall");
    EXPECT_EQ(plotinfo.civ_id, 17);
    const meeting_statest &meeting = plotinfo.meeting;
    ASSERT_EQ(meeting.pairs.size(), 1u);
    EXPECT_EQ(meeting.pairs[0]->requester_id, 8);
    EXPECT_EQ(meeting.pairs[0]->partner_id, 3);
    EXPECT_EQ(meeting.pairs[0]->flags, MEETING_PAIR_ROOM_CHOSEN);
    EXPECT_EQ(meeting.waiting_ids, std::vector<int32_t>{3});
    ASSERT_EQ(meeting.countdown_pairs.size(), 1u);
    EXPECT_EQ(meeting.countdown_pairs[0], meeting.pairs[0]) << "the countdown still belongs to its pair";
    EXPECT_EQ(meeting.countdown_counts, std::vector<int32_t>{40});
    // The lookups go from the unit to its record: unit 8, at index 1, has the delivery, and unit
    // 3, at index 0, has the visit. The item id is compared with the loaded rock, so the request
    // still names an existing item.
    ASSERT_EQ(delivery_requests_of(*world.units_all[1]).size(), 1u);
    EXPECT_EQ(delivery_requests_of(*world.units_all[1])[0]->item_id, rock->id);
    ASSERT_TRUE(visit_record_of(*world.units_all[0]));
    EXPECT_EQ(visit_record_of(*world.units_all[0])->departure_year, 260);
    ASSERT_EQ(visit_record_of(*world.units_all[0])->goals.size(), 1u);
    EXPECT_EQ(visit_record_of(*world.units_all[0])->goals[0].taker_id, 8);
    EXPECT_EQ(world.units_all[1]->meeting_state, 1);
    ASSERT_TRUE(world.world_data);
    const midmap_tile_recordst *tile = find_midmap_tile_record(*world.world_data, 4097);
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->stored_items.size(), 1u);
    EXPECT_EQ(tile->stored_items[0].item, rock);
    ASSERT_EQ(tile->stored_buildings.size(), 1u);
    EXPECT_EQ(tile->stored_buildings[0].building, world.building_handler.all[0]);
    EXPECT_EQ(tile->campfires.size(), 1u);
    EXPECT_EQ(tile->alterations.size(), 1u);
    EXPECT_EQ(tile->year, 249);
    EXPECT_EQ(load->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM) << "only the play screen stays";

    // The first file is read before save_game runs again, because the second save goes to the same
    // folder and replaces it. The same folder name is used both times, so a name stored in the
    // file cannot make the two differ. The comparison also covers saved fields that no expectation
    // above mentions.
    const std::vector<uint8_t> first = read_whole_file(sav("region1").string());
    save_game("region1");
    const std::vector<uint8_t> second = read_whole_file(sav("region1").string());
    // The sizes are asserted first because the loop indexes both files up to the length of the
    // first. Comparing byte by byte, instead of whole vectors, lets the failure message give the
    // offset where the files part.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

// Two entities, one keeping the rock for its members and one with a seat
// in its list of open seats: they come back in id order, with their links.
TEST_F(load_game, EntitiesLoadBackAndSaveAgainByteForByte)
{
    fixture_game();
    // The test owns these two entities, and world.entities holds plain pointers to them. They stay
    // alive until the test ends, past the reset in start_load. The entities that the load makes
    // are different objects, taken from the entity pool.
    auto civ = std::make_unique<historical_entityst>();
    civ->id = 2;
    civ->type = 0;
    civ->flags = 1u;
    civ->held_items = {world.items.all_items[0]};
    civ->statistics = new entity_activity_statisticsst();
    civ->statistics->population = 7;
    civ->statistics_year = 250;
    auto site = std::make_unique<historical_entityst>();
    site->id = 5;
    site->type = 1;
    site->positions.assignments.push_back(new entity_position_assignmentst());
    site->positions.assignments[0]->id = 3;
    // The link list holds a pointer into the same entity's assignments. After the load it must
    // point at the loaded assignment, which the last expectation on loaded[1] checks.
    site->positions.assignment_links[0] = {site->positions.assignments[0]};
    world.entities = {civ.get(), site.get()};
    // One past the highest entity id in use, 5.
    next_civ_global_id = 6;
    save_game("region1");

    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    ASSERT_EQ(world.entities.size(), 2u);
    const std::vector<historical_entityst *> loaded = world.entities;
    EXPECT_EQ(loaded[0]->id, 2);
    EXPECT_EQ(loaded[0]->flags, 1u);
    ASSERT_EQ(loaded[0]->held_items.size(), 1u);
    EXPECT_EQ(loaded[0]->held_items[0], world.items.all_items.at(0));
    ASSERT_TRUE(loaded[0]->statistics);
    EXPECT_EQ(loaded[0]->statistics->population, 7);
    EXPECT_EQ(loaded[0]->statistics_year, 250);
    EXPECT_EQ(loaded[1]->type, 1);
    ASSERT_EQ(loaded[1]->positions.assignment_links[0].size(), 1u);
    EXPECT_EQ(loaded[1]->positions.assignment_links[0][0], loaded[1]->positions.assignments.at(0));

    const std::vector<uint8_t> first = read_whole_file(sav("region1").string());
    save_game("region1");
    const std::vector<uint8_t> second = read_whole_file(sav("region1").string());
    // This comes after the second save, which still needs the entities, and before the assertions,
    // which leave the test at once when they fail. The list is emptied before the pool so that no
    // pointer to a released entity remains for the fixture's final reset.
    world.entities.clear();
    entity_pool_clear();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

// One record of each history list: a schedule, an incident, an occupation,
// an artifact, a nemesis with its figure, a death in the history and the
// adventure's state.
TEST_F(load_game, TheHistoryListsLoadBackAndSaveAgainByteForByte)
{
    fixture_game();
    auto *schedule = new schedulest();
    schedule->id = 4;
    schedule->world_x = 7;
    schedule->entries.push_back(new schedule_entryst{5, 100, 200, 3, 0});
    world.schedules.push_back(schedule);
    // incidentst_create files the incident in the world, so there is no push here, yet the test
    // expects one incident after the load.
    incidentst *incident = incidentst_create();
    incident->type = INCIDENT_TYPE_ENCOUNTER;
    auto *party = new figure_identity_refst();
    // The party names the figure by id. 3 is the global_id given to the history figure below, so
    // the reference has something to resolve to.
    party->figure = party->known_figure = 3;
    party->identities = {2};
    incident->parties.push_back(party);
    auto *occupation = new occupationst();
    occupation->id = 2;
    occupation->unit_id = 8;
    occupation->entries.push_back(std::make_unique<occupation_entryst>());
    occupation->entries[0]->customer_unit_id = 11;
    world.occupations.push_back(occupation);
    auto *artifact = new artifact_recordst(false);
    artifact->id_lists[1] = {6, 7};
    auto *figure = new history_figurest();
    figure->global_id = 3;
    figure->flags.resize(2);
    world.history.figures.push_back(figure);
    auto *death = new history_event_hist_figure_diedst();
    death->id = 0;
    death->year = 200;
    death->flags.resize(9);
    world.history.events.push_back(death);
    // The death stands in two lists as one object: in the full event list and in the list of
    // deaths. The list of deaths has to hold its entry again after the load.
    world.history.death_events.push_back(death);
    nemesis_recordst *nemesis = nemesis_pool_new_record();
    nemesis->id = 1;
    nemesis->unit_id = 8;
    // unit_id and unit must describe the same unit: units_all[1] is unit 8. The load has to bring
    // back both pointers of the record, the unit and the figure.
    nemesis->unit = world.units_all[1];
    nemesis->figure = figure;
    world.nemesis.all.push_back(nemesis);
    // The state goes into the file as PLAYING_SAVED and comes back as PLAYING. The second save
    // then starts from PLAYING and must still produce the same bytes, so a save has to write both
    // states alike.
    adventure.record.state = ADVENTURE_STATE_PLAYING_SAVED;
    adventure.record.text = "camp";
    // Each counter is one past the highest id used here: schedule 4 gives 5, occupation 2 gives 3,
    // figure 3 gives 4, event 0 gives 1 and nemesis 1 gives 2.
    next_schedule_global_id = 5;
    next_occupation_global_id = 3;
    next_histfig_global_id = 4;
    next_histevent_global_id = 1;
    next_nem_global_id = 2;
    save_game("region1");

    // The adventure record is cleared by hand, so the state and the text found after the load must
    // have come from the file whatever the reset does with them.
    adventure.record.state = 0;
    adventure.record.text.clear();
    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    ASSERT_EQ(world.schedules.size(), 1u);
    ASSERT_EQ(world.schedules[0]->entries.size(), 1u);
    EXPECT_EQ(world.schedules[0]->world_x, 7);
    EXPECT_EQ(world.schedules[0]->entries[0]->priority, 3);
    ASSERT_EQ(world.incidents.size(), 1u);
    // The test never sets the position. The value is the one a new incident starts with, and it
    // has to survive the save like any other.
    EXPECT_EQ(world.incidents[0]->x, -1000000);
    ASSERT_EQ(world.incidents[0]->parties.size(), 1u);
    EXPECT_EQ(world.incidents[0]->parties[0]->identities, std::vector<int32_t>{2});
    ASSERT_EQ(world.occupations.size(), 1u);
    EXPECT_EQ(world.occupations[0]->unit_id, 8);
    ASSERT_EQ(world.occupations[0]->entries.size(), 1u);
    EXPECT_EQ(world.occupations[0]->entries[0]->customer_unit_id, 11);
    ASSERT_EQ(world.artifacts.size(), 1u);
    EXPECT_EQ(world.artifacts[0]->id_lists[1], (std::vector<int32_t>{6, 7}));
    ASSERT_EQ(world.history.figures.size(), 1u);
    ASSERT_EQ(world.history.death_events.size(), 1u);
    ASSERT_EQ(world.nemesis.all.size(), 1u);
    EXPECT_EQ(world.nemesis.all[0]->figure, world.history.figures[0]);
    EXPECT_EQ(world.nemesis.all[0]->unit, world.units_all[1]);
    EXPECT_EQ(adventure.record.state, ADVENTURE_STATE_PLAYING);
    EXPECT_EQ(adventure.record.text, "camp");

    const std::vector<uint8_t> first = read_whole_file(sav("region1").string());
    save_game("region1");
    const std::vector<uint8_t> second = read_whole_file(sav("region1").string());
    // The adventure record is emptied again before the assertions, because a failed one returns at
    // once and would leave this text to later tests.
    adventure.record.state = 0;
    adventure.record.text.clear();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

TEST_F(load_game, TheWorldsRecordCollectionsLoadBackAndSaveAgainByteForByte)
{
    fixture_game();
    auto *squad = new squadst();
    squad->id = 3;
    squad->alias = "Gate Watch";
    squad->carry_food = 3;
    squad->carry_water = 0;
    squad->entity_id = 40;
    squad->leader_position = 2;
    squad->leader_assignment = 5;
    squad->order_flags = 0x401;
    auto *position = new squad_positionst();
    position->occupant = 12;
    // The order is held through a base pointer. The file must therefore record which kind it is,
    // and get_type() after the load shows that the right class was made.
    position->orders.push_back(new squad_order_patrol_routest());
    squad->positions.push_back(position);
    world.squads.push_back(squad);
    armyst *army = army_pool_take_slot();
    army->id = 2;
    army->members.push_back(new army_memberst());
    army->members[0]->nemesis_id = 1;
    world.armies.push_back(army);
    auto *culture = new cultural_identityst();
    culture->id = 5;
    // The link names entity 4 and marks it as the culture's own people, which is what
    // counts_as_people_of(4) answers from. Its standing is not given, so the value of 100 expected
    // after the load is the default of a new link.
    culture->entity_links.push_back({4, CULTURE_ENTITY_FLAG_OWN_PEOPLE});
    world.cultural_identities.push_back(culture);
    auto *scale = new scalest();
    scale->id = 1;
    scale->note_count = 5;
    world.scales.push_back(scale);
    auto *rhythm = new rhythmst();
    rhythm->id = 0;
    world.rhythms.push_back(rhythm);
    auto *belief = new belief_systemst();
    belief->id = 6;
    world.belief_systems.push_back(belief);
    // Each counter is one past the id used above: squad 3 gives 4, army 2 gives 3, culture 5 gives
    // 6, scale 1 gives 2, rhythm 0 gives 1 and belief system 6 gives 7.
    next_squad_global_id = 4;
    next_army_global_id = 3;
    next_cultural_identity_global_id = 6;
    next_scale_global_id = 2;
    next_rhythm_global_id = 1;
    next_belief_system_global_id = 7;
    save_game("region1");

    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    ASSERT_EQ(world.squads.size(), 1u);
    EXPECT_EQ(world.squads[0]->alias, "Gate Watch");
    EXPECT_EQ(world.squads[0]->carry_food, 3);
    EXPECT_EQ(world.squads[0]->carry_water, 0);
    EXPECT_EQ(world.squads[0]->entity_id, 40);
    EXPECT_EQ(world.squads[0]->leader_position, 2);
    EXPECT_EQ(world.squads[0]->leader_assignment, 5);
    EXPECT_EQ(world.squads[0]->order_flags, 0x401u);
    ASSERT_EQ(world.squads[0]->positions.size(), 1u);
    EXPECT_EQ(world.squads[0]->positions[0]->orders[0]->get_type(), SQUAD_ORDER_PATROL_ROUTE);
    ASSERT_EQ(world.armies.size(), 1u);
    EXPECT_EQ(world.armies[0]->members[0]->nemesis_id, 1);
    ASSERT_EQ(world.cultural_identities.size(), 1u);
    EXPECT_TRUE(world.cultural_identities[0]->counts_as_people_of(4));
    ASSERT_EQ(world.cultural_identities[0]->entity_links.size(), 1u);
    EXPECT_TRUE(world.cultural_identities[0]->entity_links[0].opinions.empty());
    EXPECT_EQ(world.cultural_identities[0]->entity_links[0].standing, 100) << "a link from before keeps full standing";
    ASSERT_EQ(world.scales.size(), 1u);
    EXPECT_EQ(world.scales[0]->note_count, 5);
    EXPECT_EQ(world.rhythms.size(), 1u);
    EXPECT_EQ(world.belief_systems.size(), 1u);

    const std::vector<uint8_t> first = read_whole_file(sav("region1").string());
    save_game("region1");
    const std::vector<uint8_t> second = read_whole_file(sav("region1").string());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

// A save kept from the version that first stored the world's record
// collections: later versions must go on loading it.
// Activities are not kept across a save yet: a game saved while one runs
// still loads, without it, and nobody waits on it afterwards.
TEST_F(load_game, AGameSavedDuringAnActivityKeepsItAndItsLinks)
{
    fixture_game();
    auto *activity = new activity_entryst();
    activity->id = 4;
    activity->type = ACTIVITY_KIND_WORSHIP;
    auto *worship = new activity_event_worshipst();
    worship->event_id = 0;
    // The activity is tied together by its id alone. The event, both lists of the unit and the
    // squad position all say 4, the id of the entry above, and each of them is checked after the
    // load.
    worship->activity_id = 4;
    worship->site_id = 2;
    worship->zone_id = 9;
    worship->participants = {{31}, {world.units_all[0]->id}, {31}, {world.units_all[0]->id}, 4, 0};
    activity->events.push_back(worship);
    activity->next_event_id = 1;
    world.activities.push_back(activity);
    next_activity_global_id = 5;
    world.units_all[0]->activities = {4};
    world.units_all[0]->activity_ids_b = {4};
    auto *squad = new squadst();
    squad->id = 3;
    auto *position = new squad_positionst();
    position->activity_ids[1] = 4;
    squad->positions.push_back(position);
    world.squads.push_back(squad);
    next_squad_global_id = 4;
    save_game("region1");

    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    // A load that throws activities away says so in the log. The search makes sure that the line
    // is absent, in addition to the check that the activity itself is there.
    EXPECT_EQ(log().find("activity records dropped"), std::string::npos) << log();
    ASSERT_EQ(world.activities.size(), 1u);
    const activity_entryst &back = *world.activities[0];
    EXPECT_EQ(back.id, 4);
    EXPECT_EQ(back.type, ACTIVITY_KIND_WORSHIP);
    EXPECT_EQ(back.next_event_id, 1);
    ASSERT_EQ(back.events.size(), 1u);
    // The events are held through a base pointer. The cast succeeds only if the load made a
    // worship event again, and it gives access to the fields of that class.
    auto *event = dynamic_cast<activity_event_worshipst *>(back.events[0]);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->site_id, 2);
    EXPECT_EQ(event->zone_id, 9);
    EXPECT_EQ(event->participants.figure_ids, std::vector<int32_t>{31});
    EXPECT_EQ(world.units_all[0]->activities, std::vector<int32_t>{4});
    EXPECT_EQ(world.units_all[0]->activity_ids_b, std::vector<int32_t>{4});
    ASSERT_EQ(world.squads.size(), 1u);
    EXPECT_EQ(world.squads[0]->positions[0]->activity_ids[1], 4);
}

TEST_F(load_game, AKeptSaveWithTheRecordCollectionsStillLoads)
{
    const std::filesystem::path kept = std::filesystem::path(DV_TEST_DATA_DIR) / "saves" / "record_collections.sav";
    // The scratch save root has no folder for this save yet, and copy_file does not create one.
    std::filesystem::create_directories(sav("region7").parent_path());
    std::filesystem::copy_file(kept, sav("region7"));
    viewscreen_loadgamest *load = start_load("region7");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    // The screen keeps the version read from the file, which differs from the current one. This
    // proves that the kept file really takes the path for older saves and has not been replaced by
    // a newly written one.
    EXPECT_EQ(load->file_version, 3551);
    ASSERT_EQ(world.squads.size(), 1u);
    EXPECT_EQ(world.squads[0]->alias, "Gate Watch");
    EXPECT_EQ(world.squads[0]->carry_food, 2) << "an older squad carries the defaults";
    // The file has no value for these squad fields, so they must come out as their defaults: no
    // entity as -1, and no order flags.
    EXPECT_EQ(world.squads[0]->entity_id, -1);
    EXPECT_EQ(world.squads[0]->order_flags, 0u);
    ASSERT_EQ(world.armies.size(), 1u);
    EXPECT_EQ(world.armies[0]->members.size(), 1u);
    ASSERT_EQ(world.cultural_identities.size(), 1u);
    EXPECT_TRUE(world.cultural_identities[0]->counts_as_people_of(4));
    ASSERT_EQ(world.scales.size(), 1u);
    EXPECT_EQ(world.scales[0]->note_count, 5);
    EXPECT_EQ(world.belief_systems.size(), 1u);
    EXPECT_EQ(world.units_all.size(), 2u);
    EXPECT_TRUE(plotinfo.meeting.pairs.empty()) << "an older save has no meetings under way";
    EXPECT_TRUE(plotinfo.meeting.visit_records.empty());
    for (const unitst *unit : world.units_all) EXPECT_EQ(unit->meeting_state, 0);
}

TEST_F(load_game, TheMapEventsLoadBackAndSaveAgainByteForByte)
{
    fixture_game();
    // Only the flag is set here; nothing is added to world.vermin_colonies. The load has to
    // rebuild that list from the flag, which the last check on the vermin confirms.
    world.vermin[0]->flags = VERMIN_FLAG_COLONY;
    world.vermin[0]->race = 4;
    auto *engraving = new engravingst();
    engraving->x = 3, engraving->y = 4, engraving->z = 5;
    world.engravings.push_back(engraving);
    auto *campfire = new campfirest{6, 7, 8, 57600};
    world.campfires.push_back(campfire);
    auto *fire = new firest();
    fire->x = 1, fire->timer = 1000, fire->temperatures[0] = 10508;
    world.fires.push_back(fire);
    auto *flow = new flowst();
    flow->type = 5, flow->density = 60, flow->x = 2;
    world.flows.push_back(flow);
    // A breath steered along its trail toward a point, and a falling cloud
    // of seeds: the guides and what the flows say of them come back.
    auto *trail = static_cast<flow_guide_trailing_flowst *>(new_flow_guide(world, FLOW_GUIDE_TRAILING_FLOW));
    // Only the first and the last of the points used are set. The points between keep the x of
    // -30000 that marks an unset one, and this must come back unchanged because it ends the trail.
    trail->trail[0] = {2, 3, 4};
    trail->trail[14] = {5, -6, 7};
    // new_flow_guide files each guide in world.flow_guides and numbers them in the order they are
    // made. The trail therefore has index 0 and the cloud index 1, with the next id.
    auto *cloud = static_cast<flow_guide_item_cloudst *>(new_flow_guide(world, FLOW_GUIDE_ITEM_CLOUD));
    cloud->item_type = 55, cloud->item_subtype = -1, cloud->mat_type = 419, cloud->mat_index = 70000;
    cloud->amount = 3, cloud->flags = ITEM_CLOUD_DIRECTED;
    cloud->trail[1] = {8, 9, 10};
    auto *fire_jet = new flowst();
    fire_jet->type = FLOW_DRAGONFIRE, fire_jet->density = 80, fire_jet->x = 2, fire_jet->y = 3, fire_jet->z = 4;
    // The flow names its guide by id, not by pointer. The first flow names none and must come back
    // with -1.
    fire_jet->dest_x = 12, fire_jet->dest_y = 13, fire_jet->dest_z = 4, fire_jet->guide_id = trail->id;
    world.flows.push_back(fire_jet);
    auto *wave = new wavest();
    wave->target_x = 9, wave->life = 120;
    world.waves.push_back(wave);
    world.watched_water_tiles.push_back(new watched_water_tilest{10, 11, 12});
    auto *area = new marked_areast();
    area->x1 = 1, area->x2 = 5, area->z = 2;
    world.marked_areas.push_back(area);
    plantst *tree = new_plant(world);
    tree->kind = 1;
    tree->material = 3;
    tree->pos.x = 20, tree->pos.y = 21, tree->pos.z = 2;
    tree->age = 200000;
    tree->tree = std::make_unique<plant_tree_bodyst>();
    tree->tree->level_count = 1;
    // One level of 49 cells is a square of 7 by 7. Index 24 is 3 * 7 + 3, the cell in the middle,
    // so after the load cell(3, 3, 0) must be the trunk.
    tree->tree->levels.assign(1, std::vector<uint16_t>(49, 0));
    tree->tree->levels[0][24] = TREE_CELL_TRUNK;
    // Each of the four trunk bounds has one entry per level, here a single one. With all of them
    // at 3 the trunk covers just the cell set above.
    for (auto *box : {&tree->tree->trunk_x1, &tree->tree->trunk_x2, &tree->tree->trunk_y1, &tree->tree->trunk_y2})
        box->assign(1, 3);
    save_game("region1");

    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    ASSERT_EQ(world.plants.size(), 1u);
    EXPECT_EQ(world.plants[0]->pos.y, 21);
    EXPECT_EQ(world.plants[0]->age, 200000);
    ASSERT_TRUE(world.plants[0]->tree);
    EXPECT_EQ(world.plants[0]->tree->cell(3, 3, 0), TREE_CELL_TRUNK);
    EXPECT_EQ(world.plants_tree_wet.size(), 1u) << "the plant is filed by its kind";
    ASSERT_EQ(world.engravings.size(), 1u);
    EXPECT_EQ(world.engravings[0]->y, 4);
    ASSERT_EQ(world.campfires.size(), 1u);
    EXPECT_EQ(world.campfires[0]->timer, 57600);
    EXPECT_EQ(world.campfires[0]->z, 8);
    ASSERT_EQ(world.fires.size(), 1u);
    EXPECT_EQ(world.fires[0]->temperatures[0], 10508);
    ASSERT_EQ(world.flows.size(), 2u);
    EXPECT_EQ(world.flows[0]->density, 60);
    EXPECT_EQ(world.flows[0]->guide_id, -1);
    const flowst &jet = *world.flows[1];
    EXPECT_EQ(std::vector<int>({jet.dest_x, jet.dest_y, jet.dest_z}), std::vector<int>({12, 13, 4}));
    ASSERT_EQ(world.flow_guides.size(), 2u);
    // The link is compared with the id of the loaded guide and not with a fixed number, so the
    // test does not depend on which ids new_flow_guide handed out.
    EXPECT_EQ(jet.guide_id, world.flow_guides[0]->id);
    auto *trail_back = dynamic_cast<flow_guide_trailing_flowst *>(world.flow_guides[0]);
    ASSERT_TRUE(trail_back && trail_back->get_type() == FLOW_GUIDE_TRAILING_FLOW);
    EXPECT_EQ(trail_back->trail[0].z, 4);
    EXPECT_EQ(trail_back->trail[14].y, -6);
    EXPECT_EQ(trail_back->trail[1].x, -30000) << "an unset point still ends the trail";
    auto *cloud_back = dynamic_cast<flow_guide_item_cloudst *>(world.flow_guides[1]);
    ASSERT_TRUE(cloud_back);
    EXPECT_EQ(cloud_back->id, world.flow_guides[0]->id + 1);
    EXPECT_EQ(cloud_back->item_type, 55);
    EXPECT_EQ(cloud_back->mat_type, 419);
    EXPECT_EQ(cloud_back->mat_index, 70000);
    EXPECT_EQ(cloud_back->amount, 3);
    EXPECT_EQ(cloud_back->flags, ITEM_CLOUD_DIRECTED);
    EXPECT_EQ(cloud_back->trail[1].z, 10);
    ASSERT_EQ(world.waves.size(), 1u);
    EXPECT_EQ(world.waves[0]->life, 120);
    ASSERT_EQ(world.watched_water_tiles.size(), 1u);
    EXPECT_EQ(world.watched_water_tiles[0]->z, 12);
    ASSERT_EQ(world.marked_areas.size(), 1u);
    EXPECT_EQ(world.marked_areas[0]->x2, 5);
    ASSERT_EQ(world.vermin.size(), 1u);
    EXPECT_EQ(world.vermin[0]->race, 4);
    EXPECT_EQ(world.vermin_colonies.size(), 1u) << "a colony is listed among the colonies again";

    const std::vector<uint8_t> first = read_whole_file(sav("region1").string());
    save_game("region1");
    const std::vector<uint8_t> second = read_whole_file(sav("region1").string());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

// What a unit and a figure have learned, the figure's curse and ties, a block
// column's river and surface levels and the coin batches: all kept by a save
// since 3553.
TEST_F(load_game, LearningCursesTiesColumnLevelsAndCoinsLoadBackAndSaveAgainByteForByte)
{
    fixture_game();
    unitst *digger = world.units_all[0];
    auto *heard = new dated_referencest();
    dated_ref_init(*heard, 1);
    heard->id[0] = 5;
    heard->year = 249;
    digger->known_topics.push_back(heard);
    auto *seen = new incident_reportst();
    seen->incident_id = 3;
    seen->x = 10;
    digger->incident_reports.push_back(seen);
    auto *figure = new history_figurest();
    figure->global_id = 3;
    figure->flags.resize(2);
    // A new figure has no curse or knowledge record. The ensure calls make them on first use, and
    // the load has to make them again from the file.
    figure->ensure_curse_info().name = "the Thirsting";
    auto *news = new dated_referencest();
    dated_ref_init(*news, 4);
    news->id[0] = 2;
    figure->ensure_knowledge().news.push_back(news);
    // The second argument asks for the entry to be made when the figure has no tie to figure 8
    // yet. The result is the stored entry itself, so the lines below fill it in place.
    histfig_relationshipst *fellow = figure->get_relationship(8, true);
    fellow->rapport = 55;
    fellow->origin = HISTFIG_RELATIONSHIP_ORIGIN_FELLOW_SETTLER;
    fellow->origin_year = 250;
    fellow->origin_tick = 1200;
    world.history.figures.push_back(figure);
    next_histfig_global_id = 4;
    // The map is one block of 16 by 16 tiles and one level. The column index therefore has 1 * 1
    // slots, and these sizes must agree with the lists below.
    world.block_count_x = world.block_count_y = world.block_count_z = 1;
    world.map_size_x = world.map_size_y = 16;
    world.map_size_z = 1;
    auto *column = new map_block_columnst();
    column->river_bed_z = 0;
    column->lake_level = 1;
    column->sea_value = 2;
    column->surface_z = 1;
    world.block_columns.push_back(column);
    // The same column stands in block_columns and in column_index. The test looks it up through
    // the index afterwards, so the load must fill that as well.
    world.column_index = {column};
    auto *batch = new coin_batchst();
    batch->entity_id = 17;
    batch->ruler = 3;
    batch->front_image_id = 8;
    batch->front_image_subid = 1;
    world.coin_batches.push_back(batch);
    save_game("region1");

    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    ASSERT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    // The old pointer belongs to the world that start_load emptied. It is fetched again before any
    // further use.
    digger = world.units_all[0];
    ASSERT_EQ(digger->known_topics.size(), 1u);
    EXPECT_EQ(digger->known_topics[0]->id[0], 5);
    EXPECT_EQ(digger->known_topics[0]->year, 249);
    ASSERT_EQ(digger->incident_reports.size(), 1u);
    EXPECT_EQ(digger->incident_reports[0]->x, 10);
    ASSERT_EQ(world.history.figures.size(), 1u);
    const histfig_infost *info = world.history.figures[0]->info;
    ASSERT_TRUE(info && info->curse && info->knowledge);
    EXPECT_EQ(info->curse->name, "the Thirsting");
    ASSERT_EQ(info->knowledge->news.size(), 1u);
    EXPECT_EQ(info->knowledge->news[0]->id[0], 2);
    ASSERT_EQ(info->relationships.size(), 1u);
    EXPECT_EQ(info->relationships[0]->rapport, 55);
    EXPECT_EQ(info->relationships[0]->origin, HISTFIG_RELATIONSHIP_ORIGIN_FELLOW_SETTLER);
    EXPECT_EQ(info->relationships[0]->origin_year, 250);
    EXPECT_EQ(info->relationships[0]->origin_tick, 1200);
    ASSERT_EQ(world.column_index.size(), 1u);
    ASSERT_TRUE(world.column_index[0]);
    EXPECT_EQ(world.column_index[0]->river_bed_z, 0);
    EXPECT_EQ(world.column_index[0]->lake_level, 1);
    EXPECT_EQ(world.column_index[0]->sea_value, 2);
    EXPECT_EQ(world.column_index[0]->surface_z, 1);
    ASSERT_EQ(world.coin_batches.size(), 1u);
    EXPECT_EQ(world.coin_batches[0]->entity_id, 17);
    EXPECT_EQ(world.coin_batches[0]->ruler, 3);
    EXPECT_EQ(world.coin_batches[0]->front_image_id, 8);
    EXPECT_EQ(world.coin_batches[0]->front_image_subid, 1);

    const std::vector<uint8_t> first = read_whole_file(sav("region1").string());
    save_game("region1");
    const std::vector<uint8_t> second = read_whole_file(sav("region1").string());
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "first difference at byte " << i;
}

TEST_F(load_game, EveryDefinitionStepSetsTheIdCountersFromTheHeader)
{
    // The header stores the last id given out, not the next one: 77 becomes 76 in last_ids, and
    // the load adds one again.
    next_item_global_id = 77;
    save_game("region1");
    // 5 is a marker that differs from the saved value. As long as it stands, no definition step
    // has set the counter.
    next_item_global_id = 5;
    viewscreen_loadgamest *load = start_load("region1");
    load->logic();
    ASSERT_EQ(load->stage, LOAD_STAGE_DEFINITIONS);
    EXPECT_EQ(load->header.last_ids[2], 76);
    EXPECT_TRUE(gps.texture_reset_requested) << "the old textures are dropped before the definitions load";
    // The marker is put back after the first call, so the next check speaks about the second call
    // alone.
    next_item_global_id = 5;
    load->logic();
    EXPECT_EQ(next_item_global_id, 5) << "nothing loads while the main thread resets the textures";
    EXPECT_EQ(load->stage, LOAD_STAGE_DEFINITIONS);
    main_thread_frame();
    load->logic();
    EXPECT_EQ(next_item_global_id, 77);
    EXPECT_EQ(load->stage, LOAD_STAGE_SPACE_ALLOCATION) << "no content sets: straight from the wait to the sections";
}

TEST_F(load_game, TheSavesContentSetsLoadOneLoaderStepPerCall)
{
    // The world was made with one content set (here one without files).
    set_active_content_sets({content_setst{"lost_set", 5001, 5001, roots.base() / "lost_set", "Lost Set", "50.01"}});
    next_item_global_id = 40;
    gametype = 0;
    save_game("region1");
    // Both globals are cleared after the save, so the set's name and the item counter can come
    // only from the file.
    set_active_content_sets({});
    next_item_global_id = 0;
    // The set is installed as a base content set of the same version.
    const std::vector<mod_headerst> saved_mods = game.main_interface.mods;
    mod_headerst installed;
    installed.id = "lost_set";
    // The id and both version numbers equal those in the save, 5001, so the matching step finds
    // this mod compatible.
    installed.numeric_version = installed.earliest_compatible_numeric_version = 5001;
    installed.flags = MOD_FLAG_BASE_CONTENT;
    game.main_interface.mods = {installed};

    viewscreen_loadgamest *load = start_load("region1");
    load->logic();
    ASSERT_EQ(load->stage, LOAD_STAGE_DEFINITIONS);
    ASSERT_EQ(load->raw->content_ids, std::vector<std::string>{"lost_set"});
    main_thread_frame();
    // This call does the matching and moves the index past the one content set. The item counter
    // is still 0 afterwards, since the loader's steps, which set it, have not begun.
    load->logic();
    EXPECT_EQ(mod_check.index, 1) << "the matching step comes before the loader";
    EXPECT_EQ(next_item_global_id, 0);
    int calls = 0;
    // Each pass expects the counter to be 40 again and then wipes it, which shows that it is set
    // by each call and not just by the first. The loop ends when the stage changes, and the limit
    // of 500 stops a loader that never finishes.
    for (; load->stage == LOAD_STAGE_DEFINITIONS && calls < 500; ++calls) {
        load->logic();
        EXPECT_EQ(next_item_global_id, 40) << "after call " << calls;
        next_item_global_id = 0;
    }
    // More than two calls means that the definitions were spread over several steps and not loaded
    // in one go.
    EXPECT_GT(calls, 2);
    EXPECT_EQ(load->stage, LOAD_STAGE_SPACE_ALLOCATION);
    EXPECT_EQ(world.object_load.content_set_ids, std::vector<std::string>{"lost_set"});
    run(load);
    EXPECT_EQ(load->stage, LOAD_STAGE_FINISHED) << log();
    set_active_content_sets({});
    game.main_interface.mods = saved_mods;
}

// A save whose content set has no compatible installed version stops at the
// failure box; its "Back to title" click goes through the game cleaner.
TEST_F(load_game, AnUnmatchedContentSetStopsAtTheBoxAndLeadsBackToTheTitle)
{
    set_active_content_sets({content_setst{"gone_mod", 3, 1, roots.base() / "gone_mod", "Gone Mod", "3.0"}});
    gametype = 0;
    save_game("region1");
    set_active_content_sets({});
    const std::vector<mod_headerst> saved_mods = game.main_interface.mods;
    // With no mods installed, the matching step can find nothing for gone_mod.
    game.main_interface.mods.clear();
    const mod_check_statest saved_check = mod_check;

    viewscreen_loadgamest *load = start_load("region1");
    load->logic();
    main_thread_frame();
    load->logic();
    ASSERT_TRUE(mod_check.failed);
    EXPECT_EQ(mod_check.failure_kind, MOD_CHECK_NO_COMPATIBLE);
    // A further call after the failure must change nothing: the stage stays where it is and the
    // loader has not taken its first step.
    load->logic();
    EXPECT_EQ(load->stage, LOAD_STAGE_DEFINITIONS) << "the box holds the load";
    EXPECT_EQ(world.object_load.object_load_stage, 0);
    {
        // The block limits the life of the 100 by 40 test screen. The click below is worked out
        // from the screen size that applies after it has gone.
        scoped_screen grid(100, 40);
        load->render(0);
        int32_t x = 0, y = 0;
        EXPECT_TRUE(find_seen("Failed to find compatible mod:", x, y)) << "drawn over the load display";
        EXPECT_TRUE(find_seen("Gone Mod 3.0", x, y));
        // y still holds the row of the text found on the line before, so this check must come
        // before the next search. On 40 rows the content set is listed 12 rows above the load bar.
        EXPECT_EQ(y, load_bar_row(40) - 12);
        EXPECT_TRUE(find_seen("Loading object files...", x, y)) << "the definition loader's first step";
    }

    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    // The click lands on the middle column, 9 rows above the load bar. Both are calculated from
    // the current layout, so the test follows a change of screen size but not a change in the
    // box's own rows.
    const int32_t mid = (left + right) / 2, row = load_bar_row(gps.rows);
    const bool saved_in = enabler.mouse_in_grid;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    gps.mouse_column = mid;
    gps.mouse_row = row - 9;
    ui_key_set keys;
    // The key set is empty, so whatever feed does here comes from the mouse click.
    load->feed(keys);
    EXPECT_FALSE(enabler.mouse_left_click) << "the click is used";
    EXPECT_EQ(load->state, VIEWSCREEN_REMOVE);
    EXPECT_EQ(gametype, GAMETYPE_NONE);
    EXPECT_EQ(gamemode, GAMEMODE_NONE);
    EXPECT_NE(dynamic_cast<viewscreen_game_cleanerst *>(get_top_screen()), nullptr);
    enabler.mouse_in_grid = saved_in;
    // Mouse, mods and the state of the matching step are program-wide, so they are put back by
    // hand; the fixture does not know of them.
    gps.mouse_column = gps.mouse_row = -1;
    game.main_interface.mods = saved_mods;
    mod_check = saved_check;
    set_active_content_sets({});
}

TEST_F(load_game, RefusedSavesEndAtTheTitleWithTheirReason)
{
    save_game("region1");
    // One row is one way to spoil the file: a name for the trace, the damage to do and the text
    // the log must then contain.
    struct row {
        const char *name;
        std::function<void()> damage;
        std::string logged;
    };
    const std::filesystem::path file = sav("region1");
    // The undamaged bytes are kept so that each row starts from a good file. They are written back
    // at the end of every pass, which also restores the file that one row deletes.
    const std::vector<uint8_t> good = read_whole_file(file.string());
    for (const row &r : {
             row{"a newer version", [&] {
                     std::vector<uint8_t> b = good;
                     // Only the lowest byte of the version is replaced. The file then reads as
                     // exactly one version newer as long as the current version's low byte is
                     // below 255, since nothing is carried into the next byte.
                     b[0] = uint8_t((CURRENT_SAVE_VERSION + 1) & 0xFF);
                     write_whole_file(file.string(), b);
                 },
                 "Could not load the save region1: it was saved by a newer version (" +
                     std::to_string(CURRENT_SAVE_VERSION + 1) + ")"},
             row{"a missing file", [&] { std::filesystem::remove(file); },
                 "Could not load the save region1: world.sav is missing"},
             row{"a truncated file", [&] {
                     write_whole_file(file.string(), std::vector<uint8_t>(good.begin(), good.begin() + 300));
                 },
                 "Game load has aborted due to an error encountered while reading the files. Save likely "
                 "corrupted. "},
         }) {
        SCOPED_TRACE(r.name);
        r.damage();
        viewscreen_loadgamest *load = start_load("region1");
        run(load);
        EXPECT_EQ(load->stage, LOAD_STAGE_FAILED);
        // The log is not emptied between the rows. That works because each row looks for a
        // different text; two rows with the same text would need the log removed in between.
        EXPECT_NE(log().find(r.logged), std::string::npos) << log();
        EXPECT_EQ(world.announcements_allowed, 0);
        // run() stops on the failed stage. This further step is the one that leaves for the title
        // and clears the game type and mode.
        load->logic();
        EXPECT_EQ(gametype, GAMETYPE_NONE);
        EXPECT_EQ(gamemode, GAMEMODE_NONE);
        EXPECT_EQ(load->state, VIEWSCREEN_REMOVE);
        // The screens are removed after each row so that the next load starts on an empty stack,
        // as it does in a new test.
        while (gview.view.child) {
            viewscreenst *top = get_top_screen();
            unlink_viewscreen(top);
            delete top;
        }
        write_whole_file(file.string(), good);
    }
}

// A save cut anywhere after its header is refused with the abort line and
// never handed over: each cut leaves some later section without its bytes.
TEST_F(load_game, ASaveCutShortIsRefusedWhereverItEnds)
{
    fixture_game();
    save_game("region1");
    const std::filesystem::path file = sav("region1");
    const std::vector<uint8_t> good = read_whole_file(file.string());
    const int32_t saved_cansave = gamemode_cansave;
    std::vector<size_t> cuts = {12, good.size() - 1};
    // Adds 15 cuts at sixteenths of the length, so a file of 1600 bytes would be cut at 100, 200
    // and so on up to 1500. Together with 12 and the length less one that makes 17 loads.
    for (size_t k = 1; k < 16; ++k) cuts.push_back(good.size() * k / 16);
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        // Zero is the value the check at the end of the pass looks for. It is set for each cut, so
        // an earlier pass cannot affect the result.
        gamemode_cansave = 0;
        write_whole_file(file.string(), std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(cut)));
        // All the cuts expect the same text. With the log of an earlier cut still there, the
        // search would succeed even if this load had said nothing.
        std::filesystem::remove(cwd.file("errorlog.txt"));
        viewscreen_loadgamest *load = start_load("region1");
        run(load);
        EXPECT_EQ(load->stage, LOAD_STAGE_FAILED);
        EXPECT_NE(log().find("Game load has aborted due to an error encountered while reading the files."),
                  std::string::npos)
            << log();
        EXPECT_EQ(gamemode_cansave, 0) << "never handed over";
        load->logic();
        EXPECT_EQ(gamemode, GAMEMODE_NONE);
        while (gview.view.child) {
            viewscreenst *top = get_top_screen();
            unlink_viewscreen(top);
            delete top;
        }
    }
    gamemode_cansave = saved_cansave;
}

TEST_F(load_game, AGameTypeNoPlayScreenTakesFailsAtTheHandOver)
{
    // The type goes into the file with the save and comes back with the load. The load then ends
    // as failed with the number in its message, even though the file has not been damaged.
    gametype = 2;
    save_game("region1");
    viewscreen_loadgamest *load = start_load("region1");
    run(load);
    EXPECT_EQ(load->stage, LOAD_STAGE_FAILED);
    EXPECT_NE(log().find("game type 2 has no play screen"), std::string::npos);
}

TEST(LoadGame, OldSavesGetTheSixGraphicsContentSets)
{
    raw_characterisationst raw;
    add_old_graphics_content_sets(raw);
    // The lists of ids, versions, compatible versions, names and displayed versions run in step,
    // so the same index describes the same content set in each of them.
    ASSERT_EQ(raw.content_ids.size(), 6u);
    EXPECT_EQ(raw.content_ids[5], "vanilla_interactions_graphics");
    EXPECT_EQ(raw.content_versions[5], 5101);
    EXPECT_EQ(raw.content_earliest_compatible[5], 5001);
    EXPECT_EQ(raw.content_displayed_versions[0], "50.01");
    EXPECT_EQ(raw.content_names[2], "Vanilla Items Graphics");
    EXPECT_EQ(GRAPHICS_CONTENT_SETS_VERSION, 2069) << "2068 gets them, 2069 does not";
}

TEST(LoadDisplay, TheBarNeverShowsAFilledRightEnd)
{
    const load_bar_layoutst start = load_bar_layout(0, 100, 51, 0, 3);
    EXPECT_EQ(start.row, 16);
    EXPECT_EQ(start.first, 5);
    EXPECT_EQ(start.last, 94);
    // With no progress the fill is at the first column and not before it, so one column is filled
    // from the start.
    EXPECT_EQ(start.fill, start.first) << "only the left end shows filled";
    EXPECT_LT(load_bar_layout(0, 100, 51, 50, 0).fill, start.last);
    // Progress far beyond the end is held at 93, one column short of the last at 94.
    EXPECT_EQ(load_bar_layout(0, 100, 51, 500, 0).fill, 93);
    const load_bar_layoutst narrow = load_bar_layout(0, 8, 51, 10, 0);
    // Eight columns leave no room between the margins, so last falls below first. A loop from
    // first to last then draws nothing, and no special case is needed.
    EXPECT_LT(narrow.last, narrow.first) << "no column is drawn";
    // The bar spans 94 - 5 = 89 columns. 89 * 10 is 890, and divided by 53 in whole numbers this
    // gives 16, so the fill stands at column 21.
    EXPECT_EQ(load_bar_layout(0, 100, 51, 10, -5).fill, 5 + 89 * 10 / 53) << "the divisor is never 0";
    // A step without a label gives a null pointer, not an empty text, so a caller has to check
    // before drawing it.
    EXPECT_EQ(definition_step_label(20), nullptr);
    EXPECT_STREQ(definition_step_label(14), "Sorting creatures...");
    EXPECT_EQ(load_stage_label(51), nullptr);
    EXPECT_STREQ(load_stage_label(45), "Closing file...");
    EXPECT_TRUE(load_display_draws_frame(false, 0));
    EXPECT_FALSE(load_display_draws_frame(true, 0));
    EXPECT_TRUE(load_display_draws_frame(true, 12));
}
