// How much a container item holds and how much room is left in it.
#include <cstdint>

#include "defs/item/itemdef_tool.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/unit.h"

int32_t itemst::get_capacity() const
{
  switch (get_type()) {
    case ITEM_TYPE_FLASK:
    case ITEM_TYPE_GOBLET: return 180;
    case ITEM_TYPE_CAGE:
    case ITEM_TYPE_BARREL:
    case ITEM_TYPE_COFFIN:
    case ITEM_TYPE_BOX:
    case ITEM_TYPE_BAG:
    case ITEM_TYPE_BIN:
    case ITEM_TYPE_ARMORSTAND:
    case ITEM_TYPE_WEAPONRACK:
    case ITEM_TYPE_CABINET: return 6000;
    case ITEM_TYPE_BUCKET: return 600;
    case ITEM_TYPE_ANIMALTRAP:
    case ITEM_TYPE_BACKPACK: return 3000;
    case ITEM_TYPE_QUIVER: return 1200;
    case ITEM_TYPE_TOOL: {
      const auto *tool = static_cast<const item_toolst *>(this);
      const auto *def = dynamic_cast<const itemdef_toolst *>(tool->subtype_def);
      return def ? def->container_capacity : 0;
    }
    default: return 0;
  }
}

int32_t itemst::get_free_room() const
{
  int64_t room = get_capacity();
  for (general_refst *ref : general_refs) {
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
      if (const itemst *inside = ref->get_item()) room -= get_item_stack_volume(*inside);
    } else if (ref->get_type() == GENERAL_REF_CONTAINS_UNIT) {
      if (const unitst *unit = ref->get_unit()) room -= unit->size;
    }
  }
  return int32_t(room < INT32_MIN ? INT32_MIN : room);
}
