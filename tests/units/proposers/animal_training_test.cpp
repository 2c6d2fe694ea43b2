// The trainer's choice: which assignments are open to it, the animal most
// due (later ties win, 33600 ticks after a training it waits, 8400 after it
// weighs 25200 x h), the job by the assignment, and where the training
// takes place; with nothing to train the chore waits 1000 ticks. A trainer
// hauling something puts it away first and carries on with that job.
#include <gtest/gtest.h>

#include <algorithm>

#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit_behaviour.h"
#include "world/world.h"

namespace {

// Asks two chores, training animals and hunting, what they would have a unit do, and checks the
// choice they fill in. A fixture prepares a tame unit with the needed labour, the test adds
// animals, assignments, zones or gear, and `propose` clears the chore's wait before calling the
// proposer. A choice left at kind -1 means the chore found nothing. Waits live as status counters
// on the unit itself, so tests about waiting read them there, or call the proposer directly so
// that the wait is not cleared first.
constexpr int32_t ANY = 1, UNNAMED = 2, WAR = 4, HUNTING = 8;

class animal_training : public unit_action_map {
protected:
    unitst &trainer;
    animal_training() : trainer(make_unit(1, 2, 2))
    {
        // The map was laid out by hand, so its walking groups are marked as out of date.
        world.walk_groups_dirty = true;
        trainer.flags1 |= UNIT_FLAGS1_TAME;
        trainer.labors[16] = 1;
    }
    ~animal_training() override
    {
        // Assignments and zones are kept in globals and would otherwise leak into later tests.
        plotinfo.section_values.training_assignments.clear();
        world.building_handler.clear();
    }
    // Makes a chained, tame animal and assigns it in one go; the order of calls is the order of
    // assignments, which decides ties. The id also sets the column, so id 20 stands at x 25. A
    // negative `since_training` leaves the counter off altogether, meaning never trained.
    unitst &animal(int32_t id, int32_t level, int32_t since_training = -1, int32_t trainer_id = -1, int32_t flags = ANY)
    {
        unitst &a = make_unit(id, int16_t(5 + id), 8);
        a.flags1 |= UNIT_FLAGS1_TAME | UNIT_FLAGS1_CHAINED;
        a.training_level = level;
        if (since_training >= 0) a.set_status_counter(50, since_training);
        plotinfo.section_values.training_assignments.push_back({id, trainer_id, flags});
        return a;
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        // An empty search leaves a wait on the trainer, and the next question would then be turned
        // away without a look.
        trainer.remove_status_entry(51);
        propose_animal_training(trainer, choice);
        return choice;
    }
};

TEST_F(animal_training, TheAnimalMostDueWinsAndLaterTiesWin)
{
    animal(10, 0);
    unitst &second = animal(11, 0);
    unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_TRAIN_ANIMAL_JOB);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    EXPECT_EQ(c.target_unit, &second);
    EXPECT_EQ(c.x, second.pos.x) << "a chained animal is trained where it stands";
    EXPECT_EQ(c.target_param, 224);

    // 8400 ticks after a training, level 0 weighs 25200 x 7 = 176400: more
    // than level 2 one tick after (33599 x 5), less than level 5 still due
    // from the start (336000 x 2).
    plotinfo.section_values.training_assignments.clear();
    unitst &recent = animal(20, 0, 8400);
    // The factor is 7 less the training level, so this one weighs 33599 x 5 = 167995, just under
    // the 176400 of the other.
    animal(21, 2, 1);
    EXPECT_EQ(propose().target_unit, &recent);
    // Never trained counts far more than any wait: 336000 x 2 = 672000 beats both, even at the
    // small factor of level 5.
    unitst &due = animal(22, 5);
    EXPECT_EQ(propose().target_unit, &due);
}

TEST_F(animal_training, AnAnimalTrainedLongAgoEnoughWaitsAndSoDoesTheChore)
{
    // At 33600 ticks nothing is due yet, and as the only assignment it leaves the trainer without
    // work.
    animal(10, 0, 33600);
    EXPECT_EQ(propose().kind, -1);
    ASSERT_NE(trainer.get_status_counter(51), nullptr);
    EXPECT_EQ(*trainer.get_status_counter(51), 1000);
    // While the wait runs the chore is not asked at all.
    plotinfo.section_values.training_assignments.clear();
    animal(11, 0);
    // The proposer is called directly because the helper would remove the wait under test.
    unit_behaviour_choicest c;
    EXPECT_FALSE(propose_animal_training(trainer, c));
}

TEST_F(animal_training, WhichAssignmentsAreOpenAndTheJobTheyAskFor)
{
    // The trainer has id 1. An assignment naming it is open, one naming unit 7 is not, and one
    // naming nobody (-1) needs a flag: ANY, or UNNAMED as long as the trainer is not named in
    // another assignment. At level 7 plain training has nothing left to give, while training for
    // war is still taken.
    struct {
        int32_t trainer_id, flags, level;
        bool named_elsewhere;
        int32_t job;  // -1: not taken
    } cases[] = {
        {1, 0, 0, false, 224},         {-1, ANY, 0, false, 224},       {-1, 0, 0, false, -1},
        {7, ANY, 0, false, -1},        {-1, UNNAMED, 0, false, 224},   {-1, UNNAMED, 0, true, -1},
        {1, WAR, 3, false, 95},        {1, HUNTING, 3, false, 94},     {1, 0, 7, false, -1},
        {1, WAR, 7, false, 95},
    };
    int32_t id = 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(id);
        plotinfo.section_values.training_assignments.clear();
        unitst &a = animal(id++, c.level, -1, c.trainer_id, c.flags);
        // This names the trainer for an animal that does not exist. It can never be chosen, yet it
        // makes the trainer one that is named elsewhere.
        if (c.named_elsewhere) plotinfo.section_values.training_assignments.push_back({-5, 1, 0});
        const unit_behaviour_choicest choice = propose();
        if (c.job == -1) {
            EXPECT_EQ(choice.kind, -1);
        } else {
            EXPECT_EQ(choice.target_unit, &a);
            EXPECT_EQ(choice.target_param, c.job);
        }
    }
}

TEST_F(animal_training, ALooseAnimalIsTakenToTheNearestTrainingZone)
{
    unitst &a = animal(10, 0);
    a.flags1 &= ~UNIT_FLAGS1_CHAINED;
    // Unlike a chained animal, a loose one cannot be trained where it stands.
    EXPECT_EQ(propose().kind, -1) << "no zone to train it in";

    auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
    zone->set_zone_type(90);
    zone->zone_flags |= CIVZONE_FLAG_ACTIVE;
    zone->z = 0;
    zone->x1 = 10, zone->x2 = 12, zone->y1 = 3, zone->y2 = 3;
    zone->room.x = 10, zone->room.y = 3, zone->room.width = 3, zone->room.height = 1;
    // The area leaves out x 10, although the zone's box includes it. Of 11 and 12, tile 11 is
    // nearest to the trainer at (2, 2); measured from the animal at (15, 8) it would have been 12.
    zone->room.extents = new uint8_t[3]{0, 1, 1};
    // The zone is filed by hand under the list of its type, and the offset 90 must match the type
    // set above.
    world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + 90].push_back(zone);
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.target_unit, &a);
    EXPECT_EQ(c.x, 11) << "the nearest tile of the zone's area";
    EXPECT_EQ(c.y, 3);
}

TEST_F(animal_training, ATrainerWithoutTheLabourOrInAMoodDoesNotTrain)
{
    animal(10, 0);
    trainer.labors[16] = 0;
    EXPECT_EQ(propose().kind, -1);
    trainer.labors[16] = 1;
    trainer.mood = 1;
    EXPECT_EQ(propose().kind, -1);
    // A wait is set only after a search that found nothing, not when the trainer is unfit to
    // search.
    EXPECT_EQ(trainer.get_status_counter(51), nullptr) << "a skipped chore sets no wait";
}

}  // namespace

#include "defs/item/itemdef_weapon.h"
#include "defs/skills.h"
#include "objects/item_kinds.h"
#include "units/unit_records.h"
#include "world/unit_pair_cache.h"

namespace {

constexpr uint32_t WILD = 1u << 30;  // a wild creature of the map

// The hunting chore: armed with a bow and an arrow, a hunter goes after the
// wild creature nearby; without prey or without ammunition it waits.
class hunting_trip : public unit_action_map {
protected:
    unitst &hunter;
    itemdef_weaponst bow_def;
    itemdef_ammost arrow_def;
    std::vector<std::unique_ptr<itemst>> gear;
    one_caste_creature deer_kind;
    hunting_trip() : hunter(make_unit(1, 2, 2))
    {
        world.walk_groups_dirty = true;
        hunter.flags1 |= UNIT_FLAGS1_TAME;
        hunter.labors[44] = 1;
        bow_def.range_skill = SKILL_BOW;
        // The bow accepts ammunition whose class equals this token, so it has to match the arrow's
        // `iclass`.
        bow_def.ammo_token = "ARROW";
        bow_def.ammo_hold = ITEMDEF_AMMO_HOLD_NOCKED;
        arrow_def.iclass = "ARROW";
        // A calm creature that lives in the wild: fair game.
        deer_kind.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        deer_kind.caste().caste_flags.set_flag(CASTE_RAW_FLAG_BENIGN);
    }
    ~hunting_trip() override
    {
        // The inventory entries are freed here, but the items they point to belong to `gear`.
        for (unit_inventory_itemst *e : hunter.inventory) delete e;
        hunter.inventory.clear();
        // A unit with a slot in the world's pair cache must hand it back before the units are
        // destroyed; a negative slot means it has none.
        for (auto &u : units)
            if (u->pair_cache_slot >= 0) world.unit_pair_cache.release_slot(u->pair_cache_slot);
    }
    // The item passes into the ownership of `gear`, and the inventory entry only refers to it.
    void carry(itemst *item, int16_t mode)
    {
        gear.emplace_back(item);
        auto *e = new unit_inventory_itemst();
        e->item = item;
        e->mode = mode;
        hunter.inventory.push_back(e);
    }
    void arm(bool with_arrow)
    {
        auto *bow = new item_weaponst(true);
        bow->id = 60;
        bow->subtype_def = &bow_def;
        carry(bow, INVENTORY_WEAPON);
        if (!with_arrow) return;
        auto *arrow = new item_ammost(true);
        arrow->id = 61;
        arrow->subtype_def = &arrow_def;
        carry(arrow, INVENTORY_HAULED + 1);
    }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        hunter.remove_status_entry(17);
        propose_hunting_trip(hunter, choice);
        return choice;
    }
};

TEST_F(hunting_trip, AnArmedHunterGoesAfterTheWildCreatureNearby)
{
    unitst &deer = make_unit(2, 12, 9);
    deer.flags2 |= WILD;
    deer.race = deer_kind.race;
    arm(true);
    const unit_behaviour_choicest c = propose();
    EXPECT_EQ(c.kind, BEHAVIOUR_HUNT_JOB);
    EXPECT_EQ(c.priority, PRIORITY_DAILY);
    // The choice names the prey's own tile as the place to go.
    EXPECT_EQ(c.x, 12);
    EXPECT_EQ(c.y, 9);
}

TEST_F(hunting_trip, WithoutPreyOrAmmunitionTheChoreWaits)
{
    // The deer is wild and close by, so the missing arrow alone is what stops the hunt.
    arm(false);
    unitst &deer = make_unit(2, 12, 9);
    deer.race = deer_kind.race;
    deer.flags2 |= WILD;
    EXPECT_EQ(propose().kind, -1) << "no arrow";
    ASSERT_NE(hunter.get_status_counter(17), nullptr);
    EXPECT_EQ(*hunter.get_status_counter(17), 1000);
    deer.flags2 &= ~WILD;
    deer.civ_id = 7;
    EXPECT_EQ(propose().kind, -1) << "no wild creature";
    hunter.activities.push_back(3);
    // The wait from the call before must be removed, or the check below would find that one.
    hunter.remove_status_entry(17);
    unit_behaviour_choicest c;
    propose_hunting_trip(hunter, c);
    EXPECT_EQ(hunter.get_status_counter(17), nullptr) << "busy in an activity: not looked at";
}

}  // namespace
