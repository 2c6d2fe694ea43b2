#pragma once
// The kill list of a historical figure as one markup paragraph, for the
// Kills page of a unit's sheet: the named figures it killed, then the count
// of each other kind of creature, one entry a line.

#include <string>

struct history_figurest;

// Appends nothing when the figure has no kills.
void append_figure_kill_text(const history_figurest &figure, std::string &text);
