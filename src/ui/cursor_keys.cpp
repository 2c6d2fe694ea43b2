/*
 * Reduces the pressed keys to one step. Both readers use the same routine with a different first
 * key; the horizontal and vertical direction passes through a single keypad digit, so one
 * direction wins, while the level change is worked out separately. Results without a matching key
 * keep the caller's values, so callers should preset them.
 */
#include "ui/cursor_keys.h"

#include "input/interface_key_ids.h"

namespace {

// Offsets of the keys from the first key of either family; both families list
// their keys in the same order.
enum : int32_t {
    UP, DOWN, LEFT, RIGHT, UPLEFT, UPRIGHT, DOWNLEFT, DOWNRIGHT,
    UP_FAST, DOWN_FAST, LEFT_FAST, RIGHT_FAST, UPLEFT_FAST, UPRIGHT_FAST, DOWNLEFT_FAST, DOWNRIGHT_FAST,
    UP_Z, DOWN_Z, UP_Z_AUX, DOWN_Z_AUX, UP_Z_FAST, DOWN_Z_FAST,
};

void read_direction_keys(int32_t first, bool fast_levels, int16_t &dx, int16_t &dy, int16_t &dz, bool allow_fast,
                         bool &fast_key, const ui_key_set &keys)
{
    // Key ids are the family's first id plus the offset, so LEFT_FAST is the first id plus 10.
    auto pressed = [&](int32_t offset) { return keys.count(first + offset) != 0; };
    fast_key = false;
    // A keypad digit: 8 up, 2 down, 4 left, 6 right, 7 9 1 3 the diagonals;
    // a later key that is pressed replaces an earlier one.
    int32_t digit = 0;
    // Right beats left, and the keys read below beat both. Directions are not combined: UP with
    // RIGHT gives 8, straight up, not 9.
    if (pressed(RIGHT))
        digit = 6;
    else if (pressed(LEFT))
        digit = 4;
    const struct {
        int32_t offset, digit;
    } steps[] = {{UP, 8}, {DOWN, 2}, {UPLEFT, 7}, {UPRIGHT, 9}, {DOWNLEFT, 1}, {DOWNRIGHT, 3}},
      fast_steps[] = {{LEFT_FAST, 4},   {RIGHT_FAST, 6},   {UP_FAST, 8},       {DOWN_FAST, 2},
                      {UPLEFT_FAST, 7}, {UPRIGHT_FAST, 9}, {DOWNLEFT_FAST, 1}, {DOWNRIGHT_FAST, 3}};
    for (const auto &step : steps)
        if (pressed(step.offset)) digit = step.digit;
    // Read last, so a fast key replaces a plain one. It yields the same one-cell dx and dy;
    // fast_key is the sole sign of the difference.
    if (allow_fast)
        for (const auto &step : fast_steps)
            if (pressed(step.offset)) {
                digit = step.digit;
                fast_key = true;
            }
    // Digit 7 gives dx -1 and dy -1; digit 8 leaves dx alone, and 0 leaves both.
    if (digit == 1 || digit == 4 || digit == 7) dx = -1;
    if (digit == 3 || digit == 6 || digit == 9) dx = 1;
    if (digit == 7 || digit == 8 || digit == 9) dy = -1;
    if (digit == 1 || digit == 2 || digit == 3) dy = 1;
    if (pressed(UP_Z) || pressed(UP_Z_AUX)) dz = 1;
    // Down is tested after up, so both together give -1.
    if (pressed(DOWN_Z) || pressed(DOWN_Z_AUX)) dz = -1;
    // Separate from allow_fast: the CURSOR_ family reads the ten-level keys even when fast steps
    // are off, and these leave fast_key unset.
    if (fast_levels) {
        if (pressed(UP_Z_FAST)) dz = 10;
        if (pressed(DOWN_Z_FAST)) dz = -10;
    }
}

} // namespace

void read_cursor_keys(int16_t &dx, int16_t &dy, int16_t &dz, bool allow_fast, bool &fast_key,
                      const ui_key_set &keys)
{
    read_direction_keys(interface_key::CURSOR_UP, true, dx, dy, dz, allow_fast, fast_key, keys);
}

void read_keyboard_cursor_keys(int16_t &dx, int16_t &dy, int16_t &dz, bool allow_fast, bool &fast_key,
                               const ui_key_set &keys)
{
    read_direction_keys(interface_key::KEYBOARD_CURSOR_UP, false, dx, dy, dz, allow_fast, fast_key, keys);
}
