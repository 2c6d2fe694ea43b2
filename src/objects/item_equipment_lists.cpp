// The keepstead's lists of military equipment by item type, which new items
// join and leaving items quit, and the nobles' export bans asked of an item
// and what it holds.

#include <algorithm>
#include <vector>

#include "defs/item_types.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_equipment_lists.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Relies on the list being in ascending id order, which insert_sorted() and
// forget_equipment_item() preserve.
bool listed(const std::vector<int32_t> &list, int32_t id) { return std::binary_search(list.begin(), list.end(), id); }

// Adding 7 to {3, 9} puts it between them; adding it again changes nothing.
void insert_sorted(std::vector<int32_t> &list, int32_t id)
{
    auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end() || *at != id) list.insert(at, id);
}

// Into list `into` of the item's type, unless list `other` or the third
// holds it.
void note_equipment(const itemst &item, int32_t into, int32_t other)
{
    const int16_t type = item.get_type();
    // Must come before the tables are indexed by type.
    if (!is_military_equipment(type)) return;
    auto &tables = plotinfo.squad_equipment_items;
    if (listed(tables[2][type], item.id) || listed(tables[other][type], item.id)) return;
    insert_sorted(tables[into][type], item.id);
}

}  // namespace

// Wider than the kinds match_equipment_spec() scores: flasks, ammunition, backpacks and quivers
// are listed too.
bool is_military_equipment(int16_t type)
{
    switch (type) {
        case ITEM_TYPE_FLASK: case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES:
        case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_AMMO:
        case ITEM_TYPE_PANTS: case ITEM_TYPE_BACKPACK: case ITEM_TYPE_QUIVER:
            return true;
        default:
            return false;
    }
}

void forget_equipment_item(const itemst &item)
{
    const int16_t type = item.get_type();
    if (!is_military_equipment(type)) return;
    for (auto &table : plotinfo.squad_equipment_items) {
        std::vector<int32_t> &list = table[type];
        auto at = std::lower_bound(list.begin(), list.end(), item.id);
        // The search returns the place where the id would stand, so the comparison is needed:
        // looking for 5 in {3, 9} lands on 9, which must stay.
        if (at != list.end() && *at == item.id) list.erase(at);
    }
}

// The two calls fill lists 1 and 0 and each respects the other, so an item already in one does not
// move until it is forgotten.
void itemst::note_equipment_item_b() { note_equipment(*this, 1, 0); }
void itemst::note_equipment_item_a() { note_equipment(*this, 0, 1); }

bool itemst::matches_type_and_material(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index) const
{
    const int16_t own_type = get_type();
    // An open type covers only kinds that have a plain material.
    if (type == -1 && !item_type_has_plain_material(own_type)) return false;
    // Here -1 on either side matches, the item's own value included.
    auto same16 = [](int16_t a, int16_t b) { return a == -1 || b == -1 || a == b; };
    const bool type_ok = same16(type, own_type) && same16(subtype, get_subtype());
    if (!type_ok) return false;
    if (same16(mat_type, get_mat_type()) && (mat_index == -1 || get_mat_index() == -1 || mat_index == get_mat_index()))
        return true;
    if (mat_type == -1) return false;
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    // The item's type already fits, so a decoration of the wanted material is enough. An
    // improvement's own -1 is no wildcard here.
    return std::any_of(made->improvements.begin(), made->improvements.end(), [&](const itemimprovementst *imp) {
        return imp && imp->mat_type == mat_type && (mat_index == -1 || imp->mat_index == mat_index);
    });
}

// A container is banned as soon as something inside it is, at whatever depth, since the question
// is put again to each item held.
bool itemst::is_export_banned() const
{
    for (const mandatest *m : world.mandates)
        if (m && m->mode == MANDATE_MODE_EXPORT_BAN &&
            matches_type_and_material(m->item_type, m->item_subtype, m->mat_type, m->mat_index))
            return true;
    // Contents are searched only when this flag is set, whatever references the item carries.
    if (!(flags & ITEM_FLAG_HAS_CONTENTS)) return false;
    for (general_refst *ref : general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *inside = ref->get_item(); inside && inside->is_export_banned()) return true;
    return false;
}
