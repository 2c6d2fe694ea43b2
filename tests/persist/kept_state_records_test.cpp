// State the save kept nowhere before version 3553, on its records: a figure's
// curse, learning, ties and drawn stances, a unit's learning, life dates,
// stomach, pregnancy and belonging, the block columns' levels, a library's
// requests, an entity population's ties, an army's creature links, and the
// item list numbers of job requirements. Each comes back whole, and a
// record of the version before reads without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/support/record_bytes.h"
#include "core/version.h"
#include "defs/creature_genes.h"
#include "defs/item_types.h"
#include "history/abstract_building.h"
#include "history/army.h"
#include "history/entity_population.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_site.h"
#include "keepstead/game.h"
#include "keepstead/work_order.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "persist/records/work_orders_section.h"
#include "persist/records/world_collection_records.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "world/support_columns.h"
#include "world/world.h"

namespace {

constexpr int32_t BEFORE = 3552;  // the version before these records grew

template <class Write> std::vector<uint8_t> bytes_of(Write write)
{
    return record_bytes([&](compressed_filest &f) { write(f); });
}

// Reads with `read` and wants the whole record taken.
template <class Read> void read_all(const std::vector<uint8_t> &bytes, Read read)
{
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [&](compressed_filest &f) { return read(f); }, &all));
    EXPECT_TRUE(all) << "the whole record and nothing more";
}

// The bytes with `count` bytes taken out right after the first place holding
// `marker` as an int32.
std::vector<uint8_t> cut_after_marker(std::vector<uint8_t> bytes, int32_t marker, size_t count)
{
    uint8_t m[4];
    std::memcpy(m, &marker, 4);
    auto at = std::search(bytes.begin(), bytes.end(), m, m + 4);
    EXPECT_NE(at, bytes.end());
    if (at == bytes.end()) return bytes;
    at += 4;
    bytes.erase(at, at + std::ptrdiff_t(count));
    return bytes;
}

dated_referencest *topic(int32_t kind, int32_t id, int32_t year)
{
    auto *t = new dated_referencest();
    dated_ref_init(*t, kind);
    t->id[0] = id;
    t->year = year;
    return t;
}

// A vampire scholar: cursed, well read, with news to carry, two friends and
// the stances its culture handed it.
void fill_figure(history_figurest &f)
{
    f.global_id = 40;
    f.flags.resize(8);
    f.info = new histfig_infost();
    f.info->current_identity_id = 6;
    f.info->body = new histfig_body_infost{1};
    histfig_curse_infost &c = f.ensure_curse_info();
    c.added_tags = 0x12;
    c.removed_life = 4;
    c.name = "the Thirsting";
    c.interaction_ids = {3, 5};
    c.effect_numbers = {0, 2};
    c.years = {101, 140};
    c.season_counts = {800, 9000};
    c.previous_race = 7;
    c.undead_state = true;
    c.undead_value = 30;
    c.entry_kinds = {2};
    c.name_set = 1;
    c.display_name = "bloodsucker";
    c.name_plural = "bloodsuckers";
    c.name_adjective = "bloodsucking";
    c.interactions = {3};
    c.periodic_transformations = {11};
    c.material_interaction_effects = {12, 13};
    c.has_experiment_record = true;
    c.experiment_kinds = {0, 3};
    c.experiment_creatures = {51, 52};
    histfig_knowledgest &k = f.ensure_knowledge();
    auto *report = new incident_reportst();
    report->incident_id = 77;
    report->kind = 3;
    report->flags = 5;
    report->other_ids[2] = 8;
    report->z = 140;
    k.incident_reports.push_back(report);
    k.known_topics.push_back(topic(1, 9, 120));
    k.news.push_back(topic(4, 2, 139));
    k.known_written_contents = {1, 4};
    k.known_musical_forms = {0};
    k.known_secrets = {3};
    k.topic_words[13] = 0x40;
    k.research_goal_category = 2;
    k.research_goal_bits = 8;
    histfig_relationshipst *friend_a = f.get_relationship(12, true);
    friend_a->rapport = 60;
    friend_a->meeting_count = 4;
    friend_a->last_seen_z = -2;
    friend_a->kinds = {13, 17};
    counter_map_add(friend_a->counters, FIGURE_COUNTER_TRAINING_BOND, 100);
    f.get_relationship(3, true)->fear = -20;
    f.info->knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
    f.info->knowledge_profile->entity_stance_ids = {2, 9};
    f.info->knowledge_profile->entity_stances = {6, 9};
}

} // namespace

TEST(KeptStateRecords, AFiguresCurseLearningTiesAndStancesComeBack)
{
    history_figurest f;
    fill_figure(f);
    const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &file) { f.write_file(file); });
    history_figurest back;
    read_all(bytes, [&](compressed_filest &file) { return back.read_file(file, CURRENT_SAVE_VERSION); });
    ASSERT_TRUE(back.info);
    const histfig_infost &info = *back.info;
    EXPECT_EQ(info.current_identity_id, 6);
    ASSERT_TRUE(info.body && info.curse && info.knowledge);
    EXPECT_EQ(info.body->flags, 1u);
    EXPECT_EQ(info.curse->name, "the Thirsting");
    EXPECT_EQ(info.curse->season_counts, (std::vector<int32_t>{800, 9000}));
    EXPECT_TRUE(info.curse->undead_state);
    EXPECT_EQ(info.curse->name_adjective, "bloodsucking");
    EXPECT_EQ(info.curse->material_interaction_effects, (std::vector<int32_t>{12, 13}));
    EXPECT_TRUE(info.curse->has_experiment_record);
    EXPECT_EQ(info.curse->experiment_kinds, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(info.curse->experiment_creatures, (std::vector<int32_t>{51, 52})) << "an experimenter keeps its creatures";
    ASSERT_EQ(info.knowledge->incident_reports.size(), 1u);
    EXPECT_EQ(info.knowledge->incident_reports[0]->other_ids[2], 8);
    EXPECT_EQ(info.knowledge->incident_reports[0]->z, 140);
    ASSERT_EQ(info.knowledge->known_topics.size(), 1u);
    EXPECT_EQ(info.knowledge->known_topics[0]->year, 120);
    ASSERT_EQ(info.knowledge->news.size(), 1u);
    EXPECT_EQ(info.knowledge->news[0]->id[0], 2);
    EXPECT_EQ(info.knowledge->known_written_contents, (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(info.knowledge->topic_words[13], 0x40);
    EXPECT_EQ(info.knowledge->research_goal_category, 2);
    ASSERT_EQ(info.relationships.size(), 2u);
    EXPECT_EQ(info.relationships[0]->figure_id, 3);
    EXPECT_EQ(info.relationships[0]->fear, -20);
    EXPECT_EQ(info.relationships[1]->kinds, (std::vector<int16_t>{13, 17}));
    EXPECT_EQ(info.relationships[1]->last_seen_z, -2);
    EXPECT_EQ(figure_relationship_get_counter(*info.relationships[1], FIGURE_COUNTER_TRAINING_BOND), 100)
        << "a trainer's bond with its animal outlasts the save";
    EXPECT_EQ(figure_relationship_get_counter(*info.relationships[0], FIGURE_COUNTER_TRAINING_BOND), 0);
    ASSERT_TRUE(info.knowledge_profile);
    EXPECT_EQ(info.knowledge_profile->entity_stances, (std::vector<int16_t>{6, 9}));
    EXPECT_EQ(back.get_default_entity_stance(9), 9) << "a stance drawn before is not drawn again";
    EXPECT_EQ(bytes_of([&](compressed_filest &file) { back.write_file(file); }), bytes);
}

TEST(KeptStateRecords, AFigureOfTheVersionBeforeReadsWithoutThem)
{
    // Only the knowledge profile: its stance lists (two empty vectors) and
    // the byte of no further records are what the version before lacks.
    history_figurest f;
    f.global_id = 41;
    f.info = new histfig_infost();
    f.info->knowledge_profile = std::make_unique<history_figure_knowledge_profilest>();
    std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &file) { f.write_file(file); });
    // From the end: no structure records carried, close relations absent,
    // the absent outfit record, the records byte, four absent places, then
    // the two stance counts.
    ASSERT_GT(bytes.size(), 19u);
    std::vector<uint8_t> old(bytes.begin(), bytes.end() - 19);
    old.insert(old.end(), 5, 0);
    history_figurest back;
    read_all(old, [&](compressed_filest &file) { return back.read_file(file, BEFORE); });
    ASSERT_TRUE(back.info && back.info->knowledge_profile);
    EXPECT_TRUE(back.info->knowledge_profile->entity_stance_ids.empty());
    EXPECT_EQ(back.info->curse, nullptr);
    EXPECT_TRUE(back.info->relationships.empty());
}

TEST(KeptStateRecords, DamagedFigureRecordsAreRefused)
{
    struct casest {
        const char *what;
        void (*spoil)(history_figurest &);
    };
    const casest cases[] = {
        {"stance lists of different lengths",
         [](history_figurest &f) { f.info->knowledge_profile->entity_stances.pop_back(); }},
        {"stance ids out of order",
         [](history_figurest &f) { f.info->knowledge_profile->entity_stance_ids = {9, 2}; }},
        {"curse lists of different lengths", [](history_figurest &f) { f.info->curse->years.pop_back(); }},
        {"relationships out of order",
         [](history_figurest &f) { std::swap(f.info->relationships[0], f.info->relationships[1]); }},
        {"relationship counters of different lengths",
         [](history_figurest &f) { f.info->relationships[1]->counters.counts.push_back(5); }},
        {"relationship counter keys out of order",
         [](history_figurest &f) { f.info->relationships[1]->counters = {{4, 1}, {2, 3}}; }},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.what);
        history_figurest f;
        fill_figure(f);
        c.spoil(f);
        const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &file) { f.write_file(file); });
        history_figurest back;
        std::string error;
        EXPECT_FALSE(read_record_bytes(bytes, [&](compressed_filest &file) {
            const bool ok = back.read_file(file, CURRENT_SAVE_VERSION);
            error = file.error_text();
            return ok;
        }));
        EXPECT_FALSE(error.empty());
    }
}

TEST(KeptStateRecords, ABlockColumnKeepsItsRiverLakeSeaAndSurfaceLevels)
{
    map_block_columnst column;
    column.further_level = 17;
    column.river_bed_z = 40;
    column.lake_level = 55;
    column.sea_value = 3;
    column.surface_z = 61;
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "site form");
        const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { column.write_file(f, full); });
        map_block_columnst back;
        read_all(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, full); });
        EXPECT_EQ(back.further_level, 17);
        EXPECT_EQ(back.river_bed_z, 40);
        EXPECT_EQ(back.lake_level, 55);
        EXPECT_EQ(back.sea_value, 3);
        EXPECT_EQ(back.surface_z, 61);

        // The version before ends at the further level; its column keeps
        // the unknown marks.
        const std::vector<uint8_t> old(bytes.begin(), bytes.end() - 8);
        map_block_columnst from_old;
        read_all(old, [&](compressed_filest &f) { return from_old.read_file(f, BEFORE, full); });
        EXPECT_EQ(from_old.further_level, 17);
        EXPECT_EQ(from_old.river_bed_z, -30000);
        EXPECT_EQ(from_old.lake_level, -30000);
        EXPECT_EQ(from_old.sea_value, 0);
        EXPECT_EQ(from_old.surface_z, -30000);
    }
}

TEST(KeptStateRecords, ALibraryKeepsItsOpenRequests)
{
    constexpr int32_t MARK = 0x7a7a7a7a;
    world_sitest site;
    site.id = 3;
    auto *library = new abstract_building_libraryst();
    library->id = 0;
    library->lib_ref_d = MARK;
    library_artifact_requestst request;
    request.figure_id = 14;
    request.artifact_id = 2;
    request.ref_c = 9;
    library->requests.push_back(request);
    site.buildings.push_back(library);
    const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { site.write_file(f); });
    world_sitest back;
    read_all(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); });
    ASSERT_EQ(back.buildings.size(), 1u);
    const auto &library_back = static_cast<const abstract_building_libraryst &>(*back.buildings[0]);
    ASSERT_EQ(library_back.requests.size(), 1u);
    EXPECT_EQ(library_back.requests[0].figure_id, 14);
    EXPECT_EQ(library_back.requests[0].ref_c, 9);

    // The version before has no request list after the library's dates, nor
    // the holder and contents that later versions keep after it (84 bytes
    // for a library with no zones, the held items' count and the structure
    // records' count), nor the site's
    // two file levels before its realization's presence byte, nor the count
    // of its departed units, the presence byte of its kind, its magnitude and
    // its visit clocks (six 32-bit values), its building plans' count and its
    // resident groups' count at the end.
    library->requests.clear();
    constexpr size_t LATER_BYTES = 4 + 84 + 4 + 4;
    std::vector<uint8_t> old =
        cut_after_marker(bytes_of([&](compressed_filest &f) { site.write_file(f); }), MARK, LATER_BYTES);
    ASSERT_GE(old.size(), 14u + 6 * 4 + 4 + 4);
    old.resize(old.size() - 9 - 6 * 4 - 4 - 4);
    old.erase(old.end() - 5, old.end() - 1);
    world_sitest from_old;
    read_all(old, [&](compressed_filest &f) { return from_old.read_file(f, BEFORE); });
    ASSERT_EQ(from_old.buildings.size(), 1u);
    EXPECT_TRUE(static_cast<const abstract_building_libraryst &>(*from_old.buildings[0]).requests.empty());
}

TEST(KeptStateRecords, AnEntityPopulationKeepsItsTiesToEntities)
{
    entity_populationst population;
    population.id = 5;
    population.link_kinds = {1};
    population.link_entity_ids = {22};
    const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { population.write_file(f); });
    entity_populationst back;
    read_all(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION); });
    EXPECT_EQ(back.link_kinds, std::vector<int32_t>{1});
    EXPECT_EQ(back.link_entity_ids, std::vector<int32_t>{22});

    const std::vector<uint8_t> old(bytes.begin(), bytes.end() - 16);  // two vectors of one entry
    entity_populationst from_old;
    read_all(old, [&](compressed_filest &f) { return from_old.read_file(f, BEFORE); });
    EXPECT_TRUE(from_old.link_kinds.empty());

    population.link_entity_ids.clear();
    entity_populationst uneven;
    EXPECT_FALSE(read_record_bytes(bytes_of([&](compressed_filest &f) { population.write_file(f); }),
                                   [&](compressed_filest &f) { return uneven.read_file(f, CURRENT_SAVE_VERSION); }));
}

TEST(KeptStateRecords, AnArmysCreatureGroupsKeepTheirLink)
{
    game.reset_game_state(0);
    constexpr int32_t MARK = 0x5a5a5a5a;  // the group's count, found in the bytes
    armyst army;
    army.id = 2;
    auto *group = new population_groupst();
    group->race_caste = 3;
    group->count = MARK;
    group->group_extra = 4;
    group->link.civ_id = 30;
    group->link.extra[2] = 7;
    army.population_groups.push_back(group);
    const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { write_army(f, army); });
    armyst back;
    read_all(bytes, [&](compressed_filest &f) { return read_army(f, back, CURRENT_SAVE_VERSION); });
    ASSERT_EQ(back.population_groups.size(), 1u);
    EXPECT_EQ(back.population_groups[0]->count, MARK);
    EXPECT_EQ(back.population_groups[0]->group_extra, 4);
    EXPECT_EQ(back.population_groups[0]->link.civ_id, 30);
    EXPECT_EQ(back.population_groups[0]->link.extra[2], 7);

    // The version before: the race and count alone (the extra value and the
    // link's fourteen values are the 60 bytes after the count).
    const std::vector<uint8_t> old = cut_after_marker(bytes, MARK, 60);
    armyst from_old;
    read_all(old, [&](compressed_filest &f) { return read_army(f, from_old, BEFORE); });
    ASSERT_EQ(from_old.population_groups.size(), 1u);
    EXPECT_EQ(from_old.population_groups[0]->count, MARK);
    EXPECT_EQ(from_old.population_groups[0]->link.civ_id, -1);
    for (armyst *a : {&army, &back, &from_old})
        for (population_groupst *g : a->population_groups) delete g;
    game.reset_game_state(0);
}

// Before 3553 the body-component, container and food-storage lists were 25,
// 127 and 130, the last two shared with the armour and glove kind lists, and
// a weaving job's thread came from list 72.
TEST(KeptStateRecords, OldItemListNumbersOfRequirementsAreMapped)
{
    struct casest {
        int32_t list;
        int16_t item_type;
        int32_t mapped;
    };
    const casest cases[] = {
        {25, -1, ITEM_LIST_BODY_COMPONENTS},
        {127, ITEM_TYPE_BAR, ITEM_LIST_CONTAINERS},
        {127, ITEM_TYPE_ARMOR, 127},  // the armour kind list
        {130, -1, ITEM_LIST_FOOD_STORAGE},
        {130, ITEM_TYPE_GLOVES, 130},  // the glove kind list
        {72, ITEM_TYPE_THREAD, item_type_list_number(ITEM_TYPE_THREAD)},
        {72, ITEM_TYPE_ANVIL, 72},
        {34, -1, 34},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(saved_item_list_number(c.list, c.item_type, BEFORE), c.mapped);
        EXPECT_EQ(saved_item_list_number(c.list, c.item_type, CURRENT_SAVE_VERSION), c.list);
    }
    EXPECT_EQ(item_type_list_number(ITEM_TYPE_ARMOR), 127);
    EXPECT_EQ(item_type_list_number(ITEM_TYPE_GLOVES), 130);

    // Through a job's requirement list and a work order's cached requirements.
    std::vector<job_item_requirementst *> list{new job_item_requirementst(), new job_item_requirementst()};
    list[0]->item_list = 25;
    list[1]->item_type = ITEM_TYPE_ARMOR;
    list[1]->item_list = 127;
    const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { write_job_item_requirements(list, f); });
    std::vector<job_item_requirementst *> back;
    read_all(bytes, [&](compressed_filest &f) { return read_job_item_requirements(back, f, BEFORE); });
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->item_list, ITEM_LIST_BODY_COMPONENTS);
    EXPECT_EQ(back[1]->item_list, 127);
    for (auto *r : list) delete r;
    for (auto *r : back) delete r;

    game.reset_game_state(0);
    work_orderst order;
    order.id = 1;
    order.requirements_cache = new work_order_requirementsst();
    order.requirements_cache->list.push_back(new job_item_requirementst());
    order.requirements_cache->list[0]->item_list = 130;
    const std::vector<uint8_t> order_bytes = bytes_of([&](compressed_filest &f) { work_order_write(order, f); });
    for (int32_t version : {BEFORE, CURRENT_SAVE_VERSION}) {
        world.work_orders.push_back(new work_orderst());
        read_all(order_bytes, [&](compressed_filest &f) { return read_work_orders_section(f, version); });
        ASSERT_TRUE(world.work_orders[0]->requirements_cache);
        EXPECT_EQ(world.work_orders[0]->requirements_cache->list[0]->item_list,
                  version == BEFORE ? ITEM_LIST_FOOD_STORAGE : 130);
        game.reset_game_state(0);
    }
}

TEST(KeptStateRecords, AUnitKeepsItsLearningLifeDatesStomachPregnancyAndBelonging)
{
    unitst unit;
    unit.id = 12;
    unit.known_topics.push_back(topic(1, 9, 120));
    auto *report = new incident_reportst();
    report->incident_id = 5;
    report->y = 30;
    unit.incident_reports.push_back(report);
    unit.birth_year = 230;
    unit.birth_time = 1000;
    unit.frozen_age_year = 240;
    unit.frozen_age_season_count = 77;
    unit.credit_age_year = 2;
    unit.credit_age_season_count = 9;
    unit.old_time = 5000;
    unit.stomach_content = 300;
    unit.stomach_food = 200;
    unit.vomit_timeout = 40;
    unit.stored_fat = 500000;
    unit.cultural_identity = 4;
    unit.schedule_id = 6;
    unit.invasion_id = 2;
    unit.vanish_countdown = 1200;
    unit.off_duty_time = 33;
    unit.intoxication = 15;
    unit.infection_level = 310;
    unit.pending_death_cause = 23;
    unit.visit.fourth = 8;
    unit.item_route_z = {4, 5};
    unit.pregnancy_timer = 90000;
    unit.father_figure_id = 41;
    unit.father_caste = 1;
    unit.pregnancy_genes = new unit_genesst();
    unit.pregnancy_genes->app_mod_selection = {7, 200};
    unit.pregnancy_genes->color_selection = {-1, 2};
    unit.site_membership = std::make_unique<unit_site_membershipst>();
    unit.site_membership->site_building_id = 3;
    unit.site_membership->link.entity_id = 19;
    unit.soldier_mood_timer = 300;
    unit.corpse_owner_id = 4;
    for (int32_t item_id : {7, 9}) {
        auto *tally = new unit_item_use_tallyst();
        tally->item_id = item_id;
        tally->time_held = 144000;
        tally->flags = 1;
        unit.item_use_tally.push_back(tally);
    }
    unit.fired_items.push_back({31, {2, 3}, 5});
    unit.ignored_unit_ids = {8};
    unit.ignored_unit_countdowns = {50};
    unit.layer_hole_area = {0, 35};
    unit.decay_wound_id = 3;
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "world save" : "chunk file");
        const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { unit.write_file(f, full); });
        unitst back;
        back.id = 12;
        read_all(bytes, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, full); });
        // The chunk form keeps what the unit learned with its figure instead.
        ASSERT_EQ(back.known_topics.size(), full ? 1u : 0u);
        ASSERT_EQ(back.incident_reports.size(), full ? 1u : 0u);
        if (full) {
            EXPECT_EQ(back.incident_reports[0]->y, 30);
        }
        EXPECT_EQ(back.birth_year, 230);
        EXPECT_EQ(back.birth_time, 1000);
        EXPECT_EQ(back.frozen_age_season_count, 77);
        EXPECT_EQ(back.credit_age_season_count, 9);
        EXPECT_EQ(back.old_time, 5000);
        EXPECT_EQ(back.stomach_food, 200);
        EXPECT_EQ(back.vomit_timeout, 40);
        EXPECT_EQ(back.stored_fat, 500000);
        EXPECT_EQ(back.cultural_identity, 4);
        EXPECT_EQ(back.vanish_countdown, 1200);
        EXPECT_EQ(back.infection_level, 310);
        EXPECT_EQ(back.pending_death_cause, 23);
        EXPECT_EQ(back.visit.fourth, 8);
        EXPECT_EQ(back.item_route_z, (std::vector<int16_t>{4, 5}));
        EXPECT_EQ(back.pregnancy_timer, 90000);
        EXPECT_EQ(back.father_caste, 1);
        ASSERT_TRUE(back.pregnancy_genes);
        EXPECT_EQ(back.pregnancy_genes->app_mod_selection, (std::vector<uint8_t>{7, 200}));
        EXPECT_EQ(back.pregnancy_genes->color_selection, (std::vector<int16_t>{-1, 2}));
        ASSERT_TRUE(back.site_membership);
        EXPECT_EQ(back.site_membership->link.entity_id, 19);
        EXPECT_EQ(back.soldier_mood_timer, 300);
        EXPECT_EQ(back.corpse_owner_id, 4);
        ASSERT_EQ(back.item_use_tally.size(), 2u);
        EXPECT_EQ(back.item_use_tally[1]->item_id, 9);
        EXPECT_EQ(back.item_use_tally[1]->flags, 1u);
        ASSERT_EQ(back.fired_items.size(), 1u);
        EXPECT_EQ(back.fired_items[0].values[1], 3);
        EXPECT_EQ(back.ignored_unit_countdowns, std::vector<int16_t>{50});
        EXPECT_EQ(back.layer_hole_area, (std::vector<int32_t>{0, 35})) << "a hole a blow broke stays open";
        EXPECT_EQ(back.decay_wound_id, 3);
        EXPECT_EQ(bytes_of([&](compressed_filest &f) { back.write_file(f, full); }), bytes);
    }
}

TEST(KeptStateRecords, AUnitOfTheVersionBeforeReadsAsANewUnitWould)
{
    // A unit with none of the new state: the version before wrote the new
    // unit's values in the life-date and stomach slots and ended before the
    // incident reports (full form) and the closing record.
    unitst unit;
    unit.id = 12;
    unit.exhaustion = 2100;
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "world save" : "chunk file");
        const std::vector<uint8_t> bytes = bytes_of([&](compressed_filest &f) { unit.write_file(f, full); });
        // 9 int32, 2 int16, 3 int32, int16, three empty vectors, 2 int32,
        // int16, two absence bytes, int16, int32, four empty lists, the empty
        // hole list and the decay wound; the full form's empty report list;
        // and the later kept state (invasion place, target building, orders,
        // fight, requests and group: 50 bytes for a unit with none) with the
        // meeting state byte, the site walk's two absence bytes, the two
        // empty lists of tamed creatures, the leave countdown, and the
        // departure's two absence bytes and id; the gaits in use and chosen,
        // the gait control word, the two empty attribute cap lists, the
        // count of item claims, the army order's absence byte, and the empty
        // personal gear with the visit link, the entity position held, and
        // the five empty style lists with the empty colours, the two empty
        // lists of leaking layers, and the disturbing event, the empty fluid
        // list and the two spill points, the two remembered positions and the
        // count of parleys; the forced glyph, the genes' race and caste, the
        // event collection, the count of meeting notes, the group fields, the
        // count of remembered places, the count of research aims and the two
        // ids of an interrogation's custody.
        const size_t tail = 36 + 4 + 12 + 2 + 12 + 8 + 2 + 2 + 2 + 4 + 16 + 8 + (full ? 4 : 0) + 50 + 1 + 2 + 8 + 4 +
                            6 + 44 + 8 + 4 + 1 + 4 + 4 + 8 + 24 + 8 + 20 + 12 + 4 + 1 + 12 + 4 + 12 + 8 + 4 + 4 + 8;
        ASSERT_GT(bytes.size(), tail);
        const std::vector<uint8_t> old(bytes.begin(), bytes.end() - std::ptrdiff_t(tail));
        unitst back;
        back.id = 12;
        back.meeting_state = 2;  // the record before kept no meeting state
        read_all(old, [&](compressed_filest &f) { return back.read_file(f, BEFORE, full); });
        EXPECT_EQ(back.meeting_state, 0);
        EXPECT_EQ(back.exhaustion, 2100);
        EXPECT_EQ(back.birth_year, -1);
        EXPECT_EQ(back.credit_age_year, 0);
        EXPECT_EQ(back.stored_fat, 0);
        EXPECT_EQ(back.pending_death_cause, -1);
        EXPECT_EQ(back.pregnancy_genes, nullptr);
        EXPECT_EQ(back.corpse_owner_id, -1);
    }

    // Tallies are searched by item id: out of order is damage.
    for (int32_t item_id : {5, 3}) {
        unit.item_use_tally.push_back(new unit_item_use_tallyst());
        unit.item_use_tally.back()->item_id = item_id;
    }
    unitst damaged;
    EXPECT_FALSE(read_record_bytes(bytes_of([&](compressed_filest &f) { unit.write_file(f, true); }),
                                   [&](compressed_filest &f) { return damaged.read_file(f, CURRENT_SAVE_VERSION, true); }));
}
