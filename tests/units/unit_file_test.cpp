// The unit on disk: a unit comes back whole and writes the same bytes again,
// the chunk form leaves the action queue and other holders' artifacts out,
// and an inventory entry whose item is gone is dropped with its line while
// the others keep their order.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/compressed_file.h"
#include "core/support/errorlog_lines.h"
#include "core/support/scratch_folder.h"
#include "core/support/stream_bytes.h"
#include "core/version.h"
#include "defs/item_types.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "persist/specific_ref.h"
#include "units/unit.h"
#include "units/personality.h"
#include "units/physical_form.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_action.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Checks the unit's save record by writing units to a scratch file and reading them into fresh
// ones, both as a world save and as the shorter chunk form. A round trip compares fields one by
// one and then the bytes of a second write, which catches fields no check names. Damaged records
// are made by spoiling a unit or its bytes before the read, and older records by cutting bytes off
// the end and passing an older version number. Items are looked up through the world's item list,
// so they must be registered there before a read.
struct file_itemst : itemst {
    int16_t get_type() const override { return ITEM_TYPE_ROCK; }
    void get_display_name(std::string &out, uint8_t) const override { out += "rock"; }
};

struct unit_file : ::testing::Test {
    scratch_folder dir;
    // Built from dir, so dir has to stay declared before it: members are initialised in the order
    // of declaration.
    std::string path = dir.file("unit.dat");
    std::vector<std::unique_ptr<file_itemst>> items;

    // Registers the item under its id, because a saved inventory entry holds only that id and the
    // reader has to find the object again. The fixture keeps ownership; callers and inventory
    // entries get a plain pointer.
    itemst *add_item(int32_t id)
    {
        items.push_back(std::make_unique<file_itemst>());
        items.back()->id = id;
        world.items.all_items.push_back(items.back().get());
        return items.back().get();
    }
    // Deletes the entries but not the items they point to, which belong to the fixture. Two units
    // that hold the same item each have an entry object of their own, so both need this call.
    static void drop_inventory(unitst &unit)
    {
        for (unit_inventory_itemst *entry : unit.inventory) delete entry;
        unit.inventory.clear();
    }
    // Takes the pointers out of the world's list before the fixture's members, and the items with
    // them, are destroyed. An item a test has already taken out is simply not found.
    void TearDown() override
    {
        for (const auto &item : items) std::erase(world.items.all_items, item.get());
    }

    // A unit with something in most of the groups of its record.
    static void fill(unitst &unit)
    {
        unit.id = 12;
        unit.name.firstname = "ablel";
        unit.name.has_name = true;
        unit.custom_profession = "Digger";
        unit.profession = 3;
        unit.pos = {4, 5, 6};
        unit.path_x = {1, 2};
        unit.path_y = {3, 4};
        unit.path_z = {5, 5};
        unit.flags1 = UNIT_FLAGS1_TAME;
        unit.flags3 = UNIT_FLAGS3_GHOST;
        unit.sex = 1;
        unit.civ_id = 7;
        unit.hist_figure_id = 40;
        unit.squad_id = 2;
        unit.squad_position = 1;
        unit.item_sets[2] = {5, 9};
        unit.mood = 5;
        // Differs from the mood above, so a reader that mixed up the two fields would be noticed.
        unit.mood_copy = 3;
        unit.mood_stage = 2;
        unit.mood_skill = 54;
        unit.mood_claimed = 1;
        unit.mood_timeout = 70001;  // beyond one 16-bit half
        unit.artifact_name.firstname = "oddom";
        unit.artifact_name.has_name = true;
        unit.corpse_item_ids = {70, 71};
        // The second mask uses all 32 bits, so a value narrowed or cut on the way would not come
        // back equal.
        unit.part_instance_masks = {0x21u, 0xFFFFFFFFu};
        // Place is 3, the material index 70000 and the timeout 15000, as the checks after the read
        // show. 70000 does not fit in 16 bits, so a narrower field on disk would change it.
        unit.demands.push_back({0, 3, 21, -1, 0, 70000, 12, 15000});
        unit.demand_countdown = 400;
        unit.mandate_countdown = 600;
        unit.relationship_ids[1] = 99;
        unit.money = 30;
        unit.labors[3] = 1;
        unit.body_modifiers = {1, 2};
        unit.physical_attrs[0].value = 1234;
        // The braces give the target id 8 and the body part 2. The fields set below all get
        // different values, so that two of them exchanged in the record cannot cancel out.
        unit.holds.push_back({3, -1, 8, 2, 1, 0});
        unit_hold_entryst &grip = unit.holds.back();
        grip.counterpart_part = 5;
        grip.counterpart_locked_part = 6;
        grip.counterpart_item_id = 44;
        grip.state = 3;
        grip.side = 1;
        grip.wound_id = 9;
        unit.trade_balances.push_back({6, 25});
        unit.known_places.x = {1};
        unit.known_places.y = {2};
        unit.known_places.z = {3};
        unit.exhaustion = 2100;
        unit.add_wound()->pain = 12;
        auto *counter = new unit_status_counterst();
        counter->kind = 7;
        counter->value = 100;
        unit.status_counters.push_back(counter);
        auto *dirt = new body_contaminantst();
        dirt->mat_type = 5;
        dirt->amount = 40;
        dirt->body_part = 2;
        unit.body_contaminants.push_back(dirt);
        unit_soulst *soul = unit.create_soul();
        soul->id = 77;
        // A soul read once keeps its circumstance arrays from then on.
        soul->personality.circumstance_flags |= PERSONALITY_CIRCUMSTANCES_VALID;
        // The queued action is what sets the two forms apart: the world save brings it back, the
        // chunk form does not.
        unit_actionst *action = unit.new_action();
        action->kind = 8;
        // Must come before the next line, which writes into the health record and needs it to
        // exist. The 4 is the value later expected in the list of identified syndromes.
        unit.record_diagnosis(4, 9);
        unit.health_record->flags = 0x11;
        unit.site_occupation = std::make_unique<unit_site_occupationst>();
        unit.site_occupation->site_id = 14;
        unit.site_occupation->kind = 3;
        unit.site_occupation->count = 2;
        unit.site_occupation->lists[0][1] = 600;
        unit.site_occupation->lists[1][1] = 2200;
        unit.site_occupation->extra_values[1] = 1;
        unit.undead_info = new unit_undead_infost();
        unit.undead_info->interaction_id = 21;
        unit.undead_info->root_part = 3;
        unit.undead_info->name = "the risen";
        unit.undead_info->grasp_count = 2;
        unit.undead_info->watch_counter = 57;
        unit.consumption_memory = std::make_unique<consumption_memoryst>();
        // Of these arguments the test later looks for 3 among the eaten material indices and 900
        // among the ticks.
        unit.consumption_memory->note(47, -1, 40, 3, 250, 900);
    }

    // Writes to the same path the read tests use, so a call replaces what is there. A test that
    // wants to read a record back has to write it again after calling this.
    std::vector<uint8_t> bytes_of(const unitst &unit, bool full)
    {
        return written_bytes(path, [&](compressed_filest &f) { unit.write_file(f, full); });
    }
};

// Fills a unit as widely as it can, sends it through the file and compares it twice: field by
// field, which tells what went wrong, and byte by byte against a second write, which covers fields
// without a check of their own.
TEST_F(unit_file, AUnitComesBackWholeAndWritesTheSameBytes)
{
    // This one item serves the inventory entry, the first claim and the specific reference, so all
    // three must lead back to the same object.
    add_item(31);
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "world save" : "chunk file");
        unitst unit;
        fill(unit);
        auto *held = new unit_inventory_itemst();
        held->item = items.back().get();
        held->mode = 1;
        held->body_part_id = 0;
        unit.inventory.push_back(held);
        unit.item_claims.push_back({items.back().get(), 0});
        // A claim without an item must keep its place and its flags; the reader may not drop it as
        // it drops an inventory entry whose item is gone.
        unit.item_claims.push_back({nullptr, 1});
        unit.army_travel = std::make_unique<unit_army_travelst>();
        unit.army_travel->flags = UNIT_ARMY_TRAVEL_FLED;
        // Only element 1 is set, so the -1 expected in element 0 is the value an untouched target
        // has.
        unit.army_travel->target_values[1] = 4010;
        unit.army_travel->lists[3] = {7, 8};
        unit.personal_item_ids = {31, 40};
        unit.visit_link = 6;
        unit.position_entity_id = 12;
        unit.position_assignment_id = 3;
        unit.genes.app_mod_selection = {17, 240};
        unit.genes.color_selection = {2, -1, 0};
        // The five style lists run in step, one element of each for one style, and so have to be
        // of equal length here; the next test shows a shorter one being refused.
        unit.tissue_styles.kinds = {3, -1};
        unit.tissue_styles.civs = {8, -1};
        unit.tissue_styles.preference_ids = {1, -1};
        unit.tissue_styles.slot_ids = {0, -1};
        unit.tissue_styles.lengths = {260, -30000};
        unit.appearance_colors = {6, 11};
        unit.layer_leak_flags = {0, 2, 3};
        unit.layer_leak_countdown = {-1, 60, 0};
        unit.disturbed_by_event_id = 41;
        unit.layer_fluid_amounts = {100, 37};
        unit.spill_origin = {5, 6, 7};
        unit.spill_target = {6, 6, 7};
        unit.parley_entries = {{14, UNIT_PARLEY_RETURNING_TREASURE}, {15, 0}};
        // Only the second position is set. The first has to come back as unset, with -30000 for
        // its x.
        unit.remembered_pos[1] = {4, 5, 6};
        unit.specific_refs.push_back(new specific_refst{SPECIFIC_REF_ITEM, items.back().get()});
        unit.remembered_places = {{0, true, 7, 8, 9}, {2, false, 1, 2, 3}};
        unit.research_goals = {{2, 14, 3, 5}};
        unit.escorted_unit_id = 61;
        unit.escort_id = 62;
        const std::vector<uint8_t> first = bytes_of(unit, full);
        // Written again because the sentinel goes after the record. Reading up to it shows that
        // the reader took exactly the bytes the writer put down, neither fewer nor more.
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });

        unitst back;
        back.id = 12;
        EXPECT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, full); }));
        EXPECT_EQ(back.name.firstname, "ablel");
        EXPECT_EQ(back.custom_profession, "Digger");
        EXPECT_EQ(back.pos.z, 6);
        EXPECT_EQ(back.path_y, (std::vector<int16_t>{3, 4}));
        EXPECT_EQ(back.flags1, UNIT_FLAGS1_TAME);
        EXPECT_EQ(back.squad_position, 1);
        EXPECT_EQ(back.item_sets[2], (std::vector<int32_t>{5, 9}));
        EXPECT_EQ(back.relationship_ids[1], 99);
        EXPECT_EQ(back.mood_copy, 3);
        EXPECT_EQ(back.mood_stage, 2);
        EXPECT_EQ(back.mood_skill, 54);
        EXPECT_EQ(back.mood_claimed, 1);
        EXPECT_EQ(back.mood_timeout, 70001);
        EXPECT_EQ(back.artifact_name.firstname, "oddom");
        EXPECT_EQ(back.corpse_item_ids, (std::vector<int32_t>{70, 71}));
        EXPECT_EQ(back.part_instance_masks, (std::vector<uint32_t>{0x21u, 0xFFFFFFFFu}));
        ASSERT_EQ(back.demands.size(), 1u);
        EXPECT_EQ(back.demands[0].place, 3);
        EXPECT_EQ(back.demands[0].mat_index, 70000);
        EXPECT_EQ(back.demands[0].timeout, 15000);
        EXPECT_EQ(back.demand_countdown, 400);
        EXPECT_EQ(back.mandate_countdown, 600);
        EXPECT_EQ(back.labors[3], 1);
        EXPECT_EQ(back.physical_attrs[0].value, 1234);
        ASSERT_EQ(back.holds.size(), 1u);
        EXPECT_EQ(back.holds[0].target_id, 8);
        EXPECT_EQ(back.holds[0].body_part, 2);
        EXPECT_EQ(back.holds[0].counterpart_part, 5);
        // Never set by name in fill, unlike the counterpart's locked part with its 6, so the two
        // neighbours cannot be confused.
        EXPECT_EQ(back.holds[0].own_locked_part, -1);
        EXPECT_EQ(back.holds[0].counterpart_locked_part, 6);
        EXPECT_EQ(back.holds[0].counterpart_item_id, 44);
        EXPECT_EQ(back.holds[0].state, 3);
        EXPECT_EQ(back.holds[0].side, 1);
        EXPECT_EQ(back.holds[0].wound_id, 9);
        EXPECT_TRUE(back.is_part_holding(2)) << "the holder's part is busy again";
        ASSERT_EQ(back.wounds.size(), 1u);
        EXPECT_EQ(back.wounds[0]->pain, 12);
        ASSERT_EQ(back.body_contaminants.size(), 1u);
        EXPECT_EQ(back.body_contaminants[0]->amount, 40);
        ASSERT_EQ(back.inventory.size(), 1u);
        // Compares pointers: the reader must find the registered item by its id and not make
        // another one.
        EXPECT_EQ(back.inventory[0]->item, items.back().get());
        ASSERT_EQ(back.specific_refs.size(), 1u);
        EXPECT_EQ(back.specific_refs[0]->kind, SPECIFIC_REF_ITEM);
        EXPECT_EQ(back.specific_refs[0]->object, items.back().get());
        ASSERT_EQ(back.item_claims.size(), 2u);
        EXPECT_EQ(back.item_claims[0].item, items.back().get());
        EXPECT_EQ(back.item_claims[1].item, nullptr);
        EXPECT_EQ(back.item_claims[1].flags, 1);
        ASSERT_TRUE(back.army_travel);
        EXPECT_EQ(back.army_travel->flags, UNIT_ARMY_TRAVEL_FLED);
        EXPECT_EQ(back.army_travel->target_values[0], -1);
        EXPECT_EQ(back.army_travel->target_values[1], 4010);
        EXPECT_EQ(back.army_travel->lists[3], (std::vector<int32_t>{7, 8}));
        EXPECT_EQ(back.personal_item_ids, (std::vector<int32_t>{31, 40}));
        EXPECT_EQ(back.visit_link, 6);
        EXPECT_EQ(back.position_entity_id, 12);
        EXPECT_EQ(back.position_assignment_id, 3);
        EXPECT_EQ(back.layer_leak_flags, (std::vector<uint8_t>{0, 2, 3}));
        ASSERT_EQ(back.parley_entries.size(), 2u);
        EXPECT_EQ(back.parley_entries[0].parley_id, 14);
        EXPECT_EQ(back.parley_entries[0].flags, UNIT_PARLEY_RETURNING_TREASURE);
        EXPECT_EQ(back.parley_entries[1].parley_id, 15);
        EXPECT_EQ(back.remembered_pos[1], (map_posst{4, 5, 6}));
        EXPECT_EQ(back.remembered_pos[0].x, -30000);
        ASSERT_EQ(back.remembered_places.size(), 2u);
        EXPECT_EQ(back.remembered_places[0].kind, 0);
        EXPECT_TRUE(back.remembered_places[0].visited);
        EXPECT_EQ(back.remembered_places[0].z, 9);
        EXPECT_EQ(back.remembered_places[1].kind, 2);
        EXPECT_FALSE(back.remembered_places[1].visited);
        EXPECT_EQ(back.remembered_places[1].x, 1);
        ASSERT_EQ(back.research_goals.size(), 1u);
        EXPECT_EQ(back.research_goals[0].type, 2);
        EXPECT_EQ(back.research_goals[0].entity_id, 14);
        EXPECT_EQ(back.research_goals[0].site_id, 3);
        EXPECT_EQ(back.research_goals[0].location_id, 5);
        EXPECT_EQ(back.escorted_unit_id, 61);
        EXPECT_EQ(back.escort_id, 62);
        EXPECT_EQ(back.layer_leak_countdown, (std::vector<int32_t>{-1, 60, 0}));
        EXPECT_EQ(back.disturbed_by_event_id, 41);
        EXPECT_EQ(back.layer_fluid_amounts, (std::vector<int32_t>{100, 37}));
        EXPECT_EQ(back.spill_origin, (map_posst{5, 6, 7}));
        EXPECT_EQ(back.spill_target, (map_posst{6, 6, 7}));
        ASSERT_TRUE(back.current_soul);
        EXPECT_EQ(back.current_soul->id, 77);
        EXPECT_EQ(back.actions.size(), full ? 1u : 0u) << "the chunk form keeps no action queue";
        ASSERT_TRUE(back.health_record);
        EXPECT_EQ(back.health_record->flags, 0x11u);
        ASSERT_EQ(back.health_record->identified_syndromes.size(), 1u);
        EXPECT_EQ(back.health_record->identified_syndromes[0].value, 4);
        ASSERT_TRUE(back.site_occupation);
        EXPECT_EQ(back.site_occupation->site_id, 14);
        EXPECT_EQ(back.site_occupation->count, 2);
        EXPECT_EQ(back.site_occupation->lists[1][1], 2200);
        EXPECT_EQ(back.site_occupation->extra_values[1], 1);
        ASSERT_TRUE(back.undead_info) << "a reanimated body stays so";
        EXPECT_EQ(back.undead_info->interaction_id, 21);
        EXPECT_EQ(back.undead_info->root_part, 3);
        EXPECT_EQ(back.undead_info->name, "the risen");
        EXPECT_EQ(back.undead_info->grasp_count, 2);
        EXPECT_EQ(back.undead_info->watch_counter, 57);
        ASSERT_TRUE(back.consumption_memory);
        EXPECT_EQ(back.consumption_memory->eaten.mat_indices, std::vector<int32_t>{3});
        EXPECT_EQ(back.consumption_memory->eaten.ticks, std::vector<int32_t>{900});
        EXPECT_EQ(back.genes.app_mod_selection, (std::vector<uint8_t>{17, 240}));
        EXPECT_EQ(back.genes.color_selection, (std::vector<int16_t>{2, -1, 0}));
        EXPECT_EQ(back.tissue_styles.kinds, (std::vector<int16_t>{3, -1}));
        EXPECT_EQ(back.tissue_styles.civs, (std::vector<int32_t>{8, -1}));
        EXPECT_EQ(back.tissue_styles.preference_ids, (std::vector<int32_t>{1, -1}));
        EXPECT_EQ(back.tissue_styles.lengths, (std::vector<int32_t>{260, -30000}));
        EXPECT_EQ(back.appearance_colors, (std::vector<int32_t>{6, 11}));
        const std::vector<uint8_t> second = bytes_of(back, full);
        // Stops at the shorter length so that neither vector is read past its end, and reports the
        // offset of the first difference. The sizes are compared afterwards, since equal
        // beginnings alone would hide a missing tail.
        for (size_t i = 0; i < std::min(first.size(), second.size()); ++i)
            ASSERT_EQ(second[i], first[i]) << "first difference at byte " << i;
        EXPECT_EQ(second.size(), first.size());
        drop_inventory(unit);
        drop_inventory(back);
        back.holds.clear();
        unit.holds.clear();
    }
}

// What the unit keeps between ticks beyond its body: its place in an
// invasion, its orders, its fighting state, its requests and its group, and
// the forms its body had under other castes.
TEST_F(unit_file, TheInvasionPlaceOrdersFightAndFormsComeBack)
{
    // Each form runs the whole sequence: an uneven style list, the full round trip, several kinds
    // of damage, and then the older versions from the newest to the oldest. The same unit is
    // spoilt and mended between steps, so a step that leaves it spoilt would make the later
    // refusals meaningless.
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "world save" : "chunk file");
        unitst unit;
        unit.id = 12;
        unit.invasion_id = 3;
        unit.invader_role = 10;
        unit.invasion_team_id = 4;
        unit.invasion_route_id = 7;
        unit.route_point_index = 27;
        unit.furthest_route_point = 17;
        unit.construction_target = {6, 7, 8};
        unit.wall_target = {9, 10, 11};
        unit_commandst order;
        order.giver = 40;
        order.flags = UNIT_COMMAND_FINISHED;
        order.x = 20, order.y = 21, order.z = 2;
        unit.commands.push_back(order);
        unit.last_command_year = 105;
        unit.last_command_season_count = 3000;
        // Creates the fighting state if there is none yet; a unit that never asks for it writes it
        // as absent, as the plain unit further down does.
        unit_combat_statest &fight = unit.get_combat_state();
        fight.opponent_ticks = 14;
        fight.opponent_flags = 1;
        fight.attack_seed = 9000;
        // The last value is the material index, and 70001 does not fit in 16 bits. The launcher
        // beside it is left alone and must come back with the id -1.
        fight.last_hit_weapon = {55, 24, 2, 0, 70001};
        unit.meeting_requests.push_back(new unit_meeting_requestst{5, 1});
        unit.group_membership = new unit_group_membershipst{17, 230};
        auto form = std::make_unique<physical_form_recordst>();
        form->name_a = 61;
        form->physical_attrs[2].value = 1500;
        form->list_a = {4, 5};
        unit.body_forms.push_back(std::move(form));
        unit.meeting_state = 2;
        unit.leave_countdown = 5000;
        unit.home_site = std::make_unique<unit_home_sitest>(unit_home_sitest{8, 3});
        unit.site_walker = std::make_unique<site_walker_statest>();
        unit.site_walker->destination_structure_id = 4;
        unit.site_walker->route_x[1] = 77;
        // Two points are on the route and the walker stands at index 1, inside it. The damage test
        // below moves only the index.
        unit.site_walker->route_length = 2;
        unit.site_walker->route_index = 1;
        unit.site_walker->flags = SITE_WALKER_LOGGED_NO_ZONE;
        unit.tamed_animal_ids = {20, 31};
        unit.tamed_animal_counts = {3, 1};

        // The style lists are read in step: one shorter than the kinds is
        // damage, not a read past its end later.
        unit.tissue_styles.kinds = {3, -1};
        unit.tissue_styles.civs = {8, -1};
        unit.tissue_styles.preference_ids = {1, -1};
        unit.tissue_styles.slot_ids = {0, -1};
        unit.tissue_styles.lengths = {260};
        // The writer does not object to the uneven lists, so the damage reaches the file and it is
        // the reader that has to refuse it.
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });
        {
            unitst uneven;
            compressed_filest in;
            ASSERT_TRUE(in.open(path, true));
            EXPECT_FALSE(uneven.read_file(in, CURRENT_SAVE_VERSION, full));
            // Besides returning false, the reader marks the stream itself as failed, so a caller
            // that looks only at the stream learns of it too.
            EXPECT_TRUE(in.failed());
        }
        // Mends the list, since the round trip that follows has to succeed.
        unit.tissue_styles.lengths = {260, -30000};
        unit.departure = std::make_unique<unit_departurest>();
        // The unit's own departure id has to agree with the two ids inside the departure record;
        // all three are set to 6.
        unit.departure->id = unit.departure->own_id = unit.departure_id = 6;
        unit.departure->destination_site_id = 40;
        unit.departure->season_count = 1200;
        unit.exit_record = std::make_unique<unit_exit_recordst>();
        unit.exit_record->flags = UNIT_EXIT_LEAVE_MAP;
        unit.exit_record->tick = 1200;
        unit.gait_in_use[0] = 2;
        unit.gait_chosen[0] = 2;
        unit.gait_chosen[2] = 1;
        unit.gait_control = unitst::GAIT_CHOSEN_BY_PLAYER;
        unit.attribute_cap_ids = {3, 7};
        // Caps pair up with the ids above by position: 900 belongs to 3 and -30000 to 7. The round
        // with a single cap below breaks this pairing.
        unit.attribute_caps = {900, -30000};
        unit.remembered_pos[0] = {4, 5, 6};
        unit.remembered_pos[1] = {4, 6, 6};
        unit.forced_glyph = 'X';
        unit.gene_race = 3;
        unit.gene_caste = 1;
        unit.event_collection_id = 12;
        unit.meeting_notes = {{-1, 44, 7, 1}};
        unit.keepstead_group_values[1] = 2;
        unit.keepstead_group_values[2] = 9;
        // Needs more than 32 bits, so a key stored as a 32-bit word would come back as 0.
        unit.keepstead_group_key = int64_t(1) << 40;
        const std::vector<uint8_t> first = bytes_of(unit, full);
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });

        unitst back;
        back.id = 12;
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, full); }));
        EXPECT_EQ(back.invasion_team_id, 4);
        EXPECT_EQ(back.invasion_route_id, 7);
        EXPECT_EQ(back.route_point_index, 27);
        EXPECT_EQ(back.furthest_route_point, 17);
        EXPECT_EQ(back.construction_target, (map_posst{6, 7, 8}));
        EXPECT_EQ(back.wall_target, (map_posst{9, 10, 11}));
        EXPECT_EQ(back.target_building, nullptr);
        ASSERT_EQ(back.commands.size(), 1u);
        EXPECT_EQ(back.commands[0].giver, 40);
        EXPECT_EQ(back.commands[0].flags, UNIT_COMMAND_FINISHED);
        EXPECT_EQ(back.commands[0].y, 21);
        EXPECT_EQ(back.last_command_season_count, 3000);
        ASSERT_TRUE(back.combat_state);
        EXPECT_EQ(back.combat_state->opponent_ticks, 14);
        EXPECT_EQ(back.combat_state->attack_seed, 9000);
        EXPECT_EQ(back.combat_state->last_hit_weapon.mat_index, 70001);
        // Nothing set the launcher, so this shows that weapon and launcher are kept apart in the
        // record.
        EXPECT_EQ(back.combat_state->last_hit_launcher.id, -1);
        ASSERT_EQ(back.meeting_requests.size(), 1u);
        EXPECT_EQ(back.meeting_requests[0]->code, 5);
        EXPECT_EQ(back.meeting_requests[0]->state, 1);
        ASSERT_TRUE(back.group_membership);
        EXPECT_EQ(back.group_membership->kind, 17);
        EXPECT_EQ(back.group_membership->group_id, 230);
        ASSERT_EQ(back.body_forms.size(), 1u);
        EXPECT_EQ(back.body_forms[0]->name_a, 61);
        EXPECT_EQ(back.body_forms[0]->physical_attrs[2].value, 1500);
        EXPECT_EQ(back.body_forms[0]->list_a, (std::vector<int32_t>{4, 5}));
        EXPECT_EQ(back.meeting_state, 2);
        EXPECT_EQ(back.leave_countdown, 5000);
        ASSERT_TRUE(back.home_site && back.site_walker);
        EXPECT_EQ(back.home_site->site_id, 8);
        EXPECT_EQ(back.home_site->structure_id, 3);
        EXPECT_EQ(back.site_walker->destination_structure_id, 4);
        EXPECT_EQ(back.site_walker->route_x[1], 77);
        EXPECT_EQ(back.site_walker->route_index, 1);
        EXPECT_EQ(back.site_walker->flags, SITE_WALKER_LOGGED_NO_ZONE);
        EXPECT_EQ(back.tamed_animal_ids, (std::vector<int32_t>{20, 31}));
        EXPECT_EQ(back.tamed_animal_counts, (std::vector<int32_t>{3, 1}));
        ASSERT_TRUE(back.departure && back.exit_record) << "a unit sent away still leaves after a load";
        EXPECT_EQ(back.departure_id, 6);
        EXPECT_EQ(back.departure->destination_site_id, 40);
        // The test never sets this word; 1 is what a new departure holds.
        EXPECT_EQ(back.departure->kind_words[2], 1);
        EXPECT_EQ(back.exit_record->flags, UNIT_EXIT_LEAVE_MAP);
        EXPECT_EQ(back.exit_record->tick, 1200);
        EXPECT_EQ(back.gait_in_use[0], 2);
        // Only element 0 was set, and a gait that is not set reads as -1. That makes -1 the lowest
        // value the reader accepts, as the second damage round shows.
        EXPECT_EQ(back.gait_in_use[1], -1);
        EXPECT_EQ(back.gait_chosen[2], 1);
        EXPECT_EQ(back.gait_control, unitst::GAIT_CHOSEN_BY_PLAYER) << "the player's choice of gait survives a save";
        EXPECT_EQ(back.attribute_cap_ids, (std::vector<int32_t>{3, 7}));
        EXPECT_EQ(back.attribute_caps, (std::vector<int32_t>{900, -30000}));
        EXPECT_EQ(back.remembered_pos[0].y, 5) << "a wounded unit's trail survives a save";
        EXPECT_EQ(back.remembered_pos[1].y, 6);
        EXPECT_EQ(back.forced_glyph, 'X');
        EXPECT_EQ(back.gene_race, 3);
        EXPECT_EQ(back.gene_caste, 1);
        EXPECT_EQ(back.event_collection_id, 12);
        ASSERT_EQ(back.meeting_notes.size(), 1u);
        EXPECT_EQ(back.meeting_notes[0].unit_id, 44);
        EXPECT_EQ(back.meeting_notes[0].value, 7);
        EXPECT_EQ(back.meeting_notes[0].flags, 1u);
        EXPECT_EQ(back.keepstead_group_values[0], -1);
        EXPECT_EQ(back.keepstead_group_values[1], 2);
        EXPECT_EQ(back.keepstead_group_values[2], 9);
        EXPECT_EQ(back.keepstead_group_key, int64_t(1) << 40);
        EXPECT_EQ(bytes_of(back, full), first);

        // Cap lists of different lengths, or a gait below -1, are damage.
        for (int round = 0; round < 2; ++round) {
            unitst spoilt;
            // One fault in each round: round 0 has one cap for two ids and valid gaits, round 1
            // has matching lists and a gait of -2. With both at once, a missing check could hide
            // behind the other.
            unit.attribute_caps = round == 0 ? std::vector<int32_t>{900} : std::vector<int32_t>{900, -30000};
            unit.gait_chosen[1] = round == 0 ? -1 : -2;
            write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });
            compressed_filest in;
            ASSERT_TRUE(in.open(path, true));
            EXPECT_FALSE(spoilt.read_file(in, CURRENT_SAVE_VERSION, full)) << round;
            EXPECT_TRUE(in.failed());
        }
        // Both fields are mended so that the next refusal can come only from the walk's index.
        unit.attribute_caps = {900, -30000};
        unit.gait_chosen[1] = -1;

        // A walk whose place on its route lies past its end is a damaged record.
        unit.site_walker->route_index = 3;
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });
        unitst broken;
        compressed_filest damaged;
        ASSERT_TRUE(damaged.open(path, true));
        EXPECT_FALSE(broken.read_file(damaged, CURRENT_SAVE_VERSION, full));
        EXPECT_TRUE(damaged.failed());
        // The refused walk must not stay on the unit, where later code could use its index.
        EXPECT_FALSE(broken.site_walker);
        unit.site_walker->route_index = 1;

        // The tamed creatures are found by bisection: lists out of order, or
        // of different lengths, are damage.
        for (const auto &[ids, counts] : {std::pair<std::vector<int32_t>, std::vector<int32_t>>{{31, 20}, {1, 3}},
                                          {{20, 20}, {1, 3}},
                                          {{20, 31}, {1}}}) {
            // The three pairs are ids in falling order, an id given twice, and two ids with one
            // count. A bisection needs strictly rising ids, and a count has to exist for each id
            // it can find.
            unit.tamed_animal_ids = ids;
            unit.tamed_animal_counts = counts;
            write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });
            unitst spoiled;
            compressed_filest in;
            ASSERT_TRUE(in.open(path, true));
            EXPECT_FALSE(spoiled.read_file(in, CURRENT_SAVE_VERSION, full));
            EXPECT_TRUE(in.failed());
        }
        unit.tamed_animal_ids = {20, 31};
        unit.tamed_animal_counts = {3, 1};

        // A unit that never fought, asked or joined writes them absent and
        // reads them back absent.
        unitst plain, plain_back;
        write_with_sentinel(path, [&](compressed_filest &f) { plain.write_file(f, full); });
        // Gives the reading unit a request of its own, so that the empty list expected below shows
        // the reader clearing what was there and not merely adding nothing.
        plain_back.meeting_requests.push_back(new unit_meeting_requestst{});
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return plain_back.read_file(f, CURRENT_SAVE_VERSION, full); }));
        EXPECT_FALSE(plain_back.combat_state);
        EXPECT_FALSE(plain_back.group_membership);
        EXPECT_TRUE(plain_back.meeting_requests.empty());
        EXPECT_EQ(plain_back.wall_target.x, -30000);

        EXPECT_FALSE(plain_back.home_site);
        EXPECT_FALSE(plain_back.site_walker);

        // A record of 3556 ends before the ten gait options, the gait
        // control word, the two empty cap lists and the count of item claims:
        // the reader takes the body's gaits, no caps and no claims, whatever
        // it held.
        // A record of 3558 ends before the unit's own gear and its visit:
        // the reader keeps neither, whatever it held.
        // A record of 3559 ends before the entity position: the reader
        // takes none. A record of 3560 ends before the five style lists, the
        // colours and the two lists of leaking layers: the reader keeps none
        // of them. A record of 3561 ends before the disturbing event, the
        // fluid list, the two spill points, the two remembered positions and
        // the count of parleys: no disturber, every fluid layer full, nothing
        // spilled, no trail and no parley.
        // A record of 3562 ends before the forced glyph, the genes' race and
        // caste, the event collection, the count of meeting notes, the group
        // fields and the count of remembered places: none of them, whatever
        // the unit held.
        // A record of 3563 ends before the count of research aims: none,
        // whatever the unit held. A record of 3564 ends before the custody
        // of an interrogation: nobody taken along, nobody taking it.
        const std::vector<uint8_t> plain_bytes = bytes_of(plain, full);
        // TAIL_N is the number of bytes at the end of a plain record that versions before N do not
        // have, so cutting it off leaves a record of version N - 1. Here that is two 32-bit ids, 8
        // bytes. Each later constant adds its own fields to the one before. When the record grows
        // at its end, a new constant has to start this chain, or each cut below falls in the wrong
        // place.
        constexpr size_t TAIL_3565 = 2 * 4;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3565));
        });
        unitst before_3565;
        // The reading units in these version steps start with values that differ from the
        // defaults. A reader that merely skipped the absent fields would leave them standing and
        // fail the checks.
        before_3565.escorted_unit_id = 5;
        before_3565.escort_id = 6;
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_3565.read_file(f, 3564, full); }));
        EXPECT_EQ(before_3565.escorted_unit_id, -1);
        EXPECT_EQ(before_3565.escort_id, -1);
        // Only the 32-bit count of the research goals, as the plain unit has none: 4 + 8 = 12
        // bytes. These sizes hold only while the plain unit's lists stay empty.
        constexpr size_t TAIL_3564 = 4 + TAIL_3565;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3564));
        });
        unitst before_3564;
        before_3564.research_goals = {{2, 1, 2, 3}};
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_3564.read_file(f, 3563, full); }));
        EXPECT_TRUE(before_3564.research_goals.empty());
        // In order: the glyph byte, three words for the genes' race and caste and the event
        // collection, the count of notes, three group values, the 64-bit group key and the count
        // of places. That is 41 bytes, and with the 12 after them 53.
        constexpr size_t TAIL_3563 = 1 + 3 * 4 + 4 + 3 * 4 + 8 + 4 + TAIL_3564;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3563));
        });
        unitst before_3563;
        before_3563.forced_glyph = 'X';
        before_3563.gene_race = 3;
        before_3563.event_collection_id = 12;
        before_3563.meeting_notes = {{-1, 44, 7, 1}};
        before_3563.keepstead_group_values[1] = 2;
        before_3563.keepstead_group_key = 5;
        before_3563.remembered_places = {{0, false, 1, 1, 1}};
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_3563.read_file(f, 3562, full); }));
        EXPECT_EQ(before_3563.forced_glyph, 0);
        EXPECT_EQ(before_3563.gene_race, -1);
        EXPECT_EQ(before_3563.gene_caste, -1);
        EXPECT_EQ(before_3563.event_collection_id, -1);
        EXPECT_TRUE(before_3563.meeting_notes.empty());
        EXPECT_EQ(before_3563.keepstead_group_values[1], -1);
        EXPECT_EQ(before_3563.keepstead_group_key, -1);
        EXPECT_TRUE(before_3563.remembered_places.empty());
        {
            // A negative count of notes is a damaged record.
            std::vector<uint8_t> bad = plain_bytes;
            // Counts back from the end to the count of notes: 12 bytes of later versions, 4 for
            // the count of places, 8 for the key, 12 for the group values and 4 for the count
            // itself, 40 in all. Four bytes of 0xff there read as -1.
            std::fill_n(bad.end() - (3 * 4 + 8 + 4 + 4 + TAIL_3564), 4, uint8_t(0xff));
            write_with_sentinel(path, [&](compressed_filest &f) { f.write_data(bad.data(), int32_t(bad.size())); });
            unitst spoiled;
            compressed_filest in;
            ASSERT_TRUE(in.open(path, true));
            EXPECT_FALSE(spoiled.read_file(in, CURRENT_SAVE_VERSION, full));
        }
        // The event id and the count of fluid amounts take 4 bytes each, the two spill points and
        // the two remembered positions three 16-bit values apiece, so 12 bytes a pair, and the
        // count of parleys 4. That is 36, and 89 with the tail after it.
        constexpr size_t TAIL_3562 = 4 + 4 + 6 * 2 + 2 * 3 * 2 + 4 + TAIL_3563;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3562));
        });
        unitst before_3562;
        before_3562.disturbed_by_event_id = 8;
        before_3562.layer_fluid_amounts = {3};
        before_3562.spill_origin = {1, 1, 1};
        before_3562.remembered_pos[0] = {1, 2, 3};
        before_3562.parley_entries = {{3, 2}};
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_3562.read_file(f, 3561, full); }));
        EXPECT_EQ(before_3562.disturbed_by_event_id, -1);
        EXPECT_TRUE(before_3562.layer_fluid_amounts.empty());
        EXPECT_EQ(before_3562.spill_origin.x, -30000);
        EXPECT_EQ(before_3562.spill_target.x, -30000);
        EXPECT_EQ(before_3562.remembered_pos[0].x, -30000);
        EXPECT_TRUE(before_3562.parley_entries.empty());
        // Eight empty lists, each only a 32-bit count: five for the styles, one for the colours
        // and two for the leaking layers. That adds 32 bytes and makes 121.
        constexpr size_t TAIL_3561 = 6 * 4 + 4 + 4 + TAIL_3562;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3561));
        });
        unitst before_3561;
        before_3561.tissue_styles.kinds = {1};
        before_3561.appearance_colors = {2};
        before_3561.layer_leak_flags = {2};
        before_3561.layer_leak_countdown = {9};
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_3561.read_file(f, 3560, full); }));
        EXPECT_TRUE(before_3561.tissue_styles.kinds.empty());
        EXPECT_TRUE(before_3561.appearance_colors.empty());
        EXPECT_TRUE(before_3561.layer_leak_flags.empty());
        EXPECT_TRUE(before_3561.layer_leak_countdown.empty());
        // The entity id and the assignment id of the position, 8 bytes more, for 129.
        constexpr size_t TAIL_3560 = 4 + 4 + TAIL_3561;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3560));
        });
        unitst before_position;
        before_position.position_entity_id = 4;
        before_position.position_assignment_id = 5;
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_position.read_file(f, 3559, full); }));
        EXPECT_EQ(before_position.position_entity_id, -1);
        EXPECT_EQ(before_position.position_assignment_id, -1);
        // The count of the unit's own gear and its visit link, 8 bytes more, for 137.
        constexpr size_t TAIL_3559 = 4 + 4 + TAIL_3560;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3559));
        });
        unitst before_gear;
        before_gear.personal_item_ids = {3};
        before_gear.visit_link = 9;
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_gear.read_file(f, 3558, full); }));
        EXPECT_TRUE(before_gear.personal_item_ids.empty());
        EXPECT_EQ(before_gear.visit_link, -1);
        // Gear out of order or repeated is damage: it is searched by bisection.
        for (const std::vector<int32_t> &gear : {std::vector<int32_t>{40, 31}, std::vector<int32_t>{31, 31}}) {
            // An otherwise blank unit, so the order of its gear is the only thing the reader can
            // object to: falling in the first case, one id twice in the second.
            unitst disordered;
            disordered.personal_item_ids = gear;
            write_with_sentinel(path, [&](compressed_filest &f) { disordered.write_file(f, full); });
            unitst spoiled;
            compressed_filest in;
            ASSERT_TRUE(in.open(path, true));
            EXPECT_FALSE(spoiled.read_file(in, CURRENT_SAVE_VERSION, full));
            EXPECT_TRUE(in.failed());
        }

        // A record of 3557 ends before the presence byte of the army's
        // order: the reader keeps none.
        constexpr size_t TAIL_3558 = 1 + TAIL_3559;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3558));
        });
        unitst before_travel;
        before_travel.army_travel = std::make_unique<unit_army_travelst>();
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_travel.read_file(f, 3557, full); }));
        EXPECT_FALSE(before_travel.army_travel);
        // A damaged presence byte is refused.
        std::vector<uint8_t> spoiled_bytes = plain_bytes;
        // Stepping back by this tail from the end lands exactly on the presence byte. The rest of
        // the record is unchanged, so only the 7 can cause the refusal.
        spoiled_bytes[spoiled_bytes.size() - TAIL_3558] = 7;
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(spoiled_bytes.data(), int32_t(spoiled_bytes.size()));
        });
        {
            unitst spoiled;
            compressed_filest in;
            ASSERT_TRUE(in.open(path, true));
            EXPECT_FALSE(spoiled.read_file(in, CURRENT_SAVE_VERSION, full));
        }

        // Eleven words for the ten gait options and the control word, two for the counts of the
        // cap lists and one for the count of claims: 56 bytes, 194 with the tail.
        constexpr size_t TAIL_3557 = 11 * 4 + 2 * 4 + 4 + TAIL_3558;
        // The sizes are unsigned, so cutting more than the record holds would wrap round to a huge
        // length. The largest cut below takes 71 + 194 = 265 bytes, and the record must be longer
        // than that.
        ASSERT_GT(plain_bytes.size(), 71u + TAIL_3557);
        write_with_sentinel(path, [&](compressed_filest &f) {
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - TAIL_3557));
        });
        unitst before_gaits;
        before_gaits.gait_in_use[0] = 3;
        before_gaits.gait_control = 1;
        before_gaits.attribute_cap_ids = {1};
        before_gaits.item_claims.push_back({nullptr, 1});
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return before_gaits.read_file(f, 3556, full); }));
        // The reader sets the gait back to -1 and the control word to 0, and empties the lists of
        // caps and claims, all of which were filled above.
        EXPECT_EQ(before_gaits.gait_in_use[0], -1);
        EXPECT_EQ(before_gaits.gait_control, 0u);
        EXPECT_TRUE(before_gaits.attribute_cap_ids.empty());
        EXPECT_TRUE(before_gaits.item_claims.empty());

        // A record of 3553 ends before that state, the meeting state byte,
        // the two presence bytes of the site walk, the two empty lists of
        // tamed creatures and the leave countdown after it, and the two
        // presence bytes and the id of a departure: what the reading unit
        // held stays as a new unit has it.
        write_with_sentinel(path, [&](compressed_filest &f) {
            // The further 71 bytes are the fields listed above, again as a plain unit writes them.
            // Passing 3553 makes the reader stop before them; with a newer version it would run on
            // into the sentinel.
            f.write_data(plain_bytes.data(), int32_t(plain_bytes.size() - 71 - TAIL_3557));
        });
        unitst old;
        ASSERT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return old.read_file(f, 3553, full); }));
        EXPECT_EQ(old.invasion_route_id, -1);
        EXPECT_TRUE(old.commands.empty());
        EXPECT_FALSE(old.combat_state);
        EXPECT_FALSE(old.departure);
        EXPECT_EQ(old.departure_id, -1);
        EXPECT_FALSE(old.exit_record);
    }
}

// Three entries are saved and the middle one's item then disappears from the world. The read still
// succeeds: the lost entry is left out, its neighbours close up in their old order, and the error
// log names the id that was not found.
TEST_F(unit_file, AnEntryWhoseItemIsGoneIsDroppedWithItsLine)
{
    unitst unit;
    unit.id = 12;
    for (int32_t id : {31, 77, 82}) {
        auto *entry = new unit_inventory_itemst();
        entry->item = add_item(id);
        unit.inventory.push_back(entry);
    }
    write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, true); });
    // Happens after the write, so the file still holds the id 77. The object itself lives on in
    // the fixture, and only the lookup by id fails.
    std::erase(world.items.all_items, unit.inventory[1]->item);

    unitst back;
    back.id = 12;
    EXPECT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, true); }));
    ASSERT_EQ(back.inventory.size(), 2u);
    EXPECT_EQ(back.inventory[0]->item->id, 31);
    EXPECT_EQ(back.inventory[1]->item->id, 82);
    const std::vector<std::string> lines = errorlog_lines();
    // Searches the whole log, as the read may have added other lines besides this one.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NULL inventory item on load: id #77"), lines.end());
    drop_inventory(unit);
    drop_inventory(back);
}

// The inventory's layout on disk, byte for byte: the count of entries (an
// empty slot of the list is not one), then each entry's item link (a
// presence byte, then the id when there is an item), its mode and part as
// 16 bits and its seed and wound as 32 bits, all little-endian.
TEST_F(unit_file, TheInventoryIsWrittenAsLinksAndFourValuesAnEntry)
{
    unitst unit;
    unit.id = 12;
    auto *held = new unit_inventory_itemst();
    // No two bytes of these fields are alike, so the search below also catches a wrong byte order
    // or two fields exchanged: 0x01020304 must appear as 04 03 02 01.
    held->item = add_item(0x01020304);
    held->mode = 0x0506;
    held->body_part_id = 0x0708;
    held->pet_seed = 0x090A0B0C;
    held->wound_id = 0x0D0E0F10;
    // An entry without an item is still an entry. It writes a presence byte of 0 and no id, then
    // its other four values as usual; the negative ones show the sign carried through, -2 as FE
    // FF.
    auto *empty = new unit_inventory_itemst();
    empty->mode = 0x1112;
    empty->body_part_id = -2;
    empty->pet_seed = 0x13141516;
    empty->wound_id = -3;
    // Three slots but a count of 2, because the null slot in the middle writes nothing.
    unit.inventory = {held, nullptr, empty};
    // Four bytes of count, 17 for the entry with an item and 13 for the one without, whose id is
    // missing: 34 in all.
    const std::vector<uint8_t> expected = {2,    0,    0,    0,                                            // count
                                           1,    0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07,        // held
                                           0x0C, 0x0B, 0x0A, 0x09, 0x10, 0x0F, 0x0E, 0x0D,              //
                                           0,    0x12, 0x11, 0xFE, 0xFF, 0x16, 0x15, 0x14, 0x13,        // empty
                                           0xFD, 0xFF, 0xFF, 0xFF};
    const std::vector<uint8_t> bytes = bytes_of(unit, true);
    // Looks for the run anywhere in the record, so fields added before the inventory do not upset
    // this test.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expected.begin(), expected.end()), bytes.end());
    unit.inventory.erase(unit.inventory.begin() + 1);
    drop_inventory(unit);
}

// The unit carries both artifacts, but only one has the unit's own figure as its holder. The world
// save keeps both entries, while the chunk form writes only the one whose record names figure 5.
TEST_F(unit_file, TheChunkFormLeavesArtifactsOfOtherHoldersBehind)
{
    // One artifact held by the unit's figure 5, one by figure 6.
    std::vector<artifact_recordst *> records;
    unitst unit;
    unit.id = 12;
    unit.hist_figure_id = 5;
    for (int32_t holder : {5, 6}) {
        auto *entry = new unit_inventory_itemst();
        // Gives the ids 36 and 37, so the 36 expected below is the artifact held by the unit's own
        // figure.
        entry->item = add_item(31 + holder);
        records.push_back(new artifact_recordst(false));
        // Ties the record to the item, which is how the writer can get from an inventory entry to
        // the artifact's holder.
        bind_artifact_record(*records.back(), *entry->item);
        records.back()->holder_hfid = holder;
        unit.inventory.push_back(entry);
    }
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "world save" : "chunk file");
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, full); });
        unitst back;
        back.id = 12;
        EXPECT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, full); }));
        ASSERT_EQ(back.inventory.size(), full ? 2u : 1u);
        EXPECT_EQ(back.inventory[0]->item->id, 36);
        drop_inventory(back);
    }
    drop_inventory(unit);
    for (artifact_recordst *record : records) {
        // The items belong to the fixture, so each record lets go of its item before it is
        // deleted.
        record->item = nullptr;
        delete_artifact_record(record);
    }
}

// A stored caste the race does not have is read as caste 0 and logged. The value -1 means no
// caste: it stays as it is and logs nothing, just like the valid caste 0.
TEST_F(unit_file, ACasteOutsideTheRaceBecomesTheFirstWithItsLine)
{
    one_caste_creature dwarf;
    dwarf.creature().token = "DWARF";
    struct casest {
        int16_t stored, read;
        // The number in the logged line is one more than the stored caste: 1 is reported as 2, and
        // -2 as -1.
        const char *line;  // null: no line
    };
    for (const casest &c : {casest{1, 0, "Creature caste outside of creature caste bounds: 2 for DWARF with 1 caste(s)"},
                            casest{-2, 0, "Creature caste outside of creature caste bounds: -1 for DWARF with 1 caste(s)"},
                            casest{-1, -1, nullptr}, casest{0, 0, nullptr}}) {
        SCOPED_TRACE(c.stored);
        unitst unit;
        unit.id = 12;
        unit.race = dwarf.race;
        unit.caste = c.stored;
        // One modifier, while the caste has none, so a read that ends with a valid caste has
        // something to trim.
        unit.body_modifiers = {4};
        write_with_sentinel(path, [&](compressed_filest &f) { unit.write_file(f, true); });
        // The log keeps growing over the cases, so its length is noted here and only the lines
        // added after it are examined. Otherwise a line from an earlier case could satisfy this
        // one, or spoil a case that expects none.
        const size_t before = errorlog_lines().size();
        unitst back;
        back.id = 12;
        EXPECT_TRUE(read_to_sentinel(path, [&](compressed_filest &f) { return back.read_file(f, CURRENT_SAVE_VERSION, true); }));
        EXPECT_EQ(back.caste, c.read);
        const std::vector<std::string> lines = errorlog_lines();
        const std::vector<std::string> added(lines.begin() + std::ptrdiff_t(before), lines.end());
        const bool bounds_line = std::any_of(added.begin(), added.end(), [](const std::string &line) {
            return line.starts_with("Creature caste outside");
        });
        if (c.line) EXPECT_NE(std::find(added.begin(), added.end(), c.line), added.end());
        else EXPECT_FALSE(bounds_line);
        // A caste of the race brings its body and trims the modifiers to
        // the caste's, which has none.
        EXPECT_EQ(back.body != nullptr, c.read == 0);
        // Only the stored -1 keeps its modifier: with no caste there is no body to measure the
        // list against, and so no line about an adjustment either.
        EXPECT_EQ(back.body_modifiers.size(), c.read == 0 ? 0u : 1u);
        EXPECT_EQ(std::count(added.begin(), added.end(), "Unit has misaligned body modifiers.  Adjusting."),
                  c.read == 0 ? 1 : 0);
    }
}

}  // namespace
