// Claiming follows the unit's needs: only one whose need to acquire
// something is unmet (or a unit without those needs) claims, a wear claim
// takes good clothing and jewellery for an extravagant unit and anything it
// likes for the others, and a keep claim needs a place among the unit's own
// rooms and furniture.

#include "objects/job_steps_haul_claim.h"

#include <algorithm>
#include <vector>

#include "core/random.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_storage_dispatch.h"
#include "objects/job.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "units/unit_storage_summary.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int16_t CLAIMER_CHILD = 103, CLAIMER_BABY = 104;
constexpr int32_t THOUGHT_ACQUIRED = 127;
constexpr int32_t WELL_STOCKED_OVER = 4;

bool has_adult_soul(const unitst &unit)
{
  return unit.current_soul && unit.profession != CLAIMER_CHILD && unit.profession != CLAIMER_BABY;
}

const need_entryst *find_need(const unitst &unit, int32_t type, bool unmet_only)
{
  for (const need_entryst *need : unit.current_soul->personality.need)
    if (need && need->type == type && (!unmet_only || need->level < 1)) return need;
  return nullptr;
}

bool is_finery(int16_t type)
{
  switch (type) {
    case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_AMULET:
    case ITEM_TYPE_CROWN: case ITEM_TYPE_RING: case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_PANTS:
      return true;
    default: return false;
  }
}

void acquired(unitst &unit)
{
  thought_circumstancest c;
  c.kind = THOUGHT_ACQUIRED;
  c.strength = 100;
  unit.add_emotion(c);
}

// The job lets the item go as it does an item stripped from it.
void leave_job(jobst &job, itemst &item)
{
  job.detach_item(&item);
  job.flags |= JOB_FLAG_ITEM_LOST;
}

}  // namespace

bool claim_item_at_pick_up(unitst &unit, jobst &job, itemst &item)
{
  if (plotinfo.economy_active) return false;
  const auto *actual = dynamic_cast<const item_actualst *>(&item);
  if ((item.flags & ITEM_FLAG_OWNED) || (item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE) ||
      (actual && !actual->is_usable_by_current_civ()))
    return false;
  const bool adult = has_adult_soul(unit);
  if (adult && !find_need(unit, NEED_ACQUIRE_SOMETHING, true)) return false;
  const int32_t liking = unit.appraise_item_by_preferences(item, 0, true);
  if (item.get_armor_level() < 1) {
    const bool extravagant =
        item.get_quality() > 0 && adult && is_finery(item.get_type()) && find_need(unit, NEED_BE_EXTRAVAGANT, false);
    int16_t mode = 0, body_part = -1;
    int32_t insert_at = -1;
    if ((extravagant || liking != 0) && unit.get_equip_slot_for_item(&item, mode, body_part, insert_at, false)) {
      leave_job(job, item);
      item.remove_all_refs(2);
      item.set_owner(unit);
      acquired(unit);
      unit.equip_item(&item, true, true);
      unit.clear_path();
      return true;
    }
  }
  if (liking == 0) return false;
  room_storage_summaryst rooms;
  unit.summarize_owned_rooms_and_items(rooms, -1);
  int16_t x = -30000, y = -30000, z = -30000;
  // The haul's own claim on the item is the one keeping it would end, so it
  // does not count as something that holds the item where it is.
  const uint32_t job_claim = item.flags & ITEM_FLAG_CLAIMED;
  item.flags &= ~ITEM_FLAG_CLAIMED;
  unit.choose_storage_spot(item, x, y, z, rooms, nullptr, rooms.unstored_item_count > WELL_STOCKED_OVER);
  item.flags |= job_claim;
  if (x == -30000) return false;
  leave_job(job, item);
  item.remove_all_refs(3);
  item.set_owner(unit);
  acquired(unit);
  unit.clear_path();
  return true;
}

void disturb_items_around(int16_t x, int16_t y, int16_t z)
{
  std::vector<map_blockst *> blocks;
  for (int16_t dz = -1; dz <= 1; ++dz)
    for (int16_t dy = -1; dy <= 1; ++dy)
      for (int16_t dx = -1; dx <= 1; ++dx) {
        map_blockst *block = world.get_map_block(int16_t(x + dx), int16_t(y + dy), int16_t(z + dz));
        if (block && std::find(blocks.begin(), blocks.end(), block) == blocks.end()) blocks.push_back(block);
      }
  for (map_blockst *block : blocks) {
    // The checks may move items between blocks; they run over the ids as
    // they stood.
    const std::vector<int32_t> ids = block->items;
    for (int32_t id : ids)
      if (itemst *item = find_item_by_id(world.items.all_items, id)) {
        storage_job_resultst result;
        item->assign_storage_job(result, false, nullptr);
        // Stirred up, the item waits longer for its next turn in the
        // periodic storage pass, as a visit of that pass would leave it.
        int32_t delay = item->storage_delay + int32_t(random_below(20));
        if (delay > 100) delay = 80;
        item->storage_delay = int8_t(delay);
      }
  }
}
