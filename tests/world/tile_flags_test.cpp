// Tile flag setters with their job scans, the world-level tile operations,
// the resting temperature of a material and the discovery of resources.
#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "support/local_map.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "ui/markup_text_box.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/world.h"
#include "world/tile_operations.h"
#include "world/environment.h"
#include "worldgen/world_gen_state.h"

namespace {

// Exercises tile operations on a map of 2 by 2 blocks and 3 levels, where x and y run from 0 to 31
// and values such as 32, 40 or 50 lie outside. Tests write through the world-level functions and
// read back the block, unit, squad or record behind them. Globals such as gamemode, cur_weather
// and d_init outlive a test, so whoever changes one puts it back before ending.
struct tile_flags_test : local_map_test {
  tile_flags_test() { make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1); }

  // The flag belongs to the block of 16 by 16 tiles, so (3,3,1) and (5,5,1) share one answer. The
  // tile must be on the map, since the block is dereferenced at once.
  static bool scan_asked(int16_t x, int16_t y, int16_t z) { return block_at(x, y, z)->flags & BLOCK_JOB_SCAN; }
  static void clear_scan(int16_t x, int16_t y, int16_t z) { block_at(x, y, z)->flags &= ~BLOCK_JOB_SCAN; }
};

}  // namespace

// The cases run on one tile without clearing it, so its bits pile up. The scan must follow from
// the bits of the call itself: 0x180 asks for none although 128 and 256 each did alone and 0x40 is
// still on the tile.
TEST_F(tile_flags_test, DesignationsAskForAJobScan)
{
  struct casest {
    uint32_t bits;
    bool scan;
  };
  for (const casest &c : {casest{0x40, true}, casest{128, true}, casest{256, true}, casest{0x180, false},
                          casest{0x200, false}}) {
    SCOPED_TRACE(c.bits);
    clear_scan(3, 3, 1);
    // Starting from 9 shows the difference between a counter put back to 0 by a new scan request
    // and one left alone.
    block_at(3, 3, 1)->job_scan_counter = 9;
    set_designation_flags(world, 3, 3, 1, c.bits);
    EXPECT_EQ(scan_asked(3, 3, 1), c.scan);
    EXPECT_EQ(block_at(3, 3, 1)->job_scan_counter, c.scan ? 0 : 9);
  }
  EXPECT_EQ(get_dig_designation(world, 3, 3, 1), 0x40u);
  // Replacing drops the old value first; merely adding 0x10 to 0x40 would read back as 0x50.
  replace_dig_designation(world, 3, 3, 1, 0x10);
  EXPECT_EQ(get_dig_designation(world, 3, 3, 1), 0x10u);
  gamemode = GAMEMODE_ADVENTURE;
  clear_scan(3, 3, 1);
  set_designation_flags(world, 3, 3, 1, 0x40);
  EXPECT_FALSE(scan_asked(3, 3, 1));
  gamemode = GAMEMODE_KEEPSTEAD;

  // This tile shares its block with (3,3,1), whose flag was cleared and not raised again in
  // adventure mode, so the flag seen next can only come from this call.
  set_occupancy_flags(world, 5, 5, 1, 0x40000);
  EXPECT_TRUE(scan_asked(5, 5, 1));
  set_occupancy_flags(world, 40, 5, 1, 0x40000);  // outside: nothing
  replace_designation_bits_24_25(world, 5, 5, 1, 0x1000000);
  EXPECT_EQ(get_designation_bits_24_25(world, 5, 5, 1), 0x1000000u);
  EXPECT_EQ(get_designation_bits_24_25(world, 50, 5, 1), 0u);
}

// The last argument is the state: 0 solid, 1 liquid, 2 gas. The default of 10050 stands while that
// state can exist at it; otherwise the answer moves to the limit the material sets.
TEST_F(tile_flags_test, RestingTemperatures)
{
  materialst *m = add_builtin(12, 10100, TEMPERATURE_NONE);
  EXPECT_EQ(material_resting_temperature(world, 12, -1, 0), 10050);
  EXPECT_EQ(material_resting_temperature(world, 12, -1, 1), 10100);
  // Water-like: liquid between its melting and boiling points.
  m->temp_melting_point = 10000;
  // With melting at 10000 and boiling at 10180 a liquid keeps 10050, a gas is raised to 10180 and
  // a solid falls to 9999, one below melting.
  m->temp_boiling_point = 10180;
  EXPECT_EQ(material_resting_temperature(world, 12, -1, 1), 10050) << "10,050 lies between";
  EXPECT_EQ(material_resting_temperature(world, 12, -1, 2), 10180) << "a gas rests at its boiling point";
  EXPECT_EQ(material_resting_temperature(world, 12, -1, 0), 9999);
  m->temp_fixed = 12345;
  EXPECT_EQ(material_resting_temperature(world, 12, -1, 0), 12345);
  EXPECT_EQ(material_resting_temperature(world, 13, -1, 0), 10050) << "no material";
}

TEST_F(tile_flags_test, WorldTileOperations)
{
  EXPECT_FALSE(tile_is_open_downward(world, 32, 3, 1, false, false, false, false, 0));
  set_tile(3, 3, 2, TILETYPE_OPEN_SPACE);
  EXPECT_TRUE(tile_is_open_downward(world, 3, 3, 2, false, false, false, false, 0));
  EXPECT_TRUE(can_pass_between_levels(world, 3, 3, 1, 3, 3, 2));
  EXPECT_TRUE(can_pass_between_levels(world, 4, 3, 1, 3, 3, 2)) << "the upper tile of either column";
  // Both upper tiles of the column are now open, so the refusal from level 0 to level 2 comes from
  // the distance and not from a closed floor.
  set_tile(3, 3, 1, TILETYPE_OPEN_SPACE);
  EXPECT_FALSE(can_pass_between_levels(world, 3, 3, 0, 3, 3, 2)) << "two levels apart";
  EXPECT_FALSE(can_pass_between_levels(world, 5, 5, 1, 5, 5, 2));

  // A tile belongs to one vein at a time.
  set_mineral_vein(world, 6, 6, 1, 4, 0);
  set_mineral_vein(world, 7, 6, 1, 4, 0);
  // Placing the wall also moves the tile from vein 4 to vein 9, while its neighbour at x 7 stays
  // in vein 4.
  place_vein_wall(world, 6, 6, 1, 9, 0);
  EXPECT_EQ(world.get_tiletype(6, 6, 1), 436);
  EXPECT_EQ(block_at(6, 6, 1)->find_mineral_at(6, 6)->inorganic, 9);
  EXPECT_EQ(block_at(7, 6, 1)->find_mineral_at(7, 6)->inorganic, 4);
  set_mineral_vein(world, 40, 6, 1, 4, 0);

  // Regrowth adds 25 up to a limit of 100: 90 would reach 115 and stops at 100, and 1 becomes 26.
  // A tile with no grass gains none.
  set_grass_amount(world, 8, 8, 1, 0, 90);
  set_grass_amount(world, 9, 8, 1, 0, 1);
  regrow_grass(world, 8, 8, 1);
  regrow_grass(world, 9, 8, 1);
  regrow_grass(world, 10, 8, 1);
  auto *grass = block_at(8, 8, 1)->find_grass_at(8, 8);
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->amount[8][8], 100);
  EXPECT_EQ(grass->amount[9][8], 26);
  EXPECT_EQ(grass->amount[10][8], 0);

  // Without a material the whole 40 is handed back. Both an off-map tile and an accepted amount
  // give 0, so 0 alone does not prove that anything was laid down.
  EXPECT_EQ(add_spatter_capped(world, 3, 3, 1, -1, -1, 0, 40, false), 40);
  EXPECT_EQ(add_spatter_capped(world, 40, 3, 1, 12, -1, 0, 40, false), 0);
  EXPECT_EQ(add_spatter_capped(world, 3, 3, 1, 12, -1, 0, 40, false), 0);
  add_contaminant(world, 12, -1, 2, 3, 4, 1, 500);
  EXPECT_EQ(world.flows.size(), 1u);
  EXPECT_EQ(world.flows[0]->density, 100);
}

TEST_F(tile_flags_test, WeatherAndRegionTemperatures)
{
  cur_weather[1][1] = 7;
  EXPECT_EQ(get_tile_weather(world, 3, 3, 1), 7) << "the origin square reads entry 6";
  cur_weather[1][1] = 0;

  d_init.play_flags.resize(24);
  d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
  int16_t region[25] = {};
  region[6] = 40;
  // Entry 6 is column 1, row 1 of a 5 by 5 grid (1 * 5 + 1). The extreme value in entry 0 would
  // show up at once if the origin square read that entry.
  region[0] = -20000;
  apply_region_temperatures(world, region);
  EXPECT_EQ(block_at(3, 3, 1)->temperature[3][3], 10030);
  EXPECT_TRUE(block_at(3, 3, 1)->flags & BLOCK_FIRST_THAW);
  designation(4, 4, 1) |= DESIG_SUBTERRANEAN;
  block_at(4, 4, 1)->temperature[4][4] = 10001;
  apply_region_temperatures(world, region);
  EXPECT_EQ(block_at(4, 4, 1)->temperature[4][4], 10001) << "underground tiles keep theirs";
  d_init.play_flags.clear_flag(D_INIT_PLAY_TEMPERATURE);
}

TEST_F(tile_flags_test, DiscoveringAPlantMarksLikesOfItsMaterial)
{
  auto *plant = new plant_rawst();
  plant->material_types[PLANT_MAT_BASIC] = 419;
  plant->material_indexes[PLANT_MAT_BASIC] = 0;
  world.raws.plants.plants.push_back(plant);
  plotinfo.known_materials.plants_discovered.assign(1, 0);
  unitst u;
  unit_soulst soul(true);
  u.current_soul = &soul;
  auto *like = new unit_preference();
  // The like matches on the pair of material type and index, 419 and 0, which is what the plant's
  // basic material holds.
  like->ids[2] = 419;
  like->ids[3] = 0;
  soul.preferences.push_back(like);
  world.units_active.push_back(&u);
  resource_discoveryst record;
  record.kind = 7;
  record.index = 0;
  discover_resource(world, record);
  EXPECT_TRUE(like->flags & UNIT_PREFERENCE_NOTICED);
  EXPECT_EQ(plotinfo.known_materials.plants_discovered[0], 1);
  EXPECT_EQ(record.flags & 1, 1);
  // The unit and its soul are locals, so the world must drop its pointer before they go out of
  // scope.
  world.units_active.clear();
  u.current_soul = nullptr;
  plotinfo.known_materials.plants_discovered.clear();
}

TEST_F(tile_flags_test, ShiftingSquadsMovesEveryPlaceTheirOrdersHold)
{
  auto *squad = new squadst();
  auto *block = new squad_schedule_blockst();
  auto *line = new squad_schedule_orderst();
  auto *station = new squad_order_movest();
  station->pos = {10, 20, 3};
  line->order = station;
  (*block)[4].orders.push_back(line);
  (*block)[5].orders.push_back(new squad_schedule_orderst());  // a line without an order
  squad->schedules.push_back(block);
  auto *position = new squad_positionst();
  auto *raid = new squad_order_raid_sitest();
  // Only -30000 marks a missing place. An x of 0 is a real one and moves to -2, even though that
  // is negative.
  raid->exit = {0, 5, 1};
  position->orders.push_back(raid);
  // The walk over schedules, positions and the squad's own orders has to step over empty entries,
  // here a null order.
  position->orders.push_back(nullptr);
  squad->positions.push_back(position);
  auto *nowhere = new squad_order_movest();  // a station at a point, no tile
  squad->orders.push_back(nowhere);
  world.squads.push_back(squad);

  shift_squads(world, -2, 3, 1);
  EXPECT_EQ(station->pos.x, 8);
  EXPECT_EQ(station->pos.y, 23);
  EXPECT_EQ(station->pos.z, 4);
  EXPECT_EQ(raid->exit.x, -2);
  EXPECT_EQ(raid->exit.y, 8);
  EXPECT_EQ(raid->exit.z, 2);
  EXPECT_EQ(nowhere->pos.x, -30000) << "no place stays no place";
  EXPECT_EQ(nowhere->pos.z, -30000);
  clear_owned_pointer_list(world.squads);
}

TEST_F(tile_flags_test, UnitStateTest)
{
  struct casest {
    bool equipment, bit70, second11, first11, expected;
  };
  // The expected answer is true when bit 70 or the first bit 11 is set, unless the second bit 11
  // or the equipment flag is set too; either of those two wins.
  for (const casest &c : {casest{false, false, false, true, true}, casest{false, false, false, false, false},
                          casest{false, false, true, true, false}, casest{false, true, false, false, true},
                          casest{false, true, true, true, false}, casest{true, true, false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.equipment << c.bit70 << c.second11 << c.first11);
    unitst u;
    u.flags.resize(80);
    if (c.equipment) u.flags3 |= UNIT_FLAGS3_EQUIPMENT;
    if (c.bit70) u.flags.set_flag(70);
    if (c.second11) u.flags2 |= 1u << 11;
    if (c.first11) u.flags1 |= 1u << 11;
    EXPECT_EQ(unit_state_test(u), c.expected);
  }
}

TEST_F(tile_flags_test, GenerationStateAndScratchRecordsStartOverEmpty)
{
  world_gen_statest &state = world.worldgen;
  state.history_counter = 7;
  state.heir_relocations.assign(50, 3);
  state.mythical_sites_left = 4;
  // The set bit lies above the low 32, so a reset that wrote only half of the value would be
  // noticed.
  state.history_value = 1ll << 40;
  state.history_step_count = 12;
  state.chronicle->parse("The founding of a city.");
  state.chronicle_time = 99;
  state.chronicle_event_id = 41;
  clear_worldgen_state(world);
  EXPECT_EQ(state.history_counter, 0);
  EXPECT_TRUE(state.heir_relocations.empty());
  EXPECT_EQ(state.mythical_sites_left, 0);
  EXPECT_GE(state.heir_relocations.capacity(), 50u) << "storage kept for the next run";
  EXPECT_EQ(state.history_value, 0);
  EXPECT_EQ(state.history_step_count, 0);
  EXPECT_TRUE(state.chronicle->words.empty());
  EXPECT_EQ(state.chronicle_time, 0u);
  // The event id goes back to -1, unlike the counters, which go back to 0.
  EXPECT_EQ(state.chronicle_event_id, -1);

  population_scratchst scratch;
  scratch.total = 5;
  scratch.lists[6].push_back(1);
  init_population_scratch(scratch);
  EXPECT_EQ(scratch.total, 0);
  EXPECT_TRUE(scratch.lists[6].empty());
}
