// The script view of inorganics and materials on a real Lua state: the
// inorganic section of the world table, its views, the two pickers and the
// material and inorganic tables.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/material/material_lua.h"
#include "defs/material_vocab.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/support/definitions_fixture.h"
#include "defs/support/lua_chunk.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

// Each test gets its own Lua state and a generator seeded with 5, so the random picks repeat from
// run to run. A test fills the inorganics of the global world, calls publish(), then checks the
// text that run() returns for a chunk.
class MaterialLua : public definitions_test {
protected:
  MaterialLua()
  {
    state = luaL_newstate();
    luaL_openlibs(state);
    push_random_seed(5);
  }
  ~MaterialLua() override
  {
    // Undoes the constructor's push, so that the seeded generator does not stay in force for later
    // tests.
    pop_random_generator();
    lua_close(state);
  }

  // Adds an inorganic with just a token and, if asked, the metal flag; the rest keeps its
  // defaults, including a material value of 1. The list stores pointers, so the returned reference
  // stays good when more inorganics are added.
  static inorganic_rawst &add(const std::string &token, bool metal)
  {
    auto *raw = new inorganic_rawst();
    raw->token = token;
    if (metal) raw->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
    world.raws.inorganics.inorganics.push_back(raw);
    return *raw;
  }
  // Makes the section the global `world_inorganic`.
  void publish()
  {
    // The push leaves the section on top of the Lua stack and lua_setglobal pops it, so the stack
    // stays balanced. A further call replaces the global with a new section.
    push_inorganic_lua_tables(world.raws.inorganics, state);
    lua_setglobal(state, "world_inorganic");
  }
  // Runs the chunk; its value as text, or "error: ...".
  std::string run(const std::string &chunk) { return run_lua_chunk(state, chunk); }

  lua_State *state = nullptr;
};

TEST_F(MaterialLua, PickersReturnIdentifiersOrNone)
{
  publish();
  // With no inorganics, or none that match, the pickers return the text NONE rather than nil or an
  // error.
  EXPECT_EQ(run("return world_inorganic.get_random_inorganic()"), "NONE");
  EXPECT_EQ(run("return world_inorganic.get_cheap_random_inorganic(nil, 'IS_METAL')"), "NONE");
  add("GRANITE", false);
  add("TIN", true);
  add("GOLD", true).material.base_value = 30;
  publish();
  // Collects 60 picks as table keys, which removes repeats, and sorts the names because pairs()
  // has no fixed order. Both metals must turn up and GRANITE must not.
  const std::string metals = run(
      "local seen = {} for i = 1, 60 do seen[world_inorganic.get_random_inorganic(nil, 'IS_METAL')] = true end "
      "local names = {} for k in pairs(seen) do names[#names + 1] = k end table.sort(names) "
      "return table.concat(names, ',')");
  EXPECT_EQ(metals, "GOLD,TIN");
  // A text that is no flag name sets no condition; forbidden flags exclude.
  EXPECT_EQ(run("local seen = {} for i = 1, 60 do seen[world_inorganic.get_random_inorganic('NO_FLAG')] = true end "
                "return (seen.GRANITE and seen.TIN and seen.GOLD) and 'all' or 'some'"),
            "all");
  // The four arguments are a required inorganic flag, a required material flag, a forbidden
  // inorganic flag and a forbidden material flag; nil sets no condition. Forbidding metal leaves
  // GRANITE alone.
  EXPECT_EQ(run("return world_inorganic.get_random_inorganic(nil, nil, nil, 'IS_METAL')"), "GRANITE");
  // GOLD is a metal too, but its value of 30 keeps it out of the cheap picks, while TIN has the
  // default value of 1.
  EXPECT_EQ(run("return world_inorganic.get_cheap_random_inorganic(nil, 'IS_METAL')"), "TIN");
  // Neither a table in place of a text nor an unknown flag name stops the pick, and the IS_METAL
  // condition beside them still rules out GRANITE.
  EXPECT_EQ(run("return world_inorganic.get_random_inorganic({}, 'IS_METAL', 'LAVA', 'NONE_SUCH') ~= 'GRANITE'"),
            "true");
}

TEST_F(MaterialLua, ViewsOfTheInorganics)
{
  add("GRANITE", false).material.base_value = 2;
  add("GOLD", true).material.base_value = 30;
  publish();
  EXPECT_EQ(run("return #world_inorganic.inorganic"), "2");
  EXPECT_EQ(run("return world_inorganic.inorganic[2].token"), "GOLD");
  EXPECT_EQ(run("return world_inorganic.inorganic.GRANITE.material.base_value"), "2");
  // An index past the end and a key that is neither number nor text both give nil, so scripts can
  // probe the view without an error.
  EXPECT_EQ(run("return world_inorganic.inorganic[3]"), "nil");
  EXPECT_EQ(run("return world_inorganic.inorganic[true]"), "nil");
  // The cheap view has its own numbering and its own lookup by token: GOLD, at 30, is absent even
  // by name, while GRANITE, at 2, is entry 1.
  EXPECT_EQ(run("return #world_inorganic.cheap_inorganic"), "1");
  EXPECT_EQ(run("return world_inorganic.cheap_inorganic[1].token"), "GRANITE");
  EXPECT_EQ(run("return world_inorganic.cheap_inorganic.GOLD"), "nil");
  // Assigning through the view raises a Lua error, which run() hands back as text.
  EXPECT_NE(run("world_inorganic.inorganic[1] = 5").find("error: "), std::string::npos);
  // The tables are copies.
  EXPECT_EQ(run("local t = world_inorganic.inorganic[1] t.token = 'X' return world_inorganic.inorganic[1].token"),
            "GRANITE");
}

TEST_F(MaterialLua, InorganicAndMaterialTables)
{
  inorganic_rawst &ore = add("ORE", false);
  add("TIN", true);
  ore.current_definition = {"[INORGANIC:ORE]", "[IS_STONE]"};
  ore.flags.set_flag(INORGANIC_SEDIMENTARY);
  // The index is the zero-based place in the inorganics list, so 1 means TIN. Scripts see it
  // counted from one, which is why the joined text below is TIN, 2, 40.
  ore.thread_inorganic.index = {1};
  ore.thread_inorganic.chance = {40};
  ore.environment.location = {LAYER_TYPE_ALLUVIAL};
  ore.environment.type = {INCLUSION_TYPE_VEIN};
  ore.environment.probability = {25};
  // In environment_spec the location is an inorganic's index, not a layer type as in environment,
  // so 1 is again TIN and shows as index 2.
  ore.environment_spec.location = {1};
  ore.environment_spec.type = {INCLUSION_TYPE_CLUSTER_ONE};
  ore.environment_spec.probability = {5};
  auto *reaction = new reactionst();
  reaction->name = "smelt";
  world.raws.reactions.reactions.push_back(reaction);
  // Only reaction 0 exists. The entry 4 points past the list and is left out of the script's
  // table, so its length is 1.
  ore.involved_reaction = {0, 4};
  materialst &m = ore.material;
  m.state_name[3] = "ore powder";
  m.state_color[0] = 4;
  m.yield[1] = 123;
  m.sphere = {122, 400};
  m.extract_storage_item = 17;
  m.meat_category = -1;
  m.reaction_class = {"FLUX"};
  publish();
  const std::string ore_table = "world_inorganic.inorganic.ORE";
  EXPECT_EQ(run("return " + ore_table + ".current_definition[2]"), "[IS_STONE]");
  // An unset flag is present as false; were it missing, tostring would give nil here.
  EXPECT_EQ(run("return tostring(" + ore_table + ".flags.SEDIMENTARY) .. tostring(" + ore_table + ".flags.LAVA)"),
            "truefalse");
  EXPECT_EQ(run("local t = " + ore_table + ".thread_inorganic[1] return t.token .. t.index .. t.chance"), "TIN240");
  EXPECT_EQ(run("return " + ore_table + ".involved_reaction[1] .. #" + ore_table + ".involved_reaction"), "smelt1");
  EXPECT_EQ(run("local e = " + ore_table + ".environment[1] return e.token .. e.inclusion .. e.frequency"),
            "ALLUVIALVEIN25");
  EXPECT_EQ(run("local e = " + ore_table + ".environment_spec[1] return e.token .. e.index .. e.inclusion"),
            "TIN2CLUSTER_ONE");
  const std::string mat = ore_table + ".material";
  EXPECT_EQ(run("return " + mat + ".name.SOLID_POWDER"), "ore powder");
  // Colour patterns are also shifted to count from one: the stored 4 reads as 5, and the liquid
  // state, which was never set, reads as 0.
  EXPECT_EQ(run("return " + mat + ".color_pattern.SOLID .. " + mat + ".color_pattern.LIQUID"), "50");
  EXPECT_EQ(run("return " + mat + ".yield.SHEAR"), "123");
  // Unset numbers reach the script as the values the material stores, not as nil or NONE.
  EXPECT_EQ(run("return " + mat + ".temp_fixed .. ' ' .. " + mat + ".molar_mass"), "60001 -71534568");
  EXPECT_EQ(run("return tostring(" + mat + ".sphere.WAR) .. tostring(" + mat + ".sphere.NONE)"), "truetrue");
  EXPECT_EQ(run("return " + mat + ".extract_storage_item .. " + mat + ".butcher_special_type"), "BARRELNONE");
  EXPECT_EQ(run("return " + mat + ".meat_category .. " + mat + ".temp_diet_info .. " + mat + ".powder_dye_color"),
            "NONENONENONE");
  EXPECT_EQ(run("return " + mat + ".reaction_class[1]"), "FLUX");
  // math.type tells Lua's two number subtypes apart: colour channels must be pushed as floats even
  // when whole, and tile as an integer.
  EXPECT_EQ(run("return math.type(" + mat + ".r) .. math.type(" + mat + ".tile)"), "floatinteger");
  // The flags table has an entry for each of the 88 bits, set or not, while the sphere table holds
  // only the spheres a material has and is empty for TIN.
  EXPECT_EQ(run("local n = 0 for _ in pairs(" + mat + ".flags) do n = n + 1 end return n"), "88");
  EXPECT_EQ(run("return next(world_inorganic.inorganic.TIN.material.sphere)"), "nil");
}

}  // namespace
