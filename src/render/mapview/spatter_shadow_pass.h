#pragma once
// The screen-space pass that follows the graphics terrain pass over all nine
// layer buffers: joinable spatter takes the shape that continues into its
// neighbours and its sprite goes into the spatter layer, and floors that
// receive shadows get the bits of the ramps and shadow casters around them.

#include <cstdint>

struct map_layer_bufferst;
struct map_viewportst;

// The link word's spatter shape for the joins with the cell above, below,
// left and right; `variant` (0-4) picks among the surrounded shapes.
int32_t joined_spatter_shape(bool north, bool south, bool west, bool east, uint32_t variant);

// The ramp-shadow and caster bits a receiving cell gets from its eight
// neighbours' ramp words and shadow words (index: NW, N, NE, W, E, SW, S, SE;
// `present` false for a neighbour outside the buffer).
uint32_t shadow_bits_from_neighbours(const int64_t ramp_words[8], const int32_t shadow_words[8],
                                     const bool present[8]);

// Runs the pass over buffer `level_offset` (the number of levels below the
// view level it shows) of the view.
void run_spatter_shadow_pass(map_layer_bufferst &buffer, const map_viewportst &view, int32_t level_offset);

// The whole pass over the view's nine buffers, 0 to 8.
void run_spatter_shadow_passes(const map_viewportst &view);
