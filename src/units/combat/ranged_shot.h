#pragma once
// Shooting and throwing: the numbers a flying item leaves with (the force of
// a shot, its velocity, range and pace), the aim error, and the accuracy a
// distance leaves. `unitst::fire_ranged_weapon` and `unitst::throw_item_at`
// (units/combat/ranged_shot.cpp) make the projectile with them.

#include <cstdint>

struct itemdef_weaponst;
struct unitst;

// The force of a shot from the weapon: SHOOT_FORCE x 50000, scaled by how
// far the shooter meets each requirement (a requirement met counts 100, one
// missed its share of 100). Kept in 64 bits, which the product outgrows.
int64_t shot_force(const unitst &unit, const itemdef_weaponst &weapon);
// The force of a throw: the thrower's STRENGTH x 50000.
int64_t throw_force(const unitst &unit);
// The speed of an item of the weight (in millionths) driven by the force:
// force over weight, the cap for a weightless item, within 1..cap.
int32_t projectile_velocity(int64_t force, int64_t weight_millionths, int32_t cap);
// The range of the flight: its velocity up to the limit (60 a shot, 20 a
// throw), or the exact distance to a target lying down.
int32_t projectile_max_range(int32_t velocity, int32_t limit, bool target_prone, int32_t distance);
// The steps a thrown item waits between moves: the shorter its range, the
// slower it goes.
inline int32_t throw_step_delay(int32_t max_range) { return max_range / 8 >= 4 ? 0 : 4 - max_range / 8; }
// Accuracy doubles next to the target and falls off to a quarter at 15 tiles.
void scale_accuracy_by_distance(int32_t &accuracy, int32_t distance);
// Whether the keepstead forbids ammunition it shot: its standing order (0
// never, 1 always, 2 while a hostile power is at war with it).
bool forbids_shot_ammunition();
