// Item subtypes, whole material references, inorganic and coal tokens and
// inclusion types, against a small made-up set of loaded definitions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "defs/converters/definition_tokens.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/support/errorlog_capture.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Fills the global world with a few inorganics, plants, creatures, figures and item definitions,
// then checks conversions between tokens and numbers against them. SetUp builds this before each
// test and TearDown empties it, since world outlives a test and leftovers would shift the
// positions the next one expects. The tests refer to entries by position, so a new entry belongs
// at the end of its list. The captured log shows which refusals are silent and which are reported.
materialst *material(const char *token)
{
  auto *m = new materialst();
  m->token = token;
  return m;
}

// Inorganics 0 GRANITE, 1 OBSIDIAN (lava), 2 GRANITE again, 3 BASALT (lava);
// plant 0 with two materials; creatures 0 and 1 with materials; figure 40 of
// creature 1; two weapons and a tool.
class DefinitionTokens : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const char *token : {"GRANITE", "OBSIDIAN", "GRANITE", "BASALT"}) {
      auto *inorganic = new inorganic_rawst();
      inorganic->token = token;
      world.raws.inorganics.inorganics.push_back(inorganic);
    }
    // This looks the inorganic up by position, so it can only come after the loop that fills the
    // list.
    set_lava(1, true);
    set_lava(3, true);

    auto *plant = new plant_rawst();
    plant->id = "PEAR";
    // The order matters: a material's place in this list is added to 419 to make its type, so
    // STRUCTURAL is 419 and WOOD is 420.
    plant->materials = {material("STRUCTURAL"), material("WOOD")};
    world.raws.plants.plants.push_back(plant);

    for (const char *token : {"TOAD", "STOUTLING"}) {
      auto *creature = new creature_rawst();
      creature->token = token;
      creature->material = {material("SKIN"), material("BONE")};
      world.raws.creatures.creatures.push_back(creature);
    }
    // The ids differ from the positions 0 and 1, so a lookup that took a figure's id for its
    // position would fail.
    for (int32_t id : {7, 40}) {
      auto *figure = new history_figurest();
      figure->global_id = id;
      figure->race = int16_t(id == 40 ? 1 : 0);
      world.history.figures.push_back(figure);
    }

    // Weapons and tools are created in turn so that the place in the whole list differs from the
    // number within the kind: ITEM_TOOL_JUG is fifth overall but tool 2.
    itemdef_handlerst &defs = world.raws.itemdefs;
    defs.create(ITEMDEF_TYPE_WEAPON)->token = "ITEM_WEAPON_AXE";
    defs.create(ITEMDEF_TYPE_TOOL)->token = "ITEM_TOOL_HIVE";
    defs.create(ITEMDEF_TYPE_WEAPON)->token = "ITEM_WEAPON_PICK";
    defs.create(ITEMDEF_TYPE_TOOL)->token = "ITEM_TOOL_NEST";
    defs.create(ITEMDEF_TYPE_TOOL)->token = "ITEM_TOOL_JUG";
  }
  void TearDown() override
  {
    world.raws.inorganics.clear();
    world.raws.plants.clear();
    // Clearing a list of raw pointers frees nothing, so each creature is deleted first; the list
    // is emptied straight after so that no dangling pointer stays in world.
    for (creature_rawst *c : world.raws.creatures.creatures) delete c;
    world.raws.creatures.creatures.clear();
    world.raws.itemdefs.clear();
    world.history.clear();
  }
  // Tests call this again after SetUp to take lava stones away, which narrows the choice from two
  // to one to none.
  static void set_lava(size_t index, bool on)
  {
    flagarrayst &flags = world.raws.inorganics.inorganics[index]->flags;
    on ? flags.set_flag(INORGANIC_LAVA) : flags.clear_flag(INORGANIC_LAVA);
  }

  // As a member, the log is opened before SetUp and closed after TearDown, so lines written while
  // the definitions are built would show up as well.
  errorlog_capture log;
};

TEST_F(DefinitionTokens, ItemDefinitionsAreNumberedWithinTheirKind)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  ASSERT_EQ(defs.all.size(), 5u);
  EXPECT_EQ(defs.weapons.size(), 2u);
  EXPECT_EQ(defs.tools.size(), 3u);
  EXPECT_EQ(defs.weapons[1]->id, 1);
  EXPECT_EQ(defs.tools[2]->id, 2);
  // The list of a kind and the whole list hold the same pointers, so an object may be deleted
  // through only one of them.
  EXPECT_EQ(defs.tools[2], defs.all.back());
  EXPECT_EQ(defs.tools[0]->get_type(), ITEMDEF_TYPE_TOOL);
  EXPECT_EQ(defs.list_for_item_type(ITEM_TYPE_WEAPON), &defs.weapons);
  // A kind of item without definitions has no list at all, so callers must be ready for a null
  // pointer.
  EXPECT_EQ(defs.list_for_item_type(ITEM_TYPE_BAR), nullptr);
}

TEST_F(DefinitionTokens, ItemSubtypesByNumberAndByToken)
{
  std::string out;
  EXPECT_EQ(get_item_subtype_token(ITEM_TYPE_WEAPON, 1, out), "ITEM_WEAPON_PICK");
  EXPECT_EQ(get_item_subtype_token(ITEM_TYPE_TOOL, 2, out), "ITEM_TOOL_JUG");
  // There are two weapons, so 2 is one past the end; the same number is valid for tools, which
  // shows that the bound is taken from the kind's own list.
  EXPECT_EQ(get_item_subtype_token(ITEM_TYPE_WEAPON, 2, out), "NONE");
  EXPECT_EQ(get_item_subtype_token(ITEM_TYPE_BAR, 0, out), "NONE");
  EXPECT_EQ(get_item_subtype_token(ITEM_TYPE_WEAPON, -1, out), "NONE");

  EXPECT_EQ(item_subtype_from_token(ITEM_TYPE_WEAPON, "ITEM_WEAPON_PICK"), 1);
  EXPECT_EQ(item_subtype_from_token(ITEM_TYPE_TOOL, "ITEM_TOOL_JUG"), 2);
  // A tool's token read for a weapon is refused: tool 2 is no weapon, and
  // there is no weapon 2 for it to point at.
  EXPECT_EQ(item_subtype_from_token(ITEM_TYPE_WEAPON, "ITEM_TOOL_JUG"), -1);
  EXPECT_EQ(item_subtype_from_token(ITEM_TYPE_BAR, "ITEM_WEAPON_AXE"), -1);
  // Case counts here. None of these three refusals writes a line, unlike the unknown materials
  // tested further down.
  EXPECT_EQ(item_subtype_from_token(ITEM_TYPE_WEAPON, "item_weapon_axe"), -1);
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(DefinitionTokens, MaterialReferencesAsTokens)
{
  struct rowst {
    int16_t type;
    int32_t index;
    lines tokens;
  };
  // The type carries both the kind and the material's place; the index says whose it is. From 19
  // the index is a creature, from 219 a figure's id, from 419 a plant. So 220 with 40 is material
  // 220 - 219 = 1 of figure 40, whose race is creature 1, giving STOUTLING and BONE. A creature,
  // figure, plant or inorganic that is not found turns the whole answer into NONE, while coal
  // keeps its first word even with an unknown index.
  const rowst rows[] = {
      {419, 0, {"PLANT_MAT", "PEAR", "STRUCTURAL"}},
      {420, 0, {"PLANT_MAT", "PEAR", "WOOD"}},
      {421, 0, {"NONE", "NONE", ""}},  // the plant has no third material
      {419, 5, {"NONE", "NONE", ""}},  // no plant 5: not a creature or inorganic either
      {19, 1, {"CREATURE_MAT", "STOUTLING", "SKIN"}},
      {20, 0, {"CREATURE_MAT", "TOAD", "BONE"}},
      {21, 0, {"NONE", "NONE", ""}},
      {220, 40, {"CREATURE_MAT", "STOUTLING", "BONE"}},
      {219, 7, {"CREATURE_MAT", "TOAD", "SKIN"}},
      {219, 8, {"NONE", "NONE", ""}},
      {219, -1, {"NONE", "NONE", ""}},
      {0, 3, {"INORGANIC", "BASALT", ""}},
      {0, 4, {"NONE", "NONE", ""}},
      {7, 0, {"COAL", "COKE", ""}},
      {7, 1, {"COAL", "CHARCOAL", ""}},
      {7, 5, {"COAL", "NONE", ""}},
      {6, 0, {"WATER", "NONE", ""}},
      {619, 0, {"NONE", "NONE", ""}},
      {-1, -1, {"NONE", "NONE", ""}},
  };
  for (const rowst &r : rows) {
    // The old text in all three strings shows that each is overwritten, even when the answer for
    // it is empty.
    lines got(3, "old");
    get_material_tokens(r.type, r.index, got[0], got[1], got[2]);
    EXPECT_EQ(got, r.tokens) << r.type << ", " << r.index;
  }
}

TEST_F(DefinitionTokens, InorganicAndCoalIndexes)
{
  EXPECT_EQ(material_index_from_token(0, "GRANITE"), 2);  // the later of two wins
  EXPECT_EQ(material_index_from_token(0, "BASALT"), 3);
  EXPECT_EQ(material_index_from_token(7, "COKE"), 0);
  EXPECT_EQ(material_index_from_token(7, "CHARCOAL"), 1);
  EXPECT_EQ(material_index_from_token(0, "NO_MATGLOSS"), -1);
  EXPECT_EQ(material_index_from_token(0, "NONE"), -1);
  EXPECT_EQ(material_index_from_token(7, "NO_MATGLOSS"), -1);
  // Type 3 takes no named index, so even a loaded inorganic's token gives -1, and without a line.
  EXPECT_EQ(material_index_from_token(3, "GRANITE"), -1);
  EXPECT_EQ(log.take(), lines{});

  EXPECT_EQ(material_index_from_token(0, "MARBLE"), -1);
  EXPECT_EQ(material_index_from_token(7, "coke"), -1);
  // NONE is quiet for inorganics but an error for coal, while NO_MATGLOSS is quiet for both.
  EXPECT_EQ(material_index_from_token(7, "NONE"), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Inorganic Token: MARBLE", "Unrecognized Coal Token: coke",
                               "Unrecognized Coal Token: NONE"}));
}

TEST_F(DefinitionTokens, LavaStoneDrawsOnlyWhenThereIsAChoice)
{
  // Runs the work on a freshly seeded generator and returns the number drawn next. If that equals
  // the number drawn after no work at all, the work drew nothing. The pop comes last, so the
  // generator pushed here does not stay behind for other tests.
  auto next_draw_after = [](auto &&work) {
    push_random_seed(1234);
    work();
    uint32_t next = mt_genrand();
    pop_random_generator();
    return next;
  };
  const uint32_t untouched = next_draw_after([] {});

  int32_t picked = -1;
  // With stones 1 and 3 both lava, a random number must be used; either result is accepted, so the
  // test does not depend on how the draw is mapped to a stone.
  EXPECT_NE(next_draw_after([&] { picked = material_index_from_token(0, "USE_LAVA_STONE"); }), untouched);
  EXPECT_TRUE(picked == 1 || picked == 3) << picked;

  set_lava(1, false);
  // With one lava stone left, it is taken without a draw, so the random numbers that follow stay
  // as they were.
  EXPECT_EQ(next_draw_after([&] { picked = material_index_from_token(0, "USE_LAVA_STONE"); }), untouched);
  EXPECT_EQ(picked, 3);

  set_lava(3, false);
  // No lava stone at all gives -1 and no error line, since the word itself is known.
  EXPECT_EQ(material_index_from_token(0, "USE_LAVA_STONE"), -1);
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(DefinitionTokens, InclusionTypes)
{
  EXPECT_EQ(inclusion_type_from_token("VEIN"), 1);
  EXPECT_EQ(inclusion_type_from_token("CLUSTER_ONE"), 4);
  EXPECT_EQ(log.take(), lines{});
  // NONE has no special standing among inclusion types and is reported like any unknown word.
  EXPECT_EQ(inclusion_type_from_token("NONE"), -1);
  EXPECT_EQ(inclusion_type_from_token("vein"), -1);
  EXPECT_EQ(log.take(), (lines{"Unrecognized Inclusion Type Token: NONE", "Unrecognized Inclusion Type Token: vein"}));
}

TEST_F(DefinitionTokens, CreatureMaterialsOfRacesAndFigures)
{
  const creature_handlerst &handler = world.raws.creatures;
  EXPECT_EQ(handler.get_creature_material(19, 1), handler.creatures[1]->material[0]);
  EXPECT_EQ(handler.get_creature_material(220, 40), handler.creatures[1]->material[1]);
  // The refusals, in order: no figure 41, no creature 2, type 18 just below the first creature
  // type, and type 419, which belongs to plants.
  EXPECT_EQ(handler.get_creature_material(219, 41), nullptr);
  EXPECT_EQ(handler.get_creature_material(19, 2), nullptr);
  EXPECT_EQ(handler.get_creature_material(18, 0), nullptr);
  EXPECT_EQ(handler.get_creature_material(419, 0), nullptr);
  EXPECT_EQ(creature_handlerst::creature_index_of_material(219, 40), 1);
  // For a race's material the index comes back as it is, although no creature 9 is loaded, so a
  // caller must check the range before using it. For a figure's material, as in the line above,
  // the figure's race is looked up instead.
  EXPECT_EQ(creature_handlerst::creature_index_of_material(25, 9), 9);
  EXPECT_EQ(creature_handlerst::creature_index_of_material(0, 9), -1);
}

}  // namespace
