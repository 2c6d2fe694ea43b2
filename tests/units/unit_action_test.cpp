/*
 * Checks how a unit hands out its action records and how those records survive being written to a
 * compressed file and read back. A record whose kind is UNIT_ACTION_NONE is free, and new_action
 * takes the first free one before it lengthens the list, with a new id each time. The file tests
 * share a fixture with one path in a scratch folder: they write records through
 * write_unit_actions, or field by field to imitate an older save, then reopen the file and read
 * it. The version passed to read_unit_actions decides which fields are expected.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "units/unit.h"
#include "units/unit_action.h"

TEST(UnitActions, NewActionReusesTheFirstFreeRecordWithAFreshId) {
  unitst unit;
  // The three records take ids 0, 1 and 2, so the next one handed out gets 3, whichever record it
  // lands in.
  for (int32_t kind : {UNIT_ACTION_MOVE, UNIT_ACTION_ATTACK, UNIT_ACTION_JOB}) unit.new_action()->kind = kind;
  unit_actionst* b = unit.actions[1];
  b->kind = UNIT_ACTION_NONE;  // the attack has ended
  EXPECT_EQ(unit.new_action(), b);
  EXPECT_EQ(b->id, 3);
  EXPECT_EQ(unit.actions.size(), 3u);
  // Every hand-out takes a new id, even of the same record.
  EXPECT_EQ(unit.new_action(), b);
  // Nobody set the kind after the last hand-out, so the record still counted as free. A caller has
  // to set the kind before asking again, or both requests share one record.
  EXPECT_EQ(b->id, 4);
  b->kind = UNIT_ACTION_TALK;
  // All three records are now in use, so the list has to grow.
  unit_actionst* d = unit.new_action();
  EXPECT_EQ(unit.actions.size(), 4u);
  EXPECT_EQ(d->id, 5);
  EXPECT_EQ(unit.next_action_id, 6);
}

TEST(UnitActions, FreeRecordInTheMiddleOfFourIsHandedOutAgain) {
  unitst unit;
  for (int i = 0; i < 4; ++i) unit.new_action()->kind = UNIT_ACTION_WORK_PAUSE;
  unit.actions[2]->kind = UNIT_ACTION_NONE;
  unit_actionst* a = unit.new_action();
  EXPECT_EQ(a, unit.actions[2]);
  // Ids 0 to 3 went to the first four hand-outs; the reused record doesn't keep its old 2.
  EXPECT_EQ(a->id, 4);
  EXPECT_EQ(unit.actions.size(), 4u);
}

TEST(UnitActions, RegainFootingTimerIsRaisedNeverLowered) {
  unitst unit;
  unit.new_action()->kind = UNIT_ACTION_MOVE;
  unit_actionst* free_slot = unit.new_action();  // left free
  unit.ensure_regain_footing(7);
  ASSERT_EQ(unit.actions.size(), 2u);
  EXPECT_EQ(free_slot->kind, UNIT_ACTION_REGAIN_FOOTING);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 7);
  // The free record is taken through a normal hand-out, so it trades its id of 1 for 2.
  EXPECT_EQ(free_slot->id, 2);

  unit.ensure_regain_footing(3);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 7);
  unit.ensure_regain_footing(12);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 12);
  EXPECT_EQ(unit.actions.size(), 2u);
  // Raising the timer works on the record in place: no further id is used up after the first call.
  EXPECT_EQ(unit.next_action_id, 3);
}

TEST(UnitActions, ExertionIsSpreadOverTheTimerButNeverBelowFive) {
  struct {
    // The share is exertion divided by timer, with a floor of 5: 40 over 4 gives 10, while 40 over
    // 20 gives 2 and is raised to 5. The floor also lifts 5 over 10, which whole-number division
    // would make 0.
    int32_t exertion, timer, expected;
  } cases[] = {{5, 10, 5}, {40, 1, 40}, {40, 4, 10}, {40, 20, 5}, {6, 3, 5}};
  for (const auto& c : cases)
    EXPECT_EQ(action_exertion_per_tick(c.exertion, c.timer), c.expected) << c.exertion << "/" << c.timer;
}

namespace {

// The fixture owns the records in both lists and deletes them at the end, so a test that empties a
// list must delete its records first.
class unit_action_file : public ::testing::Test {
 protected:
  scratch_working_folder cwd;
  std::string path = "actions.dat";

  static unit_actionst* add(std::vector<unit_actionst*>& list, int32_t kind, int32_t id) {
    auto* a = new unit_actionst();
    a->kind = kind;
    a->id = id;
    list.push_back(a);
    return a;
  }
  void write(const std::vector<unit_actionst*>& list, int32_t next_id) {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    write_unit_actions(f, list, next_id);
    ASSERT_TRUE(f.close());
  }
  ~unit_action_file() override {
    for (auto* list : {&written, &read})
      for (unit_actionst* a : *list) delete a;
  }
  std::vector<unit_actionst*> written, read;
};

}  // namespace

TEST_F(unit_action_file, EveryKindComesBackEqual) {
  // Each kind with its data area filled by a pattern that the field list
  // must carry whole.
  for (int32_t kind = -1; kind < UNIT_ACTION_KIND_COUNT; ++kind) {
    // Kinds start at -1, so the record of a kind sits at index kind + 1; the spot checks below
    // rely on that.
    unit_actionst* a = add(written, kind, kind + 10);
    auto* bytes = reinterpret_cast<unsigned char*>(&a->data);
    // The pattern depends on both byte position and kind: kind 2 starts 2, 9, 16. A shifted field
    // or data from another kind's record therefore shows up as a difference.
    for (size_t i = 0; i < sizeof a->data; ++i) bytes[i] = (unsigned char)(i * 7 + kind);
  }
  write(written, 99);
  compressed_filest in;
  ASSERT_TRUE(in.open(path, true));
  int32_t next_id = 0;
  ASSERT_TRUE(read_unit_actions(in, CURRENT_SAVE_VERSION, read, next_id));
  EXPECT_EQ(next_id, 99);
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i]->kind, written[i]->kind);
    EXPECT_EQ(read[i]->id, written[i]->id);
  }
  // Spot checks of fields of several widths.
  auto& w = written[1 + UNIT_ACTION_ATTACK]->data.attack;
  auto& r = read[1 + UNIT_ACTION_ATTACK]->data.attack;
  EXPECT_EQ(r.attack_flags, w.attack_flags);
  EXPECT_EQ(r.recover_timer, w.recover_timer);
  EXPECT_EQ(r.wrestle_detail_short, w.wrestle_detail_short);
  EXPECT_EQ(std::memcmp(&read[1 + UNIT_ACTION_TALK]->data.talk, &written[1 + UNIT_ACTION_TALK]->data.talk,
                        sizeof(unit_action_talkst)),
            0);
  EXPECT_EQ(read[1 + UNIT_ACTION_THROW_ITEM]->data.throw_item.throw_flags,
            written[1 + UNIT_ACTION_THROW_ITEM]->data.throw_item.throw_flags);
}

TEST_F(unit_action_file, ThrowFlagsOfAnOlderSaveReadAsZero) {
  // An older save stops after the throw value.
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    // The layout is the number of records, then kind, id and the kind's own fields for each, and
    // last the next action id.
    f.write_int32(1);
    f.write_int32(UNIT_ACTION_THROW_ITEM);
    f.write_int32(4);
    for (int32_t v : {3, 77, 12}) f.write_int32(v);  // timer, item, target unit
    for (int16_t v : {1, 2, 3, 0}) f.write_int16(v);  // target x, y, z, body part
    f.write_int32(500);                               // throw value
    f.write_int32(5);                                 // next action id
    ASSERT_TRUE(f.close());
  }
  compressed_filest in;
  ASSERT_TRUE(in.open(path, true));
  int32_t next_id = 0;
  // If the flags were expected here, the reader would take the 5 meant as the next action id for
  // them, so next_id is checked as well as the zero.
  ASSERT_TRUE(read_unit_actions(in, UNIT_ACTION_THROW_FLAGS_VERSION - 1, read, next_id));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->data.throw_item.throw_value, 500);
  EXPECT_EQ(read[0]->data.throw_item.throw_flags, 0);
  EXPECT_EQ(next_id, 5);
}

TEST_F(unit_action_file, ATalkOfAnOlderSaveHasNoFifthSpeechValue) {
  unit_actionst* a = add(written, UNIT_ACTION_TALK, 3);
  a->data.talk = {};
  a->data.talk.speech = {63, 1, 40, 41, 42};
  for (int32_t version : {CURRENT_SAVE_VERSION, UNIT_ACTION_SPEECH_FIFTH_VALUE_VERSION - 1}) {
    {
      compressed_filest f;
      ASSERT_TRUE(f.open(path, false));
      f.write_int32(1);
      f.write_int32(UNIT_ACTION_TALK);
      f.write_int32(3);
      const unit_action_talkst& t = a->data.talk;
      for (int32_t v : {t.speech_kind, t.activity_id, t.event_id, 63, 1, 40, 41}) f.write_int32(v);
      for (int32_t w : t.words) f.write_int32(w);
      // The fifth speech value comes after the words, not beside the other four. An older file
      // goes straight on to the next action id.
      if (version >= UNIT_ACTION_SPEECH_FIFTH_VALUE_VERSION) f.write_int32(42);
      f.write_int32(4);  // next action id
      ASSERT_TRUE(f.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open(path, true));
    int32_t next_id = 0;
    ASSERT_TRUE(read_unit_actions(in, version, read, next_id)) << version;
    EXPECT_EQ(next_id, 4);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->data.talk.speech.value_c, 41);
    // The missing value reads as -1, unlike the throw flags, which fall back to 0.
    EXPECT_EQ(read[0]->data.talk.speech.value_d, version >= UNIT_ACTION_SPEECH_FIFTH_VALUE_VERSION ? 42 : -1);
    // Both versions read into the same list, so the first pass has to free and clear its records
    // for the size check to hold in the second.
    for (unit_actionst* r : read) delete r;
    read.clear();
  }
}

TEST_F(unit_action_file, UnknownKindDamagesTheStream) {
  add(written, 40, 1);
  write(written, 2);
  compressed_filest in;
  ASSERT_TRUE(in.open(path, true));
  int32_t next_id = 0;
  // Without a field list for the kind the reader can't tell where the next record starts, so it
  // must give up and leave the stream marked as failed.
  EXPECT_FALSE(read_unit_actions(in, UNIT_ACTION_THROW_FLAGS_VERSION, read, next_id));
  EXPECT_TRUE(in.failed());
}
