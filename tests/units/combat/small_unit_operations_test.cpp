// Fear, building toppling, family money and the open area of a layer.

#include <gtest/gtest.h>

#include <climits>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr uint32_t CURSE_NOFEAR = 1u << 15;
constexpr uint32_t CURSE_CRAZED = 1u << 27;

// Two married parents, their two children and an unrelated unit, with ids 1 to 5. The units are
// members of the fixture and are entered in the world lists by address, so the lists must not
// outlive it.
struct family_fixture {
    unitst mother, father, child, sibling, stranger;
    // Initialised before the constructor body runs, so it holds the value from before the economy
    // is switched on.
    uint8_t saved_economy = plotinfo.economy_active;
    family_fixture()
    {
        int32_t id = 1;
        for (unitst *u : {&mother, &father, &child, &sibling, &stranger}) {
            u->id = id++;
            world.units_all.push_back(u);
            world.units_active.push_back(u);
        }
        // In relationship_ids slot 1 holds the spouse, slot 2 the mother and slot 3 the father.
        // The marriage is entered on both sides, whereas the parents hold no link to their
        // children.
        mother.relationship_ids[1] = father.id;
        father.relationship_ids[1] = mother.id;
        for (unitst *young : {&child, &sibling}) {
            young->profession = 103;
            young->relationship_ids[2] = mother.id;
            young->relationship_ids[3] = father.id;
        }
        plotinfo.economy_active = 1;
    }
    ~family_fixture()
    {
        // Empties the lists completely, so a test using this fixture can't share them with units
        // registered elsewhere.
        world.units_all.clear();
        world.units_active.clear();
        plotinfo.economy_active = saved_economy;
    }
};

} // namespace

TEST(SmallUnitOperations, FearTakesHoldByStateCurseAndCaste)
{
    one_caste_creature creature;
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // The added and removed masks are curse traits, and removal beats both a natural trait and an
    // added one. Agitation overrides NOFEAR but not CRAZED: the agitated NOFEAR unit is scared,
    // the agitated CRAZED one is not. A soldier mood of -1 means none, so 0 is already enough to
    // keep fear away.
    struct casest {
        const char *what;
        bool caste_nofear, own_crazed;
        uint32_t added, removed;
        int16_t soldier_mood;
        bool agitated;
        bool scared;
    } cases[] = {
        {"an ordinary unit", false, false, 0, 0, -1, false, true},
        {"soldier mood 0", false, false, 0, 0, 0, false, false},
        {"a NOFEAR caste", true, false, 0, 0, -1, false, false},
        {"an agitated NOFEAR unit", true, false, 0, 0, -1, true, true},
        {"NOFEAR removed by a curse", true, false, 0, CURSE_NOFEAR, -1, false, true},
        {"NOFEAR added by a curse", false, false, CURSE_NOFEAR, 0, -1, false, false},
        {"CRAZED", false, true, 0, 0, -1, true, false},
        {"CRAZED removed by a curse", false, true, 0, CURSE_CRAZED, -1, false, true},
        {"CRAZED removed, NOFEAR caste", true, true, 0, CURSE_CRAZED, -1, false, false},
        {"CRAZED added by a curse", false, false, CURSE_CRAZED, 0, -1, true, false},
        {"CRAZED added and removed", false, false, CURSE_CRAZED, CURSE_CRAZED, -1, false, true},
    };
    for (const casest &c : cases) {
        // The creature is shared by all the cases, so the flag has to be cleared as well as set,
        // or one NOFEAR case would leak into the next.
        if (c.caste_nofear) creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_NOFEAR);
        else creature.caste().caste_flags.clear_flag(CASTE_RAW_FLAG_NOFEAR);
        unitst u;
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        // CRAZED is put on the unit's own copy of the flags, while NOFEAR above goes on the caste
        // itself.
        if (c.own_crazed) u.caste_flags.set_flag(CASTE_RAW_FLAG_CRAZED);
        u.curse_added_traits = c.added;
        u.curse_removed_traits = c.removed;
        u.soldier_mood = c.soldier_mood;
        if (c.agitated) u.flags4 |= UNIT_FLAGS4_AGITATED;
        EXPECT_EQ(u.can_be_scared(), c.scared) << c.what;
    }
    unitst ghost;
    ghost.flags3 |= UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(ghost.can_be_scared());
}

TEST(SmallUnitOperations, OnlyOutsidersAndDefendingResidentsTopple)
{
    one_caste_creature creature;
    creature.caste().buildingdestroyer = 2;
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    // The caste's level is 2, so each case expects either that value or 0. Bits 6, 7 and 11 of
    // flags1 and bit 19 of flags2 each bring it to 0 when set alone, but bit 18 beside bit 19
    // restores the 2.
    struct casest {
        uint32_t flags1, flags2;
        uint8_t level;
    } cases[] = {
        {0, 0, 2}, {1u << 6, 0, 0}, {1u << 7, 0, 0}, {1u << 11, 0, 0},
        {0, 1u << 19, 0}, {0, (1u << 19) | (1u << 18), 2},
    };
    for (const casest &c : cases) {
        unitst u;
        u.race = creature.race;
        u.caste = 0;
        u.flags1 = c.flags1;
        u.flags2 = c.flags2;
        EXPECT_EQ(u.get_building_destroyer_level(), c.level) << c.flags1 << " " << c.flags2;
    }
    // This unit has the same flags as the first case, which gave 2, so only the game mode can
    // account for the 0.
    gamemode = GAMEMODE_ADVENTURE;
    unitst u;
    u.race = creature.race;
    u.caste = 0;
    EXPECT_EQ(u.get_building_destroyer_level(), 0);
    // The game mode is global and would otherwise carry over into later tests. EXPECT failures do
    // not leave the function, so this line is still reached after one.
    gamemode = saved_mode;
}

TEST(SmallUnitOperations, MoneyIsSharedWithinTheFamilyAndSaturates)
{
    family_fixture f;
    // Money set on a child reaches both parents but goes no further, while money set on a parent
    // reaches the spouse and the children, as the 70 below shows.
    f.child.set_money(50);
    EXPECT_EQ(f.mother.money, 50);
    EXPECT_EQ(f.father.money, 50);
    EXPECT_EQ(f.sibling.money, 0) << "a child's money is not its siblings'";

    f.mother.set_money(70);
    EXPECT_EQ(f.father.money, 70);
    EXPECT_EQ(f.child.money, 70);
    EXPECT_EQ(f.sibling.money, 70);
    EXPECT_EQ(f.stranger.money, 0);

    // Taken out before the next change, so the sibling keeps the 70 from the earlier sharing while
    // the rest of the family moves on.
    f.sibling.flags1 |= UNIT_FLAGS1_INACTIVE;
    // The father already has 70, so a plain 32-bit addition would overflow. The sum is clamped
    // first and the clamped amount is what the family receives.
    f.father.add_money(INT32_MAX);
    EXPECT_EQ(f.father.money, INT32_MAX) << "saturates at the 32-bit limit";
    EXPECT_EQ(f.child.money, INT32_MAX);
    EXPECT_EQ(f.sibling.money, 70) << "the dead keep theirs";
    // Checks the lower limit too: -10 plus INT32_MIN stays at INT32_MIN instead of wrapping to a
    // positive amount.
    f.stranger.money = -10;
    f.stranger.add_money(INT32_MIN);
    EXPECT_EQ(f.stranger.money, INT32_MIN);

    // With the economy off neither setting nor adding has an effect. The mother still holds the
    // INT32_MAX that reached her through the father's last addition.
    plotinfo.economy_active = 0;
    f.mother.set_money(1);
    f.mother.add_money(1);
    EXPECT_EQ(f.mother.money, INT32_MAX) << "no economy, no change";
}

TEST(SmallUnitOperations, MarriagePoolsBothPursesWithoutWrapping)
{
    family_fixture f;
    // Undoes the marriage made by the fixture, so that wed starts from two single units. The
    // children are unlinked below, which leaves only the couple's own purses in play.
    f.mother.relationship_ids[1] = f.father.relationship_ids[1] = -1;
    // The pool would be 95 above the limit: INT32_MAX - 5 + 100. Both partners must end up with
    // the clamped total, not with a half each.
    f.mother.money = INT32_MAX - 5;
    f.father.money = 100;
    f.child.relationship_ids[2] = f.child.relationship_ids[3] = -1;
    f.sibling.relationship_ids[2] = f.sibling.relationship_ids[3] = -1;
    f.mother.create_soul();
    f.father.create_soul();
    ASSERT_TRUE(unitst::wed(f.mother, f.father));
    EXPECT_EQ(f.mother.money, INT32_MAX);
    EXPECT_EQ(f.father.money, INT32_MAX);
}

TEST(SmallUnitOperations, OpenAreaIsTheLargestFullyPenetratedEntryOfTheLayer)
{
    unitst u;
    unit_woundst *a = u.add_wound();
    unit_woundst *b = u.add_wound();
    const auto entry = [](unit_woundst *w, int32_t layer, int16_t pen, int32_t area) {
        auto *p = new unit_wound_partst();
        p->global_layer_id = layer;
        p->penetration_percent = pen;
        p->contact_area = area;
        w->parts.push_back(p);
    };
    // For layer 3 only the 20 and the 45 qualify, since 500 is at 99 percent and 900 belongs to
    // layer 4. The result is the larger one across both wounds, 45, and not their sum of 65.
    entry(a, 3, 100, 20);
    entry(a, 3, 99, 500);
    entry(b, 3, 100, 45);
    entry(b, 4, 100, 900);
    u.update_layer_open_area(3);
    // The list starts without an entry for layer 3 and is grown by the update. ASSERT stops the
    // test here if it was not, before the index below would read past the end.
    ASSERT_GT(u.layer_open_area.size(), 3u);
    EXPECT_EQ(u.layer_open_area[3], 45);
    EXPECT_TRUE(u.flags2 & (1u << 13));
    // The area is worked out afresh on each call, so it can shrink: without the 45 the 20 from the
    // other wound takes over, and once that drops below 100 percent as well the area is 0.
    b->parts[0]->penetration_percent = 80;  // healed below 100
    u.update_layer_open_area(3);
    EXPECT_EQ(u.layer_open_area[3], 20);
    a->parts[0]->penetration_percent = 10;
    u.update_layer_open_area(3);
    EXPECT_EQ(u.layer_open_area[3], 0);
    // Bit 13 is still set from the earlier updates. Clearing it first lets the test see that a
    // negative layer returns without setting it again.
    u.flags2 = 0;
    u.update_layer_open_area(-1);
    EXPECT_EQ(u.flags2, 0u);
}

TEST(SmallUnitOperations, BreakingTiesUndoesLeaderLinksAndTheAdventurersFollowing)
{
    family_fixture f;
    const int32_t saved_mode = gamemode;
    unitst *const saved_adventurer = world.adventurer;
    // The family units are only borrowed as a group here. What matters is the leader links: two
    // units follow the hero, and the fourth follows friend_a instead.
    unitst &hero = f.mother, &friend_a = f.father, &friend_b = f.child, &other = f.sibling;
    friend_a.group_leader_id = hero.id;
    friend_b.group_leader_id = hero.id;
    other.group_leader_id = friend_a.id;

    // A race that differs from natural_race makes the call return early, even though everything
    // else needed to break the links is already in place.
    hero.natural_race = 1;
    hero.race = 2;  // transformed: nothing at all happens
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &hero;
    hero.break_ties_with(friend_a);
    EXPECT_EQ(friend_a.group_leader_id, hero.id);

    hero.race = 1;
    // The hero is the adventurer in adventure mode, so breaking with one follower also releases
    // friend_b. The link from other to friend_a survives because it does not lead to the hero.
    hero.break_ties_with(friend_a);
    EXPECT_EQ(friend_a.group_leader_id, -1);
    EXPECT_EQ(friend_b.group_leader_id, -1) << "the adventurer's other followers leave too";
    EXPECT_EQ(other.group_leader_id, friend_a.id);

    gamemode = GAMEMODE_KEEPSTEAD;
    // The adventure mode call cleared both links, so they are set up again. The hero now also
    // follows other, to cover a link that runs the opposite way.
    friend_b.group_leader_id = hero.id;
    hero.group_leader_id = other.id;
    friend_a.group_leader_id = hero.id;
    hero.break_ties_with(friend_a);
    EXPECT_EQ(friend_a.group_leader_id, -1);
    EXPECT_EQ(friend_b.group_leader_id, hero.id) << "outside adventure mode only the pair";
    // Here the hero is the follower, which shows that the link is removed whichever of the two
    // units holds it.
    hero.break_ties_with(other);
    EXPECT_EQ(hero.group_leader_id, -1);
    gamemode = saved_mode;
    world.adventurer = saved_adventurer;
}

TEST(SmallUnitOperations, AStrikeMarksOnlyTheRestingAdventurer)
{
    family_fixture f;
    const int32_t saved_mode = gamemode;
    unitst *const saved_adventurer = world.adventurer;
    // The state is a local passed in by reference, so the resting and interrupted marks are read
    // and written here and not in any global state.
    adventurest state;
    gamemode = GAMEMODE_ADVENTURE;
    world.adventurer = &f.mother;
    f.mother.note_struck_adventurer(state);
    EXPECT_EQ(f.mother.struck_while_resting, 0) << "not resting";
    // From here on resting is set, and each following call fails exactly one other condition,
    // until the last one meets them all. The order matters because a success would leave
    // interrupted at 1 and spoil the checks for 0.
    state.resting = 1;
    f.father.note_struck_adventurer(state);
    EXPECT_EQ(state.interrupted, 0) << "not the adventurer";
    f.mother.paralysis = 100;
    f.mother.note_struck_adventurer(state);
    EXPECT_EQ(state.interrupted, 0) << "paralysed";
    f.mother.paralysis = 0;
    f.mother.note_struck_adventurer(state);
    EXPECT_EQ(f.mother.struck_while_resting, 1);
    EXPECT_EQ(state.interrupted, 1);
    gamemode = saved_mode;
    // The adventurer points into the fixture, which is destroyed at the end of this function.
    world.adventurer = saved_adventurer;
}
