// The item definitions as a generator script sees them, on a real script
// state: the itemdef table of proxies, each kind's fields, the list views of
// attacks, default improvements, pieces and registers, and register_items.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "defs/item/itemdef_lua.h"
#include "defs/scripting/definition_registration.h"
#include "defs/support/itemdef_fixture.h"
#include "defs/world_raws.h"

namespace {

// Runs small Lua chunks against the loaded item definitions and compares what they return as text.
// A test reads and parses definitions, calls publish() to set the globals, then passes chunks to
// run(), which hands back one string or an error text. Each test has its own Lua state, so globals
// never carry over. The last test goes the other way: the script registers a definition and reads
// it back through the same table.
class ItemScripts : public itemdef_test {
protected:
  ItemScripts()
  {
    state = luaL_newstate();
    luaL_openlibs(state);
  }
  // A derived destructor runs before its base's, so the state and what it still holds are closed
  // while the fixture underneath is alive.
  ~ItemScripts() override { lua_close(state); }

  // Sets the global `itemdef` to a fresh table and register_items.
  void publish()
  {
    // The new table is left on top of the stack, and lua_setglobal takes it from there, so the two
    // calls belong together.
    push_lua_itemdef_tables(world.raws.itemdefs, state);
    lua_setglobal(state, "itemdef");
    lua_register(state, "register_items", lua_register_items);
  }
  // The chunk's return value as text ("nil" for none), or "error: ...".
  std::string run(const std::string &chunk)
  {
    if (luaL_dostring(state, chunk.c_str()) != LUA_OK) {
      // The message is copied before the stack is cleared, because Lua owns the text only as long
      // as the value is reachable.
      std::string message = lua_tostring(state, -1);
      lua_settop(state, 0);
      return "error: " + message;
    }
    // luaL_tolstring also turns numbers and booleans into text and pushes the result as an extra
    // value; clearing the whole stack afterwards removes both. Only the last value returned by a
    // chunk is seen.
    std::string out = lua_isnoneornil(state, -1) ? "nil" : luaL_tolstring(state, -1, nullptr);
    lua_settop(state, 0);
    return out;
  }

  lua_State *state = nullptr;
};

TEST_F(ItemScripts, AnEmptyWeapon)
{
  read("[ITEM_WEAPON:W1]");
  parse();
  publish();
  // table.concat takes only strings and numbers, so flags and possible nils go through tostring
  // first in these chunks. The opening tag is not part of current_definition, hence its length of
  // 0.
  EXPECT_EQ(run("local w = itemdef.weapon[1] return table.concat({w.token, w.id, w.size, w.value, w.melee_skill, "
                "w.range_skill, w.twohandsize, w.size_lim, w.source_hfid, w.source_enid, #w.current_definition, "
                "#w.attack}, ',')"),
            "W1,0,10,10,MACE,NONE,5000,4000,-1,-1,0,0");
  EXPECT_EQ(run("local w = itemdef.weapon.W1 return tostring(w.can_stone or w.has_edge or w.training or w.generated)"),
            "false");
}

TEST_F(ItemScripts, ProxyKeys)
{
  // T stands between the weapons on purpose: ids count within a kind, so T has id 0 although it is
  // the third definition read.
  read("[ITEM_WEAPON:W1][ITEM_WEAPON:W2][ITEM_TOOL:T][ITEM_WEAPON:W3]"
       "[ATTACK:EDGE:20:1000:slash:slashes:NO_SUB:1250][ATTACK_FLAG_BAD_MULTIATTACK]");
  parse();
  publish();
  // Number keys are cut to whole numbers, 1.99 to 1, and strings holding a number count as one,
  // spaces included. Keys start at 1 but ids at 0, so W2 is weapon[2] with id 1.
  EXPECT_EQ(run("local w = itemdef.weapon return table.concat({#w, #itemdef.global, #itemdef.tool, "
                "w[1.99].token, w[' 2 '].token, w['3'].token, w.W2.id, itemdef.global.T.id}, ',')"),
            "3,4,1,W1,W2,W3,1,0");
  // The `or` chain gives nil only if its last lookup is nil and none before it found anything.
  // Tokens are matched by case, so w1 doesn't find W1.
  EXPECT_EQ(run("local w = itemdef.weapon return tostring(w[0] or w[-1] or w[4] or w[4294967296] or w.w1 or "
                "w[true] or w[{}] or itemdef.armor[1])"),
            "nil");
  EXPECT_EQ(run("local n = 0 for _, w in ipairs(itemdef.weapon) do n = n + 1 end return n"), "3");
  // Both lookups lead to the same weapon but give proxies that aren't equal, so a script has to
  // compare tokens or ids.
  EXPECT_EQ(run("return itemdef.weapon[1] ~= itemdef.global[1] and itemdef.weapon[1].token == itemdef.global[1].token"),
            "true");
  EXPECT_EQ(run("local a = itemdef.weapon.W3.attack return table.concat({#a, tostring(a[1].edge), a[1].contact_area, "
                "a[1].penetration_size, a[1].velocity_modifier, a[1].verb_second, a[1].verb_third, a[1].sub_noun, "
                "a[1].time_to_strike, a[1].time_to_recover, tostring(a[1].independent_multiattack), "
                "tostring(a[1].bad_multiattack), tostring(a.x), tostring(a[2])}, ',')"),
            "1,true,20,1000,1250,slash,slashes,NO_SUB,2,2,false,true,nil,nil");
}

TEST_F(ItemScripts, ArmourAndShields)
{
  read("[ITEM_ARMOR:A][NAME:coat:coats][UBSTEP:MAX][SOFT][METAL_ARMOR_LEVELS][COVERAGE:75]"
       "[ITEM_SHIELD:S][BLOCKCHANCE:20][ITEM_GLOVES:G][LAYER:OVER]");
  parse();
  publish();
  EXPECT_EQ(run("local a = itemdef.armor.A return table.concat({a.name, a.ubstep, a.lbstep, a.layer, a.coverage, "
                "a.layer_size, tostring(a.mat_soft), tostring(a.mat_hard), tostring(a.metal_armor_levels), a.value}, "
                "',')"),
            "coat,10000,0,UNDER,75,10,true,false,true,10");
  // A field that the kind does not have reads as nil, while a flag that is merely unset reads as
  // false, as mat_hard does above.
  EXPECT_EQ(run("local s = itemdef.shield.S return table.concat({s.blockchance, s.armorlevel, s.upstep, "
                "tostring(s.layer), tostring(s.metal_armor_levels)}, ',')"),
            "20,1,0,nil,nil");
  EXPECT_EQ(run("local g = itemdef.gloves.G return table.concat({g.layer, g.value, g.upstep}, ',')"), "OVER,5,0");
}

TEST_F(ItemScripts, ToolsAndTheirUses)
{
  read("[ITEM_TOOL:JAR][TOOL_USE:HIVE][TOOL_USE:FOOD_STORAGE][HARD_MAT][SHAPE_CATEGORY:ROUND][DESCRIPTION:a jar]"
       "[DEFAULT_IMPROVEMENT:BANDS:METAL_MAT][DEFAULT_IMPROVEMENT:SPECIFIC:HANDLE:WOOD_MAT]"
       "[ITEM_TOOL:BARE]");
  parse();
  publish();
  // Tool uses form a set keyed by token, where an absent use is nil rather than false. The
  // category name is kept although no shape matches it here, so shape_index is empty.
  EXPECT_EQ(run("local t = itemdef.tool.JAR return table.concat({tostring(t.tool_use.HIVE), "
                "tostring(t.tool_use.FOOD_STORAGE), tostring(t.tool_use.BOOKCASE), tostring(t.hard_mat), "
                "tostring(t.wood_mat), t.shape_category[1], #t.shape_index, t.description, t.melee_skill}, ',')"),
            "true,true,nil,true,false,ROUND,0,a jar,MACE");
  // Stored numbers come out as names, and SPECIFIC reads back as ITEMSPECIFIC. The list takes a
  // position, also as the string '2', but no improvement name.
  EXPECT_EQ(run("local d = itemdef.tool.JAR.default_improvement return table.concat({#d, d[1].improvement_type, "
                "d[1].spectype, d[1].mat_flag, d['2'].improvement_type, d[2].spectype, d[2].mat_flag, "
                "tostring(d[3]), tostring(d.BANDS)}, ',')"),
            "2,BANDS,NONE,METAL_MAT,ITEMSPECIFIC,HANDLE,WOOD_MAT,nil,nil");
  // next() accepts only a real table and ignores metamethods, so this also shows that the set is
  // not a proxy.
  EXPECT_EQ(run("return next(itemdef.tool.BARE.tool_use) == nil"), "true");
  // A known use without tools gives an empty list, but a word that is no tool use gives nil.
  EXPECT_EQ(run("local u = itemdef.tool_by_use return table.concat({#u.HIVE, u.FOOD_STORAGE[1].token, #u.BOOKCASE, "
                "tostring(u.JUGGLING)}, ',')"),
            "1,JAR,0,nil");
}

TEST_F(ItemScripts, InstrumentsAndTheRest)
{
  read("[ITEM_TOOL:PEG][ITEM_INSTRUMENT:I][NAME:lute:lutes][WOOD_MAT][MUSIC_SKILL:PLAY_STRINGED_INSTRUMENT]"
       "[INSTRUMENT_PIECE:BODY:PEG:body:bodies:ALWAYS_SINGULAR][INSTRUMENT_PIECE:STRING:PEG:string:strings:STANDARD]"
       "[SOUND_PRODUCTION:PLUCKED_BY_BP:STRING][PITCH_CHOICE:STOPPING_FRET:STRING:BODY][TUNING:PEGS:STRING]"
       "[REGISTER:1:9:DARK][TIMBRE:CLEAR:WARM]"
       "[ITEM_TOY:TOP][NAME:top:tops][HARD_MAT][ITEM_FOOD:STEW][NAME:stew][ITEM_SIEGEAMMO:ROCK][CLASS:CATAPULT]"
       "[ITEM_AMMO:BOLT][ATTACK:EDGE:1:1:a:b:c:1][ITEM_TRAPCOMP:SPIKE][IS_SPIKE][HITS:2]");
  parse();
  publish();
  // Pieces can be reached by position or by token, and an unknown token gives nil.
  EXPECT_EQ(run("local i = itemdef.instrument.I return table.concat({i.name, tostring(i.wood_mat), i.music_skill, "
                "i.size, i.value, i.material_size, #i.piece_def, i.piece_def.STRING.name_plural, "
                "tostring(i.piece_def[1].always_singular), tostring(i.piece_def.GHOST)}, ',')"),
            "lute,true,PLAY_STRINGED_INSTRUMENT,1000,10,3,2,strings,true,nil");
  // PLUCKED_BY_BP names only a target, so the actor is an empty string with id -1. Piece ids count
  // from 0 in text order: BODY is 0 and STRING is 1.
  EXPECT_EQ(run("local i = itemdef.instrument.I local s, p, t = i.sound_production[1], i.pitch_choice[1], i.tuning[1] "
                "return table.concat({s.method, s.actor_piece, s.target_piece, s.actor_id, s.target_id, p.method, "
                "p.piece1, p.piece2, p.piece_id1, p.piece_id2, t.method, t.piece, t.piece_id}, ',')"),
            "PLUCKED_BY_BP,,STRING,-1,1,STOPPING_FRET,STRING,BODY,1,0,PEGS,STRING,1");
  EXPECT_EQ(run("local ti = itemdef.instrument.I.timbre_info local r = ti.instrument_register[1] "
                "return table.concat({#ti.instrument_register, r.minimum_pitch, r.maximum_pitch, "
                "tostring(r.timbre.DARK), tostring(ti.global_timbre.WARM), tostring(ti.global_timbre.DARK)}, ',')"),
            "1,1,9,true,true,nil");
  // Field names are in lower case, so IS_SPIKE, spelled like the tag, gives nil. BOLT has no CLASS
  // tag: its iclass is the default, which happens to match its token.
  EXPECT_EQ(run("return table.concat({itemdef.toy.TOP.name_plural, tostring(itemdef.toy.TOP.hard_mat), "
                "itemdef.food.STEW.level, itemdef.siegeammo.ROCK.iclass, itemdef.ammo.BOLT.iclass, "
                "tostring(itemdef.ammo.BOLT.has_edge), itemdef.ammo.BOLT.value, tostring(itemdef.trapcomp.SPIKE.is_spike), "
                "tostring(itemdef.trapcomp.SPIKE.IS_SPIKE), itemdef.trapcomp.SPIKE.hits}, ',')"),
            "tops,true,2,CATAPULT,BOLT,true,1,true,nil,2");
}

TEST_F(ItemScripts, RegisterItems)
{
  // Published while no definitions exist: the same table must show those registered later, without
  // a second publish().
  publish();
  // Calls with no argument, empty tables or a plain string add nothing and raise no error, which
  // run() would have returned as text.
  EXPECT_EQ(run("register_items() register_items({}, {}) register_items('[ITEM_WEAPON:X]') return #itemdef.global"),
            "0");
  // The strings are joined into one definition, so the tags of the third entry still belong to
  // GEN, and the empty table between them is passed over. No parse() call is needed, as the weapon
  // can be read in the same chunk.
  EXPECT_EQ(run("register_items({'[ITEM_WEAPON:GEN][NAME:blade:blades]', {}, '[GENERATED][SOURCE_HFID:7]', 17}) "
                "local w = itemdef.weapon.GEN return table.concat({#itemdef.global, w.name, tostring(w.generated), "
                "w.source_hfid, #w.current_definition}, ',')"),
            "1,blade,true,7,3");
  // The number became a line of its own, which holds no tag.
  EXPECT_EQ(run("return itemdef.weapon.GEN.current_definition[3]"), "[SOURCE_HFID:7]");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

}  // namespace
