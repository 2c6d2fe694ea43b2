#pragma once
// The job system's side of item requirements: the item search criteria that
// a job item requirement or a reaction reagent is turned into, the test of
// one item against them, the count of matching items in a world item list,
// the words the player reads for them ("2 iron bars", "fire-safe building
// material boulder"), and the requirement record a reaction job carries.
//
// The local map's objects meet the definitions here through narrow
// stand-ins: a building is named by its kind and id, and items are the
// world item lists' entries, asked only what they are (type, subtype,
// material, amount). The matching rules that need an item's own state
// (position, reachability, contents, wear, containers and bags) come with
// the item kinds and the job searches.

#include <cstdint>
#include <string>
#include <vector>

#include "objects/item_world_lists.h"

struct buildingst;
struct itemst;
struct jobst;
struct unitst;

// A building named by its kind (5 furnace, 13 workshop ...) and id.
struct building_refst {
  int32_t type = -1;
  int32_t id = -1;
};

// What a requirement asks of an item. A field is enforced as its comment
// says; the use_ switches say which optional values are given.
struct item_match_criteriast {
  int16_t item_type = -1;  // -1 any; only when set are subtype and material type enforced
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  uint32_t flags1 = 0;  // always applied
  int32_t candidates = -1;  // the world item list a search scans
  bool use_mat_index = false;
  uint32_t flags2 = 0;
  bool use_flags2 = false;
  uint32_t flags3 = 0;
  bool use_flags3 = false;
  uint32_t flags4 = 0, flags5 = 0;  // carried; read by nothing yet
  bool use_flags4 = false, use_flags5 = false;
  std::string reaction_class;
  std::string has_material_reaction_product;
  int32_t metal_ore = -1;  // inorganic index
  bool use_metal_ore = false;
  bool use_reaction_class = false;
  bool use_reaction_product = false;
  int32_t min_dimension = -1;  // smallest total amount accepted
  int32_t reaction_id = -1;  // whose reagents `contains` names
  std::vector<int32_t> contains;
  bool use_contains = false;
  int16_t has_tool_use = -1;
  int32_t color = -1;
  int32_t item_selector = -1;
  building_refst building;  // where the items are wanted
  int16_t weapon_skill = -1;  // melee skill the item is used with; -1 any
  bool allow_storage_job_items = false;  // items a storage job holds may be taken
  int16_t origin_x = -30000, origin_y = -30000, origin_z = -30000;  // where a search starts
  const unitst *searcher = nullptr;  // who fetches: reachability is its own
  const jobst *job = nullptr;          // the job the items are for, when there is one
  std::vector<int32_t> burrows;        // burrow ids, ascending: the item must lie in one
  bool use_burrows = false;
  // The buildings the item must lie in (the stockpiles a workshop takes
  // from), borrowed; none for anywhere, an empty list matching nothing.
  const std::vector<buildingst *> *take_from = nullptr;
  int32_t site = -1;  // the world site the item must lie in; -1 any

  // Whether every field is the same (objects/building_searches.cpp).
  bool equals(const item_match_criteriast &other) const;
};

// One item requirement of a job: what to fetch and how many.
struct job_item_requirementst {
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  std::string reaction_class;
  std::string has_material_reaction_product;
  int32_t quantity = 1;
  uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0, flags5 = 0;
  int32_t metal_ore = -1;
  int32_t min_dimension = -1;
  int32_t item_list = -1;  // the world item list to search
  int32_t reagent_index = -1;  // -1 outside reactions
  std::vector<int32_t> contains;
  int32_t reaction_id = -1;
  int16_t has_tool_use = -1;
  int32_t item_selector = -1;
  int32_t color = -1;  // colour index the item must carry; for a dye the dye's colour
  // Bit 0: the player has chosen this requirement's material, and the
  // initial_ fields hold what it asked for before the first choice; the
  // requirement stays open to a choice, and its row word and material list
  // keep following what it first asked for.
  uint32_t detail_flags = 0;
  int16_t initial_mat_type = -1;
  int32_t initial_mat_index = -1;
  uint32_t initial_flags2 = 0;
};

// The requirement as it asked before the player first chose its material:
// a copy with the remembered material and second flag word in place of the
// current ones once a choice was made, else the requirement itself.
job_item_requirementst requirement_as_first_asked(const job_item_requirementst &requirement);
// The player chooses the requirement's material: what it asked for is
// remembered at the first choice only, then the material is set.
void choose_requirement_material(job_item_requirementst &requirement, int16_t mat_type, int32_t mat_index);

// World item lists the requirements name besides the kind lists. A body
// component comes from a corpse, a corpse piece, a vermin or a creature in a
// cage or trap; food is stored in barrels and tools.
inline constexpr int32_t ITEM_LIST_BODY_COMPONENTS = WORLD_ITEM_LIST_BUTCHERY_CANDIDATES;
inline constexpr int32_t ITEM_LIST_CONTAINERS = WORLD_ITEM_LIST_CONTAINERS;
inline constexpr int32_t ITEM_LIST_FOOD_STORAGE = WORLD_ITEM_LIST_TOOL_USE_GOODS;

// The kind list of an item type (0 to 92); -1 for any other value.
int32_t item_type_list_number(int16_t item_type);

// Whether the item meets the criteria.
bool job_item_matches_item(const item_match_criteriast &criteria, const itemst &item);

// The matching items of the criteria's world item list (each once), with
// their summed amount in `total_amount`.
int32_t count_matching_items(const item_match_criteriast &criteria, int32_t &total_amount);

// The criteria a requirement asks of an item: its kind, material, flag words
// (each applied when set) and the world item list it names, else its kind's.
item_match_criteriast requirement_criteria(const job_item_requirementst &req);

// Replaces `text` with the words for the criteria and a count: the count
// (above 1), the property words, the material and class words, the tool use
// and the item noun.
void describe_job_item(const item_match_criteriast &criteria, std::string &text, int16_t count);
