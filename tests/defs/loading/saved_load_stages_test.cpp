// The stages of a saved world's load that reach outside the definitions:
// the content sets' audio (stage 0), the world's scripts (stage 55) and the
// save's registration batches on the generated definitions (stage 56).

#include <gtest/gtest.h>

#include <lua.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "defs/loading/content_audio.h"
#include "defs/loading/object_loader.h"
#include "defs/loading/saved_definitions.h"
#include "defs/plant_raw.h"
#include "defs/scripting/generation_records.h"
#include "defs/support/definitions_fixture.h"
#include "defs/support/lua_chunk.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

class SavedLoadStages : public definitions_test {
protected:
  ~SavedLoadStages() override { set_content_set_audio_loader({}); }

  void write(const fs::path &relative, const std::string &text) const
  {
    const fs::path path = pref_root() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // Runs the one stage; answers the stage it moved to.
  static int32_t run_stage(int32_t stage, const raw_characterisationst &saved)
  {
    world.object_load.saved_load_stage = stage;
    EXPECT_FALSE(load_saved_definitions_step(saved));
    return world.object_load.saved_load_stage;
  }
};

}  // namespace

TEST_F(SavedLoadStages, TheAudioOfEveryContentSetIsReadFirstInLoadOrder)
{
  set_active_content_sets({content_set("base", "base_folder"), content_set("mod", "mod_folder")});
  world.object_load.content_set_index = 7;
  std::vector<std::pair<std::string, int32_t>> calls;
  set_content_set_audio_loader([&calls](const fs::path &folder) {
    calls.emplace_back(folder.string(), world.object_load.content_set_index);
  });
  const raw_characterisationst saved;
  EXPECT_EQ(run_stage(0, saved), 1);
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, int32_t>>{{"base_folder", 0}, {"mod_folder", 1}}));
  EXPECT_EQ(world.object_load.content_set_index, 7) << "put back afterwards";

  // Without a loader the stage only moves on.
  set_content_set_audio_loader({});
  EXPECT_EQ(run_stage(0, saved), 1);
}

TEST_F(SavedLoadStages, TheScriptsStageMakesANewStateAndRunsEachContentSetsScripts)
{
  write("data/init/generators.lua", "order = 'generators'");
  write("first/scripts/init.lua", "order = order .. ' first' first_index = true");
  write("second/scripts/init.lua", "order = order .. ' second'");
  set_active_content_sets(
      {content_set("first", "first"), content_set("none", "no_scripts"), content_set("second", "second")});
  lua_State *before = world.object_load.lua_state.get();
  ASSERT_NE(before, nullptr);
  run_lua_chunk(before, "order = 'stale'");

  const raw_characterisationst saved;
  EXPECT_EQ(run_stage(55, saved), 56);
  lua_State *state = world.object_load.lua_state.current();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(run_lua_chunk(state, "return order"), "generators first second");
  EXPECT_EQ(world.object_load.content_set_index, 0);
}

TEST_F(SavedLoadStages, TheSavesBatchesFinishTheGeneratedDefinitionsAndTheWorldKeepsThem)
{
  // Two plants of the files (their finaliser is not run here), two read back
  // from the save's texts, one text each.
  plant_listst &plants = world.raws.plants;
  for (const char *id : {"FILE_A", "FILE_B", "MADE_A", "MADE_B"}) {
    auto *plant = new plant_rawst;
    plant->id = id;
    plants.plants.push_back(plant);
  }
  world.object_load.saved_plant_batches = {{2, 3}, {3, 4}};
  raw_characterisationst saved;
  // The first batch reaches back into the files' plants: only its generated
  // part counts. The second names no plant, so MADE_B is finished by a batch
  // of its own.
  raw_generation_runst reaching, other;
  reaching.counts[2 * RAW_GENERATED_PLANT] = 1;
  reaching.counts[2 * RAW_GENERATED_PLANT + 1] = 3;
  other.counts[2 * RAW_GENERATED_REACTION + 1] = 0;
  saved.generation_runs = {reaching, other};

  EXPECT_EQ(run_stage(56, saved), 57);
  EXPECT_EQ(plants.plants[1]->index, -1) << "a plant of the files is not finished again";
  EXPECT_EQ(plants.plants[2]->index, 2);
  EXPECT_EQ(plants.plants[3]->index, 3);
  EXPECT_TRUE(world.object_load.saved_plant_batches.empty());
  ASSERT_EQ(world.object_load.generated_batches.size(), 2u) << "the world keeps the save's batches";
  EXPECT_EQ(world.object_load.generated_batches[0].counts[2 * RAW_GENERATED_PLANT], 1);
}

TEST(GenerationRecords, ARecordsRangeIsClippedToItsList)
{
  raw_generation_runst record;
  record.counts[2 * RAW_GENERATED_PLANT] = 3;
  record.counts[2 * RAW_GENERATED_PLANT + 1] = 9;
  EXPECT_EQ(generation_record_range(record, RAW_GENERATED_PLANT, 5), (std::pair<size_t, size_t>{3, 5}));
  EXPECT_EQ(generation_record_range(record, RAW_GENERATED_PLANT, 2), (std::pair<size_t, size_t>{2, 2}));
  record.counts[2 * RAW_GENERATED_PLANT] = -4;
  record.counts[2 * RAW_GENERATED_PLANT + 1] = -1;
  EXPECT_EQ(generation_record_range(record, RAW_GENERATED_PLANT, 5), (std::pair<size_t, size_t>{0, 0}));
}
