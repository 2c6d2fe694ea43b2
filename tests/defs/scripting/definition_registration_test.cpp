// Generated definitions registered from a script through the `raws` table:
// read as sources of their own and parsed as generated definitions.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/interaction_raw.h"
#include "defs/name_vocab.h"
#include "defs/plant_raw.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/scripting/definition_registration.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"

namespace {

// Each test gets a Lua state of its own, while the registered definitions land in the shared
// world. Scripts go through run(), which turns an error into text that a test can compare.
class DefinitionRegistration : public definitions_test {
protected:
  DefinitionRegistration()
  {
    state = luaL_newstate();
    luaL_openlibs(state);
    // This has to come before the first run(), since the chunk below already reads its functions
    // from the raws table.
    push_lua_raws_table(state);
    // The older tests call the functions by their own names.
    EXPECT_EQ(run("register_plants = raws.register_plants register_reactions = raws.register_reactions "
                  "register_languages = raws.register_languages"),
              "ok");
  }
  ~DefinitionRegistration() override
  {
    lua_close(state);
    // The words live in world.language, outside world.raws, and are cleared here so that the count
    // of words in another test starts from zero.
    world.language.clear();
  }
  // Returns "ok" or the error message, so a failed comparison shows what went wrong in the script.
  std::string run(const std::string &chunk)
  {
    if (luaL_dostring(state, chunk.c_str()) == LUA_OK) return "ok";
    // The message is copied before the stack is cleared, because the pointer from lua_tostring is
    // only good while its value stays on the stack.
    std::string message = lua_tostring(state, -1);
    lua_settop(state, 0);
    return "error: " + message;
  }
  lua_State *state = nullptr;
};

TEST_F(DefinitionRegistration, GeneratedPlantsAndReactions)
{
  world.raws.plants.plants.push_back(new plant_rawst());  // read before, not parsed again
  // Parsing this stored tag again would set the generated flag on the old plant, so the flag
  // staying clear proves that the plant was left alone.
  world.raws.plants.plants[0]->stored_tags.push_back("[GENERATED]");
  // The strings are lines of one source, so SOURCE_HFID in the second applies to the plant opened
  // in the first. The number 7 in the list disturbs nothing.
  EXPECT_EQ(run("register_plants({'[PLANT:GEN][GENERATED]', '[SOURCE_HFID:4]', 7})"), "ok");
  ASSERT_EQ(world.raws.plants.plants.size(), 2u);
  const plant_rawst &plant = *world.raws.plants.plants[1];
  EXPECT_EQ(plant.id, "GEN");
  EXPECT_TRUE(plant.flags.is_set(PLANT_GENERATED));
  EXPECT_EQ(plant.source_hfid, 4);
  EXPECT_FALSE(world.raws.plants.plants[0]->flags.is_set(PLANT_GENERATED));

  EXPECT_EQ(run("register_reactions({'[REACTION:MAKE_GEN][NAME:make][GENERATED]'})"), "ok");
  ASSERT_EQ(world.raws.reactions.reactions.size(), 1u);
  // GENERATED is accepted because registration parses its text as generated; in an ordinary
  // reaction file the same tag is reported as unrecognized.
  EXPECT_TRUE(world.raws.reactions.reactions[0]->flags.is_set(REACTION_GENERATED));
  EXPECT_EQ(world.raws.reactions.reactions[0]->name, "make");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  // Anything but one table of lines registers nothing and raises nothing.
  EXPECT_EQ(run("register_plants('[PLANT:X]') register_plants() register_plants({}, {'[PLANT:Y]'})"), "ok");
  // The count is still the old plant plus GEN: a bare string, no argument and two tables each
  // added nothing.
  EXPECT_EQ(world.raws.plants.plants.size(), 2u);
}

TEST_F(DefinitionRegistration, GeneratedLanguageWords)
{
  EXPECT_EQ(run("register_languages({'[WORD:GEN][GENERATED]', '[NOUN:gen:gens]'})"), "ok");
  ASSERT_EQ(world.language.words.size(), 1u);
  EXPECT_EQ(world.language.words[0]->token, "GEN");
  EXPECT_TRUE(world.language.words[0]->flags & LANGUAGE_WORD_GENERATED);
  // The second word of the NOUN tag is the plural form.
  EXPECT_EQ(world.language.words[0]->forms[WORD_FORM_NOUN_PLUR], "gens");
  EXPECT_EQ(run("register_languages('[WORD:X]') register_languages({})"), "ok");
  // Neither the bare string nor the empty table added a word or raised an error.
  EXPECT_EQ(world.language.words.size(), 1u);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(DefinitionRegistration, TheRawsTableHoldsTheEightFunctions)
{
  // The name is passed to assert as its message, so a failure comes back from run() naming the
  // absent function.
  EXPECT_EQ(run("for _, name in ipairs({'register_inorganics', 'register_languages', 'register_creatures', "
                "'register_interactions', 'register_items', 'register_reactions', 'register_entities', "
                "'register_plants'}) do assert(type(raws[name]) == 'function', name) end"),
            "ok");
}

TEST_F(DefinitionRegistration, GeneratedInorganicsEntitiesAndInteractions)
{
  EXPECT_EQ(run("raws.register_inorganics({'[INORGANIC:GEN_ROCK][GENERATED]', '[SOURCE_HFID:3]'})"), "ok");
  ASSERT_EQ(world.raws.inorganics.inorganics.size(), 1u);
  EXPECT_EQ(world.raws.inorganics.inorganics[0]->token, "GEN_ROCK");
  EXPECT_TRUE(world.raws.inorganics.inorganics[0]->flags.is_set(INORGANIC_GENERATED));
  // The tag stands in the second string and still reaches the inorganic opened in the first.
  EXPECT_EQ(world.raws.inorganics.inorganics[0]->source_hfid, 3);

  EXPECT_EQ(run("raws.register_entities({'[ENTITY:GEN_GUARDS][GENERATED]'})"), "ok");
  ASSERT_EQ(world.raws.entity_definitions.size(), 1u);
  EXPECT_EQ(world.raws.entity_definitions[0]->token, "GEN_GUARDS");
  EXPECT_TRUE(world.raws.entity_definitions[0]->flags.is_set(ENTITY_RAW_FLAG_GENERATED));

  EXPECT_EQ(run("raws.register_interactions({'[INTERACTION:GEN_CURSE][GENERATED]'})"), "ok");
  ASSERT_EQ(world.raws.interactions.definitions.size(), 1u);
  EXPECT_TRUE(world.raws.interactions.definitions[0]->generated());
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  // Anything but one table of lines registers nothing, for every kind.
  EXPECT_EQ(run("raws.register_inorganics() raws.register_entities('[ENTITY:X]') "
                "raws.register_interactions({}, {'[INTERACTION:Y]'}) raws.register_creatures({ x = '[CREATURE:Z]' })"),
            "ok");
  EXPECT_EQ(world.raws.inorganics.inorganics.size(), 1u);
  EXPECT_EQ(world.raws.entity_definitions.size(), 1u);
  EXPECT_EQ(world.raws.interactions.definitions.size(), 1u);
  // The creature call passed a table, but its line sits under the key x and not in the numbered
  // sequence, so it counts as no line at all.
  EXPECT_TRUE(world.raws.creatures.creatures.empty());
}

TEST_F(DefinitionRegistration, EachCreatureCallParsesOnlyTheCreaturesItAdded)
{
  // The nested table is skipped without ending the list: the NAME line after it still reaches the
  // creature.
  EXPECT_EQ(run("raws.register_creatures({'[CREATURE:FIRST][GENERATED]', {'nested'}, '[NAME:first:firsts:first]'})"),
            "ok");
  ASSERT_EQ(world.raws.creatures.creatures.size(), 1u);
  // The vector holds pointers, so this reference stays good when the second creature makes the
  // vector grow.
  creature_rawst &first = *world.raws.creatures.creatures[0];
  EXPECT_TRUE(first.flags.is_set(CREATURE_RAW_FLAG_GENERATED));
  EXPECT_EQ(first.name[0], "first");
  // Were the first creature parsed again, its name would be read twice over
  // a name changed since.
  first.name[0] = "kept";
  EXPECT_EQ(run("raws.register_creatures({'[CREATURE:SECOND][GENERATED]', '[NAME:second:seconds:second]'})"), "ok");
  ASSERT_EQ(world.raws.creatures.creatures.size(), 2u);
  // The second call added to the same list but parsed only its own creature, so the name changed
  // by hand survives.
  EXPECT_EQ(world.raws.creatures.creatures[0]->name[0], "kept");
  EXPECT_EQ(world.raws.creatures.creatures[1]->name[0], "second");
}

}  // namespace
