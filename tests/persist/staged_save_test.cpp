// The staged save: its stage machine, the file it writes stage by stage
// under the preferred root, its progress display values and the failures
// that end a save without passing a cut-short file on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/compressed_file.h"
#include "core/crash_report.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "persist/save/save_screen.h"
#include "persist/save/save_stage.h"
#include "screens/viewscreen_title.h"
#include "ui/interface.h"
#include "persist/save_headers.h"
#include "world/calendar.h"

namespace {

// Drives the staged save one call at a time and checks what the calls leave in the progress
// record, on disk and on screen. The fixture shares one file object and one progress record
// between calls, because a stage goes on from what the stage before it left there. run_once makes
// a single call and run_to repeats it up to a chosen stage. The four globals are copied before the
// constructor body changes version, and the destructor puts them back for the tests that follow.
struct staged_save : testing::Test {
    scratch_roots roots;
    compressed_filest file;
    save_stage_recordst progress;
    int32_t saved_gametype = gametype;
    int32_t saved_year = year;
    int32_t saved_version = version;
    int32_t saved_mode = gamemode;

    staged_save() { version = CURRENT_SAVE_VERSION; }
    ~staged_save() override
    {
        gametype = saved_gametype;
        year = saved_year;
        version = saved_version;
        gamemode = saved_mode;
    }

    void run_once() { run_save_stage(file, "save/current/world.sav", progress, "region1", "first", "second", 0); }
    // Stops with the wanted stage still to be run, so the next run_once is the one that runs it.
    // The guard ends the loop after 1000 calls if a stage stops advancing; it reports nothing, so
    // a caller has to check progress.stage itself where that matters.
    void run_to(int32_t stage)
    {
        for (int guard = 0; progress.stage < stage && guard < 1000; ++guard) run_once();
    }
    std::filesystem::path saved_file() const { return roots.pref() / "save/current/world.sav"; }
};

} // namespace

TEST_F(staged_save, StagesAdvanceOnePerCallAndEachRecordsItsCrashPhaseFirst)
{
    struct row {
        int32_t stage;
        const char *phase;
    };
    // The rows must stay in ascending order: run_to cannot go back, and after a row the progress
    // already stands one past its stage.
    for (row r : {row{1, "Crash while saving (creating directories)"}, row{5, "Crash while saving (setting up the save game)"},
                  row{7, "Crash while saving (allocating space)"}, row{18, "Crash while saving local animal populations"},
                  row{38, "Crash while saving rhythms"}, row{49, "Crash while saving general variables"},
                  row{50, "Crash while saving (closing files)"}}) {
        SCOPED_TRACE(r.stage);
        run_to(r.stage);
        ASSERT_EQ(progress.stage, r.stage);
        run_once();
        EXPECT_EQ(progress.stage, r.stage + 1);
        EXPECT_EQ(crash_header().rfind(r.phase, 0), 0u) << crash_header();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(saved_file()));

    // Stage 51 is the end: calling again changes nothing.
    ASSERT_EQ(progress.stage, SAVE_STAGE_DONE);
    const auto size = std::filesystem::file_size(saved_file());
    run_once();
    EXPECT_EQ(progress.stage, SAVE_STAGE_DONE);
    EXPECT_EQ(std::filesystem::file_size(saved_file()), size);
}

// An empty queue has a count of 0, which position 0 already meets, so the stage has nothing to
// wait for.
TEST_F(staged_save, WithNoUnitsToOffloadStageThreePassesInOneCall)
{
    run_to(SAVE_STAGE_OFFLOAD_UNITS);
    run_once();
    EXPECT_EQ(progress.stage, 4);
    EXPECT_EQ(progress.offload.position, 0);
    EXPECT_TRUE(progress.offload.units.empty());
}

TEST_F(staged_save, ProgressCountsAStepPerThousandQueuedUnits)
{
    save_stage_recordst p;
    p.offload.units.assign(2500, nullptr);
    EXPECT_EQ(save_progress_total(p), 56);
    p.stage = 3;
    p.offload.position = 1200;
    // 3 for the stage plus 1200 / 1000 = 1 whole step for the units done.
    EXPECT_EQ(save_progress_value(p), 4);
    EXPECT_EQ(save_stage_label(p), "Offloading units... 1200/2500");
    p.offload.position = -1;
    EXPECT_EQ(save_progress_value(p), 3);
    EXPECT_EQ(save_stage_label(p), "Offloading units... ");
    p.stage = 10;
    // Past stage 3 the queue counts in full, whatever the position says: 10 + 2500 / 1000 = 12,
    // with the odd 500 units dropped.
    EXPECT_EQ(save_progress_value(p), 12);
    EXPECT_EQ(save_stage_label(p), "Saving jobs...");
    p.stage = SAVE_STAGE_DONE;
    EXPECT_EQ(save_stage_label(p), "Finishing...");
    p.stage = 0;
    EXPECT_EQ(save_stage_label(p), "Initializing...");

    // A queued unit keeps stage 3 going until the position reaches the count.
    save_stage_recordst queued;
    queued.stage = 3;
    queued.offload.units.assign(2, nullptr);
    // With two entries the first call leaves one to do and stays at stage 3; the second brings the
    // position to 2 and moves on.
    queued.offload.position = 0;
    compressed_filest f;
    run_save_stage(f, "save/current/world.sav", queued, "x", "", "", 0);
    EXPECT_EQ(queued.stage, 3);
    run_save_stage(f, "save/current/world.sav", queued, "x", "", "", 0);
    EXPECT_EQ(queued.stage, 4);
}

TEST_F(staged_save, UncompressedSaveHasFlagZeroAndThePlainHeaderAfterThePrefix)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    gametype = 99;
    year = 250;
    run_to(SAVE_STAGE_DONE);
    const std::vector<uint8_t> bytes = read_whole_file(saved_file().string());
    ASSERT_GE(bytes.size(), 8u + 166u);
    EXPECT_EQ(int32_le_at(bytes, 0), version);
    EXPECT_EQ(int32_le_at(bytes, 4), 0);
    // 8 bytes of prefix plus 41 ids of 4 bytes put the game type at offset 172; 99 fits in its low
    // byte.
    EXPECT_EQ(bytes[8 + 164], 99);  // the game type, straight after the 41 ids

    // A loader that honours the flag reads the header back.
    compressed_filest in;
    ASSERT_TRUE(in.open(saved_file().string(), true));
    int32_t file_version = 0, flag = -1;
    ASSERT_TRUE(in.read_file_int32(file_version) && in.read_file_int32(flag));
    // The two prefix numbers are stored plain in both kinds of save, so the reader switches mode
    // only after reading them.
    in.compressed = flag != 0;
    save_game_headerst header;
    ASSERT_TRUE(header.read_file(in, file_version));
    EXPECT_EQ(header.game_title, "Error 2");
    EXPECT_EQ(header.year, 250);
    EXPECT_EQ(header.identity.world_title, "first");
    EXPECT_EQ(header.identity.extra_text, "second");
    EXPECT_EQ(header.identity.kind, 0);
}

TEST_F(staged_save, CompressedSaveWritesBlocksBehindFlagOne)
{
    init.media_flags.set_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    run_to(SAVE_STAGE_DONE);
    compressed_filest in;
    in.use_save_buffers();
    ASSERT_TRUE(in.open(saved_file().string(), true));
    int32_t file_version = 0, flag = -1;
    ASSERT_TRUE(in.read_file_int32(file_version) && in.read_file_int32(flag));
    EXPECT_EQ(flag, 1);
    in.compressed = true;
    save_game_headerst header;
    EXPECT_TRUE(header.read_file(in, file_version));
}

TEST_F(staged_save, AFileThatCannotBeOpenedFailsTheSaveInsteadOfGoingOn)
{
    // A folder where the file should be: the open fails.
    std::filesystem::create_directories(saved_file());
    run_to(SAVE_STAGE_OPEN_FILE);
    EXPECT_THROW(run_once(), std::runtime_error);
    // The stage number moves on only after the work succeeded, so a failed stage is still the
    // current one.
    EXPECT_EQ(progress.stage, SAVE_STAGE_OPEN_FILE);
}

TEST_F(staged_save, ClosingAFileThatWasNeverOpenedFailsTheSave)
{
    progress.stage = SAVE_STAGE_CLOSE_FILE;
    EXPECT_THROW(run_once(), std::runtime_error);
    EXPECT_EQ(progress.stage, SAVE_STAGE_CLOSE_FILE);
}

TEST_F(staged_save, AWriteTheStreamRefusesFailsTheStage)
{
    run_to(6);
    file.fail_damaged("disk full");
    try {
        run_once();
        FAIL() << "the stage went on";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("disk full"), std::string::npos);
    }
    EXPECT_EQ(progress.stage, 6);
}

TEST_F(staged_save, TheSaveScreenEndsAFailedSaveAtTheTitleWithoutCopying)
{
    // errorlog.txt is written to the working folder, so the test moves into one of its own before
    // the failure is logged.
    scratch_working_folder cwd;
    write_text_file(roots.pref() / "save/region1/world.sav", "the old save");
    std::filesystem::create_directories(saved_file());  // world.sav cannot be made
    // The screens already there are set aside so that the loop at the end deletes just what this
    // test added.
    viewscreenst *bottom = gview.view.child;
    gview.view.child = nullptr;
    auto *screen = new viewscreen_savegamest("region1", "first", "second");
    add_viewscreen(screen, VIEWSCREEN_AT_BOTTOM, nullptr);
    for (int guard = 0; screen->state == VIEWSCREEN_RUNNING && guard < 100; ++guard) screen->logic();

    EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
    EXPECT_EQ(gametype, GAMETYPE_NONE);
    EXPECT_EQ(gamemode, GAMEMODE_NONE);
    EXPECT_NE(read_text_file(cwd.file("errorlog.txt"))
                  .find("Save failed. The save file may be corrupted. Exception message: could not open"),
              std::string::npos);
    EXPECT_EQ(read_text_file(roots.pref() / "save/region1/world.sav"), "the old save");
    auto *title = dynamic_cast<viewscreen_titlest *>(gview.view.child);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->clean_pending);

    // Each screen is unlinked before it is deleted, from the top down. The old child goes back
    // only after the loop, which would otherwise delete it too.
    while (gview.view.child) {
        viewscreenst *top = get_top_screen();
        unlink_viewscreen(top);
        delete top;
    }
    gview.view.child = bottom;
}
