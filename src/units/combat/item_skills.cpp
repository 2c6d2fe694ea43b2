// Skills of fighting gear and the contents of containers.

#include "units/combat/item_skills.h"

#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The subtype is an index into the list for the item's type; a negative or too large one gives
// null, as does any type but weapon or tool. Callers test the type again to pick the matching
// cast.
const itemdefst *gear_definition(const itemst &item)
{
    const std::vector<itemdefst *> *list = nullptr;
    if (item.get_type() == ITEM_TYPE_WEAPON) list = &world.raws.itemdefs.weapons;
    else if (item.get_type() == ITEM_TYPE_TOOL) list = &world.raws.itemdefs.tools;
    const int16_t sub = item.get_subtype();
    if (!list || sub < 0 || size_t(sub) >= list->size()) return nullptr;
    return (*list)[size_t(sub)];
}

} // namespace

int16_t item_melee_skill(const itemst &item)
{
    const itemdefst *def = gear_definition(item);
    if (!def) return SKILL_MISC_WEAPON;
    if (item.get_type() == ITEM_TYPE_WEAPON) return static_cast<const itemdef_weaponst &>(*def).melee_skill;
    return static_cast<const itemdef_toolst &>(*def).melee_skill;
}

int16_t item_ranged_skill(const itemst &item)
{
    const itemdefst *def = gear_definition(item);
    if (!def) return -1;
    if (item.get_type() == ITEM_TYPE_WEAPON) return static_cast<const itemdef_weaponst &>(*def).range_skill;
    return static_cast<const itemdef_toolst &>(*def).range_skill;
}

// The type test comes first because a tool also has a definition, and reading that as a weapon's
// would be invalid. A tool therefore never counts here, even if it names a ranged skill.
bool item_is_ranged_weapon(const itemst &item)
{
    if (item.get_type() != ITEM_TYPE_WEAPON) return false;
    const itemdefst *def = gear_definition(item);
    return def && !static_cast<const itemdef_weaponst &>(*def).ammo_token.empty();
}

void list_contained_items(const itemst &container, std::vector<itemst *> &out)
{
    // Cleared before the flag test, so a caller can reuse one vector for several containers
    // without keeping items from the one before.
    out.clear();
    if (!(container.flags & ITEM_FLAG_HAS_CONTENTS)) return;
    for (size_t i = container.general_refs.size(); i-- > 0;) {
        general_refst *ref = container.general_refs[i];
        // References that resolve to no item are dropped, so the list holds no nulls.
        if (ref && ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (itemst *inside = ref->get_item()) out.push_back(inside);
    }
}

itemst *find_world_item(int32_t id) { return id < 0 ? nullptr : find_item_by_id(world.items.all_items, id); }

bool item_reachable_by(const unitst &unit, const itemst &item)
{
    // The value -30000 marks no position. If x still holds it after the call, the item is nowhere
    // on the map and the path test is skipped.
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    return x != -30000 && unit.can_reach_tile(x, y, z, true);
}
