#pragma once
// What the charge leaves for other code to read: whose side a charge's dodge
// report speaks for.

#include <cstdint>

struct unitst;

// 3 when the attacker is the player's (the adventurer in adventure mode, a
// citizen in keepstead mode), 4 when the defender is; else 3 when the
// defender fights the adventurer, 4 when the attacker does, and 7 for
// neither.
int32_t charge_report_focus(const unitst &attacker, const unitst &defender);
