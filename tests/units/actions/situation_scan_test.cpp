// The situation scan: whom a unit sees and which opponent it faces first.
#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "core/game_mode.h"
#include "defs/personality_vocab.h"
#include "history/army_controller.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/adventure_pass.h"
#include "units/actions/conflict.h"
#include "units/actions/situation_scan.h"
#include "units/actions/unit_situation.h"
#include "units/personality.h"
#include "units/unit_facing.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/block_square_events.h"

namespace {

class situation_scan : public unit_action_map {
protected:
    situation_scan()
    {
        fill_geometry_tables(world.geometry_tables);
        // Open sky and no world: full light everywhere.
        for (map_blockst *b : world.map_blocks)
            for (auto &column : b->designation)
                for (uint32_t &d : column) d |= DESIG_OUTSIDE;
        creature.caste().army_strength = 3;
    }
    // Units in plain sight unless a test hides them.
    unitst &make_unit(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = unit_action_map::make_unit(id, x, y);
        u.stealth = 300;
        return u;
    }
    static unit_situationst scan(unitst &u)
    {
        unit_situationst s;
        u.scan_situation(s);
        return s;
    }
    static bool sees(const unit_situationst &s, const unitst &y)
    {
        return std::find(s.seen_units, s.seen_units + s.seen_count, &y) != s.seen_units + s.seen_count;
    }
};

}  // namespace

TEST_F(situation_scan, SleeperAtItsBedSeesNobodyButKnowsItsOpponent)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &enemy = make_unit(2, 7, 5);
    start_conflict_between(&u, &enemy, 5);
    u.seen_unit_count = 3;
    jobst sleep;
    sleep.job_type = 23;
    sleep.pos.x = 5;
    sleep.pos.y = 5;
    u.current_job = &sleep;
    unit_situationst s = scan(u);
    u.current_job = nullptr;
    EXPECT_EQ(s.seen_count, 0);
    EXPECT_EQ(u.seen_unit_count, 0);
    EXPECT_EQ(s.target, &enemy);
    EXPECT_EQ(s.target_level, 5);
    EXPECT_TRUE(s.flags & SITUATION_HAS_OPPONENT);
    EXPECT_FALSE(s.flags & SITUATION_TARGET_SEEN);
    EXPECT_EQ(s.own_strength, 3) << "each unit counts its caste's strength";
    EXPECT_EQ(s.enemy_strength, 3);

    unit_situationst awake = scan(u);
    EXPECT_TRUE(sees(awake, enemy));
    EXPECT_TRUE(awake.flags & SITUATION_TARGET_SEEN);
}

TEST_F(situation_scan, ARaisedBodySeesOnlyWhileItsWatchLasts)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &other = make_unit(2, 7, 5);
    u.undead_info = new unit_undead_infost();
    u.undead_info->watch_counter = 3;
    EXPECT_TRUE(sees(scan(u), other));
    u.undead_info->watch_counter = 0;
    EXPECT_FALSE(sees(scan(u), other));
    delete u.undead_info;
    u.undead_info = nullptr;
}

TEST_F(situation_scan, UnitSeenLastTickStaysSeenWhileInRangeAndLine)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &sneak = make_unit(2, 9, 5);
    sneak.stealth = 0;  // a range of nothing: only a roll could find it
    u.seen_unit_ids[0] = sneak.id;
    u.seen_unit_count = 1;
    EXPECT_TRUE(sees(scan(u), sneak));
    EXPECT_EQ(u.seen_unit_ids[0], sneak.id);
    sneak.pos.x = 5 + 27;  // out of the sight box
    EXPECT_FALSE(sees(scan(u), sneak));
}

TEST_F(situation_scan, OpponentChoiceByLevelPostureAndOrder)
{
    struct {
        int32_t level;
        int16_t profession;
        bool prone;
        bool chosen;
    } cases[] = {
        {3, 103, false, false}, {3, 104, false, false}, {4, 103, false, true},
        {3, 102, true, false},  {4, 102, true, true},   {6, 102, true, true},
    };
    int32_t id = 1;
    for (const auto &c : cases) {
        unitst &u = make_unit(id++, 5, 5);
        unitst &y = make_unit(id++, 8, 5);
        y.profession = c.profession;
        start_conflict_between(&u, &y, c.level);
        if (c.prone) {
            y.remove_occupancy();
            y.knock_down();
        }
        unit_situationst s = scan(u);
        EXPECT_EQ(s.target == &y, c.chosen) << c.level << " " << c.profession << " " << c.prone;
        u.activities.clear();
        y.pos.x = 30;
        u.pos.x = 30;
        u.pos.y = 30;
    }
}

TEST_F(situation_scan, TiesKeepTheFirstOpponentFound)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &first = make_unit(2, 8, 5);
    unitst &second = make_unit(3, 2, 5);  // as far, on the other side
    start_conflict_between(&u, &first, 5);
    auto *e = static_cast<activity_event_conflictst *>(world.activities[0]->events[0]);
    e->sides[1]->unit_ids.push_back(second.id);
    unit_situationst s = scan(u);
    EXPECT_EQ(s.target, &first);
    EXPECT_EQ(s.enemy_strength, 6);
}

TEST_F(situation_scan, AtMostTwoHundredNearestAreSeen)
{
    unitst &u = make_unit(1, 16, 16);
    int32_t id = 2;
    for (int16_t x = 0; x < 32; ++x)
        for (int16_t y = 0; y < 32 && id <= 300; ++y)
            if (x != 16 || y != 16) make_unit(id++, x, y);
    unit_situationst s = scan(u);
    ASSERT_EQ(s.seen_count, 200);
    EXPECT_EQ(u.seen_unit_count, 200);
    // The nearest units push farther ones out of a full list.
    int32_t nearest_seen = 0;
    for (int32_t i = 0; i < s.seen_count; ++i)
        if (std::abs(s.seen_units[i]->pos.x - 16) + std::abs(s.seen_units[i]->pos.y - 16) <= 8) ++nearest_seen;
    EXPECT_GT(nearest_seen, 0);
}

TEST_F(situation_scan, AGroupSparesThePeopleItActsForUntilTheyFight)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &local = make_unit(2, 8, 5);
    army_controllerst group;
    group.id = 10;
    group.entity_id = 7;
    u.army_controller = &group;
    u.army_controller_id = group.id;
    local.civ_id = 7;
    EXPECT_FALSE(sees(scan(u), local));
    local.civ_id = 8;
    EXPECT_TRUE(sees(scan(u), local));
    local.civ_id = 7;
    start_conflict_between(&u, &local, 3);
    EXPECT_TRUE(sees(scan(u), local));
    u.army_controller = nullptr;
}

TEST_F(situation_scan, TallGrassCoversAStealthyUnit)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &y = make_unit(2, 20, 5);  // 15 tiles off: within sight, beyond half of it
    scan_workst open;
    scan_sight_phase(u, open);
    EXPECT_TRUE(open.hide_tests.empty()) << "plainly seen on bare ground";

    auto *grass = new block_square_event_grassst();
    grass->plant = 0;
    grass->amount[y.pos.x & 15][y.pos.y & 15] = 70;
    world.get_map_block(y.pos.x, y.pos.y, 0)->block_events.push_back(grass);
    scan_workst covered;
    scan_sight_phase(u, covered);
    ASSERT_EQ(covered.hide_tests.size(), 1u) << "stealth 300 below the cover of 400 halves the range";
    EXPECT_EQ(covered.hide_tests[0].other, &y);
    grass->amount[y.pos.x & 15][y.pos.y & 15] = 30;
    scan_workst short_grass;
    scan_sight_phase(u, short_grass);
    EXPECT_TRUE(short_grass.hide_tests.empty());
}

// A closed tile beside the hider halves its range, wherever the hider
// stands in its block: inside it, or on its edge, where the neighbour lies
// in the next block or off the map.
TEST_F(situation_scan, AWallBesideTheHiderHalvesTheRange)
{
    unitst &u = make_unit(1, 2, 5);
    const struct {
        int16_t x, y;  // the hider, 18 or 14 tiles off: within 25, beyond half of it
    } spots[] = {{20, 5}, {16, 5}, {15, 5}, {18, 0}};
    // Not the side toward the watcher, which would block the line itself.
    const int16_t sides[][2] = {{1, 0}, {0, -1}, {0, 1}};
    for (const auto &spot : spots) {
        unitst &y = make_unit(2, spot.x, spot.y);
        scan_workst open;
        scan_sight_phase(u, open);
        EXPECT_TRUE(open.hide_tests.empty()) << "at " << spot.x << "," << spot.y << " between open tiles";
        for (const auto &side : sides) {
            const int16_t wx = int16_t(spot.x + side[0]), wy = int16_t(spot.y + side[1]);
            if (wy < 0) continue;  // off the map counts as open
            set_tile(wx, wy, 0, TILETYPE_LAYER_ROUGH_WALL);
            scan_workst walled;
            scan_sight_phase(u, walled);
            EXPECT_EQ(walled.hide_tests.size(), 1u) << "at " << spot.x << "," << spot.y << ", wall at " << wx << "," << wy;
            set_tile(wx, wy, 0, TILETYPE_LAYER_FLOOR_1);
        }
        world.units_active.erase(std::find(world.units_active.begin(), world.units_active.end(), &y));
    }
}

TEST_F(situation_scan, SensedCreaturesAreSeenWithoutAHidingTest)
{
    unitst &u = make_unit(1, 5, 5);
    unitst &y = make_unit(2, 20, 5);
    y.stealth = 0;
    scan_workst unsensed;
    scan_sight_phase(u, unsensed);
    EXPECT_EQ(unsensed.hide_tests.size(), 1u);
    creature.caste().creature_class = {"PREY"};
    creature.caste().sense_creature_class = {"PREY"};
    scan_workst sensed;
    scan_sight_phase(u, sensed);
    EXPECT_TRUE(sensed.hide_tests.empty());
    ASSERT_EQ(sensed.seen_count, 1);
    EXPECT_EQ(sensed.seen[0], &y);
}

TEST_F(situation_scan, SeeingAnAnimalMeetsTheNeedToSeeOne)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = make_unit(1, 5, 5);
    u.facing_x = 1;
    unitst &beast = make_unit(2, 8, 5);
    u.create_soul();
    auto *animal = new need_entryst();
    animal->type = NEED_SEE_ANIMAL;
    auto *great = new need_entryst();
    great->type = NEED_SEE_GREAT_BEAST;
    u.current_soul->personality.need = {animal, great};
    scan(u);
    EXPECT_EQ(animal->level, 0) << "nothing seen was an animal";
    beast.flags4 |= 1u << 3;
    scan(u);
    EXPECT_EQ(animal->level, 400);
    EXPECT_EQ(great->level, 0);
    gamemode = saved_mode;
}

// In adventure mode near sight comes from the unit's cone cache, built on
// the first scan and again once the facing changes; far sight from the arcs.
TEST_F(situation_scan, NearSightReadsTheConeCacheUntilTheFacingTurns)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    creature.caste().vision_arc_full = 60;
    creature.caste().vision_arc_peripheral = 120;
    unitst &u = make_unit(1, 5, 5);
    u.facing_x = 1;
    unitst &ahead = make_unit(2, 9, 5);
    unitst &behind = make_unit(3, 1, 5);
    unitst &far = make_unit(4, 20, 5);
    unit_situationst s = scan(u);
    EXPECT_TRUE(sees(s, ahead));
    EXPECT_FALSE(sees(s, behind));
    EXPECT_TRUE(sees(s, far)) << "15 tiles ahead, judged by the arcs";
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_FACING_CHANGED);
    // The cache, not the arcs, answers for the near tiles.
    u.vision_cone.resize(size_t(21 * 21));
    u.vision_cone[size_t((4 + 10) * 21 + 10)] = 0;
    u.seen_unit_count = 0;
    EXPECT_FALSE(sees(scan(u), ahead));
    u.set_facing(-1, 0);
    u.seen_unit_count = 0;
    s = scan(u);
    EXPECT_TRUE(sees(s, behind));
    EXPECT_FALSE(sees(s, ahead));
    EXPECT_FALSE(sees(s, far));
    gamemode = saved_mode;
}

TEST_F(situation_scan, ABodyInSightTellsOfTheDeathOnceAndNotTheKiller)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    unitst &u = make_unit(1, 5, 5);
    u.facing_x = 1;
    unitst &killer = make_unit(2, 5, 7);
    killer.facing_x = 1;
    for (unitst *thinker : {&u, &killer}) thinker->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unitst &dead = make_unit(3, 20, 20);
    auto *incident = new incidentst();
    incident->id = 40;
    incident->type = INCIDENT_TYPE_DEATH;
    incident->participants[0].unit_id = dead.id;
    incident->participants[1].unit_id = killer.id;
    world.incidents.push_back(incident);
    dead.incident_id = incident->id;
    auto *corpse = new item_corpsest(false);
    corpse->unit_id = dead.id;
    corpse->pos = {8, 5, 0};
    corpse->flags |= ITEM_FLAG_ON_GROUND;
    corpse->add_to_world_lists(true);

    scan(u);
    ASSERT_EQ(u.incident_reports.size(), 1u);
    EXPECT_EQ(u.incident_reports[0]->incident_id, 40);
    EXPECT_EQ(u.incident_reports[0]->kind, 1);
    EXPECT_EQ(incident->discovered_year, year);
    scan(u);
    EXPECT_EQ(u.incident_reports.size(), 1u) << "known already";
    scan(killer);
    EXPECT_TRUE(killer.incident_reports.empty()) << "the killer learns nothing new from the body";
    gamemode = saved_mode;
}

namespace {

struct sight_resultst {
    std::vector<unitst *> seen;
    std::vector<int32_t> keys;
    std::vector<std::tuple<unitst *, int32_t, bool, int32_t>> hide_tests;
    bool operator==(const sight_resultst &) const = default;
};

std::vector<sight_resultst> sight_of_everyone()
{
    std::vector<sight_resultst> out;
    for (unitst *u : world.units_active) {
        scan_workst work;
        scan_sight_phase(*u, work);
        sight_resultst r;
        r.seen.assign(work.seen, work.seen + work.seen_count);
        r.keys.assign(work.keys, work.keys + work.seen_count);
        for (const scan_hide_testst &t : work.hide_tests) r.hide_tests.emplace_back(t.other, t.score, t.sneaking, t.key);
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace

// The near-units grid must give every scan exactly what the walk over every
// listed unit gives: the same units in the same heap order and the same hide
// tests, after units move, leave and rejoin the list while it is held.
TEST_F(situation_scan, TheNearUnitsGridScansAsTheWalkOverEveryUnitDoes)
{
    // Indoors the light reaches a few tiles, so the grid leaves most units out.
    for (map_blockst *b : world.map_blocks)
        for (auto &column : b->designation)
            for (uint32_t &d : column) d &= ~DESIG_OUTSIDE;
    uint64_t seed = 88172645463325252ull;
    auto draw = [&](uint32_t n) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return int32_t(seed % n);
    };
    for (int32_t id = 1; id <= 80; ++id) {
        unitst &u = make_unit(id, int16_t(draw(32)), int16_t(draw(32)));
        u.stealth = draw(3) == 0 ? 0 : 300;  // some need a hide test
        if (id > 1 && draw(2)) {
            u.seen_unit_ids[0] = id - 1;
            u.seen_unit_count = 1;
        }
    }
    make_unit(81, -5, 3);  // off the map
    // Plain light, a glowing caste seen at full range, a caste that senses
    // through everything.
    for (int32_t round = 0; round < 3; ++round) {
        if (round == 1) creature.caste().glowbright = 1;
        if (round == 2) creature.caste().sense_creature_class = {"ANY"}, creature.caste().creature_class = {"ANY"};
        for (const bool buckets : {false, true}) {
            if (buckets) unitst::batch_active_units(world);
            else world.unit_batches.clear();
            const std::vector<sight_resultst> plain = sight_of_everyone();
            std::vector<sight_resultst> near, moved, relisted;
            {
                const sight_grid_holdst hold;
                near = sight_of_everyone();
                for (int32_t i = 0; i < 25; ++i) {
                    unitst &u = *world.units_active[size_t(draw(uint32_t(world.units_active.size())))];
                    if (i % 2) u.move_to_tile(int16_t(draw(32)), int16_t(draw(32)), 0, true);
                    else u.place_at(int16_t(draw(32)), int16_t(draw(32)), 0);
                }
                moved = sight_of_everyone();
            }
            EXPECT_EQ(near, plain) << "round " << round << " buckets " << buckets;
            EXPECT_EQ(moved, sight_of_everyone()) << "round " << round << " buckets " << buckets;
            // Leaving and rejoining the list: with every slot equal the unit
            // rejoins at the front, the same both times.
            unitst *leaving = world.units_active[10];
            auto leave_and_rejoin = [&] {
                leaving->remove_from_active_list();
                std::vector<sight_resultst> out = sight_of_everyone();
                leaving->add_to_active_list();
                out.push_back({});
                for (sight_resultst &r : sight_of_everyone()) out.push_back(std::move(r));
                return out;
            };
            {
                const sight_grid_holdst hold;
                relisted = leave_and_rejoin();
            }
            EXPECT_EQ(relisted, leave_and_rejoin()) << "round " << round << " buckets " << buckets;
        }
    }
    world.unit_batches.clear();
    creature.caste().glowbright = 0;
    creature.caste().sense_creature_class.clear();
    creature.caste().creature_class.clear();
}

// While nothing changes, the scans may take what their hiding tests read of
// each unit from one look per unit: with the facts held every scan must
// give what it gives reading the units itself, for hiders prone, dodging or
// hurrying, in grass, beside walls, under the sky and sneaking.
TEST_F(situation_scan, HeldHidingFactsScanAsReadingEachUnitDoes)
{
    uint64_t seed = 0x6a09e667f3bcc909ull;
    auto draw = [&](uint32_t n) {
        seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
        return int32_t(seed % n);
    };
    // Half the map under a roof, where the light reaches a few tiles.
    for (map_blockst *b : world.map_blocks)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                if (b->map_pos.x + x < 16) b->designation[x][y] &= ~DESIG_OUTSIDE;
    auto *grass = new block_square_event_grassst();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) grass->amount[x][y] = int16_t(draw(4) * 30);
    world.get_map_block(16, 0, 0)->block_events.push_back(grass);
    for (int32_t i = 0; i < 40; ++i) set_tile(int16_t(draw(32)), int16_t(draw(32)), 0, TILETYPE_LAYER_ROUGH_WALL);
    for (int32_t id = 1; id <= 70; ++id) {
        unitst &u = make_unit(id, int16_t(draw(32)), int16_t(draw(32)));
        u.stealth = std::array<int32_t, 5>{0, 150, 300, 450, 900}[size_t(draw(5))];
        if (draw(4) == 0) u.flags1 |= UNIT_FLAGS1_PRONE;
        if (draw(3) == 0) u.flags1 |= UNIT_FLAGS1_HIDDEN;
        if (draw(4) == 0) {
            unit_actionst *a = u.new_action();
            a->kind = draw(2) ? UNIT_ACTION_DODGE : UNIT_ACTION_MOVE;
            if (a->kind == UNIT_ACTION_MOVE) a->data.move.full_delay = draw(30);
        }
    }
    unitst::batch_active_units(world);
    std::vector<sight_resultst> read, held;
    {
        const sight_grid_holdst hold;
        read = sight_of_everyone();
        const sight_facts_holdst facts;
        held = sight_of_everyone();
    }
    EXPECT_EQ(held, read);
    size_t tests = 0;
    for (const sight_resultst &r : read) tests += r.hide_tests.size();
    EXPECT_GT(tests, 50u) << "the crowd needs hiding tests";
    world.unit_batches.clear();
}
