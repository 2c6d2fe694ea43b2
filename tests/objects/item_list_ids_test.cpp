// List ids of item types and the building lists a work order searches.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/compressed_file.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/building_handler.h"
#include "objects/item_kinds.h"
#include "objects/item_list_ids.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Probes both ends of the range of types. Types 0 and 92 have list ids of their own, 91 and 136,
// while 93 and -1, one step outside, both come back as 1. The type list lookup signals a bad type
// with null, but the world list lookup yields a list even then.
TEST(ItemListIds, ByTypeAndOutside)
{
    EXPECT_EQ(get_item_list_id(0), 91);
    EXPECT_EQ(get_item_list_id(ITEM_TYPE_WEAPON), 3);
    EXPECT_EQ(get_item_list_id(92), 136);
    EXPECT_EQ(get_item_list_id(93), 1);
    EXPECT_EQ(get_item_list_id(-1), 1);
    EXPECT_EQ(get_item_type_list(-1), nullptr);
    EXPECT_NE(get_item_type_list(ITEM_TYPE_BAR), nullptr);
    // The world's list of a category is always a list: every item outside them.
    EXPECT_EQ(&get_world_item_list(world.items, 80), &world.items.encased_items);
    // Addresses are compared, not contents, so an equal but separate list would fail.
    EXPECT_EQ(&get_world_item_list(world.items, 7), world.items.list(7));
    EXPECT_EQ(&get_world_item_list(world.items, -1), &world.items.all_items);
    // The count itself is already out of range and falls back to the full list just as -1 does.
    EXPECT_EQ(&get_world_item_list(world.items, WORLD_ITEM_LIST_COUNT), &world.items.all_items);
}

// Fills the raws with just enough materials and weapons for each row of the case table to reach a
// different decision.
class WorkOrderLists : public local_map_test {
protected:
    WorkOrderLists()
    {
        // The order fixes the indices the cases use: with material type 0, index 0 is the metal
        // and index 1 the stone.
        for (int32_t flag : {(int32_t)MATERIAL_FLAG_IS_METAL, (int32_t)MATERIAL_FLAG_IS_STONE}) {
            auto *raw = new inorganic_rawst();
            raw->material.flags.set_flag(flag);
            world.raws.inorganics.inorganics.push_back(raw);
        }
        add_builtin(3, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
        add_builtin(419, 60001, 60001);
        bow.ammo_token = "ARROW";
        // A weapon's position here is its subtype in the cases, so 0 is the sword and 1 the bow,
        // whose ammo token is what makes it ranged.
        world.raws.itemdefs.weapons = {&sword, &bow};
    }
    // The weapons are members of the fixture, not heap objects. This body runs before they are
    // destroyed and before the base destructor, so the world never keeps pointers to dead members.
    ~WorkOrderLists() override { world.raws.itemdefs.weapons.clear(); }
    static std::vector<buildingst *> *list(int32_t n) { return &world.building_handler.lists[n]; }
    itemdef_weaponst sword, bow;
};

TEST_F(WorkOrderLists, MaterialDecidesTheWorkshop)
{
    struct caseT {
        int16_t job, subtype, mat_type;
        int32_t mat_index;
        uint32_t category;
        std::vector<buildingst *> *expected;
    };
    // Neighbouring rows differ in one input to show which one decides. Job 96 with subtype 1 goes
    // to the bowyer whatever the category of wood says, while subtype 0 falls through to the
    // category: 2 gives the carpenter, 32 the craftsman and 0 the clothier. Job 209 searches all
    // buildings and job 1 none.
    const caseT cases[] = {
        {69, -1, 0, 0, 0, list(BUILDING_LIST_WORKSHOP_FORGE)},        // metal bed
        {69, -1, 0, 1, 0, list(BUILDING_LIST_WORKSHOP_STONEWORKER)},  // stone bed
        {69, -1, 420, 0, 2, list(BUILDING_LIST_WORKSHOP_CARPENTER)},  // wooden bed
        {69, -1, 3, 0, 0, list(BUILDING_LIST_FURNACE_GLASS)},         // glass bed
        {83, -1, 3, 0, 32, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)},   // category before glass for goods
        {96, 1, 420, 0, 2, list(BUILDING_LIST_WORKSHOP_BOWYER)},      // ranged weapon
        {96, 0, 420, 0, 2, list(BUILDING_LIST_WORKSHOP_CARPENTER)},   // melee weapon
        {96, 0, 420, 0, 32, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)},
        {96, 0, 420, 0, 0, list(BUILDING_LIST_WORKSHOP_CLOTHIER)},
        {122, -1, -1, -1, 0, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)}, // no material
        {216, -1, 420, 0, 16, list(BUILDING_LIST_WORKSHOP_LEATHER)},
        {216, -1, 420, 0, 0, list(BUILDING_LIST_WORKSHOP_CRAFTSMAN)},
        {106, -1, -1, -1, 0, list(BUILDING_LIST_WORKSHOP_MILL)},
        {89, -1, -1, -1, 0, list(BUILDING_LIST_FURNACE_SMELTER)},
        {209, -1, -1, -1, 0, &world.building_handler.all},
        {1, -1, 0, 0, 0, nullptr},                                    // digging
    };
    // The message names the row by job, material and category, since a bare pointer mismatch would
    // not tell which case failed.
    for (const caseT &c : cases)
        EXPECT_EQ(workshop_list_for_work_order(c.job, c.subtype, c.mat_type, c.mat_index, c.category), c.expected)
            << c.job << " " << c.mat_type << ":" << c.mat_index << " " << c.category;
}

class InventoryEntries : public local_map_test {};

// Writes three records by hand, then reads them back in the same order: a known item, an id that
// no item has, and no item at all. A missing item is logged but does not fail the read.
TEST_F(InventoryEntries, LinksTheSavedItemOrLogsItsAbsence)
{
    auto *bar = new item_barst(true);  // the fixture frees every listed item
    bar->id = 41;
    world.items.all_items.push_back(bar);
    {
        compressed_filest out;
        ASSERT_TRUE(out.open("inv.dat", false));
        for (int32_t id : {41, 987654, -1}) {
            // The leading byte says whether an id follows. With 0 the id is left out, so that
            // record is four bytes shorter than the others.
            out.write_byte(id == -1 ? 0 : 1);
            if (id != -1) out.write_int32(id);
            out.write_int16(2);
            out.write_int16(5);
            out.write_int32(7);
            out.write_int32(8);
        }
        // The file has to be closed before it is opened again for reading below.
        ASSERT_TRUE(out.close());
    }
    compressed_filest in;
    ASSERT_TRUE(in.open("inv.dat", true));
    // One entry serves all the reads, so the null checks below also prove that the pointer to the
    // bar from the first record is cleared.
    unit_inventory_itemst entry;
    ASSERT_TRUE(read_unit_inventory_entry(entry, in));
    EXPECT_EQ(entry.item, bar);
    EXPECT_EQ(entry.mode, 2);
    EXPECT_EQ(entry.body_part_id, 5);
    EXPECT_EQ(entry.pet_seed, 7);
    EXPECT_EQ(entry.wound_id, 8);
    ASSERT_TRUE(read_unit_inventory_entry(entry, in));
    EXPECT_EQ(entry.item, nullptr);
    // The reader must not look for an id here; taking four extra bytes would run past the end of
    // this last record.
    ASSERT_TRUE(read_unit_inventory_entry(entry, in));
    EXPECT_EQ(entry.item, nullptr);
    EXPECT_EQ(entry.wound_id, 8);
    EXPECT_FALSE(read_unit_inventory_entry(entry, in));  // the file has ended
    std::ifstream log_file("errorlog.txt");
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string log((std::istreambuf_iterator<char>(log_file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("NULL inventory item on load: id #987654"), std::string::npos);
    EXPECT_NE(log.find("NULL inventory pointer on load"), std::string::npos);
}

}  // namespace
