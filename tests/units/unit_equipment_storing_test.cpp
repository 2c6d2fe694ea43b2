// An artifact a unit carries goes to the location of its groups that wants
// it: a store-object activity for the artifact and that location's zone, or
// for the artifact inside a carried container.
#include <gtest/gtest.h>

#include <memory>

#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/activity_store_object.h"
#include "units/unit_records.h"
#include "world/walk_groups.h"
#include "worldgen/world_data.h"

namespace {

// Checks that a carried artifact starts an activity to store it in a location that asked for it.
// The fixture builds the whole chain: the keeper's figure is linked to a group, the group owns a
// library, the library requests the artifact and names a zone on the map. The tests call
// start_storing_artifact and look at the activity in the world list, its event and the ids it
// carries. One test breaks a single link at a time and expects no activity.
constexpr int32_t GROUP = 30, RELIC = 4, ZONE = 70;

class artifact_storing : public unit_action_map {
protected:
  artifact_storing()
  {
    world.walk_groups_dirty = false;
    // One walk group covers the whole level, so the keeper at (5, 5) and the zone at (10, 10) are
    // connected.
    for (int16_t x = 0; x < 32; ++x)
      for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
    auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->id = ZONE;
    zone->z = 0;
    zone->room.x = 10, zone->room.y = 10, zone->room.width = 1, zone->room.height = 1;
    // The extents array needs width times height entries, here 1 x 1, and its single 1 marks the
    // tile as part of the room.
    zone->room.extents = new uint8_t[1]{1};
    world.building_handler.all.push_back(zone);

    world.world_data = new world_datast();
    auto *site = new world_sitest();
    site->id = 7;
    site->global_x1 = site->global_y1 = 0;
    site->global_x2 = site->global_y2 = 0;
    std::unique_ptr<abstract_building_libraryst> made = new_library();
    // The plain pointer is taken while the unique_ptr still owns the library; release() below
    // hands ownership to the site, and the tests go on using this pointer.
    library = made.get();
    library->id = 1;
    library->owner_entity_id = GROUP;
    library->flags = ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS;
    library->contents.zone_ids = {ZONE};
    library_artifact_requestst request;
    request.artifact_id = RELIC;
    library->requests.push_back(request);
    site->buildings.push_back(made.release());
    world.world_data->sites.push_back(site);

    auto *figure = new history_figurest;
    figure->global_id = 5;
    // This link joins the keeper, through figure 5, to the group that owns the library.
    figure->add_entity_link(HISTFIG_ENTITY_LINK_POSITION, GROUP, 100);
    world.history.figures.push_back(figure);
    keeper = &make_unit(1, 5, 5);
    keeper->hist_figure_id = 5;

    relic = new item_gemst(true);
    relic->id = 90;
    relic->flags |= ITEM_FLAG_ARTIFACT;
    // The artifact is tied up from both sides: the item carries the flag and a reference to RELIC,
    // and the record with that id points back to the item.
    relic->add_general_ref(GENERAL_REF_IS_ARTIFACT, RELIC);
    world.items.all_items.push_back(relic);
    auto *record = new artifact_recordst(true);
    record->id = RELIC;
    record->item = relic;
    world.artifacts.push_back(record);
  }
  ~artifact_storing() override
  {
    for (artifact_recordst *r : world.artifacts) delete r;
    world.artifacts.clear();
  }
  static size_t store_activities()
  {
    size_t n = 0;
    for (const activity_entryst *a : world.activities) n += a->type == ACTIVITY_KIND_STORE_OBJECT;
    return n;
  }

public:
  // Public because the lambdas in the table of cases reach these through an artifact_storing
  // reference, which protected access would not allow from a derived test class.
  abstract_building_libraryst *library = nullptr;
  unitst *keeper = nullptr;
  item_gemst *relic = nullptr;
};

TEST_F(artifact_storing, TheArtifactGoesToTheZoneOfTheLocationThatWantsIt)
{
  keeper->start_storing_artifact(*relic);
  ASSERT_EQ(keeper->activity_ids_b.size(), 1u);
  ASSERT_EQ(world.activities.size(), 1u);
  const activity_entryst &activity = *world.activities[0];
  EXPECT_EQ(activity.type, ACTIVITY_KIND_STORE_OBJECT);
  ASSERT_EQ(activity.events.size(), 1u);
  // A cast to a reference throws if the event is of another type, so a wrong kind fails the test
  // at once.
  const auto &event = dynamic_cast<const activity_event_store_objectst &>(*activity.events[0]);
  EXPECT_EQ(event.item_id, relic->id);
  EXPECT_EQ(event.zone_id, ZONE);
  EXPECT_EQ(event.furniture_id, -1) << "the zone has no display";
}

TEST_F(artifact_storing, NothingStartsWithoutAWishAGroupOrAdmission)
{
  struct casest {
    const char *what;
    // A plain function pointer is enough because the lambdas capture nothing; the fixture is
    // passed in instead.
    void (*spoil)(artifact_storing &);
  } cases[] = {
      {"the request is settled", [](artifact_storing &t) { t.library->requests[0].flags = 1; }},
      {"another group's location", [](artifact_storing &t) { t.library->owner_entity_id = GROUP + 1; }},
      {"the location admits nobody", [](artifact_storing &t) { t.library->flags = 0; }},
      {"no figure", [](artifact_storing &t) { t.keeper->hist_figure_id = -1; }},
      {"not an artifact", [](artifact_storing &t) { t.relic->flags &= ~ITEM_FLAG_ARTIFACT; }},
  };
  for (const casest &c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the values a case may spoil are saved here and put back
    // after it. Otherwise a later case could pass because of an earlier one's damage.
    const int32_t figure = keeper->hist_figure_id;
    const uint32_t item_flags = relic->flags, place_flags = library->flags;
    const int32_t owner = library->owner_entity_id;
    c.spoil(*this);
    keeper->start_storing_artifact(*relic);
    EXPECT_TRUE(keeper->activity_ids_b.empty());
    EXPECT_EQ(store_activities(), 0u);
    keeper->hist_figure_id = figure;
    relic->flags = item_flags;
    library->flags = place_flags;
    library->owner_entity_id = owner;
    library->requests[0].flags = 0;
  }
}

TEST_F(artifact_storing, AnArtifactInsideACarriedContainerIsStored)
{
  auto *chest = new item_gemst(true);
  chest->id = 91;
  world.items.all_items.push_back(chest);
  // The contents flag, the artifact flag and the reference by id together make this item a
  // container of the relic. The chest lacks ITEM_FLAG_ARTIFACT itself, so the artifact has to be
  // found inside it.
  chest->flags |= ITEM_FLAG_HAS_CONTENTS;
  chest->flags2 |= ITEM_FLAG2_HOLDS_ARTIFACT;
  chest->add_general_ref(GENERAL_REF_CONTAINS_ITEM, relic->id);
  keeper->start_storing_artifact(*chest);
  ASSERT_EQ(world.activities.size(), 1u);
  const auto &event = dynamic_cast<const activity_event_store_objectst &>(*world.activities[0]->events[0]);
  EXPECT_EQ(event.item_id, relic->id) << "the artifact itself, not its container";
}

}  // namespace
