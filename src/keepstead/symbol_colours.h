#pragma once
// The random colours of a burrow's or squad's symbol: a symbol colour from
// the 360-colour table and a background that differs from it clearly.

#include <cstdint>

struct symbol_color_table;

// Background draws before the fallback; a table without a clearly different
// colour (one not yet filled reads all zero) must not loop for ever.
inline constexpr int32_t SYMBOL_BACKGROUND_DRAWS = 360;

// The symbol colour is a random table entry; the background another random
// entry whose red, green or blue differs from it by 64 or more. After
// SYMBOL_BACKGROUND_DRAWS draws without one, the first such entry of the
// table is taken, and without any the symbol colour's inverse.
void choose_symbol_colours(const symbol_color_table &table, uint8_t symbol[3], uint8_t background[3]);
