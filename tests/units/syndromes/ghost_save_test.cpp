// A ghost's record and the caste sound countdowns travel with their unit's
// record: they come back whole, and a unit written without them (as every
// unit was before they were kept) comes back without them.

#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "core/version.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"

namespace {

struct ghost_save : ::testing::Test {
    // Declared before path, whose initializer calls dir.file: members are built in the order of
    // declaration.
    scratch_folder dir;
    std::string path = dir.file("unit.dat");

    // Writes the unit and reads it into back with the same full, which picks the form of the
    // record and so has to match on both sides. Returns the result of the read.
    bool round_trip(const unitst &unit, unitst &back, bool full)
    {
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });
        back.id = unit.id;
        return read_to_sentinel(path,
                                [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, full); });
    }
};

TEST_F(ghost_save, TheGhostRecordAndCountdownsComeBackWithTheUnit)
{
    // A unit is saved in two forms, and the ghost record and countdowns have to come through both.
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "world save" : "chunk file");
        unitst ghost;
        ghost.id = 5;
        ghost.flags3 = UNIT_FLAGS3_GHOST;
        ghost.ghost_info = new unit_ghost_infost();
        unit_ghost_infost &record = *ghost.ghost_info;
        record.kind = record.kind_at_rising = GHOST_KIND_MOANING_SPIRIT;
        record.action = GHOST_ACTION_MISPLACE_ITEM;
        record.target_id = 812;
        // Distinct values, one of them negative, make swapped elements or a lost sign show.
        record.item_origin[0] = 4;
        record.item_origin[1] = -7;
        record.item_origin[2] = 90;
        record.rest_timer = 100800;
        record.countdown = 33;
        record.flags = GHOST_FLAG_MADE_KNOWN | GHOST_FLAG_RETURNED;
        // death_place[1] is left unset and has to come back as the default of a new record,
        // -1000000.
        record.death_place[0] = 4800;
        record.death_place[2] = -1000000;
        ghost.sound_countdowns = {0, 1500, 7};

        unitst back;
        back.sound_countdowns = {99};  // a stale list is replaced
        ASSERT_TRUE(round_trip(ghost, back, full));
        // Asserted before the dereference below, so a lost record ends the test here.
        ASSERT_TRUE(back.ghost_info);
        const unit_ghost_infost &got = *back.ghost_info;
        EXPECT_EQ(got.kind, GHOST_KIND_MOANING_SPIRIT);
        EXPECT_EQ(got.kind_at_rising, GHOST_KIND_MOANING_SPIRIT);
        EXPECT_EQ(got.action, GHOST_ACTION_MISPLACE_ITEM);
        EXPECT_EQ(got.target_id, 812);
        EXPECT_EQ(got.item_origin[1], -7);
        EXPECT_EQ(got.item_origin[2], 90);
        EXPECT_EQ(got.rest_timer, 100800);
        EXPECT_EQ(got.countdown, 33);
        EXPECT_EQ(got.flags, GHOST_FLAG_MADE_KNOWN | GHOST_FLAG_RETURNED);
        EXPECT_EQ(got.death_place[0], 4800);
        EXPECT_EQ(got.death_place[1], -1000000);
        EXPECT_EQ(back.sound_countdowns, (std::vector<int32_t>{0, 1500, 7}));
    }
}

TEST_F(ghost_save, AUnitWrittenWithoutThemReadsWithoutThem)
{
    unitst living;
    living.id = 6;
    unitst back;
    // back starts with a ghost record and a countdown, so the test shows that the read removes
    // them, not merely that it adds none.
    back.ghost_info = new unit_ghost_infost();
    back.sound_countdowns = {3};
    ASSERT_TRUE(round_trip(living, back, true));
    EXPECT_EQ(back.ghost_info, nullptr);
    EXPECT_TRUE(back.sound_countdowns.empty());
}

}  // namespace
