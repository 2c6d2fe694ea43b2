#pragma once
// The loss of the engravings of a tile to magma, melting or falling debris.
// (An engraving's art image is engravingst::make_art_image.)

#include <cstdint>

struct announcement_requestst;
struct worldst;

// Deletes every engraving at the tile, last first. For a masterwork whose
// engraver is known it announces `before` + the engraver's name + `after`
// as the request describes it (type, colour, duration), at the tile, and,
// when the making event is known, records the lost masterpiece with the
// method; the engraver's unit on the map grieves over the loss.
void destroy_engravings_at(worldst &world, int16_t x, int16_t y, int16_t z, const char *before, const char *after,
                           const announcement_requestst &look, int16_t method);
// The same with a request of the type and every other value blank.
void destroy_engravings_at(worldst &world, int16_t x, int16_t y, int16_t z, const char *before, const char *after,
                           int16_t announcement_type, int16_t method);
