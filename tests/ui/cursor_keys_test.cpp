// The step the direction keys of a frame ask for.
#include <gtest/gtest.h>

#include "input/interface_key_ids.h"
#include "ui/cursor_keys.h"

namespace ik = interface_key;

// Feeds key sets to the two readers of direction keys and checks the step they write into the
// caller's variables. An axis that no accepted key touches keeps the caller's value, and of two
// opposite keys the later one decides.
TEST(CursorKeys, PressedKeysGiveTheStepAndLaterKeysWin)
{
    struct row {
        const char *name;
        ui_key_set keys;
        bool allow_fast;
        int16_t dx, dy, dz;
        bool fast;
    };
    const int16_t kept = 5;  // what the caller set
    // An accepted fast key overrides the plain ones, so "right and fast up" leaves dx alone. Fast
    // level keys move ten levels even when fast is not allowed, and do not raise the fast flag.
    for (const row &r : {
             row{"left and right", {ik::CURSOR_LEFT, ik::CURSOR_RIGHT}, true, 1, kept, kept, false},
             row{"up and down-right", {ik::CURSOR_UP, ik::CURSOR_DOWNRIGHT}, true, 1, 1, kept, false},
             row{"fast not allowed", {ik::CURSOR_UP_FAST}, false, kept, kept, kept, false},
             row{"right and fast up", {ik::CURSOR_RIGHT, ik::CURSOR_UP_FAST}, true, kept, -1, kept, true},
             row{"up a level, fast down", {ik::CURSOR_UP_Z, ik::CURSOR_DOWN_Z_FAST}, false, kept, kept, -10, false},
             row{"both levels", {ik::CURSOR_UP_Z_AUX, ik::CURSOR_DOWN_Z}, true, kept, kept, -1, false},
             row{"nothing", {}, true, kept, kept, kept, false},
         }) {
        SCOPED_TRACE(r.name);
        int16_t dx = kept, dy = kept, dz = kept;
        // Starts true, so a false result shows that the call cleared it.
        bool fast = true;
        read_cursor_keys(dx, dy, dz, r.allow_fast, fast, r.keys);
        EXPECT_EQ(dx, r.dx);
        EXPECT_EQ(dy, r.dy);
        EXPECT_EQ(dz, r.dz);
        EXPECT_EQ(fast, r.fast);
    }
}

TEST(CursorKeys, TheKeyboardFamilyHasNoFastLevels)
{
    int16_t dx = 0, dy = 0, dz = 0;
    bool fast = false;
    read_keyboard_cursor_keys(dx, dy, dz, true, fast,
                              {ik::KEYBOARD_CURSOR_DOWNLEFT_FAST, ik::KEYBOARD_CURSOR_UP_Z, ik::CURSOR_DOWN_Z_FAST});
    EXPECT_EQ(dx, -1);
    EXPECT_EQ(dy, 1);
    // The other family's fast level key is ignored; had it counted, dz would be -10.
    EXPECT_EQ(dz, 1);
    EXPECT_TRUE(fast);
}
