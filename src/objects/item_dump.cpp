// The dump mark and the standing orders that send refuse into chasms.

#include <algorithm>

#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

// Refuse: worn out, remains not of a citizen, or rotten food.
bool is_refuse(const itemst &item)
{
    if (item.get_wear() == 3) return true;
    switch (item.get_type()) {
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE:
    case ITEM_TYPE_REMAINS: return !(item.flags & ITEM_FLAG_CITIZEN_REMAINS);
    case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_SEEDS: case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH: case ITEM_TYPE_CHEESE: case ITEM_TYPE_FOOD:
    case ITEM_TYPE_EGG: return (item.flags & ITEM_FLAG_ROTTEN) != 0;
    default: return false;
    }
}

bool order_for_remains(const item_body_componentst &body)
{
    const uint32_t f = body.corpse_flags;
    if (f & CORPSE_MIXED) return standingorder_gatherrefuse_chasm_corpses;
    if (f & CORPSE_SKULL) return standingorder_gatherrefuse_chasm_skulls;
    if (f & CORPSE_SHELL) return standingorder_gatherrefuse_chasm_shell;
    if (f & CORPSE_BONE) return standingorder_gatherrefuse_chasm_bones;
    if (f & CORPSE_STRANDS) return standingorder_gatherrefuse_chasm_strand_tissue;
    const materialst *m = decode_material(world, body.get_actual_mat_type(), body.get_actual_mat_index());
    if (m && std::find(m->reaction_class.begin(), m->reaction_class.end(), "TAN_MAT") != m->reaction_class.end())
        return standingorder_gatherrefuse_chasm_skins;
    return standingorder_gatherrefuse_chasm_corpses;
}

}  // namespace

bool itemst::is_to_be_dumped() const
{
    if (flags & ITEM_FLAG_DUMP) return true;
    if (!is_refuse(*this)) return false;
    if (const auto *body = dynamic_cast<const item_body_componentst *>(this)) return order_for_remains(*body);
    if (!standingorder_gatherrefuse_chasm_othernonmetal) return false;
    if (get_wear() != 3 || !item_type_has_plain_material(get_type())) return true;
    const materialst *m = decode_material(world, get_mat_type(), get_mat_index());
    return m && m->flags.is_set(MATERIAL_FLAG_IS_METAL);
}

void itemst::toggle_dump_designation()
{
    flags ^= ITEM_FLAG_DUMP;
    storage_countdown = storage_delay = 0;
    // An item on its way to the dump is not melted; the dump jobs of an item
    // no longer to be dumped go with the job code's own clean-up.
    if (is_to_be_dumped()) cancel_melting();
}
