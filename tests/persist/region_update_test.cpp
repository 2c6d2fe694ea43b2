// The region update before a new game: where its fourteen days end, how the
// clock runs 1200 ticks a frame across seasons and years, the region snapshot
// of every tenth year, and what the update and the game cleaner show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "persist/records/region_snapshot.h"
#include "persist/region_update.h"
#include "persist/region_update_calendar.h"
#include "persist/save_screens.h"
#include "ui/support/grid_reading.h"
#include "ui/interface.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// The tests set the global clock directly, then run the update screen frame by frame, advance a
// single tick or call the calendar and population helpers, and compare the result with worked
// numbers. The fixture's member initialisers copy the clock, game mode, screen chain and world
// data before the constructor detaches the last two. The destructor removes whatever a test left
// behind and then puts the copies back, so those globals can be changed freely in between. Files
// go to scratch folders that live as long as the fixture.
struct region_update : testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    int32_t saved_year = year, saved_count = season_count, saved_timer = season_timer, saved_phase = precise_phase;
    int8_t saved_season = season;
    int32_t saved_mode = gamemode, saved_type = gametype;
    uint32_t saved_flags = enabler.flags;
    viewscreenst *saved_bottom = gview.view.child;
    world_datast *saved_data = world.world_data;

    region_update()
    {
        gview.view.child = nullptr;
        world.world_data = nullptr;
        // Snapshots are then written uncompressed, which lets a test compare their bytes directly.
        init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    }
    ~region_update() override
    {
        // Has to finish before the saved chain is put back, or it would delete screens that belong
        // to the program and not to the test. Each screen is unlinked before it is deleted, so the
        // chain never holds a dead pointer.
        while (gview.view.child) {
            viewscreenst *top = get_top_screen();
            unlink_viewscreen(top);
            delete top;
        }
        gview.view.child = saved_bottom;
        // Frees world data a test may have created; deleting the null set by the constructor does
        // nothing.
        delete world.world_data;
        world.world_data = saved_data;
        year = saved_year, season_count = saved_count, season_timer = saved_timer, precise_phase = saved_phase;
        season = saved_season;
        gamemode = saved_mode, gametype = saved_type;
        enabler.flags = saved_flags;
    }

    std::filesystem::path snapshot(int32_t y) const
    {
        return roots.pref() / ("save/current/region_snapshot-" + std::to_string(y) + ".dat");
    }
};

TEST_F(region_update, TheTargetIsFourteenDaysOnInTheRightYear)
{
    struct case_t {
        const char *what;
        int32_t mode;
        int8_t season;
        int32_t tick;
        int32_t years_on, target_tick;
    };
    // Fourteen days are 14 * 1200 = 16800 ticks and a year is 403200. In the last fortnight,
    // 402200 + 16800 = 419000, which is tick 15800 of the next year. Adventure mode first goes
    // back to the start of the day: tick 400000 lies in the day that began at 399600, and 399600 +
    // 450 + 16800 - 403200 = 13650.
    const case_t cases[] = {
        {"keepstead mid-year", GAMEMODE_KEEPSTEAD, 1, 100000, 0, 116800},
        {"keepstead in the last fortnight", GAMEMODE_KEEPSTEAD, 3, 402200, 1, 15800},
        {"adventure: start of the day, plus 450", GAMEMODE_ADVENTURE, 0, 1000, 0, 17250},
        {"adventure across the new year", GAMEMODE_ADVENTURE, 3, 400000, 1, 13650},
        {"a world never played starts at tick 0", GAMEMODE_KEEPSTEAD, -1, 5000, 0, 16800},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        year = 40;
        season = c.season;
        season_count = c.tick;
        // Not zero, so that the reset for a world never played can be seen.
        season_timer = 77;
        gamemode = c.mode;
        plotinfo.site_id = 3;
        plotinfo.civ_id = 4;
        viewscreen_update_regionst *screen = create_update_region_screen();
        EXPECT_EQ(screen->target_year, 40 + c.years_on);
        EXPECT_EQ(screen->target_tick, c.target_tick);
        EXPECT_TRUE(region_update_in_progress);
        EXPECT_EQ(gview.view.child, screen) << "placed at the bottom";
        if (c.season == -1) {
            EXPECT_EQ(season, 0);
            EXPECT_EQ(season_count, 0);
            EXPECT_EQ(season_timer, 0);
        }
        // A keepstead chooses its site and civilisation again at the embark.
        EXPECT_EQ(plotinfo.site_id, c.mode == GAMEMODE_KEEPSTEAD ? -1 : 3);
        EXPECT_EQ(plotinfo.civ_id, c.mode == GAMEMODE_KEEPSTEAD ? -1 : 4);
        // Leaves the chain empty again, since the next case expects its own screen directly under
        // the root.
        unlink_viewscreen(screen);
        delete screen;
        EXPECT_FALSE(region_update_in_progress);
    }
}

TEST_F(region_update, FourteenDaysTakeFourteenFramesAndAnOtherGameTypeOpensNothing)
{
    year = 3;
    season = 3;
    // The year ends 3200 ticks from here, so it turns during the third frame of 1200. The end is
    // 400000 + 16800 - 403200 = 13600, and at ten ticks a step the season timer stands at 1360.
    season_count = 400000;
    season_timer = 9760;  // 400000 ticks in, ten ticks a step: 320 steps into winter
    // Deliberately no multiple of 144, so the last check proves that the update brought the phase
    // into line.
    precise_phase = 100;
    gamemode = GAMEMODE_KEEPSTEAD;
    gametype = 2;
    viewscreen_update_regionst *screen = create_update_region_screen();
    int frames = 0;
    // The cap turns an update that never ends into a failed frame count instead of a hang.
    while (screen->state == VIEWSCREEN_RUNNING && frames < 30) {
        screen->logic();
        ++frames;
    }
    EXPECT_EQ(frames, 14);
    EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
    EXPECT_EQ(gview.view.child, screen) << "no chooser or set-up screen below it";
    EXPECT_EQ(year, 4);
    EXPECT_EQ(season_count, 13600);
    EXPECT_EQ(season, 0);
    EXPECT_EQ(season_timer, 1360);
    EXPECT_EQ(precise_phase % 144, 0) << "the phase ends on a whole tick";
}

TEST_F(region_update, EveryTenthNewYearWritesARegionSnapshot)
{
    for (int32_t from : {9, 10}) {
        SCOPED_TRACE(from);
        year = from;
        season = 3;
        // One tick before the new year, with the season timer on its last step, so a single
        // advance must roll both over to 0.
        season_count = TICKS_PER_YEAR - 1;
        season_timer = SEASON_TIMER_STEPS - 1;
        EXPECT_TRUE(advance_region_update_tick());
        EXPECT_EQ(year, from + 1);
        EXPECT_EQ(season_count, 0);
        EXPECT_EQ(season_timer, 0);
    }
    EXPECT_TRUE(std::filesystem::exists(snapshot(10)));
    EXPECT_FALSE(std::filesystem::exists(snapshot(11)));

    // A world without sites: the year, two empty lists, no chunk grid.
    const std::vector<uint8_t> bytes = read_whole_file(snapshot(10).string());
    // Bytes 8 to 11 are the year 10, low byte first; then come two four-byte zero counts and one
    // zero byte for the absent grid, 21 in all. The first eight bytes are left out of the
    // comparison, and the size is asserted first so that std::equal stays inside both vectors.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(bytes.size(), expected.size());
    EXPECT_TRUE(std::equal(bytes.begin() + 8, bytes.end(), expected.begin() + 8));
}

TEST_F(region_update, ASitesPopulationCountsOnlyWhenAnEntityHoldsIt)
{
    auto link = [](int32_t entity, int32_t flags, int32_t second, int32_t third) {
        auto *l = new entity_site_linkst();
        l->entity_id = entity;
        l->flags = flags;
        l->second_value = second;
        l->third_value = third;
        return l;
    };
    struct case_t {
        const char *what;
        std::vector<entity_site_linkst *> links;
        int32_t total;
    };
    // A link holds the site when its flags have bit 1 and its second value is 0. The first such
    // link decides: if it names entity -1 the total is 0, even with a valid holder behind it. The
    // held case adds 2 residents to population counts of 3 and 5.
    const case_t cases[] = {
        {"no link", {}, 0},
        {"a link that does not hold it", {link(4, 0, 0, -1)}, 0},
        {"a holding link made otherwise", {link(4, 1, 2, -1)}, 0},
        {"the first holding link names no entity", {link(-1, 1, 0, -1), link(4, 1, 0, -1)}, 0},
        {"held", {link(5, 0, 0, -1), link(4, 1, 0, -1)}, 2 + 3 + 5},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        world_sitest site;
        site.resident_nemesis_ids = {7, 8};
        site.population_entries.resize(2);
        site.population_entries[0].count = 3;
        site.population_entries[1].count = 5;
        site.entity_links = c.links;
        EXPECT_EQ(site_population_total(site), c.total);
        // The case table owns the links and the site merely borrowed the pointers, so its list is
        // emptied before the site is destroyed.
        for (entity_site_linkst *l : c.links) delete l;
        site.entity_links.clear();
    }
}

TEST_F(region_update, TheScreensShowTheirLines)
{
    scoped_screen grid(120, 50);
    year = 20;
    season = 1;
    // The season starts at tick 100800 and five days add 6000, giving 106800. Fourteen days later
    // is day index 19 of the same month, the 5 and 19 used for the day looks below.
    season_count = 3 * 28 * 1200 + 5 * 1200;  // the sixth day of the fourth month
    viewscreen_update_regionst update;
    update.target_year = 20;
    update.target_tick = season_count + REGION_UPDATE_TICKS;
    update.render(0);
    EXPECT_TRUE(shows(REGION_UPDATE_TITLE));
    EXPECT_TRUE(shows("><")) << "the target day is marked";
    EXPECT_TRUE(shows("Hematite 20")) << "the calendar opens with the season's first month";

    const region_calendar_layoutst wide = region_calendar_layout(120, 50);
    EXPECT_EQ(wide.month_spacing, 32);
    EXPECT_EQ(wide.cell_width, 4);
    EXPECT_EQ(wide.left, 10);
    EXPECT_EQ(wide.row_spacing, 6);
    const region_calendar_layoutst narrow = region_calendar_layout(80, 30);
    EXPECT_EQ(narrow.month_spacing, 25);
    EXPECT_EQ(narrow.cell_width, 3);
    EXPECT_EQ(narrow.row_spacing, 5);
    // The arguments are the day, today and the target, counted from 0.
    EXPECT_EQ(calendar_day_look_of(4, 5, 19), calendar_day_look::past);
    EXPECT_EQ(calendar_day_look_of(5, 5, 19), calendar_day_look::today);
    EXPECT_EQ(calendar_day_look_of(19, 5, 19), calendar_day_look::target);
    EXPECT_EQ(calendar_day_look_of(20, 5, 19), calendar_day_look::later);

    for (int32_t mode : {GAME_CLEANER_WHOLE_GAME, GAME_CLEANER_STRANDED_OBJECTS, GAME_CLEANER_PLAY_OBJECTS}) {
        // A fresh grid for each mode, so text drawn for the previous one cannot satisfy the check.
        scoped_screen cleared(120, 50);
        viewscreen_game_cleanerst cleaner(mode);
        cleaner.render(0);
        EXPECT_TRUE(shows(game_cleaner_text(mode)));
    }
    // The loop compares the screen with the function's own answer; this literal pins down the
    // wording itself.
    EXPECT_STREQ(game_cleaner_text(GAME_CLEANER_STRANDED_OBJECTS), "Cleaning stranded objects...");
}

} // namespace
