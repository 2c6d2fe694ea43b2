// The designation marks of items on the map and whether the player sees them.

#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "persist/specific_ref.h"
#include "render/texture_indices.h"
#include "world/map_event_lists.h"
#include "world/support/local_map.h"

namespace {

// Several flags can be set at once but only one mark is drawn, so the rows pin the precedence.
// Forbid, melt and dump together give the forbidden melt mark: melt beats dump, and forbid
// combines with whichever of them wins.
TEST(ItemMapMarks, TheFirstDesignationThatAppliesIsMarked)
{
    // The game mode is a global the mark depends on, so it is put back for the tests that run
    // later.
    const int32_t saved = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    struct casest {
        uint32_t flags;
        int32_t mode;
        int32_t mark;
    };
    // The hidden flag counts only in some modes: with forbid also set, mode 20 shows the hidden
    // mark but mode 5 falls back to the forbidden one. A mark of -1 means none.
    const casest cases[] = {
        {ITEM_FLAG_FORBID | ITEM_FLAG_MELT | ITEM_FLAG_DUMP, 0, TS_DESIGNATION_ITEM_FORBIDDEN_MELT},
        {ITEM_FLAG_MELT | ITEM_FLAG_DUMP, 0, TS_DESIGNATION_ITEM_MELT},
        {ITEM_FLAG_FORBID | ITEM_FLAG_DUMP, 0, TS_DESIGNATION_ITEM_FORBIDDEN_DUMP},
        {ITEM_FLAG_FORBID, 0, TS_DESIGNATION_ITEM_FORBIDDEN},
        {ITEM_FLAG_DUMP, 0, TS_DESIGNATION_ITEM_DUMP},
        {ITEM_FLAG_HIDDEN | ITEM_FLAG_FORBID, 20, TS_DESIGNATION_ITEM_HIDDEN},
        {ITEM_FLAG_HIDDEN | ITEM_FLAG_FORBID, 5, TS_DESIGNATION_ITEM_FORBIDDEN},
        {ITEM_FLAG_HIDDEN, 5, -1},
        {0, 0, -1},
    };
    for (const casest &c : cases) EXPECT_EQ(item_designation_mark(c.flags, c.mode), c.mark) << c.flags;
    gamemode = GAMEMODE_ADVENTURE;
    EXPECT_EQ(item_designation_mark(ITEM_FLAG_HIDDEN, 21), -1);
    gamemode = saved;

    // Without a picture there is no mark.
    item_rockst rock(true);
    rock.flags |= ITEM_FLAG_FORBID;
    // Both start at a value that is neither expected result, so the checks prove that the call
    // writes them.
    int32_t texture = 7, mark = 7;
    rock.get_map_textures(0, 0, texture, mark);
    EXPECT_EQ(texture, 0);
    EXPECT_EQ(mark, -1);
}

class ItemHidden : public local_map_test {
protected:
    ItemHidden() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
};

TEST_F(ItemHidden, AnUnrevealedTileHidesWhatLiesOnItOrInAChestThere)
{
    itemst *chest = new item_boxst(false);
    itemst *coin = new item_coinst(false);
    chest->move_to_ground(2, 3, 0);
    // From here the coin's visibility follows the tile of the chest that holds it.
    put_item_in(*chest, *coin);
    EXPECT_FALSE(coin->is_hidden_from_player());
    designation(2, 3, 0) |= DESIG_HIDDEN;
    EXPECT_TRUE(chest->is_hidden_from_player());
    EXPECT_TRUE(coin->is_hidden_from_player());
    // A hidden tile under the container is not a hidden holder; the two questions are answered
    // separately.
    EXPECT_FALSE(coin->is_holder_hidden());
    coin->flags |= ITEM_FLAG_REMOVED;
    // Out of the container and marked removed, the coin no longer takes its answer from the chest,
    // whose tile is still hidden.
    coin->flags &= ~ITEM_FLAG_IN_CONTAINER;
    EXPECT_FALSE(coin->is_hidden_from_player());
    // Pending deletion hides an item by itself, whatever its tile.
    coin->flags |= ITEM_FLAG_PENDING_DELETION;
    EXPECT_TRUE(coin->is_hidden_from_player());
}

// An escaped pet's item, inside something with no container or holder named,
// stands on its vermin's tile.
TEST_F(ItemHidden, AnEscapedPetsItemStandsWhereItsVerminIs)
{
    itemst *pet = new item_verminst(false);
    // The flag claims a container but no reference names one, which leaves the specific reference
    // as the only source of a position.
    pet->flags |= ITEM_FLAG_IN_CONTAINER;
    EXPECT_FALSE(pet->is_hidden_from_player());  // nowhere to stand
    verminst vermin;
    vermin.x = 4, vermin.y = 5, vermin.z = 0;
    auto *ref = new specific_refst();
    ref->kind = SPECIFIC_REF_VERMIN_ESCAPED_PET;
    ref->object = &vermin;
    pet->specific_refs.push_back(ref);
    EXPECT_FALSE(pet->is_hidden_from_player());
    designation(4, 5, 0) |= DESIG_HIDDEN;
    EXPECT_TRUE(pet->is_hidden_from_player());
    // Moving the vermin alone changes the answer, so its position is read anew at each call.
    vermin.x = 6;  // a revealed tile
    EXPECT_FALSE(pet->is_hidden_from_player());
    // The vermin lives on the stack, so it is unhooked before the pet and its reference go away.
    ref->object = nullptr;
    delete pet;
}

}  // namespace
