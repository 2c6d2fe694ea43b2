// Incidents on the save stream: the fixed fields, then the block of the types
// that carry one.
#include <gtest/gtest.h>

#include <cstring>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/incident.h"

namespace {

// Every fixed field up to and including the third figure reference, for an
// incident with no units and figure references without identities.
constexpr size_t FIXED_BYTES = 166;
// The two slot values of a theft close every incident, after the type block.
constexpr size_t SLOT_BYTES = 8;

// Writes the current layout. The tests for older versions cut bytes off the end of this result
// instead of having an old writer, which works because the later fields they remove are the last
// ones in the record.
std::vector<uint8_t> incident_bytes(const incidentst &incident)
{
    return record_bytes([&](compressed_filest &f) { incident.write_file(f); });
}

// An identity of -1 means the figure appears as itself: party(20, -1) gives 20 in all three figure
// fields and no identities. With a real identity the true figure stays unset: party(22, 300) gives
// 22, 22, -1 and the list {300}. The caller puts the result into an incident's parties.
figure_identity_refst *party(int32_t figure, int32_t identity)
{
    auto *p = new figure_identity_refst();
    p->figure = p->known_figure = figure;
    if (identity == -1)
        p->true_figure = figure;
    else
        p->identities.push_back(identity);
    return p;
}

// Sets the common fields to mostly different values, so that two swapped fields change the result,
// then builds the block that belongs to the type. A type without a branch below gets no block. The
// participant with two identities makes the record longer than FIXED_BYTES, so that constant does
// not apply to a filled incident.
void fill(incidentst &i, int32_t type)
{
    i.id = 40;
    i.type = type;
    i.discovered_year = 3;
    i.participants[0].unit_id = 7;
    i.participants[0].figure = 11;
    i.participants[0].race = 2;
    i.participants[1].identities = {5, 6};
    i.participants[2].true_figure = 9;
    i.year = 120;
    i.tick = 4000;
    i.flags = INCIDENT_FLAG_DISCOVERED;
    i.death_cause = 4;
    i.related_incident = 39;
    i.item_slot_values[0] = 5;
    i.item_slot_values[1] = 6;
    if (type == INCIDENT_TYPE_PERFORMANCE) {
        i.performance = new incident_performancest();
        i.performance->value = 2;
        auto *e = new incident_performer_entryst();
        e->value2 = 1;
        e->performer.figure = 13;
        i.performance->performers.push_back(e);
        i.performance->tail[5] = 8;
        // The same value as the entry's value2. The test for version 3557 expects this kind to
        // come back as 1 although the older bytes do not hold it.
        i.performance->performance_kind = 1;
        i.performance->topic = 4;
        i.performance->venue = 2;
        e->role = 3;
        e->part = 0;
    } else if (type == INCIDENT_TYPE_ARTIFACT_MOVED || type == INCIDENT_TYPE_ARTIFACT_SEEN) {
        i.artifact_block = new incident_artifact_blockst();
        i.artifact_block->kind = 3;
        // This key belongs to the incident itself, not to the block, but is only filled in for the
        // two artifact types.
        i.detail_key = 77;
        i.artifact_block->second.figure = 12;
        i.artifact_block->place[0] = 30;
        i.artifact_block->entity_ids = {1, 2};
        i.artifact_block->owner_entity = 2;
    } else if (type == INCIDENT_TYPE_GATHERING || type == INCIDENT_TYPE_ENCOUNTER) {
        i.parties.push_back(party(20, -1));
        i.parties.push_back(party(21, 300));
    }
}

} // namespace

TEST(IncidentRecords, EveryTypeReadsBackAsWritten)
{
    // The types -1, 0 and 3 carry no block, 6 has the performance, 7 and 8 the artifact block, 9
    // and 10 the parties. The checks below also require that the blocks of the other types stay
    // absent.
    for (int32_t type : {-1, 0, 3, 6, 7, 8, 9, 10}) {
        incidentst incident;
        fill(incident, type);
        const std::vector<uint8_t> bytes = incident_bytes(incident);
        incidentst back;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }, &all)) << type;
        EXPECT_TRUE(all) << type;
        EXPECT_EQ(incident_bytes(back), bytes) << type;
        EXPECT_EQ(back.performance != nullptr, type == 6) << type;
        EXPECT_EQ(back.artifact_block != nullptr, type == 7 || type == 8) << type;
        EXPECT_EQ(back.parties.size(), type == 9 || type == 10 ? 2u : 0u) << type;
        // A file cut short is refused.
        const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
        incidentst broken;
        EXPECT_FALSE(read_record_bytes(cut, [&](compressed_filest &f) { return broken.read_file(f, CURRENT_SAVE_VERSION); })) << type;
    }
}

TEST(IncidentRecords, TypesWithoutABlockEndAfterTheThirdFigure)
{
    incidentst incident;
    incident.type = INCIDENT_TYPE_CONFLICT_LEVEL;
    // With no identities and no block the record is 166 + 8 = 174 bytes.
    EXPECT_EQ(incident_bytes(incident).size(), FIXED_BYTES + SLOT_BYTES);
    // A new incident's unset place survives.
    incidentst back;
    ASSERT_TRUE(read_record_bytes(incident_bytes(incident), [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
    // -1000000 marks a place that is not set. It must come back unchanged, not turned into 0 or
    // -1.
    EXPECT_EQ(back.x, -1000000);
    EXPECT_EQ(back.y, -1000000);
    EXPECT_EQ(back.z, -1000000);
}

// Spells out the stored form of the party list by hand, since a round trip alone would accept a
// change made to writer and reader alike. A party is its three figure fields, the number of
// identities and then the identities.
TEST(IncidentRecords, EncounterListsEachPartyAndAFalseIdentity)
{
    incidentst incident;
    incident.type = INCIDENT_TYPE_ENCOUNTER;
    incident.parties.push_back(party(20, -1));
    incident.parties.push_back(party(21, -1));
    incident.parties.push_back(party(22, 300));
    const std::vector<uint8_t> bytes = incident_bytes(incident);
    std::vector<uint8_t> block;
    put_int32(block, 3);
    for (int32_t figure : {20, 21}) {
        // For a party without an identity the figure, known figure and true figure are the same
        // number, followed by an identity count of 0.
        for (int k = 0; k < 3; ++k) put_int32(block, figure);
        put_int32(block, 0);
    }
    put_int32(block, 22);
    put_int32(block, 22);
    // The true figure is unset because this party goes by identity 300, which follows its count of
    // 1.
    put_int32(block, -1);
    put_int32(block, 1);
    put_int32(block, 300);
    // The two unset slot values that close the record. The expected part is then 4 + 2 * 16 + 20 +
    // 8 = 64 bytes, and the whole record 230.
    put_int32(block, -1);
    put_int32(block, -1);
    ASSERT_EQ(bytes.size(), FIXED_BYTES + block.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + FIXED_BYTES, bytes.end()), block);
}

TEST(IncidentRecords, ANegativePartyCountIsDamage)
{
    incidentst incident;
    incident.type = INCIDENT_TYPE_GATHERING;
    std::vector<uint8_t> bytes = incident_bytes(incident);
    // A gathering with no parties ends in a count of 0 and two slot values, 12 bytes in all. They
    // are removed and put back with -2 as the count, so the length stays the same and the count is
    // the only difference.
    bytes.resize(bytes.size() - 4 - SLOT_BYTES);  // the count ends the block
    put_int32(bytes, -2);
    put_int32(bytes, -1);
    put_int32(bytes, -1);
    incidentst back;
    std::string error;
    EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &f) {
        const bool ok = back.read_file(f, CURRENT_SAVE_VERSION);
        error = f.error_text();
        return ok;
    }));
    EXPECT_NE(error.find("incident party count -2"), std::string::npos) << error;
}

TEST(IncidentRecords, APerformanceKeepsWhatWhereAndWhichPartFrom3558)
{
    incidentst incident;
    fill(incident, INCIDENT_TYPE_PERFORMANCE);
    const std::vector<uint8_t> bytes = incident_bytes(incident);
    incidentst back;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
    EXPECT_EQ(back.performance->topic, 4);
    EXPECT_EQ(back.performance->venue, 2);
    EXPECT_EQ(back.performance->performers[0]->role, 3);
    EXPECT_EQ(back.performance->performers[0]->part, 0);

    // An older file ends the block after its six values: the details stay
    // unset and the kind comes from the first performer.
    const size_t details = 4 * 4 + 2 * 4 * incident.performance->performers.size();
    const std::vector<uint8_t> older(bytes.begin(), bytes.end() - std::ptrdiff_t(details + SLOT_BYTES));
    incidentst old_back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return old_back.read_file(f, 3557); }, &all));
    // Shows that the 3557 reader stops exactly where the shortened record ends.
    EXPECT_TRUE(all);
    EXPECT_EQ(old_back.performance->performance_kind, 1);
    EXPECT_EQ(old_back.performance->topic, -1);
    EXPECT_EQ(old_back.performance->performers[0]->role, -1);
}

TEST(IncidentRecords, TheTheftSlotValuesAreKeptFrom3559)
{
    // A type without a block and two with different blocks, because the slot values follow
    // whatever block there is and must be found after each.
    for (int32_t type : {INCIDENT_TYPE_CRIME, INCIDENT_TYPE_PERFORMANCE, INCIDENT_TYPE_ENCOUNTER}) {
        incidentst incident;
        fill(incident, type);
        const std::vector<uint8_t> bytes = incident_bytes(incident);
        incidentst back;
        ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); })) << type;
        EXPECT_EQ(back.item_slot_values[0], 5) << type;
        EXPECT_EQ(back.item_slot_values[1], 6) << type;

        // A 3558 file ends with the type block: the whole record is read and
        // the slot values stay unset.
        const std::vector<uint8_t> older(bytes.begin(), bytes.end() - std::ptrdiff_t(SLOT_BYTES));
        incidentst old_back;
        // Set beforehand so that the -1 expected below can only come from the reader resetting it,
        // not from the value a new incident starts with.
        old_back.item_slot_values[0] = 9;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return old_back.read_file(f, 3558); }, &all)) << type;
        EXPECT_TRUE(all) << type;
        EXPECT_EQ(old_back.item_slot_values[0], -1) << type;
        EXPECT_EQ(old_back.item_slot_values[1], -1) << type;
        // Saving always uses the current layout, so the incident loaded from the shorter record
        // grows back to full size, now with -1 in both slots.
        EXPECT_EQ(incident_bytes(old_back).size(), bytes.size()) << type;
    }
}
