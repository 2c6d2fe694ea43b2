#pragma once
// Working a siege engine: the fire steps of the catapult, the ballista and
// the bolt thrower (job types 137, 138, 247), and what they share: the
// direction of an offset, the operator's post and the choice of what to aim
// at among the units seen this tick, the archery targets and the open field.

#include <cstdint>
#include <string>

struct building_siegeenginest;
class itemst;
struct unitst;
struct unit_situationst;

void job_step_fire_catapult(unitst &worker, unit_situationst *situation);
void job_step_fire_ballista(unitst &worker, unit_situationst *situation);
void job_step_fire_bolt_thrower(unitst &worker, unit_situationst *situation);

// Loading: one piece of ammunition of the job's class to a ballista or a
// weapon trap (136, 143), bolts gathered and put into a bolt thrower (246).
void job_step_load_item(unitst &worker, unit_situationst *situation);
void job_step_load_bolt_thrower(unitst &worker, unit_situationst *situation);

// Ammunition a step may take: loose or in a free bin and unclaimed.
bool siege_ammo_is_free(const itemst &item);
// Whether ammunition or siege ammunition is of the class ("BOLT", "BALLISTA").
bool ammo_has_class(const itemst &item, const std::string &ammo_class);
// A bolt set aside for the hunters or for a squad.
bool bolt_is_assigned(int32_t item_id);

// The direction code (0 up the map, then clockwise to 7) an offset from the
// engine's centre lies in; 0 for no offset.
int8_t siege_direction_of(int32_t dx, int32_t dy);
// The tile `steps` along a direction code from (x, y).
void siege_step_along(int8_t direction, int32_t steps, int32_t &x, int32_t &y);

// What an engine aims at this tick.
struct siege_aimst {
  unitst *enemy = nullptr;  // the target unit, when a unit was chosen
  bool has_point = false;   // the aim point below is set
  int16_t x = -30000, y = -30000, z = -30000;
  bool practice = false;    // an archery target was chosen
  // The bolt thrower's aim direction and the post behind it, when fixed.
  int8_t direction = -1;
  bool has_post = false;
  int32_t post_x = -30000, post_y = -30000;
};

// The choice of target: the nearest enemy in range (25 tiles, no steeper
// than 45 degrees, never straight above or below; the later of equally
// near ones), then under practice fire an archery target, then the point 25
// tiles out along the facing.
siege_aimst find_siege_engine_aim(unitst &worker, building_siegeenginest &engine, const unit_situationst *situation);

// The settings of an engine's crew (`engine_bytes[2]`).
inline constexpr int8_t SIEGE_ACTION_NOT_IN_USE = 0;
inline constexpr int8_t SIEGE_ACTION_KEEP_LOADED = 1;
inline constexpr int8_t SIEGE_ACTION_STAND_READY = 2;
inline constexpr int8_t SIEGE_ACTION_FIRE = 3;
inline constexpr int8_t SIEGE_ACTION_PRACTICE = 4;

inline constexpr int16_t SIEGE_ENGINE_CATAPULT = 0;
inline constexpr int16_t SIEGE_ENGINE_BALLISTA = 1;
inline constexpr int16_t SIEGE_ENGINE_BOLT_THROWER = 2;

inline constexpr int32_t SIEGE_RANGE = 25;
