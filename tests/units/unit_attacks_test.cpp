// Which natural attacks a unit can make: working parts not busy holding, with
// the striking layer whole; main attacks first, one dependent attack at most.
#include <gtest/gtest.h>

#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_flags.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "units/unit_action.h"

namespace {

// Checks which natural attacks a unit can use and how attacks queued together change pace. The
// fixture builds a four-part body with hand, foot and jaw hanging from the torso; these enum
// values index both the body's parts and the unit's status words. Tests add attacks, damage or
// occupy parts, and read the result through usable(), which forces the body state to be worked out
// again. The pace test stands apart and needs only a bare unit with a list of actions.
enum : int16_t { TORSO, HAND, FOOT, JAW };

class unit_attacks : public ::testing::Test {
protected:
    unit_attacks()
    {
        for (int i = 0; i < 4; ++i) {
            auto *part = new caste_body_partst();
            part->flags.resize(48);
            part->parent = i == TORSO ? -1 : TORSO;
            body.body_parts.push_back(part);
        }
        body.body_parts[TORSO]->flags.set_flag(BODY_PART_FLAG_THOUGHT);
        // The two lists describe the body's layers side by side: layer 0 of the body is layer 0
        // within the jaw.
        body.layer_part = {JAW};
        body.layer_in_part = {0};
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &body;
        u.body_part_status.assign(4, 0);
    }
    // The body belongs to the fixture, so the unit's pointer to it is dropped before the unit is
    // destroyed.
    ~unit_attacks() override { u.body = nullptr; }
    void add_attack(int16_t part, int16_t layer, uint16_t flags)
    {
        auto *attack = new caste_attackst();
        // Parts and layers pair up by index. A layer of -1 ties the attack to no particular layer,
        // so only the state of the part matters.
        attack->body_parts = {part};
        attack->layers = {layer};
        attack->flags = flags;
        body.attacks.push_back(attack);
    }
    std::vector<int32_t> usable()
    {
        // The tests write status words directly, which the cached state does not notice. Clearing
        // both flags makes the next query work it out anew; the result holds indices into
        // body.attacks.
        u.flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT);
        std::vector<int32_t> out;
        u.list_usable_attacks(out);
        return out;
    }
    caste_body_infost body;
    unitst u;
};

constexpr uint16_t INDEPENDENT = CASTE_ATTACK_FLAG_INDEPENDENT_MULTIATTACK;

TEST_F(unit_attacks, WorkingFreePartsWithTheirLayer)
{
    add_attack(HAND, -1, INDEPENDENT);  // 0 punch
    add_attack(FOOT, -1, INDEPENDENT);  // 1 kick
    add_attack(JAW, 0, INDEPENDENT);    // 2 bite
    EXPECT_EQ(usable(), (std::vector<int32_t>{0, 1, 2}));
    u.body_part_status[FOOT] = BODY_PART_STATUS_MISSING;
    EXPECT_EQ(usable(), (std::vector<int32_t>{0, 2}));
    u.holds.push_back({});
    // This entry makes the hand count as holding, so the punch goes too. The foot is already
    // missing, which leaves the bite.
    u.holds.back().kind = 0;
    u.holds.back().flags = 1;
    u.holds.back().body_part = HAND;
    EXPECT_TRUE(u.is_part_holding(HAND));
    EXPECT_EQ(usable(), (std::vector<int32_t>{2}));
    // Indexed by body layer, so this marks the jaw's layer 0, which the bite strikes with, while
    // the jaw itself still works.
    u.layer_status = {1};  // the teeth are gone
    EXPECT_TRUE(usable().empty());
}

TEST_F(unit_attacks, MainAttacksComeFirstAndOneDependentAtMost)
{
    add_attack(HAND, -1, INDEPENDENT);                             // 0
    add_attack(FOOT, -1, INDEPENDENT | CASTE_ATTACK_FLAG_MAIN);    // 1
    add_attack(JAW, -1, INDEPENDENT | CASTE_ATTACK_FLAG_MAIN);     // 2
    // The punch is usable, yet main attacks leave no place for it.
    EXPECT_EQ(usable(), (std::vector<int32_t>{1, 2}));
    body.attacks[1]->flags = 0;  // a dependent kick
    body.attacks[2]->flags = 0;  // a dependent bite
    EXPECT_EQ(usable(), (std::vector<int32_t>{1}));
}

} // namespace

TEST(unit_multiple_attacks, AttacksQueuedTogetherComeQuickerAndABadOneQuickerStill)
{
    struct row {
        uint32_t second_flags;
        int32_t queued;
        int32_t strike_a, strike_b, recover;
    };
    // Two queued attacks are halved with rounding down: strikes 6 and 7 both become 3 and recovery
    // 2 becomes 1. The bad flag sits on the second attack only, yet the first is shortened to 1 as
    // well. A lone attack keeps 6 and 2.
    for (const row r : {row{0, 2, 3, 3, 1}, row{ATTACK_FLAG_BAD_MULTIATTACK, 2, 1, 1, 1}, row{0, 1, 6, 6, 2}}) {
        unitst u;
        const int32_t strikes[2] = {6, 7};
        for (int32_t i = 0; i < r.queued; ++i) {
            auto *a = new unit_actionst();
            a->kind = UNIT_ACTION_ATTACK;
            a->data.attack.hit_roll = 50;
            a->data.attack.strike_timer = strikes[i];
            a->data.attack.recover_timer = 2;
            a->data.attack.attack_flags = i == 1 ? r.second_flags : 0;
            u.actions.push_back(a);
        }
        // A move between them is no attack; an attack already rolled keeps its pace.
        auto *move = new unit_actionst();
        move->kind = UNIT_ACTION_MOVE;
        // The move goes in front, so the queued attacks are found at index 1 and 2 below.
        u.actions.insert(u.actions.begin(), move);
        auto *rolled = new unit_actionst();
        // In the single-attack row this action must not be an attack, or there would be two in the
        // queue.
        rolled->kind = r.queued > 1 ? UNIT_ACTION_ATTACK : UNIT_ACTION_NONE;
        rolled->data.attack.hit_roll = 0;
        rolled->data.attack.strike_timer = 8;
        rolled->data.attack.recover_timer = 0;
        u.actions.push_back(rolled);

        u.apply_multiple_attack_penalty();
        EXPECT_EQ(u.actions[1]->data.attack.strike_timer, r.strike_a);
        EXPECT_EQ(u.actions[1]->data.attack.recover_timer, r.recover);
        // With one attack queued, index 2 is the rolled action, so there is no second strike to
        // compare.
        if (r.queued > 1) {
            EXPECT_EQ(u.actions[2]->data.attack.strike_timer, r.strike_b);
        }
        EXPECT_EQ(rolled->data.attack.strike_timer, 8);
        EXPECT_EQ(rolled->data.attack.recover_timer, 0);
    }
}
