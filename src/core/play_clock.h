#pragma once
// The play clock's switch: whether the running game is paused. Play screens
// set and clear it; anything that asks the player a question mid-game may set
// it so that nothing happens while the question is open.

#include <cstdint>

extern uint8_t paused;
