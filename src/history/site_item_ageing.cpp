/*
 * Applies an absence to the items lying within a site's area: first age and wear, then the
 * clearing of remains, then rot. Each step looks up an item's place through where(), which also
 * tells whether a lair mark protects it; a shrine overrides that mark. Items to be worn down,
 * destroyed or rotted away are gathered during a walk and dealt with after it, because those
 * actions can change the world's item lists.
 */
#include "history/site_item_ageing.h"

#include <cstdint>
#include <vector>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_world_lists.h"
#include "persist/site_files.h"
#include "world/map_block.h"
#include "world/world.h"

namespace site_item_ageing_parts {

constexpr uint32_t OCC_LAIR_MARK = 1u << 14;
// A rot counter this high makes one rot step.
constexpr int32_t ROT_STEP_AT = 200;

// Both stay false for an item without a place on the map, so callers treat it as outside the area.
struct placed_itemst {
  bool in_area = false, lair_protected = false;
};

placed_itemst where(const worldst &world, const itemst &item, const site_local_areast &area)
{
  placed_itemst out;
  // -30000 is the value for no position: if get_map_position is not called, or leaves x alone, the
  // item counts as being nowhere.
  int16_t x = -30000, y = -30000, z = -30000;
  if (!(item.flags & ITEM_FLAG_REMOVED)) item.get_map_position(x, y, z);
  if (x == -30000) return out;
  out.in_area = area.contains(x, y);
  // The bounds and the block are tested first, so the occupancy is read only for a tile that
  // exists.
  out.lair_protected = world.tile_in_map(x, y, z) && world.get_map_block(x, y, z) &&
                       (world.get_occupancy(x, y, z) & OCC_LAIR_MARK);
  return out;
}

void age_and_wear(worldst &world, const site_local_areast &area, int32_t elapsed, bool shrine)
{
  std::vector<itemst *> worn;
  const std::vector<itemst *> &items = world.items.all_items;
  for (size_t i = items.size(); i-- > 0;) {
    itemst *item = items[i];
    // Artifacts neither age nor wear, however long the absence.
    if (item->flags & ITEM_FLAG_ARTIFACT) continue;
    const placed_itemst at = where(world, *item, area);
    if (!at.in_area || (!shrine && at.lair_protected)) continue;
    // Made things of creature or plant matter wear as they age; a whole
    // level due is applied once every item has aged.
    item->add_age(elapsed);
    const auto *actual = dynamic_cast<const item_actualst *>(item);
    if (actual && actual->wear_timer >= ITEM_WEAR_LEVEL_TICKS) worn.push_back(item);
  }
  for (size_t i = worn.size(); i-- > 0;) {
    // An item may have been marked for deletion by the time its turn comes, so the flag is read
    // here and not while gathering.
    if (worn[i]->flags & ITEM_FLAG_PENDING_DELETION) continue;
    if (auto *actual = dynamic_cast<item_actualst *>(worn[i])) actual->apply_wear(false, false);
  }
}

// Takes no elapsed time: remains in the area go on every run, even when no time has passed.
void clear_remains(worldst &world, const site_local_areast &area, bool shrine)
{
  // Gathered first: destroying takes the item out of the list being walked.
  std::vector<itemst *> gone;
  const std::vector<itemst *> &items = world.items.all_items;
  for (size_t i = items.size(); i-- > 0;) {
    itemst *item = items[i];
    if (item->get_type() != ITEM_TYPE_REMAINS) continue;
    const placed_itemst at = where(world, *item, area);
    if (!at.in_area || (!shrine && at.lair_protected)) continue;
    gone.push_back(item);
  }
  for (itemst *item : gone)
    if (!(item->flags & ITEM_FLAG_PENDING_DELETION)) item_list_remove_and_destroy(item, false);
}

bool keeps_its_rot(const itemst &item)
{
  // Asked only about items that are not yet rotten. In these buildings the item keeps its rot
  // counter as it is, neither raised nor reset.
  const buildingst *holder = item.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) return false;
  switch (holder->get_type()) {
    case BUILDING_TYPE_FARMPLOT: case BUILDING_TYPE_TRADEDEPOT: case BUILDING_TYPE_NEST:
    case BUILDING_TYPE_NEST_BOX: case BUILDING_TYPE_HIVE:
      return true;
    default:
      return false;
  }
}

void rot(worldst &world, const site_local_areast &area, int32_t elapsed, bool shrine)
{
  std::vector<itemst *> rotted;
  const std::vector<itemst *> *organics = world.items.list(WORLD_ITEM_LIST_PERISHABLES);
  if (!organics) return;
  // Copied: a rot step moves the item between the lists.
  const std::vector<itemst *> items = *organics;
  for (size_t i = items.size(); i-- > 0;) {
    itemst *item = items[i];
    if (item->flags & ITEM_FLAG_PENDING_DELETION) continue;
    const placed_itemst at = where(world, *item, area);
    if (!at.in_area || !item->can_rot() || (item->flags & ITEM_FLAG_REMOVED)) continue;
    // Only an item still fresh can be spared by its keeping; one already rotten goes on rotting
    // even in a container.
    if (!(item->flags & ITEM_FLAG_ROTTEN)) {
      // Held, claimed or kept in a zone, it was looked after.
      if ((item->flags & (ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_CLAIMED)) ||
          item->has_general_ref_kind(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED)) {
        item->set_rot_timer(0);
        continue;
      }
      if (keeps_its_rot(*item)) continue;
    }
    // This comes after the tests for keeping, so a looked-after item on a marked tile still has
    // its counter reset.
    if (!shrine && at.lair_protected) continue;
    // Ten units of elapsed time add one to the counter. From 0, 1990 units give 199 and no step,
    // while 4500 give 450: one step, then 250 is stored and a second step follows. An item takes
    // at most two steps in a run.
    int32_t counter = item->get_rot_timer() + elapsed / 10;
    item->set_rot_timer(counter);
    if (counter < ROT_STEP_AT) continue;
    if (item->rot_step()) {
      rotted.push_back(item);
      continue;
    }
    counter -= ROT_STEP_AT;
    if (counter <= 0) continue;
    item->set_rot_timer(counter);
    if (counter >= ROT_STEP_AT && item->rot_step()) rotted.push_back(item);
  }
  for (itemst *item : rotted) {
    // The item is taken out of its references and the world's lists before it is queued; it is not
    // freed here.
    item->remove_all_refs(1);
    item->remove_from_world_lists();
    mark_item_for_cleanup(*item);
    world.items.pending_deletion.insert(item);
  }
}


void age_site_items_in(worldst &world, const site_local_areast &area, int32_t elapsed, bool shrine)
{
  // An area whose end lies before its start is empty, and nothing is touched.
  if (area.x2 < area.x1 || area.y2 < area.y1) return;
  // Time that runs backwards (a world clock set back) neither ages nor rots.
  const int32_t forward = elapsed > 0 ? elapsed : 0;
  age_and_wear(world, area, forward, shrine);
  clear_remains(world, area, shrine);
  rot(world, area, forward, shrine);
}

}  // namespace site_item_ageing_parts

void age_site_items(worldst &world, const site_local_areast &area, int32_t elapsed, bool shrine)
{
  site_item_ageing_parts::age_site_items_in(world, area, elapsed, shrine);
}
