// Figures' units: the unit made for a figure with its place in a unit chunk,
// the lookup of a figure's unit, and what leaving the map does to the figure's
// whereabouts and to the things it carries off.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "defs/histfig_vocab.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/figure_inventory_profile.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/figure_links/figure_links.h"
#include "units/support/carried_items.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_lookup.h"
#include "units/unit_store.h"
#include "world/next_ids.h"
#include "world/pooled_stores.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// A world with a handful of figures, their records and one civilisation.
class figure_units : public ::testing::Test {
protected:
    // Puts the world's figures, units, records and entities aside and starts from empty lists with
    // one civilisation, id 5. Lookups by id then find just what a test adds.
    void SetUp() override
    {
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
        saved_units_ = world.units_all;
        world.units_all.clear();
        saved_records_ = world.nemesis.all;
        world.nemesis.all.clear();
        saved_entities_ = world.entities;
        world.entities.clear();
        civ_.id = 5;
        world.entities.push_back(&civ_);
    }
    void TearDown() override
    {
        // The record lets go of its unit before its slot is released, because the units are
        // cleaned up separately below.
        for (nemesis_recordst *r : world.nemesis.all) {
            r->unit = nullptr;
            nemesis_pool_release_slot(r->pool_slot);
        }
        world.nemesis.all = saved_records_;
        world.nemesis.unit_chunk_id = -1;
        world.nemesis.unit_chunk_counter = 0;
        // The references are freed by hand while units_all still names their units, and the pool
        // is cleared after that.
        for (unitst *u : world.units_all) {
            for (general_refst *ref : u->general_refs) delete ref;
            u->general_refs.clear();
        }
        world.units_all.clear();
        unit_pool_clear();
        world.units_all = saved_units_;
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
        world.entities = saved_entities_;
    }
    // Makes a living figure of the fixture's creature and enters it in the world's list, which
    // TearDown uses to delete it. Its quick_entity_id names civilisation 5, and the tests expect
    // units made for it to belong there.
    history_figurest *figure(int32_t id)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->flags.resize(32);
        f->race = (int16_t)creature_.race;
        f->caste = 0;
        f->quick_entity_id = civ_.id;
        world.history.figures.push_back(f);
        return f;
    }
    // Links record and figure in both directions: the record holds a pointer and the figure holds
    // the record's id.
    nemesis_recordst *record_for(history_figurest *f)
    {
        nemesis_recordst *r = new_nemesis_record();
        r->figure = f;
        f->nemesis_id = r->id;
        return r;
    }
    one_caste_creature creature_;
    historical_entityst civ_;
    std::vector<history_figurest *> saved_figures_;
    std::vector<unitst *> saved_units_;
    std::vector<nemesis_recordst *> saved_records_;
    std::vector<historical_entityst *> saved_entities_;
};

} // namespace

TEST_F(figure_units, AMadeUnitIsTheFiguresAndTakesItsChunkPlace)
{
    history_figurest *f = figure(40);
    // A death year makes the figure a dead one, which is why its unit is expected to be inactive
    // below.
    f->died_year = 100;
    f->flags.set_flag(HISTFIG_FLAG_GHOST);
    f->inherited_group_id = 14;  // its cultural identity
    f->age_death_year = 180;
    f->age_death_season_count = 3000;
    nemesis_recordst *r = record_for(f);
    r->make_unit(true);
    ASSERT_NE(r->unit, nullptr);
    unitst &u = *r->unit;
    EXPECT_EQ(u.cultural_identity, 14);
    EXPECT_EQ(u.old_year, 180);
    EXPECT_EQ(u.old_time, 3000);
    EXPECT_EQ(r->unit_id, u.id);
    EXPECT_EQ(f->unit_id, u.id);
    EXPECT_EQ(u.hist_figure_id, 40);
    EXPECT_EQ(find_unit_by_id(world.units_all, u.id), &u);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_INACTIVE);  // a dead figure's unit
    EXPECT_TRUE(u.flags3 & UNIT_FLAGS3_GHOST);
    EXPECT_EQ(u.flags2 & (1u << 2), 0u);  // the making is over
    // The unit must carry a reference back to its record, so both the kind of reference and the id
    // have to match.
    bool names_record = false;
    for (general_refst *ref : u.general_refs)
        names_record = names_record || (ref->get_type() == GENERAL_REF_IS_NEMESIS && ref->get_id() == r->id);
    EXPECT_TRUE(names_record);
    // A unit with a civilisation is placed in that civilisation's current chunk, and the first one
    // gets slot 0.
    EXPECT_EQ(r->unit_chunk_id, civ_.unit_chunk_id);
    EXPECT_EQ(r->unit_chunk_slot, 0);

    // A record with a unit id never makes a second unit.
    unitst *first = r->unit;
    // Only the pointer is cleared. The unit id stays in the record, and that alone must stop a
    // second unit from being made.
    r->unit = nullptr;
    r->make_unit(true);
    EXPECT_EQ(r->unit, nullptr);
    r->unit = first;
}

TEST_F(figure_units, TheHundredthUnitFillsTheChunkAndTheNextOpensANewOne)
{
    // A chunk holds 100 units in slots 0 to 99. With 101 figures, the last must start a new chunk
    // at slot 0.
    std::vector<nemesis_recordst *> records;
    for (int32_t i = 0; i < 101; ++i) {
        nemesis_recordst *r = record_for(figure(100 + i));
        r->make_unit(false);
        records.push_back(r);
    }
    EXPECT_EQ(records[99]->unit_chunk_slot, 99);
    EXPECT_EQ(records[100]->unit_chunk_slot, 0);
    EXPECT_NE(records[100]->unit_chunk_id, records[99]->unit_chunk_id);
    // The first and the hundredth unit share a chunk, so the change comes at the boundary and not
    // before it.
    EXPECT_EQ(records[0]->unit_chunk_id, records[99]->unit_chunk_id);
}

TEST_F(figure_units, ACursedUndeadFiguresUnitGoesToTheSharedChunk)
{
    // This figure names civilisation 5 like the others, so the missing civilisation of its unit
    // must come from the curse.
    history_figurest *f = figure(50);
    histfig_curse_infost &curse = f->ensure_curse_info();
    curse.undead_state = true;
    curse.name = "risen one";
    curse.undead_value = 6;
    nemesis_recordst *r = record_for(f);
    r->make_unit(false);
    ASSERT_NE(r->unit, nullptr);
    EXPECT_EQ(r->unit->civ_id, -1);
    ASSERT_NE(r->unit->undead_info, nullptr);
    EXPECT_EQ(r->unit->undead_info->name, "risen one");
    // The curse's undead_value arrives in the unit as root_part, and the name is carried over
    // beside it.
    EXPECT_EQ(r->unit->undead_info->root_part, 6);
    EXPECT_EQ(r->unit_chunk_id, world.nemesis.unit_chunk_id);
    // The civilisation never opened a chunk, which shows that the unit went straight to the shared
    // one.
    EXPECT_EQ(civ_.unit_chunk_id, -1);
    // The undead info is freed by hand and its pointer cleared before TearDown clears the unit
    // pool.
    delete r->unit->undead_info;
    r->unit->undead_info = nullptr;

    // A curse with an entry of kind 0 leaves the unit its civilisation.
    history_figurest *g = figure(51);
    g->ensure_curse_info().undead_state = true;
    // The 0 stands second, behind a 3, so it has to count wherever it is in the list and not just
    // at the front.
    g->ensure_curse_info().entry_kinds = {3, 0};
    nemesis_recordst *s = record_for(g);
    s->make_unit(false);
    ASSERT_NE(s->unit, nullptr);
    EXPECT_EQ(s->unit->undead_info, nullptr);
    EXPECT_EQ(s->unit->civ_id, civ_.id);
    EXPECT_EQ(s->unit_chunk_id, civ_.unit_chunk_id);
}

TEST_F(figure_units, AMissingChunkFileMakesTheUnitAnew)
{
    // The record claims a stored unit in a chunk that has no file, so loading has to fall back on
    // making one.
    nemesis_recordst *r = record_for(figure(60));
    r->unit_id = 999;
    r->unit_chunk_id = 123456;
    r->unit_chunk_slot = 7;
    r->load_unit();
    ASSERT_NE(r->unit, nullptr);
    EXPECT_EQ(r->unit_id, r->unit->id);
    // The old id 999 must not survive, since the unit it named could not be found.
    EXPECT_NE(r->unit_id, 999);
}

TEST_F(figure_units, AFiguresUnitIsLookedUpByTheFigureAloneWhenItExists)
{
    history_figurest *f = figure(70);
    nemesis_recordst *r = record_for(f);
    r->make_unit(false);
    unitst *u = r->unit;
    EXPECT_EQ(get_unit_by_figure_id(world.units_all, 70), u);
    EXPECT_EQ(get_unit_by_figure_id(world.units_all, -1), nullptr);

    // Stored off the map: the caller's list naming the figure is not asked.
    std::vector<unitst *> callers = {u};
    // Figure 70 still exists and its unit is still in the caller's list, yet the lookup must
    // return null, because a known figure's unit is looked for among the world's units alone.
    std::erase(world.units_all, u);
    EXPECT_EQ(get_unit_by_figure_id(callers, 70), nullptr);
    // The unit goes back on the list so that TearDown can free its references.
    world.units_all.push_back(u);

    // An id that names no figure: the caller's list, from its last unit.
    unitst a, b;
    // No figure has id 71, so the search falls to the given list. Both units match, and b wins
    // because it is last.
    a.hist_figure_id = b.hist_figure_id = 71;
    std::vector<unitst *> list = {&a, &b};
    EXPECT_EQ(get_unit_by_figure_id(list, 71), &b);
    EXPECT_EQ(get_unit_by_figure_id(list, 72), nullptr);
}

TEST_F(figure_units, ClearingWhereaboutsTakesTheFigureOutOfItsSiteAndArmy)
{
    history_figurest *f = figure(80);
    nemesis_recordst *r = record_for(f);
    auto data = std::make_unique<world_datast>();
    auto *site = new world_sitest();
    site->id = 3;
    // The neighbouring ids show that only the record's own entry is removed and that the others
    // keep their order.
    site->resident_nemesis_ids = {r->id - 1, r->id, r->id + 1};
    site->realization = std::make_unique<site_realizationst>();
    site->realization->unit_groups.resize(3);
    for (int32_t i = 0; i < 3; ++i) {
        site->realization->unit_groups[(size_t)i].id = i == 2 ? -1 : r->id;  // only the first slot is freed
        site->realization->unit_groups[(size_t)i].count = 1;
    }
    data->sites.push_back(site);
    world_datast *saved_data = world.world_data;
    world.world_data = data.get();
    armyst army;
    army.id = 9;
    // The record is in the army twice, around another member. Both of its entries must go, while
    // among the site's unit groups just the first match is freed.
    for (int32_t n : {r->id, r->id + 1, r->id}) {
        auto *member = new army_memberst();
        member->nemesis_id = n;
        army.members.push_back(member);
    }
    std::vector<armyst *> saved_armies = world.armies;
    world.armies = {&army};

    r->clear_whereabouts();  // no whereabouts: untouched
    EXPECT_EQ(site->resident_nemesis_ids.size(), 3u);

    // Gives the figure whereabouts at site 3. The army id is added next, so that one call has to
    // clear both places.
    f->change_state(3, 3, -1, -1, -1, -1, nullptr);
    f->info->whereabouts->army_id = 9;
    r->clear_whereabouts();
    EXPECT_EQ(site->resident_nemesis_ids, (std::vector<int32_t>{r->id - 1, r->id + 1}));
    EXPECT_EQ(site->realization->unit_groups[0].id, -1);
    EXPECT_EQ(site->realization->unit_groups[0].count, 0);
    // The second group still names the record, which confirms that freeing stops after the first
    // match.
    EXPECT_EQ(site->realization->unit_groups[1].id, r->id);
    ASSERT_EQ(army.members.size(), 1u);
    EXPECT_EQ(army.members[0]->nemesis_id, r->id + 1);

    r->settle_at_site(site);
    // The record returns between its neighbours and not at the end, so the list of residents stays
    // sorted by id.
    EXPECT_EQ(site->resident_nemesis_ids, (std::vector<int32_t>{r->id - 1, r->id, r->id + 1}));
    EXPECT_EQ(f->info->whereabouts->state, 1);
    EXPECT_EQ(f->info->whereabouts->site_id, 3);

    // The one member left was made in this test and is freed here. The army is a local object, so
    // the world's list is restored before it goes.
    for (army_memberst *m : army.members) delete m;
    army.members.clear();
    world.armies = saved_armies;
    world.world_data = saved_data;
}

TEST_F(figure_units, TheKeepsteadKeepsTheUnitsThatLeftItUntilTheirFiguresMoveOn)
{
    history_figurest *f = figure(85);
    nemesis_recordst *r = record_for(f);
    // The unit is a local object and not one from the pool, so the record must drop it before the
    // test ends.
    unitst u;
    u.id = 44;
    u.pos = {5, 6, 7};
    r->unit = &u;
    r->unit_id = u.id;
    auto data = std::make_unique<world_datast>();
    auto *keep = new world_sitest();
    keep->id = 1;
    keep->type = 0;
    // Each entry holds a unit id, a place and a value. The ids 40 and 50 lie on either side of 44,
    // so the new entry must land between them to keep the order.
    keep->departed_units = {{40, 1, 1, 1, -1}, {50, 2, 2, 2, -1}};
    auto *town = new world_sitest();
    town->id = 2;
    // The town differs from the keepstead in its type, and it is the site expected to keep no
    // entries.
    town->type = 5;
    data->sites = {keep, town};
    world_datast *saved_data = world.world_data;
    world.world_data = data.get();
    const int32_t saved_region[3] = {world.region_x, world.region_y, world.region_z};
    world.region_x = 2;
    world.region_y = 3;
    world.region_z = 100;
    // Reduces a site's departed units to their ids, so that content and order can be compared in
    // one step.
    const auto ids = [](const world_sitest &site) {
        std::vector<int32_t> out;
        for (const site_departed_unitst &d : site.departed_units) out.push_back(d.unit_id);
        return out;
    };

    // Settling twice files one record, in unit order, at the world tile.
    r->settle_at_site(keep);
    // The unit moves between the two calls, so the second call must update the entry already filed
    // and not leave the old place in it.
    u.pos = {8, 9, 10};
    r->settle_at_site(keep);
    ASSERT_EQ(ids(*keep), (std::vector<int32_t>{40, 44, 50}));
    const site_departed_unitst &noted = keep->departed_units[1];
    // The region offset counts 48 tiles a step across the map, so x is 8 + 2 * 48 = 104 and y is 9
    // + 3 * 48 = 153. Height is added as it is, 10 + 100 = 110.
    EXPECT_EQ(noted.x, 8 + 96);
    EXPECT_EQ(noted.y, 9 + 144);
    EXPECT_EQ(noted.z, 110);
    EXPECT_EQ(noted.value, -1);

    // Leaving the keepstead takes only its own record; another site keeps none.
    r->settle_at_site(town);
    // Settling in the town first takes the figure out of its former site, so entry 44 goes while
    // 40 and 50 stay.
    EXPECT_EQ(ids(*keep), (std::vector<int32_t>{40, 50}));
    EXPECT_TRUE(town->departed_units.empty());

    // A unit off the map is noted without a place.
    r->settle_at_site(keep);
    u.pos = {-30000, -30000, -30000};
    r->settle_at_site(keep);
    // The region offset must not be added to a place off the map. That would give -30000 + 96 =
    // -29904, which looks like a real coordinate.
    EXPECT_EQ(keep->departed_units[1].x, -1000000);
    EXPECT_EQ(keep->departed_units[1].z, -1000000);

    r->unit = nullptr;
    world.region_x = saved_region[0];
    world.region_y = saved_region[1];
    world.region_z = saved_region[2];
    world.world_data = saved_data;
}

TEST_F(figure_units, ArtifactsTakenIntoKeepingLeaveTheMapWithTheFigure)
{
    history_figurest *f = figure(90);
    nemesis_recordst *r = record_for(f);
    unitst holder;
    holder.id = 1;
    // Two items are carried by the same unit, and the references added below make one the content
    // of the other.
    carried_items carried;
    itemst *bag = carried.carry(holder, 501, 0);
    itemst *inner = carried.carry(holder, 502, 0);
    artifact_recordst bag_art(true), inner_art(true);
    for (auto [item, art] : {std::pair{bag, &bag_art}, std::pair{inner, &inner_art}}) {
        art->id = item->id;
        art->item = item;
        // The site and tile are set to real values first, so that the resets checked at the end
        // cannot pass by default.
        art->site_id = 4;
        art->abs_tile_x = art->abs_tile_y = art->abs_tile_z = 10;
        item->flags |= ITEM_FLAG_ARTIFACT;
        // The item names its artifact record by a reference holding the record's id, so the record
        // must also be in world.artifacts to be found.
        general_refst *ref = make_general_ref(GENERAL_REF_IS_ARTIFACT);
        ref->set_id(art->id);
        item->general_refs.push_back(ref);
    }
    std::vector<artifact_recordst *> saved_artifacts = world.artifacts;
    world.artifacts = {&bag_art, &inner_art};
    bag->flags |= 1u << 6;
    general_refst *contains = make_general_ref(GENERAL_REF_CONTAINS_ITEM);
    contains->set_id(inner->id);
    bag->general_refs.push_back(contains);
    // A damaged chain: the inner item claims to hold the bag again.
    inner->flags |= 1u << 6;
    general_refst *loop = make_general_ref(GENERAL_REF_CONTAINS_ITEM);
    loop->set_id(bag->id);
    inner->general_refs.push_back(loop);

    // Only the bag is handed over. The inner artifact has to be reached through the bag's
    // contents, and the walk must end although the inner item leads back to the bag.
    r->take_item_into_keeping(bag);
    for (artifact_recordst *art : {&bag_art, &inner_art}) {
        EXPECT_EQ(art->holder_hfid, 90);
        EXPECT_EQ(art->site_id, -1);
        EXPECT_EQ(art->abs_tile_x, -1000000);
        EXPECT_EQ(art->abs_tile_y, -1000000);
        EXPECT_EQ(art->abs_tile_z, -1000000);
    }
    // The artifact records are local objects, so the world's list is put back before they go.
    world.artifacts = saved_artifacts;
    for (unit_inventory_itemst *entry : holder.inventory) delete entry;
    holder.inventory.clear();
}

TEST_F(figure_units, StaleInventoryIsDroppedButArtifactsStay)
{
    // Of the three carried items, one is on the slot's list, one is an artifact missing from the
    // list, and one is neither. Only the last may be dropped.
    unitst unit;
    unit.id = 3;
    carried_items carried;
    itemst *stored = carried.carry(unit, 701, 1);
    itemst *artifact = carried.carry(unit, 702, 1);
    artifact->flags |= ITEM_FLAG_ARTIFACT;
    itemst *stale = carried.carry(unit, 703, 1);
    const std::vector<itemst *> slot_items = {stored};
    nemesis_drop_duplicate_inventory(unit, slot_items);
    std::vector<itemst *> left;
    for (unit_inventory_itemst *entry : unit.inventory) left.push_back(entry->item);
    // The comparison covers order as well, so the two remaining entries must keep their places
    // when the stale one is removed.
    EXPECT_EQ(left, (std::vector<itemst *>{stored, artifact}));
    (void)stale;
    std::ifstream log("errorlog.txt");
    std::string line;
    // Counts the log lines that begin with the removal message. One is expected, for the single
    // item dropped.
    int32_t lines = 0;
    while (std::getline(log, line)) lines += line.rfind("Duplicate inventory removed: cloth from ", 0) == 0;
    EXPECT_EQ(lines, 1);
    for (unit_inventory_itemst *entry : unit.inventory) delete entry;
    unit.inventory.clear();
}

TEST_F(figure_units, ReleasingARecordGivesItsUnitBackWithoutItsRecordReference)
{
    nemesis_recordst *r = record_for(figure(95));
    r->make_unit(false);
    unitst *unit = r->unit;
    ASSERT_NE(unit, nullptr);
    // The id is noted beforehand because release() clears the record's pointer, and the lookup
    // afterwards needs it.
    const int32_t unit_id = unit->id;
    r->release();
    EXPECT_EQ(r->unit, nullptr);
    EXPECT_EQ(find_unit_by_id(world.units_all, unit_id), nullptr);
    // The unit is still read through the old pointer here, which relies on release() returning it
    // to the pool without freeing it.
    for (const general_refst *ref : unit->general_refs) EXPECT_NE(ref->get_type(), GENERAL_REF_IS_NEMESIS);
    // The record must no longer be found by its figure either, although the figure itself is still
    // in the world.
    EXPECT_EQ(nemesis_recordst::find_by_figure_id(world.nemesis.all, 95), nullptr);
}

TEST_F(figure_units, AUnitInMemoryStillGetsTheFiguresStateAndBelongings)
{
    history_figurest *f = figure(95);
    nemesis_recordst *r = record_for(f);
    // This unit is set on the record directly, so load_unit has nothing to fetch and only its
    // later steps are tested.
    unitst unit;
    unit.id = 4;
    r->unit = &unit;
    r->unit_id = unit.id;
    r->unit_chunk_id = 77;  // never read: the unit is in memory
    r->unit_chunk_slot = 3;
    // A syndrome whose definition is gone finishes at its catch-up step.
    auto *lost = new unit_syndromest();
    lost->start_year = 0;
    unit.syndromes.push_back(lost);
    carried_test_itemst held;
    held.id = 9501;
    artifact_recordst art(true);
    art.id = 40;
    art.item = &held;
    f->info = new histfig_infost;
    f->info->inventory = std::make_unique<history_figure_inventory_profilest>();
    // The null entry stands for an artifact that is gone. It must be passed over without harm, and
    // the list must still end up empty.
    f->info->inventory->held_artifacts = {&art, nullptr};

    r->load_unit();
    EXPECT_EQ(r->unit, &unit);
    EXPECT_TRUE(unit.syndromes.empty());
    // Comparing with the full mask requires both bits to be set. A plain test for non-zero would
    // accept either one.
    EXPECT_EQ(unit.flags4 & ((1u << 15) | (1u << 16)), (1u << 15) | (1u << 16));
    ASSERT_EQ(unit.inventory.size(), 1u);
    // The artifact's item moves from the figure's inventory profile to the unit, so it must be in
    // one place and no longer in the other.
    EXPECT_EQ(unit.inventory[0]->item, &held);
    EXPECT_TRUE(f->info->inventory->held_artifacts.empty());

    for (unit_inventory_itemst *entry : unit.inventory) delete entry;
    unit.inventory.clear();
    // Handing the item to the unit can add references to it. They are freed here because the item
    // is a local object of this test.
    for (general_refst *ref : held.general_refs) delete ref;
    held.general_refs.clear();
    // The unit is local too, so the record must not keep a pointer to it once the test returns.
    r->unit = nullptr;
}
