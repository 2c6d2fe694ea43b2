// The adventurer's retirement site and the remains a site's owners put on
// show as a unit leaves play.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_body_events.h"
#include "history/identity.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "world/site_departures.h"
#include "world/support/local_map.h"

namespace {

// Tests what a site does as a unit leaves play: get_adventurer_retire_site finds the site where
// the adventurer may retire, and display_body_at_site puts a dead unit's remains on a weapon and
// records the event. The fixture builds a world in which retirement is allowed, with one site, its
// owners, a second entity and an adventurer tied to a figure and a nemesis record. The tests then
// change one condition at a time and look at the result. The world lists point into the fixture,
// so its destructor has to empty them.
constexpr int32_t OWNER = 3, ENEMY = 4, FIGURE = 70;

class SiteDepartures : public local_map_test {
public:
  SiteDepartures()
  {
    gamemode = GAMEMODE_ADVENTURE;
    make_map(3, 3, 3, TILETYPE_OPEN_SPACE);
    for (int16_t x = 0; x < 48; ++x)
      for (int16_t y = 0; y < 48; ++y) set_tile(x, y, 0, TILETYPE_LAYER_FLOOR_1);
    world.world_data = new world_datast();
    site_.id = 12;
    // The site is the single square 0,0, which covers the 48 by 48 tiles of the map. So x 10 or 12
    // lies inside it and x 100 outside.
    site_.global_x1 = site_.global_x2 = 0;
    site_.global_y1 = site_.global_y2 = 0;
    link_.site_id = site_.id;
    link_.entity_id = OWNER;
    link_.flags = 1;
    site_.entity_links.push_back(&link_);
    world.world_data->sites.push_back(&site_);
    owner_.id = OWNER;
    enemy_.id = ENEMY;
    world.entities = {&owner_, &enemy_};

    figure_ = add_figure(FIGURE, "Urist");
    record_ = new_nemesis_record();
    record_->figure = figure_;
    record_->flags.resize(32);
    // Retirement depends on this flag: the case "record unmarked" clears it and gets no site.
    record_->flags.set_flag(0);
    world.nemesis.all.push_back(record_);

    adventurer_.id = 5;
    adventurer_.civ_id = OWNER;
    adventurer_.hist_figure_id = FIGURE;
    adventurer_.pos = {10, 10, 1};
    // Ties the unit to its nemesis record by id. The reference is allocated on the heap, and the
    // fixture's destructor deletes it.
    general_refst *ref = make_general_ref(GENERAL_REF_IS_NEMESIS);
    ref->set_id(record_->id);
    adventurer_.general_refs.push_back(ref);
    world.units_active.push_back(&adventurer_);
    world.adventurer = &adventurer_;
  }
  ~SiteDepartures() override
  {
    // This body runs before the members and the base class are destroyed, so no world list still
    // points at site_, owner_, enemy_ or adventurer_ when they go. Crimes and references are heap
    // objects and are deleted, while nemesis records give their slot back to the pool.
    world.adventurer = nullptr;
    world.units_active.clear();
    world.entities.clear();
    for (crimest *crime : world.crimes) delete crime;
    world.crimes.clear();
    world.identities.clear();
    for (general_refst *ref : adventurer_.general_refs) delete ref;
    adventurer_.general_refs.clear();
    site_.entity_links.clear();
    world.world_data->sites.clear();
    for (nemesis_recordst *r : world.nemesis.all) nemesis_pool_release_slot(r->pool_slot);
    world.nemesis.all.clear();
    owner_.diplomacy_states.clear();
    for (auto *def : weapon_defs_) delete def;
    world.raws.itemdefs.weapons.clear();
  }

  // The figure's list holds a heap object, which the table test deletes itself between its cases.
  void link_figure(histfig_entity_link_type kind, int32_t entity)
  {
    histfig_entity_linkst *made = make_histfig_entity_link(kind);
    made->entity_id = entity;
    made->link_strength = 100;
    figure_->entity_links.push_back(made);
  }
  // A body part on the ground at (x, 12, 1), listed among the world's items.
  static itemst *remains(int32_t id, int16_t x)
  {
    auto *item = new itemst_for_test();
    item->id = id;
    world.items.all_items.push_back(item);
    item->move_to_ground(x, 12, 0);  // on the floor, not in the air above it
    return item;
  }
  // Either key may be -1: (FIGURE, -1) accuses the figure alone, and (-1, 9) accuses identity 9
  // with no figure named. The crime is set at site_ and counts as reported.
  void report_crime(int32_t figure, int32_t identity)
  {
    auto *crime = new crimest();
    crime->flags = CRIME_FLAG_REPORTED;
    crime->site_id = site_.id;
    crime->criminal.figure_id = figure;
    if (identity != -1) crime->criminal.identities.push_back(identity);
    world.crimes.push_back(crime);
  }

  world_sitest site_;
  entity_site_linkst link_;
  historical_entityst owner_, enemy_;
  history_figurest *figure_ = nullptr;
  nemesis_recordst *record_ = nullptr;
  unitst adventurer_;
  std::vector<itemdef_weaponst *> weapon_defs_;
};

TEST_F(SiteDepartures, TheAdventurerRetiresWhereTheOwnersBearItNoGrudge)
{
  EXPECT_EQ(get_adventurer_retire_site(world), &site_);

  // The lambdas capture nothing, so they convert to plain function pointers and must get the
  // fixture as an argument.
  struct casest {
    const char *what;
    void (*spoil)(SiteDepartures &);
  };
  const casest cases[] = {
      {"dead", [](SiteDepartures &t) { t.adventurer_.flags1 |= UNIT_FLAGS1_INACTIVE; }},
      {"record unmarked", [](SiteDepartures &t) { t.record_->flags.clear_flag(0); }},
      {"outside every site", [](SiteDepartures &t) { t.adventurer_.pos = {100, 10, 1}; }},
      {"owners closed", [](SiteDepartures &t) { t.owner_.flags |= 1u << 4; }},
      {"an enemy of the owners", [](SiteDepartures &t) { t.link_figure(HISTFIG_ENTITY_LINK_ENEMY, OWNER); }},
      {"a criminal to the owners", [](SiteDepartures &t) { t.link_figure(HISTFIG_ENTITY_LINK_CRIMINAL, OWNER); }},
      {"wanted for a reported crime", [](SiteDepartures &t) { t.report_crime(FIGURE, -1); }},
      {"serving a people at war with the owners",
       [](SiteDepartures &t) {
         // This case needs both halves: the figure serves ENEMY as a mercenary, and the owners
         // hold state 5 towards ENEMY. The figure itself has no bad link to the owners.
         t.link_figure(HISTFIG_ENTITY_LINK_MERCENARY, ENEMY);
         auto *war = new entity_diplomacy_statest();
         war->other_entity_id = ENEMY;
         war->state = 5;
         t.owner_.diplomacy_states.push_back(war);
       }},
  };
  for (const casest &c : cases) {
    SiteDepartures &t = *this;
    // Each case has to start from the state that was accepted above, or a leftover from an earlier
    // case could cause the nullptr. So the plain fields are saved here, and links, crimes and
    // diplomacy states are removed after the check.
    const uint32_t flags1 = adventurer_.flags1, owner_flags = owner_.flags;
    const auto pos = adventurer_.pos;
    c.spoil(t);
    EXPECT_EQ(get_adventurer_retire_site(world), nullptr) << c.what;
    adventurer_.flags1 = flags1;
    owner_.flags = owner_flags;
    adventurer_.pos = pos;
    record_->flags.set_flag(0);
    for (histfig_entity_linkst *link : figure_->entity_links) delete link;
    figure_->entity_links.clear();
    for (crimest *crime : world.crimes) delete crime;
    world.crimes.clear();
    owner_.clear_diplomacy_states();
  }
  // A crime nobody reported, or one at another people's site, wants nobody.
  report_crime(FIGURE, -1);
  // Apart from the missing reported flag this is the same crime that made the figure wanted in the
  // table above.
  world.crimes.back()->flags = 0;
  EXPECT_EQ(get_adventurer_retire_site(world), &site_);
}

TEST_F(SiteDepartures, UnderAnIdentityTheLawLooksForTheIdentity)
{
  identityst known;
  known.id = 9;
  // What the figure did under its own name does not follow the identity.
  link_figure(HISTFIG_ENTITY_LINK_CRIMINAL, OWNER);
  world.identities = {&known};
  adventurer_.identity_id = 9;
  // The criminal link alone would refuse the site, as the table test shows, but with identity_id
  // set it is not held against the unit.
  EXPECT_EQ(get_adventurer_retire_site(world), &site_);
  report_crime(-1, 9);
  EXPECT_EQ(get_adventurer_retire_site(world), nullptr);
  // The list points at the local known, so it is emptied before that goes out of scope.
  world.identities.clear();
}

TEST_F(SiteDepartures, TheOwnersImpaleTheRemainsOnOneOfTheirWeapons)
{
  auto *spear = new itemdef_weaponst();
  // The fixture keeps the pointer so that its destructor can delete the definition, since the raws
  // list is only cleared.
  weapon_defs_.push_back(spear);
  world.raws.itemdefs.weapons.push_back(spear);
  world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
  owner_.weapon_types = {0};
  // The two lists run in parallel: entry 0 pairs material type 0 with index 0.
  owner_.resources.equipment_materials[1].mat_type = {0};
  owner_.resources.equipment_materials[1].mat_index = {0};

  itemst *head = remains(300, 12), *far = remains(301, 100);  // the second lies outside the site
  unitst dead;
  dead.hist_figure_id = FIGURE;
  // Three outcomes in one list: 300 lies in the site, 301 lies outside it, and 302 has no item and
  // must be passed over.
  dead.corpse_item_ids = {300, 301, 302};  // 302 is gone

  // Without a site nothing may be built, and the remains stay as they were for the call below.
  display_body_at_site(world, &dead, nullptr);
  EXPECT_TRUE(world.building_handler.lists[BUILDING_LIST_IN_PLAY].empty());

  display_body_at_site(world, &dead, &site_);
  ASSERT_EQ(world.building_handler.lists[BUILDING_LIST_IN_PLAY].size(), 1u);
  auto *display = dynamic_cast<building_weaponst *>(world.building_handler.lists[BUILDING_LIST_IN_PLAY][0]);
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->flags & BUILDING_FLAG_COMPLETE);
  ASSERT_EQ(display->contained_items.size(), 2u);
  // The order matters to this check: the weapon goes in first and the remains after it.
  EXPECT_EQ(display->contained_items[0]->item->get_type(), ITEM_TYPE_WEAPON);
  EXPECT_EQ(display->contained_items[1]->item, head);
  EXPECT_FALSE(head->flags & ITEM_FLAG_ON_GROUND);
  // Only the part that was put on display leaves the ground; the one outside the site stays where
  // it lay.
  EXPECT_TRUE(far->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_LT(display->centerx, 48);
  EXPECT_LT(display->centery, 48);

  ASSERT_EQ(world.history.events.size(), 1u);
  auto *event = dynamic_cast<history_event_body_abusedst *>(world.history.events[0]);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->abuse_type, BODY_ABUSE_IMPALED);
  EXPECT_EQ(event->abuser_entity_id, OWNER);
  EXPECT_EQ(event->site_id, site_.id);
  // The event names the body by its historical figure, not by the ids of the items used.
  EXPECT_EQ(event->bodies, std::vector<int32_t>{FIGURE});
  EXPECT_EQ(event->abuse_detail[0], ITEM_TYPE_WEAPON);
}

TEST_F(SiteDepartures, NoWeaponsOrNoRemainsInTheSiteMeanNoDisplayAndNoEvent)
{
  itemst *head = remains(300, 12);
  unitst dead;
  dead.hist_figure_id = FIGURE;
  dead.corpse_item_ids = {300};
  display_body_at_site(world, &dead, &site_);  // the owners bear no weapons
  // The item is lifted from its old tile before it is put down at x 100. Now the owners have a
  // weapon type, so the remains lying outside is what stops the second call.
  head->leave_ground(false, false);
  head->move_to_ground(100, 12, 1);
  owner_.weapon_types = {0};
  display_body_at_site(world, &dead, &site_);  // nothing of it lies in the site
  EXPECT_TRUE(world.building_handler.lists[BUILDING_LIST_IN_PLAY].empty());
  EXPECT_TRUE(world.history.events.empty());
  EXPECT_TRUE(head->flags & ITEM_FLAG_ON_GROUND);
}

}  // namespace
