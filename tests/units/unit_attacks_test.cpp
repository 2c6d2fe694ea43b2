// Which natural attacks a unit can make: working parts not busy holding, with
// the striking layer whole; main attacks first, one dependent attack at most.
#include <gtest/gtest.h>

#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_attack.h"
#include "defs/creature_flags.h"
#include "units/unit.h"

namespace {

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
        body.layer_part = {JAW};
        body.layer_in_part = {0};
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.body = &body;
        u.body_part_status.assign(4, 0);
    }
    ~unit_attacks() override { u.body = nullptr; }
    void add_attack(int16_t part, int16_t layer, uint16_t flags)
    {
        auto *attack = new caste_attackst();
        attack->body_parts = {part};
        attack->layers = {layer};
        attack->flags = flags;
        body.attacks.push_back(attack);
    }
    std::vector<int32_t> usable()
    {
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
    u.holds.back().kind = 0;
    u.holds.back().flags = 1;
    u.holds.back().body_part = HAND;
    EXPECT_TRUE(u.is_part_holding(HAND));
    EXPECT_EQ(usable(), (std::vector<int32_t>{2}));
    u.layer_status = {1};  // the teeth are gone
    EXPECT_TRUE(usable().empty());
}

TEST_F(unit_attacks, MainAttacksComeFirstAndOneDependentAtMost)
{
    add_attack(HAND, -1, INDEPENDENT);                             // 0
    add_attack(FOOT, -1, INDEPENDENT | CASTE_ATTACK_FLAG_MAIN);    // 1
    add_attack(JAW, -1, INDEPENDENT | CASTE_ATTACK_FLAG_MAIN);     // 2
    EXPECT_EQ(usable(), (std::vector<int32_t>{1, 2}));
    body.attacks[1]->flags = 0;  // a dependent kick
    body.attacks[2]->flags = 0;  // a dependent bite
    EXPECT_EQ(usable(), (std::vector<int32_t>{1}));
}

} // namespace
