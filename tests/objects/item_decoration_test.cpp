// The improvements of made items (what they start with, what they inherit,
// copying, decorating and pictures), the quality a maker's roll gives, the
// match against a uniform's piece and the kind answers of dye, wear and
// fighting.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material.h"
#include "objects/equipment_request.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_gear.h"
#include "units/unit_soul.h"
#include "units/unit_records.h"
#include "world/support/local_map.h"

namespace {

// Checks made goods from several sides: which improvements they begin with, inherit, copy or
// accept, how a roll becomes quality, how a piece scores against a uniform request, and what kinds
// answer about wear and weapons. Improvements sit in an ordered list on the item, and many tests
// compare that list's types in order. The three materials differ only in their flags, fibre and
// leather having one each and stone none, so a different result for the same kind of item points
// to the material.
constexpr int16_t FIBRE = 1, LEATHER = 2, STONE = 3;

// Tests create items freely and never delete them, because teardown empties the world's item list.
// Definitions and units are locals of each test.
class ItemDecoration : public local_map_test {
protected:
    ItemDecoration()
    {
        add_builtin(FIBRE, 60001, 60001)->flags.set_flag_growing(MATERIAL_FLAG_THREAD_PLANT);
        add_builtin(LEATHER, 60001, 60001)->flags.set_flag_growing(MATERIAL_FLAG_LEATHER);
        add_builtin(STONE, 60001, 60001);
    }
    ~ItemDecoration() override
    {
        while (!world.items.all_items.empty()) delete world.items.all_items.back();
    }
    template <typename T>
    static T *made(int16_t mat_type)
    {
        auto *item = new T(false);
        item->mat_type = mat_type;
        item->mat_index = -1;
        return item;
    }
    // Lists improvement types in stored order, so comparisons fail on a wrong order as well as on
    // a missing or extra entry.
    static std::vector<int32_t> kinds_of(const item_constructedst &item)
    {
        std::vector<int32_t> kinds;
        for (const itemimprovementst *imp : item.improvements) kinds.push_back(imp->get_type());
        return kinds;
    }
};

TEST_F(ItemDecoration, NewGoodsOfFibreCarryTheirClothAndThread)
{
    auto *cloth = made<item_clothst>(FIBRE);
    auto *shirt = made<item_armorst>(FIBRE);
    auto *mug = made<item_gobletst>(STONE);
    // Cloth stands one step above thread and gets the thread alone. The shirt is one step further
    // and gets cloth and then thread, while stone gives the mug nothing.
    cloth->add_default_improvements(nullptr);
    shirt->add_default_improvements(nullptr);
    mug->add_default_improvements(nullptr);
    EXPECT_EQ(kinds_of(*cloth), std::vector<int32_t>{IMPROVEMENT_THREAD});
    EXPECT_EQ(kinds_of(*shirt), (std::vector<int32_t>{IMPROVEMENT_CLOTH, IMPROVEMENT_THREAD}));
    EXPECT_TRUE(kinds_of(*mug).empty());
    EXPECT_EQ(shirt->improvements[0]->mat_type, FIBRE);

    // A tool's definition gives it a shape and its standard parts.
    itemdef_toolst def;
    // With a single entry to choose from, the shape must come out as 6.
    def.shape_index = {6};
    auto handle = std::make_unique<tool_default_improvementst>();
    handle->improvement_type = IMPROVEMENT_ITEMSPECIFIC;
    handle->spectype = 0;
    def.default_improvement.push_back(std::move(handle));
    auto *tool = made<item_toolst>(STONE);
    tool->subtype_def = &def;
    tool->add_default_improvements(nullptr);
    EXPECT_EQ(tool->get_shape(), 6);
    ASSERT_EQ(kinds_of(*tool), std::vector<int32_t>{IMPROVEMENT_ITEMSPECIFIC});
    // The part has no material set in the definition, so it takes the tool's own.
    EXPECT_EQ(tool->improvements[0]->mat_type, STONE);
}

TEST_F(ItemDecoration, GoodsInheritTheClothThreadAndDyeTheyAreMadeOf)
{
    auto *thread = made<item_threadst>(FIBRE);
    thread->dye.dye_mat_type = LEATHER;
    thread->dye.dye_colors.color = 9;
    thread->dye.dyer = 40;
    auto *cloth = made<item_clothst>(FIBRE);
    // The thread becomes an improvement of the cloth and brings its dye along, dyer included. The
    // cloth counts as dyed through that improvement, as its own dye was never set.
    cloth->add_improvements_from_source(thread, nullptr);
    ASSERT_EQ(kinds_of(*cloth), std::vector<int32_t>{IMPROVEMENT_THREAD});
    EXPECT_EQ(static_cast<itemimprovement_threadst *>(cloth->improvements[0])->dye.dyer, 40);
    EXPECT_TRUE(cloth->is_dyed());

    cloth->quality = 3;
    cloth->maker = 17;
    auto *shirt = made<item_armorst>(FIBRE);
    // The cloth becomes the shirt's first improvement with its quality 3 and maker 17, and the
    // cloth's thread follows as a separate copy.
    shirt->add_improvements_from_source(cloth, nullptr);
    ASSERT_EQ(kinds_of(*shirt), (std::vector<int32_t>{IMPROVEMENT_CLOTH, IMPROVEMENT_THREAD}));
    EXPECT_EQ(shirt->improvements[0]->quality, 3);
    EXPECT_EQ(shirt->improvements[0]->maker, 17);
    EXPECT_NE(shirt->improvements[1], cloth->improvements[0]) << "the thread is cloned, not shared";
    std::vector<int16_t> colors;
    // Colour 9 was set on the loose thread and reaches the shirt through two steps, thread to
    // cloth and cloth to shirt.
    shirt->get_dye_colors(colors);
    EXPECT_EQ(colors, std::vector<int16_t>{9});

    // Without the right source the standard improvements are given instead.
    auto *other = made<item_armorst>(FIBRE);
    other->add_improvements_from_source(thread, nullptr);
    EXPECT_EQ(kinds_of(*other), (std::vector<int32_t>{IMPROVEMENT_CLOTH, IMPROVEMENT_THREAD}));

    auto *skin = made<item_skin_tannedst>(LEATHER);
    skin->dye.dye_mat_type = STONE;
    auto *cloak = made<item_armorst>(LEATHER);
    // Leather has no thread to carry a dye, so the dye of the skin becomes a coloration
    // improvement.
    cloak->add_improvements_from_source(skin, nullptr);
    EXPECT_EQ(kinds_of(*cloak), std::vector<int32_t>{IMPROVEMENT_COLORATION});

    auto *copy = made<item_armorst>(STONE);
    copy->improvements.push_back(new itemimprovement_spikesst());
    // Copying replaces the list instead of adding to it: the spikes are gone afterwards.
    copy->copy_improvements_from(*shirt);
    EXPECT_EQ(kinds_of(*copy), kinds_of(*shirt));
    // The thread has no improvements to give, and the target is still cleared first, so it ends up
    // empty.
    copy->copy_improvements_from(*thread);
    EXPECT_TRUE(copy->improvements.empty());
}

TEST_F(ItemDecoration, PicturesAndDecorationsGoOnlyWhereTheyMay)
{
    auto *shirt = made<item_armorst>(FIBRE);
    auto *mug = made<item_gobletst>(STONE);
    EXPECT_TRUE(shirt->can_receive_image());
    EXPECT_TRUE(shirt->accepts_sewn_image());
    EXPECT_FALSE(mug->can_receive_image());
    EXPECT_FALSE(mug->accepts_sewn_image());
    // One sewn image is the limit: once it is on the shirt, both questions turn to false.
    shirt->improvements.push_back(new itemimprovement_sewn_imagest());
    EXPECT_FALSE(shirt->can_receive_image());
    EXPECT_FALSE(shirt->accepts_sewn_image());

    EXPECT_FALSE(mug->can_decorate_with(nullptr, STONE, -1)) << "its own material";
    // With neither a job nor a material there is nothing to decorate with.
    EXPECT_FALSE(mug->can_decorate_with(nullptr, -1, -1));
    EXPECT_TRUE(mug->can_decorate_with(nullptr, LEATHER, -1));
    mug->flags |= ITEM_FLAG_ARTIFACT;
    EXPECT_FALSE(mug->can_decorate_with(nullptr, LEATHER, -1));
    mug->flags &= ~ITEM_FLAG_ARTIFACT;
    auto *gem = made<item_smallgemst>(FIBRE);
    gem->mat_index = -1;
    gem->shape = 12;
    jobst job;
    job.job_type = 86;
    job.items.push_back(new job_item_linkst{gem, 0, 0, -1});
    // No material is passed, so it is taken from the job's item, here the fibre gem, which differs
    // from the mug's stone.
    EXPECT_TRUE(mug->can_decorate_with(&job, -1, -1));
    // Material and shape 12 come from the gem in the job, and the quality from the argument 4.
    itemimprovementst *added = mug->add_decoration(IMPROVEMENT_COVERED, &job, nullptr, -1, -1, -1, 4, 9);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->mat_type, FIBRE);
    EXPECT_EQ(added->quality, 4);
    EXPECT_EQ(static_cast<itemimprovement_coveredst *>(added)->shape, 12);
    EXPECT_FALSE(mug->can_decorate_with(&job, -1, -1)) << "that material is on it already";
    job.job_type = 1;
    EXPECT_FALSE(mug->can_decorate_with(&job, -1, -1)) << "not a decoration job";
    auto *rock = made<item_rockst>(STONE);
    // A rock cannot be decorated even with a valid material, and callers have to expect null.
    EXPECT_EQ(rock->add_decoration(IMPROVEMENT_COVERED, nullptr, nullptr, FIBRE, -1, -1, 0, 0), nullptr);
}

TEST_F(ItemDecoration, AMakersLikingsRaiseTheRollOfWhatItMakes)
{
    unitst maker;
    maker.create_soul();
    auto *like = new unit_preference();
    like->type = UNIT_PREFERENCE_MATERIAL;
    // Slot 2 of the ids holds the material type that the liking is matched against.
    like->ids[2] = STONE;
    maker.current_soul->preferences.push_back(like);
    struct casest {
        int16_t mat_type;
        int16_t quality;  // from a roll of 40
    };
    // The same roll of 40 gives 3 for fibre and 4 for stone, so the liking is worth one step here.
    for (const casest &c : {casest{STONE, 4}, casest{FIBRE, 3}}) {
        auto *mug = made<item_gobletst>(c.mat_type);
        EXPECT_EQ(mug->quality_from_roll(&maker, -1, 40), c.quality);
        EXPECT_EQ(mug->quality, c.quality) << "a made item keeps the quality";
    }
    // Using the liking in a roll also marks it as noticed, so the call changes the maker as well
    // as the item.
    EXPECT_TRUE(like->flags & UNIT_PREFERENCE_NOTICED);
    auto *bar = made<item_barst>(STONE);
    EXPECT_EQ(bar->quality_from_roll(&maker, -1, 40), 3) << "natural goods take no liking";
    // Without a maker the quality is 0.
    EXPECT_EQ(made<item_gobletst>(STONE)->roll_quality(nullptr, 3), 0);
}

TEST_F(ItemDecoration, AUniformPieceMatchesExactlyOrByScore)
{
    auto *helm = made<item_helmst>(STONE);
    equipment_specst wanted;
    wanted.item_type = ITEM_TYPE_HELM;
    // The item's own score is the base of every expected value below, so the test does not depend
    // on what that score is.
    const int32_t c = helm->get_equipment_score();
    EXPECT_EQ(helm->match_equipment_spec(wanted, true, -1, -1, -1), c);
    // The first flag asks for an exact match. Without it, a piece that meets every wish gets
    // 100000000 on top, which puts it above any near match as long as plain scores stay below that
    // bonus.
    EXPECT_EQ(helm->match_equipment_spec(wanted, false, -1, -1, -1), c + 100000000);
    wanted.mat_type = STONE;
    // A wish that is named and met adds 1000: the full match now gives c + 100001000.
    EXPECT_EQ(helm->match_equipment_spec(wanted, false, -1, -1, -1), c + 1000 + 100000000);
    wanted.mat_type = FIBRE;
    // The same wrong material rules the helm out in exact mode but only costs the extras in score
    // mode.
    EXPECT_EQ(helm->match_equipment_spec(wanted, true, -1, -1, -1), 0);
    EXPECT_EQ(helm->match_equipment_spec(wanted, false, -1, -1, -1), c) << "a near match scores without the bonus";
    // The material wish is dropped so that colour alone decides the next results. The helm's
    // colour is read from its coloration improvement.
    wanted.mat_type = -1;
    auto *dyed = new itemimprovement_colorationst();
    dyed->dye.dye_colors.color = 4;
    helm->improvements.push_back(dyed);
    wanted.color = 4;
    EXPECT_EQ(helm->match_equipment_spec(wanted, true, -1, -1, -1), c);
    EXPECT_EQ(helm->match_equipment_spec(wanted, false, -1, -1, -1), c + 1000 + 100000000);
    wanted.color = 5;
    EXPECT_EQ(helm->match_equipment_spec(wanted, true, -1, -1, -1), 0);
    wanted.item_type = ITEM_TYPE_SHOES;
    // The item type is a condition in both modes: shoes wanted and a helm offered gives 0, not a
    // low score.
    EXPECT_EQ(helm->match_equipment_spec(wanted, false, -1, -1, -1), 0);

    itemdef_weaponst pick, bow;
    pick.melee_skill = 0;  // mining: a digging tool
    bow.melee_skill = 3;
    bow.range_skill = 7;
    auto *weapon = made<item_weaponst>(STONE);
    equipment_specst arms;
    arms.item_type = ITEM_TYPE_WEAPON;
    arms.weapon_use = EQUIPMENT_SPEC_ANY_WEAPON;
    weapon->subtype_def = &pick;
    EXPECT_EQ(weapon->match_equipment_spec(arms, true, -1, -1, -1), 0);
    weapon->subtype_def = &bow;
    const int32_t w = weapon->get_equipment_score();
    // The 7 passed in is the bow's range skill. Meeting it doubles the score and adds 5000, even
    // in exact mode.
    EXPECT_EQ(weapon->match_equipment_spec(arms, true, 7, -1, -1), 2 * w + 5000);
    arms.weapon_use = EQUIPMENT_SPEC_MELEE_WEAPON;
    // The 3 equals the bow's melee skill, yet having a range skill as well keeps it out of a
    // request for melee weapons.
    EXPECT_EQ(weapon->match_equipment_spec(arms, true, -1, 3, -1), 0) << "a bow is no melee weapon";
}

TEST_F(ItemDecoration, KindAnswersOfDyeWearAndFighting)
{
    itemdef_armorst plate, tunic;
    plate.armorlevel = 2;
    plate.props.layer = 2;
    tunic.props.layer = 1;
    auto *armor = made<item_armorst>(STONE);
    armor->subtype_def = &plate;
    auto *shirt = made<item_armorst>(FIBRE);
    shirt->subtype_def = &tunic;
    EXPECT_FALSE(armor->is_clothing());
    EXPECT_TRUE(shirt->is_clothing());
    EXPECT_EQ(armor->get_armor_layer(), 2);
    EXPECT_EQ(shirt->get_armor_layer(), 1);
    // A backpack has no definition set here and still answers 3, while a kind that is not worn
    // answers 0.
    EXPECT_EQ(made<item_backpackst>(FIBRE)->get_armor_layer(), 3);
    EXPECT_EQ(made<item_gobletst>(STONE)->get_armor_layer(), 0);

    struct casest {
        itemst *item;
        bool dyeable, weapon_like;
    };
    // The shield is the control row: neither dyeable nor like a weapon.
    for (const casest &c : {casest{made<item_threadst>(FIBRE), true, false}, {made<item_clothst>(FIBRE), true, false},
                            {made<item_skin_tannedst>(LEATHER), true, false}, {made<item_trapcompst>(STONE), false, true},
                            {made<item_siegeammost>(STONE), false, true}, {made<item_shieldst>(STONE), false, false}}) {
        EXPECT_EQ(c.item->can_be_dyed(), c.dyeable) << c.item->get_type();
        EXPECT_EQ(c.item->is_weapon_like(), c.weapon_like) << c.item->get_type();
    }

    itemdef_weaponst sword;
    sword.twohandsize = 5000;
    auto *weapon = made<item_weaponst>(STONE);
    weapon->subtype_def = &sword;
    // The definition's size 5000 is the threshold: a wielder of 4000 needs both hands, one of 6000
    // does not.
    EXPECT_TRUE(weapon->is_two_handed_for(4000));
    EXPECT_FALSE(weapon->is_two_handed_for(6000));
    // The address is compared, so the weapon hands out the definition's own list. It is valid only
    // as long as the definition lives.
    EXPECT_EQ(weapon->get_attacks(), &sword.attack);
    EXPECT_EQ(made<item_gobletst>(STONE)->get_attacks(), nullptr);
    weapon->set_maker_race(5);
    EXPECT_EQ(weapon->get_maker_race(), 5);
    // Kinds that keep no maker race answer -1.
    EXPECT_EQ(made<item_rockst>(STONE)->get_maker_race(), -1);
}

TEST_F(ItemDecoration, ASplitCorpseTakesTheStackAndACopyOfTheBody)
{
    auto *corpse = new item_corpsest(false);
    corpse->stack_size = 2;
    corpse->race = 3;
    corpse->hist_figure_id = 88;
    corpse->add_wound()->age = 5;
    // Taking 1 from a stack of 2 leaves 1 on each side. The new corpse carries the same race and
    // historical figure.
    auto *part = static_cast<item_corpsest *>(corpse->split_off(1, false));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(corpse->stack_size, 1);
    EXPECT_EQ(part->stack_size, 1);
    EXPECT_EQ(part->race, 3);
    EXPECT_EQ(part->hist_figure_id, 88);
    ASSERT_EQ(part->wounds.size(), 1u);
    // The wounds are copied one by one, so each corpse has its own and changing or deleting one
    // does not touch the other.
    EXPECT_NE(part->wounds[0], corpse->wounds[0]);
    EXPECT_EQ(part->wounds[0]->age, 5);
}

}  // namespace
