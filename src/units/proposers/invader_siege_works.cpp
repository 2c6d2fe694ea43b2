// Siege engineers build the floors and stairs their invasion's route needs,
// and the crews of the invasion's battering rams are sent to work them, or
// become ordinary members once their ram is lost.

#include <algorithm>
#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/item.h"
#include "units/actions/behaviour_ram.h"
#include "units/actions/behaviour_siege.h"
#include "units/proposers/invader_shared.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "units/vehicle.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/path_moves.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"

namespace {

constexpr int32_t VEHICLE_SIEGE = 1;
constexpr int32_t ENGINEER_REACH = 9;

// The crew a siege vehicle names, kept in the first of its two trailing
// values.
int32_t vehicle_crew_id(const vehiclest &v) { return v.tail[0]; }
// A siege vehicle still has the body it is made of: its part record, or an
// item for one made from an item.
bool vehicle_has_body(const vehiclest &v) { return v.route != nullptr || v.item_id != -1; }

ram_crewst &ram_crew_for(const vehiclest &v, const unitst &member)
{
    // The rams live with the keepstead's invasions, by vehicle id; one whose
    // vehicle is gone is dropped.
    auto &rams = plotinfo.invasions.ram_crews;
    std::erase_if(rams, [](const std::unique_ptr<ram_crewst> &r) {
        return find_vehicle_by_id(world.vehicles, r->id) == nullptr;
    });
    for (const std::unique_ptr<ram_crewst> &r : rams)
        if (r->id == v.id) return *r;
    auto crew = std::make_unique<ram_crewst>();
    crew->id = v.id;
    crew->crew_id = vehicle_crew_id(v);
    if (v.route && v.route->x != -30000) {
        crew->x = v.route->x, crew->y = v.route->y, crew->z = v.route->z;
        crew->direction = uint8_t(v.route->flag & 3);
    } else {
        crew->x = member.pos.x, crew->y = member.pos.y, crew->z = member.pos.z;
    }
    // A ram made from an item is of that item's material; the bands and head
    // are of none until something fits them.
    if (v.item_id != -1)
        if (itemst *body = find_item_by_id(world.items.all_items, v.item_id)) {
            crew->body_mat_type = body->get_mat_type();
            crew->body_mat_index = body->get_mat_index();
        }
    for (const unitst *u : world.units_active)
        if (u && u->invasion_id == member.invasion_id && u->invasion_team_id == crew->crew_id)
            crew->member_ids.push_back(u->id);
    rams.push_back(std::move(crew));
    return *rams.back();
}

// Every active member of the crew becomes an ordinary member.
void disband_crew(const unitst &u)
{
    for (unitst *m : world.units_active) {
        if (!m || m->invasion_id != u.invasion_id || m->invasion_team_id != u.invasion_team_id) continue;
        m->invader_role = 5;
        m->invasion_route_id = -1;
        m->route_point_index = -1;
        m->furthest_route_point = -1;
        m->set_target_position(m->pos.x, m->pos.y, m->pos.z, 0, -1);
    }
}

void propose_ram_work(unitst &u, unit_behaviour_choicest &choice)
{
    if (invasionst *g = find_invasion(u.invasion_id)) {
        if ((g->flags & INVASION_VEHICLES_DONE) || !(g->flags & INVASION_UNDER_WAY)) return;
        for (int32_t id : invasion_vehicle_ids(*g)) {
            vehiclest *v = find_vehicle_by_id(world.vehicles, id);
            if (!v || v->kind != VEHICLE_SIEGE || vehicle_crew_id(*v) != u.invasion_team_id) continue;
            if (!vehicle_has_body(*v)) break;
            if (choice.offer(BEHAVIOUR_BATTERING_RAM_CREW, PRIORITY_MAIN)) choice.ram_crew = &ram_crew_for(*v, u);
            return;
        }
    }
    disband_crew(u);
}

bool hauls_blocks(const unitst &u)
{
    for (const unit_inventory_itemst *entry : u.inventory)
        if (entry && entry->item && entry->mode == INVENTORY_HAULED && entry->item->get_type() == ITEM_TYPE_BLOCKS)
            return true;
    return false;
}

bool is_open_space_code(uint16_t t) { return t == 1 || t == 32 || t == 35 || t == 42; }

// The tile already leads up (or down) as the route needs.
bool leads(int16_t x, int16_t y, int16_t z, bool up)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    if (tiletype_is_up_down_stair(t)) return true;
    if (up ? tiletype_is_up_stair(t) : tiletype_is_down_stair(t)) return true;
    // A ramp top passes when the tile below is the ramp that leads there.
    if (!up && tiletype_is_open_space(t) && world.tile_in_map(x, y, int16_t(z - 1)))
        return tiletype_is_material_ramp(world.get_tiletype(x, y, int16_t(z - 1)));
    return false;
}

// A stair may go where nothing solid and no building stands.
bool stair_placeable(int16_t x, int16_t y, int16_t z)
{
    const uint16_t t = world.get_tiletype(x, y, z);
    return !tiletype_is_solid(t) && !tiletype_is_stair(t) && (world.get_occupancy(x, y, z) & OCC_BUILDING) == 0;
}

// Open space the route crosses on its level needs a floor, unless a building
// holds it (codes 3 to 6, and 7 where nothing blocks).
bool floor_needed(int16_t x, int16_t y, int16_t z)
{
    if (!is_open_space_code(world.get_tiletype(x, y, z))) return false;
    const uint32_t code = world.get_occupancy(x, y, z) & OCC_BUILDING;
    if (code <= 2) return true;
    if (code != 7) return false;
    const map_blockst *b = world.get_map_block(x, y, z);
    return b && b->tile_blocked_by_building(x & 15, y & 15, false, false, false, false, 0);
}

bool workable(int16_t x, int16_t y, int16_t z, uint32_t group, bool stair)
{
    static constexpr int8_t sides[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto &d : sides)
        if (standable_in_group(int16_t(x + d[0]), int16_t(y + d[1]), z, group)) return true;
    if (!stair) return false;
    for (int16_t dz : {int16_t(-1), int16_t(1)}) {
        const int16_t oz = int16_t(z + dz);
        if (standable_in_group(x, y, oz, group) && is_step_possible(world, map_posst{x, y, oz}, map_posst{x, y, z}))
            return true;
    }
    return false;
}

// Whether the point needs building, and whether what it needs is a stair.
bool needs_work(const invasion_entryst &route, int32_t i, bool &stair)
{
    const int32_t n = route_length(route);
    const int16_t x = route_x(route, i), y = route_y(route, i), z = route_z(route, i);
    stair = false;
    bool need = false;
    auto judge = [&](int32_t j) {
        if (j < 0 || j >= n || route_x(route, j) != x || route_y(route, j) != y) return false;
        if (route_z(route, j) == z + 1 || route_z(route, j) == z - 1) {
            stair = true;
            if (!leads(x, y, z, route_z(route, j) > z)) need = true;
            return true;
        }
        return false;
    };
    const bool vertical_next = i + 1 < n && judge(i + 1);
    const bool vertical_prev = judge(i - 1);
    if (!vertical_next && !vertical_prev) return floor_needed(x, y, z);
    return need && stair_placeable(x, y, z);
}

void choose_construction_target(unitst &u)
{
    invasionst *g = find_invasion(u.invasion_id);
    const invasion_entryst *route = g ? find_invasion_route(*g, u.invasion_route_id) : nullptr;
    if (!route) return;
    const uint32_t group = get_walk_group(world, u.pos.x, u.pos.y, u.pos.z);
    int32_t reach = std::min(u.get_view_range(), ENGINEER_REACH);
    static std::vector<map_posst> nearest;
    nearest.clear();
    for (int32_t i = 0; i < route_length(*route); ++i) {
        bool stair = false;
        if (!needs_work(*route, i, stair)) continue;
        const int16_t x = route_x(*route, i), y = route_y(*route, i), z = route_z(*route, i);
        const int32_t d = straight_distance_3d(x - u.pos.x, y - u.pos.y, z - u.pos.z);
        if (d > reach || !workable(x, y, z, group, stair)) continue;
        if (d < reach) {
            nearest.clear();
            reach = d;
        }
        nearest.push_back(map_posst{x, y, z});
    }
    if (nearest.empty()) return;
    const map_posst &pick = nearest[random_below((uint32_t)nearest.size())];
    u.construction_target = {pick.x, pick.y, pick.z};
}

} // namespace

void propose_siege_works(unitst &u, unit_behaviour_choicest &choice, unit_situationst &, int32_t)
{
    if ((plotinfo.keepstead_flags & INVADERS_NO_FLOOR_BUILDING) || choice.priority > PRIORITY_MAIN - 1 ||
        gamemode == GAMEMODE_ADVENTURE)
        return;
    if (u.invasion_id != -1 && u.invader_role == 10) {
        propose_ram_work(u, choice);
        return;
    }
    if (u.profession != PROFESSION_SIEGE_ENGINEER) return;
    // The unit keeps no link to a helper who carries for it, so only its
    // own load counts.
    if (!hauls_blocks(u)) {
        u.profession = PROFESSION_STANDARD;
        return;
    }
    if (get_walk_group(world, u.pos.x, u.pos.y, u.pos.z) == 0) return;
    choose_construction_target(u);
    if (u.construction_target.x == -30000) return;
    if (!choice.offer(BEHAVIOUR_BUILD_ROUTE_STEP, PRIORITY_MAIN)) return;
    const map_posst &at = u.construction_target;
    choice.x = at.x, choice.y = at.y, choice.z = at.z;
    choice.target_building = nullptr;
    u.target_building = nullptr;
    u.wall_target = {};
}
