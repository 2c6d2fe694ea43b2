// Burrows on the map: boxes over levels, the map's edge, a burrow begun by
// painting and a painted burrow deleted meanwhile.
#include <gtest/gtest.h>

#include "keepstead/burrow_map.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

struct BurrowMapTest : local_map_test {
    BurrowMapTest()
    {
        make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
    }
    ~BurrowMapTest() override
    {
        game.main_interface.reset(0);
        for (burrowst *b : plotinfo.burrows.list)
            delete b;
        plotinfo.burrows.list.clear();
        plotinfo.burrows.next_id = 0;
    }
    static int32_t tiles_on(const burrowst &burrow, int32_t z)
    {
        int32_t n = 0;
        for (int32_t x = 0; x < world.map_size_x; ++x)
            for (int32_t y = 0; y < world.map_size_y; ++y)
                n += world.get_map_block(int16_t(x), int16_t(y), int16_t(z))
                         ->tile_in_burrow(burrow.id, int16_t(x & 15), int16_t(y & 15));
        return n;
    }
};

TEST_F(BurrowMapTest, ABoxCoversEveryLevelBetweenItsCornersInsideTheMap)
{
    plotinfo.burrows.next_id = 4;
    burrowst *burrow = create_burrow(plotinfo.burrows);
    EXPECT_EQ(burrow->id, 4);
    EXPECT_EQ(plotinfo.burrows.next_id, 5);
    EXPECT_EQ(burrow->symbol, 43);
    paint_burrow_box(*burrow, false, 10, 10, 0, 12, 11, 2);
    for (int32_t z = 0; z < 3; ++z)
        EXPECT_EQ(tiles_on(*burrow, z), 6) << z;
    paint_burrow_box(*burrow, true, 11, 10, 1, 12, 11, 1);
    EXPECT_EQ(tiles_on(*burrow, 1), 2);
    // Beyond the map's edge only the tiles inside count.
    paint_burrow_box(*burrow, false, 30, 30, 0, 34, 31, 0);
    EXPECT_EQ(tiles_on(*burrow, 0), 6 + 4);
}

TEST_F(BurrowMapTest, NewBurrowsKeepIdOrderAndAPaintedOneDeletedIsDropped)
{
    plotinfo.burrows.next_id = 2;
    burrowst *later = create_burrow(plotinfo.burrows);
    plotinfo.burrows.next_id = 0;
    burrowst *first = create_burrow(plotinfo.burrows);
    EXPECT_EQ(plotinfo.burrows.list, (std::vector<burrowst *>{first, later}));

    paint_burrow(later);
    check_burrow_painting();
    EXPECT_EQ(game.main_interface.burrow_painting, later);
    plotinfo.burrows.list.pop_back();
    delete later;
    check_burrow_painting();
    EXPECT_EQ(game.main_interface.burrow_painting, nullptr);
}

} // namespace
