// Items and buildings going back to the embark-tile record they came from: a
// building is listed there again while its area is out of play; an item that
// leaves for good has its number noted as gone, so that the tile is not
// furnished with it again.

#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A building flag that its items clear as they leave their embark-tile records.
constexpr uint32_t BUILDING_FLAG_TILE_RECORD = 0x40;

midmap_tile_recordst *find_or_add_record(int32_t key)
{
  if (!world.world_data) return nullptr;
  if (midmap_tile_recordst *record = find_midmap_tile_record(*world.world_data, key)) return record;
  return add_midmap_tile_record(*world.world_data, key);
}

}  // namespace

void remove_item_from_tile_record(itemst *item)
{
  if (!item || item->tile_record_id == -1) return;
  if (midmap_tile_recordst *record = find_or_add_record(item->tile_record_id))
    add_unique_to_binary_vector(item->tile_record_number, record->gone_item_numbers);
  item->tile_record_id = -1;
  // Its record key is cleared first, so that links back to it end here.
  for (size_t i = 0; i < item->general_refs.size(); ++i) {
    general_refst *ref = item->general_refs[i];
    const int32_t type = ref->get_type();
    if (type == GENERAL_REF_CONTAINS_ITEM || type == GENERAL_REF_CONTAINED_IN_ITEM) {
      if (itemst *other = ref->get_item()) {
        remove_item_from_tile_record(other);
        other->flags &= ~ITEM_FLAG_IN_TILE_RECORD;
      }
    } else if (type == GENERAL_REF_BUILDING_HOLDER) {
      if (buildingst *building = ref->get_building()) {
        if (building->tile_record_key != -1) building->return_to_tile_record();
        building->flags &= ~BUILDING_FLAG_TILE_RECORD;
      }
    }
  }
}

void buildingst::return_to_tile_record()
{
  if (tile_record_key == -1) return;
  if (midmap_tile_recordst *record = find_or_add_record(tile_record_key))
    add_unique_to_binary_vector(site_building_id, record->building_ids);
  tile_record_key = -1;
}

void building_actualst::return_to_tile_record()
{
  buildingst::return_to_tile_record();
  for (size_t i = 0; i < contained_items.size(); ++i) {
    itemst *item = contained_items[i]->item;
    if (!item) continue;
    remove_item_from_tile_record(item);
    item->flags &= ~ITEM_FLAG_IN_TILE_RECORD;
  }
}
