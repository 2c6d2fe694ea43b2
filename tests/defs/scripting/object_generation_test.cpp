// Object generation runs: the prerequisite identifiers the shipped content
// must define, the tables the generator scripts see, what a run adds and
// finishes, and what a failing or missing `generate` still leaves.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/scripting/generation_prerequisites.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/object_generation.h"
#include "defs/support/definitions_fixture.h"
#include "defs/support/lua_chunk.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/world_gen_params.h"
#include "test_paths.h"

namespace {

using lines = std::vector<std::string>;

// Runs scripted object generation against small `generate` functions that the tests define as Lua
// text in the world's own interpreter. What the scripts saw comes back through Lua globals such as
// `seen` and `draws`, and what they registered is read from the world's definition lists and the
// record each run leaves. Except where the lack of content is the point, the shipped definitions
// are loaded first, because generation stops early without its prerequisites. Interpreter and
// records live in the shared world, so the fixture clears both at the end.
class ObjectGeneration : public definitions_test {
protected:
  ~ObjectGeneration() override
  {
    world.object_load.lua_state.replace(nullptr);
    world.object_load.generated_batches.clear();
  }
  // The log must be empty after loading, so that any line found later comes from the test itself.
  // The fatal checks need a function returning void, and they leave only this helper, not the
  // calling test.
  void load_shipped()
  {
    use_install_root(DV_SOURCE_DIR);
    const content_set_list sets = shipped_content_sets();
    ASSERT_TRUE(load_world_definitions(sets, [](const std::string &) {}));
    ASSERT_EQ(log.take(), lines{});
  }
  // Runs a chunk in the world's interpreter and gives its result as text. A chunk that returns
  // nothing gives "nil", which is how the tests confirm that a definition was accepted.
  std::string script(const std::string &chunk) { return run_lua_chunk(world.object_load.lua_state.get(), chunk); }
  // Reads the script log from the working directory. A missing file gives an empty list, the same
  // as a file without lines.
  static lines lua_log()
  {
    lines out;
    std::ifstream in("lualog.txt");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static size_t inorganic_count() { return world.raws.inorganics.inorganics.size(); }
};

TEST_F(ObjectGeneration, WithoutWhatRandomCreaturesNeedNothingRuns)
{
  // No content is loaded in this test. The script sets `ran` only when it is called, so a value
  // still false proves that the run stopped before reaching it.
  ASSERT_EQ(script("ran = false function generate() ran = true end"), "nil");
  generation_request request;
  // An arbitrary mark: 77 must survive, as a run that is turned away may not touch the caller's
  // value.
  int32_t creature_start = 77;
  // Compared again after the run, to show that no generator level was left pushed, even on the
  // early way out.
  const int16_t level = mt_cur_buffer;
  generate_scripted_objects(nullptr, request, creature_start);
  EXPECT_EQ(creature_start, 77);
  EXPECT_TRUE(world.object_load.generated_batches.empty());
  EXPECT_EQ(mt_cur_buffer, level);
  EXPECT_EQ(script("return ran"), "false");
  // Every table is reported, each from its end, in table order.
  const lines written = log.take();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.front(), "Cannot generate random creatures -- missing body RCP_3_EYELIDS");
  EXPECT_NE(std::find(written.begin(), written.end(), "Cannot generate random creatures -- missing body gloss RCP_GLOSS_PAW"),
            written.end());
  EXPECT_NE(std::find(written.begin(), written.end(),
                      "Cannot generate random creatures -- missing tissue template SKIN_TEMPLATE"),
            written.end());
  EXPECT_EQ(written.back(), "Cannot generate random creatures -- missing creature variation STANDARD_BIPED_GAITS");
}

TEST_F(ObjectGeneration, TheShippedContentHasEverythingRandomCreaturesNeed)
{
  load_shipped();
  EXPECT_TRUE(check_random_creature_prerequisites());
  EXPECT_EQ(log.take(), lines{});
}

TEST_F(ObjectGeneration, ARunShowsTheScriptsTheirTablesAndFinishesWhatTheyRegister)
{
  load_shipped();
  // Each field of `seen` checks one thing the scripts rely on, in the order of the expected string
  // further down. `draws` and `register` are set after the function is defined but before it is
  // first called. `draws` sits outside the function so that it gathers one number per run, and
  // `register` lets the second run add nothing.
  ASSERT_EQ(script(R"(
    function generate()
      local p = random_object_parameters
      seen = p.seed .. '|' .. tostring(p.pre_gen_randoms) .. '|' .. tostring(p.source_hf) .. '|' ..
             type(world.spheres.VOLCANOS) .. '|' .. tostring(world.spheres.VOLCANOES) .. '|' ..
             tostring(#world.creature.creature > 0 and #world.creature.alpha_creature == #world.creature.creature) ..
             '|' .. type(world.convert_string_to_mat('WATER')) .. '|' ..
             type(world.creature.get_random_creature('OCCURS_AS_ENTITY_RACE'))
      draws[#draws + 1] = trandom(1000000)
      if register then
        raws.register_inorganics({'[INORGANIC:GEN_ROCK][GENERATED]', '[USE_MATERIAL_TEMPLATE:STONE_TEMPLATE]'})
      end
    end
    draws = {} register = true)"),
            "nil");
  generation_request request;
  request.seed = "Gleaming halls";
  request.pre_gen_randoms = true;
  const size_t inorganics = inorganic_count();
  const size_t creatures = world.raws.creatures.creatures.size();
  const int16_t level = mt_cur_buffer;
  int32_t creature_start = -1;
  generate_scripted_objects(nullptr, request, creature_start);
  EXPECT_EQ(mt_cur_buffer, level);
  // The third field is nil because the request names no source figure. VOLCANOS is the key that
  // exists, and the other spelling must give nil.
  EXPECT_EQ(script("return seen"), "Gleaming halls|true|nil|table|nil|true|table|table");
  // A run that goes ahead replaces the -1 with the number of creatures there were before it, which
  // is the index the first new creature would take.
  EXPECT_EQ(creature_start, int32_t(creatures));
  ASSERT_EQ(inorganic_count(), inorganics + 1);
  const inorganic_rawst &rock = *world.raws.inorganics.inorganics.back();
  EXPECT_EQ(rock.token, "GEN_ROCK");
  ASSERT_EQ(world.object_load.generated_batches.size(), 1u);
  const raw_generation_runst &record = world.object_load.generated_batches[0];
  // The pair holds the list size before and after the run, so one registered rock leaves the two
  // numbers one apart. No creature was registered, and that pair stays equal.
  EXPECT_EQ(record.counts[2 * RAW_GENERATED_INORGANIC], int32_t(inorganics));
  EXPECT_EQ(record.counts[2 * RAW_GENERATED_INORGANIC + 1], int32_t(inorganics + 1));
  EXPECT_EQ(record.counts[2 * RAW_GENERATED_CREATURE], record.counts[2 * RAW_GENERATED_CREATURE + 1]);
  EXPECT_EQ(log.take(), lines{}) << "the new inorganic finalises cleanly";

  // The same seed gives the scripts the same draws; a run that registers
  // nothing still leaves its record, every pair equal.
  ASSERT_EQ(script("register = false"), "nil");
  // The same request goes in again, seed included, so the script's draw must repeat although the
  // first run has already used random numbers.
  generate_scripted_objects(nullptr, request, creature_start);
  EXPECT_EQ(script("return draws[1] == draws[2]"), "true");
  ASSERT_EQ(world.object_load.generated_batches.size(), 2u);
  const raw_generation_runst &empty = world.object_load.generated_batches[1];
  for (int kind = 0; kind < RAW_GENERATED_KIND_COUNT; ++kind)
    EXPECT_EQ(empty.counts[2 * kind], empty.counts[2 * kind + 1]) << kind;
  EXPECT_EQ(lua_log(), lines{});
}

TEST_F(ObjectGeneration, TheScriptsSeeTheWholeParameterSet)
{
  load_shipped();
  world_gen_param_setst &params = world.world_gen_params;
  // `params` refers to the world's own settings, so the values are copied here and put back after
  // the run.
  const world_gen_param_valuesst saved = params;
  params.seed = "12345";
  params.use_seed = 1;
  params.have_bottom_layer_1 = 0;
  // Index 0 must appear to the script under the name ELEVATION, and index 9 of the other list
  // under HILLS. The tables are keyed by name alone: 15 keys in all, and nothing at the number 15.
  params.minfield[0] = -5;
  params.initial_reg_square_min[9] = 7;
  params.pole_type = 3;
  ASSERT_EQ(script(R"(
    function generate()
      local p = world.param
      local keys = 0
      for _ in pairs(p.minfield) do keys = keys + 1 end
      seen = type(p.seed) .. p.seed .. '|' .. tostring(p.use_seed) .. '|' .. type(p.have_bottom_layer_1) .. '|' ..
             keys .. '|' .. p.minfield.ELEVATION .. '|' .. tostring(p.minfield[15]) .. '|' ..
             p.initial_reg_square_min.HILLS .. '|' .. p.pole_type
    end)"),
            "nil");
  generation_request request;
  int32_t creature_start = -1;
  generate_scripted_objects(nullptr, request, creature_start);
  // The cast assigns only the part of the object that holds the values, which is the part that was
  // saved. The rest of the set is left as it is.
  static_cast<world_gen_param_valuesst &>(params) = saved;
  // The seed stays a string even though it is all digits. `use_seed` arrives as a boolean, while
  // `have_bottom_layer_1` arrives as a number.
  EXPECT_EQ(script("return seen"), "string12345|true|number|15|-5|nil|7|3");
}

TEST_F(ObjectGeneration, AFailingOrMissingGenerateIsLoggedAndTheRunStillCounts)
{
  load_shipped();
  // The rock is registered before the error is raised, so the test can tell whether earlier work
  // is kept. Level 0 stops Lua from putting a position before the message, which makes the logged
  // line exact.
  ASSERT_EQ(script("function generate() raws.register_inorganics({'[INORGANIC:GEN_ASH][GENERATED]', "
                   "'[USE_MATERIAL_TEMPLATE:STONE_TEMPLATE]'}) error('broken', 0) end"),
            "nil");
  generation_request request;
  const size_t inorganics = inorganic_count();
  int32_t creature_start = -1;
  generate_scripted_objects(nullptr, request, creature_start);
  EXPECT_EQ(inorganic_count(), inorganics + 1) << "what it registered before failing stays";
  // With `generate` gone, the second run fails at the call itself. It must still add a record,
  // which makes two.
  ASSERT_EQ(script("generate = nil"), "nil");
  generate_scripted_objects(nullptr, request, creature_start);
  EXPECT_EQ(world.object_load.generated_batches.size(), 2u);
  const lines logged = lua_log();
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0], "Error generating objects: Runtime error: broken");
  // Only the start is compared, since the rest of this message is worded by Lua.
  EXPECT_EQ(logged[1].rfind("Error generating objects: Runtime error: ", 0), 0u) << logged[1];
}

}  // namespace
