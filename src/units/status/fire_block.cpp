// Turning fire aside with a blocking item.

#include "units/status/fire_block.h"

#include <algorithm>
#include <vector>

#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_action.h"

namespace fire_block_parts {

constexpr int16_t ANN_BLOCK_FIRE = 128;

}  // namespace fire_block_parts

bool try_block_fire(unitst &u, int32_t threshold, int32_t kind)
{
    using namespace fire_block_parts;
    // An item busy in an attack, a parry or a block cannot be raised against
    // the fire too.
    std::vector<int32_t> in_use;
    for (const unit_actionst *a : u.actions) {
        if (!a) continue;
        int32_t id = -1;
        if (a->kind == UNIT_ACTION_ATTACK) id = a->data.attack.weapon_item_id;
        else if (a->kind == UNIT_ACTION_PARRY) id = a->data.parry.item_id;
        else if (a->kind == UNIT_ACTION_BLOCK) id = a->data.block.item_id;
        else if (a->kind == UNIT_ACTION_PARRY_RECOVERY) id = a->data.parry_recovery.item_id;
        if (id != -1) in_use.push_back(id);
    }
    std::sort(in_use.begin(), in_use.end());
    std::vector<int32_t> rolls;
    std::vector<itemst *> items;
    u.collect_block_rolls(rolls, items, in_use);
    if (rolls.empty() || *std::max_element(rolls.begin(), rolls.end()) < threshold) return false;
    const char *what = kind == FIRE_BLOCK_DRAGONFIRE ? " the dragonfire." : kind == FIRE_BLOCK_BREATH ? " the breath." : " the fire.";
    status_message(u, ANN_BLOCK_FIRE, 6, " block", " blocks", what);
    return true;
}
