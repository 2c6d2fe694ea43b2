// The historical entity's save record: both modes, the version gates, the
// links it makes while reading and the on-disk order of its lists.
#include <gtest/gtest.h>

#include <memory>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "core/dated_reference.h"
#include "defs/entity_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_intelligence.h"
#include "history/known_figure.h"
#include "history/entity_site_memory.h"
#include "keepstead/activity_statistics.h"
#include "world/world.h"

namespace {

// The flag chooses between the exported world's record and the saved game's, which also carries
// play state. Tests compare these bytes, so one comparison covers whatever the writer puts out.
std::vector<uint8_t> entity_bytes(const historical_entityst &entity, bool world_export)
{
    return record_bytes([&](compressed_filest &f) { entity.write_file(f, world_export); });
}

// Reads the bytes into a fresh entity; `all` tells whether every byte was taken.
bool read_entity(const std::vector<uint8_t> &bytes, historical_entityst &entity, bool world_export, int32_t version,
                 bool *all = nullptr)
{
    return read_record_bytes(bytes, [&](compressed_filest &f) { return entity.read_file(f, world_export, version); },
                             all);
}

// The first byte at which the two records differ.
size_t first_difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    // Where one record is the beginning of the other this gives the shorter length, and for equal
    // records their size, so the result is a position in the record only if it is below that size.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// An entity with something in most of its lists and records.
void fill(historical_entityst &e)
{
    // Later tests cut the finished record at places worked out from these values: the two group
    // records, the one pending burial, the theft count, the single site memory and the symbol 'Z'.
    // A value changed here needs the matching bytes changed there.
    e.type = 1;
    e.id = 12;
    e.extra_id = 40;
    e.home_temperature_min = 10;
    e.unit_chunk_id = 3;
    e.unit_chunk_counter = 7;
    e.name.has_name = true;
    e.name.firstname = "Urist";
    e.race = 5;
    e.flags = 0x11;
    e.resources.equipment_materials[9].mat_type = {0, 1};
    e.resources.equipment_materials[9].mat_index = {2, 3};
    e.resources.organic_materials[20].mat_type = {4};
    e.resources.organic_materials[20].mat_index = {5};
    e.drink_mat_types = {6};
    e.drink_mat_indices = {7};
    e.resources.tree_fruits.race = {8};
    e.resources.tree_fruits.caste = {1};
    e.resources.animals[3].race = {9};
    e.resources.animals[3].caste = {0};
    e.tool_types = {2, 3};
    e.resources.metals = {11};
    e.resources.material_refs[1] = {0, 14};
    e.weapon_types = {4};
    e.siege_ammo_types = {1};
    e.resources.food_recipes[1].push_back(std::make_unique<entity_food_recipest>());
    e.statistics = new entity_activity_statisticsst();
    e.statistics->created_wealth = 500;
    e.statistics_season = 2;
    e.trade_credit_by_year[9] = 77;
    e.avoided_square_x = {1};
    e.avoided_square_y = {2};
    e.avoided_square_countdown = {12};
    // An entry of this list may be null, and the record has to keep its place instead of dropping
    // it.
    e.held_items.push_back(nullptr);
    e.agreement_requests.push_back(std::make_unique<entity_agreement_requestst>());
    e.agreement_requests[0]->list2 = {5};
    e.guild_professions = {{0, 33}};
    e.add_entity_link(0, 4);
    e.histfig_ids = {1, 2};
    e.art_image_types = {0};
    e.art_image_ids = {30};
    e.art_image_subids = {1};
    e.symbol_chars = {'Z'};
    e.reaction_indices = {4, 9};
    e.activity_counts[ENTITY_ACTIVITY_YEARLY] = 11;
    e.notable_appointments = std::make_unique<entity_notable_appointmentsst>();
    e.notable_appointments->add(31);
    e.notable_appointments->add(44);
    e.map_symbol_glyphs = {'A'};
    e.map_symbol_colours[2] = {1};
    e.uniforms.push_back(std::make_unique<uniform_templatest>());
    e.next_uniform_id = 1;
    e.deity_strengths = {50};
    e.site_routes.push_back(std::make_unique<entity_short_lists_recordst>());
    e.diplomacy_states.push_back(new entity_diplomacy_statest{4, 1, 9, {3}, {}, 0, 2});
    e.ethics[21] = 3;
    e.values[63] = -9;
    e.scholar_flags = 0x100;
    e.skill_permitted[148] = true;
    auto *position = new entity_positionst();
    position->id = 0;
    position->code = "LAW_MAKER";
    position->allowed_class = {"DWARF"};
    position->name[0] = "law-giver";
    position->responsibilities[42] = 1;
    e.positions.own.push_back(position);
    e.positions.site.push_back(new entity_positionst());
    e.positions.next_position_id = 1;
    for (int32_t id : {7, 12}) {
        auto *seat = new entity_position_assignmentst();
        seat->id = id;
        seat->flags.resize(32);
        e.positions.assignments.push_back(seat);
    }
    // The link list points at a seat that the assignments list holds as well. The record stores
    // the seat's id, and the reader turns it back into a pointer to one of its own seats.
    e.positions.assignment_links[0] = {e.positions.assignments[1]};
    e.tissue_styles.push_back(std::make_unique<entity_named_recordst>());
    e.squads = {6};
    e.counters[14] = 8;
    e.animal_training = std::make_unique<entity_animal_trainingst>();
    e.animal_training->levels = {5};
    e.knowledge.push_back(new dated_referencest());
    e.knowledge[0]->kind = 2;
    e.countdowns[3] = 4;
    e.scale_ids = {2};
    e.occasion_info = std::make_unique<entity_named_block_setst>();
    e.artifact_claims.push_back(new entity_artifact_claimst{3, 1, -1, 200, 5000, -1});
    e.honors.push_back(std::make_unique<entity_honorst>());
    e.military_level = 2;
    e.id_table_set = std::make_unique<entity_id_table_setst>();
    e.founding_entity_id = 2;
    auto *memory = new entity_site_memoryst();
    memory->site_id = 8;
    memory->danger.allocate(1, 1, 1);
    e.site_memories.push_back(memory);
    e.group_records = {{5, 1, 2}, {7, 1, -1}};
    // Seat 2 is noted after seat 7 but filed in front of it, so the record holds {2, 7}, the order
    // that the reading tests expect.
    e.add_pending_burial(9, 7);
    e.add_pending_burial(9, 2);
    e.pending_burials[0]->status = 1;
    e.theft_count = 13;
}

// The reader finds an entity's definition by its token in the world's list, so each test runs with
// one known definition there. The list then points at a member of this fixture, which is why the
// former list must come back before the fixture goes away.
struct entity_record : ::testing::Test {
    std::vector<entity_rawst *> saved_definitions = world.raws.entity_definitions;
    entity_rawst definition;
    entity_record()
    {
        definition.token = "MOUNTAIN";
        world.raws.entity_definitions = {&definition};
    }
    ~entity_record() override { world.raws.entity_definitions = saved_definitions; }
};

} // namespace

// Writing the read-back entity again and comparing the bytes covers members without a check of
// their own below. A new member needs a value in fill, or the comparison sees just its default.
TEST_F(entity_record, AFilledEntityReadsBackAndWritesTheSameBytesInBothModes)
{
    historical_entityst entity;
    fill(entity);
    // With a definition set, its token goes into the record. The offsets in later tests count on
    // the empty token of an entity without one.
    entity.entity_raw = &definition;
    for (bool world_export : {false, true}) {
        SCOPED_TRACE(world_export ? "exported world" : "saved game");
        const std::vector<uint8_t> bytes = entity_bytes(entity, world_export);
        historical_entityst back;
        bool all = false;
        ASSERT_TRUE(read_entity(bytes, back, world_export, CURRENT_SAVE_VERSION, &all));
        // A read that succeeds but leaves bytes over means that reader and writer disagree on the
        // layout, so success alone is not enough.
        EXPECT_TRUE(all);
        EXPECT_EQ(entity_bytes(back, world_export), bytes);
        EXPECT_EQ(back.entity_raw, &definition);
        EXPECT_EQ(back.drink_mat_indices, std::vector<int32_t>{7});
        EXPECT_TRUE(back.skill_permitted[148]);
        ASSERT_EQ(back.group_records.size(), 2u);
        EXPECT_EQ(back.find_group_record(7)->government_id, -1);
        EXPECT_EQ(back.find_group_record(5)->government_id, 2);
        EXPECT_EQ(back.find_group_record(6), nullptr);
        ASSERT_EQ(back.positions.assignment_links[0].size(), 1u);
        // Compared as pointers: the link must lead to the seat that the new entity holds, not to a
        // second object with the same id.
        EXPECT_EQ(back.positions.assignment_links[0][0], back.positions.assignments[1]);
        EXPECT_EQ(back.positions.own[0]->allowed_class, std::vector<std::string>{"DWARF"});
        ASSERT_EQ(back.held_items.size(), 1u);
        EXPECT_EQ(back.held_items[0], nullptr);
        // Statistics and agreement requests are play state, which an exported record leaves out,
        // so its reader ends up with none.
        EXPECT_EQ(back.statistics != nullptr, !world_export);
        EXPECT_EQ(back.agreement_requests.size(), world_export ? 0u : 1u);
        ASSERT_EQ(back.pending_burials.size(), 1u);
        EXPECT_EQ(back.pending_burials[0]->assignment_ids, (std::vector<int32_t>{2, 7}));
        EXPECT_EQ(back.pending_burials[0]->status, 1);
        EXPECT_EQ(back.theft_count, 13);
    }
}

TEST_F(entity_record, TheIntelligenceRecordEndsTheRecordFrom3564)
{
    historical_entityst entity;
    fill(entity);
    entity.intelligence = new entity_intelligencest();
    entity.intelligence->get_or_add_figure(12).identity_ids = {4};
    entity.intelligence->known_agreement_ids = {3};
    const std::vector<uint8_t> bytes = entity_bytes(entity, false);
    historical_entityst back;
    bool all = false;
    ASSERT_TRUE(read_entity(bytes, back, false, CURRENT_SAVE_VERSION, &all));
    EXPECT_TRUE(all);
    ASSERT_NE(back.intelligence, nullptr);
    ASSERT_NE(back.intelligence->find_figure(12), nullptr);
    EXPECT_EQ(back.intelligence->find_figure(12)->identity_ids, std::vector<int32_t>{4});
    EXPECT_EQ(back.intelligence->known_agreement_ids, std::vector<int32_t>{3});

    // A 3563 record ends before it and the theft count before it: it loads
    // with no record.
    delete entity.intelligence;
    entity.intelligence = nullptr;
    std::vector<uint8_t> old = entity_bytes(entity, false);
    // The last five bytes are the one-byte presence mark of the absent intelligence record and the
    // four-byte theft count in front of it.
    old.resize(old.size() - 1 - 4);
    historical_entityst before;
    // Given one beforehand, so the null below shows that reading an older record also removes what
    // the entity had.
    before.intelligence = new entity_intelligencest();
    ASSERT_TRUE(read_entity(old, before, false, 3563, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(before.intelligence, nullptr);
}

TEST_F(entity_record, TheSavedGameAloneCarriesThePlayState)
{
    historical_entityst entity;
    const std::vector<uint8_t> saved = entity_bytes(entity, false);
    const std::vector<uint8_t> exported = entity_bytes(entity, true);
    // One absent-statistics byte, the fifteen tallies and an empty list of
    // requests.
    EXPECT_EQ(saved.size(), exported.size() + 1 + 15 * 4 + 4);

    // An exported record reads back only as one.
    fill(entity);
    const std::vector<uint8_t> bytes = entity_bytes(entity, true);
    historical_entityst as_export, as_save;
    bool all = false;
    EXPECT_TRUE(read_entity(bytes, as_export, true, CURRENT_SAVE_VERSION, &all));
    EXPECT_TRUE(all);
    // Read as a saved game, the exported bytes are taken for play state that is not there, and
    // what follows shifts. The read may fail or may end with bytes over; success with every byte
    // used is the one outcome ruled out.
    const bool read_as_save = read_entity(bytes, as_save, false, CURRENT_SAVE_VERSION, &all);
    EXPECT_FALSE(read_as_save && all);
}

// One current record is cut back from its end, newest section first, and the remainders are read
// under the versions that ended there. The order of the cuts matters, because a section can be cut
// this way just while it stands last. Several of the entities read into hold old values first,
// since a section the file lacks must be reset and not kept.
TEST_F(entity_record, OlderFilesLackTheExtraIdAndTheSiteMemories)
{
    historical_entityst entity;
    fill(entity);
    std::vector<uint8_t> bytes = entity_bytes(entity, false);
    // The absent intelligence record's byte ends the record from 3564.
    ASSERT_EQ(bytes.back(), 0);
    bytes.pop_back();
    // The theft count ends the record from 3564: cut off, the rest is a 3563
    // record, read with no thefts counted.
    const std::vector<uint8_t> thefts = record_bytes([](compressed_filest &f) { f.write_int32(13); });
    // The tail is compared with freshly written bytes before it is cut, so a new section at the
    // end stops the test here and not in some later misread.
    ASSERT_TRUE(std::equal(thefts.begin(), thefts.end(), bytes.end() - std::ptrdiff_t(thefts.size())));
    bytes.resize(bytes.size() - thefts.size());
    historical_entityst before_3564;
    before_3564.theft_count = 4;
    bool read_3563 = false;
    ASSERT_TRUE(read_entity(bytes, before_3564, false, 3563, &read_3563));
    EXPECT_TRUE(read_3563);
    EXPECT_EQ(before_3564.theft_count, 0);
    EXPECT_EQ(before_3564.pending_burials.size(), 1u);
    // The group records and then the burials awaited end the record from
    // 3561: cut off, the rest is a 3560 record.
    const std::vector<uint8_t> burials = record_bytes([](compressed_filest &f) {
        // In order: one record, its figure 9, the figure's two seats and the status 1.
        f.write_int32(1);
        f.write_int32(9);
        f.write_int_vector({2, 7});
        f.write_int32(1);
    });
    ASSERT_TRUE(std::equal(burials.begin(), burials.end(), bytes.end() - std::ptrdiff_t(burials.size())));
    bytes.resize(bytes.size() - burials.size());
    const std::vector<uint8_t> groups = record_bytes([](compressed_filest &f) {
        // The leading 2 is the count; then come the triples 5, 1, 2 and 7, 1, -1.
        for (int32_t v : {2, 5, 1, 2, 7, 1, -1}) f.write_int32(v);
    });
    ASSERT_TRUE(std::equal(groups.begin(), groups.end(), bytes.end() - std::ptrdiff_t(groups.size())));
    bytes.resize(bytes.size() - groups.size());
    historical_entityst before_3561;
    before_3561.group_records = {{1, 1, 1}};
    before_3561.add_pending_burial(3, 1);
    bool read_all = false;
    ASSERT_TRUE(read_entity(bytes, before_3561, false, 3560, &read_all));
    EXPECT_TRUE(read_all);
    EXPECT_TRUE(before_3561.group_records.empty());
    EXPECT_TRUE(before_3561.pending_burials.empty());
    // Kept for the end of the test, where the same bytes are read as 3560 and as 3559: they hold
    // the activity counts and the appointments, but no group records or burials.
    const std::vector<uint8_t> current = bytes;
    // The activity counts and the notable appointments end the record from
    // 3559: cut off, the rest is a 3558 record.
    const std::vector<uint8_t> appointments = record_bytes([](compressed_filest &f) {
        // The activity counts end with the yearly one, 11. After them come the presence mark, the
        // number of appointments and the two event ids.
        for (int32_t v : {0, 0, 11}) f.write_int32(v);
        int32_t present = 1;
        f.write_presence(&present);
        for (int32_t v : {2, 31, 44}) f.write_int32(v);
    });
    ASSERT_TRUE(std::equal(appointments.begin(), appointments.end(), bytes.end() - std::ptrdiff_t(appointments.size())));
    bytes.resize(bytes.size() - appointments.size());
    // The entity's own reactions end the record from 3558: cut off, the rest
    // is a 3557 record.
    const std::vector<uint8_t> full = bytes;
    // A four-byte count and two four-byte indices, 12 bytes in all.
    bytes.resize(bytes.size() - (4 + 4 * entity.reaction_indices.size()));
    // A 2062 file: no extra id after the type, the id and the token (empty:
    // the entity has no definition).
    const size_t extra_at = 2 + 4 + 2;
    // Offset 8 lies behind two bytes of type, four of id and two for the empty token; the four
    // bytes removed there are the extra id. The cut at the front leaves the end as it was, so the
    // tail can still be measured from the back.
    std::vector<uint8_t> old(bytes);
    old.erase(old.begin() + std::ptrdiff_t(extra_at), old.begin() + std::ptrdiff_t(extra_at + 4));
    // The site memories stay: a 3527 file has none, so cut them off too.
    // The symbol characters of 3556 go with them.
    const std::vector<uint8_t> memories = record_bytes([&](compressed_filest &f) {
        // One memory, for site 8, with its danger data, then the symbols as a count and one
        // character. Just the combined length of these bytes is used.
        f.write_int32(1);
        f.write_int32(8);
        entity.site_memories[0]->danger.write_file(f);
        const uint8_t glyph = 'Z';
        f.write_byte_array(&glyph, 1);
    });
    old.resize(old.size() - memories.size());
    historical_entityst back;
    bool all = false;
    ASSERT_TRUE(read_entity(old, back, false, 2062, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back.extra_id, -1);
    // The temperature comes after the extra id in the record, so the value 10 shows that the
    // reader did not take four bytes for an id that is not there.
    EXPECT_EQ(back.home_temperature_min, 10);
    EXPECT_TRUE(back.site_memories.empty());
    EXPECT_EQ(back.founding_entity_id, 2);

    // 3527 keeps the extra id and still ends after value 5.
    std::vector<uint8_t> v3527(bytes.begin(), bytes.end() - std::ptrdiff_t(memories.size()));
    historical_entityst back2;
    ASSERT_TRUE(read_entity(v3527, back2, false, 3527, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back2.extra_id, 40);
    EXPECT_TRUE(back2.site_memories.empty());

    // 3555 keeps the site memories but no symbol characters.
    std::vector<uint8_t> v3555(bytes.begin(), bytes.end() - 5);
    historical_entityst back3;
    back3.symbol_chars = {'Q'};
    ASSERT_TRUE(read_entity(v3555, back3, false, 3555, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back3.site_memories.size(), 1u);
    EXPECT_TRUE(back3.symbol_chars.empty());
    historical_entityst back4;
    ASSERT_TRUE(read_entity(bytes, back4, false, 3556, &all));
    EXPECT_EQ(back4.symbol_chars, std::vector<uint8_t>{'Z'});
    EXPECT_TRUE(back4.reaction_indices.empty());
    historical_entityst back5;
    back5.activity_counts[ENTITY_ACTIVITY_BATTLES] = 7;
    back5.notable_appointments = std::make_unique<entity_notable_appointmentsst>();
    // These bytes still have the reactions but not the activity counts, so 3558 must bring back
    // {4, 9} while the old count 7 and the old appointments are reset.
    ASSERT_TRUE(read_entity(full, back5, false, 3558, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back5.reaction_indices, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(back5.activity_counts[ENTITY_ACTIVITY_BATTLES], 0);
    EXPECT_EQ(back5.notable_appointments, nullptr);
    historical_entityst back6;
    back6.add_pending_burial(3, 1);
    ASSERT_TRUE(read_entity(current, back6, false, 3560, &all));
    EXPECT_TRUE(all);
    EXPECT_TRUE(back6.pending_burials.empty());
    // A second read into the same entity takes the place of the first. The activity section is
    // there from 3559 on, so both versions use these bytes to the end.
    ASSERT_TRUE(read_entity(current, back6, false, 3559, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(back6.activity_counts[ENTITY_ACTIVITY_YEARLY], 11);
    ASSERT_NE(back6.notable_appointments, nullptr);
    EXPECT_EQ(back6.notable_appointments->count, 2);
    EXPECT_EQ(back6.notable_appointments->event_ids[1], 44);
}

TEST_F(entity_record, TheReaderMakesLinksAndRepairsWhatItMust)
{
    historical_entityst entity;
    fill(entity);
    // Set in memory but gone after reading, where the flags come back as the plain 0x11 from fill.
    entity.flags |= ENTITY_FLAG_LOOKUPS_BUILT;
    // Seat 9 is no seat of the entity's own: its id is dropped on reading.
    entity_position_assignmentst stray;
    stray.id = 9;
    // Ids 7, 9 and 12 are written. The reader looks each up among its own seats, finds none for 9
    // and leaves it out, so 7 and 12 stand side by side with no null between them.
    entity.positions.assignment_links[2] = {entity.positions.assignments[0], &stray, entity.positions.assignments[1]};
    // A token no loaded definition has, as after its mod was removed.
    entity_rawst gone;
    // One letter longer than the loaded token MOUNTAIN, so a comparison of beginnings alone would
    // find the wrong definition. Without a match the pointer stays null and the read still
    // succeeds.
    gone.token = "MOUNTAINS";
    entity.entity_raw = &gone;
    historical_entityst back;
    ASSERT_TRUE(read_entity(entity_bytes(entity, false), back, false, CURRENT_SAVE_VERSION));
    EXPECT_EQ(back.entity_raw, nullptr);
    EXPECT_EQ(back.flags, 0x11u);
    ASSERT_EQ(back.positions.assignment_links[2].size(), 2u);
    EXPECT_EQ(back.positions.assignment_links[2][0]->id, 7);
    EXPECT_EQ(back.positions.assignment_links[2][1]->id, 12);

    // Any non-zero culture flag byte reads as set.
    historical_entityst clear;
    historical_entityst one;
    one.skill_permitted[40] = true;
    std::vector<uint8_t> bytes = entity_bytes(one, false);
    // The two entities are alike but for flag 40, so the first differing byte is that flag's own.
    // Finding it this way needs no fixed offset, which would shift with a field added in front.
    const size_t at = first_difference(bytes, entity_bytes(clear, false));
    ASSERT_LT(at, bytes.size());
    // The value 2 has to count as set for flag 40 and leave flag 41 as it was.
    bytes[at] = 2;
    historical_entityst two;
    ASSERT_TRUE(read_entity(bytes, two, false, CURRENT_SAVE_VERSION));
    EXPECT_TRUE(two.skill_permitted[40]);
    EXPECT_FALSE(two.skill_permitted[41]);
}

TEST_F(entity_record, TheCultureListsStandInTheirOnDiskOrder)
{
    // Q7's lists come before Q6's, and the P8 to P12 group before all others.
    historical_entityst q6, q7, p8, p0, none;
    // Each of these entities fills a single list, so its record first departs from the empty one
    // at that list's count. Comparing the offsets gives the order on disk without decoding the
    // record.
    q6.resources.organic_materials[6].mat_index = {1};
    q7.resources.organic_materials[7].mat_index = {1};
    p8.resources.equipment_materials[8].mat_type = {1};
    p0.resources.equipment_materials[0].mat_type = {1};
    const std::vector<uint8_t> empty = entity_bytes(none, false);
    const size_t at6 = first_difference(entity_bytes(q6, false), empty);
    const size_t at7 = first_difference(entity_bytes(q7, false), empty);
    const size_t at8 = first_difference(entity_bytes(p8, false), empty);
    const size_t at0 = first_difference(entity_bytes(p0, false), empty);
    // Equipment list 8 comes first, then organic lists 7 and 6, then equipment list 0. A reader
    // that went by index would put the data into the wrong lists.
    EXPECT_LT(at8, at7);
    EXPECT_LT(at7, at6);
    EXPECT_LT(at6, at0);
}

TEST_F(entity_record, ANegativeCountFailsTheReadAsDamaged)
{
    historical_entityst entity;
    std::vector<uint8_t> bytes = entity_bytes(entity, false);
    // The first list of the record, P8's int16 half, follows the flag word.
    const size_t list_at = 2 + 4 + 2 + 4 + 2 + 2 + 4 + 2 + 1 + 2 + 4;
    // Four bytes of 0xff read as the count -1, which must not reach a list as its size.
    for (int i = 0; i < 4; ++i) bytes[list_at + size_t(i)] = 0xff;
    historical_entityst back;
    bool failed = false;
    EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &f) {
        const bool ok = back.read_file(f, false, CURRENT_SAVE_VERSION);
        // Copied out here because the stream belongs to the helper and is out of reach after the
        // call.
        failed = f.failed();
        return ok;
    }));
    EXPECT_TRUE(failed);

    // More notable appointments than the record holds is damage too.
    historical_entityst busy;
    busy.notable_appointments = std::make_unique<entity_notable_appointmentsst>();
    std::vector<uint8_t> busy_bytes = entity_bytes(busy, false);
    // Past the appointments' count, the empty list of burials awaited and
    // the theft count.
    busy_bytes.resize(busy_bytes.size() - 12);
    for (uint8_t b : {11, 0, 0, 0}) busy_bytes.push_back(b);
    historical_entityst back2;
    EXPECT_FALSE(read_entity(busy_bytes, back2, false, CURRENT_SAVE_VERSION, nullptr));

    // A count of burials awaited beyond what the stream holds fails the read
    // without making records for it.
    historical_entityst mourning;
    std::vector<uint8_t> mourning_bytes = entity_bytes(mourning, false);
    mourning_bytes.resize(mourning_bytes.size() - 8);  // the burials' count and the theft count
    for (uint8_t b : {0xff, 0xff, 0xff, 0x7f}) mourning_bytes.push_back(b);
    historical_entityst back3;
    EXPECT_FALSE(read_entity(mourning_bytes, back3, false, CURRENT_SAVE_VERSION, nullptr));
    EXPECT_TRUE(back3.pending_burials.empty());
}

// From 2057 the record has one responsibility more, index 42, and a 2056 record is made here by
// removing its byte. Responsibility 41 is the last one that both versions share.
TEST(EntityPosition, FilesBefore2057HoldOneResponsibilityFewer)
{
    entity_positionst position;
    position.code = "GENERAL";
    position.responsibilities[41] = 1;
    position.number = -1;
    position.description = "leads";
    const auto bytes_of = [](const entity_positionst &p) {
        return record_bytes([&](compressed_filest &f) { p.write_file(f); });
    };
    const std::vector<uint8_t> bytes = bytes_of(position);
    entity_positionst back;
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return back.read_file(f, 2057); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(bytes_of(back), bytes);

    // The last responsibility's byte is where a position with it differs.
    entity_positionst last = position;
    last.responsibilities[42] = 1;
    const size_t at = first_difference(bytes, bytes_of(last));
    std::vector<uint8_t> old(bytes);
    old.erase(old.begin() + std::ptrdiff_t(at));
    entity_positionst from_old;
    // Set beforehand, so the 0 afterwards shows that the reader clears the responsibility the
    // older file does not have.
    from_old.responsibilities[42] = 1;
    ASSERT_TRUE(read_record_bytes(old, [&](compressed_filest &f) { return from_old.read_file(f, 2056); }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(from_old.responsibilities[41], 1);
    EXPECT_EQ(from_old.responsibilities[42], 0);
    EXPECT_EQ(from_old.number, -1);
    EXPECT_EQ(from_old.description, "leads");
}
