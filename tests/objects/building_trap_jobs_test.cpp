// The jobs traps ask for: a cage or stone-fall trap holding only its
// mechanism asks to be loaded, a weapon trap asks for ammunition for the
// first class its launchers run short of and to be cleaned of a corpse; the
// standing orders and a cancelled job's delay hold them back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/skills.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "objects/support/test_creature.h"
#include "world/standing_orders.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Builds finished traps by hand, ticks them and checks which jobs they ask for, whom they catch or
// strike and where their items end up. siege_check replaces the game's siege question, so a test
// starts and ends a siege through siege_now. Strikes go to a resolver that the test installs to
// record the blows, and it must be set back to nullptr at the end. Victims are local units listed
// in world.units_active, so that list has to be emptied before they go out of scope.
bool siege_now = false;
bool siege_check() { return siege_now; }

struct TrapJobsTest : local_map_test {
  // These initialisers run before the constructor body, so they catch the old orders and siege
  // check before it overwrites them.
  uint8_t saved_rearm = standingorder_forbid_rearming_traps, saved_clean = standingorder_forbid_trap_cleaning;
  bool (*saved_check)() = building_siege_check;
  itemdef_weaponst crossbow, blade_def_;
  itemdef_ammost bolt;
  TrapJobsTest()
  {
    make_map(1, 1, 1, 43);
    // The launcher's token and the ammunition's class must be the same text, since that is how
    // bolts are counted for a crossbow.
    crossbow.ammo_token = "BOLT";
    bolt.iclass = "BOLT";
    standingorder_forbid_rearming_traps = 0;
    standingorder_forbid_trap_cleaning = 0;
    building_siege_check = siege_check;
    siege_now = false;
  }
  ~TrapJobsTest() override
  {
    world.job_handler.clear();
    standingorder_forbid_rearming_traps = saved_rearm;
    standingorder_forbid_trap_cleaning = saved_clean;
    building_siege_check = saved_check;
  }
  // Gives a finished trap on tile (4, 4) that holds just its mechanism. Kind 2 is a cage trap, 3 a
  // stone-fall trap and 4 a weapon trap. The caller deletes it.
  static building_trapst &trap(int16_t kind)
  {
    auto *t = static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
    t->trap_type = kind;
    t->x1 = t->x2 = t->centerx = 4;
    t->y1 = t->y2 = t->centery = 4;
    t->z = 0;
    t->set_stage(t->get_stage_count());
    hold(*t, new item_trappartsst(false));  // the mechanism
    return *t;
  }
  static void hold(building_trapst &t, itemst *item)
  {
    item->add_to_world_lists(true);
    t.add_contained_item(item);
  }
  // All launchers share one definition and one stack of bolts. The stack goes in last, so a test
  // can find it at the back of contained_items.
  void arm(building_trapst &t, int launchers, int32_t bolts)
  {
    for (int i = 0; i < launchers; ++i) {
      auto *weapon = new item_weaponst(false);
      weapon->subtype_def = &crossbow;
      hold(t, weapon);
    }
    auto *ammo = new item_ammost(false);
    ammo->subtype_def = &bolt;
    ammo->set_stack_size(bolts);
    hold(t, ammo);
  }
  // The trap keeps its own list of job pointers, so it has to be emptied along with the world's;
  // otherwise the trap would still seem to have a job.
  static void drop_jobs(building_trapst &t)
  {
    world.job_handler.clear();
    t.jobs.clear();
  }
};

TEST_F(TrapJobsTest, AnEmptyCageTrapAsksToBeLoadedAsTheStandingOrderAllows)
{
  building_trapst &cage = trap(2);
  cage.update_tick();
  ASSERT_EQ(cage.jobs.size(), 1u);
  EXPECT_EQ(cage.jobs[0]->job_type, 141);
  EXPECT_EQ(cage.jobs[0]->pos.x, 4);
  cage.update_tick();
  EXPECT_EQ(cage.jobs.size(), 1u) << "one job at a time";
  drop_jobs(cage);
  // Each tick held back takes one off the delay: 2 becomes 1 and no job is made.
  cage.trap_keyed_value = 2;
  cage.update_tick();
  EXPECT_TRUE(cage.jobs.empty()) << "a cancelled job's delay";
  EXPECT_EQ(cage.trap_keyed_value, 1);
  cage.trap_keyed_value = 0;
  // Order 2 holds the job back only during a siege, 1 holds it back at all times and 0 lets it
  // through.
  standingorder_forbid_rearming_traps = 2;
  siege_now = true;
  cage.update_tick();
  EXPECT_TRUE(cage.jobs.empty()) << "not while a siege is in progress";
  siege_now = false;
  cage.update_tick();
  EXPECT_EQ(cage.jobs.size(), 1u);
  drop_jobs(cage);
  standingorder_forbid_rearming_traps = 1;
  cage.update_tick();
  EXPECT_TRUE(cage.jobs.empty()) << "never";
  standingorder_forbid_rearming_traps = 0;
  gamemode = GAMEMODE_ADVENTURE;
  cage.update_tick();
  EXPECT_TRUE(cage.jobs.empty()) << "cage traps never act in adventure mode";
  // Back to the normal mode before the stone-fall trap gets its tick, so the mode can't be what
  // decides its result.
  gamemode = GAMEMODE_KEEPSTEAD;
  building_trapst &stones = trap(3);
  stones.update_tick();
  ASSERT_EQ(stones.jobs.size(), 1u);
  EXPECT_EQ(stones.jobs[0]->job_type, 142);
  delete &cage;
  delete &stones;
}

// A loaded cage trap drops its last cage on the first creature that sets it
// off; one of a 3 x 3 body is left out, and the cage is forbidden only as
// the standing order says.
TEST_F(TrapJobsTest, ALoadedCageTrapCatchesTheCreatureInItsLastCage)
{
  const uint8_t saved_forbid = standingorder_forbid_cages_from_sprung_traps;
  // Order 2 appears twice: with a siege the sprung cage ends up forbidden, without one it doesn't.
  // Orders 0 and 1 give no and yes with no siege on.
  struct caset {
    uint8_t order;
    bool siege, large, loaded, caught, forbidden;
  } cases[] = {
      {0, false, false, true, true, false},  {1, false, false, true, true, true},
      {2, true, false, true, true, true},    {2, false, false, true, true, false},
      {0, false, true, true, false, false},  // too large for a cage
      {0, false, false, false, false, false},  // its second item is no cage
  };
  for (const caset &c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << int(c.order) << " large " << c.large << " loaded " << c.loaded);
    standingorder_forbid_cages_from_sprung_traps = c.order;
    siege_now = c.siege;
    building_trapst &t = trap(2);
    auto *first = new item_cagest(false), *last = new item_cagest(false);
    if (c.loaded) hold(t, first);
    // In the last case a boulder takes the cage's place: the trap holds a second item, but nothing
    // that can catch.
    hold(t, c.loaded ? static_cast<itemst *>(last) : new item_boulderst(false));
    unitst victim;
    victim.id = 9;
    victim.pos = {4, 4, 0};
    victim.civ_id = 9;
    // Hostile, so that it sets the trap off, and hidden, so that the test can see the capture
    // clear that flag.
    victim.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL | UNIT_FLAGS1_HIDDEN;
    if (c.large) victim.flags3 |= 1u << 10;
    world.units_active.push_back(&victim);
    block_at(4, 4, 0)->occupancy[4][4] |= OCC_UNIT;
    // Counted with everything loaded: mechanism and two cages make 3, and a catch must leave 2.
    const size_t held = t.contained_items.size();
    t.update_tick();
    EXPECT_EQ((victim.flags1 & UNIT_FLAGS1_CAGED) != 0, c.caught);
    if (c.caught) {
      EXPECT_TRUE(last->has_general_ref(GENERAL_REF_CONTAINS_UNIT, 9)) << "the last cage holds it";
      EXPECT_EQ(victim.general_refs.size(), 1u);
      EXPECT_FALSE(victim.flags1 & UNIT_FLAGS1_HIDDEN) << "a caught creature hides no more";
      EXPECT_TRUE(last->flags & ITEM_FLAG_ON_GROUND);
      EXPECT_EQ(last->pos.x, 4);
      EXPECT_EQ(t.contained_items.size(), held - 1) << "the cage left the trap";
      EXPECT_FALSE(first->flags & ITEM_FLAG_ON_GROUND);
      EXPECT_EQ((last->flags & ITEM_FLAG_FORBID) != 0, c.forbidden);
    } else {
      EXPECT_EQ(t.contained_items.size(), held);
    }
    // The cage still refers to the victim, which is a local object, so the link is cut before the
    // victim goes.
    last->remove_all_refs(0);
    world.units_active.clear();
    // The map is shared by all cases, so the tile must not keep the mark of a unit that is gone.
    block_at(4, 4, 0)->occupancy[4][4] &= ~OCC_UNIT;
    // In this case the cages were never put into the trap or the world's lists, so the test still
    // owns them.
    if (!c.loaded) delete last;
    if (!c.loaded) delete first;
    delete &t;
  }
  siege_now = false;
  standingorder_forbid_cages_from_sprung_traps = saved_forbid;
}

TEST_F(TrapJobsTest, AWeaponTrapAsksForTenShotsPerLauncher)
{
  building_trapst &short_of_one = trap(4);
  // Two launchers want 20 shots, so 19 is one short and asks for a load, while 20 in the second
  // trap is just enough.
  arm(short_of_one, 2, 19);
  short_of_one.update_tick();
  ASSERT_EQ(short_of_one.jobs.size(), 1u);
  EXPECT_EQ(short_of_one.jobs[0]->job_type, 143);
  EXPECT_EQ(short_of_one.jobs[0]->reaction_name, "BOLT") << "the class it wants";
  building_trapst &full = trap(4);
  arm(full, 2, 20);
  full.update_tick();
  EXPECT_TRUE(full.jobs.empty());
  delete &short_of_one;
  delete &full;
}

TEST_F(TrapJobsTest, AWeaponTrapHoldingACorpseAsksToBeCleaned)
{
  building_trapst &t = trap(4);
  // Exactly ten shots for one launcher, so no request for ammunition can take the place of the
  // cleaning job.
  arm(t, 1, 10);
  test_creaturest animal({-1});
  animal.add_part({0});
  hold(t, animal.new_corpse(1));
  standingorder_forbid_trap_cleaning = 1;
  t.update_tick();
  EXPECT_TRUE(t.jobs.empty()) << "the order forbids cleaning";
  standingorder_forbid_trap_cleaning = 0;
  t.update_tick();
  ASSERT_EQ(t.jobs.size(), 1u);
  EXPECT_EQ(t.jobs[0]->job_type, 144);
  delete &t;
}

// count_blow marks the victim dead when the count reaches deadly_blow. A value of 100 is out of
// reach of seven blows, so the victim survives; 1 kills at the first.
int32_t blows_struck = 0, deadly_blow = 0;
void count_blow(unitst *, unitst *victim, projst *strike)
{
  ++blows_struck;
  EXPECT_TRUE(strike->flags & 0x10) << "a heavy strike";
  EXPECT_EQ(strike->velocity, 200);
  if (blows_struck == deadly_blow) {
    victim->flags1 |= UNIT_FLAGS1_INACTIVE;
    victim->flags2 |= 1u << 7;  // dead: the trap's death finds nothing more to do
  }
}

TEST_F(TrapJobsTest, AStoneFallTrapStrikesOneToSevenTimesAndStopsAtTheKill)
{
  set_projectile_strike_resolver(count_blow);
  building_trapst &stones = trap(3);
  auto *boulder = new item_boulderst(false);
  hold(stones, boulder);
  unitst victim;
  victim.id = 9;
  victim.pos = {4, 4, 0};
  victim.civ_id = 9;
  victim.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;  // an invader: it does not avoid the trap
  world.units_active.push_back(&victim);
  block_at(4, 4, 0)->occupancy[4][4] |= OCC_UNIT;
  deadly_blow = 100;
  // Starting values outside the range of 1 to 7, so the first pass replaces both.
  int32_t fewest = 8, most = 0;
  // The number of blows varies, and the checks below need both 1 and 7 to turn up. If all seven
  // counts are equally likely, forty passes miss a given one about 0.2 percent of the time.
  for (int pass = 0; pass < 40; ++pass) {
    blows_struck = 0;
    // Springing the trap drops the boulder on the tile, so each later pass has to load it again.
    stones.add_contained_item(boulder);
    stones.update_tick();
    fewest = std::min(fewest, blows_struck);
    most = std::max(most, blows_struck);
    EXPECT_TRUE(boulder->flags & ITEM_FLAG_ON_GROUND) << "the boulder lies on the trap's tile";
    EXPECT_EQ(boulder->pos.x, 4);
  }
  EXPECT_EQ(fewest, 1);
  EXPECT_EQ(most, 7);
  EXPECT_TRUE(world.proj_list.next == nullptr) << "the strike records are gone";
  blows_struck = 0;
  deadly_blow = 1;
  stones.add_contained_item(boulder);
  stones.update_tick();
  EXPECT_EQ(blows_struck, 1) << "no blow after the kill";
  world.units_active.clear();
  set_projectile_strike_resolver(nullptr);
  delete &stones;
}

std::vector<int32_t> struck_by;
// Notes the item type of each blow in the order they fall. The cast holds only for strikes made
// with an item, so install it only where weapons or ammunition strike.
void note_striker(unitst *, unitst *, projst *strike)
{
  struck_by.push_back(static_cast<proj_itemst *>(strike)->item->get_type());
}

TEST_F(TrapJobsTest, AWeaponTrapShootsFirstThenStrikesAndWaitsBeforeFiringAgain)
{
  set_projectile_strike_resolver(note_striker);
  struck_by.clear();
  building_trapst &t = trap(4);
  itemdef_weaponst blade_def;
  auto *blade = new item_weaponst(false);
  blade->subtype_def = &blade_def;
  // The blade goes in before the crossbow and bolts, so the shot coming first can't be explained
  // by the order of the items.
  hold(t, blade);
  arm(t, 1, 12);
  itemst *bolts = t.contained_items.back()->item;
  unitst victim;
  victim.id = 9;
  victim.pos = {4, 4, 0};
  victim.civ_id = 9;
  victim.flags1 |= UNIT_FLAGS1_HOSTILE_ARRIVAL;
  world.units_active.push_back(&victim);
  block_at(4, 4, 0)->occupancy[4][4] |= OCC_UNIT;
  t.update_tick();
  EXPECT_EQ(struck_by, (std::vector<int32_t>{ITEM_TYPE_AMMO, ITEM_TYPE_WEAPON})) << "the shot first";
  EXPECT_EQ(bolts->get_stack_size(), 11) << "one bolt split off and spent";
  // The wait that is left once the trap has fired. While it runs, the next tick adds neither a
  // shot nor a blow from the blade.
  EXPECT_EQ(t.trap_byte, 19);
  t.update_tick();
  EXPECT_EQ(struck_by.size(), 2u) << "reloading";
  EXPECT_TRUE(world.proj_list.next == nullptr);
  world.units_active.clear();
  set_projectile_strike_resolver(nullptr);
  delete &t;
}

TEST_F(TrapJobsTest, UprightSpikesFollowTheirSignalsTakeBodiesAndStrikeWhenTheyComeUp)
{
  set_projectile_strike_resolver(note_striker);
  struck_by.clear();
  auto *spikes = static_cast<building_weaponst *>(building_handlerst_create_building(BUILDING_TYPE_WEAPON));
  spikes->x1 = spikes->x2 = spikes->centerx = 6;
  spikes->y1 = spikes->y2 = spikes->centery = 6;
  spikes->z = 0;
  spikes->set_stage(spikes->get_stage_count());
  itemdef_weaponst spear_def;
  // This skill makes the weapon count as a spike. The club's definition leaves it unset, and that
  // is the only difference between the two.
  spear_def.melee_skill = SKILL_SPEAR;
  auto *spear = new item_weaponst(false);
  spear->subtype_def = &spear_def;
  spear->add_to_world_lists(true);
  spikes->add_contained_item(spear);
  spikes->contained_items.back()->use_mode = 2;
  auto *club = new item_weaponst(false);  // no spike: it never strikes
  club->subtype_def = &blade_def_;
  club->add_to_world_lists(true);
  spikes->add_contained_item(club);
  spikes->contained_items.back()->use_mode = 2;

  // Signal 1 asks the spikes to come up and 0 to go down; bit 0x1 in gate_flags means they are
  // down. They start up, so this first signal changes nothing.
  spikes->receive_trigger_signal(1);
  spikes->update_tick();
  EXPECT_EQ(spikes->gate_flags, 0) << "already extended";
  spikes->receive_trigger_signal(0);
  spikes->update_tick();
  EXPECT_EQ(spikes->gate_flags, 0x1) << "built with the timer at 0: retracted at once";

  test_creaturest animal({-1});
  animal.add_part({0});
  item_corpsest *body = animal.new_corpse(1);
  body->add_to_world_lists(true);
  body->move_to_ground(6, 6, 0);
  unitst victim;
  victim.id = 9;
  victim.pos = {6, 6, 0};
  world.units_active.push_back(&victim);
  spikes->receive_trigger_signal(1);
  // Forty ticks only count down. The forty-first raises the spikes, and in that tick the spear
  // strikes and the body becomes the third item held.
  for (int tick = 0; tick < 40; ++tick) spikes->update_tick();
  EXPECT_TRUE(struck_by.empty()) << "forty ticks coming up";
  spikes->update_tick();
  EXPECT_EQ(spikes->gate_flags, 0);
  EXPECT_EQ(struck_by, std::vector<int32_t>{ITEM_TYPE_WEAPON}) << "the spear strikes, the club does not";
  EXPECT_EQ(spikes->contained_items.size(), 3u) << "the body on the tile is taken";
  EXPECT_FALSE(body->flags & ITEM_FLAG_ON_GROUND);
  spikes->receive_trigger_signal(0);
  // Going down takes just as long: the body is still held after forty ticks and drops to the
  // ground on the forty-first.
  for (int tick = 0; tick < 40; ++tick) spikes->update_tick();
  EXPECT_EQ(spikes->contained_items.size(), 3u) << "forty ticks going down";
  spikes->update_tick();
  EXPECT_EQ(spikes->gate_flags, 0x1);
  EXPECT_EQ(spikes->contained_items.size(), 2u) << "the body drops";
  EXPECT_TRUE(body->flags & ITEM_FLAG_ON_GROUND);
  world.units_active.clear();
  set_projectile_strike_resolver(nullptr);
  delete spikes;
}

}  // namespace
