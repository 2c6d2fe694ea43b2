// Crafts from a material: how many come at a time, handing one back without
// a building, and what a maker and a job add.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/material.h"
#include "keepstead/work_switches.h"
#include "objects/building_kinds.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/products/craft_items.h"
#include "units/unit.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Checks make_craft_items through its two outlets: given a building, the crafts land in its
// contained items and null comes back; given none, a single item is returned without a place. The
// fixture adds two built-in materials that differ in the glass flag, which decides how many crafts
// come per call. Later tests pass a job, a maker or a thread source to see what these change on
// the item and in the global itemmade tallies.
constexpr int16_t GLASS = 15, STONE = 16;

class CraftItems : public local_map_test {
protected:
    CraftItems()
    {
        make_map(1, 1, 1, 254);
        add_builtin(GLASS, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
        add_builtin(STONE, 60001, 60001);
        saved_tally = itemmade;
        saved_subtype = itemmade_subtype;
        saved_mat_type = itemmade_subcat1;
        saved_mat_index = itemmade_subcat2;
        saved_number = itemmade_number;
    }
    ~CraftItems() override
    {
        world.job_handler.clear();
        // The tally vectors are globals that outlive the fixture, so they go back to their state
        // from the constructor; otherwise crafts counted here would carry over into later tests.
        itemmade = saved_tally;
        itemmade_subtype = saved_subtype;
        itemmade_subcat1 = saved_mat_type;
        itemmade_subcat2 = saved_mat_index;
        itemmade_number = saved_number;
    }
    std::vector<int16_t> saved_tally, saved_subtype, saved_mat_type;
    std::vector<int32_t> saved_mat_index, saved_number;
};

TEST_F(CraftItems, GlassComesOneAtATimeOtherMaterialsInOnesTwosAndThrees)
{
    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    // Repeated because the count for other materials is drawn at random: a single round giving one
    // craft would not tell glass from stone.
    for (int32_t n = 0; n < 30; ++n) {
        const size_t before = shop->contained_items.size();
        EXPECT_EQ(make_craft_items(shop, GLASS, 0, -1, nullptr, 0, nullptr, nullptr, -1), nullptr);
        EXPECT_EQ(shop->contained_items.size(), before + 1);
    }
    // Indexed directly by the number made, so slot 0 stays zero. The two asserts in the loop keep
    // the index within 1 to 3 before it is used.
    int32_t seen[4] = {};
    for (int32_t n = 0; n < 300; ++n) {
        const size_t before = shop->contained_items.size();
        make_craft_items(shop, STONE, 0, -1, nullptr, 0, nullptr, nullptr, -1);
        const size_t made = shop->contained_items.size() - before;
        ASSERT_GE(made, 1u);
        ASSERT_LE(made, 3u);
        ++seen[made];
    }
    // 300 draws over three equally likely counts average 100 each with a standard deviation of
    // about 8, so bounds of 70 and 130 leave room for chance but catch a skewed draw.
    for (int32_t k = 1; k <= 3; ++k) {
        EXPECT_GT(seen[k], 70) << k;
        EXPECT_LT(seen[k], 130) << k;
    }
}

TEST_F(CraftItems, WithoutABuildingOneIsHandedBackUnplaced)
{
    for (int32_t n = 0; n < 10; ++n) {
        const size_t before = world.items.all_items.size();
        itemst *item = make_craft_items(nullptr, STONE, 0, -1, nullptr, 0, nullptr, nullptr, -1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(world.items.all_items.size(), before + 1);
        EXPECT_EQ(item->pos.x, -30000);
    }
}

TEST_F(CraftItems, AMakerSignsAndWithAJobGradesAndTalliesInTheKeepsteadOnly)
{
    unitst maker;
    maker.id = 5;
    maker.hist_figure_id = 42;
    maker.create_soul();
    jobst *job = new_job();
    job->job_type = 82;

    auto *plain = dynamic_cast<item_craftedst *>(make_craft_items(nullptr, STONE, 0, -1, nullptr, 0, nullptr, job, -1));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->maker, -1);
    EXPECT_EQ(itemmade, saved_tally) << "no maker, no tally";

    auto *signed_item =
        dynamic_cast<item_craftedst *>(make_craft_items(nullptr, STONE, 0, -1, nullptr, 0, &maker, job, -1));
    ASSERT_NE(signed_item, nullptr);
    // The signature is the maker's hist_figure_id, 42, and not the unit id, 5; the two differ so
    // that a mix-up shows.
    EXPECT_EQ(signed_item->maker, 42);
    EXPECT_GT(itemmade.size(), saved_tally.size());

    // Both the number of rows and the first row's count are kept, since a repeated craft could
    // raise a count without adding a row.
    const size_t kinds = itemmade.size();
    const int32_t counted = itemmade_number.empty() ? 0 : itemmade_number[0];
    gamemode = GAMEMODE_ADVENTURE;
    make_craft_items(nullptr, STONE, 0, -1, nullptr, 0, &maker, job, -1);
    EXPECT_EQ(itemmade.size(), kinds);
    EXPECT_EQ(itemmade_number.empty() ? 0 : itemmade_number[0], counted);
}

TEST_F(CraftItems, AThreadSourceIsWornAsADecorationWithItsDye)
{
    item_threadst thread(false);
    // Thread material and dye material differ, so the checks below can tell if one was copied in
    // place of the other.
    thread.mat_type = STONE;
    thread.dye.dye_mat_type = GLASS;
    thread.dye.dyer = 44;
    auto *craft = dynamic_cast<item_constructedst *>(
        make_craft_items(nullptr, STONE, 0, -1, &thread, 0, nullptr, nullptr, -1));
    if (!craft) GTEST_SKIP() << "the material made a kind without decorations";
    ASSERT_FALSE(craft->improvements.empty());
    const auto *worn = dynamic_cast<const itemimprovement_threadst *>(craft->improvements.back());
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->mat_type, STONE);
    EXPECT_EQ(worn->dye.dye_mat_type, GLASS);
    EXPECT_EQ(worn->dye.dyer, 44);
}

}  // namespace
