/*
 * Frees the tree of creature graphics and answers lookups in it. Each destructor deletes the lists
 * its own type holds, so destroying a record also takes down its layer sets, their layers and the
 * layers' conditions. The lookups return pointers into that tree, which end with the record.
 */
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

creature_graphicsst::~creature_graphicsst()
{
    clear_owned_pointer_list(layer_sets);
    clear_owned_pointer_list(named);
}

creature_named_graphicsst *creature_graphicsst::find_named(const std::string &name) const
{
    for (auto it = named.rbegin(); it != named.rend(); ++it)
        if ((*it)->name == name)
            return *it;
    return nullptr;
}

const layer_setst *creature_graphicsst::find_layer_set(int32_t state, const std::string &name, int32_t entity_link,
                                                       int32_t site_link, int32_t profession) const
{
    constexpr int32_t DEFAULT_STATE = 0, CORPSE_STATE = 6;
    // The first match in file order wins. An empty name, a link outside its range or a profession
    // of -1 filters nothing, so a set made for one profession can answer a request for any.
    for (const layer_setst *set : layer_sets) {
        if ((set->flags & LAYER_SET_PORTRAIT) || set->texture_state != state)
            continue;
        if (!name.empty() && set->name != name)
            continue;
        if (entity_link >= 0 && entity_link <= 17 && set->entity_link_type != entity_link)
            continue;
        if (site_link >= 0 && site_link <= 9 && set->site_link_type != site_link)
            continue;
        if (profession == -1 || set->profession == profession)
            return set;
    }
    // Corpse state 6 asked with profession 12 and no such set ends here, with the set that names
    // no link, profession or title.
    if (state == DEFAULT_STATE || state == CORPSE_STATE)
        for (const layer_setst *set : layer_sets)
            if (!(set->flags & LAYER_SET_PORTRAIT) && set->texture_state == state && set->name.empty() &&
                set->entity_link_type == -1 && set->site_link_type == -1 && set->profession == -1)
                return set;
    return nullptr;
}
