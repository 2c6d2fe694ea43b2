// The saved form of activities: every kind this program makes comes back
// from its record as it went in, a second write is byte-identical, and a
// record the program cannot place is refused rather than misread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "units/actions/conversation_turn.h"
#include "units/activity.h"
#include "units/activity_group_events.h"
#include "units/activity_reunion_event.h"
#include "units/proposers/location_outings.h"

namespace {

std::string bytes_of(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_entry(const activity_entryst &entry, const std::string &path)
{
    compressed_filest file;
    file.compressed = false;  // so the bytes can be counted
    ASSERT_TRUE(file.open(path, false));
    entry.write(file);
    ASSERT_TRUE(file.close());
}

// Every kind that play makes, with fields away from their defaults.
activity_entryst *full_entry()
{
    auto *entry = new activity_entryst();
    entry->id = 12;
    entry->type = ACTIVITY_KIND_CONFLICT;
    entry->army_controller_id = 7;

    auto *conflict = new activity_event_conflictst();
    conflict->event_id = 0;
    conflict->activity_id = 12;
    conflict_sidest *a = conflict->add_side();
    a->figure_ids = {3, 5};
    a->unit_ids = {30, 50};
    a->peak_strength = 9;
    auto *against = new conflict_opponentst();
    against->side_id = 1;
    against->level = 4;
    a->opponents.push_back(against);
    conflict->add_side()->unit_ids = {60};
    conflict->insurrection_collection_id = 88;
    conflict->tagged_items.push_back(new activity_tagged_itemst{2, 400, 1});
    conflict->building_uses.push_back(new activity_building_usest{1, 77, 30, 0});
    entry->events.push_back(conflict);

    auto *worship = new location_worship_eventst();
    worship->event_id = 1;
    worship->parent_event_id = 0;
    worship->flags = ACTIVITY_EVENT_FINISHED;
    worship->site_id = 2;
    worship->location_id = 6;
    worship->zone_id = 41;
    worship->participants = {{3, 5}, {30, 50}, {5}, {50}, 12, 1};
    entry->events.push_back(worship);

    auto *range = new activity_event_ranged_practicest();
    range->event_id = 2;
    range->zone_id = -1;
    range->lane_x = 14;
    range->lane_y = 15;
    entry->events.push_back(range);

    auto *drill = new activity_event_individual_skill_drillst();
    drill->event_id = 3;
    drill->zone_id = 44;
    drill->participants.figure_ids = {3};
    drill->participants.unit_ids = {30};
    entry->events.push_back(drill);

    auto *ponder = new activity_event_topicst(ACTIVITY_EVENT_DISCUSS_TOPIC);
    ponder->event_id = 4;
    ponder->topic = {0, 3, 16};
    ponder->timer = 55;
    ponder->leader_hfid = 5;
    ponder->zone_id = 41;
    entry->events.push_back(ponder);

    auto *research = new activity_event_topicst(ACTIVITY_EVENT_RESEARCH);
    research->event_id = 5;
    research->site_id = 2;
    entry->events.push_back(research);

    auto *play = new location_play_eventst();
    play->event_id = 6;
    play->area.mask[24] = 1;
    play->area.x = 10;
    play->area.y = 11;
    play->area.z = 2;
    entry->events.push_back(play);

    auto *meeting = new activity_event_encounterst();
    meeting->event_id = 7;
    meeting->participant_figure_ids = {3};
    meeting->entity_ids = {21};
    meeting->start_year = 250;
    meeting->start_tick = 1200;
    meeting->targets.push_back({4, 60, 6, 100, 101, 102});
    entry->events.push_back(meeting);

    auto *harass = new activity_event_harassmentst();
    harass->event_id = 8;
    harass->figure_ids = {3, 5};
    harass->targets.push_back({6, {301, 17, 50}});
    harass->value = 2;
    harass->start_year = 251;
    entry->events.push_back(harass);

    auto *guard = new activity_event_guardst();
    guard->event_id = 9;
    guard->figure_ids = {8};
    entry->events.push_back(guard);

    auto *show = new activity_event_performancest();
    show->event_id = 10;
    show->performance_type = 1;
    show->poetic_form_id = 3;
    show->play_order_index = 2;
    show->roles.push_back(new performance_participantst{1, 0, 30, 3});
    entry->events.push_back(show);

    auto *talk = new activity_event_conversationst();
    talk->event_id = 11;
    talk->participants.unit_ids = {30, 50};
    talk->participants.figure_ids = {3, 5};
    talk->state = 20;
    talk->current_topic = {0, 1, 2};
    entry->events.push_back(talk);

    auto *write = new activity_event_writest();
    write->event_id = 12;
    write->topic = {0, 4, 8};
    entry->events.push_back(write);
    entry->events.push_back(new activity_event_copy_written_contentst());
    entry->events.back()->event_id = 13;
    entry->events.push_back(new activity_event_make_believest());
    entry->events.back()->event_id = 14;
    entry->events.push_back(new activity_event_readst());
    entry->events.back()->event_id = 15;
    auto *reunion = new activity_event_reunionst();
    reunion->event_id = 16;
    reunion->participants = {3, 9};
    reunion->participant_units = {30, 90};
    reunion->start_year = 252;
    reunion->reunion_flags = 1;
    entry->events.push_back(reunion);
    entry->next_event_id = 17;
    return entry;
}

}  // namespace

TEST(activity_file, EveryKindComesBackAndSavesAgainByteForByte)
{
    activity_entryst *entry = full_entry();
    write_entry(*entry, "first.dat");

    activity_entryst back;
    {
        compressed_filest file;
        file.compressed = false;
        ASSERT_TRUE(file.open("first.dat", true));
        ASSERT_TRUE(back.read(file, 3556)) << file.error_text();
    }
    EXPECT_EQ(back.id, 12);
    EXPECT_EQ(back.type, ACTIVITY_KIND_CONFLICT);
    EXPECT_EQ(back.army_controller_id, 7);
    EXPECT_EQ(back.next_event_id, 17);
    ASSERT_EQ(back.events.size(), entry->events.size());
    for (size_t i = 0; i < back.events.size(); ++i) {
        EXPECT_EQ(back.events[i]->get_type(), entry->events[i]->get_type()) << i;
        EXPECT_EQ(back.events[i]->event_id, entry->events[i]->event_id) << i;
    }

    auto &conflict = dynamic_cast<activity_event_conflictst &>(*back.events[0]);
    ASSERT_EQ(conflict.sides.size(), 2u);
    EXPECT_EQ(conflict.sides[0]->figure_ids, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(conflict.sides[0]->peak_strength, 9);
    ASSERT_NE(conflict.sides[0]->find_opponent(1), nullptr);
    EXPECT_EQ(conflict.sides[0]->find_opponent(1)->level, 4);
    EXPECT_EQ(conflict.next_side_id, 2);
    EXPECT_EQ(conflict.insurrection_collection_id, 88);
    ASSERT_EQ(conflict.tagged_items.size(), 1u);
    EXPECT_EQ(conflict.tagged_items[0]->item_id, 400);
    ASSERT_EQ(conflict.building_uses.size(), 1u);
    EXPECT_EQ(conflict.building_uses[0]->building_id, 77);

    auto &worship = dynamic_cast<location_worship_eventst &>(*back.events[1]);
    EXPECT_EQ(worship.flags, ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(worship.parent_event_id, 0);
    EXPECT_EQ(worship.location_id, 6);
    EXPECT_EQ(worship.participants.free_unit_ids, std::vector<int32_t>{50});
    EXPECT_EQ(worship.participants.event_id, 1);

    auto &range = dynamic_cast<activity_event_ranged_practicest &>(*back.events[2]);
    EXPECT_EQ(range.lane_x, 14);
    EXPECT_EQ(range.lane_z, -30000) << "without its range the lane has no level";
    EXPECT_EQ(dynamic_cast<activity_event_individual_skill_drillst &>(*back.events[3]).zone_id, 44);

    auto &discuss = dynamic_cast<activity_event_topicst &>(*back.events[4]);
    EXPECT_EQ(discuss.get_type(), ACTIVITY_EVENT_DISCUSS_TOPIC);
    EXPECT_EQ(discuss.topic.flag, 16);
    EXPECT_EQ(discuss.timer, 55);
    EXPECT_EQ(discuss.leader_hfid, 5);
    EXPECT_EQ(dynamic_cast<activity_event_topicst &>(*back.events[5]).site_id, 2);

    auto &play = dynamic_cast<location_play_eventst &>(*back.events[6]);
    EXPECT_EQ(play.area.mask[24], 1);
    EXPECT_EQ(play.area.z, 2);

    auto &meeting = dynamic_cast<activity_event_encounterst &>(*back.events[7]);
    EXPECT_TRUE(meeting.is_about(60));
    EXPECT_EQ(meeting.targets[0].z, 102);
    EXPECT_EQ(meeting.start_tick, 1200);

    auto &harass = dynamic_cast<activity_event_harassmentst &>(*back.events[8]);
    ASSERT_EQ(harass.targets.size(), 1u);
    EXPECT_EQ(harass.targets[0].values[0], 301);
    EXPECT_EQ(harass.targets[0].values[1], 17);
    EXPECT_EQ(harass.targets[0].values[2], 50);
    EXPECT_EQ(harass.value, 2);

    auto &show = dynamic_cast<activity_event_performancest &>(*back.events[10]);
    EXPECT_EQ(show.poetic_form_id, 3);
    ASSERT_EQ(show.roles.size(), 1u);
    EXPECT_EQ(show.roles[0]->figure_id, 3);

    auto &talk = dynamic_cast<activity_event_conversationst &>(*back.events[11]);
    EXPECT_EQ(talk.participants.unit_ids, (std::vector<int32_t>{30, 50}));
    EXPECT_EQ(talk.state, 20);
    EXPECT_EQ(talk.current_topic.flag, 2);
    EXPECT_EQ(dynamic_cast<activity_event_writest &>(*back.events[12]).topic.category, 4);

    auto &reunion = dynamic_cast<activity_event_reunionst &>(*back.events[16]);
    EXPECT_EQ(reunion.participant_units, (std::vector<int32_t>{30, 90}));
    EXPECT_EQ(reunion.start_year, 252);
    EXPECT_EQ(reunion.reunion_flags, 1);

    write_entry(back, "second.dat");
    EXPECT_EQ(bytes_of("first.dat"), bytes_of("second.dat"));
    delete entry;
}

TEST(activity_file, AnEventWithNothingTaggedWritesTwoZeroCountsAfterItsFourInts)
{
    activity_entryst entry;
    entry.events.push_back(new activity_event_copy_written_contentst());
    write_entry(entry, "copy.dat");
    // id, type, controller, count, the kind, four base ints, two counts,
    // ten copy fields, the next event id
    EXPECT_EQ(std::filesystem::file_size("copy.dat"), 4u + 2 + 4 + 4 + 2 + 16 + 8 + 40 + 4);
    const std::string bytes = bytes_of("copy.dat");
    EXPECT_EQ(bytes.substr(16 + 16, 8), std::string(8, '\0'));
}

TEST(activity_file, AKindThisProgramDoesNotMakeOrADamagedListIsRefused)
{
    struct casest {
        const char *name;
        int16_t kind;
        int32_t tagged;
    } cases[] = {
        {"a kind outside the known ones", 40, 0},
        {"a kind no event of this program is", 11, 0},
        {"a negative tagged count", ACTIVITY_EVENT_GUARD, -3},
    };
    for (const casest &c : cases) {
        {
            compressed_filest file;
            file.compressed = false;
            ASSERT_TRUE(file.open("bad.dat", false));
            file.write_int32(1);
            file.write_int16(2);
            file.write_int32(-1);
            file.write_int32(1);
            file.write_int16(c.kind);
            for (int i = 0; i < 4; ++i) file.write_int32(0);
            file.write_int32(c.tagged);
            ASSERT_TRUE(file.close());
        }
        activity_entryst entry;
        compressed_filest file;
        file.compressed = false;
        ASSERT_TRUE(file.open("bad.dat", true));
        EXPECT_FALSE(entry.read(file, 3556)) << c.name;
        EXPECT_TRUE(file.failed()) << c.name;
    }
    EXPECT_EQ(create_activity_event(-1), nullptr);
    EXPECT_EQ(create_activity_event(28), nullptr);
}
