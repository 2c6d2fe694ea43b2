// General references: the kind table behind the factory, copies, lookups by
// id with their hint, and the stored form of single references and lists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "objects/general_ref.h"
#include "objects/general_ref_file.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Follows general references through their life: made by kind number, cloned, resolved from an id
// to an object, and written to and read from a stream. The kind number ties these together, as the
// factory turns it into a class, get_type answers it, and the reader rejects a stored number that
// has no class. Item lookups go through the global item list, with an index remembered in the
// reference as a hint. That hint belongs to one reference and is neither cloned nor restored from
// a file.
TEST(GeneralRef, FactoryAnswersOnlyKindNumbersZeroToSixtyNine)
{
  EXPECT_EQ(make_general_ref(-1), nullptr);
  EXPECT_EQ(make_general_ref(GENERAL_REF_KIND_COUNT), nullptr);
  std::unique_ptr<general_refst> artifact(make_general_ref(0));
  ASSERT_NE(artifact, nullptr);
  EXPECT_NE(dynamic_cast<general_ref_artifactst *>(artifact.get()), nullptr);
  EXPECT_EQ(artifact->get_type(), 0);
}

TEST(GeneralRef, EveryClassAnswersItsOwnKindAndClonesToItsClass)
{
  for (int32_t kind = 0; kind < GENERAL_REF_KIND_COUNT; ++kind) {
    SCOPED_TRACE(general_ref_class_name(kind));
    std::unique_ptr<general_refst> ref(make_general_ref(kind));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->get_type(), kind);
    std::unique_ptr<general_refst> copy(ref->clone());
    ASSERT_NE(copy, nullptr);
    // typeid of the dereferenced pointer gives the dynamic class, so a class that merely inherited
    // its parent's clone, and so produced a parent object, would fail here.
    EXPECT_EQ(typeid(*copy), typeid(*ref));
  }
}

TEST(GeneralRef, KindNumbersOfScatteredRoles)
{
  struct row {
    int32_t kind;
    const char *class_name;
  };
  // The unit roles run 14..29, then 57..59 and 69; the building roles 30..41
  // and 68.
  for (const row &r : {row{0, "general_ref_artifactst"}, row{14, "general_ref_unit_milkeest"},
                       row{29, "general_ref_unit_reporteest"}, row{57, "general_ref_unit_riderst"},
                       row{59, "general_ref_unit_geldeest"}, row{68, "general_ref_building_display_furniturest"},
                       row{69, "general_ref_unit_interrogateest"}}) {
    std::unique_ptr<general_refst> ref(make_general_ref(r.kind));
    EXPECT_EQ(std::string(general_ref_class_name(r.kind)), r.class_name);
    EXPECT_EQ(ref->get_type(), r.kind);
  }
  // The numbers 57 and 68 lie outside the main runs of their roles, yet both classes must still
  // derive from the common unit or building reference.
  std::unique_ptr<general_refst> rider(make_general_ref(GENERAL_REF_UNIT_RIDER));
  EXPECT_NE(dynamic_cast<general_ref_unitst *>(rider.get()), nullptr);
  std::unique_ptr<general_refst> furniture(make_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE));
  EXPECT_NE(dynamic_cast<general_ref_buildingst *>(furniture.get()), nullptr);
}

TEST(GeneralRef, MadeValuesAndIdSlots)
{
  std::unique_ptr<general_refst> owner(make_general_ref(GENERAL_REF_UNIT_ITEMOWNER));
  auto &o = static_cast<general_ref_unit_itemownerst &>(*owner);
  EXPECT_EQ(o.cached_index, -1);
  EXPECT_EQ(o.owner_flags, 0);

  // A site reference holds a site id but has no id slot.
  general_ref_sitest site;
  site.site_id = 5;
  // set_id does nothing on a site reference and get_id answers -1, so the site has to be read from
  // site_id directly.
  site.set_id(9);
  EXPECT_EQ(site.site_id, 5);
  EXPECT_EQ(site.get_id(), -1);
  // A reference without a location leaves the three arguments untouched, so 1 + 2 + 3 still gives
  // 6.
  int32_t x = 1, y = 2, z = 3;
  site.get_location(x, y, z);
  EXPECT_EQ(x + y + z, 6);

  general_ref_locationst at;
  at.set_location(100, 200, 30);
  at.get_location(x, y, z);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(z, 30);

  std::unique_ptr<general_refst> pop(make_general_ref(GENERAL_REF_ENTITY_POP));
  EXPECT_EQ(static_cast<general_ref_entity_popst &>(*pop).undead_flags, 0);
  std::unique_ptr<general_refst> interaction(make_general_ref(GENERAL_REF_INTERACTION));
  EXPECT_EQ(static_cast<general_ref_interactionst &>(*interaction).extra2, -1);
}

TEST(GeneralRef, CloneCopiesFieldsButNotTheLookupHint)
{
  general_ref_contains_itemst item;
  item.item_id = 44;
  item.cached_index = 12;
  std::unique_ptr<general_refst> copy(item.clone());
  auto &c = static_cast<general_ref_contains_itemst &>(*copy);
  EXPECT_EQ(c.item_id, 44);
  // The clone starts with -1, no hint, whatever the original remembered, so its first lookup has
  // to search.
  EXPECT_EQ(c.cached_index, -1);

  general_ref_unit_itemownerst owner;
  owner.unit_id = 3;
  owner.owner_flags = 1;
  owner.cached_index = 7;
  std::unique_ptr<general_refst> owner_copy(owner.clone());
  auto &oc = static_cast<general_ref_unit_itemownerst &>(*owner_copy);
  EXPECT_EQ(oc.unit_id, 3);
  EXPECT_EQ(oc.owner_flags, 1);
  EXPECT_EQ(oc.cached_index, -1);

  general_ref_building_well_tagst well;
  well.building_id = 8;
  well.tag = 4;
  std::unique_ptr<general_refst> well_copy(well.clone());
  EXPECT_EQ(static_cast<general_ref_building_well_tagst &>(*well_copy).tag, 4);
  // get_id answers the building's id, 8; the tag is a separate field that the clone has to carry
  // as well.
  EXPECT_EQ(well_copy->get_id(), 8);
}

// The fixture owns the items while the world list only borrows their pointers. The destructor's
// body runs before the members are destroyed, so the list is emptied while the items still exist.
struct GeneralRefItemLookup : ::testing::Test {
  std::vector<std::unique_ptr<itemst>> owned;
  void add(int32_t id)
  {
    owned.emplace_back(new item_barst(true));
    owned.back()->id = id;
    world.items.all_items.push_back(owned.back().get());
  }
  ~GeneralRefItemLookup() override { world.items.all_items.clear(); }
};

TEST_F(GeneralRefItemLookup, StaleHintIsResetAndTheItemFoundBySearch)
{
  for (int32_t id : {10, 20, 30, 40}) add(id);
  general_ref_itemst ref;
  ref.item_id = 30;
  // Index 0 holds id 10, not 30, so the hint must be checked against the wanted id before use. The
  // search then finds the item at index 2 and stores that as the new hint.
  ref.cached_index = 0;  // names item 10
  EXPECT_EQ(ref.get_item(), owned[2].get());
  EXPECT_EQ(ref.cached_index, 2);
  // A hint that holds is used as it stands.
  EXPECT_EQ(ref.get_item(), owned[2].get());

  ref.item_id = 35;
  // Index 1 holds id 20 and no item has id 35. The failed search must leave -1 behind, not the
  // disproved 1.
  ref.cached_index = 1;
  EXPECT_EQ(ref.get_item(), nullptr);
  EXPECT_EQ(ref.cached_index, -1);
}

TEST(GeneralRef, UnsetIdsResolveToNothing)
{
  unitst *someone = nullptr;
  // As made, these references name nothing, so each lookup has to answer null with no object set
  // up for it.
  general_ref_unitst unit;
  EXPECT_EQ(unit.get_unit(), someone);
  general_ref_buildingst building;
  EXPECT_EQ(building.get_building(), nullptr);
  general_ref_activity_eventst event;
  EXPECT_EQ(event.get_activity_event(), nullptr);
  general_ref_artifactst artifact;
  EXPECT_EQ(artifact.get_artifact(), nullptr);
}

TEST(GeneralRef, AddNewGeneralRefAppendsToTheUnitsList)
{
  unitst unit;
  add_new_general_ref(unit, GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, 7);
  ASSERT_EQ(unit.general_refs.size(), 1u);
  EXPECT_EQ(unit.general_refs.back()->get_type(), GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
  EXPECT_EQ(unit.general_refs.back()->get_id(), 7);
}

TEST(GeneralRefFile, ListOfThreeKindsTakesItsBytesAndReadsBack)
{
  scratch_folder dir;
  const std::string path = dir.file("refs.dat");
  std::vector<general_refst *> list;
  auto *item = new general_ref_itemst;
  item->item_id = 5;
  // Set only to show that the hint isn't stored: it reads back as -1, and the item reference takes
  // just 4 bytes after its kind.
  item->cached_index = 9;
  auto *type = new general_ref_item_typest;
  type->item_type = 1;
  type->item_subtype = 2;
  type->mat_type = 3;
  type->mat_index = 4;
  auto *creature = new general_ref_creaturest;
  creature->race = 11;
  creature->caste = 12;
  creature->extra1 = 13;
  creature->extra2 = 14;
  creature->undead_flags = GENERAL_REF_UNDEAD_GHOSTLY;
  list = {item, type, creature};
  {
    // The scope ends the writing stream before the same path is opened for reading.
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    write_general_refs(f, list);
    ASSERT_TRUE(f.close());
  }
  std::vector<uint8_t> bytes;
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    // read_byte returns false at the end of the data, which ends the loop.
    for (uint8_t byte; f.read_byte(byte);) bytes.push_back(byte);
  }
  // A 4-byte count comes first, then for each reference a 4-byte kind and its fields: 4 + 8 + 16 +
  // 24 = 52 bytes.
  EXPECT_EQ(bytes.size(), 4u + (4 + 4) + (4 + 12) + (4 + 20));

  std::vector<general_refst *> back;
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    ASSERT_TRUE(read_general_refs(f, back, 0));
  }
  ASSERT_EQ(back.size(), 3u);
  auto &i = static_cast<general_ref_itemst &>(*back[0]);
  EXPECT_EQ(i.item_id, 5);
  EXPECT_EQ(i.cached_index, -1);
  auto &t = static_cast<general_ref_item_typest &>(*back[1]);
  EXPECT_EQ(t.item_subtype, 2);
  EXPECT_EQ(t.mat_index, 4);
  auto &c = static_cast<general_ref_creaturest &>(*back[2]);
  EXPECT_EQ(c.extra2, 14);
  EXPECT_EQ(c.undead_flags, GENERAL_REF_UNDEAD_GHOSTLY);
  // The lists hold plain pointers, so both the written and the read references have to be deleted
  // by hand.
  for (general_refst *ref : list) delete ref;
  for (general_refst *ref : back) delete ref;
}

TEST(GeneralRefFile, UnknownKindFailsTheStreamNamingIt)
{
  scratch_folder dir;
  const std::string path = dir.file("bad.dat");
  {
    compressed_filest f;
    ASSERT_TRUE(f.open(path, false));
    // A list made by hand: a count of 1, then kind 70, the first number past the last kind, then a
    // value where an id would stand.
    f.write_int32(1);
    f.write_int32(70);
    f.write_int32(5);
    ASSERT_TRUE(f.close());
  }
  compressed_filest f;
  ASSERT_TRUE(f.open(path, true));
  std::vector<general_refst *> back;
  EXPECT_FALSE(read_general_refs(f, back, 0));
  // The rejected entry must not leave a null or half-read reference in the list.
  EXPECT_TRUE(back.empty());
  EXPECT_TRUE(f.failed());
  EXPECT_NE(f.error_text().find("70"), std::string::npos) << f.error_text();
}

}  // namespace
