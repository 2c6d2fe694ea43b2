#pragma once
// The step in x, y and z that the direction keys pressed in a frame ask for:
// `read_cursor_keys` reads the CURSOR_ keys, `read_keyboard_cursor_keys` the
// KEYBOARD_CURSOR_ keys. A result is written only when a key applies to it;
// the fast-key flag is cleared first and set by a fast step key.

#include <cstdint>

#include "ui/abstract_interface.h"

void read_cursor_keys(int16_t &dx, int16_t &dy, int16_t &dz, bool allow_fast, bool &fast_key,
                      const ui_key_set &keys);
void read_keyboard_cursor_keys(int16_t &dx, int16_t &dy, int16_t &dz, bool allow_fast, bool &fast_key,
                               const ui_key_set &keys);
