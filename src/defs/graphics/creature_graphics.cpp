#include "defs/graphics/creature_graphics.h"

#include "core/id_vector.h"
#include "defs/graphics/graphics_store.h"

layer_tissue_conditionst::~layer_tissue_conditionst() { clear_owned_pointer_list(swaps); }

creature_layerst::~creature_layerst()
{
    clear_owned_pointer_list(tissue_conditions);
    clear_owned_pointer_list(bp_conditions);
    clear_owned_pointer_list(worn_items);
    clear_owned_pointer_list(shut_off_items);
    delete material;
}

layer_setst::~layer_setst()
{
    clear_owned_pointer_list(layers);
    clear_owned_pointer_list(palettes);
    clear_owned_pointer_list(group_conditions);
}

creature_graphicsst::~creature_graphicsst() { clear_owned_pointer_list(layer_sets); }
