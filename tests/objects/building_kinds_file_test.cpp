// Every building kind writes its record and reads it back field for field;
// the conversions of older records; cage and chain unit links.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "objects/item_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "core/support/errorlog_lines.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// The version that round_trip hands to read_file unless a test names another. Writing takes no
// version, so the tests of older layouts build or cut their bytes by hand and pass 3518, 3507 or
// 3506 when reading.
constexpr int32_t CURRENT_VERSION = 3547;

// Gives each test a scratch folder and two ways to put a building through a file: bytes_of returns
// the bare record for comparison, round_trip builds a second building from it. The tests work on
// the global world, so the destructor has to undo what they left there.
struct BuildingRecordTest : ::testing::Test {
  // Set when the fixture is constructed, before the test body creates its first building, so the
  // destructor can put the id counter back to where the test found it.
  int32_t saved_next_id = next_building_global_id;
  scratch_folder dir;
  ~BuildingRecordTest() override
  {
    world.building_handler.clear();
    // The listed units are locals of the test bodies and already gone here, so the pointers are
    // only dropped, not deleted.
    world.units_all.clear();
    next_building_global_id = saved_next_id;
  }

  // Writes the record without its leading type and reads it back byte by byte through the same
  // file class, so two buildings can be compared by everything they write, with no comparison
  // operator per kind.
  std::vector<uint8_t> bytes_of(const buildingst &b)
  {
    const std::string path = dir.file("bytes.dat");
    {
      // The inner scope ends the writer before the same path is opened again for reading.
      compressed_filest f;
      EXPECT_TRUE(f.open(path, false));
      b.write_file(f);
      EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    std::vector<uint8_t> out;
    uint8_t byte = 0;
    while (f.read_byte(byte)) out.push_back(byte);
    return out;
  }

  // Writes type and record, then loads them the way a saved building is loaded:
  // create_building_for_load takes the type from the file and picks the class, and read_file
  // continues from there. The caller owns the result, which is null if no building could be
  // created.
  std::unique_ptr<buildingst> round_trip(const buildingst &b, int32_t version = CURRENT_VERSION)
  {
    const std::string path = dir.file("b.dat");
    {
      compressed_filest f;
      EXPECT_TRUE(f.open(path, false));
      // The type goes in front because write_file leaves it out and create_building_for_load needs
      // it before any field can be read.
      f.write_int32(b.get_type());
      b.write_file(f);
      EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    std::unique_ptr<buildingst> back(create_building_for_load(f));
    EXPECT_NE(back, nullptr);
    // EXPECT_NE does not stop the function, so a null building must leave here before read_file is
    // called on it.
    if (!back) return back;
    EXPECT_TRUE(back->read_file(f, version)) << f.error_text();
    uint8_t extra = 0;
    // One more read has to fail. A reader that takes fewer bytes than the writer put down would
    // otherwise pass unnoticed, as its later fields would just keep their defaults.
    EXPECT_FALSE(f.read_byte(extra)) << "record not read to its end";
    return back;
  }
};

// Sets the own fields of a kind away from their defaults.
void scribble(buildingst &b)
{
  // These fields and setters belong to the common base and are used on every kind. The parts that
  // only some kinds have follow, each behind a getter that may return null or a cast that may
  // fail.
  b.name = "Named";
  b.x1 = 3;
  b.race = 2;
  b.set_subtype(4);
  b.set_custom_type(6);
  b.set_size_units(9);
  b.set_squad(11, 12);
  if (building_use_listsst *lists = b.get_use_lists()) {
    lists->ids = {1, 2};
    lists->values = {3};
  }
  if (workshop_profilest *profile = b.get_profile()) {
    profile->permitted_workers = {8};
    profile->profile_value2 = 1;
    // A high index in the flag array, so that a record which stops short of the later flags shows
    // up in the byte comparison.
    profile->profile_flags[93] = 1;
  }
  if (machine_infost *machine = b.get_machine_info()) {
    machine->machine_id = 21;
    machine->machine_tile = 1;
  }
  // The casts are separate ifs and not an else chain because one building can match several of
  // them: a finished kind gets its design here and its own fields further down.
  if (auto *a = dynamic_cast<building_actualst *>(&b)) {
    a->construction_stage = 1;
    // With a design in place the optional design part of the record is written too; without one
    // the round trip would not cover it.
    a->design = new building_designst();
    a->design->quality = 4;
  }
  if (auto *d = dynamic_cast<building_doorst *>(&b)) d->door_value = 5;
  if (auto *h = dynamic_cast<building_hatchst *>(&b)) h->door_flags = 3;
  if (auto *g = dynamic_cast<building_gatest *>(&b)) g->gate_value = -2;
  if (auto *br = dynamic_cast<building_bridgest *>(&b)) br->direction = 2;
  if (auto *f = dynamic_cast<building_farmplotst *>(&b)) {
    // A single slot in the middle of the array is changed, so a reader that shifts the entries by
    // one gives different bytes.
    f->plant_id[3] = 17;
    f->farm_value1 = 1;
    f->farm_value4 = 2;
  }
  if (auto *f = dynamic_cast<building_furnacest *>(&b)) f->furnace_ids = {4, 5};
  if (auto *w = dynamic_cast<building_workshopst *>(&b)) w->workshop_aux2 = 7;
  if (auto *t = dynamic_cast<building_tradedepotst *>(&b)) t->depot_value3 = 8;
  if (auto *s = dynamic_cast<building_shopst *>(&b)) s->shop_count = 2;
  if (auto *w = dynamic_cast<building_wellst *>(&b)) w->well_value4 = 9;
  if (auto *r = dynamic_cast<building_road_pavedst *>(&b)) r->road_value = 1;
  if (auto *e = dynamic_cast<building_siegeenginest *>(&b)) {
    e->engine_bytes[1] = 3;
    e->engine_flag = 1;
  }
  if (auto *t = dynamic_cast<building_trapst *>(&b)) {
    t->trap_ids = {6};
    t->trap_setting8 = 4;
    t->trap_value1 = 2;
  }
  if (auto *t = dynamic_cast<building_animaltrapst *>(&b)) t->trap_keyed_value = 3;
  if (auto *c = dynamic_cast<building_chainst *>(&b)) c->chain_value = 4;
  if (auto *c = dynamic_cast<building_cagest *>(&b)) c->cage_setting = 5;
  if (auto *p = dynamic_cast<building_screw_pumpst *>(&b)) p->direction = 3;
  if (auto *g = dynamic_cast<building_gear_assemblyst *>(&b)) g->gear_value = 1;
  if (auto *a = dynamic_cast<building_axle_horizontalst *>(&b)) a->along_y = true;
  if (auto *w = dynamic_cast<building_water_wheelst *>(&b)) w->producing = true;
  if (auto *w = dynamic_cast<building_windmillst *>(&b)) w->wind_value4 = 6;
  if (auto *r = dynamic_cast<building_rollersst *>(&b)) r->speed = 1;
  if (auto *n = dynamic_cast<building_nest_boxst *>(&b)) n->nest_box_count = 2;
  if (auto *h = dynamic_cast<building_hivest *>(&b)) h->hive_values[4] = 1;
  if (auto *i = dynamic_cast<building_instrumentst *>(&b)) i->instrument_value = 3;
  if (auto *d = dynamic_cast<building_display_furniturest *>(&b)) d->displayed_items = {7, 8};
  if (auto *s = dynamic_cast<building_stockpilest *>(&b)) {
    s->settings.enable_categories(STOCKPILE_CATEGORY_FURNITURE);
    s->max_bins = 2;
  }
  if (auto *z = dynamic_cast<building_civzonest *>(&b)) {
    // The zone type goes first, so nothing set_zone_type does can overwrite the two values set
    // after it.
    z->set_zone_type(CIVZONE_TYPE_ARCHERY_RANGE);
    z->kind_data2 = -1;
    z->home_figures = {3};
  }
}

// Takes each type number from 0 up to BUILDING_TYPE_COUNT - 1 through three records: the untouched
// building, the scribbled one, and the one written again by the loaded copy. The last two must be
// equal.
TEST_F(BuildingRecordTest, EveryKindReadsBackFieldForField)
{
  for (int16_t type = 0; type < BUILDING_TYPE_COUNT; ++type) {
    // Names the kind in a failure message, as the same lines run for all types.
    SCOPED_TRACE(building_class_name(type));
    buildingst *b = building_handlerst_create_building(type);
    ASSERT_NE(b, nullptr);
    const std::vector<uint8_t> plain = bytes_of(*b);
    scribble(*b);
    const std::vector<uint8_t> written = bytes_of(*b);
    // Proves that scribble changed something that is written. Without this a kind that scribble
    // does not touch would compare defaults with defaults.
    EXPECT_NE(written, plain);
    std::unique_ptr<buildingst> back = round_trip(*b);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(bytes_of(*back), written);
    // Subtype and squad are also compared through their getters, so the values must come back in
    // memory and not only as equal bytes.
    EXPECT_EQ(back->get_subtype(), b->get_subtype());
    EXPECT_EQ(back->get_squad_id(), b->get_squad_id());
  }
}

// Pins the values a building has straight from the factory, then the power that axles and rollers
// draw. The same rollers serve both halves, so their size and direction are set only after the
// default speed was checked.
TEST_F(BuildingRecordTest, KindDefaults)
{
  auto *rollers = static_cast<building_rollersst *>(building_handlerst_create_building(BUILDING_TYPE_ROLLERS));
  EXPECT_EQ(rollers->speed, 50000);
  auto *furnace = building_handlerst_create_building(BUILDING_TYPE_FURNACE);
  EXPECT_EQ(furnace->get_subtype(), 1);
  EXPECT_EQ(furnace->get_custom_type(), -1);
  // An ASSERT, since the next lines go through this pointer.
  ASSERT_NE(furnace->get_profile(), nullptr);
  EXPECT_EQ(furnace->get_profile()->profile_value2, 3000);
  // Compares addresses: the furnace must answer with the link lists inside its profile, not with a
  // separate set.
  EXPECT_EQ(furnace->get_stockpile_links(), &furnace->get_profile()->links);
  auto *trap = static_cast<building_trapst *>(building_handlerst_create_building(BUILDING_TYPE_TRAP));
  EXPECT_EQ(trap->trap_setting_bytes[3], 7);
  EXPECT_EQ(trap->trap_setting_flags, 16);
  auto *hive = static_cast<building_hivest *>(building_handlerst_create_building(BUILDING_TYPE_HIVE));
  EXPECT_EQ(hive->hive_values[0], 3);

  // Power: a horizontal axle along y takes its length, rollers twice theirs.
  auto *axle = static_cast<building_axle_horizontalst *>(building_handlerst_create_building(BUILDING_TYPE_AXLE_HORIZONTAL));
  // Two tiles wide and five long. Along y the length is 4 - 0 + 1 = 5; taking the x side by
  // mistake would give 2.
  axle->x1 = 0, axle->x2 = 1, axle->y1 = 0, axle->y2 = 4;
  axle->along_y = true;
  // Both start at -1, so the 5 below can only have been written by get_power.
  int32_t produced = -1, consumed = -1;
  axle->get_power(produced, consumed);
  EXPECT_EQ(consumed, 5);
  // Three tiles along x, and direction 1 makes x the running axis: 3 * 2 = 6. Measured along y the
  // same rollers would take 1 * 2 = 2.
  rollers->x1 = 0, rollers->x2 = 2, rollers->y1 = 0, rollers->y2 = 0;
  rollers->direction = 1;
  rollers->get_power(produced, consumed);
  EXPECT_EQ(consumed, 6);
}

TEST_F(BuildingRecordTest, OldSiegeEnginesCopyTheirFacingByte)
{
  // The 3518 layout: engine type, three facing bytes, setting, flag.
  auto *engine = static_cast<building_siegeenginest *>(building_handlerst_create_building(BUILDING_TYPE_SIEGEENGINE));
  const std::string path = dir.file("engine.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    f.write_int32(engine->get_type());
    // The qualified call writes just the part shared by actual buildings. The engine's own
    // write_file would add its fields in the present layout, and those are laid down by hand
    // below.
    engine->building_actualst::write_file(f);
    f.write_int16(2);
    // Three different bytes, so the test can tell which one fills the fourth place: 5, 6, 7 must
    // load as 5, 5, 6, 7.
    for (uint8_t b : {5, 6, 7}) f.write_byte(b);
    f.write_int16(40);
    f.write_byte(1);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  std::unique_ptr<buildingst> back(create_building_for_load(f));
  ASSERT_TRUE(back->read_file(f, 3518)) << f.error_text();
  auto &e = static_cast<building_siegeenginest &>(*back);
  EXPECT_EQ(e.engine_type, 2);
  EXPECT_EQ(e.engine_bytes[0], 5);
  // The first stored byte serves twice; the other two move up one place, to indexes 2 and 3.
  EXPECT_EQ(e.engine_bytes[1], 5);
  EXPECT_EQ(e.engine_bytes[2], 6);
  EXPECT_EQ(e.engine_bytes[3], 7);
  EXPECT_EQ(e.engine_setting, 40);
  EXPECT_EQ(e.engine_flag, 1);
}

// Loads the same coffin twice, once with its material at version 3507 and once without it at 3506,
// and checks that only the older load derives integrity and material from the contained items.
TEST_F(BuildingRecordTest, DesignsOfOlderFilesDeriveIntegrityAndMaterial)
{
  // Two built-in materials; the second is the harder to break by impact.
  material_registryst &registry = world.raws.material_registry;
  for (int16_t type : {1, 2}) {
    // The registry is shared by all tests, so whatever stands in the slot is deleted before it is
    // replaced.
    delete registry.builtin_materials[type];
    registry.builtin_materials[type] = new materialst();
    registry.builtin_materials[type]->yield[STRAIN_TYPE_IMPACT] = type == 1 ? 500 : 900;
  }
  auto *coffin = static_cast<building_coffinst *>(building_handlerst_create_building(BUILDING_TYPE_COFFIN));
  std::vector<itemst *> parts = {new item_blocksst(false), new item_barst(false), new item_boulderst(false),
                                 new item_blocksst(false)};
  // Only the second part, the bar, gets material 2. Being neither first nor in the majority, it
  // can win only through its higher impact yield of 900 against 500.
  for (size_t i = 0; i < parts.size(); ++i) parts[i]->set_mat_type(i == 1 ? 2 : 1);
  // Use mode 2 marks an item as part of the building. The fourth item keeps its default mode and
  // must not count.
  for (size_t i = 0; i < 3; ++i) coffin->add_contained_item(parts[i])->use_mode = 2;
  coffin->add_contained_item(parts[3]);  // stored, not a part
  coffin->design = new building_designst();
  coffin->design->design_count = 5;
  // These values differ from the expected results, so a derived figure cannot be mistaken for one
  // read from the file.
  coffin->design->integrity_max = coffin->design->integrity = 1;
  coffin->design->mat_type = 7;

  // The newer record carries the material as written; the older one lacks
  // the last six bytes and derives what they held. The copies read share the
  // coffin's items, so they let go of them before they go.
  auto read_copy = [&](size_t cut, int32_t version) {
    std::vector<uint8_t> bytes = bytes_of(*coffin);
    // The design stands last in a coffin's record, so cutting from the end removes the material
    // and nothing else.
    bytes.resize(bytes.size() - cut);
    const std::string path = dir.file("design.dat");
    {
      compressed_filest f;
      EXPECT_TRUE(f.open(path, false));
      f.write_int32(coffin->get_type());
      for (uint8_t b : bytes) f.write_byte(b);
      EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    std::unique_ptr<buildingst> copy(create_building_for_load(f));
    EXPECT_TRUE(copy->read_file(f, version)) << f.error_text();
    auto &actual = static_cast<building_coffinst &>(*copy);
    EXPECT_EQ(actual.contained_items.size(), 4u);
    // Copied by value because the loaded building, and its design with it, is destroyed when the
    // lambda returns.
    const building_designst d = *actual.design;
    for (building_itemst *entry : actual.contained_items) entry->item = nullptr;
    return d;
  };
  EXPECT_EQ(read_copy(0, 3507).mat_type, 7);
  const building_designst d = read_copy(6, 3506);
  // 806400 * 2 * 3 = 4838400. If the stored item counted as a part the factor would be four.
  EXPECT_EQ(d.integrity_max, 806400 * 2 * 3);  // count 5 doubles it; three parts
  EXPECT_EQ(d.integrity, d.integrity_max);
  // The parts have materials 1, 2 and 1; material 2 has the highest impact yield.
  EXPECT_EQ(d.mat_type, 2);

  // Without parts or count the base integrity stands; no design, nothing.
  auto *bare = static_cast<building_coffinst *>(building_handlerst_create_building(BUILDING_TYPE_COFFIN));
  // With no design to fill in, the call must leave the pointer null and not create one.
  bare->derive_design_integrity();
  EXPECT_EQ(bare->design, nullptr);
  bare->design = new building_designst();
  bare->derive_design_integrity();
  // No parts must mean the plain base value, not a product with zero.
  EXPECT_EQ(bare->design->integrity_max, 806400);
  EXPECT_EQ(bare->design->mat_type, 0);

  // The coffin goes before the items it points to. The materials go last and have to be deleted
  // here, since the fixture does not restore the registry.
  delete coffin;
  for (itemst *item : parts) delete item;
  registry.delete_builtin_materials();
}

// Unit links are resolved against world.units_all while a record is read. Whoever is missing there
// is dropped: from the cage's list with a logged line, from the chain by a null pointer.
TEST_F(BuildingRecordTest, CagesDropMissingUnitsAndChainsKeepTheirUnits)
{
  unitst keeper;
  keeper.id = 4;
  world.units_all = {&keeper};
  auto *cage = static_cast<building_cagest *>(building_handlerst_create_building(BUILDING_TYPE_CAGE));
  // Unit 4 is in the world and unit 9 is not, so one entry survives and one is dropped.
  cage->assigned_units = {4, 9};
  std::unique_ptr<buildingst> back = round_trip(*cage);
  EXPECT_EQ(static_cast<building_cagest &>(*back).assigned_units, std::vector<int32_t>{4});
  std::ifstream in("errorlog.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("Cage: Null Unit Assignment"), std::string::npos);

  // Taking a unit out of a cage that does not list it still marks the cage.
  unitst other;
  other.id = 7;
  cage->unassign_unit(&other);
  EXPECT_TRUE(cage->cage_flags & CAGE_FLAG_UNIT_TAKEN);
  // Unit 4 is listed twice, and one call must remove both entries while 7 stays.
  cage->assigned_units = {4, 7, 4};
  cage->unassign_unit(&keeper);
  EXPECT_EQ(cage->assigned_units, std::vector<int32_t>{7});

  auto *chain = static_cast<building_chainst *>(building_handlerst_create_building(BUILDING_TYPE_CHAIN));
  chain->chained_unit = &keeper;
  chain->assigned_unit = &other;  // not in the world: reads back as none
  std::unique_ptr<buildingst> chain_back = round_trip(*chain);
  // The very same object is expected: loading finds the existing unit and makes no new one.
  EXPECT_EQ(static_cast<building_chainst &>(*chain_back).chained_unit, &keeper);
  EXPECT_EQ(static_cast<building_chainst &>(*chain_back).assigned_unit, nullptr);
  // Only the link that points to this unit is cleared; the other one stays.
  chain->unassign_unit(&keeper);
  EXPECT_EQ(chain->chained_unit, nullptr);
  EXPECT_EQ(chain->assigned_unit, &other);
}

// One item and one user can be found in the world and one of each cannot. The loaded chair must
// keep the first pair, drop the second, and log one line for each loss.
TEST_F(BuildingRecordTest, ContentsAndUnitLinksThatDidNotComeBackAreDroppedWithALine)
{
  auto *chair = static_cast<building_actualst *>(building_handlerst_create_building(BUILDING_TYPE_CHAIR));
  item_rockst kept(true), lost(true);
  kept.id = 61;
  lost.id = 62;
  // Only the first item is listed, so id 62 is written to the record but cannot be found when it
  // is read.
  world.items.all_items = {&kept};
  for (itemst *item : {static_cast<itemst *>(&kept), static_cast<itemst *>(&lost)}) {
    chair->contained_items.push_back(new building_itemst());
    chair->contained_items.back()->item = item;
    chair->contained_items.back()->use_mode = 2;
  }
  unitst sitter;
  sitter.id = 4;
  world.units_all = {&sitter};
  chair->users = {{4, 1}, {77, 2}};
  // The log may already hold lines from earlier tests. Remembering its length lets the comparison
  // look only at what this load adds.
  const size_t before = errorlog_lines().size();
  std::unique_ptr<buildingst> back = round_trip(*chair);
  // The list points at locals of this test and the fixture does not clear it.
  world.items.all_items.clear();
  const auto &loaded = static_cast<building_actualst &>(*back);
  ASSERT_EQ(loaded.contained_items.size(), 1u);
  EXPECT_EQ(loaded.contained_items[0]->item, &kept);
  EXPECT_EQ(loaded.contained_items[0]->use_mode, 2);
  ASSERT_EQ(loaded.users.size(), 1u);
  EXPECT_EQ(loaded.users[0].unit_id, 4);
  std::vector<std::string> lines = errorlog_lines();
  lines.erase(lines.begin(), lines.begin() + std::ptrdiff_t(before));
  const std::string building = "Building " + std::to_string(chair->id);
  // The whole list is compared, so both the order, users before contents, and the absence of
  // further lines are checked.
  EXPECT_EQ(lines, (std::vector<std::string>{building + ": Null Unit Link (Id 77)", building + ": Null Contained Item"}));
}

// A chair has more fields after its design, so this record is written by hand. It shows that a
// 3506 design is read without material and that reading then goes on at the right byte.
TEST_F(BuildingRecordTest, ADesignOf3506EndsBeforeItsMaterial)
{
  auto *chair = static_cast<building_actualst *>(building_handlerst_create_building(BUILDING_TYPE_CHAIR));
  const std::string old = dir.file("design.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(old, false));
    f.write_int32(chair->get_type());
    // Only the base part; everything the actual building and the chair add is written below, field
    // by field.
    chair->buildingst::write_file(f);
    f.write_int16(0);  // construction stage
    f.write_int32(0);  // contents
    // Announces that a design follows. The numbers after it differ from one another, so a field
    // read from the wrong place shows: quality is the 5 and id4 the final 10.
    f.write_byte(1);
    f.write_int32(8);
    for (int16_t v : {1, 2}) f.write_int16(v);
    f.write_int32(3);
    for (int16_t v : {4, 5}) f.write_int16(v);
    for (int32_t v : {6, 7, 9, 10}) f.write_int32(v);
    f.write_int16(0);              // the chair's flags
    f.write_int32(0), f.write_int32(0);  // its use lists
    // Follows the complete record. Had the reader taken six more bytes for a material, it would
    // have eaten into the flags and lists and this number would not come back.
    f.write_int32(0x5EED);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(old, true));
  std::unique_ptr<buildingst> back(create_building_for_load(f));
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->read_file(f, 3506)) << f.error_text();
  int32_t sentinel = 0;
  ASSERT_TRUE(f.read_int32(sentinel));
  EXPECT_EQ(sentinel, 0x5EED);
  const building_designst *design = static_cast<building_actualst &>(*back).design;
  ASSERT_TRUE(design);
  EXPECT_EQ(design->quality, 5);
  EXPECT_EQ(design->id4, 10);
  // There is nothing stored to read and no contained part to derive from, so the material keeps
  // its zeros.
  EXPECT_EQ(design->mat_type, 0);
  EXPECT_EQ(design->mat_index, 0);
}

}  // namespace
