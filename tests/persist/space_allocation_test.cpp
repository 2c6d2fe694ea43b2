// The space allocation section: what an empty world writes, and how the
// reader creates, sorts and looks up what the groups name.
#include <gtest/gtest.h>

#include <vector>

#include "core/compressed_file.h"
#include "core/support/services_fixtures.h"
#include "keepstead/game.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "history/incident.h"
#include "history/occupation.h"
#include "history/site_population.h"
#include "keepstead/military_records.h"
#include "objects/artifact_record.h"
#include "world/map_event_lists.h"
#include "persist/save/space_allocation.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The version that read() uses when a test names none; the test of the older layout passes 2061
// instead.
constexpr int32_t CURRENT = 3547;

// The reader fills the global world and writes to errorlog.txt in the working folder. Resetting
// the game before and after each test, and giving each its own folder, keeps one test's records
// and log lines out of the next.
struct space_allocation : testing::Test {
    scratch_working_folder cwd;
    scratch_folder dir;

    space_allocation() { game.reset_game_state(0); }
    ~space_allocation() override { game.reset_game_state(0); }

    // A section of 69 groups: every count 0 but those given, each with its
    // entries.
    static std::vector<int32_t> section(std::vector<std::pair<int, std::vector<int32_t>>> groups,
                                        int32_t group_count = SPACE_ALLOCATION_GROUPS)
    {
        std::vector<int32_t> words;
        // Groups are numbered from 1 and written in that order, whatever order the caller gives. A
        // given group must bring its own count as its first word, since only groups left out get a
        // 0: {6, {3, 7, 3, 5}} becomes five zeros, the count 3, three ids and 63 zeros.
        for (int g = 1; g <= group_count; ++g) {
            bool given = false;
            for (const auto &[number, entries] : groups)
                if (number == g) {
                    words.insert(words.end(), entries.begin(), entries.end());
                    given = true;
                }
            if (!given) words.push_back(0);
        }
        return words;
    }

    // Writes the words to a file, reads them back through the real reader and answers whether the
    // file was accepted. Accepted files must also leave the reader exactly at the end of the
    // section.
    bool read(const std::vector<int32_t> &words, int32_t version = CURRENT)
    {
        {
            compressed_filest f;
            EXPECT_TRUE(f.open(dir.file("s.dat"), false));
            // Compression is off on both sides, so the words lie in the file as plain integers and
            // the reader must be set the same way.
            f.compressed = false;
            for (int32_t w : words) f.write_int32(w);
            // A marker behind the section: if the reader stops early or runs on, the next integer
            // read is not this one.
            f.write_int32(0x5EED);
            EXPECT_TRUE(f.close());
        }
        compressed_filest f;
        EXPECT_TRUE(f.open(dir.file("s.dat"), true));
        f.compressed = false;
        read_space_allocation(f, version);
        // After a refusal the position in the file means nothing, so the marker is checked only
        // for files that were accepted.
        if (f.failed()) return false;
        int32_t sentinel = 0;
        EXPECT_TRUE(f.read_int32(sentinel));
        EXPECT_EQ(sentinel, 0x5EED) << "the reader took more or less than the section holds";
        return true;
    }

    std::string log() const { return read_text_file(cwd.file("errorlog.txt")); }
};

std::vector<int32_t> ids_of(const std::vector<unitst *> &units)
{
    std::vector<int32_t> ids;
    for (const unitst *u : units) ids.push_back(u->id);
    return ids;
}

} // namespace

TEST_F(space_allocation, AnEmptyWorldWritesSixtyNineZeroCounts)
{
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("empty.dat"), false));
        f.compressed = false;
        write_space_allocation(f);
        ASSERT_TRUE(f.close());
    }
    // 69 counts of four bytes each make 276 bytes.
    EXPECT_EQ(read_whole_file(dir.file("empty.dat")), std::vector<uint8_t>(276, 0));
    EXPECT_TRUE(read(section({})));
}

TEST_F(space_allocation, UnitsEndSortedWhileTheLoadOrderKeepsTheFile)
{
    // The leading 3 is the count, followed by the ids 7, 3 and 5. units_all is sorted for lookups,
    // while units_saved keeps the file's order.
    ASSERT_TRUE(read(section({{6, {3, 7, 3, 5}}})));
    EXPECT_EQ(ids_of(world.units_all), (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(ids_of(world.units_saved), (std::vector<int32_t>{7, 3, 5}));

    game.reset_game_state(0);
    // Id 4 is named twice: units_all takes it once, but units_saved has an entry for each mention,
    // so the two lists differ in length.
    ASSERT_TRUE(read(section({{6, {2, 4, 4}}})));
    EXPECT_EQ(ids_of(world.units_all), (std::vector<int32_t>{4}));
    EXPECT_EQ(ids_of(world.units_saved), (std::vector<int32_t>{4, 4})) << "both bodies are still read";
}

TEST_F(space_allocation, AnActiveUnitThatIsNotAmongTheUnitsIsLoggedOnce)
{
    // Group 6 makes units 1 and 2, and group 7 names 2 and 9 as active. Id 9 matches none, so it
    // is logged and left out, and the read still succeeds.
    ASSERT_TRUE(read(section({{6, {2, 1, 2}}, {7, {2, 2, 9}}})));
    EXPECT_EQ(ids_of(world.units_active), std::vector<int32_t>{2});
    const std::string text = log();
    EXPECT_NE(text.find("NULL play unit on load: id #9"), std::string::npos);
    // The first and the last match are at the same place, so the message stands in the log once.
    EXPECT_EQ(text.find("NULL play unit"), text.rfind("NULL play unit"));
}

TEST_F(space_allocation, DisplayedAnnouncementsWithAMissingReportKeepTheRest)
{
    // Group 26 makes reports 5 and 7, and group 27 asks for 5, 6 and 7. The missing 6 must neither
    // stop the read nor leave a null entry between the others.
    ASSERT_TRUE(read(section({{26, {2, 5, 7}}, {27, {3, 5, 6, 7}}})));
    ASSERT_EQ(world.reports.announcements.size(), 2u);
    EXPECT_EQ(world.reports.announcements[0]->id, 5);
    EXPECT_EQ(world.reports.announcements[1]->id, 7);
    EXPECT_NE(log().find("NULL displayed announcement"), std::string::npos);
}

TEST_F(space_allocation, AFileBefore2062HasNoGroupsThirtyOneAndThirtyTwo)
{
    // 67 groups; the word after group 30 is group 33's count (map event list 5).
    std::vector<int32_t> words = section({{34, {2}}}, SPACE_ALLOCATION_GROUPS);
    // Each group before 34 is a single word here, so entries 30 and 31 are groups 31 and 32. A
    // reader that ignored the version would take two later groups for them and run past the
    // section's end.
    words.erase(words.begin() + 30, words.begin() + 32);
    ASSERT_TRUE(read(words, 2061));
    EXPECT_EQ(world.engravings.size(), 2u);
}

TEST_F(space_allocation, CountsAndKindsTheProgramCannotHoldRefuseTheFile)
{
    struct row {
        const char *name;
        std::vector<int32_t> words;
    };
    // For machines, flow guides, items and buildings the words are a count, an id and a kind, so
    // {1, 4, 9} is one record with id 4 and kind 9. A repeated incident id refuses the file,
    // whereas a repeated unit id is accepted.
    for (const row &r : {row{"negative unit count", section({{6, {-1}}})},
                         row{"absurd vermin count", section({{18, {2000000000}}})},
                         row{"unknown machine kind", section({{15, {1, 4, 9}}})},
                         row{"unknown flow guide kind", section({{16, {1, 4, 9}}})},
                         row{"unknown item kind", section({{8, {1, 10, 93}}})},
                         row{"negative item kind", section({{8, {1, 10, -1}}})},
                         row{"unknown building kind", section({{13, {1, 4, 55}}})},
                         row{"repeated incident id", section({{53, {2, 4, 4}}})}}) {
        SCOPED_TRACE(r.name);
        // A refused read may stop partway, so each row starts from an empty world.
        game.reset_game_state(0);
        EXPECT_FALSE(read(r.words));
    }
    game.reset_game_state(0);
    // The same machine with kind 0 is accepted, which shows that the kind and not the layout made
    // the earlier row fail.
    ASSERT_TRUE(read(section({{15, {1, 4, 0}}})));
    ASSERT_EQ(world.machines_saved.size(), 1u);
    EXPECT_EQ(world.machines_saved[0]->id, 4);
}

TEST_F(space_allocation, ItemsJobsAndBuildingsAreCreatedWithTheirKindsAndLookedUp)
{
    // Items 8 (kind 0) and 3 (kind 5), in play 3 and the missing 4; jobs 6
    // and -2; buildings 9 (kind 0) and 2 (kind 1), in play 9 and the missing 5.
    ASSERT_TRUE(read(section({{8, {2, 8, 0, 3, 5}},
                              {9, {2, 3, 4}},
                              {10, {2, 6, -2}},
                              {13, {2, 9, 0, 2, 1}},
                              {14, {2, 9, 5}}})));
    ASSERT_EQ(world.items.all_items.size(), 2u);
    // all_items is sorted by id, so item 3 comes first although the file names 8 first.
    EXPECT_EQ(world.items.all_items[0]->id, 3);
    EXPECT_EQ(world.items.all_items[0]->get_type(), 5);
    EXPECT_EQ(world.items.all_items[1]->get_type(), 0);
    ASSERT_EQ(world.items_saved.size(), 2u);
    EXPECT_EQ(world.items_saved[0]->id, 8) << "file order";
    // One value per saved item, each still -1 after this section.
    EXPECT_EQ(world.items_saved_values, (std::vector<int32_t>{-1, -1}));
    ASSERT_EQ(world.items.play_items.size(), 1u);
    EXPECT_EQ(world.items.play_items[0]->id, 3);

    std::vector<int32_t> job_ids;
    // The handler's list starts with a head link that carries no job, so the walk begins at its
    // next.
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) job_ids.push_back(link->item->id);
    EXPECT_EQ(job_ids, (std::vector<int32_t>{6, -2})) << "a negative id is logged, the job still made";

    ASSERT_EQ(world.building_handler.all.size(), 2u);
    EXPECT_EQ(world.building_handler.all[0]->id, 2);
    EXPECT_EQ(world.building_handler.all[0]->get_type(), 1);
    EXPECT_EQ(world.buildings_saved[0]->id, 9);
    ASSERT_EQ(world.building_handler.lists[BUILDING_LIST_IN_PLAY].size(), 1u);
    EXPECT_EQ(world.building_handler.lists[BUILDING_LIST_IN_PLAY][0]->id, 9);

    const std::string text = log();
    for (const char *line : {"NULL play item on load: id #4", "Job loaded into game with job ID <0. Ignoring.",
                             "NULL play building on load: id #5"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(space_allocation, HistoryListsAreMadeWithTheirIdsInBothOrders)
{
    // Group 20 artifacts, 46 schedules, 53 incidents, 66 occupations.
    ASSERT_TRUE(read(section({{20, {1, 5}}, {46, {2, 7, 3}}, {53, {1, 9}}, {66, {1, 2}}})));
    ASSERT_EQ(world.artifacts.size(), 1u);
    EXPECT_EQ(world.artifacts_saved[0]->id, 5);
    ASSERT_EQ(world.schedules.size(), 2u);
    EXPECT_EQ(world.schedules[0]->id, 3);
    EXPECT_EQ(world.schedules_saved[0]->id, 7) << "file order";
    ASSERT_EQ(world.incidents_saved.size(), 1u);
    EXPECT_EQ(world.incidents[0]->id, 9);
    ASSERT_EQ(world.occupations_saved.size(), 1u);
    EXPECT_EQ(world.occupations[0]->id, 2);
}

TEST_F(space_allocation, MapEventListsAreMadeByTheirConstructors)
{
    // Group 38 is map event list 11, 39 list 12, 21 the local populations.
    ASSERT_TRUE(read(section({{38, {3}}, {39, {2}}, {21, {1}}, {29, {1}}})));
    EXPECT_EQ(world.wave_sources.size(), 3u);
    ASSERT_EQ(world.waves.size(), 2u);
    EXPECT_EQ(world.waves[0]->life, 120);
    ASSERT_EQ(world.local_populations.size(), 1u);
    EXPECT_EQ(world.local_populations[0]->count, POPULATION_UNLIMITED);
    EXPECT_EQ(world.glowing_barriers.size(), 1u);
}

TEST_F(space_allocation, ItemsAcrossSeveralReadChunksKeepTheirOrderAndKinds)
{
    // The count comes first, then an id and a kind for each item, 18001 words in all. Ids rise by
    // two and kinds run 0, 1, 2, so a pair lost or shifted between chunks would spoil the last
    // item: id 8999 * 2 = 17998, kind 2.
    std::vector<int32_t> items{9000};
    for (int32_t i = 0; i < 9000; ++i) {
        items.push_back(i * 2);
        items.push_back(i % 3);
    }
    ASSERT_TRUE(read(section({{8, items}})));
    ASSERT_EQ(world.items.all_items.size(), 9000u);
    EXPECT_EQ(world.items.all_items[8999]->id, 17998);
    EXPECT_EQ(world.items.all_items[8999]->get_type(), 8999 % 3);
    EXPECT_EQ(world.items_saved_values.size(), 9000u);
}
