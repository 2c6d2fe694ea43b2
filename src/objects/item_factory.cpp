/*
 * Builds an item in a fixed order: the bare object, its subtype and material, an entity's default
 * improvements, a random subtype if none was given, and last the vehicle record of a cart tool.
 * Later steps work on what the earlier ones set, so the order matters.
 */
#include "objects/item_factory.h"

#include "core/id_vector.h"
#include "objects/item_kinds.h"
#include "history/entity.h"
#include "units/vehicle.h"
#include "world/world.h"

itemst *item_handlerst_create_item(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                                   int32_t entity_id, bool entity_chooses)
{
    if (type == ITEM_TYPE_NONE) return nullptr;
    itemst *item = new_item_of_type(type, false);
    item->set_subtype(subtype);
    item->set_mat_type(mat_type);
    item->set_mat_index(mat_index);
    if (entity_chooses) {
        historical_entityst *entity = nullptr;
        // An id of -1, or one the search does not find, leaves the entity null, and the
        // improvements are then added without one.
        if (entity_id != -1 && !world.entities.empty()) {
            const int32_t at = id_vector_search(world.entities, entity_id);
            if (at >= 0) entity = world.entities[(size_t)at];
        }
        // The entity's choice of instrument material and pieces comes with
        // the civilisation's outfitting; its standard improvements here.
        item->add_default_improvements(entity);
    }
    if (subtype == -1) item->choose_random_subtype(entity_id);
    if (item->get_type() == ITEM_TYPE_TOOL) {
        auto *tool = static_cast<item_toolst *>(item);
        if (tool->has_tool_use(ITEM_TOOL_USE_TRACK_CART)) {
            // Tool and vehicle name each other by id, so both links are set together.
            vehiclest *vehicle = new_world_object_record();
            vehicle->item_id = tool->id;
            tool->vehicle_id = vehicle->id;
        }
    }
    return item;
}
