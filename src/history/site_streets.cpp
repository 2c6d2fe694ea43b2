/*
 * Finds the way over a site's street grid. A breadth-first flood runs out from the start until the
 * goal is reached, then the links from each cell to the one before it are followed back from the
 * goal and the list is turned round. Cells are handled as one number, x * 51 + y, so the queue and
 * the link table can be flat arrays.
 */
#include "history/site_streets.h"

#include <algorithm>
#include <array>

bool site_street_mapst::walkable(int32_t cx, int32_t cy) const
{
    return cx >= 0 && cy >= 0 && cx < SITE_STREET_GRID && cy < SITE_STREET_GRID && street[cx][cy] != 0;
}

std::vector<site_route_cellst> find_site_route(const site_street_mapst &map, site_route_cellst from,
                                               site_route_cellst to, int32_t flags)
{
    (void)flags;
    std::vector<site_route_cellst> route;
    auto inside = [](site_route_cellst c) {
        return c.x >= 0 && c.y >= 0 && c.x < SITE_STREET_GRID && c.y < SITE_STREET_GRID;
    };
    if (!inside(from) || !map.walkable(to.x, to.y)) return route;
    // Breadth first over the four neighbours; the start may lie off the
    // streets (a unit in a building), the rest of the way may not.
    constexpr int32_t N = SITE_STREET_GRID * SITE_STREET_GRID;
    std::array<int32_t, N> came{};
    // -1 marks a cell not yet reached. The start is linked to itself below, so the flood never
    // enters it again.
    came.fill(-1);
    std::vector<int32_t> queue;
    queue.reserve(N);
    const int32_t start = from.x * SITE_STREET_GRID + from.y, goal = to.x * SITE_STREET_GRID + to.y;
    came[size_t(start)] = start;
    queue.push_back(start);
    for (size_t head = 0; head < queue.size() && came[size_t(goal)] == -1; ++head) {
        const int32_t at = queue[head], x = at / SITE_STREET_GRID, y = at % SITE_STREET_GRID;
        static constexpr int32_t DX[4] = {1, -1, 0, 0}, DY[4] = {0, 0, 1, -1};
        for (int32_t d = 0; d < 4; ++d) {
            const int32_t nx = x + DX[d], ny = y + DY[d];
            if (!map.walkable(nx, ny)) continue;
            const int32_t n = nx * SITE_STREET_GRID + ny;
            if (came[size_t(n)] != -1) continue;
            came[size_t(n)] = at;
            queue.push_back(n);
        }
    }
    // A start equal to the goal gives an empty route too, the same answer as no way at all.
    if (came[size_t(goal)] == -1 || goal == start) return route;
    for (int32_t at = goal; at != start; at = came[size_t(at)])
        route.push_back({at / SITE_STREET_GRID, at % SITE_STREET_GRID});
    std::reverse(route.begin(), route.end());
    return route;
}
