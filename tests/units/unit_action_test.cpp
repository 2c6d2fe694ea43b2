#include <gtest/gtest.h>

#include "units/unit.h"
#include "units/unit_action.h"

TEST(UnitActions, NewActionReusesTheFirstFreeRecordWithAFreshId) {
  unitst unit;
  for (int32_t kind : {UNIT_ACTION_MOVE, UNIT_ACTION_ATTACK, UNIT_ACTION_JOB}) unit.new_action()->kind = kind;
  unit_actionst* b = unit.actions[1];
  b->kind = UNIT_ACTION_NONE;  // the attack has ended
  EXPECT_EQ(unit.new_action(), b);
  EXPECT_EQ(b->id, 3);
  EXPECT_EQ(unit.actions.size(), 3u);
  // Every hand-out takes a new id, even of the same record.
  EXPECT_EQ(unit.new_action(), b);
  EXPECT_EQ(b->id, 4);
  b->kind = UNIT_ACTION_TALK;
  unit_actionst* d = unit.new_action();
  EXPECT_EQ(unit.actions.size(), 4u);
  EXPECT_EQ(d->id, 5);
  EXPECT_EQ(unit.next_action_id, 6);
}

TEST(UnitActions, RegainFootingTimerIsRaisedNeverLowered) {
  unitst unit;
  unit.new_action()->kind = UNIT_ACTION_MOVE;
  unit_actionst* free_slot = unit.new_action();  // left free
  unit.ensure_action_kind_8(7);
  ASSERT_EQ(unit.actions.size(), 2u);
  EXPECT_EQ(free_slot->kind, UNIT_ACTION_REGAIN_FOOTING);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 7);
  EXPECT_EQ(free_slot->id, 2);

  unit.ensure_action_kind_8(3);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 7);
  unit.ensure_action_kind_8(12);
  EXPECT_EQ(free_slot->data.regain_footing.timer, 12);
  EXPECT_EQ(unit.actions.size(), 2u);
  EXPECT_EQ(unit.next_action_id, 3);
}
