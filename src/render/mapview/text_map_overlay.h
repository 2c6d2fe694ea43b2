#pragma once
// The marks laid over the text-mode map after it is drawn, as characters in
// the screen grid: the units' move marks, traffic letters, the selected
// burrow, the mouse selection's border, the keyboard selection and the
// keyboard cursor, and the reach of the last path search. A later mark
// replaces an earlier one on the same cell.

struct map_overlay_statest;
struct map_view_scratchst;
struct map_viewportst;

void render_map_overlay_text(const map_view_scratchst &scratch, const map_viewportst &view,
                             const map_overlay_statest &state);
