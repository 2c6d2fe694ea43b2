#pragma once
// The burrow list of main mode 7 at the left of the interface area: the "Add
// new burrow" button and one framed entry per burrow (symbol, name,
// recenter, repaint and delete, the workshop and suspend toggles, the
// citizens button and how many are assigned), scrolled when they do not fit.

#include <cstdint>
#include <string>

struct game_interfacest;

// How the list lays out on a grid of `rows` rows with `burrows` burrows:
// the entries that fit, the entries' right column, and whether a scroll bar
// stands right of them.
struct burrow_list_layoutst {
    int32_t fits = 0, right = 0;
    bool scroll_bar = false;
};
burrow_list_layoutst burrow_list_layout(int32_t left, int32_t rows, int32_t burrows);

// A burrow's name as its field shows it in `width` columns: cut to width - 5
// characters once it reaches width - 4, the last three dots when that leaves
// at least four.
std::string burrow_field_text(const std::string &text, int32_t width);

void draw_burrow_list_panel(game_interfacest &gi, int32_t left);
