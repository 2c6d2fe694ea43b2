/*
 * Builds the Lua tables through which scripts read an entity definition and its positions.
 * push_lua_entity_raw creates one table and fills it field by field; the helpers share the
 * convention that the table being filled is on the stack top when they are called and again when
 * they return. Vectors become arrays counted from 1, while arrays indexed by an enumeration become
 * tables keyed by token. Positions are not expanded along with the entity: a list view is stored
 * for them, with push_lua_entity_position as the builder for one record.
 */
#include "defs/scripting/entity_raw_lua.h"

#include <lua.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "defs/converters/profession_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/entity_raw.h"
#include "defs/geology_vocab.h"
#include "defs/labors.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"
#include "defs/site_world_vocab.h"
#include "defs/spheres.h"

namespace {

// After the push the array is on top and the parent table at -2; setting the field pops the array,
// so the parent is on top again. An empty vector still gives a table, not nil.
void set_strings(lua_State *state, const char *key, const std::vector<std::string> &strings)
{
  push_lua_string_array(state, strings);
  lua_setfield(state, -2, key);
}

// The keys are shifted to count from 1 but the values go through as stored: {7, 0} becomes [1] =
// 7, [2] = 0. Indices and ids held in such a vector therefore keep their own numbering.
template <class V>
void set_integers(lua_State *state, const char *key, const std::vector<V> &values)
{
  lua_createtable(state, int(values.size()), 0);
  for (size_t i = 0; i < values.size(); ++i) {
    lua_pushinteger(state, lua_Integer(values[i]));
    lua_rawseti(state, -2, lua_Integer(i + 1));
  }
  lua_setfield(state, -2, key);
}

// A table of the named integers (or booleans), in the order given.
template <size_t N, class V>
void set_named_integers(lua_State *state, const char *key, const char *const (&names)[N], const V *values)
{
  // N comes from the array of names, so values must hold at least N entries, in the same order as
  // the names.
  lua_createtable(state, 0, int(N));
  for (size_t i = 0; i < N; ++i) set_lua_field(state, names[i], int64_t(values[i]));
  lua_setfield(state, -2, key);
}

// Indexed by item list number, the same index that entity.item_tokens takes, so an entry moved
// here would show one list under another's name. ITEM_LIST_ORDER changes the order in which fields
// are set, not which name belongs to which list.
constexpr const char *ITEM_LIST_KEYS[ENTITY_ITEM_LIST_COUNT] = {
    "digger", "weapon", "armor", "ammo", "helm", "gloves", "shoes",
    "pants", "shield", "trapcomp", "toy", "instrument", "tool", "siegeammo",
};
// The order the scripts see the lists in, by item list number.
constexpr int ITEM_LIST_ORDER[ENTITY_ITEM_LIST_COUNT] = {
    ENTITY_ITEM_DIGGER, ENTITY_ITEM_WEAPON, ENTITY_ITEM_ARMOR,      ENTITY_ITEM_AMMO,      ENTITY_ITEM_HELM,
    ENTITY_ITEM_GLOVES, ENTITY_ITEM_SHOES,  ENTITY_ITEM_PANTS,      ENTITY_ITEM_SHIELD,    ENTITY_ITEM_TRAPCOMP,
    ENTITY_ITEM_TOY,    ENTITY_ITEM_INSTRUMENT, ENTITY_ITEM_SIEGEAMMO, ENTITY_ITEM_TOOL,
};

// This table and the three below pair names with numbers by place alone. The name at index i
// labels element i of the entity's matching array, so a new name has to go where its number is,
// not where it reads well.
constexpr const char *ART_FACETS[] = {"OWN_RACE", "FANCIFUL", "EVIL", "GOOD"};
constexpr const char *ART_IMAGE_ELEMENTS[] = {"CREATURE", "PLANT", "TREE", "SHAPE", "ITEM"};
constexpr const char *ITEM_IMPROVEMENTS[] = {
    "ART_IMAGE", "COVERED", "RINGS_HANGING", "BANDS",       "SPIKES",           "ITEMSPECIFIC", "THREAD",
    "CLOTH",     "SEWN_IMAGE", "PAGES",      "ILLUSTRATION", "INSTRUMENT_PIECE", "WRITING",      "IMAGE_SET",
};
// Here the place is a bit number in base_scholar_flag: PHILOSOPHER is bit 0 and ENGINEER bit 8.
constexpr const char *SCHOLARS[] = {"PHILOSOPHER", "MATHEMATICIAN", "HISTORIAN", "ASTRONOMER", "NATURALIST",
                                    "CHEMIST",     "GEOGRAPHER",    "DOCTOR",    "ENGINEER"};
constexpr const char *CONSTRUCTIONS[] = {"ROAD", "TUNNEL", "BRIDGE", "WALL"};

// A definition's position keeps its flags under numbers of its own; each
// position flag the scripts know reads the definition flag of the same
// meaning, and the flags only a position in play carries read false.
constexpr int32_t POSITION_FLAG_DEFINITION_BIT[POSITION_FLAG_COUNT] = {
    -1,                                        // ATTACK_IS_TREASON
    POSITION_RAW_ELECTED,                      // ELECTED
    POSITION_RAW_DUTY_BOUND,                   // DUTY_BOUND
    POSITION_RAW_MILITARY_SCREEN_ONLY,         // MILITARY_SCREEN_ONLY
    POSITION_RAW_MALE,                         // FORCED_GENDER_MALE
    POSITION_RAW_FEMALE,                       // FORCED_GENDER_FEMALE
    POSITION_RAW_SUCCESSION_BY_HEIR,           // SUCCESSION_BY_HEIR
    -1,                                        // HAS_RESPONSIBILITIES
    POSITION_RAW_FLASHES,                      // FLASHES
    POSITION_RAW_BRAG_ON_KILL,                 // BRAG_ON_KILL
    POSITION_RAW_CHAT_WORTHY,                  // CHAT_WORTHY
    POSITION_RAW_DO_NOT_CULL,                  // DO_NOT_CULL
    POSITION_RAW_KILL_QUEST,                   // KILL_QUEST
    -1,                                        // ADD_CONV_SKILLS_AT_WORLD_GEN
    -1,                                        // DIPLOMATIC_DRAFT_AVOIDANCE
    POSITION_RAW_EXPORTED_IN_LEGENDS,          // EXPORTED_IN_LEGENDS
    POSITION_RAW_DETERMINES_COIN_DESIGN,       // DETERMINES_COIN_DESIGN
    POSITION_RAW_ACCOUNT_EXEMPT,               // ACCOUNT_EXEMPT
    -1,                                        // HAS_MET_POP_REQ
    -1,                                        // HAS_BEEN_REPLACED
    POSITION_RAW_COLOR,                        // USE_COLOR
    POSITION_RAW_RULES_FROM_LOCATION,          // RULES_FROM_LOCATION
    POSITION_RAW_MENIAL_WORK_EXEMPTION,        // MENIAL_WORK_EXEMPTION
    POSITION_RAW_MENIAL_WORK_EXEMPTION_SPOUSE, // MENIAL_WORK_EXEMPTION_SPOUSE
    POSITION_RAW_SLEEP_PRETENSION,             // SLEEP_PRETENSION
    POSITION_RAW_PUNISHMENT_EXEMPTION,         // PUNISHMENT_EXEMPTION
    -1,                                        // HAS_RECEIVED_POSITIONS
    -1,                                        // ACTIVE
    POSITION_RAW_QUEST_GIVER,                  // QUEST_GIVER
    POSITION_RAW_SPECIAL_BURIAL,               // SPECIAL_BURIAL
    POSITION_RAW_REQUIRES_MARKET,              // REQUIRES_MARKET
    -1,                                        // HAS_MET_MARKET_REQ
};

// Adds a "flags" table to the table on top, with one boolean for each position flag token. The
// value comes from the definition's own flag bits, translated through
// POSITION_FLAG_DEFINITION_BIT.
void set_position_flags(lua_State *state, const flagarrayst &flags)
{
  lua_createtable(state, 0, POSITION_FLAG_COUNT);
  position_flag_table.for_each([&](const std::string &token, int32_t flag) {
    // The number is about to index the mapping table, so a token whose number lies outside it is
    // skipped.
    if (flag < 0 || flag >= POSITION_FLAG_COUNT) return;
    const int32_t bit = POSITION_FLAG_DEFINITION_BIT[flag];
    // The sign is tested first, so is_set is not asked about bit -1. ELECTED reads the bit
    // POSITION_RAW_ELECTED, while ACTIVE maps to -1 and is stored as false rather than left out.
    set_lua_bool_field(state, token.c_str(), bit >= 0 && flags.is_set(bit));
  });
  lua_setfield(state, -2, "flags");
}

// Writes straight into the table on the stack top and creates none of its own. The entity passes a
// fresh table for each of its two responsibility sets; a position passes its own main table. The
// flags array must hold POSITION_RESPONSIBILITY_COUNT entries.
void set_responsibilities(lua_State *state, const uint8_t *flags)
{
  for (int16_t r = 0; r < POSITION_RESPONSIBILITY_COUNT; ++r)
    if (const std::string *token = position_responsibility_tokens.find_token(r))
      set_lua_bool_field(state, token->c_str(), flags[r] != 0);
}

}  // namespace

void push_lua_entity_raw(const entity_rawst &entity, lua_State *state)
{
  // The second size is a hint that reserves room for named fields. Lua grows the table if there
  // are more, so adding a field does not require changing it.
  lua_createtable(state, 0, 65);
  set_lua_field(state, "token", entity.token);
  set_strings(state, "current_definition", entity.current_definition);
  set_strings(state, "creature", entity.creature);
  // The loop variable is an item list number, which picks both the key and the token list, so the
  // two cannot drift apart.
  for (int list : ITEM_LIST_ORDER) set_strings(state, ITEM_LIST_KEYS[list], entity.item_tokens[list]);
  set_integers(state, "currencymat", entity.currencymat);
  set_lua_flag_table(state, "flags", entity_raw_flag_tokens, entity.flags);
  set_lua_field(state, "translation_token", entity.translation_token);

  // Holds the stored number for each sphere, unlike the "spheres" table further down, which holds
  // booleans.
  lua_createtable(state, 0, SPHERE_COUNT);
  for (int16_t sphere = 0; sphere < SPHERE_COUNT; ++sphere)
    if (const std::string *token = sphere_tokens.find_token(sphere))
      set_lua_field(state, token->c_str(), int64_t(entity.SPHERENUM[sphere]));
  lua_setfield(state, -2, "SPHERENUM");

  set_named_integers(state, "art_facet_modifier", ART_FACETS, entity.art_facet_modifier);
  set_named_integers(state, "art_image_element_modifier", ART_IMAGE_ELEMENTS, entity.art_image_element_modifier);
  set_named_integers(state, "item_improvement_modifier", ITEM_IMPROVEMENTS, entity.item_improvement_modifier);
  set_lua_field(state, "friendly_color_f", int64_t(entity.friendly_color_f));
  set_lua_field(state, "friendly_color_b", int64_t(entity.friendly_color_b));
  set_lua_field(state, "friendly_color_br", int64_t(entity.friendly_color_br));
  set_lua_field(state, "default_site_type", int64_t(entity.default_site_type));

  // Two tables are filled in one walk: likes_site lies below and tolerates_site on top. With a
  // value pushed, likes_site is at -3, which is why its field is set by hand, while the helper
  // serves the table on top.
  lua_createtable(state, 0, 8);
  lua_createtable(state, 0, 8);
  site_type_table.for_each([&](const std::string &token, int32_t type) {
    if (type < 0 || type >= SITE_TYPE_COUNT) return;
    lua_pushboolean(state, entity.likes_site[type] != 0);
    lua_setfield(state, -3, token.c_str());
    set_lua_bool_field(state, token.c_str(), entity.tolerates_site[type] != 0);
  });
  // The tables come off in reverse order. The entity is at -3 while both are still on the stack
  // and at -2 once tolerates_site has been popped.
  lua_setfield(state, -3, "tolerates_site");
  lua_setfield(state, -2, "likes_site");

  // Three tables at once, pushed in the order biome_support, start_biome, settlement_biome. With a
  // value on top they lie at -4, -3 and -2. Changing the order of these three lines means changing
  // the indices in the loop and the names in the three closing calls.
  lua_createtable(state, 0, BIOME_TYPE_COUNT);
  lua_createtable(state, 0, BIOME_TYPE_COUNT);
  lua_createtable(state, 0, BIOME_TYPE_COUNT);
  for (int32_t biome = 0; biome < BIOME_TYPE_COUNT; ++biome) {
    const std::string *token = biome_type_tokens.find_token(biome);
    // Skipping must happen before anything is pushed, or the stack positions used below would be
    // off for the rest of the function.
    if (!token) continue;
    lua_pushinteger(state, entity.biome_support[biome]);
    lua_setfield(state, -4, token->c_str());
    lua_pushboolean(state, entity.start_biome[biome] != 0);
    lua_setfield(state, -3, token->c_str());
    // An integer, not a boolean: what the scripts have always compared with 1.
    set_lua_field(state, token->c_str(), int64_t(entity.settlement_biome[biome] != 0 ? 1 : 0));
  }
  // The entity is at -4 under the three tables and moves one place nearer the top with each one
  // stored.
  lua_setfield(state, -4, "settlement_biome");
  lua_setfield(state, -3, "start_biome");
  lua_setfield(state, -2, "biome_support");

  // Seasons are stored in the order spring 0, summer 1, autumn 2, winter 3. The calls name autumn
  // before summer, so check the index against the name and not against the line order.
  set_lua_bool_field(state, "active_spring", entity.active_season[0] != 0);
  set_lua_bool_field(state, "active_autumn", entity.active_season[2] != 0);
  set_lua_bool_field(state, "active_summer", entity.active_season[1] != 0);
  set_lua_bool_field(state, "active_winter", entity.active_season[3] != 0);
  set_lua_field(state, "progress_trigger_population", int64_t(entity.progress_trigger_population));
  set_lua_field(state, "progress_trigger_production", int64_t(entity.progress_trigger_production));
  set_lua_field(state, "progress_trigger_trade", int64_t(entity.progress_trigger_trade));
  set_lua_field(state, "progress_trigger_pop_siege", int64_t(entity.progress_trigger_pop_siege));
  set_lua_field(state, "progress_trigger_prod_siege", int64_t(entity.progress_trigger_prod_siege));
  set_lua_field(state, "progress_trigger_trade_siege", int64_t(entity.progress_trigger_trade_siege));

  lua_createtable(state, 0, 22);
  for (int16_t ethic = 0; ethic < 22; ++ethic) {
    const std::string *token = ethic_action_tokens.find_token(ethic);
    if (!token) continue;
    // A response number without a token, for example one that was not set to a known response, is
    // shown as "NOT_APPLICABLE", so the script always finds a string under an ethic that has a
    // token.
    const std::string *response = ethic_response_tokens.find_token(entity.base_ethic[ethic]);
    set_lua_field(state, token->c_str(), response ? response->c_str() : "NOT_APPLICABLE");
  }
  lua_setfield(state, -2, "base_ethic");

  // The same three-table pattern as for the biomes: base_value lowest, base_value_min in the
  // middle and base_value_max on top, at -4, -3 and -2 once a value has been pushed.
  lua_createtable(state, 0, 33);
  lua_createtable(state, 0, 33);
  lua_createtable(state, 0, 33);
  for (int32_t value = 0; value < 33; ++value) {
    // This gives a usable key even for a number without a token, so nothing is skipped. If several
    // numbers lack one they share the key "NONE", and the last of them overwrites the others.
    const char *token = lua_token_or_none(value_type_table, value);
    lua_pushinteger(state, entity.base_value[value]);
    lua_setfield(state, -4, token);
    lua_pushinteger(state, entity.base_value_min[value]);
    lua_setfield(state, -3, token);
    set_lua_field(state, token, int64_t(entity.base_value_max[value]));
  }
  lua_setfield(state, -4, "base_value_max");
  lua_setfield(state, -3, "base_value_min");
  lua_setfield(state, -2, "base_value");

  lua_createtable(state, 0, 9);
  // Unpacks one bit for each name: a flag value of 5, binary 101, makes PHILOSOPHER and HISTORIAN
  // true and the other seven false.
  for (int i = 0; i < 9; ++i) set_lua_bool_field(state, SCHOLARS[i], (entity.base_scholar_flag >> i) & 1);
  lua_setfield(state, -2, "base_scholar_flag");
  set_lua_field(state, "max_site_pop_number", int64_t(entity.max_site_pop_number));
  set_lua_field(state, "max_pop_number", int64_t(entity.max_pop_number));
  set_lua_field(state, "max_starting_civ_number", int64_t(entity.max_starting_civ_number));

  // Scripts get counts by kind, not the list itself: religion types {0, 1, 1} give PANTHEON = 1
  // and forces = 2. Other kinds are not counted, and both fields are present even at zero.
  int64_t pantheon = 0, forces = 0;
  for (int16_t kind : entity.religion_type) {
    if (kind == 0) ++pantheon;
    if (kind == 1) ++forces;
  }
  lua_createtable(state, 0, 2);
  set_lua_field(state, "PANTHEON", pantheon);
  set_lua_field(state, "forces", forces);
  lua_setfield(state, -2, "religion_type");

  // The list of sphere numbers is first turned into one boolean per sphere. Duplicates collapse
  // into one, numbers out of range are dropped, and the loop below can then write false for the
  // spheres that are not in the list.
  bool religion_sphere[SPHERE_COUNT] = {};
  for (int16_t sphere : entity.spheres)
    if (sphere >= 0 && sphere < SPHERE_COUNT) religion_sphere[sphere] = true;
  lua_createtable(state, 0, SPHERE_COUNT);
  for (int16_t sphere = 0; sphere < SPHERE_COUNT; ++sphere)
    if (const std::string *token = sphere_tokens.find_token(sphere))
      set_lua_bool_field(state, token->c_str(), religion_sphere[sphere]);
  lua_setfield(state, -2, "spheres");

  lua_createtable(state, 0, PROFESSION_COUNT);
  for (int16_t profession = 0; profession < PROFESSION_COUNT; ++profession) {
    // A new string on each turn, so a token left over from the previous profession cannot be taken
    // for this one's. An empty token means there is no key to store under, and the profession is
    // left out.
    std::string token;
    get_profession_token(profession, token);
    if (!token.empty()) set_lua_bool_field(state, token.c_str(), entity.permitted_job[profession] != 0);
  }
  lua_setfield(state, -2, "permitted_job");
  // Mind the names: permitted_profession is indexed by labor and keyed by labor tokens, while
  // permitted_job above is the one indexed by profession.
  lua_createtable(state, 0, UNIT_LABOR_COUNT);
  for (int32_t labor = 0; labor < UNIT_LABOR_COUNT; ++labor)
    if (const std::string *token = labor_tokens.find_token(labor))
      set_lua_bool_field(state, token->c_str(), entity.permitted_profession[labor] != 0);
  lua_setfield(state, -2, "permitted_profession");
  lua_createtable(state, 0, 4);
  for (int i = 0; i < 4; ++i) set_lua_bool_field(state, CONSTRUCTIONS[i], entity.world_construction[i] != 0);
  lua_setfield(state, -2, "world_construction");

  // The view receives the address of the entity's position list and the function that builds the
  // table of a single position; no position table is made at this point. It is left on top like a
  // table, so it is stored in the same way.
  push_record_list_view(state, &entity.position, token_list_kind<entity_position_rawst, push_lua_entity_position>());
  lua_setfield(state, -2, "position");

  // Each set gets a table of its own. Both use the same responsibility tokens as keys, so writing
  // them into the entity's main table would let the second overwrite the first.
  lua_createtable(state, 0, POSITION_RESPONSIBILITY_COUNT);
  set_responsibilities(state, entity.variable_position);
  lua_setfield(state, -2, "variable_position");
  lua_createtable(state, 0, POSITION_RESPONSIBILITY_COUNT);
  set_responsibilities(state, entity.site_variable_position);
  lua_setfield(state, -2, "site_variable_position");

  set_strings(state, "permitted_building", entity.permitted_building);
  set_strings(state, "permitted_reaction", entity.permitted_reaction);
  set_lua_field(state, "banditry_perc", int64_t(entity.banditry_perc));
  set_strings(state, "gem_shape_string", entity.gem_shape_string);
  set_strings(state, "stone_shape_string", entity.stone_shape_string);
  set_lua_field(state, "source_hfid", int64_t(entity.source_hfid));
  set_lua_field(state, "source_enid", int64_t(entity.source_enid));
}

// Builds the table of one position. Ids and numbers are copied as stored, with no shift to
// counting from 1, and nested tables are made for the flags, the names and the vectors.
void push_lua_entity_position(const entity_position_rawst &position, lua_State *state)
{
  lua_createtable(state, 0, 40);
  set_lua_field(state, "token", position.token);
  set_lua_field(state, "global_id", int64_t(position.global_id));
  set_position_flags(state, position.flags);
  set_strings(state, "allowed_creature_str", position.allowed_creature_str);
  set_strings(state, "allowed_caste_str", position.allowed_caste_str);
  set_strings(state, "allowed_class", position.allowed_class);
  set_strings(state, "rejected_creature_str", position.rejected_creature_str);
  set_strings(state, "rejected_caste_str", position.rejected_caste_str);
  set_strings(state, "rejected_class", position.rejected_class);
  lua_createtable(state, 0, ENTITY_POSITION_NAME_COUNT);
  position_name_table.for_each([&](const std::string &token, int16_t slot) {
    // The slot number indexes position.name, so it is checked against the array's bounds first.
    // The string is stored even when empty, so a position without a certain name still has that
    // key.
    if (slot >= 0 && slot < ENTITY_POSITION_NAME_COUNT) set_lua_field(state, token.c_str(), position.name[slot]);
  });
  lua_setfield(state, -2, "name");
  set_lua_field(state, "squad_number", int64_t(position.squad_number));
  set_integers(state, "commander_id", position.commander_id);
  set_integers(state, "commander_number", position.commander_number);
  set_lua_field(state, "land_holder", int64_t(position.land_holder));
  set_lua_field(state, "number", int64_t(position.number));
  set_lua_field(state, "population_requirement", int64_t(position.population_requirement));
  std::string skill;
  get_skill_token(position.execution_skill, skill);
  // An empty token would say nothing to a script, so a skill without one is shown as "NONE". Both
  // branches are made std::string because the conditional operator needs one common type.
  set_lua_field(state, "execution_skill", skill.empty() ? std::string("NONE") : skill);
  set_lua_field(state, "precedence", int64_t(position.precedence));
  set_lua_field(state, "replaced_by_id", int64_t(position.replaced_by_id));
  set_integers(state, "appointed_by_id", position.appointed_by_id);
  set_integers(state, "succession_id", position.succession_id);
  // No table is created here: the responsibility tokens become fields of the position itself, next
  // to "token" and "number". A new field name above or below must therefore not match one of those
  // tokens.
  set_responsibilities(state, position.responsibilities);
  set_lua_field(state, "screen_f", int64_t(position.screen_f));
  set_lua_field(state, "screen_b", int64_t(position.screen_b));
  set_lua_field(state, "screen_br", int64_t(position.screen_br));
  set_lua_field(state, "required_box", int64_t(position.required_box));
  set_lua_field(state, "required_cabinet", int64_t(position.required_cabinet));
  set_lua_field(state, "required_rack", int64_t(position.required_rack));
  set_lua_field(state, "required_stand", int64_t(position.required_stand));
  set_lua_field(state, "mandate_max", int64_t(position.mandate_max));
  set_lua_field(state, "demand_max", int64_t(position.demand_max));
  set_lua_field(state, "description", position.description);
  set_lua_field(state, "req_throne", int64_t(position.req_throne));
  set_lua_field(state, "req_bedroom", int64_t(position.req_bedroom));
  set_lua_field(state, "req_dining", int64_t(position.req_dining));
  set_lua_field(state, "req_tomb", int64_t(position.req_tomb));
}
