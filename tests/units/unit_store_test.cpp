// The unit store: chunk growth, slot reuse with one destruction per old unit,
// reclaiming unlisted units, and a unit leaving the world's lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "defs/caste_body.h"
#include "history/nemesis.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_store.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/professions.h"
#include "history/support/outfit_world.h"
#include "defs/d_init.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "world/map_event_lists.h"
#include "world/unit_pair_cache.h"
#include "world/next_ids.h"
#include "world/world.h"

namespace {

int destroyed = 0;

// A reference whose destruction marks the destruction of the unit that holds it.
class counting_refst : public general_refst {
public:
    ~counting_refst() override { ++destroyed; }
};

class unit_store : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit_pool_clear();
        saved_all_ = world.units_all;
        saved_active_ = world.units_active;
        world.units_all.clear();
        world.units_active.clear();
        saved_next_ = next_unit_global_id;
        destroyed = 0;
    }
    void TearDown() override
    {
        world.units_all.clear();
        unit_pool_clear();
        world.units_all = saved_all_;
        world.units_active = saved_active_;
        world.adventurer = nullptr;
        next_unit_global_id = saved_next_;
    }
    static std::vector<int64_t> chunk_sizes()
    {
        std::vector<int64_t> sizes;
        for (const auto &block : unit_pool().blocks) sizes.push_back(block.count);
        return sizes;
    }

private:
    std::vector<unitst *> saved_all_, saved_active_;
    int32_t saved_next_ = 0;
};

} // namespace

TEST_F(unit_store, ChunksOf250ThenDoubling)
{
    // A chunk of units stays small enough to make at once: a unit with its
    // soul fits in 9 KB.
    EXPECT_LE(sizeof(unitst) + sizeof(unit_soulst), 9216u);
    unitst *first = unitst::create();
    EXPECT_EQ(first->pool_slot, 0u);
    EXPECT_EQ(chunk_sizes(), (std::vector<int64_t>{250}));
    for (int i = 1; i < 250; ++i) unitst::create();
    EXPECT_EQ(chunk_sizes(), (std::vector<int64_t>{250}));
    unitst *u251 = unitst::create();
    EXPECT_EQ(u251->pool_slot, 250u);
    EXPECT_EQ(chunk_sizes(), (std::vector<int64_t>{250, 250}));
    for (int i = 251; i < 500; ++i) unitst::create();
    unitst *u501 = unitst::create();
    EXPECT_EQ(u501->pool_slot, 500u);
    EXPECT_EQ(chunk_sizes(), (std::vector<int64_t>{250, 250, 500}));
    EXPECT_EQ(world.units_all.size(), 501u);
    EXPECT_EQ(u501->id, world.units_all.back()->id);
}

TEST_F(unit_store, ReleasedSlotsAreReusedLowestFirstAndDestroyedOnce)
{
    std::vector<unitst *> units;
    for (int i = 0; i < 10; ++i) units.push_back(unitst::create());
    for (int slot : {7, 3}) units[(size_t)slot]->general_refs.push_back(new counting_refst());
    unit_pool_release_slot(7);
    unit_pool_release_slot(3);
    unit_pool_release_slot(3);  // a second release changes nothing
    EXPECT_EQ(destroyed, 0) << "nothing is destroyed before reuse";

    unitst *a = unitst::create();
    EXPECT_EQ(a->pool_slot, 3u);
    EXPECT_EQ(destroyed, 1);
    unitst *b = unitst::create();
    EXPECT_EQ(b->pool_slot, 7u);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(unitst::create()->pool_slot, 10u);
    EXPECT_EQ(destroyed, 2);
    // The old units took themselves out of the unit list as they went.
    EXPECT_EQ(world.units_all.size(), 11u);
}

TEST_F(unit_store, UnlistedUnitsAreReclaimedWhenTheFreeSlotsRunOut)
{
    unitst *stray = unit_pool_take_slot();  // never entered in the unit list
    stray->general_refs.push_back(new counting_refst());
    for (int i = 1; i < 250; ++i) unitst::create();
    EXPECT_EQ(destroyed, 0);
    unitst *next = unitst::create();  // the free map is empty: the reclaim finds slot 0
    EXPECT_EQ(next->pool_slot, 0u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(chunk_sizes(), (std::vector<int64_t>{250}));
}

TEST_F(unit_store, TheDestructorSparesSharedBodiesAndForgetsTheAdventurer)
{
    auto *own = new caste_body_infost();
    caste_body_infost shared;
    unitst *a = unitst::create();
    a->body = own;
    a->flags2 |= UNIT_FLAGS2_OWNS_BODY;
    unitst *b = unitst::create();
    b->body = &shared;
    world.adventurer = b;
    unit_pool_release_unit(a);
    unit_pool_release_unit(b);
    EXPECT_TRUE(world.units_all.empty());
    EXPECT_EQ(world.adventurer, b) << "released, not yet destroyed";
    unit_pool_clear();
    EXPECT_EQ(world.adventurer, nullptr);
    // `shared` is still whole: destroying it at the end of the test is its only free.

    // A unit made outside the store is destroyed at once.
    auto *outside = new unitst();
    outside->general_refs.push_back(new counting_refst());
    unit_pool_release_unit(outside);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(unit_store, LeavingTheListsTwiceCancelsNothingTheSecondTime)
{
    // Only this test's record is looked up by its id.
    std::vector<nemesis_recordst *> saved_nemeses;
    saved_nemeses.swap(world.nemesis.all);
    nemesis_recordst record;
    record.id = 5;
    world.nemesis.all.push_back(&record);
    jobst job;
    unitst *u = unitst::create();
    u->add_to_active_list();
    world.units_led.push_back(u);
    u->current_job = &job;
    record.unit = u;
    auto *link = new general_ref_is_nemesisst();
    link->nemesis_id = 5;
    u->general_refs.push_back(link);

    u->leave_world_lists();
    EXPECT_EQ(record.unit, nullptr);
    EXPECT_EQ(u->current_job, nullptr);
    EXPECT_TRUE(u->general_refs.empty());
    EXPECT_TRUE(world.units_all.empty());
    EXPECT_TRUE(world.units_active.empty());
    EXPECT_TRUE(world.units_led.empty());
    EXPECT_TRUE(u->flags2 & UNIT_FLAGS2_LEFT_WORLD_LISTS);

    record.unit = u;
    u->current_job = &job;
    link = new general_ref_is_nemesisst();
    link->nemesis_id = 5;
    u->general_refs.push_back(link);
    u->body_part_status = {1u << 12};
    u->inventory.push_back(new unit_inventory_itemst{nullptr, INVENTORY_WORN, 0, 0, -1});
    u->leave_world_lists();
    EXPECT_EQ(record.unit, u) << "the figure link stays";
    EXPECT_EQ(u->current_job, &job) << "the job stays";
    EXPECT_TRUE(u->inventory.empty());
    EXPECT_EQ(u->body_part_status[0], 1u << 12);
    u->current_job = nullptr;
    world.nemesis.all.swap(saved_nemeses);
}

TEST_F(unit_store, ActiveListBySlotAndBabiesAtTheEnd)
{
    unitst *a = unitst::create();
    unitst *b = unitst::create();
    unitst *c = unitst::create();
    c->add_to_active_list();
    a->add_to_active_list();
    b->profession = 104;  // BABY
    b->add_to_active_list();
    a->add_to_active_list();  // already listed
    EXPECT_EQ(world.units_active, (std::vector<unitst *>{a, b, c}));
    a->profession = 104;
    a->add_to_active_list();
    b->add_to_active_list();
    EXPECT_EQ(world.units_babies, (std::vector<unitst *>{a, b}));
    EXPECT_EQ(world.units_active.size(), 3u);
    a->leave_world_lists();
    b->leave_world_lists();
    EXPECT_TRUE(world.units_babies.empty());
}

TEST_F(unit_store, AFreshUnitHoldsItsDefaultsAndTakesTheNextId)
{
    next_unit_global_id = 40;
    unitst *a = unitst::create();
    unitst *b = unitst::create();
    EXPECT_EQ(a->id, 40);
    EXPECT_EQ(b->id, 41);
    EXPECT_EQ(next_unit_global_id, 42);
    EXPECT_EQ(world.units_all, (std::vector<unitst *>{a, b}));

    unitst fresh;
    EXPECT_EQ(fresh.profession, 102);
    EXPECT_EQ(fresh.profession2, 102);
    EXPECT_EQ(fresh.race, -1);
    EXPECT_EQ(fresh.caste, -1);
    EXPECT_EQ(fresh.sex, -1);
    EXPECT_EQ(fresh.id, -1);
    EXPECT_EQ(fresh.training_level, 9);
    EXPECT_EQ(fresh.target_kind, 3);
    EXPECT_EQ(fresh.next_wound_id, 1);
    for (const unit_attribute &attr : fresh.physical_attrs) {
        EXPECT_EQ(attr.value, 1000);
        EXPECT_EQ(attr.max_value, 2000);
    }
    EXPECT_EQ(fresh.pos.x, -30000);
    EXPECT_EQ(fresh.pos.y, -30000);
    EXPECT_EQ(fresh.pos.z, -30000);
    EXPECT_EQ(fresh.mood, -1);
    EXPECT_EQ(fresh.soldier_mood, -1);
    EXPECT_EQ(fresh.effect_speed_percent, 100);
    EXPECT_EQ(fresh.path_fail_backoff, 1);
    EXPECT_EQ(fresh.path_retry_delay, 0);
    EXPECT_EQ(fresh.body_dependent_cache, -1);
    EXPECT_EQ(fresh.climb_hold.pos.x, -30000);
    EXPECT_EQ(fresh.climb_hold.item_id, -1);
}

TEST_F(unit_store, TheStationOfAnAdventureUnitAndOfItsCarrier)
{
    const int32_t saved_mode = gamemode;
    unitst *rider = unitst::create();
    unitst *carrier = unitst::create();
    struct casest {
        int32_t mode;
        int16_t param;
        int32_t stored_kind;
    } cases[] = {
        {GAMEMODE_ADVENTURE, -1, 0},
        {GAMEMODE_ADVENTURE, 27, 3},
        {GAMEMODE_KEEPSTEAD, -1, 3},
    };
    for (const casest &c : cases) {
        gamemode = c.mode;
        rider->set_target_position(4, 5, 6, 3, c.param);
        EXPECT_EQ(rider->target_kind, c.stored_kind) << c.mode << " " << c.param;
        EXPECT_EQ(rider->target_param, c.param);
        EXPECT_EQ(rider->target_pos.z, 6);
    }
    gamemode = GAMEMODE_KEEPSTEAD;
    rider->relationship_ids[8] = carrier->id;
    rider->set_target_position(9, 8, 7, 2, 15);
    EXPECT_EQ(carrier->target_pos.x, 9);
    EXPECT_EQ(carrier->target_kind, 2);
    EXPECT_EQ(carrier->target_param, 15);
    // A carrier that no longer exists leaves the rider's own station set.
    rider->relationship_ids[8] = 999999;
    rider->set_target_position(1, 1, 1, 3, -1);
    EXPECT_EQ(rider->target_pos.x, 1);
    EXPECT_EQ(carrier->target_pos.x, 9);
    gamemode = saved_mode;
}

TEST_F(unit_store, LeavingTheActiveListFreesThePairSlotOfAFullTable)
{
    unit_pair_cachest &cache = world.unit_pair_cache;
    const int32_t saved_next = cache.next_free_slot;
    uint8_t saved_taken[UNIT_PAIR_SLOTS];
    std::copy(std::begin(cache.slot_taken), std::end(cache.slot_taken), saved_taken);
    std::fill(std::begin(cache.slot_taken), std::end(cache.slot_taken), 1);
    cache.next_free_slot = -1;

    unitst *a = unitst::create();
    a->add_to_active_list();
    a->pair_cache_slot = 123;
    a->remove_from_active_list();
    EXPECT_EQ(cache.next_free_slot, 123);
    EXPECT_EQ(cache.slot_taken[123], 0);
    EXPECT_EQ(a->pair_cache_slot, -1);
    EXPECT_TRUE(world.units_active.empty());

    // A slot outside the table is not touched.
    a->pair_cache_slot = 600;
    a->remove_from_active_list();
    EXPECT_EQ(a->pair_cache_slot, -1);

    std::copy(std::begin(saved_taken), std::end(saved_taken), cache.slot_taken);
    cache.next_free_slot = saved_next;
}

TEST_F(unit_store, OldDeadUnitsAreCulledFromTheList)
{
    const int32_t saved_mode = gamemode, saved_civ = plotinfo.civ_id, saved_cull = d_init.cull_dead_units_at;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = 6;
    incidentst open, closed;
    open.id = 10;
    closed.id = 11;
    closed.flags = 1u << 2;
    const std::vector<incidentst *> saved_incidents = world.incidents;
    world.incidents = {&open, &closed};

    struct casest {
        const char *what;
        uint32_t flags1;
        int32_t civ, figure, incident;
        bool culled;
    } cases[] = {
        {"dead stranger", UNIT_FLAGS1_INACTIVE, 99, -1, -1, true},
        {"living stranger", 0, 99, -1, -1, false},
        {"dead citizen", UNIT_FLAGS1_INACTIVE, 6, -1, -1, false},
        {"dead with a figure", UNIT_FLAGS1_INACTIVE, 99, 3, -1, false},
        {"dead merchant", UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_VISITING_GROUP_A, 99, -1, -1, false},
        {"death still open", UNIT_FLAGS1_INACTIVE, 99, -1, 10, false},
        {"death closed", UNIT_FLAGS1_INACTIVE, 99, -1, 11, true},
        {"death record gone", UNIT_FLAGS1_INACTIVE, 99, -1, 12, true},
    };
    std::vector<unitst> units(std::size(cases));
    std::vector<unitst *> list;
    for (size_t i = 0; i < units.size(); ++i) {
        units[i].caste_flags.resize(200);
        units[i].flags1 = cases[i].flags1;
        units[i].civ_id = cases[i].civ;
        units[i].hist_figure_id = cases[i].figure;
        units[i].incident_id = cases[i].incident;
        list.push_back(&units[i]);
    }
    d_init.cull_dead_units_at = 100;  // too few units yet
    cull_dead_units(list);
    EXPECT_EQ(list.size(), units.size());
    d_init.cull_dead_units_at = 0;
    cull_dead_units(list);
    for (size_t i = 0; i < units.size(); ++i) {
        const bool kept = std::find(list.begin(), list.end(), &units[i]) != list.end();
        EXPECT_EQ(kept, !cases[i].culled) << cases[i].what;
    }
    world.incidents = saved_incidents;
    gamemode = saved_mode;
    plotinfo.civ_id = saved_civ;
    d_init.cull_dead_units_at = saved_cull;
}

TEST_F(unit_store, PlacingPutsTheUnitDownOnItsOwnStation)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    unitst *a = unitst::create();
    a->climb_hold.item_id = 77;  // no such item: the hold is simply let go
    a->place_at(4, 5, 6);
    EXPECT_EQ(a->pos.x, 4);
    EXPECT_EQ(a->target_pos.z, 6);
    EXPECT_EQ(a->target_kind, 0) << "kind 3 without a parameter in adventure mode";
    EXPECT_TRUE(a->flags1 & UNIT_FLAGS1_PLACED);
    EXPECT_TRUE(a->flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_EQ(a->climb_hold.item_id, -1);
    // A caged unit is placed but stays as its cage holds it.
    unitst *b = unitst::create();
    b->flags1 = UNIT_FLAGS1_CAGED;
    b->place_at(1, 1, 1);
    EXPECT_FALSE(b->flags1 & UNIT_FLAGS1_PRONE);
    gamemode = saved_mode;
}

TEST_F(unit_store, LeavingTheMapCountsTheUnitBackAndTakesItsCompanionsAlong)
{
    local_populationst unlimited, full, some;
    unlimited.count = POPULATION_UNLIMITED;
    full.count = POPULATION_MAX;
    some.count = 5;
    const std::vector<local_populationst *> saved = world.local_populations;
    world.local_populations = {&unlimited, &full, &some};
    for (int32_t i = 0; i < 3; ++i) {
        unitst *u = unitst::create();
        u->group_link.id = i;
        u->leave_map();
        EXPECT_EQ(u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE), UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE);
    }
    EXPECT_EQ(unlimited.count, POPULATION_UNLIMITED);
    EXPECT_EQ(full.count, POPULATION_MAX);
    EXPECT_EQ(some.count, 6);
    world.local_populations = saved;

    unitst *leader = unitst::create(), *partner = unitst::create(), *carried = unitst::create(),
           *stranger = unitst::create();
    leader->relationship_ids[6] = partner->id;
    carried->relationship_ids[8] = leader->id;
    stranger->relationship_ids[8] = partner->id;
    const std::vector<unitst *> saved_led = world.units_led;
    world.units_led = {carried, stranger};
    leader->leave_map();
    EXPECT_TRUE(partner->flags1 & UNIT_FLAGS1_GONE);
    EXPECT_TRUE(carried->flags1 & UNIT_FLAGS1_GONE);
    EXPECT_FALSE(stranger->flags1 & UNIT_FLAGS1_GONE);
    world.units_led = saved_led;
}

TEST_F(unit_store, ArrivalEndsTheWaitOfTheUnitAndOfUnitsCarriedInItsCages)
{
    unitst *a = unitst::create(), *caged = unitst::create();
    for (unitst *u : {a, caged}) u->flags1 = UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING | UNIT_FLAGS1_HIDDEN;
    struct cagest : itemst {
        int16_t get_type() const override { return -1; }
        void get_display_name(std::string &out, uint8_t) const override { out += "cage"; }
    } cage;
    // The cage holds the unit and, through a broken link, itself: the walk
    // still ends.
    cage.id = 9;
    auto *holds_unit = new general_ref_contains_unitst();
    holds_unit->set_id(caged->id);
    cage.general_refs.push_back(holds_unit);
    const std::vector<itemst *> saved_items = world.items.all_items;
    world.items.all_items = {&cage};
    cage.add_general_ref(GENERAL_REF_CONTAINS_ITEM, 9);
    auto *entry = new unit_inventory_itemst();
    entry->item = &cage;
    a->inventory.push_back(entry);
    a->finish_arrival();
    EXPECT_EQ(a->flags1, UNIT_FLAGS1_HIDDEN);
    EXPECT_EQ(caged->flags1, UNIT_FLAGS1_HIDDEN);
    a->inventory.clear();
    delete entry;
    for (general_refst *ref : cage.general_refs) delete ref;
    cage.general_refs.clear();
    world.items.all_items = saved_items;
}

TEST_F(unit_store, TheDeparturePassReleasesMarkedUnits)
{
    unitst *staying = unitst::create(), *leaving = unitst::create(), *released = unitst::create();
    for (unitst *u : {staying, leaving, released}) u->add_to_active_list();
    leaving->flags2 |= UNIT_FLAGS2_LEAVING;
    released->flags2 |= UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_RELEASE_TO_POOL;
    process_departed_units();
    EXPECT_EQ(world.units_active, (std::vector<unitst *>{staying}));
    EXPECT_EQ(world.units_all, (std::vector<unitst *>{staying, leaving}));
    EXPECT_FALSE(leaving->flags2 & (UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_LEFT_MAP));
}

TEST_F(unit_store, AnArrivalWaitsAndAStrangersGoodsAreForbidden)
{
    const int32_t saved_civ = plotinfo.civ_id;
    plotinfo.civ_id = 6;
    unitst *a = unitst::create();
    a->civ_id = 9;
    struct goodst : itemst {
        int16_t get_type() const override { return -1; }
        void get_display_name(std::string &out, uint8_t) const override { out += "goods"; }
    } goods;
    auto *entry = new unit_inventory_itemst();
    entry->item = &goods;
    a->inventory.push_back(entry);
    a->set_status_counter(16, 5);
    a->body_part_status = {BODY_PART_STATUS_BURNING | BODY_PART_STATUS_MISSING};
    a->prepare_arrival();
    EXPECT_EQ(a->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING), UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING);
    EXPECT_TRUE(goods.flags & ITEM_FLAG_FORBID);
    EXPECT_EQ(a->get_status_counter(16), nullptr);
    EXPECT_EQ(a->body_part_status[0], BODY_PART_STATUS_MISSING);
    a->finish_arrival();
    EXPECT_EQ(a->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING), 0u);
    a->inventory.clear();
    delete entry;
    plotinfo.civ_id = saved_civ;
}

TEST_F(unit_store, AnArrivalComesDressedByItsCivilisationAndASoldierArmoured)
{
    const int32_t saved_mode = gamemode, saved_civ = plotinfo.civ_id;
    gamemode = GAMEMODE_NONE;
    plotinfo.civ_id = 6;
    push_random_seed(31);
    outfit_world w;
    unitst *miner = unitst::create();
    w.set_up_unit(*miner, PROFESSION_MINER);
    miner->prepare_arrival();
    // Without world data the winter counts as 10000: socks and gloves.
    EXPECT_EQ(outfit_world::count_worn(*miner, ITEM_TYPE_ARMOR, 0), 1);
    EXPECT_EQ(outfit_world::count_worn(*miner, ITEM_TYPE_SHOES, 0), 2);
    EXPECT_EQ(outfit_world::count_worn(*miner, ITEM_TYPE_GLOVES, 0), 2);
    EXPECT_EQ(outfit_world::count_worn(*miner, ITEM_TYPE_ARMOR, 1), 0);
    for (const unit_inventory_itemst *e : miner->inventory)
        EXPECT_TRUE(e->item->flags & ITEM_FLAG_FORBID) << "a stranger's clothes are not the keepstead's";

    unitst *soldier = unitst::create();
    w.set_up_unit(*soldier, PROFESSION_SWORDSMAN);
    soldier->prepare_arrival();
    EXPECT_EQ(outfit_world::count_held(*soldier, ITEM_TYPE_WEAPON), 1);
    EXPECT_EQ(outfit_world::count_worn(*soldier, ITEM_TYPE_ARMOR, 1), 1) << "soldiers arrive armoured";
    outfit_world::strip(*miner);
    outfit_world::strip(*soldier);
    pop_random_generator();
    plotinfo.civ_id = saved_civ;
    gamemode = saved_mode;
}

TEST_F(unit_store, AnArrivalMakesItsRaceAndItsWildPopulationKnownOnlyInTheKeepstead)
{
    const int32_t saved_mode = gamemode;
    const std::vector<uint8_t> saved_seen = plotinfo.known_materials.creatures_seen;
    plotinfo.known_materials.creatures_seen.assign(8, 0);
    local_populationst population;
    population.kind = 1;
    population.race = 5;
    world.local_populations.push_back(&population);

    unitst *a = unitst::create();
    a->race = 3;
    a->group_link.id = int32_t(world.local_populations.size()) - 1;
    gamemode = GAMEMODE_ADVENTURE;
    a->reveal_to_residents();
    EXPECT_EQ(plotinfo.known_materials.creatures_seen, std::vector<uint8_t>(8, 0));

    gamemode = GAMEMODE_KEEPSTEAD;
    a->prepare_arrival();
    EXPECT_EQ(plotinfo.known_materials.creatures_seen[3], 1);
    EXPECT_EQ(plotinfo.known_materials.creatures_seen[5], 1);

    // A unit the player cannot see tells the residents nothing.
    plotinfo.known_materials.creatures_seen.assign(8, 0);
    unitst *hidden = unitst::create();
    hidden->race = 4;
    hidden->civ_id = 9;
    hidden->flags1 |= UNIT_FLAGS1_HIDDEN;
    const int32_t saved_civ = plotinfo.civ_id;
    plotinfo.civ_id = 6;
    hidden->prepare_arrival();
    plotinfo.civ_id = saved_civ;
    EXPECT_EQ(plotinfo.known_materials.creatures_seen[4], 0);

    world.local_populations.pop_back();
    plotinfo.known_materials.creatures_seen = saved_seen;
    gamemode = saved_mode;
}
