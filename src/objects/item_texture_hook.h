#pragma once
// The item's picture in graphics mode is composed by the drawing code above
// this area, which registers its answer here at start-up.

#include <cstdint>

struct itemst;

// Null until registered: every item then draws as its character.
extern int32_t (*item_texture_hook)(const itemst &item, uint32_t tick);
