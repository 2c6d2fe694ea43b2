// Reading interaction definitions: the raw lines of the first pass, the
// second pass's routing of tags to sources, targets, effects and syndromes,
// finalisation's error header, generated texts, and the loader handing an
// INTERACTION file to the reader so that creatures' usable interactions link.

#include <string>
#include <vector>

#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/saved_definitions.h"
#include "defs/material.h"
#include "defs/interaction/interaction_fixture.h"
#include "defs/world_raws.h"

namespace {

// Follows interaction definitions from text to linked objects. The first pass only stores raw
// lines, the second turns them into sources, targets, effects and syndromes, and finalisation
// resolves names and numbers the definitions. Some tests stop after one pass to look at what it
// leaves behind, while others run the whole loader, including saving and restoring generated
// definitions. Definitions gather in the global world across reads, so a test that needs a fresh
// start calls reset_loaded_definitions() first.
class InteractionReader : public interaction_test {};

TEST_F(InteractionReader, FirstPassKeepsEachTagAsOneRawLine)
{
  struct casest {
    const char *text;
    lines raw;
  };
  // Text between tags is dropped, and so is a tag that comes before any INTERACTION. An empty word
  // ends the tag, so [I_TARGET::CREATURE] is kept as [I_TARGET].
  const casest cases[] = {
      {"[INTERACTION:A][IS_NAME:x]", {"[IS_NAME:x]"}},
      {"[INTERACTION:A]text [IS_NAME:x] between [I_SOURCE:REGION]", {"[IS_NAME:x]", "[I_SOURCE:REGION]"}},
      {"[INTERACTION:A][I_TARGET::CREATURE]", {"[I_TARGET]"}},
      {"[IS_NAME:dropped][INTERACTION:A][IS_NAME:kept]", {"[IS_NAME:kept]"}},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.text);
    // Without the reset the definitions of earlier cases would remain and the count of one would
    // fail.
    reset_loaded_definitions();
    load(c.text);
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0]->token, "A");
    EXPECT_EQ(all()[0]->raw_lines, c.raw);
  }
  // The stored [I_TARGET] has no name and makes no target.
  EXPECT_TRUE(interaction("A").targets.empty());
}

TEST_F(InteractionReader, SelectAndCutChangeEarlierDefinitions)
{
  read("[INTERACTION:A][I_SOURCE:REGION][INTERACTION:B][IS_NAME:b]");
  // A separate read, to show that SELECT and CUT reach definitions from an earlier file. Selecting
  // an unknown name, or cutting the current definition, leaves nothing selected, so the IS_NAME
  // tags that follow are lost.
  read("[SELECT_INTERACTION:A][I_EFFECT:CLEAN][SELECT_INTERACTION:NONE][IS_NAME:lost]"
       "[CUT_INTERACTION:B][INTERACTION:C][CUT_INTERACTION:C][IS_NAME:after the cut]");
  ASSERT_EQ(all().size(), 1u);
  // The selected definition gets its new line at the end, after those it already had.
  EXPECT_EQ(interaction("A").raw_lines, (lines{"[I_SOURCE:REGION]", "[I_EFFECT:CLEAN]"}));
  parse_all_interactions();
  EXPECT_EQ(interaction("A").effects.size(), 1u);
}

TEST_F(InteractionReader, SecondPassRoutesTagsAndReportsTheRest)
{
  // Misplaced tags are mixed with good ones: IS_NAME before any source, unknown types, and
  // syndrome tags after the effect has changed to CLEAN.
  load("[INTERACTION:A][GENERATED][EXPERIMENT_ONLY][I_DEFAULT_ICON:ADVENTURE_INTERACTION_ICON_LUCK_CURSE]"
       "[IS_NAME:early][I_SOURCE:SEA][I_TARGET:T:THING][I_EFFECT:DANCE]"
       "[I_SOURCE:REGION][I_SOURCE:REGION][IS_NAME:second][I_TARGET:T:MATERIAL][IT_LOCATION:CONTEXT_BP]"
       "[I_EFFECT:ADD_SYNDROME][SYNDROME][SYN_NAME:one][I_EFFECT:CLEAN][SYN_NAME:late][SYNDROME]"
       "[I_DEFAULT_ICON:NOT_AN_ICON]");
  const interactionst &a = interaction("A");
  // In a definition read from a file GENERATED is an unknown token and sets nothing. Only text
  // given to register_interaction_definitions may carry it, as a later test shows.
  EXPECT_FALSE(a.generated());
  EXPECT_TRUE(a.flags.is_set(INTERACTION_FLAG_EXPERIMENT_ONLY));
  // The unknown icon at the end of the text is reported and leaves the earlier choice in place.
  EXPECT_EQ(a.default_icon, 704);
  ASSERT_EQ(a.sources.size(), 2u);
  EXPECT_EQ(a.sources[0]->source_number, 0);
  EXPECT_EQ(a.sources[1]->source_number, 1);
  // Tags go to the newest source, so the first one does not get this name.
  EXPECT_EQ(a.sources[1]->name, "second");
  // The source does not take IT_LOCATION, so the current target does.
  EXPECT_EQ(target<interaction_target_materialst>("A").location_context, 3);
  auto &syndromes = effect<interaction_effect_add_syndromest>("A").syndromes;
  // A new effect closes the open syndrome. SYN_NAME:late therefore does not rename "one", and the
  // SYNDROME under CLEAN makes no second one.
  ASSERT_EQ(syndromes.size(), 1u);
  EXPECT_EQ(syndromes[0]->name, "one");
  // The second pass reports in the order of the text, so this list also fixes the order of
  // reading.
  EXPECT_EQ(errors(), (lines{
                          "A:Unrecognized Interaction Token: GENERATED",
                          "A:Unrecognized Interaction Token: IS_NAME",
                          "A:Unrecognized Interaction Source Type: SEA",
                          "A:Unrecognized Interaction Target Type: THING",
                          "A:Unrecognized Interaction Effect Type: DANCE",
                          "A:Unrecognized Interaction Token: SYN_NAME",
                          "A:Unrecognized Interaction Token: SYNDROME",
                          "Unrecognized default interaction icon: NOT_AN_ICON",
                      }));
}

TEST_F(InteractionReader, FinalisingHeadsItsErrorsOncePerDefinition)
{
  load("[INTERACTION:QUIET][I_TARGET:T:CREATURE][I_EFFECT:CLEAN][IE_TARGET:T]"
       "[INTERACTION:LOUD][I_TARGET:T:CREATURE][I_EFFECT:CLEAN][IE_TARGET:X][IE_TARGET:T][IE_TARGET:Y]"
       "[I_SOURCE:ITEM_POWER][IS_CDI:INTERACTION:GONE][IS_CDI:NOT_A_CDI_WORD]");
  // Sources are finalised before effects, so GONE comes first although its tag is last in the
  // text. QUIET has no errors and so gets no header.
  EXPECT_EQ(log.lines(), (lines{
                             "*** Error(s) finalizing the interaction LOUD",
                             "Interaction Token not recognized : GONE",
                             "Target Token not found X",
                             "Target Token not found Y",
                         }));
  // There is one index for each name, in order. Unknown names get 0, the same as the real target
  // T, so only the log tells them apart.
  EXPECT_EQ(effect<interaction_effect_cleanst>("LOUD").target_indexes, (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(interaction("LOUD").id, 1);
  // Finalising again takes the new position whatever the old one was.
  finalize_interactions(world.raws.interactions, 1, 99);
  EXPECT_EQ(interaction("LOUD").id, 1);
}

TEST_F(InteractionReader, GeneratedDefinitionsTravelAsText)
{
  read("[INTERACTION:FILED]");
  // FILED already holds position 0, so the new definition is reported as the half-open range 1 to
  // 2.
  const auto range = register_interaction_definitions(
      lines_of("interaction_generated\n[OBJECT:INTERACTION]\n[INTERACTION:MADE][GENERATED][SOURCE_HFID:12]"
               "[SOURCE_ENID:7][I_SOURCE:DEITY][IS_USAGE_HINT:MAJOR_CURSE]"));
  EXPECT_EQ(range, (std::pair<size_t, size_t>{1, 2}));
  std::vector<std::vector<std::string>> texts;
  add_generated_interaction_texts(world.raws.interactions, texts);
  // Only MADE is written out; FILED does not have the generated flag.
  ASSERT_EQ(texts.size(), 1u);
  const lines expected_raw{"[GENERATED]", "[SOURCE_HFID:12]", "[SOURCE_ENID:7]", "[I_SOURCE:DEITY]",
                           "[IS_USAGE_HINT:MAJOR_CURSE]"};
  // The written text has its own first line in place of the one that was registered, followed by
  // the object header, the token and the raw lines unchanged.
  lines expected_text{"interaction_layer", "[OBJECT:INTERACTION]", "[INTERACTION:MADE]"};
  expected_text.insert(expected_text.end(), expected_raw.begin(), expected_raw.end());
  EXPECT_EQ(texts[0], expected_text);

  // Dropping everything first proves that the text alone is enough to rebuild the definition.
  reset_loaded_definitions();
  register_interaction_definitions(texts[0]);
  const interactionst &back = interaction("MADE");
  EXPECT_EQ(back.raw_lines, expected_raw);
  EXPECT_TRUE(back.generated());
  EXPECT_EQ(back.source_hfid, 12);
  EXPECT_EQ(back.source_enid, 7);
  EXPECT_EQ(source<interaction_source_deityst>("MADE").usage_hints, std::vector<int32_t>{0});
  // GENERATED and the two SOURCE tags are accepted on this path, so nothing is logged.
  EXPECT_TRUE(errors().empty());
}

TEST_F(InteractionReader, ASavedWorldGetsItsGeneratedInteractionsBack)
{
  const content_set_list sets = {content_set("linked", "interactions/linked")};
  ASSERT_TRUE(load_world_definitions(sets));
  register_interaction_definitions(
      lines_of("interaction_generated\n[OBJECT:INTERACTION]\n[INTERACTION:MADE][GENERATED][I_TARGET:T:CREATURE]"
               "[I_EFFECT:HIDE][IE_TARGET:T]"));
  raw_characterisationst saved;
  // Must run before the reset below, since it gathers the text of the generated definitions from
  // the loaded world.
  build_definition_save_lists(saved);
  ASSERT_EQ(saved.generated_texts[RAW_GENERATED_INTERACTION].size(), 1u);

  reset_loaded_definitions();
  ASSERT_TRUE(load_saved_world_definitions(sets, saved));
  // Two definitions come from the content set and one from the saved text. The saved one is added
  // last, which is why its id is 2.
  ASSERT_EQ(all().size(), 3u);
  const interactionst &made = interaction("MADE");
  EXPECT_TRUE(made.generated());
  EXPECT_EQ(made.id, 2);
  // The index shows that restored definitions are finalised too, with the name T resolved to
  // target 0.
  EXPECT_EQ(effect<interaction_effect_hidest>("MADE").target_indexes, std::vector<int32_t>{0});
}

TEST_F(InteractionReader, LoaderReadsInteractionFilesAndCreaturesLinkToThem)
{
  ASSERT_TRUE(load_world_definitions({content_set("linked", "interactions/linked")}));
  ASSERT_EQ(all().size(), 2u);
  // Ids follow the order of loading, so the second of the two definitions has id 1.
  EXPECT_EQ(interaction("SUMMON_CAT").id, 1);
  int16_t race = -1;
  const creature_rawst *dog = world.raws.creatures.find_creature("DOG", race);
  ASSERT_NE(dog, nullptr);
  for (const caste_rawst *caste : dog->caste) {
    ASSERT_EQ(caste->body_info.interactions.size(), 2u);
    // The first usable interaction is linked to definition 0. The second names a definition that
    // does not exist and stays at -1, but it is not removed from the caste.
    EXPECT_EQ(caste->body_info.interactions[0]->interaction.interaction_index, 0);
    EXPECT_EQ(caste->body_info.interactions[1]->interaction.interaction_index, -1);
  }
  // Only the name that no definition bears is reported, once per caste.
  std::vector<std::string> unknown;
  for (const std::string &line : log.lines())
    if (line.find("Interaction Token not recognized") != std::string::npos) unknown.push_back(line);
  // The dog has two castes and each one links its own copy of the name, hence two equal lines.
  EXPECT_EQ(unknown, (lines{"Interaction Token not recognized : NO_SUCH_CURSE",
                            "Interaction Token not recognized : NO_SUCH_CURSE"}));
}

}  // namespace
