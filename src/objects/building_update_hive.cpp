// The per-tick update of hives: the installed colony ages and, while the
// hive is lit, makes its creature's hive products up to their numbers (the
// more hives of one species, the less each makes); the hive keeps its
// install and collect jobs as the player set them, and asks for its products
// to be collected, with jugs and bags to carry them, once they are all made.

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/item.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_kind_steps.h"
#include "objects/job_requirements.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// The hive's whole state sits in hive_values: the player's settings and the split flag, the
// colony's age, the production clock and two job delays. Each tick first deletes jobs that the
// settings or a blocking job no longer allow, then walks the contents to age the colony and make
// products, and last considers the collect and install jobs. What that walk finds decides which of
// the two is wanted. offer_collect_job measures the stock with count_held, as production does, so
// both agree on when a product is complete.
constexpr int32_t HIVE_INSTALL_WHEN_READY = 0x1, HIVE_GATHER_PRODUCTS = 0x2, HIVE_READY_TO_SPLIT = 0x4;
constexpr int32_t COLONY_SPLIT_AGE = 100799;
constexpr int32_t PRODUCTION_WRAP = 100799999;
constexpr int32_t HIVE_JOB_DELAY = 1200;
constexpr int16_t INSTALL_COLONY_JOB = 218, COLLECT_PRODUCTS_JOB = 219, HIVE_DESTROY_JOB = 88;
constexpr uint32_t LIGHT_DESIGNATION = 0x4000;
constexpr uint32_t BUILDING_KIND_MASK = 7;

bool blocked_by_jobs(const building_actualst &hive)
{
  if (building_has_job_of_type(hive, HIVE_DESTROY_JOB) || hive.first_item_has_flag19()) return true;
  // The first job alone is looked at, against the same range of types that workshop_at_work treats
  // as a mood.
  return !hive.jobs.empty() && hive.jobs[0]->job_type >= 53 && hive.jobs[0]->job_type <= 65;
}


// Vermin must be flagged as in the building to count, so a colony merely listed among the contents
// does not add to the species total.
bool holds_colony_of(const buildingst &b, int16_t race)
{
  for (const building_itemst *entry : b.contained_items)
    if (entry->item != nullptr && (entry->item->flags & ITEM_FLAG_IN_BUILDING) &&
        entry->item->get_type() == ITEM_TYPE_VERMIN && entry->item->get_race() == race)
      return true;
  return false;
}

// Counts entries, not stack sizes: one item with a stack of 5 counts as 1 toward the product's
// number. Type, subtype and both material values must all match.
int32_t count_held(const building_actualst &hive, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
  int32_t n = 0;
  for (const building_itemst *entry : hive.contained_items) {
    const itemst *item = entry->item;
    if (item != nullptr && (item->flags & ITEM_FLAG_IN_BUILDING) && item->get_type() == type &&
        item->get_subtype() == subtype && item->get_mat_type() == mat_type && item->get_mat_index() == mat_index)
      ++n;
  }
  return n;
}

constexpr uint32_t SEARCH_EMPTY = 0x400, SEARCH_NON_ABSORBENT = 0x4;
constexpr int16_t TOOL_USE_LIQUID_CONTAINER = 10;

// The nearest container the hive's workers reach, kept back from the later
// searches of the same pass.
bool reserve_container(building_hivest &hive, int16_t type, std::vector<itemst *> &found)
{
  item_match_criteriast c;
  c.item_type = type;
  c.flags1 = SEARCH_EMPTY;
  if (type == ITEM_TYPE_TOOL) {
    c.flags3 = SEARCH_NON_ABSORBENT;
    c.use_flags3 = true;
    c.has_tool_use = TOOL_USE_LIQUID_CONTAINER;
  }
  c.candidates = WORLD_ITEM_LIST_CONTAINERS;
  c.building.type = hive.get_type();
  c.building.id = hive.id;
  c.origin_x = int16_t(hive.centerx);
  c.origin_y = int16_t(hive.centery);
  c.origin_z = int16_t(hive.z);
  itemst *item = find_nearest_item(c);
  if (item == nullptr) return false;
  item->flags |= ITEM_FLAG_CLAIMED;
  found.push_back(item);
  return true;
}

// Once every product of the colony is at its number, the hive asks for its
// products to be collected, with a jug for each liquid and a bag for each
// powder; nothing when a container cannot be found.
void offer_collect_job(building_hivest &hive, const itemst &colony)
{
  const creature_rawst *creature = world.raws.creatures.get_creature(colony.get_race());
  if (creature == nullptr) return;
  const auto &made = creature->hive_products;
  // The product lists run in parallel, so the shortest one limits the walk and no index runs past
  // the end of another.
  const size_t products = std::min({made.number.size(), creature->hive_product_item_type.size(),
                                    creature->hive_product_item_subtype.size(), creature->hive_product_mat_type.size(),
                                    creature->hive_product_mat_index.size()});
  // One container is counted per kind of product, however many items of it are held: two liquids
  // and one powder ask for two jugs and one bag.
  int32_t jugs = 0, bags = 0;
  for (size_t p = 0; p < products; ++p) {
    const int16_t type = creature->hive_product_item_type[p];
    if (count_held(hive, type, creature->hive_product_item_subtype[p], creature->hive_product_mat_type[p],
                   creature->hive_product_mat_index[p]) < made.number[p])
      return;
    if (type == ITEM_TYPE_LIQUID_MISC || type == ITEM_TYPE_DRINK) ++jugs;
    else if (type == ITEM_TYPE_POWDER_MISC) ++bags;
  }
  // Tested before the searches, so a hive that already has a job does not look for containers in
  // vain.
  if (!hive.jobs.empty() || hive.is_forbidden()) return;
  std::vector<itemst *> found;
  bool all_found = true;
  for (int32_t i = 0; i < jugs && all_found; ++i) all_found = reserve_container(hive, ITEM_TYPE_TOOL, found);
  for (int32_t i = 0; i < bags && all_found; ++i) all_found = reserve_container(hive, ITEM_TYPE_BAG, found);
  // The claims are lifted on success and failure alike, before the job takes the containers
  // through add_item.
  for (itemst *item : found) item->flags &= ~ITEM_FLAG_CLAIMED;
  if (!all_found) return;
  jobst *job = new_job();
  job->job_type = COLLECT_PRODUCTS_JOB;
  job->pos.x = int16_t(hive.centerx);
  job->pos.y = int16_t(hive.centery);
  job->pos.z = int16_t(hive.z);
  for (itemst *item : found) job->add_item(item, JOB_ROLE_HAULED, -1, -1);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, hive.id);
  hive.add_job(job, false);
  make_item_requirements(*job);
}

}  // namespace

// Looks at the hive's own tiles and a ring one tile wide around them, nine tiles for a hive of one
// tile. A single lit tile that is not ruled out by its type or by the building on it is enough.
bool hive_has_light(const buildingst &hive)
{
  for (int32_t x = hive.x1 - 1; x <= hive.x2 + 1; ++x)
    for (int32_t y = hive.y1 - 1; y <= hive.y2 + 1; ++y) {
      const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(hive.z);
      // Tiles beyond the loaded map have no block and are passed over before anything else about
      // them is read.
      if (world.get_map_block(tx, ty, tz) == nullptr) continue;
      const uint16_t t = world.get_tiletype(tx, ty, tz);
      if (t == 65 || t == 322 || t == 323 || t == 356 || t == 432 || t == 490) continue;
      if ((world.get_occupancy(tx, ty, tz) & BUILDING_KIND_MASK) == 6) continue;
      if (get_tile_designation(world, tx, ty, tz) & LIGHT_DESIGNATION) return true;
    }
  return false;
}

// Up to 40 hives nothing is refused. Beyond that each further hive takes five rolls in a hundred:
// with 41 the rolls 0 to 4 fail, with 50 half of them do, and from 60 on no roll of 0 to 99
// passes.
bool hive_species_allows(int32_t hives_of_species, int32_t roll)
{
  return hives_of_species <= 40 || (hives_of_species - 40) * 5 <= roll;
}

void building_hivest::update_tick()
{
  // These are references into hive_values, so changes to them last from tick to tick.
  int32_t &flags = hive_values[0];
  int32_t &age = hive_values[1];
  int32_t &production = hive_values[2];
  int32_t &install_delay = hive_values[3];
  const bool finished = is_built();
  const bool blocked = blocked_by_jobs(*this) || !finished;
  // Runs before the return for an unfinished hive, so such a hive also loses its install and
  // collect jobs.
  for (size_t i = jobs.size(); i-- > 0;) {
    jobst *job = i < jobs.size() ? jobs[i] : nullptr;
    if (job == nullptr) continue;
    if ((job->job_type == INSTALL_COLONY_JOB && (blocked || !(flags & HIVE_INSTALL_WHEN_READY))) ||
        (job->job_type == COLLECT_PRODUCTS_JOB && (blocked || !(flags & HIVE_GATHER_PRODUCTS))))
      delete_job(job);
  }
  if (!finished) return;

  bool colony_present = false, products_present = false;
  const itemst *colony = nullptr;
  int32_t species_hives = -1;  // counted once per tick, when first needed
  // Taken before the loop, because products made inside it are added to the same list and must not
  // lengthen the walk.
  const size_t count = contained_items.size();
  for (size_t j = 0; j < count && j < contained_items.size(); ++j) {
    itemst *item = contained_items[j]->item;
    if (item == nullptr || !(item->flags & ITEM_FLAG_IN_BUILDING)) continue;
    if (item->get_type() != ITEM_TYPE_VERMIN) {
      // Anything but the hive's own first item is a product to collect.
      if (j > 0 && (flags & HIVE_GATHER_PRODUCTS)) products_present = true;
      continue;
    }
    colony = item;
    // The age stands still while the split flag is set; otherwise the flag comes on the 100800th
    // count and the age starts over.
    if (!(flags & HIVE_READY_TO_SPLIT) && ++age > COLONY_SPLIT_AGE) {
      flags |= HIVE_READY_TO_SPLIT;
      age = 0;
    }
    if (hive_has_light(*this)) {
      // The clock moves in lit ticks alone, so darkness delays products without losing the
      // progress made.
      if (++production > PRODUCTION_WRAP) production = 0;
      const creature_rawst *creature = world.raws.creatures.get_creature(item->get_race());
      if (creature == nullptr) continue;
      const auto &made = creature->hive_products;
      const size_t products = std::min({made.number.size(), made.time.size(), creature->hive_product_item_type.size(),
                                        creature->hive_product_item_subtype.size(),
                                        creature->hive_product_mat_type.size(), creature->hive_product_mat_index.size()});
      for (size_t p = 0; p < products; ++p) {
        // Skipping times of zero or less also keeps the modulo from dividing by zero. With a time
        // of 300, the product is due at 300, 600, 900 and so on.
        if (made.time[p] <= 0 || production % made.time[p] != 0) continue;
        const int16_t type = creature->hive_product_item_type[p], subtype = creature->hive_product_item_subtype[p],
                      mat_type = creature->hive_product_mat_type[p];
        const int32_t mat_index = creature->hive_product_mat_index[p];
        // A turn that comes while the stock is full is lost, not saved up; after a collection the
        // product waits for its next multiple.
        if (count_held(*this, type, subtype, mat_type, mat_index) >= made.number[p]) continue;
        // Walking all hives and their contents is costly, so it is put off until a product is
        // really due.
        if (species_hives < 0) {
          species_hives = 0;
          for (const buildingst *hive : world.building_handler.lists[BUILDING_LIST_HIVE])
            if (holds_colony_of(*hive, item->get_race())) ++species_hives;
        }
        // Rolled anew for each due product, so in a crowded world one may be made while another is
        // refused on the same tick.
        if (!hive_species_allows(species_hives, int32_t(random_below(100)))) continue;
        itemst *product = item_handlerst_create_item(type, subtype, mat_type, mat_index, -1, true);
        if (product == nullptr) continue;
        product->add_to_world_lists(true);
        add_contained_item(product);
        product->flags |= ITEM_FLAG_IN_BUILDING;
      }
    }
    colony_present = true;
  }

  int32_t &collect_delay = hive_values[4];
  if ((flags & HIVE_GATHER_PRODUCTS) && products_present && colony != nullptr) {
    // The delay starts over whether or not a job came of it, so a failed search for containers is
    // repeated after 1200 ticks of waiting rather than on every tick.
    if (collect_delay < 1) {
      collect_delay = HIVE_JOB_DELAY;
      offer_collect_job(*this, *colony);
    } else {
      --collect_delay;
    }
  }

  // Asked again because the job list may have changed since the top of the tick.
  if (blocked_by_jobs(*this)) return;
  if (!colony_present && (flags & HIVE_INSTALL_WHEN_READY)) {
    if (install_delay < 1) {
      // An unrelated job puts the request off by a full delay, since the countdown restarts either
      // way.
      if (jobs.empty()) make_building_job(*this, INSTALL_COLONY_JOB, centerx, centery, z, false);
      install_delay = HIVE_JOB_DELAY;
    } else {
      --install_delay;
    }
  }
}
