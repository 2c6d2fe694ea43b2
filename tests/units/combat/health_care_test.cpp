// The health record's history and stored form, and bleeding under surgery.

#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/support/record_bytes.h"
#include "core/support/record_round_trip.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/material_vocab.h"
#include "units/combat/health_care.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

// Builds a record with three parts, two treatments and one diagnosis. The stored size and the byte
// offsets in the damaged-count cases below are worked out from those list lengths, so a change
// here must be carried into both tests.
unit_health_recordst full_record()
{
    unit_health_recordst r;
    r.unit_id = 12;
    r.flags = 0x405;
    r.body_part_flags = {1, 0, 0x80};
    r.supply_wait = 1;
    r.immobilize_wait = 2;
    r.dress_wait = 3;
    r.suture_wait = 4;
    r.crutch_wait = 5;
    // A negative wait shows that the sign survives being stored in two bytes.
    r.traction_review = -6;
    unit_health_treatmentst t;
    t.job_type = 170;
    // Entries 0 and 1 alone are set; the others keep their default, which the read test expects
    // back as -1.
    t.values[0] = 4;
    t.values[1] = 2;
    t.year = 105;
    t.tick = 7000;
    t.caregiver_id = 33;
    r.second_history = {t, t};
    // The last number is a doctor id other than -1, so that the read test can tell a doctor that
    // was dropped from one that was stored.
    r.identified_syndromes = {{9, 105, 7001, 33}};
    return r;
}

} // namespace

// Checks the stored length, then the round trip, then the fields one by one after a read into a
// record that already holds data. The length adds up to 124 bytes: 36 up to the end of the waits,
// 4 + 68 for the treatments and 4 + 12 for the diagnoses.
TEST(HealthRecord, StoredFormHoldsEveryFieldInTheFixedLayout)
{
    const unit_health_recordst r = full_record();
    const std::vector<uint8_t> bytes = record_bytes_of(r);
    // ids and flags, n part words, six waits, t treatments of 34 bytes, d
    // diagnoses of 12 bytes, and the three counts.
    EXPECT_EQ(bytes.size(), size_t(4 + 4 + 4 + 3 * 4 + 6 * 2 + 4 + 2 * 34 + 4 + 12));
    expect_record_round_trip(r, "health record");

    unit_health_recordst back;
    // Five stale treatments stand in the target before the read. A read that appended would leave
    // seven, not the two that are expected.
    back.second_history.resize(5);
    // A failed read ends the test here, since the checks below index into the lists.
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f); }));
    EXPECT_EQ(back.unit_id, 12);
    EXPECT_EQ(back.flags, 0x405u);
    EXPECT_EQ(back.body_part_flags, r.body_part_flags);
    EXPECT_EQ(back.traction_review, -6);
    EXPECT_EQ(back.crutch_wait, 5);
    ASSERT_EQ(back.second_history.size(), 2u) << "reading replaces the lists";
    EXPECT_EQ(back.second_history[1].job_type, 170);
    EXPECT_EQ(back.second_history[1].values[1], 2);
    // The last value was never set in the source record, so its default of -1 must come through
    // the stream as well.
    EXPECT_EQ(back.second_history[1].values[4], -1);
    EXPECT_EQ(back.second_history[1].caregiver_id, 33);
    ASSERT_EQ(back.identified_syndromes.size(), 1u);
    EXPECT_EQ(back.identified_syndromes[0].value, 9);
    EXPECT_EQ(back.identified_syndromes[0].tick, 7001);
    // The source held doctor 33. A stored diagnosis has no room for it, so the entry made by the
    // read keeps the default.
    EXPECT_EQ(back.identified_syndromes[0].doctor_id, -1) << "the doctor is not stored";
}

// Each case damages one place in a good stream and expects three things: the read reports failure,
// the file holds an error text, and no list keeps a partial result.
TEST(HealthRecord, DamagedCountsFailTheReadInsteadOfAllocatingOrHalfFilling)
{
    const std::vector<uint8_t> good = record_bytes_of(full_record());
    // The part count sits at byte 8, after the id and the flags. The treatment count sits at 8 + 4
    // + 12 + 12 = 36, past the part count, three part words and six waits. The cut leaves 124 - 6
    // = 118 bytes, which is halfway through the only diagnosis, as that starts at byte 112.
    struct casest {
        const char *what;
        size_t offset;  // of a 32-bit count to overwrite, or the cut
        int32_t value;
        bool cut;
    } cases[] = {
        {"negative part count", 8, -1, false},
        {"part count past the stream", 8, 0x7fffffff, false},
        {"negative treatment count", 8 + 4 + 12 + 12, -5, false},
        {"treatment count past the stream", 8 + 4 + 12 + 12, 1000000, false},
        {"stream cut inside the diagnoses", good.size() - 6, 0, true},
    };
    for (const casest &c : cases) {
        // Starts again from the good bytes, so that damage from one case does not reach the next.
        std::vector<uint8_t> bytes = good;
        // Without a cut, the count is overwritten lowest byte first; -5 becomes FB FF FF FF. The
        // cast to unsigned keeps the shifts free of sign extension.
        if (c.cut) bytes.resize(c.offset);
        else
            for (int i = 0; i < 4; ++i) bytes[c.offset + size_t(i)] = uint8_t(uint32_t(c.value) >> (8 * i));
        unit_health_recordst back;
        std::string error;
        const bool ok = read_record_bytes(bytes, [&](compressed_filest &f) {
            const bool r = back.read_file(f);
            // The callback is where the test can reach the file, so the error text is copied out
            // before it returns.
            error = f.error_text();
            return r;
        });
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // In the cut case the parts and treatments come before the missing bytes, so this also
        // requires that lists already read are emptied again.
        EXPECT_TRUE(back.body_part_flags.empty() && back.second_history.empty() &&
                    back.identified_syndromes.empty())
            << c.what;
    }
}

// The patient is given no health record, so the first treatment has to make one, sized to the body
// and carrying the unit's id. The later diagnosis goes into the same record.
TEST(HealthRecord, TreatmentsAndDiagnosesMakeTheRecordAndDateTheirEntries)
{
    // The calendar is held in globals, so the old date is kept here and put back at the end.
    const int32_t saved_year = year, saved_tick = season_count;
    year = 200;
    season_count = 1234;
    unitst patient;
    patient.id = 8;
    // Four parts with clear status; the new record must have four zero flag words to match.
    patient.body_part_status.assign(4, 0);
    // Kinds 29 and 38 are the two ends of the range that a treatment clears, 3 is the single kind
    // outside it, and 39 lies just past the end and must stay.
    for (int16_t kind : {3, 29, 38, 39}) patient.set_status_counter(kind, 10);
    const int32_t values[5] = {1, 2, 3, 4, -1};
    patient.record_treatment(21, 167, values);
    // The checks below go through this pointer, so a missing record stops the test.
    ASSERT_NE(patient.health_record, nullptr);
    EXPECT_EQ(patient.health_record->unit_id, 8);
    EXPECT_EQ(patient.health_record->body_part_flags, std::vector<uint32_t>(4, 0));
    ASSERT_EQ(patient.health_record->second_history.size(), 1u);
    EXPECT_EQ(patient.health_record->second_history[0].year, 200);
    EXPECT_EQ(patient.health_record->second_history[0].tick, 1234);
    EXPECT_EQ(patient.health_record->second_history[0].values[2], 3);
    EXPECT_EQ(patient.get_status_counter(3), nullptr);
    EXPECT_EQ(patient.get_status_counter(29), nullptr);
    EXPECT_EQ(patient.get_status_counter(38), nullptr);
    EXPECT_NE(patient.get_status_counter(39), nullptr) << "only kinds 3 and 29 to 38 end";
    patient.record_diagnosis(77, 21);
    ASSERT_EQ(patient.health_record->identified_syndromes.size(), 1u);
    EXPECT_EQ(patient.health_record->identified_syndromes[0].value, 77);
    year = saved_year;
    season_count = saved_tick;
}

// The loss is the bleeding value less skill / 25, and no more than the blood left. With skill 250,
// 100 - 10 = 90 is lost and 500 falls to 410. With skill 124 the whole-number division gives 4,
// the same as for 100, so a bleeding value of 4 comes to nothing.
TEST(BleedUnderSurgery, AmountIsTheLayerValueLessSkillCappedAtTheBlood)
{
    one_caste_creature creature;
    // The caste needs a blood material for any bleeding to happen; the last check of this test
    // shows a unit without one.
    creature.caste().blood_mat_type = 20;
    creature.caste().blood_mat_index = 0;
    creature.caste().blood_state = MATERIAL_STATE_LIQUID;
    // The surgeon's only part is gone: the blood passes it by.
    caste_body_infost surgeon_body;
    surgeon_body.body_parts.push_back(new caste_body_partst());
    unitst surgeon;
    surgeon.body = &surgeon_body;
    surgeon.body_part_status = {BODY_PART_STATUS_MISSING};
    unit_wound_partst part;
    part.body_part = 0;
    struct casest {
        int32_t blood, bleeding, skill, left;
    } cases[] = {
        {40, 100, 0, 0},      // capped at the blood there is
        {500, 100, 0, 400},
        {500, 100, 250, 410}, // skill / 25 = 10
        {500, 4, 100, 500},   // a skilled surgeon causes none
        {500, 4, 124, 500},
    };
    // Where the blood lands depends on a random draw, so each case runs six times to show that the
    // amount lost does not.
    for (const casest &c : cases)
        for (int round = 0; round < 6; ++round) {
            // A new patient each round, so that losses do not add up.
            unitst patient;
            patient.race = creature.race;
            patient.caste = 0;
            patient.blood = c.blood;
            patient.bleed_under_surgery(&surgeon, nullptr, part, c.bleeding, c.skill);
            EXPECT_EQ(patient.blood, c.left) << c.blood << " " << c.bleeding << " " << c.skill;
        }
    // With its one part missing, the surgeon must have caught no blood in any round.
    EXPECT_TRUE(surgeon.body_contaminants.empty());
    // The body is a local that the surgeon only borrows, so the link is cut before the unit is
    // destroyed.
    surgeon.body = nullptr;

    unitst bloodless;
    bloodless.blood = 100;
    // The surgeon may be null here, because the patient has no blood material and must come out
    // unchanged.
    bloodless.bleed_under_surgery(nullptr, nullptr, part, 50, 0);
    EXPECT_EQ(bloodless.blood, 100) << "no caste blood: nothing happens";
}

// Blood that lands on the surgeon takes the temperature of the wounded part. A part whose
// temperature is TEMPERATURE_NONE gives 10015 instead.
TEST(BleedUnderSurgery, TheBloodKeepsTheHeatOfThePartItLeaves)
{
    one_caste_creature creature;
    creature.caste().blood_mat_type = 20;
    creature.caste().blood_mat_index = 0;
    creature.caste().blood_state = MATERIAL_STATE_LIQUID;
    caste_body_infost surgeon_body;
    surgeon_body.body_parts.push_back(new caste_body_partst());
    unitst surgeon;
    surgeon.body = &surgeon_body;
    // Unlike in the test above, the part is present, so blood can land on it.
    surgeon.body_part_status = {0};
    unit_wound_partst part;
    // Part 1 rather than 0, so that a temperature taken from the wrong slot would show.
    part.body_part = 1;
    for (const auto &[part_heat, expected] : {std::pair<uint16_t, uint16_t>{12000, 12000},
                                              {TEMPERATURE_NONE, 10015}}) {
        // Until the first draw sends the blood onto the surgeon's hand.
        for (int round = 0; round < 60 && surgeon.body_contaminants.empty(); ++round) {
            // Each round costs 10 blood, and 60 rounds on one patient would need 600 of its 500,
            // so every round gets a new one.
            unitst patient;
            patient.race = creature.race;
            patient.caste = 0;
            patient.blood = 500;
            patient.body_part_temperatures.resize(2);
            patient.body_part_temperatures[1].temperature = part_heat;
            patient.bleed_under_surgery(&surgeon, nullptr, part, 10, 0);
        }
        // The rounds stop at the first hit, so exactly one contaminant is expected; none means
        // that 60 draws all missed.
        ASSERT_EQ(surgeon.body_contaminants.size(), 1u);
        EXPECT_EQ(surgeon.body_contaminants[0]->temperature, expected);
        // Frees the contaminant and empties the list, since the rounds for the next temperature
        // run only while the list is empty.
        for (body_contaminantst *c : surgeon.body_contaminants) delete c;
        surgeon.body_contaminants.clear();
    }
    surgeon.body = nullptr;
}
