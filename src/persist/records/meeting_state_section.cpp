/*
 * Stores the state of meetings and rebuilds it, pointers included. Pairs come first in the file
 * because countdowns refer to them by position; delivery requests and visit records follow, keyed
 * by unit id, and then a few loose lists and numbers. read_meeting_state resets the state, creates
 * the objects itself and hands each to the state before reading into it, so a load that fails
 * midway leaves no object without a holder. Record counts pass through read_limited_count before
 * they size or drive anything. Two version tests cover fields that older visit records lack.
 */
#include "persist/records/meeting_state_section.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "keepstead/play_state_parts.h"
#include "units/unit_records.h"

namespace {

// No keepstead holds this many meetings, requests or goals: a larger count is
// a damaged file, refused before anything is allocated for it.
constexpr int32_t MEETING_RECORD_LIMIT = 1000000;

// A count of exactly 1000000 passes and 1000001 is refused; read_record_count has to succeed
// first, so a failed read is not reported as a count out of range.
bool read_limited_count(compressed_filest &file, int32_t &count, const char *what)
{
    if (!file.read_record_count(count, what)) return false;
    if (count > MEETING_RECORD_LIMIT)
        return file.fail_damaged(std::string(what) + " count " + std::to_string(count) + " out of range");
    return true;
}

void write_pair(compressed_filest &file, const meeting_pairst &pair)
{
    file.write_int32(pair.requester_id);
    file.write_int32(pair.partner_id);
    file.write_int32(pair.room_id);
    file.write_int16(pair.flags);
    file.write_int16(pair.value);
    file.write_int32(pair.value2);
    file.write_int32(pair.value3);
}

void read_pair(compressed_filest &file, meeting_pairst &pair)
{
    file.read_int32(pair.requester_id);
    file.read_int32(pair.partner_id);
    file.read_int32(pair.room_id);
    file.read_int16(pair.flags);
    file.read_int16(pair.value);
    file.read_int32(pair.value2);
    file.read_int32(pair.value3);
}

// Compares addresses, not contents, so two pairs with equal fields stay distinct. A pointer that
// is not in the list gives -1, which the reader counts as lost and drops.
int32_t pair_index(const meeting_statest &state, const meeting_pairst *pair)
{
    for (size_t i = 0; i < state.pairs.size(); ++i)
        if (state.pairs[i] == pair) return int32_t(i);
    return -1;
}

void write_visit_record(compressed_filest &file, const unit_visit_recordst &record)
{
    file.write_int32(record.departure_year);
    file.write_int32(record.departure_tick);
    file.write_byte(record.flags);
    file.write_int32(record.recorded_year);
    file.write_int32(record.recorded_tick);
    file.write_int32(int32_t(record.goals.size()));
    for (const unit_visit_goalst &goal : record.goals) {
        file.write_int32(goal.kind);
        file.write_byte(goal.flags);
        file.write_int32(goal.taker_id);
        file.write_int32(goal.target_id);
        file.write_int32(goal.countdown);
        file.write_int32(goal.begun_year);
        file.write_int32(goal.begun_tick);
    }
    file.write_int32(record.link);
}

bool read_visit_record(compressed_filest &file, unit_visit_recordst &record, int32_t version)
{
    file.read_int32(record.departure_year);
    file.read_int32(record.departure_tick);
    file.read_byte(record.flags);
    file.read_int32(record.recorded_year);
    file.read_int32(record.recorded_tick);
    int32_t count = 0;
    if (!read_limited_count(file, count, "visit goal")) return false;
    // Fresh goals replace what the record held, so fields missing from an older file keep the
    // defaults of unit_visit_goalst.
    record.goals.assign(size_t(count), unit_visit_goalst{});
    for (unit_visit_goalst &goal : record.goals) {
        file.read_int32(goal.kind);
        file.read_byte(goal.flags);
        file.read_int32(goal.taker_id);
        file.read_int32(goal.target_id);
        if (version >= VISIT_GOAL_SITTINGS_VERSION) {
            file.read_int32(goal.countdown);
            file.read_int32(goal.begun_year);
            file.read_int32(goal.begun_tick);
        }
        // Tested after each goal so that a file ending early stops the loop at once, however large
        // the count.
        if (file.failed()) return false;
    }
    // An older file leaves link as the record had it, here the default of a newly made record.
    if (version >= VISIT_RECORD_LINK_VERSION) file.read_int32(record.link);
    return !file.failed();
}

} // namespace

void write_meeting_state(compressed_filest &file, const meeting_statest &state)
{
    file.write_int32(int32_t(state.pairs.size()));
    for (const meeting_pairst *pair : state.pairs) write_pair(file, *pair);
    file.write_int_vector(state.waiting_ids);
    // A countdown names its pair by the pair's place in the list above.
    const size_t countdowns = std::min(state.countdown_pairs.size(), state.countdown_counts.size());
    // The two countdown lists are walked by the same index, so only the length they share is
    // written: 3 pairs with 2 counts give 2 entries.
    file.write_int32(int32_t(countdowns));
    for (size_t i = 0; i < countdowns; ++i) {
        // A countdown on the third pair is stored as 2, and the reader turns it back into a
        // pointer to the third pair it created.
        file.write_int32(pair_index(state, state.countdown_pairs[i]));
        file.write_int32(state.countdown_counts[i]);
    }
    file.write_int32(int32_t(state.delivery_requests.size()));
    for (const auto &[unit_id, requests] : state.delivery_requests) {
        file.write_int32(unit_id);
        file.write_int32(int32_t(requests.size()));
        for (const unit_delivery_requestst *request : requests) {
            file.write_int32(request->group_id);
            file.write_int32(request->receiver_id);
            file.write_int32(request->item_id);
            file.write_byte(request->flags);
        }
    }
    file.write_int32(int32_t(state.visit_records.size()));
    for (const auto &[unit_id, record] : state.visit_records) {
        file.write_int32(unit_id);
        write_visit_record(file, *record);
    }
    file.write_int_vector(state.pending_meetings);
    file.write_int_vector(state.meeting_actions);
    file.write_int32(state.meeting_count);
    file.write_int32(state.action_count);
    file.write_int32(state.current_meeting_id);
    file.write_int32(state.current_actor_id);
}

bool read_meeting_state(compressed_filest &file, meeting_statest &state, int32_t version)
{
    // Emptied first, since the code below appends to the lists and maps.
    meeting_state_reset(state);
    int32_t count = 0;
    if (!read_limited_count(file, count, "meeting pair")) return false;
    state.pairs.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto *pair = new meeting_pairst();
        state.pairs.push_back(pair);
        read_pair(file, *pair);
        if (file.failed()) return false;
    }
    if (!file.read_int_vector(state.waiting_ids)) return false;
    if (!read_limited_count(file, count, "meeting countdown")) return false;
    int32_t lost_countdowns = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t index = -1, ticks = 0;
        file.read_int32(index);
        file.read_int32(ticks);
        if (file.failed()) return false;
        // Both numbers are already read here, so dropping an entry keeps the place in the file.
        // With three pairs, indices 0 to 2 are kept; -1 and 3 are counted as lost, and the total
        // is logged once after the loop.
        if (index < 0 || index >= int32_t(state.pairs.size())) {
            ++lost_countdowns;
            continue;
        }
        state.countdown_pairs.push_back(state.pairs[size_t(index)]);
        state.countdown_counts.push_back(ticks);
    }
    if (lost_countdowns > 0)
        errorlog_write_string("Dropped " + std::to_string(lost_countdowns) + " meeting countdown(s) naming no meeting pair");
    if (!read_limited_count(file, count, "delivery request unit")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t unit_id = -1, requests = 0;
        file.read_int32(unit_id);
        if (!read_limited_count(file, requests, "delivery request")) return false;
        // Indexing makes the entry if the unit has none; a unit id that occurs twice gets its
        // requests appended to one list.
        std::vector<unit_delivery_requestst *> &list = state.delivery_requests[unit_id];
        for (int32_t k = 0; k < requests; ++k) {
            auto *request = new unit_delivery_requestst();
            list.push_back(request);
            file.read_int32(request->group_id);
            file.read_int32(request->receiver_id);
            file.read_int32(request->item_id);
            file.read_byte(request->flags);
            if (file.failed()) return false;
        }
        // The play code drops a unit's entry with its last request.
        if (list.empty()) state.delivery_requests.erase(unit_id);
    }
    if (!read_limited_count(file, count, "visit record")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t unit_id = -1;
        file.read_int32(unit_id);
        auto *record = new unit_visit_recordst();
        // A new id gives a null slot, on which delete does nothing; an id met before gives its
        // earlier record, which is freed before the new one takes its place.
        unit_visit_recordst *&slot = state.visit_records[unit_id];
        delete slot;  // a unit has one stay; a repeated id keeps the later
        slot = record;
        if (!read_visit_record(file, *record, version)) return false;
    }
    file.read_int_vector(state.pending_meetings);
    file.read_int_vector(state.meeting_actions);
    file.read_int32(state.meeting_count);
    file.read_int32(state.action_count);
    file.read_int32(state.current_meeting_id);
    file.read_int32(state.current_actor_id);
    // The closing values are read without a test of their own, so failed() here answers for them.
    return !file.failed();
}
