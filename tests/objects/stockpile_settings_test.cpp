// Stockpile settings: the initial state and its save record, switching
// categories on and off, the conversions of older files; stockpile links and
// the stockpile's own record.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_stockpile.h"
#include "objects/stockpile_settings.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

// Three creatures and two colours, so that lists sized to the definitions are
// not empty.
struct StockpileSettingsTest : ::testing::Test {
  // Read while the fixture is being built, before a test body can change the global counter, so
  // the destructor can put the old value back.
  int32_t saved_next_id = next_building_global_id;
  std::vector<creature_rawst *> creatures;
  std::vector<descriptor_color_rawst *> colors;
  scratch_folder dir;

  StockpileSettingsTest()
  {
    // The new entries go to the end of the shared definition lists. The destructor relies on that,
    // because it takes off as many entries from the end as were added here.
    for (int i = 0; i < 3; ++i) {
      creatures.push_back(new creature_rawst());
      world.raws.creatures.creatures.push_back(creatures.back());
    }
    for (int i = 0; i < 2; ++i) {
      colors.push_back(new descriptor_color_rawst());
      world.raws.descriptors.colors.push_back(colors.back());
    }
  }
  ~StockpileSettingsTest() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
    // The pointers leave the world's lists before the objects are deleted, so those lists do not
    // hold dangling entries. A test that appends a creature or colour of its own must take it off
    // again, or the wrong entries are popped here.
    for (size_t i = 0; i < creatures.size(); ++i) world.raws.creatures.creatures.pop_back();
    for (size_t i = 0; i < colors.size(); ++i) world.raws.descriptors.colors.pop_back();
    for (auto *c : creatures) delete c;
    for (auto *c : colors) delete c;
  }

  // Writes the record to a scratch file and reads it back one byte at a time until read_byte
  // fails. Two settings can thus be compared by what the writer puts out, without naming each
  // member.
  std::vector<uint8_t> saved_bytes(const stockpile_settingsst &s)
  {
    const std::string path = dir.file("s.dat");
    {
      // The inner block ends the writing file object before the same path is opened for reading.
      compressed_filest f;
      EXPECT_TRUE(f.open(path, false));
      s.write_file(f);
      EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    std::vector<uint8_t> bytes;
    uint8_t b = 0;
    while (f.read_byte(b)) bytes.push_back(b);
    return bytes;
  }

  // The version goes to the reader only; write_file takes none and writes its one layout. An older
  // version can therefore be passed only if its layout matches that one, as 3510 does below. For
  // versions that lack some parts, write_old_layout makes the file instead.
  stockpile_settingsst round_trip(const stockpile_settingsst &s, int32_t version)
  {
    const std::string path = dir.file("r.dat");
    {
      compressed_filest f;
      EXPECT_TRUE(f.open(path, false));
      s.write_file(f);
      EXPECT_TRUE(f.close());
    }
    compressed_filest f;
    EXPECT_TRUE(f.open(path, true));
    stockpile_settingsst back;
    EXPECT_TRUE(back.read_file(f, version));
    return back;
  }
};

TEST_F(StockpileSettingsTest, InitialStateAndItsSaveForm)
{
  stockpile_settingsst s;
  // Switching everything on first gives init() something to undo; on a fresh object the checks
  // below would pass even if it did nothing.
  s.enable_categories(STOCKPILE_CATEGORY_ALL);
  s.init();
  EXPECT_EQ(s.flags, 0u);
  EXPECT_TRUE(s.allow_organic);
  EXPECT_TRUE(s.allow_inorganic);
  EXPECT_TRUE(s.animals.animals.empty());
  EXPECT_FALSE(s.weapons.quality.quality_core[0]);

  // The flags, 78 empty lists with the option bytes and bands between them,
  // all 0, and the two allow bytes at the end.
  const std::vector<uint8_t> bytes = saved_bytes(s);
  // An empty list takes 4 bytes, its zero count, so the sum is 4 + 312 + 89 = 405. The check has
  // to stop the test on failure, since the lines below index from the end and size() - 2 would
  // wrap around on a vector with fewer than two bytes.
  ASSERT_EQ(bytes.size(), 4u + 78u * 4u + 89u);
  for (size_t i = 0; i + 2 < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[bytes.size() - 2], 1);
  EXPECT_EQ(bytes[bytes.size() - 1], 1);
}

TEST_F(StockpileSettingsTest, EnablingSizesListsToTheDefinitionsAndSetsThem)
{
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_ANIMALS | STOCKPILE_CATEGORY_FURNITURE | STOCKPILE_CATEGORY_ARMOR);
  EXPECT_EQ(s.flags, STOCKPILE_CATEGORY_ANIMALS | STOCKPILE_CATEGORY_FURNITURE | STOCKPILE_CATEGORY_ARMOR);
  // One entry per creature definition, so the fixture's three creatures give {1, 1, 1}. The 35
  // furniture types and 15 other materials below do not come from the fixture's definitions.
  EXPECT_EQ(s.animals.animals, std::vector<uint8_t>(3, 1));
  EXPECT_TRUE(s.animals.empty_cages && s.animals.empty_traps);
  EXPECT_EQ(s.furniture.type, std::vector<uint8_t>(35, 1));
  EXPECT_EQ(s.furniture.other_mats.size(), 15u);
  EXPECT_TRUE(s.furniture.quality.quality_total[6]);
  EXPECT_EQ(s.armor.color, std::vector<uint8_t>(2, 1));
  EXPECT_TRUE(s.armor.usable && s.armor.unusable && s.armor.dyed && s.armor.undyed);
  // Food was not in the mask, so its option stays off.
  EXPECT_FALSE(s.food.prepared_meals);

  // The screen numbering: 6 and 18 do nothing, 19 all but corpses and refuse.
  stockpile_settingsst t;
  t.enable_category(6);
  t.enable_category(18);
  EXPECT_EQ(t.flags, 0u);
  t.enable_category(7);
  EXPECT_EQ(t.flags, STOCKPILE_CATEGORY_AMMO);
  // Turned off by hand so that the true found at the end can only come from the call with 19.
  t.allow_organic = false;
  t.enable_category(19);
  EXPECT_EQ(t.flags, STOCKPILE_CATEGORY_ALL & ~(STOCKPILE_CATEGORY_CORPSES | STOCKPILE_CATEGORY_REFUSE));
  EXPECT_TRUE(t.allow_organic);
}

TEST_F(StockpileSettingsTest, ClearingRefuseKeepsItsCreatureLists)
{
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_REFUSE | STOCKPILE_CATEGORY_FINISHED_GOODS);
  // One entry is switched off so that a kept list, {1, 0, 1}, can be told from a newly filled one,
  // {1, 1, 1}.
  s.refuse.bones[1] = 0;
  s.clear_categories(STOCKPILE_CATEGORY_REFUSE);
  EXPECT_EQ(s.flags, STOCKPILE_CATEGORY_FINISHED_GOODS);
  // Clearing treats the parts of the category differently: the type list is emptied, while the
  // bones list and the raw hide option stay although the category bit is gone.
  EXPECT_TRUE(s.refuse.type.empty());
  EXPECT_EQ(s.refuse.bones, (std::vector<uint8_t>{1, 0, 1}));
  EXPECT_TRUE(s.refuse.fresh_raw_hide);
  s.enable_categories(STOCKPILE_CATEGORY_REFUSE);
  // Enabling the category again fills the kept list with ones, so the choice made for creature 1
  // is lost.
  EXPECT_EQ(s.refuse.bones, std::vector<uint8_t>(3, 1));

  // Finished goods keep their colours; options keep their values.
  s.clear_all();
  EXPECT_EQ(s.flags, 0u);
  EXPECT_EQ(s.finished_goods.color.size(), 2u);
  EXPECT_TRUE(s.finished_goods.dyed);
  EXPECT_TRUE(s.finished_goods.type.empty());
}

TEST_F(StockpileSettingsTest, EveryListAndOptionReadsBack)
{
  stockpile_settingsst s;
  s.enable_categories(STOCKPILE_CATEGORY_ALL);
  s.animals.animals[2] = 0;
  // The lists set here need not be as long as the definitions: the reader takes each length from
  // the file, so three hands entries and a single stone_aux entry have to come back as they are.
  s.armor.hands = {1, 0, 1};
  s.cloth.thread_metal = {0, 1};
  s.stone.stone_aux = {1};
  s.weapons.quality.quality_total[3] = false;
  s.allow_inorganic = false;
  const stockpile_settingsst back = round_trip(s, 3547);
  // The byte comparison covers whatever the writer puts out, in order. The member checks after it
  // are still needed, because a member left out by the writer would be missing from both byte
  // strings and go unnoticed.
  EXPECT_EQ(saved_bytes(back), saved_bytes(s));
  EXPECT_EQ(back.armor.hands, s.armor.hands);
  EXPECT_FALSE(back.weapons.quality.quality_total[3]);
  EXPECT_FALSE(back.allow_inorganic);
}

TEST_F(StockpileSettingsTest, OldFurnitureListsGetTheBoltThrowerEntry)
{
  stockpile_settingsst s;
  s.furniture.type.assign(34, 1);
  // Entry 4 is the one old entry that is 0. After reading, the list has grown from 34 to 35 and
  // the appended entry 34 is 0 as well.
  s.furniture.type[4] = 0;
  stockpile_settingsst back = round_trip(s, 3510);
  ASSERT_EQ(back.furniture.type.size(), 35u);
  EXPECT_EQ(back.furniture.type[34], 0);
  // The same version with a list that already has 35 entries: nothing is appended and entry 34
  // keeps its 1 although entry 4 is 0. The conversion thus depends on the length found, not on the
  // version alone.
  s.furniture.type.assign(35, 1);
  s.furniture.type[4] = 0;
  back = round_trip(s, 3510);
  EXPECT_EQ(back.furniture.type.size(), 35u);
  EXPECT_EQ(back.furniture.type[34], 1);
}

// Writes the version 2037/3020 layout by hand: the current one without the
// parts those versions lack.
void write_old_layout(compressed_filest &f, const stockpile_settingsst &s, int32_t version)
{
  // The record has no tags between its parts, so the order and number of the writes below are the
  // format itself. One list or byte too many shifts all that follows. Parts the tests do not look
  // at are written as empty lists or false.
  auto list = [&](const std::vector<uint8_t> &l) { f.write_byte_vector(l); };
  auto bands = [&](const stockpile_quality_bandsst &b) {
    for (bool v : b.quality_core) f.write_bool(v);
    for (bool v : b.quality_total) f.write_bool(v);
  };
  f.write_uint32(s.flags);
  f.write_bool(false);
  f.write_bool(false);
  list(s.animals.animals);
  for (int i = 0; i < 19; ++i) list({});
  f.write_bool(false);
  for (int i = 0; i < 3; ++i) list({});
  bands(s.furniture.quality);
  // Version 2037 has no corpses list at all, not even an empty one, so the reader has to make it
  // from the category bits.
  if (version >= 2038) list(s.corpses.corpses);
  for (int i = 0; i < 9; ++i) list({});
  f.write_bool(false);
  f.write_bool(false);
  list({});
  list({});
  for (int i = 0; i < 3; ++i) list({});
  bands(s.ammo.quality);
  list({});
  for (int i = 0; i < 8; ++i) list({});
  list(s.finished_goods.type);
  list({});
  list({});
  bands(s.finished_goods.quality);  // no colour, no dyed options before 3021
  list(s.leather.mats);
  // The colour lists of leather and cloth are there at 3020 but not at 2037. Neither version has
  // dyed options after them, and neither has a colour list or dyed options for armour.
  if (version >= 3020) list(s.leather.color);
  for (const auto *l : {&s.cloth.thread_silk, &s.cloth.thread_plant, &s.cloth.thread_yarn, &s.cloth.thread_metal,
                        &s.cloth.cloth_silk, &s.cloth.cloth_plant, &s.cloth.cloth_yarn, &s.cloth.cloth_metal})
    list(*l);
  if (version >= 3020) list(s.cloth.color);
  list({});
  for (int i = 0; i < 4; ++i) list({});
  f.write_bool(false);
  f.write_bool(false);
  bands(s.weapons.quality);
  list(s.armor.body);
  for (int i = 0; i < 7; ++i) list({});
  f.write_bool(false);
  f.write_bool(false);
  bands(s.armor.quality);
  list({});
  list({});
  // The two allow bytes that close the record.
  f.write_bool(true);
  f.write_bool(true);
}

TEST_F(StockpileSettingsTest, OldCorpsesBitGetsEveryCreature)
{
  // Runs once with the corpses bit and once without. The cast gives both values one type, which a
  // braced list in a range-based for needs.
  for (uint32_t bits : {(uint32_t)STOCKPILE_CATEGORY_CORPSES, 0u}) {
    stockpile_settingsst s;
    // The bits are set directly, since enable_categories would also fill the lists.
    s.flags = bits;
    const std::string path = dir.file("c.dat");
    {
      compressed_filest f;
      ASSERT_TRUE(f.open(path, false));
      write_old_layout(f, s, 2037);
      ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    stockpile_settingsst back;
    ASSERT_TRUE(back.read_file(f, 2037));
    // With the bit set, the three creatures give {1, 1, 1}; without it the list stays empty, so
    // creatures are not switched on for a stockpile that did not take corpses.
    EXPECT_EQ(back.corpses.corpses, bits ? std::vector<uint8_t>(3, 1) : std::vector<uint8_t>{});
    uint8_t extra = 0;
    // No byte may be left over: the reader has to consume just the 2037 layout, or what follows
    // the settings in a real record would be read from the wrong place.
    EXPECT_FALSE(f.read_byte(extra));
  }
}

TEST_F(StockpileSettingsTest, AVersion3020StockpileGetsItsColourFilters)
{
  next_building_global_id = 1;
  building_stockpilest pile(false);
  pile.settings.cloth.thread_silk = {1, 0};
  pile.settings.leather.mats = {1};
  // The two colour lists mix 0 and 1, so lists kept from the file can be told from lists filled
  // with ones.
  pile.settings.leather.color = {0, 1};
  pile.settings.cloth.color = {1, 0};
  pile.settings.armor.body = {1};
  const std::string path = dir.file("p.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    // The stockpile record with the old settings layout in its place.
    static_cast<const buildingst &>(pile).buildingst::write_file(f);
    write_old_layout(f, pile.settings, 3020);
    // The rest of the stockpile record, written by hand. The 4 has to come back as
    // stockpile_number at the end of the test, which shows that the reader left the old settings
    // at the right place.
    for (int i = 0; i < 3; ++i) f.write_int16(0);
    for (int i = 0; i < 4; ++i) f.write_int32(0);
    f.write_int32(4);
    f.write_int32(0);
    pile.links.write(f);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  building_stockpilest back(true);
  ASSERT_TRUE(back.read_file(f, 3020)) << f.error_text();
  const stockpile_settingsst &s = back.settings;
  EXPECT_EQ(s.leather.color, (std::vector<uint8_t>{0, 1}));
  EXPECT_EQ(s.cloth.color, (std::vector<uint8_t>{1, 0}));
  // The file has no dyed options, so they come from the conversion, switched on. The colour lists
  // it does have are kept as read.
  EXPECT_TRUE(s.cloth.dyed && s.cloth.undyed && s.leather.dyed && s.leather.undyed);
  // The file has no armour colour list either; the conversion fills one entry for each of the
  // fixture's two colours.
  EXPECT_EQ(s.armor.color, std::vector<uint8_t>(2, 1));
  EXPECT_TRUE(s.armor.dyed && s.armor.undyed);
  EXPECT_EQ(back.stockpile_number, 4);
}

// Adds no definitions, as links do not need them. The buildings made by a test stay with the
// world's handler, which is cleared before the id counter is put back.
struct StockpileLinksTest : ::testing::Test {
  int32_t saved_next_id = next_building_global_id;
  ~StockpileLinksTest() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }
  // The cast holds because the type passed is the stockpile type. Callers do not delete the
  // result; the fixture clears the handler instead.
  static building_stockpilest *pile()
  {
    return static_cast<building_stockpilest *>(building_handlerst_create_building(BUILDING_TYPE_STOCKPILE));
  }
};

TEST_F(StockpileLinksTest, LinksKeepBothSidesInStep)
{
  next_building_global_id = 10;
  // Made before a, so that id order (b, a) differs from the order in which the two are linked
  // below.
  building_stockpilest *b = pile();  // 10
  building_stockpilest *a = pile();  // 11
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);  // 12: keeps no links
  building_stockpilest *p = pile();  // 13

  link_pile_gives_to(p->links, p, a);
  link_pile_gives_to(p->links, p, b);
  link_pile_gives_to(p->links, p, b);
  // The list is sorted by id, and linking b a second time adds nothing. The giving side keeps its
  // targets in give_to_workshop even when they are stockpiles, while the partner records the link
  // in its take_from_pile.
  EXPECT_EQ(p->links.give_to_workshop, (std::vector<buildingst *>{b, a}));
  EXPECT_EQ(a->links.take_from_pile, (std::vector<buildingst *>{p}));
  // Reversing the direction first takes the old link away on both sides, so a pair of buildings is
  // linked one way only: a leaves the give list of p, and p moves from take_from_pile to
  // give_to_pile in a.
  link_pile_takes_from(p->links, p, a);
  EXPECT_EQ(p->links.give_to_workshop, (std::vector<buildingst *>{b}));
  EXPECT_EQ(p->links.take_from_workshop, (std::vector<buildingst *>{a}));
  EXPECT_TRUE(a->links.take_from_pile.empty());
  EXPECT_EQ(a->links.give_to_pile, (std::vector<buildingst *>{p}));
  // The bed has no links of its own to update, so only the list in p changes.
  link_pile_gives_to(p->links, p, bed);
  EXPECT_EQ(p->links.give_to_workshop, (std::vector<buildingst *>{b, bed}));

  // Releasing has to clean the partners too, or a and b would keep pointers to p.
  p->release_links(false, false);
  EXPECT_TRUE(p->links.give_to_workshop.empty() && p->links.take_from_workshop.empty());
  EXPECT_TRUE(a->links.give_to_pile.empty());
  EXPECT_TRUE(b->links.take_from_pile.empty());
}

TEST_F(StockpileLinksTest, TheStockpileRecordReadsBack)
{
  scratch_folder dir;
  next_building_global_id = 20;
  building_stockpilest *p = pile();
  building_stockpilest *q = pile();
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
  p->settings.enable_categories(STOCKPILE_CATEGORY_GEMS);
  p->max_barrels = 2;
  p->max_bins = 3;
  p->max_wheelbarrows = 1;
  p->container_type = {17};
  p->container_item_id = {55};
  p->container_x = {4};
  p->container_y = {5};
  p->stockpile_number = 7;
  p->stockpile_flags = STOCKPILE_FLAG_LINKS_ONLY;
  link_pile_gives_to(p->links, p, q);
  link_pile_takes_from(p->links, p, bed);
  // A non-stockpile in a pile list is left out when read.
  p->links.give_to_pile.push_back(bed);
  const std::string path = dir.file("p.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    // The type goes in front of the record because create_building_for_load reads it first to
    // choose the class; read_file then starts at the record proper.
    f.write_int32(p->get_type());
    p->write_file(f);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  // The loaded copy belongs to the test, not to the world's handler, and has the same id as p.
  std::unique_ptr<buildingst> loaded(create_building_for_load(f));
  ASSERT_NE(loaded, nullptr);
  ASSERT_TRUE(loaded->read_file(f, 3547)) << f.error_text();
  auto &back = static_cast<building_stockpilest &>(*loaded);
  EXPECT_EQ(back.id, p->id);
  EXPECT_EQ(back.settings.gems.rough_other_mats.size(), 659u);
  EXPECT_EQ(back.max_barrels, 2);
  EXPECT_EQ(back.max_bins, 3);
  EXPECT_EQ(back.max_wheelbarrows, 1);
  EXPECT_EQ(back.container_item_id, std::vector<int32_t>{55});
  EXPECT_EQ(back.container_y, std::vector<int16_t>{5});
  EXPECT_EQ(back.stockpile_number, 7);
  EXPECT_EQ(back.stockpile_flags, STOCKPILE_FLAG_LINKS_ONLY);
  // The links come back as pointers to the live q and bed, so both must still exist in the world
  // when the record is read.
  EXPECT_EQ(back.links.give_to_workshop, std::vector<buildingst *>{q});
  EXPECT_EQ(back.links.take_from_workshop, std::vector<buildingst *>{bed});
  EXPECT_TRUE(back.links.give_to_pile.empty());
  // Drops the pointers to q and bed before the loaded copy is destroyed, so its destruction finds
  // no links to act on.
  back.links = building_stockpile_linksst();
}

}  // namespace
