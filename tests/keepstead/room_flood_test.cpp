// Rooms from furniture: closed rooms become zones with their walls, open
// rooms and furniture already in a room are counted, and the flood stamps.
#include <gtest/gtest.h>

#include "core/errorlog.h"
#include "core/support/services_fixtures.h"
#include "keepstead/game.h"
#include "keepstead/room_flood.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

struct RoomFloodTest : local_map_test {
    // The map is four blocks, or 64 tiles, on a side, all floor. The results and counters live in
    // the global interface, so it is reset before and after each test.
    RoomFloodTest()
    {
        make_map(4, 4, 1, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
    }
    ~RoomFloodTest() override { game.main_interface.reset(0); }

    // A ring of wall around the interior (x1..x2, y1..y2).
    static void walls(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        // The loops go one tile past the interior on each side and the test skips the inside: an
        // interior of 11 to 15 gets its wall at 10 and 16.
        for (int32_t x = x1 - 1; x <= x2 + 1; ++x)
            for (int32_t y = y1 - 1; y <= y2 + 1; ++y)
                if (x < x1 || x > x2 || y < y1 || y > y2)
                    map_set_tiletype(world, int16_t(x), int16_t(y), 0, TILETYPE_SOIL_WALL);
    }
    static buildingst *place(int16_t type, int32_t x, int32_t y)
    {
        buildingst *b = building_handlerst_create_building(type);
        // The building covers one tile, so both corners and the centre coincide. It is then
        // entered in the kind lists and its tile is marked as occupied, both of which the helper
        // does itself after creating it.
        b->x1 = b->x2 = b->centerx = x;
        b->y1 = b->y2 = b->centery = y;
        b->z = 0;
        b->add_to_kind_lists(true);
        b->set_tile_occupancy(x, y);
        return b;
    }
    static int32_t set_bytes(const building_civzonest &zone)
    {
        // The extents hold one byte for each tile of the zone's rectangle; the nonzero ones are
        // the tiles that belong to the room.
        int32_t n = 0;
        for (int32_t i = 0; i < zone.room.width * zone.room.height; ++i)
            n += zone.room.extents[i] != 0;
        return n;
    }
};

TEST_F(RoomFloodTest, TwoBedsInOneClosedRoomMakeOneDormitoryWithItsWalls)
{
    walls(11, 11, 15, 15);
    place(BUILDING_TYPE_BED, 12, 12);
    place(BUILDING_TYPE_BED, 14, 14);
    // The box covers the whole map, so both beds are found. They flood the same room and must give
    // one zone, not two. Its type is 79, whereas a lone bed in a later test keeps the bedroom type
    // asked for.
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, 63, 63, 0);
    const game_interfacest &gi = game.main_interface;
    ASSERT_EQ(gi.flood_zones.size(), 1u);
    const building_civzonest &room = *gi.flood_zones[0];
    EXPECT_EQ(room.type, 79);
    EXPECT_EQ(room.x1, 10);
    EXPECT_EQ(room.y1, 10);
    EXPECT_EQ(room.x2, 16);
    EXPECT_EQ(room.y2, 16);
    // The 25 interior tiles plus the 24 of the wall ring fill the whole 7 by 7 rectangle.
    EXPECT_EQ(set_bytes(room), 49);
    EXPECT_EQ(gi.rooms_rejected_in_use, 0);
    EXPECT_EQ(gi.rooms_rejected_not_enclosed, 0);

    // Again: both beds stand in a room now.
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, 63, 63, 0);
    EXPECT_TRUE(gi.flood_zones.empty());
    // The count goes by furniture, not by room: two beds in one room give 2. The zone list is
    // emptied as well, so it holds only what the latest run made.
    EXPECT_EQ(gi.rooms_rejected_in_use, 2);
}

TEST_F(RoomFloodTest, ADoorwayLeavesTheRoomOpenUntilADoorClosesIt)
{
    walls(21, 21, 25, 25);
    // Opens one tile of the east wall, which stands at x = 26 because the interior ends at 25.
    map_set_tiletype(world, 26, 23, 0, TILETYPE_LAYER_FLOOR_1);
    place(BUILDING_TYPE_BED, 23, 23);
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 20, 20, 30, 30, 0);
    const game_interfacest &gi = game.main_interface;
    EXPECT_TRUE(gi.flood_zones.empty());
    EXPECT_EQ(gi.rooms_rejected_not_enclosed, 1);

    place(BUILDING_TYPE_DOOR, 26, 23);
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 20, 20, 30, 30, 0);
    ASSERT_EQ(gi.flood_zones.size(), 1u);
    EXPECT_EQ(gi.flood_zones[0]->type, CIVZONE_TYPE_BEDROOM);
    // The door's own tile belongs to the room, just as the walls do.
    EXPECT_NE(get_map_tile_byte(*gi.flood_zones[0], 26, 23, 0), 0);
    // The rejection from the first run is gone: the counters start afresh with each run.
    EXPECT_EQ(gi.rooms_rejected_not_enclosed, 0);
}

TEST_F(RoomFloodTest, FloorOnTheMapsEdgeLeavesTheRoomOpen)
{
    // Walls on three sides; the fourth side is the map's edge at x = 0.
    for (int32_t y = 2; y <= 8; ++y) map_set_tiletype(world, 6, int16_t(y), 0, TILETYPE_SOIL_WALL);
    // Together with the wall at x = 6 this leaves floor from x = 0 to 5, so the flood can reach
    // the last column of the map without meeting a wall there.
    for (int32_t x = 0; x <= 6; ++x) {
        map_set_tiletype(world, int16_t(x), 2, 0, TILETYPE_SOIL_WALL);
        map_set_tiletype(world, int16_t(x), 8, 0, TILETYPE_SOIL_WALL);
    }
    place(BUILDING_TYPE_BED, 4, 5);
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, 10, 10, 0);
    EXPECT_TRUE(game.main_interface.flood_zones.empty());
    EXPECT_EQ(game.main_interface.rooms_rejected_not_enclosed, 1);

    // The same room walled on the edge too is closed.
    for (int32_t y = 3; y <= 7; ++y) map_set_tiletype(world, 0, int16_t(y), 0, TILETYPE_SOIL_WALL);
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, 10, 10, 0);
    ASSERT_EQ(game.main_interface.flood_zones.size(), 1u);
    // The edge column is now wall and is counted into the zone, so the room starts at x = 0.
    EXPECT_EQ(game.main_interface.flood_zones[0]->x1, 0);
    EXPECT_EQ(game.main_interface.flood_zones[0]->x2, 6);
}

TEST_F(RoomFloodTest, AHallBeyondTwentyStepsIsNotClosed)
{
    // The interior is 45 tiles wide and the table stands in its middle, 22 tiles from the last
    // floor tile on each side. The room is walled all round, yet the flood gives up before it gets
    // that far and counts it as not enclosed.
    walls(5, 5, 49, 49);
    place(BUILDING_TYPE_TABLE, 27, 27);
    make_rooms_from_furniture(CIVZONE_TYPE_DINING_HALL, 27, 27, 27, 27, 0);
    EXPECT_TRUE(game.main_interface.flood_zones.empty());
    EXPECT_EQ(game.main_interface.rooms_rejected_not_enclosed, 1);
}

TEST_F(RoomFloodTest, EachRunRaisesTheStampBaseAndTheLimitResetsIt)
{
    // A bed on open floor makes no room, but it is enough to start a flood, and that is all the
    // stamp base depends on.
    place(BUILDING_TYPE_BED, 30, 30);
    world.tile_stamp_reset_pending = false;
    world.tile_stamp_generation = 7;
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 30, 30, 30, 30, 0);
    // Each run moves the base up by 1,250,000, so stamps left on tiles by an earlier run stay
    // below those of the next.
    EXPECT_EQ(world.tile_stamp_generation, 7 + 1250000);
    map_set_tile_stamp(world, 1, 1, 0, 123);
    // At this height the run starts over at 1 instead of adding. The stamps on the map have to be
    // wiped at the same time, since an old 123 would stand above the new low base.
    world.tile_stamp_generation = 2000000000;
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 30, 30, 30, 30, 0);
    EXPECT_EQ(world.tile_stamp_generation, 1);
    EXPECT_EQ(map_get_tile_stamp(world, 1, 1, 0), 0u);
    // No furniture: no run.
    make_rooms_from_furniture(CIVZONE_TYPE_TOMB, 0, 0, 63, 63, 0);
    EXPECT_EQ(world.tile_stamp_generation, 1);
}

TEST_F(RoomFloodTest, AWaveBeyondTheQueueStopsTheFloodWithOneLogLine)
{
    // The overflow is written to errorlog.txt in the working directory, so the test runs in a
    // folder of its own.
    scratch_working_folder cwd;
    // 10,000 beds four tiles apart on open floor: the first wave reaches
    // 80,000 tiles, the second would reach 160,000, past what a wave holds.
    make_map(25, 25, 1, TILETYPE_LAYER_FLOOR_1);
    // Positions 2, 6 and so on up to 398 give 100 in each direction on a map 400 tiles wide.
    for (int32_t x = 2; x < 400; x += 4)
        for (int32_t y = 2; y < 400; y += 4) place(BUILDING_TYPE_BED, x, y);
    make_rooms_from_furniture(CIVZONE_TYPE_BEDROOM, 0, 0, 399, 399, 0);
    const game_interfacest &gi = game.main_interface;
    EXPECT_TRUE(flood_queue.overflowed);
    EXPECT_TRUE(gi.flood_zones.empty());
    // Only a positive count is asked for, as the flood stops partway through.
    EXPECT_GT(gi.rooms_rejected_not_enclosed, 0);
    const std::string log = read_text_file(cwd.file("errorlog.txt"));
    const std::string line = "Multizone Flood Overflow";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    // Searching again from just past the first hit shows that the line was logged once, not once
    // for each tile or bed that no longer fitted.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

} // namespace
