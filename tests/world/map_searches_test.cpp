// The path search's open list and tile marks and the construction route
// search, over a small fake local map.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "core/random.h"
#include "support/local_map.h"
#include "world/construction_route.h"
#include "world/local_map_view.h"
#include "world/open_list.h"
#include "world/world.h"

namespace {

constexpr uint16_t FLOOR = 43;      // takes a track
constexpr uint16_t WALL = 99;       // nothing moves into it
constexpr uint16_t BUILT = 500;     // a construction

class fake_map : public local_map_viewst {
public:
    int32_t w, h, d;
    std::vector<uint16_t> types, marks;
    std::vector<int32_t> costs;
    std::vector<uint32_t> occ;

    fake_map(int32_t w, int32_t h, int32_t d)
        : w(w), h(h), d(d), types(size_t(w * h * d), FLOOR), marks(types.size()),
          costs(types.size()), occ(types.size())
    {
    }
    size_t at(int32_t x, int32_t y, int32_t z) const { return size_t((z * h + y) * w + x); }
    bool tile_exists(int32_t x, int32_t y, int32_t z) const override
    {
        return x >= 0 && y >= 0 && z >= 0 && x < w && y < h && z < d;
    }
    uint16_t tiletype(int32_t x, int32_t y, int32_t z) const override
    {
        return tile_exists(x, y, z) ? types[at(x, y, z)] : 0;
    }
    uint32_t occupancy(int32_t x, int32_t y, int32_t z) const override { return occ[at(x, y, z)]; }
    uint16_t search_mark(int32_t x, int32_t y, int32_t z) const override { return marks[at(x, y, z)]; }
    void set_search_mark(int32_t x, int32_t y, int32_t z, uint16_t m) override { marks[at(x, y, z)] = m; }
    int32_t cost_stamp(int32_t x, int32_t y, int32_t z) const override { return costs[at(x, y, z)]; }
    void set_cost_stamp(int32_t x, int32_t y, int32_t z, int32_t c) override { costs[at(x, y, z)] = c; }
    void clear_cost_stamps() override { std::fill(costs.begin(), costs.end(), 0); }
    void clear_search_marks() override { std::fill(marks.begin(), marks.end(), 0); }
    bool is_construction(uint16_t t) const override { return t == BUILT; }
    bool is_cavern_floor(uint16_t) const override { return false; }
    bool is_track_or_later(uint16_t) const override { return false; }
    bool is_family_e(uint16_t) const override { return false; }
    bool can_move_between(const map_posst &, const map_posst &to, uint32_t, bool) const override
    {
        return to.z == 0 && tiletype(to.x, to.y, to.z) != WALL;
    }
    static constexpr int16_t OFFSETS[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    map_posst step_offset(int32_t code) const override
    {
        return {OFFSETS[code][0], OFFSETS[code][1], OFFSETS[code][2]};
    }
    int32_t step_code(const map_posst &from, const map_posst &to) const override
    {
        for (int32_t c = 0; c < 6; ++c)
            if (to.x - from.x == OFFSETS[c][0] && to.y - from.y == OFFSETS[c][1] && to.z - from.z == OFFSETS[c][2])
                return c;
        return 0;
    }
    int32_t step_cost(const map_posst &, const map_posst &) const override { return 256; }
    int32_t building_placement_problem(int32_t x, int32_t y, int32_t z, int32_t) const override
    {
        return tiletype(x, y, z) == WALL ? 1 : 0;
    }
    std::vector<map_posst> building_centres(int32_t) const override { return {}; }
};

struct map_fixture : ::testing::Test {
    std::unique_ptr<fake_map> map = std::make_unique<fake_map>(8, 8, 2);
    map_fixture() { local_map = map.get(); }
    ~map_fixture() override { local_map = nullptr; }
};

TEST(OpenList, KeepsTheSmallestKeyAtTheRoot)
{
    auto list = std::make_unique<open_listst>();
    const int32_t keys[] = {50, 20, 70, 20, 10, 90, 30};
    for (int32_t i = 0; i < 7; ++i)
        open_list_push(*list, int16_t(i), 0, 0, keys[i], 0);
    EXPECT_EQ(list->entries[0].key, 10);
    // Equal keys are not swapped: the earlier 20 stays nearer the root.
    std::vector<int32_t> popped;
    std::vector<int16_t> twenties;
    while (list->count > 0) {
        popped.push_back(list->entries[0].key);
        if (list->entries[0].key == 20)
            twenties.push_back(list->entries[0].x);
        open_list_pop(*list, 0);
    }
    EXPECT_EQ(popped, (std::vector<int32_t>{10, 20, 20, 30, 50, 70, 90}));
    EXPECT_EQ(twenties.front(), 1);
    list->count = OPEN_LIST_CAPACITY;
    open_list_push(*list, 0, 0, 0, -5, 0);  // full: dropped
    EXPECT_EQ(list->count, OPEN_LIST_CAPACITY);
    EXPECT_NE(list->entries[0].key, -5);
}

struct search_marks : local_map_test {};

TEST_F(search_marks, TileMarksInsideAndOutside)
{
    make_map(1, 1, 2);
    set_tile_search_mark(3, 4, 1, 77);
    EXPECT_EQ(tile_search_mark(3, 4, 1), 77);
    EXPECT_EQ(block_at(3, 4, 1)->path_mark[3][4], 77);
    set_tile_search_mark(-1, 0, 0, 5);  // outside: nothing
    EXPECT_EQ(tile_search_mark(-1, 0, 0), 0);
    EXPECT_EQ(tile_search_mark(16, 0, 0), 0);
    EXPECT_EQ(tile_search_mark(3, 4, 2), 0);
}

TEST_F(map_fixture, ConstructionRoutes)
{
    route_searchst search;
    std::vector<int16_t> xs{9}, ys, zs;
    find_construction_route(search, {2, 2, 0}, {2, 2, 0}, xs, ys, zs, true);
    EXPECT_TRUE(xs.empty());  // equal points: empty, and the lists were emptied

    find_construction_route(search, {2, 2, 0}, {3, 2, 0}, xs, ys, zs, true);
    EXPECT_EQ(xs, (std::vector<int16_t>{3}));
    EXPECT_EQ(ys, (std::vector<int16_t>{2}));

    // A wall in the way: the route goes round it and ends on the second point.
    for (int16_t y = 0; y < 6; ++y)
        map->types[map->at(4, y, 0)] = WALL;
    find_construction_route(search, {2, 2, 0}, {6, 2, 0}, xs, ys, zs, true);
    ASSERT_FALSE(xs.empty());
    EXPECT_EQ(xs.back(), 6);
    EXPECT_EQ(ys.back(), 2);
    EXPECT_EQ(xs.size(), 12u);  // down to row 6, across and back up
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NE(map->types[map->at(xs[i], ys[i], 0)], WALL);

    // A second point on a construction takes no track.
    map->types[map->at(0, 7, 0)] = BUILT;
    find_construction_route(search, {1, 7, 0}, {0, 7, 0}, xs, ys, zs, true);
    EXPECT_TRUE(xs.empty());
    // Outside the map.
    find_construction_route(search, {1, 7, 0}, {9, 7, 0}, xs, ys, zs, false);
    EXPECT_TRUE(xs.empty());
}

TEST_F(map_fixture, TheGenerationsWrapAndClearTheStamps)
{
    route_searchst search;
    search.cost_generation = 1999999999;
    search.visit_generation = 59900;
    map->marks[map->at(7, 7, 1)] = 500;
    std::vector<int16_t> xs, ys, zs;
    find_construction_route(search, {2, 2, 0}, {3, 2, 0}, xs, ys, zs, false);
    EXPECT_EQ(search.cost_generation, 1);
    EXPECT_EQ(search.visit_generation, 1);
    EXPECT_EQ(map->marks[map->at(7, 7, 1)], 0);
    EXPECT_EQ(xs, (std::vector<int16_t>{3}));
}

} // namespace
