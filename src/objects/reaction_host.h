#pragma once
// The item and unit side of performing a reaction: the reaction plan reads
// and changes real items through this host. A finished reaction job names
// its building and worker; adventure crafting names the maker only, and the
// products the maker keeps go into its inventory.

#include <cstdint>
#include <vector>

#include "defs/reaction/reaction_perform.h"
#include "objects/item.h"

struct buildingst;
struct jobst;
struct unitst;

struct item_reaction_hostst : reaction_hostst {
  unitst *maker = nullptr;        // may be null: no skill roll, no maker records
  buildingst *building = nullptr; // a job's workshop or furnace; null when crafting
  jobst *job = nullptr;           // the finished job, which keeps the quality of what it made
  int32_t site_id = -1;           // where the maker works, for the history
  // Crafting: the image each product position bears (kind -1: none chosen).
  std::vector<art_image_specst> art_subjects;

  item_reaction_hostst(unitst *maker_unit, buildingst *workplace) : maker(maker_unit), building(workplace) {}

  int32_t item_amount(itemst &item) override;
  std::vector<itemst *> contained_items(itemst &container) override;
  int32_t corpse_class_amount(itemst &item, uint32_t corpse_class) override;
  int32_t skin_area(itemst &item) override;
  int32_t free_room(itemst &container) override;
  int32_t item_volume(itemst &item) override;
  bool is_artifact(itemst &item) override;
  reaction_item_shape_kind shape_kind(itemst &item) override;
  int32_t item_quality(itemst &item) override;

  int32_t skill_roll(const reactionst &reaction, int32_t skill) override;
  const entity_rawst *maker_civilization() override;
  // In the keepstead, the seeds already in the world count against the seed
  // cap of one plant.
  int32_t seeds_allowed(int32_t plant, int32_t n) override;

  itemst *create_item(const reaction_item_requestst &request) override;
  std::vector<itemst *> make_random_crafts(int16_t mat_type, int32_t mat_index, int32_t n) override;
  void transfer_artifact_status(itemst &item, const std::vector<itemst *> &sources) override;
  bool add_improvement(itemst &target, const reaction_product_item_improvementst &product, int16_t mat_type,
                       int32_t mat_index, int32_t quality, itemst *source, int32_t roll) override;
  void set_shape(itemst &item, int32_t shape) override;
  // The art image of an image-bearing item and the masterpiece check. A
  // keepstead job's item bears the player's civilisation and site, joins the
  // keepstead's equipment lists, and what a member of the player's
  // civilisation made counts once more in the production tally; a job
  // elsewhere only makes the image, for the worker's civilisation; crafting
  // makes the image the crafter chose for the product, then the check.
  void finish_made_item(itemst &item, int32_t product_position) override;

  void move_into_container(itemst &item, itemst &container) override;
  void place_at_workplace(itemst &item) override;

  int32_t take_from_corpse(itemst &item, uint32_t corpse_classes, int32_t need, bool &used_up) override;
  int32_t reduce_amount(itemst &item, int32_t take) override;
  void destroy_item(itemst &item) override;
  void keep_artifact(itemst &item) override;
};

// Performs a reaction job that finished: its items are the job's reagent
// items with the reagent each was gathered for (-1: none, deleted). Does
// nothing without a building or a worker.
reaction_resultst perform_reaction_job(const reactionst &reaction, buildingst *building, unitst *worker,
                                       int32_t skill, const std::vector<itemst *> &items,
                                       const std::vector<int32_t> &reagent_of, jobst *job = nullptr);
// Adventure crafting: the chosen items, each with its reagent index, and the
// image chosen for each product position (none beyond the list).
reaction_resultst perform_reaction_by_unit(const reactionst &reaction, unitst *maker, int32_t skill,
                                           const std::vector<itemst *> &items, const std::vector<int32_t> &reagent_of,
                                           const std::vector<art_image_specst> &art_subjects = {});

// The end of a reaction job (type 209) at its workshop or furnace: the
// reaction the job names is performed on the job's items, each with the
// reagent of the requirement that brought it. The job lets go of all its
// items first; what the reaction does not use up stays in the building.
// Without such a reaction the items are only let go.
void complete_reaction_job(unitst &worker, jobst &job, buildingst &building);
