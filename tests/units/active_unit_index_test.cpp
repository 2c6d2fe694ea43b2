// The compact copy of the active units' tiles: its distances are the
// searches' measure to the bit, and it follows the list and the records.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "units/active_unit_index.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

int32_t plain_distance(const unitst &from, const unitst &to)
{
    const float fx = float(to.pos.x - from.pos.x), fy = float(to.pos.y - from.pos.y);
    return (int16_t)(std::abs(to.pos.z - from.pos.z) + (int32_t)std::sqrt(fx * fx + fy * fy));
}

class active_unit_index : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<unitst>> units;
    unitst *add(int16_t x, int16_t y, int16_t z)
    {
        units.push_back(std::make_unique<unitst>());
        units.back()->pos = {x, y, z};
        world.units_active.push_back(units.back().get());
        return units.back().get();
    }
    ~active_unit_index() override { world.units_active.clear(); }
};

// Far corners, unset tiles (-30000) whose sums leave the 16-bit range, and a
// count that is no multiple of four, so that every entry is measured both
// four at a time and one by one.
TEST_F(active_unit_index, DistancesAreTheSearchMeasureToTheBit)
{
    const int16_t places[][3] = {{0, 0, 0},          {143, 143, 149},   {-30000, -30000, -30000}, {70, 70, 0},
                                 {71, 70, 0},        {69, 72, 3},       {32767, -32768, 0},       {-30000, 5, 100},
                                 {12, 4000, 7},      {4095, 4097, 1},   {1, 1, 1},                {2, 3, 5},
                                 {-32768, -32768, 32767}, {100, 0, 0}, {0, 100, 0}, {99, 99, 99}, {3, 4, 0}};
    for (const auto &p : places) add(p[0], p[1], p[2]);
    for (const int16_t *from : {places[0], places[2], places[3], places[6]}) {
        unitst seeker;
        seeker.pos = {from[0], from[1], from[2]};
        std::vector<int32_t> d;
        const int32_t least = active_unit_distances(current_active_unit_index(), seeker.pos.x, seeker.pos.y,
                                                    seeker.pos.z, SIZE_MAX, d);
        ASSERT_EQ(d.size(), units.size());
        int32_t plain_least = INT32_MAX;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(d[i], plain_distance(seeker, *units[i])) << "entry " << i;
            plain_least = std::min(plain_least, d[i]);
        }
        EXPECT_EQ(least, plain_least);
    }
}

TEST_F(active_unit_index, TheSearchersOwnPlaceIsLeftOut)
{
    unitst *a = add(5, 5, 0);
    add(9, 5, 0);
    add(5, 5, 2);
    const active_unit_indexst &index = current_active_unit_index();
    const size_t self = active_unit_place(index, *a);
    ASSERT_EQ(self, 0u);
    std::vector<int32_t> d;
    EXPECT_EQ(active_unit_distances(index, 5, 5, 0, self, d), 2);
    EXPECT_EQ(d[0], INT32_MAX);
    EXPECT_EQ(active_unit_place(index, unitst()), SIZE_MAX);
}

// Moves through the writers, joining and leaving, and a list filled anew.
TEST_F(active_unit_index, TheCopyFollowsTheRecordsAndTheList)
{
    unitst *a = add(1, 1, 0), *b = add(2, 2, 0);
    const active_unit_indexst *index = &current_active_unit_index();
    a->pos = {7, 8, 9};
    note_active_unit_moved(*a);
    index = &current_active_unit_index();
    EXPECT_EQ(index->x[0], 7);
    EXPECT_EQ(index->y[0], 8);
    EXPECT_EQ(index->z[0], 9);
    unitst *c = add(3, 3, 3);
    index = &current_active_unit_index();
    ASSERT_EQ(index->units.size(), 3u);
    EXPECT_EQ(index->units[2], c);
    EXPECT_EQ(index->z[2], 3);
    world.units_active = {c, b};
    index = &current_active_unit_index();
    ASSERT_EQ(index->units, world.units_active);
    EXPECT_EQ(index->x[0], 3);
    EXPECT_EQ(index->x[1], 2);
    b->pos.x = 30;
    b->add_to_active_list();  // listed already: its tile is taken again
    EXPECT_EQ(current_active_unit_index().x[1], 30);
}

}  // namespace
