#pragma once
// The marks of things that happened, laid over the graphics map before the
// interface's own marks: the tracks the adventurer has found (while the
// track display is on), and the flashes of blows and ram strikes in the
// keepstead and in adventure mode. Each goes to the top layer of its cell.

#include <cstdint>

struct map_layer_bufferst;
struct map_viewportst;

// The texture slot of a track by its spoor flag word (bits 2-4 the
// direction, 5 the adventurer's own, 6 a print in a liquid, 7-8 the
// strength), its kind (0 broken vegetation, 1 a creature's print, 2 a
// footwear print, 3 a mess) and the maker's index in the flat caste list;
// -1 when nothing shows (no visible mark for kinds 0-2, a maker with no
// caste, another kind).
int32_t track_mark_slot(uint16_t flags, uint8_t kind, int32_t caste_list_index);

// The frame (0-3) of a keepstead flash by its progress: ten per frame.
int32_t combat_animation_frame(int32_t progress);

// Every found track in the adventurer's sight, when the display is on.
void draw_track_marks(map_layer_bufferst &buffer, const map_viewportst &view);
// The keepstead's blows and ram strikes on the view level.
void draw_keepstead_combat_animations(map_layer_bufferst &buffer, const map_viewportst &view);
// The adventure's blows on the view level, 100 ms a frame; the list is
// emptied once its four frames have passed or when none of it is in view.
void draw_adventure_combat_animations(map_layer_bufferst &buffer, const map_viewportst &view, uint32_t now_ms);
