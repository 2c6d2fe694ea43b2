// Who the player sees and counts: members and guests, tame animals of other
// civilisations, wild creatures, and units hidden in ambush or on hidden tiles.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/version.h"
#include "defs/creature_flags.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Drives one unit through tables of civilisation numbers and flag words and checks what the
// player-side queries answer. The fixture switches to keepstead mode with 7 as the player's
// civilisation, makes a one-block map and stands the unit at (3, 4, 0). The tests then rewrite the
// unit's fields row by row and ask again. Mode, civilisation and the ambush debug switch are
// globals, so the destructor resets them for whatever test runs next.
constexpr int32_t PLAYER_CIV = 7;

class unit_visibility : public local_map_test {
protected:
    unit_visibility()
    {
        saved_mode_ = gamemode;
        saved_civ_ = plotinfo.civ_id;
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.civ_id = PLAYER_CIV;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
        u.pos.x = 3;
        u.pos.y = 4;
        u.pos.z = 0;
    }
    ~unit_visibility() override
    {
        gamemode = saved_mode_;
        plotinfo.civ_id = saved_civ_;
        debug_visible_ambushers = false;
    }
    void set_tile_hidden(bool hidden)
    {
        // This is the unit's own tile from the constructor. The block is the map's first, so 3 and
        // 4 serve both as map position and as index inside the block; move the unit and this no
        // longer hides its tile.
        uint32_t &word = world.get_map_block(3, 4, 0)->designation[3][4];
        word = hidden ? (word | DESIG_HIDDEN) : (word & ~DESIG_HIDDEN);
    }
    unitst u;
    int32_t saved_mode_ = 0, saved_civ_ = 0;
};

TEST_F(unit_visibility, MembershipAndCountingByDecisionList)
{
    // Several rows set two facts against each other: 99 with the tame flag is a member, 7 with the
    // invader flag is not, and a ghost of 7 is no member yet still counts.
    struct casest {
        const char *what;
        int32_t civ;
        uint32_t flags1, flags2, flags3;
        bool member, member_or_guest, counts, wild;
    } cases[] = {
        {"citizen", PLAYER_CIV, 0, 0, 0, true, true, true, false},
        {"tame animal of another civilisation", 99, UNIT_FLAGS1_TAME, 0, 0, true, true, true, false},
        {"stranger", 99, 0, 0, 0, false, false, false, false},
        {"invader of the player's civilisation", PLAYER_CIV, UNIT_FLAGS1_INVADER_A, 0, 0, false, false, false, false},
        {"guest visitor", 99, 0, UNIT_FLAGS2_VISITOR, UNIT_FLAGS3_GUEST, false, true, false, false},
        {"visitor", PLAYER_CIV, 0, UNIT_FLAGS2_VISITOR, 0, false, false, false, false},
        {"ghost", PLAYER_CIV, 0, 0, UNIT_FLAGS3_GHOST, false, false, true, false},
        {"wild animal", -1, 0, 0, 0, false, false, false, true},
    };
    for (const casest &c : cases) {
        u.civ_id = c.civ;
        u.flags1 = c.flags1;
        u.flags2 = c.flags2;
        u.flags3 = c.flags3;
        // The unit is reused, so the link is written for every row; only the wild row gets one.
        u.group_link.id = c.civ == -1 ? 5 : -1;
        EXPECT_EQ(u.is_player_civ_member(), c.member) << c.what;
        EXPECT_EQ(u.is_member_or_guest(), c.member_or_guest) << c.what;
        EXPECT_EQ(u.counts_for_player(), c.counts) << c.what;
        EXPECT_EQ(u.is_wild_creature(), c.wild) << c.what;
    }
    // The same plain citizen as in the first row, which now fails both queries because of the mode
    // alone.
    gamemode = GAMEMODE_ADVENTURE;
    u.civ_id = PLAYER_CIV;
    u.flags1 = u.flags2 = u.flags3 = 0;
    EXPECT_FALSE(u.is_player_civ_member());
    EXPECT_FALSE(u.counts_for_player());
}

TEST_F(unit_visibility, HiddenInvadersStayHiddenOnRevealedTiles)
{
    struct casest {
        const char *what;
        int32_t civ;
        uint32_t flags1;
        bool hidden_tile, hidden;
    } cases[] = {
        {"invader in ambush, revealed tile", 99, UNIT_FLAGS1_INVADER_A | UNIT_FLAGS1_HIDDEN, false, true},
        {"sneaking citizen", PLAYER_CIV, UNIT_FLAGS1_HIDDEN, true, false},
        {"stranger on a hidden tile", 99, 0, true, true},
        {"stranger on a revealed tile", 99, 0, false, false},
    };
    for (const casest &c : cases) {
        u.civ_id = c.civ;
        u.flags1 = c.flags1;
        set_tile_hidden(c.hidden_tile);
        EXPECT_EQ(u.is_hidden_from_player(), c.hidden) << c.what;
    }
    // The last row left the tile revealed, so only the unit's own flag could hide it here, and the
    // debug switch overrides that.
    u.civ_id = 99;
    u.flags1 = UNIT_FLAGS1_HIDDEN;
    debug_visible_ambushers = true;
    EXPECT_FALSE(u.is_hidden_from_player());
    debug_visible_ambushers = false;
    // Off the map nothing is hidden by its tile.
    u.flags1 = 0;
    u.pos.x = 200;
    EXPECT_FALSE(u.is_hidden_from_player());
    gamemode = GAMEMODE_ADVENTURE;
    // Still off the map, so the flag alone must hide the unit, in this mode too.
    u.flags1 = UNIT_FLAGS1_HIDDEN;
    EXPECT_TRUE(u.is_hidden_from_player());
}

} // namespace
