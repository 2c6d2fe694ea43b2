#pragma once
// entity_rawst: one kind of society from which the historical entities of a
// world are made (civilisations, site governments, religions, groups): its
// creatures, equipment, land, seasons, culture, religion, symbols, positions
// (entity_position_rawst), animals (entity_animal_rawst) and grooming styles
// (entity_tissue_style_rawst). The readers are in defs/entity/entity_reader.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "defs/entity_vocab.h"
#include "defs/geology_vocab.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/spheres.h"
#include "history/language.h"

inline constexpr int32_t ENTITY_NAME_KIND_COUNT = 19;
inline constexpr int32_t ENTITY_VALUE_SLOTS = 64;  // of which the 33 value kinds use the first 33
// The value of an unset minimum or maximum (values, kept hair lengths).
inline constexpr int32_t ENTITY_VALUE_NONE = -30000;
// The precedence of a position that has none.
inline constexpr int32_t POSITION_PRECEDENCE_NONE = 30001;

// The item lists of an entity, in the order of its resolved subtype lists.
enum entity_item_list : int32_t {
  ENTITY_ITEM_DIGGER,
  ENTITY_ITEM_WEAPON,
  ENTITY_ITEM_ARMOR,
  ENTITY_ITEM_AMMO,
  ENTITY_ITEM_HELM,
  ENTITY_ITEM_GLOVES,
  ENTITY_ITEM_SHOES,
  ENTITY_ITEM_PANTS,
  ENTITY_ITEM_SHIELD,
  ENTITY_ITEM_TRAPCOMP,
  ENTITY_ITEM_TOY,
  ENTITY_ITEM_INSTRUMENT,
  ENTITY_ITEM_TOOL,
  ENTITY_ITEM_SIEGEAMMO,
  ENTITY_ITEM_LIST_COUNT
};

// The five item lists that carry a rarity per entry.
enum entity_rarity_list : int32_t {
  ENTITY_RARITY_ARMOR,
  ENTITY_RARITY_HELM,
  ENTITY_RARITY_GLOVES,
  ENTITY_RARITY_SHOES,
  ENTITY_RARITY_PANTS,
  ENTITY_RARITY_LIST_COUNT
};

// Bits of entity_position_rawst::flags: the definition numbers its position
// flags its own way (the positions made from it use entity_position_flag).
enum entity_position_raw_flag : int32_t {
  POSITION_RAW_SITE = 0,
  POSITION_RAW_ELECTED = 1,
  POSITION_RAW_CONQUERED_SITE = 2,
  POSITION_RAW_MILITARY_SCREEN_ONLY = 3,
  POSITION_RAW_MALE = 4,
  POSITION_RAW_FEMALE = 5,
  POSITION_RAW_SUCCESSION_BY_HEIR = 6,
  POSITION_RAW_EXPORTED_IN_LEGENDS = 7,
  POSITION_RAW_FLASHES = 8,
  POSITION_RAW_BRAG_ON_KILL = 9,
  POSITION_RAW_CHAT_WORTHY = 10,
  POSITION_RAW_DO_NOT_CULL = 11,
  POSITION_RAW_KILL_QUEST = 12,
  POSITION_RAW_DETERMINES_COIN_DESIGN = 13,
  POSITION_RAW_ACCOUNT_EXEMPT = 14,
  POSITION_RAW_DUTY_BOUND = 15,
  POSITION_RAW_COLOR = 16,
  POSITION_RAW_RULES_FROM_LOCATION = 17,
  POSITION_RAW_MENIAL_WORK_EXEMPTION = 18,
  POSITION_RAW_MENIAL_WORK_EXEMPTION_SPOUSE = 19,
  POSITION_RAW_SLEEP_PRETENSION = 20,
  POSITION_RAW_PUNISHMENT_EXEMPTION = 21,
  POSITION_RAW_QUEST_GIVER = 22,
  POSITION_RAW_SPECIAL_BURIAL = 23,
  POSITION_RAW_REQUIRES_MARKET = 24,
};

// One office of the societies made from a definition.
struct entity_position_rawst {
  std::string token;
  int32_t global_id = -1;  // its place in the entity's positions, set by finalisation
  flagarrayst flags;  // entity_position_raw_flag bits, 4 bytes
  // ALLOWED_CREATURE pairs until finalisation, then global caste numbers.
  std::vector<std::string> allowed_creature_str, allowed_caste_str;
  std::vector<int32_t> allowed_castes;  // ascending, no repeats
  std::vector<std::string> allowed_class;  // no repeats
  std::vector<std::string> rejected_creature_str, rejected_caste_str;
  std::vector<int32_t> rejected_castes;
  std::vector<std::string> rejected_class;
  std::string name[ENTITY_POSITION_NAME_COUNT];  // the title slots (entity_position_name)
  int16_t squad_number = 0;
  std::vector<std::string> commander_tokens;  // until finalisation
  std::vector<int32_t> commander_id;
  std::vector<int16_t> commander_number;  // -1 for ALL, else 0
  int16_t land_holder = 0;
  int16_t number = 1;  // -1: as many as needed
  int16_t population_requirement = 0;
  int16_t execution_skill = -1;
  int32_t precedence = POSITION_PRECEDENCE_NONE;
  std::string replaced_by_token;  // until finalisation
  int32_t replaced_by_id = -1;
  std::vector<std::string> appointed_by_tokens;  // until finalisation
  std::vector<int32_t> appointed_by_id;
  std::vector<std::string> succession_tokens;  // until finalisation
  std::vector<int32_t> succession_id;
  uint8_t responsibilities[POSITION_RESPONSIBILITY_COUNT] = {};
  int16_t screen_f = 5, screen_b = 0, screen_br = 0;
  int32_t required_box = 0, required_cabinet = 0, required_rack = 0, required_stand = 0;
  int32_t req_throne = 0, req_bedroom = 0, req_dining = 0, req_tomb = 0;
  int32_t mandate_max = 0, demand_max = 0;
  std::string description;

  entity_position_rawst() { flags.resize(32); }
};

// How the members groom a styled tissue (hair, a beard ...).
struct entity_tissue_style_rawst {
  std::string token;
  std::vector<int16_t> preferred_shapings;  // repeats kept
  int32_t maintain_length_min = ENTITY_VALUE_NONE;
  int32_t maintain_length_max = ENTITY_VALUE_NONE;
};

// Bits of entity_animal_rawst::flags.
enum entity_animal_flag : uint32_t {
  ENTITY_ANIMAL_ALWAYS_PRESENT = 1,
  ENTITY_ANIMAL_NEVER_MOUNT = 2,
  ENTITY_ANIMAL_ALWAYS_MOUNT = 4,
  ENTITY_ANIMAL_NEVER_WAGON_PULLER = 8,
  ENTITY_ANIMAL_ALWAYS_WAGON_PULLER = 16,
  ENTITY_ANIMAL_NEVER_SIEGE = 32,
  ENTITY_ANIMAL_ALWAYS_SIEGE = 64,
  ENTITY_ANIMAL_NEVER_PET = 128,
  ENTITY_ANIMAL_ALWAYS_PET = 256,
  ENTITY_ANIMAL_NEVER_PACK_ANIMAL = 512,
  ENTITY_ANIMAL_ALWAYS_PACK_ANIMAL = 1024,
};

// Which animals the society keeps and how it uses them.
struct entity_animal_rawst {
  std::string creature_token;
  std::vector<std::string> caste_tokens;
  std::vector<std::string> classes;
  std::vector<std::string> forbidden_classes;
  uint32_t flags = 0;  // entity_animal_flag bits
};

struct entity_rawst {
  std::string token;
  int32_t index = -1;  // position in entity_definitions, set by finalisation
  std::vector<std::string> current_definition;  // the first pass's tag texts
  std::vector<int16_t> creature_ids;  // resolved from `creature` by finalisation
  std::vector<std::string> creature;
  std::vector<int16_t> item_subtypes[ENTITY_ITEM_LIST_COUNT];  // resolved by finalisation
  std::vector<uint8_t> rarities[ENTITY_RARITY_LIST_COUNT];  // parallel to the lists with a rarity
  std::vector<std::string> item_tokens[ENTITY_ITEM_LIST_COUNT];  // as written
  // One entry per inorganic definition: the value of coins of that metal.
  // Sized when the entity is finalised, so that inorganics of content sets
  // read after this entity have their entries.
  std::vector<int32_t> currencymat;
  flagarrayst flags;  // entity_raw_flag bits, 14 bytes
  std::string translation_token;
  name_word_setst selected_words[ENTITY_NAME_KIND_COUNT];
  name_word_setst subselected_words[ENTITY_NAME_KIND_COUNT];
  // Symbol tokens per name kind, until finalisation.
  std::vector<std::string> select_symbol[ENTITY_NAME_KIND_COUNT];
  std::vector<std::string> subselect_symbol[ENTITY_NAME_KIND_COUNT];
  std::vector<std::string> cull_symbol[ENTITY_NAME_KIND_COUNT];
  int32_t SPHERENUM[SPHERE_COUNT];  // sphere alignments, 256 each
  int32_t art_facet_modifier[4];
  int32_t art_image_element_modifier[5];
  int32_t item_improvement_modifier[15];
  int16_t friendly_color_f = 7, friendly_color_b = 0, friendly_color_br = 1;
  int32_t default_site_type = 5;  // CITY
  uint8_t likes_site[SITE_TYPE_COUNT] = {};
  uint8_t tolerates_site[SITE_TYPE_COUNT] = {};
  int32_t biome_support[BIOME_TYPE_COUNT] = {};  // 0 to 10
  uint8_t start_biome[BIOME_TYPE_COUNT] = {};
  uint8_t settlement_biome[BIOME_TYPE_COUNT] = {};
  uint8_t active_season[4] = {};  // spring, summer, autumn, winter
  int16_t progress_trigger_population = 0, progress_trigger_production = 0, progress_trigger_trade = 0;
  int16_t progress_trigger_pop_siege = 0, progress_trigger_prod_siege = 0, progress_trigger_trade_siege = 0;
  int16_t base_ethic[22] = {};  // response per ethic action
  int32_t base_value[ENTITY_VALUE_SLOTS] = {};
  int32_t base_value_min[ENTITY_VALUE_SLOTS];
  int32_t base_value_max[ENTITY_VALUE_SLOTS];
  int32_t base_scholar_flag = 0;
  int32_t max_site_pop_number = 50;
  int32_t max_pop_number = 500;
  int32_t max_starting_civ_number = 3;
  std::vector<int16_t> religion_type;
  std::vector<int16_t> spheres;
  uint8_t permitted_job[PROFESSION_COUNT] = {};
  uint8_t permitted_profession[UNIT_LABOR_COUNT] = {};  // one byte per labour
  uint8_t world_construction[4] = {};
  std::vector<entity_position_rawst *> position;  // owned
  uint8_t variable_position[POSITION_RESPONSIBILITY_COUNT] = {};
  uint8_t site_variable_position[POSITION_RESPONSIBILITY_COUNT] = {};
  std::vector<entity_tissue_style_rawst *> tissue_styles;  // owned
  std::vector<std::string> permitted_building;  // until finalisation
  std::vector<int32_t> permitted_building_ids;  // ascending, no repeats
  std::vector<std::string> permitted_reaction;  // until finalisation
  std::vector<int32_t> permitted_reaction_ids;  // ascending, no repeats
  int32_t banditry_perc = 0;
  std::vector<std::string> gem_shape_string, stone_shape_string;  // no repeats, until finalisation
  std::vector<int32_t> gem_shapes, stone_shapes;
  int32_t source_hfid = -1, source_enid = -1;
  std::vector<entity_animal_rawst *> animals;  // owned
  std::vector<std::string> currency_tokens, currency_values;  // until finalisation

  entity_rawst();
  ~entity_rawst();
  entity_rawst(const entity_rawst &) = delete;
  entity_rawst &operator=(const entity_rawst &) = delete;
};
