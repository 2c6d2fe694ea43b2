#pragma once
// What the adventurer perceives beyond plain sight, on the graphics map in
// adventure mode (the vision cones on the text map too), all in the view level's buffer: markers where it heard
// something it cannot see, a soft shadow inside the edge of what it sees, and
// (with its stealth toggle on) the cells other creatures see.

#include <cstdint>

struct map_viewportst;

// The sound marker (0-25) of a noise kind, loudness and freshness, or -1 for
// a kind without one.
int32_t heard_noise_index(int32_t kind, int32_t loudness, int32_t freshness);

// The vision-shadow texture slot for the out-of-sight neighbours (bits: NW
// 0x01, N 0x02, NE 0x04, W 0x08, E 0x10, SW 0x20, S 0x40, SE 0x80), or -1
// when nothing is shadowed. A corner counts only when it touches no shadowed
// side.
int32_t vision_shadow_slot(uint32_t out_of_sight);

void draw_graphics_heard_noises(const map_viewportst &view);
void draw_graphics_vision_shadows(const map_viewportst &view);
void draw_graphics_vision_cones(const map_viewportst &view);
// The same cones on the text map: the cells others see take a background
// of their own (brown from the corner of the eye, and seen directly red on
// the watcher's level, magenta from below, cyan from above).
void draw_text_vision_cones(const map_viewportst &view);
