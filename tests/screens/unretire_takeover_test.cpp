// Taking back a retired keepstead's people: its members keep what they
// carry, and its visitors stay on as guests.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_move_into_container.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Runs take_over_units() on hand-made units in the global world and plotinfo, then reads back what
// it changed. A fixture sets the game mode, the year, the player's civilisation and two groups;
// its helpers make members, visitors with a historical figure, and carried items. One test follows
// the visit record a guest ends up with, the other the claim lists and equipment requests. Units
// must be in world.units_active before the call, and the destructor empties the shared lists so
// that the next test starts without them.
constexpr int32_t CIV = 40, NOMADS = 41, TROUPE = 42;

class UnretireTakeover : public ::testing::Test {
 protected:
  UnretireTakeover()
  {
    // These globals outlive the fixture, so their values are kept here and put back by the
    // destructor. The tick is only saved; a test that depends on it sets its own.
    saved_mode_ = gamemode;
    saved_year_ = ::year;
    saved_tick_ = season_count;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = CIV;
    nomads_.id = NOMADS;
    nomads_.type = 4;
    troupe_.id = TROUPE;
    troupe_.type = 8;
    // The list points at the fixture's own members, and holds no entity with the id CIV.
    world.entities = {&nomads_, &troupe_};
    ::year = 20;
  }
  ~UnretireTakeover() override
  {
    while (!world.units_all.empty()) unit_pool_release_unit(world.units_all.back());
    // The units are already released above, so the pointers left in this list are dropped without
    // being followed.
    world.units_active.clear();
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures.clear();
    // Only cleared, not deleted: nomads_ and troupe_ belong to the fixture.
    world.entities.clear();
    plotinfo_new_game_reset(plotinfo);
    gamemode = saved_mode_;
    ::year = saved_year_;
    season_count = saved_tick_;
  }

  unitst &member()
  {
    unitst *unit = unitst::create();
    unit->civ_id = CIV;
    world.units_active.push_back(unit);
    return *unit;
  }
  // A visiting unit of another people with a figure of the trade.
  unitst &visitor(int16_t trade, std::vector<int32_t> groups = {})
  {
    unitst *unit = unitst::create();
    unit->civ_id = 99;
    auto *figure = new history_figurest();
    // Ids run from 1 in list order, so the first figure gets 1 and the second 2.
    figure->global_id = int32_t(world.history.figures.size()) + 1;
    figure->info = new histfig_infost();
    figure->info->whereabouts = new histfig_state_profilest();
    figure->info->whereabouts->state = 5;
    figure->info->skills = std::make_unique<history_figure_skill_profilest>();
    figure->info->skills->current_job = trade;
    for (int32_t group : groups) figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, group, 100);
    world.history.figures.push_back(figure);
    unit->hist_figure_id = figure->global_id;
    world.units_active.push_back(unit);
    return *unit;
  }
  static itemst *carry(unitst &unit, int16_t type)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, -1, -1, false);
    unit.add_inventory_item(item, 0, -1, -1, false);
    return item;
  }

  historical_entityst nomads_, troupe_;
  int32_t saved_mode_ = 0, saved_year_ = 0, saved_tick_ = 0;
};

}  // namespace

TEST_F(UnretireTakeover, AVisitorStaysHalfAYearForWhatItCameFor)
{
  // Half a year is 201600 ticks and a year 403200. From tick 300000 the stay ends at 501600, which
  // is tick 98400 of year 21; from 100000 it ends at 301600, still in year 20. The last two rows
  // differ only in the groups: belonging to NOMADS as well turns the bard's kind 3 with a troupe
  // into kind 2 without one.
  struct {
    int32_t tick;
    int16_t trade;
    std::vector<int32_t> groups;
    int32_t year, leave_tick, kind, troupe;
  } cases[] = {
      {300000, PROFESSION_STANDARD, {}, 21, 98400, 2, -1},
      {100000, PROFESSION_HISTORIAN, {}, 20, 301600, 1, -1},
      {0, PROFESSION_BARD, {TROUPE}, 20, 201600, 3, TROUPE},
      {0, PROFESSION_BARD, {TROUPE, NOMADS}, 20, 201600, 2, -1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tick);
    season_count = c.tick;
    unitst &guest = visitor(c.trade, c.groups);
    // An old stay is forgotten.
    auto *old = new unit_visit_recordst();
    old->goals.resize(3);
    old->link = 6;
    set_visit_record(guest, old);
    // It came with a party, and stays on its own.
    guest.visit_link = 6;
    take_over_units();
    EXPECT_EQ(guest.visit_link, -1);
    const unit_visit_recordst *stay = visit_record_of(guest);
    ASSERT_NE(stay, nullptr);
    EXPECT_EQ(stay->link, -1);
    EXPECT_EQ(stay->departure_year, c.year);
    EXPECT_EQ(stay->departure_tick, c.leave_tick);
    ASSERT_EQ(stay->goals.size(), 1u);
    EXPECT_EQ(stay->goals[0].kind, c.kind);
    EXPECT_EQ(stay->goals[0].target_id, c.troupe);
    EXPECT_NE(guest.flags2 & (1u << 23), 0u);
    // Takes this guest off the active list before the next case; the unit itself lives until the
    // destructor releases it.
    world.units_active.clear();
  }
}

TEST_F(UnretireTakeover, WeaponsTheCivilisationMayNotUseStayWithTheirCarrier)
{
  // Carries nothing, but starts out holding the claims on the axe and on one round.
  unitst &before = member();
  unitst &carrier = member();
  itemst *axe = carry(carrier, ITEM_TYPE_WEAPON);
  // The axe was kept for another unit, and one round for that unit too.
  plotinfo.equipment_claim_items = {axe->id};
  // The item and unit lists run in parallel: the unit at an index holds the claim on the item at
  // the same index.
  plotinfo.equipment_claim_units = {before.id};
  itemst *quiver = carry(carrier, ITEM_TYPE_QUIVER);
  std::vector<itemst *> rounds;
  for (int i = 0; i < 3; ++i) {
    rounds.push_back(item_handlerst_create_item(ITEM_TYPE_AMMO, -1, 0, -1, -1, false));
    move_item_into_container(*rounds.back(), *quiver);
  }
  plotinfo.hunting_claim_items = {rounds[2]->id};
  plotinfo.hunting_claim_units = {before.id};
  // A stranger's goods are none of the keepstead's business.
  unitst &stranger = member();
  stranger.civ_id = 99;
  carry(stranger, ITEM_TYPE_WEAPON);

  take_over_units();

  // This unit is flagged too, although it carries nothing and its claim on the axe goes to the
  // carrier.
  EXPECT_NE(before.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST, 0u);
  EXPECT_NE(carrier.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST, 0u);
  EXPECT_EQ(stranger.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST, 0u);
  // The exact list also shows that the stranger's weapon was not claimed.
  EXPECT_EQ(plotinfo.equipment_claim_items, (std::vector<int32_t>{axe->id, quiver->id}));
  EXPECT_EQ(plotinfo.equipment_claim_units, (std::vector<int32_t>{carrier.id, carrier.id}));
  // The claim on rounds[2] was there first, yet the two new ones stand before it, and the unit
  // list below has to shift in step.
  EXPECT_EQ(plotinfo.hunting_claim_items, (std::vector<int32_t>{rounds[0]->id, rounds[1]->id, rounds[2]->id}));
  EXPECT_EQ(plotinfo.hunting_claim_units, (std::vector<int32_t>{carrier.id, carrier.id, before.id}))
      << "a round already kept for a unit stays with it";
  EXPECT_EQ(carrier.item_sets[0], (std::vector<int32_t>{axe->id, quiver->id}));
  EXPECT_EQ(carrier.personal_item_ids, carrier.item_sets[0]) << "its own gear whatever the set";
}
