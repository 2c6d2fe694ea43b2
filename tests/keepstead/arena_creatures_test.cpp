// The arena's creature tool: where it places, the prone second creature, the
// names counted with summoned creatures, tameness, skills, the equipment
// (ammunition in one stack, gloves of alternating hands, held items in a free
// hand or on the ground) and the random professions.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/d_init.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "input/interface_key_ids.h"
#include "keepstead/arena_creatures.h"
#include "keepstead/arena_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_store.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Each test gets a small arena map and a one-caste "troll" with a single grasping body part, and
// fills a local panel that place_arena_creature() turns into a unit. The units, items, summon
// counts and interface state live in globals, so the destructor has to undo what the tests leave
// there, or names and counts in the next test would shift.
class ArenaCreatures : public local_map_test {
protected:
    ArenaCreatures()
    {
        make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1);
        saved_gametype_ = gametype;
        gametype = GAMETYPE_ARENA;
        beast.creature().name[0] = "troll";
        // This is the creature's only hand, and the equipment test depends on that: one held item
        // fills it. The destructor deletes the part.
        auto *hand = new caste_body_partst();
        hand->flags.set_flag(BODY_PART_FLAG_GRASP);
        beast.caste().body_info.body_parts.push_back(hand);
        panel.race = int16_t(beast.race);
        panel.caste = 0;
        // Main mode 10 is the one in which the tool bar's link passes input on to the creature
        // tool.
        game.main_interface.main_mode = 10;
    }
    ~ArenaCreatures() override
    {
        // The lists drop their unit pointers before the pool is cleared, so they are not left
        // pointing at units that the pool has given up.
        world.units_active.clear();
        world.units_all.clear();
        unit_pool_clear();
        world.summons_by_race.clear();
        for (caste_body_partst *part : beast.caste().body_info.body_parts) delete part;
        // The parts were deleted just above, so the caste must not keep their pointers when beast
        // itself is destroyed.
        beast.caste().body_info.body_parts.clear();
        game.main_interface.arena_creature_panel = arena_creature_panelst();
        game.main_interface.main_mode = MAIN_MODE_NONE;
        if (saved_cursor_) d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
        else d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
        enabler.mouse_left_click = false;
        gametype = saved_gametype_;
    }
    // The five vectors run in parallel and one index describes one entry, so all of them must grow
    // together. The count is a stack size for ammunition but a number of separate items for
    // gloves.
    void equip(int16_t type, int32_t count)
    {
        panel.equipment_types.push_back(type);
        panel.equipment_subtypes.push_back(0);
        panel.equipment_material_types.push_back(0);
        panel.equipment_material_indices.push_back(-1);
        panel.equipment_counts.push_back(count);
    }
    // Only entries carried in weapon mode count as held; worn gloves, for example, are left out.
    static std::vector<itemst *> held(const unitst &u)
    {
        std::vector<itemst *> out;
        for (const unit_inventory_itemst *e : u.inventory)
            if (e->mode == INVENTORY_WEAPON) out.push_back(e->item);
        return out;
    }
    one_caste_creature beast;
    arena_creature_panelst panel;
    bool saved_cursor_ = d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR);

private:
    int32_t saved_gametype_ = 0;
};

} // namespace

TEST_F(ArenaCreatures, ASecondCreatureOnATileLiesProneAndNamesCountWithSummons)
{
    // The vector is indexed by race, so it needs race + 1 entries for this race to have a slot.
    // With 2 summoned before, the first creature is number 3 and the next is number 4.
    world.summons_by_race.assign(size_t(beast.race) + 1, 0);
    world.summons_by_race[size_t(beast.race)] = 2;  // two summoned before
    panel.side = 3;
    unitst *first = place_arena_creature(world, panel, 5, 6, 1);
    unitst *second = place_arena_creature(world, panel, 5, 6, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name.firstname, "Troll 3");
    EXPECT_EQ(second->name.firstname, "Troll 4");
    EXPECT_TRUE(first->name.has_name);
    EXPECT_FALSE(first->flags1 & UNIT_FLAGS1_PRONE);
    // The first creature already stands on the tile, so the second is laid down.
    EXPECT_TRUE(second->flags1 & UNIT_FLAGS1_PRONE);
    EXPECT_TRUE(world.get_occupancy(5, 6, 1) & OCC_UNIT);
    EXPECT_EQ(second->arena_team, 3);
    EXPECT_EQ(second->civ_id, -1);
    EXPECT_EQ(second->profession2, PROFESSION_STANDARD);

    // A race the definitions do not hold makes nothing.
    panel.race = int16_t(beast.race + 1);
    EXPECT_EQ(place_arena_creature(world, panel, 5, 6, 1), nullptr);
}

TEST_F(ArenaCreatures, TameOnlyWhenTheCasteCannotLearnAndSkillsAreAdded)
{
    panel.tame = true;
    // Skills and levels pair up by index: skill 0 at level 5 and skill 1 at level 0.
    panel.skills = {0, 1};
    panel.skill_levels = {5, 0};
    unitst *beast_unit = place_arena_creature(world, panel, 2, 2, 0);
    ASSERT_TRUE(beast_unit);
    EXPECT_TRUE(beast_unit->flags1 & UNIT_FLAGS1_TAME);

    // Both units share this caste, so it may change only after the first is placed. The flag array
    // is sized before the flag is set, so that its slot exists.
    beast.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    beast.caste().caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    unitst *person = place_arena_creature(world, panel, 3, 2, 0);
    ASSERT_TRUE(person);
    // The panel still asks for a tame creature; the caste's ability to learn overrides it.
    EXPECT_FALSE(person->flags1 & UNIT_FLAGS1_TAME);
    ASSERT_TRUE(person->current_soul);
    EXPECT_EQ(person->get_effective_skill(0), 5);
}

TEST_F(ArenaCreatures, AnAnimatingConditionMakesASoullessCorpse)
{
    std::unique_ptr<interaction_effectst> animate(make_interaction_effect(INTERACTION_EFFECT_KIND_ANIMATE));
    ASSERT_TRUE(animate);
    // The panel takes a plain pointer while the unique_ptr keeps ownership, and condition is the
    // index into this list.
    panel.conditions = {animate.get()};
    panel.condition = 0;
    unitst *u = place_arena_creature(world, panel, 3, 3, 0);
    ASSERT_TRUE(u);
    EXPECT_TRUE(u->undead_info);
    EXPECT_EQ(u->current_soul, nullptr);
    // No summons are recorded in this test, so the numbering starts at 1.
    EXPECT_EQ(u->name.firstname, "Troll Corpse 1");
}

TEST_F(ArenaCreatures, AmmunitionIsOneStackGlovesAlternateAndASecondWeaponFallsToTheGround)
{
    equip(ITEM_TYPE_AMMO, 20);
    equip(ITEM_TYPE_GLOVES, 3);
    equip(ITEM_TYPE_WEAPON, 1);
    equip(ITEM_TYPE_WEAPON, 0);  // makes nothing
    const size_t items_before = world.items.all_items.size();
    unitst *u = place_arena_creature(world, panel, 4, 4, 0);
    ASSERT_TRUE(u);
    // Five new items: one stack of 20, three gloves and one weapon; the entry with count 0 adds
    // none.
    ASSERT_EQ(world.items.all_items.size(), items_before + 5);

    // The one hand takes the ammunition; the weapon finds no free hand.
    const std::vector<itemst *> in_hand = held(*u);
    ASSERT_EQ(in_hand.size(), 1u);
    EXPECT_EQ(in_hand[0]->get_type(), ITEM_TYPE_AMMO);
    EXPECT_EQ(in_hand[0]->get_stack_size(), 20);
    // Items are appended in panel order, so the last one is the weapon, as the entry after it made
    // nothing.
    itemst *weapon = world.items.all_items.back();
    EXPECT_EQ(weapon->get_type(), ITEM_TYPE_WEAPON);
    EXPECT_TRUE(weapon->flags & ITEM_FLAG_ON_GROUND);
    EXPECT_EQ(weapon->pos.x, 4);

    std::vector<int32_t> hands;
    // This walks the whole item list and not just the new items, so gloves left over from
    // elsewhere would also show up in the result.
    for (itemst *item : world.items.all_items)
        if (auto *gloves = dynamic_cast<item_glovesst *>(item)) hands.push_back(gloves->handedness);
    EXPECT_EQ(hands, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(ArenaCreatures, TheToolPlacesAtTheMouseOrTheCursorOnTheLevelShown)
{
    // The fixture restores neither the level shown nor the cursor position, so this test keeps
    // both itself.
    const int32_t saved_z = scrollz;
    const map_cursorst saved_cursor = cursor;
    scrollz = 2;
    // The cursor's own z is 0 while level 2 is shown; the unit must end up on level 2.
    cursor.x = 7, cursor.y = 8, cursor.z = 0;
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    // The tool reads the global panel and not the fixture's local one, so the race and caste are
    // copied over.
    game.main_interface.arena_creature_panel.race = panel.race;
    game.main_interface.arena_creature_panel.caste = panel.caste;
    ui_key_set keys = {interface_key::SELECT};
    const size_t before = world.units_all.size();
    // Reached from the arena tool bar's link while main mode 10 is on.
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_cols = 160;
    frame.grid_rows = 60;
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE_STEP);
    // The tool uses up SELECT, so nothing later in the chain can act on the same key press.
    EXPECT_TRUE(keys.empty());
    ASSERT_EQ(world.units_all.size(), before + 1);
    const unitst *u = world.units_all.back();
    EXPECT_EQ(u->pos.x, 7);
    EXPECT_EQ(u->pos.y, 8);
    EXPECT_EQ(u->pos.z, 2);

    // Without a target nothing is made and the chain goes on.
    keys = {};
    // The keyboard cursor is still on, but without SELECT there is no order to place anything.
    EXPECT_FALSE(arena_creature_tool(keys));
    EXPECT_EQ(world.units_all.size(), before + 1);
    scrollz = saved_z;
    cursor = saved_cursor;
}

// The draw is passed in as a number, so the table can be checked without randomness or a map.
// Different draws may share a profession: 2 and 10 both give the standard one.
TEST(ArenaCreatureProfessions, TheDrawPicksFromTheTable)
{
    EXPECT_EQ(arena_creature_profession(0), PROFESSION_FISHERMAN);
    EXPECT_EQ(arena_creature_profession(2), PROFESSION_STANDARD);
    EXPECT_EQ(arena_creature_profession(10), PROFESSION_STANDARD);
    EXPECT_EQ(arena_creature_profession(13), PROFESSION_CARPENTER);
    EXPECT_EQ(arena_creature_profession(14), PROFESSION_STONEWORKER);
}
