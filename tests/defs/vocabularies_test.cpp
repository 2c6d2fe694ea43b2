// The start-up vocabularies: their sizes, the values at the telling places,
// the numbers without a token, and that they are built, and register, at
// start-up; and the value-to-word lists with their counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "defs/announcement_tokens.h"
#include "defs/attributes.h"
#include "defs/converters/announcement_names.h"
#include "defs/converters/instrument_converters.h"
#include "defs/converters/kinship_words.h"
#include "defs/converters/skill_words.h"
#include "defs/converters/status_alert_tokens.h"
#include "defs/creature_raw.h"
#include "defs/entity_vocab.h"
#include "defs/geology_vocab.h"
#include "defs/histfig_vocab.h"
#include "defs/improvement_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/interaction_vocab.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/labors.h"
#include "defs/material_vocab.h"
#include "defs/name_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/skills.h"
#include "defs/tissue_material_vocab.h"
#include "defs/tool_instrument_vocab.h"

namespace {

// What check() expects of one table. The rows are samples rather than the whole vocabulary; size
// and the walk over all entries cover the remainder.
struct vocabularyst {
  const char *name;
  // Number of entries, not the highest value plus one. The two differ in tables with gaps: the
  // inorganic flags have 24 entries, yet WAFERS is 25 because 23 and 24 are free.
  size_t size;
  std::vector<std::pair<const char *, int>> rows;  // token -> value and back
  std::vector<int> untokened;                      // values without a token
  std::vector<const char *> misses;                // tokens that are no row
};

// Compares one table with its expectations: size, sample rows in both directions, values and
// tokens that must miss, then a walk over every entry. T is deduced from the table alone, and the
// plain int values are cast to it, so an expected -1 would become 255 in a table of unsigned 8-bit
// values.
template <class T>
void check(const token_tablest<T> &table, const vocabularyst &v)
{
  // Every vocabulary goes through the same assertions, so the name in the trace is what tells
  // which table failed.
  SCOPED_TRACE(v.name);
  EXPECT_EQ(table.size(), v.size);
  for (const auto &[token, value] : v.rows) {
    // Compared as an optional, so a missing token is reported as a mismatch and nothing empty is
    // dereferenced.
    EXPECT_EQ(table.get_value(token), std::optional<T>(T(value))) << token;
    EXPECT_EQ(table.get_token(T(value)), std::optional<std::string>(token)) << value;
  }
  for (int value : v.untokened) EXPECT_FALSE(table.find_token(T(value))) << value;
  for (const char *miss : v.misses) EXPECT_FALSE(table.get_value(miss)) << '"' << miss << '"';
  // No synonyms in these vocabularies: every token leads back to itself.
  size_t visited = 0;
  // If two tokens shared a value, get_token could return only one of them and the other would fail
  // here. A new synonym in one of these tables therefore breaks this test even when the sample
  // rows still hold.
  table.for_each([&](const std::string &token, T value) {
    ++visited;
    EXPECT_EQ(table.get_token(value), token);
  });
  // The walk must visit as many entries as size() reports, so a table that counts an entry it does
  // not visit, or the reverse, fails.
  EXPECT_EQ(visited, v.size);
}

// Pins the numbering of each vocabulary. A typical call gives the first and last rows, some
// between them, and the first value past the end. Inserting a row in the middle shifts the later
// ones and fails on the last sample as well as on the size; when a vocabulary grows, its size,
// last row and first free value have to change together.
TEST(Vocabularies, SizesValuesAndGaps)
{
  check(position_name_table, {"position names", 15,
        {{"NAME_SINGULAR", 0}, {"NAME_FEMALE_SINGULAR", 2}, {"NAME_MALE_PLURAL", 5}, {"SQUAD_SINGULAR", 12},
         {"LAND_NAME", 14}},
        {15, -1}, {"NAME", "SQUAD"}});
  check(ethic_action_tokens, {"ethic actions", 22,
        {{"KILL_ENTITY_MEMBER", 0}, {"SLAVERY", 16}, {"EAT_SAPIENT_OTHER", 17}, {"MAKE_TROPHY_ANIMAL", 21}}, {22},
        {"REQUIRED"}});
  // REQUIRED is a response and SLAVERY an action; each is listed as a miss in the other's table,
  // so the two ethic vocabularies cannot be swapped or merged unnoticed.
  check(ethic_response_tokens, {"ethic responses", 17,
        {{"NOT_APPLICABLE", 0}, {"UNTHINKABLE", 15}, {"REQUIRED", 16}}, {17}, {"required", "SLAVERY"}});
  check(position_responsibility_tokens, {"position responsibilities", 43,
        {{"LAW_MAKING", 0}, {"JUDGE", 36}, {"DELIVER_MESSAGES", 42}}, {43}, {"judge"}});
  check(tissue_shape_tokens, {"tissue shapes", 5, {{"LAYER", 0}, {"CUSTOM", 4}}, {5, -1}, {}});
  check(material_state_tokens, {"material states", 6, {{"SOLID", 0}, {"GAS", 2}, {"SOLID_PRESSED", 5}}, {6},
        {"POWDER", "ALL"}});
  // Numbering starts at 1 here, so the four types run from 1 to 4 and 0 is the value without a
  // token.
  check(inclusion_type_tokens, {"inclusion types", 4, {{"VEIN", 1}, {"CLUSTER_ONE", 4}}, {0}, {"vein"}});
  check(layer_type_tokens, {"layer types", 8, {{"SOIL", 0}, {"ALLUVIAL", 7}}, {8}, {"ALL_STONE", "IGNEOUS_ALL"}});
  check(region_type_tokens, {"region types", 10, {{"SWAMP", 0}, {"MOUNTAINS", 3}, {"HILLS", 9}}, {10}, {}});
  check(profession_tokens, {"professions", 135,
        {{"MINER", 0}, {"STONECUTTER", 6}, {"ENGRAVER", 8}, {"STANDARD", 102}, {"MESSENGER", 134}}, {-1, 135},
        {"NONE", "miner", "MINER "}});
  check(skill_table, {"skills", 147,
        {{"MINING", 0}, {"APPRAISAL", 73}, {"WRESTLING", 99}, {"MILITARY_TACTICS", 106}, {"GELD", 115},
         {"CARVE_STONE", 136}, {"MODSKILL10", 146}},
        {-1, 147, 148}, {}});
  check(item_type_tokens, {"item types", 93,
        {{"BAR", 0}, {"BALLISTAPARTS", 64}, {"SIEGEAMMO", 65}, {"BRANCH", 91}, {"BOLT_THROWER_PARTS", 92}},
        {-1, 93}, {"STONE", "NONE"}});
  check(mental_attribute_tokens, {"mental attributes", 13, {{"ANALYTICAL_ABILITY", 0}, {"MEMORY", 6}}, {13},
        {"STRENGTH"}});
  // STRENGTH and MEMORY are each a row in one attribute table and a miss in the other, which keeps
  // the two lists apart.
  check(physical_attribute_tokens, {"physical attributes", 6, {{"STRENGTH", 0}, {"DISEASE_RESISTANCE", 5}}, {6},
        {"MEMORY"}});
  check(word_form_tokens, {"word forms", 9, {{"NOUN_SING", 0}, {"VERB_CONTINUE", 8}}, {9, -1}, {}});
  check(name_type_tokens, {"name types", 55,
        {{"UNIT", 0}, {"KEEPSTEAD", 4}, {"TRUE_NAME", 40}, {"BUILDING_HOSPITAL", 54}}, {55, -1}, {}});
  check(world_construction_table, {"world constructions", 4, {{"ROAD", 0}, {"WALL", 3}}, {4}, {}});
  check(position_flag_table, {"position flags", 32,
        {{"ATTACK_IS_TREASON", 0}, {"USE_COLOR", 20}, {"HAS_MET_MARKET_REQ", 31}}, {32, -1}, {"use_color"}});
  check(whereabouts_state_table, {"whereabouts states", 6,
        {{"WANDERING", 0}, {"IN_ARMY_CAMPING_AT_CZ_ALTERATION", 4}, {"VISITING", 5}}, {6, -1}, {}});
  check(map_rejection_table, {"map rejections", 53, {{"NO_PEAK", 0}, {"RIVER", 30}, {"BAD_FARMER", 52}}, {53},
        {}});
  check(tissue_flag_table, {"tissue flags", 22, {{"THICKENS_ON_STRENGTH", 0}, {"LEAKS", 17}, {"SPLINTABLE", 21}},
        {22, -1}, {"leaks", "TISSUE_LEAKS"}});
  check(stress_kind_table, {"stress kinds", 6, {{"BENDING", 0}, {"COMPRESSIVE", 5}}, {6}, {}});
  check(meat_category_table, {"meat categories", 12, {{"STANDARD", 0}, {"BRAIN", 10}, {"GIZZARD", 11}}, {12, -1},
        {}});
  check(temp_diet_info_table, {"temp diet info", 8, {{"BLOOD", 0}, {"FILTH", 7}}, {8, -1}, {}});
  check(facet_table, {"facets", 50,
        {{"LOVE_PROPENSITY", 0}, {"PERSEVERANCE", 12}, {"BRAVERY", 18}, {"ART_INCLINED", 49}}, {50, -1},
        {"KNOWLEDGE", "art_inclined"}});
  check(goal_table, {"goals", 15, {{"STAY_ALIVE", 0}, {"BATHE_WORLD_IN_CHAOS", 14}}, {15, -1}, {}});
  check(habit_table, {"habits", 10, {{"GRIND_BONE_MEAL", 0}, {"GIANT_NEST", 9}}, {10, -1}, {}});
  check(mood_type_table, {"mood types", 10, {{"FEY", 0}, {"MELANCHOLY", 5}, {"BERSERK", 7}, {"CATATONIC", 9}},
        {10, -1}, {}});
  check(tool_use_table, {"tool uses", 26, {{"LIQUID_COOKING", 0}, {"GAMES_OF_CHANCE", 25}}, {26, -1}, {}});
  check(sound_production_table, {"sound productions", 21, {{"PLUCKED_BY_BP", 0}, {"AIR_AGAINST_FIPPLE", 20}},
        {21}, {}});
  check(pitch_choice_table, {"pitch choices", 12, {{"MEMBRANE_POSITION", 0}, {"FOOT_PEDALS", 11}}, {12}, {}});
  check(tuning_method_table, {"tuning methods", 5, {{"PEGS", 0}, {"CROOKS", 2}, {"LEVERS", 4}}, {5}, {}});
  check(timbre_table, {"timbres", 63, {{"CLEAR", 0}, {"SPARKLING", 62}}, {63}, {}});
  check(material_flag_tokens, {"material flags", 88,
        {{"BONE", 0}, {"IS_METAL", 47}, {"IS_STONE", 60}, {"HOOF", 80}, {"UNUSED_11_04", 83}, {"UNUSED_11_08", 87}},
        {88}, {"is_metal"}});
  check(world_field_tokens, {"world fields", 15, {{"ELEVATION", 0}, {"SALINITY", 14}}, {15, 23}, {}});
  // MOUNTAINS is a region type; the biome is MOUNTAIN, in the singular, so the region's word must
  // miss here.
  check(biome_type_tokens, {"biomes", 51,
        {{"MOUNTAIN", 0}, {"OCEAN_ARCTIC", 29}, {"SUBTERRANEAN_LAVA", 50}}, {51}, {"MOUNTAINS"}});
  // The number in an UNUSED_ token is one more than its value: UNUSED_78 is 77 and UNUSED_112 is
  // 111, the last of 112 flags. UNUSED_77 would be value 76, which SIEGE_SKILLED_MINERS holds, and
  // UNUSED_113 would be 112, past the end, so neither is a token.
  check(entity_raw_flag_tokens, {"entity flags", 112,
        {{"SITE_CONTROLLABLE", 0}, {"HUNTER", 54}, {"SIEGE_SKILLED_MINERS", 76}, {"UNUSED_78", 77},
        {"UNUSED_100", 99}, {"UNUSED_112", 111}},
        {112}, {"UNUSED_77", "UNUSED_113", "BEAST_HUNTER", "CIV_CONTROLLABLE"}});
  // Values 0 to 22 and then 25 make the 24 entries. The miss with a leading blank shows that
  // lookup does not trim its input.
  check(inorganic_flag_tokens, {"inorganic flags", 24,
        {{"LAVA", 0}, {"SMELTABLE", 9}, {"MYTHICAL_SUBSTANCE", 22}, {"WAFERS", 25}}, {23, 24}, {"soil", " SOIL"}});
  check(name_word_slot_tokens, {"name word slots", 7, {{"FRONT_COMPOUND", 0}, {"THE", 5}, {"OF", 6}}, {7}, {}});
  check(value_type_table, {"values", 33,
        {{"LAW", 0}, {"STOICISM", 14}, {"KNOWLEDGE", 32}, {"INTROSPECTION", 15}, {"PERSEVERANCE", 26}}, {33},
        {}});
  // Has gaps: 6, 7 and 9 are free although KEEPSTEAD is 8 and MONUMENT is 10, so eight entries
  // reach beyond value 7.
  check(site_type_table, {"site types", 8, {{"CAVE_DETAILED", 3}, {"KEEPSTEAD", 8}, {"MONUMENT", 10}},
        {6, 7, 9, 11}, {}});
  // Only the readers know GLAZED, SPECIFIC and COLORATION.
  check(improvement_type_tokens, {"improvement types", 14, {{"ART_IMAGE", 0}, {"COVERED", 1}, {"IMAGE_SET", 13}},
        {14, -1}, {"GLAZED", "SPECIFIC", "COLORATION"}});
  check(specific_improvement_tokens, {"specific improvements", 4, {{"HANDLE", 0}, {"TRACTION_BENCH_CHAIN", 3}},
        {4, -1}, {}});
  check(interaction_effect_type_tokens, {"interaction effects", 13,
        {{"ANIMATE", 0}, {"ADD_SYNDROME", 1}, {"CHANGE_ITEM_QUALITY", 12}}, {-1, 13}, {}});
  check(histfig_flag_tokens, {"figure flags", 16, {{"ART_REVEALED", 0}, {"GHOST", 7}, {"DO_NOT_CULL", 15}}, {16},
        {"ghost"}});
  check(hf_body_state_tokens, {"body states", 7, {{"ACTIVE", 0}, {"ENTOMBED_AT_SITE", 5}, {"UNBURIED_AT_SITE", 6}},
        {7, 255}, {}});
  check(mannerism_type_tokens, {"mannerism types", 65,
        {{"TALKS_WHISPERS", 0}, {"CONVERSATION_DISTRACTED_EASILY", 12}, {"FINGERS_SNAPS", 27},
        {"LAUGHS_VERY_DISTINCTLY", 36}, {"WALK_ALWAYS_HURRIES", 42}, {"STRETCHES", 63}, {"LEG_BOUNCES", 64}},
        {65, -1}, {}});
  check(mannerism_situation_tokens, {"mannerism situations", 15,
        {{"WHEN_ANGRY", 0}, {"BEFORE_SPEAKING", 8}, {"AFTER_STANDING", 14}}, {15, -1}, {}});
  check(need_type_tokens, {"needs", 30, {{"BE_WITH_PEOPLE", 0}, {"UPHOLD_TRADITION", 10}, {"ADMIRE_ART", 29}},
        {30, -1}, {}});
  check(itemdef_trapcomp_flag_tokens, {"trap component flags", 5, {{"IS_SCREW", 0}, {"HAS_EDGE", 4}}, {5}, {}});
  check(itemdef_tool_flag_tokens, {"tool flags", 22,
        {{"HARD_MAT", 0}, {"HAS_EDGE", 2}, {"BONE_MAT", 16}, {"SHEET_MAT", 19}, {"USES_FACE_IMAGE_SET", 21}}, {22},
        {}});
  check(itemdef_instrument_flag_tokens, {"instrument flags", 9,
        {{"INDEFINITE_PITCH", 0}, {"METAL_MAT", 2}, {"BONE_MAT", 8}}, {9}, {}});
  check(armor_property_flag_tokens, {"armour properties", 11,
        {{"MAT_SOFT", 0}, {"MAT_LEATHER", 5}, {"STRUCTURAL_ELASTICITY_CHAIN_ALL", 10}}, {11}, {"SOFT"}});
  check(armor_layer_tokens, {"armour layers", 4, {{"UNDER", 0}, {"COVER", 3}}, {4, -1}, {}});
  // Five tables with the same single row share one expectation. The list holds pointers because an
  // initializer list cannot hold references, and listing the tables by value would copy them.
  for (const token_table32 *t : {&itemdef_armor_flag_tokens, &itemdef_gloves_flag_tokens, &itemdef_shoes_flag_tokens,
                                 &itemdef_helm_flag_tokens, &itemdef_pants_flag_tokens})
    check(*t, {"armour kind flags", 1, {{"METAL_ARMOR_LEVELS", 0}}, {1}, {}});
  check(itemdef_ammo_flag_tokens, {"ammunition flags", 1, {{"HAS_EDGE", 0}}, {1}, {}});
  check(unit_status_tokens, {"unit statuses", 41,
        {{"MIGRANT", 0}, {"SLEEPING", 8}, {"BERSERK", 19}, {"MARTIAL_TRANCE", 21}, {"CLIMBING", 40}}, {41, -1},
        {"ERA_CHANGE", "sleeping"}});
  // Shares words with the unit statuses above but numbers them differently: MIGRANT is 3 here and
  // 0 there, BERSERK 14 against 19, MARTIAL_TRANCE 15 against 21. A value from one table must not
  // be looked up in the other. ERA_CHANGE exists only here and SLEEPING only there, and each is a
  // miss in the opposite table.
  check(announcement_alert_tokens, {"announcement alerts", 37,
        {{"GENERAL", 0}, {"ERA_CHANGE", 1}, {"MIGRANT", 3}, {"BERSERK", 14}, {"MARTIAL_TRANCE", 15}, {"HUNTING", 36}},
        {37, -1}, {"SLEEPING"}});
  // The sparsest list: 129 entries spread over values up to 168, so free numbers such as 15, 18
  // and 164 lie between used ones. Code that walks the emotions by number has to expect missing
  // tokens.
  check(emotion_type_tokens, {"emotions", 129,
        {{"ACCEPTANCE", 0}, {"ADORATION", 1}, {"ANXIETY", 16}, {"FEAR", 64}, {"ZEAL", 163}, {"RESTLESS", 167},
         {"ADMIRATION", 168}},
        {15, 18, 164, 169, -1}, {"RESTLESSNESS"}});
}

// The value-to-word vocabularies: how many values have a word of their own
// (the others give the fallback), and a few named values.
struct word_listst {
  const char *name;
  int32_t words;  // values in -50 .. 499 whose word is not the fallback; -1 not counted
  // A value whose proper word equals the fallback is not counted. Skill ratings show it: 0 to 14
  // make the 15 counted words, while 15 is Legendary, the same word that -1 and other outsiders
  // get.
  std::string fallback;
  // Wraps converters with different parameters in one shape, from value to returned string, so
  // that a single loop can test them all.
  std::function<std::string(int32_t)> word;
  std::vector<std::pair<int32_t, const char *>> samples;
};

TEST(Vocabularies, WordListsCountsAndNamedValues)
{
  // Builds a converter for one choice of article and plural. The inner lambda captures both by
  // value because it outlives this call; captured by reference they would dangle once it is stored
  // in the list.
  auto kinship = [](bool article, bool plural) {
    return [=](int32_t v) {
      std::string out;
      get_kinship_word(int16_t(v), out, article, plural);
      return out;
    };
  };
  // Here the value tested is the number of children, not an enum; a new handler and the fixed
  // other arguments leave the count as the only thing that varies.
  auto births = [](int32_t count) {
    std::string out;
    creature_handlerst handler;
    handler.get_birth_text(out, -1, -1, count, true);
    return out;
  };
  // The fallback follows the same options as the words, so each kinship variant states its own,
  // down to "a no relationship". Skill names and skill captions differ at the end of the range:
  // value 137 has an empty name but the caption "Skill 1", which accounts for 147 captions against
  // 137 names.
  const std::vector<word_listst> lists = {
      {"kinship", 72, "no relationship", kinship(false, false),
       {{0, "mother"}, {13, "eighth eldest son"}, {42, "child"}, {71, "half-sibling"}}},
      {"kinship plurals", 72, "no relationships", kinship(false, true),
       {{4, "wives"}, {0, "mothers"}, {42, "children"}, {64, "grandchildren"}, {66, "older half-sisters"}}},
      {"kinship with article", 72, "a no relationship", kinship(true, false),
       {{13, "an eighth eldest son"}, {0, "a mother"}, {54, "an older sibling"}, {58, "a cousin"}}},
      {"reputations", 31, "NONE",
       [](int32_t v) {
         std::string out;
         get_reputation_word(v, out);
         return out;
       },
       {{0, "hero"}, {4, "trade partner"}, {24, "protector of weak"}, {30, "preacher"}}},
      {"skill ratings", 15, "Legendary",
       [](int32_t v) {
         std::string out;
         get_skill_rating_name(out, v);
         return out;
       },
       {{0, "Dabbling"}, {14, "Grand Master"}, {15, "Legendary"}, {-1, "Legendary"}}},
      {"skill names", 137, "",
       [](int32_t v) {
         std::string out;
         get_skill_name(out, v);
         return out;
       },
       {{0, "Mining"}, {62, "Crutch-walking"}, {104, "Misc. Object"}, {136, "Stone Carving"}, {137, ""}}},
      {"skill captions", 147, "",
       [](int32_t v) {
         std::string out;
         get_profession_caption(out, v, -1, -1);
         return out;
       },
       {{0, "Miner"}, {55, "Druid"}, {85, "Concentration"}, {137, "Skill 1"}, {146, "Skill 10"}}},
      {"announcement types", -1, "None",
       [](int32_t v) {
         std::string out;
         get_announcement_type_name(int16_t(v), out);
         return out;
       },
       {{0, "Reached peak"}, {354, "None"}}},
      {"timbre words", 63, "",
       [](int32_t v) {
         std::string out;
         get_timbre_word(v, out);
         return out;
       },
       {{0, "clear"}, {37, "rough"}, {62, "sparkling"}, {63, ""}}},
      {"birth words", 15, "many babies", births,
       {{1, "a child"}, {2, "twins"}, {3, "triplets"}, {14, "quattuordecaplets"}, {15, "quindecaplets"}}},
  };
  for (const word_listst &list : lists) {
    SCOPED_TRACE(list.name);
    int32_t own = 0;
    // Tries 550 values, adding 1 for each answer that is not the fallback. Starting below zero and
    // ending well past the lists catches a converter that gives a word to a value outside its
    // range, since the total would then be too high.
    for (int32_t v = -50; v < 500; ++v) own += list.word(v) != list.fallback;
    // Announcement types give -1 and so are tested by their samples alone.
    if (list.words != -1) {
      EXPECT_EQ(own, list.words);
    }
    for (const auto &[value, word] : list.samples) EXPECT_EQ(list.word(value), word) << value;
  }
}

// A tool's default improvement stores its material word as a tool flag, so
// every material word it may hold has a token there.
TEST(Vocabularies, EveryDefaultImprovementMaterialWordIsAToolFlag)
{
  // Only the presence of each word matters here, not its number. A material word newly allowed for
  // default improvements needs a tool flag and a place in this list.
  for (const char *word : {"HARD_MAT", "METAL_MAT", "METAL_WEAPON_MAT", "SOFT_MAT", "WOOD_MAT", "LEATHER_MAT",
                           "SILK_MAT", "THREAD_PLANT_MAT", "GLASS_MAT", "CERAMIC_MAT", "STONE_MAT", "SHELL_MAT",
                           "BONE_MAT", "SHEET_MAT"})
    EXPECT_TRUE(itemdef_tool_flag_tokens.get_value(word)) << word;
}

// Counts the rows of labors.def at compile time. Both row macros expand to +1, so including the
// list turns the initialiser into 0 +1 +1 and so on, ended by the semicolon after the #undef
// lines. A new kind of row macro in the list would need a definition here as well.
constexpr int LABOR_LIST_ROWS = 0
#define LABOR(token, value) +1
#define LABOR_AGAIN(token, value) +1
#include "defs/labors.def"
#undef LABOR_AGAIN
#undef LABOR
    ;

// The list has 85 rows but the table keeps 82: POTTERY, GLAZING and WAX_WORKING each appear again,
// and a repeated row must neither add an entry nor change the value of the first.
TEST(Vocabularies, LaborTableKeepsTheFirstOfRepeatedRows)
{
  EXPECT_EQ(LABOR_LIST_ROWS, 85);
  EXPECT_EQ(labor_tokens.size(), 82u);
  // A multiset, because a plain set would merge repeated tokens and hide the very duplicates this
  // test looks for.
  std::multiset<std::string> seen;
  labor_tokens.for_each([&](const std::string &token, int32_t value) {
    seen.insert(token);
    EXPECT_EQ(labor_tokens.get_token(value), token);
  });
  EXPECT_EQ(seen.size(), 82u);
  for (const char *repeated : {"POTTERY", "GLAZING", "WAX_WORKING"}) EXPECT_EQ(seen.count(repeated), 1u);
  EXPECT_EQ(labor_tokens.get_value("POTTERY"), 68);
  EXPECT_EQ(labor_tokens.get_value("WAX_WORKING"), 72);
  // 76 is a gap inside the used numbers, with 75 and 77 on either side taken; the other values
  // must have no token either.
  for (int32_t untokened : {76, 83, 93, -1, 94}) EXPECT_FALSE(labor_tokens.get_token(untokened)) << untokened;
  EXPECT_EQ(labor_tokens.get_token(75), "PULL_LEVER");
  EXPECT_EQ(labor_tokens.get_token(77), "HAUL_WATER");
  EXPECT_EQ(labor_tokens.get_token(82), "BOOKBINDING");
}

// Every dense vocabulary maps each number of its range to a token.
TEST(Vocabularies, DenseRangesHaveNoHoles)
{
  // Each limit is the table's size, so finding a token at every number below it proves that the
  // range is unbroken. Tables with gaps, such as the emotions or inorganic flags, must not be
  // added here. When one of these vocabularies grows, raise its limit or the new numbers go
  // untested.
  for (int16_t v = 0; v < 135; ++v) EXPECT_TRUE(profession_tokens.find_token(v)) << v;
  for (int16_t v = 0; v < 147; ++v) EXPECT_TRUE(skill_table.find_token(v)) << v;
  for (int16_t v = 0; v < 93; ++v) EXPECT_TRUE(item_type_tokens.find_token(v)) << v;
  for (int32_t v = 0; v < 88; ++v) EXPECT_TRUE(material_flag_tokens.find_token(v)) << v;
  for (int32_t v = 0; v < 112; ++v) EXPECT_TRUE(entity_raw_flag_tokens.find_token(v)) << v;
  for (int32_t v = 0; v < 51; ++v) EXPECT_TRUE(biome_type_tokens.find_token(v)) << v;
}

// Follows tables in and out of the registry. It collects the addresses of the registered tables,
// looks for a few known ones among them, then creates a short-lived table and expects the count to
// rise by one and fall back afterwards.
TEST(Vocabularies, AreRegisteredAndRebuildTheirRows)
{
  std::set<const token_table_basest *> live;
  for_each_token_table([&](const token_table_basest &t) { live.insert(&t); });
  for (const token_table_basest *t : std::initializer_list<const token_table_basest *>{
           &labor_tokens, &item_type_tokens, &biome_type_tokens, &entity_raw_flag_tokens, &value_type_table})
    EXPECT_TRUE(live.count(t));
  // The rebuilt copy reports 82 rows, the number the table keeps, not the 85 rows of the list it
  // comes from.
  EXPECT_EQ(labor_tokens.rebuild_copy(), 82u);

  {
    // The inner braces end this table's life before the second count. Construction alone must
    // register it, and destruction must take it out again, or the registry would keep a pointer to
    // a dead object.
    const token_table8 local = {{"ONLY", 4}};
    size_t with_local = 0;
    for_each_token_table([&](const token_table_basest &) { ++with_local; });
    EXPECT_EQ(with_local, live.size() + 1);
  }
  size_t after = 0;
  for_each_token_table([&](const token_table_basest &) { ++after; });
  // live is a set of addresses while after counts visits, so equal numbers also show that no table
  // is visited twice.
  EXPECT_EQ(after, live.size());
}

// Every table of the program is built before main, and each can be built
// again from its rows. What that costs the start-up is measured by
// bench/token_tables.cpp, not here: a test that times itself fails on a
// busy machine.
TEST(Vocabularies, EveryTableRebuildsFromItsRows)
{
  size_t rows = 0, tables = 0;
  for_each_token_table([&](const token_table_basest &t) {
    rows += t.rebuild_copy();
    ++tables;
  });
  // Lower bounds rather than exact totals, so tables and rows can be added without touching this
  // test, while an empty or nearly empty registry, for which the loop above would do next to
  // nothing, still fails.
  EXPECT_GT(tables, 10u);
  EXPECT_GT(rows, 1000u);
}

}  // namespace
