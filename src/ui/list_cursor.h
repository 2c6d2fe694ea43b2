#pragma once
// List screens that are not built from widgets keep a plain integer cursor
// (the selected line, or the first line of the page shown) and move it with
// these routines; two small list utilities sit with them.

#include <cstdint>
#include <vector>

#include "ui/abstract_interface.h"

// Bits of the cursor flags.
enum : uint32_t {
  LIST_CURSOR_PAGE_MODE = 1,  // the cursor is the first line of a page; never wraps
  LIST_CURSOR_NO_WRAP = 2,    // clamp at both ends
  LIST_CURSOR_REVERSED = 4,   // "up" keys increase the cursor
};

// Moves the cursor in 0..last by the standard scroll keys: a line key steps
// one line and may wrap, a page key steps a page and wraps only from the
// very first or last line. Keys are left in the set. True when the cursor
// changed. An empty list (last below 0) holds the cursor at 0.
bool step_list_cursor(const ui_key_set &keys, int32_t &cursor, int32_t last, int32_t page, uint32_t flags);
// The same in first..last with the adventure-mode list keys.
bool step_adventure_list_cursor(const ui_key_set &keys, int32_t &cursor, int32_t first, int32_t last,
                                int32_t page, uint32_t flags);

// Sort comparator over creature indices by the creatures' singular names,
// byte by byte, a shorter name first on a common prefix: -1, 0 or 1. A null
// first index sorts first, a null second one last.
int compare_creature_names(const int32_t *a, const int32_t *b);

// Removes every element equal to the value, keeping the others in order.
void erase_int_from_vector(int32_t value, std::vector<int32_t> &list);
