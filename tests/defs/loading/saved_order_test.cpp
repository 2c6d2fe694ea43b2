// Finding a saved world's definitions again: the remap into the saved order,
// repeated identifiers of a save, and the texts of generated definitions read
// back through their readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/warning_window.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_definitions.h"
#include "defs/loading/saved_order.h"
#include "defs/misc/sound_raw.h"
#include "defs/plant/plant_reader.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Shared by the whole file: capture_warning fills it and the fixture's constructor empties it, so
// a test sees just the warnings raised since its own start.
lines warnings;
void capture_warning(const std::string &text) { warnings.push_back(text); }

// Hooks the warning window for the length of one test. The destructor has to unhook it, or
// warnings raised by later tests would still land in this file's list. The static helpers work on
// the global world's creature list.
class SavedOrder : public definitions_test {
protected:
  SavedOrder()
  {
    warnings.clear();
    register_warning_window(capture_warning);
  }
  ~SavedOrder() override { register_warning_window(nullptr); }
  // Ownership passes to the world's list through the raw pointers; nothing here deletes them. Just
  // the token is set, which is all the remap looks at through its getter.
  static void add_creatures(std::initializer_list<const char *> tokens)
  {
    for (const char *token : tokens) {
      auto *creature = new creature_rawst;
      creature->token = token;
      world.raws.creatures.creatures.push_back(creature);
    }
  }
  static lines creature_tokens()
  {
    lines out;
    for (const creature_rawst *c : world.raws.creatures.creatures) out.push_back(c->token);
    return out;
  }
  // Leaves out the last argument of remap_to_saved_order, so an identifier that is not loaded
  // makes the remap fail. The text given here is the front of the warning, and the missing
  // identifier is appended to it.
  static bool remap(const lines &ids)
  {
    return remap_to_saved_order(world.raws.creatures.creatures, ids,
                                [](const creature_rawst &c) -> const std::string & { return c.token; },
                                "Missing Creature Definition: ");
  }
};

TEST_F(SavedOrder, LoadedDefinitionsTakeTheSavedOrder)
{
  add_creatures({"R", "P", "S", "Q"});
  // S is loaded but not in the saved order. It drops out of the list without a warning, and the
  // result is still true: four creatures go in and three come out.
  EXPECT_TRUE(remap({"P", "Q", "R"}));
  EXPECT_EQ(creature_tokens(), (lines{"P", "Q", "R"}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SavedOrder, AMissingDefinitionStopsTheLoad)
{
  add_creatures({"R", "P"});
  // E stands in the saved order but was not loaded, which is the opposite case to an extra loaded
  // creature and the one that fails.
  EXPECT_FALSE(remap({"P", "E", "R"}));
  EXPECT_EQ(warnings, lines{"Missing Creature Definition: E"});
  // Nothing is lost or freed twice: both are still listed.
  EXPECT_EQ(creature_tokens().size(), 2u);

  // Kinds whose missing entries are skipped keep the ones found, in order.
  std::vector<creature_rawst *> &list = world.raws.creatures.creatures;
  // The final true turns a missing identifier into a skip: of E, R, P the list keeps R, P, in the
  // order asked for. The getter here returns a copy rather than a reference, so the template has
  // to accept both. The single warning counted below is the one from the failed call above.
  EXPECT_TRUE(remap_to_saved_order(list, {"E", "R", "P"}, [](const creature_rawst &c) { return c.token; }, "", true));
  EXPECT_EQ(creature_tokens(), (lines{"R", "P"}));
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SavedOrder, RepeatedIdentifiersKeepTheirFirstOccurrence)
{
  struct casest {
    lines in, out;
    // The number of entries removed, which is also the number of log lines: P, P, P keeps one and
    // reports two.
    size_t reported;
  };
  const casest cases[] = {
      {{"P", "Q", "P"}, {"P", "Q"}, 1},
      {{"P", "P", "P"}, {"P"}, 2},
      {{}, {}, 0},
      {{"P", "Q"}, {"P", "Q"}, 0},
  };
  for (const casest &c : cases) {
    lines list = c.in;
    // Empties the log first, so that the lines taken after the call belong to this case alone.
    log.take();
    EXPECT_EQ(remove_duplicate_tokens(list, "creature"), c.reported > 0);
    EXPECT_EQ(list, c.out);
    const lines written = log.take();
    // Builds as many copies of the line as were reported, and none for 0. The text can be fixed
    // because P is the one identifier the table repeats.
    EXPECT_EQ(written, lines(c.reported, "Duplicate Object: creature P"));
  }
}

TEST_F(SavedOrder, GeneratedDefinitionsTravelAsText)
{
  add_creatures({"FILE", "X"});
  creature_rawst &x = *world.raws.creatures.creatures[1];
  x.flags.set_flag(CREATURE_RAW_FLAG_GENERATED);
  // Holds just the lines below the definition's header. The writer puts three lines in front of
  // them: a file name, the OBJECT tag and the CREATURE tag. FILE has no generated flag and so
  // yields no text.
  x.raws = {"[NAME:a:b:c]", "[GENERATED]"};
  std::vector<lines> texts;
  write_generated_creatures(texts);
  EXPECT_EQ(texts, (std::vector<lines>{
                       {"creature_layer", "[OBJECT:CREATURE]", "[CREATURE:X]", "[NAME:a:b:c]", "[GENERATED]"}}));

  // A plant's text read back gives the same identifier and tags, after the
  // plants from files.
  read_plant_file(lines_of("plant_test\n[OBJECT:PLANT]\n[PLANT:FROM_FILE]"));
  auto *generated = new plant_rawst;
  generated->id = "MADE";
  generated->flags.set_flag(PLANT_GENERATED);
  generated->stored_tags = {"[NAME:made]", "[GENERATED]"};
  // Listed for the moment so that the writer finds it; the test still owns it.
  world.raws.plants.plants.push_back(generated);
  std::vector<lines> plant_texts;
  write_generated_plants(plant_texts);
  ASSERT_EQ(plant_texts.size(), 1u);
  // Takes the pointer out without freeing it. Otherwise the list would hold three plants after the
  // text is read back, and the delete below would leave a dangling entry.
  world.raws.plants.plants.pop_back();
  register_plants(plant_texts[0]);
  ASSERT_EQ(world.raws.plants.plants.size(), 2u);
  EXPECT_EQ(world.raws.plants.plants[1]->id, "MADE");
  EXPECT_EQ(world.raws.plants.plants[1]->stored_tags, generated->stored_tags);
  // The flag was set by hand on the first plant, but the copy knows of it just through the text it
  // was read from.
  EXPECT_TRUE(world.raws.plants.plants[1]->flags.is_set(PLANT_GENERATED));
  delete generated;

  // Nothing generated: nothing written.
  std::vector<lines> none;
  write_generated_inorganics(none);
  write_generated_reactions(none);
  write_generated_entities(none);
  EXPECT_TRUE(none.empty());
}

TEST_F(SavedOrder, EachStageSortsItsKindAndStepsOnInTheSavedLoadOrder)
{
  add_creatures({"R", "P", "S", "Q"});
  for (const char *token : {"LOUD", "SOFT"}) {
    auto *sound = new sound_rawst;
    sound->token = token;
    world.raws.sounds.push_back(sound);
  }
  raw_characterisationst saved;
  saved.tokens[RAW_TOKEN_CREATURE] = {"P", "Q", "R"};
  saved.tokens[RAW_TOKEN_SOUND] = {"SOFT", "GONE", "LOUD"};
  object_loadst &load = world.object_load;

  // Stages can be entered directly by number, so the test jumps to the creatures' one without
  // running those before it.
  load.saved_load_stage = 14;
  // Progress is compared with its value here, as the jump leaves it at whatever it was.
  const int32_t progress = load.saved_load_progress;
  // False means the load may go on; true means it has stopped on a failure.
  EXPECT_FALSE(load_saved_definitions_step(saved));
  EXPECT_EQ(creature_tokens(), (lines{"P", "Q", "R"}));
  EXPECT_EQ(load.saved_load_stage, 15);
  EXPECT_EQ(load.saved_load_progress, progress + 1);
  // Entities (none saved: the files' order stands), then the languages.
  EXPECT_FALSE(load_saved_definitions_step(saved));
  // The number goes from 15 back to 3: stage numbers name the work and do not give its order, so
  // they must not be compared to tell how far a load has come.
  EXPECT_EQ(load.saved_load_stage, 3);
  EXPECT_STREQ(saved_load_stage_caption(3), "Sorting languages...");

  // A sound the content sets lost is no failure.
  load.saved_load_stage = 19;
  EXPECT_FALSE(load_saved_definitions_step(saved));
  // GONE is skipped, and the two loaded sounds swap from the files' LOUD, SOFT to the saved order.
  ASSERT_EQ(world.raws.sounds.size(), 2u);
  EXPECT_EQ(world.raws.sounds[0]->token, "SOFT");
  EXPECT_EQ(world.raws.sounds[1]->token, "LOUD");
  EXPECT_TRUE(warnings.empty());

  // A creature they lost stops the load where it stands.
  saved.tokens[RAW_TOKEN_CREATURE] = {"P", "E"};
  load.saved_load_stage = 14;
  EXPECT_TRUE(load_saved_definitions_step(saved));
  EXPECT_EQ(load.saved_load_stage, 14);
  EXPECT_EQ(warnings, lines{"Missing Creature Definition: E"});
  // The stage was set by hand in the global world, so it is put back before the test ends.
  load.saved_load_stage = 0;
}

TEST_F(SavedOrder, ASaveListsTheTokensOfWhatWasReadNotWhatWasGenerated)
{
  add_creatures({"A", "B"});
  // A is marked as generated, so its token must stay out of the list; generated definitions are
  // saved as texts instead.
  world.raws.creatures.creatures[0]->flags.set_flag(CREATURE_RAW_FLAG_GENERATED);
  raw_characterisationst saved;
  build_definition_save_lists(saved);
  EXPECT_EQ(saved.tokens[RAW_TOKEN_CREATURE], lines{"B"});
}

TEST_F(SavedOrder, AWorldWrittenAndReadBackLoadsEveryListInItsSavedOrder)
{
  const content_set_list sets = {content_set("saved_world", "saved_world")};
  ASSERT_TRUE(load_world_definitions(sets));
  raw_characterisationst saved;
  build_definition_save_lists(saved);
  // The save was made with every list the other way round.
  for (raw_token_kind kind : {RAW_TOKEN_INORGANIC, RAW_TOKEN_PLANT, RAW_TOKEN_CREATURE, RAW_TOKEN_ENTITY,
                              RAW_TOKEN_REACTION, RAW_TOKEN_COLOR}) {
    // Reversing a list of one would change nothing and prove nothing about the order.
    ASSERT_GE(saved.tokens[kind].size(), 2u) << kind;
    std::reverse(saved.tokens[kind].begin(), saved.tokens[kind].end());
  }
  // And one generated definition of each kind that travels as text.
  saved.generated_texts[RAW_GENERATED_INORGANIC] = {
      {"inorganic_generated", "[OBJECT:INORGANIC]", "[INORGANIC:MADE_METAL]", "[GENERATED]"}};
  saved.generated_texts[RAW_GENERATED_PLANT] = {
      {"plant_generated", "[OBJECT:PLANT]", "[PLANT:MADE_PLANT]", "[NAME:made]", "[GENERATED]"}};
  saved.generated_texts[RAW_GENERATED_CREATURE] = {
      {"creature_layer", "[OBJECT:CREATURE]", "[CREATURE:MADE_BEAST]", "[NAME:beast:beasts:beastly]", "[GENERATED]"}};
  saved.generated_texts[RAW_GENERATED_ENTITY] = {
      {"entity_layer", "[OBJECT:ENTITY]", "[ENTITY:MADE_CIV]", "[GENERATED]"}};
  saved.generated_texts[RAW_GENERATED_REACTION] = {
      {"reaction_layer", "[OBJECT:REACTION]", "[REACTION:MADE_WORK]", "[NAME:work]", "[GENERATED]"}};

  // The registration batch that made them.
  raw_generation_runst run;
  // Gives each slot its own value, 10, 11, 12 and so on, so a slot lost or swapped on the way
  // through the file shows up. As ranges they start beyond the four plants loaded here, so clipped
  // to that list they name no plant.
  for (int32_t i = 0; i < 2 * RAW_GENERATED_KIND_COUNT; ++i) run.counts[i] = 10 + i;
  saved.generation_runs = {run};

  scratch_folder dir;
  {
    // The block ends the writer's life before the same file is opened for reading; the second
    // argument of open is false to write and true to read.
    compressed_filest out;
    ASSERT_TRUE(out.open(dir.file("defs.dat"), false));
    EXPECT_TRUE(saved.write_file(out));
    EXPECT_TRUE(out.close());
  }
  raw_characterisationst back;
  {
    compressed_filest in;
    ASSERT_TRUE(in.open(dir.file("defs.dat"), true));
    ASSERT_TRUE(back.read_file(in, 3547));
  }

  // Loads from the record read from disk, not from the one in memory, so both the file format and
  // the remap are under test.
  ASSERT_TRUE(load_saved_world_definitions(sets, back));
  EXPECT_TRUE(warnings.empty());
  // Saved again, the world gives the very record it was loaded from.
  raw_characterisationst again;
  build_definition_save_lists(again);
  for (int32_t kind = 0; kind < RAW_TOKEN_KIND_COUNT; ++kind) EXPECT_EQ(again.tokens[kind], back.tokens[kind]) << kind;
  // The texts must match line for line, so the ones set by hand above have to use the same first
  // lines and layout as the writers produce.
  for (int32_t kind = 0; kind < RAW_GENERATED_KIND_COUNT; ++kind)
    EXPECT_EQ(again.generated_texts[kind], back.generated_texts[kind]) << kind;
  ASSERT_EQ(again.generation_runs.size(), 1u);
  EXPECT_TRUE(std::equal(std::begin(run.counts), std::end(run.counts), again.generation_runs[0].counts));

  // The generated ones follow those of the files, read as generated and
  // finalised in their places.
  EXPECT_EQ(creature_tokens(), (lines{"OWL", "DOG", "CAT", "MADE_BEAST"}));
  const plant_listst &plants = world.raws.plants;
  ASSERT_EQ(plants.plants.size(), 4u);
  EXPECT_EQ(plants.plants[3]->index, 3);
  // These are positions in the final list: the generated plant at 3 counts as a shrub, and the
  // tree sits at 2. They would point at the wrong plants if they had been filled before the sort.
  EXPECT_EQ(plants.shrub_indexes, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(plants.tree_indexes, std::vector<int32_t>{2});
  const inorganic_rawst &metal = *world.raws.inorganics.inorganics.back();
  EXPECT_EQ(metal.token, "MADE_METAL");
  EXPECT_TRUE(metal.flags.is_set(INORGANIC_GENERATED));
  EXPECT_EQ(world.raws.entity_definitions.back()->token, "MADE_CIV");
  EXPECT_EQ(world.raws.reactions.reactions.back()->code, "MADE_WORK");
  // The batches noted while the texts were read are used up by the end of the load.
  EXPECT_TRUE(world.object_load.saved_creature_batches.empty());
}

TEST_F(SavedOrder, TheGraphicsStageReadsOneContentSetPerCallBeforeItsLastStep)
{
  // Three content sets without graphics folders of their own.
  set_active_content_sets({content_set("a", "plants"), content_set("b", "items"), content_set("c", "reactions")});
  object_loadst &load = world.object_load;
  load.saved_load_stage = 57;
  const int32_t progress = load.saved_load_progress;
  const raw_characterisationst saved;
  // Each call takes one content set and moves just graphics_content_set_index, to 1, 2 and then 3.
  // Stage and progress stand still, so a caller must not take an unchanged stage for a stalled
  // load.
  for (int32_t call = 1; call <= 3; ++call) {
    EXPECT_FALSE(load_saved_definitions_step(saved));
    EXPECT_EQ(load.saved_load_stage, 57);
    EXPECT_EQ(load.graphics_content_set_index, call);
    EXPECT_EQ(load.saved_load_progress, progress);
  }
  // With the index at 3 no set is left, so the fourth call ends the stage and counts the whole of
  // it as one step of progress.
  EXPECT_FALSE(load_saved_definitions_step(saved));
  EXPECT_EQ(load.saved_load_stage, SAVED_LOAD_STAGE_DONE);
  EXPECT_EQ(load.saved_load_progress, progress + 1);
  EXPECT_STREQ(saved_load_stage_caption(SAVED_LOAD_STAGE_DONE), "Finishing...");
  load.saved_load_stage = 0;
}

}  // namespace
