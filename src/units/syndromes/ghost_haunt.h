#pragma once
// What a risen ghost does each tick (the behaviour dispatcher calls haunt for
// a ghost whose behaviour is haunting): in adventure mode the disturbance of
// the dead, then its current deed, a new target when it has none, and
// wandering about its place of death.

#include <cstdint>

struct unitst;

// One tick of the ghost's haunting; nothing for a unit without a ghost record.
void haunt(unitst &ghost);

// Asks the music player for the ghost music (event 10); the sound side
// registers it at start-up, nothing happens until then.
using ghost_music_service = void (*)();
void set_ghost_music_service(ghost_music_service service);
