// The item definition reader: the first pass with its directives, the second
// pass and its error lines, and fixture content sets read through the loader
// into the world's lists, linked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/support/itemdef_fixture.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"

namespace {

using lines = std::vector<std::string>;

// read() runs the first pass, which stores tokens and tags, and parse() the second, which turns
// the stored tags into fields. A test that wants a field such as adj therefore calls parse()
// before looking, while token and current_definition can be checked straight after read().
class ItemReader : public itemdef_test {};

TEST_F(ItemReader, AHeaderMakesADefinitionThatKeepsItsTags)
{
  read("[ITEM_WEAPON:W1][NAME:sword:swords]\n[ITEM_HELM:H][NAME:sword::swords][ADJECTIVE:x]");
  const itemdef_handlerst &h = world.raws.itemdefs;
  ASSERT_EQ(h.all.size(), 2u);
  EXPECT_EQ(h.all[0]->token, "W1");
  EXPECT_EQ(h.all[0]->get_type(), ITEMDEF_TYPE_WEAPON);
  EXPECT_EQ(h.all[0]->current_definition, lines{"[NAME:sword:swords]"});
  // A field after an empty one is not kept.
  EXPECT_EQ(h.all[1]->current_definition, (lines{"[NAME:sword]", "[ADJECTIVE:x]"}));
  // Numbers count within a kind, not over the whole list: H is the second entry of all, yet the
  // first helm, so it prints as H#0.
  EXPECT_EQ(tokens_of(h.helms), lines{"H#0"});
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ItemReader, SelectCutAndEmptyHeaders)
{
  // Tags go to the current definition. The first NAME comes before one exists, the header without
  // a token leaves W2 current, and the select of an unknown token leaves none, so the NAME after
  // it must not land on W2.
  read("[NAME:dropped][ITEM_WEAPON:W1][ITEM_WEAPON:W2][ITEM_WEAPON:][ADJECTIVE:to W2]\n"
       "[SELECT_ITEM:NOPE][NAME:lost][SELECT_ITEM:W1][ADJECTIVE:to W1]");
  parse(false, false);
  EXPECT_EQ(def<itemdef_weaponst>("W1").adj, "to W1");
  EXPECT_EQ(def<itemdef_weaponst>("W2").adj, "to W2");
  // The stored tags are still there after the second pass.
  EXPECT_EQ(def<itemdef_weaponst>("W2").current_definition, lines{"[ADJECTIVE:to W2]"});

  // This text works on the definitions left by the first read. Once W1 is cut, selecting it finds
  // nothing and the NAME that follows is dropped; the later W1 header makes a new definition
  // behind W3.
  read("[CUT_ITEM:W1][SELECT_ITEM:W1][NAME:gone][ITEM_WEAPON:W3][ITEM_WEAPON:W1][NAME:again]");
  const itemdef_handlerst &h = world.raws.itemdefs;
  // The definitions behind the cut one move down with their numbers.
  EXPECT_EQ(tokens_of(h.weapons), (lines{"W2#0", "W3#1", "W1#2"}));
  EXPECT_EQ(tokens_of(h.all), (lines{"W2#0", "W3#1", "W1#2"}));
  // The new W1 starts with no tags, so neither the cut definition's adjective nor the dropped NAME
  // shows up in it.
  EXPECT_EQ(h.all.back()->current_definition, lines{"[NAME:again]"});
  EXPECT_EQ(log.lines(), lines{});
}

TEST_F(ItemReader, CutTakesTheFirstOfATokenAndEveryRegistryEntry)
{
  // A weapon and a tool share the token. The cut searches from the front, so it removes the weapon
  // and leaves the tool standing.
  read("[ITEM_WEAPON:W][NAME:first][ITEM_TOOL:W][NAME:second][CUT_ITEM:W]");
  ASSERT_EQ(world.raws.itemdefs.all.size(), 1u);
  EXPECT_EQ(world.raws.itemdefs.all[0]->get_type(), ITEMDEF_TYPE_TOOL);
  // The source entry goes by token alone, so it disappears even though the tool W still exists.
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_ITEM].count("W"), 0u);
  read("[ITEM_WEAPON:W]");
  // One source, from the header just read: had the cut left the older ones in place, the count
  // would be higher.
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_ITEM].at("W").size(), 1u);
}

TEST_F(ItemReader, GeneratedTagsOnlyInGeneratedText)
{
  // This counts as file text, where the three tags are reported one by one in their order and the
  // fields keep their defaults, such as -1 for source_hfid.
  read("[ITEM_WEAPON:W1][GENERATED][SOURCE_HFID:12][ATTACK_FLAG_BAD_MULTIATTACK]");
  parse();
  EXPECT_FALSE(def<itemdef_weaponst>("W1").generated());
  EXPECT_EQ(def<itemdef_weaponst>("W1").source_hfid, -1);
  EXPECT_EQ(log.take(), (lines{"W1:Unrecognized Item Token: GENERATED", "W1:Unrecognized Item Token: SOURCE_HFID",
                               "W1:Unrecognized Item Token: ATTACK_FLAG_BAD_MULTIATTACK"}));

  // Registering generated text runs both passes, as the fields are filled without a call to
  // parse(). The result is a half-open range of positions in all: W1 holds 0, so W2 alone gives 1
  // and 2. The first line of the text is its name line, not a tag.
  auto [first, end] =
      register_item_definitions(lines_of("item_layer\n[ITEM_WEAPON:W2][GENERATED][SOURCE_HFID:12][SOURCE_ENID:]"));
  EXPECT_EQ(first, 1u);
  EXPECT_EQ(end, 2u);
  EXPECT_TRUE(def<itemdef_weaponst>("W2").generated());
  EXPECT_EQ(def<itemdef_weaponst>("W2").source_hfid, 12);
  // An empty field leaves the id at -1.
  EXPECT_EQ(def<itemdef_weaponst>("W2").source_enid, -1);
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(ItemReader, LogCurrentEntry)
{
  // The roots must be set up before the read, because the directive writes its file while the
  // first pass is running.
  scratch_roots roots;
  // The first directive has no definition to log and adds nothing to the file. The second writes
  // what is stored at that moment, so SKILL, which follows it, is missing.
  read("[LOG_CURRENT_ENTRY][ITEM_WEAPON:W1][NAME:sword:swords][SIZE:3][LOG_CURRENT_ENTRY][SKILL:AXE]");
  EXPECT_EQ(read_text_file(roots.pref() / "logs" / "current_entry.txt"),
            "--- Logging Item W1---\n[NAME:sword:swords]\n[SIZE:3]\n");
}

class ItemContent : public itemdef_test {};

TEST_F(ItemContent, EveryKindThroughTheLoaderLinked)
{
  // The order of the sets matters: the mod's cut can only find definitions that the first set has
  // already made.
  EXPECT_TRUE(load_world_definitions({content_set("items", "items"), content_set("items_mod", "items_mod")}));
  EXPECT_EQ(log.lines(), lines{});
  const itemdef_handlerst &h = world.raws.itemdefs;
  EXPECT_EQ(h.all.size(), 16u);
  // The kinds are consecutive enum values, so the loop reaches each list; the cast is needed
  // because adding 1 to an enum yields an integer.
  for (itemdef_type kind = ITEMDEF_TYPE_WEAPON; kind < ITEMDEF_TYPE_COUNT; kind = itemdef_type(kind + 1))
    EXPECT_FALSE(h.kind_list(kind)->empty()) << itemdef_kind_word(kind);
  // The mod's cut and remake put the sling at the end of the weapons.
  EXPECT_EQ(tokens_of(h.weapons), (lines{"ITEM_WEAPON_CLEAVER#0", "ITEM_WEAPON_SLING#1"}));
  EXPECT_EQ(def<itemdef_weaponst>("ITEM_WEAPON_SLING").name, "war sling");
  EXPECT_EQ(def<itemdef_weaponst>("ITEM_WEAPON_SLING").range_skill, -1);

  const itemdef_weaponst &cleaver = def<itemdef_weaponst>("ITEM_WEAPON_CLEAVER");
  EXPECT_EQ(cleaver.adj, "heavy");
  EXPECT_EQ(cleaver.size, 45);
  EXPECT_EQ(cleaver.value, 10);
  EXPECT_EQ(cleaver.twohandsize, 3000);
  ASSERT_EQ(cleaver.attack.size(), 1u);
  EXPECT_EQ(cleaver.attack[0]->time_to_strike, 3);
  EXPECT_TRUE(cleaver.weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_HAS_EDGE));
  EXPECT_EQ(def<itemdef_ammost>("ITEM_AMMO_PEBBLE").value, 1);
  EXPECT_EQ(def<itemdef_glovesst>("ITEM_GLOVES_MITTS").value, 5);
  EXPECT_EQ(def<itemdef_shoesst>("ITEM_SHOES_CLOGS").value, 3);
  EXPECT_EQ(def<itemdef_armorst>("ITEM_ARMOR_VEST").props.layer, 2);
  EXPECT_EQ(def<itemdef_foodst>("ITEM_FOOD_STEW").level, 3);

  // Tools are filed by use, ascending by number; shapes by category, once.
  const itemdef_toolst &jug = def<itemdef_toolst>("ITEM_TOOL_JUG");
  EXPECT_EQ(jug.tool_use, (std::vector<int16_t>{TOOL_USE_LIQUID_CONTAINER, TOOL_USE_FOOD_STORAGE}));
  // A tool with two uses is listed under both. The number printed is still its place among the
  // tools, not its place in the use list.
  EXPECT_EQ(tokens_of(h.tools_by_use[TOOL_USE_FOOD_STORAGE]), (lines{"ITEM_TOOL_JUG#0", "ITEM_TOOL_PEG#1"}));
  EXPECT_EQ(tokens_of(h.tools_by_use[TOOL_USE_LIQUID_CONTAINER]), lines{"ITEM_TOOL_JUG#0"});
  EXPECT_EQ(jug.shape_index, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(jug.container_capacity, 60);
  EXPECT_EQ(jug.tile, 'j');

  // Instrument pieces name their tools and one another.
  const itemdef_instrumentst &drum = def<itemdef_instrumentst>("ITEM_INSTRUMENT_DRUM");
  ASSERT_EQ(drum.piece_def.size(), 2u);
  // The indexes are tool numbers: 1 is the peg and 0 the jug, as the use lists above show.
  EXPECT_EQ(drum.piece_def[0]->tool_index, 1);
  EXPECT_EQ(drum.piece_def[1]->tool_index, 0);
  // Piece ids are positions in piece_def, so 0 is the piece made from the peg and 1 the one made
  // from the jug; -1 stands for no piece.
  EXPECT_EQ(drum.sound_production_target_id, std::vector<int32_t>{0});
  EXPECT_EQ(drum.sound_production_actor_id, std::vector<int32_t>{-1});
  EXPECT_EQ(drum.tuning_piece_id, std::vector<int32_t>{1});
  EXPECT_EQ(drum.pitch_choice_piece_id1, std::vector<int32_t>{-1});
}

TEST_F(ItemContent, ATokenDefinedTwiceIsADuplicate)
{
  std::vector<std::string> warnings;
  // The same folder is loaded under two names, so its tokens arrive twice. The load then returns
  // false and hands its messages to the callback.
  EXPECT_FALSE(load_world_definitions({content_set("items", "items"), content_set("again", "items")},
                                      [&](const std::string &text) { warnings.push_back(text); }));
  ASSERT_FALSE(warnings.empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // the message may go on after it.
  EXPECT_EQ(warnings[0].rfind("Duplicate Object: item ITEM_AMMO_PEBBLE; Offending mods are items, again", 0), 0u);
}

}  // namespace
