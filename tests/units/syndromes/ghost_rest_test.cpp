/*
 * Checks what lays a dead unit to rest, the text its sheet shows, and the saved form of its ghost
 * record. The fixture builds slabs, coffins, tables and body items in the global world and keeps
 * pointers to them; its destructor takes them out of the world lists before deleting them. The
 * memorial and coffin tests change that world step by step, so an expectation rests on the
 * buildings and items added before it. The record test needs no world and goes through a file
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_rest.h"

namespace {

class ghost_rest : public unit_action_map {
protected:
    // Items go first. The building entries still point at them, so just the entries are deleted
    // below, not what they hold.
    ~ghost_rest() override
    {
        for (itemst *item : made_items) {
            auto &all = world.items.all_items;
            all.erase(std::remove(all.begin(), all.end(), item), all.end());
            delete item;
        }
        world.building_handler.lists[BUILDING_LIST_SLAB].clear();
        for (buildingst *b : made_buildings) {
            for (building_itemst *entry : b->contained_items) delete entry;
            b->contained_items.clear();
            auto &all = world.building_handler.all;
            all.erase(std::remove(all.begin(), all.end(), b), all.end());
            delete b;
        }
    }
    itemst *make_item(int16_t type)
    {
        itemst *item = new_item_of_type(type, false);
        made_items.push_back(item);
        auto &all = world.items.all_items;
        // Inserts before the first item whose id is not smaller, which keeps all_items sorted by
        // id. With ids 3 and 9 listed, 5 goes between them.
        all.insert(std::lower_bound(all.begin(), all.end(), item->id,
                                    [](const itemst *i, int32_t id) { return i->id < id; }),
                   item);
        return item;
    }
    buildingst *make_building(int16_t type, bool finished)
    {
        buildingst *b = building_handlerst_create_building(type);
        made_buildings.push_back(b);
        // The stage count itself stands for a finished building, stage 0 for one still under
        // construction.
        b->set_stage(finished ? b->get_stage_count() : 0);
        return b;
    }
    // A memorial slab building engraved for the figure.
    buildingst *slab_for(int32_t figure, int16_t engraving, bool finished)
    {
        buildingst *b = make_building(BUILDING_TYPE_SLAB, finished);
        auto *slab = static_cast<item_slabst *>(make_item(ITEM_TYPE_SLAB));
        slab->engraving_type = engraving;
        slab->slab_target = figure;
        b->contained_items.push_back(new building_itemst{slab, 0});
        world.building_handler.lists[BUILDING_LIST_SLAB].push_back(b);
        return b;
    }
    // A body item of the unit, held by the building when one is given.
    itemst *remains_of(unitst &u, int16_t type, buildingst *holder)
    {
        itemst *item = make_item(type);
        // The unit knows its remains by item id, not by pointer, so a listed id may lead to no
        // item.
        u.corpse_item_ids.push_back(item->id);
        if (holder) {
            // The tie to the building is recorded on the item, as a reference with the building's
            // id; the building's contained_items is not touched here.
            item->flags |= ITEM_FLAG_IN_BUILDING | ITEM_FLAG_CITIZEN_REMAINS;
            auto *ref = new general_ref_building_holderst();
            ref->building_id = holder->id;
            item->general_refs.push_back(ref);
        }
        return item;
    }
    std::vector<itemst *> made_items;
    std::vector<buildingst *> made_buildings;
};

}  // namespace

TEST_F(ghost_rest, TheSheetDescribesTheKindAndAlwaysClosesWithTheBurialSentence)
{
    unitst &u = make_unit(1, 1, 1);
    std::string text;
    append_ghost_description(u, text);
    EXPECT_EQ(text, "");
    u.ghost_info = new unit_ghost_infost();
    const char *closing = "  This spirit has not been properly memorialized or buried.";
    struct row {
        int16_t kind;
        std::string text;
    } rows[] = {
        {0, std::string("A murderous ghost.") + closing},
        {3, std::string("An energetic poltergeist.") + closing},
        {7, std::string("A howling spirit.  The ceaseless noise is making sleep difficult.") + closing},
        {11, closing},
        {-1, closing},
    };
    // Kinds 11 and -1 have no sentence of their own, so the text is the closing alone, with its
    // two leading spaces kept.
    for (const row &r : rows) {
        u.ghost_info->kind = r.kind;
        text.clear();
        append_ghost_description(u, text);
        EXPECT_EQ(text, r.text) << r.kind;
    }
}

TEST_F(ghost_rest, OnlyAFinishedMemorialForTheFigureMemorializes)
{
    unitst &u = make_unit(1, 1, 1);
    slab_for(7, 0, true);
    EXPECT_FALSE(is_memorialized(u)) << "no figure";
    u.hist_figure_id = 7;
    EXPECT_TRUE(is_memorialized(u));
    // Clearing the slab list is enough to end the memorial, although the building itself still
    // exists until the destructor deletes it.
    world.building_handler.lists[BUILDING_LIST_SLAB].clear();
    // Three slabs that each miss a single condition are listed together, so one wrong acceptance
    // would turn the result true.
    slab_for(8, 0, true);
    slab_for(7, 7, true);
    slab_for(7, 0, false);
    EXPECT_FALSE(is_memorialized(u)) << "another figure, another engraving, under construction";
    slab_for(7, 0, true);
    EXPECT_TRUE(is_memorialized(u));
    EXPECT_TRUE(is_laid_to_rest(u));
}

TEST_F(ghost_rest, AtLeastHalfOfTheRemainsMustLieInCoffins)
{
    unitst &u = make_unit(1, 1, 1);
    EXPECT_FALSE(is_entombed(u)) << "no remains";
    buildingst *coffin = make_building(BUILDING_TYPE_COFFIN, true);
    buildingst *table = make_building(BUILDING_TYPE_TABLE, true);
    // The table gets the same flags and reference on the item as a coffin would, so the building's
    // type alone makes the difference.
    remains_of(u, ITEM_TYPE_CORPSE, table);
    EXPECT_FALSE(is_entombed(u)) << "held by a table";
    remains_of(u, ITEM_TYPE_CORPSEPIECE, coffin);
    remains_of(u, ITEM_TYPE_CORPSEPIECE, nullptr);
    EXPECT_FALSE(is_entombed(u)) << "one of three";
    // Ids that lead to no item stay out of the total. If these two counted, the last entombment
    // check would see 2 of 6 and fail.
    u.corpse_item_ids.push_back(-1);
    u.corpse_item_ids.push_back(999999);
    // If the boulder counted, 2 of 4 would lie in coffins and the next check would already be
    // true; without it the count is 1 of 3.
    remains_of(u, ITEM_TYPE_BOULDER, coffin);  // not a body item: does not count
    EXPECT_FALSE(is_entombed(u));
    remains_of(u, ITEM_TYPE_CORPSEPIECE, coffin);
    EXPECT_TRUE(is_entombed(u)) << "two of four";
    EXPECT_FALSE(is_memorialized(u));
    EXPECT_TRUE(is_laid_to_rest(u));
}

TEST(ghost_record, SavesEveryFieldInOrder)
{
    unit_ghost_infost a;
    a.kind = 5;
    a.kind_at_rising = 4;
    a.action = GHOST_ACTION_BATTER;
    a.target_id = 77;
    a.item_origin[0] = 3;
    a.item_origin[2] = 9;
    a.rest_timer = 403200;
    a.countdown = -2;
    a.flags = GHOST_FLAG_MADE_KNOWN | GHOST_FLAG_RETURNED;
    a.death_place[1] = 12345;
    scratch_folder dir;
    const std::string path = dir.file("ghost.dat");
    const std::vector<uint8_t> bytes = written_bytes(path, [&](compressed_filest &f) { a.write_file(f); });
    // Three 16-bit values (kind, kind_at_rising, action), a 32-bit target_id, three 16-bit
    // item_origin values, then rest_timer, countdown and flags, and three 32-bit death_place
    // values: 6 + 4 + 6 + 12 + 12 = 40 bytes.
    EXPECT_EQ(bytes.size(), size_t(3 * 2 + 4 + 3 * 2 + 4 * 3 + 3 * 4));
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    unit_ghost_infost b;
    ASSERT_TRUE(b.read_file(f));
    EXPECT_EQ(b.kind, 5);
    EXPECT_EQ(b.kind_at_rising, 4);
    EXPECT_EQ(b.action, GHOST_ACTION_BATTER);
    EXPECT_EQ(b.target_id, 77);
    EXPECT_EQ(b.item_origin[0], 3);
    // item_origin[1] and death_place[0] were not set in the written record, so they carry the
    // defaults of a new one.
    EXPECT_EQ(b.item_origin[1], -30000);
    EXPECT_EQ(b.item_origin[2], 9);
    EXPECT_EQ(b.rest_timer, 403200);
    EXPECT_EQ(b.countdown, -2);
    EXPECT_EQ(b.flags, 3u);
    EXPECT_EQ(b.death_place[0], -1000000);
    EXPECT_EQ(b.death_place[1], 12345);
    // The first read took the 40 bytes there are, so nothing is left for a second record.
    EXPECT_FALSE(b.read_file(f)) << "a short record fails";
}
