// Entity finalisation: the names an entity's tags gave as text (currency
// metals, creatures, item subtypes, symbols, positions, buildings, reactions,
// shapes) become numbers of the loaded definitions, the labours of its
// professions are opened and its group professions follow their members.
// Every name that resolves to nothing is one error line under the entity's
// header, and is dropped.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/definition_tokens.h"
#include "defs/converters/unit_type_skills.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity/entity_reader.h"
#include "defs/entity/entity_token_groups.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/itemdef.h"
#include "defs/loading/definition_lookups.h"
#include "defs/misc/building_def.h"
#include "defs/misc/descriptors.h"
#include "defs/professions.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "history/language.h"
#include "world/world.h"

namespace {

// The labours every society permits, whatever its professions.
constexpr int32_t ALWAYS_PERMITTED_LABORS[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  18, 19, 20,
                                               21, 22, 23, 24, 73, 74, 75, 77, 79, 80};

// A group profession and the members counted towards it by permit_labors_and_groups.
struct group_professionst {
  int16_t group;
  std::vector<int16_t> members;
};

// The table is built on the first call and the same object is returned afterwards. No group
// appears as a member of another, so the order of the rows does not affect which groups get
// permitted.
const std::vector<group_professionst> &group_professions()
{
  static const std::vector<group_professionst> groups = {
      {PROFESSION_WOODWORKER, {PROFESSION_CARPENTER, PROFESSION_BOWYER, PROFESSION_WOODCUTTER}},
      {PROFESSION_STONEWORKER,
       {PROFESSION_STONECUTTER, PROFESSION_STONE_CARVER, PROFESSION_ENGRAVER, PROFESSION_MASON}},
      {PROFESSION_RANGER,
       {PROFESSION_ANIMAL_CARETAKER, PROFESSION_ANIMAL_TRAINER, PROFESSION_HUNTER, PROFESSION_TRAPPER,
        PROFESSION_ANIMAL_DISSECTOR}},
      {PROFESSION_METALSMITH,
       {PROFESSION_FURNACE_OPERATOR, PROFESSION_WEAPONSMITH, PROFESSION_ARMORER, PROFESSION_BLACKSMITH,
        PROFESSION_METALCRAFTER}},
      {PROFESSION_JEWELER, {PROFESSION_GEM_CUTTER, PROFESSION_GEM_SETTER}},
      {PROFESSION_CRAFTSMAN,
       {PROFESSION_WOODCRAFTER, PROFESSION_STONECRAFTER, PROFESSION_LEATHERWORKER, PROFESSION_BONE_CARVER,
        PROFESSION_WEAVER, PROFESSION_CLOTHIER, PROFESSION_GLASSMAKER, PROFESSION_POTTER, PROFESSION_GLAZER,
        PROFESSION_WAX_WORKER, PROFESSION_STRAND_EXTRACTOR, PROFESSION_PAPERMAKER, PROFESSION_BOOKBINDER}},
      {PROFESSION_FISHERY_WORKER, {PROFESSION_FISHERMAN, PROFESSION_FISH_DISSECTOR, PROFESSION_FISH_CLEANER}},
      {PROFESSION_FARMER,
       {PROFESSION_CHEESE_MAKER, PROFESSION_MILKER, PROFESSION_COOK, PROFESSION_THRESHER, PROFESSION_MILLER,
        PROFESSION_BUTCHER, PROFESSION_TANNER, PROFESSION_DYER, PROFESSION_PLANTER, PROFESSION_HERBALIST,
        PROFESSION_BREWER, PROFESSION_SOAP_MAKER, PROFESSION_POTASH_MAKER, PROFESSION_LYE_MAKER,
        PROFESSION_WOOD_BURNER, PROFESSION_SHEARER, PROFESSION_SPINNER, PROFESSION_PRESSER,
        PROFESSION_BEEKEEPER, PROFESSION_GELDER}},
      {PROFESSION_ENGINEER,
       {PROFESSION_MECHANIC, PROFESSION_SIEGE_ENGINEER, PROFESSION_SIEGE_OPERATOR, PROFESSION_PUMP_OPERATOR}},
      {PROFESSION_DOCTOR,
       {PROFESSION_DIAGNOSER, PROFESSION_BONE_SETTER, PROFESSION_SUTURER, PROFESSION_SURGEON}},
  };
  return groups;
}

// Per item list: the kind of definition its texts must name, its error word,
// and whether it keeps a rarity per entry.
struct item_list_rulest {
  itemdef_type kind;
  const char *word;
  // Index into the entity's rarities, or -1 when the list has none. It also decides whether an
  // unresolved text leaves a placeholder in resolve_item_lists.
  int32_t rarity_list;
};

// The rows are indexed by item list number, so their order must follow the ENTITY_ITEM_ constants.
// Diggers and weapons are separate lists that both name weapon definitions.
constexpr item_list_rulest ITEM_LIST_RULES[ENTITY_ITEM_LIST_COUNT] = {
    {ITEMDEF_TYPE_WEAPON, "digger", -1},
    {ITEMDEF_TYPE_WEAPON, "weapon", -1},
    {ITEMDEF_TYPE_ARMOR, "armor", ENTITY_RARITY_ARMOR},
    {ITEMDEF_TYPE_AMMO, "ammo", -1},
    {ITEMDEF_TYPE_HELM, "helm", ENTITY_RARITY_HELM},
    {ITEMDEF_TYPE_GLOVES, "gloves", ENTITY_RARITY_GLOVES},
    {ITEMDEF_TYPE_SHOES, "shoes", ENTITY_RARITY_SHOES},
    {ITEMDEF_TYPE_PANTS, "pants", ENTITY_RARITY_PANTS},
    {ITEMDEF_TYPE_SHIELD, "shield", -1},
    {ITEMDEF_TYPE_TRAPCOMP, "trapcomp", -1},
    {ITEMDEF_TYPE_TOY, "toy", -1},
    {ITEMDEF_TYPE_INSTRUMENT, "instrument", -1},
    {ITEMDEF_TYPE_TOOL, "tool", -1},
    {ITEMDEF_TYPE_SIEGEAMMO, "siege ammo", -1},
};

// Worlds made before dyes were reactions of their own still name these; they
// are passed over without a line.
const char *const OLD_DYE_REACTIONS[] = {
    "WILD_CARROT_ROOT_DYE", "WATERMELON_FRUIT_DYE", "TURNIP_SKIN_DYE",      "TOMATO_SKIN_DYE",
    "SWEET_POTATO_SKIN_DYE", "SPINACH_LEAF_DYE",   "RHUBARB_LEAF_DYE",     "RASPBERRY_FRUIT_DYE",
    "RADISH_ROOT_DYE",      "POTATO_SKIN_DYE",     "PINEAPPLE_LEAF_DYE",   "PEANUT_SHELL_DYE",
    "ONION_SKIN_DYE",       "GRAPE_FRUIT_DYE",     "EGGPLANT_FRUIT_DYE",   "CRANBERRY_FRUIT_DYE",
    "CABBAGE_LEAF_DYE",     "BLUEBERRY_FRUIT_DYE", "BLACKBERRY_FRUIT_DYE", "BILBERRY_FRUIT_DYE",
    "SORGHUM_LEAF_DYE",     "RICE_HUSK_DYE",       "RED_SPINACH_LEAF_DYE", "WILLOW_LEAF_DYE",
    "WILLOW_BARK_DYE",      "TEA_LEAF_DYE",        "POMEGRANATE_BARK_DYE", "POMEGRANATE_RIND_DYE",
    "POMEGRANATE_LEAF_DYE", "PLUM_BARK_DYE",       "PINE_BARK_DYE",        "PERSIMMON_FRUIT_DYE",
    "PEAR_LEAF_DYE",        "PEAR_BARK_DYE",       "PEACH_BARK_DYE",       "OLIVE_LEAF_DYE",
    "OLIVE_BARK_DYE",       "OAK_BARK_DYE",        "MAPLE_BARK_DYE",       "MANGROVE_LEAF_DYE",
    "MANGROVE_BARK_DYE",    "MAHOGANY_BARK_DYE",   "LARCH_BARK_DYE",       "HAZEL_LEAF_DYE",
    "HAZEL_BARK_DYE",       "GUAVA_LEAF_DYE",      "GUAVA_BARK_DYE",       "GINKGO_LEAF_DYE",
    "COFFEE_BEAN_DYE",      "CHESTNUT_HULL_DYE",   "CHESTNUT_LEAF_DYE",    "CHESTNUT_BARK_DYE",
    "CHERRY_LEAF_DYE",      "CHERRY_BARK_DYE",     "BIRCH_BARK_DYE",       "BAYBERRY_BERRY_DYE",
    "BAYBERRY_LEAF_DYE",    "BANANA_PEEL_DYE",     "BANANA_LEAF_DYE",      "AVOCADO_SKIN_DYE",
    "ASH_BARK_DYE",         "APRICOT_BARK_DYE",    "APPLE_LEAF_DYE",       "APPLE_BARK_DYE",
    "ALMOND_SHELL_DYE",     "ALDER_CONE_DYE",      "ALDER_BARK_DYE",       "ACACIA_BARK_DYE",
};

constexpr int32_t OLD_DYE_VERSION_LIMIT = 3021;   // below: the old dyes are silent
constexpr int32_t OLD_GREAT_PICK_VERSION = 3509;  // at or below: a missing great pick is silent

// Exact, case-sensitive comparison against the whole list. It is consulted just for reactions that
// were not found in a world below OLD_DYE_VERSION_LIMIT.
bool is_old_dye_reaction(const std::string &text)
{
  return std::any_of(std::begin(OLD_DYE_REACTIONS), std::end(OLD_DYE_REACTIONS),
                     [&](const char *dye) { return text == dye; });
}

// Turns the parallel token and value texts into one number per inorganic, indexed by material
// number. Metals the entity does not name get 0 when the array grows, and when a metal is named
// twice the later value overwrites the earlier.
void resolve_currency(entity_rawst &entity)
{
  // The currency array follows the inorganics as they stand now, so that
  // those read after the entity (by later content sets, or generated) count.
  entity.currencymat.resize(world.raws.inorganics.inorganics.size(), 0);
  // A token and its value share an index, so the loop stops at the shorter list.
  for (size_t i = 0; i < entity.currency_tokens.size() && i < entity.currency_values.size(); ++i) {
    const int32_t metal = material_index_from_token(0, entity.currency_tokens[i]);
    // The index is checked against the array as well as for being negative, because it is used
    // directly as a subscript.
    if (metal >= 0 && size_t(metal) < entity.currencymat.size())
      entity.currencymat[size_t(metal)] = string_to_int(entity.currency_values[i]);
  }
  entity.currency_tokens.clear();
  entity.currency_values.clear();
}

// Works in three steps: labours of the permitted professions, labours open to everyone, then group
// professions. It just sets entries and clears none, so a group the entity's tags already
// permitted stays permitted whatever its members are.
void permit_labors_and_groups(entity_rawst &entity)
{
  // This runs before the groups are worked out, so a group profession gained below does not pass
  // through set_unit_type_labors here.
  for (int32_t job = 0; job < PROFESSION_COUNT; ++job)
    if (entity.permitted_job[job]) set_unit_type_labors(int16_t(job), entity.permitted_profession);
  for (int32_t labor : ALWAYS_PERMITTED_LABORS) entity.permitted_profession[labor] = 1;
  for (const group_professionst &group : group_professions()) {
    int32_t permitted = 0;
    for (int16_t member : group.members) permitted += entity.permitted_job[member] ? 1 : 0;
    // A group needs at least two permitted members. With carpenter and bowyer permitted the count
    // is 2 and woodworker is opened; with the carpenter alone it is 1 and woodworker is left
    // unchanged.
    if (permitted >= 2) entity.permitted_job[group.group] = 1;
  }
}

// Appends the race number of each known creature and marks that creature's definition as an entity
// race. This writes to the shared creature definitions, not just to the entity.
void resolve_creatures(entity_rawst &entity)
{
  creature_handlerst &handler = world.raws.creatures;
  for (const std::string &text : entity.creature) {
    // find_creature hands the race number back through this variable, which is used only after the
    // creature is known to exist.
    int16_t race = -1;
    creature_rawst *creature = handler.find_creature(text, race);
    if (!creature) {
      errorlog_write_string("Unrecognized entity creature token: " + text);
      continue;
    }
    entity.creature_ids.push_back(race);
    creature->flags.set_flag(CREATURE_RAW_FLAG_OCCURS_AS_ENTITY_RACE);
  }
}

// A text of an item list names a definition of the list's own kind (the
// later of two with one token); a definition of another kind is refused like
// a missing one, since its subtype number means another item there.
void resolve_item_lists(entity_rawst &entity)
{
  itemdef_handlerst &itemdefs = world.raws.itemdefs;
  for (int32_t l = 0; l < ENTITY_ITEM_LIST_COUNT; ++l) {
    const item_list_rulest &rule = ITEM_LIST_RULES[l];
    // One definition list serves all texts of this item list. If there is none for the kind, every
    // text below counts as unresolved.
    const std::vector<itemdefst *> *kind = itemdefs.kind_list(rule.kind);
    for (const std::string &text : entity.item_tokens[l]) {
      const itemdefst *found = kind ? find_last_definition_by_token(*kind, text) : nullptr;
      if (found) {
        // The stored number is the definition's own id within its kind, not its place among the
        // entity's texts.
        entity.item_subtypes[l].push_back(found->id);
        continue;
      }
      // Just the great pick in the digger list is excused, and just up to the limit: a world at
      // version 3509 stays silent, one at 3510 gets the error line. The same text in the weapon
      // list is reported either way.
      const bool silent = l == ENTITY_ITEM_DIGGER && text == "ITEM_WEAPON_PICK_GREAT" &&
                          world.definitions_version <= OLD_GREAT_PICK_VERSION;
      if (!silent) errorlog_write_string(std::string("Unrecognized entity ") + rule.word + " token: " + text);
      // The placeholder keeps subtypes and rarities in step until the clean-up below. Lists
      // without rarities have nothing to stay aligned with, so their unresolved texts are dropped
      // at once.
      if (rule.rarity_list >= 0) entity.item_subtypes[l].push_back(-1);
    }
  }
  // The unresolved pieces of equipment leave with their rarities.
  for (int32_t l : {ENTITY_ITEM_ARMOR, ENTITY_ITEM_PANTS, ENTITY_ITEM_HELM, ENTITY_ITEM_GLOVES, ENTITY_ITEM_SHOES}) {
    std::vector<int16_t> &subtypes = entity.item_subtypes[l];
    std::vector<uint8_t> &rarities = entity.rarities[ITEM_LIST_RULES[l].rarity_list];
    // Going backwards means an erase shifts only entries already examined. For subtypes {4, -1, 7}
    // with rarities {a, b, c}, index 1 leaves both lists, giving {4, 7} and {a, c}.
    for (size_t i = subtypes.size(); i-- > 0;) {
      if (subtypes[i] != -1) continue;
      subtypes.erase(subtypes.begin() + std::ptrdiff_t(i));
      // The rarity list may be shorter than the subtypes, so its entry is removed only if it
      // exists.
      if (i < rarities.size()) rarities.erase(rarities.begin() + std::ptrdiff_t(i));
    }
  }
}

// The symbol texts become symbol numbers, and the numbers each kind's two
// word sets: the words of its selected and of its subselected symbols, less
// those of its culled symbols.
void resolve_symbols(entity_rawst &entity)
{
  const language_tablesst &language = world.language;
  for (int32_t kind = 0; kind < ENTITY_NAME_KIND_COUNT; ++kind) {
    // Slots 0, 1 and 2 hold the selected, subselected and culled symbols, in the same order as the
    // text lists below.
    std::vector<int32_t> numbers[3];
    std::vector<std::string> *texts[3] = {&entity.select_symbol[kind], &entity.subselect_symbol[kind],
                                          &entity.cull_symbol[kind]};
    for (int list = 0; list < 3; ++list) {
      for (const std::string &text : *texts[list]) {
        const int32_t symbol = language.find_symbol(text);
        if (symbol < 0) errorlog_write_string("Unrecognized symbol: " + text);
        else numbers[list].push_back(symbol);
      }
      // The texts are no longer needed once their numbers are collected; unknown ones have been
      // reported by now.
      texts[list]->clear();
    }
    // Called once per name kind, after all three lists are complete, because the culled symbols
    // affect both word sets.
    collect_symbol_words(language, entity.selected_words[kind], entity.subselected_words[kind], numbers[0],
                         numbers[1], numbers[2]);
  }
}

// Both halves turn texts into sorted, duplicate-free id lists. Walking the texts backwards
// therefore changes only the order of the error lines, not the resulting ids.
void resolve_buildings_and_reactions(entity_rawst &entity)
{
  const std::vector<building_defst *> &buildings = world.raws.building_defs.building_defs;
  for (size_t t = entity.permitted_building.size(); t-- > 0;) {
    const std::string &text = entity.permitted_building[t];
    // With two buildings of one token the later definition wins. The reaction search below runs
    // from the front, so there the first match wins.
    const building_defst *found = find_last_definition_by_token(buildings, text);
    if (found)
      add_unique_to_binary_vector(found->id, entity.permitted_building_ids);
    else
      errorlog_write_string("Unrecognized permitted building token: " + text);
  }
  entity.permitted_building.clear();

  const std::vector<reactionst *> &reactions = world.raws.reactions.reactions;
  for (size_t t = entity.permitted_reaction.size(); t-- > 0;) {
    const std::string &text = entity.permitted_reaction[t];
    // Reactions are identified by their place in the list, so empty slots are skipped in the
    // search but still count towards the index.
    auto at = std::find_if(reactions.begin(), reactions.end(),
                           [&](const reactionst *reaction) { return reaction && reaction->code == text; });
    // A missing old dye is passed over at version 3020 and reported from 3021 on. Any other
    // missing reaction is reported at every version.
    if (at != reactions.end())
      add_unique_to_binary_vector(int32_t(at - reactions.begin()), entity.permitted_reaction_ids);
    else if (world.definitions_version >= OLD_DYE_VERSION_LIMIT || !is_old_dye_reaction(text))
      errorlog_write_string("Unrecognized permitted reaction token: " + text);
  }
  entity.permitted_reaction.clear();
}

// Resolves the gem or stone shape texts into a list of the same length. Unlike the creature and
// building lists, an unresolved shape is not removed: its negative number stays in place, so
// readers of the list must expect it.
void resolve_shapes(std::vector<std::string> &texts, std::vector<int32_t> &shapes, const char *missing)
{
  // The list takes its size from the texts, which are emptied at the end. A second run would find
  // no texts and shrink the shapes to nothing.
  shapes.resize(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    shapes[i] = find_shape_descriptor_index(texts[i]);
    if (shapes[i] < 0) errorlog_write_string(missing + texts[i]);
  }
  texts.clear();
}

}  // namespace

// Meant to run once per entity, after the definitions it refers to are loaded: several steps
// consume their texts, and others append to id lists without clearing them first.
void finalize_entity(entity_rawst &entity, int32_t index)
{
  // The context heads every error line written until it is cleared, so all resolving steps must
  // stay between the two calls.
  errorlog_set_context("*** Error(s) finalizing the entity " + entity.token);
  // The entity's place in world.raws.entity_definitions, as passed by finalize_entities.
  entity.index = index;
  resolve_currency(entity);
  permit_labors_and_groups(entity);
  resolve_creatures(entity);
  resolve_item_lists(entity);
  resolve_symbols(entity);
  finalize_entity_positions(entity);
  resolve_buildings_and_reactions(entity);
  resolve_shapes(entity.gem_shape_string, entity.gem_shapes, "Gem shape not found: ");
  resolve_shapes(entity.stone_shape_string, entity.stone_shapes, "Stone shape not found: ");
  errorlog_clear_context();
}

// Finalises the half-open range from first up to but not including end. Both limits are clamped to
// the list: with two entities, first -1 and end 5 handle indices 0 and 1. Empty slots are skipped
// without renumbering the entities behind them.
void finalize_entities(int32_t first, int32_t end)
{
  auto &list = world.raws.entity_definitions;
  for (int32_t i = std::max(first, 0); i < end && size_t(i) < list.size(); ++i)
    if (list[size_t(i)]) finalize_entity(*list[size_t(i)], i);
}
