// Entity finalisation: labours and group professions, creatures, item lists
// with their rarities, buildings, reactions, shapes and symbols, the
// compatibility of old worlds, and the error header written once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity_raw.h"
#include "defs/itemdef.h"
#include "defs/labors.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/professions.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Runs entity text through both parsing passes and then finalisation, and compares the numbers
// that names turn into, along with the log. The helpers fill the global world with definitions,
// and read_and_finalize parses the text and resolves its names against them. Whatever a name
// refers to must therefore be added before that call. The world and the log are shared, so tests
// that loop over cases reset the definitions between rounds.
class EntityFinalize : public definitions_test {
protected:
  // The version lives in the global world, so a value set by one test would otherwise carry over
  // into the next.
  ~EntityFinalize() override { world.definitions_version = saved_version_; }

  // Returns the first entity of the world, so text with several entities still yields only entity
  // 0, and text with none makes at() throw.
  static entity_rawst &read_and_finalize(const std::string &text)
  {
    read_entity_file(lines_of("entity_test\n[OBJECT:ENTITY]\n" + text));
    entity_parse_statest state;
    for (entity_rawst *entity : world.raws.entity_definitions) {
      // One state serves all entities. Clearing it first keeps an earlier entity's parsing state
      // out of the next, and the entity is set after the clear so that it stays set.
      state.clear();
      state.entity = entity;
      parse_entity_tokens(world.raws.entity_definitions, state, false);
    }
    finalize_entities(0, int32_t(world.raws.entity_definitions.size()));
    return *world.raws.entity_definitions.at(0);
  }
  static void add_itemdef(itemdef_type kind, const std::string &token)
  {
    // Subtypes count separately within each kind: the first weapon and the first armour added both
    // become subtype 0.
    world.raws.itemdefs.create(kind)->token = token;
  }
  static void add_reaction(const std::string &code)
  {
    auto *reaction = new reactionst;
    reaction->code = code;
    // The place in this list is the id that finalisation yields, so the order of the add_reaction
    // calls matters.
    world.raws.reactions.reactions.push_back(reaction);
  }

private:
  // Initialised while the fixture is built, before the test body can change the version.
  int32_t saved_version_ = world.definitions_version;
};

TEST_F(EntityFinalize, EverythingResolvedWritesNothing)
{
  auto *creature = new creature_rawst;
  creature->token = "DWARF";
  world.raws.creatures.creatures.push_back(creature);
  add_itemdef(ITEMDEF_TYPE_WEAPON, "ITEM_WEAPON_AXE");
  add_itemdef(ITEMDEF_TYPE_ARMOR, "ITEM_ARMOR_MAIL");
  add_reaction("TAN");
  add_reaction("BREW");
  // Not pushed onto a list here, unlike the shape and the symbol, yet PERMITTED_BUILDING:SOAP has
  // to find it. The check below reads the id from the object instead of assuming 0.
  auto *workshop = new building_def_workshopst;
  workshop->token = "SOAP";
  auto *shape = new descriptor_shape_rawst;
  shape->token = "ROUND";
  world.raws.descriptors.shapes.push_back(shape);
  auto *symbol = new language_symbolst;
  symbol->token = "ARTIFICE";
  world.language.symbols.push_back(symbol);

  entity_rawst &e = read_and_finalize(
      "[ENTITY:E][CREATURE:DWARF][CREATURE:DWARF][WEAPON:ITEM_WEAPON_AXE][ARMOR:ITEM_ARMOR_MAIL:RARE]"
      "[PERMITTED_REACTION:BREW][PERMITTED_REACTION:TAN][PERMITTED_REACTION:BREW][PERMITTED_BUILDING:SOAP]"
      "[GEM_SHAPE:ROUND][SELECT_SYMBOL:ALL:ARTIFICE]");
  EXPECT_EQ(log.lines(), lines{});
  // A repeated creature is kept, one entry for each token.
  EXPECT_EQ(e.creature_ids, (std::vector<int16_t>{0, 0}));
  // Finalising an entity also changes the creature definition it names.
  EXPECT_TRUE(creature->flags.is_set(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE));
  EXPECT_EQ(e.item_subtypes[ENTITY_ITEM_WEAPON], std::vector<int16_t>{0});
  EXPECT_EQ(e.item_subtypes[ENTITY_ITEM_ARMOR], std::vector<int16_t>{0});
  // Reactions come out in id order without duplicates: BREW, TAN, BREW is 1, 0, 1 and ends as 0,
  // 1.
  EXPECT_EQ(e.permitted_reaction_ids, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(e.permitted_building_ids, std::vector<int32_t>{workshop->id});
  EXPECT_EQ(e.gem_shapes, std::vector<int32_t>{0});
  // Reaction and shape names are emptied once resolved, unlike the creature names checked below.
  EXPECT_TRUE(e.permitted_reaction.empty());
  EXPECT_TRUE(e.gem_shape_string.empty());
  EXPECT_EQ(e.creature, (std::vector<std::string>{"DWARF", "DWARF"}));  // the texts stay
}

TEST_F(EntityFinalize, WordSetsComeFromTheSymbolsLessTheCulled)
{
  // Creation order numbers the words: GEAR is 0, STONE 1 and GLOOM 2. The symbols below refer to
  // them by these numbers.
  for (const char *token : {"GEAR", "STONE", "GLOOM"}) {
    language_wordst *word = world.language.new_language_word();
    word->token = token;
    word->flags = LANGUAGE_WORD_THE_NOUN_SING;
  }
  auto add_symbol = [](const char *token, std::vector<int32_t> words) {
    language_symbolst *symbol = world.language.new_language_symbol();
    symbol->token = token;
    symbol->words = std::move(words);
  };
  add_symbol("ARTIFICE", {0, 1, 2});
  add_symbol("DARK", {2});
  add_symbol("EARTH", {1});
  // WAR gets words 0, 1, 2 less the culled 2, which leaves 0, 1. REMAINING gives EARTH, word 1,
  // only to the kinds that have no symbol yet, so WAR does not receive it.
  entity_rawst &e = read_and_finalize(
      "[ENTITY:E][SELECT_SYMBOL:WAR:ARTIFICE][SELECT_SYMBOL:REMAINING:EARTH][SUBSELECT_SYMBOL:ALL:ARTIFICE]"
      "[CULL_SYMBOL:ALL:DARK]");
  EXPECT_EQ(log.lines(), lines{});
  name_word_setst gear_and_stone, stone;
  fill_name_word_set(world.language, gear_and_stone, {0, 1});
  fill_name_word_set(world.language, stone, {1});
  // Stops the test if the expected set came out empty, since two empty sets would compare equal
  // and prove nothing.
  ASSERT_EQ(gear_and_stone.words[NAME_WORD_ROW_THE_NOUN].size(), 2u);
  EXPECT_EQ(e.selected_words[0], stone);
  EXPECT_EQ(e.subselected_words[0], gear_and_stone);
  // Finds the slot by its content, so the test does not depend on the number of the WAR kind.
  int32_t war = -1;
  for (int32_t kind = 0; kind < ENTITY_NAME_KIND_COUNT; ++kind)
    if (e.selected_words[kind] == gear_and_stone) war = kind;
  EXPECT_NE(war, -1) << "the kind WAR names selects ARTIFICE less the culled word";
  EXPECT_TRUE(e.cull_symbol[war].empty());
}

TEST_F(EntityFinalize, UnresolvedEquipmentLeavesWithItsRarity)
{
  // The armours become subtypes 0, 1 and 2. X exists only as armour, so asking for it as a weapon
  // or a helm must fail.
  add_itemdef(ITEMDEF_TYPE_ARMOR, "ITEM_ARMOR_A");
  add_itemdef(ITEMDEF_TYPE_ARMOR, "ITEM_ARMOR_B");
  add_itemdef(ITEMDEF_TYPE_ARMOR, "ITEM_ARMOR_X");
  add_itemdef(ITEMDEF_TYPE_HELM, "ITEM_HELM_CAP");
  entity_rawst &e = read_and_finalize(
      "[ENTITY:E][ARMOR:ITEM_ARMOR_A:RARE][ARMOR:ITEM_ARMOR_NONE:COMMON][ARMOR:ITEM_ARMOR_B:FORCED]"
      "[WEAPON:ITEM_ARMOR_X][HELM:ITEM_ARMOR_X:COMMON][HELM:ITEM_HELM_CAP:RARE][SHOES:NOPE:COMMON]");
  // Errors follow the order of item kinds, not of the tokens: the weapon is fourth in the text but
  // reported first. The header appears once, before the first error.
  EXPECT_EQ(log.lines(), (lines{
                             "*** Error(s) finalizing the entity E",
                             "Unrecognized entity weapon token: ITEM_ARMOR_X",
                             "Unrecognized entity armor token: ITEM_ARMOR_NONE",
                             "Unrecognized entity helm token: ITEM_ARMOR_X",
                             "Unrecognized entity shoes token: NOPE",
                         }));
  // The unknown name sits between two good ones, so its rarity has to leave from the same place:
  // RARE, COMMON, FORCED becomes RARE, FORCED. Otherwise B would take over the rarity of the
  // dropped entry.
  EXPECT_EQ(e.item_subtypes[ENTITY_ITEM_ARMOR], (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(e.rarities[ENTITY_RARITY_ARMOR].size(), 2u);
  EXPECT_NE(e.rarities[ENTITY_RARITY_ARMOR][0], e.rarities[ENTITY_RARITY_ARMOR][1]);
  // Here the bad entry comes first, so the remaining helm moves down to the front together with
  // its rarity.
  EXPECT_EQ(e.item_subtypes[ENTITY_ITEM_HELM], std::vector<int16_t>{0});
  EXPECT_EQ(e.rarities[ENTITY_RARITY_HELM].size(), 1u);
  EXPECT_TRUE(e.item_subtypes[ENTITY_ITEM_WEAPON].empty());
  EXPECT_TRUE(e.item_subtypes[ENTITY_ITEM_SHOES].empty());
  EXPECT_TRUE(e.rarities[ENTITY_RARITY_SHOES].empty());
}

TEST_F(EntityFinalize, LaboursAndGroupProfessions)
{
  // The groups must be listed in the order in which the loop below collects them, because the
  // vectors are compared element by element.
  struct casest {
    std::string jobs;
    std::vector<int16_t> groups;
  };
  // One job is not enough for a group: CARPENTER alone gives none, while CARPENTER with BOWYER
  // gives the woodworker. In the same way SURGEON alone brings no doctor, and the four mixed jobs
  // form two pairs, jeweler and farmer.
  const casest cases[] = {
      {"", {}},
      {"[PERMITTED_JOB:CARPENTER]", {}},
      {"[PERMITTED_JOB:CARPENTER][PERMITTED_JOB:BOWYER]", {PROFESSION_WOODWORKER}},
      {"[PERMITTED_JOB:PAPERMAKER][PERMITTED_JOB:BOOKBINDER][PERMITTED_JOB:SURGEON]", {PROFESSION_CRAFTSMAN}},
      {"[PERMITTED_JOB:GELDER][PERMITTED_JOB:COOK][PERMITTED_JOB:GEM_CUTTER][PERMITTED_JOB:GEM_SETTER]",
       {PROFESSION_JEWELER, PROFESSION_FARMER}},
  };
  for (const casest &c : cases) {
    // Without the reset, read_and_finalize would return the entity of the first case again.
    reset_loaded_definitions();
    entity_rawst &e = read_and_finalize("[ENTITY:E]" + c.jobs);
    std::vector<int16_t> groups;
    for (int16_t g : {PROFESSION_WOODWORKER, PROFESSION_STONEWORKER, PROFESSION_RANGER, PROFESSION_METALSMITH,
                      PROFESSION_JEWELER, PROFESSION_CRAFTSMAN, PROFESSION_FISHERY_WORKER, PROFESSION_FARMER,
                      PROFESSION_ENGINEER, PROFESSION_DOCTOR})
      if (e.permitted_job[g]) groups.push_back(g);
    EXPECT_EQ(groups, c.groups) << c.jobs;
    // The fixed labours are there whatever the jobs.
    for (int32_t labor : {1, 9, 18, 24, 73, 75, 77, 79, 80}) EXPECT_EQ(e.permitted_profession[labor], 1) << labor;
    // Labours 0 and 76 stay off. As 75 and 77 are on, the fixed labours are a list and not a
    // range.
    EXPECT_EQ(e.permitted_profession[0], 0);
    EXPECT_EQ(e.permitted_profession[76], 0);
  }
}

TEST_F(EntityFinalize, OldWorldsPassOverOldNames)
{
  struct casest {
    int32_t version;
    lines expected;
  };
  // Neither name is ever defined here, so only the version decides what is reported. Version 3509
  // still passes over the digger and 3510 does not, while the reaction is already reported at
  // 3509.
  const casest cases[] = {
      {3000, {}},
      {3509, {"*** Error(s) finalizing the entity E", "Unrecognized permitted reaction token: OAK_BARK_DYE"}},
      {3510,
       {"*** Error(s) finalizing the entity E", "Unrecognized entity digger token: ITEM_WEAPON_PICK_GREAT",
        "Unrecognized permitted reaction token: OAK_BARK_DYE"}},
  };
  for (const casest &c : cases) {
    reset_loaded_definitions();
    // Empties the log so that each case is judged on its own lines.
    log.take();
    // Has to be set before the text is finalised, since the version decides which missing names
    // are passed over.
    world.definitions_version = c.version;
    read_and_finalize("[ENTITY:E][DIGGER:ITEM_WEAPON_PICK_GREAT][PERMITTED_REACTION:OAK_BARK_DYE]");
    EXPECT_EQ(log.take(), c.expected) << c.version;
  }
}

TEST_F(EntityFinalize, MissingNamesOfEveryOtherKind)
{
  entity_rawst &e = read_and_finalize(
      "[ENTITY:E][CREATURE:NOBODY][PERMITTED_BUILDING:NOPE][PERMITTED_REACTION:NONE_SUCH]"
      "[GEM_SHAPE:NOPE][STONE_SHAPE:FLAT][SELECT_SYMBOL:ALL:MISSING]");
  // ALL names the symbol for each of the 19 name kinds.
  lines expected = {"*** Error(s) finalizing the entity E", "Unrecognized entity creature token: NOBODY"};
  // Adds the same line once for each name kind, because every kind holds its own copy of the
  // symbol name.
  expected.insert(expected.end(), ENTITY_NAME_KIND_COUNT, "Unrecognized symbol: MISSING");
  expected.insert(expected.end(), {
                             "Unrecognized permitted building token: NOPE",
                             "Unrecognized permitted reaction token: NONE_SUCH",
                             "Gem shape not found: NOPE",
                             "Stone shape not found: FLAT",
                         });
  EXPECT_EQ(log.lines(), expected);
  // The symbol name is cleared even though it was not found.
  EXPECT_TRUE(e.select_symbol[0].empty());
  // An unknown shape keeps its slot as -1, while unknown creatures and buildings are dropped
  // altogether.
  EXPECT_EQ(e.gem_shapes, std::vector<int32_t>{-1});
  EXPECT_EQ(e.stone_shapes, std::vector<int32_t>{-1});
  EXPECT_TRUE(e.creature_ids.empty());
  EXPECT_TRUE(e.permitted_building_ids.empty());
}

}  // namespace
