// Army controllers and army tracking records: creation, kinds, release, camp
// placement and the older file layouts the reader converts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "history/army.h"
#include "history/entity.h"
#include "core/support/scratch_folder.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

TEST(ArmyController, SlotsArePreparedAndIdsHandedOut)
{
    record_poolst<army_controllerst> pool(ARMY_CONTROLLER_POOL_SMALLEST_BLOCK);
    std::vector<army_controllerst *> controllers;
    int32_t next_id = 5;
    army_controllerst *c = pool_new_army_controller_with_id(controllers, next_id, pool);
    EXPECT_EQ(c->id, 5);
    EXPECT_EQ(next_id, 6);
    EXPECT_EQ(controllers, std::vector<army_controllerst *>{c});
    EXPECT_EQ(c->entity_id, -1);
    EXPECT_EQ(c->pos_x, -1);
    EXPECT_EQ(c->values[9], -1);
    EXPECT_EQ(c->kind, -1);
    EXPECT_EQ(c->payload, nullptr);
    // Unlike the fields above, this one is not set when a slot is prepared, so it shows whatever
    // the block holds.
    EXPECT_EQ(c->unreset_values[0], 0) << "a fresh block holds zero";
    EXPECT_EQ(c->pool_slot, 0);
    army_controllerst *bare = pool_new_army_controller(pool);
    EXPECT_EQ(bare->id, -1);
    EXPECT_EQ(bare->pool_slot, 1);
    EXPECT_EQ(controllers.size(), 1u);
}

TEST(ArmyController, WorldFormsUseTheWorldsCounterAndLists)
{
    // The short forms work on the global counter and list, so both are saved here and put back at
    // the end for the tests that run after this one.
    int32_t saved_next = next_army_controller_global_id;
    std::vector<army_controllerst *> saved_list = world.army_controllers;
    next_army_controller_global_id = 70;
    army_controllerst *c = pool_new_army_controller_with_id();
    EXPECT_EQ(c->id, 70);
    EXPECT_EQ(next_army_controller_global_id, 71);
    EXPECT_EQ(get_from_global_id_vector(70, world.army_controllers), c);
    // The pool learns from its live list which slots are taken, so the world's pool has to look at
    // the same list that the new controllers go into.
    EXPECT_EQ(army_controller_pool().live_list, &world.army_controllers);
    army_controller_release(*c);
    EXPECT_EQ(get_from_global_id_vector(70, world.army_controllers), nullptr);
    next_army_controller_global_id = saved_next;
    world.army_controllers = saved_list;
}

TEST(ArmyController, KindSetterMakesEachKindsPayload)
{
    struct kind_case {
        int32_t kind;
        std::vector<int32_t> start_values;  // empty with has_payload false: no payload
        bool has_payload;
        bool has_entries;
    };
    // Start values differ by kind, some -1 and some 0; kind 11 adds an army list, and kinds 3, 10
    // and 26 have no payload at all.
    const kind_case cases[] = {
        {20, {-1, -1, 0}, true, false},
        {6, {-1, 0, 0, 0, 0, -1, -1, -1, -1}, true, false},
        {4, {-1, 0}, true, false},
        {11, {-1, -1}, true, true},
        {25, {0, -1, -1}, true, false},
        {3, {}, false, false},
        {10, {}, false, false},
        {26, {}, false, false},
    };
    for (const kind_case &k : cases) {
        SCOPED_TRACE(k.kind);
        army_controllerst c;
        army_controller_set_kind(c, k.kind);
        EXPECT_EQ(army_controller_get_kind(c), k.kind);
        ASSERT_EQ(c.payload != nullptr, k.has_payload);
        if (c.payload) {
            EXPECT_EQ(c.payload->values, k.start_values);
        }
        EXPECT_EQ(get_army_entries(c) != nullptr, k.has_entries);
    }
    army_controllerst c;
    army_controller_set_kind(c, 2);
    // The marker 77 would be lost if setting the same kind again rebuilt the payload.
    c.payload->values[0] = 77;
    army_controller_set_kind(c, 2);
    EXPECT_EQ(c.payload->values[0], 77) << "an unchanged kind keeps its payload";
    EXPECT_EQ(c.payload->lists.size(), 3u);
}

TEST(ArmyController, ReleaseDetachesOnceAndCanRunTwice)
{
    std::vector<army_controllerst *> controllers;
    std::vector<historical_entityst *> entities;
    std::vector<armyst *> armies;
    std::vector<unitst *> units;
    // The bundle refers to the four vectors rather than copying them: they are filled after this
    // line, and the release is checked by looking at them.
    army_controller_world_lists world{controllers, entities, armies, units};

    historical_entityst entity;
    entity.id = 12;
    entities.push_back(&entity);
    army_controllerst c, other;
    c.id = 3;
    other.id = 4;
    c.entity_id = 12;
    army_controller_set_kind(c, 7);
    c.extension = extension_new();
    controllers = {&c, &other};
    entity.army_controllers = {&c, &other};
    armyst army, bystander;
    army.id = 30;
    army.controller = &c;
    army.controller_id = 3;
    bystander.id = 31;
    bystander.controller = &other;
    bystander.controller_id = 4;
    armies = {&army, &bystander};
    entity.armies = {&army, &bystander};
    unitst unit;
    unit.army_controller = &c;
    unit.army_controller_id = 3;
    unit.army_travel = std::make_unique<unit_army_travelst>();
    units.push_back(&unit);

    army_controller_release(c, world);
    EXPECT_EQ(controllers, std::vector<army_controllerst *>{&other});
    EXPECT_EQ(entity.army_controllers, std::vector<army_controllerst *>{&other});
    EXPECT_EQ(entity.armies, std::vector<armyst *>{&bystander});
    EXPECT_EQ(army.controller, nullptr);
    EXPECT_EQ(army.controller_id, -1);
    EXPECT_EQ(bystander.controller, &other);
    EXPECT_EQ(unit.army_controller, nullptr);
    EXPECT_EQ(unit.army_controller_id, -1);
    EXPECT_FALSE(unit.army_travel) << "the unit's order goes with the controller";
    EXPECT_EQ(c.kind, -1);
    EXPECT_EQ(c.payload, nullptr);
    EXPECT_EQ(c.extension, nullptr);
    EXPECT_TRUE(c.flags & ARMY_CONTROLLER_FLAG_RELEASED);

    // The second release leaves armies and units alone.
    army.controller = &c;
    // The link is put back by hand. A second full release would cut it again, so the surviving
    // pointer shows that a controller already marked released is not detached from its armies
    // twice.
    army.controller_id = 3;
    army_controller_release(c, world);
    EXPECT_EQ(army.controller, &c);
    EXPECT_EQ(controllers, std::vector<army_controllerst *>{&other});
}

TEST(ArmyController, CampsAreListedOnceAndKeptOffSites)
{
    // The random generator is shared by the whole program; these two values are restored at the
    // end so this test's seed does not carry over into others.
    int16_t saved_cur = mt_cur_buffer, saved_virtual = mt_virtual_buffer;
    push_random_seed(3);
    army_controllerst c;
    army_controller_set_kind(c, 12);
    army_camp_world world;
    world.width = 48 * 10;
    world.height = 48 * 10;
    // A site around the first army's square: every camp must stay clear of it.
    world.site_near = [](int32_t x, int32_t y) { return x / 3 >= 10 && x / 3 <= 20 && y / 3 >= 10 && y / 3 <= 20; };

    std::vector<armyst> armies(5);
    for (int i = 0; i < 5; ++i) {
        // The ids fall from 100 to 96, so plain appending would leave the list in the wrong order.
        armies[i].id = 100 - i;
        // 45 / 3 = 15 puts every army in the middle of the site, which covers positions 30 to 62
        // on both axes, so a camp must move out of that square.
        armies[i].pos_x = 45;
        armies[i].pos_y = 45;
        armies[i].controller = &c;
        armies[i].members.push_back(new army_memberst());
        add_army_entry(c, armies[i], world);
    }
    // This army is listed already: the count must stay 5 and its camp must not be placed anew.
    add_army_entry(c, armies[0], world);
    armyst stray;
    stray.id = 1;
    add_army_entry(c, stray, world);  // no controller: not listed

    std::vector<army_entryst *> &entries = *get_army_entries(c);
    ASSERT_EQ(entries.size(), 5u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->army_id, 96 + (int32_t)i) << "sorted by army id";
        EXPECT_FALSE(world.site_near(entries[i]->x1, entries[i]->y1));
        // A camp spans three units with both ends counted, so x2 is x1 + 2 and the centre is x1 +
        // 1.
        EXPECT_EQ(entries[i]->x2, entries[i]->x1 + 2);
        EXPECT_EQ(entries[i]->size, 1);
        // Comparing each entry with those before it covers each pair once. Camps may share an x or
        // a y, but not both.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(entries[i]->x1 == entries[j]->x1 && entries[i]->y1 == entries[j]->y1);
    }
    // The controller stands at the centre of the camp placed last (army 96).
    EXPECT_EQ(c.pos_x, entries[0]->x1 + 1);
    EXPECT_EQ(c.pos_y, entries[0]->y1 + 1);
    // With sites everywhere, the last of 1000 candidates is taken all the same.
    army_controllerst crowded;
    army_controller_set_kind(crowded, 7);
    army_camp_world nowhere = world;
    nowhere.site_near = [](int32_t, int32_t) { return true; };
    armies[0].controller = &crowded;
    add_army_entry(crowded, armies[0], nowhere);
    EXPECT_EQ(get_army_entries(crowded)->size(), 1u);
    for (armyst &a : armies) army_destroy(a);
    pop_random_generator();
    mt_cur_buffer = saved_cur;
    mt_virtual_buffer = saved_virtual;
}

// Which kinds keep a list of armies and their camps: 2, 7 and 11 to 15.
TEST(ArmyController, OnlyKindsThatKeepCampsListAnArmy)
{
    int16_t saved_cur = mt_cur_buffer, saved_virtual = mt_virtual_buffer;
    push_random_seed(5);
    army_camp_world world;
    world.width = world.height = 300;
    // The loop starts at -1, no kind at all, and includes the kind count itself, so the values
    // next to the real range are tried as well.
    for (int32_t kind = -1; kind <= ARMY_CONTROLLER_KIND_COUNT; ++kind) {
        const bool keeps = kind == 2 || kind == 7 || (kind >= 11 && kind <= 15);
        army_controllerst c;
        army_controller_set_kind(c, kind);
        armyst army;
        army.id = 40;
        army.pos_x = army.pos_y = 90;
        army.controller = &c;
        add_army_entry(c, army, world);
        std::vector<army_entryst *> *entries = get_army_entries(c);
        EXPECT_EQ(entries != nullptr && entries->size() == 1, keeps) << "kind " << kind;
        army_destroy(army);
    }
    pop_random_generator();
    mt_cur_buffer = saved_cur;
    mt_virtual_buffer = saved_virtual;
}

// Two armies on one tile, with nothing else around: the second camp is drawn
// next to the first and must not land on it.
TEST(ArmyController, TwoArmiesOnOneTileCampApart)
{
    int16_t saved_cur = mt_cur_buffer, saved_virtual = mt_virtual_buffer;
    army_camp_world world;
    world.width = world.height = 300;
    // One seed could keep the camps apart by luck; eight make an overlap likelier to show. Each
    // round pushes and pops its own generator.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        push_random_seed(seed);
        army_controllerst c;
        army_controller_set_kind(c, 2);
        std::vector<armyst> armies(2);
        for (int i = 0; i < 2; ++i) {
            armies[i].id = 10 + i;
            armies[i].pos_x = armies[i].pos_y = 150;
            armies[i].controller = &c;
            add_army_entry(c, armies[i], world);
        }
        std::vector<army_entryst *> &entries = *get_army_entries(c);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_FALSE(entries[0]->x1 == entries[1]->x1 && entries[0]->y1 == entries[1]->y1) << "seed " << seed;
        for (armyst &a : armies) army_destroy(a);
        pop_random_generator();
    }
    mt_cur_buffer = saved_cur;
    mt_virtual_buffer = saved_virtual;
}

TEST(ArmyController, ChainHeadIsTheFirstCamp)
{
    army_controllerst mission, halt, camp;
    mission.id = 1;
    halt.id = 2;
    camp.id = 3;
    army_controller_set_kind(mission, 2);
    army_controller_set_kind(halt, 5);
    army_controller_set_kind(camp, 4);
    // Each master value holds the id of the next controller: mission 1 leads to halt 2, halt 2 to
    // camp 3. The walk stops at the camp, the first of kind 4.
    mission.values[ARMY_CONTROLLER_MASTER_VALUE] = 2;
    halt.values[ARMY_CONTROLLER_MASTER_VALUE] = 3;
    std::vector<army_controllerst *> controllers{&mission, &halt, &camp};
    mark_chain_head(mission, controllers);
    EXPECT_EQ(camp.payload->values[1] & 1, 1);

    // A controller outside the list still finds its head through its master.
    army_controllerst outsider, head;
    outsider.id = 7;
    head.id = 8;
    army_controller_set_kind(outsider, 2);
    army_controller_set_kind(head, 4);
    outsider.values[ARMY_CONTROLLER_MASTER_VALUE] = 8;
    // The list holds only the head. The walk starts from the controller passed in and looks up
    // just its master, id 8, so the outsider need not be listed.
    mark_chain_head(outsider, std::vector<army_controllerst *>{&head});
    EXPECT_EQ(head.payload->values[1] & 1, 1);

    // A loop of master ids without a camp ends.
    camp.values[ARMY_CONTROLLER_MASTER_VALUE] = -1;
    // Turning the camp into kind 5 takes the only possible head away, and its master 1 closes the
    // ring 1, 2, 3, 1.
    army_controller_set_kind(camp, 5);
    camp.values[ARMY_CONTROLLER_MASTER_VALUE] = 1;
    // No check follows: the test passes if the call returns, since an endless walk would hang
    // here.
    mark_chain_head(mission, controllers);
}

// Writes the controller layout of an older file by hand: a kind-23 controller
// (its values stored first, third, second, fourth) and the id lists in the
// order that version kept them.
std::vector<int32_t> old_layout(int32_t version)
{
    // In order: id 8, flags 0, entity -1, kind 23, the pair 1 and 2, the position 3 and 4, and the
    // two unreset values 5 and 6.
    std::vector<int32_t> words = {8, 0, -1, 23, 1, 2, 3, 4, 5, 6};
    words.insert(words.end(), {1, 99});     // first list
    // The reader must swap the middle two, giving 10, 20, 30, 40 in memory.
    words.insert(words.end(), {10, 30, 20, 40});  // kind 23 payload in file order
    words.insert(words.end(), {0, 0, 0, 0, 0, 0});
    words.insert(words.end(), {1, 21});  // second list
    if (version < 2057) {
        words.insert(words.end(), {2, 5, 5});  // the list that is read and dropped
    } else {
        words.insert(words.end(), {1, 31});  // third
        if (version > 3508) words.insert(words.end(), {3, 61, 62, 63});  // sixth
        if (version >= 3513) words.insert(words.end(), {1, 71, 1, 81});
        if (version >= 3520) words.insert(words.end(), {1, 91});
        words.insert(words.end(), {1, 41, 1, 51});  // fourth, fifth
    }
    return words;
}

TEST(ArmyController, OlderLayoutsConvert)
{
    struct version_case {
        int32_t version;
        std::vector<int32_t> third, fourth, sixth, seventh, eighth, ninth;
    };
    // The versions lie between the changes rather than on them. At 3510 the sixth list has three
    // ids, so the lists made up beside it have three items each; at 3515 only the ninth is made
    // up.
    const version_case cases[] = {
        {2050, {}, {}, {}, {}, {}, {}},
        {3000, {31}, {41}, {}, {}, {}, {}},
        {3510, {31}, {41}, {61, 62, 63}, {4, 4, 4}, {-1, -1, -1}, {-1, -1, -1}},
        {3515, {31}, {41}, {61, 62, 63}, {71}, {81}, {-1, -1, -1}},
        {3547, {31}, {41}, {61, 62, 63}, {71}, {81}, {91}},
    };
    scratch_folder dir;
    for (const version_case &v : cases) {
        SCOPED_TRACE(v.version);
        {
            compressed_filest f;
            ASSERT_TRUE(f.open(dir.file("old.dat"), false));
            for (int32_t w : old_layout(v.version)) f.write_int32(w);
            f.write_byte(0);  // no extension
            for (int32_t w : {7, 8, 9, 10}) f.write_int32(w);
            ASSERT_TRUE(f.close());
        }
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("old.dat"), true));
        army_controllerst c;
        ASSERT_TRUE(army_controller_read(c, f, v.version));
        uint8_t extra;
        EXPECT_FALSE(f.read_byte(extra)) << "the whole record and nothing more was read";
        EXPECT_EQ(c.kind, 23);
        EXPECT_EQ(c.payload->values, (std::vector<int32_t>{10, 20, 30, 40}));
        EXPECT_EQ(c.id_list3, v.third);
        EXPECT_EQ(c.id_list4, v.fourth);
        EXPECT_EQ(c.id_list6, v.sixth);
        EXPECT_EQ(c.id_list7, v.seventh);
        EXPECT_EQ(c.id_list8, v.eighth);
        EXPECT_EQ(c.id_list9, v.ninth);
        // This is the last word of the file, so finding it in its field shows that the parts
        // before it were read at their right length.
        EXPECT_EQ(c.values[9], 10);
    }
}

TEST(ArmyController, TableRowsBeyondSixtyFourFailTheRead)
{
    scratch_folder dir;
    {
        army_controllerst c;
        army_controller_set_kind(c, 3);
        c.extension = extension_new();
        c.extension->blocks.push_back(new army_controller_table_blockst());
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("c.dat"), false));
        // Uncompressed, the fields lie in the file at their own offsets, where a single byte can
        // be changed; the reader below has to switch compression off too.
        f.compressed = false;
        army_controller_write(c, f);
        ASSERT_TRUE(f.close());
    }
    // Overwrite the first table's row count (just after the block count).
    std::vector<uint8_t> bytes = read_whole_file(dir.file("c.dat"));
    // Four words up to the kind (16), six values (24), the empty first list's length (4), six
    // values (24), the lengths of eight empty lists (32) and the extension byte (1) put the block
    // count at byte 101. Kind 3 adds no payload bytes.
    size_t block_count_at = 4 * 4 + 6 * 4 + 4 + 6 * 4 + 8 * 4 + 1;
    ASSERT_EQ(int32_le_at(bytes, block_count_at), 1);
    // The count of the empty table is 0 in four little-endian bytes, so writing 65 into the lowest
    // makes the whole count 65, one past the limit.
    bytes[block_count_at + 4] = 65;
    write_whole_file(dir.file("c.dat"), bytes);

    compressed_filest f;
    ASSERT_TRUE(f.open(dir.file("c.dat"), true));
    f.compressed = false;
    army_controllerst c;
    EXPECT_FALSE(army_controller_read(c, f, 3547));
    EXPECT_TRUE(f.failed());
}

// The entry list is searched by army id, so a file whose ids repeat or run
// backwards is refused rather than loaded into a list the search gets wrong.
TEST(ArmyController, EntriesOutOfOrderFailTheRead)
{
    // One ascending list, then a swap, a repeat, and a 2 that is larger than the first id but
    // smaller than the one before it.
    const std::vector<int32_t> cases[] = {{3, 5, 9}, {5, 3}, {4, 4}, {1, 7, 2}};
    scratch_folder dir;
    for (const std::vector<int32_t> &ids : cases) {
        SCOPED_TRACE(::testing::PrintToString(ids));
        {
            army_controllerst c;
            army_controller_set_kind(c, 7);
            for (int32_t id : ids) get_army_entries(c)->push_back(new army_entryst{id, 0, 0, 2, 2, 1});
            compressed_filest f;
            ASSERT_TRUE(f.open(dir.file("c.dat"), false));
            army_controller_write(c, f);
            ASSERT_TRUE(f.close());
        }
        // is_sorted alone would accept 4, 4, so adjacent_find rules out repeats: the ids have to
        // rise strictly.
        const bool sorted = std::is_sorted(ids.begin(), ids.end()) &&
                            std::adjacent_find(ids.begin(), ids.end()) == ids.end();
        compressed_filest f;
        ASSERT_TRUE(f.open(dir.file("c.dat"), true));
        army_controllerst c;
        EXPECT_EQ(army_controller_read(c, f, 3547), sorted);
        EXPECT_EQ(f.failed(), !sorted);
        if (!sorted)
            EXPECT_NE(f.error_text().find("out of order"), std::string::npos) << f.error_text();
        else
            EXPECT_EQ(get_army_entries(c)->size(), ids.size());
    }
}

// ---- Army tracking ----

TEST(ArmyTracking, StepsFillUpToTwoHundredAndWidenTheBox)
{
    army_tracking_infost r;
    EXPECT_EQ(r.min_x, -1);
    EXPECT_EQ(r.controller_id, -1);
    ASSERT_TRUE(army_tracking_add_step(r, 1, 50, 60, 0));
    // The first step sets all four sides. Widening from the start value -1 would leave min_x at -1
    // instead of 50.
    EXPECT_EQ(r.min_x, 50);
    EXPECT_EQ(r.max_x, 50);
    EXPECT_EQ(r.min_y, 60);
    EXPECT_EQ(r.max_y, 60);
    // x runs from 49 down to 50 - 199 = -149, so the box also has to widen below zero and past its
    // own start value -1.
    for (int i = 1; i < 200; ++i) ASSERT_TRUE(army_tracking_add_step(r, 1, (int16_t)(50 - i), 60, i));
    EXPECT_EQ(r.min_x, -149);
    EXPECT_FALSE(army_tracking_add_step(r, 1, 0, 0, 0)) << "a full record takes no more steps";
    EXPECT_EQ(r.step_count, 200);
}

TEST(ArmyTracking, ANewRecordCopiesTheArmyAndTheAdvanceFillsIt)
{
    const int32_t saved_next = next_army_tracking_info_global_id;
    next_army_tracking_info_global_id = 40;
    armyst army;
    army.controller_id = 12;
    army.flags.resize(32);
    army.flags.set_flag(0);
    for (int32_t id : {7, 9}) {
        army.members.push_back(new army_memberst());
        army.members.back()->nemesis_id = id;
    }
    // The group ends up in three lists of equal length: 5 in the second ids, 30 in the first ids
    // and -1 in the spare ones.
    army.population_groups.push_back(new population_groupst{5, 30});

    army_tracking_infost *r = army_tracking_new(army, 250, 1000);
    EXPECT_EQ(r->id, 40);
    EXPECT_EQ(next_army_tracking_info_global_id, 41);
    EXPECT_EQ(r->army_ids, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(r->member_second_ids, (std::vector<int32_t>{5}));
    EXPECT_EQ(r->member_spare_ids, (std::vector<int32_t>{-1}));
    EXPECT_EQ(r->member_first_ids, (std::vector<int32_t>{30}));
    EXPECT_EQ(r->start_year, 250);
    EXPECT_EQ(r->start_tick, 1000);
    EXPECT_EQ(r->controller_id, 12);
    EXPECT_EQ(world.army_tracking_info.back(), r);

    // The advance appends to the army's record, 144 fine steps a tick, and
    // the 201st step starts a new record that becomes the army's.
    army.track_record_id = r->id;
    army_tracking_append_step(army, 10, 10, 11, 10, 250, 1002, 3);
    EXPECT_EQ(r->step_count, 1);
    // Two ticks after the record's start at 144 fine steps each, plus 3, make 291.
    EXPECT_EQ(r->step_time[0], 2 * 144 + 3);
    EXPECT_EQ(r->step_flags[0], TRACK_STEP_PRESENT | TRACK_STEP_ARMY_FLAG0 | 18);
    for (int i = 1; i < 200; ++i)
        army_tracking_append_step(army, 11, 10, 11, 10, 250, 1002, 0);
    army_tracking_append_step(army, 11, 10, 12, 10, 251, 0, 0);
    EXPECT_EQ(r->step_count, 200);
    EXPECT_EQ(army.track_record_id, 41);
    // This count holds only if the world's list was empty at the start, so the records are deleted
    // and the list cleared at the end.
    ASSERT_EQ(world.army_tracking_info.size(), 2u);
    EXPECT_EQ(world.army_tracking_info[1]->step_count, 1);
    EXPECT_EQ(world.army_tracking_info[1]->start_year, 251);

    for (army_tracking_infost *t : world.army_tracking_info) delete t;
    world.army_tracking_info.clear();
    next_army_tracking_info_global_id = saved_next;
}

TEST(ArmyTracking, DirectionCodes)
{
    // Rows go by dx from -1 to 1, columns by dy from 1 down to -1: a move of dx 1, dy 0 reads
    // codes[2][1] = 18. All codes are even and at most 30, so they leave bit 0 of a step's flags
    // free.
    const int codes[3][3] = {{14, 10, 26}, {2, 0, 6}, {22, 18, 30}};
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = 1; dy >= -1; --dy)
            EXPECT_EQ(step_direction_code(10, 10, 10 + dx, 10 + dy), codes[dx + 1][1 - dy]) << dx << "," << dy;
}

// ---- Army pool ----

TEST(ArmyPool, TakenSlotsStartFreshAndReusedOnesAreEmptied)
{
    record_poolst<armyst> pool(ARMY_POOL_SMALLEST_BLOCK);
    std::vector<armyst *> live;
    pool.live_list = &live;
    // The slot is taken but not put in live, which later lets the pool hand it out again.
    armyst *a = army_pool_take_slot(pool);
    EXPECT_EQ(a->min_stealth, 10000);
    EXPECT_EQ(a->min_smell_trigger, 100);
    EXPECT_EQ(a->move_delay_factor, 16);
    EXPECT_EQ(a->controller_id, -1);
    EXPECT_EQ(a->flags.byte_count, 4);
    a->members.push_back(new army_memberst());
    a->min_stealth = 3;
    // Takes the rest of the first block and lists each slot as live, leaving slot 0 as the only
    // unlisted one.
    for (int i = 1; i < ARMY_POOL_SMALLEST_BLOCK; ++i) live.push_back(army_pool_take_slot(pool));
    armyst *again = army_pool_take_slot(pool);
    EXPECT_EQ(again, a) << "slot 0 was never listed as live, so it is the lowest free one";
    EXPECT_TRUE(again->members.empty());
    EXPECT_EQ(again->min_stealth, 10000);
}

}  // namespace
