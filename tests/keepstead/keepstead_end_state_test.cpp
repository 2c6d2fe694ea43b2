// How the keepstead's ending is recorded, and which entity attacks it now.
#include <gtest/gtest.h>

#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "history/entity.h"
#include "keepstead/keepstead_end_state.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Two entities differ in their definition alone: 10 is an ordinary one, while 20 carries the
// layer-linked flag that bars it from conquering. The tests then add incursions of either and read
// the ending from the global plotinfo.
struct keepstead_end_state : testing::Test {
    entity_rawst plain_definition, layer_definition;
    historical_entityst goblins, layer_folk;
    std::vector<unitst *> made_units;

    keepstead_end_state()
    {
        // plotinfo outlives the test, so the ending and the conqueror are set back to none here;
        // otherwise a conquest in one test would show in the next.
        plotinfo.section_values.end_kind = 0;
        plotinfo.section_values.conqueror_entity_id = -1;
        layer_definition.flags.set_flag_growing(ENTITY_RAW_FLAG_LAYER_LINKED);
        goblins.id = 10;
        goblins.entity_raw = &plain_definition;
        layer_folk.id = 20;
        layer_folk.entity_raw = &layer_definition;
        world.entities = {&goblins, &layer_folk};
    }
    ~keepstead_end_state() override
    {
        world.entities.clear();
        // The list of active units is emptied before the units are deleted, so it never holds a
        // dead pointer. The incursions are left to plotinfo_clear_invasions.
        world.units_active.clear();
        for (unitst *unit : made_units) delete unit;
        plotinfo_clear_invasions(plotinfo.invasions);
    }
    // An incursion of the entity, under way unless flags say otherwise, with
    // one member in play.
    invasionst *incursion(int32_t id, int32_t entity, uint16_t flags = 3, bool member = true)
    {
        auto *group = new invasionst();
        group->id = id;
        group->civ_id = entity;
        // Bit 1 marks the incursion as active and bit 2 as qualified, so the default of 3 sets
        // both.
        group->flags = flags;
        plotinfo.invasions.list.push_back(group);
        if (member) {
            auto *unit = new unitst();
            unit->invasion_id = id;
            made_units.push_back(unit);
            world.units_active.push_back(unit);
        }
        return group;
    }
};

} // namespace

TEST_F(keepstead_end_state, NoIncursionKeepsTheGivenEnding)
{
    EXPECT_EQ(find_current_link_id(plotinfo.invasions.list, true, true), -1);
    set_keepstead_end_state(plotinfo, 2);
    EXPECT_EQ(plotinfo.section_values.end_kind, 2);
}

TEST_F(keepstead_end_state, TheNewestActiveIncursionConquers)
{
    incursion(1, 10);
    incursion(2, 10, 1);  // active but not yet qualified
    EXPECT_EQ(find_current_link_id(plotinfo.invasions.list, false, false), 10);
    EXPECT_EQ(find_current_link_id(plotinfo.invasions.list, true, false), 10) << "passes over the newer unqualified one";
    // An ending of 3 is asked for, but the qualified incursion of entity 10 overrides it: the kind
    // becomes 1 and the conqueror is recorded.
    set_keepstead_end_state(plotinfo, 3);
    EXPECT_EQ(plotinfo.section_values.end_kind, 1);
    EXPECT_EQ(plotinfo.section_values.conqueror_entity_id, 10);
}

TEST_F(keepstead_end_state, ALayerLinkedSiegeOrAnEmptiedIncursionDoesNotConquer)
{
    incursion(1, 20);                                // layer linked
    invasionst *fallen = incursion(2, 10, 3, false);  // its last member is gone
    // This unit belongs to the incursion and is still in the active list, but its inactive flag
    // means that it does not count as a member in play.
    auto *dead = new unitst();
    dead->invasion_id = 2;
    dead->flags1 = UNIT_FLAGS1_INACTIVE;
    made_units.push_back(dead);
    world.units_active.push_back(dead);

    // The lookup goes by the incursion's own flags and does not count members, so the emptied one,
    // being the newest, is still found.
    EXPECT_EQ(find_current_link_id(plotinfo.invasions.list, false, false), 10);
    EXPECT_EQ(find_current_link_id(plotinfo.invasions.list, false, true), 10);
    set_keepstead_end_state(plotinfo, 2);
    EXPECT_EQ(plotinfo.section_values.end_kind, 2) << "retired, not conquered";
    EXPECT_EQ(fallen->flags & 1, 0) << "the emptied incursion is over";
    // With bit 1 of the newer incursion cleared, the older one of entity 20 comes up. An active
    // incursion was thus there all along, and its layer link is what kept the ending at 2.
    EXPECT_EQ(find_current_link_id(plotinfo.invasions.list, false, false), 20);
}
