// Shutting units in cages and letting them out, chains and their reach, and
// where a caged unit is.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "defs/item_types.h"
#include "keepstead/invasion_danger.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/support/carried_items.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

struct test_cagest : itemst {
    int16_t get_type() const override { return ITEM_TYPE_CAGE; }
    void get_display_name(std::string &out, uint8_t) const override { out += "cage"; }
};

// Fixture with a small floored map, whose units and cages are registered in the global world so
// that the cage code can find them by id. The units belong to the fixture, while the ground cages
// are handed over to the world.
class UnitCage : public local_map_test {
protected:
    // Held by pointer so that a unit keeps its address when the vector grows; the world's lists
    // and the references returned by make_unit depend on that.
    std::vector<std::unique_ptr<unitst>> units;
    carried_items carried;

    UnitCage() { make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1); }
    ~UnitCage() override
    {
        // This body runs before the members are destroyed, so the references are freed and the
        // world's lists emptied while the units still exist. Without the clearing, the global
        // lists would keep pointers to freed units.
        for (const auto &u : units) {
            for (general_refst *ref : u->general_refs) delete ref;
            u->general_refs.clear();
        }
        world.units_all.clear();
        world.units_active.clear();
    }
    unitst &make_unit(int16_t x, int16_t y, int16_t z)
    {
        units.push_back(std::make_unique<unitst>());
        unitst &u = *units.back();
        // The id is the count after the push, so the first unit gets 1 and no two units of a test
        // share an id.
        u.id = int32_t(units.size());
        u.pos = {x, y, z};
        world.units_all.push_back(&u);
        world.units_active.push_back(&u);
        return u;
    }
    // A cage on the ground at the tile; the world frees it.
    itemst &make_cage(int32_t id, int16_t x, int16_t y, int16_t z)
    {
        auto *cage = new test_cagest();
        cage->id = id;
        cage->pos = {x, y, z};
        world.items.all_items.push_back(cage);
        return *cage;
    }
    static int32_t refs_of(const unitst &u, int32_t kind)
    {
        int32_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const general_refst *ref : u.general_refs) n += ref->get_type() == kind;
        return n;
    }
    static int32_t refs_of(const itemst &item, int32_t kind)
    {
        int32_t n = 0;
        for (const general_refst *ref : item.general_refs) n += ref->get_type() == kind;
        return n;
    }
    // Reads the whole log again on each call, so the count covers everything logged since the log
    // began, not just the lines since the last call.
    std::vector<std::string> errorlog_lines() const
    {
        std::vector<std::string> out;
        std::istringstream in(read_text_file(cwd.file("errorlog.txt")));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};

TEST_F(UnitCage, CagingTwiceLogsOnceAndKeepsOnlyTheSecondCage)
{
    unitst &u = make_unit(3, 3, 1);
    itemst &first = make_cage(100, 3, 3, 1);
    itemst &second = make_cage(101, 5, 5, 1);
    EXPECT_TRUE(u.put_in_cage(first));
    EXPECT_TRUE(errorlog_lines().empty());
    // The second caging succeeds although the unit is already shut in: it logs the double caging
    // and drops the link to the first cage on both sides, leaving one reference in the unit and
    // one in the second cage.
    EXPECT_TRUE(u.put_in_cage(second));
    const std::vector<std::string> lines = errorlog_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Double Caged Unit"), std::string::npos);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_CAGED);
    ASSERT_EQ(refs_of(u, GENERAL_REF_CONTAINED_IN_ITEM), 1);
    EXPECT_EQ(refs_of(first, GENERAL_REF_CONTAINS_UNIT), 0);
    EXPECT_EQ(refs_of(second, GENERAL_REF_CONTAINS_UNIT), 1);
    int16_t x, y, z;
    get_unit_position(u, x, y, z);
    // The unit was made at (3, 3), so the answer (5, 5) can come only from the second cage's tile.
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}

TEST_F(UnitCage, ACageCarriedByAnotherUnitIsWhereTheCarrierIs)
{
    unitst &carrier = make_unit(7, 8, 2);
    unitst &caged = make_unit(1, 1, 0);
    // The cage is hauled rather than on the ground, so the position has to be followed from the
    // caged unit to its cage and on to the carrier at (7, 8, 2), ignoring the caged unit's own (1,
    // 1, 0).
    itemst &cage = *carried.carry(carrier, 200, INVENTORY_HAULED);
    ASSERT_TRUE(caged.put_in_cage(cage));
    int16_t x, y, z;
    get_unit_position(caged, x, y, z);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(z, 2);

    // A caged unit whose cage reference is gone is nowhere on any axis.
    caged.release_from_container();
    // The release cleared this flag together with the references, so setting it again by hand
    // gives a unit that claims to be caged but has no cage to look up.
    caged.flags1 |= UNIT_FLAGS1_CAGED;
    // Zeroed first so that the values left by the call above cannot be mistaken for a fresh
    // answer.
    x = y = z = 0;
    get_unit_position(caged, x, y, z);
    EXPECT_EQ(x, -30000);
    EXPECT_EQ(y, -30000);
    EXPECT_EQ(z, -30000);
}

TEST_F(UnitCage, AUnitCannotBeCagedInWhatItCarriesItself)
{
    unitst &u = make_unit(3, 3, 1);
    unitst &pet = make_unit(4, 4, 1);
    itemst &own = *carried.carry(u, 300, INVENTORY_HAULED);
    // A refused caging must leave both sides untouched: no caged flag, no reference in the item,
    // and one line in the log.
    EXPECT_FALSE(u.put_in_cage(own));
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_CAGED);
    EXPECT_EQ(refs_of(own, GENERAL_REF_CONTAINS_UNIT), 0);
    ASSERT_EQ(errorlog_lines().size(), 1u);

    // Nor in a cage that sits inside a cage its own pet is carried in.
    ASSERT_TRUE(pet.put_in_cage(own));
    // The chain would close on itself here: pets_cage is carried by pet, pet sits in own, and own
    // is carried by u. Shutting u in pets_cage would put u inside something it carries, so the
    // test must look through several holders, not just the direct one.
    itemst &pets_cage = *carried.carry(pet, 301, INVENTORY_HAULED);
    EXPECT_FALSE(u.put_in_cage(pets_cage));
    int16_t x, y, z;
    get_unit_position(pet, x, y, z);
    // The pet was made at x = 4 but is found at 3, the tile of u, because u carries its cage.
    EXPECT_EQ(x, 3);
}

TEST_F(UnitCage, ReleaseClearsTheCageThePathAndThePairTable)
{
    unitst &u = make_unit(3, 3, 1);
    unitst &other = make_unit(4, 4, 1);
    u.pair_cache_slot = 7;
    other.pair_cache_slot = 9;
    // The pair value is stored in both directions, so a release has to clear row 7 as well as
    // column 7. The cell [9][12] belongs to a pair without slot 7 and acts as the control.
    world.unit_pair_cache.cells[7][9] = world.unit_pair_cache.cells[9][7] = 3;
    world.unit_pair_cache.cells[9][12] = 5;
    itemst &cage = make_cage(100, 3, 3, 1);
    ASSERT_TRUE(u.put_in_cage(cage));
    // Set after the caging, so that the reset checked below is the work of the release.
    u.set_path_goal(6, 6, 1, 2);
    u.flags2 |= 1u << 16;  // still caged as caravan goods
    u.release_from_container();
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_CAGED);
    EXPECT_FALSE(u.flags2 & (1u << 16));
    EXPECT_EQ(u.path_goal.x, -30000);
    EXPECT_EQ(refs_of(u, GENERAL_REF_CONTAINED_IN_ITEM), 0);
    EXPECT_EQ(refs_of(cage, GENERAL_REF_CONTAINS_UNIT), 0);
    // Walks the full row and column of slot 7, which also covers cells that were never given a
    // value here.
    for (int32_t k = 0; k < UNIT_PAIR_SLOTS; ++k) {
        EXPECT_EQ(world.unit_pair_cache.cells[7][k], -1);
        EXPECT_EQ(world.unit_pair_cache.cells[k][7], -1);
    }
    EXPECT_EQ(world.unit_pair_cache.cells[9][12], 5) << "other pairs keep their values";
    // The pair table is part of the global world, so the 5 left in [9][12] is cleared away before
    // the test goes on.
    world.unit_pair_cache.reset_cells();

    // Releasing a unit held nowhere still clears its caged flag.
    u.flags1 |= UNIT_FLAGS1_CAGED;
    u.release_from_container();
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_CAGED);
}

TEST_F(UnitCage, CaravanGoodsKeepTheirLinksWhenCaged)
{
    unitst &leader = make_unit(3, 3, 1);
    unitst &follower = make_unit(4, 3, 1);
    follower.group_leader_id = leader.id;
    // Both this unit and plain below start with HIDDEN. The added WAITING bit makes the
    // difference: with it, caging keeps HIDDEN and the follower's link to its leader; without it,
    // HIDDEN is cleared.
    leader.flags1 |= UNIT_FLAGS1_WAITING | UNIT_FLAGS1_HIDDEN;  // the goods bit
    ASSERT_TRUE(leader.put_in_cage(make_cage(100, 3, 3, 1)));
    EXPECT_TRUE(leader.flags1 & UNIT_FLAGS1_HIDDEN);
    EXPECT_EQ(follower.group_leader_id, leader.id);

    unitst &plain = make_unit(5, 5, 1);
    plain.flags1 |= UNIT_FLAGS1_HIDDEN;
    ASSERT_TRUE(plain.put_in_cage(make_cage(101, 5, 5, 1)));
    EXPECT_FALSE(plain.flags1 & UNIT_FLAGS1_HIDDEN);
}

TEST_F(UnitCage, ATraderOrEnvoyLockedUpBreaksDown)
{
    constexpr uint32_t MERCHANT = 1u << 6, ENVOY = 1u << 11;
    for (const auto &[flag, breaks] : {std::pair{MERCHANT, true}, std::pair{ENVOY, true}, std::pair{0u, false}}) {
        // The argument is evaluated before make_unit adds the unit, so the three units stand at x
        // = 0, 1 and 2 and get the ids 1, 2 and 3. Their cages then get the ids 201, 202 and 203.
        unitst &u = make_unit(int16_t(units.size()), 1, 1);
        u.flags1 |= flag;
        ASSERT_TRUE(u.put_in_cage(make_cage(200 + u.id, u.pos.x, 1, 1)));
        // Without a soul the breakdown is plain madness.
        EXPECT_EQ(u.mood, breaks ? int16_t(UNIT_MOOD_INSANE) : int16_t(-1)) << flag;
    }
}

TEST_F(UnitCage, AChainedUnitReachesALevelOnlyOnItsChainsTile)
{
    unitst &u = make_unit(5, 5, 1);
    buildingst *chain = building_handlerst_create_building(BUILDING_TYPE_CHAIN);
    chain->x1 = chain->x2 = chain->centerx = 5;
    chain->y1 = chain->y2 = chain->centery = 5;
    chain->z = 1;
    u.flags1 |= UNIT_FLAGS1_CHAINED;
    // The chain is linked from both ends, by a reference in the unit and a pointer in the
    // building, and unchain has to undo both.
    add_new_general_ref(u, GENERAL_REF_BUILDING_CHAIN, chain->id);
    static_cast<building_chainst *>(chain)->chained_unit = &u;
    struct casest {
        int16_t x, y, z;
        bool beyond;
    };
    // On the chain's own level a neighbouring tile such as (6, 5, 1) is within reach, but (7, 5,
    // 1) is two tiles off and beyond it. One level up or down is reachable only on (5, 5) itself,
    // so (6, 5, 2) fails, and two levels up fails even there.
    for (const casest &c : {casest{5, 5, 0, false}, casest{5, 5, 2, false}, casest{5, 5, 1, false},
                            casest{6, 5, 1, false}, casest{6, 5, 2, true}, casest{6, 6, 0, true},
                            casest{7, 5, 1, true}, casest{5, 5, 3, true}})
        EXPECT_EQ(u.is_beyond_chain_reach(c.x, c.y, c.z), c.beyond) << c.x << "," << c.y << "," << c.z;

    u.pair_cache_slot = 4;
    world.unit_pair_cache.cells[4][8] = 2;
    u.unchain();
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_CHAINED);
    EXPECT_EQ(refs_of(u, GENERAL_REF_BUILDING_CHAIN), 0);
    EXPECT_EQ(static_cast<building_chainst *>(chain)->chained_unit, nullptr);
    EXPECT_EQ(world.unit_pair_cache.cells[4][8], -1);
    // This tile would be far beyond reach for a chained unit, so the false answer shows that the
    // limit is gone.
    EXPECT_FALSE(u.is_beyond_chain_reach(9, 9, 2));

    // A chain flag without its reference is repaired by the reach test.
    u.flags1 |= UNIT_FLAGS1_CHAINED;
    // With the flag set but no chain to measure from, the reach test answers false and clears the
    // flag as a side effect.
    EXPECT_FALSE(u.is_beyond_chain_reach(9, 9, 2));
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_CHAINED);
}

}  // namespace

TEST_F(UnitCage, ACagedInvaderLeavesItsInvasionWhichRemembersThePlace)
{
    one_caste_creature creature;
    // The value 25 is above the limit of 10 a tile can gain, so the grid and the points below must
    // show different numbers.
    creature.caste().difficulty = 25;
    auto *group = new invasionst();
    group->id = 9;
    group->value3 = 2;  // members still on the map
    plotinfo.invasions.list.push_back(group);
    // Standing at x = 0 puts the western column of the surrounding tiles at x = -1, off the map.
    // Of the nine tiles, the six with x from 0 to 1 and y from 2 to 4 remain.
    unitst &u = make_unit(0, 3, 1);
    u.race = creature.race;
    u.caste = 0;
    u.invasion_id = 9;
    u.flags1 |= UNIT_FLAGS1_INVADER_A;
    itemst &cage = make_cage(100, 0, 3, 1);
    ASSERT_TRUE(u.put_in_cage(cage));
    EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_INVADER_A);
    EXPECT_EQ(group->value3, 1);
    // The 3 x 3 tiles around the unit gain at most 10 each; the tiles off the
    // map's west edge are left out, and the points grow by the whole amount.
    for (int32_t x = 0; x <= 1; ++x)
        for (int32_t y = 2; y <= 4; ++y) EXPECT_EQ(danger_map_get(group->grid, x, y, 1), 10) << x << "," << y;
    // Two tiles to the east, and the same tile one level down, get nothing: the danger stays on
    // the unit's level and within one tile.
    EXPECT_EQ(danger_map_get(group->grid, 2, 3, 1), 0);
    EXPECT_EQ(danger_map_get(group->grid, 0, 3, 0), 0);
    // The points take the full difficulty of 25, not the 10 that each tile was held to.
    EXPECT_EQ(group->value19, 25);
    EXPECT_TRUE(group->flags & INVASION_REPLAN_REQUEST);

    // A caravan's goods are only shut in.
    unitst &goods = make_unit(5, 5, 1);
    goods.invasion_id = 9;
    // This unit belongs to the same invasion and has the same invader flag as u, so the goods bit
    // alone must keep it in the invasion and leave the grid unmarked.
    goods.flags1 |= UNIT_FLAGS1_INVADER_A | (1u << 10);  // caravan goods
    ASSERT_TRUE(goods.put_in_cage(make_cage(101, 5, 5, 1)));
    EXPECT_TRUE(goods.flags1 & UNIT_FLAGS1_INVADER_A);
    EXPECT_EQ(danger_map_get(group->grid, 5, 5, 1), 0);
    // The invasion list is global and holds a plain pointer, so it is emptied before the group is
    // freed.
    plotinfo.invasions.list.clear();
    delete group;
}
