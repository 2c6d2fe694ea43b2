// A citizen's errands: it goes to fetch an artifact its figure holds that lies
// elsewhere, and with money and a shop in reach it goes shopping, straight for
// a good it likes or to browse; the job it is handed is worked by the errand
// steps.
#include <gtest/gtest.h>

#include "core/random.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_steps_shop.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"

namespace {

// Asks propose_errand thousands of times for one citizen and judges how often it writes a
// candidate and what the last one holds. Errands come by chance, so proposals() counts under a
// fixed seed, and the tests bound that count or expect zero after one condition is spoiled. The
// helpers build the goods, a finished shop around them and a liking for their material. The game
// mode, the plotinfo fields and the next building id are globals, so the fixture saves them and
// puts them back.
constexpr int32_t CIV = 7;

class errands : public unit_action_map {
protected:
    errands() : citizen(make_unit(1, 5, 5))
    {
        world.walk_groups_dirty = true;
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.civ_id = CIV;
        plotinfo.economy_active = 1;
        citizen.civ_id = CIV;
        citizen.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
        // like_material_of writes into current_soul, so the soul has to exist before a test calls
        // it.
        citizen.create_soul();
        citizen.hist_figure_id = 40;
    }
    ~errands() override
    {
        for (artifact_recordst *r : world.artifacts) delete r;
        world.artifacts.clear();
        world.building_handler.clear();
        next_building_global_id = saved_next_id_;
        gamemode = saved_mode_;
        plotinfo.civ_id = saved_civ_;
        plotinfo.economy_active = saved_economy_;
    }
    itemst &gem_at(int16_t x, int16_t y)
    {
        auto *gem = new item_gemst(false);
        gem->pos = {x, y, 0};
        gem->flags |= ITEM_FLAG_ON_GROUND;
        return *gem;
    }
    building_shopst &shop_with_goods(int32_t x, int32_t y, itemst &goods)
    {
        auto *shop = static_cast<building_shopst *>(building_handlerst_create_building(BUILDING_TYPE_SHOP));
        shop->x1 = shop->x2 = shop->centerx = x;
        shop->y1 = shop->y2 = shop->centery = y;
        shop->z = 0;
        shop->set_stage(shop->get_stage_count());
        shop->add_to_kind_lists(true);
        // Moves the goods onto the shop's tile, so the place given to gem_at beforehand does not
        // matter.
        goods.pos = {int16_t(x), int16_t(y), 0};
        goods.flags |= ITEM_FLAG_IN_BUILDING;
        shop->contained_items.push_back(new building_itemst{&goods, 0});
        return *shop;
    }
    void like_material_of(itemst &item)
    {
        auto *like = new unit_preference();
        like->type = UNIT_PREFERENCE_MATERIAL;
        // The liking names a material by type and index; the item is given index 7 as well, so
        // that both halves agree.
        like->ids[2] = item.get_mat_type(), like->ids[3] = 7;
        like->flags = UNIT_PREFERENCE_NOTICED;
        item.set_mat_index(7);
        citizen.current_soul->preferences.push_back(like);
    }
    // How many of n calls wrote a candidate, and the last one written.
    int32_t proposals(int32_t n, unit_behaviour_choicest &last)
    {
        // The same seed on each call makes the counts repeatable, and the pop below gives back the
        // random stream that was in use before.
        push_random_seed(17);
        int32_t written = 0;
        for (int32_t i = 0; i < n; ++i) {
            unit_behaviour_choicest choice;
            if (!propose_errand(citizen, choice)) continue;
            ++written;
            // Left as it was when no call writes a candidate, so after a count of 0 it says
            // nothing about these calls.
            last = choice;
        }
        pop_random_generator();
        return written;
    }

    unitst &citizen;
    // These initializers run before the constructor body, so they hold the values from before the
    // fixture changed them.
    decltype(gamemode) saved_mode_ = gamemode;
    int32_t saved_civ_ = plotinfo.civ_id;
    uint8_t saved_economy_ = plotinfo.economy_active;
    int32_t saved_next_id_ = next_building_global_id;
};

TEST_F(errands, AMakerGoesNowAndThenForTheArtifactItsFigureHolds)
{
    itemst &treasure = gem_at(20, 20);
    auto *record = new artifact_recordst(false);
    record->item = &treasure;
    record->holder_hfid = citizen.hist_figure_id;

    unit_behaviour_choicest last;
    const int32_t n = proposals(2000, last);
    // One in a hundred over 2000 calls gives about 20, well inside the bounds.
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 50) << "about one call in a hundred";
    EXPECT_EQ(last.kind, BEHAVIOUR_JOB_WITH_ITEM);
    EXPECT_EQ(last.priority, PRIORITY_DAILY);
    EXPECT_EQ(last.job_type, JOB_SEEK_ARTIFACT);
    EXPECT_EQ(last.item, &treasure);

    // Another figure's, one it owns (kept in its rooms) or one held for a
    // job is left alone.
    record->holder_hfid = 41;
    EXPECT_EQ(proposals(2000, last), 0);
    record->holder_hfid = citizen.hist_figure_id;
    treasure.flags |= ITEM_FLAG_CLAIMED;
    EXPECT_EQ(proposals(2000, last), 0);
    // The claim is lifted before an owner is set, so that ownership alone accounts for the next
    // refusal.
    treasure.flags &= ~ITEM_FLAG_CLAIMED;
    treasure.set_owner(citizen);
    EXPECT_EQ(proposals(2000, last), 0);
}

TEST_F(errands, ACitizenWithMoneyBrowsesTheShopsOrGoesForAGoodItLikes)
{
    itemst &goods = gem_at(0, 0);
    shop_with_goods(12, 5, goods);
    citizen.money = 1000;

    unit_behaviour_choicest last;
    const int32_t n = proposals(20000, last);
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 45) << "about one call in a thousand";
    EXPECT_EQ(last.kind, BEHAVIOUR_JOB_AT_POSITION);
    EXPECT_EQ(last.job_type, JOB_GO_SHOPPING);
    // Browsing is proposed where the citizen stands, at 5, 5, and not at the shop's tile 12, 5.
    EXPECT_EQ(last.x, citizen.pos.x);
    EXPECT_EQ(last.y, citizen.pos.y);

    like_material_of(goods);
    ASSERT_GT(proposals(20000, last), 0);
    EXPECT_EQ(last.kind, BEHAVIOUR_JOB_WITH_ITEM);
    EXPECT_EQ(last.job_type, JOB_BUY_SHOP_ITEM);
    EXPECT_EQ(last.item, &goods);

    // A liked good it cannot pay for leaves it browsing.
    citizen.money = shop_price(goods) - 1;
    ASSERT_GT(proposals(20000, last), 0);
    EXPECT_EQ(last.job_type, JOB_GO_SHOPPING);
}

TEST_F(errands, NobodyShopsWithoutMoneyShopsOrTheEconomyOrRightAfterAPurchase)
{
    itemst &goods = gem_at(0, 0);
    building_shopst &shop = shop_with_goods(12, 5, goods);
    unit_behaviour_choicest last;
    // Each step spoils one condition and mends it before the next. With shopping open, 20000 calls
    // give about 20 candidates, so a count of 0 is not luck.
    citizen.money = 0;
    EXPECT_EQ(proposals(20000, last), 0) << "no money";
    citizen.money = 1000;
    citizen.set_status_counter(11, 10080);
    EXPECT_EQ(proposals(20000, last), 0) << "bought something this week";
    citizen.remove_status_entry(11);
    plotinfo.economy_active = 0;
    EXPECT_EQ(proposals(20000, last), 0) << "no economy";
    plotinfo.economy_active = 1;
    // The goods stay in contained_items; losing this flag is enough for them to count as not on
    // sale.
    goods.flags &= ~ITEM_FLAG_IN_BUILDING;
    EXPECT_EQ(proposals(20000, last), 0) << "nothing on sale";
    goods.flags |= ITEM_FLAG_IN_BUILDING;
    citizen.current_job = new_job();
    EXPECT_EQ(proposals(20000, last), 0) << "busy with a job";
    // The pointer is dropped before the handler is cleared, so the citizen is not left with a job
    // that is gone.
    citizen.current_job = nullptr;
    world.job_handler.clear();
    citizen.profession = 80;
    EXPECT_EQ(proposals(20000, last), 0) << "a soldier";
    (void)shop;
}

}  // namespace
