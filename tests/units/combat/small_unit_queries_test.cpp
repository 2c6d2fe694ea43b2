// Grime on body parts, parts kept clean by others, jobs that may give way,
// working with the hands, and the activity events a unit is at.

#include <gtest/gtest.h>

#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "objects/job.h"
#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

TEST(SmallUnitQueries, GrimeRisesToSevenAndLeavesTheOtherBits)
{
    unitst u;
    // Grime is a three-bit count in bits 15 to 17. Other bits are set beside it to show that
    // raising the count leaves them alone.
    u.body_part_status = {BODY_PART_STATUS_MISSING | (1u << 20), 0};
    // Ten additions go past the limit of 7. Without the cap the eighth would carry out of the
    // field into bit 18.
    for (int i = 0; i < 10; ++i) u.add_part_grime(0);
    EXPECT_EQ(u.get_part_grime(0), 7);
    EXPECT_EQ(u.body_part_status[0], BODY_PART_STATUS_MISSING | (1u << 20) | (7u << 15));
    u.add_part_grime(1);
    EXPECT_EQ(u.get_part_grime(1), 1);
    u.add_part_grime(5);  // no such part
    EXPECT_EQ(u.get_part_grime(5), 0);
}

TEST(SmallUnitQueries, AnEyeIsCleanedWhileItsEyelidIsThere)
{
    caste_body_infost body;
    for (int i = 0; i < 3; ++i) body.body_parts.push_back(new caste_body_partst());
    // Part 0 the eye, part 1 an unrelated part, part 2 the eyelid.
    body.body_parts[0]->relation_part = {1, 2};
    // Runs parallel to relation_part, so entry 0 ties the eye to part 1 as AROUND and entry 1 ties
    // it to part 2 as CLEANED_BY. Only the second kind makes a part cleaned, and only in that
    // direction: the eyelid itself is not.
    body.body_parts[0]->relation_type = {BODY_PART_RELATION_AROUND, BODY_PART_RELATION_CLEANED_BY};
    unitst u;
    u.body = &body;
    u.body_part_status = {0, 0, 0};
    EXPECT_TRUE(u.part_is_cleaned(0));
    EXPECT_FALSE(u.part_is_cleaned(2));
    u.body_part_status[2] = BODY_PART_STATUS_MISSING;
    EXPECT_FALSE(u.part_is_cleaned(0));
    // The body is a local that the unit only borrows, so the link is dropped before either is
    // destroyed.
    u.body = nullptr;
}

TEST(SmallUnitQueries, CareMealsSleepAndMoodsKeepTheirJobs)
{
    unitst u;
    EXPECT_TRUE(u.job_may_be_replaced()) << "no job";
    jobst job;
    u.current_job = &job;
    struct casest {
        int16_t type;
        bool replaceable;
    } cases[] = {{17, false}, {18, true},  {19, false}, {23, false}, {52, true},  {53, false}, {65, false},
                 {66, true},  {154, false}, {159, true}, {160, false}, {163, false}, {164, false}, {172, false},
                 {173, true}, {176, false}, {178, true}, {182, false}, {207, false}, {208, false}, {209, true},
                 {215, false}, {216, true}};
    for (const casest &c : cases) {
        job.job_type = c.type;
        // The same job object serves all the cases, so its flags are reset to let the type alone
        // decide.
        job.flags = 0;
        EXPECT_EQ(u.job_may_be_replaced(), c.replaceable) << c.type;
    }
    job.job_type = 18;
    // Type 18 was replaceable in the table above, so the refusal here can only come from flag bit
    // 18.
    job.flags = 1u << 18;
    EXPECT_FALSE(u.job_may_be_replaced()) << "a job marked as fixed";
    u.current_job = nullptr;
}

TEST(SmallUnitQueries, WorkingWithHandsNeedsLearningAFreeHandAndCalm)
{
    unitst u;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    // Marks the body's status and capabilities as up to date, so that the grasp count written by
    // hand below is the one that counts.
    u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    u.usable_grasp_count = 1;
    EXPECT_TRUE(u.can_work_with_hands());
    u.usable_grasp_count = 0;
    EXPECT_FALSE(u.can_work_with_hands());
    u.usable_grasp_count = 1;
    // The unit's own flag for learning is still set; the curse mask takes it away on top of that.
    // Resetting the mask afterwards isolates the next condition, the opponent.
    u.curse_removed_traits = ~0u;  // a curse that takes learning away
    EXPECT_FALSE(u.can_work_with_hands());
    u.curse_removed_traits = 0;
    unitst foe;
    u.opponent = &foe;
    EXPECT_FALSE(u.can_work_with_hands()) << "engaged in a fight";
    u.opponent = nullptr;
}

namespace {

// Activity `id` in the world's list, with one event per entry of `listed`;
// an event lists unit 1 among its participants when its entry says so.
activity_entryst *add_activity(int32_t id, std::initializer_list<bool> listed)
{
    auto *entry = new activity_entryst();
    entry->id = id;
    // Event ids count up from 0 in list order, so an event's id equals its index in this activity.
    int32_t event_id = 0;
    for (bool with_unit : listed) {
        auto *event = new activity_event_socializest();
        event->activity_id = id;
        event->event_id = event_id++;
        // Id 1 is the one the test below gives its unit, so the two must stay in step.
        if (with_unit) event->participants.unit_ids = {1};
        entry->events.push_back(event);
    }
    world.activities.push_back(entry);
    return entry;
}

}  // namespace

TEST(SmallUnitQueries, TheCurrentEventComesFromTheJoinedListAndTheLastFromTheEnteredList)
{
    add_activity(2, {});
    activity_entryst *outing = add_activity(3, {false, false});
    activity_entryst *later = add_activity(4, {true});
    unitst u;
    u.id = 1;
    // The list is walked in order: 9 is not found and 2 has no events, so both are passed over and
    // 3 is the first that can supply one.
    u.activities = {9, 2, 3, 4};  // 9 no longer exists
    EXPECT_EQ(get_current_activity_event(u), outing->events[0])
        << "the opening event is the unit's without listing it, and a later event that does not list it is not";
    // With the opening event finished, activity 3 has only an event that does not list the unit,
    // so the search moves on to activity 4.
    outing->events[0]->flags |= ACTIVITY_EVENT_FINISHED;
    EXPECT_EQ(get_current_activity_event(u), later->events[0]) << "the next activity in the list";
    outing->events[1]->get_participants()->unit_ids = {1};
    EXPECT_EQ(get_current_activity_event(u), outing->events[1]) << "list order, not the newest event, decides";
    outing->events[1]->flags |= ACTIVITY_EVENT_FINISHED;
    later->events[0]->flags |= ACTIVITY_EVENT_FINISHED;
    EXPECT_EQ(get_current_activity_event(u), nullptr);

    EXPECT_EQ(get_last_activity_event(u), nullptr) << "the joined list is not where the last event is looked up";
    // Activity 2 is empty, so 3 is used and its newest event is returned although it is finished.
    // Activity 4 is never reached, even though it has an event too.
    u.activity_ids_b = {2, 3, 4};
    EXPECT_EQ(get_last_activity_event(u), outing->events[1])
        << "an activity without events yet gives way to the next, and a finished event still counts";
    // Frees the activities made by add_activity, which were handed to the world's list.
    clear_owned_pointer_list(world.activities);
}
