// What the generator scripts read through the global `world`: each loaded
// colour, shape, pattern, word, symbol, entity definition and creature as a
// table of its fields, found by number or token, and the colour arithmetic.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/geology_vocab.h"
#include "defs/loading/definition_driver.h"
#include "defs/misc/descriptors.h"
#include "defs/scripting/descriptor_lua.h"
#include "defs/scripting/entity_raw_lua.h"
#include "defs/scripting/generation_request.h"
#include "defs/scripting/world_tables.h"
#include "defs/scripting/worldgen_state_lua.h"
#include "defs/spheres.h"
#include "defs/support/definitions_fixture.h"
#include "defs/support/lua_chunk.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/language.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_geography.h"
#include "test_paths.h"

namespace {

using lines = std::vector<std::string>;

// The derived destructor runs before the base one, so the loader's Lua state is replaced while the
// definitions behind its tables still exist; the base destructor empties them afterwards.
class WorldTables : public definitions_test {
protected:
  ~WorldTables() override { world.object_load.lua_state.replace(nullptr); }
  // Has to run before script(), which reads the tables pushed here. It returns void because the
  // ASSERT macros need that, and a failed ASSERT leaves only this function, not the test that
  // called it.
  void load_shipped()
  {
    // The base constructor pointed the install root at the fixture folder, but the shipped sets
    // name their folders relative to the source tree ("data/vanilla/..."), so the root has to move
    // before anything is loaded.
    use_install_root(DV_SOURCE_DIR);
    const content_set_list sets = shipped_content_sets();
    ASSERT_TRUE(load_world_definitions(sets, [](const std::string &) {}));
    // Loading the shipped sets must write no line at all to errorlog.txt; take() hands back
    // whatever was written since the last call.
    ASSERT_EQ(log.take(), lines{});
    push_lua_world_tables(world.object_load.lua_state.get());
  }
  std::string script(const std::string &chunk) { return run_lua_chunk(world.object_load.lua_state.get(), chunk); }
};

TEST(ColorTable, HueSaturationAndValue)
{
  struct casest {
    float r, g, b, h, s, v;
  };
  // The last row follows the usual formula for a colour whose largest part is red: 60 * (g - b) /
  // (max - min) = 60 * (0 - 0.50196) / 1 = -30.118. Wrapped into 0 to 360 it would be 329.882. The
  // greys have no spread between their parts, so hue and saturation are both 0.
  const casest cases[] = {
      {0, 0, 0, 0, 0, 0},     {1, 0, 0, 0, 1, 1},         {0, 1, 0, 120, 1, 1},
      {0, 0, 1, 240, 1, 1},   {0.5f, 0.5f, 0.5f, 0, 0, 0.5f},
      {1, 0, 128 / 255.0f, -30.118f, 1, 1},  // red-led with more blue: negative, not wrapped
  };
  for (const casest &c : cases) {
    // No case expects a 9, so an output that color_hsv leaves unwritten fails the comparison.
    float h = 9, s = 9, v = 9;
    color_hsv(c.r, c.g, c.b, h, s, v);
    // Hue is in degrees and the table gives it to three decimals, hence the wider tolerance than
    // for saturation and value.
    EXPECT_NEAR(h, c.h, 0.01) << c.r << ' ' << c.g << ' ' << c.b;
    EXPECT_NEAR(s, c.s, 1e-6);
    EXPECT_NEAR(v, c.v, 1e-6);
  }
}

TEST(ColorTable, DescriptorTablesHoldTheirFields)
{
  // Needs no loaded world: each push leaves its table on top of the stack, and lua_setglobal pops
  // it and gives it the name the chunk uses.
  lua_State *state = luaL_newstate();
  luaL_openlibs(state);
  // The green part and the word tokens are left as constructed; the script reads them as 0.0 and
  // as an empty list.
  descriptor_color_rawst color;
  color.token = "ROSE";
  color.name = "rose";
  color.r = 1.0f;
  color.b = 0.5f;
  color.col_f = 5;
  color.col_br = 1;
  push_lua_color(color, state);
  lua_setglobal(state, "c");
  descriptor_shape_rawst shape;
  shape.token = "DISC";
  shape.adj = {"flat"};
  // A shape with no faces reads as 1 in the script, so scripts see a count of at least one.
  shape.face_count = 0;
  push_lua_shape(shape, state);
  lua_setglobal(state, "s");
  descriptor_pattern_rawst pattern;
  pattern.token = "ODD";
  // Colour indexes count from 0 here and from 1 in Lua, so 0 and 4 read as 1 and 5.
  pattern.color = {0, 4};
  // The script gets a pattern as a word, and 9 is expected to come out as NONE.
  pattern.pattern = 9;
  push_lua_color_pattern(pattern, state);
  lua_setglobal(state, "p");
  // table.concat takes only strings and numbers, which is why the boolean goes through tostring.
  // Lua prints a float with its fraction, so "1.0" and "0.0" also show that the colour parts are
  // floats, while the console colours are integers.
  EXPECT_EQ(run_lua_chunk(state, R"(
    return table.concat({c.token, c.name, c.col_f, c.col_br, c.col[1], tostring(c.col[3] == c.b), c.g, #c.word_token,
                         s.token, s.adj[1], s.face_count, #s.category,
                         p.token, p.pattern, p.color[1], p.color[2]}, ',')
  )"),
            "ROSE,rose,5,1,1.0,true,0.0,0,DISC,flat,1,0,ODD,NONE,1,5");
  lua_close(state);
}

// A plain state with the standard libraries, closed with the test.
class ScriptTable : public ::testing::Test {
protected:
  ScriptTable() : state_(luaL_newstate()) { luaL_openlibs(state_); }
  ~ScriptTable() override { lua_close(state_); }
  std::string script(const std::string &chunk) { return run_lua_chunk(state_, chunk); }
  lua_State *state_;
};

// The generation state's lists are views over the state's own lists, so a
// script sees them as they stand when it reads them; entities show their
// definition and name, regions are filed under all ten region types.
TEST_F(ScriptTable, TheGeneratorStateShowsItsListsAsTheyStand)
{
  world_gen_statest record;
  entity_rawst plains;
  plains.token = "PLAINS";
  // The first entity is given no definition, so its def must read as nil while its name is still a
  // table.
  historical_entityst nameless, settled;
  settled.entity_raw = &plains;
  world_sitest cave;
  world_regionst forest;
  forest.type = REGION_TYPE_FOREST;
  forest.id = 4;
  record.move_civ = {&nameless, &settled};
  record.cave = {&cave};
  record.entity_def = {&plains};
  // Only this list is filled; the other region types must still be present as empty lists, as
  // SWAMP shows.
  record.normal_subregion[REGION_TYPE_FOREST] = {&forest};
  record.mountain_x = {7};
  // The sphere is stored by number, looked up from its token, and the script finds it again under
  // the token with the value true. The lookup result is dereferenced directly, so the token must
  // exist in the table.
  record.mythical_sphere = {int16_t(*sphere_tokens.get_value("VOLCANOS"))};
  push_lua_worldgen_state(record, state_);
  lua_setglobal(state_, "g");

  // The 53 counts the reject types whose tally is zero, which takes in every one of them being
  // present. Civilisations are found by place only, so move_civ.PLAINS is nil, whereas entity_def
  // answers to the definition's token as well.
  EXPECT_EQ(script(R"(
    local keys = 0
    for _ in pairs(g.normal_subregion) do keys = keys + 1 end
    local rejects = 0
    for _, n in pairs(g.reject_type) do if n == 0 then rejects = rejects + 1 end end
    return table.concat({keys, #g.normal_subregion.SWAMP, g.normal_subregion.FOREST[1].type,
                         g.normal_subregion.FOREST[1].local_id, rejects, g.last_reject, tostring(g.skip_reject.RIVER),
                         #g.move_civ, tostring(g.move_civ[1].def), type(g.move_civ[1].name), g.move_civ[2].def.token,
                         tostring(g.move_civ.PLAINS), g.entity_def.PLAINS.token, type(g.cave[1].name),
                         g.riverstartx[1], #g.entity_race, tostring(g.mythical_sphere.VOLCANOS),
                         tostring(g.prehistory_have_initialized), math.type(g.max_geo_index)}, ',')
  )"),
            "10,0,FOREST,4,53,NONE,false,2,nil,table,PLAINS,nil,PLAINS,table,7,0,true,false,integer");
  // Read again after the list grew: the view is live, the copies are not.
  record.move_civ.push_back(&settled);
  // A plain number is copied when the table is pushed, so the script goes on reading 0 for it,
  // while the list's length rises from 2 to 3. An index past the end gives nil, not an error.
  record.book_count = 9;
  EXPECT_EQ(script("return #g.move_civ .. ',' .. g.book_count .. ',' .. tostring(g.move_civ[4])"), "3,0,nil");
}

// A titan's home region is shown whole; an index that names no region of
// the map leaves a hole.
TEST_F(ScriptTable, TheRequestShowsTheTitansHomeRegions)
{
  world_datast map;
  for (int32_t id : {0, 1}) {
    auto *region = new world_regionst();
    region->id = id;
    region->type = REGION_TYPE_HILLS;
    map.regions.push_back(region);
  }
  generation_request request;
  // The indexes count from 0 into the two regions above, and each answer keeps its place: t[1] is
  // region 1, t[2] is nil for -1, t[3] is region 0 and t[4] is nil because 7 lies past the end.
  request.titan_subreg_index = {1, -1, 0, 7};
  // The push sets the global random_object_parameters itself, so no lua_setglobal follows.
  push_lua_generation_request(request, state_, &map);
  EXPECT_EQ(script(R"(
    local t = random_object_parameters.titan_subreg
    return table.concat({t[1].local_id, t[1].type, tostring(t[2]), t[3].local_id, tostring(t[4]),
                         random_object_parameters.seed, tostring(random_object_parameters.source_hf)}, ',')
  )"),
            "1,HILLS,nil,0,nil,Seed text,nil");
}

// The creature experimented on is shown whole when it is loaded.
TEST_F(ScriptTable, TheRequestShowsTheCreatureExperimentedOn)
{
  auto *toad = new creature_rawst();
  toad->token = "TOAD";
  // The creature is built by hand and not by the reader, so its flags are sized here to cover
  // every creature flag before the table is pushed.
  toad->flags.resize(CREATURE_RAW_FLAG_COUNT);
  world.raws.creatures.creatures = {toad};
  generation_request request;
  request.experimenter_source_race = 0;
  // Without a map there are no regions to show, and titan_subreg is nil as a whole instead of a
  // list of holes.
  push_lua_generation_request(request, state_, nullptr);
  EXPECT_EQ(script("return random_object_parameters.experiment_source_creature.token .. ',' .. "
                   "tostring(random_object_parameters.titan_subreg)"),
            "TOAD,nil");
  // Only creature 0 is loaded, so race 3 names nothing: the creature is nil and the plural name is
  // empty. The dot the chunk appends makes that empty string visible in "nil,.". Pushing again
  // replaces the earlier global.
  request.experimenter_source_race = 3;
  push_lua_generation_request(request, state_, nullptr);
  EXPECT_EQ(script("return tostring(random_object_parameters.experiment_source_creature) .. ',' .. "
                   "random_object_parameters.experiment_source_race_name_plural .. '.'"),
            "nil,.");
  // ScriptTable does not reset the world as definitions_test does, so the global creature list is
  // emptied here for the tests that follow in the same process.
  world.raws.creatures.clear_creatures();
}

// A definition's position keeps its flags under numbers of its own; the
// scripts see every position flag by name, read by meaning.
TEST_F(ScriptTable, APositionsFlagsAreKeyedByEveryPositionFlag)
{
  entity_position_rawst position;
  position.token = "MONARCH";
  // Four bits are set but three names come back: the site bit shows under no name of its own, and
  // the male bit reads as FORCED_GENDER_MALE.
  for (int32_t bit : {POSITION_RAW_SITE, POSITION_RAW_ELECTED, POSITION_RAW_MALE, POSITION_RAW_REQUIRES_MARKET})
    position.flags.set_flag(bit);
  push_lua_entity_position(position, state_);
  lua_setglobal(state_, "p");
  // All 32 flags have a key, with false for those not set, so n counts keys and not set flags. The
  // names are sorted because pairs visits keys in no fixed order.
  EXPECT_EQ(script(R"(
    local n, set = 0, {}
    for token, on in pairs(p.flags) do
      n = n + 1
      if on then set[#set + 1] = token end
    end
    table.sort(set)
    return n .. ':' .. table.concat(set, ',')
  )"),
            "32:ELECTED,FORCED_GENDER_MALE,REQUIRES_MARKET");
}

TEST_F(WorldTables, ViewsShowEveryDefinitionsFields)
{
  load_shipped();
  const world_rawsst &raws = world.raws;
  ASSERT_FALSE(raws.descriptors.colors.empty());
  ASSERT_FALSE(raws.entity_definitions.empty());
  ASSERT_FALSE(world.language.words.empty());
  // The token is taken from the loaded data and spliced into the chunk, so the test depends on no
  // particular colour being shipped.
  const std::string color = raws.descriptors.colors[0]->token;
  EXPECT_EQ(script("local c = world.descriptor.color return tostring(c[1].token == c['" + color +
                   "'].token) .. type(c[1].r) .. type(c[1].h) .. #c[1].col"),
            "truenumbernumber3");
  // A pattern's colour numbers are already counted from 1, so they index world.descriptor.color
  // directly. A pattern without colours passes too.
  EXPECT_EQ(script("local p = world.descriptor.color_pattern[1] return type(p.pattern) .. type(p.color) .. "
                   "tostring(#p.color == 0 or world.descriptor.color[p.color[1]] ~= nil)"),
            "stringtabletrue");
  EXPECT_EQ(script("local s = world.descriptor.shape[1] return type(s.name) .. tostring(s.face_count >= 1)"),
            "stringtrue");

  // Words carry every form and their placement flags; symbols name their words.
  EXPECT_EQ(script("local w = world.language.word[1] return type(w.NOUN_SING) .. type(w.VERB_PAST) .. "
                   "type(w.flags.FRONT_COMPOUND_NOUN_SING) .. type(w.flags.STANDARD_VERB)"),
            "stringstringbooleanboolean");
  // A symbol holds word tokens, and each can be used as a key into the word table. A symbol with
  // no words yields false and fails.
  EXPECT_EQ(script("local s = world.language.symbol[1] local first = s.s_word_token[1] "
                   "return tostring(#s.s_word_token > 0 and world.language.word[first].token == first)"),
            "true");

  // Entity definitions: every flag, the eight site types, ethics never nil.
  const std::string entity = raws.entity_definitions[0]->token;
  // Related tables differ in kind: settlement_biome holds integers but start_biome booleans,
  // SPHERENUM numbers but spheres booleans. Adding the two religion fields raises a Lua error if
  // either is nil, and the chunk's value then begins with "error: " and fails to match.
  EXPECT_EQ(script(R"(
    local e = world.entitydef.global[')" + entity + R"(']
    local flags, sites, ethics = 0, 0, 0
    for _ in pairs(e.flags) do flags = flags + 1 end
    for _ in pairs(e.likes_site) do sites = sites + 1 end
    for _, v in pairs(e.base_ethic) do if type(v) == 'string' then ethics = ethics + 1 end end
    return table.concat({e.token, flags, tostring(e.flags.UNUSED_78), sites, ethics, type(e.creature),
                         math.type(e.settlement_biome.MOUNTAIN), type(e.start_biome.MOUNTAIN),
                         type(e.SPHERENUM.WAR), e.religion_type.PANTHEON + e.religion_type.forces >= 0 and 'ok' or '',
                         type(e.base_value.LAW), type(e.spheres.WAR)}, ',')
  )"),
            entity + ",112,false,8,22,table,integer,boolean,number,ok,number,boolean");
  // Looks for the first definition that has a position, since not every one needs to; if none has,
  // the chunk returns 'no positions' and the test fails. The 15 counts the keys of the position's
  // name table.
  EXPECT_EQ(script(R"(
    for _, e in ipairs({}) do end
    local n = #world.entitydef.global
    for i = 1, n do
      local e = world.entitydef.global[i]
      if #e.position > 0 then
        local p = e.position[1]
        local names = 0
        for _ in pairs(p.name) do names = names + 1 end
        return tostring(e.position[p.token].token == p.token) .. names .. type(p.LAW_MAKING) .. type(p.execution_skill)
      end
    end
    return 'no positions'
  )"),
            "true15booleanstring");

  // Creatures: each caste by place and by token is one table; tissues and
  // materials are views.
  EXPECT_EQ(script(R"(
    local c = world.creature.creature[1]
    local caste = c.caste[1]
    return table.concat({tostring(c.caste[caste.token] == caste), type(c.flags.OCCURS_AS_ENTITY_RACE),
                         type(c.name), type(c.frequency), type(caste.flags), type(caste.personality),
                         type(c.unit_name.MINER.singular), tostring(#c.material >= 0), tostring(#c.tissue >= 0),
                         tostring(#c.tissue == 0 or c.tissue[c.tissue[1].token].token == c.tissue[1].token)}, ',')
  )"),
            "true,boolean,string,number,table,table,string,true,true,true");

  // Nothing in this test sets the generator's state, so the last reject reads as NONE and the skip
  // flag as false.
  EXPECT_EQ(script("local g = world.world_generator return table.concat({math.type(g.stage), "
                   "tostring(g.skip_reject.BAD_FARMER), math.type(g.reject_type.NO_PEAK), g.last_reject, "
                   "type(g.riverstartx), type(g.last_used_seed)}, ',')"),
            "integer,false,integer,NONE,table,string");
}

}  // namespace
