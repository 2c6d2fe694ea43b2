// Linking a lever or a pressure plate to what it works: the sheet's "Link
// lever" / "Link plate" takes the first two usable mechanisms that lie where
// the trigger's own tile can walk to and waits for a map click; the click on
// a door, floodgate, bridge, support, chain, cage, weapon, hatch, grate,
// bars, gear assembly or track stop that is built, neither forbidden nor
// hidden and not yet linked to this trigger queues the linking job with the
// two mechanisms.
#include <algorithm>
#include <vector>

#include "defs/item_types.h"
#include "keepstead/building_sheet.h"
#include "keepstead/view_sheet.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "render/screen.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int16_t LINK_BUILDING_JOB = 146;
constexpr int16_t TRAP_TRACK_STOP = 5;
constexpr int32_t ROLE_TRIGGER_MECHANISM = 3, ROLE_TARGET_MECHANISM = 4;
// Claimed, removed, citizen remains, built in, encased, owned, forbidden,
// dumped, burning or melted mechanisms are not at hand.
constexpr uint32_t UNUSABLE_MECHANISM_FLAGS = (1u << 1) | (1u << 4) | (1u << 7) | (1u << 10) | (1u << 11) |
                                              (1u << 16) | (1u << 19) | (1u << 21) | (1u << 22) | (1u << 23);

// On the ground, or in a bin that lies on the ground itself.
bool loose_or_in_free_bin(const itemst &item) {
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return true;
  for (general_refst *ref : item.general_refs) {
    if (!ref || ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
    const itemst *bin = ref->get_item();
    return bin && bin->get_type() == ITEM_TYPE_BIN && !(bin->flags & (ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_IN_BUILDING));
  }
  return false;
}

bool mechanism_at_hand(const itemst &item) {
  return loose_or_in_free_bin(item) && !(item.flags & ITEM_FLAG_IN_BUILDING) &&
         !(item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) && !(item.flags & UNUSABLE_MECHANISM_FLAGS);
}

bool linkable_kind(const buildingst &b) {
  switch (b.get_type()) {
    case BUILDING_TYPE_DOOR: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_SUPPORT:
    case BUILDING_TYPE_CHAIN: case BUILDING_TYPE_CAGE: case BUILDING_TYPE_WEAPON: case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_WALL: case BUILDING_TYPE_GRATE_FLOOR: case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR: case BUILDING_TYPE_GEAR_ASSEMBLY:
      return true;
    case BUILDING_TYPE_TRAP: return b.get_subtype() == TRAP_TRACK_STOP;
    default: return false;
  }
}

// Whether the building's first contained item (the building itself as an
// item) carries the flag.
bool first_item_has(const buildingst &b, uint32_t flag) {
  return !b.contained_items.empty() && b.contained_items[0] && b.contained_items[0]->item &&
         (b.contained_items[0]->item->flags & flag);
}

bool linked_to(const buildingst &trigger, int32_t target_id) {
  for (const building_itemst *held : trigger.contained_items) {
    if (!held || !held->item) continue;
    for (const general_refst *ref : held->item->general_refs)
      if (ref && ref->get_type() == GENERAL_REF_BUILDING_TRIGGERTARGET && ref->get_id() == target_id) return true;
  }
  return false;
}

}  // namespace

bool start_building_link(view_sheetst &sheet, buildingst &trigger, bool lever) {
  std::vector<int32_t> found;
  const uint32_t home =
      get_walk_group(world, int16_t(trigger.centerx), int16_t(trigger.centery), int16_t(trigger.z));
  if (const std::vector<itemst *> *mechanisms = world.items.list(item_type_list_number(ITEM_TYPE_TRAPPARTS)))
    for (const itemst *item : *mechanisms) {
      if (found.size() == 2) break;
      if (!item || !mechanism_at_hand(*item) || item->is_hidden_from_player()) continue;
      int16_t x = -30000, y = -30000, z = -30000;
      item->get_map_position(x, y, z);
      if (x == -30000) continue;
      const uint32_t group = get_walk_group(world, x, y, z);
      if (group != 0 && group == home) found.push_back(item->id);
    }
  if (found.size() < 2) {
    if (lever) sheet.mechanism_warning = true;
    return false;
  }
  if (lever) sheet.mechanism_warning = false;
  sheet.link_mode = true;
  sheet.link_building_id = trigger.id;
  sheet.link_item_ids[0] = found[0];
  sheet.link_item_ids[1] = found[1];
  gps.request_redraw(2);
  return true;
}

void finish_building_link(view_sheetst &sheet, int32_t x, int32_t y, int32_t z) {
  sheet.link_mode = false;
  gps.request_redraw(2);
  buildingst *trigger = find_building(sheet.link_building_id);
  if (!trigger) return;
  buildingst *target = nullptr;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY]) {
    if (!b || b->get_type() == BUILDING_TYPE_STOCKPILE || b->get_type() == BUILDING_TYPE_CIVZONE) continue;
    if (!b->covers_tile_or_neighbour(x, y, z, false)) continue;
    target = b;
    break;
  }
  if (!target || !linkable_kind(*target) || target->get_stage() != target->get_stage_count() ||
      first_item_has(*target, ITEM_FLAG_FORBID | ITEM_FLAG_HIDDEN) || linked_to(*trigger, target->id))
    return;
  itemst *mechanisms[2] = {};
  for (int32_t k = 0; k < 2; ++k) {
    mechanisms[k] = find_item_by_id(world.items.all_items, sheet.link_item_ids[k]);
    if (!mechanisms[k] || !mechanism_at_hand(*mechanisms[k])) return;
  }
  jobst *job = new_job();
  job->job_type = LINK_BUILDING_JOB;
  job->add_general_ref(GENERAL_REF_BUILDING_TRIGGERTARGET, target->id);
  job->add_item(mechanisms[0], ROLE_TRIGGER_MECHANISM, -1, -1);
  job->add_item(mechanisms[1], ROLE_TARGET_MECHANISM, -1, -1);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, trigger->id);
  trigger->jobs.push_back(job);
  make_item_requirements(*job);
}
