// The items in or of a physical building: how one enters the list and how the
// list lets go of it.

#include <vector>

#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"

building_itemst *building_actualst::add_contained_item(itemst *item)
{
  if (!item) return nullptr;
  item->add_general_ref(GENERAL_REF_BUILDING_HOLDER, id);
  auto *entry = new building_itemst{item, 0};
  contained_items.push_back(entry);
  if (item->flags & ITEM_FLAG_ON_GROUND) item->leave_ground(false, true);
  item->pos.x = (int16_t)centerx;
  item->pos.y = (int16_t)centery;
  item->pos.z = (int16_t)z;
  return entry;
}

void building_actualst::release_item_record(const itemst *item)
{
  bool structural = false;
  for (size_t i = contained_items.size(); i-- > 0;) {
    building_itemst *entry = contained_items[i];
    if (entry->item != item) continue;
    structural |= entry->use_mode == 2;
    delete entry;
    contained_items.erase(contained_items.begin() + (std::ptrdiff_t)i);
  }
  if (structural && removed_with_structure()) remove_from_world(false, false, false);
}
