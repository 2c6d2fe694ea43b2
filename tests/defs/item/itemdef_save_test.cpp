// What a save keeps of the item definitions and how a saved world gets them
// back: the tokens in list order, the texts of generated definitions, and the
// saved order restored over the files read again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/warning_window.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/saved_definitions.h"
#include "defs/support/itemdef_fixture.h"
#include "core/support/scratch_folder.h"
#include "defs/world_raws.h"

namespace {

using lines = std::vector<std::string>;

// Shared by the tests of this file, which is why the fixture empties it before each one.
std::vector<std::string> warnings;
void capture_warning(const std::string &text) { warnings.push_back(text); }

class ItemSave : public itemdef_test {
protected:
  ItemSave()
  {
    warnings.clear();
    register_warning_window(capture_warning);
  }
  // Unhooks the callback, so that warnings raised by later tests no longer reach this list.
  ~ItemSave() override { register_warning_window(nullptr); }
};

TEST_F(ItemSave, GeneratedDefinitionsTravelAsText)
{
  read("[ITEM_WEAPON:FILED][NAME:club:clubs]");
  parse();
  // Two generated definitions share the token W. Both must survive the save, so they are kept as
  // separate texts and not merged by token.
  register_item_definitions(lines_of("item_layer\n[OBJECT:ITEM]\n[ITEM_WEAPON:W][NAME:axe:axes][GENERATED]"));
  register_item_definitions(lines_of("item_layer\n[ITEM_WEAPON:W][GENERATED][SOURCE_ENID:4]"));

  raw_characterisationst saved;
  build_definition_save_lists(saved);
  // A definition read from a file is saved by token only, since its text can be read again.
  EXPECT_EQ(saved.tokens[RAW_TOKEN_ITEM], lines{"FILED"});
  ASSERT_EQ(saved.generated_texts[RAW_GENERATED_ITEM].size(), 2u);
  // The saved text is rebuilt from the definition, not copied: name line, object line, header,
  // then each stored tag on its own line. That is why the second text has an object line although
  // it was registered without one.
  EXPECT_EQ(saved.generated_texts[RAW_GENERATED_ITEM][0],
            (lines{"item_layer", "[OBJECT:ITEM]", "[ITEM_WEAPON:W]", "[NAME:axe:axes]", "[GENERATED]"}));
  EXPECT_EQ(saved.generated_texts[RAW_GENERATED_ITEM][1],
            (lines{"item_layer", "[OBJECT:ITEM]", "[ITEM_WEAPON:W]", "[GENERATED]", "[SOURCE_ENID:4]"}));

  // Through the save stream and back.
  scratch_folder dir;
  {
    compressed_filest out;
    ASSERT_TRUE(out.open(dir.file("defs.dat"), false));
    EXPECT_TRUE(saved.write_file(out));
    // The stream has to be closed before the same file is opened for reading below.
    EXPECT_TRUE(out.close());
  }
  raw_characterisationst back;
  compressed_filest in;
  ASSERT_TRUE(in.open(dir.file("defs.dat"), true));
  EXPECT_TRUE(back.read_file(in, 3547));
  EXPECT_EQ(back.tokens[RAW_TOKEN_ITEM], saved.tokens[RAW_TOKEN_ITEM]);
  EXPECT_EQ(back.generated_texts[RAW_GENERATED_ITEM], saved.generated_texts[RAW_GENERATED_ITEM]);
}

TEST_F(ItemSave, ASavedOrderRenumbersEveryDefinition)
{
  // As read, the weapons are A 0, B 1, C 2 and the second B 3, and the tools T1 0 and T2 1.
  read("[ITEM_WEAPON:A][ITEM_TOOL:T1][ITEM_WEAPON:B][ITEM_WEAPON:C][ITEM_TOOL:T2][ITEM_WEAPON:B][NAME:later]");
  // The order names neither T1 nor the first B, so both are removed and the rest are renumbered
  // within their kinds: C, B and A become weapons 0, 1 and 2, and T2 becomes tool 0.
  ASSERT_TRUE(apply_saved_item_order({"C", "T2", "B", "A"}));
  const itemdef_handlerst &h = world.raws.itemdefs;
  EXPECT_EQ(tokens_of(h.all), (lines{"C#0", "T2#0", "B#1", "A#2"}));
  EXPECT_EQ(tokens_of(h.weapons), (lines{"C#0", "B#1", "A#2"}));
  EXPECT_EQ(tokens_of(h.tools), lines{"T2#0"});
  // Of two equal tokens the later definition is the saved one.
  EXPECT_EQ(h.weapons[1]->current_definition, lines{"[NAME:later]"});
  // The id field must equal the position in the list of the kind, and has to be renewed together
  // with the order.
  for (const std::vector<itemdefst *> *list : {&h.weapons, &h.tools})
    for (size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i]->id, int16_t(i));
  EXPECT_TRUE(warnings.empty());

  // One unknown token rejects the whole order: the lists stay as they were, although C and B do
  // exist.
  EXPECT_FALSE(apply_saved_item_order({"C", "X", "B"}));
  EXPECT_EQ(warnings, lines{"Missing Item Definition: X"});
  EXPECT_EQ(tokens_of(h.all), (lines{"C#0", "T2#0", "B#1", "A#2"}));
}

TEST_F(ItemSave, ASavedWorldLoadsInItsOrder)
{
  const content_set_list sets = {content_set("items", "items")};
  ASSERT_TRUE(load_world_definitions(sets));
  register_item_definitions(lines_of("item_layer\n[ITEM_WEAPON:GEN][GENERATED][NAME:gen:gens]"));
  raw_characterisationst saved;
  build_definition_save_lists(saved);
  // The save was made with the sling first.
  std::swap(saved.tokens[RAW_TOKEN_ITEM][0], saved.tokens[RAW_TOKEN_ITEM][1]);

  // The load starts over instead of adding to the filled world, hence 17 definitions: 16 from the
  // files and GEN, which is placed after the filed weapons.
  ASSERT_TRUE(load_saved_world_definitions(sets, saved));
  const itemdef_handlerst &h = world.raws.itemdefs;
  EXPECT_EQ(tokens_of(h.weapons), (lines{"ITEM_WEAPON_SLING#0", "ITEM_WEAPON_CLEAVER#1", "GEN#2"}));
  EXPECT_EQ(h.all.size(), 17u);
  for (itemdef_type kind = ITEMDEF_TYPE_WEAPON; kind < ITEMDEF_TYPE_COUNT; kind = itemdef_type(kind + 1))
    for (size_t i = 0; i < h.kind_list(kind)->size(); ++i) EXPECT_EQ((*h.kind_list(kind))[i]->id, int16_t(i));
  // Read, parsed and finalised again, the generated one included.
  EXPECT_EQ(def<itemdef_weaponst>("ITEM_WEAPON_CLEAVER").size, 45);
  EXPECT_EQ(def<itemdef_weaponst>("GEN").name, "gen");
  // GEN's text has no value tag; the 10 is filled in by the load.
  EXPECT_EQ(def<itemdef_weaponst>("GEN").value, 10);
  EXPECT_TRUE(def<itemdef_weaponst>("GEN").generated());
  EXPECT_EQ(log.lines(), lines{});

  // A saved token that the files no longer define makes the load fail, with a single warning.
  saved.tokens[RAW_TOKEN_ITEM].push_back("ITEM_WEAPON_LOST");
  EXPECT_FALSE(load_saved_world_definitions(sets, saved));
  EXPECT_EQ(warnings, lines{"Missing Item Definition: ITEM_WEAPON_LOST"});
}

}  // namespace
