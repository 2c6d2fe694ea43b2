#pragma once
// The street grid of a realized site: one cell per 16 x 16 tiles (three per
// embark tile, 51 across a site of 17 embark tiles), which cells can be
// walked, the street point each cell offers, and the route search over it.

#include <cstdint>
#include <vector>

inline constexpr int32_t SITE_STREET_GRID = 51;
// Bit of a cell's flag word: the cell lies by a structure's door.
inline constexpr uint32_t SITE_CELL_FRONTAGE = 1u << 3;

// Where a cell's street runs: a tile within the cell's embark tile (0..47).
struct site_street_pointst {
    int32_t x = -1, y = -1;
};

struct site_street_mapst {
    uint32_t cell_flags[SITE_STREET_GRID][SITE_STREET_GRID] = {};
    uint8_t street[SITE_STREET_GRID][SITE_STREET_GRID] = {};  // non-zero: walkable
    bool has_point[SITE_STREET_GRID][SITE_STREET_GRID] = {};
    site_street_pointst point[SITE_STREET_GRID][SITE_STREET_GRID];

    bool walkable(int32_t cx, int32_t cy) const;
};

struct site_route_cellst {
    int32_t x = 0, y = 0;
};

// A route over the site's streets between two cells of the grid (site
// cells, 0..50), without its start, ending at the destination; empty when
// none leads there. The flags (1, 3 on mountains, +4 in some biomes) choose
// the kinds of ground the search may cross; every street cell is one kind
// here.
std::vector<site_route_cellst> find_site_route(const site_street_mapst &map, site_route_cellst from,
                                               site_route_cellst to, int32_t flags);
