#include "objects/item_move_into_container.h"

#include "objects/general_ref.h"
#include "objects/item.h"

void move_item_into_container(itemst &item, itemst &container)
{
  if (item.flags & ITEM_FLAG_IN_CONTAINER) item.remove_from_container();
  if (item.flags & ITEM_FLAG_ON_GROUND) item.leave_ground(false, true);
  item.pos = container.pos;
  container.add_general_ref(GENERAL_REF_CONTAINS_ITEM, item.id);
  container.flags |= ITEM_FLAG_HAS_CONTENTS;
  item.add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, container.id);
  item.flags |= ITEM_FLAG_IN_CONTAINER;
}
