#pragma once
// The load progress display: a title, a bar and the label of the pending
// stage, drawn by the load screen (and, with its own texts, the adoption).

#include <cstdint>
#include <string>

class viewscreen_loadgamest;
struct object_loadst;

// The bar of the display: row (H - 1) / 5 + 6, columns left + 5 to right - 6,
// filled up to the fill column for progress P of 2 N + 53 (N content sets).
struct load_bar_layoutst {
    int32_t row, first, last, fill;
};
load_bar_layoutst load_bar_layout(int32_t left, int32_t right, int32_t rows, int32_t progress, int32_t content_sets);

// The definition loader's label for a step ("Sorting creatures..."), the
// content set's name appended after steps 1 and 57; null for no label.
const char *definition_step_label(int32_t step);

// Whether the frame is drawn: always in text mode, in graphics mode only when
// the game type chooses no backdrop (types other than 0, 1, 3, 4, 5, 8, 9, 10).
bool load_display_draws_frame(bool graphics, int32_t game_type);

// The bar's row, R = (H - 1) / 5 + 6; the content-set prompt is placed from it.
int32_t load_bar_row(int32_t rows);
// The label of a definition loader step with the content set it reads.
std::string definition_step_text(int32_t step, const object_loadst &load);

void draw_load_display(const viewscreen_loadgamest &screen);
