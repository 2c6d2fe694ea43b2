/*
 * Carries out one performance of a reaction on items already assigned to its reagents. It first
 * records what the items supply, including the contents of containers, then derives how many runs
 * the scarcest reagent, the container room and the reaction's own cap allow. Products are made and
 * placed next, in definition order, because an improvement may target an item made by an earlier
 * product. The reagents give up their amounts after that, since products read type, material and
 * quality from the reagent items. Work on the world itself goes through the host.
 */
#include "defs/reaction/reaction_perform.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/reaction/reaction_raw.h"
#include "objects/item.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

constexpr uint32_t REQUIREMENT3_ANY_RAW_MATERIAL = 0x2;
constexpr int16_t LYE_MATERIAL_TYPE = 11;

// The body material classes a reagent's second requirement word names, in
// the order their amounts are looked for, with the class the body
// component's removal counts them by.
struct corpse_class_rowst {
  uint32_t requirement_bit;
  uint32_t corpse_class;
};
// Order matters: supplied_amount stops at the first row the reagent names, so moving rows changes
// what a reagent naming several classes counts.
constexpr corpse_class_rowst CORPSE_CLASS_ROWS[] = {
    {0x1000000, CORPSE_CLASS_SOAP},  {0x8000, CORPSE_CLASS_SILK},    {0x80000000, CORPSE_CLASS_YARN},
    {0x10000, CORPSE_CLASS_LEATHER}, {0x20000, CORPSE_CLASS_BONE},   {0x40000000, CORPSE_CLASS_STRAND},
    {0x40000, CORPSE_CLASS_SHELL},   {0x4000000, CORPSE_CLASS_TOOTH}, {0x100000, CORPSE_CLASS_HORN},
    {0x200000, CORPSE_CLASS_PEARL},  {0x4000, CORPSE_CLASS_PLANT},
};

// The cast is valid because type 0 marks an item reagent; null and other types give null, which
// callers must check.
const reaction_reagent_itemst *as_item_reagent(const reaction_reagentst *reagent)
{
  return reagent && reagent->get_type() == 0 ? static_cast<const reaction_reagent_itemst *>(reagent) : nullptr;
}

bool is_corpse_kind(int16_t type) { return type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE; }

// Collects all named classes, whereas supplied_amount uses only the first match; the removal in
// perform can draw on any of them.
uint32_t corpse_classes_of(const reaction_reagent_itemst &reagent)
{
  uint32_t classes = 0;
  for (const corpse_class_rowst &row : CORPSE_CLASS_ROWS)
    if (reagent.flags.flags2 & row.requirement_bit) classes |= row.corpse_class;
  return classes;
}

// What item X supplies to the reagent that takes it; `walker` is the reagent
// whose item is being walked (the container's, for an item inside it).
int32_t supplied_amount(reaction_hostst &host, itemst &x, const reaction_reagentst &taker,
                        const reaction_reagentst &walker)
{
  const int32_t amount = host.item_amount(x);
  const reaction_reagent_itemst *walking = as_item_reagent(&walker);
  // Unless both reagents are item reagents, the plain amount counts.
  if (!as_item_reagent(&taker) || !walking) return amount;
  const int16_t type = x.get_type();
  // The requirement bits come from the walker, not the taker, so for a body part inside a
  // container the container's reagent decides how it is counted.
  if (is_corpse_kind(type)) {
    for (const corpse_class_rowst &row : CORPSE_CLASS_ROWS)
      if (walking->flags.flags2 & row.requirement_bit) return host.corpse_class_amount(x, row.corpse_class);
    return amount;
  }
  // Without this bit amounts stay in the item's own units. With it they become whole pieces and
  // remainders are dropped: a bar of 300 counts 2, one of 149 counts 0.
  if (!(walking->flags.flags3 & REQUIREMENT3_ANY_RAW_MATERIAL)) return amount;
  switch (type) {
    case ITEM_TYPE_BAR:
    case ITEM_TYPE_DRINK:
    case ITEM_TYPE_POWDER_MISC:
    case ITEM_TYPE_LIQUID_MISC:
    case ITEM_TYPE_GLOB: return amount / 150;
    case ITEM_TYPE_THREAD: return amount / 15000;
    case ITEM_TYPE_CLOTH:
    case ITEM_TYPE_SHEET: return amount / 10000;
    default: return amount;
  }
}

// A percent chance: a draw reduced to 0 .. 99 below the probability.
bool chance_passes(int32_t probability) { return int32_t(random_draw() / 21474837) < probability; }

// Finds the item consumed for the reagent with this code. The lists are parallel, and the search
// runs from the end, so with several items for one reagent the one consumed last is the source.
itemst *find_source_item(const std::string &code, const std::vector<const reaction_reagentst *> &reagents,
                         const std::vector<itemst *> &items)
{
  for (size_t i = std::min(reagents.size(), items.size()); i-- > 0;)
    if (reagents[i] && reagents[i]->code == code) return items[i];
  return nullptr;
}

// The reaction product of the source item's material named by the class, or
// null.
const materialst *source_material(itemst *source, const std::string &product_class, size_t &at)
{
  if (!source) return nullptr;
  const materialst *material = decode_material(world, source->get_mat_type(), source->get_mat_index());
  if (!material) return nullptr;
  const std::vector<std::string> &classes = material->reaction_product_class;
  // With a class listed twice, the later entry wins.
  for (size_t i = classes.size(); i-- > 0;) {
    if (classes[i] != product_class) continue;
    // The item type and material type lists must both reach the entry, so callers may index them
    // with `at`. The subtype and material index lists may be shorter, and callers check those
    // themselves.
    if (i >= material->reaction_product_item_type.size() || i >= material->reaction_product_mat_type.size())
      return nullptr;
    at = i;
    return material;
  }
  return nullptr;
}

// 1 below 1000 of skin, one more per thousand, at most 10.
int32_t skin_factor(int32_t area) { return std::clamp(area / 1000 + 1, 1, 10); }

// Keeps the two result lists in step, so that entry n of one is the product that made entry n of
// the other; produce_improvement relies on this.
void record_made(reaction_resultst &result, const reaction_productst &product, itemst *item)
{
  result.made_items.push_back(item);
  result.made_products.push_back(const_cast<reaction_productst *>(&product));
}

// Settles the item type and material first, then makes crafts, one stack or separate items. A
// source that cannot be found, or that lacks a needed type or material, ends the product without
// making anything.
void produce_item(const reaction_product_itemst &p, reaction_hostst &host,
                  const std::vector<const reaction_reagentst *> &reagents, const std::vector<itemst *> &items,
                  int32_t multiplier, int32_t skill, int32_t roll, reaction_resultst &result)
{
  // Drawn once per product, not per run: at 50 percent and a multiplier of 4, the outcome is all
  // or nothing.
  if (!chance_passes(p.probability)) return;
  // Local copies, since the definition is shared by later performances and must not change.
  int16_t type = p.item_type, subtype = p.item_subtype, mat_type = p.mat_type;
  int32_t mat_index = p.mat_index;
  if (p.product_flags.is_set(PRODUCT_ITEM_FROM_REAGENT)) {
    itemst *source = find_source_item(p.source_reagent, reagents, items);
    if (!source) return;
    type = source->get_type();
    subtype = source->get_subtype();
    mat_type = source->get_mat_type();
    mat_index = source->get_mat_index();
    if (type == -1 || mat_type == -1) return;
  } else if (p.product_flags.is_set(PRODUCT_MATERIAL_FROM_REAGENT)) {
    itemst *source = find_source_item(p.source_reagent, reagents, items);
    if (!source) return;
    mat_type = source->get_mat_type();
    mat_index = source->get_mat_index();
    if (mat_type == -1) return;
  }
  // Not an else of the branch above: when both are set, the reaction product of the source's
  // material overrides what was taken directly from the reagent.
  const bool whole = p.product_flags.is_set(PRODUCT_ITEM_FROM_REAGENT_PRODUCT);
  if (whole || p.product_flags.is_set(PRODUCT_MATERIAL_FROM_REAGENT_PRODUCT)) {
    size_t at = 0;
    const materialst *m = source_material(find_source_item(p.source_reagent, reagents, items),
                                          p.source_product_class, at);
    if (!m) return;
    if (whole) {
      type = m->reaction_product_item_type[at];
      // A missing subtype entry reads as -1, while a missing item type ends the product.
      subtype = at < m->reaction_product_item_subtype.size() ? m->reaction_product_item_subtype[at] : int16_t(-1);
      if (type == -1) return;
    }
    mat_type = m->reaction_product_mat_type[at];
    mat_index = at < m->reaction_product_mat_index.size() ? m->reaction_product_mat_index[at] : -1;
    if (mat_type == -1) return;
  }

  if (p.product_flags.is_set(PRODUCT_CRAFTS)) {
    // A draw below 2 to the 31st gives 1 to 3. The product's count and the multiplier play no part
    // for crafts.
    const int32_t n = 1 + int32_t(random_draw() / 715827883);
    for (itemst *craft : host.make_random_crafts(mat_type, mat_index, n))
      if (craft) record_made(result, p, craft);
    return;
  }

  reaction_item_requestst request;
  request.item_type = type;
  request.item_subtype = subtype;
  request.mat_type = mat_type;
  request.mat_index = mat_index;
  request.dimension = p.product_dimension;
  request.force_edge = p.product_flags.is_set(PRODUCT_FORCE_EDGE);
  request.paste = p.product_flags.is_set(PRODUCT_PASTE);
  request.pressed = p.product_flags.is_set(PRODUCT_PRESSED);
  request.civ_styling = type != ITEM_TYPE_INSTRUMENT;
  request.skill = skill;
  request.roll = roll;

  std::vector<itemst *> artifacts;
  // Collects the artifacts among the consumed items, each once, before anything is made, so that
  // every item created for this product can be given the same list.
  if (p.product_flags.is_set(PRODUCT_TRANSFER_ARTIFACT_STATUS)) {
    for (itemst *item : items)
      if (item && host.is_artifact(*item) && std::find(artifacts.begin(), artifacts.end(), item) == artifacts.end())
        artifacts.push_back(item);
  }
  // Shared by the stack and the separate items. A creation that yields null is skipped and leaves
  // no entry in the result.
  auto make = [&]() {
    itemst *item = host.create_item(request);
    if (!item) return;
    if (!artifacts.empty()) host.transfer_artifact_status(*item, artifacts);
    record_made(result, p, item);
  };

  // Computed in 64 bits because count times multiplier can exceed 32.
  const int64_t runs = int64_t(p.count) * multiplier;
  if (item_type_is_stackable(type, mat_type)) {
    // An empty stack would be an item made of nothing.
    if (runs < 1) return;
    // A stackable product is a single item whose stack holds all runs, capped at the largest
    // 32-bit number.
    request.stack_size = int32_t(std::min<int64_t>(runs, std::numeric_limits<int32_t>::max()));
    make();
    return;
  }
  int64_t n = runs;
  // Each consumed corpse or corpse piece multiplies the number of hides. Two runs with skin areas
  // of 2500 and 1200 give factors 3 and 2, so 2 x 3 x 2 = 12.
  if (type == ITEM_TYPE_SKIN_TANNED) {
    for (itemst *item : items)
      if (item && is_corpse_kind(item->get_type())) n *= skin_factor(host.skin_area(*item));
  }
  // For seeds of a plant material the host sets the final number, given the one wanted.
  if (type == ITEM_TYPE_SEEDS && mat_type >= MATERIAL_TYPE_PLANT_FIRST && mat_type <= MATERIAL_TYPE_PLANT_LAST)
    n = host.seeds_allowed(mat_index, int32_t(std::min<int64_t>(n, std::numeric_limits<int32_t>::max())));
  for (int64_t i = 0; i < n; ++i) make();
}

// Settles the improvement's material like an item product does, then applies it to an existing
// item. Nothing is added to the made items.
void produce_improvement(const reaction_product_item_improvementst &p, reaction_hostst &host,
                         const std::vector<const reaction_reagentst *> &reagents, const std::vector<itemst *> &items,
                         int32_t roll, reaction_resultst &result)
{
  if (!chance_passes(p.probability)) return;
  int16_t mat_type = p.mat_type;
  int32_t mat_index = p.mat_index;
  int32_t quality = -1;
  itemst *source = nullptr;
  // For these two improvement types the source's quality is passed on; the rest send -1.
  const bool keeps_quality = p.improvement_type == 5 || p.improvement_type == 11;
  if (p.improvement_flags.is_set(IMPROVEMENT_MATERIAL_FROM_REAGENT)) {
    source = find_source_item(p.source_reagent, reagents, items);
    if (!source) return;
    mat_type = source->get_mat_type();
    mat_index = source->get_mat_index();
    if (keeps_quality) quality = host.item_quality(*source);
    if (mat_type == -1) return;
  } else if (p.improvement_flags.is_set(IMPROVEMENT_MATERIAL_FROM_REAGENT_PRODUCT)) {
    source = find_source_item(p.source_reagent, reagents, items);
    size_t at = 0;
    const materialst *m = source_material(source, p.source_product_class, at);
    if (!m) return;
    mat_type = m->reaction_product_mat_type[at];
    mat_index = at < m->reaction_product_mat_index.size() ? m->reaction_product_mat_index[at] : -1;
    // The source cannot be null here, because source_material returns null for a null source.
    if (keeps_quality) quality = host.item_quality(*source);
    if (mat_type == -1) return;
  }

  // Consumed reagents are searched first. Failing that, the newest item made by a product with
  // this code is taken, which works only if that product comes earlier in the reaction.
  itemst *target = find_source_item(p.target_reagent, reagents, items);
  if (!target) {
    for (size_t i = std::min(result.made_products.size(), result.made_items.size()); i-- > 0;) {
      if (result.made_products[i] && result.made_products[i]->code == p.target_reagent) {
        target = result.made_items[i];
        break;
      }
    }
  }
  if (!target) return;
  // A refused improvement leaves the item out of the improved list.
  if (!host.add_improvement(*target, p, mat_type, mat_index, quality, source, roll)) return;
  std::vector<itemst *> &improved = result.improved_items;
  // The list stays sorted by item id, and an item improved twice appears once.
  auto at = std::lower_bound(improved.begin(), improved.end(), target,
                             [](const itemst *a, const itemst *b) { return a->id < b->id; });
  if (at == improved.end() || *at != target) improved.insert(at, target);
}

// A shape from the civilisation's list, leaving out the names that did not
// resolve (-1), which no item may carry.
int32_t pick_shape(const std::vector<int32_t> &shapes)
{
  std::vector<int32_t> usable;
  for (int32_t shape : shapes)
    if (shape >= 0) usable.push_back(shape);
  // Returning early avoids a draw from an empty range; the caller leaves the item's shape alone on
  // -1.
  if (usable.empty()) return -1;
  return usable[random_below(uint32_t(usable.size()))];
}

}  // namespace

// Dispatches on the product type, which makes the casts valid: 0 makes items, 1 improves one, and
// another type does nothing. The reagent and item lists must be parallel.
void produce_reaction_product(const reaction_productst &product, reaction_hostst &host,
                              const std::vector<const reaction_reagentst *> &reagents,
                              const std::vector<itemst *> &reagent_items, int32_t multiplier, int32_t skill,
                              int32_t roll, reaction_resultst &result)
{
  if (product.get_type() == 0)
    produce_item(static_cast<const reaction_product_itemst &>(product), host, reagents, reagent_items, multiplier,
                 skill, roll, result);
  else if (product.get_type() == 1)
    produce_improvement(static_cast<const reaction_product_item_improvementst &>(product), host, reagents,
                        reagent_items, roll, result);
}

// Runs the numbered steps below. `items` and `reagent_of` are parallel, and the loops over both
// stop at the shorter one.
reaction_resultst reaction_performancest::perform()
{
  reaction_resultst result;
  const std::vector<reaction_reagentst *> &reagents = reaction.reagents;
  const size_t reagent_count = reagents.size();

  // 1. What each reagent's items supply.
  std::vector<int64_t> amounts(reagent_count, 0);
  // Three parallel lists: entry e names the reagent, its position in the reaction and the item
  // consumed for it. Contents of containers get entries of their own.
  std::vector<const reaction_reagentst *> consumed_reagents;
  std::vector<int32_t> consumed_index;
  std::vector<itemst *> consumed_items;
  // Only records and adds up. The item has to survive until the products have read it.
  auto consume = [&](int32_t r, itemst *item, const reaction_reagentst &walker) {
    consumed_reagents.push_back(reagents[size_t(r)]);
    consumed_index.push_back(r);
    consumed_items.push_back(item);
    amounts[size_t(r)] += supplied_amount(host, *item, *reagents[size_t(r)], walker);
  };
  for (size_t i = std::min(items.size(), reagent_of.size()); i-- > 0;) {
    itemst *item = items[i];
    if (!item) continue;
    const int32_t r = reagent_of[i];
    if (r == -1 && by_job) {
      host.destroy_item(*item);
      continue;
    }
    if (r < 0 || size_t(r) >= reagent_count || !reagents[size_t(r)]) continue;
    const reaction_reagentst &reagent = *reagents[size_t(r)];
    // For such a reagent only the lye inside counts. The container gets no entry, so its material
    // is not a source and step 6 does not touch it.
    if (reagent.uses_contained_lye()) {
      std::vector<itemst *> contents = host.contained_items(*item);
      for (size_t c = contents.size(); c-- > 0;) {
        itemst *x = contents[c];
        if (x && x->get_type() == ITEM_TYPE_LIQUID_MISC && x->get_mat_type() == LYE_MATERIAL_TYPE)
          consume(r, x, reagent);
      }
      continue;
    }
    const reaction_reagent_itemst *item_reagent = as_item_reagent(&reagent);
    if (item_reagent && (item->flags & ITEM_FLAG_HAS_CONTENTS)) {
      std::vector<itemst *> contents = host.contained_items(*item);
      for (size_t c = contents.size(); c-- > 0;) {
        itemst *x = contents[c];
        if (!x) continue;
        // The first contained reagent that accepts the item takes it, and the break keeps one item
        // from being counted for two.
        for (int32_t cr : item_reagent->contained_reagents) {
          if (cr < 0 || size_t(cr) >= reagent_count || !reagents[size_t(cr)]) continue;
          if (!reagents[size_t(cr)]->matches_contained_item(*x, reaction, reaction.index)) continue;
          consume(cr, x, reagent);
          break;
        }
      }
    }
    // The container is also counted for its own reagent, after its contents.
    consume(r, item, reagent);
  }

  // 2. The multiplier: the runs the scarcest counting reagent allows.
  int64_t m = -1;
  // Amounts of 450 at quantity 150 and 10 at quantity 4 allow 3 and 2 runs, so m is 2. Skipping
  // quantities of 0 or less also avoids dividing by zero. A counting reagent without items gives 0
  // and stops the performance.
  for (size_t r = 0; r < reagent_count; ++r) {
    const reaction_reagent_itemst *reagent = as_item_reagent(reagents[r]);
    if (!reagent || reagent->quantity <= 0 || (reagent->reagent_flags & REAGENT_DOES_NOT_DETERMINE_PRODUCT_AMOUNT))
      continue;
    const int64_t runs = amounts[r] / reagent->quantity;
    if (m < 0 || runs < m) m = runs;
  }
  // With no reagent that counts, the reaction runs once.
  if (m < 0) m = 1;

  // 3. The room of the containers that receive products.
  std::vector<int64_t> room(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]) room[i] = host.free_room(*items[i]);
  int64_t container_limit = -1;
  for (const reaction_productst *product : reaction.products) {
    if (!product || product->get_type() != 0 || product->product_to_container.empty()) continue;
    const int32_t volume = static_cast<const reaction_product_itemst *>(product)->get_volume();
    for (size_t i = std::min(items.size(), reagent_of.size()); i-- > 0;) {
      const int32_t r = reagent_of[i];
      if (!items[i] || r < 0 || size_t(r) >= reagent_count || !reagents[size_t(r)]) continue;
      if (reagents[size_t(r)]->code != product->product_to_container || volume <= 0) continue;
      // Room of 130 and a volume of 60 allow 2 runs.
      const int64_t t = room[i] / volume;
      if (container_limit < 0 || t < container_limit) container_limit = t;
      // Reserves that room, so a later product aimed at the same container sees only the 10 left
      // over.
      room[i] -= t * volume;
    }
  }
  // A limit still at -1 means no product constrained the runs.
  if (container_limit >= 0 && container_limit < m) m = container_limit;
  // Here -1 means the reaction sets no cap.
  if (reaction.max_multiplier != -1 && reaction.max_multiplier < m) m = reaction.max_multiplier;
  result.multiplier = int32_t(std::min<int64_t>(m, std::numeric_limits<int32_t>::max()));

  // A performance that cannot run once makes nothing, improves nothing and
  // uses nothing up: products such as crafts would otherwise come from
  // nothing.
  if (result.multiplier < 1) return result;

  // 4 and 5. The maker's roll, then the products in order.
  const int32_t roll = host.skill_roll(reaction, skill);
  // Items waiting for step 7, when the reagents have been used up.
  std::vector<itemst *> for_maker;
  for (size_t k = 0; k < reaction.products.size(); ++k) {
    const reaction_productst *product = reaction.products[k];
    if (!product) continue;
    // Marks where this product's items begin, so the loop below leaves those of earlier products
    // alone.
    const size_t first_new = result.made_items.size();
    produce_reaction_product(*product, host, consumed_reagents, consumed_items, result.multiplier, skill, roll,
                             result);
    itemst *container = nullptr;
    for (size_t n = result.made_items.size(); n-- > first_new;) {
      itemst &item = *result.made_items[n];
      // Shapes from the maker's civilisation are given only outside a job.
      if (!by_job) {
        if (const entity_rawst *civ = host.maker_civilization()) {
          const reaction_item_shape_kind kind = host.shape_kind(item);
          const int32_t shape = kind == REACTION_SHAPE_GEM     ? pick_shape(civ->gem_shapes)
                                : kind == REACTION_SHAPE_STONE ? pick_shape(civ->stone_shapes)
                                                               : -1;
          if (shape >= 0) host.set_shape(item, shape);
        }
      }
      host.finish_made_item(item, int32_t(k));

      const std::string &target = product->product_to_container;
      if (!target.empty()) {
        // Measured after the shape is set and the item finished.
        const int32_t volume = host.item_volume(item);
        // The same container is filled until an item no longer fits; then the search starts again.
        // An item that fits nowhere is placed like one without a target.
        if (!container || volume > host.free_room(*container)) {
          container = nullptr;
          for (size_t i = std::min(items.size(), reagent_of.size()); i-- > 0;) {
            const int32_t r = reagent_of[i];
            if (!items[i] || r < 0 || size_t(r) >= reagent_count || !reagents[size_t(r)]) continue;
            if (reagents[size_t(r)]->code == target && host.free_room(*items[i]) >= volume) {
              container = items[i];
              break;
            }
          }
        }
      }
      if (!target.empty() && container)
        host.move_into_container(item, *container);
      else if (by_job)
        host.place_at_workplace(item);
      else
        for_maker.push_back(&item);
    }
  }

  // 6. What the reagents give up.
  std::vector<int64_t> need(reagent_count, 0);
  // Two runs at quantity 150 need 300. Reagents that do not determine the product amount are still
  // used up, but those with a quantity below 1 are not.
  for (size_t r = 0; r < reagent_count; ++r) {
    const reaction_reagent_itemst *reagent = as_item_reagent(reagents[r]);
    if (reagent && reagent->quantity >= 1) need[r] = int64_t(result.multiplier) * reagent->quantity;
  }
  // Items are drained from the last recorded to the first: with 300 needed and two items of 200,
  // the last is emptied and the other keeps 100.
  for (size_t e = consumed_items.size(); e-- > 0;) {
    const int32_t r = consumed_index[e];
    const reaction_reagent_itemst *reagent = as_item_reagent(consumed_reagents[e]);
    // A preserved reagent limited the runs above but gives up nothing here.
    if (need[size_t(r)] <= 0 || !reagent || (reagent->reagent_flags & REAGENT_PRESERVE)) continue;
    itemst &x = *consumed_items[e];
    const uint32_t classes = corpse_classes_of(*reagent);
    // The need is held in 64 bits while the host works with 32, so one item is asked for at most
    // that much.
    const int32_t wanted = int32_t(std::min<int64_t>(need[size_t(r)], std::numeric_limits<int32_t>::max()));
    if (is_corpse_kind(x.get_type()) && classes) {
      bool used_up = false;
      // The need falls by what the host reports as taken, and the body is destroyed only once it
      // is reported used up.
      need[size_t(r)] -= host.take_from_corpse(x, classes, wanted, used_up);
      if (used_up) host.destroy_item(x);
    } else {
      // Never more than the item holds; the rest of the need passes to the next entry.
      const int32_t take = std::min(wanted, host.item_amount(x));
      // An artifact used up by any reaction stays in the world as a record
      // of itself, whoever performs it.
      if (host.reduce_amount(x, take) <= 0) {
        if (host.is_artifact(x))
          host.keep_artifact(x);
        else
          host.destroy_item(x);
      }
      need[size_t(r)] -= take;
    }
    if (need[size_t(r)] < 0) need[size_t(r)] = 0;
  }

  // 7. Crafting hands the rest to the maker.
  for (size_t i = for_maker.size(); i-- > 0;) host.place_at_workplace(*for_maker[i]);
  return result;
}
