/*
 * Copies a creature, its castes and its tissues into nested Lua tables. The work rests on one
 * stack rule: the table being filled is on top, a child is pushed above it, and lua_setfield pops
 * the child into the parent, so each step leaves the stack as it found it. The creature's table
 * builds its caste tables at once through push_lua_caste_raw, while materials and tissues become
 * views that build an entry when a script reads it. Lists paired by index are joined here, and
 * enumerated values are mostly turned into their tokens.
 */
#include "defs/scripting/creature_raw_lua.h"

#include <lua.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "defs/attributes.h"
#include "defs/converters/profession_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"
#include "defs/spheres.h"
#include "defs/tissue_material_vocab.h"

namespace {

// Needs the parent table on the stack top. Once the array is pushed the parent sits at -2, and
// lua_setfield pops the array again.
void set_strings(lua_State *state, const char *key, const std::vector<std::string> &strings)
{
  push_lua_string_array(state, strings);
  lua_setfield(state, -2, key);
}

// Leaves the new array on the stack top for the caller to attach. Callers with a fixed C array use
// this directly and pass the count themselves, since a pointer carries no length; a count of 0
// gives an empty table.
template <class V>
void push_integers(lua_State *state, const V *values, size_t count)
{
  lua_createtable(state, int(count), 0);
  for (size_t i = 0; i < count; ++i) {
    lua_pushinteger(state, lua_Integer(values[i]));
    // Lua arrays start at 1, so values[0] goes to key 1. The call pops the number, which brings
    // the table back to the top for the next round.
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
}

// The vector form of push_integers: it also attaches the array to the parent table, which must be
// on the stack top.
template <class V>
void set_integers(lua_State *state, const char *key, const std::vector<V> &values)
{
  push_integers(state, values.data(), values.size());
  lua_setfield(state, -2, key);
}

// unit_name: for each profession, {singular, plural}.
void set_unit_names(lua_State *state, const std::string *singular, const std::string *plural)
{
  // Both name arrays are read at each index below PROFESSION_COUNT, so they must hold at least
  // that many strings.
  lua_createtable(state, 0, PROFESSION_COUNT);
  std::string token;
  for (int16_t profession = 0; profession < PROFESSION_COUNT; ++profession) {
    // One buffer serves the whole loop, because lua_setfield copies the key into the Lua state
    // before the next token is written.
    get_profession_token(profession, token);
    lua_createtable(state, 0, 2);
    set_lua_field(state, "singular", singular[profession]);
    set_lua_field(state, "plural", plural[profession]);
    lua_setfield(state, -2, token.c_str());
  }
  lua_setfield(state, -2, "unit_name");
}

// Shared by skills and attributes, so both show their rates under the same four keys. The table is
// left on the stack top because the two callers attach it under different keys.
void push_rates(lua_State *state, int32_t ip_rate, int32_t last_used, int32_t rust, int32_t demote)
{
  lua_createtable(state, 0, 4);
  set_lua_field(state, "ip_rate", int64_t(ip_rate));
  set_lua_field(state, "last_used", int64_t(last_used));
  set_lua_field(state, "rust", int64_t(rust));
  set_lua_field(state, "demote", int64_t(demote));
}

// The arrays arrive as bare pointers, so nothing checks `count`: range, rates and cap_perc must
// each have that many rows, and row n of each must belong to value n of the token table.
void set_attributes(lua_State *state, const char *key, const token_table16 &table, int32_t count,
                    const int32_t (*range)[7], const int32_t (*rates)[4], const int32_t *cap_perc)
{
  lua_createtable(state, 0, count);
  for (int16_t attribute = 0; attribute < count; ++attribute) {
    lua_createtable(state, 0, 3);
    push_integers(state, range[attribute], 7);
    lua_setfield(state, -2, "range");
    // The columns of a rates row are ip_rate, last_used, rust and demote, in that order; swapping
    // two would compile and only mislabel the numbers.
    push_rates(state, rates[attribute][0], rates[attribute][1], rates[attribute][2], rates[attribute][3]);
    lua_setfield(state, -2, "rates");
    set_lua_field(state, "cap_perc", int64_t(cap_perc[attribute]));
    // The finished attribute table, holding range, rates and cap_perc, is popped into the outer
    // table under the attribute's token.
    lua_setfield(state, -2, lua_token_or_none(table, attribute));
  }
  lua_setfield(state, -2, key);
}

// Gives the member function the shape that token_list_kind takes as its template argument: a plain
// function of a record and a state.
void push_material(const materialst &material, lua_State *state) { material.push_lua_table(state); }

// A vocabulary's token for a value, "NONE" for one it does not list.
std::string token_or_none(const token_table16 &table, int16_t value)
{
  // A value outside the vocabulary yields a null pointer, which must be tested before the string
  // is copied out.
  const std::string *token = table.find_token(value);
  return token ? *token : "NONE";
}

}  // namespace

void push_lua_tissue(const tissuest &tissue, lua_State *state)
{
  // The sizes given to lua_createtable only reserve room. A field added later still works without
  // raising the number; the table then grows by itself.
  lua_createtable(state, 0, 19);
  set_lua_field(state, "token", tissue.token);
  set_lua_flag_table(state, "flags", tissue_flag_table, tissue.flags);
  // The three material token parts become a plain array with keys 1 to 3, so mat_token[0] in C++
  // is mat_token[1] in a script.
  lua_createtable(state, 3, 0);
  for (int i = 0; i < 3; ++i) {
    lua_pushstring(state, tissue.mat_token[i].c_str());
    lua_rawseti(state, -2, i + 1);
  }
  lua_setfield(state, -2, "mat_token");
  set_lua_field(state, "relative_thickness", int64_t(tissue.relative_thickness));
  set_lua_field(state, "healing_rate", int64_t(tissue.healing_rate));
  set_lua_field(state, "vascular", int64_t(tissue.vascular));
  set_lua_field(state, "pain_receptors", int64_t(tissue.pain_receptors));
  // Shape, like mat_state below, goes out as a word instead of its number, so scripts do not
  // depend on the numeric values; an unlisted value reads "NONE".
  set_lua_field(state, "shape", token_or_none(tissue_shape_tokens, tissue.shape));
  set_lua_field(state, "custom_shape", int64_t(tissue.custom_shape));
  set_lua_field(state, "insulation", int64_t(tissue.insulation));
  set_lua_field(state, "subordinate_tissue", tissue.subordinate_tissue);
  set_lua_field(state, "mat_state", token_or_none(material_state_tokens, tissue.mat_state));
  set_lua_field(state, "heat_p", int64_t(tissue.heat_p));
  set_lua_field(state, "cold_p", int64_t(tissue.cold_p));
  set_lua_field(state, "ignite_p", int64_t(tissue.ignite_p));
  set_lua_field(state, "melt_p", int64_t(tissue.melt_p));
  set_lua_field(state, "boil_p", int64_t(tissue.boil_p));
  set_lua_field(state, "spec_heat", int64_t(tissue.spec_heat));
}

// Builds the whole caste eagerly, nested tables included, so every call costs the full copy.
// Changes a script makes to the result stay in that copy and do not reach the caste.
void push_lua_caste_raw(const caste_rawst &caste, lua_State *state)
{
  lua_createtable(state, 0, 110);
  set_lua_field(state, "token", caste.token);
  set_lua_field(state, "name", caste.caste_name);
  set_lua_field(state, "name_plural", caste.caste_name_plural);
  set_lua_field(state, "adj", caste.caste_name_adj);
  set_lua_field(state, "vermin_bite", caste.vermin_bite);
  set_lua_field(state, "gnaw", caste.gnaw);
  set_lua_field(state, "baby", caste.baby);
  set_lua_field(state, "baby_plural", caste.baby_plural);
  set_lua_field(state, "child", caste.child);
  set_lua_field(state, "child_plural", caste.child_plural);
  set_lua_field(state, "itemcorpse_mat_1", caste.itemcorpse_mat_1);
  set_lua_field(state, "itemcorpse_mat_2", caste.itemcorpse_mat_2);
  set_lua_field(state, "itemcorpse_mat_3", caste.itemcorpse_mat_3);
  set_lua_field(state, "remains", caste.remains);
  set_lua_field(state, "remains_plural", caste.remains_plural);
  set_lua_field(state, "description", caste.description);
  // The rows hold pointers, so no text is copied just to build the list. They point into `caste`
  // and are used only within this call.
  const std::pair<const char *, const std::string *> mannerisms[] = {
      {"mannerism_finger", &caste.mannerism_finger},   {"mannerism_fingers", &caste.mannerism_fingers},
      {"mannerism_nose", &caste.mannerism_nose},       {"mannerism_ear", &caste.mannerism_ear},
      {"mannerism_head", &caste.mannerism_head},       {"mannerism_eyes", &caste.mannerism_eyes},
      {"mannerism_mouth", &caste.mannerism_mouth},     {"mannerism_hair", &caste.mannerism_hair},
      {"mannerism_knuckles", &caste.mannerism_knuckles}, {"mannerism_lips", &caste.mannerism_lips},
      {"mannerism_cheek", &caste.mannerism_cheek},     {"mannerism_nails", &caste.mannerism_nails},
      {"mannerism_feet", &caste.mannerism_feet},       {"mannerism_arms", &caste.mannerism_arms},
      {"mannerism_hands", &caste.mannerism_hands},     {"mannerism_tongue", &caste.mannerism_tongue},
      {"mannerism_leg", &caste.mannerism_leg},
  };
  for (const auto &[key, text] : mannerisms) set_lua_field(state, key, *text);
  // Widening all these fields to int64_t lets one loop write them whatever their own width. The
  // keys are written by hand and can differ from the member: itemcorpse_itemtype goes out as
  // itemcorpse_type, and scripts depend on the key.
  const std::pair<const char *, int64_t> numbers[] = {
      {"screenf", caste.screenf},
      {"screenb", caste.screenb},
      {"screenbright", caste.screenbright},
      {"litter_max", caste.litter_max},
      {"litter_min", caste.litter_min},
      {"penetratepower", caste.penetratepower},
      {"vermin_bitechance", caste.vermin_bitechance},
      {"grasstrample", caste.grasstrample},
      {"buildingdestroyer", caste.buildingdestroyer},
      {"itemcorpse_type", caste.itemcorpse_itemtype},
      {"itemcorpse_subtype", caste.itemcorpse_itemsubtype},
      {"itemcorpse_material", caste.itemcorpse_material},
      {"itemcorpse_matgloss", caste.itemcorpse_matgloss},
      {"itemcorpse_quality", caste.itemcorpse_quality},
      {"remains_screenf", caste.remains_screenf},
      {"remains_screenb", caste.remains_screenb},
      {"remains_screenbright", caste.remains_screenbright},
      {"difficulty", caste.difficulty},
      {"glowf", caste.glowf},
      {"glowb", caste.glowb},
      {"glowbright", caste.glowbright},
      {"beach_frequency", caste.beach_frequency},
      {"clutch_size_min", caste.clutch_size_min},
      {"clutch_size_max", caste.clutch_size_max},
      {"vision_arc_full", caste.vision_arc_full},
      {"vision_arc_peripheral", caste.vision_arc_peripheral},
      {"modvalue", caste.modvalue},
      {"petvalue", caste.petvalue},
      {"milkcounter", caste.milkcounter},
      {"viewrange", caste.viewrange},
      {"maxage_min", caste.maxage_min},
      {"maxage_max", caste.maxage_max},
      {"babyleaveage", caste.babyleaveage},
      {"childleaveage", caste.childleaveage},
      {"trade_capacity", caste.trade_capacity},
      {"army_strength", caste.army_strength},
      {"pop_ratio", caste.pop_ratio},
      {"general_size", caste.general_size},
      {"forced_material", caste.forced_material},
      {"forced_matgloss", caste.forced_matgloss},
      {"stockpile_index_fish", caste.stockpile_index_fish},
      {"stockpile_index_egg", caste.stockpile_index_egg},
      {"attack_trigger_population", caste.attack_trigger_population},
      {"attack_trigger_exported_wealth", caste.attack_trigger_exported_wealth},
      {"attack_trigger_created_wealth", caste.attack_trigger_created_wealth},
      {"egg_size", caste.egg_size},
      {"graze_amount", caste.graze_amount},
      {"petvalue_divisor", caste.petvalue_divisor},
      {"prone_to_rage", caste.prone_to_rage},
      {"general_material_force_multiplier", caste.general_material_force_multiplier},
      {"general_material_force_divisor", caste.general_material_force_divisor},
      {"homeotherm", caste.homeotherm},
      {"safe_low_temp", caste.safe_low_temp},
      {"safe_high_temp", caste.safe_high_temp},
      {"fixed_temp", caste.fixed_temp},
      {"tile", caste.tile},
      {"soldier_tile", caste.soldier_tile},
      {"alttile", caste.alttile},
      {"soldier_alttile", caste.soldier_alttile},
      {"glowtile", caste.glowtile},
  };
  for (const auto &[key, value] : numbers) set_lua_field(state, key, value);

  // One small table per facet, keyed by the facet's token. The three personality arrays are read
  // with the same index, so each needs FACET_COUNT entries in the order of facet_table.
  lua_createtable(state, 0, FACET_COUNT);
  for (int32_t facet = 0; facet < FACET_COUNT; ++facet) {
    lua_createtable(state, 0, 3);
    set_lua_field(state, "min", int64_t(caste.personality_min[facet]));
    set_lua_field(state, "med", int64_t(caste.personality_med[facet]));
    set_lua_field(state, "max", int64_t(caste.personality_max[facet]));
    lua_setfield(state, -2, lua_token_or_none(facet_table, facet));
  }
  lua_setfield(state, -2, "personality");
  set_lua_flag_table(state, "flags", caste_flag_table, caste.caste_flags);
  set_lua_field(state, "combined_id", int64_t(caste.combined_id));
  set_integers(state, "slain_speech_text_set_index", caste.slain_speech_index);
  set_strings(state, "slain_speech_text_set_token", caste.slain_speech);

  // The skill names reach 146 only: 147 and 148 share "NONE", the later one
  // staying, as scripts written against that table expect.
  lua_createtable(state, 0, CASTE_SKILL_RATES);
  // This buffer is used again for the natural skills further down; each token is consumed by Lua
  // before the next call overwrites it.
  std::string skill;
  for (int16_t s = 0; s < CASTE_SKILL_RATES; ++s) {
    // The four rate arrays run in parallel: index s in each belongs to the same skill, and all
    // must reach CASTE_SKILL_RATES entries.
    push_rates(state, caste.skill_rate_improve[s], caste.skill_rate_last_used[s], caste.skill_rate_rust[s],
               caste.skill_rate_demotion[s]);
    lua_setfield(state, -2, get_skill_token(s, skill).c_str());
  }
  lua_setfield(state, -2, "skill_rates");
  // The 6 here and the 13 below are the row counts of the caste's arrays. They have to change
  // together with the arrays and the token tables, as set_attributes reads exactly that many rows.
  set_attributes(state, "physical_attributes", physical_attribute_tokens, 6, caste.phys_att_range,
                 caste.phys_att_rates, caste.phys_att_cap_perc);
  set_attributes(state, "mental_attributes", mental_attribute_tokens, 13, caste.ment_att_range,
                 caste.ment_att_rates, caste.ment_att_cap_perc);
  // Scripts see the member `sex` under the key "gender".
  set_lua_field(state, "gender", int64_t(caste.sex));
  // The male and female arrays are built above the orientation table and popped into it, and the
  // last lua_setfield hangs that table on the caste. Each array has three numbers at keys 1 to 3.
  lua_createtable(state, 0, 2);
  push_integers(state, caste.orientation_male, 3);
  lua_setfield(state, -2, "male");
  push_integers(state, caste.orientation_female, 3);
  lua_setfield(state, -2, "female");
  lua_setfield(state, -2, "orientation");
  set_integers(state, "body_size", caste.body_size);
  set_integers(state, "body_size_day", caste.body_size_day);

  lua_createtable(state, 0, int(caste.natural_skill_id.size()));
  for (size_t i = 0; i < caste.natural_skill_id.size(); ++i) {
    // Ids and levels are two lists matched by index, and the level list may be shorter. With three
    // ids and two levels, the third skill gets level 0 instead of a read past the end.
    const int64_t level = i < caste.natural_skill_lvl.size() ? caste.natural_skill_lvl[i] : 0;
    // Keyed by token, so a skill listed twice keeps only its later level.
    set_lua_field(state, get_skill_token(caste.natural_skill_id[i], skill).c_str(), level);
  }
  lua_setfield(state, -2, "natural_skill");
  set_unit_names(state, caste.caste_profession_name_singular, caste.caste_profession_name_plural);

  lua_createtable(state, 0, int(caste.creature_class.size()));
  // The classes become keys with the value true, so a script can test for one directly. List order
  // is lost and duplicates merge into one key.
  for (const std::string &name : caste.creature_class) set_lua_bool_field(state, name.c_str(), true);
  lua_setfield(state, -2, "creature_class");
  lua_createtable(state, 0, int(caste.syndrome_dilution_identifier.size()));
  for (size_t i = 0; i < caste.syndrome_dilution_identifier.size(); ++i) {
    // Matched by index like the natural skills: an identifier without a factor gets 0, and for a
    // repeated identifier the last factor stands.
    const int64_t factor = i < caste.syndrome_dilution_factor.size() ? caste.syndrome_dilution_factor[i] : 0;
    set_lua_field(state, caste.syndrome_dilution_identifier[i].c_str(), factor);
  }
  lua_setfield(state, -2, "syndrome_dilution_identifier");
}

// Castes are copied at once, but the material and tissue views keep reading the creature itself.
// The record must therefore stay alive while a script can still reach the returned table.
void push_lua_creature_raw(const creature_rawst &creature, lua_State *state)
{
  lua_createtable(state, 0, 44);
  set_lua_field(state, "token", creature.token);
  // The name array is fixed in order: 0 is the singular, 1 the plural, 2 the adjective.
  set_lua_field(state, "name", creature.name[0]);
  set_lua_field(state, "name_plural", creature.name[1]);
  set_lua_field(state, "adj", creature.name[2]);
  set_lua_field(state, "baby_name", creature.baby_name);
  set_lua_field(state, "baby_name_plural", creature.baby_name_plural);
  set_lua_field(state, "child_name", creature.child_name);
  set_lua_field(state, "child_name_plural", creature.child_name_plural);
  set_lua_field(state, "temporary_simple_name", creature.temporary_simple_name);
  // The same scheme as for the caste numbers. The color array is split into three keys: index 0 is
  // "f", 1 is "b" and 2 is "br".
  const std::pair<const char *, int64_t> numbers[] = {
      {"frequency", creature.frequency},
      {"population_max", creature.population_max},
      {"population_min", creature.population_min},
      {"cluster_max", creature.cluster_max},
      {"cluster_min", creature.cluster_min},
      {"triggerable_group_max", creature.triggerable_group_max},
      {"triggerable_group_min", creature.triggerable_group_min},
      {"f", creature.color[0]},
      {"b", creature.color[1]},
      {"br", creature.color[2]},
      {"glowf", creature.glowf},
      {"glowb", creature.glowb},
      {"glowbr", creature.glowbr},
      {"general_size", creature.general_size},
      {"safe_low_temp", creature.safe_low_temp},
      {"safe_high_temp", creature.safe_high_temp},
      {"tile", creature.tile},
      {"soldier_tile", creature.soldier_tile},
      {"alttile", creature.alttile},
      {"soldier_alttile", creature.soldier_alttile},
      {"glowtile", creature.glowtile},
  };
  for (const auto &[key, value] : numbers) set_lua_field(state, key, value);
  set_strings(state, "prefstring", creature.prefstring);
  // Unlike the set_ helpers, this one leaves its table on the stack, so it has to be attached in a
  // separate step.
  push_lua_token_set(state, sphere_tokens, creature.sphere);
  lua_setfield(state, -2, "sphere");

  // Room is reserved in both the array part and the keyed part, because each caste is entered once
  // by number and once by token.
  lua_createtable(state, int(creature.caste.size()), int(creature.caste.size()));
  for (size_t i = 0; i < creature.caste.size(); ++i) {
    const caste_rawst *caste = creature.caste[i];
    // An empty slot is skipped without renumbering. With slots 0 and 2 filled, the castes stand at
    // keys 1 and 3, so a script should not rely on the table's length.
    if (!caste) continue;
    push_lua_caste_raw(*caste, state);
    // This copies the reference, not the table: both keys lead to one Lua table, and a change made
    // through one shows through the other. The list is now at -3; lua_rawseti pops the extra
    // reference, which puts the list at -2 for lua_setfield.
    lua_pushvalue(state, -1);
    lua_rawseti(state, -3, lua_Integer(i + 1));
    // If two castes share a token, the later one holds the key, while both stay reachable by
    // number.
    lua_setfield(state, -2, caste->token.c_str());
  }
  lua_setfield(state, -2, "caste");
  set_lua_flag_table(state, "flags", creature_flag_table, creature.flags);
  // The view stores the address of the vector, not its contents, so it shows entries added or
  // changed later. Each read of an entry builds a fresh table through push_material.
  push_record_list_view(state, &creature.material, token_list_kind<materialst, push_material>());
  lua_setfield(state, -2, "material");
  push_record_list_view(state, &creature.tissue, token_list_kind<tissuest, push_lua_tissue>());
  lua_setfield(state, -2, "tissue");
  // The same layout as a caste's unit_name, filled here from the creature's own profession names.
  set_unit_names(state, creature.singular, creature.plural);
  set_lua_field(state, "min_depth", int64_t(creature.min_depth));
  set_lua_field(state, "max_depth", int64_t(creature.max_depth));
  set_lua_field(state, "source_hfid", int64_t(creature.source_hfid));
  set_lua_field(state, "source_enid", int64_t(creature.source_enid));
}
