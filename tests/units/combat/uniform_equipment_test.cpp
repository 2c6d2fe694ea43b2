// The uniform lists: what a soldier plans to carry in each military mode,
// what a civilian keeps for its labors, and the pick-up and drop lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/game_mode.h"
#include "core/random.h"
#include "core/support/services_fixtures.h"
#include "defs/creature_flags.h"
#include "defs/histfig_vocab.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/artifact_claims.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_artifacts.h"
#include "history/history_event_figure_died.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "objects/artifact_record.h"
#include "objects/general_ref.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// One unit, number 50, holds the first position of squad 3, and three weapon definitions stand
// ready. A test sets up claims, labors and carried items, calls rebuild, and reads the plan from
// item_sets, the things to drop from extra_item_ids and the things to fetch from
// missing_set_items. Set 0 serves civilians, 1 soldiers in arms and 2 sparring.
class uniform_fixture : public ::testing::Test {
protected:
    scratch_working_folder cwd;
    // Owns the items. The world's lists and the inventory hold bare pointers to them.
    std::vector<std::unique_ptr<itemst>> items;
    unitst u;
    squadst *squad = new squadst();
    itemdef_weaponst *axe_def = new itemdef_weaponst();
    itemdef_weaponst *pick_def = new itemdef_weaponst();
    itemdef_weaponst *bow_def = new itemdef_weaponst();

    uniform_fixture()
    {
        // The skills set the three definitions apart: axe and mining for melee, bow for range.
        axe_def->melee_skill = SKILL_AXE;
        pick_def->melee_skill = SKILL_MINING;
        bow_def->range_skill = SKILL_BOW;
        bow_def->ammo_token = "ARROW";
        for (itemdef_weaponst *d : {axe_def, pick_def, bow_def}) {
            // Takes the id before the definition is appended, so that it equals the definition's
            // index in the list.
            d->id = int16_t(world.raws.itemdefs.weapons.size());
            world.raws.itemdefs.weapons.push_back(d);
        }
        squad->id = 3;
        squad->positions.push_back(new squad_positionst());
        world.squads.push_back(squad);
        u.id = 50;
        u.squad_id = 3;
        u.squad_position = 0;
    }
    // Empties the shared world lists here, before the members are destroyed, so none of them is
    // left pointing at a freed item, squad or unit.
    ~uniform_fixture() override
    {
        for (unit_inventory_itemst *e : u.inventory) delete e;
        u.inventory.clear();
        world.items.all_items.clear();
        // Typed lists are separate from all_items and need clearing of their own, since a test may
        // have added an item to one.
        for (int16_t t : {ITEM_TYPE_WEAPON, ITEM_TYPE_QUIVER}) world.items.list(item_type_list_number(t))->clear();
        world.squads.clear();
        delete squad;
        // The three definitions were appended last, so shortening the list by three removes
        // exactly those, and it has to happen before they are deleted.
        world.raws.itemdefs.weapons.resize(world.raws.itemdefs.weapons.size() - 3);
        delete axe_def;
        delete pick_def;
        delete bow_def;
        for (auto *list : {&plotinfo.equipment_claim_items, &plotinfo.equipment_claim_units,
                           &plotinfo.hunting_claim_items, &plotinfo.hunting_claim_units})
            list->clear();
        world.units_all.clear();
    }

    // Keeps all_items sorted by id whatever the order of the calls: with 1 and 10 present, item 5
    // goes between them. The item is not added to the list for its type; a test that relies on a
    // search by type must do that itself.
    template <class T>
    T *make(int32_t id)
    {
        auto *item = new T(true);
        item->id = id;
        items.emplace_back(item);
        auto &all = world.items.all_items;
        all.insert(std::upper_bound(all.begin(), all.end(), item,
                                    [](const itemst *a, const itemst *b) { return a->id < b->id; }),
                   item);
        return item;
    }
    item_weaponst *weapon(int32_t id, const itemdef_weaponst *def)
    {
        auto *w = make<item_weaponst>(id);
        w->subtype_def = const_cast<itemdef_weaponst *>(def);
        return w;
    }
    // Puts a record into the inventory directly, without the checks of a real pick-up. The fixture
    // deletes the record later, and the item stays with `items`.
    void carry(itemst *item, int16_t mode)
    {
        auto *e = new unit_inventory_itemst();
        e->item = item;
        e->mode = mode;
        u.inventory.push_back(e);
    }
    // Sets the request bit before updating, because the update does nothing without it and clears
    // it when done. Each rebuild therefore has to ask anew.
    void rebuild(int16_t mode)
    {
        u.item_set_index = mode;
        u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
        u.update_uniform_equipment();
    }
};

} // namespace

// 77 belongs to no item and the helmet is in no plan, so an update that ran would have changed the
// drop list.
TEST_F(uniform_fixture, WithoutTheRequestNothingChanges)
{
    carry(make<item_helmst>(1), INVENTORY_WORN);
    u.item_set_index = 1;
    u.extra_item_ids = {77};
    u.update_uniform_equipment();
    EXPECT_EQ(u.extra_item_ids, std::vector<int32_t>{77});
    EXPECT_TRUE(u.item_sets[1].empty());
}

// The unit still names squad 3, which is no longer in the world. Its plan comes out empty, and
// what it carries is judged by item kind and by how it is carried.
TEST_F(uniform_fixture, ADisbandedSquadLeavesOnlyTheBodysAidsCarried)
{
    world.squads.clear();
    itemst *sword = weapon(1, axe_def);
    carry(sword, INVENTORY_WEAPON);
    carry(make<item_helmst>(2), INVENTORY_WORN);
    carry(make<item_splintst>(3), INVENTORY_WORN);
    carry(make<item_clothst>(4), INVENTORY_WRAPPED);
    carry(make<item_orthopedic_castst>(5), INVENTORY_WRAPPED);
    carry(make<item_crutchst>(6), INVENTORY_WEAPON);
    // Four goblets, held, hauled, stuck in and sewn in: none of them ends up on the drop list.
    carry(make<item_gobletst>(7), INVENTORY_WEAPON);
    carry(make<item_gobletst>(8), INVENTORY_HAULED);
    carry(make<item_gobletst>(9), INVENTORY_STUCK_IN);
    carry(make<item_gobletst>(10), INVENTORY_SEWN_INTO);
    carry(make<item_crutchst>(11), INVENTORY_WORN);  // a crutch not held is no aid
    rebuild(1);
    EXPECT_TRUE(u.item_sets[1].empty());
    EXPECT_EQ(u.extra_item_ids, (std::vector<int32_t>{1, 2, 11}));
    EXPECT_TRUE(u.missing_set_items.empty());
    EXPECT_FALSE(u.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST);
}

// Builds the sparring set from the squad's free training weapons, then returns to arms and expects
// the assigned weapons back.
TEST_F(uniform_fixture, SparringSwapsRealWeaponsForTrainingOnes)
{
    squad_positionst &slot = *squad->positions[0];
    itemst *real_axe = weapon(1, axe_def);
    itemst *real_pick = weapon(2, pick_def);
    slot.assigned_items = {1, 2};
    // Two specs for the same weapon, so one training axe may not satisfy both.
    for (int s = 0; s < 2; ++s) {
        auto *spec = new squad_uniform_specst();
        spec->item_subtype = int16_t(axe_def->id);
        slot.uniform[SQUAD_UNIFORM_WEAPON].push_back(spec);
    }
    weapon(10, axe_def);
    weapon(11, axe_def);
    weapon(12, axe_def);
    weapon(13, bow_def);
    // The list is worked from its end: 99 finds no item and disappears, 13 is a bow and stays, 12
    // and 11 fill the two specs, and 10 is left over.
    squad->training_weapons_free = {10, 11, 12, 13, 99};  // 99 is gone
    carry(real_axe, INVENTORY_WEAPON);
    carry(real_pick, INVENTORY_WEAPON);
    rebuild(2);
    EXPECT_EQ(u.item_sets[2], (std::vector<int32_t>{11, 12})) << "two axe specs take two training axes";
    EXPECT_EQ(squad->training_weapons_in_use, (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(squad->training_weapons_free, (std::vector<int32_t>{10, 13}));
    EXPECT_EQ(u.extra_item_ids, (std::vector<int32_t>{1, 2})) << "every real weapon is dropped";
    // The training axes are planned but not in the inventory, so they also have to be fetched.
    EXPECT_EQ(u.missing_set_items, (std::vector<int32_t>{11, 12}));

    // In mode 1 the assigned weapons are the plan again, and as both are still carried there is
    // nothing to drop.
    rebuild(1);
    EXPECT_EQ(u.item_sets[1], (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(u.extra_item_ids.empty());
}

// Three rounds are assigned and unit 8 already holds the claim on the middle one. The soldier may
// plan the other two, while 31 keeps its owner.
TEST_F(uniform_fixture, RoundsClaimedByOthersCountAgainstTheQuotaButStayTheirs)
{
    squad_positionst &slot = *squad->positions[0];
    slot.quiver = 20;
    auto *quiver = make<item_quiverst>(20);
    quiver->flags |= ITEM_FLAG_HAS_CONTENTS;
    auto *spec = new ammunition_specst();
    spec->flags = SQUAD_AMMO_COMBAT;
    for (int32_t id : {30, 31, 32}) {
        itemst *round = make<item_ammost>(id);
        auto *ref = new general_ref_contains_itemst();
        // The rounds are not in the inventory themselves. They are reached through the quiver's
        // references, which is how 31 can turn up among the things to drop.
        ref->set_id(id);
        quiver->general_refs.push_back(ref);
        (void)round;
        spec->assigned_items.push_back(id);
    }
    squad->ammunition.push_back(spec);
    squad->ammunition_claim_items = {31};
    squad->ammunition_claim_units = {8};
    carry(quiver, INVENTORY_WORN);
    rebuild(1);
    EXPECT_EQ(u.item_sets[1], (std::vector<int32_t>{30, 32}));
    EXPECT_EQ(squad->ammunition_claim_items, (std::vector<int32_t>{30, 31, 32}));
    // The claim lists are parallel and sorted by item id: 30 goes in before 31 and 32 after it,
    // and the units must move along with them.
    EXPECT_EQ(squad->ammunition_claim_units, (std::vector<int32_t>{50, 8, 50}));
    EXPECT_EQ(u.extra_item_ids, (std::vector<int32_t>{20, 31})) << "the other's round and the unplanned quiver";
    // Frees the references by hand and empties the list, so the quiver keeps no pointer to them.
    for (general_refst *ref : quiver->general_refs) delete ref;
    quiver->general_refs.clear();
}

// Three rebuilds with different claims and labors show which tool stays: neither the pick nor the
// blunt axe serves a woodcutter, the sharp axe stays once it is the unit's own, and it goes when
// the labor does.
TEST_F(uniform_fixture, ACivilianKeepsTheToolItsLaborsWantAndHandsOverClaims)
{
    u.squad_id = -1;
    itemst *pick = weapon(1, pick_def);
    itemst *blunt_axe = weapon(2, axe_def);
    auto *sharp_axe = weapon(3, axe_def);
    // An edge above zero is the one difference between the two axes.
    sharp_axe->edge = 5;
    u.item_sets[0] = {1, 2, 3};
    unitst rival;
    rival.id = 7;
    world.units_all = {&rival, &u};
    plotinfo.equipment_claim_items = {1, 2, 3};
    plotinfo.equipment_claim_units = {50, 50, 7};
    u.labors[0] = 1;   // MINE
    u.labors[10] = 1;  // CUTWOOD wins over mining
    // The claim on 3 is the rival's: the axe leaves this unit's list.
    rebuild(0);
    EXPECT_TRUE(std::find(u.item_sets[0].begin(), u.item_sets[0].end(), 1) == u.item_sets[0].end());
    EXPECT_TRUE(std::find(u.item_sets[0].begin(), u.item_sets[0].end(), 2) == u.item_sets[0].end())
        << "a blunt axe is no wood-cutting tool";
    // Claims 1 and 2 were this unit's and go with the items it gives up. The claim on 3 is the
    // rival's and must survive.
    EXPECT_EQ(plotinfo.equipment_claim_items, std::vector<int32_t>{3});

    // Puts the axe back on the list and makes its claim the unit's own, so ownership is what
    // changes between the two rebuilds.
    u.item_sets[0] = {3};
    plotinfo.equipment_claim_units = {50};
    rebuild(0);
    EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{3}) << "a sharp axe claimed by the unit stays";
    // Nothing was taken from the rival, so it is not asked to look over its equipment.
    EXPECT_EQ(rival.item_list_flags, 0u);
    // Mining is still enabled, and it does not justify keeping an axe.
    u.labors[10] = 0;
    rebuild(0);
    EXPECT_TRUE(u.item_sets[0].empty()) << "a miner drops the axe";
    EXPECT_TRUE(plotinfo.equipment_claim_items.empty()) << "with its claim";
    (void)pick;
    (void)blunt_axe;
}

// The unit starts with no tool at all. The rebuild has to find the sharp axe one diagonal step
// away, put it in the plan and claim it at once.
TEST_F(uniform_fixture, AWoodcutterWithoutAnAxeClaimsTheOneLyingAbout)
{
    u.squad_id = -1;
    u.labors[10] = 1;  // CUTWOOD
    u.flags3 |= UNIT_FLAGS3_GHOST;  // reaches every tile without a map
    u.pos = {2, 2, 0};
    auto *axe = weapon(4, axe_def);
    axe->edge = 5;
    axe->flags |= ITEM_FLAG_ON_GROUND;
    axe->pos = {3, 3, 0};
    // The search goes through the list of weapons, which make() does not fill.
    world.items.list(item_type_list_number(ITEM_TYPE_WEAPON))->push_back(axe);
    // The map size is shared state, so it is put back as soon as the rebuild is over.
    const int32_t saved_x = world.map_size_x, saved_y = world.map_size_y, saved_z = world.map_size_z;
    world.map_size_x = world.map_size_y = 16;  // the search measures within the map
    world.map_size_z = 1;
    rebuild(0);
    world.map_size_x = saved_x, world.map_size_y = saved_y, world.map_size_z = saved_z;
    EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{4});
    EXPECT_EQ(plotinfo.equipment_claim_items, std::vector<int32_t>{4});
    // Status 39 is the mark left by a failed search, as the next test shows; here the search
    // succeeded.
    EXPECT_EQ(u.get_status_counter(39), nullptr);
}

// No quiver exists, so the search for one fails and status 39 is set with a counter of 300.
TEST_F(uniform_fixture, AHunterWithoutAReachableQuiverIsMarked)
{
    u.squad_id = -1;
    u.labors[44] = 1;
    rebuild(0);
    ASSERT_NE(u.get_status_counter(39), nullptr);
    EXPECT_EQ(*u.get_status_counter(39), 300);
}

// Time alone is not enough: the unit carries the axe past the check points but has used it one
// time too few.
TEST_F(uniform_fixture, AttachmentComesOnlyWithUseAndTimeAtTheCheckPoints)
{
    auto *axe = weapon(1, axe_def);
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    for (int i = 0; i < 49; ++i) u.count_item_use(axe);
    // Each call adds 144, so 40000 calls make 5760000, which is 40 x 144000 and lies beyond the
    // first check at 34.
    for (int i = 0; i < 40000; ++i) u.note_carried_item(axe);
    ASSERT_EQ(u.item_use_tally.size(), 1u);
    EXPECT_EQ(u.item_use_tally[0]->time_held, 40000 * 144);
    EXPECT_EQ(u.item_use_tally[0]->flags, 0u) << "fewer than 50 uses never attach";
    // A null item is ignored by both calls, so the tally keeps its 49 uses.
    u.count_item_use(nullptr);
    u.note_carried_item(nullptr);
    EXPECT_EQ(u.item_use_tally[0]->count, 49);
    gamemode = saved_mode;
}

// The right to the crown runs through several records. The figure's link names entity 12 and seat
// 4, the entity's claim joins that seat to artifact 70, and the artifact's record leads to the
// crown, item 5. All of them have to agree for the unit to receive it.
TEST_F(uniform_fixture, SymbolsOfOfficeComeWithThePositionAndTheirClaimIsTakenOver)
{
    u.squad_id = -1;
    auto *figure = new history_figurest();
    figure->global_id = 90;
    const auto saved_figures = world.history.figures;
    world.history.figures = {figure};
    u.hist_figure_id = 90;
    auto *entity = new historical_entityst();
    entity->id = 12;
    auto *seat = new entity_position_assignmentst();
    seat->id = 4;
    entity->positions.assignments.push_back(seat);
    auto *claim = new entity_artifact_claimst();
    claim->artifact_id = 70;
    claim->kind = 0;
    claim->position_assignment_id = 4;
    claim->end = 100;  // no longer standing
    entity->artifact_claims.push_back(claim);
    world.entities.push_back(entity);
    // The first added value of a position link holds the id of the seat, here 4.
    figure->add_entity_link(HISTFIG_ENTITY_LINK_POSITION, 12, 100)->added[0] = 4;
    itemst *crown = make<item_helmst>(5);
    crown->flags |= ITEM_FLAG_ARTIFACT;
    // The crown and the artifact record point at each other: the item by the reference with id 70,
    // the record by its item pointer.
    auto *ref = new general_ref_is_artifactst();
    ref->set_id(70);
    crown->general_refs.push_back(ref);
    auto *artifact = new artifact_recordst(true);
    artifact->id = 70;
    artifact->item = crown;
    world.artifacts.push_back(artifact);
    unitst rival;
    rival.id = 7;
    // The rival must be listed too, because it has to be found by its id 7 and told of its loss.
    world.units_all = {&rival, &u};
    plotinfo.equipment_claim_items = {5};
    plotinfo.equipment_claim_units = {7};

    u.item_sets[0] = {5};
    rebuild(0);
    // The fallen claim drops the crown, and the seat's symbol puts it back.
    EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{5});
    EXPECT_EQ(plotinfo.equipment_claim_units, std::vector<int32_t>{50});
    EXPECT_TRUE(rival.item_list_flags & UNIT_EQUIPMENT_UPDATE_REQUEST) << "the loser looks over its list again";
    // The crown is planned but not carried, so it is also among the things to fetch.
    EXPECT_EQ(u.missing_set_items, std::vector<int32_t>{5});

    // Breaks one link of the chain and leaves the rest as it was; the crown must then leave the
    // plan.
    figure->entity_links.back()->added[0] = 9;  // a seat the entity no longer has
    rebuild(0);
    EXPECT_TRUE(u.item_sets[0].empty());

    // Each record leaves its world list before it is deleted, and the saved figures are put back.
    world.artifacts.clear();
    delete artifact;
    for (general_refst *r : crown->general_refs) delete r;
    crown->general_refs.clear();
    world.entities.clear();
    delete entity;
    world.history.figures = saved_figures;
    delete figure;
}

// Pins the first check to the exact call, then shows that much longer use in adventure mode brings
// no check at all.
TEST_F(uniform_fixture, TheFirstAttachmentCheckComesAt34TimesTheCheckPoint)
{
    auto *axe = weapon(1, axe_def);
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    u.create_soul();
    auto *likes_axes = new unit_preference();
    likes_axes->type = 4;
    likes_axes->ids[0] = ITEM_TYPE_WEAPON;
    likes_axes->ids[1] = -1;
    u.current_soul->preferences.push_back(likes_axes);
    // 50 uses are the fewest that allow attachment, so from here on time alone decides.
    for (int i = 0; i < 50; ++i) u.count_item_use(axe);
    // 34 x 144000 is 4896000, or 34000 calls of 144 each, so 33999 calls stop one short.
    for (int i = 0; i < 33999; ++i) u.note_carried_item(axe);
    EXPECT_EQ(likes_axes->flags, 0) << "no check before 34 x 144000";
    u.note_carried_item(axe);
    // The mark on the liking is the proof that the check took place. Whether the unit became
    // attached is left open.
    EXPECT_EQ(likes_axes->flags & UNIT_PREFERENCE_NOTICED, UNIT_PREFERENCE_NOTICED) << "the check weighs the liking";

    unitst adventurer;
    adventurer.id = 60;
    adventurer.create_soul();
    auto *likes = new unit_preference();
    likes->type = 4;
    likes->ids[0] = ITEM_TYPE_WEAPON;
    likes->ids[1] = -1;
    adventurer.current_soul->preferences.push_back(likes);
    unitst *const saved_adventurer = world.adventurer;
    world.adventurer = &adventurer;
    gamemode = GAMEMODE_ADVENTURE;
    for (int i = 0; i < 50; ++i) adventurer.count_item_use(axe);
    // That is 720000 calls, far more than the 34000 that were enough for the other unit.
    for (int i = 0; i < 5 * 144000; ++i) adventurer.note_carried_item(axe);
    EXPECT_EQ(likes->flags, 0) << "the adventurer never grows attached this way";
    EXPECT_EQ(adventurer.item_use_tally[0]->flags, 0u);
    // `adventurer` is a local variable, so the world must not keep pointing at it.
    world.adventurer = saved_adventurer;
    gamemode = saved_mode;
}

// Every case but one that names the axe or leaves it to the roll breaks a single condition: too
// few kills, no attachment, 999 uses or no record. The roll adds 0 to 9 to the kills and the sum
// must reach 100, so 90 kills give 99 at best, 95 need a roll of 5 and 100 need no luck.
TEST_F(uniform_fixture, AnAttachedUnitNamesAWeaponThatServedItAtACheckPoint)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    u.hist_figure_id = 90;
    struct casest {
        const char *what;
        bool attached;
        int32_t uses, kills;
        bool with_record;
    } cases[] = {
        {"99 at the most: never", true, 1000, 90, true},
        {"100 kills: always", true, 1000, 100, true},
        {"95 kills: on a roll of 5 or more", true, 1000, 95, true},
        {"not attached: never", false, 1000, 100, true},
        {"999 uses: never", true, 999, 100, true},
        {"no fight record: never", true, 1000, 100, false},
    };
    int32_t id = 20;
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        item_weaponst *axe = weapon(id++, axe_def);
        if (c.with_record) {
            axe->history_record = new item_history_block();
            axe->history_record->kill_tally = new item_kill_tallyst();
            // The lists are parallel. The 500 kills belong to figure 80 and must not count for
            // this unit, which is figure 90.
            axe->history_record->kill_tally->slayers = {80, 90};
            axe->history_record->kill_tally->slayer_kill_counts = {500, c.kills};
        }
        for (int i = 0; i < c.uses; ++i) u.count_item_use(axe);
        u.note_carried_item(axe);
        unit_item_use_tallyst *tally = u.item_use_tally.back();
        ASSERT_EQ(tally->item_id, axe->id);
        // 5759856, so the 144 added by the next call gives exactly 40 x 144000.
        tally->time_held = 40 * 144000 - 144;  // the next call is a check point
        if (c.attached) tally->flags |= 1u;

        // The same seed is pushed twice: first to read the roll in advance, then for the call
        // itself. This works as long as the naming roll is the first number that the call draws.
        push_random_seed(uint32_t(id));
        const int32_t roll = int32_t(random_draw() / 214748365);
        pop_random_generator();
        push_random_seed(uint32_t(id));
        const size_t events_before = world.history.events.size();
        u.note_carried_item(axe);
        pop_random_generator();
        const bool expected = c.attached && c.uses >= 1000 && c.with_record && c.kills + roll >= 100;

        EXPECT_EQ((axe->flags & ITEM_FLAG_ARTIFACT) != 0, expected) << "roll " << roll;
        if (!expected) {
            EXPECT_EQ(world.history.events.size(), events_before);
            continue;
        }
        ASSERT_FALSE(world.artifacts.empty());
        artifact_recordst *artifact = world.artifacts.back();
        EXPECT_EQ(artifact->item, axe);
        ASSERT_EQ(world.history.events.size(), events_before + 1);
        auto *event = dynamic_cast<history_event_artifact_createdst *>(world.history.events.back());
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->artifact_id, artifact->id);
        EXPECT_EQ(event->unit_id, u.id);
        EXPECT_EQ(event->hist_figure_id, 90);
        EXPECT_EQ(event->site_id, -1) << "a unit off any site";
        EXPECT_EQ(event->creation_flags & ARTIFACT_CREATED_IN_PLAY, ARTIFACT_CREATED_IN_PLAY);

        // Named once: the next check point leaves the artifact as it is.
        tally->time_held = 41 * 144000 - 144;
        u.note_carried_item(axe);
        EXPECT_EQ(world.history.events.size(), events_before + 1);

        // The event, the artifact and the axe all leave the world's lists, so the next case can
        // again compare counts and look at the last entry.
        world.history.events.pop_back();
        delete event;
        world.artifacts.pop_back();
        delete artifact;
        axe->remove_from_world_lists();
        for (general_refst *r : axe->general_refs) delete r;
        axe->general_refs.clear();
    }
    for (unit_item_use_tallyst *t : u.item_use_tally) delete t;
    u.item_use_tally.clear();
    gamemode = saved_mode;
}

// No kills are counted for anyone here; the tally holds nothing but the death of one figure. A
// fallen deity must be enough to earn the name and an ordinary figure must not. The namer's kind
// then decides whether the claim is made for the family or for the namer alone.
TEST_F(uniform_fixture, AGreatFigureFelledWithTheWeaponWeighsInAndItsNamerClaimsIt)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    one_caste_creature kind;
    kind.creature().flags.resize(CREATURE_RAW_FLAG_COUNT);
    kind.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    auto *namer = new history_figurest();
    namer->global_id = 90;
    auto *deity = new history_figurest();
    deity->global_id = 91;
    deity->flags.resize(32);
    deity->flags.set_flag(HISTFIG_FLAG_DEITY);
    auto *nobody = new history_figurest();
    nobody->global_id = 92;
    const std::vector<history_figurest *> saved_figures = world.history.figures;
    // The figures are listed in the order of their ids.
    world.history.figures = {namer, deity, nobody};
    u.hist_figure_id = 90;
    struct casest {
        const char *what;
        int32_t fallen;
        bool family_kind;
        bool named;
    } cases[] = {
        {"a deity: named, kept as the family's heirloom", 91, true, true},
        {"a deity: named, kept as a treasure by a kind without families", 91, false, true},
        {"a figure of no weight: never named", 92, true, false},
    };
    int32_t id = 60;
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        namer->race = int16_t(kind.race);
        namer->caste = 0;
        // The creature is shared by all the cases, so the flag is cleared first and set again only
        // for a kind with families.
        kind.creature().flags.clear_flag(CREATURE_RAW_FLAG_MATES_TO_BREED);
        if (c.family_kind) kind.creature().flags.set_flag(CREATURE_RAW_FLAG_MATES_TO_BREED);
        kind.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        auto *death = history_event_hist_figure_diedst::create();
        death->hfid = c.fallen;
        world.history.register_event(death);
        item_weaponst *axe = weapon(id++, axe_def);
        axe->history_record = new item_history_block();
        axe->history_record->kill_tally = new item_kill_tallyst();
        // Refers to the death by its event id; the fallen figure is found through that event.
        axe->history_record->kill_tally->events = {death->id};
        for (int i = 0; i < 1000; ++i) u.count_item_use(axe);
        u.note_carried_item(axe);
        unit_item_use_tallyst *tally = u.item_use_tally.back();
        tally->time_held = 40 * 144000 - 144;
        tally->flags |= 1u;
        // No seed is fixed here, so the result has to hold for any roll: the deity must carry the
        // sum to 100 without luck, and the figure of no weight must fall short even with the best
        // roll.
        u.note_carried_item(axe);

        EXPECT_EQ((axe->flags & ITEM_FLAG_ARTIFACT) != 0, c.named);
        if (c.named) {
            ASSERT_FALSE(world.artifacts.empty());
            artifact_recordst *artifact = world.artifacts.back();
            if (c.family_kind) {
                // For a kind with families the claim is looked up in the family record of figure
                // 90, and the artifact's id is its first value.
                const family_heirloom_recordst *family = find_family_record(90, false);
                ASSERT_NE(family, nullptr);
                ASSERT_EQ(family->claims.size(), 1u);
                EXPECT_EQ(family->claims[0].values[0], artifact->id);
            } else {
                // Without families the claim is found on the namer itself and is marked as a
                // treasure.
                const artifact_claim_entryst *claim = find_personal_claim(*namer, artifact->id);
                ASSERT_NE(claim, nullptr);
                EXPECT_EQ(claim->values[1], ARTIFACT_CLAIM_TREASURE);
            }
            world.artifacts.pop_back();
            delete artifact;
        }
        // Family records outlive a case, so they are cleared and the namer's tie to its family
        // source is cut before the next one.
        clear_family_records();
        namer->family_source_hfid = -1;
        for (history_eventst *e : world.history.events) delete e;
        world.history.events.clear();
        axe->remove_from_world_lists();
        for (general_refst *r : axe->general_refs) delete r;
        axe->general_refs.clear();
    }
    for (unit_item_use_tallyst *t : u.item_use_tally) delete t;
    u.item_use_tally.clear();
    for (history_figurest *f : world.history.figures) delete f;
    world.history.figures = saved_figures;
    gamemode = saved_mode;
}

// Hunting and mining are both enabled, yet the ranged weapon alone stays. The pick leaves the plan
// together with its claim.
TEST_F(uniform_fixture, AHunterKeepsARangedWeaponWhateverItsOtherLabors)
{
    u.squad_id = -1;
    weapon(1, bow_def);
    weapon(2, pick_def);
    u.item_sets[0] = {1, 2};
    plotinfo.equipment_claim_items = {1, 2};
    plotinfo.equipment_claim_units = {50, 50};
    u.labors[0] = 1;   // MINE
    u.labors[44] = 1;  // HUNT
    rebuild(0);
    EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{1});
    EXPECT_EQ(plotinfo.equipment_claim_items, std::vector<int32_t>{1});
}

// With no labors set, the quiver and the round go and the goblet, which is no tool of a labor,
// stays.
TEST_F(uniform_fixture, ANonHunterDropsQuiversAndRoundsButKeepsItsOtherPossessions)
{
    u.squad_id = -1;
    make<item_quiverst>(1);
    make<item_ammost>(2);
    make<item_gobletst>(3);
    u.item_sets[0] = {1, 2, 3};
    plotinfo.equipment_claim_items = {1, 2};
    plotinfo.equipment_claim_units = {50, 50};
    plotinfo.hunting_claim_items = {2};
    plotinfo.hunting_claim_units = {50};
    rebuild(0);
    EXPECT_EQ(u.item_sets[0], std::vector<int32_t>{3});
    EXPECT_TRUE(plotinfo.equipment_claim_items.empty());
    // The two kinds of claim are kept in separate lists, and dropping the round releases the
    // equipment claim alone.
    EXPECT_EQ(plotinfo.hunting_claim_items, std::vector<int32_t>{2}) << "the hunting claim stays";
}
