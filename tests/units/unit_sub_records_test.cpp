// A unit's smaller records on disk and the operations beside them.

#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/record_bytes.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"

namespace {

// Two records are round-tripped through files here, and two in-memory histories are checked for
// how they file new entries. The record tests first look at the raw bytes, which pins the layout
// itself, then read the same record into a fresh object. Both steps are needed: a reader and
// writer that share the same wrong order would still agree with each other, and only the byte
// check would show it.
TEST(UnitSubRecords, SyndromeEffectStatesGoLastFirstAndComeBackToTheirSlots)
{
    scratch_folder dir;
    const std::string path = dir.file("syndrome.dat");
    unit_syndromest syndrome;
    syndrome.syndrome_id = 4;
    syndrome.delivering_wound_ids = {9};
    syndrome.earlier_exposures = 2;
    syndrome.extra_values = {5};
    // Strength and part index are both the slot number plus one, so a state that lands in the
    // wrong slot is seen at once.
    for (int32_t strength : {1, 2, 3}) {
        syndrome.effect_states.emplace_back();
        syndrome.effect_states.back().strength = strength;
        syndrome.effect_states.back().part_indices = {int16_t(strength)};
    }
    const std::vector<uint8_t> bytes = written_bytes(path, [&](compressed_filest &f) { syndrome.write_file(f); });
    // Four words, the wound list (one id), the wound and the short, the
    // count: the first state written is the third.
    EXPECT_EQ(int32_le_at(bytes, 16 + 8 + 4 + 2 + 4), 3);

    write_with_sentinel(path, [&](compressed_filest &f) { syndrome.write_file(f); });
    unit_syndromest back;
    ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f); }));
    ASSERT_EQ(back.effect_states.size(), 3u);
    // The file holds strengths 3, 2, 1, so slot i gets i + 1 back only if the reader fills the
    // slots from the last to the first.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.effect_states[size_t(i)].strength, i + 1);
        EXPECT_EQ(back.effect_states[size_t(i)].part_indices, std::vector<int16_t>{int16_t(i + 1)});
    }
    EXPECT_EQ(back.syndrome_id, 4);
    EXPECT_EQ(back.earlier_exposures, 2);
    EXPECT_EQ(back.extra_values, std::vector<int32_t>{5});
}

TEST(UnitSubRecords, LearningAPowerKeepsTheListsSortedAndParallel)
{
    unit_interaction_setst powers;
    powers.counter = 7;
    powers.add(20);
    powers.add(30);
    powers.counter = 9;
    // An id already held gets no second entry, only a new stamp from the counter: added_at goes
    // from 7, 7 to 9, 7.
    powers.add(20);
    EXPECT_EQ(powers.ids, (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(powers.added_at, (std::vector<int32_t>{9, 7}));
    // Index 0 is id 20. The 4 shows that putting 5 in front moves the values along with the ids:
    // 4, 0 becomes 0, 4, 0.
    powers.values[0] = 4;
    powers.add(5);
    EXPECT_EQ(powers.ids, (std::vector<int32_t>{5, 20, 30}));
    EXPECT_EQ(powers.added_at, (std::vector<int32_t>{9, 9, 7}));
    EXPECT_EQ(powers.values, (std::vector<int32_t>{0, 4, 0}));
}

TEST(UnitSubRecords, DrinksAndMealsGoToTheirOwnGroups)
{
    consumption_memoryst history;
    history.note(73, -1, 6, -1, 250, 100);
    history.note(72, 2, 40, 3, 250, 200);
    EXPECT_EQ(history.drunk.item_types, std::vector<int16_t>{73});
    EXPECT_EQ(history.eaten.item_types, std::vector<int16_t>{72});
    EXPECT_EQ(history.eaten.ticks, std::vector<int32_t>{200});
}

}  // namespace

namespace {

TEST(UnitSubRecords, ASiteOccupationStoresItsPairsInterleavedAndRefusesTooMany)
{
    scratch_folder dir;
    const std::string path = dir.file("occupation.dat");
    unit_site_occupationst occupation;
    occupation.count = 2;
    // The first index picks the list and the second the entry, so the pairs are (1, 2) and (3, 4).
    // Interleaved they are stored as 1, 2, 3, 4; one whole list after the other would give 1, 3,
    // 2, 4.
    occupation.lists[0][0] = 1, occupation.lists[1][0] = 2, occupation.lists[0][1] = 3, occupation.lists[1][1] = 4;
    std::vector<uint8_t> bytes = written_bytes(path, [&](compressed_filest &f) { occupation.write_file(f); });
    // Two ids, the kind, three values, the count, the short, the value: then
    // the pairs, one entry of each list at a time, and the last value.
    const size_t pairs_at = 4 + 4 + 2 + 12 + 2 + 2 + 4;
    // The pairs start at byte 30, so the record is 30 + 16 + 4 = 50 bytes: only the two used
    // entries are stored, not all 20.
    ASSERT_EQ(bytes.size(), pairs_at + 16 + 4);
    EXPECT_EQ(int32_le_at(bytes, pairs_at + 4), 2);
    EXPECT_EQ(int32_le_at(bytes, pairs_at + 8), 3);

    write_with_sentinel(path, [&](compressed_filest &f) { occupation.write_file(f); });
    unit_site_occupationst back;
    ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f); }));
    EXPECT_EQ(back.count, 2);
    EXPECT_EQ(back.lists[1][1], 4);
    EXPECT_EQ(back.extra_values[0], -1);

    // A count past the lists' 20 entries fails the read.
    bytes[pairs_at - 8] = 21;
    // The count sits at byte 22, eight before the pairs, and now reads 21.
    unit_site_occupationst damaged;
    bool failed = false;
    // The failure has to show twice, in the returned value and in the file's own state, which is
    // copied out while the file is at hand.
    EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &f) {
        const bool ok = damaged.read_file(f);
        failed = f.failed();
        return ok;
    }));
    EXPECT_TRUE(failed);
}

}  // namespace
