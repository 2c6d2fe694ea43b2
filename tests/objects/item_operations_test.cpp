// The kind-answered questions of the item operation table: families, what a
// definition says of fighting and shooting, makers, hands, faces, quality and
// the stockpile link.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef_flags.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/world.h"

namespace {

// Asks single items the questions that each kind answers in its own way, with no map needed. Some
// answers are fixed by the kind, some come from a definition the item points to through
// subtype_def, and others follow the item's own fields, improvements or references. Tests create
// items with new and mostly leave them in world.items.all_items, where the fixture's destructor
// collects them. Items that point at a definition on a test's stack have to be deleted inside that
// test, before the definition goes.
struct ItemOperations : ::testing::Test {
    // The loop ends only because deleting an item also takes it out of all_items, so back() is a
    // different item on each pass.
    ~ItemOperations() override
    {
        while (!world.items.all_items.empty()) delete world.items.all_items.back();
    }
};

TEST_F(ItemOperations, FamiliesAnswerByKind)
{
    auto *rock = new item_rockst(false);
    auto *pet = new item_petst(false);
    auto *helm = new item_helmst(false);
    auto *siege = new item_siegeammost(false);
    auto *boulder = new item_boulderst(false);
    EXPECT_TRUE(rock->is_actual_item());
    EXPECT_FALSE(rock->is_made_item());
    EXPECT_TRUE(rock->is_not_artifact());
    // The same rock changes its answer once the flag is set, so this question reads the flag and
    // not just the kind.
    rock->flags |= ITEM_FLAG_ARTIFACT;
    EXPECT_FALSE(rock->is_not_artifact());
    EXPECT_TRUE(pet->is_critter());
    EXPECT_FALSE(rock->is_critter());
    EXPECT_TRUE(helm->is_garment());
    EXPECT_TRUE(helm->is_made_item());
    EXPECT_TRUE(helm->is_constructed_kind());
    EXPECT_EQ(siege->get_carry_units(), 5);
    EXPECT_EQ(rock->get_carry_units(), 1);
    // Siege ammunition and boulders have large classes of their own, 500 and 300. A rock still
    // answers 1, while a helm answers 0.
    EXPECT_EQ(siege->get_ammo_weight_class(), 500);
    EXPECT_EQ(boulder->get_ammo_weight_class(), 300);
    EXPECT_EQ(rock->get_ammo_weight_class(), 1);
    EXPECT_EQ(helm->get_ammo_weight_class(), 0);
    // Kinds without quality answer the table's 161.
    EXPECT_EQ(rock->get_overall_quality(), 161);
}

TEST_F(ItemOperations, AWeaponAndAShieldAnswerFromTheirDefinitions)
{
    // The definition's numbers all differ, so a getter that read the wrong field would show up at
    // once.
    itemdef_weaponst bow;
    bow.melee_skill = 3;
    bow.range_skill = 7;
    bow.ammo_token = "ARROW";
    bow.material_size = 4;
    auto *weapon = new item_weaponst(false);
    weapon->subtype_def = &bow;
    EXPECT_EQ(weapon->get_melee_skill(), 3);
    EXPECT_EQ(weapon->get_range_skill(), 7);
    EXPECT_EQ(weapon->get_material_size(), 4);
    EXPECT_TRUE(weapon->has_ammo_token());
    std::string token;
    weapon->get_ammo_token(token);
    EXPECT_EQ(token, "ARROW");
    // The bow lists no attacks of its own here and still answers yes; the tool below, in the same
    // state, answers no.
    EXPECT_TRUE(weapon->has_attacks());
    // The wield factor can be asked without a wielder, and is then 10.
    EXPECT_EQ(weapon->get_wield_factor(nullptr), 10);

    // A rock has no weapon definition to ask, so it shows the fallback answers: 104 for melee, -1
    // for shooting, size 1 and no ammunition.
    auto *bare = new item_rockst(false);
    EXPECT_EQ(bare->get_melee_skill(), 104);
    EXPECT_EQ(bare->get_range_skill(), -1);
    EXPECT_EQ(bare->get_material_size(), 1);
    EXPECT_FALSE(bare->has_ammo_token());

    itemdef_shieldst buckler;
    buckler.blockchance = 35;
    auto *shield = new item_shieldst(false);
    shield->subtype_def = &buckler;
    EXPECT_EQ(shield->get_block_chance(), 35);
    EXPECT_TRUE(shield->has_attacks());

    itemdef_ammost arrow;
    arrow.iclass = "ARROW";
    auto *ammo = new item_ammost(false);
    ammo->subtype_def = &arrow;
    // The ammunition class is compared as text with the definition's iclass, the same word a bow
    // carries as its ammo_token.
    EXPECT_TRUE(ammo->has_ammo_class("ARROW"));
    EXPECT_FALSE(ammo->has_ammo_class("BOLT"));

    itemdef_trapcompst spike;
    spike.trapcomp_flags.set_flag(ITEMDEF_TRAPCOMP_FLAG_IS_SPIKE);
    auto *part = new item_trapcompst(false);
    part->subtype_def = &spike;
    EXPECT_TRUE(part->is_spike());
    EXPECT_FALSE(part->is_screw());

    itemdef_toolst hammer;
    auto *tool = new item_toolst(false);
    tool->subtype_def = &hammer;
    EXPECT_FALSE(tool->has_attacks());  // its definition lists none
    // The flag is set after the tool was tied to its definition and still shows, so the tool reads
    // the definition through the pointer at the time of asking.
    hammer.flags.set_flag(ITEMDEF_TOOL_FLAG_INVERTED_TILE);
    EXPECT_TRUE(tool->has_inverted_tile());
    hammer.flags.set_flag(ITEMDEF_TOOL_FLAG_NO_DEFAULT_IMPROVEMENTS);
    EXPECT_FALSE(tool->is_thread_material_item());
    // The casts to itemst give the list one common element type. The rock has no definition on the
    // stack and is left to the fixture.
    for (itemst *item : {static_cast<itemst *>(weapon), static_cast<itemst *>(shield), static_cast<itemst *>(ammo),
                         static_cast<itemst *>(part), static_cast<itemst *>(tool)})
        delete item;  // before their definitions go
}

TEST_F(ItemOperations, MakerHandsFacesAndQualityOfMadeItems)
{
    auto *gloves = new item_glovesst(false);
    // A maker of -1 means that none is recorded.
    EXPECT_EQ(gloves->get_maker(), -1);
    gloves->set_maker(44);
    EXPECT_EQ(gloves->get_maker(), 44);
    gloves->set_handedness(2);
    EXPECT_EQ(gloves->get_handedness(), 2);
    // Gloves hand out a pointer to their handedness flags, but a rock gives null, so callers must
    // check before using it.
    ASSERT_NE(gloves->get_handedness_flags(), nullptr);
    auto *rock = new item_rockst(false);
    rock->set_maker(44);  // nothing to set
    EXPECT_EQ(rock->get_maker(), -1);
    EXPECT_EQ(rock->get_handedness_flags(), nullptr);

    auto *tool = new item_toolst(false);
    EXPECT_EQ(tool->get_up_face(), -1);
    tool->up_face = 3;
    EXPECT_EQ(tool->get_up_face(), 3);

    gloves->quality = 2;
    // With no improvements on the gloves, the overall quality is simply their own, 2.
    EXPECT_EQ(gloves->get_overall_quality(), 2);
    EXPECT_FALSE(gloves->has_improvements());
    EXPECT_TRUE(gloves->is_undyed());
}

TEST_F(ItemOperations, WrittenWorksAndPowderBags)
{
    auto *slab = new item_slabst(false);
    EXPECT_FALSE(slab->has_written_content());
    slab->slab_text = "Here lies Urist";
    EXPECT_TRUE(slab->has_written_content());
    auto *book = new item_toolst(false);
    auto *pages = new itemimprovement_pagesst();
    book->improvements.push_back(pages);
    EXPECT_FALSE(book->has_written_content());  // blank pages
    // The test creates no work numbered 12, yet the answer turns true as soon as the pages list an
    // entry.
    pages->contents.push_back(12);
    EXPECT_TRUE(book->has_written_content());
    EXPECT_TRUE(book->has_improvement_kind(IMPROVEMENT_PAGES));
    EXPECT_FALSE(book->has_improvement_kind(IMPROVEMENT_WRITING));

    auto *bag = new item_bagst(false);
    auto *sand = new item_powder_miscst(false);
    EXPECT_FALSE(bag->has_cast_powder());
    // Only the bag's side of the link is made. That is enough, because the bag finds the powder
    // through the id in its own reference.
    bag->add_general_ref(GENERAL_REF_CONTAINS_ITEM, sand->id);
    EXPECT_TRUE(bag->has_cast_powder());
}

}  // namespace
