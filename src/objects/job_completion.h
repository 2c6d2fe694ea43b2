#pragma once
// The tile types that finished tile work leaves: a smoothed floor (a track
// becomes the smooth floor or plain ramp of its run) and a carved track.

#include <cstdint>

uint16_t smoothed_tiletype(uint16_t t);
// The track run of the tile's family with the carved directions (occupancy
// track bits) added to those the tile already has; the tile itself when the
// set is empty.
uint16_t carved_track_tiletype(uint16_t t, uint32_t directions);
