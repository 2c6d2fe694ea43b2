// The creature handler's caste questions: blood, workable tissues, main
// attack skills, the force contest, wild creatures for a place, caste
// filters, active castes, plain values and whether a body holds together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// These tests build creatures by hand in the global world raws and put questions to the creature
// handler, or build a bare body and question that directly. A creature's id is its position in the
// list, so the order of the add calls fixes the numbers that the tests expect. Many cases pass ids
// that do not exist, because the answers for those are part of what callers rely on.
class CasteQueries : public definitions_test {
protected:
  // Returns the stored creature itself, so a test can go on filling it after it has been added.
  // The first one added has id 0.
  static creature_rawst &add(const std::string &token, std::initializer_list<int32_t> flags = {},
                             std::vector<std::string> castes = {"FEMALE"})
  {
    auto *creature = new creature_rawst;
    creature->token = token;
    for (int32_t f : flags) creature->flags.set_flag(f);
    for (const std::string &name : castes) {
      auto *caste = new caste_rawst;
      caste->token = name;
      creature->caste.push_back(caste);
    }
    world.raws.creatures.creatures.push_back(creature);
    return *creature;
  }
  // The const reference lets the tests call only questions that leave the handler unchanged.
  const creature_handlerst &handler() const { return world.raws.creatures; }
};

TEST_F(CasteQueries, BloodTissuesAttacksAndValues)
{
  creature_rawst &dog = add("DOG");
  caste_rawst &c = *dog.caste[0];
  c.blood_mat_type = 19;
  c.blood_mat_index = 0;
  c.blood_state = 2;
  c.petvalue = 30;
  dog.frequency = 80;
  // Material types from 19 up count through the creature's own materials: 19 is leather, 20 has no
  // flag, 21 is hard, and 22 lies past the three that exist.
  for (int i = 0; i < 3; ++i) dog.material.push_back(new materialst);
  dog.material[0]->flags.set_flag(MATERIAL_FLAG_ITEMS_LEATHER);
  dog.material[2]->flags.set_flag(MATERIAL_FLAG_ITEMS_HARD);
  c.body_info.tissue_mat_type = {19, 20, 21, 22};
  c.body_info.tissue_mat_index = {0, 0, 0, 0};
  // Skill 40 comes twice and 7 is not a main attack, so only 12 and 40 may be reported, once each.
  for (int16_t skill : {40, 12, 40, 7}) {
    auto *attack = new caste_attackst;
    attack->skill = skill;
    attack->flags = skill == 7 ? 0 : CASTE_ATTACK_FLAG_MAIN;
    c.body_info.attacks.push_back(attack);
  }

  // The 5s are markers that show which outputs a call leaves alone.
  int16_t type = 5, state = 5;
  int32_t index = 5;
  // For an invalid creature only the type is written, as -1. Index and state keep their old
  // contents, so a caller has to test the type before using them.
  handler().get_blood_material(0x8000, 0, type, index, state);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(index, 5);
  EXPECT_EQ(state, 5);
  handler().get_blood_material(0, 0, type, index, state);
  EXPECT_EQ(type, 19);
  EXPECT_EQ(state, 2);

  std::vector<int16_t> types = {1};
  std::vector<int32_t> indexes = {1};
  handler().get_craftable_tissue_materials(0, 0, types, indexes);
  // Results are appended after the 1 already there, and the tissues are walked from the last to
  // the first, which puts 21 before 19.
  EXPECT_EQ(types, (std::vector<int16_t>{1, 21, 19}));  // 22 decodes to the fallback, not workable
  handler().get_craftable_tissue_materials(0, 1, types, indexes);
  EXPECT_EQ(types.size(), 3u);

  std::vector<int16_t> skills = {10};
  // The second round finds both skills already present and must add nothing. The list also stays
  // in ascending order, though the attacks come as 40, 12, 40.
  for (int twice = 0; twice < 2; ++twice) {
    handler().get_main_attack_skills(0, 0, skills);
    EXPECT_EQ(skills, (std::vector<int16_t>{10, 12, 40}));
  }

  EXPECT_EQ(handler().get_frequency(0), 80);
  // An unknown creature, like the unknown caste below, answers 0 instead of failing.
  EXPECT_EQ(handler().get_frequency(1), 0);
  EXPECT_EQ(handler().get_petvalue(0, 0), 30);
  EXPECT_EQ(handler().get_petvalue(0, -1), 0);
}

TEST_F(CasteQueries, WildCreaturesForAPlace)
{
  // Ids in order of adding: PLAIN 0, EVIL 1, SAVAGE 2, TITAN 3, CIV 4, WARM 5, GHOST 6.
  add("PLAIN", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN});
  add("EVIL", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN, CREATURE_RAW_FLAG_EVIL});
  add("SAVAGE", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN, CREATURE_RAW_FLAG_SAVAGE, CREATURE_RAW_FLAG_GOOD});
  add("TITAN", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN, CREATURE_RAW_FLAG_HAS_ANY_TITAN});
  add("CIV", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN, CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE});
  creature_rawst &warm = add("WARM", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN});
  warm.safe_low_temp = 10000;
  warm.safe_high_temp = 10100;
  add("GHOST", {CREATURE_RAW_FLAG_BIOME_MOUNTAIN, CREATURE_RAW_FLAG_DOES_NOT_EXIST});
  const int32_t m = CREATURE_RAW_FLAG_BIOME_MOUNTAIN;

  struct casest {
    int32_t flag_b;
    bool savage, evil, good;
    uint16_t low, high;
    std::vector<int16_t> expected;
  };
  // Matches are listed from the highest id down. The fourth row is empty because the only good
  // creature is also savage. A temperature of 10050 lies within WARM's 10000 to 10100 and keeps
  // it, while 9999 drops it; PLAIN has no limits set and stays in both. Asking for the entity race
  // flag lets CIV in, which is otherwise left out.
  const casest cases[] = {
      {-1, false, false, false, 60001, 60001, {5, 0}},
      {-1, false, true, false, 60001, 60001, {1}},
      {-1, true, false, false, 60001, 60001, {2}},
      {-1, false, false, true, 60001, 60001, {}},
      {-1, false, false, false, 10050, 60001, {5, 0}},
      {-1, false, false, false, 9999, 60001, {0}},
      {CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE, false, false, false, 60001, 60001, {4}},
  };
  for (const casest &c : cases) {
    // The 99 must be gone afterwards: the call replaces the list and does not append to it.
    std::vector<int16_t> out = {99};
    handler().list_wild_creatures(out, m, c.flag_b, c.savage, c.evil, c.good, c.low, c.high, 0, 0);
    EXPECT_EQ(out, c.expected);
  }
  // The pick never takes a savage creature, and does take a non-existent one.
  EXPECT_EQ(handler().pick_random_wild_creature(m, CREATURE_RAW_FLAG_GOOD, false, true, 60001, 60001, 0, 0), -1);
  // EVIL is the only candidate, so the result is certain without a fixed seed.
  EXPECT_EQ(handler().pick_random_wild_creature(m, -1, true, false, 60001, 60001, 0, 0), 1);
  for (uint32_t seed = 1; seed < 10; ++seed) {
    push_random_seed(seed);
    const int16_t pick = handler().pick_random_wild_creature(m, -1, false, false, 60001, 60001, 0, 0);
    pop_random_generator();
    EXPECT_TRUE(pick == 0 || pick == 5 || pick == 6) << pick;
  }
}

TEST_F(CasteQueries, SpecsAndActiveCastes)
{
  creature_rawst &x = add("X", {}, {"MALE", "FEMALE"});
  x.caste[0]->creature_class = {"P"};
  x.caste[1]->creature_class = {"P", "Q"};
  x.caste[1]->caste_flags.set_flag(CASTE_RAW_FLAG_VERMIN_NOROAM);
  struct casest {
    creature_selectorst selector;
    int32_t caste;
    bool expected;
  };
  // The fields are creature token, caste tokens, required classes and forbidden classes. Caste
  // tokens count only together with a creature token, so the fifth row accepts the male. All
  // required classes must be present, while one forbidden class is enough to refuse. Caste 2 does
  // not exist and fails even the empty selector.
  const casest cases[] = {
      {{"", {}, {}, {}}, 0, true},
      {{"X", {"FEMALE"}, {}, {}}, 0, false},
      {{"X", {"FEMALE"}, {}, {}}, 1, true},
      {{"Y", {}, {}, {}}, 0, false},
      {{"", {"FEMALE"}, {}, {}}, 0, true},
      {{"", {}, {"P", "Q"}, {}}, 0, false},
      {{"", {}, {"P"}, {"Q"}}, 0, true},
      {{"", {}, {"P"}, {"Q"}}, 1, false},
      {{"", {}, {}, {}}, 2, false},
  };
  for (const casest &c : cases) EXPECT_EQ(handler().matches_creature_selector(c.selector, 0, c.caste), c.expected);

  EXPECT_FALSE(handler().all_active_castes_have_flag(0, 0, false, -1, -1));
  EXPECT_FALSE(handler().all_active_castes_have_flag(0, 0, false, -1, CASTE_RAW_FLAG_VERMIN_NOROAM));
  // With the flag in both places the male, who lacks it, no longer counts, and the female alone
  // decides.
  EXPECT_TRUE(handler().all_active_castes_have_flag(0, 0, false, CASTE_RAW_FLAG_VERMIN_NOROAM,
                                                    CASTE_RAW_FLAG_VERMIN_NOROAM));
  // Creature 7 does not exist and the answer is true, unlike the selector above, which refuses
  // what does not exist.
  EXPECT_TRUE(handler().all_active_castes_have_flag(7, 0, false, -1, -1));
}

TEST_F(CasteQueries, ForceContestOfEqualsIsWonOneTimeInTwenty)
{
  add("A");
  int32_t wins = 0;
  push_random_seed(17);
  for (int i = 0; i < 20000; ++i) wins += roll_creature_force_contest(0, 0, 0, 0) ? 1 : 0;
  pop_random_generator();
  // One in twenty of 20000 is 1000. The standard deviation is about 31, so 150 leaves ample room,
  // and the fixed seed makes the count repeatable.
  EXPECT_NEAR(wins, 1000, 150);
  // A far bigger creature always passes the first draw.
  world.raws.creatures.creatures[0]->caste[0]->general_size = 3000000;
  add("B");
  push_random_seed(17);
  wins = 0;
  for (int i = 0; i < 2000; ++i) wins += roll_creature_force_contest(0, 0, 1, 0) ? 1 : 0;
  pop_random_generator();
  // With the first draw always passed, about half of the 2000 contests are still lost, so size
  // alone never makes a win certain.
  EXPECT_NEAR(wins, 1000, 150);
}

TEST_F(CasteQueries, BodyHoldsTogether)
{
  // 0 upper body (root), 1 head on it, 2 and 3 hands on it, 4 lower body.
  caste_body_infost body;
  const int32_t flags[] = {BODY_PART_FLAG_UPPERBODY, BODY_PART_FLAG_HEAD, BODY_PART_FLAG_GRASP, BODY_PART_FLAG_GRASP,
                           BODY_PART_FLAG_LOWERBODY};
  for (int32_t i = 0; i < 5; ++i) {
    auto *part = new caste_body_partst;
    part->flags.set_flag(flags[i]);
    // Parent -1 marks the root; all other parts hang directly on it.
    part->parent = int16_t(i == 0 ? -1 : 0);
    body.body_parts.push_back(part);
  }
  // G marks a part that is gone, D one that is damaged, as the cases below use them.
  constexpr uint32_t G = 0x2, D = 0x200000;
  struct casest {
    std::vector<uint32_t> status;
    bool intact;
  };
  // Status words follow the order of the body parts. A missing head is tolerated while hands
  // remain, but a damaged head is not, even with both hands whole.
  const casest cases[] = {
      {{0, 0, 0, 0, 0}, true},
      {{0, D, 0, 0, 0}, false},      // a damaged head
      {{0, G, 0, 0, 0}, true},       // no head, hands left
      {{0, G, G, G, 0}, false},      // no head, no hands
      {{0, 0, D, D, 0}, true},       // a head left
      {{D, 0, 0, 0, 0}, false},      // a damaged upper body
      {{G, 0, 0, 0, 0}, false},      // the root gone: four pieces
      {{0, 0, 0, 0, D}, false},
  };
  for (const casest &c : cases) EXPECT_EQ(body.body_is_intact(c.status), c.intact);

  caste_body_infost blob;
  blob.body_parts.push_back(new caste_body_partst);
  // An empty status list counts as an unhurt body.
  EXPECT_TRUE(blob.body_is_intact({}));
  EXPECT_TRUE(blob.body_is_intact({0}));
  EXPECT_FALSE(blob.body_is_intact({D}));
}

TEST_F(CasteQueries, EquipmentSlotsAreBuiltOnceAndResetEachTime)
{
  caste_body_infost body;
  const std::vector<std::vector<int32_t>> parts = {
      {BODY_PART_FLAG_UPPERBODY}, {BODY_PART_FLAG_HEAD},   {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LEFT},
      {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_RIGHT},       {}, {BODY_PART_FLAG_STANCE}, {BODY_PART_FLAG_LOWERBODY, BODY_PART_FLAG_HEAD},
  };
  for (const std::vector<int32_t> &flags : parts) {
    auto *part = new caste_body_partst;
    for (int32_t f : flags) part->flags.set_flag(f);
    body.body_parts.push_back(part);
  }
  std::vector<equipment_slotst *> &slots = body.get_equipment_slots();
  ASSERT_EQ(slots.size(), 6u);
  std::vector<uint32_t> kinds;
  for (const equipment_slotst *slot : slots) kinds.push_back(slot->kind);
  // Part 4 has no fitting flag and gets no slot, so later slots move up by one: slot 4 is part 5
  // and slot 5 is part 6. Part 6 is both lower body and head, and yields a single slot of kind 1,
  // the lower body.
  EXPECT_EQ(kinds, (std::vector<uint32_t>{2, 8, 16 + 128, 16 + 64, 4, 1}));
  EXPECT_EQ(slots[5]->body_part, 6);
  EXPECT_EQ(body.body_parts[6]->slot_index, 5);
  EXPECT_EQ(body.body_parts[4]->slot_index, -1);

  equipment_slotst *first = slots[0];
  first->kind |= EQUIPMENT_SLOT_STATE_A | EQUIPMENT_SLOT_STATE_B;
  first->first_values[1] = 7;
  first->third_values[2] = 3;
  first->marks[0] = 1;
  // Every call resets the slot contents but reuses the records. Pointers kept from an earlier call
  // stay valid, yet whatever was stored through them is lost.
  std::vector<equipment_slotst *> &again = body.get_equipment_slots();
  EXPECT_EQ(&again, &slots);
  EXPECT_EQ(again[0], first);  // the same records
  // Only the two state bits are cleared; the 2 that marks the upper body survives the reset.
  EXPECT_EQ(first->kind, 2u);
  EXPECT_EQ(first->first_values[1], -1);
  EXPECT_EQ(first->third_values[2], 1000000);
  EXPECT_EQ(first->marks[0], 0u);
}

}  // namespace
