#pragma once
// A panel of the play screens: its open flag leads its record; the rest of
// each panel's record belongs to the screen that runs it.

#include <cstdint>

struct interface_panelst {
    uint8_t open = 0;
};
