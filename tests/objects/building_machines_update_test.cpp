// The power buildings' updates: jamming in ice and thawing, rollers pushing
// carts, windmill power levels, and whether a well may stand.
#include <gtest/gtest.h>

#include <memory>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "objects/support/ground_item.h"
#include "units/vehicle.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr uint16_t FLOOR = 43, OPEN = 32;

// Supplies a small floor map with levels 0 and 1 and places finished buildings on it. Tests call
// update_tick and update_power by hand, so each step of a machine can be checked on its own.
struct MachineUpdateTest : local_map_test {
  MachineUpdateTest() { make_map(1, 1, 2, FLOOR); }
  ~MachineUpdateTest() override
  {
    // The test bodies allocate vehicles and only put them in the world's list, so they are deleted
    // here before the list is emptied.
    for (vehiclest *v : world.vehicles) delete v;
    world.vehicles.clear();
    world.machine_handler.clear();
  }
  // Creates a building and puts it at its final stage, but neither links it to a machine nor
  // enters it in the kind lists; tests that need this call link_building or add_to_kind_lists
  // themselves. T must be the class that belongs to the type number, because the cast is not
  // checked.
  template <class T>
  static T &place(int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z = 0)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = x1, b->y1 = y1, b->x2 = x2, b->y2 = y2, b->z = z;
    // Whole-number division: a mill from 8 to 10 has its centre at 9.
    b->centerx = (x1 + x2) / 2, b->centery = (y1 + y2) / 2;
    b->set_stage(b->get_stage_count());
    return *b;
  }
  // A building knows its machine by id only, so the machine is searched for in the world's list.
  // Null means the building is in no listed machine.
  static machinest *machine_of(machine_infost &link)
  {
    for (machinest *m : world.machine_handler.all)
      if (m->id == link.machine_id) return m;
    return nullptr;
  }
};

// Separates the two things that stop a machine: the tick sets the jam mark and stops it at once,
// and update_power then refuses to start it while the mark stands, however much power there is.
TEST_F(MachineUpdateTest, FrozenRollersJamTheirMachineUntilTheThaw)
{
  auto &rollers = place<building_rollersst>(BUILDING_TYPE_ROLLERS, 3, 3, 3, 5);
  link_building(&rollers);
  machinest *m = machine_of(rollers.machine);
  ASSERT_NE(m, nullptr);
  // Set by hand, as nothing in this network produces power. Three tiles of rollers draw 6, so 100
  // is plenty and only the ice can stop them.
  m->produced_power = 100;
  m->update_power();
  ASSERT_TRUE(m->flags & MACHINE_FLAG_RUNS);
  // Ice on just the middle one of the three tiles is enough to jam.
  set_tile(3, 4, 0, TILETYPE_ICE_OVER_OPEN);
  rollers.update_tick();
  EXPECT_TRUE(rollers.machine.machine_tile & 1);
  EXPECT_FALSE(m->flags & MACHINE_FLAG_RUNS);
  m->update_power();
  EXPECT_FALSE(m->flags & MACHINE_FLAG_RUNS) << "jammed";
  set_tile(3, 4, 0, FLOOR);
  rollers.update_tick();
  EXPECT_FALSE(rollers.machine.machine_tile & 1);
  // The thaw only removes the mark; the machine runs again after its next power update.
  m->update_power();
  EXPECT_TRUE(m->flags & MACHINE_FLAG_RUNS) << "powers up after the thaw";
}

// Each tick adds up to 100000 to the cart's speed in the push direction, but never takes it past
// the speed set on the rollers.
TEST_F(MachineUpdateTest, RunningRollersPushCartsUpToTheirSpeedOnly)
{
  auto &rollers = place<building_rollersst>(BUILDING_TYPE_ROLLERS, 6, 6, 6, 6);
  rollers.direction = 3;  // east
  rollers.speed = 150000;
  link_building(&rollers);
  machinest *m = machine_of(rollers.machine);
  m->produced_power = 100;
  m->update_power();
  ground_item(77, 6, 6, 0);  // the cart
  // Marks the tile as holding an item, to agree with the cart just laid there.
  block_at(6, 6, 0)->occupancy[6][6] |= OCC_ITEMS;
  auto *vehicle = new vehiclest();
  // The vehicle record is tied to the cart lying on the ground by its item id.
  vehicle->item_id = 77;
  vehicle->flags = 1;
  world.vehicles.push_back(vehicle);
  rollers.update_tick();
  EXPECT_EQ(vehicle->speed_x, 100000);
  rollers.update_tick();
  // A full second push would give 200000; the limit of 150000 cuts it short.
  EXPECT_EQ(vehicle->speed_x, 150000) << "never past the speed";
  vehicle->speed_x = 400000;
  rollers.update_tick();
  EXPECT_EQ(vehicle->speed_x, 400000) << "a faster cart is not slowed";
}

// Checks both sides of each border: 30 gives level 3, 15 to 29 level 2, 1 to 14 level 1, and 0
// none. Then a mill that loses its wind must take its share out of the machine's power.
TEST_F(MachineUpdateTest, WindStrengthGivesThePowerLevel)
{
  struct level_case {
    int32_t strength;
    int16_t level;
  } cases[] = {{30, 3}, {29, 2}, {15, 2}, {14, 1}, {1, 1}, {0, 0}};
  for (const level_case &c : cases) EXPECT_EQ(windmill_power_level(c.strength), c.level) << c.strength;

  auto &mill = place<building_windmillst>(BUILDING_TYPE_WINDMILL, 8, 8, 10, 10);
  // Set before linking, so the mill joins its machine with wind already in it.
  mill.wind_strength = 2;
  link_building(&mill);
  machinest *m = machine_of(mill.machine);
  ASSERT_NE(m, nullptr);
  const int32_t before = m->produced_power;
  mill.update_tick();  // not outside: no wind
  EXPECT_EQ(mill.wind_strength, 0);
  // The stored strength of 2 was worth 40 units, and the tick takes exactly that away.
  EXPECT_EQ(m->produced_power, before - 40);
  EXPECT_EQ(windmill_wind_at(9, 9, 0).strength, 0);
}

// The check answers 0 where a well may stand and a reason number otherwise. At (4, 4) all
// neighbours are open, giving 17; (3, 4) has floor to the west, giving 0; at (8, 8) the tile
// itself is floor, giving 16.
TEST_F(MachineUpdateTest, AWellNeedsAnOpenShaftBesideSomethingSolid)
{
  for (int16_t x = 3; x <= 5; ++x)
    for (int16_t y = 3; y <= 5; ++y) set_tile(x, y, 0, OPEN);
  auto &hanging = place<building_wellst>(BUILDING_TYPE_WELL, 4, 4, 4, 4);
  auto &leaning = place<building_wellst>(BUILDING_TYPE_WELL, 3, 4, 3, 4);
  EXPECT_EQ(well_support_check(4, 4, 0), 17);
  EXPECT_EQ(well_support_check(3, 4, 0), 0);
  EXPECT_EQ(well_support_check(8, 8, 0), 16);
  // With this flag set, a building that removes itself is only marked, so its flags can still be
  // read afterwards. The marked well is then discarded by hand.
  for (buildingst *well : {static_cast<buildingst *>(&hanging), static_cast<buildingst *>(&leaning)})
    well->flags |= BUILDING_FLAG_IN_UPDATE;
  hanging.update_tick();
  leaning.update_tick();
  EXPECT_TRUE(hanging.flags & BUILDING_FLAG_REMOVED);
  EXPECT_FALSE(leaning.flags & BUILDING_FLAG_REMOVED);
  discard_building(&hanging);
}

// Follows one bucket tick by tick. well_value2 is the level the bucket hangs at, starting on the
// well's own level 1; bit 0x1 means it is being lowered and 0x2 is a mark used up by the next
// tick.
TEST_F(MachineUpdateTest, AWellLowersItsBucketLevelByLevelAndFillsItFromTheWater)
{
  // The shaft at (3, 4, 1) leans on the floor beside it; water lies below.
  set_tile(3, 4, 1, OPEN);
  world.set_liquid_level(3, 4, 0, 7);
  auto &well = place<building_wellst>(BUILDING_TYPE_WELL, 3, 4, 3, 4, 1);
  auto *bucket = new item_bucketst(false);
  bucket->add_to_world_lists(true);
  well.add_contained_item(bucket);
  well.well_value2 = 1;
  well.well_flags = 0x1 | 0x2;
  well.update_tick();
  EXPECT_EQ(well.well_value2, 0) << "lowered one level";
  EXPECT_EQ(well.well_flags, 0x1) << "still lowering; the tick mark is cleared";
  EXPECT_EQ(bucket->get_free_room(), 600) << "no water on the well's own level";
  // The bucket now hangs at level 0, where the water is, so this tick fills it.
  well.update_tick();
  std::vector<itemst *> items;
  std::vector<unitst *> units;
  bucket->collect_contents(items, units);
  std::vector<itemst *> water;
  for (itemst *item : items)
    if (item->get_type() == ITEM_TYPE_LIQUID_MISC) water.push_back(item);
  // An ASSERT, because the next line reads the first entry. The contents are filtered first, so
  // only liquid is counted.
  ASSERT_EQ(water.size(), 1u);
  EXPECT_EQ(water[0]->get_stack_size(), 10) << "what the empty bucket holds, at most ten units";
  EXPECT_EQ(world.get_water_level(3, 4, 0), 6) << "the water sinks one level";
  // These eight ticks and the filling tick make nine, and the bucket is still on its way. The
  // tenth, below, finds no lower level and clears the flag.
  for (int tick = 0; tick < 8; ++tick) well.update_tick();
  EXPECT_TRUE(well.well_flags & 0x1) << "nine ticks of delay after the bucket went down";
  well.update_tick();
  EXPECT_EQ(well.well_flags, 0) << "nothing below the bottom level: the bucket stops";
  EXPECT_EQ(well.well_value2, 0);
  EXPECT_LT(bucket->get_free_room(), 60);
  EXPECT_EQ(world.get_water_level(3, 4, 0), 6) << "a full bucket scoops no more";
  delete &well;
}

TEST_F(MachineUpdateTest, AWellsWaterCheckRestartsWhileItsWaterCannotBeDrawn)
{
  set_tile(3, 4, 1, OPEN);
  auto &well = place<building_wellst>(BUILDING_TYPE_WELL, 3, 4, 3, 4, 1);
  well.well_value2 = 1;
  // Two, so that the first tick shows a plain countdown and the second one reaches the check
  // itself.
  well.well_value4 = 2;
  well.update_tick();
  EXPECT_EQ(well.well_value4, 1);
  well.update_tick();
  EXPECT_EQ(well.well_value4, 1000) << "no bucket: the check waits another thousand ticks";
  delete &well;
}

// Water has to lie under the wheel and also move across its axis. The wheel adds 100 to its
// machine when it starts and takes the same 100 back when it stops.
TEST_F(MachineUpdateTest, AWaterWheelTurnsWhileWaterMovesAcrossItsAxisBelowIt)
{
  for (int16_t x = 4; x <= 6; ++x) set_tile(x, 4, 1, OPEN);
  world.set_liquid_level(5, 4, 0, 7);
  auto &wheel = place<building_water_wheelst>(BUILDING_TYPE_WATER_WHEEL, 4, 4, 6, 4, 1);
  wheel.wheel_value = 0;  // along x
  link_building(&wheel);
  machinest *m = machine_of(wheel.machine);
  ASSERT_NE(m, nullptr);
  // Read after linking, so the later figures are compared with the machine as it is while the
  // wheel stands still.
  const int32_t still = m->produced_power;
  wheel.update_tick();
  EXPECT_FALSE(wheel.producing) << "still water turns nothing";
  // A reference into the map block, so the test can start and stop the current between ticks.
  uint16_t &current = block_at(5, 4, 0)->liquid_current[5][4];
  current = (3 << 3) | 1;  // flowing west
  wheel.update_tick();
  EXPECT_TRUE(wheel.producing) << "water flowing east or west under a wheel lying along x";
  EXPECT_EQ(m->produced_power, still + 100);
  current = 0;
  wheel.update_tick();
  EXPECT_FALSE(wheel.producing);
  EXPECT_EQ(m->produced_power, still);
}

// A pump facing south (direction 0) at (5, 5, 1) draws from (5, 4, 0) and
// pours onto (5, 6, 1).
TEST_F(MachineUpdateTest, AScrewPumpLiftsLiquidForFiftyTicksAfterItsMachineRan)
{
  // The tile above the source is opened so the pump on level 1 can reach the water on level 0.
  set_tile(5, 4, 1, OPEN);
  auto &pump = place<building_screw_pumpst>(BUILDING_TYPE_SCREW_PUMP, 5, 5, 5, 5, 1);
  pump.direction = 0;
  world.set_liquid_level(5, 4, 0, 1);
  // Ticks left to run. It falls by one per tick even when nothing is pumped, so 3 lasts for
  // exactly the three pumping ticks below.
  pump.pump_value = 3;
  pump.update_tick();
  EXPECT_EQ(world.get_water_level(5, 6, 1), 0) << "a source of 1 pumps nothing";
  EXPECT_EQ(pump.pump_value, 2);
  world.set_liquid_level(5, 4, 0, 5);
  pump.update_tick();
  EXPECT_EQ(world.get_water_level(5, 6, 1), 5);
  EXPECT_EQ(world.get_water_level(5, 4, 0), 0);
  // The outlet already holds 5 and takes at most 7, so only 2 of these 6 move and 4 remain.
  world.set_liquid_level(5, 4, 0, 6);
  pump.update_tick();
  EXPECT_EQ(world.get_water_level(5, 6, 1), 7) << "the outlet fills to seven";
  EXPECT_EQ(world.get_water_level(5, 4, 0), 4) << "what does not fit stays behind";
  EXPECT_EQ(pump.pump_value, 0);
  pump.update_tick();
  EXPECT_EQ(world.get_water_level(5, 4, 0), 4) << "the pump has stopped";
  link_building(&pump);
  machinest *m = machine_of(pump.machine);
  ASSERT_NE(m, nullptr);
  m->produced_power = 100;
  m->update_power();
  pump.update_tick();
  // The running machine sets the count to 50 and the same tick uses one.
  EXPECT_EQ(pump.pump_value, 49) << "a running machine keeps it going";
  pump.pump_flag = 1;  // worked by hand
  m->produced_power = 0;
  m->update_power();
  // Without machine power, a pump set to be worked by hand asks for a worker by adding a job.
  pump.update_tick();
  ASSERT_EQ(pump.jobs.size(), 1u);
  EXPECT_EQ(pump.jobs[0]->job_type, 194);
  world.job_handler.clear();
  // The pump's own list still points to the job after the handler was cleared, so it is emptied
  // too.
  pump.jobs.clear();
}

}  // namespace

// The machine sweep: a network stays while any one member stands wholly on
// floor tiles; otherwise the network and every member leave play.
TEST_F(MachineUpdateTest, TheMachineSweepTakesOnlyNetworksWithNoFoundedMember)
{
  // One row per case: which of the two members stands on floor throughout, and whether the network
  // should survive the sweep.
  struct caset {
    const char *name;
    bool first_founded, last_founded;
    bool stays;
  };
  const caset cases[] = {
      {"both members founded", true, true, true},
      {"only the first member founded", true, false, true},
      {"only the last member founded", false, true, true},
      {"no member founded", false, false, false},
  };
  for (const caset &c : cases) {
    SCOPED_TRACE(c.name);
    // A 3-tile axle and a gear beside it; one open tile under a member is
    // enough to leave it hanging.
    auto &axle = place<building_axle_horizontalst>(BUILDING_TYPE_AXLE_HORIZONTAL, 2, 2, 4, 2);
    axle.add_to_kind_lists(true);
    link_building(&axle);
    // The gear at x 5 touches the axle's end at x 4, so linking it joins the axle's machine and
    // does not start a second one. The two ASSERTs below make sure of this before the sweep runs.
    auto &gear = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 5, 2, 5, 2);
    gear.add_to_kind_lists(true);
    link_building(&gear);
    ASSERT_EQ(world.machine_handler.all.size(), 1u);
    ASSERT_EQ(world.machine_handler.all[0]->components.size(), 2u);
    // Kept as numbers because the sweep may take the buildings away, after which the references
    // must not be used.
    const int32_t axle_id = axle.id, gear_id = gear.id;
    // Only the middle tile of the axle changes; its ends stay on floor, so this also shows that
    // partly supported counts as hanging.
    set_tile(3, 2, 0, c.first_founded ? FLOOR : OPEN);
    set_tile(5, 2, 0, c.last_founded ? FLOOR : OPEN);

    remove_unsupported_machines();
    EXPECT_EQ(world.machine_handler.all.size(), c.stays ? 1u : 0u);
    EXPECT_EQ(find_building(axle_id) != nullptr, c.stays);
    EXPECT_EQ(find_building(gear_id) != nullptr, c.stays);
    // The cases share one map and one world. Surviving machines and buildings are cleared and both
    // tiles laid again, or the next case would start with old members.
    world.machine_handler.clear();
    world.building_handler.clear();
    set_tile(3, 2, 0, FLOOR);
    set_tile(5, 2, 0, FLOOR);
  }
}

TEST_F(MachineUpdateTest, TheSweepTakesEmptyNetworksAndMembersOffTheMap)
{
  // A network left without members has nothing to stand on and goes; one
  // on the floor stays untouched, and a member above the map's levels hangs.
  new machinest(false);
  auto &gear = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 8, 8, 8, 8);
  gear.add_to_kind_lists(true);
  link_building(&gear);
  // The map has levels 0 and 1 only, so level 2 lies above it.
  auto &edge = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 12, 12, 12, 12, 2);
  edge.add_to_kind_lists(true);
  link_building(&edge);
  // Three networks: the empty one, which entered the list merely by being constructed, and one for
  // each gear, as the two stand too far apart to join.
  ASSERT_EQ(world.machine_handler.all.size(), 3u);
  const int32_t kept = gear.machine.machine_id, edge_id = edge.id;
  remove_unsupported_machines();
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  EXPECT_EQ(world.machine_handler.all[0]->id, kept);
  EXPECT_EQ(find_building(edge_id), nullptr);
  EXPECT_EQ(find_building(gear.id), &gear);
}
