// The material registry's use lists and syndrome index: the rebuild, which
// lists a material enters, fish and egg castes, the syndrome targeting rule,
// the position, entry and random-pick queries and the pruning of deleted
// generated definitions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "units/creature_interaction_effect.h"
#include "world/world.h"

namespace {

// Builds small sets of inorganics, plants and creatures by hand in the global world, runs the
// material registry over them and checks the lists and indices that come out. A use list entry is
// a pair of numbers, material type and index, or creature and caste in the fish and egg lists, so
// the order in which a test adds definitions decides the expected numbers. A rebuild has to follow
// the additions before the lists say anything about them. The syndrome tests add a second fixture
// with two creatures and look at both the targeting rule and the ids that a rebuild hands out.
struct test_effectst : creature_interaction_effectst {
  creature_interaction_effectst *clone() const override { return new test_effectst(*this); }
};

class MaterialUseLists : public definitions_test {
protected:
  material_registryst &registry() { return world.raws.material_registry; }
  // Returns a reference into the registry, so a test can also refill a list by hand, as the random
  // pick test does with list 17.
  material_use_listst &list(int32_t k) { return registry().use_lists[k]; }

  // The raw's place in the vector becomes the index of its entries, whose type is 0. The returned
  // reference survives later additions, since the vector holds pointers and only those move.
  static inorganic_rawst &add_inorganic(const std::string &token, std::initializer_list<int32_t> flags,
                                        std::vector<std::string> classes = {})
  {
    auto *raw = new inorganic_rawst;
    raw->token = token;
    for (int32_t f : flags) raw->material.flags.set_flag(f);
    raw->material.reaction_class = std::move(classes);
    world.raws.inorganics.inorganics.push_back(raw);
    return *raw;
  }
  // The materials start without flags; a test sets them afterwards through the returned plant.
  // Material j of a plant appears in the lists as type 419 + j, with the plant's index as the
  // second number.
  static plant_rawst &add_plant(const std::string &id, int32_t material_count)
  {
    auto *plant = new plant_rawst;
    plant->id = id;
    // Taken before the push, so it equals the position the plant is about to get: the sixth plant
    // gets 5.
    plant->index = int32_t(world.raws.plants.plants.size());
    for (int32_t j = 0; j < material_count; ++j) plant->materials.push_back(new materialst);
    world.raws.plants.plants.push_back(plant);
    return *plant;
  }
  // The order of the names fixes the caste numbers, which are the second half of a fish or egg
  // entry.
  static creature_rawst &add_creature(const std::string &token, std::vector<std::string> castes)
  {
    auto *creature = new creature_rawst;
    creature->token = token;
    for (const std::string &name : castes) {
      auto *caste = new caste_rawst;
      caste->token = name;
      creature->caste.push_back(caste);
    }
    world.raws.creatures.creatures.push_back(creature);
    return *creature;
  }
  // Material j of a creature appears in the lists as type 19 + j, so the order of these calls
  // matters: the second material added is type 20.
  static materialst &add_creature_material(creature_rawst &creature, std::initializer_list<int32_t> flags)
  {
    auto *material = new materialst;
    for (int32_t f : flags) material->flags.set_flag(f);
    creature.material.push_back(material);
    return *material;
  }
  // Joins the two parallel arrays of a list into pairs, so that one comparison checks length,
  // content and order together.
  static std::vector<std::pair<int32_t, int32_t>> entries(const material_use_listst &l)
  {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t e = 0; e < l.size(); ++e) out.emplace_back(l.mat_type[size_t(e)], l.mat_index[size_t(e)]);
    return out;
  }
  using pairs = std::vector<std::pair<int32_t, int32_t>>;
};

// The lye entry, type 11 with index -1, comes from the rebuild itself: the one inorganic here
// carries only the stone flag and does not enter list 16.
TEST_F(MaterialUseLists, LyeHeadsListSixteenWithNoOtherMaterial)
{
  add_inorganic("STONE", {MATERIAL_FLAG_IS_STONE});
  registry().rebuild();
  EXPECT_EQ(entries(list(16)), (pairs{{11, -1}}));
  // The marks run parallel to the entries, so one entry means one mark, and it starts at 0.
  EXPECT_EQ(list(16).mark, std::vector<int32_t>{0});
  // The index is not compared for this type: 1234 still finds the entry stored with -1. The next
  // two lookups fail because list 0 has no entries and type 6 is not in list 16.
  EXPECT_EQ(registry().get_use_list_position(16, 11, 1234), 0);
  EXPECT_EQ(registry().get_use_list_position(0, 11, -1), -1);
  EXPECT_EQ(registry().get_use_list_position(16, 6, -1), -1);
}

// Runs one case per combination of flags and collects the lists the material entered. Some flags
// count only in combination: cheese alone enters no list, cheese that is edible raw enters 26, and
// cheese with the cheese plant flag enters 7 alone.
TEST_F(MaterialUseLists, FlagsChooseTheLists)
{
  struct casest {
    std::initializer_list<int32_t> flags;
    // Must be in ascending order, because the loop below collects the list numbers from 0 upwards.
    std::vector<int32_t> lists;
  };
  const casest cases[] = {
      {{MATERIAL_FLAG_SEED, MATERIAL_FLAG_EDIBLE_COOKED}, {9, 31}},
      {{MATERIAL_FLAG_CHEESE}, {}},
      {{MATERIAL_FLAG_CHEESE, MATERIAL_FLAG_EDIBLE_RAW}, {26}},
      {{MATERIAL_FLAG_CHEESE_PLANT, MATERIAL_FLAG_CHEESE}, {7}},
      {{MATERIAL_FLAG_MEAT}, {0}},
      {{MATERIAL_FLAG_LIQUID_MISC_OTHER}, {16}},
      {{MATERIAL_FLAG_STRUCTURAL_PLANT, MATERIAL_FLAG_EDIBLE_RAW, MATERIAL_FLAG_STOCKPILE_PLANT}, {4, 28}},
      {{MATERIAL_FLAG_YARN, MATERIAL_FLAG_THREAD_METAL, MATERIAL_FLAG_WOOD}, {22, 35, 36}},
  };
  for (const casest &c : cases) {
    // Without the reset the raws of earlier cases would stay in front and M would no longer have
    // index 1.
    reset_loaded_definitions();
    // Takes the earlier places in lists 9 and 31, so that M's position there differs from 0 and a
    // position wrongly left at 0 would be noticed.
    add_inorganic("FIRST", {MATERIAL_FLAG_SEED, MATERIAL_FLAG_EDIBLE_COOKED, MATERIAL_FLAG_LIQUID_MISC_OTHER});
    inorganic_rawst &raw = add_inorganic("M", c.flags);
    registry().rebuild();
    std::vector<int32_t> found;
    for (int32_t k = 0; k < MATERIAL_USE_LIST_TOTAL; ++k) {
      // Each material keeps its own position per list, and a negative value means that it is not
      // in that list.
      const int32_t position = raw.material.use_list_position[k];
      if (position < 0) continue;
      found.push_back(k);
      int16_t type;
      int32_t index;
      // Goes from position to entry and back again. M is the second inorganic, hence type 0 and
      // index 1.
      registry().get_use_list_entry(k, position, type, index);
      EXPECT_EQ(type, 0);
      EXPECT_EQ(index, 1);
      EXPECT_EQ(registry().get_use_list_position(k, 0, 1), position);
    }
    EXPECT_EQ(found, c.lists);
  }
}

// A reaction class can put a material in a list without any flag: H has no flags and still enters
// list 38.
TEST_F(MaterialUseLists, ReactionClassesAndPositionsAfterOthers)
{
  add_inorganic("A", {MATERIAL_FLAG_SEED, MATERIAL_FLAG_EDIBLE_COOKED});
  // Three class strings, two of them different paper classes, still give a single entry in list
  // 37.
  inorganic_rawst &paper = add_inorganic("P", {MATERIAL_FLAG_SEED, MATERIAL_FLAG_EDIBLE_COOKED},
                                         {"PAPER_PLANT", "PAPER_SLURRY", "paper_plant"});
  inorganic_rawst &hide = add_inorganic("H", {}, {"PARCHMENT", "PARCHMENT"});
  registry().rebuild();
  EXPECT_EQ(entries(list(37)), (pairs{{0, 1}}));
  EXPECT_EQ(entries(list(38)), (pairs{{0, 2}}));
  EXPECT_EQ(paper.material.use_list_position[37], 0);
  EXPECT_EQ(hide.material.use_list_position[38], 0);
  // Positions are counted per list: P comes after A in lists 9 and 31 and so has position 1 there,
  // while it is first in list 37.
  EXPECT_EQ(paper.material.use_list_position[9], 1);
  EXPECT_EQ(paper.material.use_list_position[31], 1);
  EXPECT_EQ(hide.material.use_list_position[9], -1);
}

TEST_F(MaterialUseLists, PlantAndCreatureMaterialsAndCastes)
{
  // Only the last plant has materials. Its third one gets the wood flag, which gives the entry
  // 421, 5: type 419 + 2 and plant index 5.
  for (int i = 0; i < 6; ++i) add_plant("P" + std::to_string(i), i == 5 ? 3 : 0);
  world.raws.plants.plants[5]->materials[2]->flags.set_flag(MATERIAL_FLAG_WOOD);
  creature_rawst &fish = add_creature("CARP", {"FEMALE", "MALE", "YOUNG"});
  // This flagless material only fills slot 0, so the meat that follows is type 20 and not 19.
  add_creature_material(fish, {});
  add_creature_material(fish, {MATERIAL_FLAG_MEAT});
  fish.caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_FISHITEM);
  fish.caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_LAYS_EGGS);
  fish.caste[2]->caste_flags.set_flag(CASTE_RAW_FLAG_FISHITEM);

  for (int run = 0; run < 2; ++run) {  // a second rebuild is not doubled
    registry().rebuild();
    EXPECT_EQ(entries(list(22)), (pairs{{421, 5}}));
    EXPECT_EQ(entries(list(0)), (pairs{{20, 0}}));
    // Lists 1 and 2 hold the fish castes and list 3 the egg layers, as creature and caste. Caste 1
    // has neither flag and is left out, so caste 2 comes second.
    EXPECT_EQ(entries(list(1)), (pairs{{0, 0}, {0, 2}}));
    EXPECT_EQ(entries(list(2)), (pairs{{0, 0}, {0, 2}}));
    EXPECT_EQ(entries(list(3)), (pairs{{0, 0}}));
    EXPECT_EQ(entries(list(16)), (pairs{{11, -1}}));
  }
  // The caste remembers its place in the list, not its caste number: YOUNG is caste 2 but the
  // second fish entry, so it holds 1.
  EXPECT_EQ(fish.caste[2]->stockpile_index_fish, 1);
  EXPECT_EQ(fish.caste[0]->stockpile_index_egg, 0);
  EXPECT_EQ(registry().get_use_list_position(2, 0, 2), 1);
  EXPECT_EQ(registry().get_use_list_position(3, 0, 0), 0);
  // Caste 3 is one past the last caste and creature 7 does not exist; both lookups give -1.
  EXPECT_EQ(registry().get_use_list_position(1, 0, 3), -1);
  EXPECT_EQ(registry().get_use_list_position(1, 7, 0), -1);
  EXPECT_EQ(registry().get_use_list_position(22, 421, 5), 0);
  EXPECT_EQ(registry().get_use_list_position(0, 20, 0), 0);

  int16_t type;
  int32_t index;
  // List 22 has one entry, so -1 and 1 are the nearest positions on either side of the valid 0.
  // Both outputs are overwritten with -1 and do not keep their former values.
  for (int32_t j : {-1, 1}) {
    registry().get_use_list_entry(22, j, type, index);
    EXPECT_EQ(type, -1);
    EXPECT_EQ(index, -1);
  }
}

// Adds two creatures before each test, X at index 0 and Y at index 1. The classes are chosen so
// that P reaches both creatures and Q singles out X.
class SyndromeTargets : public MaterialUseLists {
protected:
  // Creature X (castes A, B, class P and Q) and creature Y (caste A, class P).
  void SetUp() override
  {
    creature_rawst &x = add_creature("X", {"A", "B"});
    creature_rawst &y = add_creature("Y", {"A"});
    for (caste_rawst *caste : x.caste) caste->creature_class = {"P", "Q"};
    y.caste[0]->creature_class = {"P"};
  }
  // Asks the rule about each caste in turn, by creature and then by caste, so expected names have
  // to be in the order X:A, X:B, Y:A.
  static std::vector<std::string> reached(const syndromest &s)
  {
    std::vector<std::string> out;
    const creature_handlerst &h = world.raws.creatures;
    for (size_t c = 0; c < h.creatures.size(); ++c)
      for (size_t k = 0; k < h.creatures[c]->caste.size(); ++k)
        if (h.syndrome_affects_caste(s, int32_t(c), int32_t(k)))
          out.push_back(h.creatures[c]->token + ":" + h.creatures[c]->caste[k]->token);
    return out;
  }
};

// With no target named, everyone is affected. Once a class or creature is named, only matches are,
// and the immunities are taken off. A caste named directly outranks an immune class: with P
// affected, Q immune and X:B named, X:A drops out through Q, X:B stays and Y:A comes in through P.
// An immune creature entry outranks a named one, as the case with X:ALL against X:A shows. The
// wildcard ALL is case sensitive.
TEST_F(SyndromeTargets, TargetingRule)
{
  using names = std::vector<std::string>;
  struct casest {
    // The two creature fields hold either nothing or exactly two strings, the creature token and
    // then the caste token or ALL.
    names affected_classes, immune_classes, affected_creature, immune_creature;
    names expected;
  };
  const casest cases[] = {
      {{}, {}, {}, {}, {"X:A", "X:B", "Y:A"}},
      {{"P"}, {}, {}, {"X", "ALL"}, {"Y:A"}},
      {{}, {"Q"}, {"X", "ALL"}, {}, {"X:A", "X:B"}},
      {{"P"}, {"Q"}, {}, {}, {"Y:A"}},
      {{"P"}, {"Q"}, {"X", "B"}, {}, {"X:B", "Y:A"}},
      {{}, {}, {"X", "ALL"}, {"X", "A"}, {"X:B"}},
      {{"R"}, {}, {}, {}, {}},
      {{}, {}, {"X", "all"}, {}, {}},
  };
  for (const casest &c : cases) {
    syndromest s;
    s.affected_classes = c.affected_classes;
    s.immune_classes = c.immune_classes;
    if (!c.affected_creature.empty()) {
      // Creatures and castes are parallel lists: entry i of one belongs to entry i of the other,
      // so both are filled together.
      s.affected_creatures = {c.affected_creature[0]};
      s.affected_castes = {c.affected_creature[1]};
    }
    if (!c.immune_creature.empty()) {
      s.immune_creatures = {c.immune_creature[0]};
      s.immune_castes = {c.immune_creature[1]};
    }
    EXPECT_EQ(reached(s), c.expected);
  }
  // An empty syndrome affects everyone, so false can only come from the range checks: creature 2
  // is past the two creatures, and caste 2 is past X's two castes.
  EXPECT_FALSE(world.raws.creatures.syndrome_affects_caste(syndromest{}, 2, 0));
  EXPECT_FALSE(world.raws.creatures.syndrome_affects_caste(syndromest{}, 0, 2));
}

// Two syndromes with two effects each show that both kinds of id are counted across the whole
// index and do not start again for each syndrome.
TEST_F(SyndromeTargets, RegisteringNumbersSyndromesAndEffectsAndMarksCastes)
{
  creature_rawst &x = *world.raws.creatures.creatures[0];
  materialst &venom = add_creature_material(x, {});
  // The cast gives both elements one type, which a braced list in a range-based loop needs.
  for (uint32_t flags : {SYNDROME_FLAG_INJECTED | SYNDROME_FLAG_INGESTED, uint32_t(SYNDROME_FLAG_CONTACT)}) {
    auto *s = new syndromest;
    s->flags = flags;
    s->effects = {new test_effectst, new test_effectst};
    venom.syndrome.push_back(s);
  }
  venom.syndrome[1]->immune_creatures = {"Y"};
  venom.syndrome[1]->immune_castes = {"ALL"};
  // The second rebuild has to start the numbering afresh and empty the castes' lists; otherwise
  // the sizes and ids below would be doubled.
  for (int run = 0; run < 2; ++run) registry().rebuild();

  const syndrome_indexst &index = registry().syndrome_index;
  ASSERT_EQ(index.syndromes.size(), 2u);
  ASSERT_EQ(index.effects.size(), 4u);
  EXPECT_EQ(index.syndrome_mat_type, (std::vector<int16_t>{19, 19}));
  // These syndromes come from a material, so their interaction is -1.
  EXPECT_EQ(index.syndrome_interaction, (std::vector<int32_t>{-1, -1}));
  EXPECT_EQ(venom.syndrome[1]->id, 1);
  EXPECT_EQ(venom.syndrome[1]->effects[0]->syndrome_id, 1);
  // The first syndrome's effects take ids 0 and 1, so the second syndrome's take 2 and 3.
  EXPECT_EQ(venom.syndrome[1]->effects[1]->id, 3);
  EXPECT_EQ(index.effects[2], venom.syndrome[1]->effects[0]);

  const caste_rawst &xa = *x.caste[0];
  const caste_rawst &ya = *world.raws.creatures.creatures[1]->caste[0];
  // A caste keeps the syndrome ids in one list per way of exposure. Syndrome 0 has two flags and
  // so appears in two lists.
  EXPECT_EQ(xa.syndromes_injected, std::vector<int32_t>{0});
  EXPECT_EQ(xa.syndromes_ingested, std::vector<int32_t>{0});
  EXPECT_EQ(xa.syndromes_contact, std::vector<int32_t>{1});
  EXPECT_TRUE(xa.syndromes_inhaled.empty());
  // Y is immune to syndrome 1 through ALL, so its id is not recorded here.
  EXPECT_TRUE(ya.syndromes_contact.empty());

  // A caste listed twice for one kind keeps the id once.
  world.raws.creatures.register_syndrome_targets(venom.syndrome[0]);
  // A null syndrome is accepted and changes nothing.
  world.raws.creatures.register_syndrome_targets(nullptr);
  EXPECT_EQ(xa.syndromes_injected, std::vector<int32_t>{0});
}

// Entries that belong to a titan are never handed out. When nothing else is in the list, the pick
// gives -1, -1 and leaves the marks at 0.
TEST_F(MaterialUseLists, RandomPickLeavesOutExcludedCreatures)
{
  creature_rawst &titan = add_creature("TITAN", {});
  titan.flags.set_flag(CREATURE_RAW_FLAG_HAS_ANY_TITAN);
  add_creature_material(titan, {MATERIAL_FLAG_LEATHER});
  add_creature_material(titan, {MATERIAL_FLAG_LEATHER});
  registry().rebuild();
  int16_t type;
  int32_t index;
  registry().pick_random_use_list_entry(17, type, index);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list(17).mark, (std::vector<int32_t>{0, 0}));

  // Eligible entries at positions 0, 2 and 5 are the candidates 2, 1 and 0.
  material_use_listst &leather = list(17);
  leather.clear();
  // Types 0, 419 and 420 get index 3, and the creature types 19 and 20 get index 0, the titan.
  // Positions 1 and 3 are therefore excluded. Inorganic and plant entries stay eligible although
  // this test adds no such definitions.
  for (int16_t t : {0, 19, 420, 20, 19, 419}) leather.add(t, t == 0 || t > 400 ? 3 : 0);
  leather.mat_index[4] = 9;  // past the creatures: eligible
  // Candidates run from the end of the list to its start: positions 5, 4, 2 and 0.
  const std::vector<std::pair<int32_t, int32_t>> expected = {{419, 3}, {19, 9}, {420, 3}, {0, 3}};
  for (uint32_t seed = 1; seed < 40; ++seed) {
    // Draws the number the pick is going to use, then sets the same seed again so that the call
    // below draws it too.
    push_random_seed(seed);
    const uint32_t r = mt_genrand() % 2147483647u;
    pop_random_generator();
    push_random_seed(seed);
    registry().pick_random_use_list_entry(17, type, index);
    pop_random_generator();
    // Splits the range of r into four equal parts. The divisor is 536870911 + 1 = 536870912, so
    // the largest r, 2147483646, gives 3; without the + 1 it would give 4, past the end of the
    // table.
    const uint32_t pick = r / (2147483647u / 4 + 1);
    EXPECT_EQ(std::make_pair(int32_t(type), index), expected[pick]);
  }
  // After all the seeds the four eligible entries are marked, and the titan's at positions 1 and 3
  // are not.
  EXPECT_EQ(leather.mark, (std::vector<int32_t>{1, 0, 1, 0, 1, 1}));
}

// Each kind of definition gets a KEPT at index 0 and a GONE at index 1. Deleting the last of each
// kind leaves entries whose index is past the end, and the pruning has to drop them.
TEST_F(MaterialUseLists, PruningDropsEntriesOfDeletedDefinitions)
{
  add_inorganic("KEPT", {MATERIAL_FLAG_LEATHER});
  add_inorganic("GONE", {MATERIAL_FLAG_LEATHER});
  add_plant("KEPT", 1).materials[0]->flags.set_flag(MATERIAL_FLAG_LEATHER);
  add_plant("GONE", 1).materials[0]->flags.set_flag(MATERIAL_FLAG_LEATHER);
  for (const char *token : {"KEPT", "GONE"}) {
    creature_rawst &c = add_creature(token, {"A"});
    c.caste[0]->caste_flags.set_flag(CASTE_RAW_FLAG_FISHITEM);
    materialst &m = add_creature_material(c, {MATERIAL_FLAG_LEATHER});
    m.syndrome.push_back(new syndromest);
    m.syndrome.back()->effects.push_back(new test_effectst);
  }
  world.raws.plants.plants[1]->materials[0]->syndrome.push_back(new syndromest);
  world.raws.inorganics.inorganics[1]->material.syndrome.push_back(new syndromest);
  registry().rebuild();
  ASSERT_EQ(list(17).size(), 6);
  // Two syndromes come from the creatures, one from the second plant and one from the second
  // inorganic.
  ASSERT_EQ(registry().syndrome_index.syndromes.size(), 4u);

  for (auto *list : {&world.raws.inorganics.inorganics}) {
    delete list->back();
    list->pop_back();
  }
  delete world.raws.plants.plants.back();
  world.raws.plants.plants.pop_back();
  delete world.raws.creatures.creatures.back();
  world.raws.creatures.creatures.pop_back();
  // Has to follow the removals, since it compares the entries with the definitions that are still
  // there.
  registry().prune_missing_definitions();

  // The survivors keep their order: inorganic, plant, creature.
  EXPECT_EQ(entries(list(17)), (pairs{{0, 0}, {419, 0}, {19, 0}}));
  EXPECT_EQ(entries(list(1)), (pairs{{0, 0}}));
  EXPECT_EQ(entries(list(2)), (pairs{{0, 0}}));
  const syndrome_indexst &index = registry().syndrome_index;
  // Three of the four syndromes belonged to deleted definitions. The one left is that of the kept
  // creature's first material, hence type 19, and its single effect stays with it.
  ASSERT_EQ(index.syndromes.size(), 1u);
  EXPECT_EQ(index.syndrome_mat_type[0], 19);
  EXPECT_EQ(index.syndromes[0], world.raws.creatures.creatures[0]->material[0]->syndrome[0]);
  EXPECT_EQ(index.effects.size(), 1u);
}

}  // namespace
