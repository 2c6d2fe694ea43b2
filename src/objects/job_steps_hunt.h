#pragma once
// Hunting, fishing and catching small creatures: a hunter with a ranged
// weapon stalking the nearest prey (26), a hungry creature hunting vermin
// to eat (27), a trapper carrying an empty animal trap to vermin (33), a
// fisher with such a trap (34), and a hunter bringing a kill to a butcher's
// shop (35).

#include <cstdint>

class itemst;
struct unitst;
struct unit_situationst;
struct verminst;

void job_hunt(unitst &hunter, unit_situationst *situation);
void job_hunt_small_creature(unitst &worker, unit_situationst *situation);
void job_catch_live_land_animal(unitst &worker, unit_situationst *situation);
void job_return_kill(unitst &worker, unit_situationst *situation);

// A fisher fetches an empty animal trap, walks to the nearest spot of an
// active fishing zone (waiting while there is none) and fishes into the
// trap there, slower where fish are few.
void job_catch_live_fish(unitst &worker, unit_situationst *situation);

// Catchable (`vermin_can_be_caught`): not a soil dweller nor micro vermin.
// Huntable for food: catchable and with meat.
bool vermin_is_huntable(const verminst &vermin);
// The present, catchable vermin on the tile (the last of the list first)
// as an item: its own, or a new small creature item; the vermin record is
// gone afterwards. Null when none is there.
itemst *take_vermin_at(int16_t x, int16_t y, int16_t z);

inline constexpr int32_t JOB_CANCEL_NEED_EMPTY_TRAP = 4;
inline constexpr int32_t JOB_CANCEL_AREA_INAPPROPRIATE = 90;
inline constexpr int32_t JOB_CANCEL_NO_WEAPON = 106;
inline constexpr int32_t JOB_CANCEL_NO_AMMUNITION = 107;
inline constexpr int16_t PATH_GOAL_SEEK_HUNTING_TARGET = 107;
inline constexpr int32_t VERMIN_SEARCH_RANGE = 20;
