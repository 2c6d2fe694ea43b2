#pragma once
// The things a text-mode frame writes over the terrain characters, each list
// in turn: heard noises (adventure mode), waves, items, vermin and units with
// their status marks, and the unit stacking counts that let units sharing a
// screen cell take turns (shared with the graphics unit pass).

#include <cstdint>

#include "render/mapview/map_view_frame.h"

struct map_viewportst;
struct unitst;

// Per screen cell, column * 256 + row: how many units were counted in the cell
// this frame (counting up from the base) and how many are still to be drawn.
inline constexpr int32_t UNIT_PRINT_STACK_CELLS = MAP_CELL_FLAG_COLUMNS * MAP_CELL_FLAG_ROWS;
extern int32_t unitprintstack[UNIT_PRINT_STACK_CELLS];
extern int32_t unitprintstack_cur[UNIT_PRINT_STACK_CELLS];
extern int32_t unitprintstack_start;
extern bool unitprintstack_clear;

// Raises the stacking base by 20,000 for a new frame; past 1,999,999,999, or
// when a clear is asked, the counts are zeroed and the base restarts at 1.
void advance_unit_stack_base();

// Whether a blinking mark holds the cell in its on phase this frame.
bool cell_blink_guarded(const map_view_scratchst &scratch, int32_t column, int32_t row);

// Counts a unit in the screen cell the cursor rests on.
void count_unit_in_cell(int32_t cell);
// Whether the unit of that cell is drawn this frame (sharing it takes turns of
// 2000 ms); `spinner` is set to the character that opens a turn, or 0.
bool unit_stack_slot(int32_t cell, uint32_t frame_ms, uint8_t &spinner);

// The passes, in the order the text frame runs them.
void draw_text_noises(map_view_scratchst &scratch, const map_viewportst &view);
void draw_text_waves(map_view_scratchst &scratch, const map_viewportst &view);
void draw_text_items(map_view_scratchst &scratch, const map_viewportst &view);
void draw_text_vermin(map_view_scratchst &scratch, const map_viewportst &view);
void draw_text_units(map_view_scratchst &scratch, const map_viewportst &view);
// Engravings: the engraving's character in its tile's colours, a floor's
// on a lit background and a wall's bright.
void draw_text_engravings(map_view_scratchst &scratch, const map_viewportst &view);

// Vermin hives (the colonies among the vermin), each as a 9.
void draw_text_hives(map_view_scratchst &scratch, const map_viewportst &view);

// The marks of the designated jobs (keepstead mode): stairs "<", ">" and
// "X", a ramp 30, a channel "_" and a removed construction "C" dark on the
// designation's colour, digging and gathering over the tile's own character,
// and, while a designation menu is open, fortifying, engraving and track
// carving (the track the carving will make); a job whose worker is at it
// flashes, and with priorities shown a job shows its priority digit.
void draw_text_job_marks(map_view_scratchst &scratch, const map_viewportst &view);

// Wagons: a 3 x 3 picture around each, an open box turned by its facing.
void draw_text_wagons(map_view_scratchst &scratch, const map_viewportst &view);
// The character of cell (c, r), both 0-2, of a wagon's picture for a facing.
uint8_t wagon_picture_cell(int32_t facing, int32_t c, int32_t r);

// The projectiles other than flying units (drawn as units), each drawing
// itself; one about to be removed is not drawn.
void draw_text_projectiles(const map_viewportst &view);

// The marks creatures leave where they fell away into open space: a
// shrinking dot in the creature's colours.
void draw_text_falling_marks(map_view_scratchst &scratch, const map_viewportst &view);

// The trail marks of units whose guts hang out.
void draw_text_guts_marks(map_view_scratchst &scratch, const map_viewportst &view);
// Battering rams: a head and two body pieces along their facing, in their
// materials' colours.
void draw_text_rams(map_view_scratchst &scratch, const map_viewportst &view);
// The character of a ram's part (0 the head, 1 and 2 the body).
uint8_t ram_character(int32_t direction, int32_t part);

// The tracks the adventurer has found, in sight, while the track display is
// on; a creature on the tile shows in their place every other second.
void draw_text_tracks(map_view_scratchst &scratch, const map_viewportst &view);

// Ocean waves and sea foam (`sea_flows`), drawn before the buildings, or
// every other flow, drawn after the units.
void draw_text_flows(map_view_scratchst &scratch, const map_viewportst &view, bool sea_flows);

// The character and colours of a flow of that kind and density, or false
// for a kind text display does not show (miasma outside keepstead mode).
bool text_flow_look(int16_t kind, int16_t density, uint8_t &ch, int8_t &fore, bool &bright);

// The character vermin of this amount show: 178, 177 or 176 for a crowd,
// the creature's own below ten.
uint8_t vermin_character(int32_t amount, uint8_t own);

// The status mark a unit shows at this millisecond in place of its own
// character, or false; sets the print colours when it answers true.
bool unit_status_mark(const unitst &unit, uint32_t ms, uint8_t &character);
// The last of the status marks: a storyteller's, reciter's or make-believe
// player's quote mark, a musician's or dancer's note, while it is on. Every
// social event of the unit's activities counts for the music player, and each
// turn of the unit as a player or dancer, whether or not a mark shows.
bool unit_activity_mark(const unitst &unit, uint32_t ms, uint8_t &character);
// The music player's counts of a unit in sight on the graphics map: one for
// each social event of its activities, its turns as a player or dancer (from
// the fifth in a frame a performance piece is asked for); a unit in no
// activity counts as at work when its job belongs to a building.
void count_unit_music_activity(const unitst &unit, uint32_t ms);
