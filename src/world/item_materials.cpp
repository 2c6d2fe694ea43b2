/*
 * Tells whether a material may make a kind of item: the kind must be in range and the material
 * must decode.
 */
#include "world/item_materials.h"

#include "defs/item_types.h"
#include "world/material_reference.h"
#include "world/world.h"

bool material_can_make_item_type(int16_t item_type, int16_t item_subtype, int16_t mat_type, int32_t mat_index)
{
    (void)item_subtype;
    if (item_type < 0 || item_type >= ITEM_TYPE_COUNT) return false;
    return decode_material(world, mat_type, mat_index) != nullptr;
}
