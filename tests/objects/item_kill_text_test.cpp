// The kill text of the item sheet: headlines, other kills by creature and
// place, and the wielders.

#include <gtest/gtest.h>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Fills a sword's kill tally by hand and compares the marked-up text that describe_kills appends
// for it. The fixture registers one creature, so that the groups have a name in singular and
// plural, and removes it again afterwards. The tests add to the tally step by step, so each
// expected string builds on the kills entered before it.
class ItemKillText : public ::testing::Test {
protected:
    ItemKillText()
    {
        auto *creature = new creature_rawst();
        creature->name[0] = "goblin";
        creature->name[1] = "goblins";
        creature->caste.push_back(new caste_rawst());
        race = (int16_t)world.raws.creatures.creatures.size();
        world.raws.creatures.creatures.push_back(creature);
        sword.history_record = new item_history_block();
        sword.history_record->kill_tally = new item_kill_tallyst();
    }
    ~ItemKillText() override
    {
        delete world.raws.creatures.creatures.back();
        world.raws.creatures.creatures.pop_back();
    }
    // A group is one position across seven parallel lists, so each list must grow by one here. The
    // -1 entries name no caste or place, which the text gives as "in the wilds".
    void add_kills(int32_t count, int16_t undead)
    {
        item_kill_tallyst &t = *sword.history_record->kill_tally;
        t.killed_race.push_back(race);
        t.killed_caste.push_back(-1);
        t.killed_underground_region.push_back(-1);
        t.killed_region.push_back(-1);
        t.killed_site.push_back(-1);
        t.killed_undead.push_back(undead);
        t.killed_count.push_back(count);
    }
    std::string text() const
    {
        std::string out;
        sword.describe_kills(out, 0);
        return out;
    }
    int16_t race = -1;
    item_weaponst sword{true};
};

TEST_F(ItemKillText, NothingWithoutARecord)
{
    item_weaponst plain(true);
    // The leading text shows that an item without a record neither appends to nor clears the
    // caller's string.
    std::string out = "x";
    plain.describe_kills(out, 0);
    EXPECT_EQ(out, "x");
}

TEST_F(ItemKillText, HeadlinesAndOtherKills)
{
    add_kills(1, 0);
    EXPECT_EQ(text(), "[C:4:0:1]One Kill[C:7:0:0][B]One goblin in the wilds[R]");
    sword.history_record->kill_tally->killed_count[0] = 10;
    EXPECT_EQ(text(), "[C:4:0:1]Ten Kills[C:7:0:0][B]Ten goblins in the wilds[R]");
    add_kills(11, 3);
    // The headline adds up the groups, 10 + 11 = 21, and an undead value of 3 brings both "zombie"
    // and "ghostly".
    EXPECT_EQ(text(), "[C:4:0:1]Twenty-One Kills[C:7:0:0][B]Ten goblins in the wilds[R]"
                      "Eleven zombie ghostly goblins in the wilds[R]");
    sword.history_record->kill_tally->events.push_back(12345);
    // The expected opening is 56 characters long; the text goes on after it with the other kills.
    EXPECT_EQ(text().substr(0, 56), "[C:4:0:1]One Notable Kill[C:7:0:0][B]Unknown creature[R]");
    sword.history_record->kill_tally->slayers.push_back(999);
    sword.history_record->kill_tally->slayer_kill_counts.push_back(2);
    const std::string all = text();
    const std::string slayers = "[B][C:5:0:1]Slayer[C:7:0:0][B]Unknown creature, two kills[R]";
    // Without this check a shorter text would make the unsigned subtraction below wrap round.
    ASSERT_GE(all.size(), slayers.size());
    EXPECT_EQ(all.substr(all.size() - slayers.size()), slayers);
}

}  // namespace
