#pragma once
// The keepstead main render: the map, the reports button, the status bar
// and the other elements in their fixed phases, then the hover help box of
// the element under the mouse. Elements of subsystems not built yet are
// reached through `keepstead_hooks`.

#include <cstdint>
#include <string>
#include <vector>

class viewscreen_stoutlingmodest;
struct game_interfacest;

void render_keepstead_main(viewscreen_stoutlingmodest &screen, uint32_t now);

// The box's timing for this frame: with nothing hovered a box shown within
// the last second stays "shown" (so the next button's box comes at once);
// a newly hovered element waits 500 ms unless a box was shown within the
// last second. True when the box is drawn now.
bool hover_help_box_due(game_interfacest &gi, uint32_t now);

// The lines of the hovered entry: the table's, or for the custom building
// entry those of the building's definition (none found: the empty entry).
std::vector<std::string> hover_help_lines(const game_interfacest &gi);
