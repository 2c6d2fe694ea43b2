#pragma once
// The look list: the description lines of the map tile the player is looking
// at, each with its own colour. The map view fills it; the keepstead screen
// shows it beside the map.

#include <cstdint>
#include <string>
#include <vector>

struct look_linest {
    std::string text;
    int8_t fg = 7, bg = 0;
    bool bright = true;
};

struct look_listst {
    std::vector<look_linest> lines;
};

extern look_listst looklist;
