// Reactions: a fixture content set through the loader (reaction tokens, a
// wide reagent, a product's description, building bindings with an unknown
// word), then the reaction, reagent, product and building tokens, the
// finalisation, volumes, and the job-facing operations of reagents against
// stand-in items.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/loading/definition_driver.h"
#include "defs/misc/building_def.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/reaction/reaction_reader.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "input/interface_keys.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// An item as the requirement tests see it: what it is and is made of.
struct test_itemst final : itemst {
  int16_t type = -1, subtype = -1, mat_type = -1;
  int32_t mat_index = -1, amount = 1;
  test_itemst(int16_t t, int16_t mt, int32_t mi) : type(t), mat_type(mt), mat_index(mi) {}
  void get_display_name(std::string &, uint8_t) const override {}
  int16_t get_type() const override { return type; }
  int16_t get_subtype() const override { return subtype; }
  int16_t get_mat_type() const override { return mat_type; }
  int32_t get_mat_index() const override { return mat_index; }
  int32_t get_total_amount() const override { return amount; }
};

// Item type numbers as the parsed reagents and products store them. They are compared with parsed
// fields and used to pick the world's item lists, so they must agree with the program's item type
// table.
constexpr int16_t BAR = 0, BOULDER = 4, COIN = 74, CLOTH = 58, WEAPON = 24;

// The helpers work on the one global world: read() parses text into it, finalize_all() resolves
// the names, and at() and reagent() look at the result. Parsing and finalising are kept apart so
// that a test can check what each step leaves behind.
class ReactionReader : public definitions_test {
protected:
  // Bindings and category keys are looked up by token, such as CUSTOM_A, so the key tables have to
  // exist before any test reads text. Building them once serves the whole suite.
  static void SetUpTestSuite() { build_interface_key_tables(); }
  ~ReactionReader() override
  {
    // The job test puts addresses of its own local items into the bar list. Those items are gone
    // when this runs, so the lists are emptied before anything else can follow the pointers.
    for (int32_t list : {BOULDER, BAR})
      world.items.list(item_type_list_number(list))->clear();
  }
  // Reads the text as one file and runs the second pass of every reaction.
  static void read(const std::string &text, bool generated = false)
  {
    // The first line takes the place of the file's name line and the second declares the object
    // type, so the tests pass nothing but reaction tags.
    read_reaction_definitions(lines_of("reaction_test\n[OBJECT:REACTION]\n" + text));
    reaction_parse_contextst context;
    // This goes over every reaction in the world, not only those just read. A second read() in one
    // test would parse the earlier ones again unless the definitions are reset first.
    for (reactionst *reaction : world.raws.reactions.reactions) {
      // One context serves the whole loop, so it is reset each time to keep the state of one
      // reaction from reaching the next.
      context.reset();
      context.reaction = reaction;
      parse_reaction_tokens(world.raws.reactions, context, generated);
    }
  }
  static void finalize_all()
  {
    reaction_listst &list = world.raws.reactions;
    list.finalize_range(0, int32_t(list.reactions.size()));
  }
  static reactionst &at(size_t i) { return *world.raws.reactions.reactions.at(i); }
  static reaction_reagent_itemst &reagent(size_t r, size_t i)
  {
    // The cast is to a reference, so a reagent of another kind throws and fails the test instead
    // of giving a null to dereference.
    return dynamic_cast<reaction_reagent_itemst &>(*at(r).reagents.at(i));
  }
  // The order of calls decides the material index: the first inorganic added is 0, the second 1,
  // and the tests compare mat_index with those numbers.
  static void add_inorganic(const std::string &token, const std::string &name, bool metal = false)
  {
    auto *raw = new inorganic_rawst();
    raw->token = token;
    raw->material.state_name[0] = raw->material.state_adj[0] = name;
    if (metal) raw->material.flags.set_flag(47);  // IS_METAL
    // TIN_ORE gets the class TIN_ORE_CLASS, which lets a REACTION_CLASS tag pick out exactly one
    // of the added inorganics.
    raw->material.reaction_class.push_back(token + "_CLASS");
    world.raws.inorganics.inorganics.push_back(raw);
  }
  static std::string describe(const reaction_productst &product)
  {
    std::string text;
    product.describe(text);
    return text;
  }
};

TEST_F(ReactionReader, FixtureThroughTheLoader)
{
  // The load still reports success although one building word of the fixture is unknown; that
  // error shows only in the log, checked at the end.
  EXPECT_TRUE(load_world_definitions({content_set("reactions", "reactions")}));
  ASSERT_EQ(world.raws.reactions.reactions.size(), 1u);
  const reactionst &r = at(0);
  EXPECT_EQ(r.index, 0);
  EXPECT_EQ(r.max_multiplier, -1);
  EXPECT_EQ(r.skill_roll_range_base, 1);
  EXPECT_EQ(r.skill_roll_range_multiplier, 0);
  const reaction_reagent_itemst &a = reagent(0, 0);
  EXPECT_EQ(a.item_type, -1);  // ANY_RAW_MATERIAL stands for NONE
  EXPECT_EQ(a.flags.flags3, 0x2u);
  EXPECT_EQ(a.mat_type, 0);
  EXPECT_EQ(a.mat_index, 1);
  // The reagent's material index is 1, so it is inorganic 1 that lists reaction 0 as one it takes
  // part in.
  EXPECT_EQ(world.raws.inorganics.inorganics[1]->involved_reaction, std::vector<int32_t>{0});
  EXPECT_EQ(describe(*r.products.at(0)), "Tin bars (35%)");

  // Bindings from the last tag to the first: the smelter and its magma twin,
  // then the custom workshop.
  const int32_t soap = world.raws.building_defs.building_defs.at(0)->id;
  // The binding vectors run in parallel: entry 0 is type 5, subtype 1, no custom building, and
  // entry 2 is type 13, subtype 23 with the custom definition's id. One smelter tag fills two
  // entries.
  EXPECT_EQ(r.building_type, (std::vector<int32_t>{5, 5, 13}));
  EXPECT_EQ(r.building_subtype, (std::vector<int32_t>{1, 4, 23}));
  EXPECT_EQ(r.building_custom, (std::vector<int32_t>{-1, -1, soap}));
  EXPECT_EQ(r.building_hotkey[0], *interface_key_from_token("CUSTOM_C"));
  EXPECT_EQ(r.building_hotkey[2], *interface_key_from_token("CUSTOM_A"));
  // Finalising uses up the token list, including the word that matched no building.
  EXPECT_TRUE(r.building_tokens.empty());

  const lines all = log.lines();
  // Guards the step back of two from the end below. Only the last two lines are compared, so
  // earlier messages of the load do not matter.
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(lines(all.end() - 2, all.end()),
            (lines{"*** Error(s) finalizing the reaction R", "R: Unrecognized Building Token: FOO"}));
}

TEST_F(ReactionReader, ReactionTokens)
{
  // Both reactions name category C, which tests how a second mention treats the values the first
  // one set. Several tags are deliberately incomplete or unknown.
  read("[REACTION:A][NAME:a][MAX_MULTIPLIER:3][SKILL_ROLL_RANGE:7][SKILL_IP:-4][ATTRIBUTE_IP:6][FUEL][AUTOMATIC]"
       "[SKILL:NO_SKILL][GENERATED][CATEGORY_NAME:orphan][CATEGORY:C][CATEGORY_NAME:first][CATEGORY_KEY:CUSTOM_A]"
       "[DESCRIPTION:plain words][DESCRIPTION:USE_TOOL:ITEM_TOOL_X][DESCRIPTION:USE_INSTRUMENT]"
       "[REACTION:B][CATEGORY:C][CATEGORY_NAME:second][CATEGORY_PARENT:P][CATEGORY_KEY:NO_SUCH_KEY]");
  const reactionst &a = at(0);
  EXPECT_EQ(a.max_multiplier, 3);
  // The tag carries one number where the range has a base and a multiplier, and its 7 does not
  // become the base.
  EXPECT_EQ(a.skill_roll_range_base, 11);
  // A negative value is raised to zero: -4 becomes 0, while the 6 of ATTRIBUTE_IP is kept as it
  // is.
  EXPECT_EQ(a.skill_ip, 0);
  EXPECT_EQ(a.attribute_ip, 6);
  EXPECT_TRUE(a.flags.is_set(REACTION_FUEL) && a.flags.is_set(REACTION_AUTOMATIC));
  EXPECT_FALSE(a.flags.is_set(REACTION_GENERATED));
  EXPECT_EQ(a.skill, -1);
  // Three DESCRIPTION tags leave two entries, because USE_INSTRUMENT without a token after it adds
  // none.
  ASSERT_EQ(a.descriptions.size(), 2u);
  EXPECT_EQ(a.descriptions[0]->text, "plain words");
  EXPECT_EQ(a.descriptions[1]->item_type, 86);
  EXPECT_EQ(a.descriptions[1]->item_subtype_token, "ITEM_TOOL_X");
  // A CATEGORY_NAME ahead of any CATEGORY creates nothing, and the second mention of C reuses the
  // existing entry. The later name replaces "first", and the unknown key leaves 0 where CUSTOM_A
  // had been set.
  ASSERT_EQ(world.raws.reactions.categories.size(), 1u);
  const reaction_categoryst &c = *world.raws.reactions.categories[0];
  EXPECT_EQ(c.name, "second");
  EXPECT_EQ(c.parent, "P");
  EXPECT_EQ(c.key, 0);
  EXPECT_EQ(at(1).category, "C");
  // Only these two tags are reported. The short roll range, the orphan category name, the unknown
  // key and the bare USE_INSTRUMENT pass without a message.
  EXPECT_EQ(log.take(), (lines{"Unrecognized Skill Token: NO_SKILL", "A:Unrecognized Reaction Token: GENERATED"}));

  // Without the reset, at(0) would still be reaction A, and read() would parse A and B once more.
  // GENERATED, refused above, is accepted when the text is read as generated.
  reset_loaded_definitions();
  read("[REACTION:G][GENERATED][SOURCE_ENID:5]", true);
  EXPECT_TRUE(at(0).flags.is_set(REACTION_GENERATED));
  EXPECT_EQ(at(0).source_enid, 5);
}

TEST_F(ReactionReader, ReagentsAndTheirModifiers)
{
  add_inorganic("TIN", "tin", true);
  add_inorganic("TIN_ORE", "cassiterite");
  // The two vectors are parallel: inorganic 1 smelts into inorganic 0 with chance 100. This is
  // what makes it an ore for METAL_ORE:TIN.
  world.raws.inorganics.inorganics[1]->smelt_inorganic.index.push_back(0);
  world.raws.inorganics.inorganics[1]->smelt_inorganic.chance.push_back(100);
  read("[REACTION:A][BUILDMAT][REAGENT:short:1:BOULDER]"
       "[REAGENT:ore:2:METAL_ORE:TIN][HAS_ITEM_REACTION_PRODUCT:X][HAS_MATERIAL_REACTION_PRODUCT:Y]"
       "[REAGENT:bar:1:BAR:NONE:INORGANIC:TIN][REAGENT:bar2:3:BAR:NONE:INORGANIC:TIN][PRESERVE_REAGENT]"
       "[REAGENT:any:1:ANY_CRAFT:NONE:NONE:NONE][ANY_BONE_MATERIAL][HAS_EDGE][HAS_TOOL_USE:HIVE]"
       "[REAGENT:box:1:BOX:NONE:NONE:NONE][CONTAINS:bar2][CONTAINS:bar][EMPTY][MIN_DIMENSION:150]"
       "[REAGENT:class:1:BOULDER:NONE:NONE:NONE][REACTION_CLASS:TIN_ORE_CLASS]");
  // Seven REAGENT tags give six reagents, since "short" lacks its material fields and is dropped.
  // The positions are therefore ore 0, bar 1, bar2 2, any 3, box 4 and class 5.
  ASSERT_EQ(at(0).reagents.size(), 6u);
  const reaction_reagent_itemst &ore = reagent(0, 0);
  EXPECT_EQ(ore.item_type, BOULDER);
  EXPECT_EQ(ore.quantity, 2);
  // Both product tags write the same field, so the later Y replaces X.
  EXPECT_EQ(ore.reaction_product_class, "Y");
  EXPECT_EQ(ore.flags.flags2, 0u);  // BUILDMAT before the first reagent
  // A modifier applies to the latest reagent, so PRESERVE_REAGENT marks bar2 and not bar.
  EXPECT_EQ(reagent(0, 2).reagent_flags, uint32_t(REAGENT_PRESERVE));
  EXPECT_EQ(reagent(0, 3).flags.flags2, 0x20000u);
  EXPECT_EQ(reagent(0, 3).flags.flags3, 0x20u | 0x1000u);
  EXPECT_EQ(reagent(0, 3).has_tool_use, 12);
  EXPECT_EQ(reagent(0, 4).flags.flags1, 0x400u);

  finalize_all();
  // The reference taken before finalising sees the change: the metal's name TIN is now resolved to
  // inorganic 0.
  EXPECT_EQ(ore.metal_ore, 0);
  EXPECT_EQ(reagent(0, 1).item_type, BAR);
  EXPECT_EQ(reagent(0, 1).mat_index, 0);
  // Only the first of the two reagents CONTAINS names is linked.
  EXPECT_EQ(reagent(0, 4).contained_reagents, std::vector<int32_t>{1});
  // The box names bar2 before bar, yet bar is the one linked. The order of the reagents decides,
  // not the order of the CONTAINS tags, and bar2 keeps its preserve flag alone.
  EXPECT_EQ(reagent(0, 1).reagent_flags, uint32_t(REAGENT_CONTAINED));
  EXPECT_EQ(reagent(0, 2).reagent_flags, uint32_t(REAGENT_PRESERVE));
  // Bars of tin name the reaction once; the class reagent enters the ore.
  EXPECT_EQ(world.raws.inorganics.inorganics[0]->involved_reaction, std::vector<int32_t>{0});
  EXPECT_EQ(world.raws.inorganics.inorganics[1]->involved_reaction, std::vector<int32_t>{0});
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ReactionReader, ProductsImprovementsAndTheirTexts)
{
  add_inorganic("TIN", "tin", true);
  read("[REACTION:A][REAGENT:A:1:BAR:NONE:NONE:NONE][REAGENT:B:1:BAR:NONE:NONE:NONE]"
       "[PRODUCT:100:2:BAR:NONE:INORGANIC:TIN][FORCE_EDGE][PRODUCT_PASTE][PRODUCT_TOKEN:P][PRODUCT_DIMENSION:150]"
       "[PRODUCT:100:1:CRAFTS:NONE:INORGANIC:TIN][PRODUCT:80:1:CRAFTS:NONE:GET_MATERIAL_FROM_REAGENT:A:NONE]"
       "[PRODUCT:100:1:GET_ITEM_DATA_FROM_REAGENT:A:CLASS]"
       "[IMPROVEMENT:100:A:RINGS_HANGING:GET_MATERIAL_FROM_REAGENT:B:NONE][PRODUCT_TO_CONTAINER:A]"
       "[IMPROVEMENT:100:A:ART_IMAGE:INORGANIC:TIN][IMPROVEMENT:100:A:THREAD:INORGANIC:TIN]"
       "[IMPROVEMENT:100:A:SPECIFIC:HANDLE:INORGANIC:TIN][IMPROVEMENT:100:A:SPECIFIC:BLADE:INORGANIC:TIN]"
       "[IMPROVEMENT:50:A:GLAZED:INORGANIC:TIN][IMPROVEMENT:100:A:INSTRUMENT_PIECE:KEY:INORGANIC:TIN]");
  // Four products and seven improvements are written, but eight entries result. ART_IMAGE, THREAD
  // and the unknown BLADE add nothing, which shifts the positions used below.
  ASSERT_EQ(at(0).products.size(), 8u);
  finalize_all();
  const auto &products = at(0).products;
  auto &bars = dynamic_cast<reaction_product_itemst &>(*products[0]);
  EXPECT_EQ(bars.code, "P");
  EXPECT_EQ(bars.product_dimension, 150);
  // A count above one appears in brackets, and a chance below 100 appears as a percentage, as in
  // the 80% crafts below. The certain chance of 100 is left out.
  EXPECT_EQ(describe(bars), "Tin bars [2], Edge, Paste");
  EXPECT_EQ(describe(*products[1]), "Tin item, Crafts");
  // The material is to come from reagent A, whose own material is open, so the text has no
  // material name to show.
  EXPECT_EQ(describe(*products[2]), "Crafts (80%)");
  auto &copied = dynamic_cast<reaction_product_itemst &>(*products[3]);
  EXPECT_TRUE(copied.product_flags.is_set(PRODUCT_ITEM_FROM_REAGENT_PRODUCT));
  EXPECT_EQ(copied.source_reagent, "A");
  EXPECT_EQ(copied.source_product_class, "CLASS");
  auto &rings = dynamic_cast<reaction_product_item_improvementst &>(*products[4]);
  EXPECT_EQ(rings.product_to_container, "");
  EXPECT_TRUE(rings.improvement_flags.is_set(IMPROVEMENT_MATERIAL_FROM_REAGENT));
  EXPECT_EQ(describe(rings), "hanging rings to A from B");
  // This is the HANDLE improvement. It follows the rings directly because the two tags between
  // them made no entry.
  EXPECT_EQ(dynamic_cast<reaction_product_item_improvementst &>(*products[5]).specific_type, 0);
  auto &glaze = dynamic_cast<reaction_product_item_improvementst &>(*products[6]);
  EXPECT_EQ(glaze.improvement_type, 1);
  EXPECT_TRUE(glaze.improvement_flags.is_set(IMPROVEMENT_GLAZED));
  // The chance is 50, but an improvement's text does not show it.
  EXPECT_EQ(describe(glaze), "tin cover to A");
  EXPECT_EQ(dynamic_cast<reaction_product_item_improvementst &>(*products[7]).instrument_piece, "KEY");
  // ART_IMAGE and THREAD are passed over silently; only the unknown specific word is reported.
  EXPECT_EQ(log.lines(), lines{"Unrecognized Specific Item Improvement Token: BLADE"});
}

TEST_F(ReactionReader, VolumeOfAnItemProduct)
{
  // The first weapon definition has subtype 0, so the rows below reach it with 0, while 5 names no
  // definition.
  auto *sword = static_cast<itemdef_weaponst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON));
  sword->size = 300;
  struct casest {
    int16_t type, count, subtype;
    int32_t dimension, volume;
  };
  // Two swords of size 300 give 600, and the missing subtype gives 0 instead of failing. Coins add
  // up to whole units: one gives 0, seven give 1 and nine give 2. Five cloths of dimension 10000
  // give 20.
  for (const casest &c : {casest{COIN, 7, -1, -1, 1}, {COIN, 1, -1, -1, 0}, {COIN, 9, -1, -1, 2},
                          {CLOTH, 5, -1, 10000, 20}, {BAR, 2, -1, -1, 1200}, {WEAPON, 2, 0, -1, 600},
                          {WEAPON, 2, 5, -1, 0}, {23, 3, -1, -1, 0}}) {
    reaction_product_itemst product;
    product.item_type = c.type;
    product.item_subtype = c.subtype;
    product.count = c.count;
    product.product_dimension = c.dimension;
    EXPECT_EQ(product.get_volume(), c.volume) << c.type << " x" << c.count;
  }
}

TEST_F(ReactionReader, BuildingBindings)
{
  // A workshop and a furnace share the token TWIN. They get ids 0 and 1 in this order, so the
  // result shows which of them a binding picks.
  read_building_file(lines_of("building_test\n[OBJECT:BUILDING][BUILDING_WORKSHOP:TWIN][BUILDING_FURNACE:TWIN]"));
  read("[REACTION:A][BUILDING:WOOD:CUSTOM_A][BUILDING:CARPENTER:CUSTOM_B][BUILDING:KILN:NO_SUCH_KEY]"
       "[BUILDING:TWIN:CUSTOM_C][BUILDING:MASON]");
  finalize_all();
  const reactionst &a = at(0);
  // Last tag first; the later of two custom definitions of one token.
  EXPECT_EQ(a.building_type, (std::vector<int32_t>{5, 5, 5, 13, 5}));
  // Read backwards, MASON without a key binds nothing, TWIN gives the furnace 5/7 with id 1, KILN
  // gives 5/3 and 5/6, CARPENTER 13/0 and WOOD 5/0.
  EXPECT_EQ(a.building_subtype, (std::vector<int32_t>{7, 3, 6, 0, 0}));
  EXPECT_EQ(a.building_custom, (std::vector<int32_t>{1, -1, -1, -1, -1}));
  // Entry 1 comes from KILN, whose key is unknown: the building is still bound, with key 0 and no
  // message.
  EXPECT_EQ(a.building_hotkey[1], 0);
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ReactionReader, JobFacingOperationsOfAReagent)
{
  add_inorganic("TIN", "tin", true);
  add_inorganic("TIN_ORE", "cassiterite");
  world.raws.inorganics.inorganics[1]->smelt_inorganic.index.push_back(0);
  world.raws.inorganics.inorganics[1]->smelt_inorganic.chance.push_back(100);
  read("[REACTION:A][REAGENT:bar:2:BAR:NONE:INORGANIC:TIN][REAGENT:ore:1:METAL_ORE:TIN]"
       "[REAGENT:stone:2:BOULDER:NONE:INORGANIC:TIN_ORE][REAGENT:class:1:BOULDER:NONE:NONE:NONE]"
       "[REACTION_CLASS:TIN_ORE_CLASS]");
  finalize_all();
  const reaction_reagent_itemst &bar = reagent(0, 0), &ore = reagent(0, 1), &stone = reagent(0, 2);

  std::vector<job_item_requirementst> requirements;
  // The call appends to the vector, and the requirement takes over the reagent's quantity of 2 and
  // the item list for bars.
  bar.add_job_item_requirement(requirements, 0, 0);
  ASSERT_EQ(requirements.size(), 1u);
  EXPECT_EQ(requirements[0].quantity, 2);
  EXPECT_EQ(requirements[0].item_list, item_type_list_number(BAR));
  EXPECT_EQ(requirements[0].reaction_id, 0);

  // Material type 0 with index 0 is tin and with index 1 is the ore, following the order of the
  // add_inorganic calls.
  const test_itemst tin_bar(BAR, 0, 0), ore_boulder(BOULDER, 0, 1), tin_boulder(BOULDER, 0, 0);
  EXPECT_TRUE(bar.matches_item(tin_bar, 0));
  EXPECT_FALSE(bar.matches_item(ore_boulder, 0));
  EXPECT_TRUE(ore.matches_item(ore_boulder, 0));
  // A boulder of tin itself is refused: the ore reagent asks for a stone that smelts into tin, not
  // for the metal.
  EXPECT_FALSE(ore.matches_item(tin_boulder, 0));
  EXPECT_TRUE(reagent(0, 3).matches_item(ore_boulder, 0));
  // Tin carries TIN_CLASS, so the reagent that asks for TIN_ORE_CLASS does not take it.
  EXPECT_FALSE(reagent(0, 3).matches_item(tin_boulder, 0));

  std::string text;
  bar.describe(text, 0);
  EXPECT_EQ(text, "2 tin bars");
  // The string still holds the text of the bars, so this also shows that describe replaces its
  // contents and does not append.
  ore.describe(text, 0);
  EXPECT_EQ(text, "Tin-bearing boulders");

  // Plain boulders count from the boulder table; bars from the world's items.
  const std::vector<int32_t> boulders{0, 2}, ores{1, 0};
  // The stone reagent needs two boulders of inorganic 1, and the table has 2 at that index. With 1
  // there, the next check falls short.
  EXPECT_TRUE(stone.has_enough_items({}, boulders, ores, {}, {}, 0));
  EXPECT_FALSE(stone.has_enough_items({}, {0, 1}, ores, {}, {}, 0));
  // No bar is in the world yet, and the boulder counts do not stand in for bars.
  EXPECT_FALSE(bar.has_enough_items({}, boulders, ores, {}, {}, 0));
  // Two bars of amount 1 reach the needed quantity of 2. The list takes non-const pointers, hence
  // the cast, and it does not own these locals, so the fixture has to clear it.
  test_itemst second_bar(BAR, 0, 0);
  *world.items.list(item_type_list_number(BAR)) = {const_cast<test_itemst *>(&tin_bar), &second_bar};
  EXPECT_TRUE(bar.has_enough_items({13, 4}, boulders, ores, {}, {}, 0));
}

}  // namespace
