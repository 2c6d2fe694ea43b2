// The layer selection seen from a unit in play: its profession category,
// ghost state, missing parts and hauled items, and its inventory matched
// against worn-item and shut-off conditions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/converters/profession_converters.h"
#include "defs/graphics/creature_graphics.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "history/identity.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "render/sprites/creature_layer_selection.h"
#include "render/sprites/creature_unit_subject.h"
#include "units/creature_interaction_effect_kinds.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "defs/d_init.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using ::testing::ElementsAre;

// Holds one unit and one layer set. Tests change the unit through carry() or its fields, add
// layers with add(), and compare names() before and after the change.
class UnitSubject : public ::testing::Test {
protected:
    UnitSubject()
    {
        // Caste 0 and parts 0 to 2 are what the conditions in these tests name; part 2 is the one
        // the helmet conditions look at.
        unit.caste = 0;
        unit.profession = 102;
        unit.body_part_status.assign(3, 0);
    }
    ~UnitSubject() override
    {
        // Each entry and its item were allocated by carry() and are released here. The list is
        // emptied afterwards because `unit` is destroyed after this body runs and must not find
        // freed pointers.
        for (unit_inventory_itemst *entry : unit.inventory) {
            delete entry->item;
            delete entry;
        }
        unit.inventory.clear();
    }
    // Appends an inventory entry holding a new T and returns the item. The order of calls matters,
    // since later entries are tried first when a condition is matched; ids count up from 100, so
    // no two carried items share one.
    template <class T>
    T &carry(int16_t mode, int16_t part)
    {
        auto *item = new T(true);
        item->id = next_id++;
        auto *entry = new unit_inventory_itemst();
        entry->item = item;
        entry->mode = mode;
        entry->body_part_id = part;
        unit.inventory.push_back(entry);
        return *item;
    }
    creature_layerst &add(const char *name)
    {
        auto *layer = new creature_layerst();
        layer->name = name;
        set.layers.push_back(layer);
        return *layer;
    }
    // Builds a condition for one caste, one part and one item type. With flags 0 it is met by a
    // worn item; the hauled and wielded forms need their flag, and those tests pass -1 for caste
    // and part.
    static layer_item_conditionst *condition(int16_t type, int32_t caste, int16_t part, uint32_t flags = 0)
    {
        auto *c = new layer_item_conditionst();
        c->castes = {caste};
        c->body_parts = {part};
        c->item_type = type;
        c->flags = flags;
        return c;
    }
    // Makes a fresh subject on each call, so changes to the unit since the last call are seen and
    // no matched item is carried over from an earlier selection.
    std::vector<std::string> names()
    {
        unit_layer_subjectst subject(unit);
        layer_selectionst out;
        select_creature_layers(subject, set, out);
        std::vector<std::string> list;
        for (const selected_layerst &s : out.layers)
            list.push_back(s.layer->name);
        return list;
    }

    unitst unit;
    layer_setst set;
    int32_t next_id = 100;
};

TEST_F(UnitSubject, AWornHelmetShutsOffTheHair)
{
    add("BODY");
    add("HAIR").shut_off_items.push_back(condition(ITEM_TYPE_HELM, 0, 2));
    add("HELM").worn_items.push_back(condition(ITEM_TYPE_HELM, 0, 2));
    EXPECT_THAT(names(), ElementsAre("BODY", "HAIR"));
    // Part 1 is not the part either condition names, so HAIR is not shut off and HELM is not
    // drawn.
    carry<item_helmst>(INVENTORY_WORN, 1);
    EXPECT_THAT(names(), ElementsAre("BODY", "HAIR")) << "a helmet on another part";
    // The first helmet stays on part 1. The second one, on part 2, meets both conditions at once:
    // it removes HAIR and brings in HELM.
    carry<item_helmst>(INVENTORY_WORN, 2);
    EXPECT_THAT(names(), ElementsAre("BODY", "HELM"));
}

TEST_F(UnitSubject, HeldAndHauledFormsAndTheLaterEntryFirst)
{
    creature_layerst &hauled = add("BAG");
    hauled.worn_items.push_back(condition(ITEM_TYPE_BOX, -1, -1, LAYER_ITEM_ANY_HAULED));
    creature_layerst &wield = add("SWORD");
    wield.worn_items.push_back(condition(ITEM_TYPE_WEAPON, -1, -1, LAYER_ITEM_WIELD));
    // Right item type, wrong mode: the box is in the weapon mode, so the hauled condition fails,
    // and it is no weapon, so SWORD fails too.
    carry<item_boxst>(INVENTORY_WEAPON, 0);
    EXPECT_THAT(names(), ElementsAre()) << "a box held is not hauled";
    // The two boxes differ just in id and place in the inventory, so the references are kept to
    // tell by address which one was matched.
    const itemst &first = carry<item_boxst>(INVENTORY_HAULED, -1);
    const itemst &second = carry<item_boxst>(INVENTORY_HAULED, -1);
    carry<item_weaponst>(INVENTORY_WEAPON, 0);
    EXPECT_THAT(names(), ElementsAre("BAG", "SWORD"));
    unit_layer_subjectst subject(unit);
    // Asked directly, because names() hides the subject. The ASSERT comes first since
    // `matched_item` is set by a successful match.
    ASSERT_TRUE(subject.equipment_matches(*hauled.worn_items[0], hauled));
    EXPECT_EQ(subject.matched_item, &second) << "the later of two entries is tried first";
    EXPECT_NE(subject.matched_item, &first);
    // Of the four entries, the two in hauled mode count; the held box and the weapon do not.
    EXPECT_EQ(subject.hauled_count(), 2);
}

TEST_F(UnitSubject, DyeConditionsWithoutTheDyeDisplayNeverMatch)
{
    // The game mode and type are globals, put back by hand at the end. Keep to EXPECT in between:
    // a failing ASSERT would return early and leave the changed values to later tests.
    const int32_t saved_mode = gamemode, saved_type = gametype;
    gamemode = GAMEMODE_KEEPSTEAD;
    gametype = 0;
    creature_layerst &cloak = add("CLOAK");
    cloak.worn_items.push_back(condition(ITEM_TYPE_HELM, 0, 2));
    // Dye -1 asks for an undyed item. The helmet has no dye, yet the layer fails, because with
    // dyes not displayed the condition is refused whatever the item looks like.
    cloak.dyes = {-1};
    carry<item_helmst>(INVENTORY_WORN, 2);
    EXPECT_THAT(names(), ElementsAre());
    // Adding a category switches the deciding test from the dye to the profession, so the layer
    // first fails on the fixture's profession and then passes once the unit is a MASON.
    cloak.profession_categories = {profession_from_token("STONEWORKER", false)};
    EXPECT_THAT(names(), ElementsAre()) << "with a category the dye is not looked at, but the category fails";
    unit.profession = profession_from_token("MASON", false);
    EXPECT_THAT(names(), ElementsAre("CLOAK"));
    gamemode = saved_mode;
    gametype = saved_type;
}

TEST_F(UnitSubject, GhostMissingPartsAndProfessionCategory)
{
    add("GHOST").flags = LAYER_GHOST;
    creature_layerst &arm = add("ARM");
    auto *present = new layer_bp_conditionst();
    present->castes = {0};
    present->body_parts = {1};
    present->flags = LAYER_BP_PRESENT;
    arm.bp_conditions.push_back(present);
    add("STONE").profession_categories = {profession_from_token("STONEWORKER", false)};
    unit.profession = profession_from_token("ENGRAVER", false);
    EXPECT_THAT(names(), ElementsAre("ARM", "STONE"));
    // Each change flips one layer: the ghost flag admits GHOST, the missing part 1 drops ARM, and
    // DOCTOR, which has no category, drops STONE.
    unit.flags3 |= UNIT_FLAGS3_GHOST;
    unit.body_part_status[1] = BODY_PART_STATUS_MISSING;
    unit.profession = profession_from_token("DOCTOR", false);
    EXPECT_THAT(names(), ElementsAre("GHOST"));
}

TEST_F(UnitSubject, AHiddenSyndromeShowsNoClassLayer)
{
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    syndromest curse;
    curse.syndrome_classes = {"NIGHT_CURSE"};
    auto *mark = new creature_interaction_effect_display_symbolst();
    mark->display_flags = 1;  // CAN_BE_HIDDEN
    curse.effects.push_back(mark);
    auto *active = new unit_syndromest();
    active->syndrome = &curse;
    // One state for the one effect; the states run parallel to the syndrome's `effects`.
    active->effect_states.resize(1);
    unit.syndromes.push_back(active);
    add("MARKED").syndrome_classes = {"NIGHT_CURSE"};
    EXPECT_THAT(names(), ElementsAre("MARKED")) << "no identity: nothing is hidden";
    identityst identity;
    identity.id = 12;
    // The world holds a pointer to a local, so it is popped before the test ends. The unit finds
    // the identity through the matching id 12.
    world.identities.push_back(&identity);
    unit.identity_id = 12;
    EXPECT_THAT(names(), ElementsAre()) << "under an identity the mark is hidden";
    // The identity stays in place, so the class showing again is due to the cleared flag alone.
    mark->display_flags = 0;
    EXPECT_THAT(names(), ElementsAre("MARKED")) << "a mark that cannot be hidden";
    world.identities.pop_back();
    unit.identity_id = -1;
    gamemode = saved_mode;
}

// With dyed clothing shown, an undyed cloak passes CONDITION_NOT_DYED and a
// cloak whose last dyed thread gives a colour passes only that colour's
// condition; the palette row comes from the first dye that gives one.
TEST_F(UnitSubject, DyedThreadsDecideTheDyeConditionsAndThePalette)
{
    const int32_t saved_mode = gamemode, saved_type = gametype;
    gamemode = GAMEMODE_KEEPSTEAD;
    gametype = 4;  // dyes always show
    // `colors` refers to the world's own list while `saved_colors` is a copy. The list is pointed
    // at three locals, which makes dye 1 green and dye 2 blue, and has to be restored before they
    // go out of scope.
    std::vector<descriptor_color_rawst *> &colors = world.raws.descriptors.colors;
    const std::vector<descriptor_color_rawst *> saved_colors = colors;
    descriptor_color_rawst red, green, blue;
    colors = {&red, &green, &blue};
    creature_layerst &plain = add("PLAIN");
    plain.worn_items.push_back(condition(ITEM_TYPE_HELM, 0, 2));
    plain.dyes = {-1};
    creature_layerst &dyed = add("BLUE");
    dyed.worn_items.push_back(condition(ITEM_TYPE_HELM, 0, 2));
    dyed.dyes = {2};
    item_helmst &cloak = carry<item_helmst>(INVENTORY_WORN, 2);
    cloak.mat_type = -1;
    EXPECT_THAT(names(), ElementsAre("PLAIN"));
    EXPECT_EQ(layer_item_dye(cloak), -1);
    auto *first = new itemimprovement_threadst();
    first->dye.dye_colors.color = 1;
    auto *last = new itemimprovement_threadst();
    last->dye.dye_colors.color = 2;
    // Order decides the outcome: the condition reads the last thread, 2, so BLUE passes and PLAIN,
    // which wants -1, fails. The palette reads the first thread and gives row 1.
    cloak.improvements = {first, last};
    EXPECT_EQ(layer_item_dye(cloak), 2) << "the last dye decides the condition";
    EXPECT_THAT(names(), ElementsAre("BLUE"));
    EXPECT_EQ(layer_palette_from_item(cloak), 1) << "the first dye colours the layer";
    colors = saved_colors;
    gamemode = saved_mode;
    gametype = saved_type;
}

}  // namespace
