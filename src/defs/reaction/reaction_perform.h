#pragma once
// Performing a reaction: a finished reaction job, or an adventurer's
// crafting. The plan is kept here: the amounts the reagent items supply, how
// many times the reaction runs (the multiplier, limited by the room in the
// containers that receive products), the products made in order, where the
// new items go and what the reagents give up. The items, the maker and the
// building are changed through reaction_hostst, which the item and unit
// layers answer for (and tests stand in for).

#include <cstdint>
#include <string>
#include <vector>

struct entity_rawst;
struct itemst;
struct reactionst;
struct reaction_productst;
struct reaction_product_itemst;
struct reaction_product_item_improvementst;
struct reaction_reagentst;

// Material classes of a corpse or corpse piece, as the body component's
// removal counts them.
enum corpse_material_class : uint32_t {
  CORPSE_CLASS_PLANT = 0x1,
  CORPSE_CLASS_SILK = 0x8,
  CORPSE_CLASS_LEATHER = 0x10,
  CORPSE_CLASS_BONE = 0x20,
  CORPSE_CLASS_SHELL = 0x40,
  CORPSE_CLASS_SOAP = 0x100,
  CORPSE_CLASS_TOOTH = 0x200,
  CORPSE_CLASS_HORN = 0x400,
  CORPSE_CLASS_PEARL = 0x800,
  CORPSE_CLASS_YARN = 0x1000,
  CORPSE_CLASS_STRAND = 0x2000,
};

// One new item a product asks for: what it is, how many it stands for (a
// stack size, or -1 for an item that is not a stack), and what the product
// adds to it.
struct reaction_item_requestst {
  int16_t item_type = -1, item_subtype = -1, mat_type = -1;
  int32_t mat_index = -1;
  int32_t stack_size = -1;
  int32_t dimension = -1;  // -1 keeps the item's own
  bool force_edge = false, paste = false, pressed = false;
  bool civ_styling = true;  // off for instruments
  int32_t skill = -1, roll = 0;
};

// Shape kinds an item can take.
enum reaction_item_shape_kind : int32_t { REACTION_SHAPE_NONE, REACTION_SHAPE_GEM, REACTION_SHAPE_STONE };

struct reaction_hostst {
  virtual ~reaction_hostst() = default;

  // ---- the items read ----
  // Its stack size or measure.
  virtual int32_t item_amount(itemst &item) = 0;
  // The items inside it, in the order of its references.
  virtual std::vector<itemst *> contained_items(itemst &container) = 0;
  // What a corpse or corpse piece holds of a material class.
  virtual int32_t corpse_class_amount(itemst &item, uint32_t corpse_class) = 0;
  // The body's skin area recorded on a corpse or corpse piece.
  virtual int32_t skin_area(itemst &item) = 0;
  // Capacity less what it holds, items attached to jobs not counted.
  virtual int32_t free_room(itemst &container) = 0;
  virtual int32_t item_volume(itemst &item) = 0;
  // Whether its first artifact reference names an artifact record.
  virtual bool is_artifact(itemst &item) = 0;
  virtual reaction_item_shape_kind shape_kind(itemst &item) = 0;
  // Its quality level.
  virtual int32_t item_quality(itemst &item) = 0;

  // ---- the maker ----
  // The skill roll, which also gives the maker its experience.
  virtual int32_t skill_roll(const reactionst &reaction, int32_t skill) = 0;
  // The definition of the maker's civilisation, or null.
  virtual const entity_rawst *maker_civilization() = 0;
  // How many of n seeds of the plant may be made (the seed cap in the
  // keepstead; n elsewhere).
  virtual int32_t seeds_allowed(int32_t plant, int32_t n) = 0;

  // ---- making ----
  // A new item made by the maker with its quality, maker and records, and
  // entered into the world's lists; null when it cannot be made.
  virtual itemst *create_item(const reaction_item_requestst &request) = 0;
  // n random crafts of the material.
  virtual std::vector<itemst *> make_random_crafts(int16_t mat_type, int32_t mat_index, int32_t n) = 0;
  // A new artifact for the item named after the first source, with the
  // history event of the transformation.
  virtual void transfer_artifact_status(itemst &item, const std::vector<itemst *> &sources) = 0;
  // Adds an improvement to the target; false when the item refuses it.
  virtual bool add_improvement(itemst &target, const reaction_product_item_improvementst &product, int16_t mat_type,
                               int32_t mat_index, int32_t quality, itemst *source, int32_t roll) = 0;
  virtual void set_shape(itemst &item, int32_t shape) = 0;
  // The art image, masterpiece check and records of a newly made item.
  virtual void finish_made_item(itemst &item, int32_t product_position) = 0;

  // ---- placing ----
  virtual void move_into_container(itemst &item, itemst &container) = 0;
  // Into the building (a job) or to the maker's inventory (crafting).
  virtual void place_at_workplace(itemst &item) = 0;

  // ---- consuming ----
  // Takes up to `need` of the classes from the corpse; answers what it took.
  // `used_up` tells whether the body component has nothing left.
  virtual int32_t take_from_corpse(itemst &item, uint32_t corpse_classes, int32_t need, bool &used_up) = 0;
  // Lowers the item's amount; answers what is left.
  virtual int32_t reduce_amount(itemst &item, int32_t take) = 0;
  virtual void destroy_item(itemst &item) = 0;
  // Takes a used-up artifact out of its holder and leaves it in the world,
  // marked as out of play.
  virtual void keep_artifact(itemst &item) = 0;
};

// What one performance made.
struct reaction_resultst {
  std::vector<reaction_productst *> made_products;  // parallel to made_items
  std::vector<itemst *> made_items;
  std::vector<itemst *> improved_items;  // each once
  int32_t multiplier = 0;
};

// A performance. `items` are the reagent items, `reagent_of` the reagent
// index of each (-1: none; a job deletes such an item).
struct reaction_performancest {
  const reactionst &reaction;
  reaction_hostst &host;
  bool by_job = true;  // false: adventure crafting
  int32_t skill = -1;
  std::vector<itemst *> items;
  std::vector<int32_t> reagent_of;

  reaction_performancest(const reactionst &r, reaction_hostst &h) : reaction(r), host(h) {}
  reaction_resultst perform();
};

// Makes one product's items (or improvement) from the gathered reagents;
// `reagents` and `reagent_items` run parallel, one entry per item taken.
void produce_reaction_product(const reaction_productst &product, reaction_hostst &host,
                              const std::vector<const reaction_reagentst *> &reagents,
                              const std::vector<itemst *> &reagent_items, int32_t multiplier, int32_t skill,
                              int32_t roll, reaction_resultst &result);
