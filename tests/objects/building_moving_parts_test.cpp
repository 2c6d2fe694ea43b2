// Doors, hatches, gates, bars, bridges, supports, gears and roads: their
// timers and trigger signals, what opening and closing writes on the map, and
// the mechanism sounds the adventurer hears.
#include <gtest/gtest.h>

#include <string>

#include "core/game_mode.h"
#include "keepstead/report.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

constexpr uint16_t FLOOR = 43;

// Supplies a wide floor map of one level and helpers that run single updates and count them. It
// also resets the globals these tests change, such as the game mode and the adventurer.
struct MovingPartsTest : local_map_test {
  // Three blocks of 16 tiles each way, 48 in all: the farthest door in the hearing test stands at
  // x 37.
  MovingPartsTest() { make_map(3, 3, 1, FLOOR); }
  ~MovingPartsTest() override
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    // The adventurer and the active units are locals of the tests, so the world must not keep
    // pointing at them.
    world.adventurer = nullptr;
    world.units_active.clear();
    world.job_handler.clear();
    world.machine_handler.clear();
  }
  // Puts a finished building on a single tile; the bridge test widens its bridge afterwards.
  template <class T>
  static T &place(int16_t type, int32_t x, int32_t y)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    b->set_stage(b->get_stage_count());
    return *b;
  }
  // Tests compare the low three bits, which tell what the building does to its tile: 2 for an open
  // gate, 6 for a closed gate or door, 5 for a closed hatch.
  static uint32_t occupancy(int16_t x, int16_t y) { return world.get_occupancy(x, y, 0); }
  // One update as the building tick runs it: a building that removes itself
  // is only marked, and answered so that the test can check and discard it.
  static bool removed_by_update(buildingst &b)
  {
    b.flags |= BUILDING_FLAG_IN_UPDATE;
    b.update_tick();
    b.flags &= ~BUILDING_FLAG_IN_UPDATE;
    // Read before the building is discarded. When this answers true the caller's reference is no
    // longer valid.
    const bool removed = (b.flags & BUILDING_FLAG_REMOVED) != 0;
    if (removed) discard_building(&b);
    return removed;
  }
  // Adds bits and keeps those already there. The & 15 turns a map position into a place within its
  // block: x 20 is column 4 of the second block.
  static void set_occupancy(int16_t x, int16_t y, uint32_t bits) { block_at(x, y, 0)->occupancy[x & 15][y & 15] |= bits; }
  static void clear_occupancy(int16_t x, int16_t y, uint32_t bits)
  {
    block_at(x, y, 0)->occupancy[x & 15][y & 15] &= ~bits;
  }
  // Answers the number of the update after which the condition first holds, counted from 1, or -1
  // if the limit passes. The condition is not tried before the first update, so one that already
  // held still gives 1.
  template <class T>
  static int32_t updates_until(T &b, bool (*done)(const T &), int32_t limit = 1000)
  {
    for (int32_t n = 1; n <= limit; ++n) {
      b.update_tick();
      if (done(b)) return n;
    }
    return -1;
  }
};

// A gate that has merely been asked to close still counts as open; only the closed flag decides.
bool gate_open(const building_gatest &g) { return !(g.gate_flags & GATE_FLAG_CLOSED); }
bool gate_closed(const building_gatest &g) { return (g.gate_flags & GATE_FLAG_CLOSED) != 0; }
bool door_closed(const building_doorst &d) { return (d.door_flags & DOOR_FLAG_CLOSED) != 0; }

TEST_F(MovingPartsTest, AFloodgateOpensOnThe101stUpdateOrThe6thInAdventureMode)
{
  // Held as the base type on purpose: updates_until deduces its type from this variable, and it
  // has to match the parameter of gate_open and gate_closed.
  building_gatest &gate = place<building_floodgatest>(BUILDING_TYPE_FLOODGATE, 4, 4);
  gate.receive_trigger_signal(0);
  gate.receive_trigger_signal(1);  // still closed: ignored
  // A hundred updates of waiting, then the gate moves on the next. In adventure mode the wait is
  // five, hence 6 below.
  EXPECT_EQ(updates_until(gate, gate_open), 101);
  EXPECT_EQ(occupancy(4, 4) & 7, 2u);
  for (int i = 0; i < 300; ++i) gate.update_tick();
  EXPECT_TRUE(gate_open(gate)) << "it stays open";
  gate.receive_trigger_signal(1);
  EXPECT_EQ(updates_until(gate, gate_closed), 101);
  EXPECT_EQ(occupancy(4, 4) & 7, 6u);
  gamemode = GAMEMODE_ADVENTURE;
  gate.receive_trigger_signal(0);
  EXPECT_EQ(updates_until(gate, gate_open), 6);
}

TEST_F(MovingPartsTest, AFloodgateKeepsItsCloseRequestWhileAnItemLiesThere)
{
  building_gatest &gate = place<building_floodgatest>(BUILDING_TYPE_FLOODGATE, 4, 4);
  // A plain assignment, which also clears the closed flag: the gate is open and asked to close.
  gate.gate_flags = GATE_FLAG_CLOSE_REQUESTED;
  set_occupancy(4, 4, OCC_ITEMS);
  for (int i = 0; i < 5; ++i) gate.update_tick();
  EXPECT_TRUE(gate_open(gate));
  EXPECT_TRUE(gate.gate_flags & GATE_FLAG_CLOSE_REQUESTED);
  clear_occupancy(4, 4, OCC_ITEMS);
  gate.update_tick();
  EXPECT_TRUE(gate_closed(gate));
  // The request stayed through all the blocked updates and is used up only when the gate really
  // closes.
  EXPECT_FALSE(gate.gate_flags & GATE_FLAG_CLOSE_REQUESTED);
}

// Two ways to close. A plain door shuts by itself ten updates after the last creature has left;
// one worked by a lever shuts on its signal, unless somebody stands in the doorway.
TEST_F(MovingPartsTest, DoorsCloseByTheirTimerOrALeverButNotOntoACreature)
{
  auto &door = place<building_doorst>(BUILDING_TYPE_DOOR, 6, 6);
  // Walked through: open while someone stands there, then ten updates.
  set_occupancy(6, 6, OCC_UNIT);
  door.update_tick();
  EXPECT_FALSE(door_closed(door));
  door.update_tick();
  clear_occupancy(6, 6, OCC_UNIT);
  // The two updates with a creature present do not count; the ten start when the tile is empty.
  EXPECT_EQ(updates_until(door, door_closed), 10);

  // Worked by a lever: signal 1 closes and locks it on the next update...
  auto &gated = place<building_doorst>(BUILDING_TYPE_DOOR, 8, 8);
  gated.door_flags = DOOR_FLAG_MECHANISM | DOOR_FLAG_CLOSED;
  gated.receive_trigger_signal(0);
  // No update was needed: signal 0 opens a door at once, while signal 1 waits for the next one.
  EXPECT_FALSE(door_closed(gated));
  gated.receive_trigger_signal(1);
  gated.update_tick();
  EXPECT_TRUE(door_closed(gated));
  EXPECT_TRUE(gated.door_flags & DOOR_FLAG_FORBIDDEN);
  EXPECT_EQ(occupancy(8, 8) & 7, 6u);
  // ...but a creature in the doorway opens it again and it stays open.
  gated.receive_trigger_signal(0);
  gated.receive_trigger_signal(1);
  set_occupancy(8, 8, OCC_UNIT);
  gated.update_tick();
  clear_occupancy(8, 8, OCC_UNIT);
  // Twice the ten updates after which a plain door would close, and with the doorway empty again:
  // the signal is spent and no timer takes over.
  for (int i = 0; i < 20; ++i) gated.update_tick();
  EXPECT_FALSE(door_closed(gated));
}

// Unlike a door, a hatch worked by a lever is not held open by a creature on its tile.
TEST_F(MovingPartsTest, AHatchClosedByALeverClosesOnACreature)
{
  auto &hatch = place<building_hatchst>(BUILDING_TYPE_HATCH, 5, 5);
  hatch.door_flags = DOOR_FLAG_MECHANISM;
  hatch.door_value = 1;
  set_occupancy(5, 5, OCC_UNIT);
  hatch.receive_trigger_signal(1);
  hatch.update_tick();
  EXPECT_TRUE(hatch.door_flags & DOOR_FLAG_CLOSED);
  EXPECT_EQ(occupancy(5, 5) & 7, 5u);
}

TEST_F(MovingPartsTest, FloorPartsWithOpenSpaceAroundAreRemovedButNotAtTheMapEdge)
{
  auto &grate = place<building_gatest>(BUILDING_TYPE_GRATE_FLOOR, 10, 10);
  auto &edge = place<building_gatest>(BUILDING_TYPE_GRATE_FLOOR, 0, 10);
  // Four neighbours of the grate at (10, 10) and the three that the one at (0, 10) has on the map.
  // Its fourth would be x -1, off the map, and that is enough to keep it.
  for (auto [x, y] : {std::pair{10, 9}, {10, 11}, {9, 10}, {11, 10}, {1, 10}, {0, 9}, {0, 11}})
    set_tile(int16_t(x), int16_t(y), 0, 32);
  EXPECT_TRUE(removed_by_update(grate));
  EXPECT_FALSE(removed_by_update(edge));
}

TEST_F(MovingPartsTest, SupportsGoOnAnySignalAndGearsToggleTheirMachine)
{
  auto &support = place<building_supportst>(BUILDING_TYPE_SUPPORT, 3, 3);
  support.receive_trigger_signal(0);
  // The signal itself removes nothing; the support goes with its next update.
  EXPECT_TRUE(removed_by_update(support));

  auto &gear = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 12, 12);
  link_building(&gear);
  ASSERT_NE(gear.machine.machine_id, -1);
  // The same signal is sent twice: the first takes the gear out of its machine and sets bit 0 of
  // gear_value, the second puts it back. The signal's number does not choose the direction.
  gear.receive_trigger_signal(1);
  EXPECT_EQ(gear.machine.machine_id, -1);
  EXPECT_TRUE(gear.gear_value & 1);
  gear.receive_trigger_signal(1);
  EXPECT_NE(gear.machine.machine_id, -1) << "engaged again, in a machine";
  EXPECT_FALSE(gear.gear_value & 1);
}

TEST_F(MovingPartsTest, APavedRoadWaitsForItsFirstStage)
{
  auto &road = place<building_road_pavedst>(BUILDING_TYPE_ROAD_PAVED, 2, 2);
  // Undoes the finished stage that place gave it, so the countdown must stand still at 500.
  road.construction_stage = 0;
  road.update_tick();
  EXPECT_EQ(road.road_value, 500);
  road.construction_stage = 1;
  road.update_tick();
  EXPECT_EQ(road.road_value, 499);
  // One update before the end: the count runs out and starts again at 500 within the same update.
  road.road_value = 1;
  road.update_tick();
  EXPECT_EQ(road.road_value, 500);
}

// Raising and lowering treat a large creature differently. Raising is given up and the request
// dropped; lowering onto one marks the bridge to be removed by its next update.
TEST_F(MovingPartsTest, ABridgeStaysDownUnderALargeCreature)
{
  auto &bridge = place<building_bridgest>(BUILDING_TYPE_BRIDGE, 20, 20);
  bridge.x2 = 22;
  bridge.direction = 0;
  unitst beast;
  beast.pos.x = 21;
  beast.pos.y = 20;
  beast.pos.z = 0;
  // Exactly at the limit: 125000 holds the bridge down and 124999 no longer does.
  beast.size = 125000;
  world.units_active.push_back(&beast);
  bridge.receive_trigger_signal(0);
  // Called directly, so the test need not wait for the signal's delay.
  bridge.raise();
  EXPECT_FALSE(bridge.bridge_flags & BRIDGE_FLAG_RAISED);
  EXPECT_FALSE(bridge.bridge_flags & BRIDGE_FLAG_RAISE_REQUESTED);
  beast.size = 124999;
  bridge.raise();
  EXPECT_TRUE(bridge.bridge_flags & BRIDGE_FLAG_RAISED);
  // With direction 0 the bridge stands up at its x1 end: tile 20 is blocked like a closed gate and
  // tile 22 is left open.
  EXPECT_EQ(occupancy(20, 20) & 7, 6u) << "the standing edge";
  EXPECT_EQ(occupancy(22, 20) & 7, 2u);
  beast.size = 200000;
  bridge.lower();
  EXPECT_TRUE(bridge.bridge_flags & BRIDGE_FLAG_REMOVE);
  world.units_active.clear();
  EXPECT_TRUE(removed_by_update(bridge));
}

// The lever has no finished link yet, only a job that names the door by its id. That has to be
// enough for the door to count as linked.
TEST_F(MovingPartsTest, APendingLinkingJobCountsAsALink)
{
  auto &lever = place<building_trapst>(BUILDING_TYPE_TRAP, 1, 1);
  auto &door = place<building_doorst>(BUILDING_TYPE_DOOR, 2, 1);
  EXPECT_FALSE(door.is_linked_to_trigger(lever));
  jobst *job = new_job();
  job->job_type = 146;
  job->add_general_ref(GENERAL_REF_BUILDING_TRIGGERTARGET, door.id);
  lever.jobs.push_back(job);
  EXPECT_TRUE(door.is_linked_to_trigger(lever));
  lever.jobs.clear();
}

TEST_F(MovingPartsTest, TheAdventurerHearsMechanismsByDistance)
{
  gamemode = GAMEMODE_ADVENTURE;
  unitst adventurer;
  adventurer.pos.x = 10;
  adventurer.pos.y = 10;
  adventurer.pos.z = 0;
  world.adventurer = &adventurer;
  world.units_active.push_back(&adventurer);
  // Offsets from the adventurer at (10, 10), on both sides of 10 and 20 where the wording changes.
  // At (7, 7) neither offset reaches 10, yet together they count as that far. At 27 nothing is
  // heard.
  struct heard_case {
    int16_t dx, dy;
    const char *text;  // null: nothing announced
  } cases[] = {
      {9, 0, "You hear nearby grinding."}, {10, 0, "You hear grinding."}, {19, 0, "You hear grinding."},
      {20, 0, "You hear distant grinding."}, {7, 7, "You hear grinding."}, {27, 0, nullptr},
  };
  for (const heard_case &c : cases) {
    SCOPED_TRACE(c.dx);
    auto &door = place<building_doorst>(BUILDING_TYPE_DOOR, 10 + c.dx, 10 + c.dy);
    // The mechanism flag is what makes opening audible; the walked door at the end lacks it.
    door.door_flags = DOOR_FLAG_MECHANISM | DOOR_FLAG_CLOSED;
    const size_t before = world.reports.reports.size();
    door.open(true);
    if (c.text == nullptr) {
      EXPECT_EQ(world.reports.reports.size(), before);
    } else {
      // An ASSERT, so the last report is read only when this door has really added one.
      ASSERT_EQ(world.reports.reports.size(), before + 1);
      EXPECT_EQ(world.reports.reports.back()->text, c.text);
    }
  }
  auto &seen = place<building_doorst>(BUILDING_TYPE_DOOR, 12, 10);
  seen.door_flags = DOOR_FLAG_MECHANISM | DOOR_FLAG_CLOSED;
  // Once the tile is seen, the report names the building that opens instead of describing a sound.
  block_at(12, 10, 0)->designation[12][10] |= DESIG_SEEN;
  seen.open(true);
  const std::string text = world.reports.reports.back()->text;
  // Finding the text at position 0 means it starts with it. The name between "The " and " opens."
  // is left open.
  EXPECT_EQ(text.rfind("The ", 0), 0u) << text;
  EXPECT_EQ(text.substr(text.size() - 7), " opens.");
  // A door worked by a walker makes no announcement.
  auto &walked = place<building_doorst>(BUILDING_TYPE_DOOR, 11, 10);
  const size_t before = world.reports.reports.size();
  walked.open(true);
  EXPECT_EQ(world.reports.reports.size(), before);
}

}  // namespace
