// The keepstead play state's resets: what the core reset rebuilds from the
// loaded definitions and settings, and what the new-game reset leaves behind.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "defs/d_init.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "defs/entity_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/plant_raw.h"
#include "history/entity.h"
#include "keepstead/meeting_script.h"
#include "world/world.h"

namespace {

// A record with a virtual deleting destructor counts its deletions.
struct counted_routest : plotinfo_owned_recordst {
  // The counter belongs to the test and is held by pointer, so it must outlive the record.
  explicit counted_routest(int *deleted) : deleted_(deleted) {}
  // The override compiles only because the base destructor is virtual, so deleting the record
  // through the base pointer kept in the route list still reaches this count.
  ~counted_routest() override { ++*deleted_; }
  int *deleted_;
};

// Definitions and a civilisation in the world object, taken out again after
// each test; the global settings are restored as found.
class PlayStateReset : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The tests change these settings in place, and they are global, so the values found here are
    // kept and written back in TearDown. Without that, one test's flags or costs would leak into
    // the next.
    saved_flags_ = d_init.play_flags;
    std::copy(std::begin(d_init.path_cost), std::end(d_init.path_cost), saved_costs_);
  }
  void TearDown() override
  {
    d_init.play_flags = saved_flags_;
    std::copy(std::begin(saved_costs_), std::end(saved_costs_), d_init.path_cost);
    world.raws.inorganics.clear();
    world.raws.plants.clear();
    world.raws.clear_entity_definitions();
    // civ_ is a member of the fixture, so its pointer has to leave the world's list before the
    // fixture is destroyed.
    world.entities.clear();
  }

  // Returns the record just appended so a test can set one trait on it. The order of calls decides
  // the index, which is the position the expected lists are written in.
  inorganic_rawst &add_inorganic()
  {
    world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    return *world.raws.inorganics.inorganics.back();
  }
  plant_rawst &add_plant(bool seed, std::initializer_list<int> seasons)
  {
    auto *p = new plant_rawst();
    // The index is read before the push, so it equals the position the plant is about to take.
    p->index = (int32_t)world.raws.plants.plants.size();
    if (seed) p->flags.set_flag(PLANT_SEED);
    // Seasons are offsets from the spring flag, so {0, 2} sets PLANT_SPRING and the flag two after
    // it.
    for (int s : seasons) p->flags.set_flag(PLANT_SPRING + s);
    // Each plant gets its own seed material type, so a mixed-up plant shows in the result: plant 0
    // has 419 and plant 3 has 422.
    p->material_types[PLANT_MAT_SEED] = (int16_t)(419 + p->index);
    p->material_indexes[PLANT_MAT_SEED] = p->index;
    world.raws.plants.plants.push_back(p);
    return *p;
  }
  // A civilisation with id 7 whose definition lists the given allowances.
  void add_civilisation(std::vector<int32_t> allowances)
  {
    auto *raw = new entity_rawst();
    raw->currencymat = std::move(allowances);
    world.raws.entity_definitions.push_back(raw);
    // The id is what the tests put in civ_id to pick this entity. The definition hangs on the
    // entity, so a test can later change the allowances through civ_.entity_raw.
    civ_.id = 7;
    civ_.entity_raw = raw;
    world.entities.push_back(&civ_);
  }

  std::unique_ptr<plotinfost> p_ = std::make_unique<plotinfost>();
  historical_entityst civ_;
  flagarrayst saved_flags_;
  int32_t saved_costs_[4];
};

TEST_F(PlayStateReset, CurrencyAllowancesFollowTheCivilisation)
{
  for (int i = 0; i < 4; ++i) add_inorganic();
  add_civilisation({5, 6});

  // With no civilisation chosen, the list is still sized to the four inorganics and holds zeros,
  // although an entity with allowances is present.
  p_->civ_id = -1;
  plotinfo_core_reset(*p_);
  EXPECT_EQ(p_->currency_value, (std::vector<int32_t>{0, 0, 0, 0}));

  p_->civ_id = 8;  // no such entity
  plotinfo_core_reset(*p_);
  EXPECT_EQ(p_->currency_value, (std::vector<int32_t>{0, 0, 0, 0}));

  p_->civ_id = 7;  // a definition shorter than the inorganic list fills only its part
  plotinfo_core_reset(*p_);
  EXPECT_EQ(p_->currency_value, (std::vector<int32_t>{5, 6, 0, 0}));

  // Six allowances meet four inorganics: the list keeps the length of the inorganic list, and the
  // 5 and 6 are dropped. The earlier 5, 6, 0, 0 is fully overwritten.
  civ_.entity_raw->currencymat = {1, 2, 3, 4, 5, 6};
  plotinfo_core_reset(*p_);
  EXPECT_EQ(p_->currency_value, (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(PlayStateReset, EconomicStoneTests)
{
  add_inorganic();                                     // plain stone
  add_inorganic().smelt_inorganic.index.push_back(3);  // an ore
  add_inorganic().involved_reaction.push_back(0);      // used by a reaction
  add_inorganic().flags.set_flag(INORGANIC_THREADABLE);
  // These two stones sit on either side of the edge limit: 10000 counts as economic, 9999 does
  // not.
  add_inorganic().material.max_edge = 10000;
  add_inorganic().material.max_edge = 9999;
  p_->economic_stone = {9, 9, 9, 9, 9, 9, 9, 9, 9};  // stale and too long: sized to the list
  plotinfo_core_reset(*p_);
  // One byte for each inorganic, in the order added. The ore, the reaction stone, the threadable
  // one and the sharp one each qualify by a single trait, so any one test is enough. The nine
  // stale entries shrink to six.
  EXPECT_EQ(p_->economic_stone, (std::vector<uint8_t>{0, 1, 1, 1, 1, 0}));
}

TEST_F(PlayStateReset, InitialSaveArmsTheAutosave)
{
  p_->autosave_delay = 42;
  p_->autosave_pending = 1;
  // With the setting off, the reset clears a pending autosave but leaves the delay alone, so 42
  // survives.
  d_init.play_flags.clear_flag(D_INIT_PLAY_INITIAL_SAVE);
  plotinfo_core_reset(*p_);
  EXPECT_EQ(p_->autosave_pending, 0);
  EXPECT_EQ(p_->autosave_delay, 42);

  // Leftovers of a half-finished save. Arming the autosave must wipe them, so that the next save
  // begins at stage 0 with no chunks listed and its position back at -1.
  p_->autosave_scratch.stage = 12;
  p_->autosave_scratch.offload.chunk_ids = {1, 2};
  p_->autosave_scratch.offload.position = 3;
  d_init.play_flags.set_flag(D_INIT_PLAY_INITIAL_SAVE);
  plotinfo_core_reset(*p_);
  EXPECT_EQ(p_->autosave_pending, 1);
  EXPECT_EQ(p_->autosave_delay, 5);
  EXPECT_EQ(p_->autosave_scratch.stage, 0);
  EXPECT_TRUE(p_->autosave_scratch.offload.chunk_ids.empty());
  EXPECT_EQ(p_->autosave_scratch.offload.position, -1);
}

TEST_F(PlayStateReset, NewGameResetSeedsKitchenAndFreesRecords)
{
  // Only plants 0 and 3 have both seeds and a season. Plant 1 fails for want of a season and plant
  // 2 for want of seeds, so each condition is tested alone.
  add_plant(true, {0, 2});  // plantable seed
  add_plant(true, {});      // seeds but no season
  add_plant(false, {1});    // no seeds
  add_plant(true, {3});
  // The reset copies the path costs from the global settings, so the value is planted there and
  // looked for in the state afterwards.
  d_init.path_cost[2] = 11;

  int deleted = 0;
  // The list takes over these heap records. The reset has to delete them and not just empty the
  // list, which is what the count of 2 shows.
  p_->hauling_routes.list.push_back(new counted_routest(&deleted));
  p_->hauling_routes.list.push_back(new counted_routest(&deleted));
  p_->hauling_routes.next_id = 9;
  p_->invasions.list.push_back(new invasionst());
  p_->invasions.next_id = 4;
  p_->price_factors[3] = {128, 64};
  p_->civ_id = 12;
  p_->difficulty.enemy_preset = DIFFICULTY_ENEMY_HARD;
  p_->kitchen_item_types = {1};  // emptied before the seeds go in
  p_->kitchen_item_subtypes = {1};
  p_->kitchen_mat_types = {1};
  p_->kitchen_mat_indices = {1};
  p_->kitchen_exc_types = {2};

  plotinfo_new_game_reset(*p_);

  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(p_->hauling_routes.next_id, 1);
  EXPECT_TRUE(p_->invasions.list.empty());
  EXPECT_EQ(p_->invasions.next_id, 0);
  // The kitchen lists run in parallel: entry i of each describes the same exclusion. All five must
  // have one entry for each qualifying plant, here two, with the stale first entry gone.
  EXPECT_EQ(p_->kitchen_item_types, (std::vector<int16_t>{53, 53}));
  EXPECT_EQ(p_->kitchen_item_subtypes, (std::vector<int16_t>{-1, -1}));
  // 419 + 0 and 419 + 3, the seed materials of plants 0 and 3. The index list beside it names the
  // same two plants.
  EXPECT_EQ(p_->kitchen_mat_types, (std::vector<int16_t>{419, 422}));
  EXPECT_EQ(p_->kitchen_mat_indices, (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(p_->kitchen_exc_types, (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(p_->path_cost[2], 11);
  EXPECT_EQ(p_->price_factors[3], (std::vector<int32_t>{128, 64}));  // kept by both resets
  EXPECT_EQ(p_->civ_id, 12);                                        // the embark writes it
  EXPECT_EQ(p_->difficulty.enemy_preset, DIFFICULTY_ENEMY_NORMAL);
  EXPECT_EQ(p_->difficulty.economy_preset, DIFFICULTY_ECONOMY_NORMAL);
  EXPECT_EQ(p_->mode, 4);
  EXPECT_EQ(p_->event_id, -1);
  EXPECT_EQ(p_->strange_mood_cooldown, 1000);
  EXPECT_EQ(p_->embark_minima[0], EMBARK_MINIMUM_NONE);
  EXPECT_EQ(p_->level_value, 3);
  EXPECT_EQ(p_->progress_flags, 1u);
  EXPECT_EQ(p_->waypoints.symbol_tile, 33);
  EXPECT_EQ(p_->standing_orders.mode, 1);
}

// Everything the resets touch, written out so that two states can be compared.
std::string snapshot(const plotinfost &p)
{
  // The text is built field by field, so only what is written here takes part in the comparison. A
  // field that a reset starts to touch has to be added to be covered.
  std::ostringstream o;
  auto list = [&o](const auto &v) {
    o << '[';
    // The cast makes byte-sized elements print as numbers; a uint8_t would otherwise go into the
    // stream as a raw character.
    for (const auto &x : v) o << (int64_t)x << ',';
    o << ']';
  };
  o << p.mode << ' ' << (int)p.marker << ' ' << p.keepstead_rank << ' ' << p.level_value << ' ' << p.progress_flags
    << ' ' << p.strange_mood_cooldown << ' ' << p.embark_minima[0] << ' ' << p.event_id << ' ' << p.selected_id
    << ' ' << (int)p.autosave_pending << ' ' << p.autosave_delay << ' ' << p.hauling_routes.next_id << ' '
    << p.invasions.next_id << ' ' << p.burrows.next_id << ' ' << p.item_kind_counter << ' ' << p.schedule_value
    << ' ' << p.difficulty.enemy_preset << ' ' << p.difficulty.economy_preset << ' ' << p.meeting.current_meeting_id
    << ' ' << p.burrow_editing.brush_y << ' ' << p.waypoints.symbol_tile << ' ' << p.civ_id << ' ';
  list(p.currency_value);
  list(p.economic_stone);
  list(p.kitchen_item_types);
  list(p.kitchen_mat_types);
  list(p.kitchen_mat_indices);
  list(p.kitchen_exc_types);
  list(p.path_cost);
  list(p.standing_orders.options);
  list(p.counter_block);
  for (const auto &slot : p.recenter) o << slot.name << slot.x << ';';
  o << p.hints.size() << p.autosave_rotation.size() << p.recenter_names.size() << p.thefts.size()
    << p.animal_assignments.size() << p.activity_statistics.food << p.save_screen.stage;
  return o.str();
}

TEST_F(PlayStateReset, NewGameResetTwiceEqualsOnce)
{
  // At least one definition of each kind is loaded, so the lists rebuilt from them are not empty
  // and a second reset would double any list it appended to without clearing.
  add_inorganic().smelt_inorganic.index.push_back(1);
  add_inorganic();
  add_plant(true, {1});
  add_civilisation({3, 4});
  p_->civ_id = 7;
  p_->recenter[2].name = "gate";
  p_->recenter[2].x = 5;
  // The list holds pointers, so the string is made on the heap and left for the reset to dispose
  // of.
  p_->recenter_names.push_back(new std::string("gate"));
  p_->thefts.push_back(new theft_recordst());
  p_->hints = {1, 2};
  p_->activity_statistics.food = 40;

  plotinfo_new_game_reset(*p_);
  const std::string once = snapshot(*p_);
  plotinfo_new_game_reset(*p_);
  // Comparing the text of both states catches counters that creep up and lists that grow from one
  // reset to the next.
  EXPECT_EQ(snapshot(*p_), once);
  // The one plantable seed gives one entry even after two resets. This and the recenter checks pin
  // actual values, since two equally wrong states would also compare equal.
  EXPECT_EQ(p_->kitchen_item_types.size(), 1u);
  EXPECT_EQ(p_->recenter[2].x, -1);
  EXPECT_TRUE(p_->recenter[2].name.empty());
}

TEST_F(PlayStateReset, ItemTallyMirrorsThePriceLists)
{
  p_->price_factors[0] = {128, 128, 128};
  p_->price_factors[31] = {7};
  item_tallyst tally;
  // Price list 5 was left empty, so these stale counts have to vanish. The tally takes each list's
  // length from the prices but not its values: three prices of 128 become three zeros.
  tally.lists[5] = {1, 2};
  item_tally_init(tally, *p_);
  EXPECT_EQ(tally.lists[0], (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(tally.lists[31], (std::vector<int32_t>{0}));
  EXPECT_TRUE(tally.lists[5].empty());
}

}  // namespace
