#pragma once
// The combat report: the sentences one resolved strike, bite, push or grab
// leaves in the reports, built from the strike's combat events. First the
// strike sentence (who did what to which part, and how it ended), then the
// broken items and one sentence for each effect on the defender.

#include <cstdint>

struct combat_event_listst;
struct projst;
struct strike_infost;
struct unit_woundst;
struct unitst;

// Files the sentences as announcements at the defender's tile (display time
// 2000, the attacker or the projectile's firer as first unit, the defender
// as second, the sparring mark for a sparring strike). Nothing without
// events or without the defender's creature.
void add_combat_reports(combat_event_listst &events, unitst *attacker, unitst *defender, projst *projectile,
                        unit_woundst *wound, strike_infost &strike, int16_t target_part);
