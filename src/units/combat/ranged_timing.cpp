// How long a ranged weapon takes to start a shot and to ready its ammunition.

#include <algorithm>

#include "defs/item/itemdef_weapon.h"
#include "objects/item_kinds.h"
#include "units/combat/attack_options.h"
#include "units/unit.h"

namespace {

// Reads a weapon's timings from its definition, giving 0 for an item that has none, and shortens
// the ready time as the wielder's skill in the weapon's range skill grows.
const itemdef_weaponst *weapon_definition(const itemst *item)
{
    const auto *weapon = dynamic_cast<const item_weaponst *>(item);
    return weapon ? dynamic_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
}

}  // namespace

int32_t get_weapon_fire_delay(const itemst *item)
{
    const itemdef_weaponst *def = weapon_definition(item);
    return def ? def->initiate_shot_time : 0;
}

int32_t weapon_ready_time_at_skill(int32_t slow, int32_t fast, int32_t skill)
{
    if (slow <= fast) return fast;
    const int32_t s = std::max(0, skill);
    if (s > 15) return fast;
    // Slides evenly from slow at skill 0 to fast at skill 15: with slow 60, fast 30 and skill 5 it
    // is (150 + 600) / 15, or 50.
    const int32_t t = (s * fast + (15 - s) * slow) / 15;
    return (s < 15 && t == fast) ? t - 1 : t;
}

int32_t get_weapon_ready_time(const unitst &unit, const itemst *item)
{
    const itemdef_weaponst *def = weapon_definition(item);
    if (!def || def->ammo_hold == ITEMDEF_AMMO_HOLD_NONE) return 0;
    return weapon_ready_time_at_skill(def->ammo_hold_a, def->ammo_hold_b, unit.get_effective_skill(def->range_skill));
}
