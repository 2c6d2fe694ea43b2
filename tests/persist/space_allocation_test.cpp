// The space allocation section: what an empty world writes, and how the
// reader creates, sorts and looks up what the groups name.
#include <gtest/gtest.h>

#include <vector>

#include "core/compressed_file.h"
#include "core/support/services_fixtures.h"
#include "keepstead/game.h"
#include "keepstead/report.h"
#include "objects/machine.h"
#include "persist/save/space_allocation.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int32_t CURRENT = 3547;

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

    bool read(const std::vector<int32_t> &words, int32_t version = CURRENT)
    {
        {
            compressed_filest f;
            EXPECT_TRUE(f.open(dir.file("s.dat"), false));
            f.compressed = false;
            for (int32_t w : words) f.write_int32(w);
            f.write_int32(0x5EED);
            EXPECT_TRUE(f.close());
        }
        compressed_filest f;
        EXPECT_TRUE(f.open(dir.file("s.dat"), true));
        f.compressed = false;
        read_space_allocation(f, version);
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
    EXPECT_EQ(read_whole_file(dir.file("empty.dat")), std::vector<uint8_t>(276, 0));
    EXPECT_TRUE(read(section({})));
}

TEST_F(space_allocation, UnitsEndSortedWhileTheLoadOrderKeepsTheFile)
{
    ASSERT_TRUE(read(section({{6, {3, 7, 3, 5}}})));
    EXPECT_EQ(ids_of(world.units_all), (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(ids_of(world.units_saved), (std::vector<int32_t>{7, 3, 5}));

    game.reset_game_state(0);
    ASSERT_TRUE(read(section({{6, {2, 4, 4}}})));
    EXPECT_EQ(ids_of(world.units_all), (std::vector<int32_t>{4}));
    EXPECT_EQ(ids_of(world.units_saved), (std::vector<int32_t>{4, 4})) << "both bodies are still read";
}

TEST_F(space_allocation, AnActiveUnitThatIsNotAmongTheUnitsIsLoggedOnce)
{
    ASSERT_TRUE(read(section({{6, {2, 1, 2}}, {7, {2, 2, 9}}})));
    EXPECT_EQ(ids_of(world.units_active), std::vector<int32_t>{2});
    const std::string text = log();
    EXPECT_NE(text.find("NULL play unit on load: id #9"), std::string::npos);
    EXPECT_EQ(text.find("NULL play unit"), text.rfind("NULL play unit"));
}

TEST_F(space_allocation, DisplayedAnnouncementsWithAMissingReportKeepTheRest)
{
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
    for (const row &r : {row{"negative unit count", section({{6, {-1}}})},
                         row{"absurd vermin count", section({{18, {2000000000}}})},
                         row{"unknown machine kind", section({{15, {1, 4, 9}}})},
                         row{"an item the program cannot make yet", section({{8, {1, 10, 0}}})}}) {
        SCOPED_TRACE(r.name);
        game.reset_game_state(0);
        EXPECT_FALSE(read(r.words));
    }
    game.reset_game_state(0);
    ASSERT_TRUE(read(section({{15, {1, 4, 0}}})));
    ASSERT_EQ(world.machines_saved.size(), 1u);
    EXPECT_EQ(world.machines_saved[0]->id, 4);
}
