// The keepstead's meetings under way on disk: a countdown comes back bound to
// its own pair, units keep their hand-overs and stays, and a damaged section
// is refused before anything is allocated for it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/record_bytes.h"
#include "core/support/services_fixtures.h"
#include "keepstead/play_state_parts.h"
#include "persist/records/meeting_state_section.h"
#include "units/unit_records.h"

namespace {

// A meeting state that frees what it holds.
struct owned_meeting_state {
    meeting_statest state;
    ~owned_meeting_state() { meeting_state_reset(state); }
};

std::vector<uint8_t> bytes_of(const meeting_statest &state)
{
    return record_bytes([&](compressed_filest &f) { write_meeting_state(f, state); });
}

void put_int32(std::vector<uint8_t> &bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

} // namespace

TEST(MeetingStateSection, CountdownsComeBackBoundToTheirOwnPairs)
{
    owned_meeting_state saved;
    meeting_statest &s = saved.state;
    for (int32_t id : {10, 20, 30}) s.pairs.push_back(new meeting_pairst{id, id + 1, -1, 0, 3, 0, -1});
    // Only the second and third pairs run out, listed third first.
    s.countdown_pairs = {s.pairs[2], s.pairs[1]};
    s.countdown_counts = {7, 90};
    s.delivery_requests[10] = {new unit_delivery_requestst{1, -1, 44, 0},
                               new unit_delivery_requestst{1, 11, 45, DELIVERY_HAND_OVER_NOW}};
    s.visit_records[21] = new unit_visit_recordst{300, 5, VISIT_DEPARTURE_DUE, 299, 4, {{4, VISIT_GOAL_DONE, 10, 2}}};
    s.current_meeting_id = 3;

    owned_meeting_state back;
    back.state.pairs.push_back(new meeting_pairst());  // what the game before left is dropped
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes_of(s), [&](compressed_filest &f) { return read_meeting_state(f, back.state); }, &all));
    EXPECT_TRUE(all);
    const meeting_statest &b = back.state;
    ASSERT_EQ(b.pairs.size(), 3u);
    EXPECT_EQ(b.pairs[1]->requester_id, 20);
    ASSERT_EQ(b.countdown_pairs.size(), 2u);
    EXPECT_EQ(b.countdown_pairs[0], b.pairs[2]);
    EXPECT_EQ(b.countdown_pairs[1], b.pairs[1]);
    EXPECT_EQ(b.countdown_counts, (std::vector<int32_t>{7, 90}));
    ASSERT_EQ(b.delivery_requests.at(10).size(), 2u) << "oldest first";
    EXPECT_EQ(b.delivery_requests.at(10)[0]->item_id, 44);
    EXPECT_EQ(b.delivery_requests.at(10)[1]->flags, DELIVERY_HAND_OVER_NOW);
    const unit_visit_recordst &visit = *b.visit_records.at(21);
    EXPECT_EQ(visit.flags, VISIT_DEPARTURE_DUE);
    EXPECT_EQ(visit.recorded_tick, 4);
    ASSERT_EQ(visit.goals.size(), 1u);
    EXPECT_EQ(visit.goals[0].target_id, 2);
    EXPECT_EQ(b.current_meeting_id, 3);
    EXPECT_EQ(bytes_of(b), bytes_of(s));
}

TEST(MeetingStateSection, DamagedSectionsAreRefusedOrMended)
{
    scratch_working_folder cwd;
    owned_meeting_state saved;
    saved.state.pairs.push_back(new meeting_pairst{1, 2, -1, 0, 3, 0, -1});
    saved.state.countdown_pairs = {saved.state.pairs[0]};
    saved.state.countdown_counts = {5};
    const std::vector<uint8_t> good = bytes_of(saved.state);
    // The pair count, the pair (24 bytes), the empty waiting list, then the
    // countdown count and its pair index.
    constexpr size_t PAIR_COUNT_AT = 0, COUNTDOWN_INDEX_AT = 4 + 24 + 4 + 4;

    {
        // A countdown naming no saved pair is dropped, the rest stays in step.
        std::vector<uint8_t> bytes = good;
        put_int32(bytes, COUNTDOWN_INDEX_AT, 9);
        owned_meeting_state back;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_meeting_state(f, back.state); }, &all));
        EXPECT_TRUE(all);
        EXPECT_TRUE(back.state.countdown_pairs.empty());
        EXPECT_EQ(back.state.pairs.size(), 1u);
        EXPECT_NE(read_text_file(cwd.file("errorlog.txt")).find("meeting countdown"), std::string::npos);
    }
    for (int32_t count : {-1, 2000000000}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes = good;
        put_int32(bytes, PAIR_COUNT_AT, count);
        owned_meeting_state back;
        EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_meeting_state(f, back.state); }));
        EXPECT_TRUE(back.state.pairs.empty()) << "nothing is allocated for an absurd count";
    }
    // Cut anywhere, the reader fails instead of reading past the end.
    for (size_t keep = 0; keep < good.size(); ++keep) {
        owned_meeting_state back;
        EXPECT_FALSE(read_record_bytes(std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(keep)),
                                       [&](compressed_filest &f) { return read_meeting_state(f, back.state); }))
            << keep;
    }
}

TEST(MeetingStateSection, VisitsKeepTheirSittingsAndPartyAndOlderLayoutsLoadAtDefaults)
{
    owned_meeting_state saved;
    unit_visit_goalst prayer{0, 0, -1, -1, 7, 12, 4000};
    saved.state.visit_records[5] = new unit_visit_recordst{20, 0, 0, -1, -1, {prayer}, 9};
    const std::vector<uint8_t> bytes = bytes_of(saved.state);
    owned_meeting_state back;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read_meeting_state(f, back.state); }));
    const unit_visit_recordst &stay = *back.state.visit_records.at(5);
    EXPECT_EQ(stay.link, 9);
    EXPECT_EQ(stay.goals.at(0).countdown, 7);
    EXPECT_EQ(stay.goals.at(0).begun_year, 12);
    EXPECT_EQ(stay.goals.at(0).begun_tick, 4000);

    // Older files: the record ends after its goals (before the sittings,
    // each goal ends after its target), and the two empty lists and four
    // counters of the section follow.
    constexpr size_t TAIL = 2 * 4 + 4 * 4, LINK = 4, SITTINGS = 3 * 4;
    const struct {
        int32_t version;
        size_t cut;
        int32_t countdown;
    } layouts[] = {{VISIT_RECORD_LINK_VERSION - 1, LINK, 7}, {VISIT_GOAL_SITTINGS_VERSION - 1, LINK + SITTINGS, -1}};
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.version);
        std::vector<uint8_t> old(bytes.begin(), bytes.end() - std::ptrdiff_t(TAIL + layout.cut));
        old.insert(old.end(), bytes.end() - TAIL, bytes.end());
        owned_meeting_state older;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(
            old, [&](compressed_filest &f) { return read_meeting_state(f, older.state, layout.version); }, &all));
        EXPECT_TRUE(all);
        const unit_visit_recordst &old_stay = *older.state.visit_records.at(5);
        EXPECT_EQ(old_stay.link, -1);
        EXPECT_EQ(old_stay.goals.at(0).kind, 0);
        EXPECT_EQ(old_stay.goals.at(0).countdown, layout.countdown);
    }
}
