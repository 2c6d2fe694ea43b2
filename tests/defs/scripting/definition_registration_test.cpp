// Generated plants, reactions and language words registered from a script:
// read as sources of their own and parsed as generated definitions.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "defs/name_vocab.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/scripting/definition_registration.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"

namespace {

class DefinitionRegistration : public definitions_test {
protected:
  DefinitionRegistration()
  {
    state = luaL_newstate();
    luaL_openlibs(state);
    lua_register(state, "register_plants", lua_register_plants);
    lua_register(state, "register_reactions", lua_register_reactions);
    lua_register(state, "register_languages", lua_register_languages);
  }
  ~DefinitionRegistration() override
  {
    lua_close(state);
    world.language.clear();
  }
  std::string run(const std::string &chunk)
  {
    if (luaL_dostring(state, chunk.c_str()) == LUA_OK) return "ok";
    std::string message = lua_tostring(state, -1);
    lua_settop(state, 0);
    return "error: " + message;
  }
  lua_State *state = nullptr;
};

TEST_F(DefinitionRegistration, GeneratedPlantsAndReactions)
{
  world.raws.plants.plants.push_back(new plant_rawst());  // read before, not parsed again
  world.raws.plants.plants[0]->stored_tags.push_back("[GENERATED]");
  EXPECT_EQ(run("register_plants({'[PLANT:GEN][GENERATED]', '[SOURCE_HFID:4]', 7})"), "ok");
  ASSERT_EQ(world.raws.plants.plants.size(), 2u);
  const plant_rawst &plant = *world.raws.plants.plants[1];
  EXPECT_EQ(plant.id, "GEN");
  EXPECT_TRUE(plant.flags.is_set(PLANT_GENERATED));
  EXPECT_EQ(plant.source_hfid, 4);
  EXPECT_FALSE(world.raws.plants.plants[0]->flags.is_set(PLANT_GENERATED));

  EXPECT_EQ(run("register_reactions({'[REACTION:MAKE_GEN][NAME:make][GENERATED]'})"), "ok");
  ASSERT_EQ(world.raws.reactions.reactions.size(), 1u);
  EXPECT_TRUE(world.raws.reactions.reactions[0]->flags.is_set(REACTION_GENERATED));
  EXPECT_EQ(world.raws.reactions.reactions[0]->name, "make");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  // Anything but one table of lines registers nothing and raises nothing.
  EXPECT_EQ(run("register_plants('[PLANT:X]') register_plants() register_plants({}, {'[PLANT:Y]'})"), "ok");
  EXPECT_EQ(world.raws.plants.plants.size(), 2u);
}

TEST_F(DefinitionRegistration, GeneratedLanguageWords)
{
  EXPECT_EQ(run("register_languages({'[WORD:GEN][GENERATED]', '[NOUN:gen:gens]'})"), "ok");
  ASSERT_EQ(world.language.words.size(), 1u);
  EXPECT_EQ(world.language.words[0]->token, "GEN");
  EXPECT_TRUE(world.language.words[0]->flags & LANGUAGE_WORD_GENERATED);
  EXPECT_EQ(world.language.words[0]->forms[WORD_FORM_NOUN_PLUR], "gens");
  EXPECT_EQ(run("register_languages('[WORD:X]') register_languages({})"), "ok");
  EXPECT_EQ(world.language.words.size(), 1u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

}  // namespace
