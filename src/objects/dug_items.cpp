/*
 * Counts a dug-out item in the production tally by type and again with its material, then creates
 * and lists it.
 */
#include "objects/dug_items.h"

#include "defs/material/material_registry.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/production_tally.h"
#include "world/tile_fill.h"
#include "world/world.h"

itemst *create_dug_item(int16_t x, int16_t y, int16_t z, int16_t item_type, int16_t mat_type, int32_t mat_index)
{
    record_created_item(item_type, -1, -1, -1, false);
    record_created_item(item_type, -1, mat_type, mat_index, true);
    itemst *item = item_handlerst_create_item(item_type, -1, mat_type, mat_index, -1, true);
    // Nothing after this runs without an item, but the tally has already been made by then.
    if (!item) return nullptr;
    item->add_to_world_lists(true);
    item->create_art_image(nullptr, nullptr, nullptr, false, false, nullptr);
    // Ice takes along what its water held.
    if (mat_type == MATERIAL_TYPE_WATER) fill_from_tile(world, *item, x, y, z);
    return item;
}
