// The world's record collections of the record directory (squads, armies,
// cultures, agreements, art forms and the rest): each listed and filled back
// byte for byte, a whole world.dat holding them adopted and written again,
// and the damage a reader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/init.h"
#include "core/support/record_bytes.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "history/agreement.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/art_forms.h"
#include "history/crime.h"
#include "history/cultural_identity.h"
#include "history/culture_records.h"
#include "history/identity.h"
#include "history/scale_rhythm.h"
#include "keepstead/game.h"
#include "keepstead/military_records.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "persist/records/raw_characterisation.h"
#include "persist/records/world_collection_records.h"
#include "persist/records/world_collection_sections.h"
#include "persist/records/world_file.h"
#include "persist/save/world_export.h"
#include "persist/save_headers.h"
#include "units/activity.h"
#include "units/interaction_instance.h"
#include "units/vehicle.h"
#include "world/world.h"

namespace {

// Fills the global world with one record of each collection, writes it, empties the world, reads
// it back and compares the bytes of a second writing with the first. filed and the make functions
// build the records; collection_bytes and read_collection keep the file's order, with the
// directory of ids first and the bodies after it. Further tests cut or damage such bytes to check
// what older saves leave at defaults and what the reader refuses, and the last one runs a whole
// world file through the same round. Since the tests share the global world, each starts from a
// reset.
constexpr world_collection EVERY_COLLECTION[] = {
    world_collection::squads,           world_collection::formations,
    world_collection::interaction_instances, world_collection::written_contents,
    world_collection::identities,       world_collection::crimes,
    world_collection::vehicles,         world_collection::armies,
    world_collection::army_controllers, world_collection::army_tracking_info,
    world_collection::cultural_identities, world_collection::agreements,
    world_collection::poetic_forms,     world_collection::musical_forms,
    world_collection::dance_forms,      world_collection::scales,
    world_collection::rhythms,          world_collection::belief_systems,
    world_collection::image_sets,       world_collection::divination_sets,
};

// The list takes the raw pointer and the caller gets the same one for filling in further fields.
// The id is neither checked against the list nor used for the place: the record goes to the end.
template <class T> T *filed(std::vector<T *> &list, int32_t id)
{
    auto *record = new T();
    record->id = id;
    list.push_back(record);
    return record;
}

// Fills a squad so that its nested lists have something to carry: orders of several types, a null
// order, a uniform, a schedule and ammunition. The name, the alias, the occupant and the first
// order are also what DamagedListsAreRefused counts through to find a byte, so a change to them
// has to be made there as well.
squadst *make_squad(int32_t id)
{
    squadst *squad = filed(world.squads, id);
    squad->name.has_name = true;
    squad->name.firstname = "Iron Spades";
    squad->alias = "the spades";
    auto *position = new squad_positionst();
    position->occupant = 40;
    auto *station = new squad_order_movest();
    station->pos = {10, 11, 12};
    station->point_id = 3;
    station->year = 205;
    position->orders.push_back(station);
    // A null entry after a real one makes the writer store an absent order; the round trip expects
    // a null back in the same place.
    position->orders.push_back(nullptr);
    position->uniform[SQUAD_UNIFORM_WEAPON].push_back(new squad_uniform_specst{55, 2, 1, {7, 8}, 5});
    position->assigned_items = {7, 8};
    position->quiver = 9;
    squad->positions.push_back(position);
    auto *raid = new squad_order_raid_sitest();
    raid->site_id = 14;
    raid->exit = {0, 5, 6};
    squad->orders.push_back(raid);
    auto *kill = new squad_order_kill_listst();
    kill->units = {31, 12};
    squad->orders.push_back(kill);
    auto *defend = new squad_order_defend_burrowsst();
    defend->burrows = {2, 5};
    squad->orders.push_back(defend);
    squad->orders.push_back(new squad_order_trainst());
    auto *block = new squad_schedule_blockst();
    (*block)[3].name = "Drill";
    (*block)[3].sleep_mode = 2;
    auto *line = new squad_schedule_orderst();
    line->order = new squad_order_patrol_routest();
    line->min_count = 2;
    line->positions = {true, false, true};
    (*block)[3].orders.push_back(line);
    (*block)[3].assignments = {new int32_t(0), nullptr};
    squad->schedules.push_back(block);
    auto *ammo = new ammunition_specst();
    ammo->amount = 100;
    ammo->assigned_items = {31};
    squad->ammunition.push_back(ammo);
    squad->ammunition_claim_items = {31};
    squad->ammunition_claim_units = {2};
    squad->army_controller_id = 6;
    squad->cur_routine = 0;
    squad->training_weapons_free = {41};
    squad->training_weapons_in_use = {42, 43};
    position->patrol_route_id = 44;
    position->patrol_point_id = 45;
    position->activity_ids[1] = 46;
    position->event_ids[2] = 47;
    station->giver_hfid = 48;
    station->speech_ref_id = 49;
    return squad;
}

// Armies come from a pool, so the record is a slot taken from it and not one made by filed; the id
// and the place in world.armies are therefore set here by hand.
armyst *make_army(int32_t id)
{
    armyst *army = army_pool_take_slot();
    army->id = id;
    world.armies.push_back(army);
    army->pos_x = 120;
    army->last_pos_layer = 2;
    auto *member = new army_memberst();
    member->nemesis_id = 5;
    member->local_z = 3;
    member->member_texts.push_back(new std::string("scout"));
    member->member_squad_index = 1;
    army->members.push_back(member);
    army->population_groups.push_back(new population_groupst{17, 30});
    army->controller_id = 6;
    army->flags.resize(9);
    army->flags.set_flag(7);
    army->route_x = {1, 2};
    army->square_route_y = {4};
    army->creature_classes.push_back(new std::string("MAMMAL"));
    army->camp_mat_index = 12;
    // Neighbouring fields hold values of their own, so that a reader taking
    // them in another order writes other bytes.
    army->link_a = 21;
    army->link_b = 22;
    army->track_record_id = 23;
    army->wander_timer = 24;
    army->watch_timer = 25;
    army->camp_item_type = 26;
    army->camp_item_subtype = 27;
    member->hunger_timer = 31;
    member->thirst_timer = 32;
    member->update_counter = 33;
    member->mount_nemesis_id = 34;
    return army;
}

// One record in every collection, the records of this area's own writers
// with their lists filled.
void fill_every_collection()
{
    make_squad(2);
    filed(world.formations, 1);
    interaction_instancest *instance = filed(world.interaction_instances, 3);
    instance->region_index = {4, 9};
    written_contentst *book = filed(world.written_contents, 5);
    book->title = "On Deep Roots";
    book->type = 3;
    auto *ref = make_general_ref(GENERAL_REF_ARTIFACT);
    ref->set_id(11);
    book->refs.push_back(ref);
    book->ref_styles = {2};
    book->author_hfid = 61;
    book->persuasion = 40;
    identityst *identity = filed(world.identities, 6);
    identity->name.has_name = true;
    identity->name.firstname = "Urist";
    identity->impersonated_hf = 8;
    identity->race = 9;
    identity->caste = 1;
    identity->profession = 2;
    identity->entity_id = 10;
    identity->user_hfid = 11;
    identity->kind = 3;
    identity->birth_year = 250;
    identity->birth_tick = 4000;
    identity->belief_system_id = 12;
    // The list owns its entries through unique_ptr, so the reputation is filled first and then
    // moved in; the local pointer is empty from there on.
    auto reputation = std::make_unique<entity_reputationst>();
    reputation->entity_id = 4;
    reputation->record.kinds = {1};
    reputation->record.amounts = {30};
    identity->entity_reputations.push_back(std::move(reputation));
    crimest *crime = filed(world.crimes, 7);
    crime->kind = 8;
    crime->flags = CRIME_FLAG_REPORTED;
    witness_reportst report;
    report.reporter_unit_id = 12;
    report.has_extra = true;
    report.extra = 3;
    report.reporter_figure_id = 13;
    report.identity_id = 14;
    report.values[1] = 15;
    report.year = 16;
    crime->accused_unit_id = 17;
    crime->report_year = 18;
    crime->reports.push_back(report);
    crime->punishment[1] = 40;
    crime->criminal.true_figure_id = 41;
    crime->criminal.identities = {42, 43};
    crime->item_id = 44;
    crime->agreement_id = 45;
    // The first four values are ids and the inner braces hold the list of identities. 46 stands
    // alone in the third place, so it has to come back as known_figure_id; the entry below repeats
    // 48 in the third and fourth.
    crime->wanted.push_back({-1, -1, 46, -1, {47}});
    crime->questioned.push_back({-1, -1, 48, 48, {}});
    crime->victim_unit_id = 49;
    crime->convicted = {17, 51, 51, -1, {52}};
    vehiclest *cart = filed(world.vehicles, 8);
    cart->item_id = 20;
    make_army(9);
    army_controllerst *controller = pool_new_army_controller();
    controller->id = 10;
    world.army_controllers.push_back(controller);
    army_controller_set_kind(*controller, 7);
    army_tracking_infost *trail = filed(world.army_tracking_info, 11);
    army_tracking_add_step(*trail, 3, 5, 6, 144);
    cultural_identityst *culture = filed(world.cultural_identities, 12);
    culture->site_id = 2;
    culture->civ_id = 3;
    culture->worship_kinds = {0};
    culture->worship_ids = {8};
    // Opinions and weights run in parallel: 2 goes with 4000 and 6 with 1500. The two lists need
    // equal lengths, as the reader refuses a link with an opinion that lacks a weight.
    culture->entity_links.push_back({4, CULTURE_ENTITY_FLAG_OWN_PEOPLE, {2, 6}, {4000, 1500}, 35});
    culture->ethics[0] = 14, culture->ethics[21] = 9;
    culture->values[0] = -40, culture->values[63] = 12;
    auto *known = new dated_referencest();
    dated_ref_init(*known, 1);
    known->id[0] = 8;
    known->year = 150;
    culture->knowledge.push_back(known);
    agreementst *agreement = filed(world.agreements, 13);
    agreement->start_x = 30;
    filed(world.poetic_forms, 14);
    filed(world.musical_forms, 15);
    filed(world.dance_forms, 16);
    filed(world.scales, 17)->note_count = 7;
    filed(world.rhythms, 18);
    filed(world.belief_systems, 19);
    filed(world.image_sets, 20)->state = 2;
    filed(world.divination_sets, 21)->image_set_ids = {1, 2};
}

// Gives the bytes one collection takes up in a file. The ids go first because the reader lists its
// records from them and then expects the bodies that fill those records.
std::vector<uint8_t> collection_bytes(world_collection c)
{
    return record_bytes([c](compressed_filest &f) {
        write_collection_ids(f, c);
        write_collection_bodies(f, c);
    });
}

// Reads into the world as it stands, so callers reset it first. The bodies are tried only if the
// directory was accepted. all, when given, tells whether the reader used up the bytes exactly; a
// test that expects a refusal leaves it out.
bool read_collection(const std::vector<uint8_t> &bytes, world_collection c, bool *all = nullptr)
{
    return read_record_bytes(
        bytes,
        [c](compressed_filest &f) {
            return read_collection_ids(f, c) && read_collection_bodies(f, c, CURRENT_SAVE_VERSION);
        },
        all);
}

struct world_collections : testing::Test {
    scratch_roots roots;

    world_collections() { game.reset_game_state(0); }
    // The reset runs before and after each test because the collections are global. The load
    // orders are cleared by a call of their own, which keeps a read that stopped halfway from
    // reaching into the next test.
    ~world_collections() override
    {
        game.reset_game_state(0);
        clear_collection_load_orders();
    }
};

TEST_F(world_collections, EveryCollectionIsListedAndFilledBackByteForByte)
{
    fill_every_collection();
    std::vector<std::vector<uint8_t>> written;
    // All collections are written before the reset, since it empties the lists they are written
    // from.
    for (world_collection c : EVERY_COLLECTION) written.push_back(collection_bytes(c));
    game.reset_game_state(0);

    for (size_t i = 0; i < std::size(EVERY_COLLECTION); ++i) {
        SCOPED_TRACE(int32_t(EVERY_COLLECTION[i]));
        bool all = false;
        ASSERT_TRUE(read_collection(written[i], EVERY_COLLECTION[i], &all));
        EXPECT_TRUE(all) << "the reader takes exactly what the writer wrote";
        // Equal bytes prove that the reader and the writer agree, but a field that both leave out
        // would go unseen; the checks on single values below cover that for the fields they name.
        EXPECT_EQ(collection_bytes(EVERY_COLLECTION[i]), written[i]);
    }

    // What came back, beyond the bytes: the records are in their lists by id
    // and an army's items are found again only when they exist.
    ASSERT_EQ(world.squads.size(), 1u);
    const squadst &squad = *world.squads[0];
    ASSERT_EQ(squad.positions.size(), 1u);
    ASSERT_EQ(squad.positions[0]->orders.size(), 2u);
    EXPECT_EQ(squad.positions[0]->orders[0]->get_type(), SQUAD_ORDER_MOVE);
    EXPECT_EQ(squad.positions[0]->orders[1], nullptr);
    EXPECT_EQ(static_cast<const squad_order_movest *>(squad.positions[0]->orders[0])->pos.z, 12);
    EXPECT_EQ(squad.orders[0]->get_type(), SQUAD_ORDER_RAID_SITE);
    ASSERT_EQ(squad.orders.size(), 4u);
    ASSERT_EQ(squad.orders[1]->get_type(), SQUAD_ORDER_KILL_LIST);
    // The ASSERT on the type above has to pass first: static_cast checks nothing, and on another
    // order type this read would be undefined.
    EXPECT_EQ(static_cast<const squad_order_kill_listst *>(squad.orders[1])->units, (std::vector<int32_t>{31, 12}));
    ASSERT_EQ(squad.orders[2]->get_type(), SQUAD_ORDER_DEFEND_BURROWS);
    EXPECT_EQ(static_cast<const squad_order_defend_burrowsst *>(squad.orders[2])->burrows, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(squad.orders[3]->get_type(), SQUAD_ORDER_TRAIN) << "training orders load back";
    EXPECT_EQ((*squad.schedules[0])[3].orders[0]->positions, (std::vector<bool>{true, false, true}));
    EXPECT_EQ((*squad.schedules[0])[3].assignments[1], nullptr);
    ASSERT_EQ(world.armies.size(), 1u);
    EXPECT_TRUE(world.armies[0]->flags.is_set(7));
    EXPECT_EQ(*world.armies[0]->members[0]->member_texts[0], "scout");
    ASSERT_EQ(world.written_contents.size(), 1u);
    ASSERT_EQ(world.written_contents[0]->refs.size(), 1u);
    EXPECT_EQ(world.written_contents[0]->refs[0]->get_id(), 11);
    EXPECT_EQ(world.written_contents[0]->author_hfid, 61);
    const cultural_identityst &culture = *world.cultural_identities[0];
    EXPECT_EQ(culture.knowledge[0]->year, 150);
    ASSERT_EQ(culture.entity_links.size(), 1u);
    EXPECT_EQ(culture.entity_links[0].opinions, (std::vector<int32_t>{2, 6}));
    EXPECT_EQ(culture.entity_links[0].opinion_weights, (std::vector<int32_t>{4000, 1500}));
    EXPECT_EQ(culture.entity_links[0].standing, 35);
    EXPECT_EQ(culture.ethics[0], 14);
    EXPECT_EQ(culture.ethics[21], 9);
    EXPECT_EQ(culture.values[0], -40);
    EXPECT_EQ(culture.values[63], 12);
    EXPECT_EQ(world.identities[0]->entity_reputations[0]->record.amounts, std::vector<int32_t>{30});
    EXPECT_EQ(world.identities[0]->user_hfid, 11);
    EXPECT_EQ(world.identities[0]->kind, 3);
    EXPECT_EQ(world.identities[0]->birth_year, 250);
    EXPECT_EQ(world.identities[0]->birth_tick, 4000);
    EXPECT_EQ(world.identities[0]->belief_system_id, 12);
    EXPECT_EQ(world.crimes[0]->reports[0].extra, 3);
    EXPECT_EQ(world.crimes[0]->punishment[1], 40);
    EXPECT_EQ(world.crimes[0]->criminal.true_figure_id, 41);
    EXPECT_EQ(world.crimes[0]->criminal.identities, (std::vector<int32_t>{42, 43}));
    EXPECT_EQ(world.crimes[0]->item_id, 44);
    EXPECT_EQ(world.crimes[0]->agreement_id, 45);
    ASSERT_EQ(world.crimes[0]->wanted.size(), 1u);
    EXPECT_EQ(world.crimes[0]->wanted[0].known_figure_id, 46);
    EXPECT_EQ(world.crimes[0]->wanted[0].identities, std::vector<int32_t>{47});
    ASSERT_EQ(world.crimes[0]->questioned.size(), 1u);
    EXPECT_EQ(world.crimes[0]->questioned[0].true_figure_id, 48);
    EXPECT_EQ(world.crimes[0]->victim_unit_id, 49);
    EXPECT_EQ(world.crimes[0]->convicted.figure_id, 51);
    EXPECT_EQ(world.crimes[0]->convicted.identities, std::vector<int32_t>{52});
    EXPECT_EQ(world.army_controllers[0]->kind, 7);
}

TEST_F(world_collections, ACrimeOfAnOlderSaveReadsWithoutItsInterviewLists)
{
    crimest crime;
    crime.id = 3;
    crime.agreement_id = 9;
    crime.wanted.push_back({-1, -1, 46, -1, {}});
    const std::vector<uint8_t> current = record_bytes([&](compressed_filest &f) { write_crime(f, crime); });
    // The newest fields (victim, the convict's four ids and empty identity
    // list) are the last 24 bytes; before them the two interview lists, one
    // entry of 20 bytes and two counts.
    constexpr size_t VICTIM_BYTES = 24, INTERVIEW_BYTES = 28;
    struct older_layout {
        int32_t version;
        size_t cut;
        size_t wanted;
    };
    // Version 3561 lacks the last 24 bytes: 4 for the victim, 16 for four ids and 4 for an empty
    // list's count. Version 3560 also lacks the interview lists: a count of 4, one entry of 16 + 4
    // and the second count of 4 make 28, so 52 bytes go and no wanted entry is left.
    for (const older_layout &layout : {older_layout{3561, VICTIM_BYTES, 1}, older_layout{3560, VICTIM_BYTES + INTERVIEW_BYTES, 0}}) {
        const std::vector<uint8_t> older(current.begin(), current.end() - ptrdiff_t(layout.cut));
        crimest back;
        bool all = false;
        ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return read_crime(f, back, layout.version); },
                                      &all))
            << layout.version;
        EXPECT_TRUE(all) << layout.version;
        EXPECT_EQ(back.agreement_id, 9);
        EXPECT_EQ(back.wanted.size(), layout.wanted) << layout.version;
        EXPECT_TRUE(back.questioned.empty());
        EXPECT_EQ(back.victim_unit_id, -1) << layout.version;
        EXPECT_EQ(back.convicted.figure_id, -1) << layout.version;
    }

    // A count that cannot be is a damaged file, not a guess.
    std::vector<uint8_t> damaged = current;
    // The questioned list is empty, so its count is the last four bytes before the 24 of the
    // newest fields.
    const size_t questioned_count = damaged.size() - VICTIM_BYTES - 4;
    // Setting the first and last byte turns the stored 0 into 0xFF0000FF, which as a signed 32-bit
    // number is -16776961.
    damaged[questioned_count] = 0xFF, damaged[questioned_count + 3] = 0xFF;
    crimest refused;
    EXPECT_FALSE(read_record_bytes(
        damaged, [&](compressed_filest &f) { return read_crime(f, refused, CURRENT_SAVE_VERSION); }));
}

TEST_F(world_collections, AnIdentityOfAnOlderSaveProfessesNoBelief)
{
    identityst identity;
    identity.id = 5;
    identity.birth_tick = 77;
    identity.belief_system_id = 3;
    const std::vector<uint8_t> current = record_bytes([&](compressed_filest &f) { write_identity(f, identity); });
    // The belief system is the last four bytes; a 3561 identity ends before it.
    const std::vector<uint8_t> older(current.begin(), current.end() - 4);
    identityst back;
    // Starts at 9 so that the -1 expected below has to come from the reader and cannot be a value
    // left untouched.
    back.belief_system_id = 9;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(older, [&](compressed_filest &f) { return read_identity(f, back, 3561); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back.birth_tick, 77);
    EXPECT_EQ(back.belief_system_id, -1);
}

TEST_F(world_collections, AnArmyKeepsOnlyTheItemsThatStillExist)
{
    itemst *kept = new_item_of_type(ITEM_TYPE_ROCK, false);
    itemst *gone = new_item_of_type(ITEM_TYPE_BAR, false);
    armyst *army = make_army(3);
    army->items = {kept, gone};
    // The id is copied before the reset, after which the old item pointer is not to be relied on.
    const int32_t kept_id = kept->id;
    const std::vector<uint8_t> bytes = collection_bytes(world_collection::armies);
    game.reset_game_state(0);
    itemst *again = new_item_of_type(ITEM_TYPE_ROCK, true);
    again->id = kept_id;
    // The army's items are stored as ids and looked up in the world's item list, so the new item
    // has to be in it under the old id before the read. The other id finds nothing and is dropped
    // without failing the read.
    world.items.all_items.push_back(again);
    ASSERT_TRUE(read_collection(bytes, world_collection::armies));
    ASSERT_EQ(world.armies.size(), 1u);
    EXPECT_EQ(world.armies[0]->items, std::vector<itemst *>{again});
}

TEST_F(world_collections, DamagedListsAreRefused)
{
    // A squad order of a kind this program does not know.
    make_squad(2);
    std::vector<uint8_t> bytes = collection_bytes(world_collection::squads);
    game.reset_game_state(0);
    // Directory (count, id), then the body: id, the name, the alias, the
    // position count, the occupant, the order count, a presence byte and the
    // kind of the first order.
    const std::vector<uint8_t> name = record_bytes([](compressed_filest &f) {
        namest n;
        n.has_name = true;
        n.firstname = "Iron Spades";
        n.write_file(f);
    });
    // The fixed parts are 8 for the directory, 4 for the id, 2 for the length of the alias, 10 for
    // its text, three numbers of 4 and a presence byte: 37 in total, plus the length of the name.
    const size_t kind_at = 8 + 4 + name.size() + 2 + std::string("the spades").size() + 4 + 4 + 4 + 1;
    ASSERT_LT(kind_at + 3, bytes.size());
    // Guards the offset: if the layout of a squad changes, the test stops here and does not go on
    // to damage some other byte.
    ASSERT_EQ(bytes[kind_at], SQUAD_ORDER_MOVE);
    bytes[kind_at] = 77;
    EXPECT_FALSE(read_collection(bytes, world_collection::squads));

    // A culture link with an opinion but no weight for it.
    game.reset_game_state(0);
    // One opinion and an empty weight list. The writer stores the mismatch as it is, which leaves
    // it to the reader to refuse it.
    filed(world.cultural_identities, 3)->entity_links.push_back({4, 0, {2}, {}, 100});
    bytes = collection_bytes(world_collection::cultural_identities);
    game.reset_game_state(0);
    EXPECT_FALSE(read_collection(bytes, world_collection::cultural_identities));

    struct case_t {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    // The bytes are little-endian 32-bit numbers, a count followed by ids. 2, 5, 5 lists id 5
    // twice; 1, 4, 6 lists id 4 and then starts a body with id 6; four bytes of 0xff make a count
    // of -1.
    const case_t cases[] = {
        // Two identity records both listed with id 5.
        {"repeated id", {2, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0}},
        // A belief system listed as 4 whose body names 6.
        {"body of another record", {1, 0, 0, 0, 4, 0, 0, 0, 6, 0, 0, 0}},
        // A negative count.
        {"negative count", {0xff, 0xff, 0xff, 0xff}},
        // The directory lists a record the file then lacks.
        {"body missing", {1, 0, 0, 0, 4, 0, 0, 0}},
    };
    for (const case_t &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty world, so that records listed by the case before cannot
        // cause the refusal.
        game.reset_game_state(0);
        EXPECT_FALSE(read_collection(c.bytes, std::string(c.what) == "repeated id" ? world_collection::identities
                                                                                     : world_collection::belief_systems));
    }
}

TEST_F(world_collections, AWorldFileHoldingEveryCollectionIsAdoptedAndWrittenAgain)
{
    init.media_flags.set_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    fill_every_collection();
    // Activities are dissolved by the export, not stored.
    auto *activity = new activity_entryst();
    activity->id = 1;
    world.activities.push_back(activity);
    region_headerst header;
    fill_world_file_header(header, "region1", "");
    const std::string first_path = (roots.pref() / "first.dat").string();
    std::string error;
    // The direct write comes first, while the activity is still in the world, to show that it
    // fails with a message naming the kind of record. After the export has emptied the activities
    // the same path is written with success.
    EXPECT_FALSE(write_world_file(first_path, header, error)) << "an activity has no stored form";
    EXPECT_NE(error.find("activity"), std::string::npos) << error;
    // The export plays them out and writes the file.
    ASSERT_TRUE(export_world("region1", "", error)) << error;
    EXPECT_TRUE(world.activities.empty());
    const std::vector<uint8_t> exported = read_whole_file((roots.pref() / "save/region1/world.dat").string());
    ASSERT_TRUE(write_world_file(first_path, header, error)) << error;
    // The same world and a header filled from the same name give the same bytes, so the export
    // adds nothing of its own to the file.
    EXPECT_EQ(read_whole_file(first_path), exported);

    game.reset_game_state(0);
    compressed_filest file;
    int32_t file_version = 0;
    region_headerst read_header;
    raw_characterisationst raw;
    // The head opens the file and leaves it at the start of the body, so both calls need the same
    // file object, and the version found by the first goes into the second.
    ASSERT_TRUE(read_world_file_head(file, first_path, file_version, read_header, raw, error)) << error;
    ASSERT_TRUE(read_world_file_body(file, file_version, error)) << error;
    EXPECT_EQ(world.squads.size(), 1u);
    EXPECT_EQ(world.armies.size(), 1u);
    EXPECT_EQ(world.divination_sets.size(), 1u);
    EXPECT_EQ(world.scales[0]->note_count, 7);

    const std::string second_path = (roots.pref() / "second.dat").string();
    // Written with the header that was read, not the one filled above, so the comparison covers
    // the header's round trip too.
    ASSERT_TRUE(write_world_file(second_path, read_header, error)) << error;
    EXPECT_EQ(read_whole_file(second_path), read_whole_file(first_path));
}

} // namespace
