// The swing marks of the adventure map and the swing sounds: where a mark
// may be added, its direction code, the sounds by weapon, and the blows of
// the strike code that leave them.

#include <gtest/gtest.h>

#include <vector>

#include "adventure/adventure_state.h"
#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "units/actions/action_fixture.h"
#include "units/combat/strike_record.h"
#include "units/combat/strike_resolution.h"
#include "units/combat/swing_marks.h"
#include "units/unit_records.h"

namespace {

// The ids of the sounds played, in order. It is at file scope because the player set by the
// fixture is a lambda without captures.
std::vector<int32_t> played;

// Reports a blow that went through with nothing lodged and no momentum left, and gives no wound,
// so the hit mark and sound have to follow from the outcome.
unit_woundst *through_blow(unitst &, int16_t, strike_infost &, unitst *, uint32_t &outcome, int32_t &lodge,
                           int32_t &momentum, int32_t, int32_t &severity, int32_t)
{
    outcome = STRIKE_OUTCOME_STRUCK_THROUGH;
    lodge = 0;
    momentum = 0;
    severity = 0;
    return nullptr;
}

// Sets up what a swing mark needs, adventure mode and graphics, and swaps the sound player for one
// that records ids. A fixed random seed keeps the blows repeatable, and a body of one upper part
// gives them something to hit.
class swing_marks : public unit_action_map {
protected:
    swing_marks()
    {
        push_random_seed(919);
        saved_mode_ = gamemode;
        saved_graphics_ = init.display_flags.is_set(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        gamemode = GAMEMODE_ADVENTURE;
        init.display_flags.set_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        adventure.combat_swing_marks.clear();
        played.clear();
        set_sound_event_player([](int32_t id) { played.push_back(id); });
        body.body_parts.push_back(new caste_body_partst());
        body.body_parts[0]->flags.set_flag(BODY_PART_FLAG_UPPERBODY);
    }
    // Restores the shared settings and the random generator pushed by the constructor. Units are
    // detached from `body` because it is a member of this class and is destroyed before the base
    // class's units.
    ~swing_marks() override
    {
        set_sound_event_player(nullptr);
        set_strike_wound_service(nullptr);
        adventure.combat_swing_marks.clear();
        gamemode = saved_mode_;
        if (!saved_graphics_) init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
        for (const auto &u : units) u->body = nullptr;
        pop_random_generator();
    }
    // Gives a unit the shared body with matching lists for its single part. The lists are filled
    // by hand, so the flags that call them current are set along with them.
    unitst &bodied(int32_t id, int16_t x, int16_t y)
    {
        unitst &u = make_unit(id, x, y);
        u.body = &body;
        u.body_part_status.assign(1, 0);
        u.body_part_usable.assign(1, 1);
        u.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        u.size = 6000;
        return u;
    }
    // Aims at part 0, the one part that the body has, and marks the attack as unopposed so that no
    // defence comes between the blow and its mark.
    static unit_actionst &blow(unitst &attacker, unitst &target)
    {
        unit_actionst &a = queue(attacker, UNIT_ACTION_ATTACK);
        a.data.attack = {};
        a.data.attack.target_unit_id = target.id;
        a.data.attack.wrestle_move = -1;
        a.data.attack.weapon_item_id = -1;
        a.data.attack.target_body_part = 0;
        a.data.attack.attacking_body_part = -1;
        a.data.attack.velocity = 5000;
        a.data.attack.hit_roll = 40;
        a.data.attack.attack_flags = ATTACK_FLAG_UNOPPOSED;
        return a;
    }
    caste_body_infost body;
    int32_t saved_mode_ = 0;
    bool saved_graphics_ = false;
};

// The offset runs from the defender to the attacker. Codes 0 to 3 are the straight neighbours and
// 4 to 7 the diagonals; the defender's own tile and anything further off give -1.
TEST_F(swing_marks, TheDirectionCodeTellsWhereTheAttackerStands)
{
    const struct {
        int dx, dy, code;
    } cases[] = {{0, -1, 0}, {0, 1, 1}, {-1, 0, 2}, {1, 0, 3}, {-1, -1, 4}, {1, -1, 5}, {-1, 1, 6}, {1, 1, 7},
                 {0, 0, -1}, {2, 0, -1}};
    for (const auto &c : cases) EXPECT_EQ(swing_direction(c.dx, c.dy), c.code) << c.dx << "," << c.dy;
}

// Goes through the refusals one at a time: no attacker, one three tiles away, a full list, the
// wrong mode and no graphics.
TEST_F(swing_marks, AMarkNeedsAnAdjacentAttackerRoomAndTheAdventureMap)
{
    unitst &a = make_unit(1, 4, 4);
    unitst &d = make_unit(2, 5, 5);
    unitst &far = make_unit(3, 8, 4);
    EXPECT_FALSE(add_swing_mark(nullptr, d, SWING_MARK_MISS, SWING_MARK_PLAIN_COLOUR));
    EXPECT_FALSE(add_swing_mark(&far, d, SWING_MARK_MISS, SWING_MARK_PLAIN_COLOUR));
    ASSERT_TRUE(add_swing_mark(&a, d, SWING_MARK_MISS, SWING_MARK_PLAIN_COLOUR));
    // The attacker at (4, 4) is at offset (-1, -1) from the defender at (5, 5), hence code 4. The
    // mark lies on the defender's tile.
    EXPECT_EQ(adventure.combat_swing_marks.marks[0].direction, 4);
    EXPECT_EQ(adventure.combat_swing_marks.marks[0].x, 5);
    for (int i = 1; i < SWING_MARK_CAPACITY; ++i) EXPECT_TRUE(add_swing_mark(&a, d, SWING_MARK_HIT, 256));
    EXPECT_FALSE(add_swing_mark(&a, d, SWING_MARK_HIT, 256)) << "ten at most";
    // Marks last 400 time units: at 399 past the newest all ten remain, and at 400 they are gone.
    adventure.combat_swing_marks.expire(adventure.combat_swing_marks.newest_time + 399);
    EXPECT_EQ(adventure.combat_swing_marks.count, SWING_MARK_CAPACITY);
    adventure.combat_swing_marks.expire(adventure.combat_swing_marks.newest_time + 400);
    EXPECT_EQ(adventure.combat_swing_marks.count, 0);

    // The list was just emptied, so a refusal here comes from the mode and not from want of room.
    gamemode = GAMEMODE_KEEPSTEAD;
    EXPECT_FALSE(add_swing_mark(&a, d, SWING_MARK_MISS, SWING_MARK_PLAIN_COLOUR));
    gamemode = GAMEMODE_ADVENTURE;
    init.display_flags.clear_flag(INIT_DISPLAY_FLAG_USE_GRAPHICS);
    EXPECT_FALSE(add_swing_mark(&a, d, SWING_MARK_MISS, SWING_MARK_PLAIN_COLOUR));
}

// A null weapon means bare hands. A block and a parry share one sound.
TEST_F(swing_marks, UnarmedSwingsSoundByTheirEvent)
{
    EXPECT_EQ(swing_sound(SWING_SOUND_MISS, nullptr), 5501);
    EXPECT_EQ(swing_sound(SWING_SOUND_BLOCK, nullptr), 5514);
    EXPECT_EQ(swing_sound(SWING_SOUND_PARRY, nullptr), 5514);
    EXPECT_EQ(swing_sound(SWING_SOUND_HIT, nullptr), 5507);
    EXPECT_EQ(missile_sound(true, nullptr), 5541);
    EXPECT_EQ(missile_sound(false, nullptr), 5540);
}

// Follows one unarmed blow through its traces: the mark, the sound, and the defender's memory of
// who struck it and with what.
TEST_F(swing_marks, AWoundingBlowLeavesAHitMarkItsSoundAndTheLastHit)
{
    set_strike_wound_service(through_blow);
    unitst &a = bodied(1, 4, 4);
    unitst &d = bodied(2, 5, 4);
    a.body = nullptr;
    unit_actionst &hit = blow(a, d);
    resolve_strike(&a, &d, nullptr, &hit);
    ASSERT_EQ(adventure.combat_swing_marks.count, 1);
    EXPECT_EQ(adventure.combat_swing_marks.marks[0].kind, SWING_MARK_HIT);
    EXPECT_EQ(adventure.combat_swing_marks.marks[0].colour, SWING_MARK_PLAIN_COLOUR) << "a bloodless caste";
    // The attacker is one tile to the west, offset (-1, 0), which is code 2.
    EXPECT_EQ(adventure.combat_swing_marks.marks[0].direction, 2);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], 5507);
    // Slot 4 of the relationship ids receives the striker's id.
    EXPECT_EQ(d.relationship_ids[4], a.id);
    ASSERT_NE(d.combat_state, nullptr);
    EXPECT_EQ(d.combat_state->last_hit_weapon.id, -1) << "unarmed";
    EXPECT_EQ(d.combat_state->last_hit_launcher.id, -1);
}

// Repeats the wounding blow in the other mode, so the missing mark and sound can only come from
// the mode.
TEST_F(swing_marks, KeepsteadBlowsLeaveNoMarkAndNoSound)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    set_strike_wound_service(through_blow);
    unitst &a = bodied(1, 4, 4);
    unitst &d = bodied(2, 5, 4);
    a.body = nullptr;
    unit_actionst &hit = blow(a, d);
    resolve_strike(&a, &d, nullptr, &hit);
    EXPECT_EQ(adventure.combat_swing_marks.count, 0);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(d.relationship_ids[4], a.id) << "the last hit is kept in every mode";
}

}  // namespace
