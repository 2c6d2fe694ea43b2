// A workshop held to its burrow takes materials only from inside it, unless
// the burrow is suspended.
#include <gtest/gtest.h>

#include <algorithm>

#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "world/map_block.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Checks that a search for materials respects the burrow around the building that asks. One
// boulder lies inside the burrow and a nearer one outside it, and the same search runs under three
// flag settings, so the boulder found tells whether the limit applied. The fixture makes a small
// floor map and deletes the burrows a test leaves in the global list.
struct JobItemBurrowTest : local_map_test {
    JobItemBurrowTest() { make_map(2, 1, 1, TILETYPE_LAYER_FLOOR_1); }
    ~JobItemBurrowTest() override
    {
        for (burrowst *b : plotinfo.burrows.list) delete b;
        plotinfo.burrows.list.clear();
    }
};

TEST_F(JobItemBurrowTest, AWorkshopHeldToItsBurrowTakesOnlyWhatLiesInside)
{
    // The burrow covers x 0 to 11 of row 0; the building stands at x 10.
    auto *burrow = new burrowst();
    burrow->id = 0;
    plotinfo.burrows.list = {burrow};
    // These twelve tiles all lie in the first block, where x & 15 equals x, so the building at x
    // 10 is covered and x 12 is not.
    for (int16_t x = 0; x <= 11; ++x)
        world.get_map_block(x, 0, 0)->add_tile_to_burrow(plotinfo.burrows.list, 0, int16_t(x & 15), 0);
    building_stockpilest pile;
    pile.id = 7;
    pile.centerx = pile.x1 = pile.x2 = 10;
    pile.centery = pile.y1 = pile.y2 = 0;
    pile.z = 0;
    world.building_handler.all.push_back(&pile);

    actual_item_for_test inside(ITEM_TYPE_BOULDER), outside(ITEM_TYPE_BOULDER);
    inside.id = 1;
    outside.id = 2;
    std::vector<itemst *> &list = *world.items.list(item_type_list_number(ITEM_TYPE_BOULDER));
    // Seen from the origin at x 10, inside is 10 tiles away and outside only 2, so outside wins
    // unless the burrow rules it out.
    for (auto [item, x] : {std::pair{&inside, int16_t(0)}, {&outside, int16_t(12)}}) {
        item->pos = {x, 0, 0};
        item->flags |= ITEM_FLAG_ON_GROUND;
        list.push_back(item);
    }
    item_match_criteriast c;
    c.item_type = ITEM_TYPE_BOULDER;
    c.candidates = item_type_list_number(ITEM_TYPE_BOULDER);
    c.origin_x = 10, c.origin_y = 0, c.origin_z = 0;
    c.building.id = pile.id;

    struct casest {
        int32_t flags;
        const itemst *found;
    };
    for (const casest &k : {casest{0, &outside}, casest{BURROW_WORKSHOPS_INSIDE, &inside},
                            casest{BURROW_WORKSHOPS_INSIDE | BURROW_SUSPENDED, &outside}}) {
        burrow->burrow_flags = k.flags;
        // The symbol's colours say nothing about where materials come from.
        burrow->symbol_color_a[0] = k.flags == 0 ? 1 : 0;
        EXPECT_EQ(find_nearest_item(c), k.found) << k.flags;
    }
    // The boulders and the pile are local objects, so the world's lists must drop their pointers
    // before the test returns.
    list.clear();
    auto &all = world.building_handler.all;
    all.erase(std::remove(all.begin(), all.end(), static_cast<buildingst *>(&pile)), all.end());
}

} // namespace
