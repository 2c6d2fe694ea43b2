#pragma once
// What finished jobs leave: the tile types of tile work (a smoothed floor,
// where a track becomes the smooth floor or plain ramp of its run, and a
// carved track), and the everyday completions of rest, storing and pumping.

#include <cstdint>

struct itemst;
struct jobst;
struct unitst;

uint16_t smoothed_tiletype(uint16_t t);
// The track run of the tile's family with the carved directions (occupancy
// track bits) added to those the tile already has; the tile itself when the
// set is empty.
uint16_t carved_track_tiletype(uint16_t t, uint32_t directions);

// The completions of drinking, filling waterskins and washing at the water,
// sleeping, resting, fishing, storing on a stockpile or in a tomb, dumping,
// picking up equipment, harvesting, loading and cleaning traps and siege
// engines and pumping; the answer, `finished` and `experience` as the work
// action driver gives them; false and nothing done for any other type.
bool complete_service_job(unitst &unit, jobst &job, bool &finished, int32_t &experience);
// Fell tree (11): without a sharp axe the job ends as "Lost axe"; the first
// call sets the work time, then the tree falls.
bool complete_fell_tree_job(unitst &unit, jobst &job, bool &finished, int32_t &experience);
// Shortens a felling timer by how far the axe's strength (its material's
// shear fracture times 10, raised by quality) exceeds the wood's; 40 when the
// axe's or the tree's material is unknown.
void compute_fell_time(int32_t &timer, const unitst &unit, const itemst *axe, int16_t x, int16_t y, int16_t z);
// Clean (49): a short work time, then the square around the worker is clean.
bool complete_cleaning_job(unitst &unit, jobst &job, bool &finished, int32_t &experience);
// Pull the lever (147): the job's lever sends its state to the buildings it
// is linked to and flips it, and the worker is paid; with the lever gone the
// job ends without experience.
bool complete_lever_pull(unitst &unit, jobst &job, bool &finished, int32_t &experience);
// The exhaustion a pumping cycle costs a worker of the skill: 25, less a
// random 0-5 for each of five skill draws it wins.
int32_t pump_exhaustion_gain(int32_t skill);
// Construct building (66) and Destroy building (88), a stage per work period.
bool complete_building_job(unitst &unit, jobst &job, bool &finished, int32_t &experience);
// Workshop and furnace jobs of the product table or of a product maker
// (objects/products/): whether the type has products there, and its
// completion.
bool job_type_has_table_product(int16_t job_type);
bool complete_workshop_job(unitst &unit, jobst &job, bool &finished, int32_t &experience);
// The thought of a sleeper in a bed: 148 by how many value tiers its best
// room lies above (or below) what its positions require, 147 without a room;
// none (-1) for a room just as good. `settled` (its status counter 8) spares
// it the bad thoughts.
void bedroom_sleep_thought(int32_t best_value, int32_t required_value, bool has_room, bool settled, int32_t &kind,
                           int32_t &level, int32_t &strength);
