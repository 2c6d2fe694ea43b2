// The defences a unit has at hand: held items against the blows it sees
// coming, and the free tiles around it to dodge to.
#include <gtest/gtest.h>

#include <memory>

#include "defs/skills.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/unit_soul.h"
#include "world/constructions.h"
#include "units/support/carried_items.h"
#include "units/unit_defence_options.h"
#include "units/unit_records.h"

namespace {

struct shieldst : carried_test_itemst {
  int32_t get_block_value() const override { return 20; }
};
struct swordst : carried_test_itemst {
  int32_t get_parry_value() const override { return 12; }
};

// Fixture for tests that queue blows and hand out items on the small action map. Items are locals
// of a test body while the inventory entries pointing at them are heap objects, so the two have
// different owners and lifetimes.
class defence_options : public unit_action_map {
protected:
  // Only the inventory entries are deleted here. The items they point to were locals of the test
  // and are already gone by now, so they must not be touched. Each list is cleared after its
  // deletes so that the base class, torn down next, finds no pointers to freed entries.
  ~defence_options() override
  {
    for (const auto &u : units) {
      for (unit_inventory_itemst *e : u->inventory) delete e;
      u->inventory.clear();
    }
  }
  // Queues an attack by one unit on another. The attack data is reset first and the fields are
  // filled in afterwards, since a reset placed later would wipe them. The -1 values mean no
  // wrestling move and no weapon item, so no item id is tied to the blow.
  static unit_actionst &swing(unitst &attacker, const unitst &target)
  {
    unit_actionst &a = queue(attacker, UNIT_ACTION_ATTACK);
    a.data.attack = {};
    a.data.attack.target_unit_id = target.id;
    a.data.attack.wrestle_move = -1;
    a.data.attack.weapon_item_id = -1;
    a.data.attack.strike_timer = 2;
    return a;
  }
  // The entry is allocated here and freed by the fixture's destructor, while the item stays the
  // caller's and is only pointed to. The mode defaults to in hand, so a test has to name another
  // mode for an item that is merely carried.
  static void hold(unitst &u, itemst &item, int16_t mode = INVENTORY_WEAPON)
  {
    auto *e = new unit_inventory_itemst();
    e->item = &item;
    e->mode = mode;
    e->body_part_id = 0;
    u.inventory.push_back(e);
  }
};

TEST_F(defence_options, HeldItemsAnswerTheBlowsTheUnitSeesAndItMayStepAside)
{
  unitst &u = make_unit(1, 5, 5);
  unitst &t = make_unit(2, 6, 5);
  u.caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);
  shieldst shield;
  // The ids must differ, because an attack names its weapon by id: 41 below picks out the held
  // sword and leaves the shield and the strapped sword alone.
  shield.id = 40;
  swordst sword;
  sword.id = 41;
  swordst strapped;
  strapped.id = 42;
  hold(u, shield);
  hold(u, sword);
  hold(u, strapped, INVENTORY_WORN);  // worn, not in hand: never a defence
  // Kept by reference so that the blow recorded beside the shield can be compared by address.
  const unit_actionst &blow = swing(t, u);

  defence_optionsst options;
  get_defence_options(u, options, nullptr, false);
  // The sizes are asserted, not just expected, because the next lines read element 0.
  ASSERT_EQ(options.block_items.size(), 1u);
  EXPECT_EQ(options.block_items[0], &shield);
  EXPECT_EQ(options.block_attacks[0], &blow);
  ASSERT_EQ(options.parry_items.size(), 1u);
  EXPECT_EQ(options.parry_items[0], &sword);
  EXPECT_TRUE(options.can_dodge);
  // Eight neighbours, the attacker's tile taken.
  EXPECT_EQ(options.dodge_x.size(), 7u);
  // The two dodge lists run in parallel: entry i of each together gives one tile.
  for (size_t i = 0; i < options.dodge_x.size(); ++i)
    EXPECT_FALSE(options.dodge_x[i] == 6 && options.dodge_y[i] == 5) << "not onto the attacker";

  // The sword its own attack swings defends nothing.
  unit_actionst &own = queue(u, UNIT_ACTION_ATTACK);
  own.data.attack = {};
  own.data.attack.weapon_item_id = 41;
  own.data.attack.target_unit_id = 2;
  // The same options object is passed again. It still holds the sword from the first call, so an
  // empty parry list also shows that a completed call replaces old contents instead of adding to
  // them.
  get_defence_options(u, options, &t, false);
  EXPECT_TRUE(options.parry_items.empty());
  EXPECT_EQ(options.block_items.size(), 1u);

  // Blind to the attacker: no defence and no blow seen.
  u.caste_flags.clear_flag(CASTE_RAW_FLAG_EXTRAVISION);
  get_defence_options(u, options, &t, false);
  EXPECT_TRUE(options.block_items.empty());
  EXPECT_TRUE(options.dodge_x.empty());
}

TEST_F(defence_options, NoBlowSeenNoDodgeUnlessAskedAndNothingOutOfItsSenses)
{
  unitst &u = make_unit(1, 5, 5);
  unitst &t = make_unit(2, 6, 5);
  defence_optionsst options;
  // No attack has been queued yet, so this call separates two answers: whether the unit could
  // dodge at all, and which tiles it could go to. The last argument asks for the tiles even when
  // no blow is seen.
  get_defence_options(u, options, &t, false);
  EXPECT_TRUE(options.can_dodge) << "free to move";
  EXPECT_TRUE(options.dodge_x.empty()) << "no blow coming, no tiles looked for";
  get_defence_options(u, options, &t, true);
  EXPECT_EQ(options.dodge_x.size(), 7u);

  // A unit stuck fast or in a tantrum keeps the lists as they were.
  swing(t, u);
  shieldst shield;
  hold(u, shield);
  struct casest {
    const char *what;
    void (*apply)(unitst &);
  } cases[] = {
      {"webbed", [](unitst &v) { v.webbed = 10; }},
      {"tantrum", [](unitst &v) { v.soldier_mood = 2; }},
      {"berserk", [](unitst &v) { v.mood = 7; }},
      {"unconscious", [](unitst &v) { v.unconscious = 1; }},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    unitst &v = *units[0];
    // All four states go back to neutral before one is applied. Without this the webbing of the
    // first case would still be there in the tantrum case and could hide a failure.
    v.webbed = 0;
    v.soldier_mood = -1;
    v.mood = -1;
    v.unconscious = 0;
    c.apply(v);
    defence_optionsst kept;
    // The value 9 is a marker. A unit at x 5 has neighbours only at x 4 to 6, so a search for
    // tiles could not produce it, and finding it alone afterwards proves the list was neither
    // cleared nor extended.
    kept.dodge_x = {9};
    get_defence_options(v, kept, &t, true);
    EXPECT_EQ(kept.dodge_x, std::vector<int16_t>{9});
    EXPECT_TRUE(kept.block_items.empty());
  }
}

TEST_F(defence_options, AChainedOrHoldingUnitCannotDodge)
{
  unitst &u = make_unit(1, 5, 5);
  unitst &t = make_unit(2, 6, 5);
  swing(t, u);
  defence_optionsst options;
  u.flags1 |= UNIT_FLAGS1_CHAINED;
  // Tiles are asked for outright here and below, so an empty list comes from the unit being unable
  // to dodge and not from a lack of interest.
  get_defence_options(u, options, &t, true);
  EXPECT_FALSE(options.can_dodge);
  EXPECT_TRUE(options.dodge_x.empty());
  // Each hindrance is lifted before the next is set, so every refusal has a single cause.
  u.flags1 &= ~UNIT_FLAGS1_CHAINED;
  u.holds.emplace_back();
  get_defence_options(u, options, &t, true);
  EXPECT_FALSE(options.can_dodge);
  u.holds.clear();
  queue(u, UNIT_ACTION_DODGE);
  get_defence_options(u, options, &t, true);
  EXPECT_FALSE(options.can_dodge) << "already dodging";
}

TEST(defence_options_own_items, TheOwnActionsItemsAreSortedAndUnique)
{
  unitst u;
  // Each kind of action keeps its item id in its own part of the data, so the id is written
  // through the member matching the kind. Kinds without an item fall to the default and store
  // nothing.
  auto add = [&](int32_t kind, int32_t item) {
    unit_actionst &a = *u.new_action();
    a.kind = kind;
    switch (kind) {
    case UNIT_ACTION_ATTACK: a.data.attack.weapon_item_id = item; break;
    case UNIT_ACTION_PARRY: a.data.parry.item_id = item; break;
    case UNIT_ACTION_BLOCK: a.data.block.item_id = item; break;
    case UNIT_ACTION_PARRY_RECOVERY: a.data.parry_recovery.item_id = item; break;
    default: break;
    }
  };
  // The ids go in as 9, 4, -1, 9, 2, followed by a move that has none. Dropping the -1, merging
  // the two 9s and sorting leaves 2, 4, 9.
  add(UNIT_ACTION_PARRY_RECOVERY, 9);
  add(UNIT_ACTION_ATTACK, 4);
  add(UNIT_ACTION_ATTACK, -1);
  add(UNIT_ACTION_BLOCK, 9);
  add(UNIT_ACTION_PARRY, 2);
  add(UNIT_ACTION_MOVE, 0);
  std::vector<int32_t> ids;
  collect_own_action_items(u, ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 4, 9}));
}

TEST(defence_options_dead_strike, AnAnimatedBodyLosesItsMaterialSpecialsAndKeepsTheRestInOrder)
{
  // Builds the same four specials each time, with material ones at positions 0 and 2. Removal has
  // to close gaps both at the front and in the middle.
  auto make_strike = [] {
    strike_infost s;
    s.add_special(STRIKE_SPECIAL_MATERIAL, 1, 10, 0, 5, -1);
    s.add_special(STRIKE_SPECIAL_SUCK_BLOOD, -1, -1, -1, 7, -1);
    s.add_special(STRIKE_SPECIAL_MATERIAL, 2, 20, 0, 6, -1);
    s.add_special(STRIKE_SPECIAL_INTERACTION, -1, -1, -1, 0, 3);
    return s;
  };
  unitst living;
  strike_infost kept = make_strike();
  drop_dead_layer_entries(living, kept);
  EXPECT_EQ(kept.special_kinds.size(), 4u) << "a living attacker keeps every special";

  unitst dead;
  // Having this record is what marks the body as animated; the living unit above has none.
  dead.undead_info = new unit_undead_infost();
  strike_infost s = make_strike();
  drop_dead_layer_entries(dead, s);
  EXPECT_EQ(s.special_kinds, (std::vector<int32_t>{STRIKE_SPECIAL_SUCK_BLOOD, STRIKE_SPECIAL_INTERACTION}));
  // Positions 1 and 3 survive, giving amounts 7 and 0 and interactions -1 and 3. The lists are
  // parallel, so each must lose the same positions or a special would pick up another's values.
  EXPECT_EQ(s.special_amounts, (std::vector<int32_t>{7, 0}));
  EXPECT_EQ(s.special_interactions, (std::vector<int32_t>{-1, 3}));
  EXPECT_EQ(s.special_mat_types.size(), 2u);
  EXPECT_EQ(s.special_mat_indexes.size(), 2u);
  EXPECT_EQ(s.special_mat_states.size(), 2u);
}

TEST_F(defence_options, AClimbIsRolledOnlyOnBlocksOrInFlightAndSkillHoldsOn)
{
  unitst &u = make_unit(1, 5, 5);
  auto *wall = construction_new();
  wall->x = 6, wall->y = 5, wall->z = 0;
  wall->item_type = ITEM_TYPE_BLOCKS;
  add_construction(world, wall);
  auto *logs = construction_new();
  logs->x = 7, logs->y = 5, logs->z = 0;
  logs->item_type = ITEM_TYPE_WOOD;
  add_construction(world, logs);

  int held_blocks = 0, held_plain = 0, held_logs = 0, held_flying = 0;
  for (int i = 0; i < 20; ++i) {
    // Each roll adds 1 when the grip holds and 0 when it slips, so 20 means it never slipped.
    held_plain += roll_climb_at(u, 4, 5, 0);
    held_logs += roll_climb_at(u, 7, 5, 0);
    held_blocks += roll_climb_at(u, 6, 5, 0);
  }
  EXPECT_EQ(held_plain, 20) << "no difficulty, no roll";
  EXPECT_EQ(held_logs, 20) << "only blocks make a construction hard";
  EXPECT_EQ(held_blocks, 0) << "an unskilled climber slips off blocks";
  u.flags1 |= UNIT_FLAGS1_PROJECTILE;
  for (int i = 0; i < 20; ++i) held_flying += roll_climb_at(u, 4, 5, 0);
  EXPECT_EQ(held_flying, 0) << "nor can it catch hold in flight";
  // The flight flag is cleared so that the skilled climber below faces only the blocks.
  u.flags1 &= ~UNIT_FLAGS1_PROJECTILE;

  u.create_soul();
  auto *skill = new unit_skill();
  skill->skill = SKILL_CLIMBING;
  skill->rating = 100;
  // A refused record is still owned here and has to be deleted; an accepted one belongs to the
  // soul's list.
  if (!unit_soulst::add_skill_record(skill, u.current_soul->skills)) delete skill;
  held_blocks = 0;
  for (int i = 0; i < 20; ++i) held_blocks += roll_climb_at(u, 6, 5, 0);
  // The bound is below 20 because even a very high rating is allowed a few slips.
  EXPECT_GE(held_blocks, 15) << "a master climber keeps its grip";
  // The world's list is emptied before the constructions are deleted, so it never holds pointers
  // to freed objects.
  world.constructions.clear();
  delete wall;
  delete logs;
}

}  // namespace
