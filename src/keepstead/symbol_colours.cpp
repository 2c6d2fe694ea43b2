/*
 * Draws both colours from a table held as three parallel channel arrays, trying random backgrounds
 * first, then a fixed scan, then plain arithmetic, so a background is written on every path.
 */
#include "keepstead/symbol_colours.h"

#include <cstdlib>

#include "core/random.h"
#include "keepstead/military/symbol_chooser.h"

namespace {

void random_entry(const symbol_color_table &table, uint8_t out[3])
{
    const int32_t hue = int32_t(random_below(SYMBOL_COLOR_COLUMNS));
    const int32_t shade = int32_t(random_below(SYMBOL_COLOR_ROWS));
    const int32_t at = symbol_color_table::index(hue, shade);
    out[0] = table.red[at];
    out[1] = table.green[at];
    out[2] = table.blue[at];
}

// One channel is enough: (100, 100, 100) against a blue of 163 is 63 apart and fails, against 164
// it passes.
bool clearly_differs(const uint8_t a[3], const uint8_t b[3])
{
    for (int32_t i = 0; i < 3; ++i)
        if (std::abs(int32_t(a[i]) - int32_t(b[i])) >= 64) return true;
    return false;
}

} // namespace

void choose_symbol_colours(const symbol_color_table &table, uint8_t symbol[3], uint8_t background[3])
{
    random_entry(table, symbol);
    for (int32_t draw = 0; draw < SYMBOL_BACKGROUND_DRAWS; ++draw) {
        random_entry(table, background);
        if (clearly_differs(symbol, background)) return;
    }
    for (int32_t at = 0; at < SYMBOL_COLOR_COUNT; ++at) {
        const uint8_t entry[3] = {table.red[at], table.green[at], table.blue[at]};
        if (!clearly_differs(symbol, entry)) continue;
        for (int32_t i = 0; i < 3; ++i) background[i] = entry[i];
        return;
    }
    // With a black symbol over an all-zero table this gives white, 255 in each channel.
    for (int32_t i = 0; i < 3; ++i) background[i] = uint8_t(255 - symbol[i]);
}
