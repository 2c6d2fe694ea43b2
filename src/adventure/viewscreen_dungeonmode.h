#pragma once
// The adventure main screen. So far only its part in the engine's protocol:
// while it runs it wants every drawn frame, and crash reports say the game was
// in adventure mode.
#include <cstdint>

#include "ui/viewscreen.h"

struct departing_partyst;

class viewscreen_dungeonmodest : public viewscreenst {
public:
    viewscreen_dungeonmodest();
    void feed(ui_key_set &keys) override;
    void logic() override;
    void render(uint32_t tick) override;
    // The base refresh; a screen that stays redraws its map viewport unless
    // one of the menus that cover it (5 to 13, 25 and 26) is open.
    void refresh() override;
};

// Makes the adventure main screen for the departing party and adds it with
// the placement: the game mode becomes adventure, one adventurer is made per
// set-up record (an existing person's own unit is taken up), each record's
// kit items go into its adventurer's inventory (the record's lists end
// empty), its animals are made, and the party is placed at the start site,
// or on a random land square when that site does not exist
// (adventure/adventure_start.cpp). Null, with nothing made, when the world
// has no square to start on.
viewscreen_dungeonmodest *start_adventure_mode(departing_partyst &departing, int32_t placement);
