// The personality record: every part comes back, older versions leave out
// what they did not have, and the circumstance arrays always end valid.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "units/personality.h"

namespace {

// The version handed to read_file for records that write_file has just produced.
constexpr int32_t CURRENT = 3547;

// A sentinel follows every record. A reader that takes one field too many or too few then meets
// something other than 0x5EED, so a wrong layout shows even when the fields checked look right.
struct personality_record : ::testing::Test {
    // Stays ahead of path, whose initializer calls dir.file().
    scratch_folder dir;
    std::string path = dir.file("personality.dat");

    void write(const personalityst &p, const std::function<void(compressed_filest &)> &after = {})
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        p.write_file(f);
        if (after) after(f);
        f.write_int32(0x5EED);
        ASSERT_TRUE(f.close());
    }
    // Reads into `back` at `version` and checks the record ended where the
    // sentinel starts.
    void read(personalityst &back, int32_t version)
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, true));
        ASSERT_TRUE(back.read_file(f, version)) << f.error_text();
        int32_t sentinel = 0;
        ASSERT_TRUE(f.read_int32(sentinel));
        EXPECT_EQ(sentinel, 0x5EED);
    }
};

// The fields checked hold values unlike their defaults, so one that is skipped or stored in the
// wrong place does not pass by accident.
TEST_F(personality_record, EveryPartComesBack)
{
    personalityst p;
    p.mannerism.push_back(new personality_mannerismst{3, 4});
    p.habit = {7, 9};
    p.ethic.push_back(new personality_ethicst{2, 5});
    p.goal.push_back(new personality_goalst{1, 2, 3, {40, 41}, PERSONALITY_GOAL_REALIZED});
    p.circumstances.push_back(new personality_circumstancest{4, 8, {1, 2, 3, 4}});
    p.raise_need(2, 41, 5);
    p.longterm_stress = 600;
    p.time_without_eustress = 12;
    // This array and the bank below are held by pointer and have to be made before they can be
    // filled. The asserts after reading check that both were made again.
    p.uwss_pers_change = facet_change_array_new();
    (*p.uwss_pers_change)[49] = -7;
    p.bank = std::make_unique<personality_bank_recordst>();
    p.bank->banks[1][7].words[10] = 99;
    p.bank->list.emplace_back();
    p.bank->list[0].more[5] = 66;
    p.temptation_anger = 17;
    p.distraction_deadline = {205, 403000};
    // Without this mark the circumstance arrays are left out of the file, and the values set below
    // would come back as zero.
    p.circumstance_flags = PERSONALITY_CIRCUMSTANCES_VALID;
    // Index 280 is the last of the 281 pairs, so a reader that stops at 280 pairs is caught here.
    p.circumstance_values_b[280] = 31;
    p.circumstance_words[3] = 8;
    write(p);

    personalityst back;
    read(back, CURRENT);
    ASSERT_EQ(back.mannerism.size(), 1u);
    EXPECT_EQ(back.mannerism[0]->situation, 4);
    EXPECT_EQ(back.habit, (std::vector<int16_t>{7, 9}));
    EXPECT_EQ(back.ethic[0]->response, 5);
    EXPECT_EQ(back.goal[0]->ids, (std::vector<int32_t>{40, 41}));
    EXPECT_EQ(back.goal[0]->flags, PERSONALITY_GOAL_REALIZED);
    EXPECT_EQ(back.circumstances[0]->subject, 8);
    EXPECT_EQ(back.circumstances[0]->kept[3], 4);
    EXPECT_EQ(back.need[0]->severity, 5);
    EXPECT_EQ(back.longterm_stress, 600);
    EXPECT_EQ(back.time_without_eustress, 12);
    ASSERT_TRUE(back.uwss_pers_change);
    EXPECT_EQ((*back.uwss_pers_change)[49], -7);
    ASSERT_TRUE(back.bank);
    EXPECT_EQ(back.bank->banks[1][7].words[10], 99);
    EXPECT_EQ(back.bank->list[0].more[5], 66);
    EXPECT_EQ(back.temptation_anger, 17);
    EXPECT_EQ(back.distraction_deadline.tick, 403000);
    EXPECT_EQ(back.circumstance_values_b[280], 31);
    EXPECT_EQ(back.circumstance_words[3], 8);
}

TEST_F(personality_record, OlderVersionsLeaveOutWhatTheyDidNotHave)
{
    struct version_case {
        int32_t version;
        int32_t pairs;              // circumstance pairs stored; -1 no flag word
        bool longterm_stress;
    };
    // The versions sit on both sides of each change in layout: 2040 has no circumstance arrays,
    // 2049 adds the long-term stress that 2048 lacks, and 3541 goes from 280 pairs to 281.
    for (const version_case c : {version_case{2040, -1, false}, version_case{2048, 276, false},
                                 version_case{2049, 276, true}, version_case{3540, 280, true},
                                 version_case{3541, 281, true}}) {
        SCOPED_TRACE(c.version);
        personalityst p;
        p.stress = 5;
        p.mountain = 77;
        p.temptation_anger = 3;
        // Written by hand as the version had it, from the stress on.
        {
            compressed_filest f;
            ASSERT_TRUE(f.open(path, false));
            // Each list is stored as a count first, so eight zeros stand for eight empty lists.
            for (int i = 0; i < 8; ++i) f.write_int32(0);  // the eight lists
            for (int i = 0; i < PERSONALITY_FACET_COUNT; ++i) f.write_int16(50);
            // The stress is the last of these four, after three unset fields. The long-term
            // stress, where the version has it, comes right behind it and before the mountain.
            for (int32_t v : {-1, -1, -1, 5}) f.write_int32(v);
            if (c.longterm_stress) f.write_int32(444);
            for (int32_t v : {77, 0, 0, 0, 0, 0, 0, 0}) f.write_int32(v);
            f.write_byte(0);
            f.write_int32(-1), f.write_int32(-1);
            f.write_byte(0);
            // The 3 in last place is the temptation_anger checked below.
            for (int32_t v : {0, 0, 0, 3}) f.write_int32(v);
            if (c.pairs >= 0) {
                f.write_int32(1);
                // Each pair holds its index in the first array and 1000 plus the index in the
                // second, so a shifted read shows at once: pair 275 must give 1275.
                for (int32_t i = 0; i < c.pairs; ++i) f.write_int32(i), f.write_int32(1000 + i);
                for (int i = 0; i < 4; ++i) f.write_int32(9);
            }
            f.write_int32(0x5EED);
            ASSERT_TRUE(f.close());
        }
        personalityst back;
        // A value the file cannot contain is put in the last slot beforehand, which tells an entry
        // left alone from one that was read.
        back.circumstance_values_a[280] = -5;
        read(back, c.version);
        EXPECT_EQ(back.stress, 5);
        EXPECT_EQ(back.longterm_stress, c.longterm_stress ? 444 : 0);
        EXPECT_EQ(back.mountain, 77);
        EXPECT_EQ(back.temptation_anger, 3);
        // This holds even for version 2040, whose file has no flag word: the reader sets the mark
        // itself.
        EXPECT_TRUE(back.circumstance_flags & PERSONALITY_CIRCUMSTANCES_VALID);
        // Entry 280 keeps its made value unless the file holds 281 pairs.
        EXPECT_EQ(back.circumstance_values_a[280], c.pairs == 281 ? 280 : -5);
        if (c.pairs >= 276) {
            EXPECT_EQ(back.circumstance_values_b[275], 1275);
        }
    }
}

TEST_F(personality_record, ArraysNotMarkedValidAreNotWrittenAndReadBackValid)
{
    personalityst p;
    // The valid mark is deliberately not set, so this 12 does not reach the file. The reader ends
    // up with a zero in its place and the mark set.
    p.circumstance_values_a[0] = 12;
    write(p);
    personalityst back;
    read(back, CURRENT);
    EXPECT_EQ(back.circumstance_flags, PERSONALITY_CIRCUMSTANCES_VALID);
    EXPECT_EQ(back.circumstance_values_a[0], 0);
}

TEST_F(personality_record, RaisingANeedNeverLowersIt)
{
    personalityst p;
    // A need is identified by its type and id together. Asking again with 2 returns the same entry
    // still at 5, asking with 10 raises it, and id 31 makes a second entry.
    need_entryst *need = p.raise_need(2, 30, 5);
    EXPECT_EQ(p.raise_need(2, 30, 2), need);
    EXPECT_EQ(need->severity, 5);
    EXPECT_EQ(p.raise_need(2, 30, 10)->severity, 10);
    EXPECT_EQ(p.need.size(), 1u);
    EXPECT_NE(p.raise_need(2, 31, 1), need);
}

}  // namespace
