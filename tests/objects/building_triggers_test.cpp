// Levers and pressure plates: what they send to the buildings they are linked
// to, and when; and the track stop's delayed switching.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Sends signals from levers and pressure plates to a building that records them, and checks their
// values and timing. A trigger finds its target indirectly: its linked_items hold a mechanism, and
// that item's holder reference carries the target's id. The plate tests change the water or the
// units on tile (4, 4), tick a chosen number of times and then read the record. The track stop is
// tested from the other end, as a receiver.
constexpr uint16_t FLOOR = 43;

// A linked building that notes every signal it receives.
struct recording_target : building_supportst {
  using building_supportst::building_supportst;
  std::vector<int32_t> received;
  void receive_trigger_signal(int32_t state) override { received.push_back(state); }
};

struct TriggerTest : local_map_test {
  recording_target *target = nullptr;
  // Owned by the fixture; the trigger only gets a raw pointer to it.
  std::unique_ptr<itemst_for_test> mechanism = std::make_unique<itemst_for_test>();
  TriggerTest()
  {
    make_map(1, 1, 1, FLOOR);
    target = new recording_target(false);
    // Signals reach only a fully built target, so it is finished here.
    target->set_stage(target->get_stage_count());
  }
  ~TriggerTest() override
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    world.units_active.clear();
  }
  // A trigger of the kind at (4, 4) whose one mechanism sits in the target.
  building_trapst &trigger(int16_t kind)
  {
    auto *t = static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
    t->trap_type = kind;
    t->x1 = t->x2 = t->centerx = 4;
    t->y1 = t->y2 = t->centery = 4;
    t->z = 0;
    t->set_stage(t->get_stage_count());
    mechanism->add_general_ref(GENERAL_REF_BUILDING_HOLDER, target->id);
    t->linked_items.push_back(mechanism.get());
    return *t;
  }
  static void set_water(int32_t depth)
  {
    // Replaces just the depth bits and keeps the rest of the tile's designation.
    uint32_t &d = designation(4, 4, 0);
    d = (d & ~uint32_t(DESIG_LIQUID_DEPTH)) | uint32_t(depth);
  }
  void tick(building_trapst &t, int32_t n = 1)
  {
    for (int32_t i = 0; i < n; ++i) t.update_tick();
  }
};

TEST_F(TriggerTest, ALeverPulledTwiceSendsZeroThenOne)
{
  building_trapst &lever = trigger(0);
  for (int pull = 0; pull < 2; ++pull) {
    lever.signal_linked_buildings();
    // Sending doesn't flip the lever, so the test does it as a pull would: trap_byte 0 sends 0,
    // then 1 sends 1.
    lever.trap_byte = int8_t(1 - lever.trap_byte);
  }
  EXPECT_EQ(target->received, (std::vector<int32_t>{0, 1}));
  target->set_stage(0);
  lever.signal_linked_buildings();
  EXPECT_EQ(target->received.size(), 2u) << "a target not fully built hears nothing";
}

TEST_F(TriggerTest, AResettingPlateSendsZeroAtOnceAndOneAHundredTicksAfterItsLastPress)
{
  building_trapst &plate = trigger(1);
  plate.trap_setting_flags = 0x10 | 0x02;  // water, resets
  set_water(7);
  tick(plate);
  EXPECT_EQ(target->received, (std::vector<int32_t>{0}));
  set_water(0);
  tick(plate, 50);
  set_water(3);  // pressed again: the countdown starts over, silently
  tick(plate);
  set_water(0);
  // Without the second press the 1 would have come within these 99 ticks, as 50 had already
  // passed. It must come on the next tick, the hundredth since that press.
  tick(plate, 99);
  EXPECT_EQ(target->received.size(), 1u);
  tick(plate);
  EXPECT_EQ(target->received, (std::vector<int32_t>{0, 1}));

  gamemode = GAMEMODE_ADVENTURE;
  set_water(7);
  tick(plate);
  set_water(0);
  tick(plate, 3);
  EXPECT_EQ(target->received.size(), 3u);
  tick(plate);
  EXPECT_EQ(target->received.back(), 1) << "four ticks later in adventure mode";
}

TEST_F(TriggerTest, APlateThatDoesNotResetIsUsedUp)
{
  building_trapst &plate = trigger(1);
  plate.trap_setting_flags = 0x02;
  set_water(1);
  // Marks the plate as being in its turn, so that its removal only flags it. The test can then
  // still read the flag and discards the plate itself.
  plate.flags |= BUILDING_FLAG_IN_UPDATE;
  tick(plate);
  EXPECT_EQ(target->received, (std::vector<int32_t>{0}));
  EXPECT_TRUE(plate.flags & BUILDING_FLAG_REMOVED);
  discard_building(&plate);
}

TEST_F(TriggerTest, CreaturesPressAPlateByTheFirstOnItsTile)
{
  building_trapst &plate = trigger(1);
  plate.trap_setting_flags = 0x10 | 0x01;
  block_at(4, 4, 0)->occupancy[4][4] |= OCC_UNIT;
  unitst small, huge;
  for (unitst *u : {&small, &huge}) {
    u->pos.x = u->pos.y = 4;
    u->pos.z = 0;
    u->civ_id = 9;
    u->flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;  // no friend: it learns nothing
    world.units_active.push_back(u);
  }
  small.size = 4999;
  huge.size = 300000;
  tick(plate);
  EXPECT_TRUE(target->received.empty()) << "the first creature is too small, the second is not looked at";
  // With the small creature gone, the huge one is first on the tile and presses the plate.
  world.units_active.erase(world.units_active.begin());
  tick(plate);
  EXPECT_EQ(target->received, (std::vector<int32_t>{0})) << "200000 means no maximum";
}

TEST_F(TriggerTest, WaterDepthRangesAreInclusive)
{
  building_trapst &plate = trigger(1);
  plate.trap_setting_flags = 0x10 | 0x02;
  set_water(0);
  tick(plate);
  EXPECT_TRUE(target->received.empty());
  // Byte 0 is the least depth and byte 1 the greatest: 6 is outside 3 to 5, while 5 itself
  // presses.
  plate.trap_setting_bytes[0] = 3;
  plate.trap_setting_bytes[1] = 5;
  set_water(6);
  tick(plate);
  EXPECT_TRUE(target->received.empty());
  set_water(5);
  tick(plate);
  EXPECT_EQ(target->received.size(), 1u);
}

TEST_F(TriggerTest, ATrackStopSwitchesAfterItsDelay)
{
  building_trapst &stop = trigger(5);
  stop.receive_trigger_signal(1);
  EXPECT_EQ(stop.trap_flags, 0) << "not switched: only 0 starts switching on";
  // A delay of 3 means three ticks of waiting and the switch on the fourth.
  stop.trap_setting_byte = 3;
  stop.receive_trigger_signal(0);
  tick(stop, 3);
  EXPECT_FALSE(stop.trap_flags & 1);
  tick(stop);
  EXPECT_EQ(stop.trap_flags, 1);
  stop.receive_trigger_signal(1);
  // Switching off uses its own delay of 40, not the 3 set above: still on after forty ticks, off
  // on the next, and the setting byte then reads 40.
  tick(stop, 40);
  EXPECT_TRUE(stop.trap_flags & 1);
  tick(stop);
  EXPECT_EQ(stop.trap_flags, 0);
  EXPECT_EQ(stop.trap_setting_byte, 40);
}

}  // namespace
