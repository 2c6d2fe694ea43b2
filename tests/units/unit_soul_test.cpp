// The soul record: its id from the counter, its save record, its skills and
// the knowledge of forms with its level arithmetic.
#include <gtest/gtest.h>

#include <vector>

#include "core/compressed_file.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"

namespace {

// Tests the soul as a record on its own, without a world or creature: how it gets its id, how it
// is saved and loaded, and how its skill and knowledge lists stay ordered. The file tests build a
// soul, write it with write_soul() or field by field, and read it into a second soul. Souls made
// with the argument true leave the global id counter alone, so most tests use them. The remaining
// tests call the list methods directly and check the arithmetic and the refusals.
unit_skill *skill(int16_t which, int32_t rating)
{
    auto *s = new unit_skill();
    s->skill = which;
    s->rating = rating;
    // Derived from the rating but different from it, so that mixed up fields show: a rating of 40
    // gives 280.
    s->experience = rating * 7;
    s->natural_rating = 1;
    return s;
}

// A failed ASSERT here ends only this helper, not the test that called it. The file goes into the
// working directory and is read back by the same name.
void write_soul(const unit_soulst &soul, const char *path)
{
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    soul.write_file(f);
    ASSERT_TRUE(f.close());
}

} // namespace

TEST(UnitSoul, NewSoulsTakeTheCounterAndReadSoulsLeaveIt)
{
    const int32_t saved = next_soul_global_id;
    // A known start for the global counter. The inner block below ends the life of both souls
    // before the old value is put back.
    next_soul_global_id = 40;
    {
        unit_soulst fresh;
        EXPECT_EQ(fresh.id, 40);
        EXPECT_EQ(next_soul_global_id, 41);
        unit_soulst for_reading(true);
        // The id stays at -1 until a saved record fills it in, so loading uses up no new ids.
        EXPECT_EQ(for_reading.id, -1);
        EXPECT_EQ(next_soul_global_id, 41);
        EXPECT_EQ(fresh.orientation, 1);
        EXPECT_EQ(fresh.mental_attrs[12].max_value, 2000);
        EXPECT_EQ(fresh.personality.facets[49], 50);
    }
    next_soul_global_id = saved;
}

TEST(UnitSoul, WritesAndReadsBackEveryField)
{
    // Knowledge is optional in a soul, so the record is tested both without it and with it.
    struct casest {
        const char *name;
        bool with_knowledge;
    };
    for (const casest &c : {casest{"plain", false}, casest{"knowing", true}}) {
        SCOPED_TRACE(c.name);
        unit_soulst soul(true);
        soul.id = 12;
        soul.name.firstname = "urist";
        soul.name.has_name = true;
        soul.name.words[2] = 99;
        // Neighbouring fields are given different values, so a read in the wrong order cannot pass
        // by chance.
        soul.race = 3;
        soul.sex = 1;
        soul.caste = 2;
        soul.orientation = 6;
        soul.extra_fields[5] = 77;
        soul.mental_attrs[4].value = 1234;
        soul.mental_attrs[4].rust = 5;
        // Pushed directly, without add_skill_record, so the numbers must already ascend without
        // repeats, or the read would refuse them.
        for (int16_t k : {2, 9, 40}) soul.skills.push_back(skill(k, k));
        for (int i = 0; i < 2; ++i) {
            auto *p = new unit_preference();
            p->type = (int16_t)i;
            // The two preferences fill different slots, which shows that the position within ids
            // is kept too.
            p->ids[i] = 30 + i;
            p->flags = 1;
            p->value32 = 500 + i;
            soul.preferences.push_back(p);
        }
        soul.hardening = 37;
        soul.personality.facets[3] = 91;
        soul.personality.stress = -400;
        soul.personality.need.push_back(new need_entryst{2, 41, -1200, 5});
        soul.personality.value.push_back(new value_entryst{9, -23});
        // Set to something other than 0 so that the checks after the load can tell that flags and
        // the focus numerator are not carried over. The distraction deadline below, by contrast,
        // is.
        soul.personality.flags = 0x3;
        soul.personality.focus_numerator = 3;
        soul.personality.focus_denominator = 4;
        soul.personality.distraction_deadline = {205, 403000};
        soul.personality.circumstances.push_back(new personality_circumstancest{4, 8});
        // The reference points at the entry kept in the personality, so the changes on the next
        // lines end up in the saved record.
        emotion_entryst &felt = soul.personality.add_emotion(157, 3, 0, false);
        felt.emotion = 143;
        felt.strength = 60;
        felt.flags = 0x8;
        if (c.with_knowledge) {
            soul.raise_knowledge_level(0, 5, 3);
            // 250 is less than the 500 the first level costs, so this entry is saved at level 0
            // with its progress.
            soul.add_knowledge_progress(3, 8, 250);
        }
        write_soul(soul, "soul.dat");

        // Taken before the second soul exists, so the comparison below covers both creating it and
        // reading it.
        const int32_t counter = next_soul_global_id;
        compressed_filest f;
        ASSERT_TRUE(f.open("soul.dat", true));
        unit_soulst back(true);
        ASSERT_TRUE(back.read_file(f, 3547));
        uint8_t extra;
        EXPECT_FALSE(f.read_byte(extra)) << "the whole record and nothing more";
        EXPECT_EQ(next_soul_global_id, counter);

        EXPECT_EQ(back.id, 12);
        EXPECT_EQ(back.name.firstname, "urist");
        EXPECT_TRUE(back.name.has_name);
        EXPECT_EQ(back.name.words[2], 99);
        EXPECT_EQ(back.race, 3);
        EXPECT_EQ(back.sex, 1);
        EXPECT_EQ(back.caste, 2);
        EXPECT_EQ(back.orientation, 6);
        EXPECT_EQ(back.extra_fields[5], 77);
        // This slot was not set above, so its default of -1 has to survive the trip as well.
        EXPECT_EQ(back.extra_fields[0], -1);
        EXPECT_EQ(back.mental_attrs[4].value, 1234);
        EXPECT_EQ(back.mental_attrs[4].rust, 5);
        ASSERT_EQ(back.skills.size(), 3u);
        EXPECT_EQ(back.skills[2]->skill, 40);
        EXPECT_EQ(back.skills[2]->experience, 280);
        EXPECT_EQ(back.skills[2]->natural_rating, 1);
        ASSERT_EQ(back.preferences.size(), 2u);
        EXPECT_EQ(back.preferences[1]->type, 1);
        EXPECT_EQ(back.preferences[1]->ids[1], 31);
        EXPECT_EQ(back.preferences[1]->flags, 1);
        EXPECT_EQ(back.preferences[1]->value32, 501);
        EXPECT_EQ(back.hardening, 37);
        EXPECT_EQ(back.personality.facets[3], 91);
        EXPECT_EQ(back.personality.stress, -400);
        ASSERT_EQ(back.personality.need.size(), 1u);
        EXPECT_EQ(back.personality.need[0]->type, 2);
        EXPECT_EQ(back.personality.need[0]->spec_id, 41);
        EXPECT_EQ(back.personality.need[0]->level, -1200);
        EXPECT_EQ(back.personality.need[0]->severity, 5);
        ASSERT_EQ(back.personality.value.size(), 1u);
        EXPECT_EQ(back.personality.value[0]->type, 9);
        EXPECT_EQ(back.personality.value[0]->strength, -23);
        // The focus summary is worked out again after a load.
        EXPECT_EQ(back.personality.flags, 0u);
        EXPECT_EQ(back.personality.focus_numerator, 0);
        EXPECT_EQ(back.personality.distraction_deadline.year, 205);
        EXPECT_EQ(back.personality.distraction_deadline.tick, 403000);
        ASSERT_EQ(back.personality.circumstances.size(), 1u);
        EXPECT_EQ(back.personality.circumstances[0]->subject, 8);
        ASSERT_EQ(back.personality.emotions.size(), 1u);
        EXPECT_EQ(back.personality.emotions[0]->kind, 157);
        EXPECT_EQ(back.personality.emotions[0]->subject, 3);
        EXPECT_EQ(back.personality.emotions[0]->emotion, 143);
        EXPECT_EQ(back.personality.emotions[0]->strength, 60);
        EXPECT_EQ(back.personality.emotions[0]->flags, 0x8u);
        if (!c.with_knowledge) {
            // Absent knowledge comes back as null, not as an empty record.
            EXPECT_EQ(back.knowledge, nullptr);
            continue;
        }
        ASSERT_NE(back.knowledge, nullptr);
        ASSERT_EQ(back.knowledge->lists[0].size(), 1u);
        EXPECT_EQ(back.knowledge->lists[0][0]->level, 3);
        // A list with no entries is saved as empty, and the entries of list 3 still land in their
        // own list.
        EXPECT_TRUE(back.knowledge->lists[1].empty());
        ASSERT_EQ(back.knowledge->lists[3].size(), 1u);
        EXPECT_EQ(back.knowledge->lists[3][0]->form_id, 8);
        EXPECT_EQ(back.knowledge->lists[3][0]->progress, 250);
    }
}

TEST(UnitSoul, ANegativeSkillCountFailsTheRead)
{
    // A soul's fields up to the skill count, which is negative.
    {
        compressed_filest w;
        ASSERT_TRUE(w.open("bad.dat", false));
        w.write_int32(1);
        namest().write_file(w);
        w.write_int32(-1);
        w.write_byte(0xff);
        w.write_int16(-1);
        // Seven numbers for each mental attribute and nine others. The total must match what
        // read_file consumes before the skill count, or the -5 would land in some other field and
        // the test would no longer reach the count.
        for (int i = 0; i < 9 + MENTAL_ATTRIBUTE_COUNT * 7; ++i) w.write_int32(0);
        w.write_int32(-5);
        ASSERT_TRUE(w.close());
    }
    compressed_filest r;
    ASSERT_TRUE(r.open("bad.dat", true));
    unit_soulst soul(true);
    EXPECT_FALSE(soul.read_file(r, 0));
    // The failure is kept on the file as well as returned, so whatever reads on from it can tell.
    // No skill records are made from the bad count.
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(soul.skills.empty());
}

// The skill lookups search the list by halves: a saved list that does not
// ascend with one record per skill is refused.
TEST(UnitSoul, SkillsOutOfOrderOrRepeatedFailTheRead)
{
    // One list descends and the other repeats a number, the two ways to break the order.
    const std::vector<int16_t> orders[] = {{9, 2}, {2, 9, 9}};
    for (const std::vector<int16_t> &order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        unit_soulst soul(true);
        // Going around add_skill_record is what makes a bad order possible here, since that method
        // sorts the record in and refuses a repeat.
        for (int16_t k : order) soul.skills.push_back(skill(k, 1));
        write_soul(soul, "unsorted.dat");
        compressed_filest r;
        ASSERT_TRUE(r.open("unsorted.dat", true));
        unit_soulst back(true);
        EXPECT_FALSE(back.read_file(r, 0));
        EXPECT_TRUE(r.failed());
    }
}

TEST(UnitSoul, KnowledgeProgressSpendsLevelByLevel)
{
    unit_soulst soul(true);
    soul.add_knowledge_progress(1, 4, 1200);  // 500 for level 0, 600 for level 1
    soul_knowledge_entryst *e = soul.find_knowledge(1, 4);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->level, 2);
    // 1200 - 500 - 600 = 100, too little for the next level, so it is kept as progress.
    EXPECT_EQ(e->progress, 100);

    // 1100 is exactly 500 + 600 and gives level 2 with nothing over. The next 600 falls short of
    // 700, so it stays as progress and the level does not move.
    soul.add_knowledge_progress(2, 4, 1100);
    soul.add_knowledge_progress(2, 4, 600);  // level 3 needs 700
    e = soul.find_knowledge(2, 4);
    EXPECT_EQ(e->level, 2);
    EXPECT_EQ(e->progress, 600);

    // Exactly a level's cost raises it and leaves nothing over.
    soul.add_knowledge_progress(3, 6, 500);
    soul_knowledge_entryst *exact = soul.find_knowledge(3, 6);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->level, 1);
    EXPECT_EQ(exact->progress, 0);
    // The pointer from before is still used after this call. The lists hold pointers to the
    // entries, so adding progress changes the same entry in place.
    soul.add_knowledge_progress(3, 6, 600);
    EXPECT_EQ(exact->level, 2);
    EXPECT_EQ(exact->progress, 0);

    // A lower level leaves level and progress alone; a higher one resets progress.
    soul.raise_knowledge_level(2, 4, 1);
    EXPECT_EQ(e->level, 2);
    EXPECT_EQ(e->progress, 600);
    soul.raise_knowledge_level(2, 4, 5);
    EXPECT_EQ(e->level, 5);
    EXPECT_EQ(e->progress, 0);

    // Entries stay in form order; a list outside 0..3 only makes the record.
    soul.add_knowledge_progress(0, 9, 1);
    // The higher form goes in first, so finding 2 at the front shows that the new entry was placed
    // by its id and not appended.
    soul.add_knowledge_progress(0, 2, 1);
    ASSERT_EQ(soul.knowledge->lists[0].size(), 2u);
    EXPECT_EQ(soul.knowledge->lists[0][0]->form_id, 2);
    unit_soulst other(true);
    // List 7 does not exist. The knowledge record is created, but no entry is stored and nothing
    // is written outside the four lists.
    other.raise_knowledge_level(7, 1, 3);
    ASSERT_NE(other.knowledge, nullptr);
    for (const auto &list : other.knowledge->lists) EXPECT_TRUE(list.empty());
    unit_soulst none(true);
    // Asking for level 0 raises nothing, so not even the knowledge record is made.
    none.raise_knowledge_level(0, 1, 0);
    EXPECT_EQ(none.knowledge, nullptr);
}

TEST(UnitSoul, OneSkillRecordPerSkillInSkillOrder)
{
    unit_soulst soul(true);
    for (int16_t k : {5, 1, 9}) EXPECT_TRUE(unit_soulst::add_skill_record(skill(k, 1), soul.skills));
    // A refused record is not taken over by the list, so the caller still owns it and must delete
    // it. One that is accepted stays with the soul.
    unit_skill *duplicate = skill(5, 3);
    EXPECT_FALSE(unit_soulst::add_skill_record(duplicate, soul.skills));
    delete duplicate;
    ASSERT_EQ(soul.skills.size(), 3u);
    EXPECT_EQ(soul.skills[0]->skill, 1);
    EXPECT_EQ(soul.skills[1]->skill, 5);
    // The rating of 3 from the refused record was not merged in: the first record stands as it
    // was.
    EXPECT_EQ(soul.skills[1]->rating, 1);
    EXPECT_EQ(soul.skills[2]->skill, 9);
}
