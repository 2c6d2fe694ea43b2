// Schedules on the save stream and the activity a schedule asks for.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/support/record_bytes.h"
#include "keepstead/military_records.h"
#include "world/world.h"

namespace {

// Builds schedules in memory and checks two things: that they survive the save stream, and which
// activity they ask for at a given time. The entry helper supplies heap entries that are handed to
// a schedule's list, and activity_at runs the query under a fixed clock. The last test checks how
// the local time of day is derived from a column and a timer.
schedule_entryst *entry(int16_t activity, int16_t start, int16_t end, int16_t priority, uint8_t off = 0)
{
    auto *e = new schedule_entryst();
    e->activity = activity;
    e->start = start;
    e->end = end;
    e->priority = priority;
    e->off = off;
    return e;
}

// Runs the query with the arena's fixed clock at t.
int16_t activity_at(const schedulest &s, int16_t t)
{
    // The query depends on two globals, so both are put back before the answer is returned and the
    // next test starts from the old values.
    const int32_t saved_type = gametype;
    const int16_t saved_time = world.fixed_time_of_day;
    gametype = GAMETYPE_ARENA;
    world.fixed_time_of_day = t;
    const int16_t answer = s.get_current_activity();
    gametype = saved_type;
    world.fixed_time_of_day = saved_time;
    return answer;
}

} // namespace

TEST(ScheduleRecords, ReadBackAsWritten)
{
    schedulest s;
    s.id = 3;
    s.world_x = 40;
    s.entries = {entry(5, 0, 600, 1), entry(7, 100, 2398, -2, 1)};
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { s.write_file(f); });
    // Each entry takes 9 bytes, four 16-bit fields and the one-byte off flag, so two entries add
    // 18 and the whole record is 28.
    ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 2 * 9);
    schedulest back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }, &all));
    EXPECT_TRUE(all);
    // Writing the copy again and comparing bytes covers each stored field without comparing them
    // one by one.
    EXPECT_EQ(record_bytes([&](compressed_filest &f) { back.write_file(f); }), bytes);
    // A file cut short is refused.
    schedulest broken;
    EXPECT_FALSE(read_record_bytes(std::vector<uint8_t>(bytes.begin(), bytes.end() - 3),
                                   [&](compressed_filest &f) { return broken.read_file(f); }));
}

TEST(ScheduleRecords, TheFirstEntryOfTheHighestPriorityInForceWins)
{
    schedulest empty;
    EXPECT_EQ(activity_at(empty, 0), SCHEDULE_ACTIVITY_DEFAULT);

    schedulest s;
    // The entry that is off has the highest priority and the longest span, so it would win these
    // checks if its flag were ignored.
    s.entries = {entry(10, 0, 1000, 3), entry(11, 0, 1000, 3), entry(12, 500, 700, 4), entry(13, 0, 2398, 9, 1)};
    EXPECT_EQ(activity_at(s, 400), 10);   // equal priorities: the earlier
    EXPECT_EQ(activity_at(s, 600), 12);   // a higher priority in force
    EXPECT_EQ(activity_at(s, 1000), 10);  // the end is inclusive
    EXPECT_EQ(activity_at(s, 1002), SCHEDULE_ACTIVITY_DEFAULT);  // only the entry that is off

    schedulest negative;
    // In force at the queried time, yet a negative priority never beats the default activity.
    negative.entries = {entry(9, 0, 2398, -5)};
    EXPECT_EQ(activity_at(negative, 30), SCHEDULE_ACTIVITY_DEFAULT);
}

TEST(ScheduleRecords, LocalTimeFollowsTheColumn)
{
    EXPECT_EQ(schedule_time_of_day(40, 65, 7, 0), 30);
    for (int32_t timer : {0, 119, 120, 10079})
        for (int32_t x : {0, 32, 64}) {
            const int16_t t = schedule_time_of_day(x, 65, 403199, timer);
            EXPECT_EQ(t % 2, 0);
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 2398);
        }
}
