#include "world/construction_route.h"

#include <algorithm>
#include <cstdlib>

#include "world/open_list.h"

namespace {

constexpr int32_t CLOSED = 48;
constexpr uint16_t AIR_LIKE[] = {1, 32, 35, 42};

bool air_like(uint16_t t) { return std::find(std::begin(AIR_LIKE), std::end(AIR_LIKE), t) != std::end(AIR_LIKE); }

bool track_ground(const local_map_viewst &map, const map_posst &p)
{
    const uint32_t building = map.occupancy(p.x, p.y, p.z) & 7;
    if (building >= 3 && building <= 6)
        return false;
    const uint16_t t = map.tiletype(p.x, p.y, p.z);
    if (map.is_construction(t))
        return false;
    if (map.is_cavern_floor(t) || map.is_track_or_later(t))
        return true;
    return (t >= 43 && t <= 47) || (t >= 233 && t <= 236) || t == 241 || (t >= 254 && t <= 256) ||
           t == 258;
}

bool placeable(const local_map_viewst &map, const map_posst &p)
{
    for (int32_t variant : {0, 1, 4})
        if (map.building_placement_problem(p.x, p.y, p.z, variant) == 0)
            return true;
    return false;
}

bool passes(const local_map_viewst &map, const map_posst &p, bool track_mode)
{
    return track_mode ? track_ground(map, p) : placeable(map, p);
}

int32_t estimate(const map_posst &a, const map_posst &b)
{
    const int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y), dz = std::abs(a.z - b.z);
    const int32_t big = std::max(std::max(dx, dy), dz);
    const int32_t small = std::min(std::min(dx, dy), dz);
    return 256 * big + 106 * small;
}

// Closes the tile above (or below) a tile of the E family where open air
// stands over it, so that the search does not climb out through it.
void close_vertical_neighbours(local_map_viewst &map, const map_posst &p, uint16_t generation,
                               bool only_unvisited)
{
    const map_posst above{p.x, p.y, int16_t(p.z + 1)}, below{p.x, p.y, int16_t(p.z - 1)};
    const uint16_t here = map.tiletype(p.x, p.y, p.z);
    if (map.is_family_e(here) && map.tile_exists(above.x, above.y, above.z) &&
        air_like(map.tiletype(above.x, above.y, above.z)) &&
        (!only_unvisited || map.search_mark(above.x, above.y, above.z) < generation))
        map.set_search_mark(above.x, above.y, above.z, uint16_t(generation + CLOSED));
    if (map.tile_exists(below.x, below.y, below.z) &&
        map.is_family_e(map.tiletype(below.x, below.y, below.z)) && air_like(here) &&
        (!only_unvisited || map.search_mark(below.x, below.y, below.z) < generation))
        map.set_search_mark(below.x, below.y, below.z, uint16_t(generation + CLOSED));
}

} // namespace

route_searchst::route_searchst() : heap(std::make_unique<open_listst>()) {}
route_searchst::~route_searchst() = default;

void find_construction_route(route_searchst &s, map_posst first, map_posst second,
                             std::vector<int16_t> &xs, std::vector<int16_t> &ys,
                             std::vector<int16_t> &zs, bool track_mode)
{
    xs.clear();
    ys.clear();
    zs.clear();
    local_map_viewst *map = local_map;
    if (!map || first == second || !map->tile_exists(first.x, first.y, first.z) ||
        !map->tile_exists(second.x, second.y, second.z))
        return;

    s.cost_generation += 2500000;
    if (s.cost_generation >= 2000000000) {
        map->clear_cost_stamps();
        s.cost_generation = 1;
    }
    if (!passes(*map, second, track_mode))
        return;
    s.visit_generation = uint16_t(s.visit_generation + 160);
    if (s.visit_generation > 59999) {
        map->clear_search_marks();
        s.visit_generation = 1;
    }
    const uint16_t gen = s.visit_generation;
    s.heap->count = 0;

    s.start = first;
    s.goal = second;
    s.node_count = 0;
    const int32_t dx = std::abs(first.x - second.x), dy = std::abs(first.y - second.y),
                  dz = std::abs(first.z - second.z);
    const int32_t largest = std::max({dx, dy, dz, 1});
    s.scaled_dx = std::max(1, dx * 85 / largest);
    s.scaled_dy = std::max(1, dy * 85 / largest);
    s.scaled_dz = std::max(1, dz * 85 / largest);

    map->set_cost_stamp(second.x, second.y, second.z, s.cost_generation);
    open_list_push(*s.heap, second.x, second.y, second.z,
                   s.cost_generation + estimate(second, first), estimate(second, first));
    map->set_search_mark(second.x, second.y, second.z, gen);
    close_vertical_neighbours(*map, second, gen, false);
    if (track_mode)
        for (int32_t kind : {18, 9})
            for (const map_posst &c : map->building_centres(kind))
                if (map->tile_exists(c.x, c.y, c.z))
                    map->set_search_mark(c.x, c.y, c.z, uint16_t(gen + CLOSED));

    bool reached = false;
    while (s.heap->count > 0) {
        const open_list_entryst best = s.heap->entries[0];
        open_list_pop(*s.heap, 0);
        const map_posst at{best.x, best.y, best.z};
        const uint16_t mark = map->search_mark(at.x, at.y, at.z);
        if (mark >= gen + CLOSED)
            continue;  // a later, cheaper entry of the same tile came first
        map->set_search_mark(at.x, at.y, at.z, uint16_t(mark + CLOSED));
        ++s.node_count;
        if (at == first) {
            reached = true;
            break;
        }
        static const int16_t steps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                            {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const auto &d : steps) {
            const map_posst n{int16_t(at.x + d[0]), int16_t(at.y + d[1]), int16_t(at.z + d[2])};
            if (!map->tile_exists(n.x, n.y, n.z))
                continue;
            const uint16_t seen = map->search_mark(n.x, n.y, n.z);
            const bool visited = seen >= gen;
            if (visited && seen >= gen + CLOSED && !(n == first))
                continue;
            if (!passes(*map, n, track_mode))
                continue;
            const uint32_t capability = !track_mode && d[2] == 0 ? 0x901800u : 0x101000u;
            if (!map->can_move_between(at, n, capability, !(n == first)))
                continue;
            const int32_t cost = map->cost_stamp(at.x, at.y, at.z) + map->step_cost(n, at);
            if (visited && cost >= map->cost_stamp(n.x, n.y, n.z))
                continue;
            map->set_cost_stamp(n.x, n.y, n.z, cost);
            map->set_search_mark(n.x, n.y, n.z, uint16_t(gen + map->step_code(n, at)));
            open_list_push(*s.heap, n.x, n.y, n.z, cost + estimate(n, first), estimate(n, first));
            close_vertical_neighbours(*map, n, gen, true);
        }
    }
    if (!reached)
        return;

    // Follow the step codes from the first point to the second.
    map_posst at = first;
    for (int32_t guard = 0; guard < 1000000; ++guard) {
        const uint16_t mark = map->search_mark(at.x, at.y, at.z);
        if (mark < gen) {
            xs.clear();
            ys.clear();
            zs.clear();
            return;
        }
        int32_t code = mark - gen;
        if (code >= CLOSED)
            code -= CLOSED;
        const map_posst step = map->step_offset(code);
        at = {int16_t(at.x + step.x), int16_t(at.y + step.y), int16_t(at.z + step.z)};
        xs.push_back(at.x);
        ys.push_back(at.y);
        zs.push_back(at.z);
        if (at == second)
            return;
    }
    xs.clear();
    ys.clear();
    zs.clear();
}
