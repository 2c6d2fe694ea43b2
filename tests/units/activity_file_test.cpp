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
#include "defs/converters/skill_words.h"
#include "defs/skills.h"
#include "units/actions/conversation_turn.h"
#include "units/activity.h"
#include "units/activity_worship_event.h"
#include "units/activity_group_events.h"
#include "units/activity_prayer_event.h"
#include "units/activity_reunion_event.h"
#include "units/activity_service_event.h"
#include "units/activity_training_events.h"
#include "units/combat/sparring.h"
#include "units/activity_research_event.h"
#include "units/proposers/location_outings.h"

namespace {

// Saves activity entries, loads them again and compares both the fields and the bytes.
// full_entry() builds one entry with 24 events, write_entry() saves it uncompressed, and the first
// test reads it back and saves it a second time. The other tests fix the byte size of single
// records, feed in damaged ones, and check the event factory, the task names and the conditions
// that end an event. The checks after loading find events by position, so the order in which
// full_entry() adds them must match the indices used there.
std::string bytes_of(const std::string &path)
{
    // Binary mode and the stream buffer iterators keep each byte as stored, with no skipped blanks
    // or changed line ends. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns void because ASSERT_TRUE leaves the function it stands in with a plain return. A failure
// here is recorded and ends this helper, but the calling test goes on.
void write_entry(const activity_entryst &entry, const std::string &path)
{
    compressed_filest file;
    file.compressed = false;  // so the bytes can be counted
    // The second argument chooses the direction: false opens for writing, true for reading.
    ASSERT_TRUE(file.open(path, false));
    entry.write(file);
    ASSERT_TRUE(file.close());
}

// Every kind that play makes, with fields away from their defaults.
activity_entryst *full_entry()
{
    // The caller owns the entry and deletes it.
    auto *entry = new activity_entryst();
    entry->id = 12;
    entry->type = ACTIVITY_KIND_CONFLICT;
    entry->army_controller_id = 7;

    auto *conflict = new activity_event_conflictst();
    // Events are pushed straight into the list here, so their ids are set by hand, and
    // next_event_id has to be set to match at the end.
    conflict->event_id = 0;
    conflict->activity_id = 12;
    conflict_sidest *a = conflict->add_side();
    a->figure_ids = {3, 5};
    a->unit_ids = {30, 50};
    a->peak_strength = 9;
    auto *against = new conflict_opponentst();
    // Refers to the second side by number before that side is added below; find_opponent(1) looks
    // it up by this number after loading.
    against->side_id = 1;
    against->level = 4;
    a->opponents.push_back(against);
    conflict->add_side()->unit_ids = {60};
    conflict->insurrection_collection_id = 88;
    conflict->step_count = 420;
    conflict->quiet_step_count = 37;
    conflict->check_countdown = 90;
    // The role comes first and the item id second. Items and buildings are named only by id, so
    // item 400 and building 77 need not exist for the record to be written and read.
    conflict->tagged_items.push_back(new activity_tagged_itemst{2, 400, 1});
    conflict->building_uses.push_back(new activity_building_usest{1, 77, 30, 0});
    entry->events.push_back(conflict);

    auto *worship = new activity_event_worshipst();
    worship->event_id = 1;
    worship->parent_event_id = 0;
    worship->flags = ACTIVITY_EVENT_FINISHED;
    worship->site_id = 2;
    worship->location_id = 6;
    worship->zone_id = 41;
    worship->ticks_since_performance = 1234;
    // In order: figure ids, unit ids, free figure ids, free unit ids, activity id, event id. The
    // free lists differ from the full ones, so a reader that mixed them up would be noticed.
    worship->participants = {{3, 5}, {30, 50}, {5}, {50}, 12, 1};
    entry->events.push_back(worship);

    auto *range = new activity_event_ranged_practicest();
    range->event_id = 2;
    // No range is assigned, and lane_z is left alone while x and y are set, so the load can be
    // checked for the value that means no level.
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

    // One class serves several topic kinds and the constructor argument picks which, so the kind
    // itself has to survive the save along with the fields.
    auto *ponder = new activity_event_topicst(ACTIVITY_EVENT_DISCUSS_TOPIC);
    ponder->event_id = 4;
    ponder->topic = {0, 3, 16};
    ponder->timer = 55;
    ponder->leader_hfid = 5;
    ponder->zone_id = 41;
    entry->events.push_back(ponder);

    auto *research = new activity_event_researchst();
    research->event_id = 5;
    research->site_id = 2;
    entry->events.push_back(research);

    auto *play = new location_play_eventst();
    play->event_id = 6;
    // An element well past the first shows that the mask is saved as a whole and keeps its
    // positions.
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
    // The second value, 60, is what is_about() matches after loading, and the last one is z.
    meeting->targets.push_back({4, 60, 6, 100, 101, 102});
    entry->events.push_back(meeting);

    auto *harass = new activity_event_harassmentst();
    harass->event_id = 8;
    harass->figure_ids = {3, 5};
    // Three different numbers, so that values read back in another order would show.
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
    // The fourth value is the figure id, then come the instrument's item id, its building id (-1
    // for none), x and y; the last is the flags. Figure 3 and item 44 are checked under those
    // names below.
    show->roles.push_back(new performance_participantst{1, 0, 30, 3, 44, -1, 5, 6, 0, 4});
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
    write->zone_id = 70, write->site_id = 5, write->location_id = 2;
    write->work_flags = 3, write->work_timer = 1234, write->content_type = 4, write->content_detail = 9;
    entry->events.push_back(write);
    // Only the id of this event is set, so its record carries the defaults of the kind's own
    // fields.
    entry->events.push_back(new activity_event_copy_written_contentst());
    entry->events.back()->event_id = 13;
    auto *pretend = new activity_event_make_believest();
    pretend->event_id = 14;
    pretend->narration_flags = 3;
    pretend->absent_ticks = 9;
    pretend->ticks_left = 600;
    pretend->play_area.mask[0] = 1;
    pretend->play_area.x = 20;
    entry->events.push_back(pretend);
    auto *reading = new activity_event_readst();
    reading->event_id = 15;
    reading->zone_id = 71, reading->site_id = 5, reading->location_id = 2;
    reading->work_flags = 1, reading->work_timer = 1700;
    entry->events.push_back(reading);
    auto *reunion = new activity_event_reunionst();
    reunion->event_id = 16;
    reunion->participants = {3, 9};
    reunion->participant_units = {30, 90};
    reunion->start_year = 252;
    reunion->reunion_flags = 1;
    entry->events.push_back(reunion);

    auto *session = new activity_event_training_sessionst();
    session->event_id = 17;
    session->flags = ACTIVITY_EVENT_SQUAD;
    session->participants = {{3, 5}, {30, 50}, {3}, {30}, 12, 17};
    entry->events.push_back(session);

    auto *combat = new activity_event_combat_trainingst();
    combat->event_id = 18;
    // Parents are given by event id within the entry: the session 17 holds this training, which in
    // turn holds the demonstration 19. The prayer further down hangs in the same way under the
    // worship event 1.
    combat->parent_event_id = 17;
    combat->zone_id = 44;
    combat->leader_hfid = 5;
    combat->leader_unit_id = 50;
    // A negative value shows that the timer keeps its sign through the record.
    combat->organize_timer = -320;
    entry->events.push_back(combat);

    auto *lesson = new activity_event_skill_demonstrationst();
    lesson->event_id = 19;
    lesson->parent_event_id = 18;
    lesson->zone_id = 44;
    lesson->demonstrator_hfid = 5;
    lesson->demonstrator_unit_id = 50;
    lesson->skill = 39;
    lesson->organize_timer = 4;
    lesson->gather_timer = 0;
    lesson->lessons_left = 7;
    lesson->lesson_timer = 130;
    entry->events.push_back(lesson);

    auto *spar = new activity_event_sparringst();
    spar->event_id = 20;
    spar->zone_id = 44;
    spar->time_left = 1200;
    // The bout lists its fighters, then its countdown and its zone. Three fighters instead of two
    // make sure that the length of the list is stored and not taken to be a pair.
    spar->bouts.push_back(new sparring_matchst{{30, 50, 60}, 2500, 44});
    entry->events.push_back(spar);

    auto *prayer = new activity_event_prayerst();
    prayer->event_id = 21;
    prayer->parent_event_id = 1;
    prayer->deity_id = 900;
    prayer->sphere = 17;
    prayer->site_id = 2;
    prayer->location_id = 6;
    prayer->zone_id = 41;
    prayer->ticks_left = 2700;
    entry->events.push_back(prayer);

    auto *serve = new activity_event_fill_service_orderst();
    serve->event_id = 22;
    serve->server_hfid = 5;
    serve->server_unit_id = 50;
    serve->occupation_id = 8;
    serve->order_id = 3;
    serve->tagged_items.push_back(new activity_tagged_itemst{SERVICE_ITEM_GOBLET, 410, 0});
    entry->events.push_back(serve);

    auto *toys = new activity_event_play_with_toyst();
    toys->event_id = 23;
    toys->ticks_left = 450;
    toys->play_area.z = 3;
    // Filled in on purpose, so that the empty list expected after loading proves something.
    toys->toy_assignments.push_back(new toy_assignmentst{30, 411});
    entry->events.push_back(toys);
    // One past the highest id used above, 23. It is the last field of the entry's record, so it
    // also shows that the events before it were read to their exact length.
    entry->next_event_id = 24;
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
    EXPECT_EQ(back.next_event_id, 24);
    // An assertion, because the checks below index up to event 23 without looking at the size
    // again.
    ASSERT_EQ(back.events.size(), entry->events.size());
    for (size_t i = 0; i < back.events.size(); ++i) {
        // Kinds are compared for the whole list first, so a mismatch is reported with its position
        // before any cast depends on it.
        EXPECT_EQ(back.events[i]->get_type(), entry->events[i]->get_type()) << i;
        EXPECT_EQ(back.events[i]->event_id, entry->events[i]->event_id) << i;
    }

    // A cast to a reference throws std::bad_cast when the kind is wrong, so the test fails there
    // and does not go on with a null pointer.
    auto &conflict = dynamic_cast<activity_event_conflictst &>(*back.events[0]);
    ASSERT_EQ(conflict.sides.size(), 2u);
    EXPECT_EQ(conflict.sides[0]->figure_ids, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(conflict.sides[0]->peak_strength, 9);
    // Asserted because the next line follows the pointer.
    ASSERT_NE(conflict.sides[0]->find_opponent(1), nullptr);
    EXPECT_EQ(conflict.sides[0]->find_opponent(1)->level, 4);
    // full_entry() never sets this; it follows from its two add_side() calls. It has to come back
    // so that a side added after loading gets a number of its own.
    EXPECT_EQ(conflict.next_side_id, 2);
    EXPECT_EQ(conflict.insurrection_collection_id, 88);
    EXPECT_EQ(conflict.step_count, 420);
    EXPECT_EQ(conflict.quiet_step_count, 37);
    EXPECT_EQ(conflict.check_countdown, 90);
    ASSERT_EQ(conflict.tagged_items.size(), 1u);
    EXPECT_EQ(conflict.tagged_items[0]->item_id, 400);
    ASSERT_EQ(conflict.building_uses.size(), 1u);
    EXPECT_EQ(conflict.building_uses[0]->building_id, 77);

    auto &worship = dynamic_cast<activity_event_worshipst &>(*back.events[1]);
    EXPECT_EQ(worship.flags, ACTIVITY_EVENT_FINISHED);
    EXPECT_EQ(worship.parent_event_id, 0);
    EXPECT_EQ(worship.location_id, 6);
    EXPECT_EQ(worship.ticks_since_performance, 1234);
    // The fourth list of the record, which holds only unit 50 while the full list has 30 and 50.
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
    EXPECT_EQ(dynamic_cast<activity_event_researchst &>(*back.events[5]).site_id, 2);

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
    EXPECT_EQ(show.roles[0]->instrument_item_id, 44);
    EXPECT_EQ(show.roles[0]->instrument_building_id, -1);
    EXPECT_EQ(show.roles[0]->x, 5);
    EXPECT_EQ(show.roles[0]->y, 6);
    EXPECT_EQ(show.roles[0]->flags, 4) << "a performer without an instrument stays so";

    auto &talk = dynamic_cast<activity_event_conversationst &>(*back.events[11]);
    EXPECT_EQ(talk.participants.unit_ids, (std::vector<int32_t>{30, 50}));
    EXPECT_EQ(talk.state, 20);
    EXPECT_EQ(talk.current_topic.flag, 2);
    auto &write = dynamic_cast<activity_event_writest &>(*back.events[12]);
    EXPECT_EQ(write.topic.category, 4);
    EXPECT_EQ(write.topic.flag, 8);
    // Comparing the fields as one vector makes a failure print all of them side by side, so two
    // swapped fields are easy to spot. The order here must match the order of the expected
    // numbers.
    EXPECT_EQ(std::vector<int32_t>({write.zone_id, write.site_id, write.location_id, write.work_flags,
                                    write.work_timer, write.content_type, write.content_detail}),
              std::vector<int32_t>({70, 5, 2, 3, 1234, 4, 9}));

    auto &reading = dynamic_cast<activity_event_readst &>(*back.events[15]);
    EXPECT_EQ(std::vector<int32_t>({reading.zone_id, reading.site_id, reading.location_id, reading.work_flags,
                                    reading.work_timer}),
              std::vector<int32_t>({71, 5, 2, 1, 1700}));

    auto &reunion = dynamic_cast<activity_event_reunionst &>(*back.events[16]);
    EXPECT_EQ(reunion.participant_units, (std::vector<int32_t>{30, 90}));
    EXPECT_EQ(reunion.start_year, 252);
    EXPECT_EQ(reunion.reunion_flags, 1);

    auto &pretend = dynamic_cast<activity_event_make_believest &>(*back.events[14]);
    EXPECT_EQ(pretend.narration_flags, 3);
    EXPECT_EQ(pretend.absent_ticks, 9);
    EXPECT_EQ(pretend.ticks_left, 600);
    EXPECT_EQ(pretend.play_area.mask[0], 1);
    EXPECT_EQ(pretend.play_area.x, 20);

    auto &session = dynamic_cast<activity_event_training_sessionst &>(*back.events[17]);
    EXPECT_EQ(session.flags, ACTIVITY_EVENT_SQUAD);
    EXPECT_EQ(session.participants.free_figure_ids, std::vector<int32_t>{3});
    auto &combat = dynamic_cast<activity_event_combat_trainingst &>(*back.events[18]);
    EXPECT_EQ(combat.zone_id, 44);
    EXPECT_EQ(combat.leader_unit_id, 50);
    EXPECT_EQ(combat.organize_timer, -320);
    auto &lesson = dynamic_cast<activity_event_skill_demonstrationst &>(*back.events[19]);
    EXPECT_EQ(lesson.skill, 39);
    EXPECT_EQ(lesson.demonstrator_hfid, 5);
    EXPECT_EQ(lesson.gather_timer, 0);
    EXPECT_EQ(lesson.lessons_left, 7);
    EXPECT_EQ(lesson.lesson_timer, 130);
    auto &spar = dynamic_cast<activity_event_sparringst &>(*back.events[20]);
    EXPECT_EQ(spar.time_left, 1200);
    ASSERT_EQ(spar.bouts.size(), 1u);
    EXPECT_EQ(spar.bouts[0]->unit_ids, (std::vector<int32_t>{30, 50, 60}));
    EXPECT_EQ(spar.bouts[0]->countdown, 2500);
    // Unit 60 is the third fighter, so the search must go through the whole list of a bout, and it
    // must return the stored bout itself.
    EXPECT_EQ(spar.find_bout(60), spar.bouts[0]);
    auto &prayer = dynamic_cast<activity_event_prayerst &>(*back.events[21]);
    EXPECT_EQ(prayer.deity_id, 900);
    EXPECT_EQ(prayer.sphere, 17);
    EXPECT_EQ(prayer.zone_id, 41);
    EXPECT_EQ(prayer.ticks_left, 2700);
    auto &serve = dynamic_cast<activity_event_fill_service_orderst &>(*back.events[22]);
    EXPECT_EQ(serve.occupation_id, 8);
    EXPECT_EQ(serve.order_id, 3);
    ASSERT_EQ(serve.tagged_items.size(), 1u);
    EXPECT_EQ(serve.tagged_items[0]->role, SERVICE_ITEM_GOBLET);
    auto &toys = dynamic_cast<activity_event_play_with_toyst &>(*back.events[23]);
    EXPECT_EQ(toys.ticks_left, 450);
    EXPECT_EQ(toys.play_area.z, 3);
    EXPECT_TRUE(toys.toy_assignments.empty()) << "a loaded toy game hands out its toys again";

    // Saving the loaded entry also covers fields that have no check above: a value lost or changed
    // in loading would alter the second file. The first file was written while a toy was handed
    // out and the second with none, so equal bytes also show that toy assignments are not part of
    // the record.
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
    // The entry's id, type, controller and count with the event's kind take 4 + 2 + 4 + 4 + 2 = 16
    // bytes, and the four base ints take 16 more. The two counts therefore fill bytes 32 to 39.
    EXPECT_EQ(bytes.substr(16 + 16, 8), std::string(8, '\0'));
}

TEST(activity_file, AKindThisProgramDoesNotMakeOrADamagedListIsRefused)
{
    struct casest {
        const char *name;
        int16_t kind;
        // Written where the count of tagged items belongs. The last case pairs a bad count with a
        // known kind, so the kind cannot be the reason for the refusal.
        int32_t tagged;
    } cases[] = {
        {"a kind outside the known ones", 40, 0},
        {"the kind past the last", 28, 0},
        {"a negative tagged count", ACTIVITY_EVENT_GUARD, -3},
    };
    for (const casest &c : cases) {
        {
            compressed_filest file;
            file.compressed = false;
            ASSERT_TRUE(file.open("bad.dat", false));
            // The record is put together by hand in the order the entry is saved: id 1, type 2, no
            // controller, one event, then its kind, its four base ints and the tagged count. The
            // widths matter, since the type and the kind take two bytes and the rest four.
            file.write_int32(1);
            file.write_int16(2);
            file.write_int32(-1);
            file.write_int32(1);
            file.write_int16(c.kind);
            for (int i = 0; i < 4; ++i) file.write_int32(0);
            file.write_int32(c.tagged);
            // The file must be closed before the same name is opened for reading below.
            ASSERT_TRUE(file.close());
        }
        // A fresh entry for each case, so nothing half read from the one before is carried over.
        activity_entryst entry;
        compressed_filest file;
        file.compressed = false;
        ASSERT_TRUE(file.open("bad.dat", true));
        EXPECT_FALSE(entry.read(file, 3556)) << c.name;
        // A refusal must show in both places, in the result of read() and in the state of the
        // file.
        EXPECT_TRUE(file.failed()) << c.name;
    }
    // One value below the first kind and one past the last: the factory answers null at either
    // end, so its callers have to test for it.
    EXPECT_EQ(create_activity_event(-1), nullptr);
    EXPECT_EQ(create_activity_event(28), nullptr);
}

TEST(activity_file, EachKindUpToTheEncounterMakesItsOwnEvent)
{
    // The upper bound is included, and the kinds up to it have no gaps.
    for (int16_t kind = 0; kind <= ACTIVITY_EVENT_ENCOUNTER; ++kind) {
        activity_eventst *event = create_activity_event(kind);
        ASSERT_NE(event, nullptr) << kind;
        // A record identifies its event by this number, so an event that reported another kind
        // than the one it was made for would come back as something else.
        EXPECT_EQ(event->get_type(), kind);
        // The factory hands over ownership, and the event is destroyed through its base class.
        delete event;
    }
}

TEST(activity_file, APrayerStoresItsSphereInTwoBytesAndABoutItsFightersTimerAndZone)
{
    // The kind's own fields after the base and the empty participants record.
    constexpr uintmax_t HEAD = 4 + 2 + 4 + 4 + 2 + 16 + 8 + 24, TAIL = 4;
    {
        activity_entryst entry;
        entry.events.push_back(new activity_event_prayerst());
        write_entry(entry, "prayer.dat");
    }
    // HEAD is 64 bytes, of which the empty participants record takes 24: four list counts and two
    // ids. With the deity's 4, the sphere's 2, four more ints and the next event id, the file has
    // 64 + 4 + 2 + 16 + 4 = 90 bytes.
    EXPECT_EQ(std::filesystem::file_size("prayer.dat"), HEAD + 4 + 2 + 16 + TAIL);
    {
        activity_entryst entry;
        auto *spar = new activity_event_sparringst();
        // Only the fighters are given; the countdown and the zone keep their defaults but are
        // written all the same. The file comes to 64 + 12 for the event's own ints, 12 for the
        // list of two, 8 for timer and zone, and 4 at the end: 100 bytes.
        spar->bouts.push_back(new sparring_matchst{{1, 2}});
        entry.events.push_back(spar);
        write_entry(entry, "spar.dat");
    }
    // zone, time left, the count, then the bout: two ids with their count,
    // its timer and zone
    EXPECT_EQ(std::filesystem::file_size("spar.dat"), HEAD + 12 + 12 + 8 + TAIL);
    {
        activity_entryst entry;
        // This kind has no participants, so their 24 bytes drop out of HEAD: 40 + 16 + 4 = 60
        // bytes.
        entry.events.push_back(new activity_event_fill_service_orderst());
        write_entry(entry, "serve.dat");
    }
    // no participants record: four ints after the base
    EXPECT_EQ(std::filesystem::file_size("serve.dat"), HEAD - 24 + 16 + TAIL);
}

TEST(activity_file, TheTrainingAndPlayKindsNameTheirTaskAndEndWhenTheirPeopleGo)
{
    activity_event_combat_trainingst combat;
    combat.leader_unit_id = 50;
    // The same string goes through each call below, so get_name() must replace its text and not
    // append to it.
    std::string name;
    // The name depends on who asks and on the timer. Unit 50 is the leader: it leads with the
    // timer at its default and organizes once the timer is 3, while unit 60 has to wait.
    combat.get_name(name, 50);
    EXPECT_EQ(name, "Lead Combat Training");
    combat.organize_timer = 3;
    combat.get_name(name, 50);
    EXPECT_EQ(name, "Organize Combat Training");
    combat.get_name(name, 60);
    EXPECT_EQ(name, "Wait for Combat Training");
    EXPECT_TRUE(combat.is_over()) << "no leader";

    activity_event_skill_demonstrationst lesson;
    lesson.skill = SKILL_DODGING;
    std::string skill;
    get_skill_name(skill, SKILL_DODGING);
    // With an empty skill name the expected titles below would be built around a gap, so the test
    // stops here instead.
    ASSERT_FALSE(skill.empty());
    lesson.get_name(name, 60);
    EXPECT_EQ(name, "Wait for " + skill + " Demonstration") << "gathering still";
    // Zero means that the gathering is done; the default still counts as gathering, as the name
    // above shows.
    lesson.gather_timer = 0;
    lesson.get_name(name, 60);
    EXPECT_EQ(name, "Watch " + skill + " Demonstration");

    activity_event_sparringst spar;
    spar.bouts.push_back(new sparring_matchst{{30, 50}});
    // Unit 50 is in the bout and so it spars, while 70 is in none and only watches.
    spar.get_name(name, 50);
    EXPECT_EQ(name, "Spar");
    spar.get_name(name, 70);
    EXPECT_EQ(name, "Watch Sparring Practice");
    spar.zone_id = 4;
    // What counts is the number of participating figures, not the bout, which keeps its two
    // fighters throughout: one figure ends the event and two keep it going.
    spar.participants.figure_ids = {3};
    EXPECT_TRUE(spar.is_over()) << "one fighter left";
    spar.participants.figure_ids = {3, 5};
    EXPECT_FALSE(spar.is_over());

    activity_event_training_sessionst session;
    session.get_name(name, -1);
    EXPECT_EQ(name, "Training Session");

    activity_event_prayerst prayer;
    prayer.participants.figure_ids = {3};
    // The prayer goes on only with all of this in place; taking away the location alone is enough
    // to end it.
    prayer.deity_id = 9, prayer.site_id = 1, prayer.location_id = 2, prayer.zone_id = 3;
    EXPECT_FALSE(prayer.is_over());
    prayer.location_id = -1;
    EXPECT_TRUE(prayer.is_over()) << "a prayer without its location";

    activity_event_fill_service_orderst serve;
    serve.get_name(name, -1);
    EXPECT_EQ(name, "Serve Customer");
    // Nothing has been filled in, neither server nor order, and such an event counts as over.
    EXPECT_TRUE(serve.is_over());

    activity_event_play_with_toyst toys;
    toys.get_name(name, -1);
    EXPECT_EQ(name, "Play with Toy");
    activity_event_make_believest pretend;
    pretend.get_name(name, -1);
    EXPECT_EQ(name, "Play Make Believe");
}
