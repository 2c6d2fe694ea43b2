// Recording kills and uses on an item's fight record.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Records kills and uses on weapons and a shield, then reads the item's history record directly.
// Kills of historical figures are kept as a list of events, kills of ordinary creatures as counted
// groups, and both credit the slayer; plain uses are bare counters. The record and its tally come
// into being when first needed.
TEST(ItemKillRecord, FigureKillsKeepOneEventButCreditEachTime)
{
    item_weaponst sword(true);
    sword.record_figure_kill(40, 7);
    sword.record_figure_kill(40, 7);
    sword.record_figure_kill(12, -1);
    const item_kill_tallyst &t = *sword.history_record->kill_tally;
    // The list is kept in ascending order and without repeats: 12 was recorded last but stands
    // first, and 40 appears once.
    EXPECT_EQ(t.events, (std::vector<int32_t>{12, 40}));
    // The kill with slayer -1 credits nobody, while the repeated event still raised the count of
    // slayer 7 to 2.
    EXPECT_EQ(t.slayers, (std::vector<int32_t>{7}));
    EXPECT_EQ(t.slayer_kill_counts, (std::vector<int32_t>{2}));
}

TEST(ItemKillRecord, CreatureKillsGroupByKindAndPlace)
{
    // Two generated night creatures of different races and one ordinary one.
    const size_t first = world.raws.creatures.creatures.size();
    for (int i = 0; i < 3; ++i) {
        auto *creature = new creature_rawst();
        creature->flags.resize(CREATURE_RAW_FLAG_COUNT);
        auto *caste = new caste_rawst();
        caste->caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        if (i < 2) {
            creature->flags.set_flag(CREATURE_RAW_FLAG_GENERATED);
            // Sharing this flag on generated creatures is what lets two different races fall into
            // one group.
            caste->caste_flags.set_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN);
        }
        creature->caste.push_back(caste);
        world.raws.creatures.creatures.push_back(creature);
    }
    const auto bogey_a = (int16_t)first, bogey_b = (int16_t)(first + 1), goblin = (int16_t)(first + 2);
    item_weaponst axe(true);
    axe.record_creature_kill(goblin, 0, 5, -1, 9, 0, 3, 1);
    axe.record_creature_kill(goblin, 0, 5, -1, 9, 0, 3, 1);
    axe.record_creature_kill(goblin, 0, 6, -1, -1, 0, -1, 1);
    axe.record_creature_kill(bogey_a, 0, 5, -1, 9, 0, -1, 1);
    axe.record_creature_kill(bogey_b, 0, 5, -1, 9, 0, -1, 1);
    const item_kill_tallyst &t = *axe.history_record->kill_tally;
    // Two goblins at the same place make the first group, the goblin elsewhere the second, and the
    // two bogeymen together the third, which keeps the race of the first one killed.
    EXPECT_EQ(t.killed_count, (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(t.killed_race[2], bogey_a);
    EXPECT_EQ(t.slayer_kill_counts, (std::vector<int32_t>{2}));
    for (size_t i = 0; i < 3; ++i) delete world.raws.creatures.creatures[first + i];
    world.raws.creatures.creatures.resize(first);
}

TEST(ItemKillRecord, UsesMakeABlockWithoutATally)
{
    item_shieldst shield(true);
    shield.count_defensive_use();
    shield.count_defensive_use();
    shield.count_attack_use();
    ASSERT_NE(shield.history_record, nullptr);
    // Uses alone create the history record but no tally, so readers must expect a null tally
    // beside valid counters.
    EXPECT_EQ(shield.history_record->kill_tally, nullptr);
    EXPECT_EQ(shield.history_record->defence_uses, 2);
    EXPECT_EQ(shield.history_record->attack_uses, 1);
}

}  // namespace
