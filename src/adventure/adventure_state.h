#pragma once
// The adventure's play state (global `adventure`): which figure the player
// plays and which menu of the adventure main screen is open.

#include <cstdint>

#include "adventure/adventure_record.h"
#include "units/projectile_advance.h"

struct adventurest {
    // Index of the player's record in the world's nemesis list; -1 none.
    int32_t player_id = -1;
    // The open menu of the adventure main screen; 0 none.
    int32_t menu = 0;
    // What the adventure section of a save keeps.
    adventure_recordst record;
    // The pause that holds the world still while a projectile flies.
    proj_pause_statest proj_pause;
};

extern adventurest adventure;

// The adventurer's combat preferences.
extern int16_t dung_attackmode;
extern int16_t dung_dodgemode;
extern int16_t dung_chargedefendmode;
extern int16_t dung_swimmode;
