#pragma once
// A group's own emblem redrawn to the player's design: the image of the
// group's first kind-0 symbol takes the design's elements, properties, name
// and event, and the symbol is shown by the character of the design's
// largest element.

#include <cstdint>

struct art_imagest;
struct historical_entityst;

// The character an image is shown by: of its elements' characters, those of
// the largest size (shapes and items weigh 0), one drawn at random; 8 when
// the image has no element or the drawn character is blank (0, 32 or 255).
uint8_t choose_symbol_char(const art_imagest &image);

// The group's own emblem (its first kind-0 symbol), given an empty image
// when the group has none; answers the symbol's index, or -1 when no image
// can be had.
int32_t ensure_group_emblem(historical_entityst &group);

// Puts the design on the group's emblem. Nothing happens for a design
// without elements, a group without a kind-0 symbol, or an emblem whose
// image cannot be found.
void apply_designed_symbol(historical_entityst &group, const art_imagest &design);
