// A unit's smaller records on disk and the operations beside them.

#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"

namespace {

TEST(UnitSubRecords, SyndromeEffectStatesGoLastFirstAndComeBackToTheirSlots)
{
    scratch_folder dir;
    const std::string path = dir.file("syndrome.dat");
    unit_syndromest syndrome;
    syndrome.syndrome_id = 4;
    syndrome.delivering_wound_ids = {9};
    syndrome.earlier_exposures = 2;
    syndrome.extra_values = {5};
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
    powers.add(20);
    EXPECT_EQ(powers.ids, (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(powers.added_at, (std::vector<int32_t>{9, 7}));
    powers.values[0] = 4;
    powers.add(5);
    EXPECT_EQ(powers.ids, (std::vector<int32_t>{5, 20, 30}));
    EXPECT_EQ(powers.added_at, (std::vector<int32_t>{9, 9, 7}));
    EXPECT_EQ(powers.values, (std::vector<int32_t>{0, 4, 0}));
}

TEST(UnitSubRecords, DrinksAndMealsGoToTheirOwnGroups)
{
    unit_consumption_historyst history;
    history.note(73, -1, 6, -1, 250, 100);
    history.note(72, 2, 40, 3, 250, 200);
    EXPECT_EQ(history.drunk.item_types, std::vector<int16_t>{73});
    EXPECT_EQ(history.eaten.item_types, std::vector<int16_t>{72});
    EXPECT_EQ(history.eaten.ticks, std::vector<int32_t>{200});
}

}  // namespace
