#pragma once
// The making of an engraving when an engraver finishes a tile, and the loss
// of the engravings of a tile to magma, melting or falling debris. (An
// engraving's art image is engravingst::make_art_image.)

#include <cstdint>

struct announcement_requestst;
struct unitst;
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

// Records the engraving the engraver just finished at the tile: a quality
// rolled from the engraver's skill, the image the player chose for the tile
// (a pending choice, else the job's own) or one of the keepstead's groups'
// images or a new one, the side it was carved from and its glyph. A
// masterpiece is announced, makes the engraver proud and becomes a history
// event. Nothing without an engraver or when the tile is engraved already.
void make_engraving(worldst &world, int16_t x, int16_t y, int16_t z, unitst *engraver);
