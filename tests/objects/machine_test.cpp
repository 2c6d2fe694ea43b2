// Power networks: joining, merging and the running state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/support/scratch_folder.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/machine.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// The id counters are global. They are saved when the fixture is built and put back after the
// handlers are cleared, so ids used here do not shift those of other tests.
struct MachineTest : ::testing::Test {
  int32_t saved_building_id = next_building_global_id;
  int32_t saved_machine_id = next_machine_global_id;
  ~MachineTest() override
  {
    world.building_handler.clear();
    world.machine_handler.clear();
    next_building_global_id = saved_building_id;
    next_machine_global_id = saved_machine_id;
  }

  // Creates a building on level 5 and links it into the power networks. The setup callback runs
  // before link_building because linking reads the building's values; a wind strength or gear
  // state set afterwards would come too late for the network built here.
  template <class T>
  T *place(int16_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, void (*setup)(T &) = nullptr)
  {
    auto *b = static_cast<T *>(building_handlerst_create_building(type));
    b->x1 = x1;
    b->y1 = y1;
    b->x2 = x2;
    b->y2 = y2;
    b->centerx = (x1 + x2) / 2;
    b->centery = (y1 + y2) / 2;
    b->z = 5;
    if (setup) setup(*b);
    b->add_to_kind_lists(true);
    link_building(b);
    return b;
  }
};

TEST_F(MachineTest, AGearBesideALoneWindmillJoinsItsNetwork)
{
  // The mill covers 10 to 12 both ways, so its centre is (11, 11), and that x becomes the
  // network's position. Even a lone building gets a network of its own.
  auto *mill = place<building_windmillst>(BUILDING_TYPE_WINDMILL, 10, 10, 12, 12,
                                          [](building_windmillst &m) { m.wind_strength = 3; });
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  machinest *network = world.machine_handler.all[0];
  EXPECT_EQ(mill->machine.machine_id, network->id);
  EXPECT_EQ(network->x, 11);
  EXPECT_EQ(network->produced_power, 60);

  // This tile touches the mill's east side in line with its centre. The gear adds 5 to the use and
  // nothing to the production.
  auto *gear = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 13, 11, 13, 11);
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  EXPECT_EQ(gear->machine.machine_id, network->id);
  EXPECT_EQ(network->consumed_power, 5);
  EXPECT_EQ(network->produced_power, 60);
  ASSERT_EQ(network->components.size(), 2u);
  // Connections hold positions in the components list, not building ids, and each link is entered
  // on both sides.
  EXPECT_EQ(network->components[1].connections, std::vector<int32_t>{0});
  EXPECT_EQ(network->components[0].connections, std::vector<int32_t>{1});
}

TEST_F(MachineTest, AGearTouchingTwoNetworksMergesThem)
{
  // The free tile at x 21 keeps the two gears apart, so each starts its own network.
  auto *west = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 20, 20, 20, 20);
  auto *east = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 22, 20, 22, 20);
  ASSERT_EQ(world.machine_handler.all.size(), 2u);
  // The lists are walked from the newest building: the east gear's network
  // is found first and keeps its id and position.
  const int32_t kept = east->machine.machine_id;
  auto *middle = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 21, 20, 21, 20);
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  machinest *network = world.machine_handler.all[0];
  EXPECT_EQ(network->id, kept);
  EXPECT_EQ(network->x, 22);
  // Three gears at 5 each. A merge has to add up the totals and also rewrite the machine id in
  // every building that came from the network that was given up.
  EXPECT_EQ(network->consumed_power, 15);
  for (auto *gear : {west, east, middle}) EXPECT_EQ(gear->machine.machine_id, kept);
  ASSERT_EQ(network->components.size(), 3u);
  // The middle gear (index 1) is linked with both others.
  EXPECT_EQ(network->components[1].connections.size(), 2u);
}

TEST_F(MachineTest, ADisengagedGearNeitherGivesNorTakesPower)
{
  // The gears are direct neighbours, which elsewhere in these tests is enough to join them. The
  // second is disengaged before it is linked, so they end up in separate networks.
  place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 30, 30, 30, 30);
  place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 31, 30, 31, 30,
                                  [](building_gear_assemblyst &g) { g.gear_value = 1; });
  EXPECT_EQ(world.machine_handler.all.size(), 2u);
}

TEST_F(MachineTest, RunsWhenProductionCoversUseAndIsAtLeastOne)
{
  struct row {
    int32_t produced, consumed, flags;
    bool runs;
  };
  // Equal production and use is enough at 10/10, but 0/0 does not run although nothing is lacking.
  // The jammed network stays still in spite of a surplus of 15.
  for (const row &r : {row{10, 10, 0, true}, row{0, 0, 0, false}, row{9, 10, 0, false},
                       row{20, 5, MACHINE_FLAG_JAMMED, false}}) {
    machinest network;
    network.produced_power = r.produced;
    network.consumed_power = r.consumed;
    network.flags = r.flags;
    network.update_power();
    EXPECT_EQ((network.flags & MACHINE_FLAG_RUNS) != 0, r.runs) << r.produced << "/" << r.consumed;
  }
  machinest network;
  network.produced_power = 1;
  network.anim_frame = 5;
  // A running network moves on one frame every 20 updates. Nineteen calls leave it at frame 5; the
  // twentieth resets the timer and wraps from frame 5, the last one, to 0.
  for (int i = 0; i < 19; ++i) network.update_power();
  EXPECT_EQ(network.anim_frame, 5);
  network.update_power();
  EXPECT_EQ(network.anim_frame, 0);
  EXPECT_EQ(network.anim_timer, 0);
}

TEST_F(MachineTest, TakingOutTheOnlyLinkSplitsTheNetwork)
{
  // west - middle - east, then a fourth gear east of east.
  auto *west = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 40, 20, 40, 20);
  // The gears stand in a row from x 40 to 43 and touch only their direct neighbours, so this one
  // is the sole link between west and the other two.
  auto *middle = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 41, 20, 41, 20);
  auto *east = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 42, 20, 42, 20);
  auto *far = place<building_gear_assemblyst>(BUILDING_TYPE_GEAR_ASSEMBLY, 43, 20, 43, 20);
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  machinest *network = world.machine_handler.all[0];
  const int32_t id = network->id;
  // The split depends on this order: the piece holding component 0 keeps the network's id.
  ASSERT_EQ(network->components[0].building_id, west->id);

  // Removing one gear of four leaves two pieces: west alone, using 5, and east with far, using 10.
  // The removed gear's own machine id goes back to -1.
  network->remove_building(middle->id);
  EXPECT_EQ(middle->machine.machine_id, -1);
  ASSERT_EQ(world.machine_handler.all.size(), 2u);
  // The piece with the first member keeps the network.
  EXPECT_EQ(west->machine.machine_id, id);
  EXPECT_EQ(network->components.size(), 1u);
  EXPECT_EQ(network->consumed_power, 5);
  EXPECT_TRUE(network->components[0].connections.empty());
  machinest *other = world.machine_handler.all[1];
  EXPECT_NE(other->id, id);
  EXPECT_EQ(east->machine.machine_id, other->id);
  EXPECT_EQ(far->machine.machine_id, other->id);
  // A new network takes its position from its first member, here the east gear at x 42.
  EXPECT_EQ(other->x, 42);
  EXPECT_EQ(other->consumed_power, 10);
  ASSERT_EQ(other->components.size(), 2u);
  // The links are renumbered for the new, shorter list. Indices carried over from the old network
  // would point past its end.
  EXPECT_EQ(other->components[0].connections, std::vector<int32_t>{1});
  EXPECT_EQ(other->components[1].connections, std::vector<int32_t>{0});

  // Removing the first member moves the position; an unknown id does
  // nothing; the last member takes the network with it.
  other->remove_building(east->id);
  EXPECT_EQ(other->x, 43);
  // The id belongs to no member, so the call has to leave the components alone.
  other->remove_building(12345);
  EXPECT_EQ(other->components.size(), 1u);
  network->remove_building(west->id);
  ASSERT_EQ(world.machine_handler.all.size(), 1u);
  EXPECT_EQ(world.machine_handler.all[0], other);
}

TEST_F(MachineTest, TheNetworkRecordReadsBack)
{
  scratch_folder dir;
  machinest network(false);
  network.x = 3;
  network.y = 4;
  network.z = 5;
  // Two members linked to each other by index, so the file has to preserve both the building ids
  // and the connection lists.
  network.components.resize(2);
  network.components[0].building_id = 8;
  network.components[0].connections = {1};
  network.components[1].building_id = 9;
  network.components[1].connections = {0};
  network.produced_power = 60;
  network.consumed_power = 7;
  network.anim_frame = 4;
  // 19 is the highest value the timer reaches before a frame change.
  network.anim_timer = 19;
  network.flags = MACHINE_FLAG_RUNS;
  const std::string path = dir.file("machine.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    // The kind is written by the caller, ahead of the record, because write_file leaves it out.
    // Reading follows the same order: load_machine takes the kind and creates the object, then
    // read_file fills it.
    f.write_int32(network.get_type());
    network.write_file(f);
    f.write_int32(3);  // an unknown kind
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  std::unique_ptr<machinest> back(load_machine(f));
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->read_file(f, 3547)) << f.error_text();
  EXPECT_EQ(back->id, network.id);
  EXPECT_EQ(back->z, 5);
  ASSERT_EQ(back->components.size(), 2u);
  EXPECT_EQ(back->components[1].building_id, 9);
  EXPECT_EQ(back->components[1].connections, std::vector<int32_t>{0});
  EXPECT_EQ(back->anim_timer, 19);
  EXPECT_EQ(back->flags, MACHINE_FLAG_RUNS);
  // Getting the trailing 3 here also proves that read_file stopped exactly at the end of its
  // record. An unknown kind gives a null pointer and an error text that names the number.
  EXPECT_EQ(load_machine(f), nullptr);
  EXPECT_NE(f.error_text().find("3"), std::string::npos);
  // The written network lives on the stack, so no pointer to it may stay in the handler's list,
  // which the fixture clears after this function has returned.
  remove_pointer_from_vector(&network, world.machine_handler.all);
}

}  // namespace
