// The invasion record's kept fields in the roles the invader proposers give
// them, and the small measures they share.

#include "units/proposers/invader_shared.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo_records.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/standing.h"
#include "world/walk_groups.h"
#include "world/world.h"

// Forgets the team, the route and the building and wall targets, but leaves invasion_id and
// invader_role alone. release_held_group_members therefore sets both itself after calling this.
void unitst::clear_invasion_place()
{
    invasion_team_id = invasion_route_id = -1;
    route_point_index = furthest_route_point = -1;
    construction_target = wall_target = {};
}

// Handed out by reference so that a caller can count in place, as release_held_group_members does
// with ++ when it frees a member.
int32_t &invasion_active_count(invasionst &g) { return g.value3; }
int32_t &invasion_second_wave_count(invasionst &g) { return g.value5; }
int32_t invasion_arrival_count(const invasionst &g) { return g.value9; }
int16_t invasion_sneak_state(const invasionst &g) { return g.value8; }

invasion_entryst *find_invasion_route(invasionst &g, int32_t route_id)
{
    // -1 means no route, so it never matches an entry, even one whose own value is -1.
    if (route_id == -1) return nullptr;
    for (invasion_entryst *r : g.entries)
        if (r && r->value == route_id) return r;
    return nullptr;
}

int32_t route_length(const invasion_entryst &r)
{
    // The coordinates lie in three parallel lists. Taking the shortest keeps each index below the
    // length valid in all three: sizes 10, 10 and 9 give 9.
    return (int32_t)std::min({r.lists[0].size(), r.lists[1].size(), r.lists[2].size()});
}
// The three readers check no bounds; i must lie from 0 to route_length - 1.
int16_t route_x(const invasion_entryst &r, int32_t i) { return r.lists[0][(size_t)i]; }
int16_t route_y(const invasion_entryst &r, int32_t i) { return r.lists[1][(size_t)i]; }
int16_t route_z(const invasion_entryst &r, int32_t i) { return r.lists[2][(size_t)i]; }
int32_t &route_flags(invasion_entryst &r) { return r.value3; }

bool invasion_point_taken(const invasionst &g, int16_t x, int16_t y, int16_t z)
{
    for (int32_t i = 0; i < invasionst::TABLE26; ++i) {
        // A first value of -1 marks an unused row. A point at x 50, y 50 takes the square from 47
        // to 53 both ways, on its own level alone.
        if (g.t26_first[(size_t)i] == -1 || g.t26_z[(size_t)i] != z) continue;
        if (std::abs(g.t26_x[(size_t)i] - x) <= 3 && std::abs(g.t26_y[(size_t)i] - y) <= 3) return true;
    }
    return false;
}

// The reference lets captive_in_slot free a slot by writing -1 through it. The slot must lie from
// 0 to INVASION_HELD_SLOTS - 1, as nothing here checks it.
int32_t &held_member_id(invasionst &g, int32_t slot) { return g.t22_id[(size_t)slot]; }
void held_member_place(const invasionst &g, int32_t slot, int16_t &x, int16_t &y, int16_t &z)
{
    x = g.t22_x[(size_t)slot];
    y = g.t22_y[(size_t)slot];
    z = g.t22_z[(size_t)slot];
}

const std::vector<int32_t> &invasion_vehicle_ids(const invasionst &g) { return g.ids25; }
const std::vector<int32_t> &invasion_buildings_done(const invasionst &g) { return g.ids24; }

int32_t invasion_role_reach(int32_t role)
{
    switch (role) {
    case 0:
    case 2: return 25;
    case 3:
    case 6:
    case 14: return 9;
    case 1:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 11: return 3;
    // Roles outside 0 to 14 land here too, so -1 must be told apart from a distance before
    // comparing.
    default: return -1;
    }
}

int32_t straight_distance_3d(int32_t dx, int32_t dy, int32_t dz)
{
    // Widening to double before multiplying keeps large differences from overflowing. Offsets 1,
    // 1, 1 give 1.73 and so 1, which makes near tiles tie.
    return (int32_t)std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
}

bool wields_mining_tool(const unitst &u)
{
    for (const unit_inventory_itemst *entry : u.inventory) {
        if (!entry || !entry->item || entry->mode != INVENTORY_WEAPON) continue;
        const itemst &item = *entry->item;
        if (item.get_type() != ITEM_TYPE_WEAPON) continue;
        const auto &weapons = world.raws.itemdefs.weapons;
        const int16_t sub = item.get_subtype();
        // The subtype indexes the weapon definitions, so a negative one, one past the end or an
        // empty entry is passed over before the cast.
        if (sub < 0 || (size_t)sub >= weapons.size() || !weapons[(size_t)sub]) continue;
        if (static_cast<const itemdef_weaponst &>(*weapons[(size_t)sub]).melee_skill == SKILL_MINING) return true;
    }
    return false;
}

bool standable_in_group(int32_t x, int32_t y, int32_t z, uint32_t group)
{
    // The map test comes first, so the standing and walk group lookups are not asked about a tile
    // off the map.
    return world.tile_in_map(int16_t(x), int16_t(y), int16_t(z)) &&
           can_stand_at(world, int16_t(x), int16_t(y), int16_t(z), false, 0) &&
           get_walk_group(world, int16_t(x), int16_t(y), int16_t(z)) == group;
}
