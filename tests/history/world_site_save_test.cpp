// A world site written, read back and written again byte for byte, with its
// structures, peoples and realized layout; damaged site records refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "history/abstract_building.h"
#include "history/army.h"
#include "history/site_block_plan.h"
#include "history/site_population.h"
#include "history/site_refresh.h"
#include "history/world_site.h"

namespace {

// The site's visit clocks (six 32-bit values), the count of its building
// plans and the count of its resident groups (none here) close the record.
constexpr size_t CLOSING_BYTES = 6 * 4 + 4 + 4;

// Reads the file in binary mode through stream buffer iterators, which skip no white space, so the
// result holds the exact bytes. A file that cannot be opened gives an empty string, so callers
// first assert that the write succeeded.
std::string file_bytes(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens the file for writing, as the false says, and lets the callback fill it. The failure state
// is taken before the file is closed, so the answer covers what the callback wrote.
bool write_to(const std::string &path, const std::function<void(compressed_filest &)> &write)
{
  compressed_filest out;
  if (!out.open(path, false)) return false;
  write(out);
  const bool ok = !out.failed();
  out.close();
  return ok;
}

// Returns false both when the file cannot be opened and when the site refuses the record. The
// current save version makes the site expect the newest form of the record.
bool read_site(const std::string &path, world_sitest &site)
{
  compressed_filest in;
  if (!in.open(path, true)) return false;
  return site.read_file(in, CURRENT_SAVE_VERSION);
}

// Fills a site with a bit of everything, then writes, reads and writes again. Equal files show
// that the reader restored whatever the writer puts out. The field checks after that are still
// needed, because a field that the writer left out altogether would give equal files too.
TEST(WorldSiteSave, SiteReadsBackAndWritesTheSameBytes)
{
  world_sitest site;
  site.name.has_name = true;
  site.name.firstname = "Copperdeep";
  site.id = 12;
  site.type = 3;
  site.pos_x = -1;
  site.pos_y = 40;
  site.flags = WORLD_SITE_FLAG_NO_SITE_FILE | WORLD_SITE_LARGER_FORM;
  site.global_x2 = 99;
  site.local_max_y = 15;
  site.seeds[1] = 777;
  site.growth_threshold_base = 5;
  site.wild_populations.push_back(new population_entryst());
  site.wild_populations.back()->race = 8;
  auto *library = new abstract_building_libraryst();
  library->id = 0;
  library->copied_artifact_ids = {4, 9};
  library->lib_ref_c = 250;
  site.buildings.push_back(library);
  auto *dungeon = new abstract_building_dungeonst();
  dungeon->id = 1;
  dungeon->dungeon_type = DUNGEON_TYPE_CATACOMBS;
  dungeon->activity_summary = {1, 2, 3, 4, 5, 6, 7, 8};
  site.buildings.push_back(dungeon);
  // A temple made as the plain base class, next to two structures of their own classes, so the
  // reader has to pick the class from the kind of each one.
  site.buildings.push_back(new abstract_buildingst(ABSTRACT_BUILDING_TEMPLE));
  site.buildings.back()->id = 2;
  site.buildings.back()->religion_id = 31;
  site.properties.push_back({5, SITE_PROPERTY_REALIZED_BUILDING, 17});
  site.resident_nemesis_ids = {3, 6};
  site.population_entries.push_back({20, 4, 1, -1, 2, 3, -1});
  site.top_layer = 0;
  site.bottom_layer = 3;
  // details() makes the kind record when the site has none yet. Without this call the site would
  // write only a presence byte of 0 for it.
  site.details().monument_kind = SITE_MONUMENT_MYSTERIOUS;
  site.realization = std::make_unique<site_realizationst>();
  auto house = std::make_unique<site_realization_buildingst>();
  house->id = 4;
  house->kind = 17;
  house->flags = 1;
  house->abstract_building_id = 2;
  site.realization->buildings.push_back(std::move(house));
  site.magnitude = 40;
  site_unit_groupst group;
  group.id = 50;
  group.count = 3;
  group.sex = 1;
  group.link.civ_id = 9;
  group.occupation_lists[1][19] = 44;
  site.realization->unit_groups.push_back(group);
  // The second unit carries large negative values in its middle fields and differs from the first
  // in its last one, so sign and field order both have to survive.
  site.departed_units = {{7, 100, 200, 5, -1}, {9, -1000000, -1000000, -1000000, 3}};

  ASSERT_TRUE(write_to("site-1.dat", [&](compressed_filest &f) { site.write_file(f); }));
  world_sitest back;
  ASSERT_TRUE(read_site("site-1.dat", back));
  ASSERT_TRUE(write_to("site-2.dat", [&](compressed_filest &f) { back.write_file(f); }));
  EXPECT_EQ(file_bytes("site-1.dat"), file_bytes("site-2.dat"));

  EXPECT_EQ(back.name.firstname, "Copperdeep");
  EXPECT_EQ(back.id, 12);
  EXPECT_EQ(back.pos_x, -1);
  EXPECT_EQ(back.flags, site.flags);
  ASSERT_EQ(back.buildings.size(), 3u);
  ASSERT_EQ(back.buildings[0]->get_type(), ABSTRACT_BUILDING_LIBRARY);
  EXPECT_EQ(static_cast<abstract_building_libraryst *>(back.buildings[0])->copied_artifact_ids,
            library->copied_artifact_ids);
  ASSERT_EQ(back.buildings[1]->get_type(), ABSTRACT_BUILDING_DUNGEON);
  EXPECT_EQ(static_cast<abstract_building_dungeonst *>(back.buildings[1])->dungeon_type, DUNGEON_TYPE_CATACOMBS);
  EXPECT_EQ(back.buildings[2]->religion_id, 31);
  ASSERT_EQ(back.properties.size(), 1u);
  EXPECT_EQ(back.properties[0].index, 17);
  ASSERT_EQ(back.population_entries.size(), 1u);
  EXPECT_EQ(back.population_entries[0].cultural_identity_id, 3);
  ASSERT_TRUE(back.realization);
  ASSERT_EQ(back.realization->unit_groups.size(), 1u);
  EXPECT_EQ(back.realization->unit_groups[0].occupation_lists[1][19], 44);
  EXPECT_EQ(back.realization->unit_groups[0].link.civ_id, 9);
  ASSERT_EQ(back.realization->buildings.size(), 1u);
  EXPECT_EQ(back.realization->buildings[0]->abstract_building_id, 2);
  EXPECT_EQ(back.magnitude, 40);
  ASSERT_EQ(back.departed_units.size(), 2u);
  EXPECT_EQ(back.departed_units[0].y, 200);
  EXPECT_EQ(back.departed_units[1].value, 3);
  ASSERT_TRUE(back.type_details);
  EXPECT_EQ(back.type_details->monument_kind, SITE_MONUMENT_MYSTERIOUS);

  // An unrealized site writes only the presence byte 0 and reads none.
  world_sitest plain;
  ASSERT_TRUE(write_to("plain.dat", [&](compressed_filest &f) { plain.write_file(f); }));
  world_sitest plain_back;
  // The target is given a layout before the read, so the test fails if a presence byte of 0 merely
  // skips the layout instead of removing the one already there.
  plain_back.realization = std::make_unique<site_realizationst>();
  ASSERT_TRUE(read_site("plain.dat", plain_back));
  EXPECT_FALSE(plain_back.realization);
}

// Checks what a structure holds as a location: its owner, its place, its dedication and its
// contents. A temple and a guildhall are used because their contents fill different fields.
TEST(WorldSiteSave, ALocationKeepsItsHolderContentsAndDeity)
{
  world_sitest site;
  site.id = 4;
  std::unique_ptr<abstract_building_templest> temple = new_temple();
  temple->id = 0;
  temple->owner_entity_id = 7;
  temple->site_id = 4;
  temple->site_pos_x = 10;
  temple->site_pos_y = 11;
  temple->set_dedication(DEDICATION_DEITY_FIGURE, 300);
  temple->contents.temple_level = 2;
  temple->contents.desired_instruments = 5;
  temple->contents.desired_soap = 3 * SOAP_COUNT_UNIT;
  temple->contents.zone_ids = {8, 12};
  // release() hands the temple over to the site's list of plain pointers, so the unique_ptr must
  // not be used after this line.
  site.buildings.push_back(temple.release());
  auto guildhall = new_abstract_building(ABSTRACT_BUILDING_GUILDHALL);
  guildhall->id = 1;
  guildhall->get_contents()->profession = 41;
  site.buildings.push_back(guildhall.release());

  ASSERT_TRUE(write_to("locations.dat", [&](compressed_filest &f) { site.write_file(f); }));
  world_sitest back;
  ASSERT_TRUE(read_site("locations.dat", back));
  ASSERT_EQ(back.buildings.size(), 2u);
  // Read through the base class on purpose: owner, dedication and contents must be reachable
  // without knowing that the structure is a temple.
  const abstract_buildingst &t = *back.buildings[0];
  EXPECT_EQ(t.owner_entity_id, 7);
  EXPECT_EQ(t.site_id, 4);
  EXPECT_EQ(t.site_pos_x, 10);
  EXPECT_EQ(t.site_pos_y, 11);
  EXPECT_EQ(t.dedication_kind(), DEDICATION_DEITY_FIGURE);
  EXPECT_EQ(t.dedication_id(), 300);
  ASSERT_NE(t.get_contents(), nullptr);
  EXPECT_EQ(t.get_contents()->temple_level, 2);
  EXPECT_EQ(t.get_contents()->desired_instruments, 5);
  EXPECT_EQ(t.get_contents()->desired_soap, 3 * SOAP_COUNT_UNIT);
  EXPECT_EQ(t.get_contents()->zone_ids, (std::vector<int32_t>{8, 12}));
  EXPECT_EQ(back.buildings[1]->get_contents()->profession, 41);
}

// A realized site with one building on its tiles and a street grid.
void lay_out(world_sitest &site)
{
  site.id = 7;
  site.realization = std::make_unique<site_realizationst>();
  auto shop = std::make_unique<site_realization_buildingst>();
  shop->id = 3;
  shop->kind = 5;
  shop->x1 = 10, shop->y1 = 12, shop->x2 = 14, shop->y2 = 20;
  site.realization->buildings.push_back(std::move(shop));
  auto streets = std::make_unique<site_street_mapst>();
  streets->street[0][0] = 1;
  // The grid is 51 cells a side, indices 0 to 50, so [50][49] is the next-to-last cell in the
  // record. The test of a damaged grid finds its bytes by that position, so moving this cell or
  // adding a point behind it would break the offsets there.
  streets->street[50][49] = 2;
  streets->cell_flags[50][49] = SITE_CELL_FRONTAGE | 1u;
  streets->has_point[50][49] = true;
  // 47 is the highest coordinate used for a point, and the test of a damaged grid shows 48 being
  // refused.
  streets->point[50][49] = {47, 0};
  streets->has_point[3][4] = true;
  streets->point[3][4] = {20, 33};
  site.realization->streets = std::move(streets);
}

// Sends the layout through memory instead of a file and checks the building's rectangle and the
// street grid cell by cell. Writing the copy again must give the same bytes, and the whole record
// must have been consumed, so a reader that stops early is caught as well.
TEST(WorldSiteSave, RealizedLayoutKeepsBuildingTilesAndStreets)
{
  world_sitest site;
  lay_out(site);
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  world_sitest back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); },
                                &all));
  EXPECT_TRUE(all);
  ASSERT_TRUE(back.realization);
  ASSERT_EQ(back.realization->buildings.size(), 1u);
  const site_realization_buildingst &b = *back.realization->buildings[0];
  EXPECT_EQ(std::vector<int32_t>({b.x1, b.y1, b.x2, b.y2}), std::vector<int32_t>({10, 12, 14, 20}));
  ASSERT_TRUE(back.realization->streets);
  const site_street_mapst &s = *back.realization->streets;
  // Cell 0,0 was given street value 1 and cell 1,0 was left unset, so only the first can be walked
  // on.
  EXPECT_TRUE(s.walkable(0, 0));
  EXPECT_FALSE(s.walkable(1, 0));
  EXPECT_EQ(s.street[50][49], 2);
  EXPECT_EQ(s.cell_flags[50][49], SITE_CELL_FRONTAGE | 1u);
  EXPECT_TRUE(s.has_point[50][49]);
  EXPECT_EQ(s.point[50][49].x, 47);
  EXPECT_EQ(s.point[3][4].y, 33);
  EXPECT_FALSE(s.has_point[0][0]);
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { back.write_file(f); }), bytes);

  // A layout never given streets reads back without them.
  world_sitest bare;
  lay_out(bare);
  bare.realization->streets.reset();
  world_sitest bare_back;
  bare_back.realization = std::make_unique<site_realizationst>();
  ASSERT_TRUE(read_record_bytes(record_bytes([&](compressed_filest &f) { bare.write_file(f); }),
                                [&](compressed_filest &f) { return bare_back.read_file(f, CURRENT_SAVE_VERSION); }));
  ASSERT_TRUE(bare_back.realization);
  EXPECT_FALSE(bare_back.realization->streets);
  EXPECT_EQ(bare_back.realization->buildings[0]->x2, 14);
}

// Puts together a record in the form of version 3554 by cutting the tail off a current one and
// adding the old layout by hand. What that version did not hold must come back as its default: -1
// for the building's tiles and no street grid.
TEST(WorldSiteSave, OlderLayoutHasNoTilesOrStreets)
{
  // The site up to its file levels, then the layout as 3554 wrote it: the
  // building without its tiles, no unit groups, no street grid.
  world_sitest site;
  lay_out(site);
  // The layout is moved out before writing, so the site writes a single presence byte of 0 and its
  // tail has a known length. It is kept here because the hand-written part below takes its values
  // from it.
  std::unique_ptr<site_realizationst> layout = std::move(site.realization);
  std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  // The 14 bytes are four for the levels, one for the layout's presence, four for the count of
  // departed units, one for the kind's presence and four for the magnitude. A field added to the
  // tail of the record changes this sum or CLOSING_BYTES.
  ASSERT_GE(old.size(), 14u + CLOSING_BYTES);
  // the levels, the presence byte, the departed units, the kind's presence, the magnitude and the clocks
  old.resize(old.size() - 14 - CLOSING_BYTES);
  const site_realization_buildingst &shop = *layout->buildings[0];
  // From here the order of the calls is the format: the presence byte, the count of buildings,
  // then the id, kind, name, variant and flags of the one building. The name goes through its own
  // writer because its length is not fixed.
  old.push_back(1);
  put_int32(old, 1);
  put_int32(old, shop.id);
  put_int32(old, shop.kind);
  const std::vector<uint8_t> name = record_bytes([&](compressed_filest &f) { shop.name.write_file(f); });
  old.insert(old.end(), name.begin(), name.end());
  put_int32(old, shop.variant);
  old.push_back(shop.flags);
  put_int32(old, 0);

  world_sitest back;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return back.read_file(f, 3554); }, &all));
  EXPECT_TRUE(all);
  ASSERT_TRUE(back.realization);
  ASSERT_EQ(back.realization->buildings.size(), 1u);
  EXPECT_EQ(back.realization->buildings[0]->kind, 5);
  // lay_out gave the shop tiles 10,12 to 14,20, but they were not put into the old record, so -1
  // shows that they are not made up on reading.
  EXPECT_EQ(back.realization->buildings[0]->x1, -1);
  EXPECT_EQ(back.realization->buildings[0]->y2, -1);
  EXPECT_FALSE(back.realization->streets);
}

// Cuts a record just before its departed units and reads it as version 3557, which must neither
// ask for them nor keep those the target had. The same cut followed by an impossible count then
// checks the refusal in the current version.
TEST(WorldSiteSave, AnOlderSaveHasNoDepartedUnits)
{
  world_sitest site;
  site.type = 0;
  site.departed_units = {{7, 100, 200, 5, -1}};
  std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  ASSERT_GE(old.size(), 29u + CLOSING_BYTES);
  // the count and the one record, the kind's presence byte, the magnitude, the clocks
  old.resize(old.size() - 29 - CLOSING_BYTES);
  world_sitest back;
  // A unit put in beforehand shows that the reader empties the list for an older save and does not
  // just leave it alone.
  back.departed_units = {{1, 1, 1, 1, 1}};
  bool all = false;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return back.read_file(f, 3557); }, &all));
  EXPECT_TRUE(all);
  EXPECT_TRUE(back.departed_units.empty());

  // A count the stream cannot hold is refused.
  std::vector<uint8_t> damaged = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  damaged.resize(damaged.size() - 29 - CLOSING_BYTES);
  // The count claims 268435456 units with no bytes behind it, so the reader has to fail instead of
  // trusting the number.
  put_int32(damaged, 1 << 28);
  EXPECT_FALSE(read_record_bytes(damaged, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
}

// A lair, stronghold or monument keeps its kind, which names it; a save from
// before the kind record keeps only the monument kind, in its old slot.
TEST(WorldSiteSave, TheKindOfALairStrongholdOrMonumentNamesItAndReadsBack)
{
  // One row for each kind to test. A kind that does not belong to the site's type stays at -1, so
  // just one of the three is set in a row.
  struct casest {
    int16_t type, lair, stronghold, monument;
    const char *noun;
  };
  const casest cases[] = {
      {7, SITE_LAIR_LABYRINTH, -1, -1, "labyrinth"}, {7, SITE_LAIR_SHRINE, -1, -1, "shrine"},
      {7, SITE_LAIR_SIMPLE_BURROW, -1, -1, "lair"},  {8, -1, SITE_STRONGHOLD_TOWER, -1, "tower"},
      {8, -1, SITE_STRONGHOLD_VODA, -1, "voda"},     {8, -1, SITE_STRONGHOLD_MONASTERY, -1, "monastery"},
      {8, -1, SITE_STRONGHOLD_CASTLE, -1, "castle"}, {10, -1, -1, SITE_MONUMENT_VAULT, "vault"},
      {10, -1, -1, SITE_MONUMENT_TOMB, "tomb"},
  };
  // A mysterious monument is named by its magnitude, which reads back.
  const struct {
    // Magnitudes 14 and 15 stand on the two sides of the step from lair to dungeon, and 100 lies
    // in the range of the palace.
    int32_t magnitude;
    const char *noun;
  } mysteries[] = {{100, "mysterious palace"}, {15, "mysterious dungeon"}, {14, "mysterious lair"}};
  for (const auto &m : mysteries) {
    world_sitest site;
    site.type = 10;
    site.details().monument_kind = SITE_MONUMENT_MYSTERIOUS;
    site.magnitude = m.magnitude;
    world_sitest back;
    // A value different from the three tested ones, so a magnitude that is not read at all cannot
    // pass by chance.
    back.magnitude = 7;
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
    EXPECT_EQ(back.magnitude, m.magnitude);
    EXPECT_STREQ(get_site_type_noun(back), m.noun);
  }
  for (const casest &c : cases) {
    world_sitest site;
    site.type = c.type;
    site_type_detailsst &kind = site.details();
    kind.lair_kind = c.lair;
    kind.stronghold_kind = c.stronghold;
    kind.monument_kind = c.monument;
    // The list, the point and the values say nothing about the name, but they lie in the same
    // record and must come back with the kinds.
    kind.list = {3, 4};
    kind.ref_x = 480;
    kind.values[4] = 9;
    world_sitest back;
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
    ASSERT_TRUE(back.type_details) << c.noun;
    EXPECT_EQ(back.type_details->lair_kind, c.lair);
    EXPECT_EQ(back.type_details->stronghold_kind, c.stronghold);
    EXPECT_EQ(back.type_details->list, kind.list);
    EXPECT_EQ(back.type_details->ref_x, 480);
    EXPECT_EQ(back.type_details->values[4], 9);
    EXPECT_STREQ(get_site_type_noun(back), c.noun);
  }
  // A site of type 7 with no kind record still gets a noun, the same one as a simple burrow.
  world_sitest plain;
  plain.type = 7;
  EXPECT_STREQ(get_site_type_noun(plain), "lair");

  world_sitest vault;
  vault.type = 10;
  vault.details().monument_kind = SITE_MONUMENT_VAULT;
  // A second kind is set beside the monument kind to show below that the old slot brings back just
  // the monument.
  vault.details().lair_kind = SITE_LAIR_SHRINE;
  std::vector<uint8_t> old = record_bytes([&](compressed_filest &f) { vault.write_file(f); });
  vault.magnitude = 120;
  // presence, kinds, the empty list, the point and values, the magnitude
  const size_t kind_bytes = 1 + 3 * 2 + 4 + 8 * 4 + 4;
  ASSERT_GT(old.size(), kind_bytes + CLOSING_BYTES);
  old.resize(old.size() - kind_bytes - CLOSING_BYTES);
  world_sitest back;
  back.magnitude = 7;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return back.read_file(f, 3560); }, &all));
  EXPECT_TRUE(all);
  // The record holds no magnitude at this version, so the 7 set above must be replaced by 0 and
  // not kept.
  EXPECT_EQ(back.magnitude, 0);
  ASSERT_TRUE(back.type_details);
  EXPECT_EQ(back.type_details->monument_kind, SITE_MONUMENT_VAULT);
  // The shrine lay only in the part that was cut away, so it falls back to -1, while the monument
  // kind above came through.
  EXPECT_EQ(back.type_details->lair_kind, -1);
}

// The clocks of the last visit come back; a save from before them reads the
// clocks of a site never visited, whatever the record held before.
TEST(WorldSiteSave, VisitClocksReadBackAndOlderSavesStartUnvisited)
{
  world_sitest site;
  site_visit_clocksst &clocks = site_visit_clocks(site);
  // Six different values in the order of the fields, so that two clocks swapped in writing or
  // reading would show up in the checks below.
  clocks = {1230, 250, 40321, 7, 49, 3};
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  world_sitest back;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
  const site_visit_clocksst &read = site_visit_clocks(back);
  EXPECT_EQ(read.last_visit_year_tick, 1230);
  EXPECT_EQ(read.last_visit_year, 250);
  EXPECT_EQ(read.ageing_clock, 40321);
  EXPECT_EQ(read.erosion_clock, 7);
  EXPECT_EQ(read.labour_points, 49);
  EXPECT_EQ(read.labour_race, 3);

  std::vector<uint8_t> old = bytes;
  old.resize(old.size() - CLOSING_BYTES - 4 - 1);  // the clocks and plan count, the magnitude and the kind's presence byte
  world_sitest older;
  // Set before the read, so the -1 expected below proves that the reader puts the clocks back to
  // those of a site never visited.
  site_visit_clocks(older).last_visit_year = 99;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return older.read_file(f, 3560); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(site_visit_clocks(older).last_visit_year, -1);
  EXPECT_EQ(site_visit_clocks(older).ageing_clock, 0);
}

// Fills one tile of a building plan, reads it back and checks that the marks meant for run time
// only are dropped. Then the plan is cut out of the record, which must read as a 3562 site with no
// plans.
TEST(WorldSiteSave, BuildingPlansReadBackAndAnOlderSiteHasNone)
{
  world_sitest site;
  auto *plan = new site_block_planst();
  plan->block_x = 9;
  plan->block_y = 4;
  plan->block_z = 130;
  // The plan keeps its tiles in flat arrays, so the index is taken once from tile 3,5 and used for
  // all of them.
  const size_t t = size_t(site_block_planst::tile_index(3, 5));
  plan->construction[t] = 34;
  plan->construction_kind[t] = 1;
  plan->construction_mat_type[t] = 0;
  plan->construction_mat_index[t] = 12;
  plan->construction_plan[t] = 2;
  plan->construction_order[t] = 6;
  plan->building_type[t] = 8;
  plan->building_subtype[t] = 0;
  plan->building_order[t] = 7;
  plan->pending_removals[t] = 3;
  plan->tried[t] = 1;
  plan->building_part[t] = 0;  // drawn only, not kept
  site.block_plans.push_back(plan);
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  world_sitest back;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
  ASSERT_EQ(back.block_plans.size(), 1u);
  const site_block_planst &read = *back.block_plans[0];
  EXPECT_EQ(read.block_x, 9);
  EXPECT_EQ(read.block_y, 4);
  EXPECT_EQ(read.block_z, 130);
  EXPECT_EQ(read.construction[t], 34);
  EXPECT_EQ(read.construction_kind[t], 1);
  EXPECT_EQ(read.construction_mat_type[t], 0);
  EXPECT_EQ(read.construction_mat_index[t], 12);
  EXPECT_EQ(read.construction_plan[t], 2);
  EXPECT_EQ(read.construction_order[t], 6);
  EXPECT_EQ(read.building_type[t], 8);
  EXPECT_EQ(read.building_subtype[t], 0);
  EXPECT_EQ(read.building_order[t], 7);
  // Not set above, so the default of -1 has to go through the record and come back, and not turn
  // into 0.
  EXPECT_EQ(read.building_mat_type[t], -1);
  EXPECT_EQ(read.pending_removals[t], 3);
  EXPECT_EQ(read.tried[t], 0) << "the tried marks live within one round of work";
  EXPECT_EQ(read.building_part[t], -1);
  // The neighbouring tile was left empty. A reader that slipped by one value, or filled the whole
  // block, would be caught here.
  EXPECT_EQ(read.construction[t + 1], -1);
  // Three coordinates and thirteen values per tile.
  const size_t plan_bytes = (3 + 13 * 256) * 4;
  std::vector<uint8_t> older = bytes;
  // The plans' count and the resident groups' count after them go too.
  older.resize(older.size() - plan_bytes - 4 - 4);
  world_sitest old_site;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return old_site.read_file(f, 3562); }, &all));
  EXPECT_TRUE(all);
  EXPECT_TRUE(old_site.block_plans.empty());
}

// Sends one resident group and its link through the record and checks that group_extra is not
// kept. The end of the record is then cut away to give a 3563 site, which must read without
// groups.
TEST(WorldSiteSave, ResidentGroupsReadBackAndAnOlderSiteHasNone)
{
  world_sitest site;
  auto *group = new population_groupst();
  group->count = 12;
  // Two numbers packed into one word, 7 in the low sixteen bits and 2 above them, which makes
  // 131079. The record keeps the word whole.
  group->race_caste = 7 | (2 << 16);
  group->group_extra = 5;  // kept at run time only
  group->link.race = 7, group->link.population_id = 3, group->link.civ_id = 41;
  group->link.interaction_id = 2, group->link.effect_index = 1, group->link.entity_id = 40;
  group->link.equipment = 9, group->link.extra[2] = 4;
  site.resident_groups.push_back(group);
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  world_sitest back;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
  ASSERT_EQ(back.resident_groups.size(), 1u);
  const population_groupst &read = *back.resident_groups[0];
  EXPECT_EQ(read.count, 12);
  EXPECT_EQ(read.race_caste, 7 | (2 << 16));
  EXPECT_EQ(read.group_extra, -1);
  EXPECT_EQ(read.link.race, 7);
  EXPECT_EQ(read.link.population_id, 3);
  EXPECT_EQ(read.link.civ_id, 41);
  EXPECT_EQ(read.link.interaction_id, 2);
  EXPECT_EQ(read.link.effect_index, 1);
  EXPECT_EQ(read.link.entity_id, 40);
  EXPECT_EQ(read.link.equipment, 9);
  EXPECT_EQ(read.link.extra[2], 4);
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { back.write_file(f); }), bytes);

  // A 3563 site ends with its building plans: the count, the group's count,
  // race word and fourteen link values are not there.
  std::vector<uint8_t> older = bytes;
  // Removes 4 + 64 = 68 bytes: the count of groups, then sixteen 32-bit values for the single
  // group. With a second group in the site the cut would have to grow by another 64.
  older.resize(older.size() - 4 - 16 * 4);
  world_sitest old_site;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return old_site.read_file(f, 3563); }, &all));
  EXPECT_TRUE(all);
  EXPECT_TRUE(old_site.resident_groups.empty());
}

// Overwrites four bytes at a known place in a good record and expects the reader to refuse it with
// a message that names the bad value. The places are counted back from the end of the record,
// since the part before the grid has no fixed length, so they depend on the order and size of
// everything written after the grid.
TEST(WorldSiteSave, DamagedStreetGridIsRefused)
{
  world_sitest site;
  lay_out(site);
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  // The grid's side stands before its cells: 2601 of six bytes, two with
  // eight more; the last point is the next-to-last cell's. The count of
  // departed units, the kind's presence byte, the magnitude, the one
  // building's structure id and the visit clocks close the record.
  const size_t end = bytes.size() - 5 - 4 - 4 - CLOSING_BYTES;
  // The cells take 2601 * 6 + 16 = 15622 bytes, and the 4 more step back over the side itself, so
  // grid_at is where the side's number starts.
  const size_t grid_at = end - (size_t(SITE_STREET_GRID) * SITE_STREET_GRID * 6 + 2 * 8) - 4;
  // Each case gives the offset to write at, the 32-bit value to put there and the words that the
  // error text must contain.
  struct damage {
    const char *what;
    size_t at;
    int32_t value;
    const char *line;
  } cases[] = {
      {"a grid of another side", grid_at, 52, "site street grid of side 52"},
      {"a point off its embark tile", end - 6 - 8, 48, "site street point 48,0"},
  };
  for (const damage &d : cases) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> bad = bytes;
    std::vector<uint8_t> value;
    put_int32(value, d.value);
    // Written over the old bytes and not inserted, so the length and all other offsets stay as
    // they were.
    std::copy(value.begin(), value.end(), bad.begin() + std::ptrdiff_t(d.at));
    world_sitest back;
    std::string error;
    EXPECT_FALSE(read_record_bytes(bad, [&](compressed_filest &f) {
      const bool ok = back.read_file(f, CURRENT_SAVE_VERSION);
      // The text is copied out inside the callback, because the file object is only at hand there.
      error = f.error_text();
      return ok;
    }));
    EXPECT_NE(error.find(d.line), std::string::npos) << error;
  }
}

// The writer accepts a structure of kind 40, but the reader has to refuse it and name the kind,
// since it could not tell what class to build.
TEST(WorldSiteSave, UnknownStructureKindIsRefused)
{
  world_sitest site;
  site.buildings.push_back(new abstract_buildingst(40));
  ASSERT_TRUE(write_to("odd.dat", [&](compressed_filest &f) { site.write_file(f); }));
  world_sitest back;
  // Opened here and not through read_site, which would close the file before its error text could
  // be looked at.
  compressed_filest in;
  ASSERT_TRUE(in.open("odd.dat", true));
  EXPECT_FALSE(back.read_file(in, 0));
  EXPECT_NE(in.error_text().find("site structure kind 40"), std::string::npos);
  // A refused structure must not be left half read in the list.
  EXPECT_TRUE(back.buildings.empty());
}

}  // namespace

// The structure records a structure was handed close its record from 3564;
// a 3563 structure ends at its held items and keeps none.
TEST(WorldSiteSave, StructureRecordsReadBackAndAnOlderStructureHasNone)
{
  world_sitest site;
  site.type = 0;
  site.buildings.push_back(new_abstract_building(ABSTRACT_BUILDING_DUNGEON).release());
  site.buildings[0]->id = 3;
  // Two unusual numbers, chosen so that their bytes can be searched for in the record further
  // down.
  site.buildings[0]->held_item_ids = {77777, 88888};
  site.buildings[0]->building_records.push_back(new building_recordst{4, 2, 10, 11, 250, 1200});
  const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { site.write_file(f); });
  world_sitest back;
  ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); }));
  ASSERT_EQ(back.buildings.size(), 1u);
  ASSERT_EQ(back.buildings[0]->building_records.size(), 1u);
  const building_recordst &r = *back.buildings[0]->building_records[0];
  EXPECT_EQ(std::vector<int32_t>({r.site_id, r.building_id, r.pos_x, r.pos_y, r.year, r.tick}),
            std::vector<int32_t>({4, 2, 10, 11, 250, 1200}));
  EXPECT_EQ(record_bytes([&](compressed_filest &f) { back.write_file(f); }), bytes);

  // Without the list after the held items, and without the resident groups'
  // count that closes the site, the rest is a 3563 site.
  std::vector<uint8_t> held;
  // Rebuilds the held items as they are written, a count of 2 and then the two ids, 12 bytes in
  // all. Searching for this pattern finds the place without counting everything that comes before
  // it.
  for (int32_t v : {2, 77777, 88888}) put_int32(held, v);
  auto at = std::search(bytes.begin(), bytes.end(), held.begin(), held.end());
  ASSERT_NE(at, bytes.end());
  // The first byte after the held items, which is where the count of structure records begins.
  const std::ptrdiff_t list_at = (at - bytes.begin()) + std::ptrdiff_t(held.size());
  std::vector<uint8_t> older(bytes.begin(), bytes.begin() + list_at);
  // Leaves out 4 + 6 * 4 = 28 bytes, the count and the one record with its six values, and joins
  // the rest of the site directly to the held items.
  older.insert(older.end(), bytes.begin() + list_at + 4 + 6 * 4, bytes.end());
  // Done after the middle has been cut, which does not matter to the result because these four
  // bytes are counted from the end.
  older.resize(older.size() - 4);
  world_sitest old_site;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return old_site.read_file(f, 3563); }, &all));
  EXPECT_TRUE(all);
  ASSERT_EQ(old_site.buildings.size(), 1u);
  // The held items lie right in front of the cut, so reading them whole shows that the cut was
  // made at the right place.
  EXPECT_EQ(old_site.buildings[0]->held_item_ids, (std::vector<int32_t>{77777, 88888}));
  EXPECT_TRUE(old_site.buildings[0]->building_records.empty());
}
