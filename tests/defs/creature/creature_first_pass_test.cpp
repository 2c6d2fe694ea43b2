// The first pass of creature files through the staged loader: the stored tag
// texts, the editing directives of one content set and of a later one, and
// creature variations as the fixture files use them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "defs/creature/creature_first_pass.h"
#include "defs/creature/creature_variation.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/object_types.h"
#include "defs/support/creature_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

class CreatureFirstPass : public creature_definitions_test {
protected:
  void SetUp() override { load_all({creature_set("editing"), creature_set("editing_mod")}); }
  static const lines &raws(const std::string &token) { return creature(token).raws; }
};

TEST_F(CreatureFirstPass, CreaturesKeepTheirTagsAsTextInOrder)
{
  EXPECT_EQ(creature_tokens(), (lines{"LONG", "WHOLE", "EARLY", "COPIER", "NO_BODY", "FLAGS", "SIZED", "CONVERTED",
                                      "STARTED", "PIPES", "TEXTS", "LOGGED"}));
  // An empty field ends the tag; an unclosed tag is closed; a CVCT_ tag with
  // no conversion to fill is used up; tags after an empty CREATURE token are
  // dropped.
  EXPECT_EQ(raws("TEXTS"), (lines{"[A]", "[OPEN:X]"}));
  const auto &sources = world.object_load.object_sources.tables[OBJECT_TYPE_CREATURE];
  EXPECT_EQ(sources.at("WHOLE"), lines{"editing"});
  EXPECT_EQ(sources.count(""), 0u);
}

TEST_F(CreatureFirstPass, GoToTagMatchesWholeTagNamesAndReportsAMissingTarget)
{
  // Forty stored tags, no NOPE among them: the cursor stays at the end.
  const lines &long_raws = raws("LONG");
  ASSERT_EQ(long_raws.size(), 41u);
  EXPECT_EQ(long_raws[39], "[T40]");
  EXPECT_EQ(long_raws[40], "[AFTER]");
  // BODY does not stop at BODY_SIZE; both tags go in front of [BODY:A:B], in
  // file order; the later content set appends.
  EXPECT_EQ(raws("WHOLE"),
            (lines{"[BODY_SIZE:0:0:100]", "[IN_FRONT_1]", "[IN_FRONT_2]", "[BODY:A:B]", "[ADDED_BY_MOD]"}));
  // Variation files are read before creature files.
  EXPECT_EQ(errors(), (lines{"BROKEN:Unrecognized Creature Variation Token: NOT_A_CV_TAG",
                             "LONG:GO_TO_TAG could not find target, setting to end: NOPE",
                             "EARLY:Unrecognized Creature Copy (Order is important!): LATER",
                             "PIPES:Unrecognized Creature Variation: NOPE"}));
}

TEST_F(CreatureFirstPass, CopySelectAndCut)
{
  // A creature defined later cannot be copied; a copy replaces what was
  // stored before it.
  EXPECT_EQ(raws("EARLY"), lines{"[KEPT]"});
  EXPECT_EQ(raws("COPIER"), (lines{"[L1]", "[MORE]"}));
  // The later set cut LATER and its source entry; a creature cut while
  // current takes the tags after the cut nowhere.
  int16_t index;
  EXPECT_EQ(world.raws.creatures.find_creature("LATER", index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(find_definition_index(world.raws.creatures.creatures, "CUT_ME"), -1);
  const auto &sources = world.object_load.object_sources.tables[OBJECT_TYPE_CREATURE];
  EXPECT_EQ(sources.count("LATER"), 0u);
  EXPECT_EQ(sources.count("CUT_ME"), 0u);
}

TEST_F(CreatureFirstPass, VariationsEditTheStoredText)
{
  // CV_REMOVE_TAG:BODY takes [BODY:A:B] and leaves [BODY_SIZE:...].
  EXPECT_EQ(raws("NO_BODY"), lines{"[BODY_SIZE:0:0:100]"});
  // CV_NEW_CTAG:1:YES: added with YES, not with NO, and with no argument at
  // all, since the condition names an argument that was not supplied.
  EXPECT_EQ(raws("FLAGS"), (lines{"[FLAG]", "[FLAG]"}));
  // Placeholders are filled from the arguments; the unnamed variation of the
  // creature has none.
  EXPECT_EQ(raws("SIZED"), (lines{"[SIZE:50]", "[SIZE:!ARG1]"}));
  // A conversion with a master touches only lines of that tag; two
  // conversions apply in reverse order of declaration (P to Q comes last, so
  // Q stays).
  EXPECT_EQ(raws("CONVERTED"), (lines{"[BODY:AA:B]", "[A:A]", "[Q]"}));
  // Additions go in at the cursor in declared order, the file's next tag
  // after them.
  EXPECT_EQ(raws("STARTED"), (lines{"[FIRST]", "[SECOND]", "[AFTER_ADD]", "[S1]", "[S2]"}));
  // a|b is one argument a:b; argument 12 is filled before argument 1.
  EXPECT_EQ(raws("PIPES"), lines{"[GOT:a:b:twelve]"});

  std::vector<std::string> tokens;
  for (const creature_variationst *v : world.raws.creature_variations.definitions) tokens.push_back(v->token);
  EXPECT_EQ(tokens, (lines{"NO_BODY", "YES_FLAG", "SIZED", "CONVERT", "TWICE", "ORDERED", "ARGS", "BROKEN"}));
  EXPECT_EQ(world.object_load.object_sources.tables[OBJECT_TYPE_CREATURE_VARIATION].at("SIZED"), lines{"editing"});
}

TEST_F(CreatureFirstPass, LogCurrentEntryWritesTheTagsStoredSoFar)
{
  EXPECT_EQ(raws("LOGGED"), (lines{"[L1]", "[L2]"}));
  EXPECT_EQ(read_text_file(pref_root() / "logs" / "current_entry.txt"), "--- Logging Creature LOGGED---\n[L1]\n");
}

TEST(CreatureVariation, SubstitutionEndsWhenAnArgumentHoldsItsOwnPlaceholder)
{
  creature_variationst variation;
  variation.add_tags = {"T:!ARG1"};
  variation.add_tag_arg = {-1};
  variation.add_tag_value = {""};
  variation.conversions.push_back(std::make_unique<cv_conversionst>());
  variation.conversions[0]->target = "S";  // a letter of the marker itself
  variation.conversions[0]->replacement = "SS";
  lines raws = {"[S:S]"};
  int32_t cursor = 0;
  apply_creature_variation(variation, raws, cursor, {"!ARG1!ARG1"});
  EXPECT_EQ(raws, (lines{"[T:!ARG1!ARG1]", "[SS:SS]"}));
  EXPECT_EQ(cursor, 1);
  EXPECT_TRUE(raw_line_is_tag("[BODY]", "BODY"));
  EXPECT_FALSE(raw_line_is_tag("[BODY_SIZE:1]", "BODY"));
  EXPECT_TRUE(raw_line_is_tag("[BODY:QUADRUPED:X]", "BODY:QUADRUPED"));
  EXPECT_FALSE(raw_line_is_tag("[BODY:QUADRUPEDAL]", "BODY:QUADRUPED"));
}

}  // namespace
