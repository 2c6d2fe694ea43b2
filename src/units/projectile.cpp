// Projectile records in the world's projectile list, and the item projectile's
// hold on its item.

#include "units/projectile.h"

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

projectile_strike_fn strike_resolver = nullptr;

// Velocities up to this magnitude are absorbed without a strike.
constexpr int32_t STRIKE_VELOCITY_LIMIT = 9999;

}  // namespace

projst::projst(bool loading)
{
    // The head is a fixed link that carries no projectile, so even the first record has a link
    // before it and unlinking needs no special case for the front.
    proj_list_linkst &head = world.proj_list;
    proj_list_linkst *last = &head;
    while (last->next) last = last->next;
    list_node = new proj_list_linkst();
    list_node->projectile = this;
    list_node->prev = last;
    last->next = list_node;
    // While loading, id stays -1 here and no new number is used up.
    if (!loading) id = next_proj_global_id++;
}

projst::~projst()
{
    if (!list_node) return;
    if (list_node->prev) list_node->prev->next = list_node->next;
    if (list_node->next) list_node->next->prev = list_node->prev;
    delete list_node;
    list_node = nullptr;
}

bool projst::land(bool) { return true; }

bool projst::flight_step() { return true; }

proj_itemst::~proj_itemst()
{
    // A null item means there is nothing to release; strike_unit_with_moving_item relies on this
    // by clearing the item before it deletes its record.
    if ((flags & PROJ_FLAG_KEEP_ITEM_REF) || !item) return;
    item->remove_general_ref(GENERAL_REF_PROJECTILE, id);
    if (!item->has_general_ref_kind(GENERAL_REF_PROJECTILE)) item->flags &= ~ITEM_FLAG_CLAIMED;
}

proj_itemst *new_item_projectile() { return new proj_itemst(false); }

void delete_projectile(projst *projectile) { delete projectile; }

void set_projectile_strike_resolver(projectile_strike_fn resolver) { strike_resolver = resolver; }

void strike_with_projectile(unitst *attacker, unitst *target, projst *projectile)
{
    if (strike_resolver) strike_resolver(attacker, target, projectile);
}

bool strike_unit_with_moving_item(itemst *item, unitst *unit, int16_t x, int16_t y, int16_t z, int32_t vx,
                                  int32_t vy, int32_t vz)
{
    const int32_t fastest = std::max({std::abs(vx), std::abs(vy), std::abs(vz)});
    // The fastest axis alone decides, whatever its sign: 9999 makes no strike, 10000 does.
    if (fastest <= STRIKE_VELOCITY_LIMIT || !item || !unit) return false;
    proj_itemst *strike = new_item_projectile();
    strike->origin_pos = {x, y, z};
    strike->cur_pos = {x, y, z};
    strike->prev_pos = {x, y, z};
    strike->item = item;
    // Integer division scales the speed down: 10000, the slowest that strikes, gives 33, and 15000
    // gives 50.
    strike->velocity = fastest / 300;
    strike->flags |= PROJ_FLAG_HEAVY | PROJ_FLAG_COLLISION_STRIKE;
    strike->accuracy = random_below_int(11) + item->get_quality();
    strike->flags |= PROJ_FLAG_NO_DEFENCE;
    // The attacker is null here, so a resolver must accept that. Without a resolver nothing is
    // struck, yet the function still returns true.
    if (strike_resolver) strike_resolver(nullptr, unit, strike);
    strike->flags &= ~PROJ_FLAG_NO_DEFENCE;
    // The item was never linked to this projectile: it keeps its links and
    // flags.
    strike->item = nullptr;
    // Deleting also takes the record out of the world's list, where its constructor had put it.
    delete_projectile(strike);
    return true;
}

projst *find_projectile(int32_t id)
{
    // Starts after the head, which carries no projectile, and walks link by link, so the cost
    // grows with the length of the list.
    for (proj_list_linkst *node = world.proj_list.next; node; node = node->next)
        if (node->projectile && node->projectile->id == id) return node->projectile;
    return nullptr;
}
