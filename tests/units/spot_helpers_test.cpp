// The operating tiles of siege engines and the refresh of item checks around
// a spot.

#include <gtest/gtest.h>

#include "keepstead/callbacks.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/spot_helpers.h"
#include "world/support/local_map.h"

namespace {

// Checks two helpers that work on a spot: one pair finds the tile from which a siege engine is
// worked, and the other function renews the checks of items lying in a block. The tiles are
// compared with a table of the eight neighbours, and the item checks are observed through a
// replaced global hook.
TEST(SiegeEngineTiles, EachFacingHasItsTileAndTheCatapultTurnsTwoOn)
{
    building_siegeenginest engine;
    engine.centerx = 10;
    engine.centery = 20;
    engine.z = 3;
    // The neighbours of (10, 20) in order of facing, from (11, 20) round by (10, 21) and (9, 20).
    // The catapult at facing 0 uses entry 2, which is (10, 21), and facings 6 and 7 wrap to
    // entries 0 and 1.
    const int16_t bx[8] = {11, 11, 10, 9, 9, 9, 10, 11}, by[8] = {20, 21, 21, 21, 20, 19, 19, 19};
    for (int32_t d = 0; d < 8; ++d) {
        int16_t x = -1, y = -1, z = -1;
        get_ballista_operating_tile(engine, x, y, z, d);
        EXPECT_EQ(x, bx[d]) << d;
        EXPECT_EQ(y, by[d]) << d;
        EXPECT_EQ(z, 3);
        get_catapult_operating_tile(engine, x, y, z, d);
        EXPECT_EQ(x, bx[(d + 2) % 8]) << d;
        EXPECT_EQ(y, by[(d + 2) % 8]) << d;
    }
    int16_t x = -1, y = -1, z = -1;
    // A facing past 7 leaves x as it was but still sets z, so a caller cannot tell from z that a
    // tile was found.
    get_catapult_operating_tile(engine, x, y, z, 9);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(z, 3);
}

// The hook is global, so the old one is kept and put back; the replacement refers to this fixture
// and must not outlive it.
class RefreshItemChecks : public local_map_test {
protected:
    RefreshItemChecks()
    {
        // Two blocks side by side, x 0 to 15 and 16 to 31, so the items at 15 and 20 fall into
        // different ones.
        make_map(2, 1, 1, 254);
        saved = keepstead_hooks.item_periodic_update;
        keepstead_hooks.item_periodic_update = [this](itemst &item) { checked.push_back(item.id); };
    }
    ~RefreshItemChecks() override { keepstead_hooks.item_periodic_update = saved; }
    static itemst *item_at(int16_t x, int16_t y)
    {
        auto *item = new itemst_for_test();
        item->id = next_id++;
        world.items.all_items.push_back(item);
        item->move_to_ground(x, y, 0);
        return item;
    }
    std::function<void(itemst &)> saved;
    std::vector<int32_t> checked;
    static inline int32_t next_id = 1;
};

TEST_F(RefreshItemChecks, TheWholeBlockIsRefreshedAndTheIntervalStaysAtMost100)
{
    itemst *far_in_block = item_at(15, 0);
    itemst *other_block = item_at(20, 0);
    // Close to the limit, so that an interval growing without a cap would pass 100 during the
    // repeated refreshes.
    far_in_block->storage_delay = 95;
    refresh_item_checks_near(0, 0, 0);
    EXPECT_EQ(checked, (std::vector<int32_t>{far_in_block->id}));
    EXPECT_FALSE(std::count(checked.begin(), checked.end(), other_block->id));
    for (int32_t n = 0; n < 20; ++n) {
        refresh_item_checks_near(0, 0, 0);
        EXPECT_LE(far_in_block->storage_delay, 100);
        EXPECT_EQ(far_in_block->storage_countdown, far_in_block->storage_delay);
    }
}

}  // namespace
