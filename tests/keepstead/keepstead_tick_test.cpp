// The keepstead screen's frame: the autosave road, the holding panels, the
// simulation step's phases, pause and single steps, and its construction.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/d_init.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "input/interface_key_ids.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "objects/item_kinds.h"
#include "persist/save/save_stage.h"
#include "world/calendar.h"
#include "world/world.h"
#include "ui/interface.h"
#include "ui/scrollbar.h"
#include "ui/support/grid_reading.h"

namespace {

// Every pass and hand-off replaced by a recorder; the globals the frame
// moves put back afterwards.
struct keepstead_frame : testing::Test {
    // Member initialisers run before the constructor's body, so the real hooks and game type are
    // saved here before the body replaces them.
    keepstead_hooksst saved_hooks = keepstead_hooks;
    int32_t saved_gametype = gametype;
    std::map<int32_t, int32_t> pass_counts;
    std::vector<std::string> copies;
    std::vector<int32_t> stages_run;
    // Both switches are read when a hook is called, not when it is installed, so a test can change
    // them midway.
    bool copy_succeeds = true;
    bool stage_advances = true;
    // A member of the government who is away keeps a keepstead without
    // citizens from being lost.
    historical_entityst government;
    history_figurest away_figure;
    nemesis_recordst away_member;

    keepstead_frame()
    {
        // The frame works on globals, so each test first brings them to a known start: a running
        // game of type 0 at tick 0, with the next autosave folder being number 1.
        game.reset_game_state(0);
        gametype = 0;
        paused = 0;
        season_count = 0;
        precise_phase = 0;
        season_timer = 1;
        game.autosave_counter = 1;
        // The flag set needs room before a test can set the autosave pause flag in it.
        d_init.play_flags.resize(24);
        // Starts from empty hooks, so a hand-off that is not filled in below does nothing real. A
        // test that needs another one installs it itself.
        keepstead_hooks = keepstead_hooksst{};
        for (int32_t p = 0; p < PASS_COUNT; ++p)
            keepstead_hooks.passes[size_t(p)] = [this, p](worldst &) { ++pass_counts[p]; };
        // The stage is noted before it moves on, so the first entry is 0. Nothing but this
        // increment advances the save, and turning it off makes a stage that is stuck.
        keepstead_hooks.save_game_stage = [this](save_stage_recordst &progress, const std::string &) {
            stages_run.push_back(progress.stage);
            if (stage_advances) ++progress.stage;
        };
        // Notes the folder even when the copy is to fail, which lets a test see the attempt
        // itself.
        keepstead_hooks.copy_current_save = [this](const std::string &folder) {
            copies.push_back(folder);
            return copy_succeeds;
        };
        keepstead_hooks.open_game_menu = [](int32_t mode) {
            game.game_menu.open = true;
            game.game_menu.mode = mode;
        };
        away_member.figure = &away_figure;
        government.nemesis.push_back(&away_member);
        plotinfo.site_government = &government;
    }
    ~keepstead_frame() override
    {
        // The government and its member are part of the fixture, so plotinfo must forget them
        // before they are destroyed.
        plotinfo.site_government = nullptr;
        government.nemesis.clear();
        // The recorders hold a pointer to this fixture. Left installed, they would be called on a
        // dead object by the next test that runs a frame.
        keepstead_hooks = saved_hooks;
        gametype = saved_gametype;
        paused = 0;
        season_count = 0;
        precise_phase = 0;
        d_init.play_flags.clear_flag(D_INIT_PLAY_AUTOSAVE_PAUSE);
        game.game_menu.open = false;
        game.reset_game_state(0);
    }

    // Reading with [] makes a zero entry for a pass that never ran, so asking for it is allowed
    // and gives 0.
    int32_t count(keepstead_pass pass) { return pass_counts[pass]; }

    void request_autosave()
    {
        // The three fields belong together: the pending flag starts the autosave, the delay holds
        // it back for five frames, and the cleared scratch record makes it begin at stage 0
        // instead of where the last one stopped.
        plotinfo.autosave_pending = 1;
        plotinfo.autosave_delay = 5;
        plotinfo.autosave_scratch.reset();
    }
};

} // namespace

TEST_F(keepstead_frame, AnAutosaveWaitsFiveFramesThenRunsAStageAFrameAndRotatesItsFolders)
{
    viewscreen_stoutlingmodest screen(true);
    request_autosave();
    // The delay falls from 5 to 0 over these frames. The sixth frame is the first to run a stage.
    for (int frame = 1; frame <= 5; ++frame) keepstead_tick(screen);
    EXPECT_TRUE(stages_run.empty()) << "five frames only count down";
    EXPECT_EQ(season_count, 0) << "no simulation while the autosave runs";
    keepstead_tick(screen);
    ASSERT_EQ(stages_run, std::vector<int32_t>{0});

    while (plotinfo.autosave_pending) keepstead_tick(screen);
    // One stage runs per frame and each is recorded once, so the count is also the number of
    // frames the save itself takes.
    EXPECT_EQ(stages_run.size(), 51u);
    // With the first autosave these make four. The folder number goes 1, 2, 3 and back to 1, so
    // the fourth replaces the oldest copy.
    for (int more = 0; more < 3; ++more) {
        request_autosave();
        while (plotinfo.autosave_pending) keepstead_tick(screen);
    }
    EXPECT_EQ(copies, (std::vector<std::string>{"autosave 1", "autosave 2", "autosave 3", "autosave 1"}));
    EXPECT_EQ(paused, 0);

    d_init.play_flags.set_flag(D_INIT_PLAY_AUTOSAVE_PAUSE);
    request_autosave();
    while (plotinfo.autosave_pending) keepstead_tick(screen);
    EXPECT_EQ(paused, 1) << "AUTOSAVE_PAUSE pauses after the save";
}

TEST_F(keepstead_frame, KeysDoNothingWhileAnAutosaveRunsAndTheArenaIgnoresIt)
{
    viewscreen_stoutlingmodest screen(true);
    request_autosave();
    ui_key_set keys{interface_key::D_PAUSE};
    screen.feed(keys);
    EXPECT_EQ(paused, 0);

    // The autosave asked for above is still pending. It is the arena's game type that lets the
    // frame pass it by, leaving the delay at 5.
    gametype = 4;
    keepstead_tick(screen);
    EXPECT_TRUE(stages_run.empty());
    EXPECT_EQ(plotinfo.autosave_delay, 5) << "the arena never counts down";
    EXPECT_EQ(season_count, 1) << "the arena steps on";
    keys = {interface_key::D_PAUSE};
    screen.feed(keys);
    EXPECT_EQ(paused, 1);
}

TEST_F(keepstead_frame, AStuckStageOrAFailedCopyEndsTheAutosaveAndKeepsTheWorkingFiles)
{
    viewscreen_stoutlingmodest screen(true);
    stage_advances = false;
    request_autosave();
    // Skips the countdown, so that the next frame runs a stage at once.
    plotinfo.autosave_delay = 0;
    keepstead_tick(screen);
    EXPECT_EQ(plotinfo.autosave_pending, 0) << "a stage that cannot advance must not hold the game for good";
    EXPECT_TRUE(copies.empty());

    stage_advances = true;
    // All stages now succeed and the copy at the end is what fails.
    copy_succeeds = false;
    request_autosave();
    plotinfo.autosave_delay = 0;
    while (plotinfo.autosave_pending) keepstead_tick(screen);
    // A failed copy is not tried again. The folder is still number 1, so the stuck autosave before
    // it had not used up a number.
    EXPECT_EQ(copies, std::vector<std::string>{"autosave 1"});
    // The counter moves on even though the copy failed, and the next autosave goes to folder 2.
    EXPECT_EQ(game.autosave_counter, 2);
}

TEST_F(keepstead_frame, EachStepAdvancesTheClocksAndRunsEveryPassAtItsPhase)
{
    viewscreen_stoutlingmodest screen(true);
    // Both clocks are set one step short of their end, so a single step must bring both to 0. The
    // precise phase moves by 144 a step and wraps at 14515200, which is 100800 steps for a full
    // round.
    season_count = TICKS_PER_YEAR - 1;
    precise_phase = 14515200 - 144;
    keepstead_simulation_step(screen);
    EXPECT_EQ(season_count, 0);
    EXPECT_EQ(precise_phase, 0);

    pass_counts.clear();
    // The earlier step left the tick at 0 and was recorded as well, so the counts are cleared and
    // the tick is set explicitly to make the thousand steps start from a known phase.
    season_count = 0;
    for (int32_t i = 0; i < 1000; ++i) keepstead_simulation_step(screen);
    // T runs 1..1000.
    struct row {
        keepstead_pass pass;
        int32_t expected;
    };
    // Over 1000 steps, 20 runs mean one every 50 steps, 10 mean one every 100 and 100 mean one
    // every 10. The world event pass runs 16 times a step, hence 16000. A pass moved to another
    // rhythm must have its number changed here.
    for (const row &r : {row{PASS_ACTIVITY_SIDE, 20}, row{PASS_ASSIGN_CONTAINERS, 20}, row{PASS_PERIODIC_CLEANUP, 20},
                         row{PASS_COUNT_PENDING_JOBS, 20}, row{PASS_REFRESH_BUILDING_IDS, 20},
                         row{PASS_ASSIGN_IDLE_JOBS, 10}, row{PASS_CULL_SEEDS, 1}, row{PASS_CHECK_STRANGE_MOODS, 10},
                         row{PASS_ITEM_EXPOSURE, 10}, row{PASS_UPDATE_ROTTING_ITEMS, 10},
                         row{PASS_ADVANCE_SEASON, 100}, row{PASS_CIV_EVENTS, 100},
                         row{PASS_WORLD_EVENT_STEP, 16000}, row{PASS_UPDATE_UNITS, 1000},
                         row{PASS_SEARCH_GENERATION, 1000}}) {
        SCOPED_TRACE(r.pass);
        EXPECT_EQ(count(r.pass), r.expected);
    }

    pass_counts.clear();
    gametype = 4;
    // The tick goes on from 1000. Any 100 steps in a row hold ten that are multiples of 10, so the
    // season pass still comes to 10.
    for (int32_t i = 0; i < 100; ++i) keepstead_simulation_step(screen);
    EXPECT_EQ(count(PASS_WORLD_EVENT_STEP), 0);
    EXPECT_EQ(count(PASS_ASSIGN_IDLE_JOBS), 0);
    EXPECT_EQ(count(PASS_CHECK_STRANGE_MOODS), 0);
    EXPECT_EQ(count(PASS_CIV_EVENTS), 0);
    EXPECT_EQ(count(PASS_ADVANCE_SEASON), 10) << "the arena's season still turns";
}

TEST_F(keepstead_frame, ItemsInPlayAreVisitedOnceEveryFiftySteps)
{
    viewscreen_stoutlingmodest screen(true);
    std::vector<itemst *> made;
    // With 120 items and a stride of 50, some steps visit three items and others two. 20 steps of
    // three and 30 of two make 120, so 50 steps reach every item once.
    for (int32_t i = 0; i < 120; ++i) {
        itemst *item = new_item_of_type(0, true);
        item->id = i;
        world.items.all_items.push_back(item);
        world.items.play_items.push_back(item);
        made.push_back(item);
    }
    std::map<itemst *, int32_t> visits;
    // The map is filled by item address, so an item left out shows in its size and one visited
    // twice shows in its count.
    keepstead_hooks.item_periodic_update = [&visits](itemst &item) { ++visits[&item]; };
    for (int32_t i = 0; i < 50; ++i) keepstead_simulation_step(screen);
    EXPECT_EQ(visits.size(), 120u);
    for (const auto &[item, n] : visits) EXPECT_EQ(n, 1);
    // The first step (T = 1) visits indexes 118, 68 and 18.
    EXPECT_GE(made[118]->storage_countdown, 0);

    // An update that removes items shortens the walk instead of reading past the list.
    keepstead_hooks.item_periodic_update = [](itemst &) { world.items.play_items.resize(5); };
    for (itemst *item : made) item->storage_countdown = 0;
    // The tick is now 51, the same phase as the first step, so indexes 118, 68 and 18 are due
    // again. The first update cuts the list to 5 entries, and the two indexes still due lie past
    // its end; the walk has to check the size again after each call.
    keepstead_simulation_step(screen);
    EXPECT_EQ(world.items.play_items.size(), 5u);
    world.items.play_items.clear();
}

TEST_F(keepstead_frame, MarkersExpireAtFortyAndOldDatedEntriesGoAtASeasonsStart)
{
    timed_marker_listst &markers = plotinfo.marker_list_1;
    markers.count = 3;
    markers.age[0] = 39;
    markers.age[1] = 0;
    markers.age[2] = 39;
    markers.x[1] = 7;
    // The ages become 40, 1 and 40. The outer two expire, and the middle one moves to index 0 with
    // its position and age. Neighbouring markers can expire in the same step, so a removal must
    // not make the walk skip one.
    markers.age_one_step();
    ASSERT_EQ(markers.count, 1);
    EXPECT_EQ(markers.x[0], 7) << "later markers move up";
    EXPECT_EQ(markers.age[0], 1);

    viewscreen_stoutlingmodest screen(true);
    year = 10;
    season_count = 0;
    season_timer = 0;
    // The three lists run in parallel: the same index in each describes one entry, so a removal
    // must take that index from all of them. In year 10 the first entry is four years old and the
    // second three.
    plotinfo.dated_entry_values = {1, 2};
    plotinfo.dated_entry_years = {6, 7};  // older than three years, and exactly three
    plotinfo.dated_entry_ticks = {0, 0};
    advance_seasons_step(screen);
    EXPECT_EQ(plotinfo.dated_entry_values, std::vector<int32_t>{2}) << "three years and more are dropped";
}

TEST_F(keepstead_frame, OpenPanelsHoldTheGameWhileTheSettingsAndHelpDoNot)
{
    viewscreen_stoutlingmodest screen(true);
    game_interfacest &gi = game.main_interface;
    struct row {
        const char *name;
        uint8_t *flag;
    };
    // The game menu's open field is not a byte like the other panels' flags, so this byte takes
    // its place in the table and is copied over in the loop.
    uint8_t menu_open = 0;
    const row holding[] = {{"all tasks", &gi.all_tasks_panel.open},
                           {"info window", &gi.info_window.is_open},
                           {"building items", &gi.building_items_panel.open},
                           {"trade", &gi.trade_panel.open},
                           {"reports", &gi.report_panel.is_open},
                           {"stocks", &gi.stocks_panel.open},
                           {"petitions", &gi.petitions_open},
                           {"meeting", &gi.meeting_panel.open},
                           {"naming", &gi.naming_panel.open},
                           {"image designer", &gi.image_designer.open},
                           {"vehicle choice", &gi.vehicle_choice_panel.open},
                           {"decoration", &gi.decoration_spec.open},
                           {"display items", &gi.display_items_panel.open},
                           {"stockpile settings", &gi.stockpile_settings_panel.open},
                           {"game menu", &menu_open}};
    // Each flag is lowered again before the next row, so one panel at a time is what holds the
    // game. The tick is the measure: a frame that steps would move it from 0 to 1.
    for (const row &r : holding) {
        SCOPED_TRACE(r.name);
        *r.flag = 1;
        game.game_menu.open = menu_open != 0;
        season_count = 0;
        keepstead_tick(screen);
        EXPECT_EQ(season_count, 0);
        *r.flag = 0;
        game.game_menu.open = false;
    }
    // The squads panel is not in the table because it is tested together with a second field, the
    // choosing of a route.
    gi.squads_panel.open = 1;
    gi.squads_panel.squads_choosing_route = 1;
    keepstead_tick(screen);
    EXPECT_EQ(season_count, 0);
    gi.squads_panel = squads_panelst{};
    gi.main_mode = MAIN_MODE_MATERIAL_CHOICE;
    keepstead_tick(screen);
    EXPECT_EQ(season_count, 0);
    gi.main_mode = MAIN_MODE_NONE;
    world.reports.mega_announcements.push_back(new mega_announcementst());
    keepstead_tick(screen);
    EXPECT_EQ(season_count, 0);
    // The announcement was made with new and handed to the list, so it is cleared through the
    // list's own call. Left there, it would hold the game in the next check as well.
    world.reports.clear_mega_announcements();

    gi.settings.open = true;
    gi.help_popup.open = 1;
    keepstead_tick(screen);
    // No frame has stepped since the tick was last set to 0, so the 1 comes from this frame with
    // both windows open.
    EXPECT_EQ(season_count, 1) << "the settings window and the help popup never hold the game";
    gi.settings.open = false;
    gi.help_popup.open = 0;
}

TEST_F(keepstead_frame, PauseTogglesAndOneStepRunsExactlyOneStep)
{
    viewscreen_stoutlingmodest screen(true);
    ui_key_set keys{interface_key::D_ONESTEP};
    screen.feed(keys);
    // Had the request been kept, it would have fired a stray step as soon as the game was paused.
    EXPECT_EQ(screen.single_step_pending, 0) << "one step while running does nothing";

    keys = {interface_key::D_PAUSE};
    screen.feed(keys);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(keys.empty()) << "the pause key is consumed";
    keys = {interface_key::D_ONESTEP};
    screen.feed(keys);
    // The first frame uses up the request, and the other two find the game paused with nothing
    // pending. Hence one step over three frames.
    for (int frame = 0; frame < 3; ++frame) keepstead_tick(screen);
    EXPECT_EQ(season_count, 1);
    EXPECT_EQ(paused, 1);

    game.main_interface.help_popup.open = 1;
    game.main_interface.help_popup.mode = 3;
    keys = {interface_key::D_PAUSE};
    // The game is paused already, so a key that got through would show as paused going back to 0.
    // It is swallowed without effect.
    screen.feed(keys);
    EXPECT_EQ(paused, 1) << "the tutorial's pause step holds the key";
    EXPECT_TRUE(keys.empty());
    game.main_interface.help_popup = help_popupst{};

    plotinfo.recenter[2].x = 30;
    plotinfo.recenter[2].y = 40;
    plotinfo.recenter[2].z = 5;
    // The hotkey ids follow one another, so the key's distance from the first is the index of the
    // stored place: + 2 goes with recenter[2].
    keys = {interface_key::D_HOTKEY1 + 2};
    screen.feed(keys);
    EXPECT_EQ(cursor.x, 30);
    EXPECT_EQ(scrollz, 5);
}

TEST_F(keepstead_frame, TheLastCitizenGoneLosesTheGameOnlyWhenNoMemberIsAway)
{
    viewscreen_stoutlingmodest screen(true);
    // No hook for profiles is installed yet, and the fixture's government has one living member.
    // That member alone keeps the keepstead from being lost, as there are no citizens.
    keepstead_lost_check();
    EXPECT_EQ(plotinfo.keepstead_lost, 0) << "a living member without a profile is still away";

    // A member whose profile holds kinds 2 and 3 still counts as away, while kind 0 alone, further
    // down, does not.
    keepstead_hooks.profile_entry_kinds = [](const history_figurest &) { return std::vector<int32_t>{2, 3}; };
    keepstead_lost_check();
    EXPECT_EQ(plotinfo.keepstead_lost, 0);

    keepstead_hooks.profile_entry_kinds = [](const history_figurest &) { return std::vector<int32_t>{0}; };
    // The step brings the tick to 10, and this time the loss is noticed by the simulation step
    // itself, with no direct call to the check.
    season_count = 9;
    keepstead_simulation_step(screen);
    EXPECT_EQ(plotinfo.keepstead_lost, 1);
    // The menu is opened through the fixture's hook, which copies the mode it is given. Mode 1 is
    // therefore what the loss asked for.
    EXPECT_TRUE(game.game_menu.open);
    EXPECT_EQ(game.game_menu.mode, 1);
}

TEST_F(keepstead_frame, ConstructionSetsThePlayGlobalsAndOnlyANewKeepsteadPostsItsMessage)
{
    // A value other than -1, so that the check below proves that the constructor cleared it.
    plotinfo.followed_unit = 5;
    const size_t before = world.reports.reports.size();
    {
        // The inner scope destroys this screen before the arena's is made, so two of them never
        // exist together.
        viewscreen_stoutlingmodest loaded(true);
        EXPECT_EQ(gamemode, 0);
        EXPECT_EQ(plotinfo.followed_unit, -1);
        EXPECT_GE(world.vegetation_phase, 0);
        EXPECT_LE(world.vegetation_phase, 9);
        EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_NONE);
    }
    EXPECT_EQ(world.reports.reports.size(), before);
    gametype = 4;
    { viewscreen_stoutlingmodest arena(false); }
    EXPECT_EQ(world.reports.reports.size(), before);

    gametype = 0;
    // With no civilisation there is no name to put in, and its place in the text stays empty.
    plotinfo.civ_id = -1;
    const std::string text = keepstead_start_text({});
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the heading.
    EXPECT_EQ(text.rfind("[C:7:0:1]An Outpost:", 0), 0u) << text;
    EXPECT_NE(text.find("glory of .  [B]"), std::string::npos) << "no civilisation name";
    EXPECT_NE(text.find("your charges."), std::string::npos);
    EXPECT_NE(text.find("before the beasts get hungry."), std::string::npos);
}

TEST_F(keepstead_frame, ARunningAutosaveShowsItsBoxOverTheScreenButNotInTheArena)
{
    scoped_screen grid(80, 25);
    viewscreen_stoutlingmodest screen(true);
    request_autosave();
    plotinfo.autosave_scratch.stage = SAVE_STAGE_OFFLOAD_UNITS;
    screen.render(0);
    EXPECT_TRUE(shows("Saving game"));
    EXPECT_TRUE(shows("Offloading units... ")) << "no position yet: the label alone";

    // The grid keeps what was drawn, so without this the box from the first render would still be
    // read after the second.
    gps.clear();
    gametype = 4;
    screen.render(0);
    EXPECT_FALSE(shows("Saving game"));

    gametype = 0;
    // The autosave is over, so the box that follows can come only from the pending unit offload.
    // It has a position, and so the label is followed by 3, a slash and a total of 0.
    plotinfo.autosave_pending = 0;
    plotinfo.unit_offload_pending = 1;
    plotinfo.unit_offload_state.position = 3;
    screen.render(0);
    EXPECT_TRUE(shows("  Offloading units... 3/0  "));
}

TEST(keepstead_panels, TrafficSlidersSpanOneToAHundredAndListsClampSafely)
{
    // x0 10, cells of 8 pixels: the slider runs from pixel 442 to 629.
    EXPECT_EQ(traffic_slider_value(0, 10, 8), 1);
    // Pixels left of the slider and its first pixels all give 1, and those past its right end give
    // 100, so a drag beyond either end stays in range. Pixel 535 is 93 of 187 along, just about
    // half.
    EXPECT_EQ(traffic_slider_value(442, 10, 8), 1);
    EXPECT_EQ(traffic_slider_value(443, 10, 8), 1);
    EXPECT_EQ(traffic_slider_value(629, 10, 8), 100);
    EXPECT_EQ(traffic_slider_value(5000, 10, 8), 100);
    const int32_t middle = traffic_slider_value(535, 10, 8);
    EXPECT_GT(middle, 40);
    EXPECT_LT(middle, 60);

    // The furthest scroll is the list's length less the view: 30 - 10 = 20, so 25 comes back to
    // 20. Here it would be 3 - 10 = -7, and the floor of 0 has to win, since a negative scroll
    // would index before the list.
    EXPECT_EQ(clamp_list_scroll(5, 3, 10), 0) << "a list shorter than its view";
    EXPECT_EQ(clamp_list_scroll(-4, 30, 10), 0);
    EXPECT_EQ(clamp_list_scroll(25, 30, 10), 20);
    EXPECT_EQ(clamp_list_scroll(7, 30, 10), 7);
}

TEST_F(keepstead_frame, PriorityKeysStopAtTheirLimitsAndTypedTrafficCostsAreKeptInRange)
{
    viewscreen_stoutlingmodest screen(true);
    game_interfacest &gi = game.main_interface;
    gi.designation_tool = 1;
    // This is the upper limit. A press here leaves the value alone, yet the key is still consumed
    // and the priorities are shown. Going down takes off 1000.
    gi.designation_priority = 7000;
    ui_key_set keys{interface_key::DESIGNATE_PRIORITY_UP};
    screen.feed(keys);
    EXPECT_EQ(gi.designation_priority, 7000);
    EXPECT_EQ(gi.show_designation_priorities, 1);
    EXPECT_TRUE(keys.empty());
    keys = {interface_key::DESIGNATE_PRIORITY_DOWN};
    screen.feed(keys);
    EXPECT_EQ(gi.designation_priority, 6000);

    struct row {
        const char *typed;
        int32_t stored;
    };
    // 250 is cut to the upper end of 100 and 0 is raised to 1. An empty entry is no number, so it
    // keeps the old cost of 37 instead of being taken as 0. The editing ends in all three cases.
    for (const row &r : {row{"250", 100}, row{"0", 1}, row{"", 37}}) {
        SCOPED_TRACE(r.typed);
        plotinfo.path_cost[2] = 37;
        gi.traffic_cost_editing[2] = 1;
        gi.traffic_cost_entry[2] = r.typed;
        keys = {interface_key::SELECT};
        screen.feed(keys);
        EXPECT_EQ(plotinfo.path_cost[2], r.stored);
        EXPECT_EQ(gi.traffic_cost_editing[2], 0);
    }
    gi.designation_tool = -1;
}

TEST_F(keepstead_frame, AStillMouseRebuildsTheHoverDescriptionAtMostTwiceASecond)
{
    scoped_screen grid(80, 25);
    viewscreen_stoutlingmodest screen(true);
    // The map has to cover the tile under the mouse, or there would be nothing to describe. With
    // the scroll at 0, the mouse's cell 5,6 is also map tile 5,6.
    world.map_size_x = world.map_size_y = 48;
    world.map_size_z = 1;
    scrollx = scrolly = scrollz = 0;
    paused = 1;
    enabler.mouse_in_window = true;
    gps.mouse_column = 5;
    gps.mouse_row = 6;
    gps.mouse_pixel_x = 5 * 8;
    // The pixel position is kept in step with the cell: cells are 8 pixels wide and 12 high here.
    gps.mouse_pixel_y = 6 * 12;
    int32_t builds = 0, clears = 0;
    int16_t last_x = -1, last_y = -1;
    keepstead_hooks.build_hover_description = [&](worldst &, int16_t x, int16_t y, int16_t) {
        ++builds;
        last_x = x;
        last_y = y;
    };
    keepstead_hooks.clear_look_list = [&clears] { ++clears; };
    // These frames run back to back in far less than half a second, so the first builds the
    // description and the other nineteen keep it.
    for (int frame = 0; frame < 20; ++frame) keepstead_tick(screen);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(last_x, 5);
    EXPECT_EQ(last_y, 6);
    gps.mouse_column = 7;
    keepstead_tick(screen);
    EXPECT_EQ(builds, 2) << "a new tile is described at once";

    game.main_interface.main_mode = MAIN_MODE_ZONES;
    keepstead_tick(screen);
    EXPECT_EQ(clears, 1) << "a main mode empties the look list";
    game.main_interface.main_mode = MAIN_MODE_NONE;
    enabler.mouse_in_window = false;
    // The sizes go back to 0 because no map blocks stand behind them, and a later test must not
    // take the map for a real one.
    world.map_size_x = world.map_size_y = world.map_size_z = 0;
}

TEST_F(keepstead_frame, APushedKeepsteadScreenStandsAtTheBottomAndSteps)
{
    // The chain of screens is global. It is cut off here so that the pushed screen becomes the
    // bottom one, and put back at the end.
    viewscreenst *saved_bottom = gview.view.child;
    gview.view.child = nullptr;
    viewscreen_stoutlingmodest *screen = push_keepstead_screen(true);
    EXPECT_EQ(gview.view.child, screen);
    screen->logic();
    EXPECT_EQ(season_count, 1) << "an unheld keepstead steps once a frame";
    ui_key_set keys{interface_key::D_PAUSE};
    screen->feed(keys);
    screen->logic();
    EXPECT_EQ(season_count, 1);
    while (gview.view.child) {
        // Screens are taken from the top down, each unlinked before it is deleted, so the chain
        // never leads to a freed screen.
        viewscreenst *top = get_top_screen();
        unlink_viewscreen(top);
        delete top;
    }
    gview.view.child = saved_bottom;
}

// The bars being dragged in the panels that hold the game follow the mouse on
// frames without input, and a released button ends each drag with the list
// where it was.
TEST_F(keepstead_frame, DraggedBarsOfHoldingPanelsFollowTheMouseOnFramesWithoutInput)
{
    scoped_screen grid{160, 45};
    viewscreen_stoutlingmodest screen(true);
    game_interfacest &gi = game.main_interface;
    // Each case opens its panel through a function and reads the scroll and the drag back through
    // two more, since the panels keep these in fields of different names and types. The lists get
    // more entries than their views can show; otherwise the scroll could not leave 0.
    struct panel_caset {
        const char *name;
        std::function<void()> open;       // opens the panel with a long list, dragging
        std::function<int32_t()> scroll;  // the list's first shown entry
        std::function<bool()> dragging;
    };
    const panel_caset cases[] = {
        {"stocks",
         [&] {
             gi.stocks_panel.open = 1;
             gi.stocks_panel.categories.assign(40, 0);
             gi.stocks_panel.category_drag = true;
         },
         [&] { return gi.stocks_panel.category_scroll; }, [&] { return gi.stocks_panel.category_drag; }},
        {"display items",
         [&] {
             gi.display_items_panel.open = 1;
             gi.display_items_panel.shown_types.assign(40, 0);
             gi.display_items_panel.type_drag = true;
         },
         [&] { return gi.display_items_panel.type_scroll; }, [&] { return gi.display_items_panel.type_drag; }},
        {"depot goods",
         [&] {
             gi.building_items_panel.open = 1;
             gi.building_items_panel.categories.assign(40, 0);
             gi.building_items_panel.category_drag = true;
         },
         [&] { return gi.building_items_panel.category_scroll; },
         [&] { return gi.building_items_panel.category_drag; }},
        {"trade",
         [&] {
             gi.trade_panel.open = 1;
             gi.trade_panel.row_count[0] = 120;
             gi.trade_panel.drag[0] = true;
         },
         [&] { return gi.trade_panel.scroll[0]; }, [&] { return gi.trade_panel.drag[0]; }},
        {"vehicle choice",
         [&] {
             gi.vehicle_choice_panel.open = 1;
             gi.vehicle_choice_panel.candidates.assign(40, -1);
             gi.vehicle_choice_panel.scroll_drag = true;
         },
         [&] { return gi.vehicle_choice_panel.scroll; }, [&] { return gi.vehicle_choice_panel.scroll_drag; }},
        {"report",
         [&] {
             gi.report_panel.is_open = 1;
             gi.report_panel.wrap_width = 80;  // laid out
             gi.report_panel.lines.assign(60, "");
             gi.report_panel.scroll_dragging = 1;
         },
         [&] { return gi.report_panel.scroll; }, [&] { return gi.report_panel.scroll_dragging != 0; }},
        {"petitions",
         [&] {
             gi.petitions_open = 1;
             gi.petitions_official_present = 1;
             gi.petition_ids.assign(40, 0);
             gi.petitions_scroll_dragging = 1;
         },
         [&] { return gi.petitions_scroll; }, [&] { return gi.petitions_scroll_dragging != 0; }},
    };
    const bool saved_window = enabler.mouse_in_window, saved_grid = enabler.mouse_in_grid,
               saved_held = enabler.mouse_left_held;
    const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
    for (const panel_caset &c : cases) {
        // Closes the panel of the case before, so that the one opened next is alone in holding the
        // game and taking the mouse.
        game.reset_game_state(0);
        c.open();
        enabler.mouse_in_window = enabler.mouse_in_grid = enabler.mouse_left_held = true;
        gps.mouse_column = 60;
        // Row 44 is the last of the grid's 45, which pulls the bar to its lower end.
        gps.mouse_row = 44;  // below the bar's track
        season_count = 0;
        keepstead_tick(screen);
        EXPECT_EQ(season_count, 0) << c.name << ": the panel holds the game";
        const int32_t followed = c.scroll();
        EXPECT_GT(followed, 0) << c.name << ": the list followed the mouse down";
        EXPECT_TRUE(c.dragging()) << c.name;
        enabler.mouse_left_held = false;
        // The mouse moves up in the same frame as the button is let go. If that frame still
        // followed the mouse, the list would jump upwards, and the comparison with the earlier
        // scroll would catch it.
        gps.mouse_row = 5;
        keepstead_tick(screen);
        EXPECT_FALSE(c.dragging()) << c.name << ": the button let go ends the drag";
        EXPECT_EQ(c.scroll(), followed) << c.name << ": and the list stays where it was";
    }
    enabler.mouse_in_window = saved_window;
    enabler.mouse_in_grid = saved_grid;
    enabler.mouse_left_held = saved_held;
    gps.mouse_column = saved_col;
    gps.mouse_row = saved_row;
    game.reset_game_state(0);
}

TEST(keepstead_default_hooks, TheSeedCapAndTheCleanupRunFromTheStart)
{
    // Looks at the real default hooks, not the fixture's recorders. An empty hook converts to
    // false, so this asks that the two passes are filled in, without running them.
    const keepstead_hooksst hooks = default_keepstead_hooks();
    EXPECT_TRUE(hooks.passes[PASS_CULL_SEEDS]);
    EXPECT_TRUE(hooks.passes[PASS_PERIODIC_CLEANUP]);
}

namespace {

TEST_F(keepstead_frame, ADraggedRouteOrBurrowListFollowsTheMouseWhileTheGameIsHeld)
{
    scoped_screen grid{160, 45};
    viewscreen_stoutlingmodest screen(true);
    game_interfacest &gi = game.main_interface;
    // The panel that holds the game is not the one with the bar: the list being dragged belongs to
    // the main mode set next, and must follow the mouse all the same.
    gi.stocks_panel.open = 1;  // holds the game
    gi.main_mode = MAIN_MODE_HAULING;
    hauling_toolst &tool = gi.hauling_tool;
    // Null routes are enough, because the drag needs the number of rows and not what is in them.
    tool.row_routes.assign(40, nullptr);
    tool.scroll = 0;
    tool.scroll_drag = true;
    const bool saved_window = enabler.mouse_in_window, saved_held = enabler.mouse_left_held;
    const int32_t saved_col = gps.mouse_column, saved_row = gps.mouse_row;
    enabler.mouse_in_window = enabler.mouse_left_held = true;
    gps.mouse_column = 60;
    gps.mouse_row = 44;  // the bottom of the bar
    keepstead_tick(screen);
    EXPECT_EQ(season_count, 0);
    EXPECT_GT(tool.scroll, 0) << "the list followed the mouse down";
    EXPECT_TRUE(tool.scroll_drag);

    enabler.mouse_left_held = false;
    keepstead_tick(screen);
    EXPECT_FALSE(tool.scroll_drag) << "the button let go ends the drag";

    gi.main_mode = MAIN_MODE_BURROWS;
    gi.burrow_list_dragging = 1;
    enabler.mouse_in_window = false;
    keepstead_tick(screen);
    EXPECT_EQ(gi.burrow_list_dragging, 0) << "the mouse outside the window ends it too";

    enabler.mouse_in_window = saved_window;
    enabler.mouse_left_held = saved_held;
    gps.mouse_column = saved_col;
    gps.mouse_row = saved_row;
    // The tool is part of the global interface, so its 40 null rows are thrown away before another
    // test could use them as routes.
    tool = hauling_toolst{};
    gi.main_mode = MAIN_MODE_NONE;
    gi.stocks_panel.open = 0;
}

} // namespace
