// The general variables section: its fixed layout, the version gates of the
// standing orders, the weather setting and the ids that name nothing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "defs/d_init.h"
#include "world/standing_orders.h"
#include "keepstead/work_switches.h"
#include "objects/item_actual.h"
#include "persist/records/general_variables.h"
#include "units/unit.h"
#include "world/tile_flags.h"
#include "world/fishing_marks.h"
#include "world/world.h"

namespace {

// Saves the general variables section from the live globals, changes the globals or the saved
// bytes, loads it again and checks the result. written() produces the section followed by a
// sentinel, the helpers cut it down to what an older version held, and read_back() loads it under
// a chosen version and checks that the sentinel comes next. The sections are plain bytes, so fixed
// offsets can be used. The globals are shared by the tests, and the fixture restores just the
// settings and two item lists, so a test must undo its other changes where they matter.
constexpr int32_t CURRENT = 3562;
// Byte offset of the 48 standing orders in the section.
constexpr size_t ORDERS_AT = 1 + 4 * 2 + 258 * 4 + 4 + 3 * 4 + 1 + 4 + 1280 * 6 + 256 * 6 + 2 + 2 + 25 + 2 + 4 + 1 +
                             1 + 4 + 4;
// The fishing count and four empty lists of places with no fish.
constexpr size_t FISHING_MARKS_SIZE = 4 + 4 * 4;
// ORDERS_AT comes to 10323, and the orders, the later fields and the 20 bytes of fishing marks
// bring the section to 11455. This holds just while the variable lists are empty.
constexpr size_t EMPTY_SECTION_SIZE = ORDERS_AT + 48 + 2 + 1 + 1 + 5 * 4 + 258 * 4 + 4 + 4 + FISHING_MARKS_SIZE;

struct general_section : testing::Test {
    scratch_folder dir;
    play_settingsst saved_d_init = d_init;
    // Runs even when a failed assertion ends a test early, so changed settings and pointers to a
    // test's items do not reach the next test.
    ~general_section() override
    {
        d_init = saved_d_init;
        world.items.critters.clear();
        world.items.job_watched_items.clear();
    }

    std::vector<uint8_t> written()
    {
        compressed_filest f;
        EXPECT_TRUE(f.open(dir.file("g.dat"), false));
        // Turned off before the first write so that positions in the file equal positions in the
        // section. read_back() must make the same choice.
        f.compressed = false;
        EXPECT_TRUE(general_variables::write_file(f));
        // Marks where the section ends. A reader that takes a wrong number of bytes will not find
        // this value next.
        f.write_int32(0x5EED);
        EXPECT_TRUE(f.close());
        return read_whole_file(dir.file("g.dat"));
    }
    void read_back(const std::vector<uint8_t> &bytes, int32_t version)
    {
        write_whole_file(dir.file("in.dat"), bytes);
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("in.dat"), true));
        f.compressed = false;
        EXPECT_TRUE(general_variables::read_file(f, version));
        int32_t sentinel = 0;
        EXPECT_TRUE(f.read_int32(sentinel));
        EXPECT_EQ(sentinel, 0x5EED) << "the reader took more or less than the file holds";
    }
};

// Drops the fishing marks (written empty) and the sentinel after them.
std::vector<uint8_t> before_fishing_marks(std::vector<uint8_t> bytes)
{
    const int32_t sentinel = 0x5EED;
    // Cuts 24 bytes from the end, the sentinel and the empty marks, so 11459 bytes become 11435
    // before the sentinel goes back on. Marks with entries would be longer and the cut would fall
    // inside them.
    bytes.resize(bytes.size() - 4 - FISHING_MARKS_SIZE);
    const auto *b = reinterpret_cast<const uint8_t *>(&sentinel);
    bytes.insert(bytes.end(), b, b + 4);
    return bytes;
}

// Drops the bytes of the saved orders a file of that version lacks.
std::vector<uint8_t> as_older_file(std::vector<uint8_t> bytes, std::vector<int> missing_orders)
{
    bytes = before_fishing_marks(std::move(bytes));
    // Erases from the highest order down, so the list must be ascending. With {8, 9}, removing 8
    // first would move order 9 into its place, and the next erase would take order 10.
    for (auto it = missing_orders.rbegin(); it != missing_orders.rend(); ++it)
        bytes.erase(bytes.begin() + std::ptrdiff_t(ORDERS_AT + size_t(*it)));
    return bytes;
}

} // namespace

TEST_F(general_section, WeatherListsAreWrittenInFullWhateverTheirCounters)
{
    cur_rain_counter = 0;
    cur_snow_counter = 0;
    itemmade.clear();
    itemmade_subtype.clear();
    itemmade_subcat1.clear();
    itemmade_subcat2.clear();
    itemmade_number.clear();
    // The 4 extra bytes are the sentinel, which gives 11459 in all.
    EXPECT_EQ(written().size(), EMPTY_SECTION_SIZE + 4);
}

TEST_F(general_section, OlderFilesGetTheStatedOrderDefaults)
{
    struct row {
        int32_t version;
        std::vector<int> missing;
        uint8_t forbid_cleaning_after;
    };
    for (const row &r : {row{3543, {8, 9, 42, 43, 44, 45, 46, 47}, 1},
                         row{2042, {8, 9, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}, 2}}) {
        SCOPED_TRACE(r.version);
        // Nonzero before the save and still nonzero at the load, so the zeros expected below must
        // come from the reader's defaults.
        standingorder_ignore_damp_stone = standingorder_ignore_warm_stone = 1;
        standingorder_forbid_trap_cleaning = 1;
        for (uint8_t *order : {&standingorder_petition_resident_monster_hunter, &standingorder_petition_citizenship})
            *order = 0;
        const std::vector<uint8_t> bytes = as_older_file(written(), r.missing);
        standingorder_forbid_trap_cleaning = 2;  // the value before the load
        standingorder_petition_resident_scholar = 0;
        read_back(bytes, r.version);
        EXPECT_EQ(standingorder_ignore_damp_stone, 0);
        EXPECT_EQ(standingorder_ignore_warm_stone, 0);
        for (uint8_t order : {standingorder_petition_resident_monster_hunter, standingorder_petition_resident_performer,
                              standingorder_petition_resident_mercenary, standingorder_petition_resident_scholar,
                              standingorder_petition_resident_sanctuary, standingorder_petition_citizenship})
            EXPECT_EQ(order, 1);
        // The 3543 file still holds this order, so the saved 1 replaces the 2. The 2042 file lacks
        // it, and the 2 set before the load stays.
        EXPECT_EQ(standingorder_forbid_trap_cleaning, r.forbid_cleaning_after);
    }
}

TEST_F(general_section, FishingMarksComeBackAndOlderFilesHaveNone)
{
    fishing_marks().count = 12;
    fishing_marks().square_x = {3};
    fishing_marks().square_y = {4};
    fishing_marks().feature = {-1};
    fishing_marks().layer = {7};
    const std::vector<uint8_t> bytes = written();
    fishing_marks().count = 0;
    fishing_marks().square_x.clear();
    read_back(bytes, CURRENT);
    EXPECT_EQ(fishing_marks().count, 12);
    EXPECT_EQ(fishing_marks().square_x, (std::vector<int16_t>{3}));
    EXPECT_EQ(fishing_marks().layer, (std::vector<int32_t>{7}));

    // A file of 3561 ends before them: the marks start empty.
    fishing_marks().clear();
    const std::vector<uint8_t> older = before_fishing_marks(written());
    // Leftover marks from before the load, which reading a 3561 file must clear rather than keep.
    fishing_marks().count = 5;
    fishing_marks().layer = {1};
    read_back(older, 3561);
    EXPECT_EQ(fishing_marks().count, 0);
    EXPECT_TRUE(fishing_marks().layer.empty());
}

TEST_F(general_section, WeatherOffReadsAnAllZeroGrid)
{
    cur_weather[2][3] = 4;
    const std::vector<uint8_t> bytes = written();
    // The bytes already hold a 4, so the zeros checked below come from this setting and not from
    // the file.
    d_init.play_flags.clear_flag(D_INIT_PLAY_WEATHER);
    read_back(bytes, CURRENT);
    for (const auto &row : cur_weather)
        for (uint8_t v : row) EXPECT_EQ(v, 0);
    d_init.play_flags.set_flag(D_INIT_PLAY_WEATHER);
    cur_weather[2][3] = 4;
    read_back(bytes, CURRENT);
    EXPECT_EQ(cur_weather[2][3], 4);
    // The fixture does not restore the weather grid, so the test clears its own mark.
    cur_weather[2][3] = 0;
}

TEST_F(general_section, IdsThatNameNothingAreDropped)
{
    auto *unit = new unitst();
    unit->id = 5;
    auto *kept = new item_skin_tannedst(false);
    kept->id = 10;
    auto *gone = new item_skin_tannedst(false);
    gone->id = 11;
    world.units_all = {unit};
    world.items.all_items = {kept, gone};
    jobvalue_setter[3] = unit;
    world.items.critters = {kept, gone};
    world.items.job_watched_items = {gone};
    const std::vector<uint8_t> bytes = written();

    // With unit 5 and item 11 gone from the world, their saved ids find nothing on loading, while
    // item 10 still resolves.
    world.units_all.clear();
    world.items.all_items = {kept};
    read_back(bytes, CURRENT);
    EXPECT_EQ(jobvalue_setter[3], nullptr);
    EXPECT_EQ(world.items.critters, std::vector<itemst *>{kept});
    EXPECT_TRUE(world.items.job_watched_items.empty());

    // Emptied before the deletes so the world's item list keeps no pointer to a deleted item. The
    // critters list still names one until the fixture's destructor clears it.
    world.items.all_items.clear();
    delete unit;
    delete kept;
    delete gone;
}
