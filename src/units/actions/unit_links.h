#pragma once
// Small shared steps of the action runner and the deciding code: the unit's
// grip on a tile and an item, its run of steps, messages about it, moving it
// onto a tile (knocking over who stands there) and its fall; and the unit
// projectile a jump makes.

#include <cstdint>
#include <string>

struct unitst;

// Sets the grip on a surface tile; clears it (x -30000).
void set_unit_hold(unitst &unit, int16_t x, int16_t y, int16_t z);
void clear_unit_hold(unitst &unit);
// Lets go of the gripped item: its climber reference goes and the id is -1.
void release_unit_held_item(unitst &unit);
// The run of steps in one heading: reset, or set to a direction and length.
void reset_unit_run(unitst &unit);
// Ends the leading links (leading and being led) and the ride (riding flag,
// mount id, riders list and the mount's seat flag) on both sides.
void end_leading_and_ride(unitst &unit);
// Whether the message goes to the adventurer's second-person form.
bool is_adventurer_form(const unitst &unit);
// Files a message about the unit under the announcement type when the mode
// shows it, bright for the adventurer in adventure mode unless `bright` says
// otherwise (0 never, 1 always, -1 by the adventurer).
void report_unit_message(unitst &unit, int16_t type, const std::string &text, int16_t color, int32_t bright,
                         int16_t x, int16_t y, int16_t z);
// The unit's name, capitalised with its article, then the verb in the form
// that follows it ("You lose" / "The goblin loses").
std::string unit_sentence_start(const unitst &unit, const char *second_person_verb, const char *verb);
// Moves the unit onto the tile; a standing unit there knocks this one over
// first unless it already lies. The path's leading entries at the new place go.
void move_unit_onto(unitst &unit, int16_t x, int16_t y, int16_t z);
// The unit falls where it is, unless the tile's hazards take it over.
void unit_fall(unitst &unit);
// Launches the unit as a jumping projectile with the given speeds; the flight
// itself belongs to the projectile code.
void make_jump_projectile(unitst &unit, int32_t speed_x, int32_t speed_y, int32_t speed_z);
