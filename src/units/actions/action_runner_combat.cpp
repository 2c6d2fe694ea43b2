// The action runner's combat kinds: an attack counts down to its strike and
// then through its recovery; a readied parry or block stands while the attack
// it answers is still to come.

#include "units/actions/action_runner_combat.h"

#include "core/id_vector.h"
#include "units/combat/strike_resolution.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/world.h"

namespace {

// Bit of `attack_flags`: the attacker is off balance after its blow.
constexpr uint32_t ATTACK_FLAG_OFF_BALANCE = 0x80;

unitst *find_unit(int32_t id)
{
    if (id == -1) return nullptr;
    const int32_t at = id_vector_search(world.units_all, id);
    return at < 0 ? nullptr : world.units_all[size_t(at)];
}

bool incapacitated(const unitst &u) { return u.unconscious > 0 || u.webbed >= 10 || u.paralysis >= 100; }

}  // namespace

void advance_attack_action(unitst &u, unit_actionst &a)
{
    unit_action_attackst &at = a.data.attack;
    if (at.strike_timer >= 1) {
        if (--at.strike_timer > 0) return;
        if (unitst *target = find_unit(at.target_unit_id)) resolve_strike(&u, target, nullptr, &a);
        // The strike may have ended the action itself (a catch).
        if (a.kind != UNIT_ACTION_ATTACK) return;
        if (at.recover_timer == 0) {
            a.kind = UNIT_ACTION_NONE;
            return;
        }
        if (at.attack_flags & ATTACK_FLAG_OFF_BALANCE) u.ensure_regain_footing(3);
        return;
    }
    if (at.recover_timer <= 0 || --at.recover_timer <= 0) a.kind = UNIT_ACTION_NONE;
}

void advance_defence_action(unitst &, unit_actionst &a)
{
    const unit_action_defendst &d = a.kind == UNIT_ACTION_PARRY ? a.data.parry : a.data.block;
    unitst *attacker = find_unit(d.attacker_id);
    if (!attacker || (attacker->flags1 & UNIT_FLAGS1_INACTIVE) || incapacitated(*attacker)) {
        a.kind = UNIT_ACTION_NONE;
        return;
    }
    for (const unit_actionst *other : attacker->actions) {
        if (other->id != d.attack_action_id) continue;
        if (other->kind != UNIT_ACTION_ATTACK || other->data.attack.strike_timer < 1) a.kind = UNIT_ACTION_NONE;
        return;
    }
    a.kind = UNIT_ACTION_NONE;
}
