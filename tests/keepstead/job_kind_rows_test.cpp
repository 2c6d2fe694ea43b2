// The job kinds a keepstead can order: nothing without its civilisation, the
// gathering and smelting rows, each metal's rows by what the metal makes,
// and the wooden, bone and stone forms of the civilisation's weapons.
#include <gtest/gtest.h>

#include <algorithm>

#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/job_kind_rows.h"
#include "keepstead/plotinfo.h"
#include "keepstead/task_chooser.h"
#include "world/world.h"

namespace {

// Inorganic 0 is an ore to smelt, 1 a metal for weapons and furniture, 2 a
// metal to draw strands from and nothing else. The civilisation knows a
// sword (stone allowed) and a bow.
struct JobKindRowsTest : testing::Test {
    // The rows need both of these entities, found by the ids 5 and 6 that the constructor writes
    // into plotinfo. The world holds pointers to these members, so its old list has to be put back
    // before the fixture goes away.
    historical_entityst civ, government;
    std::vector<historical_entityst *> saved_entities = world.entities;
    int32_t saved_civ = plotinfo.civ_id, saved_group = plotinfo.group_id;
    itemdef_weaponst *sword = nullptr, *bow = nullptr;
    // The rows are owned here: the builder fills the list with pointers and the destructor frees
    // them through delete_task_record.
    std::vector<task_record *> rows;

    // The three new raws are addressed as 0, 1 and 2, which is right only when the inorganic list
    // is empty beforehand. The destructor likewise frees and clears the whole list.
    JobKindRowsTest()
    {
        civ.id = 5;
        government.id = 6;
        world.entities = {&civ, &government};
        plotinfo.civ_id = 5;
        plotinfo.group_id = 6;
        for (int32_t i = 0; i < 3; ++i) world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
        std::vector<inorganic_rawst *> &inorganics = world.raws.inorganics.inorganics;
        // There are two sets of flags: those of the inorganic itself, such as smeltable and
        // threadable, and those of its material, such as being a metal. Setting a flag in the
        // wrong set would change which rows come out.
        inorganics[0]->flags.set_flag(INORGANIC_SMELTABLE);
        for (int32_t flag : {MATERIAL_FLAG_IS_METAL, MATERIAL_FLAG_ITEMS_WEAPON, MATERIAL_FLAG_ITEMS_HARD})
            inorganics[1]->material.flags.set_flag(flag);
        inorganics[2]->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
        inorganics[2]->flags.set_flag(INORGANIC_THREADABLE);
        sword = static_cast<itemdef_weaponst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON));
        sword->weapon_flags.set_flag(ITEMDEF_WEAPON_FLAG_CAN_STONE);
        bow = static_cast<itemdef_weaponst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON));
        // The ammunition marks the bow as a ranged weapon. That is why the cases below expect
        // wooden and bone forms of the bow but no wooden sword, and no bow from a metal that lacks
        // ranged use.
        bow->ammo_token = "ARROW";
        // The civilisation holds places in the weapon list and not pointers, so this has to wait
        // until both definitions have been created.
        civ.weapon_types = {weapon_index(sword), weapon_index(bow)};
    }
    ~JobKindRowsTest() override
    {
        for (task_record *row : rows) delete_task_record(row);
        for (inorganic_rawst *raw : world.raws.inorganics.inorganics) delete raw;
        world.raws.inorganics.inorganics.clear();
        world.raws.itemdefs.destroy(bow);
        world.raws.itemdefs.destroy(sword);
        // The saved list replaces the one that points at this fixture's own entities.
        world.entities = saved_entities;
        plotinfo.civ_id = saved_civ;
        plotinfo.group_id = saved_group;
    }
    // Looks the place up instead of assuming 0 and 1, so the tests still work when the list
    // already holds other weapons.
    static int16_t weapon_index(const itemdefst *def)
    {
        const std::vector<itemdefst *> &list = world.raws.itemdefs.weapons;
        return int16_t(std::find(list.begin(), list.end(), def) - list.begin());
    }
    // Where the row lies in the list, or -1.
    int32_t find(int16_t job, int16_t mat_type = -1, int32_t mat_index = -1, int16_t subtype = -1,
                 int32_t category = 0) const
    {
        // All five fields have to match. An argument left out asks for a row with -1 there, or
        // category 0, and not for any value: find(103) would miss a row made for metal 1. The
        // first match wins.
        for (size_t i = 0; i < rows.size(); ++i) {
            const task_record &r = *rows[i];
            if (r.job_type == job && r.mat_type == mat_type && r.mat_index == mat_index && r.item_subtype == subtype &&
                r.detail_words[2] == category)
                return int32_t(i);
        }
        return -1;
    }
};

TEST_F(JobKindRowsTest, WithoutTheCivilisationOrItsGovernmentTheRowsStay)
{
    rows.push_back(new task_record());
    // The government is missing here and the civilisation in the second half. In both cases the
    // list must be left as it was, with the blank row still in it.
    world.entities = {&civ};
    build_job_kind_list(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->job_type, -1);
    world.entities = {&government};
    build_job_kind_list(rows);
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(JobKindRowsTest, EachMetalOffersWhatItsMaterialMakes)
{
    rows.push_back(new task_record());  // an old row, replaced
    build_job_kind_list(rows);
    ASSERT_FALSE(rows.empty());
    // No web lies anywhere: sand collection comes first; melting comes last.
    EXPECT_EQ(rows.front()->job_type, 24);
    EXPECT_EQ(rows.back()->job_type, 90);
    EXPECT_EQ(find(14), -1);

    // Strands and smelting walk the inorganics from the last.
    EXPECT_GE(find(91, 0, 2), 0);
    EXPECT_LT(find(91, 0, 2), find(89, 0, 0));
    // Inorganic 1 is a metal but is not marked smeltable, so it gets no smelting row.
    EXPECT_EQ(find(89, 0, 1), -1);

    const int16_t s = weapon_index(sword), b = weapon_index(bow);
    // One expected row, given by the same five values that find() compares, and whether it should
    // be there. The text is printed when the check fails.
    struct casest {
        const char *what;
        int16_t job, mat_type;
        int32_t mat_index;
        int16_t subtype;
        int32_t category;
        bool offered;
    };
    // Material type 0 with an index of 0 or more names one inorganic, and with index -1 stone in
    // general. The rows without a material are told apart by category: 2 is wood, 4 cloth, 16
    // leather and 32 bone. Cases come in offered and refused pairs, such as the stone sceptre and
    // the cloth one, so that a builder offering everything would fail too.
    const casest cases[] = {
        {"studding with either metal", 103, 0, 1, -1, 0, true},
        {"studding with the strand metal", 103, 0, 2, -1, 0, true},
        {"a melee weapon of the weapon metal", 96, 0, 1, s, 0, true},
        {"no bow of a metal without ranged use", 96, 0, 1, b, 0, false},
        {"ballista arrow heads", 133, 0, 1, -1, 0, true},
        {"no weapon of the plain metal", 96, 0, 2, s, 0, false},
        {"a metal door from the hard metal", 67, 0, 1, -1, 0, true},
        {"mechanisms from the hard metal", 139, 0, 1, -1, 0, true},
        {"no door from the plain metal", 67, 0, 2, -1, 0, false},
        {"no anvil without the anvil use", 97, 0, 1, -1, 0, false},
        {"a stone sword", 96, 0, -1, s, 0, true},
        {"a wooden bow", 96, -1, -1, b, 2, true},
        {"a bone bow", 96, -1, -1, b, 32, true},
        {"no wooden sword", 96, -1, -1, s, 2, false},
        {"the traction bench", 205, -1, -1, -1, 0, true},
        {"a stone quern", 201, 0, -1, -1, 0, true},
        {"a clear glass window", 127, 4, -1, -1, 0, true},
        {"a wooden bed", 69, -1, -1, -1, 2, true},
        {"a stone sceptre", 232, 0, -1, -1, 0, true},
        {"no cloth sceptre", 232, -1, -1, -1, 4, false},
        {"a bone crown", 233, -1, -1, -1, 32, true},
        {"no wooden statue", 79, -1, -1, -1, 2, false},
        {"a leather flask", 121, -1, -1, -1, 16, true},
        {"no stone flask", 121, 0, -1, -1, 0, false},
        {"a lavish meal", 114, 4, -1, -1, 0, true},
    };
    for (const casest &c : cases)
        EXPECT_EQ(find(c.job, c.mat_type, c.mat_index, c.subtype, c.category) >= 0, c.offered) << c.what;
    // Metals follow in inorganic order, after the gathering rows.
    EXPECT_LT(find(103, 0, 1), find(103, 0, 2));
    // Job 185 is one of the gathering rows, which come before the first metal's rows.
    EXPECT_LT(find(185), find(103, 0, 1));
}

TEST_F(JobKindRowsTest, TheChooserOpensOnTheRows)
{
    task_chooser_panelst chooser;
    open_task_chooser_for(chooser, -1);
    ASSERT_FALSE(chooser.task_categories.empty());
    EXPECT_EQ(chooser.task_categories[0]->name, "All tasks");
    EXPECT_FALSE(chooser.task_categories[0]->tasks.empty());
    // "All tasks" must hold as many entries as the chooser's full list, so nothing is dropped on
    // the way into the category.
    EXPECT_EQ(chooser.task_categories[0]->tasks.size(), chooser.all_tasks.size());
    // The chooser made its own rows, which are not in `rows`, so the fixture's destructor would
    // not release them.
    task_chooser_reset(chooser);
}

} // namespace
