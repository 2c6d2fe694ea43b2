#pragma once
// reactionst: one recipe (reagent items in, product items or improvements
// out) with its reagents (reaction_reagentst), products (reaction_productst),
// the buildings it is performed at, and reaction_listst, the world's list of
// them with the workshop menu categories. The readers are in
// defs/reaction/reaction_reader.h.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

struct building_refst;
struct item_match_criteriast;
struct job_item_requirementst;
struct itemst;
struct reactionst;

// Bits of reactionst::flags.
enum reaction_flag : int32_t {
  REACTION_FUEL = 0,
  REACTION_AUTOMATIC = 1,
  REACTION_ADVENTURE_MODE_ENABLED = 2,
  REACTION_GENERATED = 3,
  REACTION_KEEPSTEAD_MODE_ENABLED = 4,
  REACTION_WORLDGEN_ENABLED = 5,
};

// Bits of reaction_reagentst::reagent_flags.
enum reagent_flag : uint32_t {
  REAGENT_PRESERVE = 1,
  REAGENT_CONTAINED = 2,  // inside another reagent: no requirement of its own
  REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT = 4,
};

// A requirement of a reaction: an amount of items of a kind, a material or a
// class of materials, with modifier flags.
struct reaction_reagentst {
  std::string code;

  reaction_reagentst() = default;
  virtual ~reaction_reagentst() = default;
  reaction_reagentst(const reaction_reagentst &) = delete;
  reaction_reagentst &operator=(const reaction_reagentst &) = delete;

  virtual int32_t get_type() const { return -1; }
  // Whether the items at hand let the reaction start now: plain boulders by
  // the counts given (inorganic boulders, metal ores, and boulders of each
  // reaction class), anything else by a search of the world's items.
  virtual bool has_enough_items(const building_refst &building, const std::vector<int32_t> &boulder_counts,
                                const std::vector<int32_t> &ore_counts,
                                const std::vector<std::string> &class_names,
                                const std::vector<int32_t> &class_counts, int32_t reaction_index) const
  {
    return false;
  }
  virtual void finalize(reactionst &reaction, int32_t reaction_index) {}
  // Appends the job item requirement this reagent asks of a reaction job.
  virtual void add_job_item_requirement(std::vector<job_item_requirementst> &requirements,
                                        int32_t reagent_index, int32_t reaction_index) const
  {
  }
  virtual bool matches_item(const itemst &item, int32_t reaction_index) const { return false; }
  // As matches_item for an item inside a container, which may be a drink,
  // liquid or powder even when the reagent names none.
  virtual bool matches_contained_item(const itemst &item, const reactionst &reaction, int32_t reaction_index) const
  {
    return false;
  }
  virtual void describe(std::string &out, int32_t reaction_index) const {}
  virtual bool uses_contained_lye() const { return false; }
};

// Words of the item requirement flags that reagents and custom building items
// set (job item requirements carry them on).
struct item_requirement_flagsst {
  uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0, flags5 = 0;
};

// The one kind of reagent: items.
struct reaction_reagent_itemst final : reaction_reagentst {
  int32_t quantity = 1;
  uint32_t reagent_flags = 0;  // reagent_flag bits
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int16_t mat_index = -1;  // the material index kept in 16 bits
  std::string reaction_class;
  std::string reaction_product_class;
  item_requirement_flagsst flags;
  int32_t metal_ore = -1;  // inorganic index
  int32_t min_dimension = -1;
  std::vector<int32_t> contained_reagents;
  int16_t has_tool_use = -1;
  int32_t item_selector = -1;  // never set by reactions
  // The words as written, emptied by finalisation.
  std::string item_token, subtype_token, mat_token, mat_token2, mat_token3, metal_ore_token;
  std::vector<std::string> contains;

  int32_t get_type() const override { return 0; }
  bool has_enough_items(const building_refst &building, const std::vector<int32_t> &boulder_counts,
                        const std::vector<int32_t> &ore_counts, const std::vector<std::string> &class_names,
                        const std::vector<int32_t> &class_counts, int32_t reaction_index) const override;
  void finalize(reactionst &reaction, int32_t reaction_index) override;
  void add_job_item_requirement(std::vector<job_item_requirementst> &requirements, int32_t reagent_index,
                                int32_t reaction_index) const override;
  bool matches_item(const itemst &item, int32_t reaction_index) const override;
  bool matches_contained_item(const itemst &item, const reactionst &reaction,
                              int32_t reaction_index) const override;
  void describe(std::string &out, int32_t reaction_index) const override;
  bool uses_contained_lye() const override;

  // The criteria the job system matches items with; `marks` also says which
  // optional values are given.
  void fill_criteria(item_match_criteriast &criteria, int32_t reaction_index, bool marks) const;
};

// What a performance of a reaction makes.
struct reaction_productst {
  std::string code;  // PRODUCT_TOKEN; improvements may target it
  std::string product_to_container;  // the reagent whose item receives the product

  reaction_productst() = default;
  virtual ~reaction_productst() = default;
  reaction_productst(const reaction_productst &) = delete;
  reaction_productst &operator=(const reaction_productst &) = delete;

  virtual int32_t get_type() const { return -1; }
  virtual void finalize(int32_t reaction_index) {}
  // The menu text of the product.
  virtual void describe(std::string &out) const {}
};

// Bits of reaction_product_itemst::product_flags.
enum product_flag : int32_t {
  PRODUCT_MATERIAL_FROM_REAGENT = 0,
  PRODUCT_MATERIAL_FROM_REAGENT_PRODUCT = 1,
  PRODUCT_FORCE_EDGE = 2,
  PRODUCT_PASTE = 3,
  PRODUCT_PRESSED = 4,
  PRODUCT_CRAFTS = 5,
  PRODUCT_ITEM_FROM_REAGENT_PRODUCT = 6,
  PRODUCT_ITEM_FROM_REAGENT = 7,
  PRODUCT_TRANSFER_ARTIFACT_STATUS = 8,
};

struct reaction_product_itemst final : reaction_productst {
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  int16_t probability = 100;  // percent
  int16_t count = 1;
  int32_t product_dimension = -1;  // -1 keeps the made item's own
  flagarrayst product_flags;  // product_flag bits, two bytes
  std::string source_reagent;
  std::string source_product_class;
  // The words of PRODUCT, emptied by finalisation except for items taken
  // from a reagent.
  std::string item_token, subtype_token, mat_token, mat_token2, mat_token3;

  reaction_product_itemst() { product_flags.resize(16); }
  int32_t get_type() const override { return 0; }
  void finalize(int32_t reaction_index) override;
  void describe(std::string &out) const override;
  // The expected volume of one run's worth of the product.
  int32_t get_volume() const;
};

// Bits of reaction_product_item_improvementst::improvement_flags.
enum improvement_product_flag : int32_t {
  IMPROVEMENT_MATERIAL_FROM_REAGENT = 0,
  IMPROVEMENT_MATERIAL_FROM_REAGENT_PRODUCT = 1,
  IMPROVEMENT_GLAZED = 2,
};

struct reaction_product_item_improvementst final : reaction_productst {
  std::string target_reagent;
  int32_t improvement_type = -1;
  int32_t specific_type = -1;  // kind 5 only
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t probability = 100;
  flagarrayst improvement_flags;  // improvement_product_flag bits, one byte
  std::string source_reagent;
  std::string source_product_class;
  std::string instrument_piece;  // kind 11 only
  std::string mat_token, mat_token2, mat_token3;  // emptied by finalisation

  reaction_product_item_improvementst() { improvement_flags.resize(8); }
  int32_t get_type() const override { return 1; }
  void finalize(int32_t reaction_index) override;
  void describe(std::string &out) const override;
};

// One description line shown with a reaction: plain text, or a tool or
// instrument that the reaction uses.
struct reaction_descriptionst {
  std::string text;
  int16_t item_type = -1;  // 86 tool, 13 instrument
  std::string item_subtype_token;
};

// One category of the workshop menus, shared by the reactions that name it.
struct reaction_categoryst {
  std::string id;
  std::string parent;  // empty at the top
  std::string name;
  int32_t key = 0;  // interface key
  std::string description;
};

struct reactionst {
  std::string code;
  std::string name;
  flagarrayst flags;  // reaction_flag bits, one byte
  std::vector<reaction_reagentst *> reagents;  // owned; the position is the reagent index
  std::vector<reaction_productst *> products;  // owned, in the order they are made
  int16_t skill = -1;
  int32_t max_multiplier = -1;  // -1: no limit
  // BUILDING tags, until finalisation turns them into the bindings below.
  std::vector<std::string> building_tokens;
  std::vector<int32_t> building_key_list;
  // One binding per building the reaction is offered at: building type (5
  // furnace, 13 workshop), subtype, custom definition id (-1 built-in) and
  // the interface key of the menu entry.
  std::vector<int32_t> building_type, building_subtype, building_custom, building_hotkey;
  int32_t index = -1;  // position in the world's list, set by finalisation
  int32_t source_hfid = -1, source_enid = -1;
  std::vector<std::string> raw_lines;  // the first pass's tag texts
  std::string category;
  std::vector<reaction_descriptionst *> descriptions;  // owned
  int32_t skill_roll_range_base = 11;
  int32_t skill_roll_range_multiplier = 5;
  int32_t attribute_ip = 10;
  int32_t skill_ip = 30;

  reactionst() { flags.resize(8); }
  ~reactionst();
  reactionst(const reactionst &) = delete;
  reactionst &operator=(const reactionst &) = delete;

  // Finalises the reagents, then the products, then the buildings, under the
  // header "*** Error(s) finalizing the reaction <code>".
  void finalize(int32_t reaction_index);
};

struct reaction_listst {
  std::vector<reactionst *> reactions;  // owned; the position is the reaction index
  std::vector<reaction_categoryst *> categories;  // owned, in order of first mention

  reaction_listst() = default;
  ~reaction_listst();
  reaction_listst(const reaction_listst &) = delete;
  reaction_listst &operator=(const reaction_listst &) = delete;

  void clear();
  // Finalises the reactions at positions first to end - 1.
  void finalize_range(int32_t first, int32_t end);
};
