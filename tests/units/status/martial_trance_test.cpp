// The martial trance: it takes a trancing fighter only when three or more
// eager foes close in on it.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "units/actions/action_fixture.h"
#include "units/status/status_steps.h"

namespace {

class martial_trance : public unit_action_map {
protected:
    martial_trance() : saved_mode_(gamemode) { gamemode = GAMEMODE_ADVENTURE; }
    ~martial_trance() override { gamemode = saved_mode_; }

    unitst &fighter(int32_t id, int16_t x)
    {
        unitst &u = make_unit(id, x, 2);
        u.profession = 75;  // a soldier is eager for close combat
        return u;
    }
    // How many of the tries put the unit in a trance with n foes on it.
    int trances(int32_t n, int tries)
    {
        unitst &u = fighter(100 + n, 2);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_TRANCES);
        std::vector<unitst *> foes;
        for (int32_t i = 0; i < n; ++i) {
            foes.push_back(&fighter(200 + 20 * n + i, int16_t(3 + i % 10)));
            foes.back()->opponent = &u;
        }
        int count = 0;
        for (int i = 0; i < tries; ++i) {
            u.soldier_mood = -1;
            if (!try_martial_trance(u, foes.data(), int32_t(foes.size()), false)) continue;
            ++count;
            EXPECT_EQ(u.soldier_mood, 0);
            EXPECT_GE(u.soldier_mood_timer, 150);
            EXPECT_LE(u.soldier_mood_timer, 300);
        }
        return count;
    }

private:
    int32_t saved_mode_;
};

}  // namespace

TEST_F(martial_trance, TwoFoesNeverThreeSometimesTenMoreOften)
{
    seed_random_from_tick(5);
    constexpr int TRIES = 3000;
    EXPECT_EQ(trances(2, TRIES), 0);
    const int three = trances(3, TRIES);
    EXPECT_GT(three, TRIES / 3 - TRIES / 20);
    EXPECT_LT(three, TRIES / 3 + TRIES / 20);
    const int ten = trances(10, TRIES);  // five chances in nine
    EXPECT_GT(ten, TRIES * 5 / 9 - TRIES / 20);
    EXPECT_LT(ten, TRIES * 5 / 9 + TRIES / 20);
}

TEST_F(martial_trance, OnlyATrancingKindThatWantsTheFightFallsIn)
{
    unitst &calm = make_unit(1, 2, 2);
    calm.caste_flags.set_flag(CASTE_RAW_FLAG_TRANCES);
    calm.profession = 102;  // an ordinary creature of no fighting kind
    std::vector<unitst *> foes;
    for (int32_t i = 0; i < 12; ++i) {
        foes.push_back(&fighter(10 + i, int16_t(3 + i % 10)));
        foes.back()->opponent = &calm;
    }
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(try_martial_trance(calm, foes.data(), 12, false));
    unitst &soldier = fighter(50, 5);
    for (unitst *f : foes) f->opponent = &soldier;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(try_martial_trance(soldier, foes.data(), 12, false)) << "no TRANCES";
}
