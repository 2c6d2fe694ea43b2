// Choosing a subtype for an item made without one: any the maker may make,
// armour, toys and tools preferring subtypes that suit their material.

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// One of the candidates at random; no number is drawn for a single one.
itemdefst *subtype_pick(const std::vector<itemdefst *> &candidates)
{
    if (candidates.empty()) return nullptr;
    if (candidates.size() == 1) return candidates.front();
    return candidates[random_below((uint32_t)candidates.size())];
}

// The subtypes the entity may make. The entity's permitted lists come with
// its resources; until then a found entity, like none, may make every
// subtype of the kind.
std::vector<itemdefst *> subtype_candidates(int16_t type, int32_t entity_id)
{
    (void)entity_id;
    const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(type);
    return list ? *list : std::vector<itemdefst *>();
}

const armor_properties *subtype_armor_props(const itemdefst *def)
{
    if (const auto *d = dynamic_cast<const itemdef_armorst *>(def)) return &d->props;
    if (const auto *d = dynamic_cast<const itemdef_pantsst *>(def)) return &d->props;
    if (const auto *d = dynamic_cast<const itemdef_handwearst *>(def)) return &d->props;
    if (const auto *d = dynamic_cast<const itemdef_helmst *>(def)) return &d->props;
    return nullptr;
}

bool subtype_has_prop(const itemdefst *def, int32_t flag)
{
    const armor_properties *p = subtype_armor_props(def);
    return p && p->flags.is_set(flag);
}

bool subtype_hard(const itemdefst *def)
{
    if (const auto *toy = dynamic_cast<const itemdef_toyst *>(def)) return toy->toy_flags.is_set(ITEMDEF_TOY_FLAG_HARD_MAT);
    if (const auto *tool = dynamic_cast<const itemdef_toolst *>(def)) return tool->flags.is_set(ITEMDEF_TOOL_FLAG_HARD_MAT);
    return false;
}

// Collects, from the last candidate to the first, those that pass.
template <class Test>
std::vector<itemdefst *> subtype_collect(const std::vector<itemdefst *> &candidates, Test test)
{
    std::vector<itemdefst *> out;
    for (size_t i = candidates.size(); i-- > 0;)
        if (test(candidates[i])) out.push_back(candidates[i]);
    return out;
}

itemdefst *subtype_for_armor(const std::vector<itemdefst *> &candidates, const materialst *m)
{
    if (!m) return nullptr;
    const bool soft = m->flags.is_set(MATERIAL_FLAG_ITEMS_SOFT);
    struct stagest {
        material_flag flag;
        int32_t prop;
    };
    const stagest stages[] = {
        {MATERIAL_FLAG_ITEMS_METAL, ARMOR_PROPERTY_FLAG_MAT_METAL},
        {MATERIAL_FLAG_ITEMS_BARRED, ARMOR_PROPERTY_FLAG_MAT_BARRED},
        {MATERIAL_FLAG_ITEMS_SCALED, ARMOR_PROPERTY_FLAG_MAT_SCALED},
        {MATERIAL_FLAG_ITEMS_LEATHER, ARMOR_PROPERTY_FLAG_MAT_LEATHER},
        {MATERIAL_FLAG_ITEMS_SOFT, ARMOR_PROPERTY_FLAG_MAT_SOFT},
        {MATERIAL_FLAG_ITEMS_HARD, ARMOR_PROPERTY_FLAG_MAT_HARD},
    };
    for (const stagest &stage : stages) {
        if (!m->flags.is_set(stage.flag)) continue;
        const bool metal_stage = stage.flag == MATERIAL_FLAG_ITEMS_METAL;
        std::vector<itemdefst *> passing = subtype_collect(candidates, [&](const itemdefst *def) {
            if (subtype_has_prop(def, stage.prop)) return true;
            return metal_stage && soft &&
                   (subtype_has_prop(def, ARMOR_PROPERTY_FLAG_MAT_SOFT) || subtype_has_prop(def, ARMOR_PROPERTY_FLAG_MAT_HARD));
        });
        if (!passing.empty()) return subtype_pick(passing);
    }
    return nullptr;
}

// The choice for the kinds with subtype definitions; the retry without the
// entity happens at most once.
void choose_subtype(itemdefst *&def, const itemst &item, int32_t entity_id)
{
    const int16_t type = item.get_type();
    def = nullptr;
    const std::vector<itemdefst *> candidates = subtype_candidates(type, entity_id);
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    switch (type) {
        case ITEM_TYPE_ARMOR: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_SHOES: case ITEM_TYPE_PANTS:
            def = subtype_for_armor(candidates, m);
            if (!def && entity_id == -1) def = subtype_pick(candidates);
            break;
        case ITEM_TYPE_TOY: case ITEM_TYPE_TOOL:
            if (m && m->flags.is_set(MATERIAL_FLAG_ITEMS_HARD)) def = subtype_pick(subtype_collect(candidates, subtype_hard));
            else def = subtype_pick(candidates);
            if (!def && entity_id == -1) def = subtype_pick(candidates);
            break;
        default: def = subtype_pick(candidates); break;
    }
    if (!def && entity_id != -1) choose_subtype(def, item, -1);
}

}  // namespace

#define DV_CHOOSE(cls) \
    void cls::choose_random_subtype(int32_t entity_id) { choose_subtype(subtype_def, *this, entity_id); }
DV_CHOOSE(item_instrumentst)
DV_CHOOSE(item_toyst)
DV_CHOOSE(item_armorst)
DV_CHOOSE(item_shoesst)
DV_CHOOSE(item_helmst)
DV_CHOOSE(item_pantsst)
DV_CHOOSE(item_shieldst)
DV_CHOOSE(item_glovesst)
DV_CHOOSE(item_weaponst)
DV_CHOOSE(item_ammost)
DV_CHOOSE(item_trapcompst)
DV_CHOOSE(item_siegeammost)
DV_CHOOSE(item_toolst)
#undef DV_CHOOSE

// Prepared food takes any of its definitions, whoever makes it; with none
// its definition stays as it was.
void item_foodst::choose_random_subtype(int32_t entity_id)
{
    (void)entity_id;
    if (itemdefst *def = subtype_pick(world.raws.itemdefs.food)) food_def = def;
}
