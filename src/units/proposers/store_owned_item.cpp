// Citizens tidy up: an orderly one takes one of its belongings to the chest,
// cabinet, rack or stand of its own rooms where that kind of thing belongs.

#include "defs/personality_vocab.h"
#include "objects/item.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/personality.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_soul.h"
#include "units/unit_storage_summary.h"
#include "world/world.h"

namespace {

// Claimed, removed, in a building or construction, encased, forbidden,
// dumped, melting or trader's goods: not the owner's to move now.
constexpr uint32_t UNTIDY_ITEM_FLAGS = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) | (1u << 19) |
                                       (1u << 21) | (1u << 22) | (1u << 23);

// A facet of 10 or less never tidies; 100 always passes the facet test.
constexpr int32_t ORDERLINESS_FLOOR = 11;

}  // namespace

void unitst::propose_store_owned_item(unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
  if (choice.priority >= PRIORITY_UPKEEP) return;
  if (!chance_in(10) || !urgent_needs_met()) return;
  if (!current_soul || !current_soul->personality.roll_facet_above(FACET_ORDERLINESS, ORDERLINESS_FLOOR)) return;
  room_storage_summaryst rooms;
  summarize_owned_rooms_and_items(rooms, -1);
  if (owned_item_ids.empty()) return;
  for (const int32_t item_id : owned_item_ids) {
    if (item_id == -1) continue;
    itemst *item = find_item_by_id(world.items.all_items, item_id);
    if (!item || (item->flags & UNTIDY_ITEM_FLAGS) || (item->flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) continue;
    int16_t ix, iy, iz;
    item->get_map_position(ix, iy, iz);
    if (ix == -30000 || !can_reach_tile(ix, iy, iz, true)) continue;
    int16_t x, y, z;
    choose_storage_spot(*item, x, y, z, rooms, nullptr, false);
    if (x == -30000 || !can_reach_tile(x, y, z, true)) continue;
    if (!choice.offer(BEHAVIOUR_STORE_HAULED_ITEM, PRIORITY_UPKEEP)) return;
    choice.x = x, choice.y = y, choice.z = z;
    choice.item = item;
    return;
  }
}
