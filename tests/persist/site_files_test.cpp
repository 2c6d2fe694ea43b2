// Site files: a site's contents leave with it and come back in place,
// whatever the map's origin is when it returns.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/paths.h"
#include "core/support/errorlog_lines.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/art_image.h"
#include "history/history_collection.h"
#include "history/history_event_site_endings.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/machine.h"
#include "persist/site_files.h"
#include "units/unit.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/map_access.h"
#include "world/map_event_lists.h"
#include "world/support_columns.h"
#include "world/support/local_map.h"

namespace {

namespace fs = std::filesystem;

// Holds a small local map in the global world and a site on its eastern half. A typical test
// furnishes the map, exports the site, discards the contents and loads the site again. The world,
// path roots and save folder are all global, so the destructor puts them back to empty for the
// next test.
struct site_files_test : local_map_test {
  world_sitest site;

  site_files_test()
  {
    // Site files go under the per-user folder: this test's own, so that
    // tests running side by side never share them.
    set_path_roots(fs::current_path(), fs::current_path());
    world.world_data = new world_datast();
    site.id = 12;
    // With region_x at 20 and 48 squares to an embark tile, global x 21 covers local x 48 to 95.
    // That is why the tests treat x 48 as the site's west edge.
    site.global_x1 = site.global_x2 = 21;  // the eastern embark tile of two
    site.global_y1 = site.global_y2 = 5;
    place_map(100, 3);
  }
  ~site_files_test() override
  {
    discard_contents();
    world.art_images.save_folder.clear();
    set_path_roots({}, {});
  }

  // Two embark tiles east-west at (20, 5), `levels` levels from `origin`.
  static void place_map(int32_t origin, int32_t levels)
  {
    // Tests call this again to move the map, so the old map has to go before a new one is made.
    // Six by three blocks of 16 squares give the 96 by 48 set below.
    free_local_map(world);
    make_map(6, 3, levels);
    world.region_x = 20;
    world.region_y = 5;
    // A world level is region_z plus the local z: with an origin of 100, local level 2 is world
    // level 102.
    world.region_z = origin;
    world.map_size_x = 96;
    world.map_size_y = 48;
    world.map_size_z = levels;
  }

  // What the map's discard does once the site has left.
  static void discard_contents()
  {
    // The list of items in play is emptied before the items are deleted, so it never holds dead
    // pointers. The loop after it ends only because deleting an item also takes it out of
    // all_items.
    world.items.play_items.clear();
    while (!world.items.all_items.empty()) delete world.items.all_items.back();
    // A list number may have no list behind it, so the pointer is tested before the list is
    // cleared. These lists only point at items that are already gone.
    for (int32_t n = 1; n < WORLD_ITEM_LIST_COUNT; ++n)
      if (std::vector<itemst *> *list = world.items.list(n)) list->clear();
    world.building_handler.clear();
    // The vectors hold plain pointers, so machines and constructions are deleted one by one before
    // the vectors are emptied.
    for (machinest *machine : world.machine_handler.all) delete machine;
    world.machine_handler.all.clear();
    for (constructionst *c : world.constructions) delete c;
    world.constructions.clear();
    destroy_map_event_lists(world);
  }

  // Puts the rock in play but does not itself enter it in its block's item list. The on-ground
  // flag matters on loading: the round trip expects such a rock to be in that list afterwards.
  static itemst *rock_at(int16_t x, int16_t y, int16_t z)
  {
    itemst *rock = new_item_of_type(ITEM_TYPE_ROCK, false);
    rock->flags |= ITEM_FLAG_ON_GROUND;
    rock->pos = {x, y, z};
    insert_item_sorted_by_id(rock, world.items.play_items);
    return rock;
  }

  // A rock, a chair, a machine, an engraving and a construction on the
  // site's tile, and a rock west of it.
  void furnish()
  {
    rock_at(50, 6, 1);
    rock_at(5, 6, 1);  // the western tile stays
    buildingst *chair = building_handlerst_create_building(BUILDING_TYPE_CHAIR);
    // The chair takes up one square, so its corners and its centre are the same point; places()
    // reads only the centre.
    chair->x1 = chair->x2 = chair->centerx = 60;
    chair->y1 = chair->y2 = chair->centery = 20;
    chair->z = 2;
    world.building_handler.lists[BUILDING_LIST_IN_PLAY].push_back(chair);
    auto *machine = new machinest();
    machine->id = 3;
    machine->x = 70, machine->y = 30, machine->z = 0;
    world.machine_handler.all.push_back(machine);
    auto *engraving = new engravingst();
    engraving->x = 80, engraving->y = 40, engraving->z = 2;
    // Positions alone would not show whether an engraving's other data survives, so this number is
    // checked separately after loading.
    engraving->masterpiece_event = 44;
    world.engravings.push_back(engraving);
    auto *construction = new constructionst();
    // Column 49 is the second one inside the site, close to the x 48 edge.
    construction->x = 49, construction->y = 1, construction->z = 1;
    add_construction(world, construction);
  }

  // The defaulted comparison lets EXPECT_EQ compare whole lists of places at once.
  struct placest {
    int32_t x, y, z;
    bool operator==(const placest &) const = default;
  };
  // The kinds are gathered in a fixed order, and within each kind in the order of its world list.
  // Two snapshots are therefore equal only if each object is back in its old position in the list
  // as well as on the map.
  static std::vector<placest> places()
  {
    std::vector<placest> out;
    for (const itemst *item : world.items.all_items) out.push_back({item->pos.x, item->pos.y, item->pos.z});
    for (const buildingst *b : world.building_handler.all) out.push_back({b->centerx, b->centery, b->z});
    for (const machinest *m : world.machine_handler.all) out.push_back({m->x, m->y, m->z});
    for (const engravingst *e : world.engravings) out.push_back({e->x, e->y, e->z});
    for (const constructionst *c : world.constructions) out.push_back({c->x, c->y, c->z});
    return out;
  }

  // The file name carries the site's id, 12 here, so a test that changes site.id would have to
  // look elsewhere.
  static fs::path current_file() { return path_preferred(relative_pathst("save/current/site-12.dat")); }
};

TEST_F(site_files_test, ASiteComesBackInPlaceAndLevelsFollowTheMapsOrigin)
{
  furnish();
  export_site(world, site);
  ASSERT_TRUE(fs::exists(current_file()));
  // The export records the world levels the site spans: the origin, 100, and the top of three
  // levels, 100 + 3 - 1 = 102.
  EXPECT_EQ(site.level_base, 100);
  EXPECT_EQ(site.level_top, 102);
  // Export leaves everything where it stood.
  const std::vector<placest> before = places();
  // Two rocks, a chair, a machine, an engraving and a construction. The western rock counts too,
  // as the export removes nothing.
  EXPECT_EQ(before.size(), 6u);

  struct case_t {
    // dz is what a local z gains when the origin drops. From 100 to 98 it is 2, so the rock at
    // local level 1, world level 101, returns at local level 3. The second case has five levels so
    // that the chair, moved from 2 to 4, still fits.
    int32_t origin, levels, dz;
  };
  // The same origin, then an origin two levels further down: the same world
  // levels are two levels higher in local terms.
  for (const case_t c : {case_t{100, 3, 0}, case_t{98, 5, 2}}) {
    SCOPED_TRACE(c.origin);
    // The second case reads the same file again, so whatever the first load brought in must be
    // gone or it would be counted twice.
    discard_contents();
    place_map(c.origin, c.levels);
    ASSERT_TRUE(load_site(world, site));
    // Only what stood at x 48 or further east is in the file. The rock at x 5 was discarded with
    // the old map and must not return, which leaves five places.
    std::vector<placest> expected;
    for (const placest &p : before)
      if (p.x >= 48) expected.push_back({p.x, p.y, p.z + c.dz});
    EXPECT_EQ(places(), expected);
    ASSERT_EQ(world.engravings.size(), 1u);
    EXPECT_EQ(world.engravings[0]->masterpiece_event, 44) << "the engraving keeps its masterpiece";
    ASSERT_EQ(world.items.play_items.size(), 1u);
    const itemst &rock = *world.items.play_items[0];
    const map_blockst *block = world.get_map_block(rock.pos.x, rock.pos.y, rock.pos.z);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->items, std::vector<int32_t>{rock.id}) << "a rock on the ground is in its block's list";
  }
}

// The first export runs with the flag clear, so a file does exist when the load turns it down. The
// file is then removed to show that a flagged site is not written either.
TEST_F(site_files_test, ASiteWithoutAFileIsNeitherWrittenNorRead)
{
  furnish();
  export_site(world, site);
  site.flags |= WORLD_SITE_FLAG_NO_SITE_FILE;
  discard_contents();
  EXPECT_FALSE(load_site(world, site));
  EXPECT_TRUE(world.items.all_items.empty());
  fs::remove(current_file());
  export_site(world, site);
  EXPECT_FALSE(fs::exists(current_file()));
}

// The file is moved out of save/current into save/region3. The same load fails while
// art_images.save_folder is empty and succeeds once it names that folder, so the folder name is
// what leads the loader there.
TEST_F(site_files_test, AFileOnlyInTheWorldsFolderIsFound)
{
  furnish();
  export_site(world, site);
  const fs::path named = path_preferred(relative_pathst("save/region3/site-12.dat"));
  fs::create_directories(named.parent_path());
  fs::rename(current_file(), named);
  discard_contents();
  EXPECT_FALSE(load_site(world, site)) << "no folder named";
  world.art_images.save_folder = "region3";
  EXPECT_TRUE(load_site(world, site));
  // One item, not two: the rock on the western tile was never part of the site's file.
  EXPECT_EQ(world.items.all_items.size(), 1u);
}

TEST_F(site_files_test, AReadFailingMidwayIsLoggedAndAnswersFalse)
{
  furnish();
  export_site(world, site);
  const auto size = fs::file_size(current_file());
  // Half a file still opens and starts well, so the failure comes during the read and not at the
  // opening.
  fs::resize_file(current_file(), size / 2);
  discard_contents();
  // The log may already hold lines, so its length is noted first. Only when it has grown is the
  // last line known to come from this load.
  const size_t before = errorlog_lines().size();
  EXPECT_FALSE(load_site(world, site));
  const std::vector<std::string> lines = errorlog_lines();
  ASSERT_GT(lines.size(), before);
  const std::string &line = lines.back();
  const std::string tail = " while loading site site-12.dat";
  // Without this check a line shorter than the tail would make the unsigned subtraction wrap
  // round, and substr would throw.
  ASSERT_GE(line.size(), tail.size());
  EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
  EXPECT_TRUE(world.constructions.empty()) << "no half-read construction enters the world";
}

TEST_F(site_files_test, ABreachWithoutTilesStaysAndOneWithTilesGoesRelative)
{
  // A breach without tiles has no square to place it on the site, so it is not gathered for the
  // file. The other has both its tiles at x 50 and 51, inside the site.
  auto *empty = new underworld_breachst();
  auto *breach = new underworld_breachst();
  breach->x = {50, 51};
  breach->y = {3, 3};
  breach->z = {1, 1};
  world.reveal_triggers = {empty, breach};
  // Writing the index also fills site_file_lists(), which is why the lists can be checked straight
  // after it. The breach's own coordinates are changed in place: 50 - 48 = 2 and 51 - 48 = 3.
  const std::vector<uint8_t> bytes =
      record_bytes([&](compressed_filest &f) { write_site_object_index(world, site, f); });
  EXPECT_EQ(site_file_lists().underworld_breaches, std::vector<underworld_breachst *>{breach});
  EXPECT_EQ(breach->x, (std::vector<int16_t>{2, 3})) << "x is relative to the site's west edge";
  // Items, buildings, machines, then the eleven counts: the breach count is 1.
  ASSERT_EQ(bytes.size(), 14u * 4);
  // Each count takes four bytes with the low one first, so byte 16 is the low byte of the fifth
  // word, the second of the eleven counts.
  EXPECT_EQ(bytes[4 * 4], 1);
}

TEST_F(site_files_test, OldFilesHaveNoPocketsAndUnknownKindsFailTheRead)
{
  // Version 2061: nine counts, the engraving count (the fifth) 1.
  std::vector<uint8_t> old;
  // Three counts and nine more make twelve words. A reader that expected today's eleven would need
  // fourteen and run out of bytes, so success here shows that the version number decides how many
  // are read.
  for (int i = 0; i < 3; ++i) put_int32(old, 0);
  for (int i = 0; i < 9; ++i) put_int32(old, i == 3 ? 1 : 0);
  bool all = false;
  ASSERT_TRUE(read_record_bytes(old, [](compressed_filest &f) { return read_site_object_index(world, f, 2061); }, &all));
  EXPECT_TRUE(all);
  EXPECT_TRUE(site_file_lists().treasure_pockets.empty());
  EXPECT_EQ(site_file_lists().engravings.size(), 1u);
  EXPECT_EQ(world.engravings.size(), 1u);

  // A machine of a kind no machine has, and an item type out of range.
  std::vector<uint8_t> machine;
  // No items, no buildings, then one machine with id 8 and kind 2. The two zero counts are needed
  // to reach the machine group.
  put_int32(machine, 0);
  put_int32(machine, 0);
  put_int32(machine, 1);
  put_int32(machine, 8);
  put_int32(machine, 2);
  EXPECT_FALSE(read_record_bytes(machine, [](compressed_filest &f) {
    return read_site_object_index(world, f, CURRENT_SAVE_VERSION);
  }));
  std::vector<uint8_t> item;
  // One item with id 5 and type 9999. The read has to fail before an item is made, as the check on
  // all_items below demands.
  put_int32(item, 1);
  put_int32(item, 5);
  put_int32(item, 9999);
  EXPECT_FALSE(read_record_bytes(item, [](compressed_filest &f) {
    return read_site_object_index(world, f, CURRENT_SAVE_VERSION);
  }));
  EXPECT_TRUE(world.items.all_items.empty());
}

// The crown's record is listed with another site, yet the crown lies on this one and nobody holds
// it. Departure goes by where the item lies: the record moves from the other site's list to this
// one's, and its site_id changes from 99 to 12.
TEST_F(site_files_test, AnUnheldArtifactOnTheSiteIsKeptByItAlone)
{
  world_sitest other;
  itemst *crown = rock_at(60, 10, 1);
  itemst *outside = rock_at(10, 10, 1);
  auto *record = new artifact_recordst(false);
  auto *away = new artifact_recordst(false);
  bind_artifact_record(*record, *crown);
  bind_artifact_record(*away, *outside);
  record->holder_hfid = -1;
  record->site_id = 99;
  other.artifacts = {record};
  // The sites are local variables, so the world's list is emptied again right after the call,
  // before anything can follow its pointers later.
  world.world_data->sites = {&other, &site};
  prepare_site_departure(world, site);
  world.world_data->sites.clear();
  EXPECT_EQ(site.artifacts, std::vector<artifact_recordst *>{record});
  EXPECT_TRUE(other.artifacts.empty());
  EXPECT_EQ(record->site_id, 12);
  EXPECT_EQ(away->site_id, -1) << "an artifact west of the site stays out of it";
  site.artifacts.clear();
  for (artifact_recordst *r : {record, away}) {
    // The record is parted from its item before it is deleted. The rocks themselves stay in
    // all_items and are deleted by the fixture's discard_contents.
    r->item = nullptr;
    delete_artifact_record(r);
  }
}

}  // namespace

TEST_F(site_files_test, AKeepsteadLeavesItsPassingMarksItsPeoplesFormerTiesAndItsEndBehind)
{
  // These bits are worth 1 + 2 + 4 + 512 = 519. They are the ones that a keepstead's end moves
  // from a link's flags to its value_e; bit 3 is added below as one that must stay put.
  constexpr int32_t TIES = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 9);
  plotinfo.site_id = 12;
  plotinfo.civ_id = 3;
  plotinfo.group_id = 4;
  plotinfo.section_values.conqueror_entity_id = 9;
  const int32_t saved_gametype = gametype;
  gametype = 0;  // a keepstead of the player's own
  struct rowst {
    int16_t ending;
    int32_t event_type, flags;
  };
  // Each way of ending has its own event: 0 and 3 share the died event and differ only in the
  // abandoned flag, 1 is a destruction in war, and 2 is a retirement.
  const rowst rows[] = {{0, HISTORY_EVENT_SITE_DIED, 0},
                        {1, HISTORY_EVENT_WAR_DESTROYED_SITE, 0},
                        {2, HISTORY_EVENT_SITE_RETIRED, SITE_RETIRED_FIRST},
                        {3, HISTORY_EVENT_SITE_DIED, SITE_DIED_ABANDONED}};
  for (const rowst &row : rows) {
    SCOPED_TRACE(row.ending);
    plotinfo.section_values.end_kind = row.ending;
    map_blockst *block = world.get_map_block(50, 6, 1);
    // One event of each of three kinds is placed on the block. The export must drop the spatter
    // and the designation priority and leave the spoor.
    block->block_events.push_back(new block_square_event_material_spatterst());
    block->block_events.push_back(new block_square_event_designation_priorityst());
    block->block_events.push_back(new block_square_event_spoorst());
    // Square (50, 6) is entry [2][6] of its block, as 50 & 15 = 2. Bits 3 and 19 must be cleared
    // by the export, while bits 0, 1 and 5 must come through.
    block->occupancy[2][6] = 0x3u | (1u << 3) | (1u << 19) | (1u << 5);
    entity_site_linkst link;
    link.flags = TIES | (1 << 3);
    site.entity_links = {&link};
    // Noting the count first lets the test demand exactly one new event per ending, found at the
    // back of the list.
    const size_t events = world.history.events.size();

    export_site(world, site);

    ASSERT_EQ(block->block_events.size(), 1u) << "only the spoor stays";
    EXPECT_EQ(block->block_events[0]->get_type(), BLOCK_EVENT_SPOOR);
    EXPECT_EQ(block->occupancy[2][6], 0x3u | (1u << 5));
    const bool retired = row.ending == 2;
    // A retired keepstead keeps its ties as they are. With the other endings, flags falls to 8,
    // just bit 3, and value_e takes the 519.
    EXPECT_EQ(link.flags, retired ? TIES | (1 << 3) : 1 << 3);
    EXPECT_EQ(link.value_e, retired ? 0 : TIES);
    ASSERT_EQ(world.history.events.size(), events + 1);
    const history_eventst *event = world.history.events.back();
    ASSERT_EQ(event->get_type(), row.event_type);
    std::vector<int32_t> entities, sites;
    event->get_related_entities(entities);
    event->get_related_sites(sites);
    EXPECT_EQ(sites, std::vector<int32_t>{12});
    // A destruction in war names the conqueror, 9, ahead of the civilisation and the group. The
    // other events name only those two and carry end_flags, so the cast is kept to this branch's
    // counterpart.
    if (row.ending == 1) {
      EXPECT_EQ(entities, (std::vector<int32_t>{9, 3, 4}));
    } else {
      EXPECT_EQ(entities, (std::vector<int32_t>{3, 4}));
      EXPECT_EQ(static_cast<const history_event_site_endst *>(event)->end_flags, row.flags);
    }
    // The link is a local of this pass, so the site must let go of it before the next row. The
    // spoor is deleted too, so that each row starts with an empty event list.
    site.entity_links.clear();
    for (block_square_eventst *event_left : block->block_events) delete event_left;
    block->block_events.clear();
  }
  // A neighbour written out with the keepstead keeps its people's ties.
  world_sitest town;
  // The town has id 13 while plotinfo.site_id is still 12. Its export is therefore not the
  // keepstead's end: no tie moves and no event is added.
  town.id = 13;
  town.global_x1 = town.global_x2 = 20;
  town.global_y1 = town.global_y2 = 5;
  entity_site_linkst link;
  link.flags = TIES;
  town.entity_links = {&link};
  const size_t events = world.history.events.size();
  export_site(world, town);
  EXPECT_EQ(link.flags, TIES);
  EXPECT_EQ(world.history.events.size(), events);
  town.entity_links.clear();
  plotinfo.site_id = plotinfo.civ_id = plotinfo.group_id = -1;
  plotinfo.section_values.end_kind = 0;
  plotinfo.section_values.conqueror_entity_id = -1;
  gametype = saved_gametype;
}

TEST_F(site_files_test, AKeepsteadsEndClosesWhatItTookPartInAndAWarFilesItsDestruction)
{
  plotinfo.site_id = 12;
  const int32_t saved_year = year, saved_tick = season_count;
  year = 7;
  season_count = 1200;
  for (const int16_t ending : {int16_t(0), int16_t(1)}) {
    SCOPED_TRACE(ending);
    // Clearing history for each pass keeps indexes 0 and 1 on the wars 5 and 8 made just below,
    // and the last event on the one made by this export.
    world.history.clear();
    for (int32_t id : {5, 8}) {
      auto *collection = new history_event_collection_warst();
      collection->id = id;
      collection->add_to_world_lists(world.history);
    }
    // 99 is no longer in history; the war is the latest one that is.
    plotinfo.ongoing_collection_ids = {5, 8, 99};
    plotinfo.section_values.end_kind = ending;
    export_site(world, site);
    // The list is emptied whichever ending it was, including the id 99 that matches no collection.
    // Both wars are closed with the current year and tick, 7 and 1200.
    EXPECT_TRUE(plotinfo.ongoing_collection_ids.empty());
    for (const history_event_collectionst *collection : world.history.collections) {
      EXPECT_EQ(collection->end_year, 7);
      EXPECT_EQ(collection->end_seconds72, 1200);
    }
    // The newest event is the site's end. It is filed only when the ending is a war, and then only
    // under war 8; war 5 stays empty in both passes.
    const int32_t event_id = world.history.events.back()->id;
    EXPECT_TRUE(world.history.collections[0]->events.empty());
    EXPECT_EQ(world.history.collections[1]->events,
              ending == 1 ? std::vector<int32_t>{event_id} : std::vector<int32_t>{});
  }
  world.history.clear();
  plotinfo.site_id = -1;
  plotinfo.section_values.end_kind = 0;
  year = saved_year;
  season_count = saved_tick;
}

TEST_F(site_files_test, ALoadMarksTheSitesColumnsAndTheWorldForTheColumnRefresh)
{
  rock_at(50, 6, 1);
  export_site(world, site);
  discard_contents();
  // A new map brings fresh columns, and the world flag is cleared next, so flags found set
  // afterwards come from the load.
  place_map(100, 3);
  world.world_values.world_flags.clear_flag(0);
  ASSERT_TRUE(load_site(world, site));
  EXPECT_TRUE(world.world_values.world_flags.is_set(0));
  // The site is the eastern embark tile: columns 3 to 5, the western ones
  // are not its own.
  for (int32_t cx = 0; cx < 6; ++cx)
    for (int32_t cy = 0; cy < 3; ++cy)
      if (const map_block_columnst *column = get_block_column(cx, cy)) {
        SCOPED_TRACE(cx);
        // A column is 16 squares wide, so the site's west edge at 48 is column 48 / 16 = 3.
        EXPECT_EQ(column->flags.is_set(0), cx >= 3);
      }
  world.world_values.world_flags.clear_flag(0);
}

TEST_F(site_files_test, ALoadedSiteGivesItsZonesBackAndForgetsTheRoutesCarts)
{
  unitst owner, spouse;
  owner.id = 5, spouse.id = 6;
  // The tie is set on the owner's side only: slot 1 holds the spouse's id.
  owner.relationship_ids[1] = 6;
  world.units_all = {&owner, &spouse};
  auto *bedroom = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
  bedroom->set_zone_type(CIVZONE_TYPE_BEDROOM);
  bedroom->x1 = bedroom->x2 = bedroom->centerx = 60;
  bedroom->y1 = bedroom->y2 = bedroom->centery = 12;
  bedroom->z = 1;
  bedroom->owner_id = 5;
  world.building_handler.lists[BUILDING_LIST_IN_PLAY].push_back(bedroom);
  auto *route = new hauling_routest();
  // The route leaves with entries in both lists, so finding them empty after loading shows that
  // the load dropped them.
  route->first_ids = {3};
  route->second_ids = {0};
  plotinfo.hauling_routes.list.push_back(route);
  export_site(world, site);
  discard_contents();
  // discard_contents deleted the bedroom, so the owner's old pointer to it is dead. Emptying the
  // list also means that what is found later was put there by the load.
  owner.owned_buildings.clear();

  ASSERT_TRUE(load_site(world, site));

  ASSERT_EQ(owner.owned_buildings.size(), 1u);
  EXPECT_EQ(owner.owned_buildings[0]->get_type(), BUILDING_TYPE_CIVZONE);
  EXPECT_EQ(spouse.owned_buildings, owner.owned_buildings) << "spouses share a bedroom";
  // The settings block brought its own routes back: their carts are gone.
  for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list)
    if (auto *kept = dynamic_cast<hauling_routest *>(record)) {
      EXPECT_TRUE(kept->first_ids.empty());
      EXPECT_TRUE(kept->second_ids.empty());
    }
  // The units live in this function, and their lists point at a building the fixture will delete.
  // Both sides are cleared before either goes away.
  owner.owned_buildings.clear();
  spouse.owned_buildings.clear();
  world.units_all.clear();
  plotinfo.hauling_routes.list.clear();
}

TEST_F(site_files_test, TheDoorRepairWritesEachDoorsKindOnItsTile)
{
  auto *door = static_cast<building_doorst *>(building_handlerst_create_building(BUILDING_TYPE_DOOR));
  door->x1 = door->x2 = door->centerx = 55;
  door->y1 = door->y2 = door->centery = 9;
  door->z = 1;
  struct rowst {
    uint16_t flags;
    bool solid;
  };
  // Shut by its mechanism it is solid; merely closed or open it is not.
  for (const rowst row : {rowst{0, false}, rowst{DOOR_FLAG_CLOSED, false},
                          rowst{DOOR_FLAG_CLOSED | DOOR_FLAG_MECHANISM, true}}) {
    SCOPED_TRACE(row.flags);
    door->door_flags = row.flags;
    uint32_t &word = world.get_map_block(55, 9, 1)->occupancy[55 & 15][9];
    // The low three bits start out stale and bit 9 stands for unrelated data. The repair must
    // replace the former with the door's kind and keep the latter. Since word is a reference, it
    // shows the repaired value after the call.
    word = 0x7u | (1u << 9);
    repair_door_occupancy(world);
    const int32_t kind = row.solid ? door->get_solid_occupancy() : door->get_open_occupancy();
    EXPECT_EQ(word, uint32_t(kind) | (1u << 9));
  }
}
