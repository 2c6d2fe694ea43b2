// Meeting a creature for the first time makes units notice their likes of it
// and of what is made from it.
#include <gtest/gtest.h>

#include "defs/material.h"
#include "defs/material_vocab.h"
#include "keepstead/plotinfo.h"
#include "units/preferences_noticed.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"
#include "units/support/one_caste_creature.h"

namespace {

// Gives units likes of test creatures and their silk, reports a creature as seen and checks which
// likes carry the noticed bit afterwards. The call under test goes by the world's active units and
// by a seen list indexed by race, which lets it work only once for a race. Both are global, so the
// test fills them before the first call and puts them in order at the end.
unit_preference *like(unit_soulst &soul, int16_t type, int32_t id0, int32_t mat_type, int32_t mat_index)
{
    auto *p = new unit_preference();
    p->type = type;
    p->ids[0] = id0;
    p->ids[2] = mat_type;
    p->ids[3] = mat_index;
    soul.preferences.push_back(p);
    return p;
}

bool noticed(const unit_preference *p) { return (p->flags & UNIT_PREFERENCE_NOTICED) != 0; }

} // namespace

TEST(PreferencesNoticed, MeetingACreatureMarksItsLikesOnce)
{
    one_caste_creature spider, other;
    auto *silk = new materialst();
    silk->flags.set_flag(MATERIAL_FLAG_SILK);
    spider.creature().material.push_back(silk);
    auto *other_silk = new materialst();
    other_silk->flags.set_flag(MATERIAL_FLAG_SILK);
    other.creature().material.push_back(other_silk);

    unitst watcher, dead, soulless;
    unit_soulst soul(true), dead_soul(true);
    watcher.current_soul = &soul;
    dead.current_soul = &dead_soul;
    // The inactive unit stays in the active list but must be passed over, and so must the third
    // unit, which is given no soul at all.
    dead.flags1 |= UNIT_FLAGS1_INACTIVE;
    std::vector<unitst *> saved = world.units_active;
    world.units_active = {&watcher, &dead, &soulless};
    // Four races, none seen yet. The spider's race has to fall inside this list for its mark to be
    // stored.
    plotinfo.known_materials.creatures_seen.assign(4, 0);

    // Both silk likes use material type 19, so only the race tells the spider's silk from the
    // other creature's.
    unit_preference *spider_silk = like(soul, UNIT_PREFERENCE_MATERIAL, -1, 19, spider.race);
    unit_preference *foreign_silk = like(soul, UNIT_PREFERENCE_MATERIAL, -1, 19, other.race);
    unit_preference *spiders = like(soul, UNIT_PREFERENCE_CREATURE, spider.race, -1, -1);
    // Names no race (-1), yet it is marked when the spider is met.
    unit_preference *anything = like(soul, UNIT_PREFERENCE_CREATURE, -1, -1, -1);
    unit_preference *others = like(soul, UNIT_PREFERENCE_CREATURE, other.race, -1, -1);
    unit_preference *dead_like = like(dead_soul, UNIT_PREFERENCE_CREATURE, spider.race, -1, -1);

    note_creature_seen(spider.race);
    EXPECT_TRUE(noticed(spider_silk));
    EXPECT_FALSE(noticed(foreign_silk));
    EXPECT_TRUE(noticed(spiders));
    EXPECT_TRUE(noticed(anything));
    EXPECT_FALSE(noticed(others));
    EXPECT_FALSE(noticed(dead_like));
    EXPECT_EQ(plotinfo.known_materials.creatures_seen[(size_t)spider.race], 1);

    // A newcomer's like of the same creature stays unnoticed: it was met already.
    unit_preference *late = like(soul, UNIT_PREFERENCE_CREATURE, spider.race, -1, -1);
    note_creature_seen(spider.race);
    EXPECT_FALSE(noticed(late));

    // Negative races and races past the seen list do nothing.
    note_creature_seen(-1);
    note_creature_seen(99);
    EXPECT_FALSE(noticed(others));

    world.units_active = saved;
    // The souls are declared after the units and so are destroyed before them; clearing the
    // pointers keeps the units from holding dangling ones.
    watcher.current_soul = nullptr;
    dead.current_soul = nullptr;
    plotinfo.known_materials.creatures_seen.clear();
}
