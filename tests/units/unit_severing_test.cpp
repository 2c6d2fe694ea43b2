// Cutting off body parts: pieces per remaining instance, what goes missing
// with the part, and the stump's wound.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/projectile.h"
#include "units/unit_records.h"
#include "units/unit_severing.h"

namespace {

// Cuts parts off a four-part chain body and checks both sides of the cut: the unit's part, layer
// and wound records, and the item pieces returned through a vector. The fixture owns the body
// plan, and victim() hangs it on a unit with status arrays of matching size. The last test follows
// a flung piece into the world's projectile list.
constexpr uint32_t MISSING = 1u << 1;

// A body, a head on it, a jaw on the head and 32 teeth in the jaw; every
// part one layer with some blood in it.
class unit_severing : public unit_action_map {
protected:
    unit_severing()
    {
        saved_gamemode_ = gamemode;
        gamemode = GAMEMODE_ADVENTURE;
        // A fixed seed makes the random draws behind a cut repeat from run to run.
        seed_random_from_tick(4);
        // Entry i is the parent of part i, with -1 for the root, so cutting part 1 also takes 2
        // and 3.
        const int16_t parents[4] = {-1, 0, 1, 2};
        for (int i = 0; i < 4; ++i) {
            auto *part = new caste_body_partst();
            part->parent = parents[i];
            part->relsize = 100;
            auto *layer = new caste_tissue_layerst();
            // With one layer to a part, layer i belongs to part i, which lets the tests index
            // layer_status by part number.
            layer->global_index = i;
            layer->relative_thickness = 10;
            layer->vascular = 2;
            layer->flags.set_flag(0);
            part->layers.push_back(layer);
            body.body_parts.push_back(part);
        }
        body.body_parts[3]->number = 32;
        // Group 0 selects word 0 of part_instance_masks, where one bit stands for one tooth; 32
        // teeth just fill it.
        body.body_parts[3]->numbered_group = 0;
        body.total_relsize = 400;
    }
    ~unit_severing() override { gamemode = saved_gamemode_; }
    unitst &victim()
    {
        unitst &u = make_unit(1, 8, 8);
        // The unit borrows the fixture's body plan, so several units can share it; the status
        // arrays need one entry for each of its four parts and layers.
        u.body = &body;
        u.body_part_status.assign(4, 0);
        u.layer_status.assign(4, 0);
        u.size = 6000;
        return u;
    }
    caste_body_infost body;

private:
    int32_t saved_gamemode_ = 0;
};

}  // namespace

TEST_F(unit_severing, EachRemainingToothBecomesAPieceOwningItsInstance)
{
    unitst &u = victim();
    // Bits 0 and 5 leave two of the 32 teeth, hence two pieces, owning masks 1 and 32.
    u.part_instance_masks = {(1u << 0) | (1u << 5)};
    std::vector<itemst *> pieces;
    sever_body_part(u, 3, false, nullptr, pieces, -1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(u.part_instance_masks[0], 0u);
    EXPECT_EQ(u.corpse_item_ids.size(), 2u);
    auto *first = dynamic_cast<item_body_componentst *>(pieces[0]);
    auto *second = dynamic_cast<item_body_componentst *>(pieces[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->body_vector_2[0], 1 << 0);
    EXPECT_EQ(second->body_vector_2[0], 1 << 5);
    // The pieces hold the teeth alone; the unit has lost them.
    EXPECT_TRUE(u.body_part_status[3] & MISSING);
    EXPECT_FALSE(u.body_part_status[2] & MISSING);
    // A piece carries a status array for the whole body, with the meaning turned round: what
    // stayed on the unit is missing from the piece.
    EXPECT_TRUE(first->part_status[0] & MISSING);
    EXPECT_FALSE(first->part_status[3] & MISSING);
    // The jaw takes a stump wound.
    ASSERT_EQ(u.wounds.size(), 1u);
    ASSERT_EQ(u.wounds[0]->parts.size(), 1u);
    // The wound is filed under the index of the part that was cut off, 3, not under its parent.
    EXPECT_EQ(u.wounds[0]->parts[0]->body_part, 3);
    EXPECT_EQ(u.wounds[0]->parts[0]->bleeding, 6);
}

TEST_F(unit_severing, EverythingBelowTheCutGoesAndAGhostLeavesNoPiece)
{
    unitst &u = victim();
    std::vector<itemst *> pieces;
    sever_body_part(u, 1, false, nullptr, pieces, 100);
    // Head, jaw and teeth come away as one item, since no instance masks were set here.
    ASSERT_EQ(pieces.size(), 1u);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(u.body_part_status[i] & MISSING) << i;
    EXPECT_FALSE(u.body_part_status[0] & MISSING);
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(u.layer_status[i] & 1) << i;
    // 6 - 10 would be -4; bleeding stops at 0.
    EXPECT_EQ(u.wounds[0]->parts[0]->bleeding, 0) << "a severity of 100 takes 10 off the stump's 6";

    unitst &ghost = make_unit(2, 9, 9);
    ghost.body = &body;
    ghost.body_part_status.assign(4, 0);
    ghost.layer_status.assign(4, 0);
    ghost.flags3 |= UNIT_FLAGS3_GHOST;
    std::vector<itemst *> none;
    sever_body_part(ghost, 2, true, nullptr, none, -1);
    // A ghost still loses the jaw and the teeth below it and still gets a wound; just the item is
    // left out.
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(ghost.body_part_status[3] & MISSING);
    EXPECT_EQ(ghost.wounds.size(), 1u);
}

TEST_F(unit_severing, AFlungPieceNeverAimsAtTheUnitsOwnColumn)
{
    unitst &u = victim();
    std::vector<itemst *> pieces;
    sever_body_part(u, 2, true, nullptr, pieces, -1);
    ASSERT_EQ(pieces.size(), 1u);
    int found = 0;
    for (proj_list_linkst *node = world.proj_list.next; node; node = node->next) {
        // The cast yields null for other kinds of projectile, and the item check skips those
        // carrying something else.
        auto *p = dynamic_cast<proj_itemst *>(node->projectile);
        if (!p || p->item != pieces[0]) continue;
        ++found;
        // Sharing one coordinate with the unit at (8, 8) is allowed; matching both is not.
        EXPECT_FALSE(p->target_pos.x == 8 && p->target_pos.y == 8);
        EXPECT_GE(p->max_range, 2);
        EXPECT_LE(p->max_range, 11);
        // The loop leaves right after the deletion, so it never steps on through a node whose
        // projectile is gone.
        delete_projectile(p);
        break;
    }
    EXPECT_EQ(found, 1);
}
