// Entity definitions: a fixture content set through the loader (defaults, a
// clamp, a position's colour and precedence corrections, currency against a
// metal of a later content set), then the token language, positions,
// animals and tissue styles, and the finalisation of positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/loading/definition_driver.h"
#include "defs/support/definitions_fixture.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using lines = std::vector<std::string>;

// Checks how entity text turns into fields, which values get corrected, and what is logged on the
// way. The read helper runs the two parsing passes but no finalisation, so most tests see names
// still as text. The test of castes and position names calls finalize_entity itself, and the
// loader test goes through load_world_definitions instead. All of them work on the global world
// and log, so a test that reads twice resets the definitions in between.
class EntityReader : public definitions_test {
protected:
  // Reads the text as one file and runs the second pass of every entity.
  static void read(const std::string &text, bool generated = false)
  {
    read_entity_file(lines_of("entity_test\n[OBJECT:ENTITY]\n" + text));
    entity_parse_statest state;
    for (entity_rawst *entity : world.raws.entity_definitions) {
      // Without the clear, a position or animal block left open by one entity could carry over
      // into the next.
      state.clear();
      state.entity = entity;
      // The generated flag decides whether tokens such as SOURCE_HFID are known. With false they
      // are reported as unrecognised.
      parse_entity_tokens(world.raws.entity_definitions, state, generated);
    }
  }
  // Uses at() so that a missing entity throws instead of reading past the end of the list.
  static entity_rawst &at(size_t i) { return *world.raws.entity_definitions.at(i); }
  static entity_position_rawst &position(size_t entity, size_t i) { return *at(entity).position.at(i); }
  // A creature with castes whose global numbers start at `first_caste`.
  static void add_creature(const std::string &token, std::vector<std::string> castes, int32_t first_caste)
  {
    auto *creature = new creature_rawst();
    creature->token = token;
    for (const std::string &name : castes) {
      auto *caste = new caste_rawst();
      caste->token = name;
      // Numbers run on from the first: three castes starting at 7 get 7, 8 and 9.
      caste->combined_id = first_caste++;
      creature->caste.push_back(caste);
    }
    world.raws.creatures.creatures.push_back(creature);
  }
};

TEST_F(EntityReader, FixtureThroughTheLoader)
{
  // The entity set is listed before the metal set, so a currency can name a metal that is not yet
  // loaded when the entity is read.
  EXPECT_TRUE(load_world_definitions({content_set("entities", "entities"), content_set("metal", "entities_metal")}));
  // Must stop here on a wrong count, since the checks below take both entities by index.
  ASSERT_EQ(world.raws.entity_definitions.size(), 2u);
  const entity_rawst &fresh = at(0);
  EXPECT_EQ(fresh.index, 0);
  EXPECT_TRUE(std::all_of(std::begin(fresh.SPHERENUM), std::end(fresh.SPHERENUM), [](int32_t v) { return v == 256; }));
  EXPECT_TRUE(std::all_of(std::begin(fresh.item_improvement_modifier), std::end(fresh.item_improvement_modifier),
                          [](int32_t v) { return v == 256; }));
  EXPECT_EQ(fresh.friendly_color_f, 7);
  EXPECT_EQ(fresh.friendly_color_b, 0);
  EXPECT_EQ(fresh.friendly_color_br, 1);
  EXPECT_EQ(fresh.default_site_type, 5);
  EXPECT_EQ(fresh.max_site_pop_number, 50);
  EXPECT_EQ(fresh.max_pop_number, 500);
  EXPECT_EQ(fresh.max_starting_civ_number, 3);
  EXPECT_EQ(fresh.source_hfid, -1);
  for (int32_t v = 0; v < ENTITY_VALUE_SLOTS; ++v) {
    // Both bounds start at -30000, far below the -50 to which the VALUE token is limited in a
    // later test, so an untouched value can be told apart.
    EXPECT_EQ(fresh.base_value_min[v], -30000);
    EXPECT_EQ(fresh.base_value_max[v], -30000);
  }

  const entity_rawst &e = at(1);
  EXPECT_EQ(e.banditry_perc, 100);
  const entity_position_rawst &p = *e.position.at(0);
  // Foreground and background are corrected differently: too high a foreground becomes 7, too high
  // a background becomes 0, which keeps the two distinct.
  EXPECT_EQ(p.screen_f, 7);
  EXPECT_EQ(p.screen_b, 0);
  EXPECT_EQ(p.screen_br, 0);
  // The cap stays one below 30001, the value that PRECEDENCE:NONE stores, so no number in the text
  // can be mistaken for none.
  EXPECT_EQ(p.precedence, 30000);
  // The metal comes from a content set read after the entity: the currency
  // array is sized when entities are finalised, so its entry is there.
  EXPECT_EQ(e.currencymat, (std::vector<int32_t>{0, 5}));
  // An entity without that currency still gets an array of the same length, filled with zeros.
  EXPECT_EQ(fresh.currencymat, (std::vector<int32_t>{0, 0}));
  EXPECT_TRUE(e.currency_tokens.empty());

  // Corrections made while parsing come first. The header belongs to finalisation and so appears
  // only before the unknown metal.
  EXPECT_EQ(log.lines(), (lines{
                             "E:P: has foreground color > 7, set to 7",
                             "E:P: has background color > 7, set to 0",
                             "E:P: has invalid brightness value (must be 0 or 1), set to 0",
                             "E:P: Precedence exceeding 30000 capped",
                             "*** Error(s) finalizing the entity E",
                             "Unrecognized Inorganic Token: NO_SUCH_METAL",
                         }));
}

TEST_F(EntityReader, EquipmentFlagsAndReferences)
{
  // ITEM_ARMOR_X has no rarity and is dropped without a log line, while weapons need none. Several
  // tokens are given twice to show which lists keep duplicates.
  read("[ENTITY:A][ARMOR:ITEM_ARMOR_X][ARMOR:ITEM_ARMOR_Y:VERY][HELM:ITEM_HELM_Z:RARE][WEAPON:W][WEAPON:W]"
       "[CIV_CONTROLLABLE][BEAST_HUNTER][SIEGER][HUNTER][HAS_LAND_HOLDER]"
       "[GEM_SHAPE:A][GEM_SHAPE:A][PERMITTED_REACTION:R][PERMITTED_REACTION:R][CREATURE:C][TRANSLATION:T]");
  const entity_rawst &a = at(0);
  EXPECT_EQ(a.item_tokens[ENTITY_ITEM_ARMOR], lines{"ITEM_ARMOR_Y"});
  // The unknown word VERY falls back to 0, the common rarity. RARE is stored as 2.
  EXPECT_EQ(a.rarities[ENTITY_RARITY_ARMOR], std::vector<uint8_t>{0});
  EXPECT_EQ(a.rarities[ENTITY_RARITY_HELM], std::vector<uint8_t>{2});
  EXPECT_EQ(a.item_tokens[ENTITY_ITEM_WEAPON], (lines{"W", "W"}));
  EXPECT_TRUE(a.flags.is_set(ENTITY_RAW_FLAG_SITE_CONTROLLABLE));
  // Set by BEAST_HUNTER. The flag's own name, HUNTER, is not a token and ends up in the log.
  EXPECT_TRUE(a.flags.is_set(ENTITY_RAW_FLAG_HUNTER));
  EXPECT_TRUE(a.flags.is_set(ENTITY_RAW_FLAG_SIEGER));
  // This flag cannot be given in the text. Finalisation sets it when a position has LAND_HOLDER.
  EXPECT_FALSE(a.flags.is_set(ENTITY_RAW_FLAG_HAS_LAND_HOLDER));
  // A repeated gem shape is dropped on reading, but repeated reactions stay until finalisation.
  EXPECT_EQ(a.gem_shape_string, lines{"A"});
  EXPECT_EQ(a.permitted_reaction, (lines{"R", "R"}));
  EXPECT_EQ(a.creature, lines{"C"});
  EXPECT_EQ(a.translation_token, "T");
  // A word that is no rarity is reported, and the armour kept as common.
  EXPECT_EQ(log.lines(), (lines{"Unrecognized Equipment Rarity Token: VERY", "A:Unrecognized Entity Token: HUNTER",
                                "A:Unrecognized Entity Token: HAS_LAND_HOLDER"}));
}

TEST_F(EntityReader, ClampsValuesLandAndSymbols)
{
  read("[ENTITY:A][BANDITRY:-3][PROGRESS_TRIGGER_TRADE:9][BIOME_SUPPORT:ANY_FOREST:20][START_BIOME:TAIGA]"
       "[EXCLUSIVE_START_BIOME:GLACIER][VARIABLE_VALUE:ALL:30:-10][VALUE:LAW:-80][VARIABLE_VALUE:LAW:5]"
       "[ETHIC:KILL_NEUTRAL:REQUIRED][SCHOLAR:BOGUS][SCHOLAR:DOCTOR][ACTIVE_SEASON:WINTER][LIKES_SITE:CAVE]"
       "[SELECT_SYMBOL:CIV:X][SELECT_SYMBOL:REMAINING:Y][SELECT_SYMBOL:WHATEVER:Z][CULL_SYMBOL:ALL:Q]"
       "[SPHERE_ALIGNMENT:WAR:30000][VARIABLE_POSITIONS:ALL][PERMITTED_JOB:CARPENTER][FRIENDLY_COLOR:1:2]");
  const entity_rawst &a = at(0);
  // Numbers out of range are pulled to the nearest limit without a log line: -3 becomes 0, and the
  // trade trigger 9 becomes 5.
  EXPECT_EQ(a.banditry_perc, 0);
  EXPECT_EQ(a.progress_trigger_trade, 5);
  // ANY_FOREST spreads over five biomes, and the 20 is cut to 10 in each. Slot 12, the taiga, is
  // not among them.
  for (int32_t forest : {13, 14, 15, 16, 17}) EXPECT_EQ(a.biome_support[forest], 10) << forest;
  EXPECT_EQ(a.biome_support[12], 0);
  // START_BIOME marks the biome in both arrays, which gives 2. The exclusive form marks only one
  // of them, so the sum is 1.
  EXPECT_EQ(a.start_biome[12] + a.settlement_biome[12], 2);
  EXPECT_EQ(a.start_biome[1] + a.settlement_biome[1], 1);
  // With 30 and -10 the minimum exceeds the maximum, and both end at 30. LAW, slot 0, also stays
  // at 30 because its later VARIABLE_VALUE has only one number and is ignored.
  for (int32_t v = 0; v < 33; ++v) {
    EXPECT_EQ(a.base_value_min[v], 30);
    EXPECT_EQ(a.base_value_max[v], 30);
  }
  // ALL covers the first 33 values, so the slot after them keeps its start value.
  EXPECT_EQ(a.base_value_min[33], -30000);
  // The -80 given for LAW is limited to -50.
  EXPECT_EQ(a.base_value[0], -50);
  EXPECT_EQ(a.base_ethic[1], 16);
  // Only DOCTOR adds its bit. BOGUS is ignored and not logged.
  EXPECT_EQ(a.base_scholar_flag, 128);
  EXPECT_EQ(a.active_season[3], 1);
  EXPECT_EQ(a.likes_site[2], 1);
  // CIV, kind 1, already had X when REMAINING came, so it gets no Y.
  EXPECT_EQ(a.select_symbol[1], lines{"X"});
  // The unknown kind WHATEVER is reported, but its symbol still goes to kind 0, after the Y from
  // REMAINING.
  EXPECT_EQ(a.select_symbol[0], (lines{"Y", "Z"}));
  EXPECT_EQ(a.select_symbol[2], lines{"Y"});
  EXPECT_EQ(a.select_symbol[18], lines{"Y"});
  for (int32_t kind = 0; kind < ENTITY_NAME_KIND_COUNT; ++kind) EXPECT_EQ(a.cull_symbol[kind], lines{"Q"});
  // The 30000 is capped at 25600.
  EXPECT_EQ(a.SPHERENUM[122], 25600);
  EXPECT_EQ(a.variable_position[42], 1);
  EXPECT_EQ(a.permitted_job[2], 1);
  EXPECT_EQ(a.friendly_color_br, 1);  // three numbers needed
  EXPECT_EQ(log.lines(), lines{"Unrecognized Symbol Kind Token: WHATEVER"});
}

TEST_F(EntityReader, RecognitionOrderAndGeneratedTokens)
{
  // Tokens of a block are known only once that block is open. NAME, ANIMAL_TOKEN and
  // TS_MAINTAIN_LENGTH are refused at the start and accepted after POSITION, ANIMAL and
  // TISSUE_STYLE.
  read("[ENTITY:A][NAME:x:y][SOURCE_HFID:12][ANIMAL_TOKEN:DOG][TS_MAINTAIN_LENGTH:1:2]"
       "[POSITION:KING][NAME:king:kings][ANIMAL][ANIMAL_TOKEN:DOG][ANIMAL_NEVER_PET][SITE][DIGGER:PICK]"
       "[ANIMAL][ANIMAL_CASTE_TOKEN:MALE][TISSUE_STYLE:HAIR][TS_PREFERRED_SHAPING:NEATLY_COMBED]"
       "[TS_PREFERRED_SHAPING:BRAIDED][TS_PREFERRED_SHAPING:BRAIDED][TS_MAINTAIN_LENGTH:NONE:50]"
       "[TISSUE_STYLE:BEARD][TS_PREFERRED_SHAPING:MOHAWK][TS_MAINTAIN_LENGTH:10]");
  const entity_rawst &a = at(0);
  EXPECT_EQ(a.source_hfid, -1);
  ASSERT_EQ(a.position.size(), 1u);
  EXPECT_EQ(a.position[0]->name[ENTITY_POSITION_NAME_PLURAL], "kings");
  EXPECT_TRUE(a.position[0]->flags.is_set(POSITION_RAW_SITE));  // a position token after an ANIMAL block
  // An entity token is still recognised while a position and an animal are open.
  EXPECT_EQ(a.item_tokens[ENTITY_ITEM_DIGGER], lines{"PICK"});
  // Each ANIMAL opens a new entry, and the tokens after it go to the latest one: NEVER_PET to the
  // first, MALE to the second.
  ASSERT_EQ(a.animals.size(), 2u);
  EXPECT_EQ(a.animals[0]->creature_token, "DOG");
  EXPECT_EQ(a.animals[0]->flags, uint32_t(ENTITY_ANIMAL_NEVER_PET));
  EXPECT_TRUE(a.animals[0]->caste_tokens.empty());
  EXPECT_EQ(a.animals[1]->caste_tokens, lines{"MALE"});
  ASSERT_EQ(a.tissue_styles.size(), 2u);
  // Shapings keep their order and their repeats: one NEATLY_COMBED, 0, and two BRAIDED, 1.
  EXPECT_EQ(a.tissue_styles[0]->preferred_shapings, (std::vector<int16_t>{0, 1, 1}));
  // NONE leaves this bound at -30000 while the other takes its 50.
  EXPECT_EQ(a.tissue_styles[0]->maintain_length_min, -30000);
  EXPECT_EQ(a.tissue_styles[0]->maintain_length_max, 50);
  EXPECT_TRUE(a.tissue_styles[1]->preferred_shapings.empty());
  // With one number instead of two the token changes nothing, so the length given as 10 is not
  // stored.
  EXPECT_EQ(a.tissue_styles[1]->maintain_length_max, -30000);
  EXPECT_EQ(log.take(), (lines{
                            "A:Unrecognized Entity Token: NAME",
                            "A:Unrecognized Entity Token: SOURCE_HFID",
                            "A:Unrecognized Entity Token: ANIMAL_TOKEN",
                            "A:Unrecognized Entity Token: TS_MAINTAIN_LENGTH",
                            "A:BEARD:Unrecognized Tissue Layer Shapings Token: MOHAWK",
                        }));

  // Makes G the first entity. Otherwise at(0) would still be A.
  reset_loaded_definitions();
  // The SOURCE_HFID refused above is accepted here because the text is read as generated.
  read("[ENTITY:G][GENERATED][SOURCE_HFID:12][SOURCE_ENID:3]", true);
  EXPECT_TRUE(at(0).flags.is_set(ENTITY_RAW_FLAG_GENERATED));
  EXPECT_EQ(at(0).source_hfid, 12);
  EXPECT_EQ(at(0).source_enid, 3);
}

TEST_F(EntityReader, PositionTokensAndCorrections)
{
  read("[ENTITY:E][POSITION:P][COLOR:-2:0:0][NUMBER:0][REQUIRED_BEDROOM:2000000][REQUIRED_BOXES:-1]"
       "[POSITION:Q][COLOR:3:3:0][NUMBER:20000][PRECEDENCE:-5][SQUAD:10:squad][LAND_HOLDER:2]"
       "[POSITION:R][COLOR:3:3:1][NUMBER:AS_NEEDED][PRECEDENCE:NONE][ALLOWED_CLASS:K][ALLOWED_CLASS:K]"
       "[GENDER:FEMALE][SUCCESSION:BY_HEIR][RESPONSIBILITY:LAW_MAKING][POSITION]");
  const entity_rawst &e = at(0);
  // The POSITION without a name at the end of the text opens no fourth entry.
  ASSERT_EQ(e.position.size(), 3u);
  EXPECT_EQ(position(0, 0).screen_f, 7);
  // NUMBER is limited to 1 through 10000 without a log line: 0 becomes 1, and 20000 becomes 10000
  // for Q. The bedroom and box corrections are logged.
  EXPECT_EQ(position(0, 0).number, 1);
  EXPECT_EQ(position(0, 0).req_bedroom, 1000000);
  EXPECT_EQ(position(0, 0).required_box, 0);
  // Q has 3 on 3 without brightness, which could not be read, so the background becomes 0. R has
  // the same colours with brightness and keeps them.
  EXPECT_EQ(position(0, 1).screen_b, 0);
  EXPECT_EQ(position(0, 1).number, 10000);
  EXPECT_EQ(position(0, 1).precedence, 0);
  // SQUAD has only two arguments here, so the 10 is not taken.
  EXPECT_EQ(position(0, 1).squad_number, 0);
  EXPECT_EQ(position(0, 2).screen_b, 3);
  // AS_NEEDED is stored as -1, outside the range a number can reach.
  EXPECT_EQ(position(0, 2).number, -1);
  // NONE lies just above the cap of 30000 for given numbers.
  EXPECT_EQ(position(0, 2).precedence, 30001);
  EXPECT_EQ(position(0, 2).allowed_class, lines{"K"});
  EXPECT_TRUE(position(0, 2).flags.is_set(POSITION_RAW_FEMALE) && position(0, 2).flags.is_set(POSITION_RAW_SUCCESSION_BY_HEIR));
  EXPECT_EQ(position(0, 2).responsibilities[0], 1);
  EXPECT_EQ(log.lines(), (lines{
                             "E:P: has negative foreground color, set to 7",
                             "E:P: REQUIRED_BEDROOM exceeds 1000000, capped",
                             "E:P: REQUIRED_BOXES negative, set to 0",
                             "E:Q: has equal foreground/background colors without brightness, background set to 0",
                             "E:Q: Negative precedence changed to zero",
                         }));
}

TEST_F(EntityReader, FinalisedPositionsResolveCastesAndNames)
{
  add_creature("X", {"FEMALE", "MALE", "CHILD"}, 7);
  read("[ENTITY:E][POSITION:GENERAL][NAME_MALE:lord:lords][POSITION:QUEEN][NAME_FEMALE:queen:queens]"
       "[NAME_MALE:king:kings][ALLOWED_CREATURE:X:ALL][ALLOWED_CREATURE:X:NOPE][REJECTED_CREATURE:Y:MALE]"
       "[COMMANDER:GENERAL:ALL][COMMANDER:NOBODY:ALL][REPLACED_BY:GENERAL][SUCCESSION:BY_POSITION:QUEEN]"
       "[LAND_HOLDER:1][POSITION:GENERAL][SPOUSE_FEMALE:consort:consorts]");
  entity_rawst &e = at(0);
  // Called directly because the read helper stops after parsing, when castes and positions are
  // still names.
  finalize_entity(e, 0);
  const entity_position_rawst &queen = position(0, 1);
  // ALL expands to each caste of X, which are 7, 8 and 9. NOPE adds nothing and is reported with
  // its creature.
  EXPECT_EQ(queen.allowed_castes, (std::vector<int32_t>{7, 8, 9}));
  EXPECT_TRUE(queen.allowed_creature_str.empty());
  // An unknown commander stays as -1 and is not logged, so the ids and the numbers beside them
  // keep the same length.
  EXPECT_EQ(queen.commander_id, (std::vector<int32_t>{2, -1}));  // the later GENERAL
  EXPECT_EQ(queen.commander_number, (std::vector<int16_t>{-1, -1}));
  EXPECT_EQ(queen.replaced_by_id, 2);
  EXPECT_EQ(queen.succession_id, std::vector<int32_t>{1});
  // QUEEN has no plain name, only one for each sex, and the male form is used. GENERAL likewise
  // takes lords.
  EXPECT_EQ(queen.name[ENTITY_POSITION_NAME_SINGULAR], "king");
  EXPECT_EQ(position(0, 0).name[ENTITY_POSITION_NAME_PLURAL], "lords");
  // Without a male spouse form the female one fills the plain name.
  EXPECT_EQ(position(0, 2).name[ENTITY_POSITION_NAME_SPOUSE_SINGULAR], "consort");
  // Comes from the LAND_HOLDER token of QUEEN.
  EXPECT_TRUE(e.flags.is_set(ENTITY_RAW_FLAG_HAS_LAND_HOLDER));
  EXPECT_EQ(e.index, 0);
  // For Y the creature itself is unknown, so only the creature is reported and not the caste MALE.
  EXPECT_EQ(log.lines(), (lines{
                             "*** Error(s) finalizing the entity E",
                             "Unrecognized entity position allowed caste token: X, NOPE",
                             "Unrecognized entity position rejected creature token: Y",
                         }));
}

}  // namespace
