// world.dat: the record directory, the header taken from the running world,
// and a whole world written, adopted into a cleared world and written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/enabler.h"
#include "core/init.h"
#include "core/support/record_bytes.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "history/entity.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "objects/coin_batch.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "persist/records/raw_characterisation.h"
#include "persist/records/world_file.h"
#include "persist/save/export_screen.h"
#include "persist/save/game_menu.h"
#include "keepstead/plotinfo.h"
#include "persist/out_of_play.h"
#include "persist/save/world_export.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_title.h"
#include "persist/current_save.h"
#include "persist/save_screens.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "screens/save_listing.h"
#include "ui/interface.h"
#include "core/game_mode.h"
#include "persist/save_headers.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "world/world_lists.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_data.h"

namespace {

// The tests write a small world to world.dat through several paths and read it back: the record
// directory alone, the header alone, the one-call writer and reader, the staged export, and the
// screens that drive export and adoption. They share the global world, the id counters and the
// time of year, so the fixture resets the game state before and after each test and puts the four
// time values back. Most tests fill the world with make_world, write it, reset the game, read the
// file and compare; several compare bytes, since a field lost on the way makes the second file
// differ. Paths go under the scratch roots, a member that outlives the destructor body.
struct world_file : testing::Test {
    scratch_roots roots;
    int8_t saved_season = season;
    int32_t saved_timer = season_timer, saved_count = season_count, saved_year = year;

    world_file() { game.reset_game_state(0); }
    // The reset comes first and the saved values after it, so whatever the reset does to the
    // calendar globals, the next test finds them as they were before this one.
    ~world_file() override
    {
        game.reset_game_state(0);
        season = saved_season;
        season_timer = saved_timer;
        season_count = saved_count;
        year = saved_year;
    }

    // The scratch roots put init back, the compressed-saves flag with it.
    // A small world: named map data, two items, an entity and an incident.
    static void make_world()
    {
        world.world_data = new world_datast();
        // The map is 3 wide, and the round trip checks that width after reading. Unequal sides
        // would also show up if width and height were swapped.
        world.world_data->allocate(3, 2);
        world.world_data->name.has_name = true;
        world.world_data->name.firstname = "Hollowmere";
        world.world_data->world_flags[2] = 7;
        // The order matters: the rock is made first and the bar second, and the directory test
        // expects the bar at index 1 after reading.
        new_item_of_type(ITEM_TYPE_ROCK, false);
        new_item_of_type(ITEM_TYPE_BAR, false);
        // The entity and the incident are made with new and handed to the world's lists as raw
        // pointers; the tests leave them to the world and do not delete them. Ids 4 and 9 differ
        // from each other and from the list positions, so an id mixed up with an index is noticed.
        auto *entity = new historical_entityst();
        entity->id = 4;
        world.entities.push_back(entity);
        auto *incident = new incidentst();
        incident->id = 9;
        world.incidents.push_back(incident);
        // Four different values, so that each can be told apart in the last bytes of the file.
        // 1234 needs two bytes (0xd2, 0x04), which also shows the byte order.
        season = 2;
        season_timer = 40;
        season_count = 1234;
        year = 17;
    }

    std::string file_at(const char *name) const { return (roots.pref() / name).string(); }
};

TEST_F(world_file, EmptyWorldWritesZeroCountsAndReadsNothing)
{
    const std::vector<uint8_t> bytes = record_bytes([](compressed_filest &f) { write_record_directory(f); });
    // The directory of an empty world is one four-byte count for each group and nothing else, so
    // every byte is 0.
    EXPECT_EQ(bytes, std::vector<uint8_t>(4 * WORLD_FILE_DIRECTORY_GROUPS, 0));
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [](compressed_filest &f) { return read_record_directory(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    EXPECT_TRUE(world.items.all_items.empty());
    EXPECT_TRUE(world.items_saved.empty());
    EXPECT_TRUE(world.entities_saved.empty());
}

TEST_F(world_file, DirectoryMakesEveryRecordInIdOrderAndRefusesUnkeptOnes)
{
    make_world();
    // Writing the directory also leaves items_saved filled, which the next check relies on: the
    // list is compared with all_items after this call.
    const std::vector<uint8_t> bytes = record_bytes([](compressed_filest &f) { write_record_directory(f); });
    ASSERT_EQ(world.items_saved, world.items.all_items) << "the load-order list is the id order";
    // The ids are copied out as plain numbers because the reset below empties the item list, and
    // the items made by the read are new objects.
    std::vector<int32_t> ids;
    for (const itemst *item : world.items.all_items) ids.push_back(item->id);

    game.reset_game_state(0);
    // The directory holds enough to make each record with its id and, for items, its kind. The
    // bodies are not in these bytes, so the checks below look at nothing else from the file.
    ASSERT_TRUE(read_record_bytes(bytes, [](compressed_filest &f) { return read_record_directory(f, CURRENT_SAVE_VERSION); }));
    ASSERT_EQ(world.items.all_items.size(), 2u);
    EXPECT_EQ(world.items_saved, world.items.all_items);
    EXPECT_EQ(world.items.all_items[0]->id, ids[0]);
    EXPECT_EQ(world.items.all_items[1]->get_type(), ITEM_TYPE_BAR);
    // Each item read gets a matching entry of -1 here, two for the two items, so the list runs
    // parallel to items_saved.
    EXPECT_EQ(world.items_saved_values, std::vector<int32_t>(2, -1));
    ASSERT_EQ(world.entities.size(), 1u);
    EXPECT_EQ(world.entities[0]->id, 4);
    ASSERT_EQ(world.incidents_saved.size(), 1u);
    EXPECT_EQ(world.incidents_saved[0]->id, 9);

    // The coin count alone gives that many batches with every field -1.
    game.reset_game_state(0);
    std::vector<uint8_t> coins(4 * WORLD_FILE_DIRECTORY_GROUPS, 0);
    // Counts are four bytes each, so byte 20 is the low byte of the sixth count, the coin batches.
    // The other counts stay 0, and no entries follow the 3 because batches have no id or kind in
    // the directory.
    coins[4 * 5] = 3;
    EXPECT_TRUE(read_record_bytes(coins, [](compressed_filest &f) { return read_record_directory(f, CURRENT_SAVE_VERSION); }));
    ASSERT_EQ(world.coin_batches.size(), 3u);
    EXPECT_EQ(world.coin_batches[2]->entity_id, -1);
    EXPECT_EQ(world.coin_batches[2]->year, -1);
    EXPECT_EQ(world.coin_batches[2]->back_image_subid, -1);
    game.reset_game_state(0);
    // An item kind past the last one is refused before anything reads its body.
    std::vector<uint8_t> bad(4 * WORLD_FILE_DIRECTORY_GROUPS + 8, 0);
    // One item is announced. Its entry follows at once: 5 in the four bytes from offset 4, then
    // the kind in two bytes from offset 8, where 0xff and 0x7f read low byte first give 0x7fff, or
    // 32767.
    bad[0] = 1;
    bad[4] = 5;
    bad[8] = 0xff;
    bad[9] = 0x7f;
    EXPECT_FALSE(read_record_bytes(bad, [](compressed_filest &f) { return read_record_directory(f, CURRENT_SAVE_VERSION); }));
}

TEST_F(world_file, HeaderHoldsTheCountersLessOneAndTheWorldsName)
{
    make_world();
    // The counters are globals that earlier tests may have moved, so they start from a known state
    // before four of them are given values.
    reset_next_global_ids();
    // The header stores the last id used, not the next one: 12 here becomes 11 in last_ids[0], and
    // restoring adds the 1 back. A counter at 0 has handed out nothing, hence -1, which restores
    // to 0 by the same sum.
    next_unit_global_id = 12;
    next_soul_global_id = 0;
    next_job_global_id = 50;
    next_building_global_id = 8;
    region_headerst header;
    fill_world_file_header(header, "region3", "A Title");
    EXPECT_EQ(header.last_ids[0], 11);
    EXPECT_EQ(header.last_ids[1], -1) << "a counter at 0 gives -1";
    EXPECT_EQ(header.last_ids[6], 7) << "the building counter follows the artifact's: jobs are not stored";
    EXPECT_EQ(header.world_name_record.firstname, "Hollowmere");
    EXPECT_EQ(header.world_flags[2], 7);
    EXPECT_EQ(header.folder_name, "region3");
    EXPECT_EQ(header.folder_path.filename(), "region3");
    EXPECT_EQ(header.identity.world_title, "A Title");
    EXPECT_EQ(header.identity.year, 17);
    EXPECT_EQ(header.identity.year_tick, 1234);
    EXPECT_EQ(header.identity.kind, WORLD_FILE_EXPORTED_WORLD);

    // A value other than 0, so the check below proves that restoring sets the job counter to 0
    // rather than leaving it alone. The header has no place for it.
    next_job_global_id = 50;
    restore_world_file_counters(header);
    EXPECT_EQ(next_unit_global_id, 12);
    EXPECT_EQ(next_building_global_id, 8);
    EXPECT_EQ(next_job_global_id, 0);
    // Puts the counters back so the ids set here do not carry over into later tests.
    reset_next_global_ids();
}

TEST_F(world_file, AWorldWrittenAndAdoptedWritesTheSameFileAgain)
{
    // Both file forms go through the same round trip. The flag is set before the first write and
    // stays put until the second, since the two files could not match byte for byte if one were
    // compressed and the other not.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        if (compressed) init.media_flags.set_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        else init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        // The second pass needs an empty world again, because make_world assigns a new world_data
        // and appends to the lists.
        game.reset_game_state(0);
        make_world();
        // A coin batch minted by the entity: an item names it by its place.
        auto *batch = new coin_batchst();
        batch->entity_id = 4;
        // Year 16 is one less than the world's year 17, so a batch year taken from the calendar by
        // mistake would fail the check after reading.
        batch->year = 16;
        batch->mat_type = 0;
        batch->mat_index = 12;
        batch->back_image_subid = 3;
        world.coin_batches.push_back(batch);
        region_headerst header;
        fill_world_file_header(header, "region1", "");
        std::string error;
        ASSERT_TRUE(write_world_file(file_at("first.dat"), header, error)) << error;
        const std::vector<uint8_t> first = read_whole_file(file_at("first.dat"));
        ASSERT_GE(first.size(), 8u);
        // The file opens with the four-byte version; the compression flag follows at byte 4. The
        // size check above keeps this index inside the file.
        EXPECT_EQ(first[4], compressed ? 1 : 0);
        // Only the plain form can be checked by position, as a compressed file does not end in the
        // raw values.
        if (!compressed) {
            // The time of year is the last thing in the file.
            const size_t n = first.size();
            // The tail is 13 bytes: one for season, then four each for season_timer, season_count
            // and year. That puts them at n - 13, n - 12, n - 8 and n - 4.
            EXPECT_EQ(first[n - 13], 2) << "season";
            EXPECT_EQ(first[n - 12], 40) << "season_timer";
            // The shift binds tighter than the or, so this is 0xd2 + 0x04 * 256 = 210 + 1024 =
            // 1234.
            EXPECT_EQ(first[n - 8] | first[n - 7] << 8, 1234) << "season_count";
            EXPECT_EQ(first[n - 4], 17) << "year";
        }

        game.reset_game_state(0);
        // Season and year are moved away from 2 and 17 so that the checks after the read can only
        // pass if the file supplied them.
        season = 0;
        year = 1;
        compressed_filest file;
        int32_t file_version = 0;
        region_headerst read_header;
        raw_characterisationst raw;
        // The head must be read first: it opens the file and yields the version, and the body then
        // goes on from the same open file, using that version to decide which parts to expect.
        ASSERT_TRUE(read_world_file_head(file, file_at("first.dat"), file_version, read_header, raw, error)) << error;
        EXPECT_EQ(file_version, CURRENT_SAVE_VERSION);
        EXPECT_EQ(read_header.world_name, header.world_name);
        ASSERT_TRUE(read_world_file_body(file, file_version, error)) << error;
        ASSERT_TRUE(world.world_data);
        EXPECT_EQ(world.world_data->name.firstname, "Hollowmere");
        EXPECT_EQ(world.world_data->width, 3);
        EXPECT_EQ(world.items.all_items.size(), 2u);
        ASSERT_EQ(world.coin_batches.size(), 1u);
        EXPECT_EQ(world.coin_batches[0]->entity_id, 4);
        EXPECT_EQ(world.coin_batches[0]->year, 16);
        EXPECT_EQ(world.coin_batches[0]->mat_index, 12);
        EXPECT_EQ(world.coin_batches[0]->back_image_subid, 3);
        EXPECT_EQ(season, 2);
        EXPECT_EQ(season_count, 1234);
        EXPECT_EQ(year, 17);

        // The header passed here is the one read from the first file, not the one built from the
        // world, so the byte comparison covers the header's round trip as well.
        ASSERT_TRUE(write_world_file(file_at("second.dat"), read_header, error)) << error;
        EXPECT_EQ(read_whole_file(file_at("second.dat")), first);
    }
}

TEST_F(world_file, AWorldFileOfTheVersionBeforeTheWorldTablesIsStillAdopted)
{
    // The test finds records by searching the file for their bytes and cuts pieces out, which
    // works only on the plain form.
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    // The generation record is not emptied by the reset: put back afterwards.
    struct restore_generation {
        std::string text = world.worldgen.version_text, title = world.world_gen_params.title;
        ~restore_generation()
        {
            world.worldgen.version_text = text;
            world.world_gen_params.title = title;
        }
    } restore;
    make_world();
    world.worldgen.version_text = "53.14";
    world.world_gen_params.title = "Hollow";
    region_headerst header;
    fill_world_file_header(header, "region1", "");
    std::string error;
    ASSERT_TRUE(write_world_file(file_at("new.dat"), header, error)) << error;
    std::vector<uint8_t> bytes = read_whole_file(file_at("new.dat"));
    // Nor the entity's symbol characters and own reactions, which came later
    // still (two empty lists: their counts), nor its three activity counts,
    // absent notable appointments, empty group records, empty list of
    // burials awaited, theft count and absent intelligence record, which end
    // the record.
    bool entity_found = false;
    // The entity's record depends on the world_export argument, so both forms are tried and the
    // one that occurs in the file is used.
    for (bool world_export : {true, false}) {
        const std::vector<uint8_t> entity_record =
            record_bytes([&](compressed_filest &f) { world.entities[0]->write_file(f, world_export); });
        const auto entity_at = std::search(bytes.begin(), bytes.end(), entity_record.begin(), entity_record.end());
        if (entity_at == bytes.end()) continue;
        const auto record_end = entity_at + std::ptrdiff_t(entity_record.size());
        // The sum is 8 + 12 + 1 + 4 + 4 + 4 + 1 = 34 bytes off the end of the record. It holds
        // only while those lists are empty and the optional records absent, as they are for the
        // bare entity from make_world.
        bytes.erase(record_end - (8 + 3 * 4 + 1 + 4 + 4 + 4 + 1), record_end);
        entity_found = true;
        // The erase invalidates the iterators into bytes, so the loop stops here and later steps
        // search afresh.
        break;
    }
    ASSERT_TRUE(entity_found);
    // Nor the incident's two item slot values, which end its record.
    {
        const std::vector<uint8_t> incident_record =
            record_bytes([](compressed_filest &f) { world.incidents[0]->write_file(f); });
        const auto incident_at = std::search(bytes.begin(), bytes.end(), incident_record.begin(), incident_record.end());
        ASSERT_NE(incident_at, bytes.end());
        const auto record_end = incident_at + std::ptrdiff_t(incident_record.size());
        bytes.erase(record_end - 2 * 4, record_end);
    }

    // The file of the version before: the same bytes without the chunk fill
    // positions and populations before the history, and without the world
    // tables and generation record after it.
    const std::vector<uint8_t> populations = record_bytes([](compressed_filest &f) {
        f.write_int32(0);
        f.write_int16(0);
        f.write_int32(0);
        f.write_int16(0);
        f.write_int32(0);  // no populations
    });
    ASSERT_EQ(populations.size(), 16u);
    const std::vector<uint8_t> history = record_bytes([](compressed_filest &f) { world.history.write_file(f); });
    const std::vector<uint8_t> tables = record_bytes([](compressed_filest &f) {
        write_world_int_lists(world.world_lists, f);
        write_named_list_records(world.world_lists.named_records, f);
        write_id_list_records(world.world_lists.id_list_records, f);
        world.world_gen_params.write_file(f);
        f.write_int32(version);
        f.write_string("53.14");
    });
    // The three pieces are joined and searched for as one run. Sixteen zero bytes could occur in
    // many places, but followed by the history and the tables they mark the right spot.
    std::vector<uint8_t> run = populations;
    run.insert(run.end(), history.begin(), history.end());
    run.insert(run.end(), tables.begin(), tables.end());
    const auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
    ASSERT_NE(at, bytes.end());
    // The older history ended before the family records' count.
    const std::ptrdiff_t start = at - bytes.begin();
    const std::ptrdiff_t old_history = std::ptrdiff_t(history.size()) - 4;
    const std::ptrdiff_t pops = std::ptrdiff_t(populations.size());
    // The cuts go from back to front so the start offset stays good. With a history of 100 bytes,
    // old_history is 96: this removes the four bytes from start + 112, which are the end of the
    // history.
    bytes.erase(bytes.begin() + start + pops + old_history, bytes.begin() + start + pops + old_history + 4);
    // The tables have now moved up by 4 and begin at start + pops + old_history, hence the - 4 on
    // the run's end. The iterator returned points just past the shortened history.
    const auto tables_at = bytes.erase(bytes.begin() + start + pops + old_history,
                                       bytes.begin() + start + std::ptrdiff_t(run.size()) - 4);
    // Stepping back over the shortened history and the populations reaches start, so this removes
    // the 16 population bytes and leaves the history in place.
    bytes.erase(tables_at - (old_history + pops), tables_at - old_history);
    const int32_t old_version = WORLD_FILE_TABLES_VERSION - 1;
    // The version is the first four bytes of the file. One below the tables version makes the
    // reader skip the parts just cut out; with the current version it would look for them and
    // misread what follows.
    std::memcpy(bytes.data(), &old_version, 4);
    {
        std::FILE *out = std::fopen(file_at("old.dat").c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }

    game.reset_game_state(0);
    // A marker the read must leave alone. If the reader took a generation record from the old
    // file, this text would be replaced.
    world.worldgen.version_text = "kept";
    compressed_filest file;
    int32_t file_version = 0;
    region_headerst read_header;
    raw_characterisationst raw;
    ASSERT_TRUE(read_world_file_head(file, file_at("old.dat"), file_version, read_header, raw, error)) << error;
    EXPECT_EQ(file_version, old_version);
    ASSERT_TRUE(read_world_file_body(file, file_version, error)) << error;
    EXPECT_EQ(world.world_data->name.firstname, "Hollowmere");
    EXPECT_EQ(world.incidents.size(), 1u);
    EXPECT_EQ(year, 17);
    EXPECT_EQ(world.worldgen.version_text, "kept") << "an older file carries no generation record";

    // The current file brings the generation record back.
    game.reset_game_state(0);
    compressed_filest again;
    ASSERT_TRUE(read_world_file_head(again, file_at("new.dat"), file_version, read_header, raw, error)) << error;
    ASSERT_TRUE(read_world_file_body(again, file_version, error)) << error;
    EXPECT_EQ(world.worldgen.version_text, "53.14");
    EXPECT_EQ(world.world_gen_params.title, "Hollow");
}

TEST_F(world_file, MissingOrCutShortFilesAreRefusedWithAReason)
{
    compressed_filest file;
    int32_t file_version = 0;
    region_headerst header;
    raw_characterisationst raw;
    std::string error;
    EXPECT_FALSE(read_world_file_head(file, file_at("none.dat"), file_version, header, raw, error));
    EXPECT_NE(error.find("could not open"), std::string::npos);

    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    make_world();
    region_headerst written;
    fill_world_file_header(written, "region1", "");
    ASSERT_TRUE(write_world_file(file_at("whole.dat"), written, error)) << error;
    std::vector<uint8_t> bytes = read_whole_file(file_at("whole.dat"));
    // Three bytes off the end leave one of the four bytes of year. The head is whole and still
    // reads, so the failure has to come from the body, at the very last value.
    bytes.resize(bytes.size() - 3);
    write_whole_file(file_at("cut.dat"), bytes);
    game.reset_game_state(0);
    ASSERT_TRUE(read_world_file_head(file, file_at("cut.dat"), file_version, header, raw, error)) << error;
    EXPECT_FALSE(read_world_file_body(file, file_version, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(world_file, ExportLeavesTheFileInTheWorldsFolderOrThatFolderUntouched)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    make_world();
    std::string error;
    ASSERT_TRUE(export_world("region2", "", error)) << error;
    const std::filesystem::path kept = roots.pref() / "save/region2/world.dat";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_FALSE(std::filesystem::exists(roots.pref() / "save/current/world.dat")) << "the working folder is emptied";
    const std::vector<uint8_t> before = read_whole_file(kept.string());

    // A working file that cannot be opened fails before anything is copied.
    std::filesystem::create_directories(roots.pref() / "save/current/world.dat");
    // The world now differs from the one already exported, so if any of it reached the kept file
    // the byte comparison would show it.
    world.world_data->name.firstname = "Other";
    EXPECT_FALSE(export_world("region2", "", error));
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the export error text.
    EXPECT_EQ(error.rfind(REGION_EXPORT_ERROR, 0), 0u) << error;
    EXPECT_EQ(read_whole_file(kept.string()), before);
}

// Without units every stage, the offload too, takes one call; the staged
// file is the one-call writer's file, with the time of year as its last
// plain bytes.
TEST_F(world_file, TheExportRunsOneStagePerCallAndEndsWithTheTimeOfYear)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    make_world();
    world_export_stagest progress;
    progress.folder = "region5";
    std::vector<std::string> labels;
    std::string error;
    // Each call must move the stage on by exactly one. The ASSERT on that also keeps the loop from
    // running forever if a stage fails to advance.
    while (progress.stage < EXPORT_STAGE_DONE) {
        const int32_t before = progress.stage;
        // The label is taken before the stage runs, so labels[i] is the text shown for stage i.
        labels.push_back(world_export_stage_label(progress));
        ASSERT_TRUE(run_world_export_stage(progress, error)) << error;
        ASSERT_EQ(progress.stage, before + 1) << labels.back();
    }
    ASSERT_EQ(labels.size(), size_t(EXPORT_STAGE_DONE));
    EXPECT_EQ(labels[0], "Initializing...");
    EXPECT_EQ(labels[2], "Offloading units... ");
    EXPECT_EQ(labels[12], "Saving map data...");
    EXPECT_EQ(labels[37], "Closing file...");
    EXPECT_EQ(labels[38], "Synchronizing folders...");
    EXPECT_TRUE(run_world_export_stage(progress, error));
    EXPECT_EQ(progress.stage, EXPORT_STAGE_DONE) << "a finished export does nothing more";

    const std::vector<uint8_t> staged = read_whole_file((roots.pref() / "save/region5/world.dat").string());
    // The world is unchanged since the export, so a header built now for the same folder and title
    // must give the same file from the one-call writer.
    region_headerst header;
    fill_world_file_header(header, "region5", "");
    ASSERT_TRUE(write_world_file(file_at("whole.dat"), header, error)) << error;
    EXPECT_EQ(staged, read_whole_file(file_at("whole.dat")));
    ASSERT_GT(staged.size(), 13u);
    const std::vector<uint8_t> tail(staged.end() - 13, staged.end());
    // Season 2 in one byte, then 40, 1234 and 17 in four bytes each, low byte first; 1234 is
    // 0x04d2.
    const std::vector<uint8_t> time_of_year = {2, 40, 0, 0, 0, 0xd2, 0x04, 0, 0, 17, 0, 0, 0};
    EXPECT_EQ(tail, time_of_year);
    int32_t flag = -1;
    // Bytes 4 to 7, after the version, hold the flag as a whole four-byte number; 0 marks a plain
    // file.
    std::memcpy(&flag, staged.data() + 4, sizeof flag);
    EXPECT_EQ(flag, 0);
}

TEST_F(world_file, TheTitlesWorldListShowsAnExportedWorld)
{
    const int32_t saved_version = version;
    version = CURRENT_SAVE_VERSION;
    make_world();
    std::string error;
    ASSERT_TRUE(export_world("region4", "", error)) << error;
    // The scratch save folder holds only the world exported above, so exactly one header is
    // expected in the list.
    std::vector<std::unique_ptr<region_headerst>> worlds;
    list_world_headers(worlds);
    version = saved_version;
    ASSERT_EQ(worlds.size(), 1u);
    EXPECT_EQ(worlds[0]->folder_name, "region4");
    EXPECT_EQ(worlds[0]->world_name_record.firstname, "Hollowmere");
}

} // namespace

namespace {

// The adoption screen on a world exported into save/region1.
struct world_adoption : world_file {
    scratch_working_folder cwd;
    // Taken by the member initialiser, before the constructor body empties the chain, so the tests
    // start with no screens and the earlier chain can be put back.
    viewscreenst *saved_bottom = gview.view.child;
    const int32_t saved_type = gametype, saved_mode = gamemode;

    world_adoption()
    {
        init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        gview.view.child = nullptr;
    }
    ~world_adoption() override
    {
        // The screens left by the test are deleted while they are still the chain. Done after the
        // next line, this would delete the screens that were there before the test. The base
        // destructor resets the game afterwards.
        clear_screens();
        gview.view.child = saved_bottom;
        gametype = saved_type;
        gamemode = saved_mode;
    }
    static void clear_screens()
    {
        // Works from the top down. Each screen is unlinked before it is deleted, so the chain
        // never holds a pointer to a deleted screen, and the loop ends when nothing is left under
        // the view.
        while (gview.view.child) {
            viewscreenst *top = get_top_screen();
            unlink_viewscreen(top);
            delete top;
        }
    }
    static viewscreen_adopt_regionst *adopt(const std::string &folder)
    {
        // The folder name goes in before the screen is created, since create takes no argument and
        // the world it clears is the running one.
        world.current_save.save_folder_name = folder;
        return viewscreen_adopt_regionst::create();
    }
    static void run(viewscreen_adopt_regionst *screen)
    {
        // The limit of 100 turns a screen that never finishes into a failed check on its state
        // instead of a hang. The two texture requests are cleared before each call, so one raised
        // by an earlier call is not still standing in the next.
        for (int guard = 0; screen->state == VIEWSCREEN_RUNNING && guard < 100; ++guard) {
            gps.texture_release_requested = false;
            gps.texture_reset_requested = false;
            screen->logic();
        }
    }
};

TEST_F(world_adoption, AnExportedWorldIsReadBackAndTheGameTypeChoiceOpens)
{
    make_world();
    // The unit counter goes into the header as 29 and comes back as 30. The job counter is not
    // stored, so its 4 comes back as 0.
    next_unit_global_id = 30;
    next_job_global_id = 4;
    std::string error;
    ASSERT_TRUE(export_world("region1", "", error)) << error;

    viewscreen_adopt_regionst *screen = adopt("region1");
    EXPECT_FALSE(world.world_data) << "the running world is cleared first";
    run(screen);
    EXPECT_EQ(screen->stage, ADOPT_STAGE_HAND_OVER) << screen->failure;
    EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
    ASSERT_TRUE(world.world_data);
    EXPECT_EQ(world.world_data->name.firstname, "Hollowmere");
    EXPECT_EQ(world.items.all_items.size(), 2u);
    EXPECT_EQ(year, 17);
    EXPECT_EQ(next_unit_global_id, 30) << "the header's last id plus 1";
    EXPECT_EQ(next_job_global_id, 0);
    EXPECT_EQ(world.identity.kind, WORLD_FILE_EXPORTED_WORLD);
    reset_next_global_ids();
}

// The screen writes the folder over several frames and then leaves the
// game type choice (the world kept) or a title that clears the world as the
// only screen; a file that cannot be opened ends it with the folder as it was.
TEST_F(world_adoption, TheExportScreenHandsOverToTheGameTypeChoiceOrTheTitle)
{
    const std::filesystem::path file = roots.pref() / "save/region3/world.dat";
    for (bool follow_up : {true, false}) {
        SCOPED_TRACE(follow_up ? "follow-up" : "back to the title");
        make_world();
        viewscreen_export_regionst *screen = create_export_screen("region3", "", follow_up);
        ASSERT_EQ(get_top_screen(), screen);
        int frames = 0;
        // The frame that runs the last stage also does the handing over, which is why the count
        // equals the number of stages with none to spare.
        for (; screen->state == VIEWSCREEN_RUNNING && frames < 100; ++frames) screen->logic();
        EXPECT_EQ(frames, EXPORT_STAGE_DONE) << "one stage a frame";
        EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE_ABOVE_BOTTOM);
        EXPECT_TRUE(std::filesystem::exists(file));
        // The screen at the bottom of the chain is what remains once everything above it is
        // removed, so its type tells where the player lands.
        viewscreenst *bottom = gview.view.child;
        if (follow_up) {
            EXPECT_NE(dynamic_cast<viewscreen_choose_game_typest *>(bottom), nullptr);
            EXPECT_TRUE(world.world_data) << "the game that follows plays this world";
        } else {
            auto *title = dynamic_cast<viewscreen_titlest *>(bottom);
            ASSERT_NE(title, nullptr);
            EXPECT_TRUE(title->clean_pending);
            EXPECT_EQ(gamemode, GAMEMODE_NONE);
        }
        clear_screens();
        // make_world needs a cleared world on the next pass, and the follow-up choice keeps the
        // exported one in place.
        game.reset_game_state(0);
    }

    const std::vector<uint8_t> before = read_whole_file(file.string());
    make_world();
    // The name differs from the one in the exported file, so a partial or complete overwrite would
    // change the bytes compared at the end.
    world.world_data->name.firstname = "Other";
    std::filesystem::create_directories(roots.pref() / "save/current/world.dat");
    // The follow-up is asked for, yet the state checked below is a plain removal: a failed export
    // does not hand over.
    viewscreen_export_regionst *screen = create_export_screen("region3", "", true);
    for (int frames = 0; screen->state == VIEWSCREEN_RUNNING && frames < 100; ++frames) screen->logic();
    EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
    EXPECT_EQ(screen->progress.stage, WORLD_FILE_OPEN_STAGE) << "it ends where it failed";
    EXPECT_EQ(read_whole_file(file.string()), before);
}

// "Save world and return to title menu": retiring sets the ending the
// contents are filed by, and the folder choice stops play and exports the
// world into the new folder; in an adventure the game cleaner runs first.
TEST_F(world_adoption, TheMenusSaveWorldItemExportsIntoTheChosenFolder)
{
    scoped_screen grid(80, 40);
    enabler.mouse_in_window = true;
    for (const int32_t mode : {int32_t(GAMEMODE_KEEPSTEAD), int32_t(GAMEMODE_ADVENTURE)}) {
        SCOPED_TRACE(mode);
        make_world();
        gamemode = mode;
        world.announcements_allowed = 1;
        game_menust menu;
        menu.open = true;
        menu.item_ids = {6};
        ui_key_set keys;
        enabler.mouse_left_click = true;
        // The first click lands on the only item's row and merely opens its prompt; nothing has
        // been retired yet.
        menu.feed(keys, 40, menu.item_row(0, 40), 0, 79);
        ASSERT_EQ(menu.prompt_item, 6);
        // The click is raised anew, as each feed call here stands for one click of its own.
        enabler.mouse_left_click = true;
        // On the 80 by 40 grid this is column 15, row 23: left of the centre column 40 and three
        // rows below the middle row 20. The click answers the prompt, and the ending is set then.
        menu.feed(keys, 40 - 25, 40 / 2 + 3, 0, 79);
        EXPECT_EQ(plotinfo.section_values.end_kind, KEEPSTEAD_END_RETIRED);
        EXPECT_EQ(menu.mode, 1);

        // The mode is set directly, so the folder choice is tested without feeding further clicks.
        // Each kind of play has its own mode value.
        menu.mode = mode == GAMEMODE_KEEPSTEAD ? GAME_MENU_SAVE_WORLD_FOLDER : GAME_MENU_SAVE_WORLD_FOLDER_ADVENTURE;
        menu.start_folder_action(GAME_MENU_ITEM_NEW_FOLDER, -1);
        EXPECT_TRUE(menu.play_ended);
        EXPECT_EQ(world.announcements_allowed, 0);
        viewscreenst *top = get_top_screen();
        if (mode == GAMEMODE_ADVENTURE) {
            ASSERT_NE(dynamic_cast<viewscreen_game_cleanerst *>(top), nullptr) << "the cleaner goes first";
            // The cleaner lies above the export screen. It is taken off without being run, which
            // brings the export screen to the top for the checks below.
            unlink_viewscreen(top);
            delete top;
            top = get_top_screen();
        }
        auto *screen = dynamic_cast<viewscreen_export_regionst *>(top);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->progress.folder, "region1");
        EXPECT_FALSE(screen->follow_up);
        for (int frames = 0; screen->state == VIEWSCREEN_RUNNING && frames < 100; ++frames) screen->logic();
        EXPECT_TRUE(std::filesystem::exists(roots.pref() / "save/region1/world.dat"));
        EXPECT_NE(dynamic_cast<viewscreen_titlest *>(gview.view.child), nullptr);
        clear_screens();
        // With the folder gone, the second pass is again given region1 as its new folder, as the
        // check on progress.folder expects.
        std::filesystem::remove_all(roots.pref() / "save/region1");
        // Set back to playing so that the retired ending in the next pass has to come from that
        // pass's own click.
        plotinfo.section_values.end_kind = KEEPSTEAD_END_PLAYING;
        game.reset_game_state(0);
    }
    enabler.mouse_in_window = false;
}

TEST_F(world_adoption, AMissingOrDamagedWorldFileEndsAtTheTitleWithTheWorldCleared)
{
    make_world();
    std::string error;
    ASSERT_TRUE(export_world("region1", "", error)) << error;
    const std::filesystem::path file = roots.pref() / "save/region1/world.dat";
    // The whole file is kept in memory because the first pass deletes it, and the second builds
    // its damaged copy from these bytes.
    const std::vector<uint8_t> good = read_whole_file(file.string());
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing);
        if (missing) std::filesystem::remove(file);
        else write_whole_file(file.string(), std::vector<uint8_t>(good.begin(), good.end() - 5));
        viewscreen_adopt_regionst *screen = adopt("region1");
        run(screen);
        EXPECT_EQ(screen->state, VIEWSCREEN_REMOVE);
        EXPECT_NE(screen->failure.find(missing ? "world.dat is missing" : "Game load has aborted"), std::string::npos)
            << screen->failure;
        EXPECT_EQ(gametype, GAMETYPE_NONE);
        // Comes after the checks on the screen's state and failure text, as it deletes the screens
        // in the chain.
        clear_screens();
        game.reset_game_state(0);
    }
}

} // namespace
